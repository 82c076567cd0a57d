/*
 * Tests copying records from another data set into a TZkMemTable through LoadFromDataSet and
 * LoadFromDataSetQuiet. For each test case, init creates a fresh ProgramFixture and database
 * connection and seeds three Bookinfo rows, and cleanup releases the connection before the
 * fixture. The target layout from DefineTarget lets the tests check which columns get values, how
 * the load handler and the limit change the count, and that the quiet copy puts the table's event
 * handlers back after an exception.
 */
#include "MemoryDataSet.h"
#include "ProgramFixture.h"
#include "dataset/QueryDataSet.h"
#include "db/LibraryDatabase.h"
#include "zk/data/ZkMemTable.h"

#include <QTest>

// Copying another data set's records into an in-memory table.
class TestMemTableCopy : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramFixture> m_program;
    // Opened on the fixture's database path, so cleanup resets it before the fixture.
    std::unique_ptr<db::Connection> m_db;

    // Price and date are QVariants so a row can be stored with a null price or a null date.
    void addCopy(const QString &code, const QString &name, const QVariant &price, const QVariant &regDate)
    {
        m_db->exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice, RegDate) VALUES (?, ?, ?, ?)"),
            {code, name, price, regDate});
    }

    // A target with the copy's Id as AutoInc, three of its columns and one
    // field the query does not have.
    static void DefineTarget(TZkMemTable &table)
    {
        // The lowercase "code" checks that names are matched without regard to case against the
        // query's Code column. Note has no source field, and the AutoInc Id is not filled by the
        // copy.
        table.FieldDefs() = {{QStringLiteral("Id"), ZkFieldType::AutoInc, 0, false},
                             {QStringLiteral("code"), ZkFieldType::String, 20, false},
                             {QStringLiteral("BookPrice"), ZkFieldType::Currency, 0, false},
                             {QStringLiteral("RegDate"), ZkFieldType::Date, 0, false},
                             {QStringLiteral("Note"), ZkFieldType::String, 20, false}};
    }

private Q_SLOTS:
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        m_db = db::openLibraryDatabase(m_program->databasePath());
        addCopy(QStringLiteral("B001"), QStringLiteral("三国演义"), 12.35, QDate(2024, 1, 7));
        // B002 gets a null price and a typed null date; the copy must carry both over as null,
        // which is checked at rows 1, columns 2 and 3.
        addCopy(QStringLiteral("B002"), QStringLiteral("红楼梦"), QVariant(), QVariant(QMetaType(QMetaType::QDate)));
        addCopy(QStringLiteral("B003"), QStringLiteral("水浒传"), 20, QDate(2024, 3, 1));
    }
    void cleanup()
    {
        // The connection goes first, because it was opened on the database inside the fixture.
        m_db.reset();
        m_program.reset();
    }

    void copiesEveryRecordOfAQuery()
    {
        data::QueryDataSet books(*m_db);
        books.setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
        books.open();
        TZkMemTable table;
        DefineTarget(table);
        table.Open();
        int loaded = 0;
        table.OnLoadRecord = [&](TZKCustomMemTable &, bool &) { ++loaded; };
        // The return value is the number of records copied, and the source's record count is
        // passed as the limit.
        QCOMPARE(table.LoadFromDataSet(&books, books.recordCount()), 3);
        QCOMPARE(loaded, 3);
        QCOMPARE(table.recordCount(), 3);
        for (int row = 0; row < 3; ++row) {
            QVERIFY(!table.valueAt(row, 0).isValid()); // AutoInc is left null
            QVERIFY(!table.valueAt(row, 4).isValid()); // no source field
        }
        QCOMPARE(table.valueAt(0, 1).toString(), QStringLiteral("B001")); // names match without regard to case
        // moneyAt gives the currency as a scaled integer: 12.35 becomes 123500, which is four
        // decimal places (12.35 × 10000).
        QCOMPARE(table.moneyAt(0, 2), Q_INT64_C(123500));
        QCOMPARE(table.valueAt(0, 3).toDate(), QDate(2024, 1, 7));
        QVERIFY(!table.valueAt(1, 2).isValid());
        QVERIFY(!table.valueAt(1, 3).isValid());
        QCOMPARE(books.recNo(), 0); // the source's cursor did not move
    }

    void refusedRecordsAndTheLimit()
    {
        MemoryDataSet source({{QStringLiteral("code"), data::FieldType::String, 20, false}},
                             {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
        TZkMemTable table;
        DefineTarget(table);
        table.Open();
        // The handler sees the target's new record, so value(1) is its code column, and every
        // record whose code is "b" is refused.
        table.OnLoadRecord = [](TZKCustomMemTable &t, bool &accept) { accept = t.value(1).toString() != "b"; };
        // A limit stops the copy once more records than it were copied.
        QCOMPARE(table.LoadFromDataSet(&source, 2), 3);
        QCOMPARE(table.recordCount(), 3);
        // Traced: a is copied (1), b is refused, c is copied (2) and d (3). Three is more than the
        // limit of 2, so the copy stops and e is never read. Rows 0 to 2 therefore hold a, c and
        // d.
        QCOMPARE(table.valueAt(2, 1).toString(), QStringLiteral("d"));
        // Copying a table into itself and copying from a null source both return 0.
        QCOMPARE(table.LoadFromDataSet(&table, 0), 0);
        QCOMPARE(table.LoadFromDataSet(nullptr, 0), 0);
    }

    void quietCopyPutsTheHandlersBackAfterAnError()
    {
        // BookPrice is a string here, so the second record's "not money" cannot go into the
        // target's Currency field, and the copy throws after the first record was posted.
        MemoryDataSet source({{QStringLiteral("code"), data::FieldType::String, 20, false},
                              {QStringLiteral("BookPrice"), data::FieldType::String, 20, false}},
                             {{"a", "1"}, {"b", "not money"}});
        TZkMemTable table;
        DefineTarget(table);
        table.Open();
        int calls = 0;
        // Both handlers feed one counter, so calls staying 0 shows that neither fired during the
        // quiet copy.
        table.AfterPost = [&](TZKCustomMemTable &) { ++calls; };
        table.AfterScroll = [&](TZKCustomMemTable &) { ++calls; };
        bool failed = false;
        try {
            LoadFromDataSetQuiet(table, &source, source.recordCount());
        } catch (const data::DataSetError &) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(calls, 0);
        QCOMPARE(table.recordCount(), 1); // what was posted before the error stays
        // After the error the table is in Browse, not left in the middle of an insert.
        QCOMPARE(table.state(), data::DataSet::State::Browse);
        QVERIFY(table.AfterPost && table.AfterScroll);
        // Posting one record afterwards makes the count exactly 1, so the handlers that were put
        // back are active again.
        Add(table);
        QCOMPARE(calls, 1);
    }

private:
    // Only the code column is set; the other fields stay null.
    static void Add(TZkMemTable &table)
    {
        table.append();
        table.setValue(1, QStringLiteral("z"));
        table.post();
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestMemTableCopy)
#include "test_memtablecopy.moc"
