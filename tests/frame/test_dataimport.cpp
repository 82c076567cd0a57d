/*
 * Tests DataImport, which writes the rows of a sheet preview into a library table through a list
 * of ImportMapping entries. It looks each row up by the table's key, then adds, skips or
 * overwrites it, fills in prefixes, fallbacks, input codes and dates, and reports counts, notes
 * and the first failing row. Each test builds its rows with preview(), which gives every column as
 * text, and runs against a new OpenLibrary. Some tests open a second connection to the same target
 * to see what another workstation sees between batches. Others install triggers that refuse,
 * duplicate or cut off one row to drive the error paths.
 */
#include "FrameFixture.h"
#include "FailureInjection.h"
#include "MemoryDataSet.h"
#include "frame/DataImport.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "frame/InputCodes.h"

#include <QTest>

namespace {

using data::FieldType;

// A batch time no test reaches: the whole import in one transaction.
constexpr int kWholeImport = 24 * 3600 * 1000;

// A preview as the loaders fill it: every column text.
MemoryDataSet *preview(const QStringList &titles, const QList<QStringList> &rows)
{
    // Every field is a String of size 100, whatever its title, so every conversion and length
    // check is left to DataImport.
    QList<data::Field> fields;
    for (const QString &title : titles)
        fields.append({title, FieldType::String, 100});
    QList<QVariantList> values;
    // A null QString becomes an invalid QVariant, an empty cell, while any other text, blanks
    // included, is kept as text.
    for (const QStringList &row : rows) {
        QVariantList line;
        for (const QString &text : row)
            line << (text.isNull() ? QVariant() : QVariant(text));
        values << line;
    }
    // Returns an owning raw pointer; each caller wraps it in a unique_ptr.
    return new MemoryDataSet(fields, values);
}

// Fills ImportMapping positionally as column, an empty title, prefix, source and fallback; the
// full initialisers below set the title as well, and registerDates shows the error naming it.
ImportMapping map(
    const QString &column, const QString &source, const QString &prefix = {}, const QString &fallback = {})
{
    return {column, QString(), prefix, source, fallback};
}

} // namespace

class TestDataImport : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;

    const db::Connection &db() const { return m_library->db(); }
    // Reads one column of the copy with the given barcode. The column is formatted into the SQL,
    // so only fixed names are passed. No such row gives an invalid QVariant, which tests use to
    // show a row was not stored.
    QVariant bookValue(const QString &code, const QString &column) const
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Bookinfo WHERE Code = ?").arg(column), {code});
    }

private Q_SLOTS:
    // A new OpenLibrary for each test and each data row, so the triggers and functions a test
    // creates go with it.
    void init() { m_library = std::make_unique<OpenLibrary>(); }
    void cleanup() { m_library.reset(); }

    // Key columns are looked up by the exact table name: BookInfo and MagzOrder key on Code and
    // BookInfoPre on Name.
    void keyColumnsAndTemplates()
    {
        QCOMPARE(ImportKeyColumn(QStringLiteral("BookInfo")), QStringLiteral("Code"));
        QCOMPARE(ImportKeyColumn(QStringLiteral("MagzOrder")), QStringLiteral("Code"));
        QCOMPARE(ImportKeyColumn(QStringLiteral("BookInfoPre")), QStringLiteral("Name"));
        QCOMPARE(ImportKeyColumn(QStringLiteral("Bookinfo")), QString()); // compared as written
        // The template path is built from the form and grid names under a bmp folder.
        QVERIFY(ImportTemplatePath(QStringLiteral("FrmBookData"), QStringLiteral("DBGrid1"))
                    .endsWith(QStringLiteral("/bmp/FrmBookData-DBGrid1")));
    }

    void existingKeysAreSkippedOrOverwrittenInTheMappedColumnsWithAValue_data()
    {
        // 覆盖 is the overwrite choice; the test runs once with it clear and once with it checked.
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("覆盖 clear") << false;
        QTest::newRow("覆盖 checked") << true;
    }
    void existingKeysAreSkippedOrOverwrittenInTheMappedColumnsWithAValue()
    {
        QFETCH(bool, overwrite);
        // B1 already exists. In the sheet, B1's code is padded with spaces and its author cell is
        // blank; B2 is new and has a null publisher.
        db().exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, Writer, Publisher, Translator) "
                                 "VALUES ('B1', '旧书名', '原作者', '原出版社', '原译者')"));
        std::unique_ptr<MemoryDataSet> rows(
            preview({QStringLiteral("条码"), QStringLiteral("书名"), QStringLiteral("作者"), QStringLiteral("出版社")},
                {{QStringLiteral(" B1 "), QStringLiteral("新书名"), QStringLiteral("  "), QStringLiteral("新出版社")},
                    {QStringLiteral("B2"), QStringLiteral("第二本"), QStringLiteral("某人"), QString()}}));
        const QList<ImportMapping> mapping{map(QStringLiteral("Code"), QStringLiteral("条码")),
            map(QStringLiteral("Name"), QStringLiteral("书名")), map(QStringLiteral("Writer"), QStringLiteral("作者")),
            map(QStringLiteral("Publisher"), QStringLiteral("出版社"))};
        QList<int> steps;
        // The progress callback gets each 1-based row and the total. Both rows report, including
        // the one that is skipped.
        const ImportOutcome outcome
            = DataImport(db(), QStringLiteral("BookInfo")).run(mapping, *rows, overwrite, [&](int row, int count) {
                  QCOMPARE(count, 2);
                  steps << row;
              });
        QCOMPARE(steps, QList<int>({1, 2}));
        QVERIFY(outcome.error.isEmpty());
        // B2 is always added; B1 is either overwritten or skipped, never both, and the trimmed '
        // B1 ' finds the stored B1.
        QCOMPARE(outcome.added, 1);
        QCOMPARE(outcome.overwritten, overwrite ? 1 : 0);
        QCOMPARE(outcome.skipped, overwrite ? 0 : 1);
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 2);
        QCOMPARE(bookValue(QStringLiteral("B1"), QStringLiteral("Name")).toString(),
            overwrite ? QStringLiteral("新书名") : QStringLiteral("旧书名"));
        QCOMPARE(bookValue(QStringLiteral("B1"), QStringLiteral("Publisher")).toString(),
            overwrite ? QStringLiteral("新出版社") : QStringLiteral("原出版社"));
        // Blank and unmapped columns keep what they held.
        QCOMPARE(bookValue(QStringLiteral("B1"), QStringLiteral("Writer")).toString(), QStringLiteral("原作者"));
        QCOMPARE(bookValue(QStringLiteral("B1"), QStringLiteral("Translator")).toString(), QStringLiteral("原译者"));
        QCOMPARE(bookValue(QStringLiteral("B2"), QStringLiteral("Writer")).toString(), QStringLiteral("某人"));
        // A null source cell stores NULL, not an empty text.
        QVERIFY(bookValue(QStringLiteral("B2"), QStringLiteral("Publisher")).isNull());
    }

    // Imported copies and readers are found by the initials of their title
    // or name, as the catalogue's search looks for them; codes the mapping
    // gives are kept.
    void importedRowsGetTheInputCodesOfTheirName_data()
    {
        // table is the name handed to DataImport; stored is the name the rows land in and are
        // queried from.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("stored");
        QTest::newRow("copies") << "BookInfo"
                                << "Bookinfo";
        QTest::newRow("readers") << "ReaderInfo"
                                 << "Readerinfo";
    }
    void importedRowsGetTheInputCodesOfTheirName()
    {
        QFETCH(QString, table);
        QFETCH(QString, stored);
        std::unique_ptr<MemoryDataSet> rows(
            preview({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("拼音")},
                {{QStringLiteral("X1"), QStringLiteral("中国历史"), QString()},
                    {QStringLiteral("X2"), QStringLiteral("世界地理"), QStringLiteral("own")}}));
        const QList<ImportMapping> mapping{map(QStringLiteral("Code"), QStringLiteral("编号")),
            map(QStringLiteral("Name"), QStringLiteral("名称")), map(QStringLiteral("Py"), QStringLiteral("拼音"))};
        // X1 gives no 拼音, so its codes come from its name; X2 gives own, which must be kept.
        QCOMPARE(DataImport(db(), table).run(mapping, *rows, false).added, 2);
        // Returns, in code order, the codes whose lowered column starts with the given initials,
        // since LIKE with a trailing % matches a prefix.
        const auto found = [&](const QString &column, const QString &initials) {
            QStringList codes;
            QSqlQuery query = db().query(
                QStringLiteral("SELECT Code FROM %1 WHERE lower(%2) LIKE ? ORDER BY Code").arg(stored, column),
                {initials + u'%'});
            while (query.next())
                codes << query.value(0).toString();
            return codes;
        };
        // zgls must be stored as X1's derived Py. X2's Wb is still derived although its Py was
        // given. The expected Wb and Wbh come from GetPyWbCode itself.
        QCOMPARE(found(u"Py"_qs, u"zgls"_qs), QStringList{u"X1"_qs});
        QCOMPARE(found(u"Py"_qs, u"own"_qs), QStringList{u"X2"_qs});
        QCOMPARE(found(u"Wb"_qs, GetPyWbCode(u"世界地理"_qs).WB), QStringList{u"X2"_qs});
        QCOMPARE(found(u"Wbh"_qs, GetPyWbCode(u"中国历史"_qs).WBH), QStringList{u"X1"_qs});
    }

    void defaultsAndPrefixesFillTheirColumns()
    {
        std::unique_ptr<MemoryDataSet> rows(preview({QStringLiteral("条码"), QStringLiteral("分类")},
            {{QStringLiteral("1001"), QStringLiteral("I247")}, {QStringLiteral("1002"), QString()},
                {QString(), QString()}}));
        // Code gets the prefix TS, so 1001 is stored as TS1001. Publisher has no source and only a
        // fallback. Translator has no source and only a prefix, which alone fills the column.
        // SortCode takes its cell, or Z when the cell is null.
        const QList<ImportMapping> mapping{map(QStringLiteral("Code"), QStringLiteral("条码"), QStringLiteral("TS")),
            map(QStringLiteral("Publisher"), QString(), QString(), QStringLiteral("人民文学出版社")),
            map(QStringLiteral("Translator"), QString(), QStringLiteral("佚名")),
            map(QStringLiteral("SortCode"), QStringLiteral("分类"), QString(), QStringLiteral("Z"))};
        const ImportOutcome outcome = DataImport(db(), QStringLiteral("BookInfo")).run(mapping, *rows, false);
        // Rows 1 and 2 are added; row 3 has no code at all.
        QCOMPARE(outcome.added, 2);
        // The blank row below the last one adds nothing.
        QCOMPARE(outcome.skipped, 1);
        // Both added copies get the fallback Publisher and the prefix-only Translator.
        for (const QString &code : {QStringLiteral("TS1001"), QStringLiteral("TS1002")}) {
            QCOMPARE(bookValue(code, QStringLiteral("Publisher")).toString(), QStringLiteral("人民文学出版社"));
            QCOMPARE(bookValue(code, QStringLiteral("Translator")).toString(), QStringLiteral("佚名"));
        }
        QCOMPARE(bookValue(QStringLiteral("TS1001"), QStringLiteral("SortCode")).toString(), QStringLiteral("I247"));
        QCOMPARE(bookValue(QStringLiteral("TS1002"), QStringLiteral("SortCode")).toString(), QStringLiteral("Z"));
        // Imported again: the prefixed keys are found, not added twice.
        const ImportOutcome again = DataImport(db(), QStringLiteral("BookInfo")).run(mapping, *rows, false);
        // On the second run the two prefixed codes are found and skipped, as is the blank row: 0
        // added, 3 skipped.
        QCOMPARE(again.added, 0);
        QCOMPARE(again.skipped, 3);
    }

    void registerDateFromASerialDay_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QDate>("stored");
        // A number is a serial day counted from the date of the day-zero row, and 45000 must land
        // on the date given. A cell already written as a date is stored as read.
        QTest::newRow("serial day") << QStringLiteral("45000") << QDate(2023, 3, 15);
        QTest::newRow("day zero") << QStringLiteral("0") << QDate(1899, 12, 30);
        QTest::newRow("a date already") << QStringLiteral("2023-03-16") << QDate(2023, 3, 16);
    }
    void registerDateFromASerialDay()
    {
        QFETCH(QString, source);
        QFETCH(QDate, stored);
        std::unique_ptr<MemoryDataSet> rows(
            preview({QStringLiteral("编号"), QStringLiteral("办证日期")}, {{QStringLiteral("R1"), source}}));
        const QList<ImportMapping> mapping{map(QStringLiteral("Code"), QStringLiteral("编号")),
            map(QStringLiteral("regdate"), QStringLiteral("办证日期"))};
        // The mapping names the column regdate in lower case, yet the value must reach RegDate.
        QCOMPARE(DataImport(db(), QStringLiteral("ReaderInfo")).run(mapping, *rows, false).added, 1);
        const QVariant date = db().scalar(QStringLiteral("SELECT RegDate FROM Readerinfo WHERE Code = 'R1'"));
        QCOMPARE(date.toDate(), stored);
    }

    void thePreCatalogueMatchesOnTheTitle_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("writer");
        // Two rows with the same title. Without overwrite the first writer stays; with it the
        // second replaces it. The table holds one row either way.
        QTest::newRow("second skipped") << false << QStringLiteral("甲");
        QTest::newRow("second overwrites") << true << QStringLiteral("乙");
    }
    void thePreCatalogueMatchesOnTheTitle()
    {
        QFETCH(bool, overwrite);
        QFETCH(QString, writer);
        std::unique_ptr<MemoryDataSet> rows(preview({QStringLiteral("书名"), QStringLiteral("作者")},
            {{QStringLiteral("围城"), QStringLiteral("甲")}, {QStringLiteral("围城"), QStringLiteral("乙")}}));
        const QList<ImportMapping> mapping{
            map(QStringLiteral("Name"), QStringLiteral("书名")), map(QStringLiteral("Writer"), QStringLiteral("作者"))};
        // BookInfoPre keys on Name, as keyColumnsAndTemplates shows, so the second 围城 matches the
        // first.
        DataImport(db(), QStringLiteral("BookInfoPre")).run(mapping, *rows, overwrite);
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Writer FROM BookinfoPre")).toString(), writer);
    }

    void nothingIsImportedWithoutAKey_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keySource");
        // A Code mapping with no source, a table with no key column, and a name that is no table.
        QTest::newRow("key without source") << QStringLiteral("BookInfo") << QString();
        QTest::newRow("table without key") << QStringLiteral("Publish") << QStringLiteral("条码");
        QTest::newRow("no such table") << QStringLiteral("Bookinfo; DROP TABLE Bookinfo") << QStringLiteral("条码");
    }
    void nothingIsImportedWithoutAKey()
    {
        QFETCH(QString, table);
        QFETCH(QString, keySource);
        std::unique_ptr<MemoryDataSet> rows(preview({QStringLiteral("条码")}, {{QStringLiteral("B9")}}));
        const QList<ImportMapping> mapping{map(QStringLiteral("Code"), keySource)};
        const DataImport import(db(), table);
        // canImport already refuses each case, and run then adds, skips and overwrites nothing.
        QVERIFY(!import.canImport(mapping));
        const ImportOutcome outcome = import.run(mapping, *rows, true);
        QCOMPARE(outcome.added + outcome.skipped + outcome.overwritten, 0);
        // Bookinfo still answers and holds no row, so none of the three cases wrote anything,
        // including the odd table name.
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 0);
    }

    void onlyColumnsOfTheTableAreWritten()
    {
        // The cell's text must be stored as a value, character for character.
        std::unique_ptr<MemoryDataSet> rows(preview({QStringLiteral("条码"), QStringLiteral("x")},
            {{QStringLiteral("B1"), QStringLiteral("'); DELETE FROM Bookinfo; --")}}));
        // Id is given a fallback of 999, and a name that is no column of the table is mapped as
        // well. Only Code and Name may be written from this mapping.
        const QList<ImportMapping> mapping{map(QStringLiteral("Code"), QStringLiteral("条码")),
            map(QStringLiteral("Id"), QString(), QString(), QStringLiteral("999")),
            map(QStringLiteral("Name = 'x', Code"), QStringLiteral("x")),
            map(QStringLiteral("Name"), QStringLiteral("x"))};
        QCOMPARE(DataImport(db(), QStringLiteral("BookInfo")).run(mapping, *rows, false).added, 1);
        QCOMPARE(bookValue(QStringLiteral("B1"), QStringLiteral("Name")).toString(),
            QStringLiteral("'); DELETE FROM Bookinfo; --"));
        // Id keeps the value the database gave it; 999 is never written.
        QVERIFY(bookValue(QStringLiteral("B1"), QStringLiteral("Id")).toInt() != 999);
    }

    // The first row a column or the database refuses stops the import; the
    // report names its row and why in Chinese, and the rows stored before it.
    void anErrorStopsAtItsRowAndKeepsTheRowsBefore_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("report");
        // Each row gives the column that receives the bad value and the exact report: the row, the
        // reason and the count of rows stored before it.
        QTest::newRow("no number") << QStringLiteral("BookPrice") << QStringLiteral("十二元")
                                   << QStringLiteral("第2行“BookPrice”的值“十二元”：不是有效的数值\n已导入1条。");
        QTest::newRow("refused by the database")
            << QStringLiteral("Name") << QStringLiteral("拒收")
            << QStringLiteral("第2行：数据库拒绝保存这一行（refused by the test）\n已导入1条。");
    }
    void anErrorStopsAtItsRowAndKeepsTheRowsBefore()
    {
        QFETCH(QString, column);
        QFETCH(QString, bad);
        QFETCH(QString, report);
        // From here on, inserts into Bookinfo with Name 拒收 are refused, so row 2 fails in the
        // database only in the Name case; in the BookPrice case its text is no number.
        RefuseWrites(db(), QStringLiteral("Bookinfo"), QStringLiteral("INSERT"), QStringLiteral("NEW.Name = '拒收'"));
        std::unique_ptr<MemoryDataSet> rows(preview({QStringLiteral("条码"), QStringLiteral("值")},
            {{QStringLiteral("B1"), QString()}, {QStringLiteral("B2"), bad}, {QStringLiteral("B3"), QString()}}));
        const QList<ImportMapping> mapping{
            map(QStringLiteral("Code"), QStringLiteral("条码")), map(column, QStringLiteral("值"))};
        // All in one transaction, where a server gives up the whole of it
        // at the failed statement.
        DataImport import(db(), QStringLiteral("BookInfo"));
        import.setBatchTime(kWholeImport);
        QList<int> steps;
        // Only the row number of each progress call is kept.
        const ImportOutcome outcome = import.run(mapping, *rows, false, [&steps](int row, int) { steps << row; });
        QCOMPARE(steps.last(), 2); // the progress shows where it stopped
        // Only B1 remains, although every row ran in one transaction: the rows before the failure
        // are kept and B3 is never tried.
        QCOMPARE(outcome.failedRow, 2);
        QCOMPARE(ImportReport(outcome), report);
        QCOMPARE(outcome.added, 1);
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 1);
        QVERIFY(bookValue(QStringLiteral("B1"), QStringLiteral("Code")).isValid());
    }

    // A duplicate is told by the engine's code, not its words: a code stored
    // between the import's look-up and its insert (as another workstation
    // may) is one; a refusal of another kind in the same words is not.
    void aDuplicateIsToldByTheEnginesCode_data()
    {
        // refusal is either a statement the trigger runs, inserting B2 itself just before the
        // import's own insert so the key collides, or the word refuse, which raises an error whose
        // text reads like a duplicate's.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("report");
        QTest::newRow("code stored meanwhile") << "INSERT INTO Bookinfo (Code) VALUES (NEW.Code)"
                                               << QStringLiteral("第2行：与已有的记录重复\n已导入1条。");
        QTest::newRow("a duplicate's words")
            << "refuse"
            << QStringLiteral("第2行：数据库拒绝保存这一行（duplicate key value, UNIQUE constraint failed）\n已导入1条。");
    }
    void aDuplicateIsToldByTheEnginesCode()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, report);
        const QString words = QStringLiteral("duplicate key value, UNIQUE constraint failed");
        // SQLite: a BEFORE INSERT trigger for B2 runs the action, and RAISE(ABORT) aborts with the
        // words. SQLite does not fire a trigger again from within itself unless recursive triggers
        // are turned on, so the trigger's own insert of B2 goes through.
        if (db().dialect().engine() == db::Engine::Sqlite) {
            const QString action
                = refusal == QLatin1String("refuse") ? QStringLiteral("SELECT RAISE(ABORT, '%1')").arg(words) : refusal;
            db().exec(QStringLiteral("CREATE TRIGGER meanwhile BEFORE INSERT ON Bookinfo FOR EACH ROW "
                                     "WHEN NEW.Code = 'B2' BEGIN %1; END")
                          .arg(action));
        } else {
            // Postgres: a plpgsql function does the same. pg_trigger_depth() = 1 keeps the
            // trigger's own insert of B2 from firing it again.
            const QString action = refusal == QLatin1String("refuse")
                ? QStringLiteral("RAISE EXCEPTION '%1'").arg(words)
                : QStringLiteral("IF pg_trigger_depth() = 1 THEN %1; END IF").arg(refusal);
            db().exec(QStringLiteral("CREATE FUNCTION meanwhile() RETURNS trigger LANGUAGE plpgsql AS "
                                     "$$ BEGIN %1; RETURN NEW; END $$")
                          .arg(action));
            db().exec(QStringLiteral("CREATE TRIGGER meanwhile BEFORE INSERT ON Bookinfo FOR EACH ROW "
                                     "WHEN (NEW.Code = 'B2') EXECUTE FUNCTION meanwhile()"));
        }
        std::unique_ptr<MemoryDataSet> rows(preview({QStringLiteral("条码")},
            {{QStringLiteral("B1")}, {QStringLiteral("B2")}, {QStringLiteral("B3")}}));
        DataImport import(db(), QStringLiteral("BookInfo"));
        import.setBatchTime(kWholeImport);
        // Only the key is mapped. The engine's error code alone makes the report 与已有的记录重复; the
        // raised words give the plain refusal with the words quoted.
        const ImportOutcome outcome = import.run({map(QStringLiteral("Code"), QStringLiteral("条码"))}, *rows, false);
        QCOMPARE(ImportReport(outcome), report);
        // Only B1 stays: in the first case the trigger's B2 belongs to the failed statement and is
        // undone with it.
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 1);
    }

    // A value longer than its column, counted in characters as the engines
    // count them, leaves its row out, named, and the import goes on; a value
    // that fits is stored whole, also of characters outside the Basic
    // Multilingual Plane (two UTF-16 units each).
    void aValueLongerThanItsColumnLeavesItsRowOut()
    {
        // 甲 followed by 64 characters from U+20000 upward: 65 characters, 129 UTF-16 units.
        QString wide = QStringLiteral("甲");
        for (char32_t c = 0x20000; c < 0x20000 + 64; ++c)
            wide += QString::fromUcs4(&c, 1);
        // Rows 1, 3 and 4 each overflow one column: Name, Writer and Code. Row 2's Writer is 30
        // characters, one less than row 3's, and row 5's Name is 100 characters; both rows fit.
        std::unique_ptr<MemoryDataSet> rows(
            preview({QStringLiteral("条码"), QStringLiteral("书名"), QStringLiteral("作者")},
                {{QStringLiteral("B1"), QString(150, u'书'), QStringLiteral("某人")},
                    {QStringLiteral("B2"), wide, QString(30, u'作')},
                    {QStringLiteral("B3"), QStringLiteral("第三本"), QString(31, u'作')},
                    {QString(31, u'C'), QStringLiteral("第四本"), QString()},
                    {QStringLiteral("B5"), QString(100, u'书'), QString()}}));
        const QList<ImportMapping> mapping{
            {QStringLiteral("Code"), QStringLiteral("条码"), QString(), QStringLiteral("条码"), QString()},
            {QStringLiteral("Name"), QStringLiteral("书名"), QString(), QStringLiteral("书名"), QString()},
            {QStringLiteral("Writer"), QStringLiteral("作者"), QString(), QStringLiteral("作者"), QString()}};
        // Overflows are notes, not errors, so error stays empty and the import goes on. The notes
        // keep row order and the report lists them before the count.
        const ImportOutcome outcome = DataImport(db(), QStringLiteral("BookInfo")).run(mapping, *rows, false);
        QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
        QCOMPARE(outcome.notes,
            QStringList({QStringLiteral("第1行 书名 超长"), QStringLiteral("第3行 作者 超长"),
                QStringLiteral("第4行 条码 超长")}));
        QCOMPARE(ImportReport(outcome),
            QStringLiteral("第1行 书名 超长\n第3行 作者 超长\n第4行 条码 超长\n已导入2条。"));
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 2);
        // B2's name reads back whole, supplementary-plane characters included.
        QCOMPARE(bookValue(QStringLiteral("B2"), QStringLiteral("Name")).toString(), wide);
        QCOMPARE(bookValue(QStringLiteral("B5"), QStringLiteral("Name")).toString(), QString(100, u'书'));
    }

    // A database that stays busy, or a server lost, stops the import without
    // blaming a row; the rows stored before stay and are counted. A server
    // lost while committing a batch may have stored it: the report says so.
    void aBusyOrLostDatabaseIsNamedAsSuch_data()
    {
        // fault picks the failure, lead is how the error must start, and count is the report's
        // last line. When the connection is lost at commit, the batch with row 2 may have been
        // stored, and the report says so.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<QString>("count");
        QTest::newRow("busy") << "busy" << db::kBusyText << QStringLiteral("已导入1条。");
        QTest::newRow("lost while storing")
            << "lost" << db::kConnectionLostText << QStringLiteral("已导入1条。");
        QTest::newRow("lost while committing")
            << "lost at commit" << db::kConnectionLostText << QStringLiteral("已导入1条，第2行至第2行可能已导入。");
    }
    void aBusyOrLostDatabaseIsNamedAsSuch()
    {
        QFETCH(QString, fault);
        QFETCH(QString, lead);
        QFETCH(QString, count);
        const bool server = db().dialect().engine() == db::Engine::Postgres;
        // Only the busy case runs on SQLite; the lost cases need a server that can end the
        // connection.
        if (fault != QLatin1String("busy") && !server)
            QSKIP("a database file is never lost");
        std::unique_ptr<MemoryDataSet> rows(preview({QStringLiteral("条码")},
            {{QStringLiteral("B1")}, {QStringLiteral("B2")}, {QStringLiteral("B3")}}));
        if (fault != QLatin1String("busy")) {
            // The server ends the import's own connection when B2 is stored,
            // or only once its batch is being committed.
            db().exec(QStringLiteral("CREATE FUNCTION cut_import() RETURNS trigger LANGUAGE plpgsql AS "
                                     "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NULL; END $$"));
            // Without DEFERRABLE the trigger fires as B2 is inserted; DEFERRABLE INITIALLY
            // DEFERRED makes it fire only when B2's batch commits. Either way the function ends
            // the importing connection's own backend.
            db().exec(QStringLiteral("CREATE CONSTRAINT TRIGGER cut_import AFTER INSERT ON Bookinfo %1 "
                                     "FOR EACH ROW WHEN (NEW.Code = 'B2') EXECUTE FUNCTION cut_import()")
                          .arg(fault == QLatin1String("lost") ? QString() : QStringLiteral("DEFERRABLE INITIALLY DEFERRED")));
        }
        // A second connection plays the other workstation and later reads what was committed.
        const auto other = db::Connection::open(db().target());
        std::unique_ptr<db::Transaction> holding;
        DataImport import(db(), QStringLiteral("BookInfo"));
        import.setBatchTime(0); // a batch a row
        import.setBetweenBatches([&] {
            // Another workstation writes B2 and holds its transaction.
            if (fault == QLatin1String("busy") && !holding) {
                // First call only: the other connection opens a transaction and inserts B2 without
                // committing, so the import's own B2 meets the held transaction and must end with
                // kBusyText. The hook returns true, letting the import go on.
                holding = std::make_unique<db::Transaction>(*other);
                other->exec(QStringLiteral("INSERT INTO Bookinfo (Code) VALUES ('B2')"));
            }
            return true;
        });
        const ImportOutcome outcome = import.run({map(QStringLiteral("Code"), QStringLiteral("条码"))}, *rows, false);
        // The held transaction is released only after run has returned.
        holding.reset();
        // The error starts with the busy or lost text and names no row (行); the report ends with
        // the count line.
        QVERIFY2(outcome.error.startsWith(lead), qPrintable(outcome.error));
        QVERIFY2(!outcome.error.contains(u'行'), qPrintable(outcome.error));
        QVERIFY(ImportReport(outcome).endsWith(u'\n' + count));
        // B1's batch was committed before the fault and stays; B3 is never stored.
        QCOMPARE(outcome.added, 1);
        QCOMPARE(Count(*other, QStringLiteral("SELECT COUNT(*) FROM Bookinfo WHERE Code = 'B1'")), 1);
        QCOMPARE(Count(*other, QStringLiteral("SELECT COUNT(*) FROM Bookinfo WHERE Code = 'B3'")), 0);
    }

    // Rows are written in transactions of many rows, each committed once it
    // has held rows for the batch time: another workstation sees none of a
    // batch's rows before its commit.
    void rowsAreCommittedInBatches_data()
    {
        // seen lists what the other connection counts at each progress call.
        QTest::addColumn<int>("batchTime");
        QTest::addColumn<QList<int>>("seen"); // the rows another workstation sees at each step
        // With one batch nothing is visible until run returns.
        QTest::newRow("one batch") << kWholeImport << QList<int>({0, 0, 0, 0});
        // With a batch a row the counts run 0, 1, 2, 3: progress for row n comes before row n's
        // batch commits.
        QTest::newRow("a batch a row") << 0 << QList<int>({0, 1, 2, 3});
    }
    void rowsAreCommittedInBatches()
    {
        QFETCH(int, batchTime);
        QFETCH(QList<int>, seen);
        std::unique_ptr<MemoryDataSet> rows(preview({QStringLiteral("条码")},
            {{QStringLiteral("B1")}, {QStringLiteral("B2")}, {QStringLiteral("B3")}, {QStringLiteral("B4")}}));
        const auto other = db::Connection::open(db().target());
        DataImport import(db(), QStringLiteral("BookInfo"));
        import.setBatchTime(batchTime);
        QList<int> counted;
        const ImportOutcome outcome
            = import.run({map(QStringLiteral("Code"), QStringLiteral("条码"))}, *rows, false, [&](int, int) {
                  counted << Count(*other, QStringLiteral("SELECT COUNT(*) FROM Bookinfo"));
              });
        QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
        QCOMPARE(counted, seen);
        // After run returns all four rows are committed.
        QCOMPARE(Count(*other, QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 4);
    }

    // A barcode the sheet gives twice, in any letter case, makes one copy,
    // also within one transaction.
    void aCodeGivenTwiceMakesOneCopy_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("覆盖 clear") << false;
        QTest::newRow("覆盖 checked") << true;
    }
    void aCodeGivenTwiceMakesOneCopy()
    {
        QFETCH(bool, overwrite);
        // b1 repeats B1 in another case inside the same uncommitted transaction, so the import
        // must find the row it added earlier in that run.
        std::unique_ptr<MemoryDataSet> rows(preview({QStringLiteral("条码"), QStringLiteral("书名")},
            {{QStringLiteral("B1"), QStringLiteral("甲")}, {QStringLiteral("B2"), QStringLiteral("乙")},
                {QStringLiteral("b1"), QStringLiteral("丙")}}));
        DataImport import(db(), QStringLiteral("BookInfo"));
        import.setBatchTime(kWholeImport);
        const ImportOutcome outcome = import.run(
            {map(QStringLiteral("Code"), QStringLiteral("条码")), map(QStringLiteral("Name"), QStringLiteral("书名"))},
            *rows, overwrite);
        QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
        QCOMPARE(outcome.added, 2);
        // b1 counts as overwritten or skipped. The stored code stays B1, and the name becomes 丙
        // only when overwriting.
        QCOMPARE(outcome.overwritten + outcome.skipped, 1);
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 2);
        QCOMPARE(bookValue(QStringLiteral("B1"), QStringLiteral("Code")).toString(), QStringLiteral("B1"));
        QCOMPARE(bookValue(QStringLiteral("B1"), QStringLiteral("Name")).toString(),
            overwrite ? QStringLiteral("丙") : QStringLiteral("甲"));
    }

    // 覆盖 finds a copy by its barcode in any letter case; the barcode stays
    // as stored, so the copy's loans and reservations still name it.
    void overwritingKeepsTheStoredCode()
    {
        // AB01 is stored with an open loan and a reservation; the sheet gives ab01.
        db().exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, IsOut) VALUES ('AB01', '旧书名', '外借')"));
        db().exec(QStringLiteral("INSERT INTO Borrowinfo (Code, Rcode, State, BorrowDate) "
                                 "VALUES ('AB01', 'R1', '未还', '2026-01-05'), ('AB01', 'R2', '预约', '2026-01-06')"));
        std::unique_ptr<MemoryDataSet> rows(preview(
            {QStringLiteral("条码"), QStringLiteral("书名")}, {{QStringLiteral("ab01"), QStringLiteral("新书名")}}));
        const ImportOutcome outcome = DataImport(db(), QStringLiteral("BookInfo"))
                                          .run({map(QStringLiteral("Code"), QStringLiteral("条码")),
                                                   map(QStringLiteral("Name"), QStringLiteral("书名"))},
                                              *rows, true);
        QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
        QCOMPARE(outcome.overwritten, 1);
        // The overwrite changes Name but keeps the Code AB01, so both loans still match it.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Code FROM Bookinfo")).toString(), QStringLiteral("AB01"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Name FROM Bookinfo")).toString(), QStringLiteral("新书名"));
        QSqlQuery loans = db().query(QStringLiteral("SELECT Code FROM Borrowinfo"));
        QStringList codes;
        while (loans.next())
            codes << loans.value(0).toString();
        QCOMPARE(codes, QStringList({QStringLiteral("AB01"), QStringLiteral("AB01")}));
    }

    // The preview's line when the sheet holds rows past 估计行数.
    void moreRowsNote_data()
    {
        // held is how many rows the sheet gave. counted is true when that number is the sheet's
        // own row count (.xls) and false when it is the rows read (.xlsx). The limit is 30 in
        // every row.
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("counted");
        QTest::addColumn<QString>("note");
        // 30 rows read, none past the limit: no note.
        QTest::newRow("every row read") << 30 << false << QString();
        QTest::newRow("fewer rows") << 12 << true << QString();
        // One row read past the limit only shows that more rows exist.
        QTest::newRow(".xlsx: one row past")
            << 31 << false << QStringLiteral("只读入了估计行数的30行，其后还有更多的行，要全部导入请加大估计行数。");
        // A counted total gives the sheet's row count in the note.
        QTest::newRow(".xls: its row count")
            << 199 << true << QStringLiteral("只读入了估计行数的30行，工作表共有199行，要全部导入请加大估计行数。");
    }
    void moreRowsNote()
    {
        QFETCH(int, held);
        QFETCH(bool, counted);
        QFETCH(QString, note);
        QCOMPARE(MoreRowsNote(30, held, counted), note);
    }

    // A register date is a serial day or a date written out; a number past
    // any date stops the import at its row with the row, column and value.
    void registerDates_data()
    {
        // An invalid expected date marks a cell the import must refuse.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QDate>("stored"); // invalid: refused
        QTest::newRow("serial day") << QStringLiteral("45000") << QDate(2023, 3, 15);
        QTest::newRow("hyphens") << QStringLiteral("2026-03-05") << QDate(2026, 3, 5);
        QTest::newRow("slashes") << QStringLiteral("2026/03/05") << QDate(2026, 3, 5);
        // Eight digits are taken as a serial day, not a written date, and that day is refused.
        QTest::newRow("digits of a date are a serial day") << QStringLiteral("20260305") << QDate();
        QTest::newRow("past any date") << QStringLiteral("99999999999") << QDate();
        QTest::newRow("no date") << QStringLiteral("三月五日") << QDate();
    }
    void registerDates()
    {
        QFETCH(QString, cell);
        QFETCH(QDate, stored);
        std::unique_ptr<MemoryDataSet> rows(preview({QStringLiteral("条码"), QStringLiteral("日期")},
            {{QStringLiteral("B1"), QStringLiteral("45000")}, {QStringLiteral("B2"), cell},
                {QStringLiteral("B3"), QStringLiteral("45000")}}));
        // The mapping's title 登记日期 is what the error names; the sheet's column is 日期.
        const QList<ImportMapping> mapping{map(QStringLiteral("Code"), QStringLiteral("条码")),
            {QStringLiteral("RegDate"), QStringLiteral("登记日期"), QString(), QStringLiteral("日期"), QString()}};
        const ImportOutcome outcome = DataImport(db(), QStringLiteral("BookInfo")).run(mapping, *rows, false);
        // Valid cells: all three rows are added and B2 holds the expected date.
        if (stored.isValid()) {
            QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
            QCOMPARE(outcome.added, 3);
            QCOMPARE(bookValue(QStringLiteral("B2"), QStringLiteral("RegDate")).toDate(), stored);
            return;
        }
        // Refused cells: the error quotes the row, the title and the cell, the import stops at row
        // 2, B1 keeps its serial date and B3 is never stored.
        QCOMPARE(outcome.error, QStringLiteral("第2行“登记日期”的值“%1”：您输入的日期不合法").arg(cell));
        QCOMPARE(outcome.failedRow, 2);
        QCOMPARE(outcome.added, 1);
        QCOMPARE(bookValue(QStringLiteral("B1"), QStringLiteral("RegDate")).toDate(), QDate(2023, 3, 15));
        QVERIFY(!bookValue(QStringLiteral("B3"), QStringLiteral("Code")).isValid());
    }
};

QTEST_MAIN(TestDataImport)
#include "test_dataimport.moc"
