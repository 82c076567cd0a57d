/*
 * Maps printer paper numbers to names and portrait sizes from one table, and keeps a page set-up's
 * width and length in step with its paper and orientation. A standard paper takes its lengths from
 * the table, swapped in landscape. On custom paper the lengths are set directly, and turning the
 * page only swaps them.
 */
#include "PaperSizes.h"

#include <array>
#include <utility>

namespace zk {

namespace {

struct Paper {
    const char16_t *name;
    double width;
    double length;
};

// Sizes in millimetres, portrait, in the order of the printer paper numbers.
const std::array<Paper, 28> kPapers = {{
    {u"默认", 210, 297},
    {u"Letter", 215.9, 279.4},
    {u"Letter Small", 215.9, 279.4},
    {u"Tabloid", 279.4, 431.8},
    {u"Ledger", 431.8, 279.4},
    {u"Legal", 215.9, 355.6},
    {u"Statement", 139.7, 215.9},
    {u"Executive", 184.15, 266.7},
    {u"A3", 297, 420},
    {u"A4", 210, 297},
    {u"A4 Small", 210, 297},
    {u"A5", 148, 210},
    {u"B4", 257, 364},
    {u"B5", 182, 257},
    {u"Folio", 215.9, 330.2},
    {u"Quarto", 215, 275},
    {u"10x14", 254, 355.6},
    {u"11x17", 279.4, 431.8},
    {u"Note", 215.9, 279.4},
    {u"Envelope #9", 98.4, 225.4},
    {u"Envelope #10", 104.8, 241.3},
    {u"Envelope #11", 114.3, 263.5},
    {u"Envelope #12", 120.65, 279.4},
    {u"Envelope #14", 127, 292.1},
    {u"C", 431.8, 558.8},
    {u"D", 558.8, 863.6},
    {u"E", 863.6, 1117.6},
    {u"自定义", 0, 0},
}};

} // namespace

QSizeF PaperSizeMm(int paperSize)
{
    // Custom (27) and anything past it give an empty size, so the custom row's zeros are never
    // read as a size.
    if (paperSize < 0 || paperSize >= kPaperCustom)
        return {};
    return {kPapers[size_t(paperSize)].width, kPapers[size_t(paperSize)].length};
}

QString PaperName(int paperSize)
{
    // Unlike PaperSizeMm, the custom number is accepted here, so custom still has a name.
    if (paperSize < 0 || paperSize > kPaperCustom)
        return {};
    return QString::fromUtf16(kPapers[size_t(paperSize)].name);
}

void ReportPageSetup::setPaperSize(int paperSize)
{
    // An out-of-range number leaves the set-up unchanged.
    if (paperSize < 0 || paperSize > kPaperCustom)
        return;
    m_paperSize = paperSize;
    applyPaper();
}

void ReportPageSetup::setLandscape(bool landscape)
{
    if (landscape == m_landscape)
        return;
    m_landscape = landscape;
    // Custom paper has no table size, so turning it swaps the lengths that were set.
    if (m_paperSize == kPaperCustom)
        std::swap(m_width, m_length);
    else
        applyPaper();
}

void ReportPageSetup::setWidth(double width)
{
    if (m_paperSize == kPaperCustom)
        m_width = width;
}

void ReportPageSetup::setLength(double length)
{
    if (m_paperSize == kPaperCustom)
        m_length = length;
}

void ReportPageSetup::applyPaper()
{
    const QSizeF paper = PaperSizeMm(m_paperSize);
    // An empty size, for custom paper, keeps width and length as they are.
    if (paper.isEmpty())
        return;
    // Landscape takes the table's length as its width: A4 becomes 297 by 210.
    m_width = m_landscape ? paper.height() : paper.width();
    m_length = m_landscape ? paper.width() : paper.height();
}

} // namespace zk
