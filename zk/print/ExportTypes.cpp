#include "ExportTypes.h"

#include "prompt/Prompter.h"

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

} // namespace zk
