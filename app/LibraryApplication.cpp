#include "LibraryApplication.h"

#include "MainPictures.h"
#include "db/DbError.h"
#include "prompt/Prompter.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>

LibraryApplication::LibraryApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // Qt's own Chinese texts (Debian's qt6-translations-l10n); without the
    // package the platform's dialogs stay in English and nothing else changes.
    if (m_platformTexts.load(
            chinese, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_platformTexts);
    setWindowIcon(QIcon(QPixmap::fromImage(ProgramIcon())));
}

bool LibraryApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::DbError &error) {
        prompt::error(error.engineText());
    } catch (const std::exception &error) {
        prompt::error(QString::fromLocal8Bit(error.what()));
    }
    return false;
}
