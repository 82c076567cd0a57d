#pragma once
#include <QSizeF>
#include <QString>

namespace zk {

// The paper sizes by their printer paper numbers: 0 is the printer's
// default (laid out as A4), 1 Letter, ..., 8 A3, 9 A4, ..., 27 custom.
constexpr int kPaperDefault = 0;
constexpr int kPaperA4 = 9;
constexpr int kPaperCustom = 27;

// Width and length in millimetres of a paper number in portrait; an empty
// size for custom or an unknown number.
QSizeF PaperSizeMm(int paperSize);
// The name shown for a paper number in the report settings.
QString PaperName(int paperSize);

// A report's page set-up, lengths in millimetres. Width and length follow
// the paper size (swapped in landscape); values written to them are kept
// only while the paper size is custom.
class ReportPageSetup {
public:
    double TopMargin = 20;
    double BottomMargin = 20;
    double LeftMargin = 15;
    double RightMargin = 15;

    int paperSize() const { return m_paperSize; }
    void setPaperSize(int paperSize);
    bool landscape() const { return m_landscape; }
    // Changing the orientation applies the paper size again.
    void setLandscape(bool landscape);
    double width() const { return m_width; }
    double length() const { return m_length; }
    void setWidth(double width);
    void setLength(double length);

private:
    void applyPaper();

    int m_paperSize = kPaperA4;
    bool m_landscape = false;
    double m_width = 210;
    double m_length = 297;
};

} // namespace zk
