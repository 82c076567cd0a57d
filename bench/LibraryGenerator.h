#pragma once
#include <QString>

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

// A copy of the built library database in the directory, under that name,
// filled with that many generated copies; returns its path.
QString FreshLibrary(const QTemporaryDir &dir, const QString &name, int copies);
// The same with readers and loans; the planner's statistics are gathered after.
QString FreshLibrary(const QTemporaryDir &dir, const QString &name, const LibrarySize &size);
