#pragma once
#include <QStringList>

namespace db {

// Splits a script into its statements at ";" outside quotes, dropping "--"
// comments and blank statements.
QStringList splitSqlScript(const QString &script);

} // namespace db
