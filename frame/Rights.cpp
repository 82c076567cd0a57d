/*
 * Loads an operator's rights from UserModule over a default that only the built-in Admin gets as
 * granted.
 */
#include "Rights.h"

#include "db/Connection.h"

void OperatorRights::set(int right, bool granted)
{
    // Numbers outside 0 to kCount-1, such as a stray ModuleId of 40, are ignored.
    if (right >= 0 && right < kCount)
        m_granted[static_cast<size_t>(right)] = granted;
}

bool IsBuiltInAdmin(const QString &operatorCode)
{
    return operatorCode.compare(QLatin1String("Admin"), Qt::CaseInsensitive) == 0;
}

OperatorRights LoadOperatorRights(const db::Connection &connection, const QString &operatorCode)
{
    OperatorRights rights;
    // Every right starts granted for Admin and withheld for anyone else; stored rows then override
    // it, so a row with Ifcheck 0 withholds a right even from Admin.
    const bool withoutRowMeans = IsBuiltInAdmin(operatorCode);
    for (int right = 0; right < OperatorRights::kCount; ++right)
        rights.set(right, withoutRowMeans);
    QSqlQuery rows = connection.query(
        QStringLiteral("SELECT ModuleId, Ifcheck FROM UserModule WHERE Usecode = ? ORDER BY ModuleId"), {operatorCode});
    while (rows.next())
        rights.set(rows.value(0).toInt(), rows.value(1).toLongLong() != 0);
    return rights;
}
