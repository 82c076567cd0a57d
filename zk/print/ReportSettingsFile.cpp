/*
 * Reads and writes a grid report's settings in three INI sections: Page holds margins, paper size
 * and orientation, Fonts holds two point sizes, and Columns holds the column layout. Reading
 * overwrites only what the file supplies validly. One stored size fans out to several fonts, so
 * writing just the title and data sizes is enough for a round trip.
 */
#include "ReportSettingsFile.h"

#include "ini/IniFile.h"

namespace zk {

namespace {

const QString kPage = QStringLiteral("Page");
const QString kFonts = QStringLiteral("Fonts");
const QString kColumns = QStringLiteral("Columns");

// Returns fallback unless the text parses as a number of zero or more, so an empty, non-numeric or
// negative value such as "abc" or "-5" keeps the current setting.
double readNumber(const IniFile &file, const QString &section, const QString &key, double fallback)
{
    bool ok = false;
    const double value = file.readString(section, key).toDouble(&ok);
    return ok && value >= 0 ? value : fallback;
}

} // namespace

void ReadReportSettings(const IniFile &file, GridReportSettings &settings)
{
    ReportPageSetup &page = settings.Page;
    page.TopMargin = readNumber(file, kPage, QStringLiteral("TopMargin"), page.TopMargin);
    page.BottomMargin = readNumber(file, kPage, QStringLiteral("BottomMargin"), page.BottomMargin);
    page.LeftMargin = readNumber(file, kPage, QStringLiteral("LeftMargin"), page.LeftMargin);
    page.RightMargin = readNumber(file, kPage, QStringLiteral("RightMargin"), page.RightMargin);
    // The paper size is truncated to int, e.g. "9.7" gives 9.
    page.setPaperSize(int(readNumber(file, kPage, QStringLiteral("PaperSize"), page.paperSize())));
    // Any value above zero means landscape, e.g. "1" or "0.5"; "0" means portrait.
    page.setLandscape(readNumber(file, kPage, QStringLiteral("Landscape"), page.landscape() ? 1 : 0) > 0);
    const double title = readNumber(file, kFonts, QStringLiteral("Title"), settings.PageTitle1Font.pointSize);
    // A size of zero is ignored; one title size sets both title fonts.
    if (title > 0)
        settings.PageTitle1Font.pointSize = settings.PageTitle2Font.pointSize = title;
    const double body = readNumber(file, kFonts, QStringLiteral("Data"), settings.DataFont.pointSize);
    // One data size sets all seven body fonts listed below.
    if (body > 0) {
        for (ReportFont *font :
            {&settings.DataFont, &settings.GridHeadFont, &settings.SumFont, &settings.GridHeadExprFont,
                &settings.GridFootExprFont, &settings.PageHeadFont, &settings.PageFootFont})
            font->pointSize = body;
    }
    const QString layout = file.readString(kColumns, QStringLiteral("Layout"));
    // An empty layout keeps the current columns, and empty entries between semicolons are dropped.
    if (!layout.isEmpty())
        settings.ColumnsLayout = layout.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool WriteReportSettings(IniFile &file, const GridReportSettings &settings, QString *error)
{
    const ReportPageSetup &page = settings.Page;
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("TopMargin"), QString::number(page.TopMargin)},
        {QStringLiteral("BottomMargin"), QString::number(page.BottomMargin)},
        {QStringLiteral("LeftMargin"), QString::number(page.LeftMargin)},
        {QStringLiteral("RightMargin"), QString::number(page.RightMargin)},
        {QStringLiteral("PaperSize"), QString::number(page.paperSize())},
        {QStringLiteral("Landscape"), page.landscape() ? QStringLiteral("1") : QStringLiteral("0")},
    };
    for (const auto &[key, value] : values) {
        // The first failed write returns false with writeString's error, and the keys after it are
        // not written.
        if (!file.writeString(kPage, key, value, error))
            return false;
    }
    return file.writeString(kFonts, QStringLiteral("Title"), QString::number(settings.PageTitle1Font.pointSize), error)
        && file.writeString(kFonts, QStringLiteral("Data"), QString::number(settings.DataFont.pointSize), error)
        && file.writeString(kColumns, QStringLiteral("Layout"), settings.ColumnsLayout.join(QLatin1Char(';')), error);
}

} // namespace zk
