#include "XlsxReader.h"

#include "CellTextEscapes.h"
#include "XlsReader.h"
#include "ZipArchive.h"

#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QXmlStreamReader>
#include <cmath>

namespace office {

namespace {

// Days between the two serial-day origins (1899-12-30 and 1904-01-01).
constexpr int k1904Offset = 1462;
// The largest row and column a worksheet has.
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;

QDate serialOrigin()
{
    return QDate(1899, 12, 30);
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// A part's path from a relationship target, relative to the folder of the
// part that names it, or absolute from the package root.
QString resolve(const QString &fromPart, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList path = fromPart.split(QLatin1Char('/'));
    path.removeLast();
    for (const QString &piece : target.split(QLatin1Char('/'))) {
        if (piece == QLatin1String(".."))
            path.removeLast();
        else if (piece != QLatin1String("."))
            path << piece;
    }
    return path.join(QLatin1Char('/'));
}

// The relationships file of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString relationshipsOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

QString attribute(const QXmlStreamReader &xml, QStringView name)
{
    for (const QXmlStreamAttribute &a : xml.attributes())
        if (a.name() == name)
            return a.value().toString();
    return {};
}

struct Relationship {
    QString id;
    QString type; // the last piece of the type's address: "worksheet", "styles", ...
    QString target;
};

QList<Relationship> readRelationships(const QByteArray &bytes)
{
    QList<Relationship> relationships;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship"))
            relationships.append({attribute(xml, u"Id"), attribute(xml, u"Type").section(QLatin1Char('/'), -1),
                attribute(xml, u"Target")});
    }
    return relationships;
}

// The target of the first relationship of that id or type; empty when none.
QString findTarget(const QList<Relationship> &relationships, const QString &id, const QString &type)
{
    for (const Relationship &r : relationships)
        if ((!id.isEmpty() && r.id == id) || (!type.isEmpty() && r.type == type))
            return r.target;
    return {};
}

// The text of the element the reader stands on, its phonetic runs left out,
// each run's escapes decoded.
QString richText(QXmlStreamReader &xml)
{
    const QString end = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("rPh"))
            ++phonetic;
        else if (xml.isEndElement() && xml.name() == QLatin1String("rPh"))
            --phonetic;
        else if (xml.isStartElement() && xml.name() == QLatin1String("t") && phonetic == 0)
            text += DecodeCellText(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

// Whether a reading was asked to stop.
bool stopAsked(const SheetReadWatch *watch)
{
    return watch && watch->stopAsked.load(std::memory_order_relaxed);
}

// False when the reading was asked to stop meanwhile.
bool readSharedStrings(const QByteArray &bytes, QStringList &strings, const SheetReadWatch *watch)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            if (stopAsked(watch))
                return false;
            strings << richText(xml);
        }
    }
    return true;
}

// Whether a number format shows a date or a time: a day, month, year, hour
// or second placeholder outside quoted texts, escapes and [colour] codes.
bool isDateFormat(const QString &code)
{
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
            ++i;
        else if (c == QLatin1Char('['))
            ++bracket;
        else if (c == QLatin1Char(']'))
            --bracket;
        else if (bracket == 0 && QStringLiteral("dmyhsDMYHS").contains(c))
            return true;
    }
    return false;
}

bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// For each cell style (the cells' "s" index), whether it shows dates.
QList<bool> readDateStyles(const QByteArray &bytes)
{
    QHash<int, QString> formats;
    QList<bool> dateStyles;
    QXmlStreamReader xml(bytes);
    bool inCellStyles = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
            formats.insert(attribute(xml, u"numFmtId").toInt(), attribute(xml, u"formatCode"));
        else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs"))
            inCellStyles = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellStyles = false;
        else if (inCellStyles && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
            const int id = attribute(xml, u"numFmtId").toInt();
            dateStyles << (formats.contains(id) ? isDateFormat(formats.value(id)) : isBuiltInDateFormat(id));
        }
    }
    return dateStyles;
}

// "AB12" -> column 28, row 12; false for anything else.
bool parseReference(const QString &reference, int &row, int &column)
{
    int c = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference.at(i).isLetter(); ++i) {
        c = c * 26 + (reference.at(i).toUpper().unicode() - 'A' + 1);
        if (c > kMaxColumn)
            return false;
    }
    bool ok = false;
    const int r = reference.mid(i).toInt(&ok);
    if (i == 0 || !ok || r < 1 || r > kMaxRow)
        return false;
    row = r;
    column = c;
    return true;
}

struct Workbook {
    QStringList sharedStrings;
    QList<bool> dateStyles;
    bool dates1904 = false;
};

XlsxCell makeCell(const QString &type, const QString &value, const QString &inlineText, int style, const Workbook &book)
{
    XlsxCell cell;
    if (type == QLatin1String("inlineStr")) {
        cell.kind = CellKind::Text;
        cell.text = inlineText;
    } else if (value.isNull()) {
        return cell;
    } else if (type == QLatin1String("s")) {
        const int index = value.toInt();
        cell.kind = CellKind::Text;
        cell.text = index >= 0 && index < book.sharedStrings.size() ? book.sharedStrings.at(index) : QString();
    } else if (type == QLatin1String("str")) {
        cell.kind = CellKind::Text;
        cell.text = value;
    } else if (type == QLatin1String("b")) {
        cell.kind = CellKind::Boolean;
        cell.number = value.trimmed() == QLatin1String("1") ? 1 : 0;
    } else if (type == QLatin1String("e")) {
        cell.kind = CellKind::Error;
        cell.text = value;
    } else if (type == QLatin1String("d")) {
        const QDateTime at = QDateTime::fromString(value, Qt::ISODate);
        if (!at.isValid())
            return cell;
        cell.kind = CellKind::Date;
        cell.number = serialOrigin().daysTo(at.date()) + at.time().msecsSinceStartOfDay() / 86400000.0;
    } else {
        bool ok = false;
        cell.number = value.toDouble(&ok);
        if (!ok)
            return {};
        const bool date = style >= 0 && style < book.dateStyles.size() && book.dateStyles.at(style);
        cell.kind = date ? CellKind::Date : CellKind::Number;
        if (date && book.dates1904)
            cell.number += k1904Offset;
    }
    return cell;
}

// The cells of a worksheet part, read as it is inflated up to lastRow (0:
// every row) and the row after it, whose first cell with a value tells that
// more follow. A row or cell without its reference follows the one before it.
bool readSheet(
    QIODevice &part, const Workbook &book, int lastRow, XlsxSheet &sheet, QString *error, SheetReadWatch *watch)
{
    QXmlStreamReader xml(&part);
    int row = 0;
    int column = 0;
    // Rows come in order: once a row past the last one asked for has been
    // read, nothing further is needed, not even to be well formed (formatted
    // empty rows may run to the end of the sheet).
    const auto pastLastRow = [&row, lastRow] { return lastRow > 0 && row > lastRow; };
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            if (pastLastRow())
                return true;
            const int before = row;
            const QString r = attribute(xml, u"r");
            row = r.isEmpty() ? row + 1 : r.toInt();
            column = 0;
            if (watch) {
                if (stopAsked(watch))
                    return fail(error, kSheetReadStopped);
                watch->row.store(row, std::memory_order_relaxed);
            }
            if (row < 1 || row > kMaxRow) {
                if (lastRow > 0 && before >= lastRow)
                    return true;
                return fail(error, QStringLiteral("bad row ") + r);
            }
        } else if (xml.name() == QLatin1String("c")) {
            const QString reference = attribute(xml, u"r");
            int cellRow = row;
            if (reference.isEmpty())
                ++column;
            else if (!parseReference(reference, cellRow, column))
                return pastLastRow() ? true : fail(error, QStringLiteral("bad cell ") + reference);
            const QString type = attribute(xml, u"t");
            const QString styleText = attribute(xml, u"s");
            const int style = styleText.isEmpty() ? -1 : styleText.toInt();
            QString value;
            QString inlineText;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("v"))
                    value = xml.readElementText();
                else if (xml.name() == QLatin1String("is"))
                    inlineText = richText(xml);
                else
                    xml.skipCurrentElement();
            }
            const XlsxCell cell = makeCell(type, value, inlineText, style, book);
            if (cell.kind == CellKind::Empty)
                continue;
            if (lastRow > 0 && cellRow > lastRow) {
                sheet.setKnownRows(cellRow);
                return true;
            }
            sheet.setCell(cellRow, column, cell);
        }
    }
    if (xml.hasError())
        return fail(error, xml.errorString());
    return true;
}

// The first sheet's part and whether dates count from 1904.
bool readWorkbook(const QByteArray &bytes, QString &firstSheetId, bool &dates1904)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("workbookPr")) {
            const QString flag = attribute(xml, u"date1904");
            dates1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
        } else if (xml.isStartElement() && xml.name() == QLatin1String("sheet") && firstSheetId.isEmpty()) {
            firstSheetId = attribute(xml, u"id");
        }
    }
    return !firstSheetId.isEmpty();
}

} // namespace

QString XlsxCell::toText() const
{
    switch (kind) {
    case CellKind::Empty:
        return {};
    case CellKind::Text:
    case CellKind::Error:
        return text;
    case CellKind::Boolean:
        return number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellKind::Date: {
        const double day = std::floor(number);
        const QDate date = serialOrigin().addDays(qint64(day));
        const int msecs = int(std::llround((number - day) * 86400000.0));
        if (msecs == 0)
            return date.toString(QStringLiteral("yyyy-MM-dd"));
        return QDateTime(date, QTime(0, 0).addMSecs(msecs)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case CellKind::Number:
        if (std::floor(number) == number && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    return {};
}

XlsxCell XlsxSheet::cell(int row, int column) const
{
    return m_cells.value(quint64(row) << 32 | quint32(column));
}

void XlsxSheet::setCell(int row, int column, const XlsxCell &cell)
{
    m_cells.insert(quint64(row) << 32 | quint32(column), cell);
    m_rows = qMax(m_rows, row);
    m_columns = qMax(m_columns, column);
}

bool ReadFirstSheet(const QString &path, XlsxSheet &sheet, QString *error, int lastRow, SheetReadWatch *watch)
{
    sheet = XlsxSheet();
    if (IsXlsFile(path))
        return ReadXlsFirstSheet(path, sheet, error, lastRow, watch);
    ZipArchive zip;
    if (!zip.open(path, error))
        return false;
    QByteArray bytes;
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    if (zip.read(QStringLiteral("_rels/.rels"), bytes, nullptr)) {
        const QString target = findTarget(readRelationships(bytes), QString(), QStringLiteral("officeDocument"));
        if (!target.isEmpty())
            workbookPart = resolve(QString(), target);
    }
    if (!zip.read(workbookPart, bytes, error))
        return false;
    Workbook book;
    QString sheetId;
    if (!readWorkbook(bytes, sheetId, book.dates1904))
        return fail(error, QStringLiteral("工作簿中没有工作表"));
    if (!zip.read(relationshipsOf(workbookPart), bytes, error))
        return false;
    const QList<Relationship> parts = readRelationships(bytes);
    const QString sheetTarget = findTarget(parts, sheetId, QString());
    if (sheetTarget.isEmpty())
        return fail(error, QStringLiteral("工作簿中缺少第一个工作表"));
    // Both parts are optional: a workbook of numbers only has no strings.
    const QString strings = findTarget(parts, QString(), QStringLiteral("sharedStrings"));
    if (!strings.isEmpty()) {
        if (!zip.read(resolve(workbookPart, strings), bytes, error))
            return false;
        if (!readSharedStrings(bytes, book.sharedStrings, watch))
            return fail(error, kSheetReadStopped);
    }
    const QString styles = findTarget(parts, QString(), QStringLiteral("styles"));
    if (!styles.isEmpty()) {
        if (!zip.read(resolve(workbookPart, styles), bytes, error))
            return false;
        book.dateStyles = readDateStyles(bytes);
    }
    const std::unique_ptr<QIODevice> part = zip.stream(resolve(workbookPart, sheetTarget), error);
    if (!part)
        return false;
    return readSheet(*part, book, lastRow, sheet, error, watch);
}

} // namespace office
