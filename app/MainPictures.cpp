/*
 * Draws every picture of the main window with QPainter at run time: picture button faces, the
 * banner, the diagram panel behind the centre buttons, the client area's brush, the program icon
 * and the about picture. DrawBook is the open book that the banner, the icon and the about picture
 * share. BannerPicture places its title through BannerTitleLayout, so the window can query the
 * same layout from the same size, title and titleEnd. Button faces are opaque and drawn on the key
 * colour; the diagram and the icon use a transparent ARGB image instead.
 */
#include "MainPictures.h"

#include "zk/controls/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The colour each button face starts filled with. Any pixel the tile leaves in this colour is
// see-through on the button, and the bottom-left pixel always stays in it.
const QColor kKey(255, 0, 255);

// The size is set in pixels rather than points, so text keeps its place in an image of fixed pixel
// size.
QFont ChineseFont(int pixels, bool bold = false)
{
    QFont font(zk::MapFontFamily(QStringLiteral("宋体")));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// An open book, drawn in the given rectangle.
void DrawBook(QPainter &painter, const QRectF &r, const QColor &pages, const QColor &lines)
{
    // Both leaves come from one loop, mirrored by side -1 and 1. The spine starts 15% down the
    // rectangle, and each leaf's outer edge lies half a width from the centre. The three lines on
    // each leaf sit at 37%, 54% and 71% of the height and run from 8% to 40% of the width away
    // from the spine.
    const QPointF spineTop(r.center().x(), r.top() + r.height() * 0.15);
    const QPointF spineBottom(r.center().x(), r.bottom());
    for (const int side : {-1, 1}) {
        QPainterPath leaf;
        const qreal outer = r.center().x() + side * r.width() / 2;
        leaf.moveTo(spineBottom);
        leaf.lineTo(spineTop);
        leaf.cubicTo(QPointF(r.center().x() + side * r.width() * 0.2, r.top()), QPointF(outer, r.top()),
            QPointF(outer, r.top() + r.height() * 0.1));
        leaf.lineTo(outer, r.bottom() - r.height() * 0.12);
        leaf.cubicTo(QPointF(outer, r.bottom() - r.height() * 0.2),
            QPointF(r.center().x() + side * r.width() * 0.2, r.bottom() - r.height() * 0.2), spineBottom);
        painter.setPen(QPen(lines, 1.5));
        painter.setBrush(pages);
        painter.drawPath(leaf);
        for (int i = 1; i <= 3; ++i) {
            const qreal y = r.top() + r.height() * (0.2 + 0.17 * i);
            painter.drawLine(QPointF(r.center().x() + side * r.width() * 0.08, y),
                QPointF(r.center().x() + side * r.width() * 0.4, y));
        }
    }
}

} // namespace

QImage PictureButtonGlyph(
    const QString &caption, const QString &symbol, const QColor &tone, const QSize &size, bool active)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(kKey);
    QPainter painter(&image);
    // The tile's edge is drawn without smoothing: a smoothed edge would mix
    // in the transparent magenta and leave a pink seam.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // For an 84x62 button the tile spans x 2..80 and y 2..58. That keeps 2 pixels of key colour on
    // the left and 3 at the bottom, so the bottom-left pixel (0,61) is never painted.
    const QRect tile = image.rect().adjusted(2, 2, -3, -3);
    const QColor face = active ? tone.lighter(135) : tone;
    QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
    gradient.setColorAt(0, face.lighter(125));
    gradient.setColorAt(1, face.darker(115));
    painter.setPen(face.darker(150));
    painter.setBrush(gradient);
    painter.drawRoundedRect(tile, 7, 7);

    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::white);
    const int captionHeight = 18;
    const QRect symbolArea(tile.left(), tile.top() + 2, tile.width(), tile.height() - captionHeight - 2);
    // The symbol area is the tile less the 18-pixel caption and 2 pixels. For the 57-pixel tile of
    // an 84x62 button it is 37 pixels high, giving a font of min(33, 30) = 30.
    painter.setFont(ChineseFont(std::min(symbolArea.height() - 4, 30), true));
    painter.drawText(symbolArea, Qt::AlignCenter, symbol);
    painter.setFont(ChineseFont(13, active));
    painter.drawText(
        QRect(tile.left(), tile.bottom() - captionHeight, tile.width(), captionHeight), Qt::AlignCenter, caption);
    return image;
}

namespace {

int BannerBookHeight(const QSize &size)
{
    return size.height() - 24;
}

} // namespace

BannerTitle BannerTitleLayout(const QSize &size, const QString &title, int titleEnd)
{
    // The title starts after the book, which begins at x 18 and is 1.3 times its height wide, plus
    // a 16-pixel gap. For a 78-pixel banner the book is 54 high, int(70.2) = 70 wide, and left is
    // 104. The rect width is at least 1 when titleEnd lies left of that.
    const int left = int(BannerBookHeight(size) * 1.3) + 34;
    BannerTitle layout;
    layout.rect = QRect(left, 2, std::max(titleEnd - left, 1), size.height() - 4);
    layout.flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWrapAnywhere;
    // Sizes are tried from 26 down to 12, and the first whose bounding rect fits is kept. Wrapping
    // anywhere lets a size fit on more than one line. If no size fits, the layout keeps 12 pixels
    // and drawn extends past rect.
    for (int pixels = 26; pixels >= 12; --pixels) {
        layout.font = ChineseFont(pixels, true);
        layout.drawn = QFontMetrics(layout.font).boundingRect(layout.rect, layout.flags, title);
        if (layout.rect.contains(layout.drawn))
            break;
    }
    return layout;
}

QImage BannerPicture(const QSize &size, const QString &title, int titleEnd)
{
    QImage image(size, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(18, 72, 138));
    gradient.setColorAt(0.6, QColor(32, 128, 170));
    gradient.setColorAt(1, QColor(92, 186, 196));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 28));
    // The ellipse is centred above the top edge, so only its lower arc crosses the banner.
    painter.drawEllipse(QPointF(size.width() * 0.25, -size.height() * 1.5), size.height() * 2.6, size.height() * 2.2);

    const int bookSize = BannerBookHeight(size);
    // The book is banner height less 24 pixels tall, leaving 12 pixels above and below.
    DrawBook(painter, QRectF(18, 12, bookSize * 1.3, bookSize), QColor(255, 248, 230), QColor(120, 90, 40));
    const BannerTitle layout = BannerTitleLayout(size, title, titleEnd);
    painter.setPen(Qt::white);
    painter.setFont(layout.font);
    painter.drawText(layout.rect, layout.flags, title);
    return image;
}

QImage DiagramPicture(const QSize &size, const QList<QList<QRect>> &rows)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 190, 215), 1));
    painter.setBrush(QColor(255, 255, 255, 210));
    // The half-pixel inset keeps the 1-pixel border on pixel centres inside the image.
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.setPen(QColor(40, 90, 140));
    painter.setFont(ChineseFont(16, true));
    painter.drawText(QRect(0, 8, size.width(), 24), Qt::AlignCenter, QStringLiteral("业务流程"));

    painter.setPen(QPen(QColor(70, 140, 190), 3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(QColor(70, 140, 190));
    for (const QList<QRect> &row : rows) {
        // Arrows join neighbours within a row only, so a row of n buttons gets n-1 arrows. Each
        // line runs from 8 pixels after one button to 10 pixels before the next, and the head's
        // tip ends 4 pixels short of it.
        for (int i = 0; i + 1 < row.size(); ++i) {
            const QPointF from(row[i].right() + 8, row[i].center().y());
            const QPointF to(row[i + 1].left() - 10, row[i + 1].center().y());
            painter.drawLine(from, to);
            QPolygonF head;
            head << to + QPointF(6, 0) << to + QPointF(-4, -7) << to + QPointF(-4, 7);
            painter.drawPolygon(head);
        }
    }
    return image;
}

QBrush BackgroundBrush(int height)
{
    // In the area's own coordinates: a gradient relative to the painted
    // object would restart in every rectangle repainted, leaving bands.
    QLinearGradient gradient(0, 0, 0, std::max(height, 1));
    gradient.setColorAt(0, QColor(236, 245, 252));
    gradient.setColorAt(1, QColor(196, 222, 240));
    return QBrush(gradient);
}

QImage ProgramIcon()
{
    // The transparent fill lets the corners outside the rounded square show through.
    QImage image(QSize(64, 64), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(32, 110, 170));
    painter.drawRoundedRect(QRectF(1, 1, 62, 62), 12, 12);
    DrawBook(painter, QRectF(8, 14, 48, 38), QColor(255, 248, 230), QColor(120, 90, 40));
    return image;
}

QImage AboutPicture()
{
    QImage image(QSize(400, 170), QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 400, 170);
    gradient.setColorAt(0, QColor(18, 72, 138));
    gradient.setColorAt(1, QColor(92, 186, 196));
    painter.fillRect(image.rect(), gradient);
    DrawBook(painter, QRectF(24, 40, 110, 86), QColor(255, 248, 230), QColor(120, 90, 40));
    painter.setPen(Qt::white);
    painter.setFont(ChineseFont(22, true));
    painter.drawText(QRect(150, 40, 240, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("晨曦图书馆管理系统"));
    painter.setFont(ChineseFont(14));
    painter.drawText(
        QRect(150, 86, 240, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("图书 · 期刊 · 读者 · 借还"));
    return image;
}
