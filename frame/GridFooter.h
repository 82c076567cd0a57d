#pragma once
#include <QWidget>

class TZKDBGrid;

// The footer row under a query window's grid: per column a sum of its field
// over all rows, kept aligned with the grid's columns as they are resized,
// moved and scrolled. The sums are worked out when the grid's data set is
// reset (opened, requeried, sorted) and when a sum is added; those of a
// large result when it has been read.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(TZKDBGrid *grid, QWidget *parent = nullptr);

    // Sums the field in its column's footer cell.
    void addSum(const QString &field);
    void clearSums();
    // The text the footer shows under a field's column ("" when none).
    QString textOf(const QString &field) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Works out the text of every sum from the data set's present rows.
    void refreshTexts();
    QString sumText(const QString &field) const;

    TZKDBGrid *m_grid;
    QStringList m_sums;
    QStringList m_texts; // the shown text of each sum, in m_sums' order
};
