/*
 * Checks the reader and item ranking windows for books and magazines, with the business date set
 * to 15 March 2026. Each case scripts the ranking condition dialog through the ScriptedPrompter
 * with Limits, which checks the preset period and limits and then types new ones. It then calls
 * AskCondition or clicks BtFind and reads the ranked rows back column by column as strings. The
 * cases cover which readers and items pass the loan and overdue limits, the counts and ranks
 * shown, the order kept when rows are read in parts, the footer count, the ranks after a title
 * sort and a cancelled dialog.
 */
#include "FrameFixture.h"
#include "LoanRows.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "circulation/RankingCondDialog.h"
#include "circulation/RankingWindow.h"
#include "zk/data/ZKColumns.h"
#include "zk/data/ZKDBGrid.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>

using Loan = LoanRows::Loan;

namespace {

// The business date. The ranking dialogs are expected to preset their period from 1 March to this
// day.
const QDate kToday(2026, 3, 15);

// Checks the preset period and limits, types the limits (empty stays empty) and confirms.
std::function<int(QDialog &)> Limits(const QString &loans, const QString &overdue, QStringList *problems)
{
    // Everything is captured by value, including the problems pointer. That pointer is
    // dereferenced without a check, so it must be given.
    return [=](QDialog &dialog) {
        auto &cond = dynamic_cast<TFrmRankingCond &>(dialog);
        cond.show();
        // EditQty2 is checked only when the form has it, so a form without it has only the loan
        // limit.
        if (cond.DateFrom->date() != QDate(2026, 3, 1) || cond.DateTo->date() != kToday
            || cond.EditQty1->text() != QStringLiteral("0")
            || (cond.EditQty2 && cond.EditQty2->text() != QStringLiteral("0")))
            *problems << QStringLiteral("presets");
        // Empty text is typed as empty rather than as 0, so the cases can show how a blank limit
        // is read.
        cond.EditQty1->setText(loans);
        if (cond.EditQty2)
            cond.EditQty2->setText(overdue);
        cond.BtConfirm->click();
        cond.hide();
        // The value returned is the dialog's result after the confirm click.
        return cond.result();
    };
}

} // namespace

class TestRankings : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    std::unique_ptr<ScriptedPrompter> m_prompter;

    const db::Connection &db() const { return m_library->db(); }
    LoanRows rows() const { return {db()}; }

    // A null value reads as an empty string, which is how readers and items without loans in the
    // period show in BorrowQty.
    static QStringList column(const TMDIBaseQuery &window, const QString &field)
    {
        QStringList values;
        const int f = window.ADOQueryBill.fieldIndex(field);
        for (int row = 0; row < window.ADOQueryBill.recordCount(); ++row)
            values << window.ADOQueryBill.valueAt(row, f).toString();
        return values;
    }

    static const circulation::RankingForm &formOf(bool readers, const ItemKind &kind)
    {
        return readers ? circulation::ReaderRankingForm(kind) : circulation::ItemRankingForm(kind);
    }

    // Answers the window's condition dialog with these limits: whether it
    // was confirmed with the period and limits preset as they should be.
    bool askLimits(TFrmQryRanking &window, const QString &loans, const QString &overdue)
    {
        QStringList problems;
        m_prompter->onNextDialog(Limits(loans, overdue, &problems));
        // Problems are only logged as warnings. They are also folded into the result, so a wrong
        // preset fails the caller's QVERIFY and leaves the reason in the log.
        const bool asked = window.AskCondition();
        if (!problems.isEmpty())
            qWarning("%s", qPrintable(problems.join(u'|')));
        return asked && problems.isEmpty();
    }

    // Readers: ANN made two loans this month (and a reservation), BOB one,
    // CAT none this month but holds the most items now; DAN made one loan
    // last month. Copies: C1 lent twice, C2 once, C3 reserved only.
    void addLoans(const ItemKind &kind)
    {
        // The third argument sets the kind's held and overdue counts: ANN holds 1, BOB holds 0
        // with 2 overdue, CAT holds 5, and DAN has none set.
        rows().reader(QStringLiteral("ANN"), {}, {{kind.readerHeldColumn, 1}});
        rows().reader(QStringLiteral("BOB"), {}, {{kind.readerHeldColumn, 0}, {kind.readerOverdueColumn, 2}});
        rows().reader(QStringLiteral("CAT"), {}, {{kind.readerHeldColumn, 5}});
        rows().reader(QStringLiteral("DAN"));
        for (const QString &code : {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")})
            rows().copy(kind, code);
        const QString lent = QStringLiteral("未还");
        const QString back = QStringLiteral("已还");
        // In the period 1 to 15 March, C1 counts 2 (ANN twice) and C2 counts 1 (BOB). DAN's C2
        // loan of 10 February and the two reservations of C3 are not counted.
        rows().loan(kind, {QStringLiteral("C1"), QStringLiteral("ANN"), back, QDate(2026, 3, 2), QDate(2026, 3, 4)});
        rows().loan(kind, {QStringLiteral("C1"), QStringLiteral("ANN"), lent, QDate(2026, 3, 9), QDate(2026, 4, 9)});
        rows().loan(kind, {QStringLiteral("C2"), QStringLiteral("BOB"), lent, QDate(2026, 3, 3), QDate(2026, 4, 3)});
        rows().loan(kind, {QStringLiteral("C3"), QStringLiteral("ANN"), QStringLiteral("预约"), QDate(2026, 3, 10)});
        rows().loan(kind, {QStringLiteral("C3"), QStringLiteral("CAT"), QStringLiteral("预约"), QDate(2026, 3, 11)});
        rows().loan(kind, {QStringLiteral("C2"), QStringLiteral("DAN"), back, QDate(2026, 2, 10), QDate(2026, 2, 20)});
    }

private Q_SLOTS:
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        CurrentSession().setBusinessDate(kToday);
    }
    void cleanup()
    {
        m_prompter.reset();
        m_library.reset();
    }

    void rankingsCountLoansInThePeriod_data()
    {
        QTest::addColumn<bool>("readers");
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<QString>("loans");
        QTest::addColumn<QString>("overdue");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("borrowQty");
        QTest::addColumn<QString>("limitLine");
        for (bool magazine : {false, true}) {
            const QString k = magazine ? QStringLiteral("magazine ") : QStringLiteral("book ");
            // Limit 0 keeps every reader. CAT has only a reservation and DAN only a February loan,
            // so their BorrowQty is empty rather than 0.
            QTest::newRow(qPrintable(k + QStringLiteral("readers, limit 0 lists readers without loans")))
                << true << magazine << QStringLiteral("0") << QStringLiteral("0")
                << QStringList{QStringLiteral("ANN"), QStringLiteral("BOB"), QStringLiteral("CAT"),
                       QStringLiteral("DAN")}
                << QStringList{QStringLiteral("2"), QStringLiteral("1"), QString(), QString()}
                << QStringLiteral("借阅本数>=0 逾期本数>=0");
            // An empty overdue limit shows as >=0 in the caption. ANN with 2 loans and BOB with 1
            // pass a loan limit of 1.
            QTest::newRow(qPrintable(k + QStringLiteral("readers, limit 1")))
                << true << magazine << QStringLiteral("1") << QString()
                << QStringList{QStringLiteral("ANN"), QStringLiteral("BOB")}
                << QStringList{QStringLiteral("2"), QStringLiteral("1")} << QStringLiteral("借阅本数>=1 逾期本数>=0");
            // The overdue limit of 1 keeps only BOB, who has 2 overdue. The empty loan limit shows
            // as >=0.
            QTest::newRow(qPrintable(k + QStringLiteral("readers, overdue limit")))
                << true << magazine << QString() << QStringLiteral("1") << QStringList{QStringLiteral("BOB")}
                << QStringList{QStringLiteral("1")} << QStringLiteral("借阅本数>=0 逾期本数>=1");
            // C3 was only reserved, so at limit 0 it is listed with an empty count.
            QTest::newRow(qPrintable(k + QStringLiteral("items, limit 0")))
                << false << magazine << QStringLiteral("0") << QString()
                << QStringList{QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")}
                << QStringList{QStringLiteral("2"), QStringLiteral("1"), QString()} << QStringLiteral("借阅次数>=0");
            QTest::newRow(qPrintable(k + QStringLiteral("items, limit 2")))
                << false << magazine << QStringLiteral("2") << QString() << QStringList{QStringLiteral("C1")}
                << QStringList{QStringLiteral("2")} << QStringLiteral("借阅次数>=2");
        }
    }
    void rankingsCountLoansInThePeriod()
    {
        QFETCH(bool, readers);
        QFETCH(bool, magazine);
        QFETCH(QString, loans);
        QFETCH(QString, overdue);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, borrowQty);
        QFETCH(QString, limitLine);
        const ItemKind &kind = magazine ? MagazineKind() : BookKind();
        addLoans(kind);
        TFrmQryRanking window(formOf(readers, kind));
        QVERIFY(askLimits(window, loans, overdue));
        QCOMPARE(column(window, QStringLiteral("Code")), codes);
        QCOMPARE(column(window, QStringLiteral("BorrowQty")), borrowQty);
        QStringList ranks;
        // Ranks are expected to run from 1 to n in the listed order.
        for (int i = 1; i <= codes.size(); ++i)
            ranks << QString::number(i);
        QCOMPARE(column(window, QStringLiteral("OrderId")), ranks);
        QCOMPARE(window.LbCaption1->text(), limitLine);
        QCOMPARE(window.PrintDateLine, QStringLiteral("借书日期: 从2026-03-01 到 2026-03-15"));
        // A reader ranking must carry the kind's held column among its fields.
        QVERIFY(window.ADOQueryBill.fieldIndex(kind.readerHeldColumn) >= 0 || !readers);
    }

    // A ranking longer than its first rows reads the rest of its keys in
    // parts (the items lent, ranked, then the rest by code): every row comes
    // once, in the order of the ranking's own statement, the rank following.
    void aLongRankingKeepsItsOrderPastTheFirstRows_data()
    {
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<int>("limit");
        QTest::newRow("books, limit 0") << false << 0;
        QTest::newRow("magazines, limit 0") << true << 0;
        QTest::newRow("books, limit 1") << false << 1;
    }
    void aLongRankingKeepsItsOrderPastTheFirstRows()
    {
        QFETCH(bool, magazine);
        QFETCH(int, limit);
        const ItemKind &kind = magazine ? MagazineKind() : BookKind();
        rows().reader(QStringLiteral("ANN"));
        // 150 items, codes written out of their order; two in three lent 1 to 3
        // times in the period, some items once more before it.
        QList<std::pair<int, QString>> expected; // loans in the period, code
        for (int i = 0; i < 150; ++i) {
            // 37 and 150 share no factor, so i*37 mod 150 gives each code from K000 to K149
            // exactly once, in a shuffled order. For example, i=1 gives K037 and i=2 gives K074.
            const QString code = QStringLiteral("K%1").arg((i * 37) % 150, 3, 10, QLatin1Char('0'));
            rows().copy(kind, code);
            // Items with i%3 equal to 1 get no loan. The others get 1 + i%4%3, so i=0 gives 1, i=2
            // gives 3 and i=5 gives 2. That makes 100 lent items and 50 unlent ones.
            const int loans = i % 3 != 1 ? 1 + i % 4 % 3 : 0;
            for (int n = 0; n < loans; ++n) {
                rows().loan(kind,
                    {code, QStringLiteral("ANN"), QStringLiteral("已还"), QDate(2026, 3, 1 + n),
                        QDate(2026, 3, 2 + n)});
            }
            // Every fifth item also has a February loan, before the period, which must not add to
            // its count.
            if (i % 5 == 0)
                rows().loan(kind, {code, QStringLiteral("ANN"), QStringLiteral("已还"), QDate(2026, 2, 1)});
            // The limit keeps items with at least that many loans, so at limit 0 the 50 unlent
            // items are listed too.
            if (loans >= limit)
                expected.append({loans, code});
        }
        // Most loans first, then codes in ascending order.
        std::sort(expected.begin(), expected.end(),
            [](const auto &a, const auto &b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
        QStringList codes;
        QStringList borrowQty;
        QStringList ranks;
        for (const auto &[loans, code] : expected) {
            codes << code;
            // Items without loans in the period show an empty BorrowQty.
            borrowQty << (loans > 0 ? QString::number(loans) : QString());
            ranks << QString::number(ranks.size() + 1);
        }
        // Guards that the case stays longer than 50 rows: it has 100 at limit 1 and all 150 at
        // limit 0.
        QVERIFY(codes.size() > 50);

        TFrmQryRanking window(circulation::ItemRankingForm(kind));
        QVERIFY(askLimits(window, QString::number(limit), {}));
        // The data set is still reading when the dialog returns. The full column comparisons below
        // still expect every row once and in order.
        QVERIFY(window.ADOQueryBill.isReading());
        QCOMPARE(column(window, QStringLiteral("Code")), codes);
        QCOMPARE(column(window, QStringLiteral("BorrowQty")), borrowQty);
        QCOMPARE(column(window, QStringLiteral("OrderId")), ranks);
    }

    // A ranking longer than its first rows shows the engine's count under
    // its grid: the count of the rows it lists, whatever the limits (a lower
    // limit of 0 lets readers and items without loans through; a reader's
    // overdue limit holds back the others).
    void aLongRankingsFooterCountsItsRows_data()
    {
        QTest::addColumn<bool>("readers");
        QTest::addColumn<QString>("loans");
        QTest::addColumn<QString>("overdue");
        QTest::addColumn<int>("count");
        // 120 readers and items; the even ones lent once in the period, every
        // one once before it and reserved in it; a reader's overdue items
        // its number modulo 3.
        QTest::newRow("readers, limits 0") << true << QStringLiteral("0") << QStringLiteral("0") << 120;
        // The overdue count i%3 is nonzero for 80 of the 120 readers.
        QTest::newRow("readers, overdue limit") << true << QStringLiteral("0") << QStringLiteral("1") << 80;
        // Only the 60 even-numbered readers made a loan in the period. February loans and March
        // reservations do not count.
        QTest::newRow("readers, loan limit") << true << QStringLiteral("1") << QStringLiteral("0") << 60;
        QTest::newRow("items, limit 0") << false << QStringLiteral("0") << QString() << 120;
        QTest::newRow("items, limit 1") << false << QStringLiteral("1") << QString() << 60;
    }
    void aLongRankingsFooterCountsItsRows()
    {
        QFETCH(bool, readers);
        QFETCH(QString, loans);
        QFETCH(QString, overdue);
        QFETCH(int, count);
        const ItemKind &kind = BookKind();
        // Reader i borrows item i, so the reader and item rankings see the same loan counts.
        for (int i = 0; i < 120; ++i) {
            const QString reader = QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString code = QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'));
            rows().reader(reader, {}, {{kind.readerOverdueColumn, i % 3}});
            rows().copy(kind, code);
            if (i % 2 == 0)
                rows().loan(kind, {code, reader, QStringLiteral("已还"), QDate(2026, 3, 2), QDate(2026, 3, 5)});
            rows().loan(kind, {code, reader, QStringLiteral("已还"), QDate(2026, 2, 2), QDate(2026, 2, 5)});
            rows().loan(kind, {code, reader, QStringLiteral("预约"), QDate(2026, 3, 10)});
        }
        TFrmQryRanking window(formOf(readers, kind));
        QVERIFY(askLimits(window, loans, overdue));
        QVERIFY(window.ADOQueryBill.isReading());
        // The footer count appears only after a delay, so the case waits for it to have text
        // before comparing.
        QTRY_VERIFY(!window.LbQty->text().isEmpty());
        QCOMPARE(window.LbQty->text(), QString::number(count));
        QCOMPARE(column(window, QStringLiteral("Code")).size(), count);
    }

    void rankFollowsTheShownOrderAfterATitleSort()
    {
        addLoans(BookKind());
        TFrmQryRanking window(circulation::ReaderRankingForm(BookKind()));
        QVERIFY(askLimits(window, QStringLiteral("0"), QStringLiteral("0")));
        window.show();
        // The picture's first row: the reader with the most loans, ranked 1.
        QCOMPARE(column(window, QStringLiteral("Code")).value(0), QStringLiteral("ANN"));
        QCOMPARE(column(window, QStringLiteral("BorrowQty")).value(0), QStringLiteral("2"));
        QCOMPARE(column(window, QStringLiteral("OrderId")).value(0), QStringLiteral("1"));
        SaveScreenshot(window, QStringLiteral("reader-ranking"));
        TZKColumn *held = ColumnByFieldName(*window.DBGridEh1, QStringLiteral("BookQty"));
        QVERIFY(held);
        // Sorting ascending by the held column puts BOB (0) first and CAT (5) last.
        Q_EMIT window.DBGridEh1->TitleClick(held);
        // Ascending by the items held now, ties in the order the readers were registered.
        QCOMPARE(column(window, QStringLiteral("Code")),
            (QStringList{QStringLiteral("BOB"), QStringLiteral("DAN"), QStringLiteral("ANN"), QStringLiteral("CAT")}));
        // Ranks are renumbered 1 to 4 in the shown order. ANN, ranked 1 by loans, now shows 3.
        QCOMPARE(column(window, QStringLiteral("OrderId")),
            (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    }

    void cancelledDialogOpensNoWindowAndKeepsTheRows()
    {
        addLoans(BookKind());
        TFrmQryRanking window(circulation::ItemRankingForm(BookKind()));
        // With nothing scripted, the dialog counts as cancelled: AskCondition returns false and
        // the data set stays inactive.
        QVERIFY(!window.AskCondition());
        QVERIFY(!window.ADOQueryBill.isActive());
        // The next dialog is confirmed with a loan limit of 1, which lists C1 with 2 loans and C2
        // with 1.
        QVERIFY(askLimits(window, QStringLiteral("1"), {}));
        window.show();
        window.BtFind->click(); // no dialog scripted: cancelled
        // The cancelled find keeps the rows and the caption from the limit of 1.
        QCOMPARE(column(window, QStringLiteral("Code")), (QStringList{QStringLiteral("C1"), QStringLiteral("C2")}));
        QCOMPARE(window.LbCaption1->text(), QStringLiteral("借阅次数>=1"));
    }
};

QTEST_MAIN(TestRankings)
#include "test_rankings.moc"
