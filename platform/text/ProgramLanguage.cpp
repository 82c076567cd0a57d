#include "ProgramLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace text {

void UseChineseLanguage(QCoreApplication &app)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // Qt's own Chinese texts (Debian's qt6-translations-l10n); without the
    // package the platform's dialogs stay in English and nothing else changes.
    auto *platformTexts = new QTranslator(&app);
    if (platformTexts->load(
            chinese, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(platformTexts);
    else
        delete platformTexts;
}

} // namespace text
