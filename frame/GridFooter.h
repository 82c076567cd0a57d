#pragma once
#include <QHash>
#include <QWidget>

class TZKDBGrid;

// The footer row under a query window's grid: per column a sum of its field
// over all rows, kept aligned with the grid's columns as they are resized,
// moved and scrolled.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(TZKDBGrid *grid, QWidget *parent = nullptr);

    // Sums the field in its column's footer cell.
    void addSum(const QString &field);
    void clearSums() { m_sums.clear(); update(); }
    // The text the footer shows under a field's column ("" when none).
    QString textOf(const QString &field) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TZKDBGrid *m_grid;
    QStringList m_sums;
};
