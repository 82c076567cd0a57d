#pragma once
#include "frame/Rights.h"
#include "frame/RuleResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
class DbError;
}

// The administration of operators (SystemUser) and their rights (UserModule).
// Codes and names are stored trimmed, as the login compares them; passwords
// are stored as hashes only (see crypto/PasswordHash.h).
namespace admin {

// The duties an operator can hold; the last one is the super user.
QStringList Duties();
QString SuperUserDuty();

struct OperatorRow {
    QString code;
    QString name;
    QString duty;
};

// What the add and edit dialog collected, as typed.
struct OperatorInput {
    QString code;
    QString name;
    QString duty;
    QString password;
    QString repeatedPassword;
};

// Why the input is refused, and the field the operator should correct.
struct InputProblem {
    enum Field {
        None,
        Code,
        Password
    };
    Field field = None;
    QString message;
    bool refused() const { return !message.isEmpty(); }
};

// Every operator, by code.
QList<OperatorRow> ListOperators(const db::Connection &connection);
std::optional<OperatorRow> FindOperator(const db::Connection &connection, const QString &code);

// Replaces the operator's rights rows by all 35 rights in one transaction,
// with the operator's row held: a failure keeps the old rows, and an
// operator no longer stored under the code (deleted or renamed meanwhile)
// is refused with "要修改的记录不存在！" and nothing is written.
RuleResult SaveRights(const db::Connection &connection, const QString &code, const OperatorRights &rights);

// Checks the dialog's input; editedCode is the code of the operator being
// edited, empty when a new one is added. In edit mode two empty password
// boxes keep the stored password.
InputProblem CheckOperatorInput(
    const db::Connection &connection, const OperatorInput &input, const QString &editedCode);
// Adds the operator with every right withheld, in one transaction, and
// returns the code stored. The input must have passed the check.
QString AddOperator(const db::Connection &connection, const OperatorInput &input);
// Stores the edited operator and returns the code stored. The built-in
// "Admin" keeps its code and a super user keeps the duty; a new code takes
// the operator's rights rows along, in the same transaction. An operator
// no longer stored under the edited code is refused with "要修改的记录不存在！"
// (a DbError), and nothing is written.
QString UpdateOperator(const db::Connection &connection, const QString &editedCode, const OperatorInput &input);

// The built-in "Admin" holding the super user's duty cannot be deleted.
bool MayDelete(const OperatorRow &row);
// Deletes the operator and its rights rows in one transaction, with the
// operator's row held first; an operator no longer stored under the code
// (deleted or renamed meanwhile) is refused with kOperatorGone.
RuleResult DeleteOperator(const db::Connection &connection, const QString &code);
inline const QString kOperatorGone = QStringLiteral("要删除的用户已被其他工作站修改或删除！");

// What the librarian is told of a failed write: the engine's text, or only
// that the database is busy when another workstation's write stood in the
// way (a lock waited out, a deadlock, a serialization failure).
QString FailureText(const db::DbError &error);

enum class PasswordChange {
    Changed,
    Mismatch,
    WrongOldPassword
};
// Changes the operator's own password: both new entries must agree exactly
// and the old password must be the current one (empty for none).
PasswordChange ChangeOwnPassword(const db::Connection &connection, const QString &code, const QString &oldPassword,
    const QString &newPassword, const QString &repeatedPassword);

} // namespace admin
