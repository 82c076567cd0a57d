// The import wizard's "Excel导入" of a generated workbook into the book
// catalogue: the sheet read into the preview (LoadExcelToMemTable) and its
// rows stored (DataImport), beside bare SQLite doing the same work on the
// same values: a lookup by code and an insert per row, prepared, in one
// transaction.
//   import_bench [rows]
// With BOOK_BENCH_PG set to a PostgreSQL server ("postgresql://user@host:port"
// holding the template database library_template, as scripts/pg-test-server.sh
// lays out), the same import is also timed on the server, beside bare libpq
// doing the same lookups and inserts, prepared, in one transaction.
#include "Arguments.h"
#include "Measure.h"
#include "ProgramFolder.h"
#include "db/LibraryDatabase.h"
#include "frame/DataImport.h"
#include "zk/data/ZKADODB.h"
#include "zk/data/ZkMemTable.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>
#include <xlsxwriter.h>

namespace {

// The columns the import stores: the mapped ones and the input codes of the title.
const char *const kStored = "Code, Name, Writer, Publisher, BookPrice, RegDate, Py, Wb, Wbh";
constexpr int kStoredCount = 9;

// A supplier's list: barcode, varied Chinese titles, writers and
// publishers, a price and a register date as a spreadsheet serial day.
bool writeWorkbook(const QString &path, int rows)
{
    const QStringList words{"计算机", "网络", "数据库", "原理", "应用", "物理", "化学", "历史", "中国", "文学", "经济",
        "管理", "程序", "设计", "教程", "研究"};
    const QStringList writers{"谢希仁", "王珊", "严蔚敏", "张三丰", "李明", "刘慈欣"};
    const QStringList publishers{"电子工业出版社", "清华大学出版社", "高等教育出版社", "人民文学出版社"};
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    const char *titles[] = {"条码", "书名", "作者", "出版社", "单价", "登记日期"};
    for (lxw_col_t c = 0; c < 6; ++c)
        worksheet_write_string(sheet, 0, c, titles[c], nullptr);
    for (int i = 0; i < rows; ++i) {
        const lxw_row_t r = lxw_row_t(i + 1);
        QString title;
        for (int w = 0; w < 2 + i % 4; ++w)
            title += words[(i * 7 + w * 3) % words.size()];
        worksheet_write_string(sheet, r, 0, QStringLiteral("TS%1").arg(i, 7, 10, QLatin1Char('0')).toUtf8(), nullptr);
        worksheet_write_string(sheet, r, 1, title.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 2, writers[i % writers.size()].toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 3, publishers[i % publishers.size()].toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, r, 4, 10 + i % 90 + 0.5, nullptr);
        worksheet_write_number(sheet, r, 5, 45000 + i % 1000, nullptr);
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

// Bare SQLite storing the rows the import stored (read back from its
// database, so the very same values), each looked up by its code first, in
// one transaction; only the lookups and inserts are timed. The rows stored.
int bareImport(const QString &ourPath, const QString &barePath, double &elapsed)
{
    sqlite3 *source = nullptr;
    sqlite3_open_v2(ourPath.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(
        source, QByteArray("SELECT ") + kStored + " FROM Bookinfo ORDER BY Id", -1, &select, nullptr);
    std::vector<sqlite3_value *> values;
    while (sqlite3_step(select) == SQLITE_ROW)
        for (int c = 0; c < kStoredCount; ++c)
            values.push_back(sqlite3_value_dup(sqlite3_column_value(select, c)));
    sqlite3_finalize(select);
    sqlite3_close(source);

    sqlite3 *handle = nullptr;
    sqlite3_open_v2(barePath.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *lookup = nullptr;
    sqlite3_prepare_v2(handle, "SELECT Id FROM Bookinfo WHERE Code = ?", -1, &lookup, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(handle,
        QByteArray("INSERT INTO Bookinfo (") + kStored + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert,
        nullptr);
    int stored = 0;
    elapsed = Timed([&] {
        sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
        for (size_t row = 0; row < values.size(); row += kStoredCount) {
            sqlite3_bind_value(lookup, 1, values[row]);
            const bool found = sqlite3_step(lookup) == SQLITE_ROW;
            sqlite3_reset(lookup);
            if (found)
                continue;
            for (int c = 0; c < kStoredCount; ++c)
                sqlite3_bind_value(insert, c + 1, values[row + size_t(c)]);
            stored += sqlite3_step(insert) == SQLITE_DONE ? 1 : 0;
            sqlite3_reset(insert);
        }
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_finalize(lookup);
    sqlite3_finalize(insert);
    sqlite3_close(handle);
    std::for_each(values.begin(), values.end(), sqlite3_value_free);
    return stored;
}

// A fresh library database on the server, made from its template; the
// database's address.
QString freshServerLibrary(const QString &server, const QString &name)
{
    const auto maintenance = db::Connection::open(server + QStringLiteral("/postgres"));
    maintenance->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    maintenance->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE library_template").arg(name));
    return server + QLatin1Char('/') + name;
}

void dropServerLibrary(const QString &server, const QString &name)
{
    db::Connection::open(server + QStringLiteral("/postgres"))->exec(QStringLiteral("DROP DATABASE %1").arg(name));
}

// Bare libpq storing on the server the rows the import stored there (read
// back as text), each looked up by its code first, prepared, in one
// transaction. The rows stored, or -1 when a statement failed.
int bareServerImport(const QString &ourUri, const QString &bareUri, double &elapsed)
{
    PGconn *source = PQconnectdb(ourUri.toUtf8().constData());
    PGresult *rows = PQexec(source, QByteArray("SELECT ") + kStored + " FROM Bookinfo ORDER BY Id");
    std::vector<QByteArray> values;
    std::vector<bool> nulls;
    for (int r = 0; r < PQntuples(rows); ++r)
        for (int c = 0; c < kStoredCount; ++c) {
            values.emplace_back(PQgetvalue(rows, r, c));
            nulls.push_back(PQgetisnull(rows, r, c) != 0);
        }
    PQclear(rows);
    PQfinish(source);

    PGconn *handle = PQconnectdb(bareUri.toUtf8().constData());
    const auto ok = [](PGresult *result) {
        const bool fine = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        PQclear(result);
        return fine;
    };
    bool prepared = ok(PQprepare(handle, "lookup", "SELECT Id FROM Bookinfo WHERE Code = $1", 1, nullptr))
        && ok(PQprepare(handle, "insert",
            QByteArray("INSERT INTO Bookinfo (") + kStored + ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
            kStoredCount, nullptr));
    int stored = prepared ? 0 : -1;
    if (prepared)
        elapsed = Timed([&] {
            ok(PQexec(handle, "BEGIN"));
            const char *params[kStoredCount];
            for (size_t row = 0; row < values.size() && stored >= 0; row += kStoredCount) {
                for (int c = 0; c < kStoredCount; ++c)
                    params[c] = nulls[row + size_t(c)] ? nullptr : values[row + size_t(c)].constData();
                PGresult *found = PQexecPrepared(handle, "lookup", 1, params, nullptr, nullptr, 0);
                const bool already = PQntuples(found) > 0;
                PQclear(found);
                if (already)
                    continue;
                if (ok(PQexecPrepared(handle, "insert", kStoredCount, params, nullptr, nullptr, 0)))
                    ++stored;
                else
                    stored = -1;
            }
            if (!ok(PQexec(handle, "COMMIT")))
                stored = -1;
        });
    PQfinish(handle);
    return stored;
}

// The mapping of the generated workbook's columns.
QList<ImportMapping> workbookMapping()
{
    const auto map = [](const char *column, const char *source) {
        return ImportMapping{QString::fromLatin1(column), {}, {}, QString::fromUtf8(source), {}};
    };
    return {map("Code", "条码"), map("Name", "书名"), map("Writer", "作者"), map("Publisher", "出版社"),
        map("BookPrice", "单价"), map("RegDate", "登记日期")};
}

// The import into a library on the server beside bare libpq.
void timeOnServer(Figures &figures, const QString &server, const TZkMemTable &preview)
{
    const QString ours = QStringLiteral("importbench_%1").arg(QCoreApplication::applicationPid());
    const QString bare = ours + QStringLiteral("_bare");
    const QString ourUri = freshServerLibrary(server, ours);
    const QString bareUri = freshServerLibrary(server, bare);
    ImportOutcome outcome;
    double storing = 0;
    {
        const auto connection = db::openLibraryDatabase(ourUri);
        const DataImport import(*connection, QStringLiteral("BookInfo"));
        storing = Timed([&] { outcome = import.run(workbookMapping(), preview, false); });
    }
    figures.require(outcome.error.isEmpty(), QStringLiteral("the import on the server failed: ") + outcome.error);
    double floor = 0;
    const int bareRows = bareServerImport(ourUri, bareUri, floor);
    figures.require(bareRows == outcome.added, QStringLiteral("the bare import on the server stored other rows"));
    figures.time("import on the server: storing the rows", storing, floor, outcome.added);
    if (storing > 0 && floor > 0)
        std::printf("  %.0f rows/s (bare %.0f rows/s)\n", outcome.added / (storing / 1000.0),
            bareRows / (floor / 1000.0));
    dropServerLibrary(server, ours);
    dropServerLibrary(server, bare);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = ParseBenchArguments("rows", 100000).size;
    QTemporaryDir dir;
    const QString ourPath = LayProgramFolder(dir.filePath(QStringLiteral("program")), LibrarySize{0, 0, 0});
    UseProgramFolder(dir.filePath(QStringLiteral("program")));
    const QString barePath = FreshLibrary(dir, QStringLiteral("bare.dat"), 0);
    const QString workbook = dir.filePath(QStringLiteral("books.xlsx"));
    Figures figures("Excel导入 of a workbook into the book catalogue");
    figures.require(writeWorkbook(workbook, rows), QStringLiteral("the workbook was not written"));
    std::printf("workbook: %d rows, %lld bytes\n", rows, static_cast<long long>(QFileInfo(workbook).size()));

    TZkMemTable preview;
    bool loaded = false;
    const double reading
        = Timed([&] { loaded = LoadExcelToMemTable(workbook, 1, 1, 6, rows, preview); });
    figures.require(loaded && preview.recordCount() == rows, QStringLiteral("the workbook was not read"));

    const QList<ImportMapping> mapping = workbookMapping();
    ImportOutcome outcome;
    double storing = 0;
    {
        const auto connection = db::openLibraryDatabase(ourPath);
        const DataImport import(*connection, QStringLiteral("BookInfo"));
        storing = Timed([&] { outcome = import.run(mapping, preview, false); });
    }
    figures.require(outcome.error.isEmpty(), QStringLiteral("the import failed: ") + outcome.error);

    double bare = 0;
    const int bareRows = bareImport(ourPath, barePath, bare);
    figures.require(bareRows == outcome.added, QStringLiteral("the bare import stored other rows"));
    std::printf("imported %d, skipped %d\n", outcome.added, outcome.skipped);
    figures.time("import: storing the rows", storing, bare, outcome.added);
    figures.time("  reading the workbook + storing", reading + storing, bare, outcome.added);
    if (storing > 0)
        std::printf("  %.0f rows/s (bare %.0f rows/s)\n", outcome.added / (storing / 1000.0),
            bare > 0 ? bareRows / (bare / 1000.0) : 0.0);
    const QString server = qEnvironmentVariable("BOOK_BENCH_PG");
    if (!server.isEmpty())
        timeOnServer(figures, server, preview);
    return figures.exitCode();
}
