#pragma once
#include <QHeaderView>

class TZKDBGrid;
class THeadTreeNode;

// The title row of the data grid: each column's own title at the bottom,
// and above it the bands of the title tree that group neighbouring columns.
// The frozen part of the grid has a header of its own over the same tree.
class TZKTitleHeader : public QHeaderView {
    Q_OBJECT
public:
    TZKTitleHeader(TZKDBGrid &grid, bool frozenPart, QWidget *parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Where a band lies: from left up to right (exclusive), and the grid
    // column of its first leaf.
    struct BandExtent {
        int left = 0;
        int right = 0;
        int firstColumn = -1;
    };

    void paintLeaf(QPainter &painter, const QRect &cell, const THeadTreeNode *leaf, const QString &fallback);
    // Draws the band of a node over the rectangle's top edge; returns the band's rectangle.
    QRect paintBand(QPainter &painter, const THeadTreeNode &band, int bottom);
    // The horizontal extent of a band: its shown leaves, as far as this header shows them.
    BandExtent bandExtent(const THeadTreeNode &band) const;

    TZKDBGrid &m_grid;
    bool m_frozenPart;
    // The right button went down on the title and is not yet released.
    bool m_rightPressed = false;
};
