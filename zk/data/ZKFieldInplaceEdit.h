#pragma once
#include "ZKGridLookup.h"
#include "ZKInplaceEdit.h"

#include <QPointer>
#include <optional>

class TZKColumnBase;
class TPopupListbox;
class TZkIMEPad;

namespace data {
class DataSet;
struct Field;
} // namespace data

enum class TEditStyle {
    esSimple,
    esEllipsis,
    esPickList,
    esDataList
};

// The cell editor of a grid bound to a data set, the data grid's and the
// vertical grid's: a Yes/No cell shows only its check box, a column with a
// pick list drops it down (Down, keypad "+" or its arrow button), a lookup
// field drops down the values of its lookup data set (a choice writes the
// key fields; nothing is typed into such a cell), an ellipsis column runs
// the grid's edit button. Enter goes to the grid; in the vertical grid's
// editor it first takes the input-code pad's candidate in a column with
// IMEControl.
//
// The editor reaches its grid through the few calls below; each grid's
// editor adds the keys and the button face it has of its own.
class TZKFieldInplaceEdit : public TZKInplaceEdit {
    Q_OBJECT
public:
    TZKFieldInplaceEdit(TZKCustomGrid &grid, QWidget *parent);

    TEditStyle EditStyle() const { return m_style; }
    bool ListVisible() const;
    TPopupListbox *PickList() const;
    void UpdateContents() override;
    // Opens the pick list under the cell, on the entry of the cell's text, or
    // a lookup field's list on the record the cell shows.
    void DropDown();
    // Closes the list; with accept the chosen entry becomes the cell's value
    // (in a lookup field, the chosen record's keys the key fields' values).
    void CloseUp(bool accept);
    // The button at the cell's edge: empty in a simple cell.
    QRect ButtonRect() const;

protected:
    // The grid's side: the column of the current cell, the data set, the
    // input-code pad and what is done with it, the edit button and the hint
    // of the keys the cell offers.
    virtual const TZKColumnBase *CellColumn() const = 0;
    virtual data::DataSet *CellDataSet() const = 0;
    virtual TZkIMEPad *CellPad() const = 0;
    virtual QString CellImeCode(int itemIndex) = 0;
    virtual void CellTextChanged(const QString &cellText) = 0;
    virtual void EditButtonClick() = 0;
    virtual void HotKeyHint(const QString &hint) = 0;
    // A key the grid's editor handles itself, after the pick list and Enter
    // had theirs; true when the key was used up.
    virtual bool CellKey(QKeyEvent *event) = 0;
    // Whether Enter takes the pad's highlighted candidate first.
    virtual bool EnterTakesPadCandidate() const { return false; }
    // The face of the ellipsis button.
    virtual void PaintEllipsis(QPainter &painter, const QRect &button) const = 0;

    bool BooleanCell() const;
    bool BooleanCanChange() const;
    // Turns a Yes/No cell's value over.
    void ToggleBoolean();
    bool ButtonPressed() const { return m_buttonPressed; }

    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The style the cell's column and field give it.
    TEditStyle cellStyle() const;
    // The lookup of the cell's field; none outside a lookup field.
    std::optional<TGridLookup> cellLookup() const;
    // Fills the list (created on first need) and shows it under the cell.
    void showList(const QStringList &items, int current, int dropDownRows);
    // The keys of a cell with a list; true when the key was used up.
    bool dropDownKey(QKeyEvent *event);
    // Enter in an input-code column takes the pad's highlighted candidate.
    void takePadCandidate();

    TEditStyle m_style = TEditStyle::esSimple;
    QPointer<TPopupListbox> m_pickList;
    bool m_buttonPressed = false;
};
