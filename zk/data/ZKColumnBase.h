#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

namespace data {
class DataSet;
struct Field;
} // namespace data

enum class TZKColumnButtonStyle {
    cbsAuto,
    cbsEllipsis,
    cbsNone
};

class TZKColumnCollection;
template <class Column> class TZKColumnList;

// What a column of either in-house grid (a column of the data grid, a field
// row of the vertical grid) says about its cells: the field it is bound to by
// name, and how its cells look and are edited.
class TZKColumnBase {
public:
    QString FieldName;
    bool ReadOnly = false;
    // Empty: from the bound field (numbers and money right, the rest left).
    Qt::Alignment Alignment;
    // Invalid: the grid's colour and font.
    QColor Color;
    QFont Font;
    TZKColumnButtonStyle ButtonStyle = TZKColumnButtonStyle::cbsAuto;
    int DropDownRows = 7;
    QStringList PickList;
    // Typing in the cell offers its text to the input-code pad.
    bool IMEControl = false;

    // The alignment the cells are written with.
    Qt::Alignment CellAlignment() const;
    // The bound field of the grid's data set; nullptr when there is none.
    const data::Field *Field() const;

protected:
    TZKColumnBase() = default;
    TZKColumnBase(const TZKColumnBase &) = default;
    TZKColumnBase &operator=(const TZKColumnBase &) = default;
    ~TZKColumnBase() = default;

    // Tells the collection, when there is one, that the grid should lay itself out again.
    void changed() const;
    TZKColumnCollection *owner() const { return m_owner; }
    void setOwner(TZKColumnCollection *owner) { m_owner = owner; }

private:
    template <class Column> friend class TZKColumnList;
    TZKColumnCollection *m_owner = nullptr;
};

// The columns of one grid. A change tells the grid to lay itself out again.
class TZKColumnCollection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The data set of the grid the columns belong to; nullptr without one.
    virtual const data::DataSet *BoundDataSet() const = 0;

    // Call after changing columns' settings in place.
    void Changed() { Q_EMIT layoutChanged(); }

Q_SIGNALS:
    void layoutChanged();
};

// The columns of one grid in display order, owned by the collection.
template <class Column> class TZKColumnList : public TZKColumnCollection {
public:
    using TZKColumnCollection::TZKColumnCollection;

    int Count() const { return int(m_columns.size()); }
    Column *Items(int index) const { return m_columns.at(size_t(index)).get(); }

    Column *Add()
    {
        m_columns.push_back(newColumn());
        Q_EMIT layoutChanged();
        return m_columns.back().get();
    }

    void Clear()
    {
        m_columns.clear();
        Q_EMIT layoutChanged();
    }

    void Move(int from, int to)
    {
        if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count())
            return;
        auto column = std::move(m_columns[size_t(from)]);
        m_columns.erase(m_columns.begin() + from);
        m_columns.insert(m_columns.begin() + to, std::move(column));
        Q_EMIT layoutChanged();
    }

    // Index of a column in the collection; -1 when it is not one of them.
    int IndexOf(const Column *column) const
    {
        const auto found = std::find_if(
            m_columns.cbegin(), m_columns.cend(), [column](const auto &item) { return item.get() == column; });
        return found == m_columns.cend() ? -1 : int(found - m_columns.cbegin());
    }

protected:
    // A new column belonging to this collection, not yet in the list.
    std::unique_ptr<Column> newColumn()
    {
        auto column = std::make_unique<Column>();
        column->setOwner(this);
        return column;
    }

    std::vector<std::unique_ptr<Column>> m_columns;
};
