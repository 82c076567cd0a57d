/*
 * Checks the loaders that fill a TZkMemTable from an Excel workbook or a dBASE table, the display
 * text of money fields, and the single-value query helper. Workbooks are generated by Python
 * scripts into one temporary directory that lasts as long as the test object, and workbook()
 * reuses a file once it is written, so data rows that name the same workbook read the same bytes.
 * dBASE tables come from DbfWriter, from the program's own export, or from bytes built in Python,
 * and several are then damaged on purpose. A fresh ScriptedPrompter per test collects the texts
 * shown, and tests check them for silence or for exact wording.
 */
#include "FrameFixture.h"
#include "MemoryDataSet.h"
#include "PythonTools.h"
#include "ScriptedPrompter.h"
#include "SheetScripts.h"
#include "XlsxScripts.h"
#include "dbase/DbfWriter.h"
#include "zk/data/ZKADODB.h"
#include "zk/data/ZKADOQuery.h"
#include "zk/data/ZKFieldFormats.h"
#include "zk/data/ZkMemTable.h"
#include "zk/print/ZKDataSetToDBF.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Field names in column order, for comparing a table's titles with an expected list.
QStringList fieldNames(const TZKCustomMemTable &table)
{
    QStringList names;
    for (const data::Field &field : table.fields())
        names << field.name;
    return names;
}

// One row as strings, with a null value shown as "<null>" so that nulls and empty strings compare
// apart.
QStringList rowTexts(const TZKCustomMemTable &table, int row)
{
    QStringList texts;
    for (int f = 0; f < table.fields().size(); ++f) {
        const QVariant value = table.valueAt(row, f);
        texts << (value.isNull() ? QStringLiteral("<null>") : value.toString());
    }
    return texts;
}

} // namespace

class TestZkAdoDb : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Recreated in init() and dropped in cleanup(), so texts() holds only what the current test
    // function showed.
    std::unique_ptr<ScriptedPrompter> m_prompter;

    // Returns the workbook's path and runs the Python script only when the file is not there yet;
    // an empty string means the script failed. Because m_dir lives as long as the test object,
    // later data rows and later tests reuse the file the first caller wrote.
    QString workbook(const QString &script, const QString &name)
    {
        const QString file = m_dir.filePath(name);
        if (!QFile::exists(file) && !runPython(script, file))
            return {};
        return file;
    }

private Q_SLOTS:
    void init() { m_prompter = std::make_unique<ScriptedPrompter>(); }
    void cleanup() { m_prompter.reset(); }

    // Each row gives the first column and the column count passed to the loader, then the expected
    // field names and first-row texts. With columns 1..3 the second "书名" title becomes "书名1". A
    // count of 20 stops at the sheet's five titled columns. Starting at column 2 takes "价格" and
    // the later "书名" unrenamed, because the first "书名" lies outside the range.
    void sheetTitlesBecomeFields_data()
    {
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<int>("columnCount");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("firstRow");
        QTest::newRow("one column past the count")
            << 1 << 3 << QStringList{QStringLiteral("书名"), QStringLiteral("价格"), QStringLiteral("书名1")}
            << QStringList{QStringLiteral("围城"), QStringLiteral("12.5"), QStringLiteral("副本")};
        QTest::newRow("every column") << 1 << 20
                                      << QStringList{QStringLiteral("书名"), QStringLiteral("价格"),
                                             QStringLiteral("书名1"), QStringLiteral("作者"), QStringLiteral("出版社")}
                                      << QStringList{QStringLiteral("围城"), QStringLiteral("12.5"),
                                             QStringLiteral("副本"), QStringLiteral("钱锺书"),
                                             QStringLiteral("人民文学")};
        QTest::newRow("from the second column") << 2 << 2 << QStringList{QStringLiteral("价格"), QStringLiteral("书名")}
                                                << QStringList{QStringLiteral("12.5"), QStringLiteral("副本")};
    }
    void sheetTitlesBecomeFields()
    {
        QFETCH(int, firstColumn);
        QFETCH(int, columnCount);
        QFETCH(QStringList, names);
        QFETCH(QStringList, firstRow);
        if (!pythonHas(QStringLiteral("openpyxl")))
            QSKIP("python3-openpyxl is not installed: the workbooks cannot be written");
        const QString file = workbook(QString::fromUtf8(sheetscripts::kBooks), QStringLiteral("books.xlsx"));
        TZkMemTable table;
        // The fifth argument asks for 10 rows; the table gets exactly 10 even though rows 2 to 9
        // have no values.
        QVERIFY(LoadExcelToMemTable(file, 1, firstColumn, columnCount, 10, table));
        QCOMPARE(fieldNames(table), names);
        for (const data::Field &field : table.fields()) {
            QCOMPARE(field.type, data::FieldType::String);
            QCOMPARE(field.size, 0); // no limit: a cell is read whole
        }
        // Exactly the rows asked for, the empty ones included.
        QCOMPARE(table.recordCount(), 10);
        QCOMPARE(rowTexts(table, 0), firstRow);
        QVERIFY(table.valueAt(1, table.fieldIndex(QStringLiteral("书名"))).isNull()); // blanks only, or none
        for (int row = 2; row < 10; ++row)
            QCOMPARE(rowTexts(table, row), QStringList(names.size(), QStringLiteral("<null>")));
        // A successful load shows no message.
        QVERIFY(m_prompter->texts().isEmpty());
    }

    // A cell of any length is read whole, characters outside the Basic
    // Multilingual Plane included.
    void longCellsAreReadWhole()
    {
        if (!pythonHas(QStringLiteral("openpyxl")))
            QSKIP("python3-openpyxl is not installed: the workbooks cannot be written");
        const QString file = workbook(QString::fromUtf8(sheetscripts::kLongCells), QStringLiteral("long.xlsx"));
        TZkMemTable table;
        // Two columns from column 1, and one row.
        QVERIFY(LoadExcelToMemTable(file, 1, 1, 2, 1, table));
        // The expected remark is "甲", then the 60 code points U+20000 to U+2003B (each a surrogate
        // pair in QString), then four emoji.
        QString remark = QStringLiteral("甲");
        for (char32_t c = 0x20000; c < 0x20000 + 60; ++c)
            remark += QString::fromUcs4(&c, 1);
        remark += QString::fromUcs4(U"\U0001F600").repeated(4);
        // The first cell is 150 "书" characters.
        QCOMPARE(rowTexts(table, 0), (QStringList{QStringLiteral("书").repeated(150), remark}));
    }

    // The loader's one failure text, and on a second line the reader's
    // reason when it has one.
    void failuresShowTheLoadersText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason"); // empty: one line only
        QTest::newRow("missing file") << QStringLiteral("missing.xlsx") << QStringLiteral("文件不存在");
        QTest::newRow("not a workbook") << QStringLiteral("notes.xlsx") << QStringLiteral("文件不是Excel工作簿");
        QTest::newRow("a title three times") << QStringLiteral("three.xlsx") << QString();
        QTest::newRow("too large when inflated") << QStringLiteral("inflating.xlsx")
                                                 << QStringLiteral("不是正常的工作簿");
        QTest::newRow("damaged") << QStringLiteral("cut.xlsx") << QStringLiteral("文件已损坏");
    }
    void failuresShowTheLoadersText()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        // The inflating workbook: 40 MB of blanks after the sheet's last element.
        const std::pair<const char *, QString> scripts[] = {
            {"three.xlsx", QString::fromUtf8(sheetscripts::kThreeTitles)},
            {"inflating.xlsx", QString::fromUtf8(xlsxscripts::kInflatingBook).replace(QStringLiteral("MEGABYTES"), QStringLiteral("40"))},
            {"cut.xlsx", QString::fromUtf8(sheetscripts::kCutShort)}};
        // Only the current row's workbook is generated, with the inflating script's MEGABYTES
        // placeholder set to 40. "missing.xlsx" is never created, and "notes.xlsx" is written
        // below as plain text.
        for (const auto &[name, script] : scripts) {
            if (file != QLatin1String(name))
                continue;
            if (!pythonHas(QStringLiteral("openpyxl")))
                QSKIP("python3-openpyxl is not installed: the workbooks cannot be written");
            QVERIFY(!workbook(script, file).isEmpty());
        }
        // A comma-separated text line saved under an .xlsx name, so the loader meets a file that
        // is not a workbook.
        if (file == QLatin1String("notes.xlsx")) {
            QFile text(m_dir.filePath(file));
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("B1,计算机网络\r\n");
        }
        TZkMemTable table;
        // Asks for 20 columns and 30 rows; every row of this test must fail.
        QVERIFY(!LoadExcelToMemTable(m_dir.filePath(file), 1, 1, 20, 30, table));
        // Exactly one prompt is shown per failure. Its first line is the fixed loader text, and
        // any reason sits on the second line, matched without regard to case.
        QCOMPARE(m_prompter->texts().size(), 1);
        const QStringList lines = m_prompter->texts().first().split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("没有发现Excel,或是设置有误!"));
        if (reason.isEmpty()) {
            QCOMPARE(lines.size(), 1);
        } else {
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines.at(1).contains(reason, Qt::CaseInsensitive), qPrintable(lines.at(1)));
        }
    }

    // Writes a .dbf and its .dbt memo file through DbfWriter, reads them back, and checks how each
    // dBASE type maps to a FieldType: C to String, N with 2 decimals to Float, N without decimals
    // to Integer, D to Date, L to Boolean and M to Memo.
    void dbaseFieldsAndRecordsAreCopied()
    {
        const QString path = m_dir.filePath(QStringLiteral("books.dbf"));
        QFile dbf(path);
        QFile dbt(m_dir.filePath(QStringLiteral("books.dbt")));
        QVERIFY(dbf.open(QIODevice::WriteOnly) && dbt.open(QIODevice::WriteOnly));
        dbase::DbfWriter writer(dbf, &dbt);
        QString error;
        // The 2 after the field list matches the two records added below.
        QVERIFY(writer.begin({{QStringLiteral("CODE"), 'C', 10}, {QStringLiteral("PRICE"), 'N', 10, 2},
                                 {QStringLiteral("QTY"), 'N', 5}, {QStringLiteral("REGDATE"), 'D', 8},
                                 {QStringLiteral("LENT"), 'L', 1}, {QStringLiteral("NOTE"), 'M', 10}},
            2, &error));
        QVERIFY(writer.addRecord(
            {QStringLiteral("B1"), 12.5, 3, QDate(2023, 3, 15), true, QStringLiteral("备注")}, &error));
        QVERIFY(
            writer.addRecord({QStringLiteral("B2"), QVariant(), QVariant(), QVariant(), false, QVariant()}, &error));
        QVERIFY(writer.finish(&error));
        // Both files are closed before loading, so everything the writer wrote is on disk.
        dbf.close();
        dbt.close();

        TZkMemTable table;
        QVERIFY2(LoadDbfToMemTable(path, table, &error), qPrintable(error));
        using data::FieldType;
        QList<FieldType> types;
        for (const data::Field &field : table.fields())
            types << field.type;
        QCOMPARE(fieldNames(table),
            (QStringList{QStringLiteral("CODE"), QStringLiteral("PRICE"), QStringLiteral("QTY"),
                QStringLiteral("REGDATE"), QStringLiteral("LENT"), QStringLiteral("NOTE")}));
        QCOMPARE(types,
            (QList<FieldType>{FieldType::String, FieldType::Float, FieldType::Integer, FieldType::Date,
                FieldType::Boolean, FieldType::Memo}));
        QCOMPARE(table.recordCount(), 2);
        QCOMPARE(table.valueAt(0, 1).toDouble(), 12.5);
        QCOMPARE(table.valueAt(0, 3).toDate(), QDate(2023, 3, 15));
        QCOMPARE(table.valueAt(0, 5).toString(), QStringLiteral("备注"));
        // A null number stays null rather than reading as 0.
        QVERIFY(table.valueAt(1, 1).isNull());
        // LENT written as false reads back as false.
        QCOMPARE(table.valueAt(1, 4).toBool(), false);

        // A missing file makes the load fail and fills error.
        QVERIFY(!LoadDbfToMemTable(m_dir.filePath(QStringLiteral("none.dbf")), table, &error));
        QVERIFY(!error.isEmpty());
    }

    // A dBASE III table built byte by byte in Python: a record whose text
    // or memo is not code page 936 is left out, one with control
    // characters in its text is read without them; both are listed by
    // their number. Tabs and line breaks of a memo stay.
    void dbaseTextThatIsNotCodePage936IsLeftOutAndListed()
    {
        // Needs only python3, not openpyxl, because the bytes are written by hand.
        if (debianPython().isEmpty())
            QSKIP("python3 is not installed: the table cannot be built");
        const QString path = m_dir.filePath(QStringLiteral("damaged.dbf"));
        // The script writes a three-field table with header_length 32 + 32 * 3 + 1 = 129 and
        // record_length 1 + 10 + 20 + 10 = 41. Memo text goes into 512-byte blocks after an empty
        // block 0, so B1's memo is block 1 and B4's memo is block 2. Each memo ends with two 0x1A
        // bytes and is padded to the block size, and block 0 finally gets the count of blocks.
        // B2's name ends in a lone 0x81, B3's name holds bytes 0 and 7, and B4's memo holds bytes
        // that are not code page 936.
        QVERIFY(runPython(QStringLiteral(R"(
import sys, struct
rows = [
    (b'B1', '正常'.encode('gbk'), '甲\t乙\r\n丙'.encode('gbk')),
    (b'B2', '第'.encode('gbk') + b'\x81', None),
    (b'B3', '计算'.encode('gbk') + b'\x00\x07' + '机'.encode('gbk'), None),
    (b'B4', '备注坏'.encode('gbk'), b'\xb1\xb8\x81\x20'),
    (b'B5', '最后'.encode('gbk'), None),
]
fields = [(b'CODE', b'C', 10), (b'NAME', b'C', 20), (b'NOTE', b'M', 10)]
header_length = 32 + 32 * len(fields) + 1
record_length = 1 + sum(f[2] for f in fields)
out = struct.pack('<BBBBIHH20x', 0x83, 124, 1, 1, len(rows), header_length, record_length)
out = out[:29] + b'\x4d' + out[30:]
for name, kind, length in fields:
    out += name.ljust(11, b'\0') + kind + b'\0' * 4 + bytes([length, 0]) + b'\0' * 14
out += b'\r'
memo = bytearray(512)
for code, name, note in rows:
    block = b''
    if note is not None:
        block = str(len(memo) // 512).encode()
        memo += note + b'\x1a\x1a'
        memo += b'\0' * (-len(memo) % 512)
    out += b' ' + code.ljust(10) + name.ljust(20) + block.rjust(10)
out += b'\x1a'
struct.pack_into('<I', memo, 0, len(memo) // 512)
open(sys.argv[1], 'wb').write(out)
open(sys.argv[1][:-4] + '.dbt', 'wb').write(bytes(memo))
)"),
            path));
        TZkMemTable table;
        QString error;
        QStringList notes;
        // The load succeeds even though records are left out; notes collects the remarks about
        // them.
        QVERIFY2(LoadDbfToMemTable(path, table, &error, &notes), qPrintable(error));
        // Of five records, B2 and B4 are dropped, leaving B1, B3 and B5. B3's name loses its two
        // control characters, and B1's memo keeps its tab and CR LF.
        QCOMPARE(table.recordCount(), 3);
        QCOMPARE(rowTexts(table, 0), (QStringList{u"B1"_qs, u"正常"_qs, u"甲\t乙\r\n丙"_qs}));
        QCOMPARE(rowTexts(table, 1), (QStringList{u"B3"_qs, u"计算机"_qs, u"<null>"_qs}));
        QCOMPARE(rowTexts(table, 2), (QStringList{u"B5"_qs, u"最后"_qs, u"<null>"_qs}));
        // The dropped records share one note that lists their 1-based numbers; the cleaned record
        // gets a note of its own.
        QCOMPARE(notes,
            (QStringList{
                u"第2、4条记录的文字不是有效的GBK编码，未导入。"_qs, u"第3条记录文字中的控制字符已删除。"_qs}));
    }

    // A memo block whose length runs past its file is refused with the
    // record it belongs to, not read (gigabytes asked for) and not cut.
    void aDamagedMemoLengthRefusesTheTable_data()
    {
        // A length of 0 leaves the memo file as DbfWriter wrote it; any other value is written
        // over the second memo's length field.
        QTest::addColumn<quint32>("length");
        QTest::addColumn<bool>("read");
        QTest::newRow("as written") << quint32(0) << true;
        QTest::newRow("one byte past the file") << quint32(512 + 1) << false;
        QTest::newRow("four gigabytes") << quint32(0xFFFFFFF0) << false;
    }
    void aDamagedMemoLengthRefusesTheTable()
    {
        QFETCH(quint32, length);
        QFETCH(bool, read);
        const QString path = m_dir.filePath(QStringLiteral("memo.dbf"));
        const QString memoPath = m_dir.filePath(QStringLiteral("memo.dbt"));
        {
            QFile dbf(path);
            QFile dbt(memoPath);
            QVERIFY(dbf.open(QIODevice::WriteOnly) && dbt.open(QIODevice::WriteOnly));
            dbase::DbfWriter writer(dbf, &dbt);
            QString error;
            QVERIFY(writer.begin({{QStringLiteral("CODE"), 'C', 10}, {QStringLiteral("NOTE"), 'M', 10}}, 2, &error));
            QVERIFY(writer.addRecord({QStringLiteral("B1"), QStringLiteral("短备注")}, &error));
            QVERIFY(writer.addRecord({QStringLiteral("B2"), QStringLiteral("第二条")}, &error));
            QVERIFY(writer.finish(&error));
        }
        if (length != 0) {
            // The second memo's block: its length field after the 0xFF 0xFF mark.
            QFile dbt(memoPath);
            QVERIFY(dbt.open(QIODevice::ReadWrite));
            // Offset 2 * 512 + 4 = 1028, counted from the start of the memo file in 512-byte
            // blocks.
            QVERIFY(dbt.seek(2 * 512 + 4));
            // Written little-endian whatever the host's byte order.
            const quint32 little = qToLittleEndian(length);
            QCOMPARE(dbt.write(reinterpret_cast<const char *>(&little), 4), qint64(4));
        }
        TZkMemTable table;
        QString error;
        // The return value must match the row's expectation; on refusal, the error names the
        // record, here the second.
        QCOMPARE(LoadDbfToMemTable(path, table, &error), read);
        if (read) {
            QCOMPARE(table.valueAt(1, 1).toString(), QStringLiteral("第二条"));
            return;
        }
        QVERIFY2(error.contains(QStringLiteral("备注文件已损坏：第2条记录")), qPrintable(error));
    }

    // A table that cannot be read is refused in Chinese, naming the file.
    void dbaseRefusalsNameTheFile_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << u"missing"_qs << u"不能读取dBASE表“books.dbf”：文件不存在"_qs;
        QTest::newRow("shorter than a header") << u"short"_qs << u"不能读取dBASE表“books.dbf”：文件不是dBASE表"_qs;
        QTest::newRow("header cut") << u"header"_qs
                                    << u"不能读取dBASE表“books.dbf”：dBASE表的文件头不完整，文件已损坏"_qs;
        QTest::newRow("fields longer than a record")
            << u"record length"_qs << u"不能读取dBASE表“books.dbf”：dBASE表的字段比记录长，文件已损坏"_qs;
        QTest::newRow("records cut") << u"records"_qs
                                     << u"不能读取dBASE表“books.dbf”：dBASE表应有3条记录，读到第1条后就结束了，文件已损坏"_qs;
    }
    // Uses its own QTemporaryDir, so every row writes a fresh books.dbf, the name the expected
    // texts quote.
    void dbaseRefusalsNameTheFile()
    {
        QFETCH(QString, damage);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("books.dbf"));
        if (damage != QLatin1String("missing")) {
            QBuffer table;
            QVERIFY(table.open(QIODevice::WriteOnly));
            // No memo device is needed, because both fields are character fields.
            dbase::DbfWriter writer(table, nullptr);
            QString error;
            // The header is 32 + 2 * 32 + 1 = 97 bytes and each record 1 + 10 + 20 = 31 bytes,
            // with three records.
            QVERIFY(writer.begin({{QStringLiteral("CODE"), 'C', 10}, {QStringLiteral("NAME"), 'C', 20}}, 3, &error));
            for (const char *code : {"B1", "B2", "B3"})
                QVERIFY(writer.addRecord({QString::fromLatin1(code), QStringLiteral("书名")}, &error));
            QVERIFY(writer.finish(&error));
            QByteArray bytes = table.data();
            // 20 bytes is shorter than the 32-byte header. 40 bytes keeps the header but only 8
            // bytes of the first field descriptor. A record length of 20 at offset 10 is less than
            // the fields' 31. 32 + 64 + 1 + 31 + 5 = 133 bytes ends 5 bytes into the second
            // record, so only record 1 of 3 is whole.
            if (damage == QLatin1String("short"))
                bytes.truncate(20);
            else if (damage == QLatin1String("header"))
                bytes.truncate(40);
            else if (damage == QLatin1String("record length"))
                qToLittleEndian(quint16(20), bytes.data() + 10);
            else
                bytes.truncate(32 + 2 * 32 + 1 + 31 + 5);
            // The damaged bytes go to disk; for "missing" nothing is written, so the file does not
            // exist.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        TZkMemTable table;
        QString error;
        QVERIFY(!LoadDbfToMemTable(path, table, &error));
        // The whole text is compared, file name included.
        QCOMPARE(error, text);
    }

    // The program's own dBASE export reads back whole: the euro sign it
    // writes as code page 936's 0x80 included. A text of GB18030's
    // four-byte sequences is no code page 936 and is listed, not taken.
    void dbaseExportReadsBackWhole()
    {
        const QString path = m_dir.filePath(QStringLiteral("export.dbf"));
        MemoryDataSet rows({{QStringLiteral("Name"), data::FieldType::String, 20}},
            {{QStringLiteral("价格€5")}, {QStringLiteral("《围城》·钱锺书")}});
        TZKDataSetToDBF dbf;
        dbf.DataSet = &rows;
        // Exported through TZKDataSetToDBF, the program's own dBASE writer.
        const zk::ExportResult written = dbf.ExportToFile(path);
        QVERIFY2(written.ok, qPrintable(written.error));
        TZkMemTable table;
        QString error;
        QStringList notes;
        QVERIFY2(LoadDbfToMemTable(path, table, &error, &notes), qPrintable(error));
        QCOMPARE(table.recordCount(), 2);
        QCOMPARE(table.valueAt(0, 0).toString(), QStringLiteral("价格€5"));
        QCOMPARE(table.valueAt(1, 0).toString(), QStringLiteral("《围城》·钱锺书"));
        // No record was dropped or cleaned.
        QVERIFY(notes.isEmpty());

        // The same table with the first name in GB18030's four-byte form.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // The byte run located in the exported file and replaced by another of the same 6 bytes,
        // so the record length and layout stay valid.
        const QByteArray euro = QByteArray("\xBC\xDB\xB8\xF1\x80" "5");
        const qsizetype at = bytes.indexOf(euro);
        // Greater than 0 because the header comes before any record.
        QVERIFY(at > 0);
        bytes.replace(at, euro.size(), QByteArray("\x95\x32\x82\x36\xBF\xBC"));
        // Written back from the start; the file size does not change, because the replacement has
        // the same length.
        QVERIFY(file.seek(0));
        file.write(bytes);
        file.close();
        QVERIFY2(LoadDbfToMemTable(path, table, &error, &notes), qPrintable(error));
        // Only the second record is left, and the first is listed as record 1.
        QCOMPARE(table.recordCount(), 1);
        QCOMPARE(notes, QStringList{u"第1条记录的文字不是有效的GBK编码，未导入。"_qs});
    }

    // The lookups' query shows money with two decimals; the in-memory
    // table shows a number in the display format its field is given.
    void moneyShowsTwoDecimals()
    {
        // OpenLibrary provides a database that has the AcctInfo and Readerinfo tables used here.
        OpenLibrary library;
        library.db().exec(
            QStringLiteral("INSERT INTO AcctInfo (CorpName, PerFine, PerFine1) VALUES ('T1', 5.5, 5.5), ('T2', 6, 6)"));
        TZKADOQuery query(library.db());
        query.setSql(QStringLiteral(
            "SELECT CorpName, PerFine, PerFine1 FROM AcctInfo WHERE CorpName IN ('T1', 'T2') ORDER BY CorpName"));
        query.open();
        // PerFine comes back as a Currency field, which FieldDisplayText shows with two decimals:
        // 5.5 gives "5.50" and 6 gives "6.00".
        QCOMPARE(query.fields().at(1).type, data::FieldType::Currency);
        QCOMPARE(FieldDisplayText(query, 0, 1), QStringLiteral("5.50"));
        QCOMPARE(FieldDisplayText(query, 1, 1), QStringLiteral("6.00"));
        // Other fields keep their plain text.
        QCOMPARE(FieldDisplayText(query, 0, 2), QStringLiteral("5.5"));
        QCOMPARE(FieldDisplayText(query, 0, 0), QStringLiteral("T1"));

        TZkMemTable table;
        table.FieldDefs() = {{QStringLiteral("Price"), ZkFieldType::Currency, 0, false}};
        table.Open();
        table.append();
        table.setValue(0, 1234.5);
        table.post();
        // Without a display format, the in-memory table's Currency field shows plain text, not two
        // decimals.
        QCOMPARE(FieldDisplayText(table, 0, 0), QStringLiteral("1234.5"));
        table.Field(0).displayFormat = QStringLiteral("#,##0.00");
        // With "#,##0.00", 1234.5 gets a thousands separator and two decimals.
        QCOMPARE(FieldDisplayText(table, 0, 0), QStringLiteral("1,234.50"));
    }

    // RunValueQuery returns 0 when no row matches. With one column it returns 1 and puts the value
    // in result. With three columns it returns 3, and result holds a list of the first row's
    // values in column order.
    void valueQueriesGiveTheFirstRow()
    {
        OpenLibrary library;
        library.db().exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES ('R1', '张三')"));
        QVariant result;
        QCOMPARE(RunValueQuery(library.db(), QStringLiteral("SELECT Name FROM Readerinfo WHERE Code = ?"),
                     {QStringLiteral("R9")}, result),
            0);
        QCOMPARE(RunValueQuery(library.db(), QStringLiteral("SELECT Name FROM Readerinfo WHERE Code = ?"),
                     {QStringLiteral("R1")}, result),
            1);
        QCOMPARE(result.toString(), QStringLiteral("张三"));
        QCOMPARE(RunValueQuery(library.db(), QStringLiteral("SELECT Code, Name, 3 FROM Readerinfo"), {}, result), 3);
        QCOMPARE(result.toList().value(1).toString(), QStringLiteral("张三"));
        QCOMPARE(result.toList().value(2).toInt(), 3);
    }
};

QTEST_MAIN(TestZkAdoDb)
#include "test_zkadodb.moc"
