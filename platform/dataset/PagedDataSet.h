#pragma once
#include "DataSet.h"
#include "RowStore.h"

#include <QHash>
#include <vector>

namespace db {
class Connection;
}

namespace data {

// A data set over one query of the library database that stays small at any
// size of result. When the query returns its key column (Id by default) the
// set reads only the keys of the whole result, in the engine's order, and
// fetches the rows that are looked at in batches, keeping a bounded number
// of them; sorts, locates, the count and sums are done by the engine over
// the same query. A key whose row has gone (deleted at another desk) shows
// as an empty row and is skipped by first/next/prior/last.
//
// A query without the key column is read whole and sorted in memory.
//
// Sorting by text ignores the case of Latin letters and is otherwise by code
// point, nulls first, the key breaking ties: the same on both engines.
class PagedDataSet : public DataSet {
    Q_OBJECT
public:
    explicit PagedDataSet(const db::Connection &connection, QObject *parent = nullptr);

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

    // Runs the query; raises db::DbError when it fails (the set then stays closed).
    void open();
    void close();
    // Runs the query again, keeping the sort and, where it is still there,
    // the current record.
    void requery();
    // Reads one record again by its key after it was written elsewhere (a
    // record dialog): a new record is placed where the present order puts
    // it, a changed one moves there, a deleted one goes; sums follow. A
    // record that no longer matches the query stays until the next requery.
    void refreshRecord(qint64 id);
    // Whether rows are read on demand (the query returns its key).
    bool isPaged() const { return m_keyField >= 0; }

    const QList<Field> &fields() const override { return m_fields; }
    int recordCount() const override { return int(m_keys.size()); }
    int recNo() const override { return m_row; }
    bool eof() const override;
    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    bool moveTo(int row) override;

    qint64 bookmark() const override;
    bool gotoBookmark(qint64 id) override;
    qint64 recordIdAt(int row) const override { return m_keys[size_t(row)]; }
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

private:
    struct Sum {
        qint64 money = 0;
        double number = 0;
    };

    void load(std::optional<qint64> keepRecord);
    QString source() const;
    QString column(int field) const;
    QString keyColumn() const { return column(m_keyField); }
    // The keys of the whole result in the present order.
    std::vector<qint64> readKeys() const;
    QString orderBy() const;
    // The cache slot of a row, reading its batch when it is not held; -1 when its row has gone.
    int slotOfRow(int row) const;
    // Reads the rows of these keys into the cache; keys not found are marked gone.
    void fetch(const std::vector<qint64> &keys) const;
    void clearCache() const;
    QVariantList valuesOfSlot(int slot) const;
    bool editing() const { return state() == State::Edit || state() == State::Insert; }
    // The nearest row from that one in that direction whose row is still there; -1 when none.
    int presentRow(int from, int step) const;
    void notifyCurrent();
    void insertRowAt(int row);
    void removeRow(int row);
    void moveRow(int from, int to);
    // Where a record with these values belongs in the present sort, the rows
    // other than itself compared through the engine's order.
    int sortedPosition(qint64 id, const QVariant &sortValue) const;
    QVariant sortValueOfRow(int row) const;
    void adjustSums(const QVariantList &before, const QVariantList &after, int sign = 1);
    void sortInMemory();
    bool locateInMemory(int field, const QVariant &value, LocateOptions options);

    const db::Connection &m_connection;
    QString m_sql;
    QVariantList m_binds;
    QString m_updateTable;
    QString m_keyName = QStringLiteral("Id");
    QList<Field> m_fields;
    int m_keyField = -1;
    int m_idField = -1;
    QString m_rowNumberName;
    QHash<QString, FieldType> m_fieldTypes; // by lower-case name
    int m_rowNumberField = -1;
    std::vector<qint64> m_keys; // the record keys in the present order
    int m_row = -1;
    QVariantList m_buffer; // the current row while it is edited or inserted
    QVariantList m_before;
    qint64 m_nextTemporaryId = -1;

    mutable RowStore m_cache;
    mutable QHash<qint64, int> m_slots; // key -> cache slot; -1: the row has gone
    mutable QHash<int, Sum> m_sums; // field -> sum over the whole result
};

} // namespace data
