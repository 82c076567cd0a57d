/*
 * Opens an exported file through an installable opener, or the desktop's handler when none is set,
 * and shows the full path when nothing opened it.
 */
#include "OpenExported.h"

#include "prompt/Prompter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace zk {

namespace {

std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> installed;
    return installed;
}

} // namespace

void OpenExportedFile(const QString &fileName)
{
    // Made absolute so the URL and the message both carry the full path.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    const QUrl url = QUrl::fromLocalFile(path);
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        prompt::info(QStringLiteral("已导出到：") + QDir::toNativeSeparators(path));
}

void SetFileOpener(std::function<bool(const QUrl &)> open)
{
    opener() = std::move(open);
}

} // namespace zk
