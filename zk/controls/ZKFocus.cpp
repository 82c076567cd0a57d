/*
 * Walks Qt's focus chain to move focus between controls without sending a key, and recognises the
 * keypad plus. MoveFocus starts from the end of the widget's focus-proxy chain and takes the first
 * widget that TakesTabFocus accepts.
 */
#include "ZKFocus.h"

#include <QKeyEvent>
#include <QWidget>

namespace zk {

namespace {

bool TakesTabFocus(const QWidget &widget, const QWidget &window)
{
    // A widget with a focus proxy is passed over because the proxy itself sits in the chain; only
    // widgets of the same window count.
    return widget.window() == &window && !widget.focusProxy() && widget.isEnabled() && widget.isVisibleTo(&window)
        && (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

} // namespace

bool MoveFocus(QWidget &from, bool forward)
{
    const QWidget &window = *from.window();
    QWidget *start = &from;
    while (QWidget *proxy = start->focusProxy())
        start = proxy;
    // The walk stops on coming back to start, so each widget is tried at most once and a lone
    // control yields false.
    for (QWidget *next = forward ? start->nextInFocusChain() : start->previousInFocusChain(); next && next != start;
         next = forward ? next->nextInFocusChain() : next->previousInFocusChain()) {
        if (TakesTabFocus(*next, window)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool IsPadKey(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Plus && event.modifiers().testFlag(Qt::KeypadModifier);
}

} // namespace zk
