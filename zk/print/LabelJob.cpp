/*
 * Ties a layout file in the program's report folder to a set of rows. prepare reads the layout and
 * builds a LabelReport, refusing a layout that names a field the rows lack; preview and print go
 * through it, and design opens the dialog that saves back to the file.
 */
#include "LabelJob.h"

#include "LabelDesignDialog.h"
#include "ReportPreview.h"
#include "paths/ProgramFolder.h"
#include "prompt/Prompter.h"

#include <QFileInfo>

namespace zk {

// Example: the name "PrintBar.rmf" gives report/PrintBar.rmf under the program folder.
QString LabelLayoutPath(const QString &name)
{
    return ProgramFile(QStringLiteral("report/") + name);
}

LabelJob::LabelJob(QString layoutName, const data::DataSet &rows, QHash<QString, QString> variables, QString title)
    : m_layoutName(std::move(layoutName))
    , m_rows(rows)
    , m_variables(std::move(variables))
    , m_title(std::move(title))
{
}

std::unique_ptr<LabelReport> LabelJob::prepare() const
{
    QString error;
    std::optional<LabelLayout> layout = ReadLabelLayout(fileName(), &error);
    if (!layout) {
        prompt::error(error);
        return nullptr;
    }
    auto report = std::make_unique<LabelReport>(std::move(*layout), m_rows, m_variables, m_title);
    const QString missing = report->missingField();
    if (!missing.isEmpty()) {
        prompt::error(QStringLiteral("报表文件“%1”用到的字段 %2 不存在，无法打印。").arg(fileName(), missing));
        return nullptr;
    }
    return report;
}

void LabelJob::preview() const
{
    if (const std::unique_ptr<LabelReport> report = prepare())
        PreviewReport(*report);
}

void LabelJob::print() const
{
    // A report with no pages is not sent to the printer.
    if (const std::unique_ptr<LabelReport> report = prepare(); report && report->pageCount() > 0)
        PrintReportPages(*report);
}

void LabelJob::design(QWidget *parent) const
{
    LabelLayout layout;
    // A missing file is no error here: the designer starts from a default LabelLayout and Save
    // creates the file.
    if (QFileInfo::exists(fileName())) {
        QString error;
        std::optional<LabelLayout> read = ReadLabelLayout(fileName(), &error);
        // A file of another format is left alone rather than overwritten.
        if (!read) {
            prompt::error(error);
            return;
        }
        layout = std::move(*read);
    }
    TFrmLabelDesign designer(layout, m_rows, m_variables, fileName(), parent);
    Prompter::current().runModal(designer);
}

} // namespace zk
