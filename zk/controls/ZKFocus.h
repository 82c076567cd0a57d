#pragma once

class QKeyEvent;
class QWidget;

namespace zk {

// Moves the focus from a control to the next (or previous) control of its
// window in tab order, as a dialog's next-control request does: disabled,
// hidden and non-tabbing widgets are passed over, and the walk wraps round
// the window. No key is sent. False when no other control takes the focus.
bool MoveFocus(QWidget &from, bool forward);
inline bool FocusNextControl(QWidget &from)
{
    return MoveFocus(from, true);
}
inline bool FocusPreviousControl(QWidget &from)
{
    return MoveFocus(from, false);
}

// The numeric keypad's "+", which opens a control's pad, list or lookup;
// the "+" of the main keyboard is a character like any other.
bool IsPadKey(const QKeyEvent &event);

} // namespace zk
