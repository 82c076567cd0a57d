/*
 * Connects the vertical grid's cell editor to its grid. Each cell hook forwards to the TZKDBVGrid
 * the editor was built with, which supplies the current field row, the data set, the input-code
 * pad, the edit button and the hot-key hint. CellKey filters keys before the base editor acts on
 * them: an ellipsis row opens its button on Down or keypad plus, a Yes/No cell swallows every key
 * except those that leave it, and Ctrl+F is eaten. A left click on a Yes/No cell toggles the value
 * and never reaches the base editor.
 */
#include "ZKDBVGridInplaceEdit.h"

#include "ZKDBVGrid.h"
#include "zk/controls/Drawing.h"
#include "zk/controls/SystemColors.h"
#include "zk/controls/ZKFocus.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using zk::SysColor;
using zk::SystemColor;

namespace {

// The keys a Yes/No cell still hands to the grid: those that leave it.
bool IsLeavingKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab
        || key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown
        || key == Qt::Key_Escape;
}

} // namespace

TDBVGridInplaceEdit::TDBVGridInplaceEdit(TZKDBVGrid &grid, QWidget *parent)
    : TZKFieldInplaceEdit(grid, parent)
{
}

// The static_cast rests on the constructor, which only takes a TZKDBVGrid and hands it to the base
// as the editor's grid.
TZKDBVGrid &TDBVGridInplaceEdit::vGrid() const
{
    return static_cast<TZKDBVGrid &>(Grid());
}

const TZKColumnBase *TDBVGridInplaceEdit::CellColumn() const
{
    return vGrid().SelectedColumn();
}

data::DataSet *TDBVGridInplaceEdit::CellDataSet() const
{
    return vGrid().DataSource();
}

TZkIMEPad *TDBVGridInplaceEdit::CellPad() const
{
    return vGrid().ImePad();
}

QString TDBVGridInplaceEdit::CellImeCode(int itemIndex)
{
    return vGrid().CellImeCode(itemIndex);
}

void TDBVGridInplaceEdit::CellTextChanged(const QString &cellText)
{
    vGrid().CellTextChanged(cellText);
}

void TDBVGridInplaceEdit::EditButtonClick()
{
    vGrid().EditButtonClick();
}

void TDBVGridInplaceEdit::HotKeyHint(const QString &hint)
{
    vGrid().DoHotKeyHint(hint);
}

bool TDBVGridInplaceEdit::CellKey(QKeyEvent *event)
{
    const int key = event->key();
    // The keypad flag is masked off so that keys from the number pad pass the exact modifier tests
    // below like main-keyboard keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (EditStyle() == TEditStyle::esEllipsis && (key == Qt::Key_Down || zk::IsPadKey(*event))) {
        event->accept();
        EditButtonClick();
        return true;
    }
    // In a Yes/No cell typing never changes the text: Space with no modifiers toggles the value,
    // but only when the grid allows changes, and every other non-leaving key is consumed without
    // effect.
    if (BooleanCell() && !IsLeavingKey(key)) {
        if (key == Qt::Key_Space && modifiers == Qt::NoModifier && Grid().CanEditModify())
            ToggleBoolean();
        event->accept();
        return true;
    }
    // Ctrl+F has no locate box here.
    if (key == Qt::Key_F && modifiers == Qt::ControlModifier) {
        event->accept();
        return true;
    }
    return false;
}

void TDBVGridInplaceEdit::PaintEllipsis(QPainter &painter, const QRect &button) const
{
    // A pixel lower and to the right while the button is down.
    const bool pressed = ButtonPressed();
    if (pressed) {
        painter.fillRect(button, SystemColor(SysColor::BtnFace));
        painter.setPen(SystemColor(SysColor::BtnShadow));
        painter.drawRect(button.adjusted(0, 0, -1, -1));
    } else {
        zk::DrawButtonFace(painter, button, false);
    }
    const int offset = pressed ? 1 : 0;
    // Worked example: for a 16-pixel-wide button whose left edge is at 0, x = 8 - 4 = 4, so the
    // squares start at 4, 7 and 10. Each is 2 pixels wide with a one-pixel gap, spanning pixels 4
    // to 11 around the centre at 8.
    const int y = button.top() + button.height() / 2 - 1 + offset;
    const int x = button.left() + button.width() / 2 - 4 + offset;
    for (int i = 0; i < 3; ++i)
        painter.fillRect(QRect(x + 3 * i, y, 2, 2), Qt::black);
}

void TDBVGridInplaceEdit::mousePressEvent(QMouseEvent *event)
{
    // A Yes/No row takes the click even where its value may not change.
    if (event->button() == Qt::LeftButton && BooleanCell()) {
        // The value only toggles when the grid allows changes, but the click is accepted either
        // way.
        if (Grid().CanEditModify())
            ToggleBoolean();
        event->accept();
        return;
    }
    TZKFieldInplaceEdit::mousePressEvent(event);
}
