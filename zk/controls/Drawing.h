#pragma once
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace zk {

// Round to the nearest whole number, halves to the even neighbour.
int RoundHalfEven(double value);

// A one-pixel 3-D edge on the rectangle's outermost pixels: highlight on the
// top and left sides and shadow on the bottom and right ones when raised, the
// other way round when sunken. Without leftSide the left side is left out.
// The corners where the colours meet take the bottom and right sides' colour.
void Draw3DEdge(QPainter &painter, const QRect &rect, bool raised, bool leftSide = true);

// A small push button's face: button-face fill and a one-pixel inner edge,
// raised or sunken.
void DrawButtonFace(QPainter &painter, const QRect &rect, bool pressed);

// Which colour of a picture lets the background show through.
class TransparentColor {
public:
    static TransparentColor none() { return TransparentColor(Kind::None, {}); }
    // The colour of the picture's bottom-left pixel.
    static TransparentColor bottomLeft() { return TransparentColor(Kind::BottomLeft, {}); }
    static TransparentColor of(const QColor &color) { return TransparentColor(Kind::Given, color); }

    bool isNone() const { return m_kind == Kind::None; }
    // The colour that is transparent in this picture; invalid for none().
    QColor resolve(const QImage &picture) const;

private:
    enum class Kind {
        None,
        BottomLeft,
        Given
    };
    TransparentColor(Kind kind, QColor color)
        : m_kind(kind)
        , m_color(color)
    {
    }
    Kind m_kind;
    QColor m_color;
};

// The colour of the pixel at (0, height - 1); invalid for an empty picture.
QColor BottomLeftColor(const QImage &picture);

// A copy of the picture with every pixel of the colour made fully transparent.
// A one-bit picture always keeps white as its transparent colour.
QImage WithTransparentColor(const QImage &picture, const QColor &color);

// Draws part of a picture stretched into a destination rectangle, leaving the
// destination visible where the picture has its transparent colour. A source
// with a width or height below 1 means the whole picture; a destination width
// or height below 1 takes the picture's. Pixels are dropped or repeated when
// stretching, never blended.
void StretchDrawTransparent(
    QPainter &painter, const QImage &picture, TransparentColor transparent, QRect source, QRect destination);

// Draws the source part of a picture stretched to width x height at (x, y),
// leaving the destination visible where the picture has its transparent colour.
void DrawBitmapInRect(QPainter &painter, int x, int y, TransparentColor transparent, const QImage &picture,
    const QRect &source, int width, int height);

// The flat border of a window: 2-pixel strips along the four edges of the
// rectangle in the button-face colour, or in the window colour.
void FlatBorder(QPainter &painter, const QRect &window, bool useButtonFace);

// The caption language of the controls, 0 at start: 3 makes ConvertCaption
// turn simplified Chinese into traditional. Nothing in the program switches it.
int LanguageMode();
void SetLanguageMode(int mode);
QString ConvertCaption(const QString &text);

// The language step of an in-house control (label, panel, check box, button,
// bit button): the caption language each control last saw. A text set after
// the language became 2 is shown in its traditional form, once per change
// of the language.
class TLanguageStep {
public:
    // The text the control is to show.
    QString Apply(const QString &text);

private:
    int m_seen = 0;
};

// Simplified Chinese characters written as their traditional forms; other
// text unchanged.
QString GbToBig5(const QString &text);

} // namespace zk
