#pragma once
#include "CursorDataSet.h"
#include "RowStore.h"

#include <optional>
#include <vector>

namespace data {

// A data set that holds all its rows in memory (RowStore) and sorts them
// itself: a stable sort, nulls first, text without regard to case. A derived
// class decides where rows come from and where posted changes go
// (writeInsert/writeUpdate/writeDelete). A write that fails raises its error
// and leaves the row in edit or insert state with the typed values, so the
// caller can roll back and retry.
class RowDataSet : public CursorDataSet {
    Q_OBJECT
public:
    explicit RowDataSet(QObject *parent = nullptr);

    const QList<Field> &fields() const override { return m_fields; }
    int recordCount() const override { return int(m_order.size()); }
    qint64 recordIdAt(int row) const override { return m_ids[size_t(m_order[size_t(row)])]; }
    int rowOfBookmark(qint64 id) const override;

    QVariant valueAt(int row, int field) const override;
    qint64 moneyAt(int row, int field) const override;

    using DataSet::setValue;
    void setValue(int field, const QVariant &value) override;

    bool locate(const QString &field, const QVariant &value, LocateOptions options = NoLocateOption) override;
    void sort(const QString &field, Qt::SortOrder order = Qt::AscendingOrder) override;
    double sum(int field) const override;
    qint64 sumMoney(int field) const override;

protected:
    // Replaces the fields and drops all rows; the set becomes active.
    void startLoading(const QList<Field> &fields);
    // Adds a row read from the source; values in field order.
    int loadRow(const QVariantList &values, qint64 recordId);
    void loadValue(int slot, int field, const QVariant &value) { m_store.setValue(slot, field, value); }
    void setRecordId(int slot, qint64 id) { m_ids[size_t(slot)] = id; }
    // Ends loading: keeps the sort, goes to the remembered record or the first row.
    void finishLoading(std::optional<qint64> keepRecord = std::nullopt);
    void makeInactive();
    const RowStore &store() const { return m_store; }

    // Where changes go. The slot holds the new values; the hooks may fill in
    // values the source gives (a new Id) with loadValue/setRecordId.
    virtual void writeInsert(int slot) { Q_UNUSED(slot) }
    virtual void writeUpdate(int slot, const QVariantList &before)
    {
        Q_UNUSED(slot)
        Q_UNUSED(before)
    }
    virtual void writeDelete(int slot) { Q_UNUSED(slot) }

    void beginEdit() override;
    void placeNewRow(int row) override;
    void writeRow() override;
    void discardChanges() override;
    void deleteCurrentRecord() override { writeDelete(slotOfCurrent()); }
    void takeRow(int row) override { m_order.erase(m_order.begin() + row); }

private:
    void applySort();
    int slotOfCurrent() const { return m_order[size_t(recNo())]; }

    QList<Field> m_fields;
    RowStore m_store;
    std::vector<int> m_order; // slots in their present order
    std::vector<qint64> m_ids; // record id per slot
    QVariantList m_before; // the row's values when editing began
    qint64 m_nextTemporaryId = -1;
};

} // namespace data
