/*
 * Drives LendingDesk through its borrow, return and renew flows for both item kinds, books and
 * magazines, and checks the bill it builds, the refusals it returns and the rows it writes on
 * save. Every test starts from a fresh library: buildFixture seeds categories, readers and copies,
 * and addLoan adds loan rows together with the counters the desk would keep. Tests then load a
 * reader or scan codes, and ScriptedDesk answers the desk's questions and pickers from queues.
 * Table cases run once per kind through ForBothKinds, and renew cases cover books only. Save tests
 * compare table dumps to show that a failing or stale save changes nothing.
 */
#include "FailureInjection.h"
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "circulation/LendingDesk.h"
#include "dataset/Money.h"
#include "db/Connection.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "frame/Session.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <atomic>
#include <deque>

using namespace circulation;

namespace {

// Business date set in init for every test. Due and borrow dates below count in days from it, so
// D.addDays(-1) is one day overdue and D itself is due today.
const QDate D(2024, 3, 15);

// Answers of the operator for the entries, and what was asked.
struct ScriptedDesk {
    // Queued answers to the reserve question, taken front first; an empty queue answers no.
    std::deque<bool> reserve;
    // Queued answers to the re-borrow question, with the same empty-queue rule.
    std::deque<bool> reborrow;
    // Copy codes returned by either picker in order. An empty queue yields an empty code, which
    // the tests treat as the picker being closed.
    std::deque<QString> picks;
    // Every question text and every picker call, prefixed with "pick ", in the order the desk made
    // them; tests compare it to an expected list.
    QStringList asked;

    // Builds DeskDialogs whose four callbacks capture this object, so the ScriptedDesk must
    // outlive every desk call that receives them. Both pickers draw from the one picks queue.
    DeskDialogs dialogs()
    {
        DeskDialogs d;
        d.askReserve = [this](const QString &text) { return take(reserve, text); };
        d.askReborrow = [this](const QString &text) { return take(reborrow, text); };
        d.pickCopy = [this](const QString &typed) { return pick(typed); };
        d.pickLentCopy = [this](const QString &typed) { return pick(typed); };
        return d;
    }
    // Records the question, then consumes one answer if any is left. With reserve = {true}, the
    // first call returns true and a second call returns false.
    bool take(std::deque<bool> &answers, const QString &text)
    {
        asked << text;
        const bool answer = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
    // Records the typed text even when no code is queued, so tests can see that the picker was
    // opened.
    QString pick(const QString &typed)
    {
        asked << QStringLiteral("pick ") + typed;
        QString code;
        if (!picks.empty()) {
            code = picks.front();
            picks.pop_front();
        }
        return code;
    }
};

// Maps a test row's magazine flag to a kind: false gives books, true gives magazines. Tests pass
// !magazine to reach the other kind.
const ItemKind &KindOf(bool magazine)
{
    return magazine ? MagazineKind() : BookKind();
}

// Every case of a table runs for books and for magazines.
template <class Fill> void ForBothKinds(const char *name, Fill fill)
{
    // Puts the magazine flag first in each row, so every _data function using this must declare
    // the bool magazine column first. A case named "return" yields the rows "book: return" and
    // "magazine: return".
    for (bool magazine : {false, true}) {
        const QByteArray row = QByteArray(magazine ? "magazine: " : "book: ") + name;
        fill(QTest::newRow(row.constData()) << magazine);
    }
}

} // namespace

// init gives each test slot a new OpenLibrary and ScriptedPrompter and resets the session's date,
// operator and settings, so loans and settings from one test do not carry into the next.
class TestLendingDesk : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    std::unique_ptr<ScriptedPrompter> m_prompter;

    const db::Connection &db() const { return m_library->db(); }
    // Runs a query and reads its result as an int through the fixture's Count helper; used both
    // for COUNT(*) and for reading one counter column.
    int count(const QString &sql, const QVariantList &binds = {}) const { return Count(db(), sql, binds); }

    // Writes back a copy of the session settings with fines switched on or off and one per-day
    // rate for both books and magazines, parsed from text by money::fromVariant.
    void setFines(bool enabled, const QString &perDay)
    {
        LibrarySettings settings = CurrentSession().settings();
        settings.fineEnabled = enabled;
        settings.bookFinePerDay = settings.magzFinePerDay = money::fromVariant(perDay);
        CurrentSession().setSettings(settings);
    }
    // Toggles whether the desk asks before lending a copy the reader has borrowed before; init
    // turns it on.
    void setReborrowWarning(bool on)
    {
        LibrarySettings settings = CurrentSession().settings();
        settings.reborrowWarning = on;
        CurrentSession().setSettings(settings);
    }

    // Three readers (R2 stopped), two categories, six copies of each kind:
    // C5 restricted, C6 written off, C3 and C4 share one ISBN.
    void buildFixture()
    {
        // Student category: two items, two renewals, 30 days and restricted for books, and two
        // items, 10 days and restricted for magazines through the columns ending in 1. Teacher
        // category: five items, no renewals, 60 and 20 days, unrestricted. limitsOfEachKind checks
        // that each kind reads its own columns.
        db().exec(QStringLiteral("DELETE FROM ReaderType"));
        db().exec(
            QStringLiteral("INSERT INTO ReaderType (Code, CeQty, RenewTime, LimitDay, IsLimit, CeQty1, LimitDay1, "
                           "IsLimit1) VALUES ('学生', 2, 2, 30, 1, 2, 10, 1), ('教师', 5, 0, 60, 0, 5, 20, 0)"));
        // R1 is a student with a deposit, R2 is a stopped teacher, and R3 is an active teacher.
        db().exec(QStringLiteral(
            "INSERT INTO Readerinfo (Code, Name, SortCode, Isstop, DepoSum) VALUES "
            "('R1', '张三', '学生', 0, 50), ('R2', '李四', '教师', 1, 0), ('R3', '王五', '教师', 0, 0)"));
        // Each kind gets the same six codes in its own copy table, so a code such as C1 names one
        // book and also one magazine.
        for (const ItemKind *kind : ItemKinds()) {
            const QString sql = QStringLiteral("INSERT INTO %1 (Code, Name, BookIsbn, IsLimit, IsOut, Times) "
                                               "VALUES (?, ?, ?, ?, ?, 0)")
                                    .arg(kind->copyTable);
            db().exec(sql, {"C1", "书一", "111", "", ""});
            db().exec(sql, {"C2", "书二", "222", "", ""});
            // C3 and C4 share one ISBN, written with and without hyphens; tests expect either
            // spelling to bring both copies to the picker.
            db().exec(sql, {"C3", "书三", "9787111075752", "", ""});
            db().exec(sql, {"C4", "书三", "978-7-111-07575-2", "", ""});
            // C5 carries the restriction mark in IsLimit, and C6 carries the written-off mark in
            // IsOut.
            db().exec(sql, {"C5", "书五", "555", "限制", ""});
            db().exec(sql, {"C6", "书六", "666", "", "报废"});
        }
    }
    // A loan row written as the desk writes it, and the reader's and copy's
    // counters that go with an open one.
    void addLoan(const ItemKind &kind, const QString &copy, const QString &reader, const QString &state,
        const QDate &borrowed, const QDate &due, int renewTimes = 0, const QString &fund = QStringLiteral("0"),
        bool paid = false)
    {
        // Only kinds that are renewed have a RenewTimes column, so the column list and the number
        // of binds follow isRenewed.
        const QString sql = kind.isRenewed()
            ? QStringLiteral(
                "INSERT INTO %1 (Code, Rcode, State, BorrowDate, ReturnDate, ExceedFund, IsPay, RenewTimes) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            : QStringLiteral("INSERT INTO %1 (Code, Rcode, State, BorrowDate, ReturnDate, ExceedFund, IsPay) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)");
        // An invalid due date is stored as NULL, as reservation rows have none; paid is stored as
        // 0 or 1.
        QVariantList binds{copy, reader, state, borrowed, due.isValid() ? QVariant(due) : QVariant(), fund, int(paid)};
        if (kind.isRenewed())
            binds << renewTimes;
        db().exec(sql.arg(kind.loanTable), binds);
        // Only an open loan marks the copy as lent to a placeholder borrower and adds one to the
        // reader's held counter for this kind. Reserved and returned rows leave both alone.
        if (state == billstate::Open) {
            db().exec(
                QStringLiteral("UPDATE %1 SET IsOut = '外借', Borrowman = 'x' WHERE Code = ?").arg(kind.copyTable),
                {copy});
            db().exec(QStringLiteral("UPDATE Readerinfo SET %1 = %1 + 1 WHERE Code = ?").arg(kind.readerHeldColumn),
                {reader});
        }
    }
    // Returns the bill even when the reader is refused, with only a warning, so a refusal shows up
    // later as an empty bill rather than stopping the test here.
    LendingBill loaded(const LendingDesk &desk, DeskMode mode, const QString &reader)
    {
        LendingBill bill;
        bill.mode = mode;
        const RuleResult result = desk.loadReader(bill, reader);
        if (!result.ok())
            qWarning("reader %s refused: %s", qPrintable(reader), qPrintable(result.text()));
        return bill;
    }
    // Everything the desk may write, as text.
    QString tables(const ItemKind &kind) const
    {
        // Dumps the loan table, the copy columns the desk writes and all of Readerinfo as
        // pipe-joined lines in Id order. Two equal dumps show that nothing the desk writes has
        // changed.
        QStringList out;
        for (const QString &sql : {QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(kind.loanTable),
                 QStringLiteral("SELECT Code, IsOut, Times, Borrowman, BorrowDate FROM %1 ORDER BY Id")
                     .arg(kind.copyTable),
                 QStringLiteral("SELECT * FROM Readerinfo ORDER BY Id")}) {
            QSqlQuery rows = db().query(sql);
            while (rows.next()) {
                QStringList values;
                for (int i = 0; i < rows.record().count(); ++i)
                    values << rows.value(i).toString();
                out << values.join(u'|');
            }
        }
        return out.join(u'\n');
    }
    // Reads one per-kind counter column of a reader, R1 unless another is named.
    int readerCounter(const QString &column, const QString &reader = QStringLiteral("R1")) const
    {
        return count(QStringLiteral("SELECT %1 FROM Readerinfo WHERE Code = ?").arg(column), {reader});
    }

private Q_SLOTS:
    // Fresh library, business date D, an operator whose second field is the name save is expected
    // to store in Operator, fines off at zero and the re-borrow warning on.
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        CurrentSession().setBusinessDate(D);
        CurrentSession().setOperator({QStringLiteral("op"), QStringLiteral("管理员"), QString()});
        setFines(false, QStringLiteral("0"));
        setReborrowWarning(true);
        buildFixture();
    }
    // Drops the prompter before the library, the reverse of the order in which init creates them.
    void cleanup()
    {
        m_prompter.reset();
        m_library.reset();
    }

    // sortByState must put marked rows before open loans, in the order reserved, renewed, new
    // loan, new return, and keep rows of equal state in insertion order. Each code is the state
    // text plus its index at insertion, so the open rows 0 and 3 end last as 0 then 3.
    void stateRankPutsMarkedRowsFirst()
    {
        LendingBill bill;
        for (const QString &state : {billstate::Open, billstate::NewLoan, billstate::Reserved, billstate::Open,
                 billstate::Renewed, billstate::NewReturn}) {
            BillLine line;
            line.state = state;
            line.code = state + QString::number(bill.lines.size());
            bill.lines << line;
        }
        bill.sortByState();
        QStringList codes;
        for (const BillLine &line : bill.lines)
            codes << line.code;
        QCOMPARE(codes, QStringList({"预约2", "续借4", "新借1", "新还5", "未还0", "未还3"}));
    }

    // A refusal of "-" means the load must succeed. An empty refusal means the load must fail with
    // empty text, as for an unknown card.
    void readerChecks_data()
    {
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("refusal"); // "-" for none; %1 is the kind's word
        const int borrow = int(DeskMode::Borrow), ret = int(DeskMode::Return), renew = int(DeskMode::Renew);
        // Adds the case once per kind through ForBothKinds.
        auto add = [](const char *name, QString reader, int mode, QString setup, QString refusal) {
            ForBothKinds(name, [&](QTestData &row) { row << reader << mode << setup << refusal; });
        };
        add("unknown card", "NOBODY", borrow, "", "");
        add("stopped reader lends", "R2", borrow, "", "此读者已经被停用!");
        add("stopped reader returns", "R2", ret, "", "-");
        add("due today is not overdue", "R1", borrow, "due today", "-");
        // Both overdue loans go into one refusal, C1 before C2, after the kind's word.
        add("two overdue items in one message", "R1", borrow, "two overdue", "%1C1书一,C2书二逾期未还，不能再借!");
        add("overdue does not stop a return", "R1", ret, "two overdue", "-");
        // Fines are off from init, yet an unpaid fine still refuses lending.
        add("unpaid fine with fines off", "R1", borrow, "fine", "%1罚款金额1.5未缴清，请先缴纳罚款!");
        add("paid fine", "R1", borrow, "paid fine", "-");
        add("fine of the other kind", "R1", borrow, "other fine", "-");
        add("missing category lends", "R1", borrow, "no category", "无此类别!");
        add("missing category returns", "R1", ret, "no category", "-");
        // Renew rows exist only for books, since magazines are not renewed.
        QTest::newRow("book: stopped reader renews")
            << false << QString("R2") << renew << QString("") << QString("此读者已经被停用!");
        QTest::newRow("book: missing category renews")
            << false << QString("R1") << renew << QString("no category") << QString("无此类别!");
    }
    void readerChecks()
    {
        QFETCH(bool, magazine);
        QFETCH(QString, reader);
        QFETCH(int, mode);
        QFETCH(QString, setup);
        QFETCH(QString, refusal);
        const ItemKind &kind = KindOf(magazine);
        const ItemKind &other = KindOf(!magazine);
        // A loan due on the business date itself is not overdue.
        if (setup == "due today")
            addLoan(kind, "C1", "R1", billstate::Open, D.addDays(-30), D);
        if (setup == "two overdue") {
            addLoan(kind, "C1", "R1", billstate::Open, D.addDays(-30), D.addDays(-1));
            addLoan(kind, "C2", "R1", billstate::Open, D.addDays(-40), D.addDays(-10));
        }
        // A returned loan with 1.5 unpaid gives the unpaid-fine refusal; the paid variant stores
        // IsPay as 1 and must pass.
        if (setup == "fine")
            addLoan(kind, "C1", "R1", billstate::Returned, D.addDays(-30), D.addDays(-2), 0, "1.5");
        if (setup == "paid fine")
            addLoan(kind, "C1", "R1", billstate::Returned, D.addDays(-30), D.addDays(-2), 0, "1.5", true);
        // The unpaid fine sits on the other kind's loan table, so it must not count against this
        // kind.
        if (setup == "other fine")
            addLoan(other, "C1", "R1", billstate::Returned, D.addDays(-30), D.addDays(-2), 0, "1.5");
        // Points R1 at a category that ReaderType does not have.
        if (setup == "no category")
            db().exec(QStringLiteral("UPDATE Readerinfo SET SortCode = '无' WHERE Code = 'R1'"));

        LendingDesk desk(CurrentSession(), kind);
        LendingBill bill;
        bill.mode = DeskMode(mode);
        // A reader loaded before leaves nothing behind.
        QVERIFY(desk.loadReader(bill, "R3").ok());
        const RuleResult result = desk.loadReader(bill, reader);
        if (refusal == "-") {
            QVERIFY2(result.ok(), qPrintable(result.text()));
            QCOMPARE(bill.reader.code, reader);
            return;
        }
        QCOMPARE(result.ok(), false);
        // %1 in the expected text takes kind.word, the desk's word for the kind.
        QCOMPARE(result.text(), refusal.contains("%1") ? refusal.arg(kind.word) : refusal);
        // A refusal must clear everything the earlier R3 load filled in: the reader, the lines,
        // the limits, the photo and the deposit.
        QVERIFY(!bill.hasReader());
        QVERIFY(bill.lines.isEmpty());
        QCOMPARE(bill.limits.maxItems, 0);
        QVERIFY(bill.reader.photo.isEmpty());
        QVERIFY(!bill.reader.deposit.isValid());
    }

    void limitsOfEachKind_data()
    {
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("maxItems");
        QTest::addColumn<int>("loanDays");
        QTest::addColumn<bool>("restricted");
        QTest::newRow("book: student") << false << QString("R1") << 2 << 30 << true;
        QTest::newRow("book: teacher") << false << QString("R3") << 5 << 60 << false;
        QTest::newRow("magazine: student") << true << QString("R1") << 2 << 10 << true;
        QTest::newRow("magazine: teacher") << true << QString("R3") << 5 << 20 << false;
    }
    void limitsOfEachKind()
    {
        QFETCH(bool, magazine);
        QFETCH(QString, reader);
        QFETCH(int, maxItems);
        QFETCH(int, loanDays);
        QFETCH(bool, restricted);
        LendingDesk desk(CurrentSession(), KindOf(magazine));
        // Open loans of the other kind do not count against this one.
        addLoan(KindOf(!magazine), "C1", reader, billstate::Open, D, D.addDays(3));
        addLoan(KindOf(magazine), "C2", reader, billstate::Open, D, D.addDays(3));
        const LendingBill bill = loaded(desk, DeskMode::Borrow, reader);
        QCOMPARE(bill.limits.maxItems, maxItems);
        QCOMPARE(bill.limits.loanDays, loanDays);
        QCOMPARE(bill.limits.restricted, restricted);
        // billCount and held count only this kind's single open loan, and only that loan's line,
        // C2, is listed.
        QCOMPARE(bill.billCount, 1);
        QCOMPARE(bill.reader.held, 1);
        QCOMPARE(bill.lines.size(), 1);
        QCOMPARE(bill.lines[0].value("Name").toString(), QStringLiteral("书二"));
    }

    // In answers, a y or n goes to both yes/no queues, since either question may be asked, and any
    // other word is a copy code for the picker. A refusal of "-" means the last scan succeeded; an
    // empty one means it failed silently, as when a question is answered no or a code repeats.
    void borrowChecks_data()
    {
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("scans");
        QTest::addColumn<QString>("answers"); // reserve / re-borrow / pick answers, in order: y n or a code
        QTest::addColumn<QString>("refusal"); // of the last scan; "-" for none
        QTest::addColumn<QStringList>("rows"); // code:state of the bill afterwards
        QTest::addColumn<QStringList>("asked");
        auto add = [](const char *name, QString reader, QString setup, QStringList scans, QString answers,
                       QString refusal, QStringList rows, QStringList asked) {
            ForBothKinds(
                name, [&](QTestData &row) { row << reader << setup << scans << answers << refusal << rows << asked; });
        };
        // R1 is a student limited to two. With C1 open, C2 takes the last place and C3 is refused;
        // C2 is listed before C1 because marked rows sort first.
        add("limit reached by the last free place", "R1", "one open", {"C2", "C3"}, "", "借书数量超出2本,不能再借!",
            {"C2:新借", "C1:未还"}, {});
        add("unknown barcode", "R1", "", {"X9"}, "", "无此编号图书,请重新输入!", {}, {});
        // Codes match regardless of case, and the repeat fails with empty text without adding a
        // line.
        add("same barcode twice, other case", "R1", "", {"C1", "c1"}, "", "", {"C1:新借"}, {});
        add("restricted copy, restricted reader", "R1", "", {"C5"}, "", "此读者被限制借出此书!", {}, {});
        add("restricted copy, free reader", "R3", "", {"C5"}, "", "-", {"C5:新借"}, {});
        add("written-off copy", "R3", "", {"C6"}, "", "此书已经报废,不能借出!", {}, {});
        // C1 is lent to R1, so R3 is asked whether to reserve it, and the question shows the
        // loan's due date. A yes adds a reserved line.
        add("lent copy reserved", "R3", "lent to R1", {"C1"}, "y", "-", {"C1:预约"},
            {"这本书被借出了,应还日为2024-04-01,是否预约？"});
        add("lent copy not reserved", "R3", "lent to R1", {"C1"}, "n", "", {},
            {"这本书被借出了,应还日为2024-04-01,是否预约？"});
        // R3 already holds a reservation for C1, so a second one fails silently and no question is
        // asked.
        add("second reservation of one copy", "R3", "lent to R1, reserved by R3", {"C1"}, "y", "", {}, {});
        // Both reservations share a borrow date, so the row inserted first puts R1 ahead and R3 is
        // refused.
        add("queue: second in line", "R3", "queue R1 then R3", {"C1"}, "", "此书已经被他人预约,不能借出!", {}, {});
        // R1, first in line, may lend the reserved copy. The re-borrow question is asked and
        // answered yes.
        add("queue: first in line", "R1", "queue R1 then R3", {"C1"}, "y", "-", {"C1:新借"},
            {"这本书已经借过了,是否再借一次？"});
        // R3 returned C1 before, so with the warning on, the desk asks before lending it again.
        add("re-borrow cancelled", "R3", "returned by R3", {"C1"}, "n", "", {}, {"这本书已经借过了,是否再借一次？"});
        add("re-borrow confirmed", "R3", "returned by R3", {"C1"}, "y", "-", {"C1:新借"},
            {"这本书已经借过了,是否再借一次？"});
        add("re-borrow without the warning", "R3", "returned by R3, no warning", {"C1"}, "", "-", {"C1:新借"}, {});
        // An ISBN held by one copy resolves straight to that copy without the picker.
        add("ISBN of one copy", "R3", "", {"111"}, "", "-", {"C1:新借"}, {});
        // Two copies share this ISBN, so the picker is called with the typed text and returns C4.
        add("ISBN of two copies, one picked", "R3", "", {"9787111075752"}, "C4", "-", {"C4:新借"},
            {"pick 9787111075752"});
        add("ISBN of two copies, picker closed", "R3", "", {"9787111075752"}, "", "", {}, {"pick 9787111075752"});
        // 111 resolves to C1, which is already on the bill, so the scan fails silently.
        add("ISBN leading to a copy on the bill", "R3", "", {"C1", "111"}, "", "", {"C1:新借"}, {});
    }
    void borrowChecks()
    {
        QFETCH(bool, magazine);
        QFETCH(QString, reader);
        QFETCH(QString, setup);
        QFETCH(QStringList, scans);
        QFETCH(QString, answers);
        QFETCH(QString, refusal);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, asked);
        const ItemKind &kind = KindOf(magazine);
        if (setup == "one open")
            addLoan(kind, "C1", "R1", billstate::Open, D, D.addDays(5));
        if (setup.startsWith("lent to R1"))
            addLoan(kind, "C1", "R1", billstate::Open, D.addDays(-10), QDate(2024, 4, 1));
        if (setup.endsWith("reserved by R3"))
            addLoan(kind, "C1", "R3", billstate::Reserved, D.addDays(-1), QDate());
        if (setup == "queue R1 then R3") {
            // Same day: the earlier row comes first.
            addLoan(kind, "C1", "R1", billstate::Reserved, D.addDays(-2), QDate());
            addLoan(kind, "C1", "R3", billstate::Reserved, D.addDays(-2), QDate());
        }
        if (setup.startsWith("returned by R3"))
            addLoan(kind, "C1", "R3", billstate::Returned, D.addDays(-50), D.addDays(-40));
        if (setup.endsWith("no warning"))
            setReborrowWarning(false);
        ScriptedDesk script;
        // An empty answers string leaves all queues empty, so every question is answered no and
        // every picker returns an empty code.
        for (const QString &answer : answers.split(u' ', Qt::SkipEmptyParts)) {
            if (answer == "y" || answer == "n") {
                script.reserve.push_back(answer == "y");
                script.reborrow.push_back(answer == "y");
            } else {
                script.picks.push_back(answer);
            }
        }

        LendingDesk desk(CurrentSession(), kind);
        LendingBill bill = loaded(desk, DeskMode::Borrow, reader);
        const int openBefore = bill.billCount;
        RuleResult result = RuleResult::Ok();
        // Only the last scan's result is checked; earlier scans show up only through the listed
        // rows.
        for (const QString &scan : scans)
            result = desk.addBorrowItem(bill, scan, script.dialogs());
        QCOMPARE(result.ok(), refusal == "-");
        if (refusal != "-")
            QCOMPARE(result.text(), refusal);
        QStringList shown;
        int newLoans = 0;
        for (const BillLine &line : bill.lines) {
            shown << line.code + ":" + line.state;
            newLoans += line.state == billstate::NewLoan;
        }
        QCOMPARE(shown, rows);
        QCOMPARE(script.asked, asked);
        // quantity counts new loans only, so reservation lines add nothing. billCount is the open
        // loans at load plus these new loans: one open loan plus C2 gives 2.
        QCOMPARE(bill.quantity, newLoans);
        QCOMPARE(bill.billCount, openBefore + newLoans);
        for (const BillLine &line : bill.lines) {
            // A new loan runs from the business date for the reader's loan days, such as D+30 for
            // a student's book.
            if (line.state == billstate::NewLoan) {
                QCOMPARE(line.borrowDate, D);
                QCOMPARE(line.returnDate, D.addDays(bill.limits.loanDays));
            }
        }
    }

    // Books only. R1 is a student allowed two renewals; R3 is a teacher allowed none, so even a
    // first renewal is refused with the count 0.
    void renewBoundaries_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<int>("renewTimes");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("refusal");
        // Due today may still be renewed; one day overdue may not.
        QTest::newRow("due today") << QString("R1") << D << 0 << QString("") << QString("-");
        QTest::newRow("a day overdue") << QString("R1") << D.addDays(-1) << 0 << QString("")
                                       << QString("此书已经超期,不能续借!");
        QTest::newRow("one renewal of two made") << QString("R1") << D.addDays(3) << 1 << QString("") << QString("-");
        QTest::newRow("two renewals of two made")
            << QString("R1") << D.addDays(3) << 2 << QString("") << QString("此书已经续借2次,不能续借了!");
        QTest::newRow("no renewals allowed")
            << QString("R3") << D.addDays(3) << 0 << QString("") << QString("此书已经续借0次,不能续借了!");
        QTest::newRow("reserved by another")
            << QString("R1") << D.addDays(3) << 0 << QString("reserved") << QString("此书已经被他人预约,不能续借!");
        // The reader's own reservation is older than R2's, so the reader is first in line and may
        // renew.
        QTest::newRow("reserved by the reader first")
            << QString("R1") << D.addDays(3) << 0 << QString("own reservation first") << QString("-");
    }
    void renewBoundaries()
    {
        QFETCH(QString, reader);
        QFETCH(QDate, due);
        QFETCH(int, renewTimes);
        QFETCH(QString, setup);
        QFETCH(QString, refusal);
        const ItemKind &kind = BookKind();
        // C1 is the loan under test; C2 is a second open loan so the bill holds more than one
        // line.
        addLoan(kind, "C1", reader, billstate::Open, D.addDays(-20), due, renewTimes);
        addLoan(kind, "C2", reader, billstate::Open, D.addDays(-20), D.addDays(9));
        if (setup == "own reservation first")
            addLoan(kind, "C1", reader, billstate::Reserved, D.addDays(-5), QDate());
        // R2's reservation stands alone in the reserved case and comes after the reader's own in
        // the own-reservation case.
        if (setup.startsWith("reserved") || setup.startsWith("own"))
            addLoan(kind, "C1", "R2", billstate::Reserved, D.addDays(-4), QDate());
        LendingDesk desk(CurrentSession(), kind);

        // By scanning, with the reader found from the loan, and by double-click.
        ScriptedDesk script;
        LendingBill scanned;
        scanned.mode = DeskMode::Renew;
        // Scanning into an empty bill finds the reader from the open loan, and the lower-case code
        // still matches.
        const RuleResult byScan = desk.addRenewItem(scanned, "c1", script.dialogs());
        QCOMPARE(scanned.reader.code, reader);
        LendingBill clicked = loaded(desk, DeskMode::Renew, reader);
        // Renewing by line index on a bill loaded for the reader must give the same verdict. Its
        // refusal wording for a reservation is shorter.
        const RuleResult byClick = desk.renewLine(clicked, clicked.find("C1"));
        QCOMPARE(byScan.ok(), refusal == "-");
        QCOMPARE(byClick.ok(), refusal == "-");
        if (refusal != "-") {
            QCOMPARE(byScan.text(), refusal);
            QCOMPARE(byClick.text(), QString(refusal).replace("被他人预约", "被预约"));
            QCOMPARE(scanned.quantity, 0);
            return;
        }
        // Both routes must mark C1 as renewed, set its renew date to today and its due date to
        // today plus the reader's loan days, and count one.
        for (LendingBill *bill : {&scanned, &clicked}) {
            QCOMPARE(bill->lines[0].code, QStringLiteral("C1"));
            QCOMPARE(bill->lines[0].state, billstate::Renewed);
            QCOMPARE(bill->lines[0].renewDate, D);
            QCOMPARE(bill->lines[0].returnDate, D.addDays(bill->limits.loanDays));
            QCOMPARE(bill->quantity, 1);
        }
        // Twice adds nothing.
        QVERIFY(!desk.addRenewItem(scanned, "C1", script.dialogs()).ok());
        QCOMPARE(scanned.quantity, 1);

        const SaveOutcome outcome = desk.save(scanned);
        QVERIFY2(outcome.result.ok(), qPrintable(outcome.result.text()));
        QCOMPARE(outcome.message, QStringLiteral("张三续借成功,本次续借1本！").replace("张三", scanned.reader.name));
        // Only R1 cases reach this save, so the stored due date is D+30, the student's book loan
        // days. RenewTimes rises by one, and the copy's Times goes from 0 to 1.
        QSqlQuery row = db().query(
            "SELECT RenewDate, ReturnDate, RenewTimes FROM Borrowinfo WHERE Code = 'C1' AND State = '未还'");
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toDate(), D);
        QCOMPARE(row.value(1).toDate(), D.addDays(30));
        QCOMPARE(row.value(2).toInt(), renewTimes + 1);
        QCOMPARE(count("SELECT Times FROM Bookinfo WHERE Code = 'C1'"), 1);
    }

    void renewEntryMessages()
    {
        const ItemKind &kind = BookKind();
        // C1 is lent to R3 and C2 to the stopped R2.
        addLoan(kind, "C1", "R3", billstate::Open, D, D.addDays(3));
        addLoan(kind, "C2", "R2", billstate::Open, D, D.addDays(3));
        LendingDesk desk(CurrentSession(), kind);
        ScriptedDesk script;
        LendingBill bill = loaded(desk, DeskMode::Renew, "R1");
        // On R1's bill, C1 is refused because another reader holds it.
        QCOMPARE(
            desk.addRenewItem(bill, "C1", script.dialogs()).text(), QStringLiteral("此读者还未借出此书,请重新输入!"));
        LendingBill empty;
        empty.mode = DeskMode::Renew;
        // With no reader loaded yet, C5 has no open loan and is refused as not lent.
        QCOMPARE(desk.addRenewItem(empty, "C5", script.dialogs()).text(), QStringLiteral("此书未被借出,请重新输入!"));
        // The loan's reader is stopped: the entry ends with the reader's refusal and marks nothing.
        QCOMPARE(desk.addRenewItem(empty, "C2", script.dialogs()).text(), QStringLiteral("此读者已经被停用!"));
        QVERIFY(!empty.hasReader());
        QVERIFY(empty.lines.isEmpty());
        // Magazines are not renewed.
        LendingDesk magazines(CurrentSession(), MagazineKind());
        // A magazine copy with an open loan is still refused for renewal and adds no line.
        addLoan(MagazineKind(), "C1", "R3", billstate::Open, D, D.addDays(3));
        LendingBill magazineBill;
        magazineBill.mode = DeskMode::Renew;
        QVERIFY(!magazines.addRenewItem(magazineBill, "C1", script.dialogs()).ok());
        QVERIFY(magazineBill.lines.isEmpty());
    }

    // days is today minus the due date when positive, and the fund is days times the per-day rate
    // with fines on, 0 with fines off. For example, 3 days at 0.5 gives 1.5, 7 at 0.3333 gives
    // 2.3331, and 40 at 0.1 gives 4, written without trailing zeros.
    void returnFines_data()
    {
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<bool>("fines");
        QTest::addColumn<QString>("perDay");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("fund");
        auto add = [](const char *name, QDate today, QDate due, bool fines, QString perDay, int days, QString fund) {
            ForBothKinds(name, [&](QTestData &row) { row << today << due << fines << perDay << days << fund; });
        };
        add("due today", D, D, true, "0.5", 0, "0");
        add("early", D, D.addDays(5), true, "0.5", 0, "0");
        add("one day", D, D.addDays(-1), true, "0.5", 1, "0.5");
        add("three days, fines on", D, D.addDays(-3), true, "0.5", 3, "1.5");
        add("three days, fines off", D, D.addDays(-3), false, "0.5", 3, "0");
        add("forty days at 0.1", D, D.addDays(-40), true, "0.1", 40, "4");
        add("seven days at 0.3333", D, D.addDays(-7), true, "0.3333", 7, "2.3331");
        // The span from the due date to today includes a leap day, giving two overdue days and a
        // fund of 2 at 1 per day.
        add("over a leap day", QDate(2024, 3, 1), QDate(2024, 2, 28), true, "1", 2, "2");
    }
    void returnFines()
    {
        QFETCH(bool, magazine);
        QFETCH(QDate, today);
        QFETCH(QDate, due);
        QFETCH(bool, fines);
        QFETCH(QString, perDay);
        QFETCH(int, days);
        QFETCH(QString, fund);
        const ItemKind &kind = KindOf(magazine);
        CurrentSession().setBusinessDate(today);
        setFines(fines, perDay);
        // The loan starts 30 days before it is due, so only the due date decides the fine.
        addLoan(kind, "C1", "R1", billstate::Open, due.addDays(-30), due);
        LendingDesk desk(CurrentSession(), kind);

        ScriptedDesk script;
        LendingBill scanned;
        scanned.mode = DeskMode::Return;
        // The loan is returned by scan into an empty bill, which loads R1 from the loan, and
        // separately by line index on a loaded bill; both must compute the same fine.
        QVERIFY(desk.addReturnItem(scanned, "C1", script.dialogs()).ok());
        LendingBill clicked = loaded(desk, DeskMode::Return, "R1");
        QVERIFY(desk.returnLine(clicked, 0).ok());
        for (const LendingBill *bill : {&scanned, &clicked}) {
            QCOMPARE(bill->lines[0].state, billstate::NewReturn);
            QCOMPARE(bill->lines[0].exceedDay, days);
            QCOMPARE(money::toText(bill->lines[0].exceedFund), fund);
            QCOMPARE(bill->lines[0].returnDate, today);
        }
        // Only the scanned bill is saved; the clicked one is dropped.
        const SaveOutcome outcome = desk.save(scanned);
        QVERIFY2(outcome.result.ok(), qPrintable(outcome.result.text()));
        QCOMPARE(outcome.message, QStringLiteral("张三还书成功,本次还书1本！"));
        QSqlQuery row = db().query(
            QStringLiteral("SELECT State, ReturnDate, ExceedDay, ExceedFund, IsPay FROM %1").arg(kind.loanTable));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), billstate::Returned);
        QCOMPARE(row.value(1).toDate(), today);
        QCOMPARE(row.value(2).toInt(), days);
        QCOMPARE(money::toText(money::fromVariant(row.value(3))), fund);
        // The fine is recorded but left unpaid.
        QCOMPARE(row.value(4).toInt(), 0);
        // The save must undo addLoan's held count, raise this kind's overdue counter only when the
        // return is late, leave the other kind's counter alone and clear the copy's lent mark and
        // borrower.
        QCOMPARE(readerCounter(kind.readerHeldColumn), 0);
        QCOMPARE(readerCounter(kind.readerOverdueColumn), days > 0 ? 1 : 0);
        QCOMPARE(readerCounter(KindOf(!magazine).readerOverdueColumn), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = 'C1' AND IsOut = '' AND Borrowman = ''")
                           .arg(kind.copyTable)),
            1);
    }

    void returnEntries_data()
    {
        QTest::addColumn<bool>("magazine");
        // The fill adds nothing, so each row carries only the magazine flag.
        ForBothKinds("return", [](QTestData &) {});
    }
    void returnEntries()
    {
        QFETCH(bool, magazine);
        const ItemKind &kind = KindOf(magazine);
        // C3 and C6 are lent to the stopped R2, and C4 to R3. C6 is then written off while still
        // lent.
        addLoan(kind, "C3", "R2", billstate::Open, D, D.addDays(3));
        addLoan(kind, "C4", "R3", billstate::Open, D, D.addDays(3));
        addLoan(kind, "C6", "R2", billstate::Open, D, D.addDays(3));
        db().exec(QStringLiteral("UPDATE %1 SET IsOut = '报废' WHERE Code = 'C6'").arg(kind.copyTable));
        LendingDesk desk(CurrentSession(), kind);
        ScriptedDesk script;

        LendingBill bill;
        bill.mode = DeskMode::Return;
        // C1 has no open loan of this kind, so it is refused as not lent.
        QCOMPARE(desk.addReturnItem(bill, "C1", script.dialogs()).text(), QStringLiteral("此书还未借出,请重新输入!"));
        // An ISBN two open loans share: the picker closed picks nothing.
        QVERIFY(!desk.addReturnItem(bill, "978-7-111-07575-2", script.dialogs()).ok());
        QVERIFY(!bill.hasReader());
        // Picked: the stopped reader of that loan is loaded and returns.
        script.picks.push_back("C3");
        QVERIFY(desk.addReturnItem(bill, "9787111075752", script.dialogs()).ok());
        QCOMPARE(bill.reader.code, QStringLiteral("R2"));
        // Loading R2 brings both of R2's open loans, and the marked C3 sorts ahead of C6.
        QCOMPARE(bill.lines.size(), 2);
        QCOMPARE(bill.lines[0].code, QStringLiteral("C3"));
        // C4 belongs to R3, not to the loaded R2.
        QCOMPARE(
            desk.addReturnItem(bill, "C4", script.dialogs()).text(), QStringLiteral("此读者还未借出此书,请重新输入!"));
        // C3 is already marked, so scanning it again fails.
        QVERIFY(!desk.addReturnItem(bill, "c3", script.dialogs()).ok());
        QVERIFY(desk.addReturnItem(bill, "c6", script.dialogs()).ok());
        QCOMPARE(bill.quantity, 2);

        const SaveOutcome outcome = desk.save(bill);
        QVERIFY(outcome.result.ok());
        // A written-off copy stays written off.
        QCOMPARE(db().scalar(QStringLiteral("SELECT IsOut FROM %1 WHERE Code = 'C6'").arg(kind.copyTable)).toString(),
            QStringLiteral("报废"));
        // The borrower is cleared even though the written-off mark stays.
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT Borrowman FROM %1 WHERE Code = 'C6'").arg(kind.copyTable)).toString(),
            QString(""));
        // Both of R2's held loans are returned, and R3 keeps C4.
        QCOMPARE(readerCounter(kind.readerHeldColumn, "R2"), 0);
        QCOMPARE(readerCounter(kind.readerHeldColumn, "R3"), 1);
    }

    void returnReportsWaitingReservations_data()
    {
        QTest::addColumn<bool>("magazine");
        ForBothKinds("reserved", [](QTestData &) {});
    }
    void returnReportsWaitingReservations()
    {
        QFETCH(bool, magazine);
        const ItemKind &kind = KindOf(magazine);
        // R3's reservation waits on the lent C2. C5 is reserved too but never lent or returned
        // here.
        addLoan(kind, "C1", "R1", billstate::Open, D, D.addDays(3));
        addLoan(kind, "C2", "R1", billstate::Open, D, D.addDays(3));
        addLoan(kind, "C2", "R3", billstate::Reserved, D, QDate());
        addLoan(kind, "C5", "R3", billstate::Reserved, D, QDate());
        LendingDesk desk(CurrentSession(), kind);
        LendingBill bill = loaded(desk, DeskMode::Return, "R1");
        // The first save must report nothing, so the line returned first is C1, which has no
        // reservation. After reloading, the line returned is C2, and its waiting reservation is
        // reported.
        QVERIFY(desk.returnLine(bill, 0).ok());
        SaveOutcome outcome = desk.save(bill);
        QCOMPARE(outcome.reservedCodes, QStringList());
        bill = loaded(desk, DeskMode::Return, "R1");
        QVERIFY(desk.returnLine(bill, 0).ok());
        outcome = desk.save(bill);
        QCOMPARE(outcome.reservedCodes, QStringList({"C2"}));
    }

    void borrowSaveWritesEveryRowAndCounter_data()
    {
        QTest::addColumn<bool>("magazine");
        ForBothKinds("borrow", [](QTestData &) {});
    }
    void borrowSaveWritesEveryRowAndCounter()
    {
        QFETCH(bool, magazine);
        const ItemKind &kind = KindOf(magazine);
        // C1 is lent to R1, C2 is reserved by R3, and R3's times counter starts at 4.
        addLoan(kind, "C1", "R1", billstate::Open, D.addDays(-1), D.addDays(3));
        addLoan(kind, "C2", "R3", billstate::Reserved, D.addDays(-3), QDate());
        db().exec(QStringLiteral("UPDATE Readerinfo SET %1 = 4 WHERE Code = 'R3'").arg(kind.readerTimesColumn));
        LendingDesk desk(CurrentSession(), kind);
        ScriptedDesk script;
        // One yes for each question, so whichever question the desk asks while R3 scans C1 and C2
        // is accepted.
        script.reserve.push_back(true);
        script.reborrow.push_back(true);
        LendingBill bill = loaded(desk, DeskMode::Borrow, "R3");
        QVERIFY(desk.addBorrowItem(bill, "C1", script.dialogs()).ok()); // lent: reserved
        QVERIFY(desk.addBorrowItem(bill, "C2", script.dialogs()).ok()); // own reservation
        // C5 is restricted, but R3 is a teacher and not restricted.
        QVERIFY(desk.addBorrowItem(bill, "C5", script.dialogs()).ok());
        // Two new loans; the reservation of C1 does not count.
        QCOMPARE(bill.quantity, 2);

        const SaveOutcome outcome = desk.save(bill);
        QVERIFY2(outcome.result.ok(), qPrintable(outcome.result.text()));
        QCOMPARE(outcome.message, QStringLiteral("王五借书成功,本次借出2本！"));
        // R3 must end with exactly three rows: C1 reserved with no due date, and C2 and C5 open
        // from D. R3's earlier C2 reservation does not remain as a separate row.
        QSqlQuery rows
            = db().query(QStringLiteral("SELECT Code, Rcode, State, BorrowDate, ReturnDate, ExceedDay, "
                                        "ExceedFund, IsPay, Operator FROM %1 WHERE Rcode = 'R3' ORDER BY Code")
                             .arg(kind.loanTable));
        QStringList stored;
        while (rows.next()) {
            QStringList values;
            for (int i = 0; i < 9; ++i)
                values << (i >= 3 && i <= 4 ? rows.value(i).toDate().toString(Qt::ISODate) : rows.value(i).toString());
            stored << values.join(u'|');
        }
        // Teacher loan days: 60 for books, 20 for magazines.
        const QString due = D.addDays(magazine ? 20 : 60).toString(Qt::ISODate);
        QCOMPARE(stored,
            QStringList({"C1|R3|预约|2024-03-15||0|0|0|管理员", "C2|R3|未还|2024-03-15|" + due + "|0|0|0|管理员",
                "C5|R3|未还|2024-03-15|" + due + "|0|0|0|管理员"}));
        // For books, every stored row, the new reservation included, starts at RenewTimes 0.
        if (kind.isRenewed())
            QCOMPARE(count("SELECT COUNT(*) FROM Borrowinfo WHERE RenewTimes = 0 AND Rcode = 'R3'"), 3);
        // Only the two lent copies are marked out, with Times 1, the reader's name as borrower and
        // the borrow date.
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IsOut = '外借' AND Times = 1 AND Borrowman = '王五' "
                                 "AND BorrowDate = ? AND Code IN ('C2', 'C5')")
                      .arg(kind.copyTable),
                {D}),
            2);
        QCOMPARE(readerCounter(kind.readerHeldColumn, "R3"), 2);
        // The times counter rises by one per save, not per item: 4 becomes 5 although two items
        // were lent.
        QCOMPARE(readerCounter(kind.readerTimesColumn, "R3"), 5);
        QCOMPARE(readerCounter(KindOf(!magazine).readerTimesColumn, "R3"), 0);
        QCOMPARE(db().scalar("SELECT BorrowDate FROM Readerinfo WHERE Code = 'R3'").toDate(), D);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<bool>("magazine");
        ForBothKinds("refusals", [](QTestData &) {});
    }
    void saveRefusals()
    {
        QFETCH(bool, magazine);
        const ItemKind &kind = KindOf(magazine);
        addLoan(kind, "C1", "R1", billstate::Open, D, D.addDays(3));
        LendingDesk desk(CurrentSession(), kind);
        LendingBill none;
        // A bill with no reader is refused before anything else.
        QCOMPARE(desk.save(none).result.text(), QStringLiteral("请输入读者编号,否则不能存盘!"));
        // Open loans alone are no bill: nothing is saved and Times stays.
        LendingBill openOnly = loaded(desk, DeskMode::Borrow, "R1");
        QCOMPARE(desk.save(openOnly).result.text(), QStringLiteral("请输入借书明细资料,否则不能存盘!"));
        QCOMPARE(readerCounter(kind.readerTimesColumn), 0);
        // Removing a marked row takes its counts along.
        ScriptedDesk script;
        QVERIFY(desk.addBorrowItem(openOnly, "C2", script.dialogs()).ok());
        // billCount rises with the new loan and falls back when its line is removed; removing an
        // open loan's line changes neither count.
        QCOMPARE(openOnly.billCount, 2);
        openOnly.removeLine(openOnly.find("C2"));
        QCOMPARE(openOnly.billCount, 1);
        QCOMPARE(openOnly.quantity, 0);
        openOnly.removeLine(openOnly.find("C1"));
        QCOMPARE(openOnly.billCount, 1);
    }

    // Each row makes one write during the save fail. table names a table, or @loans for this
    // kind's loan table, and event with condition choose the statement, such as the insert of the
    // second loan.
    void failedStatementLeavesEverythingUnchanged_data()
    {
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("condition");
        auto add = [](const char *name, int mode, QString table, QString event, QString condition) {
            ForBothKinds(name, [&](QTestData &row) { row << mode << table << event << condition; });
        };
        // Fails the reader update that sets BorrowDate, so every loan and copy write already made
        // in the save must be undone as well.
        add("borrow: the last statement", int(DeskMode::Borrow), "Readerinfo", "UPDATE", "NEW.BorrowDate IS NOT NULL");
        add("borrow: the second loan", int(DeskMode::Borrow), "@loans", "INSERT", "NEW.Code = 'C3'");
        add("return: the second loan", int(DeskMode::Return), "@loans", "UPDATE", "OLD.Code = 'C2'");
        QTest::newRow("book: renew: the second loan") << false << int(DeskMode::Renew) << QString("Borrowinfo")
                                                      << QString("UPDATE") << QString("OLD.Code = 'C2'");
    }
    void failedStatementLeavesEverythingUnchanged()
    {
        QFETCH(bool, magazine);
        QFETCH(int, mode);
        QFETCH(QString, table);
        QFETCH(QString, event);
        QFETCH(QString, condition);
        const ItemKind &kind = KindOf(magazine);
        // C1 is two days overdue and C2 is due in three, with fines on, so a return writes a fine.
        addLoan(kind, "C1", "R3", billstate::Open, D.addDays(-9), D.addDays(-2));
        addLoan(kind, "C2", "R3", billstate::Open, D.addDays(-9), D.addDays(3));
        setFines(true, "0.5");
        LendingDesk desk(CurrentSession(), kind);
        ScriptedDesk script;
        LendingBill bill = loaded(desk, DeskMode(mode), "R3");
        if (mode == int(DeskMode::Borrow)) {
            // The overdue loan would stop R3; R1 borrows.
            bill = loaded(desk, DeskMode::Borrow, "R1");
            QVERIFY(desk.addBorrowItem(bill, "C4", script.dialogs()).ok());
            QVERIFY(desk.addBorrowItem(bill, "C3", script.dialogs()).ok());
        } else if (mode == int(DeskMode::Renew)) {
            // Teachers get three renewals, and C1's due date moves past today, because an overdue
            // loan cannot be renewed.
            db().exec("UPDATE ReaderType SET RenewTime = 3");
            db().exec("UPDATE Borrowinfo SET ReturnDate = ? WHERE Code = 'C1'", {D.addDays(1)});
            bill = loaded(desk, DeskMode::Renew, "R3");
            QVERIFY(desk.renewLine(bill, bill.find("C1")).ok());
            QVERIFY(desk.renewLine(bill, bill.find("C2")).ok());
        } else {
            QVERIFY(desk.returnLine(bill, 0).ok());
            QVERIFY(desk.returnLine(bill, 1).ok());
        }
        // The dump and the lines are taken after the bill is built and before the failure is
        // armed.
        const QString before = tables(kind);
        const QList<BillLine> lines = bill.lines;
        // From here the matched write fails. The save must report failure with no message, write
        // nothing and leave the bill's lines and marks as they were.
        RefuseWrites(db(), table == "@loans" ? kind.loanTable : table, event, condition);

        const SaveOutcome outcome = desk.save(bill);
        QCOMPARE(outcome.result.text(), QStringLiteral("存盘失败！"));
        QVERIFY(outcome.message.isEmpty());
        QCOMPARE(tables(kind), before);
        QCOMPARE(bill.lines.size(), lines.size());
        QVERIFY(bill.hasMarkedLines());
    }

    void staleBillOfASecondDeskRollsBackWhole_data()
    {
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<int>("mode");
        ForBothKinds("borrow", [](QTestData &row) { row << int(DeskMode::Borrow); });
        ForBothKinds("return", [](QTestData &row) { row << int(DeskMode::Return); });
        QTest::newRow("book: renew") << false << int(DeskMode::Renew);
    }
    void staleBillOfASecondDeskRollsBackWhole()
    {
        QFETCH(bool, magazine);
        QFETCH(int, mode);
        const ItemKind &kind = KindOf(magazine);
        addLoan(kind, "C1", "R3", billstate::Open, D.addDays(-9), D.addDays(3));
        addLoan(kind, "C2", "R3", billstate::Open, D.addDays(-9), D.addDays(3));
        // Lets R3, a teacher, renew.
        db().exec("UPDATE ReaderType SET RenewTime = 3");
        LendingDesk desk(CurrentSession(), kind);
        ScriptedDesk script;
        // Both desks build the same bill; the first saves.
        QList<LendingBill> bills;
        // Both bills are built from the same database state before either is saved. For borrow,
        // the first bill lends C4 and C3 and the second only C3. For return, the second bill also
        // returns C1, so that untouched loan must roll back along with C2.
        for (int desks = 0; desks < 2; ++desks) {
            LendingBill bill = loaded(desk, DeskMode(mode), mode == int(DeskMode::Borrow) ? "R1" : "R3");
            if (mode == int(DeskMode::Borrow)) {
                if (desks == 0)
                    QVERIFY(desk.addBorrowItem(bill, "C4", script.dialogs()).ok());
                QVERIFY(desk.addBorrowItem(bill, "C3", script.dialogs()).ok());
            } else if (mode == int(DeskMode::Renew)) {
                QVERIFY(desk.renewLine(bill, bill.find("C2")).ok());
            } else {
                QVERIFY(desk.returnLine(bill, bill.find("C2")).ok());
                if (desks == 1)
                    QVERIFY(desk.returnLine(bill, bill.find("C1")).ok());
            }
            bills << bill;
        }
        QVERIFY(desk.save(bills[0]).result.ok());
        const QString after = tables(kind);
        // A copy lent meanwhile is named; a renewal or return that finds its
        // loan changed fails plainly.
        QCOMPARE(desk.save(bills[1]).result.text(),
            mode == int(DeskMode::Borrow) ? QStringLiteral("存盘失败！\n条码C3已被其他工作站借出")
                                          : QStringLiteral("存盘失败！"));
        // The failed save leaves the tables exactly as the first save left them.
        QCOMPARE(tables(kind), after);
    }

    // Skipped unless on PostgreSQL. For each kind, two threads, each with its own connection and
    // session, lend C2 and C1 to R1 and to R3 and then save at the same time.
    void twoConnectionsLendTheSameCopyAtOnce()
    {
        if (db().dialect().engine() != db::Engine::Postgres)
            QSKIP("two server sessions at once need the PostgreSQL server");
        for (const ItemKind *kind : ItemKinds()) {
            const QString target = db().target();
            std::atomic<int> ready = 0;
            std::atomic<int> saved = 0;
            std::atomic<int> failed = 0;
            // Each thread gives its own session the business date and a copy of the main session's
            // settings.
            auto lend = [&, kind](const QString &reader) {
                auto connection = db::Connection::open(target);
                Session session(*connection);
                session.setBusinessDate(D);
                session.setSettings(CurrentSession().settings());
                LendingDesk desk(session, *kind);
                LendingBill bill;
                desk.loadReader(bill, reader);
                ScriptedDesk script;
                if (!desk.addBorrowItem(bill, "C2", script.dialogs()).ok()
                    || !desk.addBorrowItem(bill, "C1", script.dialogs()).ok())
                    return;
                // Spins until both threads have built their bills, so the two saves overlap.
                ++ready;
                while (ready < 2)
                    QThread::yieldCurrentThread();
                (desk.save(bill).result.ok() ? saved : failed)++;
            };
            std::unique_ptr<QThread> first(QThread::create(lend, QStringLiteral("R1")));
            std::unique_ptr<QThread> second(QThread::create(lend, QStringLiteral("R3")));
            first->start();
            second->start();
            first->wait();
            second->wait();
            // Exactly one save must win: two open loans, every loan row for a single reader, held
            // counts summing to 2 and a single times increment.
            QCOMPARE(saved.load(), 1);
            QCOMPARE(failed.load(), 1);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE State = '未还'").arg(kind->loanTable)), 2);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT Rcode) FROM %1").arg(kind->loanTable)), 1);
            QCOMPARE(count(QStringLiteral("SELECT SUM(%1) FROM Readerinfo").arg(kind->readerHeldColumn)), 2);
            QCOMPARE(count(QStringLiteral("SELECT SUM(%1) FROM Readerinfo").arg(kind->readerTimesColumn)), 1);
        }
    }
};

// Generates the test executable's main, which runs every slot of TestLendingDesk.
QTEST_MAIN(TestLendingDesk)
#include "test_lendingdesk.moc"
