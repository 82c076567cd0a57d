#pragma once
#include <QHeaderView>

class TZKDBGrid;

// The indicator column left of the data: the current record's arrow (or its
// edit or insert mark), a dot on every marked record; a click toggles the
// row's mark without moving to it.
class TZKIndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TZKIndicatorHeader(TZKDBGrid &grid);

    QSize sizeHint() const override;
    // The picture a row shows, as an index of IndicatorImage; -1 for none.
    int imageOfRow(int row) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void paintRow(QPainter &painter, const QRect &rect, int row);

    TZKDBGrid &m_grid;
    // The row the left button is down on; -1 when it is up.
    int m_pressedRow = -1;
};
