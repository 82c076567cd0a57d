// Regenerates the input codes of 100,000 generated copies and prints the
// time beside a bare SQLite baseline: the same codes written to the same
// rows through one prepared UPDATE in one transaction.
#include "LibraryGenerator.h"
#include "admin/InputCodeRegeneration.h"
#include "db/LibraryDatabase.h"
#include "frame/InputCodes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

struct Row {
    qint64 id;
    QByteArray py, wbh, wb;
};

double BareSqliteUpdate(const QString &path, const std::vector<Row> &rows)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3 *handle = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *update = nullptr;
    sqlite3_prepare_v2(handle, "UPDATE Bookinfo SET Py = ?, Wbh = ?, Wb = ? WHERE Id = ?", -1, &update, nullptr);
    for (const Row &row : rows) {
        sqlite3_bind_text(update, 1, row.py.constData(), int(row.py.size()), SQLITE_STATIC);
        sqlite3_bind_text(update, 2, row.wbh.constData(), int(row.wbh.size()), SQLITE_STATIC);
        sqlite3_bind_text(update, 3, row.wb.constData(), int(row.wb.size()), SQLITE_STATIC);
        sqlite3_bind_int64(update, 4, row.id);
        sqlite3_step(update);
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int copies = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const InputCodeDictionary dictionary = InputCodeDictionary::load(QStringLiteral(BUILT_DICTIONARY));
    QTemporaryDir dir;

    // The baseline gets a copy of the same library, taken before the codes change.
    const QString ours = FreshLibrary(dir, QStringLiteral("ours.dat"), copies);
    const QString bare = dir.filePath(QStringLiteral("bare.dat"));
    QFile::copy(ours, bare);
    auto connection = db::openLibraryDatabase(ours);
    QElapsedTimer timer;
    timer.start();
    const int written = admin::RegenerateInputCodes(*connection, dictionary, {true, false, false});
    const double regenerated = timer.nsecsElapsed() / 1e6;

    std::vector<Row> rows;
    {
        auto baseline = db::openLibraryDatabase(bare);
        QSqlQuery names = baseline->query(QStringLiteral("SELECT Id, Name FROM Bookinfo ORDER BY Code"));
        while (names.next()) {
            const PyWbCode codes = dictionary.codesOf(names.value(1).toString());
            rows.push_back({names.value(0).toLongLong(), codes.PY.toUtf8(), codes.WBH.toUtf8(), codes.WB.toUtf8()});
        }
    }
    const double baseline = BareSqliteUpdate(bare, rows);

    std::printf("copies                         %d (rows written %d)\n", copies, written);
    std::printf("regeneration (read, code, write) %8.1f ms\n", regenerated);
    std::printf("bare SQLite update, codes ready  %8.1f ms\n", baseline);
    return 0;
}
