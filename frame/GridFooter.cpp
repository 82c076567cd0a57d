/*
 * Draws a one-line strip of column sums beneath a grid and keeps it in step with the grid. The
 * constructor connects header resizes, header moves and horizontal scrolling to a plain repaint,
 * and connects data-set changes to refreshTexts. refreshTexts recomputes each sum into m_texts in
 * m_sums' order. paintEvent looks up each column's field with textOf and right-aligns its text in
 * a cell over that column.
 */
#include "GridFooter.h"

#include "dataset/DataSet.h"
#include "dataset/Money.h"
#include "dataset/PagedDataSet.h"
#include "zk/data/ZKDBGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

GridFooter::GridFooter(TZKDBGrid *grid, QWidget *parent)
    : QWidget(parent)
    , m_grid(grid)
{
    auto refresh = [this] { update(); };
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, refresh);
    connect(grid->horizontalHeader(), &QHeaderView::sectionMoved, this, refresh);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
    // A grid with no data source at construction gets only the layout connections, so no data
    // signal ever refreshes its sums.
    if (data::DataSet *rows = grid->DataSource()) {
        // A refreshed, added or deleted row moves the sums by its difference.
        connect(rows, &data::DataSet::reset, this, &GridFooter::refreshTexts);
        connect(rows, &data::DataSet::rowChanged, this, &GridFooter::refreshTexts);
        connect(rows, &data::DataSet::rowInserted, this, &GridFooter::refreshTexts);
        connect(rows, &data::DataSet::rowRemoved, this, &GridFooter::refreshTexts);
        connect(rows, &data::DataSet::readFinished, this, &GridFooter::refreshTexts);
        connect(rows, &data::DataSet::totalsRead, this, &GridFooter::refreshTexts);
        connect(rows, &data::DataSet::readStalled, this, &GridFooter::refreshTexts);
    }
}

void GridFooter::addSum(const QString &field)
{
    m_sums << field;
    // Summed with the list's count as soon as its first rows are shown.
    if (auto *paged = qobject_cast<data::PagedDataSet *>(m_grid->DataSource()))
        paged->addTotalField(field);
    refreshTexts();
}

void GridFooter::clearSums()
{
    m_sums.clear();
    m_texts.clear();
    update();
}

QString GridFooter::textOf(const QString &field) const
{
    for (int i = 0; i < m_sums.size(); ++i) {
        // Names match case-insensitively, and the first matching entry wins when a field was added
        // twice.
        if (m_sums.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return m_texts.at(i);
    }
    return {};
}

void GridFooter::refreshTexts()
{
    m_texts.clear();
    // A large result's sums come after its first rows.
    const data::DataSet *rows = m_grid->DataSource();
    // With no data set, each sum goes to sumText, which returns empty. With a data set, every sum
    // stays blank until totalsKnown, so a partial total is never shown.
    const bool known = !rows || rows->totalsKnown();
    for (const QString &field : std::as_const(m_sums))
        m_texts << (known ? sumText(field) : QString());
    update();
}

QString GridFooter::sumText(const QString &field) const
{
    data::DataSet *rows = m_grid->DataSource();
    if (!rows || !rows->isActive())
        return {};
    const int f = rows->fieldIndex(field);
    if (f < 0)
        return {};
    // Currency fields are summed as money and formatted by money::toText. Other fields are summed
    // as doubles with up to 15 significant digits: 1234.5 prints as "1234.5" and 1e20 as "1e+20".
    if (rows->fields().at(f).type == data::FieldType::Currency)
        return money::toText(rows->sumMoney(f));
    return QString::number(rows->sum(f), 'g', 15);
}

QSize GridFooter::sizeHint() const
{
    // The height is one text line plus 8 pixels of padding; the width of 100 is only a hint for
    // the layout.
    return {100, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width(), 0);
    const QHeaderView *header = m_grid->horizontalHeader();
    // The footer is the grid's sibling, not its ancestor: both are placed
    // through the window they share.
    const int offset
        = m_grid->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    painter.setPen(palette().color(QPalette::WindowText));
    for (int column = 0; column < header->count(); ++column) {
        const TZKColumn *shown = m_grid->columnAtView(column);
        // Positions with no grid column behind them are skipped.
        if (!shown)
            continue;
        const QString text = textOf(shown->FieldName);
        if (text.isEmpty())
            continue;
        // Cells are inset 2 px at each side and 1 px at the top and bottom, so the border line
        // drawn at the top stays visible.
        const QRect cell(
            offset + header->sectionViewportPosition(column) + 2, 1, header->sectionSize(column) - 4, height() - 2);
        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, text);
    }
}
