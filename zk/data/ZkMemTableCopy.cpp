/*
 * Copies rows from another data set into this memory table, and adds a wrapper that does the same
 * with the table's navigation and editing handlers switched off. LoadFromDataSet matches fields by
 * name once, then appends and posts one record per source row through the table's normal append
 * path while controls are disabled. LoadFromDataSetQuiet detaches nine handlers, calls
 * LoadFromDataSet, and puts the handlers back whether or not it throws.
 */
#include "ZkMemRecordHooks.h"
#include "ZkMemTable.h"
#include "ZkMemValues.h"

int TZKCustomMemTable::LoadFromDataSet(data::DataSet *source, int limit)
{
    // Loading a table into itself is refused and returns 0, as is a null source.
    if (!source || source == this)
        return 0;
    // One entry per own field, giving the source column to copy from, or -1 for a field that is
    // not data or calculated, has an unsupported type, or is auto-increment.
    QList<int> sourceFields;
    for (const ZkMemField &field : std::as_const(m_fields)) {
        const bool copied = (field.kind == ZkFieldKind::Data || field.kind == ZkFieldKind::Calculated)
            && ZkIsSupportedType(field.type) && field.type != ZkFieldType::AutoInc;
        sourceFields << (copied ? source->fieldIndex(field.name) : -1);
    }
    int copied = 0;
    disableControls();
    try {
        for (int row = 0; row < source->recordCount(); ++row) {
            if (limit > 0 && copied > limit)
                break;
            append();
            for (int f = 0; f < m_fields.size(); ++f) {
                const int from = sourceFields.at(f);
                if (from >= 0) {
                    const ZkFieldType type = m_fields.at(f).type;
                    // A non-null Currency source value going into a Currency or BCD field is
                    // stored as an integer through moneyAt and setStoredValue. Every other case,
                    // including nulls, goes through setValue.
                    const bool money = type == ZkFieldType::Currency || type == ZkFieldType::BCD;
                    const bool sourceMoney = source->fields().at(from).type == data::FieldType::Currency;
                    if (money && sourceMoney && source->valueAt(row, from).isValid())
                        setStoredValue(f, qlonglong(source->moneyAt(row, from)));
                    else
                        setValue(f, source->valueAt(row, from));
                }
                // OnLoadField runs for every field of the row, including the ones that were
                // skipped.
                if (OnLoadField)
                    OnLoadField(*this, f, m_fields.at(f));
            }
            // Only rows that ZkPostLoadedRecord reports as posted count toward the result and the
            // limit.
            if (ZkPostLoadedRecord(*this))
                ++copied;
        }
    } catch (...) {
        // On failure the half-built record is dropped and controls are re-enabled before the
        // exception continues.
        cancel();
        enableControls();
        throw;
    }
    enableControls();
    return copied;
}

int LoadFromDataSetQuiet(TZKCustomMemTable &table, data::DataSet *source, int limit)
{
    using Handler = TZKCustomMemTable::Handler;
    Handler *handlers[] = {&table.BeforeScroll, &table.AfterScroll, &table.BeforePost, &table.AfterPost,
        &table.BeforeDelete, &table.AfterDelete, &table.BeforeEdit, &table.AfterEdit, &table.AfterInsert};
    std::vector<Handler> kept;
    for (Handler *handler : handlers)
        kept.push_back(std::exchange(*handler, Handler()));
    // Each handler is put back at the position it was taken from. restore runs on both exit paths,
    // so a throwing load still leaves the handlers attached.
    auto restore = [&] {
        for (size_t i = 0; i < kept.size(); ++i)
            *handlers[i] = std::move(kept[i]);
    };
    try {
        const int copied = table.LoadFromDataSet(source, limit);
        restore();
        return copied;
    } catch (...) {
        restore();
        throw;
    }
}
