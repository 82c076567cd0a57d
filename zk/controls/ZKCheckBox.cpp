/*
 * A flat check box whose square and text are drawn here rather than by the style. Text goes
 * through the language step before it is stored. Keys move the focus between controls or toggle
 * the box, and a press anywhere on the control counts as a hit.
 */
#include "ZKCheckBox.h"

#include "SystemColors.h"
#include "ZKFlatCheck.h"
#include "ZKFocus.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// Side of the check square in pixels; the text starts 4 pixels after it, at x = 17.
constexpr int kBox = 13;

} // namespace

TZKCheckBox::TZKCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
}

TZKCheckBox::TZKCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(parent)
{
    setText(text);
}

void TZKCheckBox::setText(const QString &text)
{
    QCheckBox::setText(m_language.Apply(text));
}

void TZKCheckBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        // Enter and Down move the focus on instead of toggling, and the key is consumed.
        zk::FocusNextControl(*this);
        event->accept();
    } else if (key == Qt::Key_Up) {
        zk::FocusPreviousControl(*this);
        event->accept();
    } else if (zk::IsPadKey(*event) || key == Qt::Key_Control) {
        // A disabled box does not toggle, but the keypad "+" or Ctrl is still consumed so that it
        // goes nowhere else.
        if (isEnabled())
            toggle();
        event->accept();
    } else {
        QCheckBox::keyPressEvent(event);
    }
}

bool TZKCheckBox::hitButton(const QPoint &pos) const
{
    // The whole control, text included, is clickable, not just the square.
    return rect().contains(pos);
}

void TZKCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Centred vertically: a height of 21 puts the square's top at (21 - 13) / 2 = 4.
    const QRect box(0, (height() - kBox) / 2, kBox, kBox);
    zk::DrawFlatCheckBox(painter, box, checkState(), isEnabled());
    painter.setPen(isEnabled() ? palette().color(QPalette::WindowText) : zk::SystemColor(zk::SysColor::GrayText));
    const QRect textRect = rect().adjusted(kBox + 4, 0, 0, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        // The dotted focus frame fits the drawn text, widened by 1 pixel on each side and clipped
        // to the control.
        QRect focus = painter.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter, text()).adjusted(-1, 0, 1, 0);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(focus.intersected(rect().adjusted(0, 0, -1, -1)));
    }
}
