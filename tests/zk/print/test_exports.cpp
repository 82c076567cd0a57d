/*
 * Qt Test cases that run each export of a dataset and check what lands on disk: tab-separated text
 * with a memo side file, HTML, dBASE with a memo file, an xlsx workbook, an ODT document, boxed
 * text, PDF, RTF and a report file. Many checks read the written file back with Python libraries
 * or command-line tools and are skipped when those are missing. exportAs maps a kind name to its
 * export call, so the disk-full, cut-short-write and question-mark tests can loop over every kind
 * with one body. A replacement of the C library's write records the file offset after each write
 * into g_watchedFolder. One test writes an export whole to learn those offsets, then sets a
 * file-size limit at one of them.
 */
#include "ExportFixture.h"
#include "FileSizeLimit.h"
#include "ScriptedPrompter.h"
#include "dbase/DbfReader.h"
#include "dbase/DbfWriter.h"
#include "text/CodePage.h"
#include "zk/print/BoxedText.h"
#include "zk/print/FieldText.h"
#include "zk/print/GridReport.h"
#include "zk/print/GridReportPrinting.h"
#include "zk/print/GridReportRtf.h"
#include "zk/print/GridToWord.h"
#include "zk/print/OpenExported.h"
#include "zk/print/ReportFile.h"
#include "zk/print/ReportOutput.h"
#include "zk/print/ReportTextMetrics.h"
#include "zk/print/ZKDataSetToDBF.h"
#include "zk/print/ZKDataSetToHTML.h"
#include "zk/print/ZKDatasetToPrinter.h"
#include "zk/print/ZKDatasetToText.h"
#include "zk/print/ZKExcelExport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Encodes expected text the same way the exports do, so comparisons are made on code-page-936
// bytes rather than on QString values.
QByteArray gbk(const QString &text)
{
    return codepage::encodeGb(text);
}

// JSON values as variants, null as a null variant.
QVariantList values(const QJsonValue &array)
{
    QVariantList result;
    // A JSON null is turned into a default QVariant so that it matches the QVariant() entries of
    // the expected lists.
    for (const QJsonValue &v : array.toArray())
        result << (v.isNull() ? QVariant() : v.toVariant());
    return result;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened, so a missing file fails the byte
    // comparison instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A new table and its memo file written, not yet put in place.
void WriteNewTableAndMemos(zk::ExportFile &main, zk::ExportFile &memo)
{
    // Both files are opened and written but not committed; the callers then hand them to
    // CommitWithSideFile and inspect the folder afterwards.
    QVERIFY(main.open(QIODevice::WriteOnly));
    QVERIFY(memo.open(QIODevice::WriteOnly));
    main.write("new table");
    memo.write("new memos");
}

// A progress whose user cancels as the row is reached.
class CancelAtRow final : public zk::ExportProgress {
public:
    // The done count at which step starts returning false.
    explicit CancelAtRow(int row)
        : m_row(row)
    {
    }
    // Returns true while fewer than m_row rows are done: with m_row 1, step(0) goes on and step(1)
    // returns false, which the cancelling test expects to end the export with result.cancelled
    // set.
    bool step(int done) override { return done < m_row; }

private:
    int m_row;
};

// Python script run on an exported page: reads it as GBK with newline='' so line ends are
// untouched, keeps the table tag's attributes, starts a row at each tr and collects the stripped
// text of every td or th, then prints rows and attributes as JSON.
const char *const kHtmlTable = R"(
import sys, json
from html.parser import HTMLParser
class Table(HTMLParser):
    def __init__(self):
        super().__init__(); self.rows = []; self.cell = None; self.attrs = {}
    def handle_starttag(self, tag, attrs):
        if tag == 'table': self.attrs = dict(attrs)
        if tag == 'tr': self.rows.append([])
        if tag in ('td', 'th'): self.cell = ''
    def handle_endtag(self, tag):
        if tag in ('td', 'th'): self.rows[-1].append(self.cell.strip()); self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
t = Table(); t.feed(open(sys.argv[1], encoding='gbk', newline='').read())
print(json.dumps({'rows': t.rows, 'table': t.attrs}))
)";

// Python script that loads a whole table with dbfread and prints the header's language driver, the
// encoding dbfread chose, each field's name, type, length and decimals, and every record with
// dates and date-times turned into ISO text.
const char *const kDbf = R"(
import sys, json, dbfread
t = dbfread.DBF(sys.argv[1], load=True)
print(json.dumps({'language': t.header.language_driver, 'encoding': t.encoding,
  'fields': [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],
  'records': [[v.isoformat() if hasattr(v, 'isoformat') else v for v in r.values()] for r in t.records]}))
)";

// Python script describing each cell of the active sheet with openpyxl. bool is tested before
// number because a Python bool is also an int. Datetimes are cut to an ISO date. A fill is
// reported only when a fill type is set, and a font colour only when it is a string. It also gives
// the left border style and the column widths keyed by letter.
const char *const kXlsx = R"(
import sys, json, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
def cell(c):
    v = c.value
    kind = 'none' if v is None else 'bool' if isinstance(v, bool) else 'number' if isinstance(v, (int, float)) \
        else 'date' if isinstance(v, datetime.datetime) else 'text'
    if kind == 'date': v = v.date().isoformat()
    return {'kind': kind, 'value': v, 'format': c.number_format, 'bold': bool(c.font.b),
            'fill': c.fill.fgColor.rgb if c.fill.fill_type else None,
            'colour': c.font.color.rgb if c.font.color and isinstance(c.font.color.rgb, str) else None,
            'border': c.border.left.style}
print(json.dumps({'rows': [[cell(c) for c in row] for row in ws.iter_rows()],
                  'widths': {k: v.width for k, v in ws.column_dimensions.items()}}))
)";

// Python script that opens the document as a ZIP; testzip gives null when every member's CRC
// checks, and the script also prints the member names, the mimetype member and content.xml.
const char *const kOdt = R"(
import sys, json, zipfile
z = zipfile.ZipFile(sys.argv[1])
print(json.dumps({'bad': z.testzip(), 'names': z.namelist(),
                  'mimetype': z.read('mimetype').decode(), 'content': z.read('content.xml').decode()}))
)";

// Writes the rows with the export of the kind (text, html, dbase,
// spreadsheet, document, boxed, pdf, rtf, report) as a user's command does,
// and returns what it did; a refusal the command shows is in its error.
zk::ExportResult exportAs(
    const QString &kind, MemoryDataSet &rows, const QList<zk::ExportColumn> &columns, const QString &file)
{
    // Returned as constructed when a report fails to build; the document kind fills it itself.
    zk::ExportResult result;
    // One metrics object serves both the RTF export and the grid report layouts below.
    const zk::ScreenTextMetrics metrics;
    if (kind == "text")
        return TZKDatasetToText().ExportGrid(&rows, columns, file);
    if (kind == "html")
        return TZKDataSetToHTML().ExportGrid(&rows, columns, file);
    if (kind == "dbase") {
        TZKDataSetToDBF dbf;
        // The dBASE export takes its rows through the DataSet member and is given no column list.
        dbf.DataSet = &rows;
        return dbf.ExportToFile(file);
    }
    if (kind == "spreadsheet")
        return zk::WriteSpreadsheet(rows, columns, zk::SpreadsheetEntry::ExportDialog, {}, {}, file);
    if (kind == "rtf")
        return zk::ExportGridToRtf(rows, zk::ReportColumns(columns), zk::GridReportSettings(), metrics, file);
    if (kind == "document") {
        // The document export asks for its file name and reports through a prompter; this one
        // answers with file and keeps the last text shown, which becomes the result's error.
        ScriptedPrompter prompter;
        prompter.nextFileName(file);
        // Installs a file opener that only returns true, so the finished document is not handed to
        // any other program.
        zk::SetFileOpener([](const QUrl &) { return true; });
        result.ok = zk::ExportGridToWord(rows, columns, {}, {});
        result.error = prompter.lastText();
        return result;
    }
    // The remaining kinds (boxed, pdf, report) all lay out a grid report first; the last argument
    // is true only for boxed.
    zk::GridReport report(rows, zk::ReportColumns(columns), zk::GridReportSettings(), metrics, kind == "boxed");
    if (!report.build())
        return result;
    // Boxed output is written as text at the character width the built report gives.
    if (kind == "boxed")
        return zk::ExportReportToText(report, report.textCharWidth(), file);
    // Any kind not matched above, including report, falls to SaveReportFile in the else branch.
    if (kind == "pdf")
        result.ok = zk::WriteReportPdf(report, file, &result.error);
    else
        result.ok = zk::SaveReportFile(report, file, &result.error);
    return result;
}

// Where each write to a file of a watched folder ended, by file descriptor:
// the writes the system was asked for, which an export's buffering groups.
QByteArray g_watchedFolder;
// A QMap iterates its keys in ascending order, so first() holds the writes of the lowest file
// descriptor seen.
QMap<int, QList<qint64>> g_writeEnds;

} // namespace

// The system's write as the libraries call it, noting where writes into the
// watched folder ended. errno stays as the write left it.
extern "C" ssize_t write(int fd, const void *buffer, size_t count)
{
    using Write = ssize_t (*)(int, const void *, size_t);
    // Looked up once; RTLD_NEXT finds the next definition of write after this one, so calls are
    // forwarded to the system's write instead of recursing here.
    static const auto system = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    // The write is done first; only writes that moved at least one byte are noted, and nothing is
    // noted while no folder is watched.
    const ssize_t written = system(fd, buffer, count);
    if (written > 0 && !g_watchedFolder.isEmpty()) {
        // readlink and lseek below may change errno, so it is saved here and restored, leaving
        // callers the errno of the write itself.
        const int error = errno;
        char path[4096];
        // On Linux /proc/self/fd/N is a link to the path the descriptor has open; readlink adds no
        // terminating zero, which is why the QByteArray is built with length.
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
        const ssize_t length = readlink(link.constData(), path, sizeof path);
        if (length > 0 && QByteArray(path, int(length)).startsWith(g_watchedFolder))
            g_writeEnds[fd] << qint64(lseek(fd, 0, SEEK_CUR));
        errno = error;
    }
    return written;
}

namespace {

// Rows in files of several writes, a few with a memo: the side file stays
// small, so that the main file can fail while its side file is written whole.
void loadManyBooks(MemoryDataSet &set, int count)
{
    // Every twentieth row (0, 20, 40, …) gets a memo, so 600 rows give 30 memos.
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantList{QStringLiteral("B%1").arg(i), QStringLiteral("书名%1").arg(i), i * 1.5,
            i % 20 == 0 ? QVariant(QStringLiteral("备注%1").arg(i)) : QVariant()};
    set.load({{QStringLiteral("Code"), data::FieldType::String, 10},
                 {QStringLiteral("Name"), data::FieldType::String, 20},
                 {QStringLiteral("Price"), data::FieldType::Float}, {QStringLiteral("Note"), data::FieldType::Memo}},
        rows);
}

// Titles and widths for the four fields of loadManyBooks, the last being the memo column.
QList<zk::ExportColumn> manyBookColumns()
{
    return {{QStringLiteral("Code"), QStringLiteral("条码"), 60}, {QStringLiteral("Name"), QStringLiteral("书名"), 120},
        {QStringLiteral("Price"), QStringLiteral("单价"), 60}, {QStringLiteral("Note"), QStringLiteral("备注"), 200}};
}

// The file beside an export that holds its memos, if it has one.
QString sideFileOf(const QString &kind, const QString &file)
{
    // The text export keeps memos in a .mem beside it and dBASE in a .dbt; other kinds give an
    // empty string, which callers test with isEmpty.
    if (kind == "text")
        return zk::WithExtension(file, QStringLiteral("mem"));
    if (kind == "dbase")
        return zk::WithExtension(file, QStringLiteral("dbt"));
    return {};
}

} // namespace

// Qt Test object whose private slots run as test functions, with init before each one; a slot
// ending in _data supplies rows for the slot of the same name, which then runs once per row.
class TestExports : public QObject {
    Q_OBJECT

    MemoryDataSet m_books;
    // Lives as long as the test object and is shared by every test that uses path(), so files from
    // one test stay while others run; tests that check a folder's listing make a QTemporaryDir of
    // their own.
    QTemporaryDir m_dir;

    // Absolute path of name inside m_dir.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Reloads the books before every test function, so each starts from the same rows and current
    // row whatever the one before moved or changed.
    void init() { loadBooks(m_books); }

    void textQuotesEveryCellAndPutsMemosBeside()
    {
        QBuffer text;
        QBuffer side;
        text.open(QIODevice::WriteOnly);
        side.open(QIODevice::WriteOnly);
        zk::ExportResult result;
        // Moves the current row off the first one, so the check at the end shows the export leaves
        // the position where it found it.
        m_books.next();
        // Calls write directly with in-memory buffers for the main and side output and no
        // progress, so no file naming is involved.
        QVERIFY(TZKDatasetToText().write(m_books, bookColumns(), text, side, nullptr, result));
        // Every cell is quoted with inner quotes doubled, cells are tab-separated and rows end in
        // CRLF; B1's last cell, 6, equals the GBK bytes its three-character memo takes in the side
        // buffer, and rows without a memo show 0.
        const QByteArray expected = gbk(QStringLiteral(
            "\"B1\"\t\"甲 \"\"乙\"\"\t丙\"\t\"1234567890\"\t\"12.5\"\t\"True\"\t\"2024-01-07\"\t\"6\"\r\n"
            "\"B2\"\t\"a<b & c\"\t\"0.125\"\t\"\"\t\"False\"\t\"\"\t\"0\"\r\n"
            "\"B3\"\t\"长名字超过了十个字节的书名\"\t\"-2.5\"\t\"1234.5678\"\t\"True\"\t\"2023-12-31\"\t\"0\"\r\n"));
        QCOMPARE(text.data(), expected);
        QCOMPARE(side.data(), gbk(QStringLiteral("备注一")));
        QCOMPARE(m_books.recNo(), 1); // the current row stays
    }

    void textFileNamesAndSideFile_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("side");
        QTest::addColumn<bool>("memo");
        // A name without extension gets .txt, one with an extension keeps it, and only the part
        // after the last dot is swapped for the side file: a.b.c gives a.b.mem.
        QTest::newRow("no extension") << "books"
                                      << "books.txt"
                                      << "books.mem" << true;
        QTest::newRow("own extension") << "books.csv"
                                       << "books.csv"
                                       << "books.mem" << true;
        QTest::newRow("several dots") << "a.b.c"
                                      << "a.b.c"
                                      << "a.b.mem" << true;
        // This row drops the memo column, so no side file may appear.
        QTest::newRow("memos all empty") << "plain"
                                         << "plain.txt"
                                         << "plain.mem" << false;
    }
    void textFileNamesAndSideFile()
    {
        QFETCH(QString, given);
        QFETCH(QString, written);
        QFETCH(QString, side);
        QFETCH(bool, memo);
        QList<zk::ExportColumn> columns = bookColumns();
        // bookColumns ends with the memo column; without it there is nothing to write beside the
        // text.
        if (!memo)
            columns.removeLast();
        const zk::ExportResult result = TZKDatasetToText().ExportGrid(&m_books, columns, path(given));
        QVERIFY2(result.ok, qPrintable(result.error));
        // fileName reports the name after any default extension was added.
        QCOMPARE(result.fileName, path(written));
        QVERIFY(QFile::exists(path(written)));
        QCOMPARE(QFile::exists(path(side)), memo);
    }

    void textRefusesWithoutAnActiveDataSet()
    {
        MemoryDataSet closed;
        // A null grid and a dataset that was never loaded are refused with different errors,
        // before any file is created.
        QCOMPARE(TZKDatasetToText().ExportGrid(nullptr, {}, path("x")).error, QStringLiteral("网格参数不存在"));
        QCOMPARE(TZKDatasetToText().ExportGrid(&closed, {}, path("x")).error, QStringLiteral("Dataset is not active"));
        QVERIFY(!QFile::exists(path("x.txt")));
    }

    void charactersOutsideTheCodePageBecomeQuestionMarks()
    {
        MemoryDataSet set;
        set.load({{QStringLiteral("Name"), data::FieldType::String, 20}}, {{QStringLiteral("书€😀")}});
        QBuffer text;
        QBuffer side;
        text.open(QIODevice::WriteOnly);
        side.open(QIODevice::WriteOnly);
        zk::ExportResult result;
        // The width 64 is far more than the one value needs, so nothing is cut.
        QVERIFY(TZKDatasetToText().write(set, {{QStringLiteral("Name"), QString(), 64}}, text, side, nullptr, result));
        // The whole value counts a single replacement, and that "?" is the last character before
        // the closing quote.
        QCOMPARE(result.replaced, 1);
        QVERIFY(text.data().endsWith("?\"\r\n"));
    }

    void emptyDataSetGivesEmptyTextAndTitleOnlyTable()
    {
        MemoryDataSet empty;
        empty.load({{QStringLiteral("Code"), data::FieldType::String, 10}}, {});
        const QList<zk::ExportColumn> columns{{QStringLiteral("Code"), QStringLiteral("条码"), 60}};
        QVERIFY(TZKDatasetToText().ExportGrid(&empty, columns, path("empty")).ok);
        // The text export writes no title line, so zero rows give a zero-byte file.
        QCOMPARE(QFileInfo(path("empty.txt")).size(), 0);
        QVERIFY(TZKDataSetToHTML().ExportGrid(&empty, columns, path("empty.htm")).ok);
        const QByteArray html = fileBytes(path("empty.htm"));
        // HTML still writes its table, with rows="0" and only the title row.
        QVERIFY(html.contains("rows = \"0\""));
        QCOMPARE(html.count("<tr>"), 1);
    }

    void htmlLinesAsWritten()
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        zk::ExportResult result;
        const QList<zk::ExportColumn> columns{
            {QStringLiteral("Code"), QStringLiteral("条码"), 60}, {QStringLiteral("Fee"), QStringLiteral("费用"), 60}};
        TZKDataSetToHTML html;
        // Called for each cell; the attribute shows up on B1's Fee cell, so the first data row is
        // row 2 and the second column is column 2; text put in attrs lands inside that td tag.
        html.OnFormatCell = [](int row, int column, const QString &field, QString &attrs, QString &) {
            if (row == 2 && column == 2 && field == QLatin1String("Fee"))
                attrs = QStringLiteral("align=right");
        };
        QVERIFY(html.write(m_books, columns, out, nullptr, result));
        // Decoded from GBK and split at CRLF, the line end the page uses.
        const QStringList lines = codepage::decodeGb(out.data()).split(QStringLiteral("\r\n"));
        // Title cells are th, data cells td nowrap, each text followed by one space; Fee is shown
        // as currency with two decimals.
        QCOMPARE(lines.mid(0, 12),
            QStringList({"<html>", "<head> <title> DataSet </title> </head>", "<body>",
                "<table border = \"1\" rows = \"3\" bordercolor=\"#000000\" cellspacing=\"0\" cellpadding=\"2\">",
                "<tr>", "<th  >条码 </th>", "<th  >费用 </th>", "</tr>", "<tr>", "<td nowrap  >B1 </td>",
                "<td nowrap align=right >￥12.50 </td>", "</tr>"}));
        // This entry is B2's Fee cell, empty in the data, written as &nbsp so the cell is not
        // blank.
        QCOMPARE(lines.at(14), QStringLiteral("<td nowrap  >&nbsp </td>"));
        // The page ends with CRLF after </html>, so the split leaves an empty last entry.
        QCOMPARE(lines.mid(lines.size() - 4), QStringList({"</table>", "</body>", "</html>", ""}));
    }

    void htmlReadsBackAsTheSameTable()
    {
        // Skipped rather than failed when the module cannot be found.
        if (!pythonHas(QStringLiteral("html.parser")))
            QSKIP("python3 is not installed: the HTML page cannot be read back");
        QVERIFY(TZKDataSetToHTML().ExportGrid(&m_books, bookColumns(), path("books.html")).ok);
        const QJsonObject page = readBack(QString::fromLatin1(kHtmlTable), path("books.html")).object();
        // The rows attribute counts data rows only, while the parsed table has four rows with the
        // titles.
        QCOMPARE(page["table"].toObject()["rows"].toString(), QStringLiteral("3"));
        const QJsonArray rows = page["rows"].toArray();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].toArray().toVariantList(),
            QVariantList({"条码", "书名", "单价", "费用", "借出", "登记日期", "备注"}));
        QCOMPARE(rows[1].toArray().toVariantList(),
            QVariantList({"B1", "甲 \"乙\"\t丙", "1234567890", "￥12.50", "True", "2024-01-07", "备注一"}));
        QCOMPARE(values(rows[2]), QVariantList({"B2", "a<b & c", "0.125", "", "False", "", ""}));
        // Above a thousand a thousands separator appears and the value is rounded to two decimals:
        // 1234.5678 shows as ￥1,234.57.
        QCOMPARE(rows[3].toArray()[3].toString(), QStringLiteral("￥1,234.57"));
    }

    void dbaseReadsBackWithDbfread()
    {
        if (!pythonHas(QStringLiteral("dbfread")))
            QSKIP("python3-dbfread is not installed: the dBASE table cannot be read back");
        MemoryDataSet set;
        using data::FieldType;
        // Names past dBASE's ten-character limit, two that collide once cut, a Chinese name, and
        // one field of each type the export maps; the second row is null everywhere but the
        // AutoInc.
        set.load({{QStringLiteral("BookNameLong1"), FieldType::String, 4},
                     {QStringLiteral("BookNameLong2"), FieldType::String, 30},
                     {QStringLiteral("借阅日期时间"), FieldType::DateTime}, {QStringLiteral("Price"), FieldType::Float},
                     {QStringLiteral("Fee"), FieldType::Currency}, {QStringLiteral("Qty"), FieldType::SmallInt},
                     {QStringLiteral("Id"), FieldType::AutoInc}, {QStringLiteral("Lent"), FieldType::Boolean},
                     {QStringLiteral("RegDate"), FieldType::Date}, {QStringLiteral("Note"), FieldType::Memo}},
            {{QStringLiteral("中文书名"), QStringLiteral("x"), QDateTime(QDate(2024, 1, 7), QTime(9, 30)),
                 1234567890.125, 12.5, 7, 9876543210LL, true, QDate(2024, 1, 7), QStringLiteral("很长的备注")},
                {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 2, QVariant(), QVariant(),
                    QVariant()}});
        TZKDataSetToDBF dbf;
        dbf.DataSet = &set;
        // Given without extension, the table is written as books.dbf with its memos in books.dbt.
        const zk::ExportResult result = dbf.ExportToFile(path("books"));
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(QFile::exists(path("books.dbt")));
        const QJsonObject table = readBack(QString::fromLatin1(kDbf), path("books.dbf")).object();
        QCOMPARE(table["language"].toInt(), 0x7A);
        QCOMPARE(table["encoding"].toString(), QStringLiteral("cp936"));
        // Names cut to ten bytes, the second colliding name becoming BookName_1 and the Chinese
        // one keeping five characters (ten GBK bytes); the four-character field gets 8, the GBK
        // bytes of its four Chinese characters; date-times are 19-character text.
        QCOMPARE(table["fields"].toArray().toVariantList(),
            QVariantList({QVariantList{"BookNameLo", "C", 8, 0}, QVariantList{"BookName_1", "C", 30, 0},
                QVariantList{"借阅日期时", "C", 19, 0}, QVariantList{"Price", "F", 20, 3},
                QVariantList{"Fee", "N", 20, 4}, QVariantList{"Qty", "N", 6, 0}, QVariantList{"Id", "N", 11, 0},
                QVariantList{"Lent", "L", 1, 0}, QVariantList{"RegDate", "D", 8, 0},
                QVariantList{"Note", "M", 10, 0}}));
        const QJsonArray records = table["records"].toArray();
        // Price keeps its three decimals, and Id 9876543210, beyond 32 bits, reads back whole from
        // its 11 digits.
        QCOMPARE(values(records[0]),
            QVariantList({"中文书名", "x", "2024-01-07 09:30:00", 1234567890.125, 12.5, 7, 9876543210LL, true,
                "2024-01-07", "很长的备注"}));
        // dbfread gives blank text fields as empty texts, other blank fields as null.
        QCOMPARE(values(records[1]),
            QVariantList({"", "", "", QVariant(), QVariant(), QVariant(), 2, QVariant(), QVariant(), QVariant()}));
    }

    void dbaseLayerReadsWhatItWrites()
    {
        const QList<dbase::DbfField> fields{{QStringLiteral("名称"), 'C', 10, 0}, {QStringLiteral("N"), 'N', 8, 2},
            {QStringLiteral("D"), 'D', 8, 0}, {QStringLiteral("L"), 'L', 1, 0}, {QStringLiteral("M"), 'M', 10, 0}};
        // The length is given because the literal starts with a zero byte; without it the array
        // would be empty.
        const QByteArray picture("\x00\x1A\x1F binary", 10);
        QBuffer table;
        QBuffer memo;
        table.open(QIODevice::ReadWrite);
        memo.open(QIODevice::ReadWrite);
        dbase::DbfWriter writer(table, &memo);
        QString error;
        // begin is told the field list and that two records follow.
        QVERIFY(writer.begin(fields, 2, &error));
        // Six Chinese characters in a ten-byte C field are cut to five whole characters; the memo
        // of 600 characters takes 1200 GBK bytes.
        QVERIFY(writer.addRecord(
            {QStringLiteral("一二三四五六"), 3.5, QDate(2024, 2, 29), false, QString(600, QChar(u'字'))}, &error));
        QVERIFY(writer.addRecord({QVariant(), QVariant(), QVariant(), QVariant(), picture}, &error));
        // A third, empty record is refused.
        QVERIFY(!writer.addRecord({}, &error));
        QVERIFY(writer.finish(&error));
        // The table buffer is rewound before reading; the memo buffer is passed as it is.
        table.seek(0);
        dbase::DbfTable read;
        QVERIFY2(dbase::readDbf(table, &memo, read, &error), qPrintable(error));
        QCOMPARE(read.language, dbase::kLanguageCp936);
        QCOMPARE(read.fields.size(), 5);
        QCOMPARE(read.records.at(0),
            QVariantList({QStringLiteral("一二三四五"), 3.5, QDate(2024, 2, 29), false, QString(600, QChar(u'字'))}));
        // Only the first four values are checked for null; the fifth, the binary memo, is looked
        // for in the memo buffer below.
        QCOMPARE(read.records.at(1).mid(0, 4), QVariantList({QVariant(), QVariant(), QVariant(), QVariant()}));
        QVERIFY(memo.data().contains(picture));
    }

    void spreadsheetReadsBackWithOpenpyxl_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("borders");
        // Only the export dialog entry draws thin borders; the two windows draw none.
        QTest::newRow("list window") << int(zk::SpreadsheetEntry::ListWindow) << false;
        QTest::newRow("query window") << int(zk::SpreadsheetEntry::QueryWindow) << false;
        QTest::newRow("export dialog") << int(zk::SpreadsheetEntry::ExportDialog) << true;
    }
    // Every export is created with the mode the user's umask gives, the
    // workbook (written beside the target and renamed) as the text file.
    void exportsFollowTheUmask()
    {
        // umask returns the old mask, which is put back right after the two exports, before any
        // check can return early.
        const mode_t before = ::umask(0027);
        const zk::ExportResult text = TZKDatasetToText().ExportGrid(&m_books, bookColumns(), path("mode.txt"));
        const zk::ExportResult book = zk::WriteSpreadsheet(
            m_books, bookColumns(), zk::SpreadsheetEntry::ListWindow, QString(), QString(), path("mode.xlsx"));
        ::umask(before);
        QVERIFY2(text.ok, qPrintable(text.error));
        QVERIFY2(book.ok, qPrintable(book.error));
        // With umask 0027 a new file's 0666 becomes 0640: owner read and write, group read,
        // nothing for others; ReadUser and WriteUser match the owner bits because the test's user
        // owns the files.
        const auto expected
            = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
        QCOMPARE(QFileInfo(path("mode.txt")).permissions(), expected);
        QCOMPARE(QFileInfo(path("mode.xlsx")).permissions(), expected);
    }
    void spreadsheetReadsBackWithOpenpyxl()
    {
        QFETCH(int, entry);
        QFETCH(bool, borders);
        if (!pythonHas(QStringLiteral("openpyxl")))
            QSKIP("python3-openpyxl is not installed: the workbook cannot be read back");
        // Moved off the first row so the recNo check shows the workbook export restores the
        // position.
        m_books.next();
        const zk::ExportResult result = zk::WriteSpreadsheet(
            m_books, bookColumns(), zk::SpreadsheetEntry(entry), QString(), QString(), path("books.xlsx"));
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(m_books.recNo(), 1);
        const QJsonObject book = readBack(QString::fromLatin1(kXlsx), path("books.xlsx")).object();
        const QJsonArray rows = book["rows"].toArray();
        // One title row and three book rows.
        QCOMPARE(rows.size(), 4);
        const QJsonArray titles = rows[0].toArray();
        QCOMPARE(titles[1].toObject()["value"].toString(), QStringLiteral("书名"));
        QVERIFY(titles[1].toObject()["bold"].toBool());
        QCOMPARE(titles[1].toObject()["fill"].toString(), QStringLiteral("FFC0C0C0"));
        QCOMPARE(book["widths"].toObject()["B"].toDouble(), 20.0 + 0.7109375);

        auto cell = [&](int row, int column) { return rows[row].toArray()[column].toObject(); };
        QCOMPARE(cell(1, 0)["kind"].toString(), QStringLiteral("text"));
        // The code column is a text cell with the "@" format.
        QCOMPARE(cell(1, 0)["format"].toString(), QStringLiteral("@"));
        QCOMPARE(cell(1, 1)["value"].toString(), QStringLiteral("甲 \"乙\"\t丙"));
        QCOMPARE(cell(1, 2)["kind"].toString(), QStringLiteral("number"));
        QCOMPARE(cell(1, 2)["value"].toDouble(), 1234567890.0);
        QCOMPARE(cell(1, 2)["format"].toString(), QStringLiteral("#,##0.00_ "));
        // B3's Fee keeps its full value in the cell, unlike the rounded text of the HTML page.
        QCOMPARE(cell(3, 3)["value"].toDouble(), 1234.5678);
        QCOMPARE(cell(1, 4)["kind"].toString(), QStringLiteral("bool"));
        QCOMPARE(cell(1, 5)["kind"].toString(), QStringLiteral("date"));
        QCOMPARE(cell(1, 5)["value"].toString(), QStringLiteral("2024-01-07"));
        QCOMPARE(cell(1, 5)["format"].toString(), QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(cell(1, 6)["value"].toString(), QStringLiteral("备注一"));
        // B2's empty Fee is left with no value rather than zero or empty text.
        QCOMPARE(cell(2, 3)["kind"].toString(), QStringLiteral("none"));
        QCOMPARE(cell(1, 0)["border"].toString(), borders ? QStringLiteral("thin") : QString());
        QCOMPARE(titles[0].toObject()["border"].toString(), borders ? QStringLiteral("thin") : QString());
    }

    void spreadsheetMarksRowsByHarborId()
    {
        if (!pythonHas(QStringLiteral("openpyxl")))
            QSKIP("python3-openpyxl is not installed: the workbook cannot be read back");
        MemoryDataSet set;
        // HarborID is not exported, yet it decides how each row looks.
        set.load({{QStringLiteral("Name"), data::FieldType::String, 10},
                     {QStringLiteral("HarborID"), data::FieldType::Integer}},
            {{QStringLiteral("a"), 2}, {QStringLiteral("b"), 3}, {QStringLiteral("c"), 4},
                {QStringLiteral("d"), QVariant()}});
        QVERIFY(zk::WriteSpreadsheet(set, {{QStringLiteral("Name"), QStringLiteral("名"), 60}},
            zk::SpreadsheetEntry::ListWindow, QString(), QString(), path("marks.xlsx"))
                    .ok);
        const QJsonArray rows = readBack(QString::fromLatin1(kXlsx), path("marks.xlsx")).object()["rows"].toArray();
        auto cell = [&](int row) { return rows[row].toArray()[0].toObject(); };
        // Row a (HarborID 2) is plain, b (3) bold with fill and font colour, c (4) bold without
        // fill, d (null) plain.
        QVERIFY(!cell(1)["bold"].toBool());
        QVERIFY(cell(2)["bold"].toBool());
        QCOMPARE(cell(2)["fill"].toString(), QStringLiteral("FFFFCC99"));
        QCOMPARE(cell(2)["colour"].toString(), QStringLiteral("FF0000FF"));
        QVERIFY(cell(3)["bold"].toBool());
        QVERIFY(cell(3)["fill"].isNull());
        QVERIFY(!cell(4)["bold"].toBool());
    }

    void wordDocumentIsAnOdtWithTheTable()
    {
        if (!pythonHas(QStringLiteral("zipfile")))
            QSKIP("python3 is not installed: the document cannot be read back");
        QFile file(path("books.odt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        zk::ExportResult result;
        // Given a title and an ending text written before and after the table.
        QVERIFY(zk::WriteGridToOdt(
            m_books, bookColumns(), QStringLiteral("新书目录"), QStringLiteral("完"), file, nullptr, result));
        file.close();
        const QJsonObject odt = readBack(QString::fromLatin1(kOdt), path("books.odt")).object();
        QVERIFY(odt["bad"].isNull());
        QCOMPARE(odt["mimetype"].toString(), QStringLiteral("application/vnd.oasis.opendocument.text"));
        const QString content = odt["content"].toString();
        // One table row for the titles plus three for the books.
        QCOMPARE(content.count(QStringLiteral("<table:table-row")), 4);
        // The boolean column is written as two Chinese words, never as True.
        for (const char *text : {"新书目录", "登记日期", "1234567890", "是", "否", "2024-01-07", "完"})
            QVERIFY2(content.contains(QString::fromUtf8(text)), text);
        QVERIFY(!content.contains(QStringLiteral("True")));
    }

    // Characters XML cannot hold are left out of the document, which opens
    // in another reader with the rest of each text.
    void wordDocumentLeavesOutWhatXmlCannotHold()
    {
        if (!pythonHas(QStringLiteral("odf")))
            QSKIP("python3-odf is not installed: the document cannot be read back");
        // Values mixing characters XML cannot hold (noncharacters U+FFFF and U+FFFE, controls 0x01
        // and 0x1F, lone surrogates D800 and DC00) with allowed ones, and a row of two characters
        // outside the BMP written as valid surrogate pairs.
        MemoryDataSet rows({{QStringLiteral("Name"), data::FieldType::String, 40}},
            {{u"甲\xFFFF乙\xFFFE"_qs}, {u"a\x01" u"b\x1F" u"c"_qs}, {u"d\xD800" u"e\xDC00"_qs}, {u"😀𠀀"_qs}});
        QFile file(path("odd.odt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        zk::ExportResult result;
        // The column title and the document title carry such characters too.
        QVERIFY(zk::WriteGridToOdt(rows, {{QStringLiteral("Name"), u"书\xFFFF名"_qs, 100}}, u"目\x02录"_qs,
            QStringLiteral("完"), file, nullptr, result));
        file.close();
        // odfpy gives the text of every table cell, then the non-empty paragraphs outside cells,
        // which are the title and the ending.
        const QJsonDocument read = readBack(QStringLiteral(R"(
import sys, json
from odf.opendocument import load
from odf import teletype, text, table
doc = load(sys.argv[1])
print(json.dumps([teletype.extractText(c).strip() for c in doc.getElementsByType(table.TableCell)]
                 + [teletype.extractText(p).strip() for p in doc.getElementsByType(text.P)
                    if p.parentNode.qname[1] != 'table-cell' and teletype.extractText(p).strip()]))
)"),
            path("odd.odt"));
        QStringList texts;
        for (const QJsonValue &value : read.array())
            texts << value.toString();
        // Only the forbidden characters are dropped, for example a, 0x01, b, 0x1F, c becomes abc,
        // while the emoji and the extension-B character stay.
        QCOMPARE(texts, (QStringList{u"书名"_qs, u"甲乙"_qs, u"abc"_qs, u"de"_qs, u"😀𠀀"_qs, u"目录"_qs, u"完"_qs}));
    }

    void cancellingLeavesNoFileBehind_data()
    {
        QTest::addColumn<QString>("extension");
        for (const char *extension : {"txt", "html", "dbf", "xlsx"})
            QTest::newRow(extension) << QString::fromLatin1(extension);
    }
    void cancellingLeavesNoFileBehind()
    {
        QFETCH(QString, extension);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("cancelled.") + extension);
        // Every export made while this is installed gets a progress that cancels as row 1 is
        // reached.
        zk::ExportProgress::install([](const QString &, int) { return std::make_unique<CancelAtRow>(1); });
        zk::ExportResult result;
        if (extension == QLatin1String("txt")) {
            result = TZKDatasetToText().ExportGrid(&m_books, bookColumns(), file);
        } else if (extension == QLatin1String("html")) {
            result = TZKDataSetToHTML().ExportGrid(&m_books, bookColumns(), file);
        } else if (extension == QLatin1String("dbf")) {
            TZKDataSetToDBF dbf;
            dbf.DataSet = &m_books;
            result = dbf.ExportToFile(file);
        } else {
            result = zk::WriteSpreadsheet(
                m_books, bookColumns(), zk::SpreadsheetEntry::ExportDialog, QString(), QString(), file);
        }
        // Cleared before the checks, because a failing QVERIFY returns at once and would leave the
        // cancelling progress for later tests.
        zk::ExportProgress::install({});
        QVERIFY(result.cancelled);
        QVERIFY(!result.ok);
        // Neither the file nor its side file, nor a part written so far.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A small disk of its own, full or read-only: every export says what
    // failed, in Chinese, with the file's name, and leaves no file.
    void aDiskThatRefusesIsSaidInChinese_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("said");
        for (const char *kind : {"text", "html", "dbase", "spreadsheet", "document", "boxed", "pdf", "rtf", "report"}) {
            QTest::addRow("%s on a full disk", kind)
                << QString::fromLatin1(kind) << false << QStringLiteral("磁盘已满");
            QTest::addRow("%s on a read-only disk", kind)
                << QString::fromLatin1(kind) << true << QStringLiteral("没有写入文件");
        }
    }
    void aDiskThatRefusesIsSaidInChinese()
    {
        QFETCH(QString, kind);
        QFETCH(bool, readOnly);
        QFETCH(QString, said);
        QTemporaryDir mountPoint;
        QProcess mount;
        // Mounting a 256 KB tmpfs needs root; otherwise the test is skipped.
        mount.start(QStringLiteral("mount"),
            {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=256k"),
                QStringLiteral("tmpfs"), mountPoint.path()});
        if (!mount.waitForFinished() || mount.exitCode() != 0)
            QSKIP("a small disk cannot be mounted here (the tests do not run as root)");
        // The guard unmounts on every way out of the function from here on, including a failing
        // check.
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mountPoint.path()}); });
        if (readOnly) {
            // Remounted read-only, so creating any file on it fails.
            QCOMPARE(QProcess::execute(QStringLiteral("mount"),
                         {QStringLiteral("-o"), QStringLiteral("remount,ro"), mountPoint.path()}),
                0);
        } else {
            QFile filler(mountPoint.filePath(QStringLiteral("filler")));
            // Unbuffered, so each block goes straight to the system and the loop ends at the first
            // short write, when the disk is full.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) { }
        }
        // Enough rows that no file fits in what is left.
        MemoryDataSet many;
        QList<QVariantList> rows;
        // 400 rows so that none of the exports fits in the space left.
        for (int i = 0; i < 400; ++i)
            rows << QVariantList{QStringLiteral("B%1").arg(i), QStringLiteral("书名%1").arg(i), i * 1.5};
        many.load({{QStringLiteral("Code"), data::FieldType::String, 10},
                      {QStringLiteral("Name"), data::FieldType::String, 20},
                      {QStringLiteral("Price"), data::FieldType::Float}},
            rows);
        const QList<zk::ExportColumn> columns{{QStringLiteral("Code"), QStringLiteral("条码"), 60},
            {QStringLiteral("Name"), QStringLiteral("书名"), 120},
            {QStringLiteral("Price"), QStringLiteral("单价"), 60}};
        const QString file = mountPoint.filePath(QStringLiteral("out.") + kind);
        const zk::ExportResult result = exportAs(kind, many, columns, file);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(said), qPrintable(result.error));
        // Every target name starts with "out.", so this checks the message names the file.
        QVERIFY2(result.error.contains(QStringLiteral("out.")), qPrintable(result.error));
        QStringList left = QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden);
        // filler is the only file allowed to remain.
        left.removeAll(QStringLiteral("filler"));
        QCOMPARE(left, QStringList());
    }

    // A file-size limit met inside the first write, between two writes, in
    // the last or inside the largest (one larger than the file's buffer goes
    // to the system as it is, and may fall short without an error): every
    // export says so in Chinese with the file's name,
    // puts no file in place and leaves an older file of that name, and its
    // older side file, as they were.
    void aWriteCutShortLeavesTheOlderFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("where");
        for (const char *kind : {"text", "html", "dbase", "spreadsheet", "document", "boxed", "pdf", "rtf", "report"})
            for (const char *where :
                {"inside the first write", "between writes", "in the last write", "inside the largest write"})
                QTest::addRow("%s, %s", kind, where) << QString::fromLatin1(kind) << QString::fromLatin1(where);
    }
    void aWriteCutShortLeavesTheOlderFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, where);
        MemoryDataSet many;
        loadManyBooks(many, 600);
        const QList<zk::ExportColumn> columns = manyBookColumns();
        // The document export writes an .odt; every other kind uses its name as the extension.
        const QString name = QStringLiteral("out.") + (kind == "document" ? QStringLiteral("odt") : kind);

        // Written whole first, watching where its writes end.
        QTemporaryDir whole;
        // Cleared so only this export's writes are counted.
        g_writeEnds.clear();
        g_watchedFolder = QFile::encodeName(whole.path());
        const zk::ExportResult written = exportAs(kind, many, columns, whole.filePath(name));
        // Cleared right away so the writes of later steps are not noted.
        g_watchedFolder.clear();
        QVERIFY2(written.ok, qPrintable(written.error));
        const qint64 size = QFileInfo(whole.filePath(name)).size();
        // The main file is the one opened first; a library that writes
        // through its own buffers shows no writes: its file is one write.
        QList<qint64> ends = g_writeEnds.isEmpty() ? QList<qint64>{size} : g_writeEnds.first();
        // The last write must end at the final size, or the offsets do not describe this file.
        QCOMPARE(ends.last(), size);
        qint64 limit = 0;
        // For ends 8192, 16384 and 20000 this gives 4096 inside the first write, 16384 between
        // writes and 19999 in the last write.
        if (where == "inside the first write")
            limit = ends.first() / 2;
        else if (where == "between writes")
            limit = ends.size() > 1 ? ends.at(ends.size() - 2) : 0;
        else if (where == "in the last write")
            limit = size - 1;
        else {
            // For the same ends the writes are 8192, 8192 and 3616 bytes long; the strict > keeps
            // the first of two equal largest, so limit becomes 0 + 4096.
            qint64 start = 0;
            qint64 largest = 0;
            for (const qint64 end : std::as_const(ends)) {
                if (end - start > largest) {
                    largest = end - start;
                    limit = start + largest / 2;
                }
                start = end;
            }
        }

        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        const QString side = sideFileOf(kind, file);
        // Older copies of the main and side file are written with their own path in them, so any
        // change to them shows below.
        QStringList older{file};
        if (!side.isEmpty())
            older << side;
        for (const QString &path : older) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older " + QFile::encodeName(path));
        }
        zk::ExportResult result;
        {
            // limited lives only for the export; its lifetime ends at the brace, before the
            // listing and reading below.
            const FileSizeLimit limited(limit);
            result = exportAs(kind, many, columns, file);
        }
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QStringLiteral("磁盘已满")), qPrintable(result.error));
        // The file that failed is named: the export's or its side file.
        QVERIFY2(result.error.contains(file) || (!side.isEmpty() && result.error.contains(side)),
            qPrintable(result.error));
        // Hidden is included so a leftover temporary file starting with a dot would count.
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QStringList expected;
        for (const QString &path : older)
            expected << QFileInfo(path).fileName();
        // Both lists are sorted because the listing's order need not match the order of older.
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
        for (const QString &path : older)
            QCOMPARE(fileBytes(path), "older " + QFile::encodeName(path));
    }

    // A memo file that the disk cuts short when its last bytes are written
    // out (as its header is filled in at the end) is named with the reason,
    // as any other file; both older files stay as they were.
    void aMemoFileCutShortAtItsEndIsNamed()
    {
        MemoryDataSet notes;
        QList<QVariantList> rows;
        // Three memos of 1500 characters, 3000 GBK bytes each.
        for (int i = 0; i < 3; ++i)
            rows << QVariantList{QStringLiteral("B%1").arg(i), QString(1500, QChar(u'备'))};
        notes.load(
            {{QStringLiteral("Code"), data::FieldType::String, 10}, {QStringLiteral("Note"), data::FieldType::Memo}},
            rows);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("notes.dbf"));
        const QString memo = dir.filePath(QStringLiteral("notes.dbt"));
        for (const QString &path : {file, memo}) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older " + QFile::encodeName(path));
        }
        zk::ExportResult result;
        {
            // The table (a few hundred bytes) fits; the memo file (over 9 KB,
            // all of it still buffered) does not.
            const FileSizeLimit limited(4096);
            TZKDataSetToDBF dbf;
            dbf.DataSet = &notes;
            result = dbf.ExportToFile(file);
        }
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QStringLiteral("磁盘已满")), qPrintable(result.error));
        // The memo file's path, not the table's, must be the one named.
        QVERIFY2(result.error.contains(memo), qPrintable(result.error));
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        // Exactly the two older files remain, with no new or temporary file beside them.
        QCOMPARE(left, (QStringList{QStringLiteral("notes.dbf"), QStringLiteral("notes.dbt")}));
        for (const QString &path : {file, memo})
            QCOMPARE(fileBytes(path), "older " + QFile::encodeName(path));
    }

    // The main file failing as it is put in place, after its new memo file
    // has replaced the old one (another program put a folder of its name
    // there meanwhile): the old memo file comes back, and nothing else is
    // left; without an old one, the new one goes.
    void aMainFileThatFailsLastPutsTheOldSideFileBack_data()
    {
        QTest::addColumn<bool>("older");
        QTest::newRow("an older memo file") << true;
        QTest::newRow("no older memo file") << false;
    }
    void aMainFileThatFailsLastPutsTheOldSideFileBack()
    {
        QFETCH(bool, older);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("out.dbf"));
        const QString side = dir.filePath(QStringLiteral("out.dbt"));
        if (older) {
            QFile old(side);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older memos");
        }
        zk::ExportFile main(file);
        zk::ExportFile memo(side);
        WriteNewTableAndMemos(main, memo);
        // A folder named as the table is made after both new files are written, so putting the
        // table in place fails while the new memo file has already replaced the old one.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("out.dbf/inside")));
        zk::ExportResult result;
        // The commit fails and names the table file.
        QVERIFY(!zk::CommitWithSideFile(main, memo, result));
        QVERIFY2(result.error.contains(file), qPrintable(result.error));
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        // With an older memo file only it remains, holding its old bytes; without one the folder
        // is empty.
        QCOMPARE(left, older ? QStringList{QStringLiteral("out.dbt")} : QStringList());
        if (older)
            QCOMPARE(fileBytes(side), QByteArray("older memos"));
    }

    // Both files in place when both can be, and no kept copy left over.
    void aMainFileWithItsSideFileReplacesBoth()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("out.dbf"));
        const QString side = dir.filePath(QStringLiteral("out.dbt"));
        for (const QString &path : {file, side}) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older");
        }
        zk::ExportFile main(file);
        zk::ExportFile memo(side);
        WriteNewTableAndMemos(main, memo);
        zk::ExportResult result;
        QVERIFY2(zk::CommitWithSideFile(main, memo, result), qPrintable(result.error));
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        // No kept copy or temporary file remains beside the two.
        QCOMPARE(left, (QStringList{QStringLiteral("out.dbf"), QStringLiteral("out.dbt")}));
        QCOMPARE(fileBytes(file), QByteArray("new table"));
        QCOMPARE(fileBytes(side), QByteArray("new memos"));
    }

    // The check of a written workbook names what it found: a workbook of
    // openpyxl as it is, with its sheet cut short, with a damaged member,
    // cut off before its directory, with a cell holding a character XML
    // forbids.
    void aWrittenWorkbookIsCheckedForWhatIsWrong_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("fault"); // empty: whole
        QTest::newRow("whole") << ""
                               << "";
        QTest::newRow("sheet cut short") << "cut"
                                         << "其中的“xl/worksheets/sheet1.xml”不完整";
        QTest::newRow("member damaged") << "flip"
                                        << "其中的“xl/worksheets/sheet1.xml”读不回来（文件已损坏）";
        QTest::newRow("no directory") << "truncate"
                                      << "写出的工作簿读不回来（文件已损坏）";
        // Whole to its last end tag, but with a character XML forbids.
        QTest::newRow("U+FFFF in a cell") << "ffff"
                                          << "其中的“xl/worksheets/sheet1.xml”不是正确的XML";
    }
    void aWrittenWorkbookIsCheckedForWhatIsWrong()
    {
        QFETCH(QString, damage);
        QFETCH(QString, fault);
        if (!pythonHas(QStringLiteral("openpyxl")))
            QSKIP("python3-openpyxl is not installed: the workbook cannot be written");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("book.xlsx"));
        // runPython runs this script with file as its argument; damage is spliced into a Python
        // string. cut rewrites the ZIP with the sheet member halved, so the archive stays whole
        // but the XML ends early; flip XORs ten bytes of the sheet's stored data, located past the
        // 30-byte local header, name and extra field; ffff inserts U+FFFF after a text held in a
        // cell; truncate drops the last 200 bytes, where a ZIP keeps its directory.
        QVERIFY(runPython(QStringLiteral(R"(
import sys, zipfile, openpyxl
wb = openpyxl.Workbook()
for r in range(1, 200):
    wb.active.append(['书名%d' % r, r, r * 1.5])
wb.save(sys.argv[1])
damage = ')") + damage
                + QStringLiteral(R"('
sheet = 'xl/worksheets/sheet1.xml'
if damage == 'cut':
    src = zipfile.ZipFile(sys.argv[1])
    members = [(i, src.read(i.filename)) for i in src.infolist()]
    src.close()
    with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as out:
        for info, data in members:
            out.writestr(info.filename, data[:len(data) // 2] if info.filename == sheet else data)
elif damage == 'flip':
    z = zipfile.ZipFile(sys.argv[1])
    info = z.getinfo(sheet)
    z.close()
    raw = bytearray(open(sys.argv[1], 'rb').read())
    start = info.header_offset + 30 + len(info.filename.encode()) + len(info.extra)
    for at in range(start + 10, start + 20):
        raw[at] ^= 0x55
    open(sys.argv[1], 'wb').write(raw)
elif damage == 'ffff':
    src = zipfile.ZipFile(sys.argv[1])
    members = [(i, src.read(i.filename)) for i in src.infolist()]
    src.close()
    with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as out:
        for info, data in members:
            if info.filename == sheet:
                data = data.replace(b'&#21517;7<', '&#21517;7\uffff<'.encode())
            out.writestr(info.filename, data)
elif damage == 'truncate':
    raw = open(sys.argv[1], 'rb').read()
    open(sys.argv[1], 'wb').write(raw[:len(raw) - 200])
)"),
            file));
        // The workbook written whole by openpyxl must give an empty fault text.
        const zk::WorkbookFault found = zk::CheckWrittenWorkbook(file);
        QCOMPARE(found.text, fault);
        // cutShort is set only for the halved sheet, not for the damaged member, the missing
        // directory or the bad character.
        QCOMPARE(found.cutShort, damage == QLatin1String("cut"));
    }

    // Every code-page-936 export counts as many characters written as "?" as
    // it replaced, across rows and pages; a "?" of the data is not counted.
    // The files read back hold that many "?" and the data's own.
    void theQuestionMarkCountIsWhatWasReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("replaced");
        // Each value holds one character outside the Basic Multilingual Plane, stored as a
        // surrogate pair, that code page 936 cannot encode.
        const QString emoji = QString::fromUtf16(u"书\U0001F600");
        const QString extensionB = QString::fromUtf16(u"\U00020000文");
        QStringList emojis;
        QStringList rare;
        QStringList mixed;
        QStringList asked;
        // 240 rows of the emoji value, one replacement each.
        for (int i = 0; i < 240; ++i)
            emojis << emoji;
        for (int i = 0; i < 135; ++i)
            rare << extensionB;
        // Of 150 rows, 50 hold emoji plus extension-B character (2 replacements), 50 plain Chinese
        // (0) and 50 "a" plus emoji (1): 100 + 0 + 50 = 150.
        for (int i = 0; i < 150; ++i)
            mixed << (i % 3 == 0 ? emoji + extensionB : i % 3 == 1 ? QStringLiteral("纯中文") : QStringLiteral("a") + emoji);
        // Each of the 40 rows holds a "?" of its own and one replaced emoji: 40 are counted, but
        // 80 "?" are read back.
        for (int i = 0; i < 40; ++i)
            asked << QStringLiteral("问?") + emoji;
        for (const char *kind : {"text", "html", "dbase", "boxed", "rtf"}) {
            QTest::addRow("%s, emoji", kind) << QString::fromLatin1(kind) << emojis << 240;
            QTest::addRow("%s, extension B", kind) << QString::fromLatin1(kind) << rare << 135;
            QTest::addRow("%s, mixed", kind) << QString::fromLatin1(kind) << mixed << 150;
            QTest::addRow("%s, a question mark of the data", kind) << QString::fromLatin1(kind) << asked << 40;
        }
    }
    void theQuestionMarkCountIsWhatWasReplaced()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, values);
        QFETCH(int, replaced);
        MemoryDataSet set;
        QList<QVariantList> rows;
        for (const QString &value : values)
            rows << QVariantList{value};
        set.load({{QStringLiteral("Name"), data::FieldType::String, 20}}, rows);
        const QString file = path(QStringLiteral("marks.") + kind);
        const zk::ExportResult result = exportAs(kind, set, {{QStringLiteral("Name"), QStringLiteral("书名"), 120}}, file);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.replaced, replaced);
        // The "?" the data holds itself, added to the count to give what the file shows.
        const int own = int(values.join(QString()).count(u'?'));
        QString text;
        if (kind == "html") {
            // Each kind is read back in its own way, and the text of every cell is joined.
            for (const QJsonValue &row : readBack(QString::fromLatin1(kHtmlTable), file)[QStringLiteral("rows")].toArray())
                for (const QJsonValue &cell : row.toArray())
                    text += cell.toString();
        } else if (kind == "dbase") {
            for (const QJsonValue &row : readBack(QString::fromLatin1(kDbf), file)[QStringLiteral("records")].toArray())
                for (const QJsonValue &cell : row.toArray())
                    text += cell.toString();
        } else if (kind == "rtf") {
            QProcess unrtf;
            // unrtf renders the RTF as plain text on its standard output.
            unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), file});
            QVERIFY(unrtf.waitForFinished());
            text = QString::fromUtf8(unrtf.readAllStandardOutput());
        } else {
            QByteArray output;
            // Text and boxed files are read as GBK by Python and printed; the output is taken as
            // UTF-8.
            QVERIFY(runPython(QStringLiteral("import sys; print(open(sys.argv[1], encoding='gbk').read())"), file, &output));
            text = QString::fromUtf8(output);
        }
        QCOMPARE(int(text.count(u'?')), replaced + own);
    }

    void printerListingPrintsToPdf()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the listing cannot be read back");
        MemoryDataSet set;
        QList<QVariantList> rows;
        // 120 rows so that the listing runs to more than one page.
        for (int i = 1; i <= 120; ++i)
            rows << QVariantList{QStringLiteral("B%1").arg(i), QStringLiteral("书名%1").arg(i)};
        set.load({{QStringLiteral("Code"), data::FieldType::String, 10},
                     {QStringLiteral("Name"), data::FieldType::String, 20}},
            rows);
        QPrinter printer(QPrinter::HighResolution);
        // The printer writes a PDF file to path("listing.pdf") rather than printing on a device.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path("listing.pdf"));
        TZKDatasetToPrinter listing;
        listing.DataSet = &set;
        listing.Title = QStringLiteral("Book list");
        listing.Header = {QStringLiteral("Library")};
        listing.Footer = {QStringLiteral("End of page")};
        QString error;
        QVERIFY(listing.Print(printer, &error));
        QProcess process;
        // pdftotext -layout writes to standard output and ends each page with a form feed.
        process.start(pdftotext, {QStringLiteral("-layout"), path("listing.pdf"), QStringLiteral("-")});
        QVERIFY(process.waitForFinished());
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        // Pages are counted by form feeds; title and footer must appear once per page.
        const int pages = int(text.count(QLatin1Char('\f')));
        QVERIFY2(pages >= 2, qPrintable(text.left(200)));
        QCOMPARE(int(text.count(QStringLiteral("Book list"))), pages);
        QCOMPARE(int(text.count(QStringLiteral("End of page"))), pages);
        QVERIFY(text.contains(QStringLiteral("Code")));
        // The trailing space tells B1 apart from B10 to B120.
        QVERIFY(text.contains(QStringLiteral("B1 ")));
        QVERIFY(text.contains(QStringLiteral("B120")));
    }
};

// QTEST_MAIN creates the application and runs every private slot of TestExports; the moc include
// is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestExports)
#include "test_exports.moc"
