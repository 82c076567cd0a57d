#pragma once
#include "Field.h"
#include "RowStore.h"

#include <QObject>
#include <QVariant>
#include <vector>

namespace data {

// A set of rows with a cursor, as the windows use it: fields with their types
// and lengths, a current row, browse/edit/insert states, post and cancel,
// delete, case-insensitive and partial locate, a client-side sort, and
// bookmarks that are record ids and so survive a sort or a requery.
//
// Rows live in memory (RowStore); a derived class decides where they come
// from and where posted changes go (writeInsert/writeUpdate/writeDelete).
// A write that fails raises its error and leaves the row in edit or insert
// state with the typed values, so the caller can roll back and retry.
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum LocateOption { NoLocateOption = 0, CaseInsensitive = 1, PartialKey = 2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    explicit DataSet(QObject *parent = nullptr);

    State state() const { return m_state; }
    bool isActive() const { return m_state != State::Inactive; }

    const QList<Field> &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const { return indexOfField(m_fields, name); }
    // The index of a field that must exist; raises DataSetError otherwise.
    int requireField(const QString &name) const;

    int recordCount() const { return int(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }
    // Position of the current row in the present order; -1 when there is none.
    int recNo() const { return m_row; }
    bool eof() const { return m_row < 0 || m_row >= recordCount() - 1; }
    void first();
    void last();
    void next();
    void prior();
    // Makes a row current; false when there is no such row.
    bool moveTo(int row);

    // The record id of the current row (the table's Id where there is one).
    qint64 bookmark() const;
    bool gotoBookmark(qint64 id);
    qint64 recordIdAt(int row) const { return m_ids[size_t(m_order[size_t(row)])]; }
    // The row position of a record id; -1 when it is not in the set.
    int rowOfBookmark(qint64 id) const;

    // Values of the current row; null when there is none.
    QVariant value(int field) const;
    QVariant value(const QString &name) const { return value(requireField(name)); }
    QVariant valueAt(int row, int field) const;
    // Exact money of a Currency field, in ten-thousandths.
    qint64 moneyAt(int row, int field) const;

    // Changes a value of the current row; needs edit or insert state.
    void setValue(int field, const QVariant &value);
    void setValue(const QString &name, const QVariant &value) { setValue(requireField(name), value); }

    void edit();
    // A new row after the current one / at the end, in insert state.
    void insert();
    void append();
    void post();
    void cancel();
    // Deletes the current row (written at once); the next row becomes current.
    void deleteRecord();

    // Moves to the first row whose field matches; false (cursor unchanged) when none does.
    bool locate(const QString &field, const QVariant &value, LocateOptions options = NoLocateOption);
    // Orders the rows by one field; a stable sort, nulls first.
    void sort(const QString &field, Qt::SortOrder order = Qt::AscendingOrder);
    const QString &sortField() const { return m_sortField; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // Sum of a numeric field over all rows (money summed exactly).
    double sum(int field) const;
    // Exact sum of a Currency field over all rows, in ten-thousandths.
    qint64 sumMoney(int field) const;

    // While disabled, views are not told of each change; enabling tells them once.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

Q_SIGNALS:
    void aboutToReset();
    void reset();
    void rowChanged(int row);
    void aboutToInsertRow(int row);
    void rowInserted(int row);
    void aboutToRemoveRow(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void stateChanged();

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
    virtual void writeUpdate(int slot, const QVariantList &before) { Q_UNUSED(slot) Q_UNUSED(before) }
    virtual void writeDelete(int slot) { Q_UNUSED(slot) }

private:
    void setState(State state);
    void requireBrowse(const char *operation) const;
    void applySort();
    // A new, empty row at that position, made current in insert state.
    void insertRowAt(int row);
    // Takes the current row out, back in browse state; the next row becomes current.
    void removeCurrentRow();
    void notifyCurrent();
    int slotOfCurrent() const { return m_order[size_t(m_row)]; }

    QList<Field> m_fields;
    RowStore m_store;
    std::vector<int> m_order;  // slots in their present order
    std::vector<qint64> m_ids; // record id per slot
    int m_row = -1;
    State m_state = State::Inactive;
    QVariantList m_before; // the row's values when editing began
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_disabled = 0;
    qint64 m_nextTemporaryId = -1;
};

// A misuse of a data set (an unknown field, a write outside edit state).
class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString &text)
        : std::runtime_error(text.toStdString())
    {
    }
};

} // namespace data

Q_DECLARE_OPERATORS_FOR_FLAGS(data::DataSet::LocateOptions)
