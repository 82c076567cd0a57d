#pragma once
#include "ZKColumnBase.h"

#include <QColor>
#include <QFont>
#include <QMenu>
#include <QPointer>

class TZKDBVGrid;
class TZKDBVGridColumns;

// The caption of a field row in the vertical grid's title column.
struct TVColumnTitle {
    QString Caption;
    Qt::Alignment Alignment = Qt::AlignLeft;
    // Invalid: the grid's fixed colour and title font.
    QColor Color;
    QFont Font;
};

// One field row of the vertical record grid, bound to a field by name.
class TVColumn : public TZKColumnBase {
public:
    TVColumnTitle Title;
    // Opened by a right click on the row's data cell.
    QPointer<QMenu> PopupMenu;

    // Copies the settings made on the other row: colour, font and alignment
    // when set there, read-only only when set there; the title, drop-down
    // rows, button style, pick list, pop-up menu and input-code switch always.
    void Assign(const TVColumn &other);

    // A row the grid made for a field because no rows were given; the grid
    // drops it when rows of the user's own are added.
    bool IsDefault() const { return m_default; }

    TZKDBVGridColumns *Collection() const;

private:
    friend class TZKDBVGridColumns;
    bool m_default = false;
};

// The field rows of one vertical grid, top to bottom. A change tells the grid
// to lay itself out again.
class TZKDBVGridColumns : public TZKColumnList<TVColumn> {
    Q_OBJECT
public:
    explicit TZKDBVGridColumns(TZKDBVGrid *grid);

    TZKDBVGrid *Grid() const { return m_grid; }
    const data::DataSet *BoundDataSet() const override;
    // Whether the rows are the grid's default ones (or there are none).
    bool AllDefault() const;

private:
    friend class TZKDBVGrid;
    // The grid's own rows: one default row per field, replacing any others.
    void setDefaultRows(const QStringList &fieldNames);
    // Drops the default rows, keeping the user's.
    void dropDefaultRows();

    TZKDBVGrid *m_grid;
};
