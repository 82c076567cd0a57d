#pragma once
#include <QBrush>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// The main window's pictures, drawn at run time.

// A picture button's face: a coloured tile with a large symbol and a caption,
// on magenta, the colour the button leaves transparent (bottom-left pixel).
QImage PictureButtonGlyph(
    const QString &caption, const QString &symbol, const QColor &tone, const QSize &size, bool active);
// The banner across the top of the main window.
QImage BannerPicture(const QSize &size, const QString &title);
// The panel under the centre buttons: rows of buttons joined by arrows.
QImage DiagramPicture(const QSize &size, const QList<QList<QRect>> &rows);
// The brush that fills the main window's client area.
QBrush BackgroundBrush();
// The picture of the about box.
QImage AboutPicture();
