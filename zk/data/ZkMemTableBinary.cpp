/*
 * Writes and reads the table's binary file form: four signature bytes, one integer, then three
 * tagged lists holding field definitions, index definitions and record values. Writer and Reader
 * put each item down as a one-byte tag followed by its payload, with every multi-byte number
 * little-endian. Reader raises "Invalid stream format" on any short read or unexpected tag.
 * writeBinary stores the fields that savedFields picks for each visible record. readBinary
 * replaces the field and index definitions only when their lists are non-empty, then appends one
 * record for each entry of the third list.
 */
#include "ZkMemRecordHooks.h"
#include "ZkMemTable.h"
#include "ZkMemValues.h"

#include <QtEndian>
#include <cmath>

namespace {

// Tag bytes that open every item; ListBegin and ListEnd bracket each of the three sections, and
// the values in between carry no separators.
enum Tag : quint8 {
    ListEnd = 0,
    ListBegin = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,
    False = 8,
    True = 9,
    LongString = 12,
    Utf8String = 20,
};

const QByteArray kSignature = QByteArrayLiteral("TPF0");

// Declared noreturn so that the Reader switches can end in it without a return value.
[[noreturn]] void formatError()
{
    throw data::DataSetError(QStringLiteral("Invalid stream format"));
}

// A double as a ten-byte x87 extended number, little-endian.
QByteArray extendedBytes(double value)
{
    quint64 mantissa = 0;
    quint16 exponent = 0;
    if (std::isnan(value)) {
        mantissa = 0xC000000000000000ULL;
        exponent = 0x7FFF;
    } else if (std::isinf(value)) {
        mantissa = 0x8000000000000000ULL;
        exponent = 0x7FFF;
    } else if (value != 0) {
        // Example: 1.0 gives fraction 0.5 and binaryExponent 1, so the mantissa becomes 0.5 × 2^64
        // = 2^63 (its top bit set) and the exponent becomes 1 − 1 + 16383. Zero leaves both at 0.
        int binaryExponent = 0;
        const double fraction = std::frexp(std::fabs(value), &binaryExponent);
        mantissa = quint64(std::ldexp(fraction, 64));
        exponent = quint16(binaryExponent - 1 + 16383);
    }
    // Applied after every branch, so negative zero and negative infinity keep their sign.
    if (std::signbit(value))
        exponent |= 0x8000;
    QByteArray bytes(10, '\0');
    qToLittleEndian(mantissa, bytes.data());
    qToLittleEndian(exponent, bytes.data() + 8);
    return bytes;
}

// Reverses extendedBytes: the top exponent with any mantissa bit below the leading one gives NaN,
// and without such a bit gives infinity. Otherwise the value is mantissa × 2^(exponent − 16383 −
// 63), so 2^63 with exponent 16383 reads back as 1.0.
double extendedValue(const char *bytes)
{
    const quint64 mantissa = qFromLittleEndian<quint64>(bytes);
    const quint16 signAndExponent = qFromLittleEndian<quint16>(bytes + 8);
    const int exponent = signAndExponent & 0x7FFF;
    double value = 0;
    if (exponent == 0x7FFF)
        value = mantissa << 1 ? std::nan("") : INFINITY;
    else if (mantissa != 0)
        value = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return signAndExponent & 0x8000 ? -value : value;
}

class Writer {
public:
    explicit Writer(QIODevice &stream)
        : m_stream(stream)
    {
    }
    void tag(Tag t) { raw(QByteArray(1, char(t))); }
    // Uses the smallest of three widths. For example, 200 does not fit Int8 but fits Int16, so it
    // is written as the Int16 tag followed by two bytes; values beyond 16 bits go out as 32 bits.
    void integer(qint64 value)
    {
        if (value >= -128 && value <= 127) {
            tag(Int8);
            raw(QByteArray(1, char(qint8(value))));
        } else if (value >= -32768 && value <= 32767) {
            tag(Int16);
            QByteArray bytes(2, '\0');
            qToLittleEndian(qint16(value), bytes.data());
            raw(bytes);
        } else {
            tag(Int32);
            QByteArray bytes(4, '\0');
            qToLittleEndian(qint32(value), bytes.data());
            raw(bytes);
        }
    }
    // Pure-ASCII text of up to 255 bytes uses String with a one-byte length. Longer ASCII text
    // uses LongString with a four-byte length, and any non-ASCII character sends the whole text as
    // UTF-8 under Utf8String.
    void string(const QString &text)
    {
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
        const QByteArray bytes = ascii ? text.toLatin1() : text.toUtf8();
        if (ascii && bytes.size() <= 255) {
            tag(String);
            raw(QByteArray(1, char(quint8(bytes.size()))));
        } else {
            tag(ascii ? LongString : Utf8String);
            QByteArray length(4, '\0');
            qToLittleEndian(qint32(bytes.size()), length.data());
            raw(length);
        }
        raw(bytes);
    }
    void boolean(bool value) { tag(value ? True : False); }
    void number(double value)
    {
        tag(Extended);
        raw(extendedBytes(value));
    }

private:
    // A short write raises an error instead of leaving a truncated file unnoticed.
    void raw(const QByteArray &bytes)
    {
        if (m_stream.write(bytes) != bytes.size())
            throw data::DataSetError(QStringLiteral("Stream write error"));
    }
    QIODevice &m_stream;
};

class Reader {
public:
    explicit Reader(QIODevice &stream)
        : m_stream(stream)
    {
    }
    // Fewer bytes than asked for means the stream ended inside an item, which counts as a format
    // error.
    QByteArray raw(qint64 count)
    {
        const QByteArray bytes = m_stream.read(count);
        if (bytes.size() != count)
            formatError();
        return bytes;
    }
    // Looks at the next tag without consuming it, so listEnd and number can choose how to read
    // what follows.
    quint8 peek()
    {
        char c = 0;
        if (m_stream.peek(&c, 1) != 1)
            formatError();
        return quint8(c);
    }
    quint8 tag() { return quint8(raw(1).at(0)); }
    // True (and consumed) when the list ends here.
    bool listEnd()
    {
        if (peek() != ListEnd)
            return false;
        tag();
        return true;
    }
    void listBegin()
    {
        if (tag() != ListBegin)
            formatError();
    }
    qint64 integer()
    {
        switch (tag()) {
        case Int8:
            return qint8(raw(1).at(0));
        case Int16:
            return qFromLittleEndian<qint16>(raw(2).constData());
        case Int32:
            return qFromLittleEndian<qint32>(raw(4).constData());
        default:
            formatError();
        }
    }
    QString string()
    {
        switch (tag()) {
        case String:
            return QString::fromLatin1(raw(quint8(raw(1).at(0))));
        case LongString:
            return QString::fromLatin1(raw(qFromLittleEndian<qint32>(raw(4).constData())));
        case Utf8String:
            return QString::fromUtf8(raw(qFromLittleEndian<qint32>(raw(4).constData())));
        default:
            formatError();
        }
    }
    bool boolean()
    {
        switch (tag()) {
        case True:
            return true;
        case False:
            return false;
        default:
            formatError();
        }
    }
    // Accepts integer tags as well as Extended, so a number written as an integer still loads as a
    // double.
    double number()
    {
        const quint8 t = peek();
        if (t == Int8 || t == Int16 || t == Int32)
            return double(integer());
        if (tag() != Extended)
            formatError();
        return extendedValue(raw(10).constData());
    }

private:
    QIODevice &m_stream;
};

bool isInteger(ZkFieldType type)
{
    return type == ZkFieldType::SmallInt || type == ZkFieldType::Integer || type == ZkFieldType::Word
        || type == ZkFieldType::AutoInc;
}

bool isMoment(ZkFieldType type)
{
    return type == ZkFieldType::Date || type == ZkFieldType::Time || type == ZkFieldType::DateTime;
}

// A null value is written as 0. A time becomes the fraction of a day, for example 12:00 → 43200000
// / 86400000 = 0.5.
double momentSerial(ZkFieldType type, const QVariant &stored)
{
    if (!stored.isValid())
        return 0;
    if (type == ZkFieldType::Date)
        return ZkDateTimeSerial(stored.toDate().startOfDay());
    if (type == ZkFieldType::Time)
        return stored.toTime().msecsSinceStartOfDay() / 86400000.0;
    return ZkDateTimeSerial(stored.toDateTime());
}

QVariant momentOfSerial(ZkFieldType type, double serial)
{
    // A zero serial loads as null, matching momentSerial writing null as 0.
    if (serial == 0)
        return {};
    const QDateTime moment = ZkDateTimeFromSerial(serial);
    if (type == ZkFieldType::Date)
        return moment.date();
    if (type == ZkFieldType::Time)
        return moment.time();
    return moment;
}

} // namespace

void TZKCustomMemTable::writeBinary(QIODevice &stream, TZkMemTableSaveFlags flags)
{
    // The same field selection serves the definition list and every record, so each record holds
    // exactly these values, in this order.
    const QList<int> selected = savedFields(flags);
    Writer out(stream);
    if (stream.write(kSignature) != kSignature.size())
        throw data::DataSetError(QStringLiteral("Stream write error"));
    // Written after the signature; readBinary reads this integer and ignores it.
    out.integer(200);
    out.tag(ListBegin);
    // Each definition is eight items: name, type word, size, label, edit mask, width and the
    // required and read-only flags. readBinary reads them back in this order.
    if (flags.testFlag(mtfSaveDef)) {
        for (int f : selected) {
            const ZkMemField &field = m_fields.at(f);
            out.string(field.name);
            out.string(ZkFieldTypeWord(field.type));
            out.integer(field.size);
            out.string(field.displayName());
            out.string(field.editMask);
            out.integer(field.effectiveDisplayWidth());
            out.boolean(field.required);
            out.boolean(field.readOnly);
        }
    }
    out.tag(ListEnd);
    out.tag(ListBegin);
    if (flags.testFlag(mtfSaveIndexDef)) {
        for (const ZkIndexDef &def : std::as_const(m_indexDefs)) {
            out.string(def.name);
            out.string(def.fields);
            // An empty display name is stored as the index name.
            out.string(def.displayName.isEmpty() ? def.name : def.displayName);
            out.boolean(def.options.testFlag(ixDescending));
            out.boolean(def.options.testFlag(ixCaseInsensitive));
            out.boolean(def.options.testFlag(ixNonMaintained));
            out.boolean(def.options.testFlag(ixUnique));
        }
    }
    out.tag(ListEnd);
    out.tag(ListBegin);
    // Walks the data-set rows, so only records that the filter and the master link accept are
    // saved; m_cursor moves to each one so that the save hooks see it as current.
    const int rows = visibleCount();
    for (int row = 0; row < rows; ++row) {
        m_cursor = positionOfRow(row);
        // Records rejected here are left out entirely, and their fields are not written.
        if (!ZkSaveRecordAccepted(*this))
            continue;
        const QVariantList &values = currentRecord()->values;
        for (int f : selected) {
            const ZkMemField &field = m_fields.at(f);
            if (OnSaveField)
                OnSaveField(*this, f, field);
            const QVariant &stored = values.at(f);
            // Currency and BCD keep their values as ten-thousandths, so 12345 is written as
            // 1.2345. Dates and times go out as day serials, and every other type goes out as
            // fixed-format text.
            if (isInteger(field.type))
                out.integer(stored.toLongLong());
            else if (field.type == ZkFieldType::Boolean)
                out.boolean(stored.toBool());
            else if (field.type == ZkFieldType::Float || field.type == ZkFieldType::LargeInt)
                out.number(stored.toDouble());
            else if (field.type == ZkFieldType::Currency || field.type == ZkFieldType::BCD)
                out.number(double(stored.toLongLong()) / 10000.0);
            else if (isMoment(field.type))
                out.number(momentSerial(field.type, stored));
            else
                out.string(ZkValueText(field, stored, ZkTextFormat::fixed()));
        }
    }
    out.tag(ListEnd);
}

// Reads what writeBinary writes; each section is read item by item until its ListEnd.
void TZKCustomMemTable::readBinary(QIODevice &stream)
{
    Reader in(stream);
    if (stream.read(4) != kSignature)
        formatError();
    in.integer();
    in.listBegin();
    bool defined = false;
    // The first definition closes the table and drops the old fields. An empty list leaves the
    // current fields and records in place.
    while (!in.listEnd()) {
        if (!defined) {
            Close();
            m_fieldDefs.clear();
            DeleteTable();
            defined = true;
        }
        ZkMemField field;
        field.name = in.string();
        const QString word = in.string();
        field.type = ZkFieldTypeOfWord(word);
        if (!ZkIsSupportedType(field.type))
            throw EMemTableError(QStringLiteral("Unknown field type (%1)").arg(word));
        field.size = int(in.integer());
        field.displayLabel = in.string();
        field.editMask = in.string();
        field.displayWidth = int(in.integer());
        field.required = in.boolean();
        field.readOnly = in.boolean();
        addLoadedField(field);
    }
    // Reopened only when new fields were defined, so that append below has an active table.
    if (defined)
        Open();
    in.listBegin();
    bool indexed = false;
    while (!in.listEnd()) {
        if (!indexed) {
            // m_current is pointed at the row order together with the clear, so it never names an
            // index of the old set.
            m_indexes.clear();
            m_current = &m_indexes.rowOrder();
            m_indexDefs.clear();
            indexed = true;
        }
        ZkIndexDef def;
        def.name = in.string();
        def.fields = in.string();
        def.displayName = in.string();
        if (in.boolean())
            def.options |= ixDescending;
        if (in.boolean())
            def.options |= ixCaseInsensitive;
        if (in.boolean())
            def.options |= ixNonMaintained;
        if (in.boolean())
            def.options |= ixUnique;
        m_indexDefs << def;
    }
    // On a closed table the new IndexDefs only take effect when the table is next opened.
    if (indexed && isActive())
        UpdateIndexes();
    in.listBegin();
    while (!in.listEnd()) {
        append();
        // Reads one value per field of the table, in field order; the stream carries no field
        // names here.
        for (int f = 0; f < m_fields.size(); ++f) {
            const ZkMemField &field = m_fields.at(f);
            QVariant stored;
            if (isInteger(field.type))
                stored = int(in.integer());
            else if (field.type == ZkFieldType::Boolean)
                stored = in.boolean();
            else if (field.type == ZkFieldType::Float)
                stored = in.number();
            else if (field.type == ZkFieldType::LargeInt)
                stored = qlonglong(std::llround(in.number()));
            else if (field.type == ZkFieldType::Currency || field.type == ZkFieldType::BCD)
                stored = qlonglong(std::llround(in.number() * 10000.0));
            else if (isMoment(field.type))
                stored = momentOfSerial(field.type, in.number());
            else
                stored = ZkValueFromText(field, in.string(), ZkTextFormat::fixed());
            // Each value goes into the buffer of the record opened by append before OnLoadField
            // sees that field.
            setStoredValue(f, stored);
            if (OnLoadField)
                OnLoadField(*this, f, field);
        }
        // Every record is posted as soon as its last field is read, before the next entry is
        // examined.
        ZkPostLoadedRecord(*this);
    }
}
