/*
 * Builds the picker's application object and switches it to Chinese.
 */
#include "ConnPickApplication.h"

#include "text/ProgramLanguage.h"

ConnPickApplication::ConnPickApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    text::UseChineseLanguage(*this);
}
