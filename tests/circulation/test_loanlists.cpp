/*
 * Tests the circulation lists: the reservation query and window, deleting reservations, the
 * waiting-reservations prompt after a return, the overdue-loan windows, and paged loading of long
 * lists. Each test starts from a new library seeded by init and adds loan rows through addLoan or
 * reserve. It then checks either the rows a query returns or what an open window shows.
 * ScriptedPrompter answers message boxes and takes over the next dialog, so the tests can run
 * without user input. Relative dates come from one fixed business date, which makes the expected
 * orders fixed.
 */
#include "FormInput.h"
#include "FrameFixture.h"
#include "KindRows.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "circulation/LoanLists.h"
#include "circulation/OverdueListWindow.h"
#include "circulation/ReaderDetailDialog.h"
#include "circulation/ReservationListWindow.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "zk/data/ZKColumns.h"
#include "zk/data/ZKDBGrid.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

// Fixed business date that init sets on the session; every borrow, due and reservation date is an
// offset from it, so orderings do not depend on the real clock.
const QDate kBusinessDay(2024, 3, 15);

// One field of every row of a data set, in its order.
QStringList Column(data::DataSet &rows, const QString &field)
{
    // Reads rows 0 to recordCount-1 by index; an empty data set gives an empty list.
    QStringList values;
    for (int row = 0; row < rows.recordCount(); ++row)
        values << rows.valueAt(row, rows.fieldIndex(field)).toString();
    return values;
}

// Grid column captions in display order, compared against the expected headings.
QStringList Titles(const TZKDBGrid &grid)
{
    QStringList titles;
    for (int i = 0; i < grid.Columns().Count(); ++i)
        titles << grid.Columns().Items(i)->Title.Caption;
    return titles;
}

} // namespace

// Three readers and six copies of each kind, with reservations queued on
// them and loans due around the business date.
class TestLoanLists : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    // Scripted answers for message boxes and a handler for the next dialog opened; init recreates
    // it for each test.
    std::unique_ptr<ScriptedPrompter> m_prompter;

    const db::Connection &db() const { return m_library->db(); }

    // Inserts one row into the kind's loan table and returns the value insert yields, which the
    // tests compare against the Id column. An invalid due date is written as a typed null date, so
    // reservations get a NULL ReturnDate.
    qint64 addLoan(const ItemKind &kind, const QString &reader, const QString &copy, const QString &state,
        const QDate &borrowed, const QDate &due = {})
    {
        return db().insert(
            QStringLiteral("INSERT INTO %1 (Code, Rcode, State, BorrowDate, ReturnDate) VALUES (?, ?, ?, ?, ?)")
                .arg(kind.loanTable),
            {copy, reader, state, borrowed, due.isValid() ? QVariant(due) : QVariant(QMetaType(QMetaType::QDate))});
    }
    // A reservation is a loan row with the reservation state and no due date; daysAgo 5 gives a
    // BorrowDate of 2024-03-10. Smaller daysAgo means a later place in the queue.
    qint64 reserve(const ItemKind &kind, const QString &reader, const QString &copy, int daysAgo)
    {
        return addLoan(kind, reader, copy, QStringLiteral("预约"), kBusinessDay.addDays(-daysAgo));
    }
    // Turns Ids into text so they compare with the string lists from Column and listed.
    QStringList idsOf(const QList<qint64> &ids) const
    {
        QStringList texts;
        for (qint64 id : ids)
            texts << QString::number(id);
        return texts;
    }
    // Runs the query's SQL and binds directly on the database, bypassing any window, and keeps the
    // result order, which the comparisons depend on.
    QStringList listed(const circulation::ListQuery &query, const QString &field) const
    {
        QStringList values;
        QSqlQuery rows = db().query(query.sql, query.binds);
        while (rows.next())
            values << rows.value(field).toString();
        return values;
    }

private Q_SLOTS:
    // Each test gets a new library, so rows added by one test never reach another.
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        // Set before any row is added, because the lists compare dates against it.
        CurrentSession().setBusinessDate(kBusinessDay);
        db().exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name, SortCode) VALUES "
                                 "('R1', '张三', '学生'), ('R2', '李四', '学生'), ('R3', '王五', '教师')"));
        const char *titles[] = {"数据结构", "数据库原理", "操作系统", "编译原理", "离散数学", "线性代数"};
        // Every kind gets copies C1 to C6, so the same copy codes exist in both copy tables and
        // only the kind's table tells them apart.
        for (const ItemKind *kind : ItemKinds()) {
            for (int i = 0; i < 6; ++i)
                db().exec(QStringLiteral("INSERT INTO %1 (Code, Name) VALUES (?, ?)").arg(kind->copyTable),
                    {QStringLiteral("C%1").arg(i + 1), QString::fromUtf8(titles[i])});
        }
        // Gives every magazine a year and period number, so the two magazine-only columns have
        // values.
        db().exec(QStringLiteral("UPDATE Magzinfo SET Orderyear = '2024', PeriodNo = '5'"));
    }
    void cleanup()
    {
        // Tears down in the reverse order of init.
        m_prompter.reset();
        m_library.reset();
    }

    // Readers queue by reservation date, then by the order they reserved
    // in; the list shows the queue in that order for every opener's choice.
    void reservationsListInQueueOrder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("choice");
        // Made reservations in order: 0 R1/C1 and 1 R2/C1 at 5 days, 2 R1/C2 at 5 days, 3 R3/C3 at
        // 9 days, 4 R3/C5 at 1 day. The queue is therefore 3 (oldest), then 0, 1 and 2 in
        // insertion order, then 4. The title fragment matches C1 and C2 only (0, 1, 2). Code
        // search matches whole codes regardless of case, so "C" alone matches nothing. A blank
        // search lists all.
        QTest::addColumn<QList<int>>("expected"); // indexes into the reservations made
        for (const char *kind : {"book", "magazine"}) {
            // Adds a row named after kind and choice and returns it, so each expected list can be
            // streamed onto it.
            const auto row = [kind](const char *choice) -> QTestData & {
                return QTest::addRow("%s, %s", kind, choice) << kind << choice;
            };
            row("all") << QList<int>{3, 0, 1, 2, 4};
            row("one reader") << QList<int>{0, 2};
            row("copies returned") << QList<int>{3, 0, 1};
            row("search by part of a title") << QList<int>{0, 1, 2};
            row("search by the exact code") << QList<int>{0, 1};
            row("search by the code in other letter case") << QList<int>{0, 1};
            row("search by part of a code") << QList<int>{};
            row("empty search") << QList<int>{3, 0, 1, 2, 4};
        }
    }
    void reservationsListInQueueOrder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, choice);
        QFETCH(QList<int>, expected);
        const ItemKind &itemKind = KindNamed(kind);
        // Reservations of the other kind and other rows never show.
        const ItemKind &otherKind = itemKind.isMagazine ? BookKind() : MagazineKind();
        // The other kind's reservation, and an open and a returned loan of this kind, must all
        // stay out of every expected list.
        reserve(otherKind, QStringLiteral("R1"), QStringLiteral("C1"), 30);
        addLoan(itemKind, QStringLiteral("R3"), QStringLiteral("C1"), QStringLiteral("未还"), kBusinessDay.addDays(-50),
            kBusinessDay);
        addLoan(itemKind, QStringLiteral("R3"), QStringLiteral("C6"), QStringLiteral("已还"), kBusinessDay.addDays(-50),
            kBusinessDay);
        const QList<qint64> made = {
            reserve(itemKind, QStringLiteral("R1"), QStringLiteral("C1"), 5),
            reserve(itemKind, QStringLiteral("R2"), QStringLiteral("C1"), 5),
            reserve(itemKind, QStringLiteral("R1"), QStringLiteral("C2"), 5),
            reserve(itemKind, QStringLiteral("R3"), QStringLiteral("C3"), 9),
            reserve(itemKind, QStringLiteral("R3"), QStringLiteral("C5"), 1),
        };

        // The "all" choice matches no branch and keeps this default condition.
        db::Condition condition;
        if (choice == u"one reader")
            condition = circulation::ReservationsOfReader(QStringLiteral("R1"));
        else if (choice == u"copies returned")
            condition = circulation::ReservationsOfCopies({QStringLiteral("C3"), QStringLiteral("C1")});
        else if (choice == u"search by part of a title")
            condition = circulation::ReservationSearch(db(), QStringLiteral("据"));
        else if (choice == u"search by the exact code")
            condition = circulation::ReservationSearch(db(), QStringLiteral("C1"));
        else if (choice == u"search by the code in other letter case")
            condition = circulation::ReservationSearch(db(), QStringLiteral("c1"));
        else if (choice == u"search by part of a code")
            condition = circulation::ReservationSearch(db(), QStringLiteral("C"));
        else if (choice == u"empty search")
            condition = circulation::ReservationSearch(db(), QStringLiteral("  "));
        // Maps the expected indexes to the Ids the reservations actually received.
        QList<qint64> wanted;
        for (int index : expected)
            wanted << made.at(index);
        QCOMPARE(listed(circulation::ReservationQuery(itemKind, condition), QStringLiteral("Id")), idsOf(wanted));
    }

    // The window lists what its opener chose, searches in its place, and
    // deletes only the reservation chosen, once the librarian agrees.
    void reservationWindowDeletesAfterAsking_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("book") << "book";
        QTest::newRow("magazine") << "magazine";
    }
    void reservationWindowDeletesAfterAsking()
    {
        QFETCH(QString, kind);
        const ItemKind &itemKind = KindNamed(kind);
        const qint64 first = reserve(itemKind, QStringLiteral("R1"), QStringLiteral("C1"), 5);
        const qint64 second = reserve(itemKind, QStringLiteral("R1"), QStringLiteral("C2"), 3);
        const qint64 third = reserve(itemKind, QStringLiteral("R2"), QStringLiteral("C4"), 1);
        QStringList contacted;
        // Records the reader code the detail dialog opens with and closes it with result 0.
        m_prompter->onNextDialog([&contacted](QDialog &dialog) {
            contacted << static_cast<TFrmReaderDetail &>(dialog).EditCode->text();
            return 0;
        });

        // The opener limits the list to R1, so the first and second reservations show in date
        // order (5 then 3 days ago).
        TFrmReservationList window(itemKind, circulation::ReservationsOfReader(QStringLiteral("R1")));
        window.show();
        QCOMPARE(window.objectName(), itemKind.reservationForm);
        QCOMPARE(window.windowTitle(), QStringLiteral("预约记录"));
        // Magazines add year and period columns after the shared five.
        QStringList titles{QStringLiteral("读者编号"), QStringLiteral("读者姓名"), QStringLiteral("预约日期"),
            itemKind.word + QStringLiteral("编号"), itemKind.word + QStringLiteral("名称")};
        if (itemKind.isMagazine)
            titles << QStringLiteral("年度") << QStringLiteral("期号");
        QCOMPARE(Titles(*window.DBGrid1), titles);
        QCOMPARE(Column(window.AdoqDest, QStringLiteral("Id")), idsOf({first, second}));
        QCOMPARE(Column(window.AdoqDest, QStringLiteral("ReaderName")),
            (QStringList{QStringLiteral("张三"), QStringLiteral("张三")}));
        SaveScreenshot(window, QStringLiteral("reservation-list-%1").arg(kind));

        // Look opens the reader of the current row, so the cursor is put on the first row.
        window.AdoqDest.first();
        window.BtLookClick();
        QCOMPARE(contacted, QStringList{QStringLiteral("R1")});

        // No: nothing goes.
        window.AdoqDest.first();
        // The scripted No makes the confirmation decline; the test checks that exactly one
        // question is asked and that No is its default button.
        m_prompter->answerNext(QMessageBox::No);
        window.BtDelete->click();
        QCOMPARE(m_prompter->messages().size(), 1);
        QCOMPARE(m_prompter->messages().at(0).caption, QStringLiteral("询问"));
        QCOMPARE(m_prompter->messages().at(0).text, QStringLiteral("是否删除此记录？"));
        QCOMPARE(m_prompter->messages().at(0).defaultButton, QMessageBox::No);
        QCOMPARE(window.AdoqDest.recordCount(), 2);

        // Yes: only that reservation, not the reader's other one.
        m_prompter->answerNext(QMessageBox::Yes);
        window.BtDelete->click();
        QCOMPARE(Column(window.AdoqDest, QStringLiteral("Id")), idsOf({second}));
        QCOMPARE(
            Count(db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id = ?").arg(itemKind.loanTable), {first}), 0);

        // The search replaces the opener's choice.
        Type(window.EditCode, QStringLiteral("离散"));
        QTest::keyClick(window.EditCode, Qt::Key_Return);
        QCOMPARE(Column(window.AdoqDest, QStringLiteral("Id")), idsOf({}));
        // C4 is reserved by R2, outside the opener's R1 condition, so finding it shows the search
        // replaces that condition.
        Type(window.EditCode, QStringLiteral("C4"));
        QTest::keyClick(window.EditCode, Qt::Key_Return);
        QCOMPARE(Column(window.AdoqDest, QStringLiteral("Id")), idsOf({third}));

        // An empty list asks nothing and contacts nobody.
        Type(window.EditCode, QStringLiteral("nothing"));
        QTest::keyClick(window.EditCode, Qt::Key_Return);
        m_prompter->clear();
        window.BtDelete->click();
        window.BtLookClick();
        QVERIFY(m_prompter->messages().isEmpty());
        QCOMPARE(contacted.size(), 1);
    }

    // A row that is no reservation is never deleted through the list.
    void onlyReservationsAreDeleted()
    {
        // Both kinds run in one test; each kind's table is checked on its own.
        for (const ItemKind *kind : ItemKinds()) {
            const qint64 loan = addLoan(*kind, QStringLiteral("R1"), QStringLiteral("C1"), QStringLiteral("未还"),
                kBusinessDay, kBusinessDay.addDays(30));
            const qint64 reservation = reserve(*kind, QStringLiteral("R2"), QStringLiteral("C1"), 1);
            // The return value is the number of rows deleted: 0 for the open loan, 1 for the
            // reservation, leaving one row.
            QCOMPARE(circulation::DeleteReservation(db(), *kind, loan), 0);
            QCOMPARE(circulation::DeleteReservation(db(), *kind, reservation), 1);
            QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(kind->loanTable)), 1);
        }
    }

    // After a return the list opens only when someone waits for a copy
    // returned, and then shows only those.
    void waitingReservationsAfterAReturn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("returned");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("listed");
        for (const char *kind : {"book", "magazine"}) {
            QTest::addRow("%s, nobody waits", kind) << kind << QStringList{"C3", "C4"} << false << QStringList{};
            QTest::addRow("%s, one copy awaited", kind) << kind << QStringList{"C2", "C3"} << true << QStringList{"C2"};
            // Lowercase "c1" still matches C1. The waiting rows come in reservation order: R1/C1
            // (5 days), R2/C2 (4 days), R3/C1 (2 days).
            QTest::addRow("%s, two copies awaited", kind)
                << kind << QStringList{"c1", "C2"} << true << QStringList{"C1", "C2", "C1"};
            QTest::addRow("%s, nothing returned", kind) << kind << QStringList{} << false << QStringList{};
        }
    }
    void waitingReservationsAfterAReturn()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, returned);
        QFETCH(bool, shown);
        QFETCH(QStringList, listed);
        const ItemKind &itemKind = KindNamed(kind);
        const ItemKind &otherKind = itemKind.isMagazine ? BookKind() : MagazineKind();
        reserve(itemKind, QStringLiteral("R1"), QStringLiteral("C1"), 5);
        reserve(itemKind, QStringLiteral("R2"), QStringLiteral("C2"), 4);
        reserve(itemKind, QStringLiteral("R3"), QStringLiteral("C1"), 2);
        // C3 is reserved only in the other kind, so returning C3 of this kind finds nobody
        // waiting.
        reserve(otherKind, QStringLiteral("R3"), QStringLiteral("C3"), 2);
        QStringList seen;
        m_prompter->onNextDialog([&seen](QDialog &dialog) {
            // Showing the dialog loads its rows; it records their codes and rejects the dialog.
            auto &list = dynamic_cast<TFrmReservationList &>(dialog);
            list.show();
            seen = Column(list.AdoqDest, QStringLiteral("Code"));
            return int(QDialog::Rejected);
        });
        // When no list opens, the handler never runs and seen stays empty.
        QCOMPARE(ShowWaitingReservations(itemKind, nullptr, returned), shown);
        QCOMPARE(seen, listed);
    }

    // Open loans due before the business date, the longest overdue first; a
    // loan due on the business date itself is not overdue yet.
    void overdueListShowsLoansPastTheirDueDate_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("book") << "book";
        QTest::newRow("magazine") << "magazine";
    }
    void overdueListShowsLoansPastTheirDueDate()
    {
        QFETCH(QString, kind);
        const ItemKind &itemKind = KindNamed(kind);
        const ItemKind &otherKind = itemKind.isMagazine ? BookKind() : MagazineKind();
        const QString open = QStringLiteral("未还");
        const QDate borrowed = kBusinessDay.addDays(-60);
        // Due today, not yet overdue.
        addLoan(itemKind, QStringLiteral("R1"), QStringLiteral("C1"), open, borrowed, kBusinessDay);
        addLoan(itemKind, QStringLiteral("R2"), QStringLiteral("C2"), open, borrowed, kBusinessDay.addDays(-1));
        addLoan(itemKind, QStringLiteral("R3"), QStringLiteral("C3"), open, borrowed, kBusinessDay.addDays(-40));
        // Due tomorrow. C5 below is returned, C6 is only a reservation, and the other kind's C6 is
        // in another table; none of them shows.
        addLoan(itemKind, QStringLiteral("R1"), QStringLiteral("C4"), open, borrowed, kBusinessDay.addDays(1));
        addLoan(itemKind, QStringLiteral("R1"), QStringLiteral("C5"), QStringLiteral("已还"), borrowed,
            kBusinessDay.addDays(-30));
        reserve(itemKind, QStringLiteral("R2"), QStringLiteral("C6"), 20);
        addLoan(otherKind, QStringLiteral("R1"), QStringLiteral("C6"), open, borrowed, kBusinessDay.addDays(-9));
        QStringList contacted;
        m_prompter->onNextDialog([&contacted](QDialog &dialog) {
            contacted << static_cast<TFrmReaderDetail &>(dialog).EditCode->text();
            return 0;
        });

        // The window type depends on the kind; both are used through the shared base for their
        // grid, data set and buttons.
        QWidget *window = itemKind.isMagazine ? static_cast<QWidget *>(new TFrmMagzExceedList)
                                              : static_cast<QWidget *>(new TFrmBookExceedList);
        window->show();
        auto *list = static_cast<TFrmExceedList *>(window);
        QCOMPARE(window->objectName(), itemKind.overdueForm);
        QCOMPARE(window->windowTitle(), itemKind.word + QStringLiteral("逾期未还"));
        QStringList titles{QStringLiteral("读者姓名"), QStringLiteral("应还日"), itemKind.word + QStringLiteral("编号"),
            itemKind.word + QStringLiteral("名称")};
        if (itemKind.isMagazine)
            titles << QStringLiteral("年度") << QStringLiteral("期号");
        QCOMPARE(Titles(*list->DBGrid1), titles);
        // C3 is 40 days overdue and C2 is 1 day, so C3 comes first.
        QCOMPARE(Column(list->AdoqDest, QStringLiteral("Code")), (QStringList{"C3", "C2"}));
        QCOMPARE(Column(list->AdoqDest, QStringLiteral("RName")), (QStringList{"王五", "李四"}));
        QCOMPARE(Column(list->AdoqDest, QStringLiteral("BName")), (QStringList{"操作系统", "数据库原理"}));
        SaveScreenshot(*window, QStringLiteral("overdue-list-%1").arg(kind));

        // The last row is C2, whose reader is R2.
        list->AdoqDest.last();
        list->BtLook->click();
        QCOMPARE(contacted, QStringList{QStringLiteral("R2")});

        // Created with new and never deleted here; the test expects closing to destroy the window,
        // and QTRY_VERIFY waits for that deferred deletion.
        QPointer<QWidget> closing(window);
        list->BtClose->click();
        QTRY_VERIFY(closing.isNull());
    }

    // A library with many overdue loans or reservations opens these lists
    // on their first rows; the rest is read as the program idles, and the
    // list then holds every row in its order.
    void longListsShowTheirFirstRowsAtOnce_data()
    {
        QTest::addColumn<bool>("reservations");
        QTest::newRow("overdue loans at login") << false;
        QTest::newRow("reservations") << true;
    }
    void longListsShowTheirFirstRowsAtOnce()
    {
        QFETCH(bool, reservations);
        // Enough rows that the first read does not take them all.
        const int rows = 260;
        for (int i = 0; i < rows; ++i) {
            // The most overdue loan and the oldest reservation are the last added.
            const QString copy = QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0'));
            if (reservations)
                reserve(BookKind(), QStringLiteral("R1"), copy, i);
            else
                addLoan(BookKind(), QStringLiteral("R2"), copy, QStringLiteral("未还"), kBusinessDay.addDays(-90),
                    kBusinessDay.addDays(-1 - i));
        }
        std::unique_ptr<QWidget> window;
        data::PagedDataSet *list = nullptr;
        if (reservations) {
            // An empty condition lists every book reservation.
            auto *shown = new TFrmReservationList(BookKind(), {});
            list = &shown->AdoqDest;
            window.reset(shown);
        } else {
            auto *shown = new TFrmBookExceedList;
            list = &shown->AdoqDest;
            window.reset(shown);
        }
        // The unique_ptr owns the window, so deleting itself on close would free it twice.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        // Straight after show, reading is still under way with only some rows read, yet the
        // current row is already the first in order.
        QVERIFY(list->isReading());
        QVERIFY(list->rowsRead() < rows);
        QCOMPARE(list->value(QStringLiteral("Code")).toString(), QStringLiteral("L0259"));

        QSignalSpy finished(list, &data::DataSet::readFinished);
        // wait() returns false if readFinished does not arrive within its default timeout.
        QVERIFY(finished.wait());
        QCOMPARE(list->rowsRead(), rows);
        // Once all rows are read, the last row is the least overdue or newest, L0000.
        list->last();
        QCOMPARE(list->value(QStringLiteral("Code")).toString(), QStringLiteral("L0000"));
    }
};

// Generates main; each private slot runs as a test, with init before it and cleanup after.
QTEST_MAIN(TestLoanLists)
#include "test_loanlists.moc"
