#pragma once
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QFont;
class QPainter;

namespace zk {

// A font of a report as it is designed: a family name ("宋体" by default)
// and a size in points. Layout and drawing map the family to an installed
// face at their own time.
struct ReportFont {
    QString family = QStringLiteral("宋体");
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;

    bool operator==(const ReportFont &) const = default;
};

// The sides of a printable's rectangle on which a frame line is drawn.
enum ReportFrame {
    FrameNone = 0,
    FrameTop = 1,
    FrameBottom = 2,
    FrameLeft = 4,
    FrameRight = 8,
    FrameAll = 15
};

// One printed text: its rectangle, font, alignment, frame and fill (an
// invalid colour is transparent). The text is centred vertically.
struct ReportText {
    QRectF rect;
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    int frames = FrameNone;
    QColor fill{};
};

struct ReportLine {
    QLineF line;
    QColor color = Qt::black;
};

struct ReportImage {
    QRectF rect;
    QImage image;
};

// A rectangle drawn behind everything else of its page: outlined with its
// pen (no outline when the width is 0) and filled with its fill (an invalid
// colour is transparent). A thin filled one is a line.
struct ReportShape {
    QRectF rect;
    QColor pen = Qt::black;
    double penWidth = 1;
    QColor fill;
};

// One page of a report, in logical pixels of 96 per inch: everything that is
// drawn on it, ready for a screen, a printer or a PDF writer.
struct ReportPage {
    QSizeF size;
    QList<ReportText> texts;
    QList<ReportLine> lines;
    QList<ReportImage> images;
    QList<ReportShape> shapes;
};

// Logical pixels at 96 per inch from millimetres and back.
double MmToPixels(double mm);
double PixelsToMm(double pixels);

// The lines (LF, CR LF or CR apart) of a text that a room of the height
// shows in the font: those that fit, at least the first.
QStringList ShownLines(const QString &text, const QFont &font, double height);

// What of a text a printable's room shows: its shown lines, each cut at its
// end to the room's width.
QString FittedText(const QString &text, const QFont &font, QSizeF room);

// Draws a page onto a painter whose coordinates are already scaled to the
// page's logical pixels. Frame and rule lines are lineWidth logical pixels
// wide.
void DrawReportPage(QPainter &painter, const ReportPage &page, double lineWidth = 1.0);

} // namespace zk
