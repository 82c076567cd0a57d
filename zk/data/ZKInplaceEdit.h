#pragma once
#include "ZKGridPainting.h"

#include <QLineEdit>

class TZKCustomGrid;

// The grid's in-place cell editor. The keys that move between records (Up,
// Down, PgUp, PgDn) and Esc belong to the grid, as do Tab and a plain
// Insert; with the editor always shown, Left/Home and Right/End leave the
// cell when the selection touches that edge or Ctrl is held. A "+" is never
// typed into a cell.
class TZKInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    TZKInplaceEdit(TZKCustomGrid &grid, QWidget *parent);

    TZKCustomGrid &Grid() const { return m_grid; }
    // Called after the grid placed the editor over its cell.
    virtual void BoundsChanged() { }
    // Takes the cell's text from the grid.
    virtual void UpdateContents();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Hands a key to the grid's key handling; the editor does nothing more with it.
    void SendToParent(QKeyEvent *event);
    // Offers a key to the grid's OnKeyDown handler; true when the handler took it.
    bool ParentEvent(QKeyEvent *event);
    // The edit's own handling of a key that stays in the cell.
    void EditKey(QKeyEvent *event);

private:
    bool selectionAtLeft() const;
    bool selectionAtRight() const;

    TZKCustomGrid &m_grid;
};

// The grid's item delegate while a cell is edited: the editor comes from the
// grid's CreateEditor, its text from the grid and back to the grid, and the
// editor's keys and focus are the editor's own business (no commit on Tab,
// Enter or leaving the cell: the grid decides).
class TZKEditorDelegate : public TZKGridDelegate {
    Q_OBJECT
public:
    explicit TZKEditorDelegate(TZKCustomGrid &grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(
        QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TZKCustomGrid &m_grid;
};
