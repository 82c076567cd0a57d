/*
 * Text measuring and drawing helpers over Qt font metrics, plus a broadcast that delivers a custom
 * event synchronously to every child of a control's parent.
 */
#include "TextUtils.h"

#include "Drawing.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>
#include <utility>

namespace zk {

int DbcsTextWidth(const QFontMetrics &metrics, const QString &text)
{
    int width = 0;
    // The index advances by the length just measured, so the loop stops exactly at the end; a high
    // surrogate in the last place is measured alone.
    for (qsizetype at = 0; at < text.size();) {
        // A character outside the basic plane is a surrogate pair, measured together.
        const qsizetype length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        width += metrics.horizontalAdvance(text.mid(at, length));
        at += length;
    }
    return width;
}

void CanvasDrawText(QPainter &painter, const QString &text, int length, int flags, const QRect &rect)
{
    painter.drawText(rect, flags, length < 0 ? text : text.left(length));
}

QFontMetrics GetFontMetrics(const QFont &font)
{
    return QFontMetrics(font);
}

int FontLineHeight(const QFont &font)
{
    const int height = QFontMetrics(font).height();
    // Example: a font 16 pixels high gives 16 + 2 = 18.
    return height + RoundHalfEven(height / 8.0);
}

int FontAverageCharWidth(const QFont &font)
{
    return QFontMetrics(font).averageCharWidth();
}

void SwapWords(quint16 &first, quint16 &second)
{
    std::swap(first, second);
}

TBroadcastEvent::TBroadcastEvent(int message, QWidget *sender, qintptr parameter)
    : QEvent(eventType())
    , m_message(message)
    , m_sender(sender)
    , m_parameter(parameter)
{
}

QEvent::Type TBroadcastEvent::eventType()
{
    // The function-local static registers the type once, so every TBroadcastEvent carries the same
    // type id.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void BroadcastToParent(QWidget *control, int message, qintptr parameter)
{
    QWidget *parent = control ? control->parentWidget() : nullptr;
    if (!parent)
        return;
    // FindDirectChildrenOnly leaves grandchildren out; the control itself is one of the children,
    // so it receives its own message.
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A fresh stack event is built for each child; sendEvent delivers it at once and takes no
        // ownership.
        TBroadcastEvent event(message, control, parameter);
        QCoreApplication::sendEvent(child, &event);
    }
}

} // namespace zk
