#pragma once
#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

// Turns the wheel down by notches over a view's viewport, as a mouse does.
inline void WheelDown(QWidget *viewport, int notches)
{
    const QPointF at = viewport->rect().center();
    for (int i = 0; i < notches; ++i) {
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
}
