#pragma once
#include <QTableView>

class TZKDBGrid;

// The frozen columns of the data grid: a view over the grid's own model and
// cursor laid over the grid's left edge, showing the first visible columns,
// which so stay in place while the grid scrolls sideways. It never takes the
// focus or the current column: a click on it only moves to the row.
class TZKFrozenColumns : public QTableView {
    Q_OBJECT
public:
    explicit TZKFrozenColumns(TZKDBGrid &grid);

    // Follows the grid's model, columns, widths and heights.
    void follow();
    // Follows the grid's title row: shown when the grid's is (whether or not
    // the grid itself is shown yet), and as high.
    void followTitle();
    // Shows the rows the grid shows.
    void followRows();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    TZKDBGrid &m_grid;
};
