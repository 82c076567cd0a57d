/*
 * Measures report text with the installed fonts, turning a ReportFont into a QFont sized in pixels
 * at 96 per inch.
 */
#include "ReportTextMetrics.h"

#include "zk/controls/Fonts.h"

#include <QFontMetricsF>

namespace zk {

QFont ScreenFont(const ReportFont &font)
{
    QFont face(MapFontFamily(font.family));
    // Converts points to pixels at 96 per inch, e.g. 12 pt gives 16 px; a size that rounds to 0
    // becomes 1 px.
    face.setPixelSize(qMax(1, qRound(font.pointSize * 96.0 / 72.0)));
    face.setBold(font.bold);
    face.setItalic(font.italic);
    face.setUnderline(font.underline);
    face.setStrikeOut(font.strikeOut);
    return face;
}

double ScreenTextMetrics::height(const ReportFont &font) const
{
    return QFontMetricsF(ScreenFont(font)).height();
}

double ScreenTextMetrics::width(const ReportFont &font, const QString &text) const
{
    return QFontMetricsF(ScreenFont(font)).horizontalAdvance(text);
}

} // namespace zk
