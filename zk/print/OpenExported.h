#pragma once
#include <QString>
#include <QUrl>
#include <functional>

namespace zk {

// Opens an exported file with the desktop's default program for its kind.
// Where no program takes it, the user is told where the file is
// ("已导出到：" and the full path): the export itself has succeeded.
void OpenExportedFile(const QString &fileName);

// Tests put their own opener in place of the desktop's; an empty one
// restores it. The opener returns false when nothing opened the file.
void SetFileOpener(std::function<bool(const QUrl &)> opener);

} // namespace zk
