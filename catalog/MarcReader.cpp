#include "MarcReader.h"

#include "text/CodePage.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace catalog {

namespace {

constexpr char RecordTerminator = 0x1D;
constexpr char FieldTerminator = 0x1E;
constexpr char SubfieldMark = 0x1F;
constexpr int LeaderLength = 24;
constexpr int EntryLength = 12;

struct SubfieldColumn {
    const char *tag;
    char code;
    const char *column;
};

// 010 $d (the price) is handled apart: it is converted, not copied.
constexpr std::array<SubfieldColumn, 15> Columns{{
    {"010", 'a', "BookIsbn"},
    {"010", 'b', "Grade"},
    {"101", 'a', "language"},
    {"200", 'a', "Name"},
    {"200", 'e', "YName"},
    {"200", 'f', "Writer"},
    {"200", 'g', "Translator"},
    {"210", 'c', "Publisher"},
    {"210", 'd', "PubDate"},
    {"215", 'a', "BookPage"},
    {"215", 'd', "Size"},
    {"215", 'e', "Attach"},
    {"330", 'a', "Remarks1"},
    {"690", 'a', "SortCode"},
    {"690", 'v', "PubNum"},
}};

// A subfield as catalogues name it: "200$a".
QString nameOf(const SubfieldColumn &column)
{
    return QStringLiteral("%1$%2").arg(QLatin1String(column.tag), QChar::fromLatin1(column.code));
}

bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// A value runs to the next subfield mark, the field terminator or the end of
// the field, whichever comes first; std::nullopt when the field lacks the code.
std::optional<QByteArray> subfield(QByteArrayView field, char code)
{
    const char mark[2] = {SubfieldMark, code};
    const qsizetype at = field.indexOf(QByteArrayView(mark, 2));
    if (at < 0)
        return std::nullopt;
    const QByteArrayView rest = field.sliced(at + 2);
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != SubfieldMark && rest[end] != FieldTerminator)
        ++end;
    return rest.first(end).toByteArray();
}

// Keeps the digits and the first full stop ("CNY25.00" → 25, "1.2.3" → 1.23);
// a text left without a number gives nothing.
std::optional<double> price(const QByteArray &value)
{
    QByteArray kept;
    bool stop = false;
    for (char c : value) {
        if (c >= '0' && c <= '9') {
            kept += c;
        } else if (c == '.' && !stop) {
            kept += c;
            stop = true;
        }
    }
    bool ok = false;
    const double number = kept.toDouble(&ok);
    if (kept.isEmpty() || !ok || !std::isfinite(number))
        return std::nullopt;
    // Stored as currency: four decimal places.
    return std::round(number * 10000.0) / 10000.0;
}

std::optional<int> decimal(QByteArrayView digits)
{
    int number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

// What a record's bytes say of its encoding. Its leader's position 9 "a"
// declares UTF-8; otherwise the bytes tell, where they are valid in only one
// of UTF-8 and code page 936. Short texts of code page 936 are often valid
// UTF-8 too (and UTF-8 often valid code page 936): such a record is Either.
enum class Coding {
    Ascii,
    Utf8,
    Gb,
    Either,
    // Valid in neither: read as code page 936, where it is refused.
    Neither,
};

Coding codingOf(QByteArrayView record)
{
    if (record.size() > 9 && record[9] == 'a')
        return Coding::Utf8;
    if (std::all_of(record.begin(), record.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return Coding::Ascii;
    if (!codepage::tryDecodeUtf8(record))
        return codepage::tryDecodeGb(record) ? Coding::Gb : Coding::Neither;
    return codepage::tryDecodeGb(record) ? Coding::Either : Coding::Utf8;
}

// The refusal text of a record that cannot be read, or the book it holds.
struct Parsed {
    MarcBook book;
    QString refusal;
    // The subfields whose control characters were removed, as "200$a".
    QStringList cleaned;
};

Parsed parseRecord(QByteArrayView record, bool utf8)
{
    Parsed parsed;
    if (record.size() < LeaderLength) {
        parsed.refusal = QStringLiteral("记录不足24字节的头标");
        return parsed;
    }
    const QByteArrayView body = record.sliced(LeaderLength);
    const qsizetype directoryEnd = body.indexOf(FieldTerminator);
    if (directoryEnd < 0) {
        parsed.refusal = QStringLiteral("目录区缺少字段结束符");
        return parsed;
    }
    const QByteArrayView directory = body.first(directoryEnd);
    const QByteArrayView data = body.sliced(directoryEnd + 1);
    const qsizetype entries = directory.size() / EntryLength;
    for (qsizetype i = 0; i < entries; ++i) {
        const QByteArrayView entry = directory.sliced(i * EntryLength, EntryLength);
        const QByteArrayView tag = entry.first(3);
        const std::optional<int> length = decimal(entry.sliced(3, 4));
        const std::optional<int> start = decimal(entry.sliced(7, 5));
        if (!length || !start) {
            parsed.refusal = QStringLiteral("第%1个目录项的长度或起始位置不是数字").arg(i + 1);
            return parsed;
        }
        if (*start > data.size()) {
            parsed.refusal = QStringLiteral("第%1个目录项指向数据区之外").arg(i + 1);
            return parsed;
        }
        // A field cut short at the end of the record keeps what is there.
        const QByteArrayView field = data.sliced(*start, std::min<qsizetype>(*length, data.size() - *start));
        for (size_t c = 0; c < Columns.size(); ++c) {
            if (tag != QByteArrayView(Columns[c].tag))
                continue;
            const std::optional<QByteArray> value = subfield(field, Columns[c].code);
            if (!value)
                continue;
            std::optional<QString> text = utf8 ? codepage::tryDecodeUtf8(*value) : codepage::tryDecodeGb(*value);
            if (!text) {
                parsed.refusal = QStringLiteral("%1的文字不是有效的%2编码")
                                     .arg(nameOf(Columns[c]), utf8 ? QStringLiteral("UTF-8") : QStringLiteral("GBK"));
                return parsed;
            }
            if (::text::RemoveStrayControls(*text) && !parsed.cleaned.contains(nameOf(Columns[c])))
                parsed.cleaned << nameOf(Columns[c]);
            // The column's name shared, not copied: a large file holds many books.
            parsed.book.texts.insert(MarcReader::textColumns().at(qsizetype(c)), *text);
        }
        if (tag == QByteArrayView("010") && !parsed.book.price) {
            if (const std::optional<QByteArray> value = subfield(field, 'd'))
                parsed.book.price = price(*value);
        }
    }
    return parsed;
}

// The end of a record at `at` whose leader's length names its record
// terminator (the terminator's place), or -1.
qsizetype namedEnd(QByteArrayView bytes, qsizetype at)
{
    if (bytes.size() - at < LeaderLength)
        return -1;
    const std::optional<int> length = decimal(bytes.sliced(at, 5));
    if (!length || *length <= LeaderLength || *length > bytes.size() - at || bytes[at + *length - 1] != RecordTerminator)
        return -1;
    return at + *length - 1;
}

// Where the record starting at `begin` ends (its terminator or line end, not
// part of it). A value may hold line breaks, so the record runs to the byte
// its leader's length names when that byte is the record terminator; else to
// the first record terminator, unless a line ends before it where a record
// whose own leader names its terminator begins; else to the line's end, a
// record a line. nextTerminator carries the first terminator found from one
// call to the next, so that a file without any is not searched to its end
// for every line.
qsizetype recordEnd(QByteArrayView bytes, qsizetype begin, qsizetype &nextTerminator)
{
    if (const qsizetype end = namedEnd(bytes, begin); end >= 0)
        return end;
    if (nextTerminator < begin) {
        nextTerminator = bytes.indexOf(RecordTerminator, begin);
        if (nextTerminator < 0)
            nextTerminator = bytes.size();
    }
    const qsizetype terminator = nextTerminator;
    for (qsizetype at = begin; at < terminator; ++at) {
        if (bytes[at] != '\n' && bytes[at] != '\r')
            continue;
        if (terminator == bytes.size())
            return at;
        qsizetype next = at;
        while (next < bytes.size() && (bytes[next] == '\n' || bytes[next] == '\r'))
            ++next;
        if (namedEnd(bytes, next) >= 0)
            return at;
        at = next - 1;
    }
    return terminator;
}

} // namespace

const QStringList &MarcReader::textColumns()
{
    static const QStringList columns = [] {
        QStringList names;
        for (const SubfieldColumn &column : Columns)
            names << QString::fromLatin1(column.column);
        return names;
    }();
    return columns;
}

QString MarcReader::subfieldOf(const QString &column)
{
    for (const SubfieldColumn &subfield : Columns) {
        if (column == QLatin1String(subfield.column))
            return nameOf(subfield);
    }
    return column;
}

MarcReadResult MarcReader::read(const QByteArray &bytes)
{
    // The records first, with what their bytes say of their encoding.
    QList<QByteArrayView> records;
    QList<Coding> codings;
    int utf8Records = 0;
    int gbRecords = 0;
    qsizetype begin = 0;
    qsizetype nextTerminator = -1;
    while (begin < bytes.size()) {
        // Line breaks and blanks between records hold no record.
        if (isBlankOrControl(bytes[begin])) {
            ++begin;
            continue;
        }
        const qsizetype end = recordEnd(bytes, begin, nextTerminator);
        const QByteArrayView record = QByteArrayView(bytes).sliced(begin, end - begin);
        begin = end + 1;
        // Blanks between records (a line end after a record terminator, a
        // trailing space) hold no record.
        if (std::all_of(record.begin(), record.end(), isBlankOrControl))
            continue;
        records << record;
        codings << codingOf(record);
        utf8Records += codings.last() == Coding::Utf8 ? 1 : 0;
        gbRecords += codings.last() == Coding::Gb ? 1 : 0;
    }
    // A file comes from one program in one encoding: a record that reads
    // either way is read in the encoding of the file's records that read
    // only one way, and in UTF-8 when none does. In a file of both it is
    // read in UTF-8, and listed, to be looked at.
    const bool mixed = utf8Records > 0 && gbRecords > 0;
    const bool eitherAsUtf8 = gbRecords == 0 || mixed;

    MarcReadResult result;
    for (qsizetype r = 0; r < records.size(); ++r) {
        const int number = int(r) + 1;
        const Coding coding = codings.at(r);
        const bool utf8 = coding == Coding::Utf8 || (coding == Coding::Either && eitherAsUtf8);
        Parsed parsed = parseRecord(records.at(r), utf8);
        if (!parsed.refusal.isEmpty()) {
            ++result.skipped;
            result.messages.append(QStringLiteral("第%1条记录未导入：%2").arg(number).arg(parsed.refusal));
            continue;
        }
        if (coding == Coding::Either && mixed)
            result.messages.append(
                QStringLiteral("第%1条记录的文字既可读作UTF-8也可读作GBK，已按UTF-8导入，请核对").arg(number));
        if (!parsed.cleaned.isEmpty())
            result.messages.append(QStringLiteral("第%1条记录中%2的控制字符已删除")
                                       .arg(number)
                                       .arg(parsed.cleaned.join(QStringLiteral("、"))));
        parsed.book.record = number;
        result.books.append(std::move(parsed.book));
    }
    return result;
}

} // namespace catalog
