/*
 * Gives a group box keyboard moves: Return, Enter or Right go to the next tab-order control and
 * Left to the previous, through the shared focus helpers; other keys go to QGroupBox.
 */
#include "ZKGroupBox.h"

#include "ZKFocus.h"

#include <QKeyEvent>

TZKGroupBox::TZKGroupBox(QWidget *parent)
    : QGroupBox(parent)
{
}

TZKGroupBox::TZKGroupBox(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
{
}

void TZKGroupBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right) {
        zk::FocusNextControl(*this);
        event->accept();
    } else if (key == Qt::Key_Left) {
        zk::FocusPreviousControl(*this);
        event->accept();
    } else {
        QGroupBox::keyPressEvent(event);
    }
}
