// The MARC import on a generated file: reading the records and storing them
// in the pre-catalogue with ImportMarcBooks, beside bare SQLite inserting the
// same rows with one prepared INSERT in one transaction.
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

QByteArray insertSql()
{
    const QStringList &columns = catalog::MarcReader::textColumns();
    return QStringLiteral("INSERT INTO BookinfoPre (%1, BookPrice, RegDate, Py, Wbh, Wb) VALUES (%2)")
        .arg(columns.join(QStringLiteral(", ")),
            QStringList(columns.size() + 5, QStringLiteral("?")).join(QStringLiteral(", ")))
        .toUtf8();
}

// The values of one row, exactly as the engine holds them.
using BareRow = std::vector<sqlite3_value *>;

// The rows the import stored, read back, so that the baseline inserts the
// very same values (cut texts, price, date, input codes, NULLs).
std::vector<BareRow> storedRows(const QString &path)
{
    sqlite3 *handle = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = QStringLiteral("SELECT %1, BookPrice, RegDate, Py, Wbh, Wb FROM BookinfoPre ORDER BY Id")
                               .arg(catalog::MarcReader::textColumns().join(QStringLiteral(", ")))
                               .toUtf8();
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(handle, sql.constData(), -1, &select, nullptr);
    std::vector<BareRow> rows;
    while (sqlite3_step(select) == SQLITE_ROW) {
        BareRow row;
        for (int c = 0; c < sqlite3_column_count(select); ++c)
            row.push_back(sqlite3_value_dup(sqlite3_column_value(select, c)));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(select);
    sqlite3_close(handle);
    return rows;
}

void bareInsert(const QString &path, const std::vector<BareRow> &rows)
{
    sqlite3 *handle = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray sql = insertSql();
    sqlite3_stmt *insert = nullptr;
    sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(handle, sql.constData(), -1, &insert, nullptr);
    for (const BareRow &row : rows) {
        for (int i = 0; i < int(row.size()); ++i)
            sqlite3_bind_value(insert, i + 1, row[size_t(i)]);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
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
    const std::vector<BareRow> rows = storedRows(ourPath);
    const double bare = Timed([&] { bareInsert(barePath, rows); });
    for (const BareRow &row : rows)
        std::for_each(row.begin(), row.end(), sqlite3_value_free);

    std::printf("imported %d, shortened %d, skipped %d\n", result.imported, result.shortened, result.skipped);
    Figures figures("MARC import into the pre-catalogue");
    figures.time("import (reading + storing)", reading + storing, bare, result.imported);
    figures.time("  storing only", storing, bare, result.imported);
    if (storing > 0)
        std::printf("  %.0f records/s (bare %.0f records/s)\n", result.imported / (storing / 1000.0),
            bare > 0 ? result.imported / (bare / 1000.0) : 0.0);
    return figures.exitCode();
}
