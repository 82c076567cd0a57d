#include "DataSetModel.h"

#include "DataSet.h"
#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <utility>

namespace data {
namespace {

// Rows a view is shown of a list at first, and at least added at a time
// when it comes near their end: a header of a few thousand sections
// changes in well under a millisecond.
constexpr int kShowStep = 1000;

} // namespace

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataSet(dataSet)
    , m_shown(dataSet ? std::min(dataSet->rowsRead(), kShowStep) : 0)
    , m_wanted(kShowStep)
{
    connect(dataSet, &DataSet::aboutToReset, this, [this] {
        if (!m_resetting) {
            m_resetting = true;
            beginResetModel();
        }
    });
    connect(dataSet, &DataSet::reset, this, [this] {
        if (!m_resetting)
            beginResetModel();
        m_resetting = false;
        m_wanted = kShowStep;
        m_shown = std::min(m_dataSet->rowsRead(), m_wanted);
        endResetModel();
    });
    // A row put among the rows shown is shown; one put further down is not
    // yet. The count is changed with the begin, as the views ask for it
    // only after the end.
    connect(dataSet, &DataSet::aboutToInsertRow, this, [this](int row) {
        if (row < m_shown || m_shown == m_dataSet->rowsRead()) {
            beginInsertRows({}, row, row);
            m_inserting = true;
            m_wanted = std::max(m_wanted, ++m_shown);
        }
    });
    connect(dataSet, &DataSet::rowInserted, this, [this] {
        if (std::exchange(m_inserting, false))
            endInsertRows();
    });
    // Rows read later are added under the current row and selection, as far
    // as the views want them; during a reset the reset covers them.
    connect(dataSet, &DataSet::aboutToAppendRows, this, [this](int first, int last) {
        if (m_resetting || first != m_shown || m_shown >= m_wanted)
            return;
        const int shown = std::min(last + 1, m_wanted);
        beginInsertRows({}, first, shown - 1);
        m_inserting = true;
        m_shown = shown;
    });
    connect(dataSet, &DataSet::rowsAppended, this, [this] {
        if (std::exchange(m_inserting, false))
            endInsertRows();
    });
    connect(dataSet, &DataSet::aboutToRemoveRow, this, [this](int row) {
        if (row < m_shown) {
            beginRemoveRows({}, row, row);
            m_removing = true;
            --m_shown;
        }
    });
    connect(dataSet, &DataSet::rowRemoved, this, [this] {
        if (std::exchange(m_removing, false))
            endRemoveRows();
    });
    connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
        if (row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataSet || m_resetting ? 0 : m_shown;
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_dataSet && !m_resetting && m_shown < m_dataSet->rowsRead();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    // Twice as many each time: the end of a long list is a few steps away.
    if (!parent.isValid())
        showRows(m_shown + std::max(m_shown, kShowStep));
}

void DataSetModel::reveal(int row)
{
    if (row >= m_shown)
        showRows(std::max(row + 1, m_shown + kShowStep));
}

void DataSetModel::showRows(int count)
{
    if (!m_dataSet || m_resetting)
        return;
    m_wanted = std::max(m_wanted, count);
    count = std::min(count, m_dataSet->rowsRead());
    if (count <= m_shown)
        return;
    beginInsertRows({}, m_shown, count - 1);
    m_shown = count;
    endInsertRows();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataSet || m_resetting)
        return 0;
    return m_columnFields.isEmpty() ? int(m_dataSet->fields().size()) : int(m_columnFields.size());
}

void DataSetModel::setColumnFields(const QList<int> &fields)
{
    // The same columns again, as when a grid lays itself out after its
    // rows were reset (a sort): the views have the columns already, and a
    // second reset would make them measure every column again.
    if (fields == m_columnFields)
        return;
    beginResetModel();
    m_columnFields = fields;
    endResetModel();
}

int DataSetModel::fieldOfColumn(int column) const
{
    if (!m_dataSet || column < 0)
        return -1;
    if (m_columnFields.isEmpty())
        return column < m_dataSet->fields().size() ? column : -1;
    const int field = m_columnFields.value(column, -1);
    return field < m_dataSet->fields().size() ? field : -1;
}

QString DataSetModel::displayText(const DataSet &dataSet, int row, int field)
{
    const QVariant value = dataSet.valueAt(row, field);
    if (value.isNull())
        return {};
    switch (dataSet.fields().at(field).type) {
    case FieldType::Date:
        return value.toDate().toString(u"yyyy-MM-dd");
    case FieldType::DateTime:
        return value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
    case FieldType::Currency:
        return money::toText(dataSet.moneyAt(row, field));
    case FieldType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case FieldType::Boolean:
    case FieldType::Blob:
        return {};
    default:
        return value.toString();
    }
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    const int f = index.isValid() ? fieldOfColumn(index.column()) : -1;
    if (f < 0)
        return {};
    const Field &field = m_dataSet->fields().at(f);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(*m_dataSet, index.row(), f);
    case Qt::EditRole:
        return m_dataSet->valueAt(index.row(), f);
    case Qt::CheckStateRole:
        if (field.type == FieldType::Boolean)
            return m_dataSet->valueAt(index.row(), f).toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return isNumeric(field.type) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                     : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_dataSet)
        return {};
    const int f = orientation == Qt::Horizontal ? fieldOfColumn(section) : -1;
    return f < 0 ? QVariant() : QVariant(m_dataSet->fields().at(f).name);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    const int f = index.isValid() ? fieldOfColumn(index.column()) : -1;
    if (f >= 0 && !m_dataSet->fields().at(f).readOnly) {
        result |= Qt::ItemIsEditable;
        if (m_dataSet->fields().at(f).type == FieldType::Boolean)
            result |= Qt::ItemIsUserCheckable;
    }
    return result;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !m_dataSet || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_dataSet->moveTo(index.row());
    m_dataSet->edit();
    const QVariant stored = role == Qt::CheckStateRole ? QVariant(value.toInt() == Qt::Checked) : value;
    m_dataSet->setValue(fieldOfColumn(index.column()), stored);
    return true;
}

} // namespace data
