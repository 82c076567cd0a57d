#pragma once
#include "DataSet.h"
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
class RowDataSet : public DataSet {
    Q_OBJECT
public:
    explicit RowDataSet(QObject *parent = nullptr);

    const QList<Field> &fields() const override { return m_fields; }
    int recordCount() const override { return int(m_order.size()); }
    int recNo() const override { return m_row; }
    bool eof() const override { return m_row < 0 || m_row >= recordCount() - 1; }
    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    bool moveTo(int row) override;

    qint64 bookmark() const override;
    bool gotoBookmark(qint64 id) override;
    qint64 recordIdAt(int row) const override { return m_ids[size_t(m_order[size_t(row)])]; }
    int rowOfBookmark(qint64 id) const override;

    using DataSet::value;
    QVariant value(int field) const override;
    QVariant valueAt(int row, int field) const override;
    qint64 moneyAt(int row, int field) const override;

    using DataSet::setValue;
    void setValue(int field, const QVariant &value) override;
    void edit() override;
    void insert() override;
    void append() override;
    void post() override;
    void cancel() override;
    void deleteRecord() override;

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

private:
    void applySort();
    // A new, empty row at that position, made current in insert state.
    void insertRowAt(int row);
    // Takes the current row out, back in browse state; the next row becomes current.
    void removeCurrentRow();
    void notifyCurrent();
    int slotOfCurrent() const { return m_order[size_t(m_row)]; }

    QList<Field> m_fields;
    RowStore m_store;
    std::vector<int> m_order; // slots in their present order
    std::vector<qint64> m_ids; // record id per slot
    int m_row = -1;
    QVariantList m_before; // the row's values when editing began
    qint64 m_nextTemporaryId = -1;
};

} // namespace data
