#pragma once
#include "LabelLayout.h"
#include "PagedReport.h"
#include "ReportTextMetrics.h"

#include <QHash>

namespace data {
class DataSet;
}

namespace zk {

// Labels as a report: one label per row of a data set, in the data set's
// order, across and then down each page of the layout. Pages are built when
// they are asked for, reading only their rows. Text items may name the
// report's variables ("[LibraryName]"); the other items name data fields.
class LabelReport : public PagedReport {
public:
    LabelReport(LabelLayout layout, const data::DataSet &rows, QHash<QString, QString> variables, QString title,
        const ReportTextMetrics &metrics = screenMetrics());

    // A sample shows one label whose fields read as their names ("<Code>"),
    // for designing a layout without rows to print.
    void setSample(bool sample) { m_sample = sample; }

    // The first field a layout item names that the rows do not have; empty
    // when every one is there.
    QString missingField() const;

    QString title() const override { return m_title; }
    int pageCount() const override;
    ReportPage page(int index) const override;

    const LabelLayout &layout() const { return m_layout; }

private:
    static const ReportTextMetrics &screenMetrics();
    void drawLabel(ReportPage &page, const QPointF &origin, int row) const;
    void drawItem(ReportPage &page, const LabelItem &item, const QRectF &rect, int row) const;
    void drawText(ReportPage &page, const LabelItem &item, const QRectF &rect, const QString &text) const;
    void drawBarcode(ReportPage &page, const LabelItem &item, const QRectF &rect, const QString &text) const;
    QString fieldText(const QString &field, int row) const;
    QString expand(const QString &text) const;

    LabelLayout m_layout;
    const data::DataSet &m_rows;
    QHash<QString, QString> m_variables;
    QString m_title;
    const ReportTextMetrics &m_metrics;
    bool m_sample = false;
};

} // namespace zk
