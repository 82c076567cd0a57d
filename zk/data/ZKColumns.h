#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QStringList>
#include <memory>

class TZKDBGrid;
class TZKDBGridColumns;

namespace data {
struct Field;
}

// The title of a grid column. A caption with "_" takes part in the grid's
// multi-level title: "出版_日期" is "日期" under a band "出版".
struct TZKColumnTitle {
    QString Caption;
    Qt::Alignment Alignment = Qt::AlignCenter;
    QColor Color;
    QFont Font;
};

enum class TZKColumnButtonStyle {
    cbsAuto,
    cbsEllipsis,
    cbsNone
};

// One column of the data grid, bound to a field of the grid's data set by name.
class TZKColumn {
public:
    QString FieldName;
    TZKColumnTitle Title;
    int Width = 64;
    bool Visible = true;
    bool ReadOnly = false;
    // Empty: from the bound field (numbers and money right, the rest left).
    Qt::Alignment Alignment;
    // Invalid: the grid's colour and font.
    QColor Color;
    QFont Font;
    // The colour of the cells' text; invalid: the window text colour.
    QColor FontColor;
    TZKColumnButtonStyle ButtonStyle = TZKColumnButtonStyle::cbsAuto;
    int DropDownRows = 7;
    QStringList PickList;
    QPixmap Glyph;
    bool FixedColumns = false;
    // False: Tab and Enter pass over the cell. The grid is not laid out
    // again by a change; call its SetColumnAttributes.
    bool TabStop = true;
    bool IMEControl = false;

    // Change the width or visibility and show the change in the grid at once
    // (a plain assignment waits for the grid's next layout).
    void setWidth(int width);
    void setVisible(bool visible);

    // Copies every setting, the pictures included; the column stays in its own grid.
    void Assign(const TZKColumn &other);

    // Records the edit style; an ellipsis column bound to a field and still
    // without a glyph takes the default picture of its field's type.
    void setButtonStyle(TZKColumnButtonStyle style);

    // The alignment the cells are written with.
    Qt::Alignment CellAlignment() const;

    // The bound field of the grid's data set; nullptr when there is none.
    const data::Field *Field() const;
    TZKDBGridColumns *Collection() const { return m_collection; }

private:
    friend class TZKDBGridColumns;
    TZKDBGridColumns *m_collection = nullptr;
};

// The columns of one grid, in display order. Changing the collection tells
// the grid to lay itself out again.
class TZKDBGridColumns : public QObject {
    Q_OBJECT
public:
    explicit TZKDBGridColumns(QObject *parent = nullptr);
    explicit TZKDBGridColumns(TZKDBGrid *grid);

    TZKDBGrid *Grid() const { return m_grid; }
    int Count() const { return int(m_columns.size()); }
    // The columns shown, those with Visible set.
    int VisibleCount() const;
    TZKColumn *Items(int index) const { return m_columns.at(index).get(); }
    TZKColumn *Add();
    void Clear();
    void Move(int from, int to);
    // Index of a column in the collection; -1 when it is not one of them.
    int IndexOf(const TZKColumn *column) const;

    // Call after changing columns' settings in place.
    void Changed() { Q_EMIT layoutChanged(); }

Q_SIGNALS:
    void layoutChanged();

private:
    TZKDBGrid *m_grid = nullptr;
    std::vector<std::unique_ptr<TZKColumn>> m_columns;
};

// The first column bound to the field, compared without regard to case; nullptr when none.
TZKColumn *ColumnByFieldName(const TZKDBGrid &grid, const QString &fieldName);
// The first column with that title caption, compared without regard to case; nullptr when none.
TZKColumn *ColumnByTitleCaption(const TZKDBGrid &grid, const QString &caption);
