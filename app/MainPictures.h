#pragma once
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// The main window's pictures, drawn at run time.

// A picture button's face: a coloured tile with a large symbol and a caption,
// on magenta, the colour the button leaves transparent (bottom-left pixel).
QImage PictureButtonGlyph(
    const QString &caption, const QString &symbol, const QColor &tone, const QSize &size, bool active);
// Where the banner's title is drawn and in which font: after the book, ending
// before titleEnd (where the picture buttons begin); one line at 26 pixels
// when it fits, else the largest font that fits it on two lines.
struct BannerTitle {
    QFont font;
    QRect rect;
    int flags = 0;
    // The part of rect the text covers.
    QRect drawn;
};
BannerTitle BannerTitleLayout(const QSize &size, const QString &title, int titleEnd);
// The banner across the top of the main window.
QImage BannerPicture(const QSize &size, const QString &title, int titleEnd);
// The panel under the centre buttons: rows of buttons joined by arrows.
QImage DiagramPicture(const QSize &size, const QList<QList<QRect>> &rows);
// The brush that fills the main window's client area: one gradient from top
// to bottom of an area of the given height.
QBrush BackgroundBrush(int height);
// The program's icon: the open book of the banner.
QImage ProgramIcon();
// The picture of the about box.
QImage AboutPicture();
