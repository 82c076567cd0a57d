/*
 * Catches what handlers throw during event delivery and shows it as an error box.
 */
#include "LibraryApplication.h"

#include "MainPictures.h"
#include "db/DbError.h"
#include "prompt/Prompter.h"
#include "text/ProgramLanguage.h"

#include <QIcon>
#include <QPixmap>

LibraryApplication::LibraryApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    text::UseChineseLanguage(*this);
    setWindowIcon(QIcon(QPixmap::fromImage(ProgramIcon())));
}

bool LibraryApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::DbError &error) {
        // A database error shows the engine's own text.
        prompt::error(error.engineText());
    } catch (const std::exception &error) {
        prompt::error(QString::fromLocal8Bit(error.what()));
    }
    // After an error box the event counts as not handled.
    return false;
}
