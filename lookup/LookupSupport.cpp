/*
 * Finds the main window by object name among the top-level widgets and returns the first match, or
 * nullptr.
 */
#include "LookupSupport.h"

#include <QApplication>
#include <QWidget>

namespace lookup {

QWidget *MainWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("FrmMain"))
            return window;
    }
    return nullptr;
}

} // namespace lookup
