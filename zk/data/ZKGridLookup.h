#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class TZKCustomMemTable;

namespace data {
class DataSet;
}

// A lookup field of a grid's data set, as its cells and the locate box use
// it: the data set it looks in, and the key fields on both sides, in pairs.
struct TGridLookup {
    TZKCustomMemTable *table = nullptr;
    int field = -1;
    data::DataSet *source = nullptr;
    QStringList keyFields;
    QStringList sourceKeyFields;
    // What the cell shows of the source: its first result field.
    QString resultField;
};

// The lookup of a field of the data set; none for a field that looks
// nothing up or whose lookup data set is not open.
std::optional<TGridLookup> GridLookupOf(data::DataSet *dataSet, int field);
// Whether a choice can be written: every key field of the table may change.
bool GridLookupCanChoose(const TGridLookup &lookup);
// The source record the current record shows; -1 when there is none.
int GridLookupCurrentRow(const TGridLookup &lookup);
// Writes the keys of a source record into the table's current record,
// putting it in edit state first.
void GridLookupChoose(const TGridLookup &lookup, int sourceRow);
// The locate box on a lookup column: the source's first record whose result
// begins with the text, ignoring case, then the table's first record with
// exactly that record's keys. False when either finds nothing; the table's
// cursor then stays.
bool GridLookupLocate(const TGridLookup &lookup, const QString &text);
