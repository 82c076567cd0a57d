#pragma once
#include "LabelReport.h"

#include <QHash>
#include <memory>

class QWidget;

namespace zk {

// The path of a layout file in the program's report folder.
QString LabelLayoutPath(const QString &name);

// Labels of a layout file of the report folder ("PrintBar.rmf") over rows:
// preview, print, and the designer. Preview and print read the layout and
// check it against the rows first; when that fails they show why and print
// nothing.
class LabelJob {
public:
    LabelJob(QString layoutName, const data::DataSet &rows, QHash<QString, QString> variables = {}, QString title = {});

    const QString &layoutName() const { return m_layoutName; }
    QString fileName() const { return LabelLayoutPath(m_layoutName); }

    // The report, or nullptr after the reason was shown.
    std::unique_ptr<LabelReport> prepare() const;
    void preview() const;
    void print() const;
    // Opens the designer on the layout (a blank one when the file does not
    // exist yet); it saves into the file.
    void design(QWidget *parent) const;

private:
    QString m_layoutName;
    const data::DataSet &m_rows;
    QHash<QString, QString> m_variables;
    QString m_title;
};

} // namespace zk
