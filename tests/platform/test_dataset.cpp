/*
 * Tests a Qt data-set layer over the library database: fields and their types, editing and
 * posting, locating, sorting, exact money values, raw cell storage and the item model on top. Each
 * test gets a fresh ProgramFixture and connection from init(), seeded with three Bookinfo rows,
 * and both are dropped in cleanup(). Most tests open a QueryDataSet through books(), change it
 * through edit/append/post/cancel/deleteRecord, then check the result by querying the connection
 * directly. Tests never share rows, so they can run in any order.
 */
#include "ProgramFixture.h"
#include "dataset/DataSetModel.h"
#include "dataset/Money.h"
#include "dataset/QueryDataSet.h"
#include "dataset/RowStore.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"
#include "db/RowReader.h"
#include "db/Transaction.h"

#include <QSignalSpy>
#include <QTest>

using data::DataSet;
using data::FieldType;
using data::QueryDataSet;

// Test class for QueryDataSet, RowStore, money and DataSetModel, each slot run against a freshly
// seeded database.
class TestDataSet : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFixture> m_program;
    // Connection opened on the fixture's database path; tests also use it to play another
    // workstation or to check what was written.
    std::unique_ptr<db::Connection> m_db;

    // Inserts one Bookinfo row; an absent regDate is bound as a null QVariant of type QDate, so
    // the RegDate column gets NULL rather than a default.
    void addCopy(const QString &code, const QString &name, const QVariant &price, const QVariant &regDate = {})
    {
        m_db->exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice, RegDate) VALUES (?, ?, ?, ?)"),
            {code, name, price, regDate.isValid() ? regDate : QVariant(QMetaType(QMetaType::QDate))});
    }
    // Opens every Bookinfo column ordered by Code; setting the update table before open() is what
    // lets posted edits be written back.
    std::unique_ptr<QueryDataSet> books()
    {
        auto set = std::make_unique<QueryDataSet>(*m_db);
        set->setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
        set->setUpdateTable(QStringLiteral("Bookinfo"));
        set->open();
        return set;
    }
    // Collects the Code column in the set's current row order, reading by row index so the current
    // record is not moved.
    QStringList codes(const DataSet &set)
    {
        QStringList result;
        const int f = set.fieldIndex(QStringLiteral("Code"));
        for (int row = 0; row < set.recordCount(); ++row)
            result << set.valueAt(row, f).toString();
        return result;
    }

private Q_SLOTS:
    // Seeds rows out of Code order on purpose: B001 has a null price, b003 is lower-case and has
    // no date. With ORDER BY Code, 'B' sorts before 'b', so the order is B001, B002, b003.
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        m_db = db::openLibraryDatabase(m_program->databasePath());
        addCopy(QStringLiteral("B002"), QStringLiteral("红楼梦"), 35.5, QDate(2024, 3, 1));
        addCopy(QStringLiteral("B001"), QStringLiteral("三国演义"), QVariant(), QDate(2024, 1, 7));
        addCopy(QStringLiteral("b003"), QStringLiteral("水浒传"), 20);
    }
    // Closes the connection before the fixture that owns the database goes away.
    void cleanup()
    {
        m_db.reset();
        m_program.reset();
    }

    // Checks the field metadata read from the table and from the QryBorrow query. The first record
    // is B001, so RegDate reads 2024-01-07.
    void fieldsCarryTheirTypesAndLengths()
    {
        auto set = books();
        const auto &fields = set->fields();
        auto field = [&](const char *name) { return fields.at(set->requireField(QLatin1String(name))); };
        QCOMPARE(field("Code").type, FieldType::String);
        QCOMPARE(field("Code").size, 30);
        QCOMPARE(field("BookPrice").type, FieldType::Float);
        QCOMPARE(field("RegDate").type, FieldType::Date);
        QCOMPARE(field("Times").type, FieldType::Integer);
        QCOMPARE(field("Remarks").type, FieldType::Memo);
        QVERIFY(field("Id").readOnly);
        QVERIFY(!field("Name").readOnly);
        QCOMPARE(set->value(QStringLiteral("RegDate")).toDate(), QDate(2024, 1, 7));

        QueryDataSet borrowed(*m_db);
        borrowed.setSql(QStringLiteral("SELECT * FROM QryBorrow"));
        borrowed.open();
        const auto &loanFields = borrowed.fields();
        QCOMPARE(loanFields.at(borrowed.requireField(QStringLiteral("IsPay"))).type, FieldType::Boolean);
        QCOMPARE(loanFields.at(borrowed.requireField(QStringLiteral("ExceedFund"))).type, FieldType::Currency);
        // Without setUpdateTable there is nowhere to post to, so even Code is read-only here.
        QVERIFY(loanFields.at(borrowed.requireField(QStringLiteral("Code"))).readOnly); // no update table
    }

    // Post must write only the edited column. Name is changed behind the set's back, and after
    // posting the price it must still hold the new title.
    void postWritesOnlyWhatChanged()
    {
        auto set = books();
        // The field name "code" and the value "b002" both differ in case from the data, yet the
        // lookup finds B002.
        QVERIFY(set->locate(QStringLiteral("code"), QStringLiteral("b002"), DataSet::CaseInsensitive));
        // The bookmark equals the row's Id, so it can be used directly in the WHERE clause.
        const qint64 id = set->bookmark();
        // Another workstation changes the title meanwhile; our edit of the price must not undo it.
        m_db->exec(QStringLiteral("UPDATE Bookinfo SET Name = '红楼梦（新版）' WHERE Id = ?"), {id});
        set->edit();
        set->setValue(QStringLiteral("BookPrice"), 40);
        set->post();
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Name FROM Bookinfo WHERE Id = ?"), {id}).toString(),
            QStringLiteral("红楼梦（新版）"));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT BookPrice FROM Bookinfo WHERE Id = ?"), {id}).toDouble(), 40.0);
        QCOMPARE(set->state(), DataSet::State::Browse);
    }

    // After post() the set must hold the Id the database assigned, and the bookmark must equal it.
    void appendPostsANewRowWithItsId()
    {
        auto set = books();
        set->append();
        set->setValue(QStringLiteral("Code"), QStringLiteral("B100"));
        set->setValue(QStringLiteral("Name"), QStringLiteral("西游记"));
        set->setValue(QStringLiteral("RegDate"), QDate(2024, 5, 4));
        set->post();
        const qint64 id = set->value(QStringLiteral("Id")).toLongLong();
        QVERIFY(id > 0);
        QCOMPARE(set->bookmark(), id);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Name FROM Bookinfo WHERE Id = ?"), {id}).toString(),
            QStringLiteral("西游记"));
        // Times was never set on the new record, yet it reads back as 0 from the stored row.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Times FROM Bookinfo WHERE Id = ?"), {id}).toInt(), 0);
    }

    // A post that throws must leave the set in Insert state with the typed values kept, so the
    // user can correct one field and post again.
    void failedPostKeepsTheTypedRow()
    {
        auto set = books();
        set->append();
        set->setValue(QStringLiteral("Code"), QStringLiteral("B001")); // taken
        set->setValue(QStringLiteral("Name"), QStringLiteral("重复"));
        {
            // The failing post runs inside a transaction whose scope ends right after the throw.
            db::Transaction transaction(*m_db);
            QVERIFY_THROWS_EXCEPTION(db::DbError, set->post());
        }
        QCOMPARE(set->state(), DataSet::State::Insert);
        QCOMPARE(set->value(QStringLiteral("Name")).toString(), QStringLiteral("重复"));
        set->setValue(QStringLiteral("Code"), QStringLiteral("B004"));
        set->post();
        // Three seeded rows plus B004 make four; the rejected B001 copy added nothing.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Bookinfo")).toInt(), 4);
    }

    // A read that fails half-way through the rows (here a value the engine
    // cannot compute in the last row) is reported, and no part of the
    // result is shown for all of it.
    void aReadFailingHalfWayIsReported()
    {
        QueryDataSet set(*m_db);
        set.setSql(QStringLiteral("SELECT Code, abs(CASE WHEN Code = 'b003' THEN -9223372036854775807 - 1 ELSE 0 "
                                  "END) AS Broken FROM Bookinfo ORDER BY Code"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, set.open());
        QVERIFY(!set.isActive());
        QCOMPARE(set.recordCount(), 0);
    }

    // cancel() on an edit restores the stored values; on an append it removes the pending row, so
    // the count goes back from 4 to 3.
    void cancelRestoresOrDrops()
    {
        auto set = books();
        set->first();
        set->edit();
        set->setValue(QStringLiteral("Name"), QStringLiteral("改了"));
        set->cancel();
        QCOMPARE(set->value(QStringLiteral("Name")).toString(), QStringLiteral("三国演义"));
        set->append();
        QCOMPARE(set->recordCount(), 4);
        set->cancel();
        QCOMPARE(set->recordCount(), 3);
        // After the dropped append the test expects position 2, not the first row that was current
        // before append().
        QCOMPARE(set->recNo(), 2);
        // Neither cancel touched the table.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Bookinfo")).toInt(), 3);
    }

    // Deleting moves to the next row, or to the previous one when the last row is deleted. An
    // empty set reports recNo -1.
    void deleteRemovesTheRowAndMovesOn()
    {
        auto set = books();
        QVERIFY(set->locate(QStringLiteral("Code"), QStringLiteral("B002")));
        set->deleteRecord();
        QCOMPARE(codes(*set), (QStringList{"B001", "b003"}));
        QCOMPARE(set->value(QStringLiteral("Code")).toString(), QStringLiteral("b003"));
        set->deleteRecord(); // the last row: the one before becomes current
        QCOMPARE(set->value(QStringLiteral("Code")).toString(), QStringLiteral("B001"));
        set->deleteRecord();
        QVERIFY(set->isEmpty());
        QCOMPARE(set->recNo(), -1);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Bookinfo")).toInt(), 0);
    }

    // Each row gives a wanted value, locate options, and the Code expected to become current; an
    // empty Code means not found.
    void locate_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("found"); // empty: not found
        QTest::newRow("exact") << "B002" << 0 << "B002";
        QTest::newRow("case differs") << "b002" << 0 << "";
        QTest::newRow("case ignored") << "B003" << int(DataSet::CaseInsensitive) << "b003";
        // A partial key matches the first row in order whose Code starts with "b00" ignoring case,
        // which is B001.
        QTest::newRow("prefix") << "b00" << int(DataSet::CaseInsensitive | DataSet::PartialKey) << "B001";
        QTest::newRow("prefix needs the option") << "B00" << int(DataSet::CaseInsensitive) << "";
    }
    // The test starts on the last row (b003) so it can check that a failed locate leaves the
    // current record where it was.
    void locate()
    {
        QFETCH(QString, wanted);
        QFETCH(int, options);
        QFETCH(QString, found);
        auto set = books();
        set->last();
        const bool hit = set->locate(QStringLiteral("Code"), wanted, DataSet::LocateOptions(options));
        QCOMPARE(hit, !found.isEmpty());
        QCOMPARE(set->value(QStringLiteral("Code")).toString(), found.isEmpty() ? QStringLiteral("b003") : found);
    }

    // Sorting reorders rows in memory but keeps the same record current by bookmark. The sort
    // order is then reapplied after requery brings in new rows.
    void sortKeepsTheCurrentRecordAndSurvivesRequery()
    {
        auto set = books();
        QVERIFY(set->locate(QStringLiteral("Code"), QStringLiteral("B002")));
        const qint64 current = set->bookmark();
        set->sort(QStringLiteral("BookPrice"), Qt::AscendingOrder);
        // Prices are null, 20 and 35.5, so ascending order puts null first.
        QCOMPARE(codes(*set), (QStringList{"B001", "b003", "B002"})); // null first
        QCOMPARE(set->bookmark(), current);
        set->sort(QStringLiteral("BookPrice"), Qt::DescendingOrder);
        QCOMPARE(codes(*set), (QStringList{"B002", "b003", "B001"}));
        addCopy(QStringLiteral("B000"), QStringLiteral("新书"), 99);
        set->requery();
        // The new row priced 99 comes first because the descending order outlived the requery.
        QCOMPARE(codes(*set), (QStringList{"B000", "B002", "b003", "B001"}));
        QCOMPARE(set->bookmark(), current);
    }

    // Money is held as scaled integers, so 0.1 + 0.2 + 1.35 sums to exactly 1.65 instead of a
    // binary fraction.
    void moneyStaysExact()
    {
        m_db->exec(QStringLiteral(
            "INSERT INTO Borrowinfo (Code, Rcode, State, ExceedFund) VALUES ('B001', 'R1', '已还', 0.1), "
            "('B002', 'R1', '已还', 0.2), ('b003', 'R1', '已还', 1.35)"));
        QueryDataSet loans(*m_db);
        loans.setSql(QStringLiteral("SELECT * FROM Borrowinfo ORDER BY Code"));
        loans.setUpdateTable(QStringLiteral("Borrowinfo"));
        loans.open();
        const int fund = loans.requireField(QStringLiteral("ExceedFund"));
        QCOMPARE(money::toText(money::fromVariant(loans.sum(fund))), QStringLiteral("1.65"));
        // Row 2 is b003 with 1.35, held as 13500, which means four decimal places.
        QCOMPARE(loans.moneyAt(2, fund), qint64(13500));
        loans.first();
        loans.edit();
        // A text value with four decimals is posted, and its first six characters are checked as
        // stored, so no rounding is lost.
        loans.setValue(fund, QStringLiteral("2.0001"));
        loans.post();
        QCOMPARE(
            m_db->scalar(QStringLiteral("SELECT ExceedFund FROM Borrowinfo WHERE Code = 'B001'")).toString().left(6),
            QStringLiteral("2.0001"));
    }

    // A cell copied from SQLite's row straight into a store holds what the
    // same cell holds when it goes through a value: every field type, from
    // each form the engine may hold it in.
    void cellsKeepWhatTheirValuesHold_data()
    {
        QTest::addColumn<FieldType>("type");
        QTest::addColumn<QString>("cell");
        QTest::newRow("whole number") << FieldType::Integer << "7";
        QTest::newRow("whole number as text") << FieldType::Integer << "'12'";
        QTest::newRow("money, whole") << FieldType::Currency << "3";
        QTest::newRow("money, fraction") << FieldType::Currency << "1.35";
        QTest::newRow("money as text") << FieldType::Currency << "'2.0001'";
        QTest::newRow("flag set") << FieldType::Boolean << "1";
        QTest::newRow("flag clear") << FieldType::Boolean << "0";
        QTest::newRow("fraction, whole") << FieldType::Float << "2";
        QTest::newRow("fraction") << FieldType::Float << "2.5";
        QTest::newRow("day") << FieldType::Date << "'2024-03-15'";
        QTest::newRow("day with a time") << FieldType::Date << "'2024-03-15 10:00:00'";
        QTest::newRow("day unreadable") << FieldType::Date << "'15.03.2024'";
        QTest::newRow("day null") << FieldType::Date << "NULL";
        QTest::newRow("moment") << FieldType::DateTime << "'2024-03-15 10:11:12'";
        QTest::newRow("text") << FieldType::String << "'红楼梦 B0001'";
        QTest::newRow("text empty") << FieldType::String << "''";
        QTest::newRow("text null") << FieldType::String << "NULL";
        QTest::newRow("text of a number") << FieldType::String << "12";
        // Invalid UTF-8 bytes cast to TEXT must convert the same way on both paths.
        QTest::newRow("text, bad UTF-8") << FieldType::Memo << "CAST(X'41FF42E7BA' AS TEXT)";
        QTest::newRow("text after a byte-order mark") << FieldType::Memo << "CAST(X'EFBBBF41' AS TEXT)";
        QTest::newRow("bytes") << FieldType::Blob << "X'0102'";
    }
    // One slot is filled from the reader's raw cell and another from its converted value; null
    // flag, value and text must agree.
    void cellsKeepWhatTheirValuesHold()
    {
        if (ProgramFixture::onServer())
            QSKIP("a server's cells are the driver's values");
        QFETCH(FieldType, type);
        QFETCH(QString, cell);
        data::RowStore store;
        data::Field field;
        field.type = type;
        store.reset({field});
        db::RowReader row(*m_db, QStringLiteral("SELECT %1").arg(cell), {});
        QVERIFY(row.next());
        const int direct = store.appendSlot();
        store.setCell(direct, 0, row.cell(0));
        const int throughValue = store.appendSlot();
        store.setValue(throughValue, 0, row.value(0));
        QCOMPARE(store.isNull(direct, 0), store.isNull(throughValue, 0));
        QCOMPARE(store.value(direct, 0), store.value(throughValue, 0));
        QCOMPARE(store.text(direct, 0), store.text(throughValue, 0));
    }

    // Expected text drops trailing zeros, rounds to four decimals (1.23455 gives 1.2346), and
    // shows null as 0.
    void moneyText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << QVariant(2) << "2";
        QTest::newRow("half") << QVariant(1.5) << "1.5";
        QTest::newRow("text") << QVariant(QStringLiteral("0.10")) << "0.1";
        QTest::newRow("rounded at the fifth place") << QVariant(QStringLiteral("1.23455")) << "1.2346";
        QTest::newRow("negative") << QVariant(QStringLiteral("-3.25")) << "-3.25";
        QTest::newRow("null") << QVariant() << "0";
    }
    void moneyText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(money::toText(money::fromVariant(value)), text);
    }

    // The model shows dates as ISO text, money without trailing zeros, and IsPay as a check state
    // with empty display text.
    void modelShowsTheProgramsForms()
    {
        m_db->exec(QStringLiteral("INSERT INTO Borrowinfo (Code, Rcode, State, BorrowDate, ExceedFund, IsPay) "
                                  "VALUES ('B001', 'R1', '已还', '2024-01-07', 1.5, 1)"));
        QueryDataSet loans(*m_db);
        loans.setSql(QStringLiteral("SELECT * FROM QryBorrow"));
        loans.open();
        data::DataSetModel model(&loans);
        QCOMPARE(model.rowCount(), 1);
        auto cell = [&](const char *field, int role) {
            return model.data(model.index(0, loans.requireField(QLatin1String(field))), role);
        };
        QCOMPARE(cell("BorrowDate", Qt::DisplayRole).toString(), QStringLiteral("2024-01-07"));
        QCOMPARE(cell("ExceedFund", Qt::DisplayRole).toString(), QStringLiteral("1.5"));
        QCOMPARE(cell("IsPay", Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(cell("IsPay", Qt::DisplayRole).toString(), QString());

        // A requery must reach views as exactly one model reset, after which the row count follows
        // the new data.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        m_db->exec(QStringLiteral("INSERT INTO Borrowinfo (Code, Rcode, State) VALUES ('B002', 'R1', '未还')"));
        loans.requery();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 2);
    }
};

// Runs the tests without a GUI application; the moc include supplies Q_OBJECT's code for this
// source-only class.
QTEST_GUILESS_MAIN(TestDataSet)
#include "test_dataset.moc"
