#pragma once
#include "ZKColumns.h"

#include <QColor>
#include <QFont>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class TZKDBVGrid;
class TZKDBVGridColumns;

namespace data {
struct Field;
}

// The caption of a field row in the vertical grid's title column.
struct TVColumnTitle {
    QString Caption;
    Qt::Alignment Alignment = Qt::AlignLeft;
    // Invalid: the grid's fixed colour and title font.
    QColor Color;
    QFont Font;
};

// One field row of the vertical record grid, bound to a field by name.
class TVColumn {
public:
    QString FieldName;
    TVColumnTitle Title;
    bool ReadOnly = false;
    // Empty: from the bound field (numbers and money right, the rest left).
    Qt::Alignment Alignment;
    // Invalid: the grid's colour and font.
    QColor Color;
    QFont Font;
    TZKColumnButtonStyle ButtonStyle = TZKColumnButtonStyle::cbsAuto;
    int DropDownRows = 7;
    QStringList PickList;
    // Opened by a right click on the row's data cell.
    QPointer<QMenu> PopupMenu;
    // Typing in the row offers its text to the input-code pad.
    bool IMEControl = false;

    // Copies the settings made on the other row: colour, font and alignment
    // when set there, read-only only when set there; the title, drop-down
    // rows, button style, pick list, pop-up menu and input-code switch always.
    void Assign(const TVColumn &other);

    // A row the grid made for a field because no rows were given; the grid
    // drops it when rows of the user's own are added.
    bool IsDefault() const { return m_default; }

    Qt::Alignment CellAlignment() const;
    // The bound field of the grid's data set; nullptr when there is none.
    const data::Field *Field() const;
    TZKDBVGridColumns *Collection() const { return m_collection; }

private:
    friend class TZKDBVGridColumns;
    TZKDBVGridColumns *m_collection = nullptr;
    bool m_default = false;
};

// The field rows of one vertical grid, top to bottom. A change tells the grid
// to lay itself out again.
class TZKDBVGridColumns : public QObject {
    Q_OBJECT
public:
    explicit TZKDBVGridColumns(TZKDBVGrid *grid);

    TZKDBVGrid *Grid() const { return m_grid; }
    int Count() const { return int(m_columns.size()); }
    TVColumn *Items(int index) const { return m_columns.at(size_t(index)).get(); }
    TVColumn *Add();
    void Clear();
    void Move(int from, int to);
    int IndexOf(const TVColumn *column) const;
    // Whether the rows are the grid's default ones (or there are none).
    bool AllDefault() const;

    void Changed() { Q_EMIT layoutChanged(); }

Q_SIGNALS:
    void layoutChanged();

private:
    friend class TZKDBVGrid;
    // The grid's own rows: one default row per field, replacing any others.
    void setDefaultRows(const QStringList &fieldNames);
    // Drops the default rows, keeping the user's.
    void dropDefaultRows();

    TZKDBVGrid *m_grid;
    std::vector<std::unique_ptr<TVColumn>> m_columns;
};
