#pragma once
#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

// Turns the wheel down by notches over a view's viewport, as a mouse does.
// Each notch comes through the event loop after what was pending, as from
// a mouse: a view lays out rows that just arrived (on a zero timer) before
// it scrolls, where without it the wheel stopped at the end of the rows
// laid out before and left the last rows below the viewport.
inline void WheelDown(QWidget *viewport, int notches)
{
    const QPointF at = viewport->rect().center();
    for (int i = 0; i < notches; ++i) {
        QCoreApplication::processEvents();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
}
