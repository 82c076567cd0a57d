#include "ReportPage.h"

#include "ReportTextMetrics.h"

#include <QPainter>

namespace zk {

namespace {

constexpr double kPixelsPerInch = 96.0;
// Text keeps this distance from a frame line, as the printables do.
constexpr double kLeftInset = 3.0;
constexpr double kRightInset = 4.0;
const QColor kFrameColor(Qt::black);

void drawFrames(QPainter &painter, const ReportText &text)
{
    if (text.frames == FrameNone)
        return;
    painter.setPen(QPen(kFrameColor, 1.0));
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

void drawText(QPainter &painter, const ReportText &text)
{
    if (text.fill.isValid())
        painter.fillRect(text.rect, text.fill);
    if (!text.text.isEmpty()) {
        QRectF area = text.rect;
        if (text.frames & FrameLeft)
            area.setLeft(area.left() + kLeftInset);
        if (text.frames & FrameRight)
            area.setRight(area.right() - kRightInset);
        painter.setFont(ScreenFont(text.font));
        painter.setPen(text.font.color);
        const Qt::Alignment horizontal = text.alignment & Qt::AlignHorizontal_Mask;
        painter.drawText(area, int(horizontal | Qt::AlignVCenter | Qt::TextDontClip), text.text);
    }
    drawFrames(painter, text);
}

} // namespace

double MmToPixels(double mm)
{
    return mm / 25.4 * kPixelsPerInch;
}

double PixelsToMm(double pixels)
{
    return pixels / kPixelsPerInch * 25.4;
}

void DrawReportPage(QPainter &painter, const ReportPage &page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const ReportImage &image : page.images)
        painter.drawImage(image.rect, image.image);
    for (const ReportText &text : page.texts)
        drawText(painter, text);
    for (const ReportLine &line : page.lines) {
        painter.setPen(QPen(line.color, 1.0));
        painter.drawLine(line.line);
    }
    painter.restore();
}

} // namespace zk
