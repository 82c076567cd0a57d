/*
 * Tests fine collection for books and magazines through the FineDesk rules object and the
 * TFrmReaderFine window. Each test opens a fresh library, seeds three readers and three copies of
 * each kind, and inserts returned loans with unpaid fines straight into the kind's loan table. The
 * desk is then driven in a fixed order: loadReader, chooseLoan with a row of the desk's own
 * unpaid-fines query, optionally setWaivedDays, and then collect with the card number in the
 * reader box. Results are checked against the loan row's IsPay and ExceedFund, the desk's running
 * total, and the texts the prompter received.
 */
#include "FailureInjection.h"
#include "FormInput.h"
#include "FrameFixture.h"
#include "KindRows.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "circulation/FineDesk.h"
#include "circulation/ReaderFineWindow.h"
#include "dataset/Money.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "frame/PickerOpeners.h"
#include "zk/data/ZKDBGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>

using circulation::FineDesk;

namespace {

// The fines' dates derive from this day: each fined loan is borrowed 40 days before it and
// returned the day before.
const QDate kBusinessDay(2024, 3, 15);
// The refusal expected whenever the desk gets as far as writing and the write changes nothing or
// fails.
const QString kSaveFailed = QStringLiteral("存盘失败！");

// Expected amounts are written as decimal text and converted the same way the code under test
// reads them, so "1.5" compares equal to a stored 1.5.
qint64 Money(const char *text)
{
    return money::fromVariant(QString::fromLatin1(text));
}

} // namespace

// Three readers of the two shipped categories, and the copies their fines
// are on.
class TestFines : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    // Created after the library in init and reset before it in cleanup, so each test starts with
    // no recorded texts.
    std::unique_ptr<ScriptedPrompter> m_prompter;

    const db::Connection &db() const { return m_library->db(); }

    void addReader(const QString &code, const QString &name, const QString &category)
    {
        // Department '三年级' is what the window later shows in EditDept; SortCode is the reader's
        // category.
        db().exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name, Sax, SortCode, TelDay, Department) "
                                 "VALUES (?, ?, '女', ?, '8765 4321', '三年级')"),
            {code, name, category});
    }
    void addCopy(const ItemKind &kind, const QString &code, const QString &name)
    {
        // Magazine copies get order year 2024 and period 3, which the window shows only for
        // magazines; the table is picked by isMagazine rather than by the kind's copy table.
        if (kind.isMagazine)
            db().exec(
                QStringLiteral("INSERT INTO Magzinfo (Code, Name, Orderyear, PeriodNo) VALUES (?, ?, '2024', '3')"),
                {code, name});
        else
            db().exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name) VALUES (?, ?)"), {code, name});
    }
    // A loan returned late with its fine still to pay.
    qint64 addFine(const ItemKind &kind, const QString &reader, const QString &copy, int days, const QString &fund)
    {
        // Every fine is a returned ('已还'), unpaid loan; the fine is passed as text and the new
        // row's Id is returned for later lookups.
        return db().insert(QStringLiteral("INSERT INTO %1 (Code, Rcode, State, BorrowDate, ReturnDate, ExceedDay, "
                                          "ExceedFund, IsPay) VALUES (?, ?, '已还', ?, ?, ?, ?, ?)")
                               .arg(kind.loanTable),
            {copy, reader, kBusinessDay.addDays(-40), kBusinessDay.addDays(-1), days, fund, false});
    }
    // IsPay and ExceedFund of a loan row.
    std::pair<bool, qint64> payment(const ItemKind &kind, qint64 loanId) const
    {
        QSqlQuery row
            = db().query(QStringLiteral("SELECT IsPay, ExceedFund FROM %1 WHERE Id = ?").arg(kind.loanTable), {loanId});
        // A missing row reads as unpaid with a fund of -1, which no expectation uses, so a
        // vanished row fails the comparison.
        if (!row.next())
            return {false, -1};
        return {row.value(0).toInt() != 0, money::fromVariant(row.value(1))};
    }
    // The row of the reader's unpaid fines list for the loan.
    Row listedFine(const FineDesk &desk, qint64 loanId) const
    {
        // Uses the desk's own SQL and binds, so a loan that is already paid or belongs to another
        // reader is not found and an empty Row comes back.
        QSqlQuery rows = db().query(desk.unpaidFinesSql(), desk.unpaidFinesBinds());
        while (rows.next()) {
            if (rows.value(QStringLiteral("Id")).toLongLong() != loanId)
                continue;
            Row row;
            for (const char *field : {"Id", "Code", "Name", "ExceedDay", "ExceedFund", "Orderyear", "PeriodNo"}) {
                const QString name = QString::fromLatin1(field);
                // Only columns present in the result are copied, so books skip Orderyear and
                // PeriodNo.
                if (rows.record().indexOf(name) >= 0)
                    row.insert(name, rows.value(name));
            }
            return row;
        }
        return {};
    }
    void setFinePerDay(const ItemKind &kind, const char *rate)
    {
        LibrarySettings settings = CurrentSession().settings();
        settings.fineEnabled = true;
        // The rate is written through the kind's member pointer into a copy of the settings, with
        // fines switched on, and the copy is then stored back.
        settings.*kind.finePerDay = Money(rate);
        CurrentSession().setSettings(settings);
    }

private Q_SLOTS:
    void init()
    {
        // The library must exist before the session's date is set and the rows are seeded.
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        CurrentSession().setBusinessDate(kBusinessDay);
        addReader(QStringLiteral("R1"), QStringLiteral("张三"), QStringLiteral("学生"));
        addReader(QStringLiteral("R2"), QStringLiteral("李四"), QStringLiteral("学生"));
        addReader(QStringLiteral("R3"), QStringLiteral("王五"), QStringLiteral("教师"));
        for (const ItemKind *kind : ItemKinds()) {
            addCopy(*kind, QStringLiteral("C1"), QStringLiteral("数据结构"));
            addCopy(*kind, QStringLiteral("C2"), QStringLiteral("操作系统"));
            addCopy(*kind, QStringLiteral("C3"), QStringLiteral("编译原理"));
        }
    }
    void cleanup()
    {
        m_prompter.reset();
        m_library.reset();
    }

    // The amount due is the fine recorded at return, whatever the rate per
    // day says now; the waiver is a share of it by days.
    void collectsTheRecordedFineLessTheWaiver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("fund");
        // The desk's rate, waiver and amount collected come from the recorded fine and days, never
        // from this setting; the rows that change it prove that.
        QTest::addColumn<QString>("rateNow"); // the setting at collection
        QTest::addColumn<int>("waived"); // typed
        // kept is what setWaivedDays returns: the typed days clamped to the range zero to the
        // overdue days.
        QTest::addColumn<int>("kept");
        // Shown rate is the recorded fine over the recorded days: 2 / 4 = 0.5, and 2.3331 / 7 =
        // 0.3333.
        QTest::addColumn<QString>("rate"); // shown
        QTest::addColumn<QString>("waiver");
        QTest::addColumn<QString>("collected");
        for (const char *kind : {"book", "magazine"}) {
            const auto row
                = [kind](const char *name) -> QTestData & { return QTest::addRow("%s, %s", kind, name) << kind; };
            row("4 days at 0.5, 1 waived") << 4 << "2"
                                           << "0.5" << 1 << 1 << "0.5"
                                           << "0.5"
                                           << "1.5";
            row("rate since set to 0") << 4 << "2"
                                       << "0" << 0 << 0 << "0.5"
                                       << "0"
                                       << "2";
            row("rate since raised") << 4 << "2"
                                     << "3" << 1 << 1 << "0.5"
                                     << "0.5"
                                     << "1.5";
            // The waiver is rate times kept days, 0.3333 × 2 = 0.6666, and the amount collected is
            // the fine less the waiver, 2.3331 − 0.6666 = 1.6665.
            row("7 days at 0.3333, 2 waived") << 7 << "2.3331"
                                              << "0.3333" << 2 << 2 << "0.3333"
                                              << "0.6666"
                                              << "1.6665";
            row("every day waived") << 4 << "2"
                                    << "0.5" << 4 << 4 << "0.5"
                                    << "2"
                                    << "0";
            // Nine days typed are clamped to the four overdue, so the whole fine of 2 is waived
            // and nothing is collected.
            row("more days waived than overdue") << 4 << "2"
                                                 << "0.5" << 9 << 4 << "0.5"
                                                 << "2"
                                                 << "0";
            row("negative days waived") << 4 << "2"
                                        << "0.5" << -2 << 0 << "0.5"
                                        << "0"
                                        << "2";
            // With no overdue days the rate shows 0, no day can be waived, and the recorded fine
            // of 1 is collected whole.
            row("no overdue days recorded") << 0 << "1"
                                            << "0.5" << 3 << 0 << "0"
                                            << "0"
                                            << "1";
        }
    }
    void collectsTheRecordedFineLessTheWaiver()
    {
        QFETCH(QString, kind);
        QFETCH(int, days);
        QFETCH(QString, fund);
        QFETCH(QString, rateNow);
        QFETCH(int, waived);
        QFETCH(int, kept);
        QFETCH(QString, rate);
        QFETCH(QString, waiver);
        QFETCH(QString, collected);
        const ItemKind &itemKind = KindNamed(kind);
        const qint64 loan = addFine(itemKind, QStringLiteral("R1"), QStringLiteral("C1"), days, fund);
        setFinePerDay(itemKind, qPrintable(rateNow));

        FineDesk desk(CurrentSession(), itemKind);
        // The card number is loaded in lower case and still finds R1; collect is then given R1.
        QVERIFY(desk.loadReader(QStringLiteral("r1")));
        desk.chooseLoan(listedFine(desk, loan));
        QVERIFY(desk.chosen());
        QCOMPARE(desk.chosen()->overdueDays, days);
        QCOMPARE(desk.chosen()->due, money::fromVariant(fund));
        QCOMPARE(desk.setWaivedDays(waived), kept);
        QCOMPARE(money::toText(desk.rate()), rate);
        QCOMPARE(money::toText(desk.waiver()), waiver);
        QCOMPARE(money::toText(desk.collectable()), collected);

        // On success ExceedFund is overwritten with the amount actually collected, the total
        // starts at that amount, and the chosen loan is cleared.
        QVERIFY(desk.collect(QStringLiteral("R1")));
        QCOMPARE(payment(itemKind, loan), std::make_pair(true, money::fromVariant(collected)));
        QCOMPARE(desk.total(), std::optional<qint64>(money::fromVariant(collected)));
        QVERIFY(!desk.chosen());
    }

    // Paying every fine clears what blocks the reader's borrowing; the total
    // adds up and starts afresh with the next reader.
    void paymentUnblocksTheReader_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("book") << "book";
        QTest::newRow("magazine") << "magazine";
    }
    void paymentUnblocksTheReader()
    {
        QFETCH(QString, kind);
        const ItemKind &itemKind = KindNamed(kind);
        const ItemKind &otherKind = itemKind.isMagazine ? BookKind() : MagazineKind();
        // Two of R1's fines of this kind are collected; R2's fine and R1's fine of the other kind
        // must stay unpaid.
        const qint64 first = addFine(itemKind, QStringLiteral("R1"), QStringLiteral("C1"), 4, QStringLiteral("2"));
        const qint64 second = addFine(itemKind, QStringLiteral("R1"), QStringLiteral("C2"), 1, QStringLiteral("0.5"));
        const qint64 others = addFine(itemKind, QStringLiteral("R2"), QStringLiteral("C3"), 2, QStringLiteral("1"));
        const qint64 otherKinds
            = addFine(otherKind, QStringLiteral("R1"), QStringLiteral("C3"), 2, QStringLiteral("1"));
        // What stops a reader from borrowing: a returned loan with an unpaid fine.
        const QString blocking = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Rcode = ? AND State = '已还' "
                                                "AND IsPay = ? AND ExceedFund > 0")
                                     .arg(itemKind.loanView);

        FineDesk desk(CurrentSession(), itemKind);
        QVERIFY(desk.loadReader(QStringLiteral("R1")));
        QCOMPARE(Count(db(), blocking, {QStringLiteral("R1"), false}), 2);
        for (const qint64 loan : {first, second}) {
            desk.chooseLoan(listedFine(desk, loan));
            QVERIFY(desk.collect(QStringLiteral("R1")));
        }
        // The total adds up across collections for the same reader: 2 + 0.5.
        QCOMPARE(desk.total(), std::optional<qint64>(Money("2.5")));
        QCOMPARE(Count(db(), blocking, {QStringLiteral("R1"), false}), 0);
        QVERIFY(listedFine(desk, first).isEmpty());
        QCOMPARE(payment(itemKind, others), std::make_pair(false, Money("1")));
        QCOMPARE(payment(otherKind, otherKinds), std::make_pair(false, Money("1")));

        QVERIFY(desk.loadReader(QStringLiteral("R2")));
        // Loading another reader starts the total afresh, with no value at all rather than zero.
        QVERIFY(!desk.total());
    }

    // Only the loaded reader's chosen loan is ever written, and only when
    // exactly that row changes; otherwise nothing is written and the chosen
    // loan stays for another try.
    void collectionWritesOnlyTheChosenLoan_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("refusal");
        for (const char *kind : {"book", "magazine"}) {
            const auto row = [kind](const char *scene) -> QTestData & {
                return QTest::addRow("%s, %s", kind, scene) << kind << scene;
            };
            // Loading R2 drops the chosen loan, so the refusal is about the missing barcode rather
            // than the card number.
            row("another reader loaded before collecting") << QStringLiteral("书籍编码必须填写！");
            row("reader box names another reader") << QStringLiteral("会员卡号必须填写！");
            row("reader box empty") << QStringLiteral("会员卡号必须填写！");
            row("no reader loaded") << QStringLiteral("会员卡号必须填写！");
            // These three scenes reach the write, which matches no row or is refused, and they get
            // the generic save failure.
            row("loan of another reader") << kSaveFailed;
            row("paid meanwhile at another desk") << kSaveFailed;
            row("write refused by the engine") << kSaveFailed;
            // The failed load leaves R1 and the chosen loan in place, so collecting for R1
            // succeeds and no refusal text comes back.
            row("unknown card number keeps the reader") << QString();
        }
    }
    void collectionWritesOnlyTheChosenLoan()
    {
        QFETCH(QString, kind);
        QFETCH(QString, scene);
        QFETCH(QString, refusal);
        const ItemKind &itemKind = KindNamed(kind);
        const qint64 mine = addFine(itemKind, QStringLiteral("R1"), QStringLiteral("C1"), 4, QStringLiteral("2"));
        const qint64 theirs = addFine(itemKind, QStringLiteral("R2"), QStringLiteral("C2"), 4, QStringLiteral("2"));

        FineDesk desk(CurrentSession(), itemKind);
        QString box = QStringLiteral("R1");
        if (scene != u"no reader loaded") {
            QVERIFY(desk.loadReader(box));
            desk.chooseLoan(listedFine(desk, mine));
            // Waiving one of the four days at 0.5 leaves 1.5, the figure the success and retry
            // checks expect.
            desk.setWaivedDays(1);
        }
        if (scene == u"another reader loaded before collecting") {
            QVERIFY(desk.loadReader(QStringLiteral("R2")));
            box = QStringLiteral("R2");
            QVERIFY(!desk.chosen());
        } else if (scene == u"reader box names another reader") {
            box = QStringLiteral("R2");
        } else if (scene == u"reader box empty") {
            box.clear();
        } else if (scene == u"loan of another reader") {
            FineDesk other(CurrentSession(), itemKind);
            QVERIFY(other.loadReader(QStringLiteral("R2")));
            // The chosen row comes from another desk's list, so this desk tries to write R2's loan
            // under R1's card.
            desk.chooseLoan(listedFine(other, theirs));
        } else if (scene == u"paid meanwhile at another desk") {
            // Marked paid with the fund unchanged, so the desk's write no longer matches; the
            // check at 809 skips this row because it is paid.
            db().exec(QStringLiteral("UPDATE %1 SET IsPay = ?, ExceedFund = 2 WHERE Id = ?").arg(itemKind.loanTable),
                {true, mine});
        } else if (scene == u"write refused by the engine") {
            // The engine rejects every update of the loan table from here on.
            RefuseWrites(db(), itemKind.loanTable, QStringLiteral("UPDATE"));
        } else if (scene == u"unknown card number keeps the reader") {
            QCOMPARE(desk.loadReader(QStringLiteral("R9")).text(), QStringLiteral("没有此读者,请重新输入!"));
            QCOMPARE(desk.readerCode(), QStringLiteral("R1"));
            QVERIFY(desk.chosen());
        }

        const RuleResult result = desk.collect(box);
        QCOMPARE(result.text(), refusal);
        if (!refusal.isEmpty()) {
            // No refusal adds to the total, and R2's fine is never touched in any scene.
            QVERIFY(!desk.total());
            if (scene != u"paid meanwhile at another desk")
                QCOMPARE(payment(itemKind, mine), std::make_pair(false, Money("2")));
            QCOMPARE(payment(itemKind, theirs), std::make_pair(false, Money("2")));
        } else {
            QCOMPARE(payment(itemKind, mine), std::make_pair(true, Money("1.5")));
        }
        // After a failed write the chosen loan and its waiver stay for another try, still
        // collecting 1.5; the other reader's loan is left out because a different row was chosen.
        if (refusal == kSaveFailed && scene != u"loan of another reader")
            QCOMPARE(money::toText(desk.collectable()), QStringLiteral("1.5"));
    }

    // The window: load by card number, choose by double-click, waive, collect.
    void windowCollectsAFine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("book") << "book";
        QTest::newRow("magazine") << "magazine";
    }
    void windowCollectsAFine()
    {
        QFETCH(QString, kind);
        const ItemKind &itemKind = KindNamed(kind);
        addFine(itemKind, QStringLiteral("R1"), QStringLiteral("C1"), 4, QStringLiteral("2"));
        addFine(itemKind, QStringLiteral("R1"), QStringLiteral("C2"), 3, QStringLiteral("1.5"));
        // The rate has changed since the returns; the window still asks the recorded fine.
        setFinePerDay(itemKind, "0.1");

        TFrmReaderFine window(itemKind);
        window.show();
        // The window's object name follows the kind, so each kind has its own form name.
        QCOMPARE(window.objectName(), itemKind.fineForm);
        Type(window.EditCode, QStringLiteral("R1"));
        QTest::keyClick(window.EditCode, Qt::Key_Return);
        QCOMPARE(window.EditName->text(), QStringLiteral("张三"));
        QCOMPARE(window.EditDept->text(), QStringLiteral("三年级"));
        QCOMPARE(window.ADOQuery1.recordCount(), 2);
        // The total box stays empty until something is collected.
        QVERIFY(window.EditTotal->text().isEmpty());

        // A waiver typed for one loan goes when another loan is chosen.
        window.ADOQuery1.first();
        // A double-click chooses the grid's current row; after first() the test expects the loan
        // of C1.
        window.DBGridEh1DblClick();
        Type(window.EditMinDay, QStringLiteral("2"));
        QTest::keyClick(window.EditMinDay, Qt::Key_Return);
        window.ADOQuery1.first();
        window.DBGridEh1DblClick();
        QVERIFY(window.EditMinDay->text().isEmpty());
        QVERIFY(window.EditMinFund->text().isEmpty());
        QCOMPARE(window.EditBCode->text(), QStringLiteral("C1"));
        QCOMPARE(window.EditExceedDay->text(), QStringLiteral("4"));
        // The price shown is 2 over 4 days, not the 0.1 set above.
        QCOMPARE(window.Editprice->text(), QStringLiteral("0.5"));
        QCOMPARE(window.EditExceedFund->text(), QStringLiteral("2"));
        QCOMPARE(window.EditRealFund->text(), QStringLiteral("2"));
        if (itemKind.isMagazine) {
            QCOMPARE(window.EditOrderyear->text(), QStringLiteral("2024"));
            QCOMPARE(window.EditPeriodNo->text(), QStringLiteral("3"));
        } else {
            QVERIFY(!window.EditOrderyear);
        }

        Type(window.EditMinDay, QStringLiteral("7"));
        QTest::keyClick(window.EditMinDay, Qt::Key_Return);
        // A waiver longer than the overdue days is clamped back to 4 in the box.
        QCOMPARE(window.EditMinDay->text(), QStringLiteral("4"));
        Type(window.EditMinDay, QStringLiteral("1"));
        QTest::keyClick(window.EditMinDay, Qt::Key_Return);
        QCOMPARE(window.EditMinFund->text(), QStringLiteral("0.5"));
        QCOMPARE(window.EditRealFund->text(), QStringLiteral("1.5"));
        SaveScreenshot(window, QStringLiteral("fine-window-%1").arg(kind));

        // Saving reports success, adds 1.5 to the total, drops the paid loan from the list and
        // empties the loan's fields.
        window.BtSave->click();
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("罚款成功!")});
        QCOMPARE(window.EditTotal->text(), QStringLiteral("1.5"));
        QCOMPARE(window.ADOQuery1.recordCount(), 1);
        QVERIFY(window.EditBCode->text().isEmpty());
        QVERIFY(window.EditRealFund->text().isEmpty());

        window.ADOQuery1.first();
        window.DBGridEh1DblClick();
        window.BtSave->click();
        // The second loan is collected whole at 1.5 with no waiver, so the total reaches 3 and the
        // list is empty.
        QCOMPARE(window.EditTotal->text(), QStringLiteral("3"));
        QCOMPARE(window.ADOQuery1.recordCount(), 0);

        // Another card number typed and not entered is loaded before anything is collected.
        Type(window.EditCode, QStringLiteral("R2"));
        // Cleared so that only the message from this save is compared.
        m_prompter->clear();
        window.BtSave->click();
        QCOMPARE(window.EditName->text(), QStringLiteral("李四"));
        QVERIFY(window.EditTotal->text().isEmpty());
        // Loading R2 cleared the chosen loan and the total, so the save stops at the missing
        // barcode.
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("书籍编码必须填写！")});

        // An unknown card number: message, box emptied.
        m_prompter->clear();
        Type(window.EditCode, QStringLiteral("nobody"));
        QTest::keyClick(window.EditCode, Qt::Key_Return);
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("没有此读者,请重新输入!")});
        // The unknown number is reported once and the box is emptied for retyping.
        QVERIFY(window.EditCode->text().isEmpty());
    }

    void readerPickerLoadsThePickedReader()
    {
        addFine(BookKind(), QStringLiteral("R3"), QStringLiteral("C1"), 4, QStringLiteral("2"));
        // F5 in the card box opens the reader picker; this stub always picks R3 and is reset right
        // after so it cannot leak into later tests.
        Pickers().pickReader = [](QWidget *, const QString &) {
            return PickedItem{QStringLiteral("R3"), QStringLiteral("王五"), {}};
        };
        TFrmReaderFine window(BookKind());
        window.show();
        QTest::keyClick(window.EditCode, Qt::Key_F5);
        Pickers().pickReader = nullptr;
        QCOMPARE(window.EditCode->text(), QStringLiteral("R3"));
        // The category comes from R3's own row, not from the picker's result, and loading it shows
        // no message.
        QCOMPARE(window.EditSortcode->text(), QStringLiteral("教师"));
        QCOMPARE(window.ADOQuery1.recordCount(), 1);
        QVERIFY(m_prompter->texts().isEmpty());
    }
};

// QTEST_MAIN runs every private slot in turn, calling init before each test and cleanup after it.
QTEST_MAIN(TestFines)
#include "test_fines.moc"
