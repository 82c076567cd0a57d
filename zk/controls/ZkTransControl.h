#pragma once
#include <QFont>
#include <QWidget>

// A self-drawn control whose pieces are drawn in its Color: the base of the
// calendar. Its canvas font is Times New Roman, 9 points.
class TZkTransControl : public QWidget {
    Q_OBJECT
public:
    explicit TZkTransControl(QWidget *parent = nullptr);

    QColor Color() const { return m_color; }
    void setColor(const QColor &color);
    const QFont &CanvasFont() const { return m_canvasFont; }

protected:
    void FillBackground(QPainter &painter, const QRect &rect) const;
    // n + 1 nested one-pixel frames in Color from the rectangle inwards,
    // erasing a hot or pressed frame.
    void ClearFrame(QPainter &painter, const QRect &rect, int n) const;
    // A one-pixel shadow frame with a light line on the top and left edges
    // (raised) or on the bottom and right ones (sunken).
    static void ButtonFrame(QPainter &painter, const QRect &rect, bool sunken);

    QFont m_canvasFont;

private:
    QColor m_color;
};
