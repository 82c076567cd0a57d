#include "ZKColumns.h"

#include "ZKDBGrid.h"

TZKDBGridColumns::TZKDBGridColumns(QObject *parent)
    : QObject(parent)
{
}

TZKColumn *TZKDBGridColumns::Add()
{
    m_columns.push_back(std::make_unique<TZKColumn>());
    Q_EMIT layoutChanged();
    return m_columns.back().get();
}

void TZKDBGridColumns::Clear()
{
    m_columns.clear();
    Q_EMIT layoutChanged();
}

void TZKDBGridColumns::Move(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count())
        return;
    auto column = std::move(m_columns[size_t(from)]);
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + to, std::move(column));
    Q_EMIT layoutChanged();
}

int TZKDBGridColumns::IndexOf(const TZKColumn *column) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_columns[size_t(i)].get() == column)
            return i;
    }
    return -1;
}

TZKColumn *ColumnByFieldName(const TZKDBGrid &grid, const QString &fieldName)
{
    const TZKDBGridColumns &columns = grid.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        if (columns.Items(i)->FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return columns.Items(i);
    }
    return nullptr;
}

TZKColumn *ColumnByTitleCaption(const TZKDBGrid &grid, const QString &caption)
{
    const TZKDBGridColumns &columns = grid.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        if (columns.Items(i)->Title.Caption.compare(caption, Qt::CaseInsensitive) == 0)
            return columns.Items(i);
    }
    return nullptr;
}
