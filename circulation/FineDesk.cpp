/*
 * Holds one fine-collection session. loadReader sets the reader and resets the rest; the caller
 * lists fines through unpaidFinesSql and its binds, chooseLoan takes one row, setWaivedDays sets
 * the waiver, and collect writes the payment and adds it to the total. Amounts are integer
 * ten-thousandths, and rate and waiver come from the recorded fine by rounded integer division.
 */
#include "FineDesk.h"

#include "dataset/Money.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "frame/ItemKind.h"
#include "frame/Session.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdlib>

namespace circulation {

namespace {

const QString kReturned = QStringLiteral("已还");

// numerator / denominator in ten-thousandths, rounded half away from zero.
qint64 DivideRounded(qint64 numerator, qint64 denominator)
{
    // Integer division truncates toward zero, so the quotient moves one away from zero when the
    // remainder is at least half the divisor: 25/10 is 2 remainder 5, giving 3; -25/10 is -2
    // remainder -5, giving -3.
    qint64 quotient = numerator / denominator;
    const qint64 remainder = numerator % denominator;
    if (2 * std::llabs(remainder) >= std::llabs(denominator))
        quotient += (numerator < 0) == (denominator < 0) ? 1 : -1;
    return quotient;
}

} // namespace

FineDesk::FineDesk(const Session &session, const ItemKind &kind)
    : m_session(session)
    , m_kind(kind)
{
}

RuleResult FineDesk::loadReader(const QString &code)
{
    QSqlQuery query = m_session.connection().query(
        QStringLiteral("SELECT Code, Name, Sax, TelDay, SortCode, Department FROM Readerinfo WHERE Code = ?"),
        {code.trimmed()});
    // A blank code or a missing row refuses before anything is assigned, so the previous reader,
    // loan and total stay.
    if (code.trimmed().isEmpty() || !query.next())
        return RuleResult::Refuse(QStringLiteral("没有此读者,请重新输入!"));
    Row reader;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        reader.insert(record.fieldName(i), query.value(i));
    m_reader = reader;
    forgetLoan();
    m_total.reset();
    return RuleResult::Ok();
}

QString FineDesk::unpaidFinesSql() const
{
    QString issue;
    // Each issue column gets the b. prefix and a trailing comma so it joins before a.BorrowDate;
    // with no issue columns the text is empty.
    for (const auto &[column, title] : m_kind.issueColumns)
        issue += QStringLiteral("b.%1, ").arg(column);
    return QStringLiteral("SELECT a.Id, a.Code, b.Name, %1a.BorrowDate, a.ReturnDate, a.ExceedDay, a.ExceedFund "
                          "FROM %2 a LEFT JOIN %3 b ON a.Code = b.Code "
                          "WHERE a.Rcode = ? AND a.State = ? AND a.IsPay = ? AND a.ExceedFund <> 0 "
                          "ORDER BY a.ReturnDate, a.Id")
        .arg(issue, m_kind.loanTable, m_kind.copyTable);
}

QVariantList FineDesk::unpaidFinesBinds() const
{
    return {readerCode(), kReturned, false};
}

void FineDesk::chooseLoan(const Row &loan)
{
    ChosenFine fine;
    fine.loanId = loan.value(QStringLiteral("Id")).toLongLong();
    fine.code = loan.text(QStringLiteral("Code"));
    fine.name = loan.text(QStringLiteral("Name"));
    fine.orderYear = loan.text(QStringLiteral("Orderyear"));
    fine.periodNo = loan.text(QStringLiteral("PeriodNo"));
    fine.overdueDays = qRound(loan.value(QStringLiteral("ExceedDay")).toDouble());
    fine.due = money::fromVariant(loan.value(QStringLiteral("ExceedFund")));
    m_chosen = fine;
    m_waivedDays = 0;
}

void FineDesk::forgetLoan()
{
    m_chosen.reset();
    m_waivedDays = 0;
}

qint64 FineDesk::rate() const
{
    // Zero overdue days would divide by zero, so the rate is 0. E.g. due 35000 over 7 days gives
    // 5000 a day.
    if (!m_chosen || m_chosen->overdueDays == 0)
        return 0;
    return DivideRounded(m_chosen->due, m_chosen->overdueDays);
}

int FineDesk::setWaivedDays(int days)
{
    const int most = m_chosen ? std::max(m_chosen->overdueDays, 0) : 0;
    m_waivedDays = std::clamp(days, 0, most);
    return m_waivedDays;
}

qint64 FineDesk::waiver() const
{
    if (!m_chosen || m_chosen->overdueDays == 0)
        return 0;
    // Multiplying before dividing makes a full waiver exact: due 10000 over 3 days gives 3333 for
    // one day waived and exactly 10000 for all three, so collectable reaches 0.
    return DivideRounded(m_chosen->due * m_waivedDays, m_chosen->overdueDays);
}

RuleResult FineDesk::collect(const QString &readerBox)
{
    const QString boxCode = readerBox.trimmed();
    // The box must name the loaded reader, compared case-insensitively; a mismatch gets the same
    // message as an empty box.
    if (boxCode.isEmpty() || !hasReader() || boxCode.compare(readerCode(), Qt::CaseInsensitive) != 0)
        return RuleResult::Refuse(QStringLiteral("会员卡号必须填写！"));
    if (!m_chosen)
        return RuleResult::Refuse(QStringLiteral("书籍编码必须填写！"));
    if (m_chosen->due == 0)
        return RuleResult::Refuse(QStringLiteral("应罚金额不能为空或零！"));
    const qint64 amount = collectable();
    const db::Connection &db = m_session.connection();
    try {
        db::Transaction transaction(db);
        // The WHERE repeats the reader, the returned state and the unpaid flag, so only a row
        // still matching the chosen fine is updated.
        const int changed = db.exec(QStringLiteral("UPDATE %1 SET IsPay = ?, ExceedFund = ? "
                                                   "WHERE Id = ? AND Rcode = ? AND State = ? AND IsPay = ?")
                                        .arg(m_kind.loanTable),
            {true, money::toText(amount), m_chosen->loanId, readerCode(), kReturned, false});
        // Another desk may have collected it, or the row is another
        // reader's: nothing is written then.
        if (changed != 1)
            return RuleResult::Refuse(QStringLiteral("存盘失败！"));
        transaction.commit();
    } catch (const db::DbError &) {
        return RuleResult::Refuse(QStringLiteral("存盘失败！"));
    }
    // Reached only after commit; on a refusal the loan stays chosen so collection can be retried.
    m_total = m_total.value_or(0) + amount;
    forgetLoan();
    return RuleResult::Ok();
}

} // namespace circulation
