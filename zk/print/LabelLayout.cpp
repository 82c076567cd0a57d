/*
 * Stores a label layout as UTF-8 text in INI-style sections: a first [LabelLayout] section with
 * Version=1 and the page and sheet geometry, then one section per item. LabelLayoutText writes it;
 * ParseLabelLayout splits the text with splitSections into lowercased key maps, reads them through
 * SectionReader and checks the geometry with LabelLayoutProblem before any item is read.
 * ReadLabelLayout and WriteLabelLayout add the file handling and turn failures into one message
 * naming the file.
 */
#include "LabelLayout.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <cmath>

namespace zk {

namespace {

const QString kLayoutSection = QStringLiteral("LabelLayout");
// Must match exactly on reading; a file without Version reads as 0 and is refused.
constexpr int kFormatVersion = 1;

// Shared by writing and reading, so alignment names are the same both ways.
const QList<std::pair<Qt::Alignment, QString>> &alignmentNames()
{
    static const QList<std::pair<Qt::Alignment, QString>> names{{Qt::AlignLeft, QStringLiteral("Left")},
        {Qt::AlignHCenter, QStringLiteral("Center")}, {Qt::AlignRight, QStringLiteral("Right")}};
    return names;
}

// Gives the first flag present, checked Left, Center, Right; with none set it gives Left.
QString alignmentName(Qt::Alignment alignment)
{
    for (const auto &[value, name] : alignmentNames())
        if (alignment & value)
            return name;
    return QStringLiteral("Left");
}

// Values are one line each: a backslash and a line break are escaped.
QString escaped(const QString &value)
{
    // Backslashes are doubled first so the backslash added for a line break is not doubled again,
    // and CRLF is replaced before a lone LF so it becomes a single \n. Example: the two lines x
    // and y become x\ny.
    QString out = value;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return out;
}

// A backslash followed by n gives a line break and by any other character gives that character, so
// a doubled backslash gives one; a backslash at the very end stays as it is.
QString unescaped(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            out += next == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : next;
        } else {
            out += value.at(i);
        }
    }
    return out;
}

// Up to 10 significant digits without trailing zeros: 12.5 is written as 12.5, 5.0 as 5.
QString number(double value)
{
    return QString::number(value, 'g', 10);
}

// One section's keys (lower case) with their values and line numbers.
struct Section {
    QString name;
    // Lowercased key mapped to its raw value and its 1-based line number, which error messages
    // cite.
    QHash<QString, std::pair<QString, int>> keys;
};

// An absent key gives the fallback. A value that does not parse marks the reader failed, returns 0
// and lets reading go on, so callers check failed() once after all reads.
class SectionReader {
public:
    SectionReader(const Section &section, QString *error)
        : m_section(section)
        , m_error(error)
    {
    }

    bool failed() const { return m_failed; }

    QString text(const QString &key, const QString &fallback = {}) const
    {
        const auto found = m_section.keys.constFind(key.toLower());
        return found == m_section.keys.cend() ? fallback : unescaped(found->first);
    }

    double number(const QString &key, double fallback)
    {
        const auto found = m_section.keys.constFind(key.toLower());
        if (found == m_section.keys.cend())
            return fallback;
        bool ok = false;
        // Surrounding spaces are allowed; an empty value or "12,5" fails.
        const double value = found->first.trimmed().toDouble(&ok);
        if (!ok)
            fail(found->second, key);
        return value;
    }

    int integer(const QString &key, int fallback)
    {
        const auto found = m_section.keys.constFind(key.toLower());
        if (found == m_section.keys.cend())
            return fallback;
        bool ok = false;
        const int value = found->first.trimmed().toInt(&ok);
        if (!ok)
            fail(found->second, key);
        return value;
    }

    // Any integer other than 0 is true, so 2 counts as set; a word such as yes fails like a bad
    // integer.
    bool flag(const QString &key, bool fallback) { return integer(key, fallback ? 1 : 0) != 0; }

    // Only the first failure writes *error, so the message names the earliest bad key in reading
    // order.
    void fail(int line, const QString &what)
    {
        if (!m_failed && m_error)
            *m_error = QStringLiteral("第 %1 行的 %2 不对").arg(line).arg(what);
        m_failed = true;
    }

private:
    const Section &m_section;
    QString *m_error;
    bool m_failed = false;
};

// Lines are trimmed, so CRLF line ends and indentation do no harm; blank lines and lines starting
// with ; or # are skipped. A key line needs a non-empty name before '=' and a section above it,
// otherwise it is ignored. A repeated key keeps its last value, and a value may itself contain
// '='.
QList<Section> splitSections(const QString &text)
{
    QList<Section> sections;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.append(Section{line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || sections.isEmpty())
            continue;
        // Lines are counted from 1 over all lines, skipped ones included, so the numbers match the
        // file.
        sections.last().keys.insert(line.left(equals).trimmed().toLower(), {line.mid(equals + 1), int(i + 1)});
    }
    return sections;
}

// Width and length are read after paper and orientation are set, so an absent PaperWidth or
// PaperLength falls back to the page's size for that paper; absent label sizes keep the
// LabelLayout defaults.
void readPage(SectionReader &in, LabelLayout &layout)
{
    ReportPageSetup &page = layout.page;
    page.setPaperSize(in.integer(QStringLiteral("Paper"), kPaperA4));
    page.setLandscape(in.flag(QStringLiteral("Landscape"), false));
    page.setWidth(in.number(QStringLiteral("PaperWidth"), page.width()));
    page.setLength(in.number(QStringLiteral("PaperLength"), page.length()));
    page.TopMargin = in.number(QStringLiteral("TopMargin"), 10);
    page.BottomMargin = in.number(QStringLiteral("BottomMargin"), 10);
    page.LeftMargin = in.number(QStringLiteral("LeftMargin"), 10);
    page.RightMargin = in.number(QStringLiteral("RightMargin"), 10);
    layout.labelWidth = in.number(QStringLiteral("LabelWidth"), layout.labelWidth);
    layout.labelHeight = in.number(QStringLiteral("LabelHeight"), layout.labelHeight);
    layout.columnGap = in.number(QStringLiteral("ColumnGap"), 0);
    layout.rowGap = in.number(QStringLiteral("RowGap"), 0);
    layout.columns = in.integer(QStringLiteral("Columns"), 1);
    layout.rows = in.integer(QStringLiteral("Rows"), 1);
    layout.frame = in.flag(QStringLiteral("Frame"), false);
}

// An unknown Kind or Symbology ends the read at once with a message naming the section; bad
// numbers and flags are gathered by the reader and reported after every key has been read.
std::optional<LabelItem> readItem(const Section &section, QString *error)
{
    SectionReader in(section, error);
    LabelItem item;
    const auto kind = LabelItemKindFromName(in.text(QStringLiteral("Kind"), QStringLiteral("Text")));
    if (!kind) {
        if (error)
            *error = QStringLiteral("[%1] 的 Kind 不对").arg(section.name);
        return std::nullopt;
    }
    item.kind = *kind;
    item.source = in.text(QStringLiteral("Source"));
    item.rect = QRectF(in.number(QStringLiteral("Left"), 0), in.number(QStringLiteral("Top"), 0),
        in.number(QStringLiteral("Width"), 20), in.number(QStringLiteral("Height"), 5));
    item.font.family = in.text(QStringLiteral("Font"), item.font.family);
    item.font.pointSize = in.number(QStringLiteral("FontSize"), item.font.pointSize);
    item.font.bold = in.flag(QStringLiteral("Bold"), false);
    item.font.italic = in.flag(QStringLiteral("Italic"), false);
    item.alignment = Qt::AlignLeft;
    // An Align that matches no name leaves the item left-aligned instead of failing.
    const QString align = in.text(QStringLiteral("Align"), QStringLiteral("Left"));
    for (const auto &[value, name] : alignmentNames())
        if (align.compare(name, Qt::CaseInsensitive) == 0)
            item.alignment = value;
    // Read for every kind: items other than barcodes are written without these keys and get
    // Code128 and the text shown.
    const auto type = BarcodeTypeFromName(in.text(QStringLiteral("Symbology"), QStringLiteral("Code128")));
    if (!type) {
        if (error)
            *error = QStringLiteral("[%1] 的 Symbology 不对").arg(section.name);
        return std::nullopt;
    }
    item.barcodeType = *type;
    item.showBarcodeText = in.flag(QStringLiteral("BarcodeText"), true);
    if (in.failed())
        return std::nullopt;
    return item;
}

} // namespace

// Labels fill row by row. With 3 columns, index 4 is column 4 % 3 = 1 and row 4 / 3 = 1, at
// LeftMargin + (labelWidth + columnGap) across and TopMargin + (labelHeight + rowGap) down.
// columns must be at least 1.
QPointF LabelLayout::labelOrigin(int indexOnPage) const
{
    const int column = indexOnPage % columns;
    const int row = indexOnPage / columns;
    return {page.LeftMargin + column * (labelWidth + columnGap), page.TopMargin + row * (labelHeight + rowGap)};
}

// Exact comparison of every stored field, doubles included, and of the item list in order.
bool LabelLayout::operator==(const LabelLayout &other) const
{
    return page.paperSize() == other.page.paperSize() && page.landscape() == other.page.landscape()
        && page.width() == other.page.width() && page.length() == other.page.length()
        && page.TopMargin == other.page.TopMargin && page.BottomMargin == other.page.BottomMargin
        && page.LeftMargin == other.page.LeftMargin && page.RightMargin == other.page.RightMargin
        && labelWidth == other.labelWidth && labelHeight == other.labelHeight && columnGap == other.columnGap
        && rowGap == other.rowGap && columns == other.columns && rows == other.rows && frame == other.frame
        && items == other.items;
}

QString LabelItemKindName(LabelItemKind kind)
{
    switch (kind) {
    case LabelItemKind::Field:
        return QStringLiteral("Field");
    case LabelItemKind::Barcode:
        return QStringLiteral("Barcode");
    case LabelItemKind::Picture:
        return QStringLiteral("Picture");
    case LabelItemKind::Text:
        break;
    }
    return QStringLiteral("Text");
}

// Case-insensitive: "barcode" gives Barcode; an unknown name gives nullopt.
std::optional<LabelItemKind> LabelItemKindFromName(const QString &name)
{
    for (const LabelItemKind kind :
        {LabelItemKind::Text, LabelItemKind::Field, LabelItemKind::Barcode, LabelItemKind::Picture})
        if (name.compare(LabelItemKindName(kind), Qt::CaseInsensitive) == 0)
            return kind;
    return std::nullopt;
}

// Symbology and BarcodeText are written only for barcode items; readItem supplies defaults for the
// others. Items are named Item1, Item2 and so on in list order, each after a blank line, and the
// text ends with a line break.
QByteArray LabelLayoutText(const LabelLayout &layout)
{
    QStringList lines;
    const auto put = [&lines](const QString &key, const QString &value) { lines << key + u'=' + value; };
    lines << QStringLiteral("; 标签版式：纸张、标签大小与排列，以及每张标签上的项目（长度单位：毫米）");
    lines << u'[' + kLayoutSection + u']';
    put(QStringLiteral("Version"), QString::number(kFormatVersion));
    const ReportPageSetup &page = layout.page;
    put(QStringLiteral("Paper"), QString::number(page.paperSize()));
    put(QStringLiteral("Landscape"), page.landscape() ? QStringLiteral("1") : QStringLiteral("0"));
    put(QStringLiteral("PaperWidth"), number(page.width()));
    put(QStringLiteral("PaperLength"), number(page.length()));
    put(QStringLiteral("TopMargin"), number(page.TopMargin));
    put(QStringLiteral("BottomMargin"), number(page.BottomMargin));
    put(QStringLiteral("LeftMargin"), number(page.LeftMargin));
    put(QStringLiteral("RightMargin"), number(page.RightMargin));
    put(QStringLiteral("LabelWidth"), number(layout.labelWidth));
    put(QStringLiteral("LabelHeight"), number(layout.labelHeight));
    put(QStringLiteral("ColumnGap"), number(layout.columnGap));
    put(QStringLiteral("RowGap"), number(layout.rowGap));
    put(QStringLiteral("Columns"), QString::number(layout.columns));
    put(QStringLiteral("Rows"), QString::number(layout.rows));
    put(QStringLiteral("Frame"), layout.frame ? QStringLiteral("1") : QStringLiteral("0"));
    for (qsizetype i = 0; i < layout.items.size(); ++i) {
        const LabelItem &item = layout.items.at(i);
        lines << QString() << QStringLiteral("[Item%1]").arg(i + 1);
        put(QStringLiteral("Kind"), LabelItemKindName(item.kind));
        put(QStringLiteral("Source"), escaped(item.source));
        put(QStringLiteral("Left"), number(item.rect.left()));
        put(QStringLiteral("Top"), number(item.rect.top()));
        put(QStringLiteral("Width"), number(item.rect.width()));
        put(QStringLiteral("Height"), number(item.rect.height()));
        put(QStringLiteral("Font"), escaped(item.font.family));
        put(QStringLiteral("FontSize"), number(item.font.pointSize));
        put(QStringLiteral("Bold"), item.font.bold ? QStringLiteral("1") : QStringLiteral("0"));
        put(QStringLiteral("Italic"), item.font.italic ? QStringLiteral("1") : QStringLiteral("0"));
        put(QStringLiteral("Align"), alignmentName(item.alignment));
        if (item.kind == LabelItemKind::Barcode) {
            put(QStringLiteral("Symbology"), BarcodeTypeName(item.barcodeType));
            put(QStringLiteral("BarcodeText"), item.showBarcodeText ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    return (lines.join(QLatin1Char('\n')) + u'\n').toUtf8();
}

// Empty when the geometry is usable, otherwise one message for the first problem: any length that
// is negative, infinite or NaN, then columns that do not fit across, then rows that do not fit
// down.
QString LabelLayoutProblem(const LabelLayout &layout)
{
    const ReportPageSetup &page = layout.page;
    const std::pair<double, const char16_t *> lengths[]
        = {{page.width(), u"纸张宽度（PaperWidth）"}, {page.length(), u"纸张长度（PaperLength）"},
            {page.TopMargin, u"上边距（TopMargin）"}, {page.BottomMargin, u"下边距（BottomMargin）"},
            {page.LeftMargin, u"左边距（LeftMargin）"}, {page.RightMargin, u"右边距（RightMargin）"},
            {layout.labelWidth, u"标签宽度（LabelWidth）"}, {layout.labelHeight, u"标签高度（LabelHeight）"},
            {layout.columnGap, u"列间距（ColumnGap）"}, {layout.rowGap, u"行间距（RowGap）"}};
    for (const auto &[value, name] : lengths) {
        if (!std::isfinite(value) || value < 0)
            return QStringLiteral("标签设置的%1不是有效的毫米数。").arg(QString::fromUtf16(name));
    }
    // The last label must end on the paper (it may reach into the right or
    // bottom margin). Measured in floating point: a count too large for an
    // integer sum is refused, not wrapped round.
    constexpr double kSlack = 0.01;
    // Example: left margin 10 and 3 labels of 60 with 5 between give 10 + 180 + 10 = 200, which
    // fits a page 210 wide; a fourth label makes 265 and is refused. kSlack lets a sum up to 0.01
    // over the width pass.
    const double across = page.LeftMargin + double(layout.columns) * layout.labelWidth
        + (double(layout.columns) - 1) * layout.columnGap;
    if (across > page.width() + kSlack)
        return QStringLiteral("标签设置的每行标签数（Columns）为 %1，纸张宽度放不下。").arg(layout.columns);
    const double down
        = page.TopMargin + double(layout.rows) * layout.labelHeight + (double(layout.rows) - 1) * layout.rowGap;
    if (down > page.length() + kSlack)
        return QStringLiteral("标签设置的每列标签数（Rows）为 %1，纸张长度放不下。").arg(layout.rows);
    return QString();
}

// UTF-8 decoding, the first section's name and Version decide whether the text is a layout at all;
// then the page keys, the counts and sizes and the geometry are checked before any item is read,
// and one bad item refuses the whole layout.
std::optional<LabelLayout> ParseLabelLayout(const QByteArray &text, QString *error)
{
    const QString notOurs = QStringLiteral("不是本程序的标签版式文件");
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(text);
    // A decoding error or a NUL byte marks a binary or differently encoded file.
    if (decoder.hasError() || text.contains('\0')) {
        if (error)
            *error = notOurs;
        return std::nullopt;
    }
    const QList<Section> sections = splitSections(decoded);
    if (sections.isEmpty() || sections.first().name.compare(kLayoutSection, Qt::CaseInsensitive) != 0) {
        if (error)
            *error = notOurs;
        return std::nullopt;
    }
    SectionReader in(sections.first(), error);
    // A bad or missing Version gets the same message, replacing any the reader wrote.
    if (in.integer(QStringLiteral("Version"), 0) != kFormatVersion) {
        if (error)
            *error = notOurs;
        return std::nullopt;
    }
    LabelLayout layout;
    readPage(in, layout);
    if (in.failed())
        return std::nullopt;
    // Zero counts and sizes are refused here, since LabelLayoutProblem rejects only negatives;
    // columns of at least 1 also keep labelOrigin from dividing by zero.
    if (layout.columns < 1 || layout.rows < 1 || layout.labelWidth <= 0 || layout.labelHeight <= 0) {
        if (error)
            *error = QStringLiteral("标签的列数、行数和大小必须大于零");
        return std::nullopt;
    }
    const QString problem = LabelLayoutProblem(layout);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return std::nullopt;
    }
    // Every section after the first is read as an item, whatever its name, in file order.
    for (qsizetype i = 1; i < sections.size(); ++i) {
        const std::optional<LabelItem> item = readItem(sections.at(i), error);
        if (!item)
            return std::nullopt;
        layout.items << *item;
    }
    return layout;
}

// A missing file, one that cannot be opened and bad content each get their own message naming the
// file.
std::optional<LabelLayout> ReadLabelLayout(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.exists()) {
        if (error)
            *error = QStringLiteral("找不到报表文件“%1”。").arg(fileName);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法读取报表文件“%1”：%2").arg(fileName, file.errorString());
        return std::nullopt;
    }
    QString reason;
    std::optional<LabelLayout> layout = ParseLabelLayout(file.readAll(), &reason);
    if (!layout && error) {
        // The reason may be a sentence of its own: it becomes a clause here.
        if (reason.endsWith(u'。'))
            reason.chop(1);
        *error = QStringLiteral("报表文件“%1”%2，无法使用。").arg(fileName, reason);
    }
    return layout;
}

// QSaveFile replaces the target only on commit, so a failed save leaves an existing layout file as
// it was.
bool WriteLabelLayout(const LabelLayout &layout, const QString &fileName, QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(LabelLayoutText(layout)) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("无法保存报表文件“%1”：%2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

} // namespace zk
