#include "MemoryDataSet.h"
#include "PythonTools.h"
#include "XlsxScripts.h"
#include "office/XlsxReader.h"
#include "zk/print/ZKExcelExport.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using office::CellKind;

class TestXlsxReader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        if (!pythonHas(QStringLiteral("openpyxl")))
            QSKIP("python3-openpyxl is not installed: the workbooks cannot be written");
    }

    void readsEveryKindOfCellOfTheFirstSheet_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        auto add = [](const char *name, int row, int column, CellKind kind, const QString &text) {
            QTest::newRow(name) << row << column << int(kind) << text;
        };
        add("shared text", 1, 1, CellKind::Text, QStringLiteral("书名"));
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
        add("formula never computed", 4, 3, CellKind::Empty, QString());
        add("custom date format", 4, 4, CellKind::Date, QStringLiteral("2023-03-15"));
        add("quoted d is no date", 4, 5, CellKind::Number, QStringLiteral("7"));
        add("beyond the sheet", 20, 20, CellKind::Empty, QString());
    }
    void readsEveryKindOfCellOfTheFirstSheet()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const QString file = path(QStringLiteral("openpyxl.xlsx"));
        if (!QFile::exists(file))
            QVERIFY(runPython(QString::fromUtf8(xlsxscripts::kOpenpyxlBook), file));
        office::XlsxSheet sheet;
        QString error;
        QVERIFY2(office::ReadFirstSheet(file, sheet, &error), qPrintable(error));
        QCOMPARE(sheet.rowCount(), 9);
        QCOMPARE(sheet.columnCount(), 6);
        const office::XlsxCell cell = sheet.cell(row, column);
        QCOMPARE(int(cell.kind), kind);
        QCOMPARE(cell.toText(), text);
    }

    void readsPartsWrittenByOtherPrograms()
    {
        const QString file = path(QStringLiteral("hand.xlsx"));
        QVERIFY(runPython(QString::fromUtf8(xlsxscripts::kHandMadeBook), file));
        office::XlsxSheet sheet;
        QString error;
        QVERIFY2(office::ReadFirstSheet(file, sheet, &error), qPrintable(error));
        QCOMPARE(sheet.cell(1, 1).toText(), QStringLiteral("内联"));
        QCOMPARE(sheet.cell(1, 2).toText(), QStringLiteral("红楼 ")); // the phonetic run left out
        QCOMPARE(sheet.cell(1, 3).toText(), QStringLiteral("2")); // the formula's last value
        QCOMPARE(sheet.cell(2, 2).toText(), QStringLiteral("内联"));
        QCOMPARE(int(sheet.cell(2, 3).kind), int(CellKind::Error));
        QCOMPARE(sheet.cell(2, 3).toText(), QStringLiteral("#DIV/0!"));
        QCOMPARE(sheet.cell(2, 4).toText(), QStringLiteral("1904-01-01"));
        QCOMPARE(sheet.cell(5, 3).toText(), QStringLiteral("TRUE"));
        QCOMPARE(int(sheet.cell(5, 1).kind), int(CellKind::Empty));
        QCOMPARE(sheet.rowCount(), 5);
    }

    void readsWhatTheExportWrites()
    {
        using data::FieldType;
        MemoryDataSet books(
            {{QStringLiteral("Name"), FieldType::String, 20}, {QStringLiteral("Price"), FieldType::Float},
                {QStringLiteral("Lent"), FieldType::Boolean}, {QStringLiteral("RegDate"), FieldType::Date}},
            {{QStringLiteral("甲 \"乙\""), 12.5, true, QDate(2024, 1, 7)}, {QVariant(), 3.0, false, QVariant()}});
        const QString file = path(QStringLiteral("export.xlsx"));
        const QList<zk::ExportColumn> columns{{QStringLiteral("Name"), QStringLiteral("书名"), 100},
            {QStringLiteral("Price"), QStringLiteral("价格"), 60}, {QStringLiteral("Lent"), QStringLiteral("借出"), 30},
            {QStringLiteral("RegDate"), QStringLiteral("登记日期"), 80}};
        QVERIFY(zk::WriteSpreadsheet(books, columns, zk::SpreadsheetEntry::ListWindow, {}, {}, file).ok);
        office::XlsxSheet sheet;
        QString error;
        QVERIFY2(office::ReadFirstSheet(file, sheet, &error), qPrintable(error));
        const QStringList expected{QStringLiteral("书名"), QStringLiteral("价格"), QStringLiteral("借出"),
            QStringLiteral("登记日期"), QStringLiteral("甲 \"乙\""), QStringLiteral("12.5"), QStringLiteral("TRUE"),
            QStringLiteral("2024-01-07"), QString(), QStringLiteral("3"), QStringLiteral("FALSE"), QString()};
        QStringList read;
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 4; ++column)
                read << sheet.cell(row, column).toText();
        QCOMPARE(read, expected);
    }

    void refusesWhatIsNoWorkbook_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("plain text") << QByteArray("书名,价格\r\n");
        QTest::newRow("zip without workbook") << QByteArray::fromHex("504b0506000000000000000000000000000000000000");
    }
    void refusesWhatIsNoWorkbook()
    {
        QFETCH(QByteArray, content);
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
        const QString file = path(name);
        if (name.endsWith(u".xls")) {
            if (!pythonHas(QStringLiteral("xlwt")))
                QSKIP("python3-xlwt is not installed: the workbooks cannot be written");
            if (!QFile::exists(file))
                QVERIFY(runPython(QString::fromUtf8(xlsxscripts::kXlwtBook), file));
        } else {
            QVERIFY(runPython(QString::fromUtf8(xlsxscripts::kLongBook).replace(u"ROWS"_qs, u"5000"_qs), file));
        }
        office::XlsxSheet sheet;
        QString error;
        QVERIFY2(office::ReadFirstSheet(file, sheet, &error, 31), qPrintable(error));
        QCOMPARE(sheet.rowCount(), 31);
        QCOMPARE(sheet.cell(31, 1).toText(), name.endsWith(u".xls") ? u"第30本"_qs : u"第29本"_qs);
        QCOMPARE(int(sheet.cell(32, 1).kind), int(CellKind::Empty));
    }

    // A member that would inflate far beyond the file is refused before it
    // is inflated: by its size, or by its size against the compressed one.
    void refusesAWorkbookThatInflatesFarBeyondTheFile_data()
    {
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<QString>("reason");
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
        QVERIFY(QFileInfo(file).size() < 2 * 1024 * 1024);
        office::XlsxSheet sheet;
        QString error;
        const bool read = office::ReadFirstSheet(file, sheet, &error);
        QCOMPARE(read, reason.isEmpty());
        if (!read)
            QVERIFY2(error.contains(reason), qPrintable(error));
        else
            QCOMPARE(sheet.cell(1, 1).toText(), QStringLiteral("书名"));
    }

    void refusesADamagedXls_data()
    {
        QTest::addColumn<int>("kept");
        QTest::newRow("cut after its header") << 600;
        QTest::newRow("cut in half") << -2;
        QTest::newRow("header only") << 8;
    }
    void refusesADamagedXls()
    {
        QFETCH(int, kept);
        if (!pythonHas(QStringLiteral("xlwt")))
            QSKIP("python3-xlwt is not installed: the workbooks cannot be written");
        const QString whole = path(QStringLiteral("xlwt.xls"));
        if (!QFile::exists(whole))
            QVERIFY(runPython(QString::fromUtf8(xlsxscripts::kXlwtBook), whole));
        QFile in(whole);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        const QString file = path(QStringLiteral("damaged-%1.xls").arg(kept));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(kept > 0 ? kept : bytes.size() / -kept));
        out.close();
        office::XlsxSheet sheet;
        QString error;
        QVERIFY(!office::ReadFirstSheet(file, sheet, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(sheet.rowCount(), 0);
    }
};

QTEST_MAIN(TestXlsxReader)
#include "test_xlsxreader.moc"
