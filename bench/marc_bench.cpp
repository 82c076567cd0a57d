// The MARC import on a generated file: reading the records and storing them
// in the pre-catalogue with ImportMarcBooks, beside bare SQLite inserting the
// same rows in one transaction, as many to a prepared INSERT as the import.
//   marc_bench [records]
#include "Arguments.h"
#include "LibraryGenerator.h"
#include "Measure.h"
#include "catalog/MarcImport.h"
#include "db/LibraryDatabase.h"
#include "frame/InputCodes.h"
#include "text/CodePage.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

QByteArray subfield(char code, const QString &value)
{
    return QByteArray("\x1F") + code + codepage::encodeGb(value);
}

// One ISO 2709 record: leader, 12-byte directory entries, the fields each
// ended by 0x1E, and the record terminator 0x1D.
QByteArray record(const QList<std::pair<QByteArray, QByteArray>> &fields)
{
    QByteArray directory;
    QByteArray data;
    for (const auto &[tag, body] : fields) {
        const QByteArray text = QByteArray("  ") + body + '\x1E';
        directory += tag + QByteArray::number(text.size()).rightJustified(4, '0')
            + QByteArray::number(data.size()).rightJustified(5, '0');
        data += text;
    }
    const QByteArray rest = directory + '\x1E' + data;
    const QByteArray leader = QByteArray::number(24 + rest.size() + 1).rightJustified(5, '0') + "nam0 22"
        + QByteArray::number(24 + directory.size() + 1).rightJustified(5, '0') + "   450 ";
    return leader + rest + '\x1D';
}

// A supplier's file: varied Chinese titles, writers and publishers, every
// column the reader fills, one record in fifty with a title too long for
// its column.
QByteArray generatedFile(int records)
{
    const QStringList words{"计算机", "网络", "数据库", "原理", "应用", "物理", "化学", "历史", "中国", "文学", "经济",
        "管理", "程序", "设计", "教程", "研究"};
    const QStringList writers{"谢希仁", "王珊", "严蔚敏", "张三丰", "李明", "刘慈欣"};
    const QStringList publishers{"电子工业出版社", "清华大学出版社", "高等教育出版社", "人民文学出版社"};
    const QStringList classes{"TP393", "O4", "K20", "I247", "F27", "TP311"};
    QByteArray file;
    for (int i = 0; i < records; ++i) {
        QString title;
        for (int w = 0; w < 2 + i % 4; ++w)
            title += words[(i * 7 + w * 3) % words.size()];
        if (i % 50 == 0)
            title = title.repeated(30);
        const QString isbn = QStringLiteral("978-7-%1-%2").arg(100 + i % 900).arg(i, 5, 10, QLatin1Char('0'));
        file += record({
            {"010",
                subfield('a', isbn) + subfield('b', "平装")
                    + subfield('d', QStringLiteral("CNY%1.50").arg(10 + i % 90))},
            {"101", subfield('a', "chi")},
            {"200", subfield('a', title) + subfield('f', writers[i % writers.size()])},
            {"210",
                subfield('c', publishers[i % publishers.size()])
                    + subfield('d', QStringLiteral("20%1").arg(10 + i % 16))},
            {"215", subfield('a', QStringLiteral("%1页").arg(100 + i % 500)) + subfield('d', "26cm")},
            {"330", subfield('a', QStringLiteral("本书介绍%1的基本内容。").arg(title.left(20)))},
            {"690", subfield('a', classes[i % classes.size()]) + subfield('v', "5")},
        });
    }
    return file;
}

// Rows a bare INSERT carries, as many as the import's own statements: with a
// statement per row SQLite's text index writes a piece out per row and
// merges the pieces as it grows, which no import has to pay.
constexpr int RowsPerInsert = 200;

QByteArray insertSql(int rows)
{
    const QStringList &columns = catalog::MarcReader::textColumns();
    const QString row
        = QStringLiteral("(%1)").arg(QStringList(columns.size() + 5, QStringLiteral("?")).join(QStringLiteral(", ")));
    return QStringLiteral("INSERT INTO BookinfoPre (%1, BookPrice, RegDate, Py, Wbh, Wb) VALUES %2")
        .arg(columns.join(QStringLiteral(", ")), QStringList(rows, row).join(QStringLiteral(", ")))
        .toUtf8();
}

// Bare SQLite inserting the rows the import stored (read back from its file,
// so the very same values: cut texts, price, date, input codes, NULLs), a
// batch at a time; only the inserts are timed, and only one batch is held.
double bareInsert(const QString &ourPath, const QString &barePath)
{
    sqlite3 *source = nullptr;
    sqlite3_open_v2(ourPath.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = QStringLiteral("SELECT %1, BookPrice, RegDate, Py, Wbh, Wb FROM BookinfoPre ORDER BY Id")
                               .arg(catalog::MarcReader::textColumns().join(QStringLiteral(", ")))
                               .toUtf8();
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(source, sql.constData(), -1, &select, nullptr);
    const int columns = sqlite3_column_count(select);

    sqlite3 *handle = nullptr;
    sqlite3_open_v2(barePath.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *full = nullptr;
    sqlite3_prepare_v2(handle, insertSql(RowsPerInsert).constData(), -1, &full, nullptr);
    std::vector<sqlite3_value *> batch;
    double elapsed = 0;
    const auto insert = [&] {
        const int rows = int(batch.size()) / columns;
        if (rows == 0)
            return;
        elapsed += Timed([&] {
            sqlite3_stmt *statement = full;
            if (rows < RowsPerInsert)
                sqlite3_prepare_v2(handle, insertSql(rows).constData(), -1, &statement, nullptr);
            for (int i = 0; i < int(batch.size()); ++i)
                sqlite3_bind_value(statement, i + 1, batch[size_t(i)]);
            sqlite3_step(statement);
            if (statement == full)
                sqlite3_reset(statement);
            else
                sqlite3_finalize(statement);
        });
        std::for_each(batch.begin(), batch.end(), sqlite3_value_free);
        batch.clear();
    };
    elapsed += Timed([&] { sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr); });
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            batch.push_back(sqlite3_value_dup(sqlite3_column_value(select, c)));
        if (int(batch.size()) == RowsPerInsert * columns)
            insert();
    }
    insert();
    elapsed += Timed([&] { sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr); });
    sqlite3_finalize(full);
    sqlite3_close(handle);
    sqlite3_finalize(select);
    sqlite3_close(source);
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int records = ParseBenchArguments("records", 50000).size;
    QTemporaryDir dir;
    const QByteArray file = generatedFile(records);
    std::printf("MARC file: %d records, %lld bytes\n", records, static_cast<long long>(file.size()));
    const InputCodeDictionary dictionary = InputCodeDictionary::load(QStringLiteral(BUILT_DICTIONARY));
    const QDate today = QDate::currentDate();

    const QString ourPath = FreshLibrary(dir, QStringLiteral("ours.dat"), 0);
    const QString barePath = FreshLibrary(dir, QStringLiteral("bare.dat"), 0);
    const auto connection = db::openLibraryDatabase(ourPath);

    catalog::MarcReadResult read;
    const double reading = Timed([&] { read = catalog::MarcReader::read(file); });
    catalog::MarcImportResult result;
    const double storing = Timed([&] {
        result = catalog::ImportMarcBooks(*connection, read, dictionary, today, [](int, int) { return true; });
    });
    const double bare = bareInsert(ourPath, barePath);

    std::printf("imported %d, shortened %d, skipped %d\n", result.imported, result.shortened, result.skipped);
    Figures figures("MARC import into the pre-catalogue");
    figures.time("import (reading + storing)", reading + storing, bare, result.imported);
    figures.time("  storing only", storing, bare, result.imported);
    if (storing > 0)
        std::printf("  %.0f records/s (bare %.0f records/s)\n", result.imported / (storing / 1000.0),
            bare > 0 ? result.imported / (bare / 1000.0) : 0.0);
    return figures.exitCode();
}
