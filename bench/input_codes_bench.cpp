// Regenerates the input codes of the generated copies (more than the
// 100,000 the regeneration takes) and prints the time beside a bare SQLite
// baseline doing the same work in the same run: reading the names of the
// first 100,000 copies in code order, looking up their codes in the same
// dictionary, and writing them through one prepared UPDATE in one
// transaction, each step timed.
//   input_codes_bench [copies]   (default 150,000)
#include "Arguments.h"
#include "LibraryGenerator.h"
#include "Measure.h"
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
    QString name;
    QByteArray py, wbh, wb;
};

// The bare engine, step by step; each step's time in milliseconds.
struct BareTimes {
    double read = 0, lookup = 0, write = 0;
};

BareTimes BareSqlite(const QString &path, const InputCodeDictionary &dictionary, int limit)
{
    BareTimes times;
    QElapsedTimer timer;
    sqlite3 *handle = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);

    timer.start();
    std::vector<Row> rows;
    sqlite3_stmt *read = nullptr;
    sqlite3_prepare_v2(handle, "SELECT Id, Name, Py FROM Bookinfo ORDER BY Code LIMIT ?", -1, &read, nullptr);
    sqlite3_bind_int(read, 1, limit);
    while (sqlite3_step(read) == SQLITE_ROW) {
        // Rows without a name, or with codes already, are left alone.
        if (sqlite3_column_bytes(read, 1) == 0 || sqlite3_column_bytes(read, 2) > 0)
            continue;
        rows.push_back({sqlite3_column_int64(read, 0),
            QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(read, 1)), sqlite3_column_bytes(read, 1)),
            {}, {}, {}});
    }
    sqlite3_finalize(read);
    times.read = timer.nsecsElapsed() / 1e6;

    timer.restart();
    for (Row &row : rows) {
        const PyWbCode codes = dictionary.codesOf(row.name);
        row.py = codes.PY.toUtf8();
        row.wbh = codes.WBH.toUtf8();
        row.wb = codes.WB.toUtf8();
    }
    times.lookup = timer.nsecsElapsed() / 1e6;

    timer.restart();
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
    times.write = timer.nsecsElapsed() / 1e6;
    sqlite3_close(handle);
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int copies = ParseBenchArguments("copies", 150000).size;
    const InputCodeDictionary dictionary = InputCodeDictionary::load(QStringLiteral(BUILT_DICTIONARY));
    QTemporaryDir dir;

    // The baseline gets a copy of the same library, taken before the codes change.
    const QString ours = FreshLibrary(dir, QStringLiteral("ours.dat"), copies);
    // The generated copies come with their pinyin codes: the regeneration
    // is timed on copies without any, as after an import.
    db::openLibraryDatabase(ours)->exec(QStringLiteral("UPDATE Bookinfo SET Py = NULL, Wb = NULL, Wbh = NULL"));
    const QString bare = dir.filePath(QStringLiteral("bare.dat"));
    QFile::copy(ours, bare);
    auto connection = db::openLibraryDatabase(ours);
    QElapsedTimer timer;
    timer.start();
    const int written = admin::RegenerateInputCodes(*connection, dictionary, {true, false, false});
    const double regenerated = timer.nsecsElapsed() / 1e6;
    connection.reset();

    const BareTimes baseline = BareSqlite(bare, dictionary, 100000);
    const double bareTotal = baseline.read + baseline.lookup + baseline.write;

    std::printf("copies %d; bare SQLite: read %.1f ms, look up %.1f ms, write %.1f ms\n", copies, baseline.read,
        baseline.lookup, baseline.write);
    Figures figures("input codes regenerated");
    figures.time("regeneration (read, look up, write)", regenerated, bareTotal, written);
    return figures.exitCode();
}
