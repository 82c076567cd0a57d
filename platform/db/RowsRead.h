#pragma once
#include "DbError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace db {

// A loop over the rows of a statement ends both at their end and at a read
// that failed half-way (a damaged page, a server gone): the failure is
// raised as a failed statement is, so that it never passes for the end of
// the rows.
inline void RequireEveryRowRead(const QSqlQuery &rows, const QString &sql)
{
    if (rows.lastError().isValid())
        throw DbError(rows.lastError(), sql);
}

} // namespace db
