#pragma once
#include "Field.h"
#include "db/Cell.h"

#include <QVariant>
#include <string>
#include <vector>

namespace data {

// Rows kept column by column: whole numbers, days, money and flags in one
// array of 64-bit integers per column, fractions in an array of doubles, all
// text in one shared character pool, and a null bit per cell. A query of a
// hundred thousand rows thus costs a few arrays, not a heap object per cell.
// Rows are numbered by slot; a slot is never reused.
class RowStore {
public:
    void reset(const QList<Field> &fields);
    int slotCount() const { return m_slots; }
    // A new slot with every value null.
    int appendSlot();
    // Room for this many slots in all, grown by at least half again.
    void reserve(int slotCount);

    QVariant value(int slot, int field) const;
    void setValue(int slot, int field, const QVariant &value);
    // The same from a cell as a reader hands it over: numbers, text and
    // dates go into the columns without a value object between.
    void setCell(int slot, int field, const db::Cell &cell);
    bool isNull(int slot, int field) const { return m_columns[field].nulls[slot]; }
    // Exact money (ten-thousandths) or a number, for sums.
    qint64 integer(int slot, int field) const { return m_columns[field].integers[slot]; }
    double number(int slot, int field) const;
    QStringView text(int slot, int field) const;

    // Ordering of two slots by one field: null first, text without regard to case.
    int compare(int a, int b, int field) const;
    // Whether the slot's value equals the wanted one (text: optionally
    // ignoring case, optionally as a prefix).
    bool matches(int slot, int field, const QVariant &wanted, bool caseInsensitive, bool partial) const;

private:
    enum class Kind {
        Integer,
        Real,
        Text,
        Bytes
    };
    struct Column {
        FieldType type;
        Kind kind;
        std::vector<qint64> integers;
        std::vector<double> reals;
        std::vector<quint32> textStart;
        std::vector<quint32> textLength;
        std::vector<QByteArray> bytes;
        // Bytes, not bits: a bit vector's push_back costs several times
        // more, and a slot is added for every row read.
        std::vector<char> nulls;
    };
    static Kind kindOf(FieldType type);
    void setText(Column &column, int slot, QStringView text);
    void setUtf8(Column &column, int slot, QByteArrayView utf8);

    std::vector<Column> m_columns;
    std::u16string m_pool;
    int m_slots = 0;
};

} // namespace data
