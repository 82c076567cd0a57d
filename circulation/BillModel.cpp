/*
 * Presents a LendingBill as a flat table for the desk grid: rows are the bill's lines, and the
 * columns come from the layout given to setColumns. The model keeps a reference to the bill, so
 * whoever changes the bill calls refresh to reset the views. data looks each cell up by its
 * column's field name in lower case. It centres the state column, formats dates as yyyy-MM-dd and
 * shows exceedfund as money text.
 */
#include "BillModel.h"

#include "dataset/Money.h"

namespace circulation {

BillModel::BillModel(const LendingBill &bill, QObject *parent)
    : QAbstractTableModel(parent)
    , m_bill(bill)
{
}

void BillModel::setColumns(const QList<LayoutColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void BillModel::refresh()
{
    beginResetModel();
    endResetModel();
}

int BillModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_bill.lines.size());
}

int BillModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant BillModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_bill.lines.size() || index.column() >= m_columns.size())
        return {};
    const BillLine &line = m_bill.lines[index.row()];
    // Field names are lowered, so a layout may name a column in any case.
    const QString field = m_columns[index.column()].field.toLower();
    if (role == Qt::TextAlignmentRole && field == QLatin1String("state"))
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const QVariant value = line.value(field);
    // exceedfund is shown from the line's own member through money::toText rather than from the
    // generic value.
    if (field == QLatin1String("exceedfund"))
        return money::toText(line.exceedFund);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value;
}

QVariant BillModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].title;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

} // namespace circulation
