#pragma once
#include "ZKColumnBase.h"

#include <QColor>
#include <QFont>
#include <QPixmap>

class TZKDBGrid;
class TZKDBGridColumns;

// The title of a grid column. A caption with "_" takes part in the grid's
// multi-level title: "出版_日期" is "日期" under a band "出版".
struct TZKColumnTitle {
    QString Caption;
    Qt::Alignment Alignment = Qt::AlignCenter;
    QColor Color;
    QFont Font;
};

// One column of the data grid, bound to a field of the grid's data set by name.
class TZKColumn : public TZKColumnBase {
public:
    TZKColumnTitle Title;
    int Width = 64;
    bool Visible = true;
    // The colour of the cells' text; invalid: the window text colour.
    QColor FontColor;
    QPixmap Glyph;
    bool FixedColumns = false;
    // False: Tab and Enter pass over the cell. The grid is not laid out
    // again by a change; call its SetColumnAttributes.
    bool TabStop = true;

    // Change the width or visibility and show the change in the grid at once
    // (a plain assignment waits for the grid's next layout).
    void setWidth(int width);
    void setVisible(bool visible);

    // Copies every setting, the pictures included; the column stays in its own grid.
    void Assign(const TZKColumn &other);

    // Records the edit style; an ellipsis column bound to a field and still
    // without a glyph takes the default picture of its field's type.
    void setButtonStyle(TZKColumnButtonStyle style);

    TZKDBGridColumns *Collection() const;
};

// The columns of one grid, in display order. Changing the collection tells
// the grid to lay itself out again.
class TZKDBGridColumns : public TZKColumnList<TZKColumn> {
    Q_OBJECT
public:
    explicit TZKDBGridColumns(QObject *parent = nullptr);
    explicit TZKDBGridColumns(TZKDBGrid *grid);

    TZKDBGrid *Grid() const { return m_grid; }
    const data::DataSet *BoundDataSet() const override;
    // The columns shown, those with Visible set.
    int VisibleCount() const;

private:
    TZKDBGrid *m_grid = nullptr;
};

// The first column bound to the field, compared without regard to case; nullptr when none.
TZKColumn *ColumnByFieldName(const TZKDBGrid &grid, const QString &fieldName);
// The first column with that title caption, compared without regard to case; nullptr when none.
TZKColumn *ColumnByTitleCaption(const TZKDBGrid &grid, const QString &caption);
