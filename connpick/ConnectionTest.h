#pragma once
#include <QString>

enum class ConnectOutcome {
    Connected, // the database opened and the path was recorded
    Failed, // the database did not open or the INI could not be written
    ConfigMissing, // ConSQL.ini is not beside the program
};

// Checks the typed database as the library program does at its open, on a
// connection that only reads, so nothing in it changes (an older file is not
// upgraded); a database file must also be writable, with its folder, as the
// program opens it for writing. Only when it passes, records it as
// [Server] Path in the INI file. Blanks around the typed text are removed
// before both. A path the library program would not honour (relative, or
// spread over lines) fails without being tried. why, when given, is set to
// the reason of a refused database (a parameter of the address, a file that
// cannot be written), for the operator.
ConnectOutcome TestAndRecordConnection(const QString &typedPath, const QString &iniPath, QString *why = nullptr);
