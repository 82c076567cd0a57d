#pragma once
#include "Connection.h"

namespace db {

// Version stamped on the library database by the tool that builds it; a file
// of another version is refused at open.
inline constexpr int kLibrarySchemaVersion = 1;

// Opens the library database and makes sure it is one: the same test serves the
// library program and the connection picker. Raises DbError otherwise.
std::unique_ptr<Connection> openLibraryDatabase(const QString &target);
// The test openLibraryDatabase makes, on a connection already open (after a
// reopen). Raises DbError when the database is not a library database.
void checkLibraryDatabase(const Connection &connection);

} // namespace db
