/*
 * Stores and reads the cells of RowStore's columns and turns the values engines hand over into
 * each field's stored form. A cell arrives either as a QVariant through setValue or as a reader's
 * db::Cell through setCell, which writes common cases straight into the integer, real or text
 * arrays and passes the rest to setValue. Dates are kept as Julian days, moments as milliseconds
 * since the epoch, money as scaled integers and flags as 0 or 1, all in the integer array. Texts
 * share one UTF-16 pool, so a view from text() is valid only until the next text is appended.
 */
#include "RowStore.h"

#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QStringDecoder>
#include <algorithm>

namespace data {
namespace {

// Reads a unit as a number, so isoDate can scan UTF-16 text and raw UTF-8 bytes alike.
int unitAt(QStringView text, qsizetype i)
{
    return text.at(i).unicode();
}

int unitAt(QByteArrayView text, qsizetype i)
{
    // Taken as uchar so that bytes above 127 come out as 128 to 255, not negative.
    return uchar(text.at(i));
}

// "yyyy-MM-dd" at the start of a text (or of its UTF-8 bytes), read without
// a format parser: a list of many thousand rows reads one date per row.
template <class View> QDate isoDate(View text)
{
    // Only the first ten units are read, so a trailing time is ignored; anything shorter, or
    // without dashes at 4 and 7, is no date.
    if (text.size() < 10 || unitAt(text, 4) != '-' || unitAt(text, 7) != '-')
        return {};
    // Reads count digits from position from, e.g. number(5, 2) reads units 5 and 6, and gives -1
    // if any of them is not 0 to 9.
    auto number = [&](qsizetype from, qsizetype count) {
        int result = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const int digit = unitAt(text, i) - '0';
            if (digit < 0 || digit > 9)
                return -1;
            result = result * 10 + digit;
        }
        return result;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    // Any bad part gives a null QDate; digits that form no real date (month 13) give an invalid
    // QDate too.
    return year < 0 || month < 0 || day < 0 ? QDate() : QDate(year, month, day);
}

QDate toDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Any other type is read as text in the yyyy-MM-dd form.
    return isoDate(QStringView(value.toString()));
}

QDateTime toDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString();
    // A date with time to the second is tried on the first 19 units; failing that, a bare date at
    // the start of its day.
    const QDateTime withTime = QDateTime::fromString(text.left(19), u"yyyy-MM-dd HH:mm:ss");
    return withTime.isValid() ? withTime : isoDate(QStringView(text)).startOfDay();
}

// The value a field of that type holds for a value as an engine returns it
// (dates as text from one engine and as dates from another), or null.
QVariant normalise(FieldType type, const QVariant &value)
{
    // A null or invalid value stays null for every type.
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return value.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
        return value.toInt();
    case FieldType::AutoInc:
        return value.toLongLong();
    case FieldType::Float:
        return value.toDouble();
    case FieldType::Currency:
        // Goes through the scaled integer form, so the double matches what value() gives back for
        // a stored Currency cell.
        return money::toDouble(money::fromVariant(value));
    case FieldType::Boolean:
        // A non-bool value counts as true when it is a nonzero number.
        return value.typeId() == QMetaType::Bool ? value.toBool() : value.toLongLong() != 0;
    case FieldType::Date: {
        const QDate date = toDate(value);
        // A text that is no date becomes null rather than an invalid date.
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case FieldType::DateTime: {
        const QDateTime moment = toDateTime(value);
        return moment.isValid() ? QVariant(moment) : QVariant();
    }
    case FieldType::Blob:
        return value.toByteArray();
    }
    // Reached only for a type the switch does not list; the value passes unchanged.
    return value;
}

} // namespace

// Chooses the array a field's values live in: every type not text, float or blob (money, flags,
// dates, moments, ids) goes to the 64-bit integers.
RowStore::Kind RowStore::kindOf(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return Kind::Text;
    case FieldType::Float:
        return Kind::Real;
    case FieldType::Blob:
        return Kind::Bytes;
    default:
        return Kind::Integer;
    }
}

// Drops every column and the whole text pool, so slot numbering starts again at zero.
void RowStore::reset(const QList<Field> &fields)
{
    m_columns.clear();
    m_pool.clear();
    m_slots = 0;
    for (const Field &field : fields)
        m_columns.push_back(Column{field.type, kindOf(field.type), {}, {}, {}, {}, {}, {}});
}

// Each column gets a null byte and a zero placeholder in the one array its kind uses, so every
// array of a column stays one entry per slot.
int RowStore::appendSlot()
{
    for (Column &c : m_columns) {
        c.nulls.push_back(true);
        switch (c.kind) {
        case Kind::Integer:
            c.integers.push_back(0);
            break;
        case Kind::Real:
            c.reals.push_back(0);
            break;
        case Kind::Text:
            c.textStart.push_back(0);
            c.textLength.push_back(0);
            break;
        case Kind::Bytes:
            c.bytes.emplace_back();
            break;
        }
    }
    // The new slot's number is the count before the append.
    return m_slots++;
}

// Growth goes to at least half again the present capacity, e.g. capacity 1000 and 1100 wanted
// reserves 1500, so calls made as a list grows stay few.
void RowStore::reserve(int slotCount)
{
    auto grow = [slotCount](auto &array) {
        const size_t wanted = size_t(slotCount);
        if (array.capacity() < wanted)
            array.reserve(std::max(wanted, array.capacity() + array.capacity() / 2));
    };
    for (Column &c : m_columns) {
        grow(c.nulls);
        switch (c.kind) {
        case Kind::Integer:
            grow(c.integers);
            break;
        case Kind::Real:
            grow(c.reals);
            break;
        case Kind::Text:
            grow(c.textStart);
            grow(c.textLength);
            break;
        case Kind::Bytes:
            grow(c.bytes);
            break;
        }
    }
}

// The integer is read only for integer columns; other kinds leave it 0 and take their value from
// their own array.
QVariant RowStore::value(int slot, int field) const
{
    const Column &c = m_columns[field];
    if (c.nulls[slot])
        return QVariant();
    // Money goes back out as a double, Booleans as true for nonzero, dates from their Julian day
    // and moments from milliseconds since the epoch.
    const qint64 n = c.kind == Kind::Integer ? c.integers[slot] : 0;
    switch (c.type) {
    case FieldType::String:
    case FieldType::Memo:
        return text(slot, field).toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
        return int(n);
    case FieldType::AutoInc:
        return n;
    case FieldType::Float:
        return c.reals[slot];
    case FieldType::Currency:
        return money::toDouble(n);
    case FieldType::Boolean:
        return n != 0;
    case FieldType::Date:
        return QDate::fromJulianDay(n);
    case FieldType::DateTime:
        return QDateTime::fromMSecsSinceEpoch(n);
    case FieldType::Blob:
        return c.bytes[slot];
    }
    return QVariant();
}

void RowStore::setValue(int slot, int field, const QVariant &value)
{
    // Converted straight from what the engine hands over, without an
    // intermediate value: this runs once per cell of every list read.
    Column &c = m_columns[field];
    // Only the Date and DateTime branches can still turn a non-null value into null, when it is no
    // readable date.
    bool null = value.isNull() || !value.isValid();
    if (!null) {
        switch (c.type) {
        case FieldType::String:
        case FieldType::Memo: {
            setText(c, slot, value.toString());
            break;
        }
        case FieldType::Float:
            c.reals[slot] = value.toDouble();
            break;
        case FieldType::Currency:
            c.integers[slot] = money::fromVariant(value);
            break;
        case FieldType::Boolean:
            c.integers[slot] = value.typeId() == QMetaType::Bool ? value.toBool() : value.toLongLong() != 0;
            break;
        case FieldType::Date: {
            const QDate date = toDate(value);
            null = !date.isValid();
            c.integers[slot] = date.toJulianDay();
            break;
        }
        case FieldType::DateTime: {
            const QDateTime moment = toDateTime(value);
            null = !moment.isValid();
            c.integers[slot] = moment.toMSecsSinceEpoch();
            break;
        }
        case FieldType::Blob:
            c.bytes[slot] = value.toByteArray();
            break;
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::AutoInc:
            // Integer types are all kept as 64-bit; value() narrows SmallInt and Integer back to
            // int.
            c.integers[slot] = value.toLongLong();
            break;
        }
    }
    // Written last, after any branch has reset it, so a failed date leaves the cell null.
    c.nulls[slot] = null;
}

void RowStore::setCell(int slot, int field, const db::Cell &cell)
{
    Column &c = m_columns[field];
    using Cell = db::Cell::Kind;
    // Dates and moments are excluded from the integer fast path: a whole number is no Julian day
    // or millisecond count for them.
    const bool date = c.type == FieldType::Date || c.type == FieldType::DateTime;
    switch (cell.kind) {
    case Cell::Null:
        c.nulls[slot] = true;
        return;
    case Cell::Integer:
        if (c.kind == Kind::Integer && !date) {
            const qint64 n = cell.integer;
            // A whole number into money is scaled to the stored fraction units; into a flag it
            // becomes 0 or 1.
            c.integers[slot] = c.type == FieldType::Currency ? n * money::kScale
                : c.type == FieldType::Boolean                ? qint64(n != 0)
                                                              : n;
            c.nulls[slot] = false;
            return;
        }
        if (c.kind == Kind::Real) {
            c.reals[slot] = double(cell.integer);
            c.nulls[slot] = false;
            return;
        }
        break;
    case Cell::Real:
        if (c.kind == Kind::Real) {
            c.reals[slot] = cell.real;
            c.nulls[slot] = false;
            return;
        }
        break;
    case Cell::Text:
        if (c.kind == Kind::Text) {
            setUtf8(c, slot, cell.bytes);
            c.nulls[slot] = false;
            return;
        }
        // Only Date reads text straight from the bytes; a DateTime text falls through to setValue,
        // which also tries a time.
        if (c.type == FieldType::Date) {
            const QDate day = isoDate(cell.bytes);
            c.integers[slot] = day.toJulianDay();
            c.nulls[slot] = !day.isValid();
            return;
        }
        break;
    case Cell::Bytes:
    // Bytes and other values always take the general path.
    case Cell::Value:
        break;
    }
    // Whatever else (money as a fraction, a moment as text, a server's value)
    // goes the way of any value.
    setValue(slot, field, cell.toVariant());
}

// The pool only grows; offsets are stored, not pointers, since appending may move the pool.
void RowStore::setText(Column &column, int slot, QStringView text)
{
    // A changed text is appended to the pool; the old characters stay
    // unused until the store is reset.
    column.textStart[slot] = quint32(m_pool.size());
    column.textLength[slot] = quint32(text.size());
    m_pool.append(reinterpret_cast<const char16_t *>(text.data()), size_t(text.size()));
}

void RowStore::setUtf8(Column &column, int slot, QByteArrayView utf8)
{
    // Decoded straight into the pool: UTF-8 never takes fewer units than
    // UTF-16, so its length is room enough. A leading byte-order mark goes,
    // as in any other text read.
    const size_t start = m_pool.size();
    // Room for one UTF-16 unit per UTF-8 byte, then shrunk to what the decoder wrote.
    m_pool.resize(start + size_t(utf8.size()));
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QChar *const begin = reinterpret_cast<QChar *>(m_pool.data() + start);
    const QChar *end = decoder.appendToBuffer(begin, utf8);
    m_pool.resize(start + size_t(end - begin));
    column.textStart[slot] = quint32(start);
    column.textLength[slot] = quint32(end - begin);
}

// Gives 0 for null cells and blobs; a text column is parsed as a number, giving 0 when it is none.
double RowStore::number(int slot, int field) const
{
    const Column &c = m_columns[field];
    if (c.nulls[slot])
        return 0;
    switch (c.kind) {
    case Kind::Real:
        return c.reals[slot];
    case Kind::Integer:
        return c.type == FieldType::Currency ? money::toDouble(c.integers[slot]) : double(c.integers[slot]);
    case Kind::Text:
        return text(slot, field).toDouble();
    case Kind::Bytes:
        return 0;
    }
    return 0;
}

// An empty view for a null cell or a non-text column; it points into the pool and is valid only
// until the next text is stored.
QStringView RowStore::text(int slot, int field) const
{
    const Column &c = m_columns[field];
    if (c.kind != Kind::Text || c.nulls[slot])
        return {};
    return QStringView(m_pool.data() + c.textStart[slot], qsizetype(c.textLength[slot]));
}

// Returns -1, 0 or 1; two nulls are equal and a null comes before any value.
int RowStore::compare(int a, int b, int field) const
{
    const Column &c = m_columns[field];
    const bool nullA = c.nulls[a];
    const bool nullB = c.nulls[b];
    if (nullA || nullB)
        return nullA == nullB ? 0 : (nullA ? -1 : 1);
    switch (c.kind) {
    case Kind::Integer:
        return c.integers[a] < c.integers[b] ? -1 : (c.integers[a] > c.integers[b] ? 1 : 0);
    case Kind::Real:
        return c.reals[a] < c.reals[b] ? -1 : (c.reals[a] > c.reals[b] ? 1 : 0);
    case Kind::Text:
        return text(a, field).compare(text(b, field), Qt::CaseInsensitive);
    case Kind::Bytes:
        // Blobs compare byte by byte, lexicographically.
        return c.bytes[a] < c.bytes[b] ? -1 : (c.bytes[b] < c.bytes[a] ? 1 : 0);
    }
    return 0;
}

bool RowStore::matches(int slot, int field, const QVariant &wanted, bool caseInsensitive, bool partial) const
{
    const Column &c = m_columns[field];
    // A null wanted value matches only null cells.
    if (wanted.isNull() || !wanted.isValid())
        return c.nulls[slot];
    if (c.nulls[slot])
        return false;
    if (c.kind == Kind::Text) {
        const QString w = wanted.toString();
        const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // With partial set, a wanted text matches any cell it begins.
        return partial ? text(slot, field).startsWith(w, cs) : text(slot, field).compare(w, cs) == 0;
    }
    // Money is compared exactly in its scaled integer units, not as doubles.
    if (c.type == FieldType::Currency)
        return c.integers[slot] == money::fromVariant(wanted);
    // Other types compare the stored value with the wanted one converted the same way, so a date
    // given as text equals a stored date.
    return value(slot, field) == normalise(c.type, wanted);
}

} // namespace data
