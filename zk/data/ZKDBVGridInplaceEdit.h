#pragma once
#include "ZKDBGridInplaceEdit.h"

#include <QPointer>

class TZKDBVGrid;
class TVColumn;
class TPopupListbox;

// The vertical grid's cell editor, on the grid's own colour: a Yes/No row
// shows its check box (Space or a click turns it over, other keys type
// nothing), a row with a pick list drops it down (Down, keypad "+" or the
// arrow button), an ellipsis row runs the grid's edit button (the button,
// Down or keypad "+"). Enter takes the input-code pad's candidate in a row
// with IMEControl, then moves to the next field row.
class TDBVGridInplaceEdit : public TZKInplaceEdit {
    Q_OBJECT
public:
    TDBVGridInplaceEdit(TZKDBVGrid &grid, QWidget *parent);

    TEditStyle EditStyle() const { return m_style; }
    bool ListVisible() const;
    TPopupListbox *PickList() const;
    void UpdateContents() override;
    void DropDown();
    void CloseUp(bool accept);
    // The button at the cell's right edge: empty in a simple cell.
    QRect ButtonRect() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool dropDownKey(QKeyEvent *event);
    bool booleanCell() const;
    void toggleBoolean();
    void takePadCandidate();
    void paintEllipsis(QPainter &painter, const QRect &button) const;
    TZKDBVGrid &vGrid() const;

    TEditStyle m_style = TEditStyle::esSimple;
    QPointer<TPopupListbox> m_pickList;
    bool m_buttonPressed = false;
};
