#pragma once
#include "db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace data {

// A loop over the rows of a statement ends both at their end and at a read
// that failed half-way (a damaged page, a server gone): the failure is
// raised as a failed statement is, so that it never passes for the end of
// the rows.
inline void RequireEveryRowRead(const QSqlQuery &rows, const QString &sql)
{
    if (rows.lastError().isValid())
        throw db::DbError(rows.lastError(), sql);
}

} // namespace data
