/*
 * Painting helpers shared by the controls, plus one caption language number for the whole program.
 * The edge, face and border helpers take their colours from SystemColor. Transparent drawing runs
 * from StretchDrawTransparent through TransparentColor::resolve to WithTransparentColor, which
 * builds an ARGB copy with the key colour cleared before the copy is scaled. The language number
 * sits in a file-local variable; TLanguageStep compares it with the value its control last saw.
 */
#include "Drawing.h"

#include "SystemColors.h"

#include <QPainter>
#include <cmath>

namespace zk {

// For example 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
int RoundHalfEven(double value)
{
    // The program keeps the default rounding mode, to nearest, which
    // settles halves on the even neighbour.
    return int(std::nearbyint(value));
}

void Draw3DEdge(QPainter &painter, const QRect &rect, bool raised, bool leftSide)
{
    const QColor light = SystemColor(SysColor::BtnHighlight);
    const QColor shadow = SystemColor(SysColor::BtnShadow);
    // Saving and restoring keeps the caller's pen once both colours have been set.
    painter.save();
    painter.setPen(raised ? light : shadow);
    painter.drawLine(rect.topLeft(), rect.topRight());
    if (leftSide)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    // These two lines are drawn last, so they overwrite the bottom-left and top-right corners,
    // which is why those corners show this colour.
    painter.setPen(raised ? shadow : light);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();
}

void DrawButtonFace(QPainter &painter, const QRect &rect, bool pressed)
{
    painter.fillRect(rect, SystemColor(SysColor::BtnFace));
    // The edge lies on the fill's own outermost pixels and is raised unless pressed.
    Draw3DEdge(painter, rect, !pressed);
}

QColor BottomLeftColor(const QImage &picture)
{
    if (picture.isNull())
        return {};
    // The bottom row of a QImage is height - 1.
    return picture.pixelColor(0, picture.height() - 1);
}

QColor TransparentColor::resolve(const QImage &picture) const
{
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::BottomLeft:
        return BottomLeftColor(picture);
    case Kind::Given:
        return m_color;
    }
    // Reached only if m_kind holds a value outside the enum.
    return {};
}

QImage WithTransparentColor(const QImage &picture, const QColor &color)
{
    const bool monochrome = picture.depth() == 1;
    // Alpha is masked off, so a pixel matches the key by its red, green and blue alone, whatever
    // its alpha.
    const QRgb key = (monochrome ? QColor(Qt::white) : color).rgb() & RGB_MASK;
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        // In Format_ARGB32 each pixel is one QRgb, so a scan line can be read as a QRgb array;
        // writing 0 makes the pixel fully transparent.
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & RGB_MASK) == key)
                line[x] = 0;
        }
    }
    return out;
}

void StretchDrawTransparent(
    QPainter &painter, const QImage &picture, TransparentColor transparent, QRect source, QRect destination)
{
    if (picture.isNull())
        return;
    // For example, destination (10, 10, 0, 0) with a 32x16 picture becomes (10, 10, 32, 16).
    if (destination.width() < 1)
        destination.setWidth(picture.width());
    if (destination.height() < 1)
        destination.setHeight(picture.height());
    if (source.width() < 1 || source.height() < 1)
        source = picture.rect();
    // Without a transparent colour the picture is drawn as it is and no copy is made.
    const QImage drawn = transparent.isNone() ? picture : WithTransparentColor(picture, transparent.resolve(picture));
    painter.save();
    // With smooth scaling off, stretched pixels are repeated or dropped instead of interpolated.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(destination, drawn, source);
    painter.restore();
}

void DrawBitmapInRect(QPainter &painter, int x, int y, TransparentColor transparent, const QImage &picture,
    const QRect &source, int width, int height)
{
    StretchDrawTransparent(painter, picture, transparent, source, QRect(x, y, width, height));
}

void FlatBorder(QPainter &painter, const QRect &window, bool useButtonFace)
{
    const QColor colour = SystemColor(useButtonFace ? SysColor::BtnFace : SysColor::Window);
    painter.fillRect(QRect(window.left(), window.top(), window.width(), 2), colour);
    painter.fillRect(QRect(window.left(), window.top(), 2, window.height()), colour);
    // The bottom and right strips start one pixel inside the last row or column. For a window with
    // top 0 and height 20, bottom() is 19, so the strip covers rows 18 and 19.
    painter.fillRect(QRect(window.left(), window.bottom() - 1, window.width(), 2), colour);
    painter.fillRect(QRect(window.right() - 1, window.top(), 2, window.height()), colour);
}

namespace {
// One value for the whole program, 0 until SetLanguageMode is called.
int g_languageMode = 0;
} // namespace

int LanguageMode()
{
    return g_languageMode;
}

void SetLanguageMode(int mode)
{
    g_languageMode = mode;
}

QString TLanguageStep::Apply(const QString &text)
{
    // An unchanged language returns the text as given. For example, with m_seen at 0 and the mode
    // switched to 2, the first call converts the text and stores 2, and the next call with mode 2
    // returns its text untouched.
    if (g_languageMode == m_seen)
        return text;
    m_seen = g_languageMode;
    return m_seen == 2 ? GbToBig5(text) : text;
}

QString ConvertCaption(const QString &text)
{
    // Only mode 3 converts here, while TLanguageStep converts in mode 2.
    return g_languageMode == 3 ? GbToBig5(text) : text;
}

} // namespace zk
