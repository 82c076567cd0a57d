#include "HelpPages.h"

#include "Messages.h"
#include "paths/ProgramFolder.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QToolButton>

QUrl HelpPageUrl(const QString &page)
{
    return QUrl::fromLocalFile(ProgramFile(QStringLiteral("help/") + page));
}

QString HelpTopicPage(const QString &topic)
{
    // A window without a topic of its own opens the contents.
    if (topic.isEmpty())
        return QString::fromUtf16(kHelpContentsPage);
    return QFileInfo(topic).completeBaseName() + QStringLiteral(".html");
}

void OpenHelpPage(const QString &page)
{
    const QUrl url = HelpPageUrl(page);
    if (!QFileInfo::exists(url.toLocalFile()) || !QDesktopServices::openUrl(url))
        ShowInfo(QStringLiteral("无法打开帮助文件：") + url.toLocalFile());
}

void OpenHelpTopic(const QString &topic)
{
    OpenHelpPage(HelpTopicPage(topic));
}

void PressHelpOnF1(QKeyEvent *event, QToolButton *help)
{
    if (event->key() == Qt::Key_F1) {
        // The button is kept off the tool bar, which disables a control it
        // hides: F1 presses it through its signal.
        Q_EMIT help->clicked();
        event->accept();
    }
}
