// Exports 100,000 copies of the catalogue (one in ten with remarks, a memo
// column) to .xlsx, text and dBASE and prints each time beside the bare
// writer doing the same work on the same values: libxlsxwriter; plain file
// writes of the texts converted to code page 936, with the memo contents in
// the side file (".mem", or the ".dbt" memo file in 512-byte blocks).
#include "Arguments.h"
#include "LibraryGenerator.h"
#include "Measure.h"
#include "dataset/QueryDataSet.h"
#include "db/LibraryDatabase.h"
#include "text/CodePage.h"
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

// The column order matters: the copy loop in main and the bare writers read values by these
// positions, with BookPrice at 5 between SortCode and BookIsbn, RegDate at 7, Times at 8 and
// Remarks at 9.
const char *const kQuery
    = "SELECT Code, Name, Writer, Publisher, SortCode, BookPrice, BookIsbn, RegDate, Times, Remarks FROM Bookinfo";

// The rows as plain values, taken out of the data set before the bare writers run.
struct Row {
    // BookIsbn sits at text[5] although the query gives it at column 6, so every bare writer puts
    // text[5] back after the price.
    std::string text[6]; // Code, Name, Writer, Publisher, SortCode, BookIsbn
    double price;
    int year, month, day;
    long long times;
    QString remarks; // the memo column; empty for most rows
};

// Answers every step with true; main installs it as the factory so the exports get a progress
// object that does no drawing.
class NoProgress final : public zk::ExportProgress {
public:
    bool step(int) override { return true; }
};

// Returns the milliseconds since the last start or restart and restarts the timer, so calls in a
// row time stages that run back to back.
double since(QElapsedTimer &timer)
{
    const double ms = timer.nsecsElapsed() / 1e6;
    timer.restart();
    return ms;
}

void bareXlsx(const std::vector<Row> &rows, const std::string &path)
{
    // In constant-memory mode libxlsxwriter streams each row out as it is written, so rows must be
    // written in rising order, which the loop keeps by only ever incrementing r.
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
        // Only the date parts are set; the yyyy-mm-dd format shows the stored day number as a
        // date.
        lxw_datetime day{row.year, row.month, row.day, 0, 0, 0};
        worksheet_write_datetime(sheet, r, 7, &day, date);
        worksheet_write_number(sheet, r, 8, double(row.times), nullptr);
        // An empty remark leaves the cell unwritten; after main's UPDATE that is about nine rows
        // in ten.
        if (!row.remarks.isEmpty())
            worksheet_write_string(sheet, r, 9, row.remarks.toUtf8().constData(), nullptr);
        ++r;
    }
    workbook_close(book);
}

// Quoted cells in code page 936, TAB between them, CR LF after each row;
// a memo's contents go to the side file and its cell holds their size.
void bareText(const std::vector<Row> &rows, const std::string &path)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    FILE *side = std::fopen((path + ".mem").c_str(), "wb");
    for (const Row &row : rows) {
        QByteArray line;
        for (int c : {0, 1, 2, 3, 4})
            line += '"' + codepage::encodeGb(QString::fromStdString(row.text[c])) + "\"\t";
        // Seventeen significant digits give back the same double when read (10.5 prints as
        // "10.5"); month and day are padded, so March 4 becomes "-03-04".
        line += '"' + QByteArray::number(row.price, 'g', 17) + "\"\t\"" + QByteArray(row.text[5].c_str()) + "\"\t\""
            + QByteArray::number(row.year) + '-' + QByteArray::number(row.month).rightJustified(2, '0') + '-'
            + QByteArray::number(row.day).rightJustified(2, '0') + "\"\t\"" + QByteArray::number(row.times) + "\"\t\"";
        if (!row.remarks.isEmpty()) {
            const QByteArray memo = codepage::encodeGb(row.remarks);
            std::fwrite(memo.constData(), 1, size_t(memo.size()), side);
            // The cell holds the memo's byte count in the side file, so a reader finds each memo
            // by adding up the earlier counts; rows without remarks get an empty quoted cell.
            line += QByteArray::number(memo.size());
        }
        line += "\"\r\n";
        std::fwrite(line.constData(), 1, size_t(line.size()), file);
    }
    std::fclose(side);
    std::fclose(file);
}

// Fixed-width records in code page 936; a memo goes to the .dbt file in
// 512-byte blocks and its field holds the first block's number.
void bareDbf(const std::vector<Row> &rows, const std::string &path)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    FILE *memoFile = std::fopen((path.substr(0, path.size() - 4) + ".dbt").c_str(), "wb");
    // The zeroed block fills the memo file's first 512 bytes and later pads memos, so the first
    // memo starts at block 1.
    char block[512] = {};
    std::fwrite(block, 1, 512, memoFile);
    int nextBlock = 1;
    // Only the size of a header is written: a 32-byte block and one 32-byte field descriptor per
    // query column, all zero, then the 0x0D terminator.
    char header[32] = {};
    std::fwrite(header, 1, 32, file);
    for (int f = 0; f < 10; ++f)
        std::fwrite(header, 1, 32, file);
    std::fputc(0x0D, file);
    char record[512];
    for (const Row &row : rows) {
        QByteArray texts[5];
        for (int c : {0, 1, 2, 3, 4})
            texts[c] = codepage::encodeGb(QString::fromStdString(row.text[c]));
        int memoBlock = 0;
        if (!row.remarks.isEmpty()) {
            // An 8-byte block header, the text in code page 936, then two 0x1A end marks.
            const QByteArray memo = QByteArray("\xFF\xFF\x08\x00", 4) + QByteArray(4, '\0')
                + codepage::encodeGb(row.remarks) + "\x1A\x1A";
            // Rounds up to whole blocks: a 600-byte memo takes (600 + 511) / 512 = 2 blocks and is
            // padded with 1024 - 600 = 424 zero bytes.
            const int blocks = int((memo.size() + 511) / 512);
            std::fwrite(memo.constData(), 1, size_t(memo.size()), memoFile);
            std::fwrite(block, 1, size_t(blocks * 512 - memo.size()), memoFile);
            // Rows without remarks keep 0 in the field; nextBlock moves past the blocks just
            // written so memos never overlap.
            memoBlock = nextBlock;
            nextBlock += blocks;
        }
        // The leading space is the dBASE not-deleted flag; the widths add up to 220 bytes, well
        // inside the 512-byte buffer, and each %-N.Ns both pads and cuts a text to its width.
        const int n = std::snprintf(record, sizeof record,
            " %-20.20s%-60.60s%-30.30s%-30.30s%-10.10s%20.2f%-20.20s%04d%02d%02d%11lld%10d", texts[0].constData(),
            texts[1].constData(), texts[2].constData(), texts[3].constData(), texts[4].constData(), row.price,
            row.text[5].c_str(), row.year, row.month, row.day, row.times, memoBlock);
        std::fwrite(record, 1, size_t(n), file);
    }
    // 0x1A marks the end of the records.
    std::fputc(0x1A, file);
    std::fclose(memoFile);
    std::fclose(file);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int copies = ParseBenchArguments("copies", 100000).size;
    QTemporaryDir dir;
    const QString path = FreshLibrary(dir, QStringLiteral("brisk.dat"), copies);
    auto connection = db::openLibraryDatabase(path);
    // Ids 10, 20, 30 and so on get a remark built from their title, so every export also writes
    // its memo column.
    connection->exec(
        QStringLiteral("UPDATE Bookinfo SET Remarks = '馆藏说明：' || Name || '，请爱护图书。' WHERE Id % 10 = 0"));
    data::QueryDataSet set(*connection);
    set.setSql(QString::fromLatin1(kQuery));
    set.open();
    QList<zk::ExportColumn> columns;
    // One export column per query field, in query order.
    for (const data::Field &field : set.fields())
        columns << zk::ExportColumn{field.name, field.name, 80};
    zk::ExportProgress::install([](const QString &, int) { return std::make_unique<NoProgress>(); });

    // The values are copied out before any timing, so each bare writer's time covers only its
    // writing.
    std::vector<Row> rows;
    rows.reserve(size_t(set.recordCount()));
    set.first();
    for (int r = 0; r < set.recordCount(); ++r) {
        // The first row is reached by first(), so next() runs only from the second row on.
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
        row.remarks = set.value(9).toString();
        rows.push_back(std::move(row));
    }
    auto file = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };

    // The timer is never stopped; each since() closes one stage, so anything added between the
    // stages would be counted in the stage after it.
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

    Figures figures("exports of the catalogue");
    const int rowCount = set.recordCount();
    // A failed export is shown with 0 rows beside its time.
    figures.require(xlsx.ok && text.ok && table.ok, QStringLiteral("an export failed"));
    figures.time(".xlsx (libxlsxwriter)", ourXlsx, bareXlsxMs, xlsx.ok ? rowCount : 0);
    figures.time("text, code page 936, with .mem", ourText, bareTextMs, text.ok ? rowCount : 0);
    figures.time("dBASE, code page 936, with .dbt", ourDbf, bareDbfMs, table.ok ? rowCount : 0);
    return figures.exitCode();
}
