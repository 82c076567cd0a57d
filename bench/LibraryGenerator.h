#pragma once
#include <QString>
#include <functional>

class QTemporaryDir;

namespace db {
class Connection;
}

// Fills a library database with generated copies, readers and loans of
// realistic shape, in one transaction with prepared statements.
struct LibrarySize {
    int copies = 100000;
    int readers = 0;
    int loans = 0;
};
void generateLibrary(const db::Connection &connection, const LibrarySize &size);

// The library of a benchmark's size argument: that many copies, a tenth as
// many readers (at least one) and twice as many loans.
LibrarySize LibraryOfCopies(int copies);
// Runs the step that generates the library (a program folder, or a bare
// database file), prints the library's size and the time the step took, and
// returns what the step returns: the database's path.
QString Generated(const LibrarySize &size, const std::function<QString(const LibrarySize &)> &generate);

// A copy of the built library database in the directory, under that name,
// filled with that many generated copies; returns its path.
QString FreshLibrary(const QTemporaryDir &dir, const QString &name, int copies);
// The same with readers and loans; the planner's statistics are gathered after.
QString FreshLibrary(const QTemporaryDir &dir, const QString &name, const LibrarySize &size);
