#include "WriteOffRules.h"

#include "db/Connection.h"
#include "frame/ItemKind.h"
#include "frame/Session.h"

#include <QSqlRecord>

namespace catalog {

namespace {

const QString kWrittenOff = QStringLiteral("报废");
const QString kOnLoan = QStringLiteral("外借");
const QString kOpenLoan = QStringLiteral("未还");

bool HasId(const QVariant &id)
{
    return !id.isNull() && !id.toString().isEmpty();
}

db::Condition Contains(const QString &column, const QString &text)
{
    return {QStringLiteral("lower(%1) LIKE lower(?)").arg(column), {QLatin1Char('%') + text + QLatin1Char('%')}};
}

} // namespace

WriteOffRules::WriteOffRules(const Session &session, const ItemKind &kind)
    : m_session(session)
    , m_kind(kind)
{
}

RuleResult WriteOffRules::checkSave(const Row &writeOff) const
{
    if (writeOff.text(QStringLiteral("Code")).trimmed().isEmpty())
        return RuleResult::Refuse(QStringLiteral("图书编号必须填写！"));
    return RuleResult::Ok();
}

WrittenOffCopy WriteOffRules::copy(const QString &barcode) const
{
    WrittenOffCopy copy;
    if (barcode.trimmed().isEmpty())
        return copy;
    const QString columns = m_kind.isMagazine ? QStringLiteral("Name, %1, BookPrice, Orderyear, PeriodNo")
                                              : QStringLiteral("Name, %1, BookPrice");
    QSqlQuery row = m_session.connection().query(QStringLiteral("SELECT %1 FROM %2 WHERE Code = ?")
                                                     .arg(columns.arg(m_kind.writeOffSourceColumn), m_kind.copyTable),
        {barcode.trimmed()});
    if (!row.next())
        return copy;
    copy.found = true;
    copy.name = row.value(0).toString();
    copy.source = row.value(1).toString();
    copy.price = row.value(2);
    if (m_kind.isMagazine) {
        copy.orderYear = row.value(3).toString();
        copy.issue = row.value(4).toString();
    }
    return copy;
}

QString WriteOffRules::readerName(const QString &code) const
{
    if (code.trimmed().isEmpty())
        return {};
    return m_session.connection()
        .scalar(QStringLiteral("SELECT Name FROM Readerinfo WHERE Code = ?"), {code.trimmed()})
        .toString();
}

void WriteOffRules::beforeSave(const Row &writeOff) const
{
    const db::Connection &db = m_session.connection();
    const QString barcode = writeOff.text(QStringLiteral("Code")).trimmed();
    db.exec(QStringLiteral("UPDATE %1 SET IsOut = ? WHERE Code = ?").arg(m_kind.copyTable), {kWrittenOff, barcode});
    const QVariant id = writeOff.value(QStringLiteral("Id"));
    if (!HasId(id))
        return;
    const QString before
        = db.scalar(QStringLiteral("SELECT Code FROM %1 WHERE Id = ?").arg(m_kind.writeOffTable), {id}).toString();
    // Barcodes differing only in letter case name the same copy.
    if (!before.isEmpty() && before.compare(barcode, Qt::CaseInsensitive) != 0)
        restoreUnlessWrittenOff(before, id);
}

void WriteOffRules::remove(qint64 id) const
{
    const db::Connection &db = m_session.connection();
    const QString barcode
        = db.scalar(QStringLiteral("SELECT Code FROM %1 WHERE Id = ?").arg(m_kind.writeOffTable), {id}).toString();
    db.exec(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(m_kind.writeOffTable), {id});
    if (!barcode.isEmpty())
        restoreUnlessWrittenOff(barcode, id);
}

void WriteOffRules::restoreUnlessWrittenOff(const QString &barcode, const QVariant &exceptId) const
{
    const db::Connection &db = m_session.connection();
    const int others
        = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ? AND Id <> ?").arg(m_kind.writeOffTable),
                {barcode, exceptId})
              .toInt();
    if (others > 0)
        return;
    const int openLoans
        = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ? AND State = ?").arg(m_kind.loanTable),
                {barcode, kOpenLoan})
              .toInt();
    db.exec(QStringLiteral("UPDATE %1 SET IsOut = ? WHERE Code = ?").arg(m_kind.copyTable),
        {openLoans > 0 ? kOnLoan : QStringLiteral(""), barcode});
}

db::Condition WriteOffQuickSearch(const QString &copyText, const QString &readerText)
{
    if (const QString t = copyText.trimmed(); !t.isEmpty())
        return Contains(QStringLiteral("Code"), t);
    if (const QString r = readerText.trimmed(); !r.isEmpty())
        return Contains(QStringLiteral("RCode"), r);
    return {};
}

} // namespace catalog
