#pragma once
#include <QHeaderView>

class TZKDBVGrid;

// The vertical grid's title column: one caption per field row. A press
// selects the row (unless rows can be dragged, when it starts the drag);
// the release raises the grid's TitleClick with the current row.
class TVGridTitleHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TVGridTitleHeader(TZKDBVGrid &grid);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TZKDBVGrid &m_grid;
    bool m_dragged = false;
};

// The vertical grid's indicator row above the record column: the record's
// arrow, edit or insert mark, and whether it is in the selection list.
class TVGridIndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TVGridIndicatorHeader(TZKDBVGrid &grid);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    TZKDBVGrid &m_grid;
};
