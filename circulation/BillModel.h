#pragma once
#include "LendingBill.h"
#include "frame/LayoutStore.h"

#include <QAbstractTableModel>

namespace circulation {

// The desk's bill as the grid shows it: one row per bill row, the columns of
// the mode's layout.
class BillModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BillModel(const LendingBill &bill, QObject *parent = nullptr);

    void setColumns(const QList<LayoutColumn> &columns);
    const QList<LayoutColumn> &columns() const { return m_columns; }
    // The bill changed: the grid shows it afresh.
    void refresh();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const LendingBill &m_bill;
    QList<LayoutColumn> m_columns;
};

} // namespace circulation
