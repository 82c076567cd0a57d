#include "ExportTypes.h"

#include "prompt/Prompter.h"

#include <QFile>
#include <QSaveFile>

namespace zk {

void ReportExport(const ExportResult &result)
{
    if (result.cancelled)
        return;
    if (!result.ok) {
        prompt::error(result.error);
        return;
    }
    if (result.replaced > 0)
        prompt::info(QStringLiteral("有 %1 个字符不在代码页 936 中，已写为“?”。").arg(result.replaced));
}

bool CommitWithSideFile(QSaveFile &main, QSaveFile &side, ExportResult &result)
{
    const bool hasSide = side.pos() > 0;
    if (!hasSide)
        side.cancelWriting();
    else if (!side.commit()) {
        result.error = side.errorString();
        return false;
    }
    if (!main.commit()) {
        result.error = main.errorString();
        if (hasSide)
            QFile::remove(side.fileName());
        return false;
    }
    return true;
}

} // namespace zk
