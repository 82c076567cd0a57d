#pragma once
#include "CursorDataSet.h"
#include "KeyList.h"
#include "RowCache.h"
#include "SortPlanner.h"
#include "db/Condition.h"
#include "db/KeyReader.h"

#include <QHash>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
class RowReader;
} // namespace db

namespace data {

// A data set over one query of the library database that stays small at any
// size of result. When the query returns its key column (Id by default) the
// set reads only the keys of the whole result, in the engine's order, and
// fetches the rows that are looked at in batches, keeping a bounded number
// of them; sorts, locates, the count and sums are done by the engine over
// the same query. A key whose row has gone (deleted at another desk) shows
// as an empty row and is skipped by first/next/prior/last.
//
// The first batch of keys is read at once, so a large result shows its
// first rows without waiting; the rest are read in the background by the
// connection's read service (db::KeyReader) and added at the end as they
// arrive (rowsRead() grows until readFinished()). With them the reader runs one
// aggregate over the query: the count and the sums of the totalled fields,
// known (totalsRead()) long before every key is. What needs every key (a
// move or locate beyond the keys read, an insert, a refresh that places or
// moves a row, recordCount()) waits for the rest; an edit or a delete of a
// row read does not. A sort reads its first rows the same way and keeps the
// current record only when they hold it; else the first row becomes
// current; the totals stay, as the query is the same. A requery, sort or
// close drops a read under way.
//
// A read that cannot start or go on for now (the server full, the file
// held by another program) is tried again in the background; one that
// fails on the way (the server lost) ends with the keys read, and its
// reason is shown once. Either way the set never passes what it read for
// the whole result: knownCount() has no count and totalsKnown() is false
// (readStalled()), and what needs every key raises db::DbError with the
// reason instead of waiting. The next such action after a failed read
// reads on from where it was.
//
// A query without the key column is read whole and sorted in memory.
//
// Sorting by text ignores the case of Latin letters and is otherwise by code
// point, nulls first, the key breaking ties: the same on both engines.
class PagedDataSet : public CursorDataSet {
    Q_OBJECT
public:
    explicit PagedDataSet(const db::Connection &connection, QObject *parent = nullptr);
    ~PagedDataSet() override;

    void setSql(const QString &sql, const QVariantList &binds = {});
    // The table that posted rows are written to; the query must return its Id.
    void setUpdateTable(const QString &table);
    // The column that identifies a row of the result; "Id" unless set.
    void setKeyField(const QString &name);
    // A calculated field that reads as each row's position in the present
    // order, 1 for the first row (a rank); the query returns a placeholder
    // column of that name. It is worked out from the row number alone, so
    // showing it reads no row the view does not show. Sorting by it keeps
    // the present order.
    void setRowNumberField(const QString &name);
    // The type of a computed column (a count, a sum) whose type the engine
    // does not tell before it has returned a row; it decides how the column
    // is shown and sorted.
    void setFieldType(const QString &name, FieldType type);

    // Statements whose keys, one after another, are the query's keys in the
    // query's own order: for a query that the engine can order only by
    // sorting every row (a ranking), where each part comes in order from an
    // index or from few rows. The rest of the keys are read from them while
    // the set has no sort of its own; the first rows still come from the query.
    // Given after setSql, which drops them.
    void setOrderedKeyParts(QList<db::Condition> parts);

    using JoinedColumn = data::JoinedColumn;
    // Sorting by the field then walks that table in the sort's order and
    // takes the query's rows of each of its rows (JoinedSort), so that the
    // first rows show without every row of the query being sorted first.
    // Rows whose code the table lacks come first; once the key reader has
    // found there are none, a sort's first rows come from the walk alone (at
    // once where the list's rows are the table's own). A list of fewer rows
    // than setFewestRowsWalked gives is sorted by the engine instead: a walk
    // would go through the whole table looking for them (a reader's twenty
    // loans among two million), where the engine sorts them at once.
    void setJoinedColumn(const QString &field, const JoinedColumn &joined);
    static constexpr int kFewestRowsWalked = SortPlanner::kFewestRowsWalked; // unless set
    void setFewestRowsWalked(int rows) { m_planner.setFewestRowsWalked(rows); }

    // A statement giving the query's rows more cheaply to count (the loan
    // table, where the query's view also joins each loan's copy and reader):
    // the count runs over it when no sum is asked with it. Given after
    // setSql, which drops it.
    void setCountSource(const db::Condition &rows);
    // The query's rows as rows of one table (a loan view's, when its
    // condition names only the loan's own columns): counted there, as by
    // setCountSource, and walked there with the condition when a sort walks
    // one of that table's own indexes (JoinedColumn::listsOwnRows). Given
    // after setSql, which drops it.
    void setTableRows(const db::TableRows &rows);
    // A field whose sum is shown: it is added up with the count as soon as
    // the first rows are shown, as money (sumMoney) when asked or when it is
    // a Currency field, else as a number (sum). Given before open.
    void addTotalField(const QString &name, bool asMoney = false);

    // Runs the query; raises db::DbError when it fails (the set then stays closed).
    void open();
    void close();
    // Runs the query again, keeping the sort and, where it is still there,
    // the current record.
    void requery();
    // Runs the query again, keeping the sort, and makes the record of that
    // key current without waiting for the rest of the keys: at once when
    // the first rows hold it, else when its key arrives (the first row is
    // current until then). The wait ends with any other move of the
    // cursor, an edit or insert, a sort, another query, or the read's end
    // without the key.
    void requeryAt(qint64 key);
    // A record is to become current when its key arrives (requeryAt).
    bool isLocatePending() const { return m_locateOnArrival.has_value(); }
    // Reads one record again by its key after it was written elsewhere (a
    // record dialog): a new record is placed where the present order puts
    // it, a changed one moves there, a deleted one goes; sums follow. A
    // record that no longer matches the query stays until the next requery.
    void refreshRecord(qint64 id);
    // The statement without its closing ORDER BY, when one ends it and no
    // LIMIT or OFFSET depends on it: the same rows in no particular order.
    // Sums, locates, reads by key and the set's own sorts run over it, so
    // that the engine can fold it into the outer statement instead of
    // copying every row in the statement's order first.
    static QString withoutClosingOrder(const QString &sql);
    // Whether rows are read on demand (the query returns its key).
    bool isPaged() const { return m_keyField >= 0; }

    const QList<Field> &fields() const override { return m_fields; }
    int recordCount() const override;
    int rowsRead() const override { return m_keyList.size(); }
    bool isReading() const override { return m_keyList.isReading(); }
    bool totalsKnown() const override { return shownTotals().sums; }
    // How far the read of the keys has come.
    ReadState readState() const { return m_keyList.state(); }
    // What the list may show of its count and sums now.
    ShownTotals shownTotals() const { return m_keyList.shownTotals(); }
    // The number of records as far as it is known without waiting: every
    // key's count once they are read, before that the engine's count.
    std::optional<int> knownCount() const { return m_keyList.knownCount(); }
    // The read of the rest cannot go on for now, or ended short: the rows
    // read are not the whole result.
    bool isReadStalled() const
    {
        return m_keyList.state() == ReadState::Stalled || m_keyList.state() == ReadState::Cut;
    }

    qint64 recordIdAt(int row) const override;
    int rowOfBookmark(qint64 id) const override;

    QVariant valueAt(int row, int field) const override;
    qint64 moneyAt(int row, int field) const override;

    using DataSet::setValue;
    void setValue(int field, const QVariant &value) override;

    // A move of the cursor ends the wait of requeryAt.
    bool moveTo(int row) override;
    bool locate(const QString &field, const QVariant &value, LocateOptions options = NoLocateOption) override;
    void sort(const QString &field, Qt::SortOrder order = Qt::AscendingOrder) override;
    double sum(int field) const override;
    qint64 sumMoney(int field) const override;

protected:
    bool isPresent(int row) const override;
    void finishRead() override;
    void beginEdit() override;
    void placeNewRow(int row) override;
    void writeRow() override;
    void discardChanges() override;
    void deleteCurrentRecord() override;
    void takeRow(int row) override { m_keyList.erase(row); }

private:
    // Opens the query; the record kept is found among every key when asked
    // to wait for them, else among the first rows or when its key arrives.
    void load(std::optional<qint64> keepRecord, bool waitForKept = true);
    // The rest of load, from the result's shape on; the count was asked for
    // before it when countAsked.
    void loadShaped(std::optional<qint64> keepRecord, bool waitForKept, bool countAsked);
    // The first batch of the result in the present order, its rows held,
    // and what the key reader is to read of the rest (nothing when the
    // batch is the whole result), with the totals when asked.
    std::optional<db::ReadRequest> openKeys(std::vector<qint64> &first, bool withTotals);
    // Holds the first batch from its statement, and answers what is to be read of the rest.
    std::optional<db::ReadRequest> readFirstRows(db::RowReader &rows, std::vector<qint64> &first, bool withTotals);
    // The count and the totalled fields' sums over the query, in one statement.
    db::Condition totalsStatement();
    // The read of that statement, ahead of the keys.
    db::ReadRequest totalsRequest();
    // Takes these first keys; the key reader reads the rest, if any.
    void beginReading(std::vector<qint64> first, std::optional<db::ReadRequest> rest);
    // Reads the rest again after a read was cut short, leaving out the keys held.
    void readOnAfterCut();
    int indexOfKey(qint64 key, size_t from = 0) const;
    // The row of a record kept across a new read of the keys while the views
    // are being reset: the keys are read to their end when it is not among
    // the first.
    int rowKeptAcrossRead(qint64 key);
    // Takes what the key reader has read so far.
    void takeArrival();
    void applyArrival(db::KeyReader::Arrival arrival, bool notify);
    void applyTotals(const QVariantList &values);
    // Waits for every key left, telling the views of the rows only when
    // asked; raises db::DbError when the read cannot go on.
    void readRemainingKeys(bool notify);
    // Adds keys read at the end, telling the views when asked; the last
    // ones end the read.
    void addKeys(std::vector<qint64> more, bool last, bool notify);
    // Makes the record waited for current when its key is among the keys
    // from that row on; stops waiting when the read is over.
    void locateArrived(int fromRow);
    void stopReading();
    // What the const questions about the whole result need first: reading
    // the rest changes how much of the result is held, not the result.
    void finishReadForQuestion() const { const_cast<PagedDataSet *>(this)->finishRead(); }
    // The present sort, as the planner plans statements under it.
    SortPlanner::Sort presentSort() const;
    void moveRow(int from, int to);
    // Where a record with these values belongs in the present sort, the rows
    // other than itself compared through the engine's order.
    int sortedPosition(qint64 id, const QVariant &sortValue) const;
    QVariant sortValueOfRow(int row) const;
    void sortInMemory();
    bool locateInMemory(int field, const QVariant &value, LocateOptions options);

    const db::Connection &m_connection;
    // The query, its statements and how it is sorted.
    SortPlanner m_planner;
    QString m_keyName = QStringLiteral("Id");
    QList<Field> m_fields;
    int m_keyField = -1;
    int m_idField = -1;
    QString m_rowNumberName;
    QHash<QString, FieldType> m_fieldTypes; // by lower-case name
    // The columns a statement last gave, as described for the table written.
    struct Described {
        QString statement;
        QString updateTable;
        QList<Field> fields;
    } m_described;
    int m_rowNumberField = -1;
    // The keys as far as read, and the read of the rest.
    KeyList m_keyList;
    std::optional<qint64> m_locateOnArrival; // the key to make current when it arrives
    QList<std::pair<QString, bool>> m_totalFields; // name, as money
    std::vector<std::pair<int, bool>> m_totalled; // the fields summed by the totals statement asked for
    // Rows written or deleted through the set, counted, and that count when
    // the totals were last asked for: totals asked before a write may or may
    // not hold it, and are not taken.
    int m_writes = 0;
    int m_writesWhenTotalsAsked = 0;
    QVariantList m_buffer; // the current row while it is edited or inserted
    QVariantList m_before;
    qint64 m_nextTemporaryId = -1;
    // The rows held and the sums; filled as rows are looked at.
    mutable RowCache m_cache;
};

} // namespace data
