/*
 * Exercises the clearing of library data in its three scopes, both through admin::ClearData and
 * through the TFrmClearData window. FillLibrary writes one fixed set of items, readers, loans and
 * lookup rows into the database that each test's OpenLibrary provides. Most tests then clear it
 * and count rows with SQL to see what went and what stayed. The window tests set the session's
 * business date before creating the window, because the window's default range follows it. They
 * also queue each message box answer on ScriptedPrompter before the click that raises it.
 */
#include "FailureInjection.h"
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "admin/ClearDataWindow.h"
#include "admin/DataClearing.h"
#include "db/DbError.h"

#include <QDateEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// A small library: two copies of each kind, one lent, two readers with
// loans, returned loans inside and outside a range, a reservation.
void FillLibrary(const db::Connection &db)
{
    // Each item table gets one copy marked lent ('外借') with a borrower name and one without; the
    // unlent book is marked '报废', a mark the circulation clear must keep.
    db.exec(
        QStringLiteral("INSERT INTO Bookinfo (Code, Name, IsOut, Borrowman) VALUES ('B1', '书一', '外借', '王芳')"));
    db.exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, IsOut) VALUES ('B2', '书二', '报废')"));
    db.exec(
        QStringLiteral("INSERT INTO Magzinfo (Code, Name, IsOut, Borrowman) VALUES ('M1', '刊一', '外借', '李雷')"));
    db.exec(QStringLiteral("INSERT INTO Magzinfo (Code, Name) VALUES ('M2', '刊二')"));
    // Readers carry nonzero values in BookQty or BookQty1, which the circulation clear zeroes, and
    // Times values of 5 and 2, which it keeps.
    db.exec(
        QStringLiteral("INSERT INTO Readerinfo (Code, Name, BookQty, BookQty1, Times) VALUES ('R1', '王芳', 1, 0, 5)"));
    db.exec(
        QStringLiteral("INSERT INTO Readerinfo (Code, Name, BookQty, BookQty1, Times) VALUES ('R2', '李雷', 0, 1, 2)"));
    // One row each in ReaderType, Booksupplier and BookinfoPre shows which of these tables the
    // everything clear empties and which one, BookinfoPre, it keeps.
    db.exec(QStringLiteral("INSERT INTO ReaderType (Code) VALUES ('临时读者')"));
    db.exec(QStringLiteral("INSERT INTO Booksupplier (Code) VALUES ('城东书店')"));
    db.exec(QStringLiteral("INSERT INTO BookinfoPre (Name) VALUES ('预编')"));
    // The same six loans go into both loan tables, with copy codes prefixed B or M: one open
    // ('未还'), four returned ('已还') with return dates of 01-29, 01-30, 02-29 and 03-01, and one
    // reservation ('预约'). The returned ones sit on and just beside both ends of the range a
    // mid-March business date gives.
    const QString loan
        = QStringLiteral("INSERT INTO %1 (Code, Rcode, State, BorrowDate, ReturnDate) VALUES (?, ?, ?, ?, ?)");
    for (const QString &table : {QStringLiteral("Borrowinfo"), QStringLiteral("Borrowinfo1")}) {
        const QString copy = table == QLatin1String("Borrowinfo") ? QStringLiteral("B") : QStringLiteral("M");
        db.exec(loan.arg(table),
            {copy + u'1', QStringLiteral("R1"), QStringLiteral("未还"), QDate(2024, 1, 5), QDate(2024, 2, 5)});
        db.exec(loan.arg(table),
            {copy + u'2', QStringLiteral("R1"), QStringLiteral("已还"), QDate(2024, 1, 2), QDate(2024, 1, 30)});
        db.exec(loan.arg(table),
            {copy + u'2', QStringLiteral("R2"), QStringLiteral("已还"), QDate(2024, 2, 1), QDate(2024, 2, 29)});
        db.exec(loan.arg(table),
            {copy + u'2', QStringLiteral("R2"), QStringLiteral("已还"), QDate(2024, 1, 1), QDate(2024, 1, 29)});
        db.exec(loan.arg(table),
            {copy + u'2', QStringLiteral("R2"), QStringLiteral("已还"), QDate(2024, 2, 10), QDate(2024, 3, 1)});
        db.exec(loan.arg(table),
            {copy + u'2', QStringLiteral("R2"), QStringLiteral("预约"), QDate(2024, 2, 10), QDate(2024, 2, 10)});
    }
}

} // namespace

// Clearing old data in its three scopes.
class TestDataClearing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a business date and the range expected for it: to is the last day of the
    // previous month, and from is the day after the same date one month before to. For example,
    // 2024-02-29 gives 2024-01-29 plus one day, 2024-01-30, and 2023-12-31 gives 2023-11-30 plus
    // one, 2023-12-01.
    void defaultRange_data()
    {
        QTest::addColumn<QDate>("businessDate");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("mid-March of a leap year") << QDate(2024, 3, 15) << QDate(2024, 1, 30) << QDate(2024, 2, 29);
        QTest::newRow("January") << QDate(2024, 1, 10) << QDate(2023, 12, 1) << QDate(2023, 12, 31);
        QTest::newRow("last day of May") << QDate(2023, 5, 31) << QDate(2023, 3, 31) << QDate(2023, 4, 30);
        // The first of a month gives the same range as mid-month, so the day within the month does
        // not matter.
        QTest::newRow("first day of a month") << QDate(2024, 3, 1) << QDate(2024, 1, 30) << QDate(2024, 2, 29);
    }
    void defaultRange()
    {
        QFETCH(QDate, businessDate);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const admin::ClearRange range = admin::DefaultClearRange(businessDate);
        QCOMPARE(range.from, from);
        QCOMPARE(range.to, to);

        // The window must agree with DefaultClearRange: with the business date set before
        // construction, it shows the same dates, preselects Radio3 and keeps the progress bar
        // hidden.
        OpenLibrary library;
        CurrentSession().setBusinessDate(businessDate);
        TFrmClearData window;
        window.show();
        QCOMPARE(window.DateFrom()->date(), from);
        QCOMPARE(window.DateTo()->date(), to);
        QVERIFY(window.Radio3()->isChecked());
        QVERIFY(!window.ProgressBar1()->isVisible());
    }

    void returnedLoansOfTheRangeGo()
    {
        OpenLibrary library;
        const db::Connection &db = library.db();
        FillLibrary(db);
        // The ends of this range are inclusive, so of the four returned loans per table, those
        // returned on 01-30 and 02-29 go.
        admin::ClearData(db, admin::ClearScope::ReturnedLoans, {QDate(2024, 1, 30), QDate(2024, 2, 29)});
        for (const QString &table : {QStringLiteral("Borrowinfo"), QStringLiteral("Borrowinfo1")}) {
            // Both ends of the range go; the days beside them stay, as do the
            // open loan and the reservation.
            QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 4);
            // Six rows less those two leaves four, of which two are still returned: the ones
            // returned on 01-29 and 03-01, each checked below.
            QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE State = ?").arg(table),
                         {QStringLiteral("已还")}),
                2);
            QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ReturnDate = ?").arg(table),
                         {QDate(2024, 1, 29)}),
                1);
            QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ReturnDate = ?").arg(table),
                         {QDate(2024, 3, 1)}),
                1);
        }
        // Reader counts are untouched by this scope: R1 keeps the BookQty of 1 it was filled with.
        QCOMPARE(Count(db, QStringLiteral("SELECT BookQty FROM Readerinfo WHERE Code = 'R1'")), 1);
    }

    void circulationGoesAndCountsAreReset()
    {
        OpenLibrary library;
        const db::Connection &db = library.db();
        FillLibrary(db);
        // The circulation scope gets an empty ClearRange and still removes every loan, whatever
        // its dates.
        admin::ClearData(db, admin::ClearScope::Circulation, {});
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM Borrowinfo")), 0);
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM Borrowinfo1")), 0);
        // Lent items are released in both item tables: no row keeps the lent mark or a borrower
        // name.
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM Bookinfo WHERE IsOut = ? OR Borrowman IS NOT NULL"),
                     {QStringLiteral("外借")}),
            0);
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM Magzinfo WHERE IsOut = ? OR Borrowman IS NOT NULL"),
                     {QStringLiteral("外借")}),
            0);
        // Other IsOut values survive: the scrapped book B2 keeps its mark.
        QCOMPARE(
            Count(db, QStringLiteral("SELECT COUNT(*) FROM Bookinfo WHERE IsOut = ?"), {QStringLiteral("报废")}), 1);
        // Both loan counts drop to zero for every reader, while Times still sums to 5 + 2 = 7 and
        // both readers remain.
        QCOMPARE(Count(db, QStringLiteral("SELECT SUM(BookQty) + SUM(BookQty1) FROM Readerinfo")), 0);
        QCOMPARE(Count(db, QStringLiteral("SELECT SUM(Times) FROM Readerinfo")), 7);
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM Readerinfo")), 2);
    }

    void everythingLeavesTheSystemTables()
    {
        OpenLibrary library;
        const db::Connection &db = library.db();
        FillLibrary(db);
        // These tables hold rows FillLibrary did not add, so the test compares against counts
        // taken before the clear.
        const int layouts = Count(db, QStringLiteral("SELECT COUNT(*) FROM TableStructure"));
        const int classes = Count(db, QStringLiteral("SELECT COUNT(*) FROM Type"));
        const int publishers = Count(db, QStringLiteral("SELECT COUNT(*) FROM BookPub"));
        admin::ClearData(db, admin::ClearScope::Everything, {});
        for (const char *table :
            {"Bookinfo", "Magzinfo", "Readerinfo", "ReaderType", "Booksupplier", "Borrowinfo", "Borrowinfo1"})
            QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0);
        // BookinfoPre keeps the one row FillLibrary put there, and the operator and module tables
        // keep their rows.
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")), 1);
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM SystemUser")), 1);
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM UserModule")), 35);
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM TableStructure")), layouts);
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM Type")), classes);
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM BookPub")), publishers);
    }

    // The scope is stored as an int because it indexes the window's radio buttons. Each row names
    // a table and statement kind whose write is refused, one the chosen scope performs.
    void anErrorRollsTheClearBackWhole_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::newRow("everything, at the magazines") << int(admin::ClearScope::Everything) << "Magzinfo"
                                                      << "DELETE";
        QTest::newRow("circulation, at the readers' counts") << int(admin::ClearScope::Circulation) << "Readerinfo"
                                                             << "UPDATE";
        QTest::newRow("returned loans, at the magazine loans") << int(admin::ClearScope::ReturnedLoans) << "Borrowinfo1"
                                                               << "DELETE";
    }
    void anErrorRollsTheClearBackWhole()
    {
        QFETCH(int, scope);
        QFETCH(QString, table);
        QFETCH(QString, event);
        OpenLibrary library;
        const db::Connection &db = library.db();
        FillLibrary(db);
        // Writes are refused before the window exists, so the failure is in place when the click
        // starts the clear.
        RefuseWrites(db, table, event);
        // This date gives the window the 2024-01-30 to 2024-02-29 range, which holds returned
        // loans in both tables, so the returned-loans row does reach the refused magazine-loan
        // delete.
        CurrentSession().setBusinessDate(QDate(2024, 3, 15));
        ScriptedPrompter prompter;
        TFrmClearData window;
        window.show();
        // The array is indexed by the enum value, so Everything must map to Radio1, Circulation to
        // Radio2 and ReturnedLoans to Radio3.
        QRadioButton *radios[] = {window.Radio1(), window.Radio2(), window.Radio3()};
        radios[scope]->setChecked(true);
        // One Yes is queued for any question the click raises before clearing.
        prompter.answerNext(QMessageBox::Yes);
        QTest::mouseClick(window.BitBtn1(), Qt::LeftButton);

        // After the failure the window reports it, stays open with the bar hidden, and every count
        // matches FillLibrary: two books, six book loans, the lent mark on B1, and no transaction
        // left open.
        QCOMPARE(prompter.lastText(), QStringLiteral("清理不成功!"));
        QVERIFY(window.isVisible());
        QVERIFY(!window.ProgressBar1()->isVisible());
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 2);
        QCOMPARE(Count(db, QStringLiteral("SELECT COUNT(*) FROM Borrowinfo")), 6);
        QCOMPARE(
            Count(db, QStringLiteral("SELECT COUNT(*) FROM Bookinfo WHERE IsOut = ?"), {QStringLiteral("外借")}), 1);
        QVERIFY(!db.inTransaction());
    }

    void everythingAsksFirst()
    {
        OpenLibrary library;
        FillLibrary(library.db());
        CurrentSession().setBusinessDate(QDate(2024, 3, 15));
        ScriptedPrompter prompter;
        TFrmClearData window;
        window.show();
        window.Radio1()->setChecked(true);
        // A No must cancel: only the one question is shown, with Yes and No buttons, and the
        // window and every book stay.
        prompter.answerNext(QMessageBox::No);
        QTest::mouseClick(window.BitBtn1(), Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{admin::EverythingClearedText()});
        QVERIFY(prompter.messages().first().buttons == (QMessageBox::Yes | QMessageBox::No));
        QVERIFY(window.isVisible());
        QCOMPARE(Count(library.db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 2);

        // The same click answered Yes clears, reports success and hides the window.
        prompter.answerNext(QMessageBox::Yes);
        QTest::mouseClick(window.BitBtn1(), Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QStringLiteral("清理成功!"));
        QVERIFY(!window.isVisible());
        QCOMPARE(Count(library.db(), QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 0);
    }
};

QTEST_MAIN(TestDataClearing)
#include "test_dataclearing.moc"
