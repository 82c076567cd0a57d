/*
 * Checks the library database that ProgramFixture provides: the file's permissions, its tables and
 * views, the columns the views offer, the seeded administrator rights, window layouts and
 * classification rows, and the constraints that must hold whichever workstation writes. init
 * builds a new fixture and connection for each test and each data row, and cleanup drops both, so
 * rows a test inserts and tables it drops reach no other test. The two migration tests use the
 * index helpers to turn the database back into an older backup. They write an older schema
 * version, release the connection and reopen the target through openLibraryDatabase, which must
 * bring the database up to kLibrarySchemaVersion.
 */
#include "ProgramFixture.h"
#include "dataset/SchemaCatalog.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

class TestSchema : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFixture> m_program;
    // Opened on the fixture's database in init. cleanup resets it before m_program, so no
    // connection outlives the fixture whose database it opened.
    std::unique_ptr<db::Connection> m_db;

    // Runs a one-value query with positional binds and reads the result as an int; a null result
    // reads as 0 through QVariant::toInt.
    int count(const QString &sql, const QVariantList &binds = {}) const { return m_db->scalar(sql, binds).toInt(); }
    QStringList indexes() const
    {
        // The names are lowered so one expected list compares on both engines. On SQLite the list
        // also holds the automatic indexes SQLite makes for unique constraints, which none of the
        // suffix tests below match.
        const bool server = m_db->dialect().engine() == db::Engine::Postgres;
        QSqlQuery rows = m_db->query(server
                ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()")
                : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
        QStringList names;
        while (rows.next())
            names << rows.value(0).toString().toLower();
        return names;
    }
    // The indexes as they were before version 4.
    void undoVersionsFromFour() const
    {
        // Drops each index whose name ends with one of the four suffixes the version-4 indexes
        // carry (for example ix_bookinfo_name_order or ix_borrowinfo_borrowdate_code). It then
        // recreates the two plain BorrowDate indexes those replaced, which the upgrade test
        // expects to be gone again after reopening.
        for (const QString &index : indexes()) {
            if (index.endsWith(QLatin1String("_folded")) || index.endsWith(QLatin1String("_order"))
                || index.endsWith(QLatin1String("_code_sortcode")) || index.endsWith(QLatin1String("_borrowdate_code")))
                m_db->exec(QStringLiteral("DROP INDEX ") + index);
        }
        m_db->exec(QStringLiteral("CREATE INDEX ix_borrowinfo_borrowdate ON Borrowinfo (BorrowDate)"));
        m_db->exec(QStringLiteral("CREATE INDEX ix_borrowinfo1_borrowdate ON Borrowinfo1 (BorrowDate)"));
    }

private Q_SLOTS:
    // A new fixture and connection for each test and each data row, so every test starts from an
    // untouched database.
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        m_db = db::openLibraryDatabase(m_program->databasePath());
    }
    void cleanup()
    {
        m_db.reset();
        m_program.reset();
    }

    // The delivered database holds readers' personal data and password
    // hashes: only its owner may read it.
    void theDeliveredFileIsTheOwnersOnly()
    {
        // Reads the file in the built program's Data folder, not the fixture's working copy; the
        // exact permission set leaves group and others no rights at all.
        const QFileInfo delivered(ProgramFixture::builtProgramFolder() + QStringLiteral("/Data/brisk.dat"));
        QVERIFY(delivered.exists());
        QCOMPARE(delivered.permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    void tablesAndViews()
    {
        // Engines may report view names in their own letter case, so the names are lowered and
        // sorted before they are compared with the expected list.
        QCOMPARE(m_db->tableNames().size(), 35);
        QStringList views = m_db->viewNames();
        for (QString &view : views)
            view = view.toLower();
        views.sort();
        QStringList expected{"qrybookinfo", "qryborrow", "qryborrow1", "qryborrowqsort", "qryborrowsort", "qrymagzinfo",
            "qryreject", "qryreject1"};
        QCOMPARE(views, expected);
    }

    // Each saved query offers the columns that the windows read from it.
    void viewsOfferTheColumnsTheWindowsRead_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("columns");
        // loan holds the columns both loan views share, reject those both rejection views share,
        // and byClass those of the two per-class statistics views; each row appends the view's own
        // columns to its shared list.
        const QStringList loan{"Id", "Code", "Rcode", "State", "BorrowDate", "ReturnDate", "ExceedDay", "ExceedFund",
            "IsPay", "Operator", "BName", "CodeSet", "BookIsbn", "RName", "Department", "TelDay", "HandTel"};
        const QStringList reject{"Code", "BName", "BookIsbn", "Publisher", "Writer", "Sortcode", "RCode", "RName",
            "RSortcode", "RejectDate", "Finesum", "Remarks"};
        const QStringList byClass{"sKey", "BorrowDate", "BookQty", "beQty", "NotQty"};
        QTest::newRow("QryBorrow") << "QryBorrow" << loan + QStringList{"RenewDate", "RenewTimes"};
        QTest::newRow("QryBorrow1") << "QryBorrow1"
                                    << loan
                + QStringList{"Writer", "Publisher", "Orderyear", "PeriodNo", "ZPeriodNo", "PeriodSt"};
        QTest::newRow("QryReject") << "QryReject" << reject + QStringList{"YName", "CodeSet", "Translator"};
        QTest::newRow("QryReject1") << "QryReject1" << reject + QStringList{"Orderyear", "PeriodNo", "ZPeriodNo"};
        QTest::newRow("QryBookInfo") << "QryBookInfo" << QStringList{"sKey", "BookPrice"};
        QTest::newRow("QryMagzInfo") << "QryMagzInfo" << QStringList{"sKey", "BookPrice"};
        QTest::newRow("QryBorrowSort") << "QryBorrowSort" << byClass;
        QTest::newRow("QryBorrowqSort") << "QryBorrowqSort" << byClass;
    }
    void viewsOfferTheColumnsTheWindowsRead()
    {
        QFETCH(QString, view);
        QFETCH(QStringList, columns);
        // WHERE 1 = 0 returns no rows but still yields the column record, so the views are checked
        // on an empty database. indexOf gives -1 for an absent column, and the message names the
        // view and column.
        const QSqlRecord offered
            = m_db->query(QStringLiteral("SELECT * FROM ") + view + QStringLiteral(" WHERE 1 = 0")).record();
        for (const QString &column : columns)
            QVERIFY2(offered.indexOf(column) >= 0, qPrintable(view + u'.' + column));
    }

    void catalogKnowsEveryColumn()
    {
        // For every table, the catalog must list as many columns as the engine reports and must
        // know each one by the reported name, so a column the schema has but the catalog lacks
        // fails here.
        const auto &catalog = data::SchemaCatalog::library();
        for (const QString &table : m_db->tableNames()) {
            const QSqlRecord columns
                = m_db->query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 0")).record();
            QCOMPARE(catalog.columns(table).size(), columns.count());
            for (int i = 0; i < columns.count(); ++i)
                QVERIFY2(catalog.column(table, columns.fieldName(i)), qPrintable(table + u'.' + columns.fieldName(i)));
        }
        // The two spot checks pin the Code size of 30 that the length rules below rely on, and a
        // Boolean type; the lower-case names require the catalog to match names in any letter
        // case.
        QCOMPARE(catalog.column(QStringLiteral("bookinfo"), QStringLiteral("code"))->size, 30);
        QCOMPARE(catalog.column(QStringLiteral("Borrowinfo"), QStringLiteral("IsPay"))->type, data::FieldType::Boolean);
    }

    void adminHoldsEveryRight()
    {
        // The admin row is matched on 'admin' and its rights on 'Admin'; each must be found.
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM SystemUser WHERE UseCode = 'admin' AND Duty = '超级用户'")), 1);
        QSqlQuery q = m_db->query(
            QStringLiteral("SELECT ModuleId, Ifcheck FROM UserModule WHERE Usecode = 'Admin' ORDER BY ModuleId"));
        // The ModuleIds must run 0, 1, 2 and so on with no gap, each with a nonzero Ifcheck.
        // expected ends equal to the row count, so 35 means ids 0 to 34.
        int expected = 0;
        while (q.next()) {
            QCOMPARE(q.value(0).toInt(), expected++);
            QVERIFY(q.value(1).toInt() != 0);
        }
        QCOMPARE(expected, 35);
    }

    void everyWindowHasAVisibleLayout()
    {
        const QStringList forms{"FrmBookData", "FrmBookPreData", "FrmBookPubData", "FrmBookRejectData",
            "FrmBookShortData", "FrmMagzData", "FrmMagzOrderData", "FrmMagzRejectData", "FrmReaderData",
            "FrmReaderTypeData", "FrmQryBookDataS", "FrmQryMagzDataS", "FrmQryBorrow", "FrmQryBorrow1",
            "FrmQryBorrowList", "FrmQryBorrowList1", "FrmQryBorrowOrder", "FrmQryBorrowOrder1", "FrmQryBorrowOrderq",
            "FrmQryBorrowOrderq1", "FrmQryBorrowS", "FrmQryBorrowqS", "FrmQryDayBorrow", "FrmQryDayBorrow1",
            "FrmQryDayIn", "FrmQryDayIn1", "FrmQryDayLent", "FrmQryDayLent1", "FrmQryDayReject", "FrmQryDayReject1",
            "FrmQryLent", "FrmQryLent1", "FrmQryOperator", "FrmQryOperator1"};
        // ModuleTable's row count must equal the list's size, and each listed window must have a
        // row whose TableCode is valid.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ModuleTable")), forms.size());
        // Starts with the five loan layouts, which no window row names; each window's TableCode is
        // appended to them.
        QStringList layouts{"Borrowinfo", "Renewinfo", "Returninfo", "Borrowinfo1", "Returninfo1"};
        for (const QString &form : forms) {
            const QVariant code
                = m_db->scalar(QStringLiteral("SELECT TableCode FROM ModuleTable WHERE ModuleCode = ?"), {form});
            QVERIFY2(code.isValid(), qPrintable(form));
            layouts << code.toString();
        }
        // Every layout needs at least one visible field and at most one key field; a layout with
        // no key field passes.
        for (const QString &layout : layouts) {
            QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM TableStructure WHERE TableCode = ? AND IsVisible <> 0"),
                         {layout})
                    > 0,
                qPrintable(layout));
            QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM TableStructure WHERE TableCode = ? AND IsKey <> 0"),
                         {layout})
                    <= 1,
                qPrintable(layout));
        }
    }

    void classificationTopLevel()
    {
        // 22 top-level classes under ParentKey '00', each with a six-character sKey that starts
        // with '00'. sKey 000001 must carry SortCode A, which copyJoinsOneClassEvenWhenCodesRepeat
        // builds on.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Type WHERE ParentKey = '00'")), 22);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Type WHERE ParentKey = '00' AND (length(sKey) <> 6 OR "
                                      "substr(sKey, 1, 2) <> '00')")),
            0);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT SortCode FROM Type WHERE sKey = '000001'")).toString(),
            QStringLiteral("A"));
    }

    // Each statement is its SQL followed by its bound values.
    void rulesThatHoldAcrossWorkstations_data()
    {
        using Statements = QList<QVariantList>;
        // The statements of a row run in order and only the last one's outcome is compared;
        // lastFails true means it must throw db::DbError.
        QTest::addColumn<Statements>("statements");
        QTest::addColumn<bool>("lastFails");
        const QString loan = QStringLiteral("INSERT INTO Borrowinfo (Code, Rcode, State) VALUES (?, 'R1', ?)");
        const QString magazineLoan = QStringLiteral("INSERT INTO Borrowinfo1 (Code, Rcode, State) VALUES (?, ?, ?)");
        const QString copy = QStringLiteral("INSERT INTO Bookinfo (Code, Name) VALUES (?, ?)");
        const QString reader = QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES (?, ?)");
        // B1 then b1 shows that the open-loan rule ignores letter case. The next row stores two 已还
        // loans of one copy and then one 未还, which must all be accepted.
        QTest::newRow("second open loan of a copy") << Statements{{loan, "B1", "未还"}, {loan, "b1", "未还"}} << true;
        QTest::newRow("returned loans may repeat")
            << Statements{{loan, "B1", "已还"}, {loan, "B1", "已还"}, {loan, "B1", "未还"}} << false;
        // 新借 is a State value the table must refuse outright.
        QTest::newRow("grid mark never stored") << Statements{{loan, "B1", "新借"}} << true;
        QTest::newRow("magazine open loans too")
            << Statements{{magazineLoan, "M1", "R1", "未还"}, {magazineLoan, "M1", "R2", "未还"}} << true;
        QTest::newRow("barcode unique without regard to case")
            << Statements{{copy, "ab01", "x"}, {copy, "AB01", "y"}} << true;
        QTest::newRow("card number unique") << Statements{{reader, "r9", "x"}, {reader, "R9", "y"}} << true;
        QTest::newRow("operator code unique") << Statements{
            {QStringLiteral("INSERT INTO SystemUser (UseCode, UseName, Duty) VALUES (?, ?, ?)"), "ADMIN", "x",
                "操作员"}} << true;
        // 31 characters overflow the 30-character Code, while 30 CJK characters fit: the limit is
        // counted in characters, not bytes.
        QTest::newRow("text longer than its column") << Statements{{copy, QString(31, u'1'), "x"}} << true;
        QTest::newRow("text of its full length") << Statements{{copy, QString(30, u'书'), "x"}} << false;
    }
    void rulesThatHoldAcrossWorkstations()
    {
        QFETCH(QList<QVariantList>, statements);
        QFETCH(bool, lastFails);
        // The first element is the SQL and mid(1) gives its binds. The earlier statements run
        // outside the try, so a failure there propagates out of the test instead of counting as
        // the expected one.
        const auto run
            = [this](const QVariantList &statement) { m_db->exec(statement.first().toString(), statement.mid(1)); };
        for (int i = 0; i + 1 < statements.size(); ++i)
            run(statements.at(i));
        bool failed = false;
        try {
            run(statements.last());
        } catch (const db::DbError &) {
            failed = true;
        }
        QCOMPARE(failed, lastFails);
    }

    void countersAreNeverNull()
    {
        // The insert gives no counters, so only the columns' defaults can make BookQty + 1 come to
        // 1 rather than NULL. The update's 'r1' must still reach 'R1'.
        m_db->exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES ('R1', '张三')"));
        m_db->exec(QStringLiteral("UPDATE Readerinfo SET BookQty = BookQty + 1, Times = Times + 1 WHERE Code = 'r1'"));
        QSqlQuery q = m_db->query(
            QStringLiteral("SELECT BookQty, Times, BookQty1, Overdue, Isstop FROM Readerinfo WHERE Code = 'R1'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toInt(), 1);
        // Columns 2 to 4 are BookQty1, Overdue and Isstop, which are never written; they must read
        // 0, not NULL.
        for (int column = 2; column <= 4; ++column) {
            QVERIFY(!q.value(column).isNull());
            QCOMPARE(q.value(column).toInt(), 0);
        }
    }

    void copyJoinsOneClassEvenWhenCodesRepeat()
    {
        // A second Type row repeats SortCode A under a ten-character key. The copy's SortCode 'a'
        // must still join exactly one class, the top-level 000001, so the view yields one row and
        // not two.
        m_db->exec(QStringLiteral(
            "INSERT INTO Type (sKey, SortCode, SortName, ParentKey) VALUES ('0000010001', 'A', '重复', '000001')"));
        m_db->exec(
            QStringLiteral("INSERT INTO Bookinfo (Code, Name, SortCode, BookPrice) VALUES ('B1', 'x', 'a', 12.5)"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM QryBookInfo")), 1);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT sKey FROM QryBookInfo")).toString(), QStringLiteral("000001"));
        // These two only run; the test fails through them only if a view lacks one of the named
        // columns.
        m_db->query(QStringLiteral("SELECT IsOut, BookPrice FROM QryBookInfo"));
        m_db->query(QStringLiteral("SELECT IsOut, BookPrice, sKey FROM QryMagzInfo"));
    }

    void magazineLoansCarryTheReaderName()
    {
        m_db->exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES ('R1', '李四')"));
        // Rcode is given as 'r1', so the view's join must find reader R1 without regard to case.
        m_db->exec(QStringLiteral("INSERT INTO Borrowinfo1 (Code, Rcode, State) VALUES ('M1', 'r1', '未还')"));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT RName FROM QryBorrow1 WHERE Code = 'M1'")).toString(),
            QStringLiteral("李四"));
    }

    // A database of version 2 (a backup taken before the shared module's
    // tables) is sound as it is, and gets them when it is opened for use.
    void aVersionTwoDatabaseGainsTheSharedTables()
    {
        // Drops every shared-module table and the version-4 indexes, then writes version 2 so the
        // database looks like that older backup.
        for (const QString &table : data::SchemaCatalog::sharedModule().tables())
            m_db->exec(QStringLiteral("DROP TABLE ") + table);
        undoVersionsFromFour();
        m_db->query(m_db->dialect().writeSchemaVersionStatement(2));
        const QString target = m_db->target();
        m_db.reset();
        // The connection is released first. The Full scrutiny open must accept the old database as
        // it is, and the plain open afterwards upgrades it.
        QVERIFY(db::openLibraryDatabase(target, db::Scrutiny::Full) != nullptr);
        m_db = db::openLibraryDatabase(target);
        // After the upgrade the version equals kLibrarySchemaVersion and the recreated shared
        // tables are empty.
        QCOMPARE(m_db->scalar(m_db->dialect().readSchemaVersionStatement()).toInt(), db::kLibrarySchemaVersion);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tRctStr")), 0);
        // tMaterial's ItemCode must be unique without regard to case, so 'A1' after 'a1' throws.
        m_db->exec(QStringLiteral("INSERT INTO tMaterial (ItemCode) VALUES ('a1')"));
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, m_db->exec(QStringLiteral("INSERT INTO tMaterial (ItemCode) VALUES ('A1')")));
    }

    // A database of version 3 gets the indexes of the lists' sorts, the
    // quick search and the loan statistics when it is opened for use; its
    // tables and views keep their columns.
    void aVersionThreeDatabaseGainsTheSortAndSearchIndexes()
    {
        // The indexes from version 4 on. A new database must already hold every one of them and
        // not the plain borrowdate index.
        const QStringList added{"ix_bookinfo_name_order", "ix_magzinfo_name_order", "ix_bookinfopre_name_order",
            "ix_bookinfo_scode_folded", "ix_magzinfo_scode_folded", "ix_bookinfopre_scode_folded",
            "ix_bookinfo_py_folded", "ix_bookinfo_wb_folded", "ix_bookinfo_wbh_folded", "ix_bookinfopre_wbh_folded",
            "ix_bookinfo_code_sortcode", "ix_magzinfo_code_sortcode", "ix_borrowinfo_borrowdate_code",
            "ix_borrowinfo1_borrowdate_code", "ix_bookinfo_codeset_order", "ix_magzinfo_codeset_order",
            "ix_readerinfo_name_order", "ix_readerinfo_department_order", "ix_borrowinfo_returndate_order",
            "ix_borrowinfo_renewtimes_order", "ix_borrowinfo1_state_order", "ix_magzinfo_periodno_order"};
        const QStringList built = indexes();
        for (const QString &index : added)
            QVERIFY2(built.contains(index), qPrintable(index));
        QVERIFY(!built.contains(QStringLiteral("ix_borrowinfo_borrowdate")));

        // Back to version 3, as a backup taken before it.
        undoVersionsFromFour();
        // Writes version 3 and stores a copy whose Scode has an upper-case letter, so the upgrade
        // is checked both for its indexes and for keeping existing rows.
        m_db->query(m_db->dialect().writeSchemaVersionStatement(3));
        m_db->exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, Scode) VALUES ('B1', 'abc', 'T/1')"));
        const QString target = m_db->target();
        m_db.reset();

        m_db = db::openLibraryDatabase(target);
        QCOMPARE(m_db->scalar(m_db->dialect().readSchemaVersionStatement()).toInt(), db::kLibrarySchemaVersion);
        const QStringList upgraded = indexes();
        for (const QString &index : added)
            QVERIFY2(upgraded.contains(index), qPrintable(index));
        QVERIFY(!upgraded.contains(QStringLiteral("ix_borrowinfo_borrowdate")));
        // Finds B1 from 't/1' through lower() on both sides; the CAST gives lower() a text
        // argument for the bound value.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Code FROM Bookinfo WHERE lower(Scode) = lower(CAST(? AS TEXT))"),
                         {QStringLiteral("t/1")})
                     .toString(),
            QStringLiteral("B1"));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
