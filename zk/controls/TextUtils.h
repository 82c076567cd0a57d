#pragma once
#include <QEvent>
#include <QFontMetrics>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace zk {

// The width of a text as the sum of its characters' widths, each measured
// alone: the width a pad needs for its widest candidate.
int DbcsTextWidth(const QFontMetrics &metrics, const QString &text);

// Writes the first length characters of the text (all of them for a
// negative length) into the rectangle with Qt's alignment and text flags.
void CanvasDrawText(QPainter &painter, const QString &text, int length, int flags, const QRect &rect);

QFontMetrics GetFontMetrics(const QFont &font);
// The character height plus an eighth of it, rounded.
int FontLineHeight(const QFont &font);
int FontAverageCharWidth(const QFont &font);

inline int RectWidth(const QRect &rect)
{
    return rect.width();
}
inline int RectHeight(const QRect &rect)
{
    return rect.height();
}

void SwapWords(quint16 &first, quint16 &second);

// What BroadcastToParent hands to the control's siblings.
class TBroadcastEvent final : public QEvent {
public:
    TBroadcastEvent(int message, QWidget *sender, qintptr parameter);
    static QEvent::Type eventType();

    int message() const { return m_message; }
    QWidget *sender() const { return m_sender; }
    qintptr parameter() const { return m_parameter; }

private:
    int m_message;
    QWidget *m_sender;
    qintptr m_parameter;
};

// Sends the message, naming the control and the parameter, to every child
// of the control's parent (the control included).
void BroadcastToParent(QWidget *control, int message, qintptr parameter);

} // namespace zk
