#include "Drawing.h"

#include "SystemColors.h"

#include <QFontMetrics>
#include <QPainter>
#include <cfenv>
#include <cmath>

namespace zk {

int RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode; the default one, to
    // nearest, settles halves on the even neighbour.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    return static_cast<int>(rounded);
}

void DrawButtonFace(QPainter &painter, const QRect &rect, bool pressed)
{
    painter.save();
    painter.fillRect(rect, SystemColor(SysColor::BtnFace));
    const QColor light = SystemColor(SysColor::BtnHighlight);
    const QColor shadow = SystemColor(SysColor::BtnShadow);
    const QColor topLeft = pressed ? shadow : light;
    const QColor bottomRight = pressed ? light : shadow;
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    painter.setPen(topLeft);
    painter.drawLine(l, t, r - 1, t);
    painter.drawLine(l, t, l, b - 1);
    painter.setPen(bottomRight);
    painter.drawLine(l, b, r, b);
    painter.drawLine(r, t, r, b);
    painter.restore();
}

QColor BottomLeftColor(const QImage &picture)
{
    if (picture.isNull())
        return {};
    return picture.pixelColor(0, picture.height() - 1);
}

QColor TransparentColor::resolve(const QImage &picture) const
{
    switch (m_kind) {
    case Kind::None: return {};
    case Kind::BottomLeft: return BottomLeftColor(picture);
    case Kind::Given: return m_color;
    }
    return {};
}

QImage WithTransparentColor(const QImage &picture, const QColor &color)
{
    const bool monochrome = picture.depth() == 1;
    const QRgb key = (monochrome ? QColor(Qt::white) : color).rgb() & RGB_MASK;
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & RGB_MASK) == key)
                line[x] = 0;
        }
    }
    return out;
}

void StretchDrawTransparent(QPainter &painter, const QImage &picture, TransparentColor transparent, QRect source,
                            QRect destination)
{
    if (picture.isNull())
        return;
    if (destination.width() < 1)
        destination.setWidth(picture.width());
    if (destination.height() < 1)
        destination.setHeight(picture.height());
    if (source.width() < 1 || source.height() < 1)
        source = picture.rect();
    const QImage drawn = transparent.isNone() ? picture : WithTransparentColor(picture, transparent.resolve(picture));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(destination, drawn, source);
    painter.restore();
}

void DrawBitmapInRect(QPainter &painter, QPoint destination, TransparentColor transparent, const QImage &picture,
                      const QRect &source, QSize destinationSize)
{
    StretchDrawTransparent(painter, picture, transparent, source, QRect(destination, destinationSize));
}

int FontLineHeight(const QFont &font)
{
    const int height = QFontMetrics(font).height();
    return RoundHalfEven(height + height / 8.0);
}

int FontAverageCharWidth(const QFont &font)
{
    return QFontMetrics(font).averageCharWidth();
}

int LanguageMode()
{
    return 0;
}

QString ConvertCaption(const QString &text)
{
    return text;
}

} // namespace zk
