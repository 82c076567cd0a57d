#include "HelpPages.h"

#include "SharedRoutines.h"
#include "paths/ProgramFolder.h"

#include <QDesktopServices>
#include <QFileInfo>

QUrl HelpPageUrl(const QString &page)
{
    return QUrl::fromLocalFile(ProgramFile(QStringLiteral("help/") + page));
}

QString HelpTopicPage(const QString &topic)
{
    return QFileInfo(topic).completeBaseName() + QStringLiteral(".html");
}

void OpenHelpPage(const QString &page)
{
    const QUrl url = HelpPageUrl(page);
    if (!QFileInfo::exists(url.toLocalFile()) || !QDesktopServices::openUrl(url))
        ShowInfo(QStringLiteral("无法打开帮助文件：") + url.toLocalFile());
}
