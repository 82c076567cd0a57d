#include "PagedDataSet.h"

#include "Money.h"
#include "SchemaCatalog.h"
#include "TableWriter.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/RowReader.h"
#include "prompt/Prompter.h"

#include <QDateTime>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

namespace data {
namespace {

constexpr int kFirstRows = SortPlanner::kFirstRows;
// The tags of the one-row statements a background read runs before the keys.
constexpr int kTotalsRow = 0;
constexpr int kJoinedRowChecksRow = 1;

// A value in the form the engines order it: text with Latin letters folded
// and compared by UTF-8 bytes (code points), dates and numbers as numbers.
QVariant orderable(FieldType type, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        QByteArray bytes = value.toString().toUtf8();
        for (char &c : bytes) {
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
        return bytes;
    }
    case FieldType::Date: {
        const QDate date = value.typeId() == QMetaType::QDate
            ? value.toDate()
            : QDate::fromString(value.toString().left(10), Qt::ISODate);
        return double(date.toJulianDay());
    }
    case FieldType::DateTime: {
        const QDateTime moment = value.typeId() == QMetaType::QDateTime
            ? value.toDateTime()
            : QDateTime::fromString(value.toString().left(19), u"yyyy-MM-dd HH:mm:ss");
        return double(moment.toMSecsSinceEpoch());
    }
    case FieldType::Blob:
        return value.toByteArray();
    default:
        return value.toDouble();
    }
}

// -1, 0 or 1 for two orderable values, null first.
int compareOrderable(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.typeId() == QMetaType::QByteArray)
        return a.toByteArray() < b.toByteArray() ? -1 : (b.toByteArray() < a.toByteArray() ? 1 : 0);
    return a.toDouble() < b.toDouble() ? -1 : (a.toDouble() > b.toDouble() ? 1 : 0);
}

QString withoutTrailingSemicolon(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(u';'))
        sql = sql.chopped(1).trimmed();
    return sql;
}

} // namespace

PagedDataSet::PagedDataSet(const db::Connection &connection, QObject *parent)
    : CursorDataSet(parent)
    , m_connection(connection)
    , m_planner(connection)
    , m_keyList(connection)
    , m_cache(connection,
          [this](const QString &keyTest, QVariantList &binds) { return m_planner.byKey(-1, keyTest, binds); })
{
    connect(&m_keyList.reader(), &db::KeyReader::arrived, this, &PagedDataSet::takeArrival);
}

PagedDataSet::~PagedDataSet() = default;

void PagedDataSet::setSql(const QString &sql, const QVariantList &binds)
{
    m_planner.setQuery(withoutTrailingSemicolon(sql), binds);
}

void PagedDataSet::setCountSource(const db::Condition &rows)
{
    m_planner.setCountSource(rows);
}

void PagedDataSet::setTableRows(const db::TableRows &rows)
{
    m_planner.setTableRows(rows);
}

void PagedDataSet::setUpdateTable(const QString &table)
{
    m_planner.setUpdateTable(table);
}

void PagedDataSet::setKeyField(const QString &name)
{
    m_keyName = name;
}

void PagedDataSet::setRowNumberField(const QString &name)
{
    m_rowNumberName = name;
    setFieldType(name, FieldType::Integer);
}

void PagedDataSet::setFieldType(const QString &name, FieldType type)
{
    m_fieldTypes.insert(name.toLower(), type);
}

void PagedDataSet::setOrderedKeyParts(QList<db::Condition> parts)
{
    m_planner.setOrderedKeyParts(std::move(parts));
}

void PagedDataSet::addTotalField(const QString &name, bool asMoney)
{
    for (auto &[known, money] : m_totalFields) {
        if (known.compare(name, Qt::CaseInsensitive) == 0) {
            money = money || asMoney;
            return;
        }
    }
    m_totalFields.append({name, asMoney});
}

void PagedDataSet::setJoinedColumn(const QString &field, const JoinedColumn &joined)
{
    m_planner.setJoinedColumn(field, joined);
}

QString PagedDataSet::withoutClosingOrder(const QString &sql)
{
    return SortPlanner::withoutClosingOrder(sql);
}

void PagedDataSet::open()
{
    load(std::nullopt);
}

void PagedDataSet::requery()
{
    load(isActive() && recNo() >= 0 ? std::optional<qint64>(bookmark()) : std::nullopt);
}

void PagedDataSet::requeryAt(qint64 key)
{
    load(key, false);
}

bool PagedDataSet::moveTo(int row)
{
    m_locateOnArrival.reset();
    return CursorDataSet::moveTo(row);
}

void PagedDataSet::close()
{
    stopReading();
    if (!controlsDisabled())
        Q_EMIT aboutToReset();
    m_fields.clear();
    m_keyList.clearKeys();
    m_keyList.forgetCount();
    m_keyField = m_idField = m_rowNumberField = -1;
    m_planner.setShape(m_fields, m_keyField);
    m_buffer.clear();
    m_before.clear();
    setRow(-1);
    m_cache.reset(m_fields, m_keyField);
    setStateSilently(State::Inactive);
    if (!controlsDisabled()) {
        Q_EMIT reset();
        Q_EMIT stateChanged();
    }
}

void PagedDataSet::load(std::optional<qint64> keepRecord, bool waitForKept)
{
    m_planner.open();

    // A count alone needs nothing of the result's shape: asked for at once,
    // it runs beside the preparation of the first rows instead of after it
    // (sums wait for the shape, which tells which of their fields hold
    // numbers). A list still reading keeps its read until the new one opens.
    const bool countAsked = m_totalFields.isEmpty() && !m_keyList.isReading();
    if (countAsked)
        m_keyList.askAhead(totalsRequest());
    try {
        loadShaped(keepRecord, waitForKept, countAsked);
    } catch (...) {
        if (countAsked && !m_keyList.isReading())
            m_keyList.withdraw();
        throw;
    }
}

db::ReadRequest PagedDataSet::totalsRequest()
{
    // More requests follow: the keys after the first rows.
    return {.rows = {{kTotalsRow, totalsStatement()}}, .endsRead = false};
}

void PagedDataSet::loadShaped(std::optional<qint64> keepRecord, bool waitForKept, bool countAsked)
{
    // The shape of the result first. Without a sort of the set's own the
    // statement of the first rows needs nothing of it: on SQLite the shape
    // is then read from that statement, prepared once instead of twice (a
    // search's statement takes longer to prepare than its first rows to read).
    // A statement read before has the same columns: a list read again (a
    // click, a search for other text) keeps the fields it described, as
    // describing a row of thirty columns takes longer than reading fifty rows.
    auto described = [&](const QString &statement) {
        return statement == m_described.statement && m_planner.updateTable() == m_described.updateTable;
    };
    const bool sqlite = m_connection.dialect().engine() == db::Engine::Sqlite;
    std::unique_ptr<db::RowReader> firstRows;
    std::unique_ptr<db::RowReader> shapeOnly;
    QString shapeStatement;
    if (sqlite && sortField().isEmpty()) {
        QVariantList binds;
        shapeStatement = m_planner.firstRowsStatement(presentSort(), binds);
        firstRows = std::make_unique<db::RowReader>(m_connection, shapeStatement, binds);
    } else {
        shapeStatement = QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(m_planner.source());
        // The statement also fails, before the list is touched, where the
        // server is lost or the file closed: only an open file spares it
        // once its shape is known.
        if (!sqlite || !described(shapeStatement) || !m_connection.isConnected())
            shapeOnly = std::make_unique<db::RowReader>(m_connection, shapeStatement, m_planner.binds());
    }
    if (!described(shapeStatement)) {
        const QSqlRecord shape = (firstRows ? firstRows : shapeOnly)->record();
        m_described.fields.clear();
        for (int i = 0; i < shape.count(); ++i)
            m_described.fields << SchemaCatalog::describeColumn(shape.field(i), m_planner.updateTable());
        m_described.statement = shapeStatement;
        m_described.updateTable = m_planner.updateTable();
    }
    shapeOnly.reset();
    QList<Field> fields = m_described.fields;
    for (qsizetype i = 0; i < fields.size() && !m_fieldTypes.isEmpty(); ++i) {
        const auto type = m_fieldTypes.constFind(fields.at(i).name.toLower());
        if (type != m_fieldTypes.cend())
            fields[i].type = *type;
    }
    const int keyField = indexOfField(fields, m_keyName);
    const int idField = m_planner.updateTable().isEmpty() ? -1 : indexOfField(fields, QStringLiteral("Id"));

    std::vector<qint64> keys;
    RowStore whole;
    if (keyField < 0) {
        // No key: the rows themselves are the only way back to them.
        firstRows.reset();
        whole.reset(fields);
        db::RowReader rows(m_connection, m_planner.sql(), m_planner.binds());
        while (rows.next()) {
            const int slot = whole.appendSlot();
            for (int f = 0; f < fields.size(); ++f)
                whole.setCell(slot, f, rows.cell(f));
            keys.push_back(slot + 1);
        }
    }

    stopReading();
    if (!controlsDisabled())
        Q_EMIT aboutToReset();
    m_fields = fields;
    m_keyField = keyField;
    m_rowNumberField = m_rowNumberName.isEmpty() ? -1 : indexOfField(fields, m_rowNumberName);
    m_idField = idField;
    m_buffer.clear();
    m_before.clear();
    setRow(-1);
    m_cache.reset(m_fields, m_keyField);
    m_keyList.forgetCount();
    m_planner.setShape(m_fields, m_keyField);
    if (fieldIndex(sortField()) < 0)
        setSortOrder({}, Qt::AscendingOrder);
    if (keyField < 0) {
        if (countAsked)
            m_keyList.withdraw();
        m_keyList.takeWhole(m_cache.takeWhole(std::move(whole)));
        sortInMemory();
    } else {
        try {
            // The count and the sums are worked out while the first rows are read.
            if (!countAsked)
                m_keyList.askAhead(totalsRequest());
            m_keyList.beginRead();
            std::vector<qint64> first;
            std::optional<db::ReadRequest> rest
                = firstRows ? readFirstRows(*firstRows, first, false) : openKeys(first, false);
            m_keyList.takeFirst(first);
            m_planner.forgetJoinedRowChecks();
            if (rest) {
                if (db::Condition checks = m_planner.joinedRowChecks(); !checks.sql.isEmpty())
                    rest->rows.append({kJoinedRowChecksRow, std::move(checks)});
                m_keyList.readRest(std::move(*rest));
            } else {
                // The first rows are all of them: the count and sums come
                // from them, and the totals statement is withdrawn.
                stopReading();
            }
        } catch (...) {
            m_keyList.clearKeys();
            setStateSilently(State::Browse);
            close();
            throw;
        }
    }
    int kept = -1;
    if (keepRecord && waitForKept) {
        kept = rowKeptAcrossRead(*keepRecord);
    } else if (keepRecord) {
        kept = indexOfKey(*keepRecord);
        if (kept < 0 && m_keyList.isReading())
            m_locateOnArrival = keepRecord;
    }
    becomeOpen(kept >= 0 ? kept : presentRow(0, 1));
}

SortPlanner::Sort PagedDataSet::presentSort() const
{
    return {.field = sortField(),
        .fieldIndex = fieldIndex(sortField()),
        .descending = sortOrder() == Qt::DescendingOrder,
        .rowCount = m_keyList.knownRowCount(),
        .fewRowsReadWhole = !m_keyList.isReading() && m_keyList.size() < kFirstRows};
}

std::optional<db::ReadRequest> PagedDataSet::openKeys(std::vector<qint64> &first, bool withTotals)
{
    QVariantList binds;
    const QString statement = m_planner.firstRowsStatement(presentSort(), binds);
    db::RowReader rows(m_connection, statement, binds);
    return readFirstRows(rows, first, withTotals);
}

std::optional<db::ReadRequest> PagedDataSet::readFirstRows(
    db::RowReader &rows, std::vector<qint64> &first, bool withTotals)
{
    // The rows a view shows first come whole from one statement: the engine
    // stops at the batch instead of working through the result twice, once
    // for the keys and once for the rows of those keys.
    m_cache.makeRoom(kFirstRows);
    while (rows.next())
        first.push_back(m_cache.hold(rows));
    if (first.size() < size_t(kFirstRows))
        return std::nullopt;
    db::ReadRequest rest;
    rest.keysHeld = first;
    if (withTotals)
        rest.rows = {{kTotalsRow, totalsStatement()}};
    rest.keys = m_planner.keyStatements(presentSort());
    return rest;
}

db::Condition PagedDataSet::totalsStatement()
{
    m_writesWhenTotalsAsked = m_writes;
    m_totalled.clear();
    for (const auto &[name, asMoney] : std::as_const(m_totalFields)) {
        const int f = fieldIndex(name);
        if (f >= 0 && isNumeric(m_fields.at(f).type))
            m_totalled.emplace_back(f, asMoney || m_fields.at(f).type == FieldType::Currency);
    }
    return m_planner.totalsStatement(m_totalled);
}

void PagedDataSet::beginReading(std::vector<qint64> first, std::optional<db::ReadRequest> rest)
{
    stopReading();
    m_keyList.restart(first, std::move(rest));
}

void PagedDataSet::readOnAfterCut()
{
    const bool readsOn = m_keyList.readOn([this] { return db::OneRowStatement{kTotalsRow, totalsStatement()}; });
    if (readsOn && !controlsDisabled())
        Q_EMIT readStalled();
}

int PagedDataSet::indexOfKey(qint64 key, size_t from) const
{
    return m_keyList.indexOf(key, from);
}

int PagedDataSet::rowKeptAcrossRead(qint64 key)
{
    int row = indexOfKey(key);
    if (row < 0 && isReading()) {
        const size_t searched = m_keyList.keys().size();
        try {
            readRemainingKeys(false);
        } catch (const db::DbError &) {
            // The read cannot go on for now: the record is not kept, and
            // the list shows that its count is not final.
            return -1;
        }
        row = indexOfKey(key, searched);
    }
    return row;
}

void PagedDataSet::stopReading()
{
    m_keyList.stop();
    m_locateOnArrival.reset();
}

void PagedDataSet::takeArrival()
{
    if (!m_keyList.isReading())
        return;
    applyArrival(m_keyList.takeArrival(), true);
    if (const std::optional<db::DbError> failure = m_keyList.failureToTell())
        prompt::error(failure->engineText());
}

void PagedDataSet::applyArrival(db::KeyReader::Arrival arrival, bool notify)
{
    for (const auto &[tag, values] : std::as_const(arrival.rows)) {
        if (tag == kTotalsRow)
            applyTotals(values);
        else if (tag == kJoinedRowChecksRow)
            m_planner.takeJoinedRowChecks(values);
    }
    const bool stallChanged = m_keyList.takeStall(m_keyList.readerStall());
    if (arrival.cutShort) {
        // The list ends with the keys read so far, and says that its count
        // is not final until the next action reads on.
        m_keyList.cut(arrival.failure);
        if (!arrival.keys.empty())
            addKeys(std::move(arrival.keys), false, notify);
        if (!controlsDisabled())
            Q_EMIT readStalled();
        return;
    }
    if (!arrival.keys.empty() || arrival.whole)
        addKeys(std::move(arrival.keys), arrival.whole, notify);
    if (stallChanged && !controlsDisabled())
        Q_EMIT readStalled();
}

void PagedDataSet::applyTotals(const QVariantList &values)
{
    // The engine may have added up before or after a write made since they
    // were asked: neither count nor sums are known to be right.
    if (m_writes != m_writesWhenTotalsAsked)
        return;
    m_keyList.setCount(values.value(0).toLongLong());
    for (size_t i = 0; i < m_totalled.size(); ++i) {
        const auto [f, money] = m_totalled[i];
        const QVariant sum = values.value(qsizetype(i) + 1);
        if (money)
            m_cache.setMoney(f, sum.toLongLong());
        else
            m_cache.setSum(f, sum.toDouble());
    }
    if (!controlsDisabled())
        Q_EMIT totalsRead();
}

void PagedDataSet::readRemainingKeys(bool notify)
{
    if (m_keyList.state() == ReadState::Cut)
        readOnAfterCut();
    if (!m_keyList.isReading())
        return;
    // Only the reader's worker waits on the database, and under the
    // connection's watch: this ends when every key is read, the read is cut
    // short, or a try made for this wait stalled. Short of every key, the
    // reason is raised, never a part of the list taken for the whole.
    const std::optional<db::DbError> stall = m_keyList.waitForEnd();
    applyArrival(m_keyList.takeArrival(), notify);
    if (m_keyList.state() == ReadState::Cut)
        throw m_keyList.cutReason();
    if (m_keyList.isReading() && (stall || m_keyList.stall()))
        throw stall ? *stall : *m_keyList.stall();
}

void PagedDataSet::addKeys(std::vector<qint64> more, bool last, bool notify)
{
    notify = notify && !controlsDisabled() && !more.empty();
    const int first = rowsRead();
    const int lastRow = first + int(more.size()) - 1;
    if (notify)
        Q_EMIT aboutToAppendRows(first, lastRow);
    m_keyList.append(std::move(more), last);
    if (notify)
        Q_EMIT rowsAppended(first, lastRow);
    locateArrived(first);
    if (last)
        Q_EMIT readFinished();
}

void PagedDataSet::locateArrived(int fromRow)
{
    if (!m_locateOnArrival)
        return;
    const int row = indexOfKey(*m_locateOnArrival, size_t(fromRow));
    if (row >= 0 && state() == State::Browse && !controlsDisabled()) {
        // Arrived keys go under the rows shown: the views hear of them
        // before the cursor moves there.
        moveTo(row);
    } else if (row >= 0 || !m_keyList.isReading()) {
        m_locateOnArrival.reset();
    }
}

void PagedDataSet::finishRead()
{
    readRemainingKeys(true);
}

int PagedDataSet::recordCount() const
{
    finishReadForQuestion();
    return m_keyList.size();
}

bool PagedDataSet::isPresent(int row) const
{
    return m_keyList.at(row) < 0 || m_cache.slotOfRow(m_keyList.keys(), row) >= 0;
}

qint64 PagedDataSet::recordIdAt(int row) const
{
    if (row >= rowsRead())
        finishReadForQuestion();
    return m_keyList.at(row);
}

int PagedDataSet::rowOfBookmark(qint64 id) const
{
    int row = indexOfKey(id);
    if (row < 0 && isReading()) {
        const size_t searched = m_keyList.keys().size();
        finishReadForQuestion();
        row = indexOfKey(id, searched);
    }
    return row;
}

QVariant PagedDataSet::valueAt(int row, int field) const
{
    if (field == m_rowNumberField && field >= 0)
        return row + 1;
    if (row >= rowsRead())
        finishReadForQuestion();
    if (row == recNo() && editing())
        return m_buffer.value(field);
    const int slot = m_cache.slotOfRow(m_keyList.keys(), row);
    return slot < 0 ? QVariant() : m_cache.rows().value(slot, field);
}

qint64 PagedDataSet::moneyAt(int row, int field) const
{
    if (row >= rowsRead())
        finishReadForQuestion();
    if (row == recNo() && editing())
        return money::fromVariant(m_buffer.value(field));
    const int slot = m_cache.slotOfRow(m_keyList.keys(), row);
    const RowStore &rows = m_cache.rows();
    if (slot < 0 || rows.isNull(slot, field))
        return 0;
    return m_fields.at(field).type == FieldType::Currency ? rows.integer(slot, field)
                                                          : money::fromVariant(rows.value(slot, field));
}

void PagedDataSet::setValue(int field, const QVariant &value)
{
    requireEditing(field);
    // Kept in the form the cache would give back.
    RowStore one;
    one.reset({m_fields.at(field)});
    one.setValue(one.appendSlot(), 0, value);
    m_buffer[field] = one.value(0, 0);
    if (!controlsDisabled())
        Q_EMIT rowChanged(recNo());
}

void PagedDataSet::beginEdit()
{
    m_locateOnArrival.reset();
    m_before = m_cache.values(m_cache.slotOfRow(m_keyList.keys(), recNo()));
    m_buffer = m_before;
}

void PagedDataSet::placeNewRow(int row)
{
    m_locateOnArrival.reset();
    m_keyList.insert(row, m_nextTemporaryId--);
    m_before.clear();
    m_buffer = m_cache.values(-1);
}

void PagedDataSet::writeRow()
{
    const int row = recNo();
    const TableWriter writer(m_connection, m_planner.updateTable(), m_fields, m_idField);
    ++m_writes;
    qint64 key = m_keyList.at(row);
    if (state() == State::Insert) {
        const qint64 id = writer.insert(m_buffer);
        if (m_idField >= 0)
            m_buffer[m_idField] = id;
        key = m_keyField >= 0 ? m_buffer.value(m_keyField).toLongLong() : id;
        m_keyList.replace(row, key);
        m_keyList.countChanged(+1);
    } else {
        writer.update(m_idField >= 0 ? m_buffer.value(m_idField).toLongLong() : 0, m_buffer, m_before);
    }
    // The row as the engine now has it (computed columns, joined names).
    const int held = m_cache.slotOf(key);
    const QVariantList before = held >= 0 ? m_cache.values(held) : QVariantList();
    m_cache.forget(key);
    if (m_keyField >= 0)
        m_cache.fetch({key});
    if (m_cache.slotOf(key) < 0)
        m_cache.holdValues(key, m_buffer);
    m_cache.adjustSums(before, m_cache.values(m_cache.slotOf(key)));
    m_buffer.clear();
    m_before.clear();
}

void PagedDataSet::discardChanges()
{
    m_buffer.clear();
    m_before.clear();
}

void PagedDataSet::deleteCurrentRecord()
{
    const int slot = m_cache.slotOfRow(m_keyList.keys(), recNo());
    const QVariantList before = m_cache.values(slot);
    TableWriter(m_connection, m_planner.updateTable(), m_fields, m_idField)
        .remove(m_idField >= 0 ? before.value(m_idField).toLongLong() : 0);
    ++m_writes;
    if (slot >= 0)
        m_cache.adjustSums(before, {});
    m_keyList.countChanged(-1);
    m_cache.forget(m_keyList.at(recNo()));
}

void PagedDataSet::moveRow(int from, int to)
{
    if (from == to) {
        if (!controlsDisabled())
            Q_EMIT rowChanged(to);
        return;
    }
    const qint64 key = m_keyList.at(from);
    const qint64 current = bookmark();
    if (!controlsDisabled())
        Q_EMIT aboutToRemoveRow(from);
    m_keyList.erase(from);
    if (!controlsDisabled()) {
        Q_EMIT rowRemoved(from);
        Q_EMIT aboutToInsertRow(to);
    }
    m_keyList.insert(to, key);
    setRow(current == key ? to : rowOfBookmark(current));
    if (!controlsDisabled())
        Q_EMIT rowInserted(to);
    notifyCurrent();
}

QVariant PagedDataSet::sortValueOfRow(int row) const
{
    const int f = fieldIndex(sortField());
    const qint64 key = m_keyList.at(row);
    const int held = m_cache.slotOf(key);
    if (held >= 0)
        return orderable(m_fields.at(f).type, m_cache.rows().value(held, f));
    // One value read on its own: a search probes a few rows far apart.
    QVariantList binds;
    const QString statement = m_planner.byKey(f, QStringLiteral("= ?"), binds);
    return orderable(m_fields.at(f).type, m_connection.scalar(statement, binds + QVariantList{key}));
}

int PagedDataSet::sortedPosition(qint64 id, const QVariant &sortValue) const
{
    // The first row that comes after the record; the record's own row is
    // skipped over.
    const bool descending = sortOrder() == Qt::DescendingOrder;
    auto after = [&](int row) {
        const qint64 key = m_keyList.at(row);
        int c = compareOrderable(sortValueOfRow(row), sortValue);
        if (c == 0)
            c = key < id ? -1 : (key > id ? 1 : 0);
        return descending ? c < 0 : c > 0;
    };
    int low = 0;
    int high = rowsRead();
    while (low < high) {
        int middle = (low + high) / 2;
        if (m_keyList.at(middle) == id || m_keyList.at(middle) < 0) {
            // Step off the record itself (and unsaved rows) to a neighbour.
            if (middle + 1 < high)
                ++middle;
            else if (middle > low)
                --middle;
            else
                break;
        }
        if (after(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void PagedDataSet::refreshRecord(qint64 id)
{
    if (!isActive())
        return;
    post();
    if (m_keyField < 0) {
        requery();
        gotoBookmark(id);
        return;
    }
    // A record not among the keys read waits for the rest of them.
    const bool keyHeld = indexOfKey(id) >= 0;
    int row = rowOfBookmark(id);
    const int held = m_cache.slotOf(id);
    const QVariantList before = held >= 0 ? m_cache.values(held) : QVariantList();
    m_cache.forget(id);
    m_cache.fetch({id});
    const int slot = m_cache.slotOf(id);
    if (slot < 0) {
        if (row < 0)
            return;
        const QString &table = m_planner.updateTable();
        const bool stillInTable = table.isEmpty()
            || m_connection.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE Id = ?").arg(table), {id}).isValid();
        if (stillInTable && held >= 0) {
            // No longer matching the query: shown as it was until the next requery.
            m_cache.holdValues(id, before);
            return;
        }
        if (held >= 0)
            m_cache.adjustSums(before, {});
        else
            m_cache.forgetSums();
        m_keyList.countChanged(-1);
        removeRow(row);
        return;
    }
    const QVariantList after = m_cache.values(slot);
    if (row >= 0 && held < 0)
        m_cache.forgetSums(); // the old values are unknown: sums are read again
    else
        m_cache.adjustSums(before, after);
    // A walk's ties fall to another table's rows: only the engine can
    // place a row in it.
    const int f = m_planner.joinedSort(presentSort()) ? -1 : fieldIndex(sortField());
    if (f >= 0) {
        // Rows are placed and moved among all of them. The keys read now
        // (after a read cut short) may hold the record.
        finishRead();
        row = rowOfBookmark(id);
        int to = sortedPosition(id, orderable(m_fields.at(f).type, after.value(f)));
        if (row < 0) {
            if (!controlsDisabled())
                Q_EMIT aboutToInsertRow(to);
            m_keyList.insert(to, id);
            m_keyList.countChanged(+1);
            if (recNo() >= to)
                setRow(recNo() + 1);
            if (!controlsDisabled())
                Q_EMIT rowInserted(to);
        } else {
            if (to > row)
                --to; // counted with the record's old row still before it
            moveRow(row, to);
        }
        return;
    }
    if (keyHeld) {
        if (!controlsDisabled())
            Q_EMIT rowChanged(row);
        return;
    }
    // The query's own order is known only to the engine: its keys are read
    // again. A key that came with the rest of the keys came after the first
    // rows, wherever the engine puts it.
    const qint64 current = bookmark();
    std::vector<qint64> first;
    // The keys bring in what other desks saved meanwhile: the totals are
    // read again with them.
    m_cache.forgetSums();
    m_keyList.forgetCount();
    std::optional<db::ReadRequest> rest = openKeys(first, true);
    if (!controlsDisabled())
        Q_EMIT aboutToReset();
    beginReading(std::move(first), std::move(rest));
    const int kept = rowKeptAcrossRead(current);
    setRow(kept >= 0 ? kept : presentRow(0, 1));
    if (!controlsDisabled()) {
        Q_EMIT reset();
        Q_EMIT currentChanged(recNo());
    }
}

bool PagedDataSet::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    const int f = requireField(field);
    if (m_keyField < 0)
        return locateInMemory(f, value, options);
    const bool text = isText(m_fields.at(f).type);
    const bool partial = options.testFlag(PartialKey) && text;
    const bool folded = options.testFlag(CaseInsensitive) && text;
    QString condition;
    QVariantList binds = m_planner.binds();
    if (value.isNull() || !value.isValid()) {
        condition = m_planner.column(f) + QStringLiteral(" IS NULL");
    } else if (text) {
        const QString wanted = value.toString();
        const QString subject = partial
            ? QStringLiteral("substr(CAST(%1 AS TEXT), 1, %2)").arg(m_planner.column(f)).arg(wanted.size())
            : QStringLiteral("CAST(%1 AS TEXT)").arg(m_planner.column(f));
        condition = folded ? QStringLiteral("lower(%1) = lower(?)").arg(subject) : subject + QStringLiteral(" = ?");
        binds << wanted;
    } else {
        condition = m_planner.column(f) + QStringLiteral(" = ?");
        binds << value;
    }
    const std::vector<qint64> hits = m_connection.integerColumn(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(m_planner.keyColumn(), m_planner.unorderedSource(), condition),
        binds);
    if (hits.empty())
        return false;
    // The first match among the rows read is the first of all; only a
    // match further on needs the rest.
    const QSet<qint64> wanted(hits.begin(), hits.end());
    for (int row = 0;; ++row) {
        if (row == rowsRead()) {
            if (!isReading())
                return false;
            finishRead();
        }
        if (wanted.contains(m_keyList.at(row)))
            return moveTo(row);
    }
}

bool PagedDataSet::locateInMemory(int field, const QVariant &value, LocateOptions options)
{
    for (int row = 0; row < recordCount(); ++row) {
        const int slot = m_cache.slotOf(m_keyList.at(row));
        if (slot >= 0
            && m_cache.rows().matches(slot, field, value, options.testFlag(CaseInsensitive), options.testFlag(PartialKey)))
            return moveTo(row);
    }
    return false;
}

void PagedDataSet::sortInMemory()
{
    const int f = fieldIndex(sortField());
    if (f < 0)
        return;
    const bool descending = sortOrder() == Qt::DescendingOrder;
    m_keyList.sort([&](qint64 a, qint64 b) {
        const int c = m_cache.rows().compare(m_cache.slotOf(a), m_cache.slotOf(b), f);
        return descending ? c > 0 : c < 0;
    });
}

void PagedDataSet::sort(const QString &field, Qt::SortOrder order)
{
    post();
    if (requireField(field) == m_rowNumberField)
        return;
    const qint64 current = bookmark();
    const QString previousField = sortField();
    const Qt::SortOrder previousOrder = sortOrder();
    setSortOrder(field, order);
    std::vector<qint64> first;
    std::optional<db::ReadRequest> rest;
    if (m_keyField >= 0) {
        try {
            // The query is the same: its totals stay, unless they were
            // still to come.
            rest = openKeys(first, !m_keyList.hasCount());
        } catch (...) {
            setSortOrder(previousField, previousOrder);
            throw;
        }
    }
    if (!controlsDisabled())
        Q_EMIT aboutToReset();
    if (m_keyField >= 0) {
        beginReading(std::move(first), std::move(rest));
    } else {
        sortInMemory();
    }
    if (recNo() >= 0) {
        // The rest of the keys are read from the event loop: the cursor stays
        // on its record when the first rows hold it, else it goes to the top.
        const int kept = indexOfKey(current);
        setRow(kept >= 0 ? kept : presentRow(0, 1));
    }
    if (!controlsDisabled()) {
        Q_EMIT reset();
        Q_EMIT currentChanged(recNo());
    }
}

double PagedDataSet::sum(int field) const
{
    if (m_fields.value(field).type == FieldType::Currency)
        return money::toDouble(sumMoney(field));
    // A list whose first rows were all of it adds its sums up from those
    // rows, as the list shows them, rather than running its statement once more.
    if (m_keyField < 0 || (shownTotals().sumsOfRowsHeld && m_cache.holdsEveryRow(m_keyList.keys())))
        return m_cache.sumOfRows(m_keyList.keys(), field);
    if (const std::optional<double> known = m_cache.knownSum(field))
        return *known;
    const double total
        = m_connection
              .scalar(QStringLiteral("SELECT %1 FROM %2").arg(m_planner.sumColumn(field, false), m_planner.unorderedSource()),
                  m_planner.binds())
              .toDouble();
    m_cache.setSum(field, total);
    return total;
}

qint64 PagedDataSet::sumMoney(int field) const
{
    if (m_keyField < 0)
        return m_cache.moneyOfRows(m_keyList.keys(), field);
    if (shownTotals().sumsOfRowsHeld && m_cache.holdsEveryRow(m_keyList.keys()))
        return m_cache.moneyAsSummed(m_keyList.keys(), field, m_connection.dialect().engine());
    if (const std::optional<qint64> known = m_cache.knownMoney(field))
        return *known;
    const qint64 total
        = m_connection
              .scalar(QStringLiteral("SELECT %1 FROM %2").arg(m_planner.sumColumn(field, true), m_planner.unorderedSource()),
                  m_planner.binds())
              .toLongLong();
    m_cache.setMoney(field, total);
    return total;
}

} // namespace data
