/*
 * Tests the catalogue list windows for books, magazines and pre-catalogue records, and the copy
 * pickers that other windows open. init gives each test, and each data row, a fresh OpenLibrary
 * and the business date kToday. The helpers seed rows straight into the tables. The windows are
 * then driven through the main window's actions or OpenList, and a ScriptedPrompter answers
 * questions and dialogs set up ahead of time with answerNext, onNextDialog and whileShowing.
 * Checks compare what a window's data set shows with what count reads from the tables, after each
 * search, delete and transfer. A list reads its first rows at once and the rest later, so several
 * checks wait with QTRY until reading ends.
 */
#include "FailureInjection.h"
#include "FormInput.h"
#include "FrameFixture.h"
#include "KindRows.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "WheelEvents.h"
#include "Workstations.h"
#include "app/MainWindow.h"
#include "app/PickerRegistration.h"
#include "catalog/BookDataWindow.h"
#include "catalog/BookPreDataWindow.h"
#include "catalog/ClassTree.h"
#include "catalog/CopyCondDialog.h"
#include "catalog/FindCopyPicker.h"
#include "catalog/MagzDataWindow.h"
#include "catalog/SortSetEditDialog.h"
#include "catalog/SortSetWindow.h"
#include "circulation/FindReaderSortPicker.h"
#include "circulation/LendingDesk.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "frame/Globals.h"
#include "frame/PickerOpeners.h"
#include "frame/Rights.h"
#include "prompt/Prompter.h"
#include "zk/data/ZKColumns.h"
#include "zk/data/ZKDBGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <map>

using catalog::CopyPickMode;

namespace {

// A fixed business date, so due dates and the magazine dialog's preset year do not follow the
// clock.
const QDate kToday(2024, 3, 15);

// Runs a list window as the main window opens it, dropped with the test.
template <class Window> std::unique_ptr<Window> OpenList()
{
    // Create may return null; the callers check the pointer with QVERIFY, and nothing is shown in
    // that case.
    std::unique_ptr<Window> window(TMDIBaseData::Create<Window>());
    if (window) {
        // Closing the window must not delete it, because the unique_ptr deletes it when the test
        // ends; with delete-on-close left on, the window would be deleted twice.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
    }
    return window;
}

} // namespace

class TestCatalogueLists : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;

    const db::Connection &db() const { return m_library->db(); }
    // Asks the tables directly through Count, so a check sees what the database holds and not what
    // a window shows.
    int count(const QString &sql, const QVariantList &binds = {}) const { return Count(db(), sql, binds); }

    // Every book gets Py sj and an Scode of its sort code plus /1. Because every Py is sj, the
    // ByName picker search for SJ finds all four books, which shows that the input code is matched
    // whatever its case. A null price is stored as NULL.
    void addBook(const QString &code, const QString &name, const QVariant &price, const QString &sortCode = {},
        const QString &isbn = {}, const QVariant &isOut = {}) const
    {
        db().exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice, SortCode, BookIsbn, IsOut, Py, Scode) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {code, name, price, sortCode, isbn, isOut, QStringLiteral("sj"), sortCode + QStringLiteral("/1")});
    }
    // Each loan belongs to reader R1, runs 30 days and ends on due, which is stored as ReturnDate.
    // state tells an open loan from a returned one.
    void addLoan(const QString &table, const QString &code, const QString &state, const QDate &due) const
    {
        db().exec(QStringLiteral("INSERT INTO %1 (Code, Rcode, State, BorrowDate, ReturnDate) VALUES (?, ?, ?, ?, ?)")
                      .arg(table),
            {code, QStringLiteral("R1"), state, due.addDays(-30), due});
    }
    // Pre-catalogue records carry only a name and a sort code.
    void addRecord(const QString &name, const QString &sortCode) const
    {
        db().exec(QStringLiteral("INSERT INTO BookinfoPre (Name, SortCode) VALUES (?, ?)"), {name, sortCode});
    }

private Q_SLOTS:
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        CurrentSession().setBusinessDate(kToday);
    }
    void cleanup() { m_library.reset(); }

    // The commands open the three lists with their rows, count and total.
    void commandsOpenTheLists()
    {
        // The prices sum to 1234567.5 + 2000000.25 = 3234567.75. A003's NULL price adds nothing to
        // the total, but its row still counts toward the 3 copies.
        addBook(QStringLiteral("A001"), QStringLiteral("数据结构"), 1234567.5, QStringLiteral("TP3"),
            QStringLiteral("978-7-111-07575-2"));
        addBook(QStringLiteral("A002"), QStringLiteral("操作系统"), 2000000.25, QStringLiteral("TP3"), {},
            QStringLiteral("外借"));
        addBook(QStringLiteral("A003"), QStringLiteral("红楼梦"), QVariant(), QStringLiteral("I24"));
        // Two issues at 5.5 each, so the magazine list's total is 11, written with no decimal
        // part.
        db().exec(QStringLiteral("INSERT INTO Magzinfo (Code, Name, BookPrice, Orderyear, PeriodNo, IsNew) VALUES "
                                 "('M001', '读者', 5.5, '2024', '3', ?), ('M002', '读者', 5.5, '2024', '4', ?)"),
            {true, true});
        addRecord(QStringLiteral("新编英语"), QStringLiteral("H31"));

        ScriptedPrompter prompter;
        TFrmMain main;
        main.resize(1100, 700);
        main.show();

        // Each action opens its list as the active MDI subwindow, and the cast of that subwindow's
        // widget must find the right window class.
        main.action(QStringLiteral("NBookSet"))->trigger();
        auto *books = qobject_cast<TFrmBookData *>(main.mdiArea()->activeSubWindow()->widget());
        QVERIFY(books);
        QCOMPARE(books->windowTitle(), QStringLiteral("图书编目"));
        QCOMPARE(books->ADOqData.recordCount(), 3);
        QCOMPARE(books->EditQty->text(), QStringLiteral("3"));
        // A sum in the millions is written out, never with an exponent.
        QCOMPARE(books->EditPrice->text(), QStringLiteral("3234567.75"));
        QVERIFY(SaveScreenshot(*main.mdiArea()->activeSubWindow(), QStringLiteral("FrmBookData")));

        main.action(QStringLiteral("NMagzSet"))->trigger();
        auto *magazines = qobject_cast<TFrmMagzData *>(main.mdiArea()->activeSubWindow()->widget());
        QVERIFY(magazines);
        QCOMPARE(magazines->windowTitle(), QStringLiteral("期刊编目"));
        // The magazine list has no ISBN box, so EditIsbn is null there.
        QVERIFY(!magazines->EditIsbn);
        QCOMPARE(magazines->ADOqData.recordCount(), 2);
        QCOMPARE(magazines->EditPrice->text(), QStringLiteral("11"));
        QVERIFY(SaveScreenshot(*main.mdiArea()->activeSubWindow(), QStringLiteral("FrmMagzData")));

        main.action(QStringLiteral("NBookPreSet"))->trigger();
        auto *records = qobject_cast<TFrmBookPreData *>(main.mdiArea()->activeSubWindow()->widget());
        QVERIFY(records);
        QCOMPARE(records->ADOqData.recordCount(), 1);
        QVERIFY(SaveScreenshot(*main.mdiArea()->activeSubWindow(), QStringLiteral("FrmBookPreData")));
        // None of the three lists raises a message when it opens.
        QVERIFY(prompter.texts().isEmpty());
    }

    // The list opens on its first 1000 copies; a search with every box
    // empty lists them all.
    void firstRowsAndTheFullList()
    {
        {
            // 1005 copies are inserted in one transaction, coded C00000 to C01004, so code order
            // is insert order and each copy costs 1.
            db::Transaction transaction(db());
            db::Statement insert
                = db().prepare(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) VALUES (?, ?, 1)"));
            for (int i = 0; i < 1005; ++i)
                insert.exec({QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("书")});
            transaction.commit();
        }
        ScriptedPrompter prompter;
        auto window = OpenList<TFrmBookData>();
        QVERIFY(window);
        // The count follows once the rest of the list is read.
        QTRY_COMPARE(window->EditQty->text(), QStringLiteral("1000"));
        QCOMPARE(window->EditPrice->text(), QStringLiteral("1000"));
        // The last row of the first read is C00999, the 1000th code, so the first read takes the
        // lowest codes.
        window->ADOqData.last();
        QCOMPARE(window->ADOqData.value(QStringLiteral("Code")).toString(), QStringLiteral("C00999"));
        // With every search box empty, the count and total both rise to 1005.
        window->SbtFindClick();
        QTRY_COMPARE(window->EditQty->text(), QStringLiteral("1005"));
        QCOMPARE(window->EditPrice->text(), QStringLiteral("1005"));
    }

    void quickSearchInTheWindow()
    {
        addBook(QStringLiteral("A001"), QStringLiteral("O'Reilly手册"), 10, QStringLiteral("TP3"));
        addBook(QStringLiteral("A002"), QStringLiteral("数据结构"), 20, QStringLiteral("TP3"),
            QStringLiteral("7-111-07575-7"));
        addBook(QStringLiteral("B001"), QStringLiteral("红楼梦"), 30, QStringLiteral("I24"));
        ScriptedPrompter prompter;
        auto window = OpenList<TFrmBookData>();
        QVERIFY(window);
        // A lone quote typed into the title box is searched as a character: only the O'Reilly
        // title matches, and its price 10 is the total.
        QTest::keyClicks(window->Editcode, QStringLiteral("'"));
        QTest::keyClick(window->Editcode, Qt::Key_Return);
        QCOMPARE(window->ADOqData.recordCount(), 1);
        QCOMPARE(window->EditPrice->text(), QStringLiteral("10"));
        // Typing an ISBN empties the title box: the ISBN searches.
        QTest::keyClicks(window->EditIsbn, QStringLiteral("9787111075752"));
        QVERIFY(window->Editcode->text().isEmpty());
        window->SbtFindClick();
        QCOMPARE(window->ADOqData.recordCount(), 1);
        QCOMPARE(window->ADOqData.value(QStringLiteral("Code")).toString(), QStringLiteral("A002"));
        QVERIFY(prompter.texts().isEmpty());
    }

    void deleteGuardAndFailure()
    {
        addBook(QStringLiteral("A001"), QStringLiteral("借出的书"), 10, {}, {}, QStringLiteral("外借"));
        addBook(QStringLiteral("A002"), QStringLiteral("在馆的书"), 20);
        ScriptedPrompter prompter;
        auto window = OpenList<TFrmBookData>();
        QVERIFY(window);

        // A001 is marked lent through IsOut, so delete refuses it before asking anything, and both
        // rows stay.
        QVERIFY(window->ADOqData.locate(QStringLiteral("Code"), QStringLiteral("A001")));
        window->BtDelete->click();
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("该书籍正在外借,不能删除!")});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 2);

        prompter.clear();
        // RefuseWrites makes deletes on Bookinfo fail. The confirmed delete then shows its error,
        // and the list keeps its count of 2.
        RefuseWrites(db(), QStringLiteral("Bookinfo"), QStringLiteral("DELETE"));
        QVERIFY(window->ADOqData.locate(QStringLiteral("Code"), QStringLiteral("A002")));
        prompter.answerNext(QMessageBox::Ok);
        window->BtDelete->click();
        QCOMPARE(prompter.lastText(), QStringLiteral("删除出错！"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 2);
        QCOMPARE(window->EditQty->text(), QStringLiteral("2"));

        // Drops the trigger named after this table. PostgreSQL names a trigger together with its
        // table, and the other engines do not.
        db().exec(
            QStringLiteral("DROP TRIGGER refuse_bookinfo_delete%1")
                .arg(db().dialect().engine() == db::Engine::Postgres ? QStringLiteral(" ON Bookinfo") : QString()));
        QVERIFY(window->ADOqData.locate(QStringLiteral("Code"), QStringLiteral("A002")));
        prompter.answerNext(QMessageBox::Ok);
        window->BtDelete->click();
        // With the trigger gone, the same delete succeeds, and the count and total then show only
        // A001 with its price 10.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 1);
        QCOMPARE(window->EditQty->text(), QStringLiteral("1"));
        QCOMPARE(window->EditPrice->text(), QStringLiteral("10"));
    }

    // 删除 looks at the copy again once the question is answered, with its
    // row held: a copy another desk lent or a reader reserved while the
    // question was up stays, with the refusal's own text, and a loan made
    // then is returned as any other; a copy on the shelf goes.
    void deleteLooksAgainAfterTheQuestion_data()
    {
        // Each kind runs four rows. On the shelf, the one question is followed by the delete. Lent
        // or reserved while the question is up, the question is followed by the refusal and the
        // copy stays. Reserved before, the refusal comes alone, with no question asked.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QStringList>("texts");
        const QString question = QStringLiteral("是否删除此记录？");
        const QString lent = QStringLiteral("该书籍正在外借,不能删除!");
        const QString reserved = QStringLiteral("该书籍已被预约,不能删除!");
        for (const char *kind : {"book", "magazine"}) {
            const QString k = QString::fromLatin1(kind);
            QTest::addRow("%s on the shelf", kind) << k << QString() << QStringList{question};
            QTest::addRow("%s lent during the question", kind) << k << QStringLiteral("lend")
                                                               << QStringList{question, lent};
            QTest::addRow("%s reserved during the question", kind)
                << k << QStringLiteral("reserve") << QStringList{question, reserved};
            QTest::addRow("%s reserved before", kind) << k << QStringLiteral("reserved") << QStringList{reserved};
        }
    }
    void deleteLooksAgainAfterTheQuestion()
    {
        QFETCH(QString, kind);
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, texts);
        const ItemKind &items = KindNamed(kind);
        // Every reader type allows 5 copies for 30 days, and 5 for 10 days on the second pair, so
        // the other desk's loan of C1 to R1 stays within the limits.
        db().exec(QStringLiteral("UPDATE ReaderType SET CeQty = 5, LimitDay = 30, CeQty1 = 5, LimitDay1 = 10"));
        // R1 takes the first reader type by code, whichever the seed data holds.
        db().exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name, SortCode) "
                                 "SELECT 'R1', '张三', Code FROM ReaderType ORDER BY Code LIMIT 1"));
        db().exec(QStringLiteral("INSERT INTO %1 (Code, Name, IsOut, Times) VALUES ('C1', '书一', '', 0)")
                      .arg(items.copyTable));
        // A second workstation, with its own connection and session, plays the other desk. Its
        // loan or reservation reaches the database on that connection and not on the window's.
        Workstation desk(db().target());
        auto reserve = [&desk, &items] {
            desk.connection->exec(
                QStringLiteral("INSERT INTO %1 (Code, Rcode, State, BorrowDate) VALUES ('C1', 'R1', '预约', ?)")
                    .arg(items.loanTable),
                {kToday});
        };
        // Loads R1, adds C1 as a borrow or a return, and saves the bill. The result is true only
        // if all three steps succeed, and && stops at the first failure.
        auto deskSaves = [&desk, &items](bool returning) {
            circulation::LendingDesk rules(*desk.session, items);
            circulation::LendingBill bill;
            bill.mode = returning ? circulation::DeskMode::Return : circulation::DeskMode::Borrow;
            return rules.loadReader(bill, QStringLiteral("R1")).ok()
                && (returning ? rules.addReturnItem(bill, QStringLiteral("C1"), {})
                              : rules.addBorrowItem(bill, QStringLiteral("C1"), {}))
                       .ok()
                && rules.save(bill).result.ok();
        };
        if (meanwhile == u"reserved")
            reserve();

        ScriptedPrompter prompter;
        TFrmMain main;
        main.show();
        main.action(items.isMagazine ? QStringLiteral("NMagzSet") : QStringLiteral("NBookSet"))->trigger();
        auto *list = qobject_cast<TCatalogueList *>(main.mdiArea()->activeSubWindow()->widget());
        QVERIFY(list);
        // Waits until the list has finished reading, so the delete acts on a settled list.
        QTRY_VERIFY(!list->ADOqData.isReading());
        bool done = false;
        // Runs while a message is shown. done limits the loan or reservation to the first message,
        // the question, because the refusal that may follow is shown too.
        prompter.whileShowing([&](const Prompter::Message &) {
            if (done)
                return;
            done = true;
            if (meanwhile == u"lend")
                QVERIFY(deskSaves(false));
            else if (meanwhile == u"reserve")
                reserve();
        });
        prompter.answerNext(QMessageBox::Ok);
        QTest::mouseClick(list->BtDelete, Qt::LeftButton);
        QCOMPARE(prompter.texts(), texts);
        // The copy stays when a refusal follows the question, or when it was reserved before; only
        // the shelf rows delete it.
        const bool stays = texts.size() > 1 || meanwhile == u"reserved";
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = 'C1'").arg(items.copyTable)), stays ? 1 : 0);
        QCOMPARE(list->ADOqData.recordCount(), stays ? 1 : 0);
        // BrokenInvariants must return an empty list after the delete, and again after the return
        // below.
        QCOMPARE(BrokenInvariants(db()), QStringList());
        // A loan made during the question must return at the other desk like any other, leaving
        // one returned loan row for C1.
        if (meanwhile == u"lend") {
            QVERIFY(deskSaves(true));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = 'C1' AND State = '已还'")
                               .arg(items.loanTable)),
                1);
            QCOMPARE(BrokenInvariants(db()), QStringList());
        }
    }

    // 删除 reads the list again: the copy deleted is gone, the count is one
    // less and the copy after it (before it, for the last) is current. The
    // delete returns while the rest of the keys is still being read; a copy
    // below the first rows read becomes current when its key arrives.
    void deleteReadsTheListAgainAndKeepsTheNextCopy_data()
    {
        // 3 notches keep the click among the first 50 rows, 30 notches put it below them, and 200
        // reach the bottom, where the last copy is clicked.
        QTest::addColumn<int>("notches"); // the wheel turned before the click
        QTest::addColumn<bool>("lastCopy");
        QTest::addColumn<bool>("belowFirstRows");
        QTest::newRow("among the first rows") << 3 << false << false;
        QTest::newRow("below the first rows") << 30 << false << true;
        QTest::newRow("the last copy") << 200 << true << true;
    }
    void deleteReadsTheListAgainAndKeepsTheNextCopy()
    {
        QFETCH(int, notches);
        QFETCH(bool, lastCopy);
        QFETCH(bool, belowFirstRows);
        constexpr int kCopies = 300;
        // The rows a list reads whole at once; the keys after them come later.
        constexpr int kFirstRowsRead = 50;
        {
            db::Transaction transaction(db());
            db::Statement insert
                = db().prepare(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) VALUES (?, ?, 1)"));
            // Codes W0001 to W0300, so code order and grid order agree.
            for (int i = 1; i <= kCopies; ++i)
                insert.exec({QStringLiteral("W%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("书")});
            transaction.commit();
        }
        ScriptedPrompter prompter;
        TFrmMain main;
        main.resize(1100, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.action(QStringLiteral("NBookSet"))->trigger();
        auto *books = qobject_cast<TFrmBookData *>(main.mdiArea()->activeSubWindow()->widget());
        QVERIFY(books);
        data::PagedDataSet &rows = books->ADOqData;
        // Waits for both the count and the end of reading, so every row is in the grid before the
        // wheel scrolls.
        QTRY_COMPARE(books->EditQty->text(), QString::number(kCopies));
        QTRY_VERIFY(!rows.isReading());

        TZKDBGrid &grid = *books->DBGrid1;
        const int code = grid.viewColumnOf(ColumnByFieldName(grid, QStringLiteral("Code")));
        WheelDown(grid.viewport(), notches);
        // Clicks three rows below the top visible row, or the last row. The check that follows
        // proves that the chosen row really lies on the expected side of kFirstRowsRead.
        const int row = lastCopy ? grid.model()->rowCount() - 1 : grid.rowAt(0) + 3;
        QCOMPARE(row >= kFirstRowsRead, belowFirstRows);
        const QModelIndex clicked = grid.model()->index(row, code);
        QVERIFY(grid.viewport()->rect().contains(grid.visualRect(clicked)));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(clicked).center());
        const QString deleted = clicked.data().toString();
        QCOMPARE(rows.value(QStringLiteral("Code")).toString(), deleted);
        // The bookmark holds the deleted row's identity, so rowOfBookmark can later show it is in
        // no row of the list read again.
        const qint64 deletedId = rows.bookmark();
        // The copy that should be current after the delete: the row below, or the row above when
        // the last copy is deleted.
        const QString next = grid.model()->index(lastCopy ? row - 1 : row + 1, code).data().toString();

        prompter.answerNext(QMessageBox::Ok);
        QTest::mouseClick(books->BtDelete, Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QStringLiteral("是否删除此记录？"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Bookinfo WHERE Code = ?"), {deleted}), 0);
        // Read again, and returned before the rest of the keys came.
        QVERIFY(rows.isReading());
        // A locate is pending only when the next copy lies below the first rows and its key has
        // not yet arrived; otherwise that copy is already current.
        QCOMPARE(rows.isLocatePending(), belowFirstRows);
        if (!belowFirstRows)
            QCOMPARE(rows.value(QStringLiteral("Code")).toString(), next);

        QTRY_VERIFY(!rows.isReading());
        QCOMPARE(rows.value(QStringLiteral("Code")).toString(), next);
        QVERIFY(!rows.isLocatePending());
        QCOMPARE(rows.rowOfBookmark(deletedId), -1);
        QCOMPARE(rows.recordCount(), kCopies - 1);
        QTRY_COMPARE(books->EditQty->text(), QString::number(kCopies - 1));
        // The grid shows the current copy on its current row.
        QCOMPARE(grid.currentIndex().row(), rows.recNo());
        QCOMPARE(grid.model()->index(rows.recNo(), code).data().toString(), next);
        // The current row must also be scrolled into view.
        QVERIFY(grid.viewport()->rect().contains(grid.visualRect(grid.currentIndex())));
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("是否删除此记录？")});
    }

    // 批量删除 takes exactly the rows shown, by the condition they were
    // listed by; a cancelled condition dialog leaves that condition.
    void bulkDeleteOfTheShownRows()
    {
        // Two of the four records have sort code K, and the search by K lists just those two.
        for (const char *sortCode : {"K", "K", "TP3", "H31"})
            addRecord(QStringLiteral("书"), QString::fromLatin1(sortCode));
        ScriptedPrompter prompter;
        auto window = OpenList<TFrmBookPreData>();
        QVERIFY(window);
        window->EditSort->setText(QStringLiteral("K"));
        window->SbtFindClick();
        QCOMPARE(window->ADOqData.recordCount(), 2);
        window->BtFind->click(); // the condition dialog, cancelled
        QCOMPARE(window->ADOqData.recordCount(), 2);

        // Cancel on the question leaves all four records.
        prompter.answerNext(QMessageBox::Cancel);
        window->BtDelAllClick();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")), 4);
        prompter.answerNext(QMessageBox::Ok);
        // Only the two K records go. The list is read again under its K condition and shows none,
        // with count and total 0.
        window->BtDelAllClick();
        QCOMPARE(prompter.texts().first(), QStringLiteral("是否删除显示的全部记录？"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre WHERE SortCode = 'K'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")), 2);
        QCOMPARE(window->EditQty->text(), QStringLiteral("0"));
        QCOMPARE(window->EditPrice->text(), QStringLiteral("0"));

        // With the sort box cleared, the search lists the two records left, and the bulk delete
        // takes both.
        window->EditSort->clear();
        window->SbtFindClick();
        prompter.answerNext(QMessageBox::Ok);
        window->BtDelAllClick();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")), 0);
    }

    // The 转库 box shows its caption whole in the title bar (the window
    // system's bold font beside its icon and buttons) and ends under its
    // buttons; its empty prompt takes no line.
    void transferBoxShowsItsCaptionWhole()
    {
        addRecord(QStringLiteral("新编英语"), QStringLiteral("H31"));
        ScriptedPrompter prompter;
        auto window = OpenList<TFrmBookPreData>();
        QVERIFY(window);
        // below starts at -1, so if the dialog never reaches the callback, the comparison with
        // margin fails.
        int width = 0, needed = 0, below = -1, margin = 0;
        QStringList lines;
        prompter.onNextDialog([&](QDialog &dialog) {
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog))
                return int(QDialog::Rejected);
            // For a look by eye, once the window system has drawn the box.
            if (!qEnvironmentVariableIsEmpty("BOOK_SCREENSHOT_DIR"))
                QTest::qWait(300);
            SaveScreenshot(dialog, QStringLiteral("transfer-box"));
            QFont title = dialog.font();
            title.setBold(true);
            const QFontMetrics metrics(title);
            width = dialog.width();
            // Chinese in the title bar's font, a third wider than the box's,
            // and the bar's icon and three buttons, each about a line and a half.
            needed = metrics.horizontalAdvance(dialog.windowTitle()) * 4 / 3 + 6 * metrics.height();
            // Only visible labels are collected, so an empty prompt that is hidden adds nothing.
            for (const QLabel *label : dialog.findChildren<QLabel *>())
                if (label->isVisible())
                    lines << label->text();
            const auto *buttons = dialog.findChild<QDialogButtonBox *>();
            // geometry().bottom() is the button box's last pixel row, hence the extra 1. The space
            // left under it must equal the layout's bottom margin.
            below = dialog.height() - buttons->geometry().bottom() - 1;
            margin = dialog.layout()->contentsMargins().bottom();
            return int(QDialog::Rejected);
        });
        // The callback rejects the dialog, and the window treats that as an empty barcode.
        window->Btzk->click();
        QCOMPARE(prompter.lastText(), QStringLiteral("图书编号(条码号)不能为空!"));
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
        QCOMPARE(lines, QStringList());
        QCOMPARE(below, margin);
    }

    void transferFromTheWindow()
    {
        addRecord(QStringLiteral("新编英语"), QStringLiteral("H31"));
        ScriptedPrompter prompter;
        auto window = OpenList<TFrmBookPreData>();
        QVERIFY(window);
        // With ChkZk checked, a transfer copies the record into Bookinfo and keeps it in the list.
        // Unchecked, the record is also removed from BookinfoPre.
        QVERIFY(window->ChkZk->isChecked());

        // Cancel counts as an empty barcode.
        window->BtzkClick();
        QCOMPARE(prompter.lastText(), QStringLiteral("图书编号(条码号)不能为空!"));

        // Builds a dialog answer that fills in the barcode only for the barcode input box and
        // rejects any other dialog, so an unexpected dialog cannot take the code.
        auto answer = [](const QString &barcode) {
            return [barcode](QDialog &dialog) {
                auto &box = dynamic_cast<QInputDialog &>(dialog);
                if (box.windowTitle() != QStringLiteral("请输入图书编号(条码号)"))
                    return int(QDialog::Rejected);
                box.setTextValue(barcode);
                return int(QDialog::Accepted);
            };
        };
        prompter.onNextDialog(answer(QStringLiteral("N001")));
        window->BtzkClick();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Bookinfo WHERE Code = 'N001'")), 1);
        QCOMPARE(window->ADOqData.recordCount(), 1);

        // The same record is transferred again, as N002. Bookinfo then holds two copies, the
        // pre-catalogue is empty, and the list shows 0.
        window->ChkZk->setChecked(false);
        prompter.onNextDialog(answer(QStringLiteral("N002")));
        window->BtzkClick();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Bookinfo")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")), 0);
        QCOMPARE(window->ADOqData.recordCount(), 0);
        QCOMPARE(window->EditQty->text(), QStringLiteral("0"));
    }

    // The magazine dialog opens on this year's current issues; the
    // pre-catalogue's has no boxes for columns it lacks.
    void conditionDialogs()
    {
        const QString year = QString::number(kToday.year());
        // This year has a current issue, M001, and an issue that is not current, M002; M003 is
        // current but from 2023. The preset year together with the current-issue condition leaves
        // only M001.
        db().exec(QStringLiteral("INSERT INTO Magzinfo (Code, Name, Orderyear, IsNew) VALUES "
                                 "('M001', '读者', ?, ?), ('M002', '读者', ?, ?), ('M003', '读者', '2023', ?)"),
            {year, true, year, false, true});
        ScriptedPrompter prompter;
        auto magazines = OpenList<TFrmMagzData>();
        QVERIFY(magazines);
        QString preset;
        prompter.onNextDialog([&preset](QDialog &dialog) {
            auto &conditions = dynamic_cast<TFrmMagzCond &>(dialog);
            conditions.show();
            preset = conditions.box(catalog::CopyPiece::Year)->text();
            QTest::mouseClick(conditions.BtConfirm, Qt::LeftButton);
            return conditions.result();
        });
        magazines->BtFind->click();
        QCOMPARE(preset, year);
        QCOMPARE(magazines->ADOqData.recordCount(), 1);
        QCOMPARE(magazines->ADOqData.value(QStringLiteral("Code")).toString(), QStringLiteral("M001"));

        // The pre-catalogue dialog has no code, state or code-check box, while the copies' dialog
        // has all three; box returns null for a piece that is missing.
        TFrmBookCond records(catalog::CatalogueTable::PreCatalogue);
        QVERIFY(!records.box(catalog::CopyPiece::Code) && !records.CmbState && !records.ChkCode);
        QVERIFY(records.box(catalog::CopyPiece::Name) && records.ChkNew);
        TFrmBookCond books(catalog::CatalogueTable::Copies);
        QVERIFY(books.box(catalog::CopyPiece::Code) && books.CmbState && books.ChkCode);
    }

    void copyPicker_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // "12" finds 1201 and 1299 by barcode prefix, and 3001 because its ISBN is exactly 12.
        // 1299's ISBN 12-3 and 9912's ISBN 912 do not match exactly.
        QTest::newRow("barcode prefix or exact ISBN")
            << int(CopyPickMode::ByCode) << QStringLiteral("12") << QStringList{"1201", "1299", "3001"};
        QTest::newRow("title or input code")
            << int(CopyPickMode::ByName) << QStringLiteral("SJ") << QStringList{"1201", "1299", "3001", "9912"};
        // "p3" matches TP3 and TP31 anywhere in the class, whatever the case, so 1201 and 9912.
        QTest::newRow("class anywhere") << int(CopyPickMode::ByClass) << QStringLiteral("p3")
                                        << QStringList{"1201", "9912"};
        // A quote finds no rows and raises no message, as the check of prompter.texts() shows.
        QTest::newRow("a quote finds nothing, quietly")
            << int(CopyPickMode::ByCode) << QStringLiteral("'") << QStringList{};
    }
    void copyPicker()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        addBook(QStringLiteral("1201"), QStringLiteral("书一"), 1, QStringLiteral("TP3"));
        addBook(QStringLiteral("1299"), QStringLiteral("书二"), 1, QStringLiteral("I24"), QStringLiteral("12-3"));
        addBook(QStringLiteral("3001"), QStringLiteral("书三"), 1, QStringLiteral("K8"), QStringLiteral("12"));
        addBook(QStringLiteral("9912"), QStringLiteral("书四"), 1, QStringLiteral("TP31"), QStringLiteral("912"));
        ScriptedPrompter prompter;
        TFrmFindBook picker;
        picker.show();
        picker.SetMode(CopyPickMode(mode));
        picker.Edit1->setText(text);
        picker.Search();
        QStringList found;
        const int code = picker.ADOQuery1.requireField(QStringLiteral("Code"));
        for (int row = 0; row < picker.ADOQuery1.recordCount(); ++row)
            found << picker.ADOQuery1.valueAt(row, code).toString();
        // Sorting first means the picker's own order does not matter.
        found.sort();
        QCOMPARE(found, expected);
        QVERIFY(prompter.texts().isEmpty());
    }

    // Each copy shows its state and the due date of its open loan only.
    void copyPickerShowsTheLoan()
    {
        // A001 has an open loan due five days after kToday. A002's loan has been returned, so its
        // ReturnDate must read as null.
        addBook(QStringLiteral("A001"), QStringLiteral("借出的书"), 1, {}, {}, QStringLiteral("外借"));
        addBook(QStringLiteral("A002"), QStringLiteral("还了的书"), 1, {}, {}, QStringLiteral(""));
        addLoan(QStringLiteral("Borrowinfo"), QStringLiteral("A001"), QStringLiteral("未还"), kToday.addDays(5));
        addLoan(QStringLiteral("Borrowinfo"), QStringLiteral("A002"), QStringLiteral("已还"), kToday.addDays(-5));
        ScriptedPrompter prompter;
        TFrmFindBook picker;
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("选择图书"));
        QCOMPARE(picker.ADOQuery1.recordCount(), 2);
        QVERIFY(picker.ADOQuery1.locate(QStringLiteral("Code"), QStringLiteral("A001")));
        QCOMPARE(picker.ADOQuery1.value(QStringLiteral("IsOut")).toString(), QStringLiteral("外借"));
        QCOMPARE(picker.ADOQuery1.value(QStringLiteral("ReturnDate")).toDate(), kToday.addDays(5));
        QVERIFY(picker.ADOQuery1.locate(QStringLiteral("Code"), QStringLiteral("A002")));
        QVERIFY(picker.ADOQuery1.value(QStringLiteral("ReturnDate")).isNull());
        SaveScreenshot(picker, QStringLiteral("FrmFindBook"));
    }

    void copyPickersReturnTheBarcode()
    {
        addBook(QStringLiteral("A001"), QStringLiteral("数据结构"), 1);
        db().exec(QStringLiteral("INSERT INTO Magzinfo (Code, Name, BookIsbn, Orderyear, PeriodNo) "
                                 "VALUES ('M001', '读者', '1000-0000', '2024', '3')"));
        addLoan(QStringLiteral("Borrowinfo1"), QStringLiteral("M001"), QStringLiteral("未还"), kToday);
        ScriptedPrompter prompter;
        RegisterPickers();

        // Shows the picker, searches with the text passed to RunPicker, and confirms whatever row
        // is current.
        auto confirm = [](QDialog &dialog) {
            auto &picker = dynamic_cast<TFrmFindCopy &>(dialog);
            picker.show();
            picker.Search();
            QTest::mouseClick(picker.BtConfirm, Qt::LeftButton);
            return picker.result();
        };
        prompter.onNextDialog(confirm);
        // A0 is a code prefix, so A001 is found, and both its code and its name come back.
        const PickedItem book = RunPicker(Pickers().pickBookCopy, nullptr, QStringLiteral("A0"));
        QCOMPARE(book.code, QStringLiteral("A001"));
        QCOMPARE(book.name, QStringLiteral("数据结构"));

        QString caption;
        QDate due;
        prompter.onNextDialog([&caption, &due](QDialog &dialog) {
            auto &picker = dynamic_cast<TFrmFindCopy &>(dialog);
            picker.show();
            picker.Search();
            caption = picker.windowTitle();
            due = picker.ADOQuery1.value(QStringLiteral("ReturnDate")).toDate();
            SaveScreenshot(picker, QStringLiteral("FrmFindMagz"));
            QTest::mouseClick(picker.BtConfirm, Qt::LeftButton);
            return picker.result();
        });
        // The ISSN exactly finds the issue.
        QCOMPARE(
            RunPicker(Pickers().pickMagazineCopy, nullptr, QStringLiteral("1000-0000")).code, QStringLiteral("M001"));
        QCOMPARE(caption, QStringLiteral("选择期刊"));
        // The magazine loan in Borrowinfo1 is due on kToday, and the picker shows that date.
        QCOMPARE(due, kToday);

        // Confirming an empty list keeps the picker open and picks nothing.
        bool stayedOpen = false;
        // The search for none finds nothing. Confirm leaves the picker visible, and Cancel then
        // yields an empty pick.
        prompter.onNextDialog([&stayedOpen](QDialog &dialog) {
            auto &picker = dynamic_cast<TFrmFindCopy &>(dialog);
            picker.show();
            picker.Search();
            QTest::mouseClick(picker.BtConfirm, Qt::LeftButton);
            stayedOpen = picker.isVisible();
            QTest::mouseClick(picker.BtCancel, Qt::LeftButton);
            return picker.result();
        });
        QVERIFY(RunPicker(Pickers().pickBookCopy, nullptr, QStringLiteral("none")).isEmpty());
        QVERIFY(stayedOpen);
    }

    // A picker's commands that change what another window keeps (增加(A)
    // opens that window's editor; the class picker's 新增, 修改 and 删除
    // change the class tree of 图书分类) need that window's right: greyed
    // without it, and the class tree refuses the change itself. Picking
    // stays open to everyone. Publishers are kept by every operator
    // (出版社设置 needs no right).
    void pickerCommandsNeedTheRightOfTheirWindow_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("command"); // the button's name
        QTest::addColumn<int>("right"); // -1: none
        QTest::newRow("book copies") << "book" << "BtAdd" << int(right::BookCatalogue);
        QTest::newRow("magazine copies") << "magazine" << "BtAdd" << int(right::MagzCatalogue);
        QTest::newRow("readers") << "reader" << "BtAdd" << int(right::Readers);
        QTest::newRow("suppliers") << "supplier" << "BtAdd" << int(right::BookVocabulary);
        QTest::newRow("reader categories") << "category" << "BtAdd" << int(right::ReaderCategories);
        QTest::newRow("publishers") << "publisher" << "BtAdd" << -1;
        QTest::newRow("classes, 新增") << "class" << "BtAdd" << int(right::BookClasses);
        QTest::newRow("classes, 修改") << "class" << "BtEdit" << int(right::BookClasses);
        QTest::newRow("classes, 删除") << "class" << "BtDelete" << int(right::BookClasses);
    }
    void pickerCommandsNeedTheRightOfTheirWindow()
    {
        QFETCH(QString, picker);
        QFETCH(QString, command);
        QFETCH(int, right);
        RegisterPickers();
        // A new operator, whose rights are set afresh on each pass of the loop below.
        m_library->addOperator(QStringLiteral("wang"), QStringLiteral("王芳"), QVariant());
        // The reader category picker is not among Pickers, so a lambda runs its dialog modally and
        // returns the chosen code.
        const std::map<QString, PickerOpener> openers{{u"book"_qs, Pickers().pickBookCopy},
            {u"magazine"_qs, Pickers().pickMagazineCopy}, {u"reader"_qs, Pickers().pickReader},
            {u"supplier"_qs, Pickers().pickSupplier}, {u"publisher"_qs, Pickers().pickPublisher},
            {u"class"_qs, Pickers().pickClass}, {u"category"_qs, [](QWidget *parent, const QString &) {
                 TFrmFindReaderSort categories(parent);
                 Prompter::current().runModal(categories);
                 return PickedItem{categories.ResultCode, QString(), QString()};
             }}};
        const bool classes = picker == u"class"_qs;
        const QString b = QStringLiteral("000002"); // B 哲学、宗教, as seeded
        // Of the class tree: 1 once the command has changed it.
        const std::map<QString, QString> changed{
            {u"BtAdd"_qs, u"SELECT COUNT(*) FROM Type WHERE SortCode = 'B99' AND ParentKey = '000002'"_qs},
            {u"BtEdit"_qs, u"SELECT COUNT(*) FROM Type WHERE sKey = '000002' AND SortName = '哲学'"_qs},
            {u"BtDelete"_qs, u"SELECT 1 - COUNT(*) FROM Type WHERE sKey LIKE '000002%'"_qs}};
        // Each row runs twice, first without the right and then with it. A row with -1 grants
        // nothing on either pass, so its command must be enabled both times.
        for (const bool granted : {false, true}) {
            const QList<int> rights = granted && right >= 0 ? QList<int>{right} : QList<int>{};
            m_library->setRights(QStringLiteral("wang"), rights, {});
            // The operator is logged in again, so the picker sees the rights just set.
            CurrentSession().setOperator(LoggedInOperator(db(), QStringLiteral("wang")));
            ScriptedPrompter prompter;
            bool enabled = false;
            QString opened;
            PickedItem picked;
            prompter.onNextDialog([&](QDialog &shown) {
                shown.show();
                shown.activateWindow();
                // If the window does not become active, or the button is missing, the dialog is
                // rejected, and enabled stays false; the granted pass then fails.
                if (!QTest::qWaitForWindowActive(&shown))
                    return int(QDialog::Rejected);
                auto *button = shown.findChild<QAbstractButton *>(command);
                if (!button)
                    return int(QDialog::Rejected);
                enabled = button->isEnabled();
                if (classes) {
                    // The class clicked in the tree, then the command, its
                    // dialog and question answered as the librarian would.
                    auto &tree = dynamic_cast<TFrmSortSet &>(shown);
                    // Clicks node 000002 in the tree, so the command acts on that class.
                    QTreeWidgetItem *node = tree.NodeOfKey(b);
                    QTest::mouseClick(tree.Tvtemp->viewport(), Qt::LeftButton, {},
                        tree.Tvtemp->visualItemRect(node).center());
                    prompter.onNextDialog([&opened](QDialog &dialog) {
                        auto &edit = dynamic_cast<TFrmSortSetEdit &>(dialog);
                        opened = edit.objectName();
                        edit.show();
                        // Adding opens the editor with an empty code, which is filled with B99.
                        // Editing keeps the code already there. Both get the new name, which the
                        // changed queries look for.
                        if (edit.EditCode->text().isEmpty())
                            edit.EditCode->setText(QStringLiteral("B99"));
                        edit.EditName->setText(QStringLiteral("哲学"));
                        edit.BtOk->click();
                        return edit.result();
                    });
                    // Answers the delete question. Add and edit ask no question, as the texts
                    // check below confirms.
                    prompter.answerNext(QMessageBox::Ok);
                    QTest::mouseClick(button, Qt::LeftButton);
                    // Picking is left to everyone: the class of the tree's current node.
                    tree.Tvtemp->setCurrentItem(tree.NodeOfKey(QStringLiteral("000003")));
                    tree.BtOk->click();
                    return tree.result();
                }
                // The editor, if it opens, is only looked at.
                prompter.onNextDialog([&opened](QDialog &editor) {
                    opened = editor.objectName();
                    return int(QDialog::Rejected);
                });
                QTest::mouseClick(button, Qt::LeftButton);
                // The picker itself is rejected here; only the button's state and the editor's
                // object name are looked at.
                return int(QDialog::Rejected);
            });
            picked = RunPicker(openers.at(picker), nullptr, QString());
            const bool expected = granted || right < 0;
            const QString row = QStringLiteral("granted %1").arg(granted);
            QVERIFY2(enabled == expected, qPrintable(row));
            if (classes) {
                QVERIFY2(count(changed.at(command)) == int(expected), qPrintable(row));
                // The node set current before BtOk yields C, even on the pass where the command
                // was greyed.
                QCOMPARE(picked.code, QStringLiteral("C"));
                if (!expected) {
                    QVERIFY2(opened.isEmpty(), qPrintable(opened));
                    // Reached another way, the class tree refuses the change.
                    const catalog::ClassTree tree(CurrentSession());
                    // Called straight on ClassTree for an operator without the right, each change
                    // returns kClassesRefused, and the table stays as it was.
                    const RuleResult refused = command == u"BtAdd"_qs
                        ? tree.add(b, QStringLiteral("B99"), QString())
                        : command == u"BtEdit"_qs ? tree.update(b, QStringLiteral("B"), QStringLiteral("哲学"))
                                                 : tree.remove(b);
                    QCOMPARE(refused.text(), catalog::kClassesRefused);
                    QCOMPARE(count(changed.at(command)), 0);
                }
                QCOMPARE(prompter.texts(),
                    command == u"BtDelete"_qs && expected
                        ? QStringList{u"请不要随意删除,否则会影响正常运行,是否确定删除此类及其所有子类？"_qs}
                        : QStringList());
            } else if (!expected || picker == u"reader"_qs || picker == u"supplier"_qs) {
                // Readers' and suppliers' 增加 has no editor of its own to open.
                QVERIFY2(opened.isEmpty(), qPrintable(opened));
            } else {
                QVERIFY(!opened.isEmpty());
            }
        }
    }

    // Enter typed straight after the text, before the pause that starts the
    // search is over, confirms a copy of the list for the typed text.
    void enterRightAfterTypingConfirmsFromTheTypedList()
    {
        addBook(QStringLiteral("A001"), QStringLiteral("数据结构"), 1);
        addBook(QStringLiteral("B002"), QStringLiteral("操作系统"), 1);
        ScriptedPrompter prompter;
        RegisterPickers();
        int shownBefore = 0;
        prompter.onNextDialog([&shownBefore](QDialog &dialog) {
            auto &picker = dynamic_cast<TFrmFindCopy &>(dialog);
            picker.show();
            shownBefore = picker.ADOQuery1.recordCount();
            // The list held both copies before typing. Enter follows B0 at once, before the pause
            // that would start the search is over.
            TypeKeys(picker.Edit1, QStringLiteral("B0"));
            QTest::keyClick(picker.Edit1, Qt::Key_Return);
            // Enter on the grid confirms the current row. B002 being picked, rather than A001,
            // shows the list had been searched for B0 by then.
            QTest::keyClick(picker.DBGrid1, Qt::Key_Return);
            return picker.result();
        });
        const PickedItem picked = RunPicker(Pickers().pickBookCopy, nullptr, QString());
        QCOMPARE(shownBefore, 2);
        QCOMPARE(picked.code, QStringLiteral("B002"));
    }
};

// QTEST_MAIN, because the windows and dialogs need a widget application.
QTEST_MAIN(TestCatalogueLists)
#include "test_cataloguelists.moc"
