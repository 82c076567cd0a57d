/*
 * Finds records by key values for Locate and Lookup. Both check the shape of the values, post
 * pending edits and turn the semicolon list of key field names into field numbers. They then build
 * a full-width key with keyRecord and search with findKey. Locate then moves the cursor and
 * signals the move, while Lookup reads result fields from the found record without moving. findKey
 * uses the current index's own search when the key fields and case rule match it, and otherwise
 * scans the current order.
 */
#include "ZkMemTable.h"
#include "ZkMemValues.h"

QVariantList TZKCustomMemTable::keyRecord(const std::vector<int> &keyFields, const QVariant &keyValues) const
{
    QVariantList values;
    // The values may be a list, a string list, or a single value that serves the first key field.
    if (keyValues.typeId() == QMetaType::QVariantList)
        values = keyValues.toList();
    else if (keyValues.typeId() == QMetaType::QStringList)
        for (const QString &text : keyValues.toStringList())
            values << text;
    else
        values << keyValues;
    // Fewer values than key fields is an error, and extra values are ignored. For example, fields
    // A;B with the single value 5 throws.
    if (values.size() < int(keyFields.size()))
        throw EMemTableError(QStringLiteral("More fields than values"));
    QVariantList key;
    key.reserve(m_fields.size());
    for (int f = 0; f < m_fields.size(); ++f)
        key << QVariant();
    for (size_t i = 0; i < keyFields.size(); ++i) {
        const int f = keyFields[i];
        // Each value is converted to its field's stored form, with empty text or numbers as null,
        // so comparisons meet the same form the records hold.
        key[f] = ZkStoredValue(m_fields.at(f), values.at(qsizetype(i)), true);
    }
    return key;
}

namespace {

void checkDimensions(const QVariant &keyValues)
{
    // Only a list can nest values; a list or string list inside it is refused, so each key value
    // is a single value.
    if (keyValues.typeId() != QMetaType::QVariantList)
        return;
    for (const QVariant &value : keyValues.toList()) {
        if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
            throw EMemTableError(QStringLiteral("Values variant array has invalid dimension count"));
    }
}

} // namespace

int TZKCustomMemTable::findKey(
    const std::vector<int> &keyFields, const QVariantList &key, bool ci, bool partial, bool visibleOnly)
{
    const TZkIndex &index = *m_current;
    // With visibleOnly and an active filter, a position counts only if the filter maps it to a row
    // (rowOfPosition >= 0).
    auto acceptable = [&](int position) {
        return !visibleOnly || !filterActive() || rowOfPosition(position) >= 0;
    };
    // The current index serves a search on its own fields with its own
    // case rule; any other search scans the current order.
    if (!index.rowOrder && index.fields == keyFields && index.caseInsensitive == ci) {
        // Starting at the position findExact returns, the loop walks through equal entries, so a
        // match hidden by the filter gives way to a later visible one. It stops at the first
        // unequal entry.
        for (int at = index.findExact(key, ci, partial); at >= 0 && at < index.count(); ++at) {
            if (index.compareValues(key, index.order[size_t(at)]->values, ci, partial) != 0)
                break;
            if (acceptable(at))
                return at;
        }
        return -1;
    }
    // The probe holds no entries; it only supplies the key fields and their types for
    // compareValues.
    TZkIndex probe;
    probe.fields = keyFields;
    for (int f : keyFields)
        probe.types.push_back(m_fields.at(f).type);
    // A linear scan in the current order returns the first match, so among equal keys the earliest
    // in that order wins.
    for (int at = 0; at < index.count(); ++at) {
        if (probe.compareValues(key, index.order[size_t(at)]->values, ci, partial) == 0 && acceptable(at))
            return at;
    }
    return -1;
}

bool TZKCustomMemTable::Locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options)
{
    // The shape check comes before post, so a malformed value list fails without posting the
    // pending edit.
    checkDimensions(keyValues);
    post();
    const std::vector<int> fields = fieldList(keyFields);
    if (fields.empty())
        throw EMemTableError(QStringLiteral("There must be at least one field"));
    const QVariantList key = keyRecord(fields, keyValues);
    // BeforeScroll runs even when nothing is found; the cursor then stays put and AfterScroll is
    // not called.
    if (BeforeScroll)
        BeforeScroll(*this);
    // Locate searches only visible records, with the case and partial rules from the options.
    const int at = findKey(fields, key, options.testFlag(CaseInsensitive), options.testFlag(PartialKey), true);
    if (at < 0)
        return false;
    m_cursor = at;
    if (!controlsDisabled())
        Q_EMIT currentChanged(recNo());
    if (AfterScroll)
        AfterScroll(*this);
    return true;
}

bool TZKCustomMemTable::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    return Locate(field, value, options);
}

QVariant TZKCustomMemTable::Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields)
{
    checkDimensions(keyValues);
    post();
    const std::vector<int> fields = fieldList(keyFields);
    if (fields.empty())
        throw EMemTableError(QStringLiteral("There must be at least one field"));
    const QVariantList key = keyRecord(fields, keyValues);
    // Lookup is case-sensitive and exact, and it ignores the filter.
    const int at = findKey(fields, key, false, false, false);
    if (at < 0)
        return {};
    QVariantList values = m_current->order[size_t(at)]->values;
    // calculate fills computed fields in this copy of the values; the stored record keeps its own
    // values.
    calculate(values);
    QVariantList result;
    for (const QString &name : resultFields.split(u';', Qt::SkipEmptyParts)) {
        const int f = requireField(name.trimmed());
        // Currency and BCD values come back as doubles through ZkPublicValue.
        result << ZkPublicValue(m_fields.at(f), values.at(f));
    }
    // One result field gives its value alone and several give a list; no match gives an invalid
    // QVariant.
    return result.size() == 1 ? result.first() : QVariant(result);
}
