#pragma once
#include "ZKColumns.h"
#include "dataset/DataSet.h"

#include <QColor>
#include <QPointer>
#include <QTableView>

namespace data {
class DataSetModel;
}

// The base grid of the in-house library: grid lines of one colour, flat
// fixed cells, and a typed "+" that never reaches the grid (it is the key
// that opens pads and lookups elsewhere).
class TZKCustomGrid : public QTableView {
    Q_OBJECT
public:
    explicit TZKCustomGrid(QWidget *parent = nullptr);

    QColor LineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color);
    QColor FixedColor() const { return m_fixedColor; }
    void setFixedColor(const QColor &color);
    int DefaultRowHeight() const;
    void setDefaultRowHeight(int height);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyColours();

    QColor m_lineColor = Qt::black;
    QColor m_fixedColor;
};

enum class TZKDBGridOption {
    dgEditing = 0x1,
    dgAlwaysShowEditor = 0x2,
    dgTitles = 0x4,
    dgIndicator = 0x8,
    dgColumnResize = 0x10,
    dgColLines = 0x20,
    dgRowLines = 0x40,
    dgTabs = 0x80,
    dgRowSelect = 0x100,
    dgAlwaysShowSelection = 0x200,
    dgConfirmDelete = 0x400,
    dgCancelOnExit = 0x800,
    dgMultiSelect = 0x1000,
    dgAllowDelete = 0x2000,
    dgAllowAdd = 0x4000,
    dgReceiptMode = 0x8000,
    dgSelectedBar = 0x10000,
};
Q_DECLARE_FLAGS(TZKDBGridOptions, TZKDBGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZKDBGridOptions)

// The marked rows of a grid, kept as record ids (bookmarks) in ascending
// order, so that they name the same records after a sort or a delete.
class TBookmarkList {
public:
    int Count() const { return int(m_ids.size()); }
    qint64 Items(int index) const { return m_ids.at(index); }
    bool Contains(qint64 id) const;
    void Insert(qint64 id);
    void Remove(qint64 id);
    void Clear() { m_ids.clear(); }
    const QList<qint64> &ids() const { return m_ids; }

private:
    QList<qint64> m_ids;
};

// The in-house data grid: shows a data set through its own columns
// (TZKColumn, titles from the layout), keeps the data set's cursor and the
// grid's current row together, and keeps a list of marked records.
class TZKDBGrid : public TZKCustomGrid {
    Q_OBJECT
public:
    explicit TZKDBGrid(QWidget *parent = nullptr);
    ~TZKDBGrid() override;

    data::DataSet *DataSource() const { return m_dataSet; }
    // Shows a data set; clears the marked records first.
    void setDataSource(data::DataSet *dataSet);

    TZKDBGridColumns &Columns() { return m_columns; }
    const TZKDBGridColumns &Columns() const { return m_columns; }
    // Columns bound to every field of the data set, titled by field name.
    void RebuildColumnsFromFields();
    // Applies the columns' settings (visibility, order, titles, widths).
    void LayoutChanged();

    TZKDBGridOptions Options() const { return m_options; }
    void setOptions(TZKDBGridOptions options);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    int FrozenCols() const { return m_frozenCols; }
    void setFrozenCols(int count) { m_frozenCols = count; }

    // The column of the current cell; nullptr when there is none.
    TZKColumn *SelectedColumn() const;
    // The grid column showing a collection column; -1 when it is hidden.
    int viewColumnOf(const TZKColumn *column) const;
    TZKColumn *columnAtView(int viewColumn) const;

    TBookmarkList &SelectedRows() { return m_selected; }
    bool CurrentRowSelected() const;
    void setCurrentRowSelected(bool selected);

Q_SIGNALS:
    void TitleClick(TZKColumn *column);
    void CellClick(TZKColumn *column);
    void DblClick();
    void ColEnter();
    void HotKeyHint(const QString &hint);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void followDataSet(int row);
    void sectionResized(int logical, int oldSize, int newSize);
    void sectionMoved(int logical, int oldVisual, int newVisual);

    QPointer<data::DataSet> m_dataSet;
    data::DataSetModel *m_model = nullptr;
    TZKDBGridColumns m_columns;
    QList<TZKColumn *> m_shown; // visible columns in grid order
    TZKDBGridOptions m_options;
    TBookmarkList m_selected;
    bool m_readOnly = false;
    int m_frozenCols = 0;
    bool m_laying = false;
};
