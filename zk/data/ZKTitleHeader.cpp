/*
 * Paints a grid's title row itself and sends a right click on it to the grid's title menu. For
 * each visible section, paintEvent draws the column's leaf cell at the bottom, as tall as the
 * leaf, and then climbs the leaf's Host chain to draw each band above it. A band is drawn once per
 * paint; when a later column meets a band that is already drawn, it only moves past that band's
 * height, so the higher bands still line up. A band's extent comes from the grid's leaf list and
 * column widths rather than from this header's sections. The frozen header and the scrolling
 * header share one tree, and the scrolling header shows a band only from the frozen edge on.
 */
#include "ZKTitleHeader.h"

#include "ZKDBGrid.h"
#include "ZKGridPainting.h"
#include "ZKTitleTree.h"
#include "zk/controls/Drawing.h"
#include "zk/controls/SystemColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSet>

using zk::SysColor;
using zk::SystemColor;

TZKTitleHeader::TZKTitleHeader(TZKDBGrid &grid, bool frozenPart, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_grid(grid)
    , m_frozenPart(frozenPart)
{
    // Clicks on sections are reported as usual. Highlighting is turned off because paintEvent
    // draws every section itself.
    setSectionsClickable(true);
    setHighlightSections(false);
    // A minimum of zero lets a column be narrowed to nothing.
    setMinimumSectionSize(0);
}

QSize TZKTitleHeader::sizeHint() const
{
    // The grid has measured its titles: the header's own measure of every
    // section, shaping each caption again, would only be overridden.
    if (m_grid.TitleHeight() > 0)
        return QSize(length(), m_grid.TitleHeight());
    return QHeaderView::sizeHint();
}

void TZKTitleHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // The background fill also covers the area to the right of the last section.
    painter.fillRect(viewport()->rect(), m_grid.Color());
    // Each band is drawn once per paint, however many of its columns are repainted.
    QSet<const THeadTreeNode *> drawn;

    const int height = viewport()->height();
    // Sections are visited in visual order, and each one is turned into its logical index for the
    // model and the grid.
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue;
        const int x = sectionViewportPosition(logical);
        const int width = sectionSize(logical);
        // A section lying wholly outside the viewport is skipped. For example, x = -50 with width
        // 40 ends at -10, so nothing of it is drawn.
        if (x + width < 0 || x > viewport()->width())
            continue;
        const THeadTreeNode *leaf = m_grid.TitleLeaf(logical);
        // The leaf's height is capped at the header's height. A column without a leaf gets the
        // full height and the model's header text.
        const int leafHeight = leaf ? std::min(height, leaf->Height) : height;
        const QRect cell(x, height - leafHeight, width, leafHeight);
        const QString fallback = model() ? model()->headerData(logical, Qt::Horizontal).toString() : QString();
        paintLeaf(painter, cell, leaf, fallback);

        // The bands above the cell, from its own band up.
        int bottom = cell.top() - 1;
        // The climb stops below the root, since the root is the only node without a Host and has
        // no title of its own.
        for (const THeadTreeNode *band = leaf ? leaf->Host : nullptr; band && band->Host; band = band->Host) {
            if (drawn.contains(band)) {
                bottom -= band->Height;
                continue;
            }
            // paintBand returns the band's full rectangle even when it draws nothing, so bottom
            // always rises by the band's height.
            bottom = paintBand(painter, *band, bottom).top() - 1;
            drawn.insert(band);
        }
    }
}

void TZKTitleHeader::paintLeaf(QPainter &painter, const QRect &cell, const THeadTreeNode *leaf, const QString &fallback)
{
    const TZKDBGridOptions options = m_grid.Options();
    const bool colLines = options.testFlag(TZKDBGridOption::dgColLines);
    const bool rowLines = options.testFlag(TZKDBGridOption::dgRowLines);
    // When grid lines are on, the last column and row of pixels are kept free for the lines that
    // DrawCellLines draws.
    const QRect inner = cell.adjusted(0, 0, colLines ? -1 : 0, rowLines ? -1 : 0);
    painter.fillRect(inner, m_grid.FixedColor());
    painter.setFont(m_grid.TitleFont());
    // An invalid title font colour falls back to the system's button text colour.
    painter.setPen(m_grid.TitleFontColor().isValid() ? m_grid.TitleFontColor() : SystemColor(SysColor::BtnText));
    painter.drawText(inner.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextWordWrap, leaf ? leaf->Text : fallback);
    // In receipt mode the title cells are drawn flat, without the 3D edge.
    if (!options.testFlag(TZKDBGridOption::dgReceiptMode))
        zk::Draw3DEdge(painter, inner, true);
    DrawCellLines(painter, cell, m_grid.LineColor(), colLines, rowLines);
}

TZKTitleHeader::BandExtent TZKTitleHeader::bandExtent(const THeadTreeNode &band) const
{
    // A band covers neighbouring columns: it starts at its first column and
    // is as wide as all of them, also where this header shows only some.
    const QList<const THeadTreeNode *> leaves = band.leaves();
    // A leaf's position in the grid's leaf list is its grid column. The const_cast is needed only
    // to search a list of non-const pointers.
    const int first = int(m_grid.m_titleLeaves.indexOf(const_cast<THeadTreeNode *>(leaves.first())));
    // A column outside this header gives an empty extent (0, 0, -1), and paintBand draws nothing
    // for it.
    if (first < 0 || first >= count())
        return {};
    int width = 0;
    // The width is summed over every leaf of the band from the grid's column widths. For example,
    // leaves of 60 and 80 give 140.
    for (const THeadTreeNode *leaf : leaves)
        width += m_grid.columnWidth(int(m_grid.m_titleLeaves.indexOf(const_cast<THeadTreeNode *>(leaf))));
    // When this header hides the first column, the band is placed wholly left of the viewport and
    // ends at 0. paintBand then finds no visible area and draws nothing.
    const int left = isSectionHidden(first) ? -width : sectionViewportPosition(first);
    return {left, left + width, first};
}

QRect TZKTitleHeader::paintBand(QPainter &painter, const THeadTreeNode &band, int bottom)
{
    const TZKDBGridOptions options = m_grid.Options();
    const auto [left, right, firstColumn] = bandExtent(band);
    // right is exclusive, so the rectangle's right edge is right - 1. The band takes band.Height
    // rows ending at bottom.
    const QRect rect(QPoint(left, bottom - band.Height + 1), QPoint(right - 1, bottom));
    if (left >= right)
        return rect;
    // A band of scrolling columns that slides beneath the frozen ones is
    // painted from their edge on, so that its text stays in sight. A band that
    // begins in the frozen columns continues beneath them as one band.
    const int visibleLeft = m_frozenPart || firstColumn < m_grid.frozenViewColumns() ? 0 : m_grid.frozenWidth();
    const bool cut = rect.left() < visibleLeft;
    QRect area = rect;
    if (cut)
        area.setLeft(visibleLeft);
    if (area.width() <= 0)
        return rect;
    const bool colLines = options.testFlag(TZKDBGridOption::dgColLines);
    const bool rowLines = options.testFlag(TZKDBGridOption::dgRowLines);
    const bool receipt = options.testFlag(TZKDBGridOption::dgReceiptMode);
    // The bottom row is always kept for the separator line drawn below, whether or not row lines
    // are on.
    const QRect inner = area.adjusted(0, 0, colLines ? -1 : 0, -1);

    painter.fillRect(inner, m_grid.FixedColor());
    painter.setFont(m_grid.TitleFont());
    painter.setPen(m_grid.TitleFontColor().isValid() ? m_grid.TitleFontColor() : SystemColor(SysColor::BtnText));
    // A cut band gets no side margin, so its text is centred over the whole visible part.
    const int margin = cut ? 0 : 1;
    painter.drawText(inner.adjusted(margin, 0, -margin, 0), Qt::AlignCenter, band.Text);
    if (colLines && rowLines && !receipt)
        zk::Draw3DEdge(painter, inner, true, !cut);
    // The line under a band is black, except in receipt mode, where it takes the grid's line
    // colour.
    painter.setPen(receipt ? m_grid.LineColor() : QColor(Qt::black));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    if (colLines) {
        painter.setPen(m_grid.LineColor());
        painter.drawLine(area.topRight(), area.bottomRight());
    }
    return rect;
}

void TZKTitleHeader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // The right press is consumed here so QHeaderView does not act on it. The release decides
        // whether the menu opens.
        m_rightPressed = true;
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void TZKTitleHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // The menu opens only on a release that follows a right press on this header. Any other
    // release goes to QHeaderView.
    if (event->button() == Qt::RightButton && m_rightPressed) {
        m_rightPressed = false;
        m_grid.ShowTitleMenu(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}
