/*
 * Paints and handles the grid's indicator column as a vertical header owned by the grid. paintRow
 * draws each visible row: the button face or the receipt-mode fill, the mark that imageOfRow picks
 * from the grid's data set and marked rows, and the grid lines. A left press stores the pressed
 * row, so its face is drawn sunken, and toggles that row's mark on the grid. The release clears
 * the pressed row again, and both repaint the viewport.
 */
#include "ZKIndicator.h"

#include "ZKDBGrid.h"
#include "ZKGridPainting.h"
#include "ZKGridPictures.h"
#include "zk/controls/Drawing.h"

#include <QMouseEvent>
#include <QPainter>

TZKIndicatorHeader::TZKIndicatorHeader(TZKDBGrid &grid)
    : QHeaderView(Qt::Vertical, &grid)
    , m_grid(grid)
{
    // The header only draws and toggles marks, so it has no clickable or highlighted sections, and
    // its rows keep the heights the grid sets.
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(1);
    setSectionResizeMode(QHeaderView::Fixed);
    setFixedWidth(20);
}

QSize TZKIndicatorHeader::sizeHint() const
{
    // The column is as wide as it is fixed: a header's own hint measures
    // the labels of up to two hundred rows, which this one never draws,
    // each time the grid's rows are reset.
    return {minimumWidth(), defaultSectionSize()};
}

int TZKIndicatorHeader::imageOfRow(int row) const
{
    const data::DataSet *dataSet = m_grid.DataSource();
    // linkActive is checked first, because the data set is used only once the link is active. Rows
    // beyond those the data set has read show no mark.
    if (!m_grid.linkActive() || row < 0 || row >= dataSet->rowsRead())
        return -1;
    // A marked row always shows its dot, the current one included.
    if (m_grid.RowSelected(row))
        return int(TIndicatorImage::MultiDot);
    // Only the current record shows the arrow or the edit or insert mark.
    if (row != dataSet->recNo())
        return -1;
    switch (dataSet->state()) {
    case data::DataSet::State::Edit:
        return int(TIndicatorImage::Edit);
    case data::DataSet::State::Insert:
        return int(TIndicatorImage::Insert);
    default:
        return int(TIndicatorImage::Arrow);
    }
}

void TZKIndicatorHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), m_grid.Color());
    // visualIndexAt gives -1 when no row is at the top, so painting then starts from the first
    // row. The loop stops at the first row that starts below the viewport.
    const int first = std::max(0, visualIndexAt(0));
    for (int visual = first; visual < count(); ++visual) {
        const int row = logicalIndex(visual);
        const int y = sectionViewportPosition(row);
        if (y > viewport()->height())
            break;
        paintRow(painter, QRect(0, y, viewport()->width(), sectionSize(row)), row);
    }
}

void TZKIndicatorHeader::paintRow(QPainter &painter, const QRect &rect, int row)
{
    const TZKDBGridOptions options = m_grid.Options();
    const bool colLines = options.testFlag(TZKDBGridOption::dgColLines);
    const bool rowLines = options.testFlag(TZKDBGridOption::dgRowLines);
    // With lines enabled, the face leaves the last pixel column or row free for DrawCellLines,
    // which draws on the edges of the full rect.
    const QRect cell = rect.adjusted(0, 0, colLines ? -1 : 0, rowLines ? -1 : 0);
    if (options.testFlag(TZKDBGridOption::dgReceiptMode))
        painter.fillRect(cell, m_grid.FixedColor());
    else
        zk::DrawButtonFace(painter, cell, row == m_pressedRow);

    const int image = imageOfRow(row);
    if (image >= 0) {
        const QPixmap picture = IndicatorImage(TIndicatorImage(image));
        // Example: a 20-pixel row with column lines gives a cell whose right() is 18, so the
        // 9-pixel picture starts at 18 - 9 - 1 = 8, and one pixel further right in right-to-left
        // layouts.
        const int x = cell.right() - picture.width() - 1 + (layoutDirection() == Qt::RightToLeft ? 1 : 0);
        // Example: an 18-pixel cell with top 0 and bottom 17 puts the 11-pixel picture at (0 + 17
        // + 1 - 11) / 2 + 1 = 4.
        const int y = (cell.top() + cell.bottom() + 1 - picture.height()) / 2 + 1;
        painter.drawPixmap(x, y, picture);
    }
    DrawCellLines(painter, rect, m_grid.LineColor(), colLines, rowLines);
}

void TZKIndicatorHeader::mousePressEvent(QMouseEvent *event)
{
    // Other buttons, and any press while the grid has no dgIndicator option, are swallowed without
    // effect.
    if (event->button() != Qt::LeftButton || !m_grid.Options().testFlag(TZKDBGridOption::dgIndicator)) {
        event->accept();
        return;
    }
    const int row = logicalIndexAt(event->position().toPoint());
    m_pressedRow = row;
    // logicalIndexAt gives -1 below the last row, and then the press only repaints.
    if (row >= 0 && m_grid.linkActive())
        m_grid.ToggleRowSelected(row);
    viewport()->update();
    event->accept();
}

void TZKIndicatorHeader::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressedRow = -1;
    viewport()->update();
    event->accept();
}

// Moves are accepted without the header's own handling, so dragging does nothing.
void TZKIndicatorHeader::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void TZKIndicatorHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second click is a second toggle, not a double click.
    mousePressEvent(event);
}
