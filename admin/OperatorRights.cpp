/*
 * Implements the operator and rights administration over the SystemUser and UserModule tables
 * through db::Connection. Each sequence of writes runs inside a db::Transaction whose commit is
 * its last step. SaveRights, UpdateOperator and DeleteOperator first hold the operator's row
 * through HoldOperator, then write under the code as stored rather than as passed. Codes and names
 * are trimmed before they are written or looked up. The rights are kept as one UserModule row per
 * right index.
 */
#include "OperatorRights.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "frame/Messages.h"
#include "frame/OperatorAccounts.h"

namespace admin {
namespace {

const char16_t kSuperUser[] = u"超级用户";

// True when some SystemUser row has this code; the callers pass it already trimmed.
bool CodeTaken(const db::Connection &connection, const QString &code)
{
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM SystemUser WHERE UseCode = ?"), {code}).toInt() > 0;
}

// Holds the operator's row against other workstations and gives its code
// as stored; none when no operator is stored under the code (deleted or
// renamed meanwhile). Every save that writes both the operator and its
// rights holds the operator's row first, so that two such saves wait for
// each other instead of each holding a row the other needs.
std::optional<OperatorRow> HoldOperator(const db::Connection &connection, const QString &code)
{
    // The dialect's hold clause is appended to the WHERE so that the select holds the row until
    // the transaction ends; the code is trimmed as in FindOperator.
    QSqlQuery row = connection.query(QStringLiteral("SELECT UseCode, UseName, Duty FROM SystemUser WHERE UseCode = ?%1")
                                         .arg(connection.dialect().holdRowsClause()),
        {code.trimmed()});
    if (!row.next())
        return std::nullopt;
    // Callers write under this stored code, not under their argument.
    return OperatorRow{row.value(0).toString(), row.value(1).toString(), row.value(2).toString()};
}

// Writes one row per index from 0 to kCount - 1, with Ifcheck 1 for an allowed right and 0
// otherwise; the statement is prepared once and run per right, so the caller must first remove any
// existing rows for the code.
void InsertRights(const db::Connection &connection, const QString &code, const OperatorRights &rights)
{
    db::Statement insert
        = connection.prepare(QStringLiteral("INSERT INTO UserModule (Usecode, ModuleId, Ifcheck) VALUES (?, ?, ?)"));
    for (int right = 0; right < OperatorRights::kCount; ++right)
        insert.exec({code, right, rights.allows(right) ? 1 : 0});
}

} // namespace

// The super user's duty is last, and it comes from SuperUserDuty so that it matches the
// comparisons in UpdateOperator and MayDelete.
QStringList Duties()
{
    return {QStringLiteral("操作员"), QStringLiteral("管理员"), SuperUserDuty()};
}

QString SuperUserDuty()
{
    return QString::fromUtf16(kSuperUser);
}

QList<OperatorRow> ListOperators(const db::Connection &connection)
{
    QSqlQuery rows = connection.query(QStringLiteral("SELECT UseCode, UseName, Duty FROM SystemUser ORDER BY UseCode"));
    QList<OperatorRow> result;
    while (rows.next())
        result.append({rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString()});
    return result;
}

std::optional<OperatorRow> FindOperator(const db::Connection &connection, const QString &code)
{
    QSqlQuery row = connection.query(
        QStringLiteral("SELECT UseCode, UseName, Duty FROM SystemUser WHERE UseCode = ?"), {code.trimmed()});
    if (!row.next())
        return std::nullopt;
    return OperatorRow{row.value(0).toString(), row.value(1).toString(), row.value(2).toString()};
}

RuleResult SaveRights(const db::Connection &connection, const QString &code, const OperatorRights &rights)
{
    db::Transaction transaction(connection);
    const std::optional<OperatorRow> stored = HoldOperator(connection, code);
    if (!stored)
        return RuleResult::Refuse(kRecordGone);
    // Old rows are removed before the full set is inserted, both inside the one transaction; a
    // refusal returns before anything is written.
    connection.exec(QStringLiteral("DELETE FROM UserModule WHERE Usecode = ?"), {stored->code});
    InsertRights(connection, stored->code, rights);
    transaction.commit();
    return RuleResult::Ok();
}

// Checks run in order: missing fields, then differing passwords (compared exactly, untrimmed),
// then a duplicate code. Editing "ab01" with " AB01 " typed trims to "AB01", matches ignoring
// case, and skips the lookup, so an operator may change only the case of its own code.
InputProblem CheckOperatorInput(const db::Connection &connection, const OperatorInput &input, const QString &editedCode)
{
    const QString code = input.code.trimmed();
    if (code.isEmpty() || input.name.trimmed().isEmpty() || input.duty.trimmed().isEmpty())
        return {InputProblem::Password, QStringLiteral("用户数据不完整，请重新输入")};
    if (input.password != input.repeatedPassword)
        return {InputProblem::Password, QStringLiteral("密码不一致，请重新输入")};
    const bool sameOperator = !editedCode.isEmpty() && code.compare(editedCode, Qt::CaseInsensitive) == 0;
    if (!sameOperator && CodeTaken(connection, code))
        return {InputProblem::Code, QStringLiteral("用户编码重复，请重新输入")};
    return {};
}

QString AddOperator(const db::Connection &connection, const OperatorInput &input)
{
    const QString code = input.code.trimmed();
    db::Transaction transaction(connection);
    connection.exec(QStringLiteral("INSERT INTO SystemUser (UseCode, UseName, Duty) VALUES (?, ?, ?)"),
        {code, input.name.trimmed(), input.duty.trimmed()});
    // A default OperatorRights is written, so the new operator starts with every right withheld.
    accounts::StorePassword(connection, code, input.password);
    InsertRights(connection, code, OperatorRights());
    transaction.commit();
    return code;
}

QString UpdateOperator(const db::Connection &connection, const QString &editedCode, const OperatorInput &input)
{
    db::Transaction transaction(connection);
    // An operator deleted at another workstation since the dialog opened
    // is refused, not reported saved.
    const std::optional<OperatorRow> stored = HoldOperator(connection, editedCode);
    if (!stored)
        throw db::DbError(kRecordGone);
    // The built-in admin's stored code and a stored super user's duty override whatever was typed.
    const QString code = IsBuiltInAdmin(stored->code) ? stored->code : input.code.trimmed();
    const QString duty = stored->duty == SuperUserDuty() ? stored->duty : input.duty.trimmed();
    // The update must touch exactly one row; any other count aborts before the commit.
    if (connection.exec(QStringLiteral("UPDATE SystemUser SET UseCode = ?, UseName = ?, Duty = ? WHERE UseCode = ?"),
            {code, input.name.trimmed(), duty, stored->code})
        != 1)
        throw db::DbError(kRecordGone);
    // Two empty boxes keep the stored password; otherwise the checked input guarantees the two
    // agree.
    if (!input.password.isEmpty() || !input.repeatedPassword.isEmpty())
        accounts::StorePassword(connection, code, input.password);
    // An exact comparison, so a change of case alone also moves the rights rows to the new code.
    if (code != stored->code)
        connection.exec(QStringLiteral("UPDATE UserModule SET Usecode = ? WHERE Usecode = ?"), {code, stored->code});
    transaction.commit();
    return code;
}

bool MayDelete(const OperatorRow &row)
{
    // Refuses only the pair of super user duty and built-in admin code; a super user under another
    // code may be deleted.
    return !(row.duty == SuperUserDuty() && IsBuiltInAdmin(row.code));
}

RuleResult DeleteOperator(const db::Connection &connection, const QString &code)
{
    db::Transaction transaction(connection);
    const std::optional<OperatorRow> stored = HoldOperator(connection, code);
    if (!stored)
        return RuleResult::Refuse(kOperatorGone);
    // Rights rows go first, then the operator row, both under the held stored code.
    connection.exec(QStringLiteral("DELETE FROM UserModule WHERE Usecode = ?"), {stored->code});
    connection.exec(QStringLiteral("DELETE FROM SystemUser WHERE UseCode = ?"), {stored->code});
    transaction.commit();
    return RuleResult::Ok();
}

QString FailureText(const db::DbError &error)
{
    return error.isBusy() ? db::kBusyText : error.engineText();
}

PasswordChange ChangeOwnPassword(const db::Connection &connection, const QString &code, const QString &oldPassword,
    const QString &newPassword, const QString &repeatedPassword)
{
    // The mismatch is caught before the database is touched; nothing here runs in a transaction.
    if (newPassword != repeatedPassword)
        return PasswordChange::Mismatch;
    if (!accounts::CheckPassword(connection, code, oldPassword))
        return PasswordChange::WrongOldPassword;
    accounts::StorePassword(connection, code, newPassword);
    return PasswordChange::Changed;
}

} // namespace admin
