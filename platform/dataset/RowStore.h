#pragma once
#include "Field.h"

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

    QVariant value(int slot, int field) const;
    void setValue(int slot, int field, const QVariant &value);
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
        std::vector<bool> nulls;
    };
    static Kind kindOf(FieldType type);

    std::vector<Column> m_columns;
    std::u16string m_pool;
    int m_slots = 0;
};

} // namespace data
