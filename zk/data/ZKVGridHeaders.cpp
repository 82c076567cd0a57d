/*
 * Draws and handles the two fixed headers of a vertical grid, where each field is a row. The
 * vertical title header shows one caption per field row, and the horizontal indicator header shows
 * the current record's mark. Both read colours, fonts, line options and the fixed margin from the
 * grid on every paint, so they keep no look of their own. The title header turns a left press into
 * a field-row selection when rows cannot be moved. It uses m_dragged, set by sectionMoved and
 * cleared on press and on release, to tell a drag's release from a click that raises TitleClick.
 */
#include "ZKVGridHeaders.h"

#include "ZKDBVGrid.h"
#include "ZKGridPainting.h"
#include "ZKGridPictures.h"

#include <QMouseEvent>
#include <QPainter>

TVGridTitleHeader::TVGridTitleHeader(TZKDBVGrid &grid)
    : QHeaderView(Qt::Vertical, &grid)
    , m_grid(grid)
{
    setSectionsClickable(true);
    // Highlighting is off, so a caption's look depends only on what paintSection draws.
    setHighlightSections(false);
    setMinimumSectionSize(1);
    // Fixed mode keeps the operator from dragging row heights, and a minimum of 1 lets the grid
    // make rows as thin as one pixel.
    setSectionResizeMode(QHeaderView::Fixed);
    // Any completed section move marks the gesture as a drag, so mouseReleaseEvent raises no
    // TitleClick for it.
    connect(this, &QHeaderView::sectionMoved, this, [this] { m_dragged = true; });
}

void TVGridTitleHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const TSWGridOptions options = m_grid.GridOptions();
    const bool vertical = options.testFlag(TSWGridOption::goFixedVertLine);
    const bool horizontal = options.testFlag(TSWGridOption::goFixedHorzLine);
    const int margin = m_grid.fixedMargin();
    // Each line option takes one pixel off the right or bottom for the line DrawCellLines draws
    // there. For example, with both flags a 100x20 rect leaves a 99x19 cell, and a margin of 1
    // shrinks that to 97x17 at offset (1,1).
    QRect cell = rect.adjusted(0, 0, vertical ? -1 : 0, horizontal ? -1 : 0);
    if (margin == 1)
        cell.adjust(1, 1, -1, -1);
    // A row with no column, a null pointer here, still gets the fixed background and the lines,
    // only no caption.
    const TVColumn *column = m_grid.columnAtRow(logicalIndex);
    painter->save();
    // The whole rect is filled first, so the pixels outside cell (under the lines and the margin)
    // carry the fixed colour even when the title has its own.
    painter->fillRect(rect, m_grid.FixedColor());
    if (column) {
        painter->fillRect(cell, column->Title.Color.isValid() ? column->Title.Color : m_grid.FixedColor());
        // A font whose resolve mask is 0 has no property set explicitly, so the grid's title font
        // is used instead.
        painter->setFont(column->Title.Font.resolveMask() != 0 ? column->Title.Font : m_grid.TitleFont());
        painter->setPen(m_grid.TitleFontColor());
        // Clipping to cell keeps long captions off the lines; it is turned off again before
        // DrawCellLines, which draws outside cell.
        painter->setClipRect(cell);
        // Only the horizontal part of the title alignment is kept; vertical centring and a single
        // line are forced, and the text is inset by the margin on both sides.
        painter->drawText(cell.adjusted(margin, 0, -margin, 0),
            int(column->Title.Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine,
            column->Title.Caption);
        painter->setClipping(false);
    }
    DrawCellLines(*painter, rect, m_grid.LineColor(), vertical, horizontal);
    painter->restore();
}

void TVGridTitleHeader::mousePressEvent(QMouseEvent *event)
{
    // Dragging rows is the press's business where rows can be moved;
    // otherwise the press selects the row as a press on its cell would.
    if (!sectionsMovable() && event->button() == Qt::LeftButton) {
        // A press below the last section gives -1 and selects nothing, but the event is still
        // accepted, so the base class neither selects nor starts a move.
        const int row = logicalIndexAt(event->position().toPoint());
        if (row >= 0)
            m_grid.SelectFieldRow(row);
        event->accept();
        return;
    }
    // Cleared before the base class runs, so only a move started by this press can set it.
    m_dragged = false;
    QHeaderView::mousePressEvent(event);
}

void TVGridTitleHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class runs first, so a move it completes here has already set m_dragged through
    // sectionMoved before the flag is read.
    QHeaderView::mouseReleaseEvent(event);
    // The release that ends a drag is no click.
    const bool dragged = m_dragged;
    m_dragged = false;
    // The click reports the grid's SelectedColumn, not the section under the release; when rows
    // are not movable, the press has already selected that row through SelectFieldRow.
    if (event->button() == Qt::LeftButton && !dragged && logicalIndexAt(event->position().toPoint()) >= 0)
        Q_EMIT m_grid.TitleClick(m_grid.SelectedColumn());
}

void TVGridTitleHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Accepted and not passed on to the base class, so a double click only raises the grid's
    // DblClick.
    event->accept();
    Q_EMIT m_grid.DblClick();
}

TVGridIndicatorHeader::TVGridIndicatorHeader(TZKDBVGrid &grid)
    : QHeaderView(Qt::Horizontal, &grid)
    , m_grid(grid)
{
    // Not clickable: this header only shows the record's state and takes no presses.
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(1);
}

void TVGridIndicatorHeader::paintEvent(QPaintEvent *event)
{
    // Right of the record column the row is a fixed cell without content.
    QPainter painter(viewport());
    // The viewport is filled before the base class paints its sections, so the area right of the
    // last section shows the fixed colour. The painter must end before QHeaderView::paintEvent
    // opens its own painter on the same viewport.
    painter.fillRect(viewport()->rect(), m_grid.FixedColor());
    painter.end();
    QHeaderView::paintEvent(event);
}

void TVGridIndicatorHeader::paintSection(QPainter *painter, const QRect &rect, int) const
{
    const TSWGridOptions options = m_grid.GridOptions();
    const bool vertical = options.testFlag(TSWGridOption::goFixedVertLine);
    const bool horizontal = options.testFlag(TSWGridOption::goFixedHorzLine);
    const int margin = m_grid.fixedMargin();
    QRect cell = rect.adjusted(0, 0, vertical ? -1 : 0, horizontal ? -1 : 0);
    if (margin == 1)
        cell.adjust(1, 1, -1, -1);
    painter->save();
    painter->fillRect(rect, m_grid.FixedColor());
    // A negative image means no mark. Otherwise the pixmap sits margin pixels in from the cell's
    // left and is centred by its device-independent height; for example, a 16-high image in a
    // 19-high cell starts 1 pixel down.
    const int image = m_grid.indicatorImage();
    if (image >= 0) {
        const QPixmap picture = IndicatorImage(TIndicatorImage(image));
        const QSize size = picture.deviceIndependentSize().toSize();
        painter->drawPixmap(cell.left() + margin, cell.top() + (cell.height() - size.height()) / 2, picture);
    }
    DrawCellLines(*painter, rect, m_grid.LineColor(), vertical, horizontal);
    painter->restore();
}
