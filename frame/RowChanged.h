#pragma once
#include "db/DbError.h"

#include <QString>
#include <exception>

// A row that a save or delete was built on and that another workstation
// changed or deleted meanwhile. The write rolls back like any database
// error; the librarian reads the usual text with the cause on a second line
// (say "条码C1已被其他工作站修改或删除"), so that a bill failing again and
// again says which row to take out.
class RowChanged : public db::DbError {
public:
    explicit RowChanged(const QString &cause)
        : db::DbError(cause)
        , m_cause(cause)
    {
    }
    const QString &cause() const { return m_cause; }

private:
    QString m_cause;
};

// The text, with the cause on a second line when the error is a RowChanged.
inline QString WithCause(const QString &text, const std::exception &error)
{
    const auto *changed = dynamic_cast<const RowChanged *>(&error);
    return changed ? text + QLatin1Char('\n') + changed->cause() : text;
}

// The cause of a copy or reader no longer stored under the code the row
// was built on.
inline QString CodeChangedCause(const QString &what, const QString &code)
{
    return what + code + QStringLiteral("已被其他工作站修改或删除");
}
