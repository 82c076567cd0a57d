#include "CopyRules.h"

#include "Publishers.h"
#include "dataset/QueryDataSet.h"
#include "db/Connection.h"
#include "db/Dialect.h"
#include "frame/ItemKind.h"
#include "frame/Session.h"

#include <QSqlRecord>

namespace catalog {

namespace {

const QString kOnLoan = QStringLiteral("外借");
const QString kReserved = QStringLiteral("预约");

QString text(const Row &row, const QString &field)
{
    return row.text(field).trimmed();
}

bool HasId(const QVariant &id)
{
    return !id.isNull() && !id.toString().isEmpty();
}

QStringList Columns(const char *names)
{
    return QString::fromLatin1(names).split(u' ');
}

Row RowOf(const QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    Row row;
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), record.value(i));
    return row;
}

// A null Id matches no row, so "Id <> ?" would leave every row out.
QVariant ExceptId(const QVariant &id)
{
    return HasId(id) ? id : QVariant(qint64(0));
}

} // namespace

const QStringList &CopiedColumns(const ItemKind &kind)
{
    static const QStringList book = Columns(
        "Name YName CodeSet Scode SortCode Publisher Writer PubDate BookPrice AvePrice BookPage BookIsbn "
        "Translator Attach language Print Size Grade Supplier RegDate Remarks BookPosi IsLimit SortNum PubNum "
        "Remarks1");
    static const QStringList magazine = Columns(
        "Name Scode SortCode Publisher Writer PubDate BookPrice AvePrice BookPage BookIsbn Attach language Print "
        "Size Grade Supplier RegDate Remarks BookPosi IsLimit Pubfreq PubNo PeriodNo ZPeriodNo Orderyear "
        "PeriodSt SortNum");
    return kind.isMagazine ? magazine : book;
}

CopyRules::CopyRules(const Session &session, const ItemKind &kind, CopySource store)
    : m_session(session)
    , m_kind(kind)
    , m_store(store)
    , m_table(sourceTable(store))
{
}

QString CopyRules::sourceTable(CopySource source) const
{
    return source == CopySource::PreCatalogue ? QStringLiteral("BookinfoPre") : m_kind.copyTable;
}

RuleResult CopyRules::checkSave(const Row &copy) const
{
    if (preCatalogue()) {
        if (text(copy, QStringLiteral("Name")).isEmpty() || text(copy, QStringLiteral("SortCode")).isEmpty())
            return RuleResult::Refuse(QStringLiteral("图书编号、中文名称和类别必须填写！"));
        return RuleResult::Ok();
    }
    const QString code = text(copy, QStringLiteral("Code"));
    const QString classCode = text(copy, QStringLiteral("SortCode"));
    if (code.isEmpty() || text(copy, QStringLiteral("Name")).isEmpty() || classCode.isEmpty())
        return RuleResult::Refuse(m_kind.isMagazine ? QStringLiteral("期刊编号、名称和分类号必须填写！")
                                                    : QStringLiteral("图书编号、中文名称和类别必须填写！"));
    if (RuleResult free = checkCode(code, copy.value(QStringLiteral("Id"))); !free)
        return free;
    return checkClass(classCode);
}

RuleResult CopyRules::checkCode(const QString &code, const QVariant &id) const
{
    const db::Connection &db = m_session.connection();
    // Code compares without regard to letter case on both engines.
    const int others = HasId(id)
        ? db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ? AND Id <> ?").arg(m_kind.copyTable),
                {code.trimmed(), id})
              .toInt()
        : db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ?").arg(m_kind.copyTable), {code.trimmed()})
              .toInt();
    return others > 0 ? RuleResult::Refuse(QStringLiteral("该图书已有重码！请重新录入")) : RuleResult::Ok();
}

RuleResult CopyRules::checkClass(const QString &classCode) const
{
    // The pre-catalogue keeps the class as typed or imported, untested.
    if (preCatalogue())
        return RuleResult::Ok();
    const int found = m_session.connection()
                          .scalar(QStringLiteral("SELECT COUNT(*) FROM Type WHERE SortCode = ?"), {classCode.trimmed()})
                          .toInt();
    if (found > 0)
        return RuleResult::Ok();
    return RuleResult::Refuse(m_kind.isMagazine ? QStringLiteral("无此类别!") : QStringLiteral("无此分类号!"));
}

RuleResult CopyRules::checkDelete(const QVariant &id) const
{
    const db::Connection &db = m_session.connection();
    const int out
        = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id = ? AND IsOut = ?").arg(m_kind.copyTable),
                {id, kOnLoan})
              .toInt();
    if (out > 0)
        return RuleResult::Refuse(QStringLiteral("该书籍正在外借,不能删除!"));
    // A reservation names the copy by its barcode; it would wait for a copy
    // that no longer exists.
    const int reserved
        = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE State = ? AND Code IN (SELECT Code FROM %2 WHERE Id = ?)")
                        .arg(m_kind.loanTable, m_kind.copyTable),
                {kReserved, id})
              .toInt();
    return reserved > 0 ? RuleResult::Refuse(QStringLiteral("该书籍已被预约,不能删除!")) : RuleResult::Ok();
}

RuleResult CopyRules::beforeDelete(const QVariant &id) const
{
    const db::Connection &db = m_session.connection();
    // A desk lending or reserving the copy holds its row first. With the row
    // held here, a loan saved first is seen by the check, and one saved
    // after finds no copy and rolls back whole. SQLite's write transaction
    // holds the whole database already.
    db.query(QStringLiteral("SELECT Id FROM %1 WHERE Id = ?%2").arg(m_kind.copyTable, db.dialect().holdRowsClause()),
        {id});
    return checkDelete(id);
}

std::optional<CallNumber> CopyRules::nextCallNumber(const QString &classCode, bool adding) const
{
    const QString code = classCode.trimmed();
    if (!adding || code.isEmpty())
        return std::nullopt;
    const db::Connection &db = m_session.connection();
    const QString prefix = code + u'/';
    qint64 largest = 0;
    auto count = [&largest](const QString &number) {
        bool whole = false;
        const qint64 value = number.trimmed().toLongLong(&whole);
        if (whole && value > largest)
            largest = value;
    };
    if (m_kind.isMagazine) {
        // The number is the tail of the call number after the class and its
        // slash; the LIKE only narrows the rows ("K8/3" is not of class "K").
        QSqlQuery rows
            = db.query(QStringLiteral("SELECT Scode FROM %1 WHERE lower(Scode) LIKE lower(?)").arg(m_kind.copyTable),
                {LikeValue(db, prefix) + u'%'});
        while (rows.next()) {
            const QString scode = rows.value(0).toString();
            if (scode.startsWith(prefix, Qt::CaseInsensitive))
                count(scode.mid(prefix.size()));
        }
    } else {
        QSqlQuery rows = db.query(QStringLiteral("SELECT SortNum FROM %1 WHERE SortCode = ?").arg(m_table), {code});
        while (rows.next())
            count(rows.value(0).toString());
    }
    const QString next = QString::number(largest + 1);
    return CallNumber{next, prefix + next};
}

QString CopyRules::publisherByIsbn(const QString &isbn) const
{
    if (isbn.isEmpty())
        return {};
    const db::Connection &db = m_session.connection();
    for (int length = 4; length <= 10; ++length) {
        QSqlQuery rows = db.query(QStringLiteral("SELECT Code FROM BookPub WHERE Isbn = ?"), {isbn.left(length)});
        QStringList codes;
        while (rows.next() && codes.size() < 2)
            codes << rows.value(0).toString();
        if (codes.size() == 1)
            return codes.first();
    }
    return {};
}

QList<Row> CopyRules::recordsByIsbn(CopySource source, const QString &isbn) const
{
    QSqlQuery rows = m_session.connection().query(
        QStringLiteral("SELECT * FROM %1 WHERE BookIsbn = ? ORDER BY Id").arg(sourceTable(source)), {isbn});
    QList<Row> records;
    while (rows.next())
        records << RowOf(rows);
    return records;
}

void CopyRules::listRecordsByIsbn(
    data::QueryDataSet &records, CopySource source, const QString &isbn, const QVariant &exceptId) const
{
    records.close();
    records.setSql(
        QStringLiteral("SELECT * FROM %1 WHERE BookIsbn = ? AND Id <> ? ORDER BY Id").arg(sourceTable(source)),
        {isbn, ExceptId(exceptId)});
    records.open();
}

std::optional<Row> CopyRules::firstByIsbn(const QString &isbn, const QVariant &exceptId) const
{
    QSqlQuery rows = m_session.connection().query(
        QStringLiteral("SELECT * FROM %1 WHERE BookIsbn = ? AND Id <> ? ORDER BY Id").arg(m_table),
        {isbn, ExceptId(exceptId)});
    if (!rows.next())
        return std::nullopt;
    return RowOf(rows);
}

Row CopyRules::copiedValues(const Row &record) const
{
    Row values;
    for (const QString &column : CopiedColumns(m_kind)) {
        if (record.contains(column))
            values.insert(column, record.value(column));
    }
    return values;
}

QString CopyRules::storedCode(const QVariant &id) const
{
    if (!HasId(id) || preCatalogue())
        return {};
    return m_session.connection()
        .scalar(QStringLiteral("SELECT Code FROM %1 WHERE Id = ?").arg(m_kind.copyTable), {id})
        .toString();
}

qint64 CopyRules::idOf(const QString &keyColumn, const QString &value) const
{
    if (keyColumn.compare(QStringLiteral("Id"), Qt::CaseInsensitive) == 0)
        return value.toLongLong();
    // The column name reaches the SQL text only as one of these fixed words.
    if (preCatalogue() || keyColumn.compare(QStringLiteral("Code"), Qt::CaseInsensitive) != 0)
        return 0;
    return m_session.connection()
        .scalar(QStringLiteral("SELECT Id FROM %1 WHERE Code = ?").arg(m_table), {value})
        .toLongLong();
}

void CopyRules::beforeSave(const Row &copy, bool adding) const
{
    if (preCatalogue())
        return;
    const db::Connection &db = m_session.connection();
    if (adding) {
        // An empty title or ISBN names no order: it would count the copy
        // against every order whose column is empty too.
        QStringList matches;
        QVariantList binds;
        for (const QString &column : {QStringLiteral("Name"), QStringLiteral("BookIsbn")}) {
            const QString value = text(copy, column);
            if (value.isEmpty())
                continue;
            matches << column + QStringLiteral(" = ?");
            binds << value;
        }
        if (!matches.isEmpty())
            db.exec(QStringLiteral("UPDATE %1 SET BeBuy = BeBuy + 1 WHERE %2")
                        .arg(m_kind.orderTable, matches.join(QStringLiteral(" OR "))),
                binds);
        return;
    }
    const QVariant id = copy.value(QStringLiteral("Id"));
    if (!HasId(id))
        return;
    // A desk lending or reserving the copy writes or holds its row. With the
    // row held before the loans move, a desk that came first has committed
    // its loan, which moves with the rest; a desk that comes after finds no
    // copy under the old barcode and rolls back whole.
    const QString oldCode
        = db.scalar(
                QStringLiteral("SELECT Code FROM %1 WHERE Id = ?%2").arg(m_kind.copyTable, db.dialect().holdRowsClause()),
                {id})
              .toString();
    const QString newCode = text(copy, QStringLiteral("Code"));
    // A change of letter case is a change: the rows must name the copy as it
    // is now written.
    if (oldCode.isEmpty() || oldCode == newCode)
        return;
    db.exec(QStringLiteral("UPDATE %1 SET Code = ? WHERE Code = ?").arg(m_kind.loanTable), {newCode, oldCode});
    db.exec(QStringLiteral("UPDATE %1 SET Code = ? WHERE Code = ?").arg(m_kind.writeOffTable), {newCode, oldCode});
}

} // namespace catalog
