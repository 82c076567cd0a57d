/*
 * Applies the write-off rules for one kind. It checks a write-off, reads the copy and reader the
 * dialog shows, and keeps each copy's IsOut state in step with the write-offs naming it.
 * beforeSave and remove read the write-off's stored barcode, hold the rows involved, and read the
 * barcode again under the hold. They throw RowChanged if the barcode moved, and write only after
 * that. A saved write-off marks its copy 报废, and restoreUnlessWrittenOff gives the copy back 外借 or
 * an empty state once no other write-off names it. WriteOffQuickSearch builds the list's search
 * condition.
 */
#include "WriteOffRules.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "frame/ItemKind.h"
#include "frame/RowChanged.h"
#include "frame/Session.h"

#include <QSqlRecord>

namespace catalog {

namespace {

// State words written to a copy's IsOut and compared with a loan's State.
const QString kWrittenOff = QStringLiteral("报废");
const QString kOnLoan = QStringLiteral("外借");
const QString kOpenLoan = QStringLiteral("未还");

bool HasId(const QVariant &id)
{
    // An Id counts only when it is non-null and has text, so a row not yet stored is treated as
    // new.
    return !id.isNull() && !id.toString().isEmpty();
}

db::Condition Contains(const QString &column, const QString &text)
{
    // A case-insensitive substring match with the text bound as a parameter: typing ab binds %ab%,
    // which matches both 00ab1 and AB9.
    return {QStringLiteral("lower(%1) LIKE lower(?)").arg(column), {QLatin1Char('%') + text + QLatin1Char('%')}};
}

// The cause of a write-off changed or deleted at another workstation since
// it was read, named by its barcode.
QString WriteOffChangedCause(const QString &barcode)
{
    return QStringLiteral("条码%1的报废记录已被其他工作站修改或删除").arg(barcode);
}

} // namespace

WriteOffRules::WriteOffRules(const Session &session, const ItemKind &kind)
    : m_session(session)
    , m_kind(kind)
{
}

RuleResult WriteOffRules::checkSave(const Row &writeOff) const
{
    // Only a blank or whitespace barcode is refused; the copy is not looked up here.
    if (writeOff.text(QStringLiteral("Code")).trimmed().isEmpty())
        return RuleResult::Refuse(QStringLiteral("图书编号必须填写！"));
    return RuleResult::Ok();
}

WrittenOffCopy WriteOffRules::copy(const QString &barcode) const
{
    WrittenOffCopy copy;
    // A blank barcode returns the default result: found false and a null price.
    if (barcode.trimmed().isEmpty())
        return copy;
    // The kind's source column fills %1, so the values always come back as name, source, price,
    // and then for magazines order year at 3 and issue at 4.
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

void WriteOffRules::beforeSave(const Row &writeOff, bool copyShown) const
{
    const db::Connection &db = m_session.connection();
    const QString barcode = writeOff.text(QStringLiteral("Code")).trimmed();
    const QVariant id = writeOff.value(QStringLiteral("Id"));
    // A new write-off stands as having an empty stored barcode; a stored write-off whose row is
    // gone yields none and is refused.
    const std::optional<QString> stored = HasId(id) ? storedCode(id, false) : std::optional<QString>(QString());
    if (!stored)
        throw RowChanged(WriteOffChangedCause(barcode));
    // Barcodes differing only in letter case name the same copy.
    const QString before = stored->compare(barcode, Qt::CaseInsensitive) != 0 ? *stored : QString();
    // before holds the old barcode only when it differs from the new one ignoring case: changing
    // AB1 to ab1 holds one copy, and changing AB1 to CD2 holds both.
    QStringList codes{barcode};
    if (!before.isEmpty())
        codes << before;
    // Sorting makes every transaction take its holds on copies in the same order, so two saves
    // touching the same two copies cannot each wait on the other.
    codes.sort();
    bool copyThere = false;
    for (const QString &code : std::as_const(codes)) {
        // Every listed copy is held, but only the new barcode's result decides whether the copy
        // shown is still there.
        const bool held = holdCopy(code);
        if (code == barcode)
            copyThere = held;
    }
    // The copy shown has had its barcode changed or been deleted since.
    if (copyShown && !copyThere)
        throw RowChanged(CodeChangedCause(QStringLiteral("条码"), barcode));
    // The stored barcode is read again under a hold; a difference from the first read means the
    // write-off was moved or deleted in between.
    if (HasId(id) && storedCode(id, true) != stored)
        throw RowChanged(WriteOffChangedCause(*stored));
    // The new barcode's copy is marked written off; with no copy row under it, the update changes
    // nothing.
    db.exec(QStringLiteral("UPDATE %1 SET IsOut = ? WHERE Code = ?").arg(m_kind.copyTable), {kWrittenOff, barcode});
    // The write-off's own Id is left out of the count, because its row still names the old barcode
    // until the caller writes it.
    if (!before.isEmpty())
        restoreUnlessWrittenOff(before, id);
}

void WriteOffRules::remove(qint64 id, const QString &shownCode) const
{
    // The first read is unheld; it only finds which copy to hold, so the copy is held before the
    // write-off row, in the same order beforeSave uses.
    const std::optional<QString> barcode = storedCode(id, false);
    if (!barcode)
        throw RowChanged(WriteOffChangedCause(shownCode));
    holdCopy(*barcode);
    if (storedCode(id, true) != barcode)
        throw RowChanged(WriteOffChangedCause(shownCode));
    m_session.connection().exec(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(m_kind.writeOffTable), {id});
    // An empty barcode names no copy, so nothing is restored.
    if (!barcode->isEmpty())
        restoreUnlessWrittenOff(*barcode, id);
}

bool WriteOffRules::holdCopy(const QString &barcode) const
{
    const db::Connection &db = m_session.connection();
    // The dialect's clause holds the selected copy row for the transaction; next() reports whether
    // the row exists.
    return db
        .query(
            QStringLiteral("SELECT Id FROM %1 WHERE Code = ?%2").arg(m_kind.copyTable, db.dialect().holdRowsClause()),
            {barcode})
        .next();
}

std::optional<QString> WriteOffRules::storedCode(const QVariant &id, bool hold) const
{
    const db::Connection &db = m_session.connection();
    QSqlQuery row = db.query(QStringLiteral("SELECT Code FROM %1 WHERE Id = ?%2")
                                 .arg(m_kind.writeOffTable, hold ? db.dialect().holdRowsClause() : QString()),
        {id});
    if (!row.next())
        return std::nullopt;
    return row.value(0).toString();
}

void WriteOffRules::restoreUnlessWrittenOff(const QString &barcode, const QVariant &exceptId) const
{
    const db::Connection &db = m_session.connection();
    // Other write-offs of the barcode are counted without this one; if any is left, the copy stays
    // 报废.
    const int others
        = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ? AND Id <> ?").arg(m_kind.writeOffTable),
                {barcode, exceptId})
              .toInt();
    if (others > 0)
        return;
    // With none left, an open loan of the barcode makes the copy 外借; without one, IsOut is set
    // empty.
    const int openLoans
        = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ? AND State = ?").arg(m_kind.loanTable),
                {barcode, kOpenLoan})
              .toInt();
    db.exec(QStringLiteral("UPDATE %1 SET IsOut = ? WHERE Code = ?").arg(m_kind.copyTable),
        {openLoans > 0 ? kOnLoan : QStringLiteral(""), barcode});
}

db::Condition WriteOffQuickSearch(const QString &copyText, const QString &readerText)
{
    // The copy text wins: with both boxes filled, only the barcode is searched, and
    // whitespace-only text counts as empty.
    if (const QString t = copyText.trimmed(); !t.isEmpty())
        return Contains(QStringLiteral("Code"), t);
    if (const QString r = readerText.trimmed(); !r.isEmpty())
        return Contains(QStringLiteral("RCode"), r);
    return {};
}

} // namespace catalog
