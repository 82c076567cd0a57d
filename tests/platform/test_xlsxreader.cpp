/*
 * Checks office::ReadFirstSheet, which loads a workbook's first sheet into an XlsxSheet, against
 * workbooks written by Python scripts (openpyxl, xlsxwriter, xlwt) and by zk::WriteSpreadsheet. It
 * covers cell kinds and their texts, texts with escapes or characters XML cannot hold, reading
 * only up to a row count, and refusal of files that are damaged, encrypted, not workbooks or that
 * inflate too far. Every workbook lands in one temporary folder that lives as long as the test
 * object. Several files are written once and reused by later rows and tests, so the first caller
 * of a name writes it. Tests that need a missing Python module are skipped.
 */
#include "MemoryDataSet.h"
#include "PythonTools.h"
#include "XlsxScripts.h"
#include "office/CellTextEscapes.h"
#include "office/XlsxReader.h"
#include "office/ZipArchive.h"
#include "zk/print/ZKExcelExport.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using office::CellKind;

namespace {

// Calls a device's readData as QIODevice itself does, asking for any length.
struct DeviceAccess : QIODevice {
    // Returns exactly what the device's own readData gives for one request, bypassing QIODevice's
    // buffer, so a test can make a request of zero bytes.
    static qint64 rawRead(QIODevice &device, char *data, qint64 maxSize)
    {
        // A class derived from QIODevice may take the address of the protected readData. Calling
        // it through the member pointer dispatches virtually to the concrete device given.
        return (device.*&DeviceAccess::readData)(data, maxSize);
    }
};

// The books of xlsxscripts::kLongBooks: the titles, then 第0本 0, 第1本 1, ...
QString longBookCell(int row, int column)
{
    // Row 1 holds the titles and book n sits in row n + 2, so row 31 gives 第29本 and 29.
    if (row == 1)
        return column == 1 ? QStringLiteral("书名") : QStringLiteral("序号");
    return column == 1 ? QStringLiteral("第%1本").arg(row - 2) : QString::number(row - 2);
}

} // namespace

// All workbooks live in m_dir, whose files are shared between test functions and between the rows
// of one data-driven test.
class TestXlsxReader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The openpyxl workbook of kLongBooks with that many books; all of the
    // tests' counts are written together the first time one is asked for.
    QString longBook(int books)
    {
        // The existence of this one file stands for the whole batch. If it is missing, one script
        // run writes a workbook for every count in kOpenpyxlCounts. The result is empty only when
        // that run fails.
        const QString file = path(QStringLiteral("openpyxl-%1.xlsx").arg(books));
        if (!QFile::exists(file)) {
            QStringList counts;
            for (int count : kOpenpyxlCounts)
                counts << QString::number(count);
            // COUNTS becomes "1,65,66,140,141,282,5000". Unlike the other scripts, this one is
            // given the folder rather than a single file to write.
            if (!runPython(QString::fromUtf8(xlsxscripts::kLongBooks).replace(u"COUNTS"_qs, counts.join(u',')),
                    m_dir.path()))
                return {};
        }
        return file;
    }
    // Holds every book count that longSheetsAreReadWholeAndToARowCount and
    // readingStopsAtTheLastRowAsked ask of longBook for openpyxl; a count not listed here is never
    // written.
    static constexpr int kOpenpyxlCounts[] = {1, 65, 66, 140, 141, 282, 5000};

private Q_SLOTS:
    void initTestCase()
    {
        // Skipping here skips every test, including those that write their workbooks through the
        // export.
        if (!pythonHas(QStringLiteral("openpyxl")))
            QSKIP("python3-openpyxl is not installed: the workbooks cannot be written");
    }

    void readsEveryKindOfCellOfTheFirstSheet_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // The kind is stored as an int and compared as an int, so the data column stays a plain
        // int.
        auto add = [](const char *name, int row, int column, CellKind kind, const QString &text) {
            QTest::newRow(name) << row << column << int(kind) << text;
        };
        add("shared text", 1, 1, CellKind::Text, QStringLiteral("书名"));
        // A column left empty between filled titles is still counted in the column count of 6.
        add("empty title between", 1, 5, CellKind::Empty, QString());
        add("fraction", 2, 2, CellKind::Number, QStringLiteral("12.5"));
        add("true", 2, 3, CellKind::Boolean, QStringLiteral("TRUE"));
        add("false", 3, 3, CellKind::Boolean, QStringLiteral("FALSE"));
        add("date", 2, 4, CellKind::Date, QStringLiteral("2023-03-15"));
        add("date and time", 3, 4, CellKind::Date, QStringLiteral("2024-01-07 13:30:00"));
        add("blanks kept", 2, 6, CellKind::Text, QStringLiteral("  "));
        add("whole number", 3, 2, CellKind::Number, QStringLiteral("45000"));
        add("empty cell", 3, 1, CellKind::Empty, QString());
        add("binary fraction", 4, 1, CellKind::Number, QStringLiteral("0.3"));
        add("big negative", 4, 2, CellKind::Number, QStringLiteral("-1234567890123"));
        // openpyxl stores a formula with no cached result, which reads back as an empty cell
        // rather than as the formula text.
        add("formula never computed", 4, 3, CellKind::Empty, QString());
        add("custom date format", 4, 4, CellKind::Date, QStringLiteral("2023-03-15"));
        // A "d" in quotes in a number format is literal text, so the cell stays a number.
        add("quoted d is no date", 4, 5, CellKind::Number, QStringLiteral("7"));
        // Asking for a cell outside the sheet gives an empty cell, not a failure.
        add("beyond the sheet", 20, 20, CellKind::Empty, QString());
    }
    void readsEveryKindOfCellOfTheFirstSheet()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const QString file = path(QStringLiteral("openpyxl.xlsx"));
        // Written once on the first data row and reused by the rows after it.
        if (!QFile::exists(file))
            QVERIFY(runPython(QString::fromUtf8(xlsxscripts::kOpenpyxlBook), file));
        office::XlsxSheet sheet;
        QString error;
        QVERIFY2(office::ReadFirstSheet(file, sheet, &error), qPrintable(error));
        // These sizes hold for every row; the probed cells all lie within them except "beyond the
        // sheet".
        QCOMPARE(sheet.rowCount(), 9);
        QCOMPARE(sheet.columnCount(), 6);
        const office::XlsxCell cell = sheet.cell(row, column);
        QCOMPARE(int(cell.kind), kind);
        QCOMPARE(cell.toText(), text);
    }

    void readsPartsWrittenByOtherPrograms()
    {
        const QString file = path(QStringLiteral("hand.xlsx"));
        // Rewritten on every run, since no other test shares this file.
        QVERIFY(runPython(QString::fromUtf8(xlsxscripts::kHandMadeBook), file));
        office::XlsxSheet sheet;
        QString error;
        QVERIFY2(office::ReadFirstSheet(file, sheet, &error), qPrintable(error));
        QCOMPARE(sheet.cell(1, 1).toText(), QStringLiteral("内联"));
        // The trailing space is part of the expected text.
        QCOMPARE(sheet.cell(1, 2).toText(), QStringLiteral("红楼 ")); // the phonetic run left out
        // The cached value of the formula is read, not its text.
        QCOMPARE(sheet.cell(1, 3).toText(), QStringLiteral("2")); // the formula's last value
        QCOMPARE(sheet.cell(2, 2).toText(), QStringLiteral("内联"));
        QCOMPARE(int(sheet.cell(2, 3).kind), int(CellKind::Error));
        QCOMPARE(sheet.cell(2, 3).toText(), QStringLiteral("#DIV/0!"));
        QCOMPARE(sheet.cell(2, 4).toText(), QStringLiteral("1904-01-01"));
        QCOMPARE(sheet.cell(5, 3).toText(), QStringLiteral("TRUE"));
        QCOMPARE(int(sheet.cell(5, 1).kind), int(CellKind::Empty));
        QCOMPARE(sheet.cell(6, 1).toText(), QStringLiteral("甲\r\n乙")); // lower-case digits
        QCOMPARE(sheet.cell(6, 2).toText(), QStringLiteral("_x0041_"));
        // Row 6, the last with a value, bounds the sheet.
        QCOMPARE(sheet.rowCount(), 6);
    }

    void readsWhatTheExportWrites()
    {
        using data::FieldType;
        // The second record has a null name and a null date, which come back as empty texts; 3.0
        // comes back as "3".
        MemoryDataSet books(
            {{QStringLiteral("Name"), FieldType::String, 20}, {QStringLiteral("Price"), FieldType::Float},
                {QStringLiteral("Lent"), FieldType::Boolean}, {QStringLiteral("RegDate"), FieldType::Date}},
            {{QStringLiteral("甲 \"乙\""), 12.5, true, QDate(2024, 1, 7)}, {QVariant(), 3.0, false, QVariant()}});
        const QString file = path(QStringLiteral("export.xlsx"));
        const QList<zk::ExportColumn> columns{{QStringLiteral("Name"), QStringLiteral("书名"), 100},
            {QStringLiteral("Price"), QStringLiteral("价格"), 60}, {QStringLiteral("Lent"), QStringLiteral("借出"), 30},
            {QStringLiteral("RegDate"), QStringLiteral("登记日期"), 80}};
        // The export writes the titles as row 1, so the two records become rows 2 and 3.
        QVERIFY(zk::WriteSpreadsheet(books, columns, zk::SpreadsheetEntry::ListWindow, {}, {}, file).ok);
        office::XlsxSheet sheet;
        QString error;
        QVERIFY2(office::ReadFirstSheet(file, sheet, &error), qPrintable(error));
        const QStringList expected{QStringLiteral("书名"), QStringLiteral("价格"), QStringLiteral("借出"),
            QStringLiteral("登记日期"), QStringLiteral("甲 \"乙\""), QStringLiteral("12.5"), QStringLiteral("TRUE"),
            QStringLiteral("2024-01-07"), QString(), QStringLiteral("3"), QStringLiteral("FALSE"), QString()};
        // Read row by row to match the order of expected: four titles, then the two records.
        QStringList read;
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 4; ++column)
                read << sheet.cell(row, column).toText();
        QCOMPARE(read, expected);
    }

    // Line breaks, tabs, control characters and texts that look like the
    // workbook's own escapes come back as they were written, whichever
    // writer wrote them, in shared strings and in strings in the sheet.
    void cellTextsComeBackAsWritten_data()
    {
        QTest::addColumn<QString>("writer");
        // "xlsxwriter-inline" differs from "xlsxwriter" only in the WRITER value the script
        // receives; both need the xlsxwriter module.
        for (const char *writer : {"openpyxl", "xlsxwriter", "xlsxwriter-inline", "export"})
            QTest::newRow(writer) << QString::fromLatin1(writer);
    }
    void cellTextsComeBackAsWritten()
    {
        QFETCH(QString, writer);
        struct Text {
            QString text;
            // openpyxl refuses control characters and writes a literal
            // escape as it is (read as the character it names); xlsxwriter
            // escapes only the first of two overlapping literal escapes and
            // loses "_x0041" before a control character.
            bool openpyxl = true;
            // Brace initialisation such as {text, false} clears only openpyxl; {text, false,
            // false} clears both writers.
            bool xlsxwriter = true;
        };
        const QList<Text> all{
            {u"第一行\r\n第二行"_qs},
            {u"第一行\n第二行"_qs},
            {u"甲\r乙\r"_qs},
            {u"\t甲\t乙"_qs},
            {u" 前后空格 "_qs},
            {u"a\x01b\x1f\x0b"_qs, false},
            {u"_x0041_"_qs, false},
            {u"_x005F_x0041_"_qs, false, false},
            {u"x_x000d_y"_qs, false},
            {u"_x0041\x01"_qs, false, false},
            {u"_x00G1_ __x_ _x1234"_qs},
            // What XML cannot hold at all: only the export writes it (as
            // escapes), and the file still opens.
            {u"甲\xFFFF乙\xFFFE"_qs, false, false},
            {u"a\xD800" u"b\xDC00"_qs, false, false},
            {u"\xDE00\xD83D"_qs, false, false},
            {u"_x0041\xFFFF"_qs, false, false},
            {u"😀𠀀"_qs, false, false},
        };
        QStringList texts;
        // The export gets every text. Other writers get only those their flag allows, so the
        // expected list differs per row.
        for (const Text &t : all)
            if (writer == QLatin1String("export") || (writer == QLatin1String("openpyxl") ? t.openpyxl : t.xlsxwriter))
                texts << t.text;
        const QString file = path(writer + QStringLiteral("-texts.xlsx"));
        if (writer == QLatin1String("export")) {
            QList<QVariantList> rows;
            // The first text becomes the column title in row 1 and the rest follow as rows 2
            // onward, so row n of the sheet holds texts[n - 1].
            for (const QString &text : texts.mid(1))
                rows.append({text});
            MemoryDataSet list({{QStringLiteral("Remark"), data::FieldType::Memo}}, rows);
            // The column's title is the first text.
            QVERIFY(zk::WriteSpreadsheet(list, {{QStringLiteral("Remark"), texts.first(), 100}},
                zk::SpreadsheetEntry::ListWindow, {}, {}, file)
                        .ok);
            // Another reader opens it too and finds the same texts (openpyxl
            // leaves the escapes as they are stored).
            if (pythonHas(QStringLiteral("openpyxl"))) {
                // The script prints column 1 of the active sheet as a JSON array; its file
                // argument becomes sys.argv[1].
                const QJsonDocument read = readBack(QStringLiteral(R"(
import sys, json, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([ws.cell(r, 1).value for r in range(1, ws.max_row + 1)]))
)"),
                    file);
                // openpyxl returns the stored escapes undecoded, so DecodeCellText turns them back
                // into characters before the comparison.
                QStringList opened;
                for (const QJsonValue &value : read.array())
                    opened << office::DecodeCellText(value.toString());
                QCOMPARE(opened, texts);
            }
        } else {
            // The part before '-' names the module, e.g. "xlsxwriter-inline" needs "xlsxwriter".
            if (!pythonHas(writer.section(QLatin1Char('-'), 0, 0)))
                QSKIP(qPrintable(writer + QStringLiteral(" is not installed: the workbook cannot be written")));
            // The texts travel to the script as a JSON array in place of TEXTS, and the full
            // writer name replaces WRITER.
            const QString json = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson());
            QVERIFY(runPython(
                QString::fromUtf8(xlsxscripts::kTextsBook).replace(u"TEXTS"_qs, json).replace(u"WRITER"_qs, writer),
                file));
        }
        office::XlsxSheet sheet;
        QString error;
        QVERIFY2(office::ReadFirstSheet(file, sheet, &error), qPrintable(error));
        QStringList read;
        // Reading down to rowCount means the comparison also fails if the sheet has more or fewer
        // rows than texts.
        for (int row = 1; row <= sheet.rowCount(); ++row)
            read << sheet.cell(row, 1).toText();
        QCOMPARE(read, texts);
    }

    void refusesWhatIsNoWorkbook_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Empty content writes no file, which makes the missing-file case.
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("plain text") << QByteArray("书名,价格\r\n");
        QTest::newRow("zip without workbook") << QByteArray::fromHex("504b0506000000000000000000000000000000000000");
    }
    void refusesWhatIsNoWorkbook()
    {
        QFETCH(QByteArray, content);
        // The data tag names the file, so each row reads its own path.
        const QString file = path(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".xlsx"));
        if (!content.isEmpty()) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        office::XlsxSheet sheet;
        QString error;
        QVERIFY(!office::ReadFirstSheet(file, sheet, &error));
        QVERIFY(!error.isEmpty());
        // A refused file leaves the sheet with no rows.
        QCOMPARE(sheet.rowCount(), 0);
    }

    // The older .xls format is read into the same cells: dates as serial days.
    void readsAnXlsWrittenByXlwt_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        auto add = [](const char *name, int row, int column, CellKind kind, const QString &text) {
            QTest::newRow(name) << row << column << int(kind) << text;
        };
        add("title", 1, 1, CellKind::Text, QStringLiteral("书名"));
        add("Chinese text", 2, 1, CellKind::Text, QStringLiteral("红楼梦"));
        add("mixed text", 3, 1, CellKind::Text, QStringLiteral("Qt 6 编程"));
        add("fraction", 2, 2, CellKind::Number, QStringLiteral("12.5"));
        add("negative fraction", 3, 2, CellKind::Number, QStringLiteral("-0.3"));
        add("whole number", 2, 3, CellKind::Number, QStringLiteral("3"));
        add("large whole number", 3, 3, CellKind::Number, QStringLiteral("45000"));
        add("date", 2, 4, CellKind::Date, QStringLiteral("2023-03-15"));
        add("date and time", 3, 4, CellKind::Date, QStringLiteral("2024-01-07 13:30:00"));
        add("empty cell", 3, 5, CellKind::Empty, QString());
    }
    void readsAnXlsWrittenByXlwt()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, kind);
        QFETCH(QString, text);
        if (!pythonHas(QStringLiteral("xlwt")))
            QSKIP("python3-xlwt is not installed: the workbooks cannot be written");
        const QString file = path(QStringLiteral("xlwt.xls"));
        if (!QFile::exists(file))
            QVERIFY(runPython(QString::fromUtf8(xlsxscripts::kXlwtBook), file));
        office::XlsxSheet sheet;
        QString error;
        QVERIFY2(office::ReadFirstSheet(file, sheet, &error), qPrintable(error));
        // The xlwt book has 200 rows, far more than the probed cells use.
        QCOMPARE(sheet.rowCount(), 200);
        QCOMPARE(sheet.columnCount(), 5);
        const office::XlsxCell cell = sheet.cell(row, column);
        QCOMPARE(int(cell.kind), kind);
        QCOMPARE(cell.toText(), text);
        // The serial day the .xlsx loader gives for the same date.
        QCOMPARE(sheet.cell(2, 4).number, 45000.0);
    }

    // Reading stops at the last row asked for, in both formats.
    void readingStopsAtTheLastRowAsked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow(".xlsx") << "long.xlsx";
        QTest::newRow(".xls") << "xlwt.xls";
    }
    void readingStopsAtTheLastRowAsked()
    {
        QFETCH(QString, name);
        QString file = path(name);
        if (name.endsWith(u".xls")) {
            if (!pythonHas(QStringLiteral("xlwt")))
                QSKIP("python3-xlwt is not installed: the workbooks cannot be written");
            if (!QFile::exists(file))
                QVERIFY(runPython(QString::fromUtf8(xlsxscripts::kXlwtBook), file));
        } else {
            file = longBook(5000);
            QVERIFY(!file.isEmpty());
        }
        office::XlsxSheet sheet;
        QString error;
        // The fourth argument is the last row to read.
        QVERIFY2(office::ReadFirstSheet(file, sheet, &error, 31), qPrintable(error));
        QCOMPARE(sheet.rowCount(), 31);
        // The two books lay their rows out differently: row 31 holds 第30本 in the xlwt book and
        // 第29本 in kLongBooks.
        QCOMPARE(sheet.cell(31, 1).toText(), name.endsWith(u".xls") ? u"第30本"_qs : u"第29本"_qs);
        // Row 32 exists in both files but was not read.
        QCOMPARE(int(sheet.cell(32, 1).kind), int(CellKind::Empty));
    }

    // QIODevice asks its device for nothing when its buffer is full: that
    // read gives nothing and the member then reads on to its end.
    void aReadOfNothingIsNoEndOfTheMember()
    {
        const QString file = longBook(5000);
        QVERIFY(!file.isEmpty());
        office::ZipArchive zip;
        QString error;
        QVERIFY2(zip.open(file, &error), qPrintable(error));
        const QString member = QStringLiteral("xl/worksheets/sheet1.xml");
        QByteArray whole;
        QVERIFY2(zip.read(member, whole, &error), qPrintable(error));
        // A member this large cannot come back from one 4096-byte read, so the loop below must
        // refill many times.
        QVERIFY(whole.size() > 64 * 1024);
        const std::unique_ptr<QIODevice> device = zip.stream(member, &error);
        QVERIFY2(device, qPrintable(error));
        QByteArray read(1000, '\0');
        // The first request is served in full.
        QCOMPARE(DeviceAccess::rawRead(*device, read.data(), 1000), qint64(1000));
        // A request for zero bytes must give 0, not -1, and must not end the stream.
        QCOMPARE(DeviceAccess::rawRead(*device, nullptr, 0), qint64(0));
        char chunk[4096];
        // Stops at the first read that gives 0 or -1; every byte must arrive before then for the
        // comparison to hold.
        for (qint64 got; (got = DeviceAccess::rawRead(*device, chunk, sizeof chunk)) > 0;)
            read.append(chunk, got);
        QCOMPARE(read.size(), whole.size());
        QVERIFY(read == whole);
        // Once the member is exhausted, a further read reports -1.
        QCOMPARE(DeviceAccess::rawRead(*device, chunk, sizeof chunk), qint64(-1));
    }

    // Every row asked for is read, to the end of the sheet, however far into
    // the sheet's XML it lies; reading to a row count tells that more follow.
    void longSheetsAreReadWholeAndToARowCount_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("books");
        // The data rows for 16 KB and 32 KB pick book counts that put the sheet XML just past
        // those sizes for that writer.
        QTest::addColumn<int>("xmlPast"); // the sheet's XML is just past this size; 0: any size
        for (const char *writer : {"openpyxl", "export"}) {
            const QString name = QString::fromLatin1(writer);
            for (int books : {1, 65, 66, 5000})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(name).arg(books))) << name << books << 0;
        }
        QTest::newRow("openpyxl just under 16 KB") << u"openpyxl"_qs << 140 << 0;
        QTest::newRow("openpyxl past 16 KB") << u"openpyxl"_qs << 141 << 16 * 1024;
        QTest::newRow("openpyxl past 32 KB") << u"openpyxl"_qs << 282 << 32 * 1024;
        // The export writes more bytes per row than openpyxl, so 153 rather than 141 books pass 16
        // KB.
        QTest::newRow("export past 16 KB") << u"export"_qs << 153 << 16 * 1024;
        QTest::newRow("export past 32 KB") << u"export"_qs << 308 << 32 * 1024;
        // Written by the export only, since longBook writes no workbook of this size.
        QTest::newRow("export 100000") << u"export"_qs << 100000 << 0;
    }
    void longSheetsAreReadWholeAndToARowCount()
    {
        QFETCH(QString, writer);
        QFETCH(int, books);
        QFETCH(int, xmlPast);
        // Used only by the export; for openpyxl the file name comes from longBook.
        QString file = path(QStringLiteral("%1-%2.xlsx").arg(writer).arg(books));
        if (writer == QLatin1String("openpyxl")) {
            file = longBook(books);
            QVERIFY(!file.isEmpty());
        } else {
            using data::FieldType;
            QList<QVariantList> rows;
            rows.reserve(books);
            for (int b = 0; b < books; ++b)
                rows.append({QStringLiteral("第%1本").arg(b), b});
            MemoryDataSet list(
                {{QStringLiteral("Name"), FieldType::String, 20}, {QStringLiteral("Number"), FieldType::Integer}},
                rows);
            const QList<zk::ExportColumn> columns{
                {QStringLiteral("Name"), QStringLiteral("书名"), 100}, {QStringLiteral("Number"), QStringLiteral("序号"), 60}};
            QVERIFY(zk::WriteSpreadsheet(list, columns, zk::SpreadsheetEntry::ListWindow, {}, {}, file).ok);
        }
        if (xmlPast > 0) {
            office::ZipArchive zip;
            QByteArray xml;
            // Null error pointers: only success matters here.
            QVERIFY(zip.open(file, nullptr) && zip.read(QStringLiteral("xl/worksheets/sheet1.xml"), xml, nullptr));
            // Passes only if the XML size is above xmlPast and less than 200 bytes beyond it; the
            // size read is printed on failure.
            QVERIFY2(xml.size() > xmlPast && xml.size() < xmlPast + 200, qPrintable(QString::number(xml.size())));
        }
        // The title row adds one, so 5000 books end at row 5001.
        const int lastRow = books + 1;
        // Whole, then to one row short of the end.
        for (const int asked : {0, lastRow - 1}) {
            office::XlsxSheet sheet;
            QString error;
            QVERIFY2(office::ReadFirstSheet(file, sheet, &error, asked), qPrintable(error));
            const int read = asked == 0 ? lastRow : asked;
            QCOMPARE(sheet.rowCount(), read);
            QCOMPARE(sheet.columnCount(), 2);
            // Reading to a count also looks at the next row. For 1 book: lastRow 2, asked 1,
            // rowCount 1 and knownRows 2, telling that a row follows.
            QCOMPARE(sheet.knownRows(), asked == 0 ? lastRow : asked + 1);
            for (int row = 1; row <= read; ++row) {
                for (int column = 1; column <= 2; ++column) {
                    // Reports the first cell that differs with its row, column and the text read.
                    if (sheet.cell(row, column).toText() != longBookCell(row, column))
                        QFAIL(qPrintable(QStringLiteral("row %1, column %2: %3")
                                .arg(row)
                                .arg(column)
                                .arg(sheet.cell(row, column).toText())));
                }
            }
            // The row after those read is empty, whether it lies past the sheet or was not read.
            QCOMPARE(int(sheet.cell(read + 1, 1).kind), int(CellKind::Empty));
        }
    }

    // Reading to a row count reads one row past it, which tells whether more
    // follow, and no further: formatted empty rows and a damaged row below
    // are never looked at.
    void readingToARowCountReadsOneRowPast_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("known");
        // Asking for 2 rows reads row 3 as well, so knownRows is 3.
        QTest::newRow("a row of text past") << 2 << 3;
        // Asking for 3 gives knownRows 3: the formatted empty row below is not counted.
        QTest::newRow("a formatted empty row past") << 3 << 3;
        // Asking far past the end still gives 3 rows and knownRows 3, without reaching the damaged
        // row.
        QTest::newRow("many rows past") << 1500 << 3;
    }
    void readingToARowCountReadsOneRowPast()
    {
        QFETCH(int, asked);
        QFETCH(int, known);
        const QString file = path(QStringLiteral("formatted-rows.xlsx"));
        if (!QFile::exists(file))
            QVERIFY(runPython(QString::fromUtf8(xlsxscripts::kFormattedRowsBook), file));
        office::XlsxSheet sheet;
        QString error;
        QVERIFY2(office::ReadFirstSheet(file, sheet, &error, asked), qPrintable(error));
        // The book has 3 rows with values, so rowCount is asked, capped at 3.
        QCOMPARE(sheet.rowCount(), qMin(asked, 3));
        QCOMPARE(sheet.knownRows(), known);
        QCOMPARE(sheet.cell(2, 1).toText(), QStringLiteral("甲"));
        // Read whole, the damaged row refuses the sheet.
        QVERIFY(!office::ReadFirstSheet(file, sheet, &error));
        QVERIFY(error.contains(u"x2001"));
    }

    // An .xls tells its row count: reading to a row count gives all of it.
    void anXlsToARowCountKnowsItsRows()
    {
        if (!pythonHas(QStringLiteral("xlwt")))
            QSKIP("python3-xlwt is not installed: the workbooks cannot be written");
        const QString file = path(QStringLiteral("xlwt.xls"));
        if (!QFile::exists(file))
            QVERIFY(runPython(QString::fromUtf8(xlsxscripts::kXlwtBook), file));
        office::XlsxSheet sheet;
        QString error;
        QVERIFY2(office::ReadFirstSheet(file, sheet, &error, 31), qPrintable(error));
        QCOMPARE(sheet.rowCount(), 31);
        // Though reading stopped at 31 rows, knownRows gives all 200 rows of the book.
        QCOMPARE(sheet.knownRows(), 200);
    }

    // A member that would inflate far beyond the file is refused before it
    // is inflated: by its size, or by its size against the compressed one.
    void refusesAWorkbookThatInflatesFarBeyondTheFile_data()
    {
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<QString>("reason");
        // 300 MB is refused by size alone, 40 MB by its ratio to the compressed size, and 0 gives
        // an ordinary book.
        QTest::newRow("larger than any workbook") << 300 << "超过工作簿所能容纳的大小";
        QTest::newRow("packed too tightly") << 40 << "不是正常的工作簿";
        QTest::newRow("a normal sheet") << 0 << "";
    }
    void refusesAWorkbookThatInflatesFarBeyondTheFile()
    {
        QFETCH(int, megabytes);
        QFETCH(QString, reason);
        const QString file = path(QStringLiteral("inflating-%1.xlsx").arg(megabytes));
        QVERIFY(runPython(
            QString::fromUtf8(xlsxscripts::kInflatingBook).replace(u"MEGABYTES"_qs, QString::number(megabytes)), file));
        // Whatever megabytes is asked for, the file on disk stays under 2 MB.
        QVERIFY(QFileInfo(file).size() < 2 * 1024 * 1024);
        office::XlsxSheet sheet;
        QString error;
        const bool read = office::ReadFirstSheet(file, sheet, &error);
        // Reading succeeds exactly when no reason is expected.
        QCOMPARE(read, reason.isEmpty());
        if (!read)
            QVERIFY2(error.contains(reason), qPrintable(error));
        else
            QCOMPARE(sheet.cell(1, 1).toText(), QStringLiteral("书名"));
    }

    // Workbooks in a compound file that cannot be read, each refused with
    // what is wrong with it.
    void refusesADamagedXls_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("reason");
        const QString xlwt = QString::fromUtf8(xlsxscripts::kXlwtBook);
        const QString damaged = QStringLiteral("文件已损坏");
        // kept > 0 keeps that many leading bytes, kept < 0 keeps size / -kept bytes (so -2 keeps
        // half), and 0 leaves the file as written.
        QTest::newRow("cut after its header") << xlwt << 600 << damaged;
        QTest::newRow("cut in half") << xlwt << -2 << damaged;
        QTest::newRow("header only") << xlwt << 8 << damaged;
        // The script text includes the xlwt script, substituted for XLWT.
        QTest::newRow("a cell naming a string past the table")
            << QString::fromUtf8(xlsxscripts::kXlwtBookWithABadString).replace(QStringLiteral("XLWT"), xlwt) << 0
            << damaged;
        // Runs under the xlwt skip above like every row of this test, and its file still gets an
        // .xls name.
        QTest::newRow("an encrypted .xlsx") << QString::fromUtf8(xlsxscripts::kEncryptedBook) << 0
                                            << QStringLiteral("文件已加密，不能读取");
    }
    void refusesADamagedXls()
    {
        QFETCH(QString, script);
        QFETCH(int, kept);
        QFETCH(QString, reason);
        if (!pythonHas(QStringLiteral("xlwt")))
            QSKIP("python3-xlwt is not installed: the workbooks cannot be written");
        const QString file = path(QStringLiteral("damaged-%1.xls").arg(QTest::currentDataTag()));
        QVERIFY(runPython(script, file));
        if (kept != 0) {
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            const QByteArray bytes = in.readAll();
            in.close();
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // For a 40000-byte file, -2 keeps 20000 bytes and 600 keeps the first 600.
            out.write(bytes.left(kept > 0 ? kept : bytes.size() / -kept));
        }
        office::XlsxSheet sheet;
        QString error;
        QVERIFY(!office::ReadFirstSheet(file, sheet, &error));
        // The exact message is compared, not just that one was given.
        QCOMPARE(error, reason);
        // A refused file leaves no rows.
        QCOMPARE(sheet.rowCount(), 0);
    }
};

// Creates the application and runs every private slot of TestXlsxReader, with initTestCase first.
QTEST_MAIN(TestXlsxReader)
#include "test_xlsxreader.moc"
