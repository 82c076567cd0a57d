#pragma once
#include "Field.h"

#include <QObject>
#include <QVariant>
#include <stdexcept>

namespace data {

// A set of rows with a cursor, as the windows, grids and exports use it:
// fields with their types and lengths, a current row, browse/edit/insert
// states, post and cancel, delete, case-insensitive and partial locate, a
// sort by one field, sums, and bookmarks that are record ids and so survive
// a sort or a requery.
//
// CursorDataSet holds the cursor moves and the edit cycle that the
// program's own sets share: RowDataSet keeps every row in memory;
// PagedDataSet keeps the keys of its result and reads the rows that are
// looked at. The in-house memory table keeps its own cursor.
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State {
        Inactive,
        Browse,
        Edit,
        Insert
    };
    enum LocateOption {
        NoLocateOption = 0,
        CaseInsensitive = 1,
        PartialKey = 2
    };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    explicit DataSet(QObject *parent = nullptr);

    State state() const { return m_state; }
    bool isActive() const { return m_state != State::Inactive; }

    virtual const QList<Field> &fields() const = 0;
    int fieldIndex(const QString &name) const { return indexOfField(fields(), name); }
    // The index of a field that must exist; raises DataSetError otherwise.
    int requireField(const QString &name) const;

    // Every row of the result; a set still reading a large result reads the rest first.
    virtual int recordCount() const = 0;
    // The rows read so far, the first ones of the result in order: all of
    // them unless the set is still reading. Views show these.
    virtual int rowsRead() const { return recordCount(); }
    bool isEmpty() const { return rowsRead() == 0 && recordCount() == 0; }
    // Whether a large result is still being read after its first rows.
    virtual bool isReading() const { return false; }
    // Whether the count and sums over the whole result are known without
    // waiting for the rest of a result being read (totalsRead()).
    virtual bool totalsKnown() const { return !isReading(); }
    // Position of the current row in the present order; -1 when there is none.
    virtual int recNo() const = 0;
    // True on the last row (or with no row): a walk ends after this row.
    virtual bool eof() const = 0;
    virtual void first() = 0;
    virtual void last() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    // Makes a row current; false when there is no such row.
    virtual bool moveTo(int row) = 0;

    // The record id of the current row (the table's Id where there is one).
    virtual qint64 bookmark() const = 0;
    virtual bool gotoBookmark(qint64 id) = 0;
    virtual qint64 recordIdAt(int row) const = 0;
    // The row position of a record id; -1 when it is not in the set.
    virtual int rowOfBookmark(qint64 id) const = 0;

    // Values of the current row; null when there is none.
    virtual QVariant value(int field) const = 0;
    QVariant value(const QString &name) const { return value(requireField(name)); }
    virtual QVariant valueAt(int row, int field) const = 0;
    // Exact money of a Currency field, in ten-thousandths.
    virtual qint64 moneyAt(int row, int field) const = 0;

    // Changes a value of the current row; needs edit or insert state.
    virtual void setValue(int field, const QVariant &value) = 0;
    void setValue(const QString &name, const QVariant &value) { setValue(requireField(name), value); }

    virtual void edit() = 0;
    // A new row after the current one / at the end, in insert state.
    virtual void insert() = 0;
    virtual void append() = 0;
    // Writes the edited or inserted row; a write that fails raises its error
    // and leaves the row in edit or insert state with the typed values.
    virtual void post() = 0;
    virtual void cancel() = 0;
    // Deletes the current row (written at once); the next row becomes current.
    virtual void deleteRecord() = 0;

    // Moves to the first row whose field matches; false (cursor unchanged) when none does.
    virtual bool locate(const QString &field, const QVariant &value, LocateOptions options = NoLocateOption) = 0;
    // Orders the rows by one field, nulls first.
    virtual void sort(const QString &field, Qt::SortOrder order = Qt::AscendingOrder) = 0;
    const QString &sortField() const { return m_sortField; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // Sum of a numeric field over all rows (money summed exactly).
    virtual double sum(int field) const = 0;
    // Exact sum of a Currency field over all rows, in ten-thousandths.
    virtual qint64 sumMoney(int field) const = 0;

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
    // Rows read after the first ones are added at the end.
    void aboutToAppendRows(int first, int last);
    void rowsAppended(int first, int last);
    // A set that was still reading has read every row.
    void readFinished();
    // The count and sums of a set still reading are known.
    void totalsRead();
    // The read of a set cannot go on for now, ended before every row, or
    // goes on again: its count may not be final.
    void readStalled();

protected:
    void setState(State state);
    // A new state without telling the views (they are told by a reset).
    void setStateSilently(State state) { m_state = state; }
    void setSortOrder(const QString &field, Qt::SortOrder order)
    {
        m_sortField = field;
        m_sortOrder = order;
    }
    void requireBrowse(const char *operation) const;
    bool editing() const { return m_state == State::Edit || m_state == State::Insert; }
    // Raises DataSetError for a change of that field outside edit or insert state.
    void requireEditing(int field) const;
private:
    State m_state = State::Inactive;
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_disabled = 0;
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
