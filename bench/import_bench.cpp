// The import wizard's "Excel导入" of a generated workbook into the book
// catalogue: the sheet read into the preview (LoadExcelToMemTable) beside a
// bare read of the same sheet's cells, and its rows stored (DataImport)
// beside the least bare SQLite work that stores the same rows: the codes
// looked up 200 to a prepared statement, the new rows inserted 200 to a
// prepared statement, in one transaction, into the same table with the same
// indexes and text index.
//   import_bench [rows]
// With BOOK_BENCH_PG set to a PostgreSQL server ("postgresql://user@host:port"
// holding the template database library_template, as scripts/pg-test-server.sh
// lays out), the same import is also timed on the server, beside bare libpq
// doing the same batched lookups and inserts in one transaction.
//
// A floor that inserts one row per statement is no floor: each statement
// that fires the text index's trigger ends with the full-text table writing
// what it holds as a segment of its own, so each row becomes a segment that
// is merged again and again; past a few ten thousand rows those merges
// outgrow SQLite's default page cache and spill to the file within the
// transaction (3,700 rows/s with a large cache, 750 rows/s at 60,000 rows
// with the default one, against 16,000 rows/s at 200 rows a statement). The
// floor keeps the program's page cache and stores 200 rows a statement.
#include "Arguments.h"
#include "Measure.h"
#include "ProgramFolder.h"
#include "db/LibraryDatabase.h"
#include "frame/DataImport.h"
#include "office/ZipArchive.h"
#include "zk/data/ZKADODB.h"
#include "zk/data/ZkMemTable.h"

#include <QApplication>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <map>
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

// New rows and looked-up codes to a statement, in the floors as in the import.
constexpr int kRowsPerStatement = 200;

// The parameter markers for count bound values: "?, ?, ?" (SQLite) or
// "$first, ..." (libpq). Only markers go into the text; every code and cell
// is bound to them when the statement runs.
QByteArray parameterMarkers(int count, int first = 0)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ", ";
        text += first > 0 ? "$" + QByteArray::number(first + i) : QByteArray("?");
    }
    return text;
}

// The lookup of count codes and the insert of count rows, both with
// their values bound as parameters.
QByteArray lookupSql(int count, bool server)
{
    return "SELECT Code FROM Bookinfo WHERE Code IN (" + parameterMarkers(count, server ? 1 : 0) + ")";
}
QByteArray insertSql(int count, bool server)
{
    QByteArray rows;
    for (int r = 0; r < count; ++r)
        rows += (r > 0 ? ", (" : "(") + parameterMarkers(kStoredCount, server ? 1 + r * kStoredCount : 0) + ")";
    return QByteArray("INSERT INTO Bookinfo (") + kStored + ") VALUES " + rows;
}

// A bare read of the workbook's first sheet: its cells' texts (shared,
// inline or numbers) in order, as the preview holds them. The cells read.
qsizetype bareRead(const QString &path, std::vector<QString> &cells)
{
    office::ZipArchive zip;
    QString error;
    if (!zip.open(path, &error))
        return -1;
    std::vector<QString> shared;
    QByteArray bytes;
    if (zip.read(QStringLiteral("xl/sharedStrings.xml"), bytes, &error)) {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("si"))
                shared.emplace_back();
            else if (xml.name() == QLatin1String("t") && !shared.empty())
                shared.back() += xml.readElementText();
        }
    }
    if (!zip.read(QStringLiteral("xl/worksheets/sheet1.xml"), bytes, &error))
        return -1;
    QXmlStreamReader xml(bytes);
    bool sharedCell = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("c"))
            sharedCell = xml.attributes().value(QLatin1String("t")) == QLatin1String("s");
        else if (xml.name() == QLatin1String("v"))
            cells.push_back(sharedCell ? shared.at(size_t(xml.readElementText().toInt())) : xml.readElementText());
        else if (xml.name() == QLatin1String("t"))
            cells.push_back(xml.readElementText());
    }
    return xml.hasError() ? -1 : qsizetype(cells.size());
}

// Bare SQLite storing the rows the import stored (read back from its
// database, so the very same values): in one transaction, each batch of
// codes looked up by one prepared statement, then the batch's new rows
// inserted by one. Only the lookups and inserts are timed. The rows stored,
// or -1 when a statement failed.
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
    // The page cache the program's connection writes with.
    sqlite3_exec(handle, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    // Prepared once per number of values, as the import keeps them.
    std::map<std::pair<bool, int>, sqlite3_stmt *> statements;
    const auto statement = [&](bool insert, int count) {
        sqlite3_stmt *&prepared = statements[{insert, count}];
        if (!prepared)
            sqlite3_prepare_v2(handle, (insert ? insertSql(count, false) : lookupSql(count, false)).constData(), -1,
                &prepared, nullptr);
        return prepared;
    };
    const size_t rows = values.size() / kStoredCount;
    int stored = 0;
    elapsed = Timed([&] {
        sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
        for (size_t first = 0; first < rows && stored >= 0; first += kRowsPerStatement) {
            const int count = int(std::min<size_t>(kRowsPerStatement, rows - first));
            sqlite3_stmt *lookup = statement(false, count);
            for (int r = 0; r < count; ++r)
                sqlite3_bind_value(lookup, r + 1, values[(first + size_t(r)) * kStoredCount]);
            QSet<QString> found;
            while (sqlite3_step(lookup) == SQLITE_ROW)
                found.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(lookup, 0)))
                                 .toCaseFolded());
            sqlite3_reset(lookup);
            std::vector<size_t> fresh;
            for (size_t r = first; r < first + size_t(count); ++r)
                if (!found.contains(
                        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(values[r * kStoredCount])))
                            .toCaseFolded()))
                    fresh.push_back(r);
            if (fresh.empty())
                continue;
            sqlite3_stmt *insert = statement(true, int(fresh.size()));
            int at = 1;
            for (size_t r : fresh)
                for (int c = 0; c < kStoredCount; ++c)
                    sqlite3_bind_value(insert, at++, values[r * kStoredCount + size_t(c)]);
            stored = sqlite3_step(insert) == SQLITE_DONE ? stored + int(fresh.size()) : -1;
            sqlite3_reset(insert);
        }
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    });
    for (auto &[kind, prepared] : statements)
        sqlite3_finalize(prepared);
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
// back as text) as bareImport does: batches of codes looked up by one
// prepared statement, the batch's new rows inserted by one, in one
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
    // Each lookup planned for its keys and the table as it is: a statement
    // prepared once is planned once for all runs after its fifth, on the
    // table as it was then (empty, with no statistics), where scanning it
    // whole looks cheaper than its index, and each lookup then reads every
    // row stored so far.
    ok(PQexec(handle, "SET plan_cache_mode = force_custom_plan"));
    // Prepared once per number of values, named by it.
    std::map<QByteArray, bool> prepared;
    const auto statement = [&](bool insert, int count) {
        const QByteArray name = (insert ? "insert" : "lookup") + QByteArray::number(count);
        auto known = prepared.find(name);
        if (known == prepared.end())
            known = prepared
                        .emplace(name,
                            ok(PQprepare(handle, name.constData(),
                                (insert ? insertSql(count, true) : lookupSql(count, true)).constData(),
                                insert ? count * kStoredCount : count, nullptr)))
                        .first;
        return known->second ? name : QByteArray();
    };
    const size_t rowCount = values.size() / kStoredCount;
    int stored = 0;
    elapsed = Timed([&] {
        ok(PQexec(handle, "BEGIN"));
        std::vector<const char *> params;
        for (size_t first = 0; first < rowCount && stored >= 0; first += kRowsPerStatement) {
            const int count = int(std::min<size_t>(kRowsPerStatement, rowCount - first));
            params.clear();
            for (int r = 0; r < count; ++r)
                params.push_back(values[(first + size_t(r)) * kStoredCount].constData());
            const QByteArray lookup = statement(false, count);
            PGresult *found = lookup.isEmpty()
                ? nullptr
                : PQexecPrepared(handle, lookup.constData(), count, params.data(), nullptr, nullptr, 0);
            if (PQresultStatus(found) != PGRES_TUPLES_OK) {
                PQclear(found);
                stored = -1;
                break;
            }
            QSet<QString> held;
            for (int r = 0; r < PQntuples(found); ++r)
                held.insert(QString::fromUtf8(PQgetvalue(found, r, 0)).toCaseFolded());
            PQclear(found);
            params.clear();
            int fresh = 0;
            for (size_t r = first; r < first + size_t(count); ++r) {
                if (held.contains(QString::fromUtf8(values[r * kStoredCount]).toCaseFolded()))
                    continue;
                ++fresh;
                for (int c = 0; c < kStoredCount; ++c)
                    params.push_back(nulls[r * kStoredCount + size_t(c)] ? nullptr
                                                                         : values[r * kStoredCount + size_t(c)].constData());
            }
            if (fresh == 0)
                continue;
            const QByteArray insert = statement(true, fresh);
            stored = !insert.isEmpty()
                    && ok(PQexecPrepared(handle, insert.constData(), int(params.size()), params.data(), nullptr,
                        nullptr, 0))
                ? stored + fresh
                : -1;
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
    std::vector<QString> cells;
    const double bareReading = Timed([&] { bareRead(workbook, cells); });
    figures.require(qsizetype(cells.size()) == qsizetype(rows + 1) * 6, QStringLiteral("the bare read missed cells"));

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
    figures.time("import: reading the workbook", reading, bareReading, rows);
    figures.time("import: storing the rows", storing, bare, outcome.added);
    figures.time("import: both", reading + storing, bareReading + bare, outcome.added);
    if (storing > 0)
        std::printf("  %.0f rows/s (bare %.0f rows/s)\n", outcome.added / (storing / 1000.0),
            bare > 0 ? bareRows / (bare / 1000.0) : 0.0);
    const QString server = qEnvironmentVariable("BOOK_BENCH_PG");
    if (!server.isEmpty())
        timeOnServer(figures, server, preview);
    return figures.exitCode();
}
