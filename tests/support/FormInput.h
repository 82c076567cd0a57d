#pragma once
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

// Replaces a box's text as typing over a selection does.
inline void Type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    edit->del();
    edit->insert(text);
}

// The offscreen window is never active, so boxes get no focus events of
// their own: the test sends the one a dialog reacts to.
inline void Leave(QWidget *box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}
