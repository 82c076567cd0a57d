#pragma once
#include "ReportPage.h"

#include <QFont>

namespace zk {

// The sizes a report's layout needs of its fonts, in logical pixels of 96
// per inch. The grid report lays out through this seam so that its
// arithmetic does not depend on the fonts a machine has.
class ReportTextMetrics {
public:
    virtual ~ReportTextMetrics() = default;
    // The natural height of a line of text in the font.
    virtual double height(const ReportFont &font) const = 0;
    virtual double width(const ReportFont &font, const QString &text) const = 0;
};

// The installed face for a report font, sized in pixels at 96 per inch:
// what the layout measures is what the page shows.
QFont ScreenFont(const ReportFont &font);

// Measures with the installed faces (ScreenFont).
class ScreenTextMetrics : public ReportTextMetrics {
public:
    double height(const ReportFont &font) const override;
    double width(const ReportFont &font, const QString &text) const override;
};

} // namespace zk
