/*
 * Reads a lookup field's definition from a memory table into a TGridLookup. The other functions
 * then use it to decide whether a choice may be written, to find the source row the record shows,
 * to write a chosen source row's keys into the table, and to locate a table record by the text of
 * its lookup result. GridLookupOf must succeed first, because the other functions dereference its
 * table and source pointers.
 */
#include "ZKGridLookup.h"

#include "ZkMemTable.h"
#include "dataset/DataSet.h"

namespace {

// Example: "Code; Year" gives "Code" and "Year".
QStringList FieldNames(const QString &list)
{
    QStringList names = list.split(u';', Qt::SkipEmptyParts);
    for (QString &name : names)
        name = name.trimmed();
    return names;
}

} // namespace

std::optional<TGridLookup> GridLookupOf(data::DataSet *dataSet, int field)
{
    auto *table = qobject_cast<TZKCustomMemTable *>(dataSet);
    if (!table || field < 0 || field >= table->FieldCount())
        return std::nullopt;
    const ZkMemField &definition = table->Field(field);
    if (definition.kind != ZkFieldKind::Lookup || !definition.lookupDataSet || !definition.lookupDataSet->isActive())
        return std::nullopt;
    TGridLookup lookup;
    lookup.table = table;
    lookup.field = field;
    lookup.source = definition.lookupDataSet;
    lookup.keyFields = FieldNames(definition.keyFields);
    lookup.sourceKeyFields = FieldNames(definition.lookupKeyFields);
    // Only the first of several result fields is kept. value(0) gives an empty string for an empty
    // list, and the check below rejects that.
    lookup.resultField = FieldNames(definition.lookupResultField).value(0);
    // Keys must pair one to one: two table keys against one source key give no lookup.
    if (lookup.keyFields.isEmpty() || lookup.keyFields.size() != lookup.sourceKeyFields.size()
        || lookup.resultField.isEmpty())
        return std::nullopt;
    return lookup;
}

bool GridLookupCanChoose(const TGridLookup &lookup)
{
    if (lookup.table->ReadOnly())
        return false;
    for (const QString &name : lookup.keyFields) {
        const int key = lookup.table->fieldIndex(name);
        if (key < 0 || std::as_const(*lookup.table).Field(key).readOnly)
            return false;
    }
    return true;
}

int GridLookupCurrentRow(const TGridLookup &lookup)
{
    return lookup.table->LookupSourceRow(lookup.field);
}

void GridLookupChoose(const TGridLookup &lookup, int sourceRow)
{
    TZKCustomMemTable &table = *lookup.table;
    // edit() is called only from browse state; a record already in edit or insert keeps its state.
    if (table.state() == data::DataSet::State::Browse)
        table.edit();
    for (qsizetype i = 0; i < lookup.keyFields.size(); ++i) {
        const int from = lookup.source->requireField(lookup.sourceKeyFields.at(i));
        table.setValue(lookup.keyFields.at(i), lookup.source->valueAt(sourceRow, from));
    }
}

bool GridLookupLocate(const TGridLookup &lookup, const QString &text)
{
    data::DataSet &source = *lookup.source;
    if (!source.locate(lookup.resultField, text, data::DataSet::CaseInsensitive | data::DataSet::PartialKey))
        return false;
    // The keys are matched whole: a partial key "A1" would also stop on "A10".
    QVariantList keys;
    for (const QString &name : lookup.sourceKeyFields)
        keys << source.value(name);
    // A single key is passed as its plain value. Several keys are passed as a list, in the same
    // order as the field names joined below.
    const QVariant keyValues = keys.size() == 1 ? keys.first() : QVariant(keys);
    return lookup.table->Locate(lookup.keyFields.join(u';'), keyValues);
}
