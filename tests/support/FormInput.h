#pragma once
#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

// Types a text into a widget as a librarian does, one key at a time:
// printable ASCII through key presses, anything else (Chinese) as an input
// method commits it, one character at a time.
inline void TypeKeys(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QInputMethodEvent commit;
        commit.setCommitString(text.mid(i, length));
        QApplication::sendEvent(widget, &commit);
        i += length - 1;
    }
}

// Replaces a box's text as typing over a selection does: the text is
// selected, then the new one typed key by key (an empty one deletes it).
inline void Type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        TypeKeys(edit, text);
}

// The offscreen window is never active, so boxes get no focus events of
// their own: the test sends the one a dialog reacts to.
inline void Leave(QWidget *box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}
