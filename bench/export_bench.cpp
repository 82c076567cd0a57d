// Exports 100,000 copies of the catalogue to .xlsx, text and dBASE and
// prints each time beside the bare writer (libxlsxwriter, plain file writes)
// on the same values.
#include "LibraryGenerator.h"
#include "dataset/QueryDataSet.h"
#include "db/LibraryDatabase.h"
#include "zk/print/ExportProgress.h"
#include "zk/print/ZKDataSetToDBF.h"
#include "zk/print/ZKDatasetToText.h"
#include "zk/print/ZKExcelExport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace {

const char *const kQuery
    = "SELECT Code, Name, Writer, Publisher, SortCode, BookPrice, BookIsbn, RegDate, Times FROM Bookinfo";

// The rows as plain values, taken out of the data set before the bare writers run.
struct Row {
    std::string text[6]; // Code, Name, Writer, Publisher, SortCode, BookIsbn
    double price;
    int year, month, day;
    long long times;
};

class NoProgress final : public zk::ExportProgress {
public:
    bool step(int) override { return true; }
};

double since(QElapsedTimer &timer)
{
    const double ms = timer.nsecsElapsed() / 1e6;
    timer.restart();
    return ms;
}

void bareXlsx(const std::vector<Row> &rows, const std::string &path)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_row_t r = 1;
    for (const Row &row : rows) {
        for (int c = 0; c < 5; ++c)
            worksheet_write_string(sheet, r, lxw_col_t(c), row.text[c].c_str(), nullptr);
        worksheet_write_number(sheet, r, 5, row.price, nullptr);
        worksheet_write_string(sheet, r, 6, row.text[5].c_str(), nullptr);
        lxw_datetime day{row.year, row.month, row.day, 0, 0, 0};
        worksheet_write_datetime(sheet, r, 7, &day, date);
        worksheet_write_number(sheet, r, 8, double(row.times), nullptr);
        ++r;
    }
    workbook_close(book);
}

void bareText(const std::vector<Row> &rows, const std::string &path)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    for (const Row &row : rows) {
        std::fprintf(file,
            "\"%s\"\t\"%s\"\t\"%s\"\t\"%s\"\t\"%s\"\t\"%.17g\"\t\"%s\"\t\"%04d-%02d-%02d\"\t\"%lld\"\r\n",
            row.text[0].c_str(), row.text[1].c_str(), row.text[2].c_str(), row.text[3].c_str(), row.text[4].c_str(),
            row.price, row.text[5].c_str(), row.year, row.month, row.day, row.times);
    }
    std::fclose(file);
}

void bareDbf(const std::vector<Row> &rows, const std::string &path)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    char header[32] = {};
    std::fwrite(header, 1, 32, file);
    for (int f = 0; f < 9; ++f)
        std::fwrite(header, 1, 32, file);
    std::fputc(0x0D, file);
    char record[512];
    for (const Row &row : rows) {
        const int n = std::snprintf(record, sizeof record,
            " %-20.20s%-60.60s%-30.30s%-30.30s%-10.10s%20.2f%-20.20s%04d%02d%02d%11lld", row.text[0].c_str(),
            row.text[1].c_str(), row.text[2].c_str(), row.text[3].c_str(), row.text[4].c_str(), row.price,
            row.text[5].c_str(), row.year, row.month, row.day, row.times);
        std::fwrite(record, 1, size_t(n), file);
    }
    std::fputc(0x1A, file);
    std::fclose(file);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int copies = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString path = FreshLibrary(dir, QStringLiteral("brisk.dat"), copies);
    auto connection = db::openLibraryDatabase(path);
    data::QueryDataSet set(*connection);
    set.setSql(QString::fromLatin1(kQuery));
    set.open();
    QList<zk::ExportColumn> columns;
    for (const data::Field &field : set.fields())
        columns << zk::ExportColumn{field.name, field.name, 80};
    zk::ExportProgress::install([](const QString &, int) { return std::make_unique<NoProgress>(); });

    std::vector<Row> rows;
    rows.reserve(size_t(set.recordCount()));
    set.first();
    for (int r = 0; r < set.recordCount(); ++r) {
        if (r > 0)
            set.next();
        Row row;
        for (int c : {0, 1, 2, 3, 4})
            row.text[c] = set.value(c).toString().toStdString();
        row.text[5] = set.value(6).toString().toStdString();
        row.price = set.value(5).toDouble();
        const QDate day = set.value(7).toDate();
        row.year = day.year();
        row.month = day.month();
        row.day = day.day();
        row.times = set.value(8).toLongLong();
        rows.push_back(std::move(row));
    }
    auto file = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };

    QElapsedTimer timer;
    timer.start();
    const zk::ExportResult xlsx
        = zk::WriteSpreadsheet(set, columns, zk::SpreadsheetEntry::ExportDialog, {}, {}, file("books.xlsx"));
    const double ourXlsx = since(timer);
    bareXlsx(rows, file("bare.xlsx").toStdString());
    const double bareXlsxMs = since(timer);
    const zk::ExportResult text = TZKDatasetToText().ExportGrid(&set, columns, file("books.txt"));
    const double ourText = since(timer);
    bareText(rows, file("bare.txt").toStdString());
    const double bareTextMs = since(timer);
    TZKDataSetToDBF dbf;
    dbf.DataSet = &set;
    const zk::ExportResult table = dbf.ExportToFile(file("books.dbf"));
    const double ourDbf = since(timer);
    bareDbf(rows, file("bare.dbf").toStdString());
    const double bareDbfMs = since(timer);

    std::printf("rows                 %d\n", set.recordCount());
    std::printf("                     export      bare writer\n");
    std::printf(
        ".xlsx                %8.1f ms  %8.1f ms (libxlsxwriter)%s\n", ourXlsx, bareXlsxMs, xlsx.ok ? "" : " FAILED");
    std::printf("text                 %8.1f ms  %8.1f ms (fprintf)%s\n", ourText, bareTextMs, text.ok ? "" : " FAILED");
    std::printf("dBASE                %8.1f ms  %8.1f ms (fwrite)%s\n", ourDbf, bareDbfMs, table.ok ? "" : " FAILED");
    return 0;
}
