// Opens a query of 100,000 copies into a data set and a grid model, sorts and
// sums it, and prints the times beside a bare SQLite read of the same rows.
#include "LibraryGenerator.h"
#include "dataset/DataSetModel.h"
#include "dataset/QueryDataSet.h"
#include "db/LibraryDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

const char *const kQuery = "SELECT * FROM Bookinfo";

double bareSqliteRead(const QString &path, int *rows, qint64 *bytes)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3 *handle = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(handle, kQuery, -1, &statement, nullptr);
    const int columns = sqlite3_column_count(statement);
    *rows = 0;
    *bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            *bytes += sqlite3_column_bytes(statement, c);
        ++*rows;
    }
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int copies = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString path = FreshLibrary(dir, QStringLiteral("brisk.dat"), copies);
    auto connection = db::openLibraryDatabase(path);

    int bareRows = 0;
    qint64 bareBytes = 0;
    const double bare = bareSqliteRead(path, &bareRows, &bareBytes);

    // The same rows through Qt's SQL layer alone: the floor for any data set on it.
    QElapsedTimer timer;
    timer.start();
    {
        QSqlQuery rows = connection->query(QString::fromLatin1(kQuery));
        const int columns = rows.record().count();
        qint64 cells = 0;
        while (rows.next()) {
            for (int c = 0; c < columns; ++c)
                cells += rows.value(c).isNull() ? 0 : 1;
        }
        Q_UNUSED(cells)
    }
    const double qtRead = timer.nsecsElapsed() / 1e6;

    timer.restart();
    data::QueryDataSet set(*connection);
    set.setSql(QString::fromLatin1(kQuery));
    set.setUpdateTable(QStringLiteral("Bookinfo"));
    set.open();
    data::DataSetModel model(&set);
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            model.data(model.index(row, column));
    const double opened = timer.nsecsElapsed() / 1e6;

    timer.restart();
    set.sort(QStringLiteral("Name"));
    const double sorted = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const double total = set.sum(set.requireField(QStringLiteral("BookPrice")));
    const double summed = timer.nsecsElapsed() / 1e6;

    std::printf("rows                         %d (bare read %d)\n", set.recordCount(), bareRows);
    std::printf("bare SQLite read             %8.1f ms (%lld bytes)\n", bare, bareBytes);
    std::printf("Qt SQL read of every cell    %8.1f ms\n", qtRead);
    std::printf("data set open + grid model   %8.1f ms\n", opened);
    std::printf("sort by title                %8.1f ms\n", sorted);
    std::printf("sum of prices                %8.1f ms (%.2f)\n", summed, total);
    return 0;
}
