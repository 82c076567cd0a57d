#pragma once
#include "ZKInplaceEdit.h"

#include <QPointer>

class TZKDBGrid;
class TZKColumn;
class TPopupListbox;

enum class TEditStyle {
    esSimple,
    esEllipsis,
    esPickList,
    esDataList
};

// The data grid's cell editor, on the tooltip colour: a Yes/No cell shows
// only its check box (Space, Ctrl, keypad "+" or a click turns it over), a
// column with a pick list drops it down (Down, keypad "+" or its button), an
// ellipsis column runs the grid's edit button (its button or keypad "+").
// Enter goes to the grid, which moves to the next tab-stop column.
class TZKDBGridInplaceEdit : public TZKInplaceEdit {
    Q_OBJECT
public:
    TZKDBGridInplaceEdit(TZKDBGrid &grid, QWidget *parent);

    TEditStyle EditStyle() const { return m_style; }
    bool ListVisible() const;
    TPopupListbox *PickList() const;
    void UpdateContents() override;
    // Opens the pick list under the cell, on the entry of the cell's text.
    void DropDown();
    // Closes the list; with accept the chosen entry becomes the cell's value.
    void CloseUp(bool accept);
    // The button at the cell's edge: empty in a simple cell.
    QRect ButtonRect() const;

protected:
    // The lookup list of a lookup field; the grid's data sets have no
    // lookup fields yet, so it shows nothing.
    virtual void DropDownLookupList() { }

    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The keys of a cell with a list; true when the key was used up.
    bool dropDownKey(QKeyEvent *event);
    TEditStyle styleOfColumn(const TZKColumn *column) const;
    bool booleanCell() const;
    bool booleanCanChange() const;
    void toggleBoolean();
    // Enter in an input-code column takes the pad's highlighted candidate.
    void takePadCandidate();
    TZKDBGrid &dbGrid() const;

    TEditStyle m_style = TEditStyle::esSimple;
    QPointer<TPopupListbox> m_pickList;
    bool m_buttonPressed = false;
};
