/*
 * Draws a ReportPage with a QPainter and provides the text fitting and the millimetre and pixel
 * conversions used by layout and output. DrawReportPage paints in fixed layers: shapes first, then
 * images, then texts with their fills and frames, then rule lines on top. Text is cut to its room
 * by FittedText, which uses ShownLines to limit the line count by height and then shortens each
 * line to the width.
 */
#include "ReportPage.h"

#include "ReportTextMetrics.h"

#include <QFontMetricsF>
#include <QPainter>

namespace zk {

namespace {

// At 96 per inch, 210 mm converts to about 793.7 logical pixels.
constexpr double kPixelsPerInch = 96.0;
// Text keeps this distance from a frame line, as the printables do.
constexpr double kLeftInset = 3.0;
// Right-hand counterpart of kLeftInset, used only when the text has a right frame line.
constexpr double kRightInset = 4.0;
const QColor kFrameColor(Qt::black);

// Each side is tested on its own bit, so FrameAll (15) draws all four lines and any mix draws only
// its sides.
void drawFrames(QPainter &painter, const ReportText &text, double lineWidth)
{
    if (text.frames == FrameNone)
        return;
    painter.setPen(QPen(kFrameColor, lineWidth));
    // A frame line lies on the rectangle's last pixel row or column, where
    // the neighbouring cell's frame lies too.
    const QRectF r = text.rect.adjusted(0, 0, -1, -1);
    if (text.frames & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (text.frames & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (text.frames & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (text.frames & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
}

// The fill covers the whole rectangle, but the text area is narrowed only on sides that carry a
// frame line. The clip is intersected with any existing clip and undone by restore, so it does not
// limit the frames. Any vertical alignment in the text is dropped in favour of vertical centring.
void drawText(QPainter &painter, const ReportText &text, double lineWidth)
{
    if (text.fill.isValid())
        painter.fillRect(text.rect, text.fill);
    if (!text.text.isEmpty()) {
        QRectF area = text.rect;
        if (text.frames & FrameLeft)
            area.setLeft(area.left() + kLeftInset);
        if (text.frames & FrameRight)
            area.setRight(area.right() - kRightInset);
        const QFont font = ScreenFont(text.font);
        painter.setFont(font);
        painter.setPen(text.font.color);
        const Qt::Alignment horizontal = text.alignment & Qt::AlignHorizontal_Mask;
        painter.save();
        painter.setClipRect(text.rect, Qt::IntersectClip);
        painter.drawText(area, int(horizontal | Qt::AlignVCenter), FittedText(text.text, font, area.size()));
        painter.restore();
    }
    drawFrames(painter, text, lineWidth);
}

} // namespace

// CR LF is replaced before lone CR so that a CR LF pair counts as one break. A single line is
// never dropped. For example, a height of 30 with a font height of 12 fits 2 lines, so a five-line
// text keeps its first two.
QStringList ShownLines(const QString &text, const QFont &font, double height)
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalised.split(QLatin1Char('\n'));
    if (lines.size() > 1) {
        const int fit = qMax(1, int(height / QFontMetricsF(font).height()));
        if (lines.size() > fit)
            lines.resize(fit);
    }
    return lines;
}

// Each line is measured on its own and loses one character at a time from its end, or two when its
// last character is a low surrogate, so that no half character remains. A line stops shortening
// when it fits or when it is empty.
QString FittedText(const QString &text, const QFont &font, QSizeF room)
{
    const QFontMetricsF metrics(font);
    QStringList lines = ShownLines(text, font, room.height());
    for (QString &line : lines) {
        while (!line.isEmpty() && metrics.horizontalAdvance(line) > room.width())
            line.chop(line.size() >= 2 && line.at(line.size() - 1).isLowSurrogate() ? 2 : 1);
    }
    return lines.join(QLatin1Char('\n'));
}

double MmToPixels(double mm)
{
    return mm / 25.4 * kPixelsPerInch;
}

double PixelsToMm(double pixels)
{
    return pixels / kPixelsPerInch * 25.4;
}

void DrawReportPage(QPainter &painter, const ReportPage &page, double lineWidth)
{
    painter.save();
    // Antialiasing is off for everything on the page; the save and restore pair returns the
    // painter's earlier hints and pen.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const ReportShape &shape : page.shapes) {
        if (shape.fill.isValid())
            painter.fillRect(shape.rect, shape.fill);
        if (shape.penWidth > 0) {
            // The outline lies inside the rectangle, as on the panel.
            const double inset = shape.penWidth / 2;
            painter.setPen(QPen(shape.pen, shape.penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(shape.rect.adjusted(inset, inset, -inset, -inset));
        }
    }
    for (const ReportImage &image : page.images)
        painter.drawImage(image.rect, image.image);
    for (const ReportText &text : page.texts)
        drawText(painter, text, lineWidth);
    for (const ReportLine &line : page.lines) {
        painter.setPen(QPen(line.color, lineWidth));
        painter.drawLine(line.line);
    }
    painter.restore();
}

} // namespace zk
