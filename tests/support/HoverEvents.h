#pragma once
#include <QCoreApplication>
#include <QEnterEvent>
#include <QWidget>

// The mouse arriving over a widget and leaving it, sent straight to the
// widget as the window system would report them.
inline void Enter(QWidget &widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(&widget, &event);
}

inline void Leave(QWidget &widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &event);
}
