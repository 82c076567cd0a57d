#pragma once
#include "Connection.h"

namespace db {

// Version stamped on the library database by the tool that builds it. A
// database of an earlier version (from the oldest on) is brought up to date
// when it is opened for use; one of another version is refused.
inline constexpr int kLibrarySchemaVersion = 7;
// The version that added the shared module's tables.
inline constexpr int kSharedModuleSchemaVersion = 3;
inline constexpr int kOldestLibrarySchemaVersion = 1;

// How closely a database is looked at before it is used.
enum class Scrutiny {
    // An older file of the program, read from by the data upgrade: the
    // version and the engine's page-by-page check; tables and columns may
    // differ from today's schema.
    OlderFile,
    // At every open: an earlier version is upgraded first (on a connection
    // that only reads it is taken as it is, as by Full); then the file's
    // header (the first read), the version, and every table and column of
    // the schema. The pages are not all read: that would take seconds on a
    // large library.
    AtOpen,
    // Before a file is taken as a backup or put in the place of the live
    // database: as AtOpen, with the engine's full check of every index. An
    // earlier version is accepted as it is (it is upgraded once it is live).
    Full,
};

// Opens the library database and makes sure it is one: the same test serves the
// library program and the connection picker. Raises DbError otherwise.
std::unique_ptr<Connection> openLibraryDatabase(const QString &target, Scrutiny scrutiny = Scrutiny::AtOpen,
    Connection::Access access = Connection::Access::ReadWrite);
// The test openLibraryDatabase makes, on a connection already open (after a
// reopen). Raises DbError when the database is not a sound library database.
void checkLibraryDatabase(const Connection &connection, Scrutiny scrutiny = Scrutiny::AtOpen);

} // namespace db
