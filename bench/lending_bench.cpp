// The lending desk on a library of realistic size: a reader load with all
// its checks, a scan, and the saves of a five-copy borrow bill and of a
// five-copy return bill, each beside the bare SQLite statements of the same
// work.
//   lending_bench [copies]   (readers: a tenth, loans: twice the copies)
#include "Arguments.h"
#include "BareSqlite.h"
#include "LibraryGenerator.h"
#include "Measure.h"
#include "circulation/LendingDesk.h"
#include "db/Connection.h"
#include "frame/ItemKind.h"
#include "frame/Session.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

using namespace circulation;

namespace {

// A fixed business date keeps due dates and overdue checks the same on every run, so the bare
// side's date strings below match what the desk writes.
const QDate kToday(2024, 3, 15);

// Runs work for i from 0 to times - 1 inside one Timed span and divides by the count, giving a
// per-call average; for example, 200 loads taking 50 in all give 0.25 each. std::max(1, times)
// keeps a zero count from dividing by zero.
double TimedEach(int times, const std::function<void(int)> &work)
{
    return Timed([&] {
        for (int i = 0; i < times; ++i)
            work(i);
    }) / std::max(1, times);
}

// Gathers the first column of every row the query returns, as text, in the query's own order; a
// query with no rows gives an empty list.
QStringList Codes(const db::Connection &connection, const QString &sql)
{
    QStringList codes;
    QSqlQuery rows = connection.query(sql);
    while (rows.next())
        codes << rows.value(0).toString();
    return codes;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int copies = ParseBenchArguments("copies", 500000).size;
    QTemporaryDir dir;
    // The generated library is written into the temporary directory, which QTemporaryDir removes
    // when dir goes out of scope.
    const QString path = Generated(LibraryOfCopies(copies),
        [&](const LibrarySize &size) { return FreshLibrary(dir, QStringLiteral("brisk.dat"), size); });

    auto connection = db::Connection::open(path);
    connection->exec(QStringLiteral("UPDATE ReaderType SET CeQty = 50, LimitDay = 30 WHERE Code = '学生'"));
    // The desk serves readers with nothing overdue and copies on the shelf:
    // a reader with an overdue loan, or a copy out, is refused, which would
    // time the refusal instead of the work.
    const QStringList readers = Codes(*connection,
        QStringLiteral("SELECT Code FROM Readerinfo WHERE Code NOT IN (SELECT Rcode FROM Borrowinfo WHERE State = "
                       "'未还') ORDER BY Code"));
    // Only copies not marked out, and with no open or reserved loan, are free to be scanned and
    // lent.
    const QStringList shelf = Codes(*connection,
        QStringLiteral("SELECT Code FROM Bookinfo WHERE COALESCE(IsOut, '') = '' AND Code NOT IN (SELECT Code FROM "
                       "Borrowinfo WHERE State IN ('未还', '预约')) ORDER BY Code"));
    Figures figures("the lending desk (per reader, scan or bill)");
    // Reader 0 serves the scans, readers 1 to bills serve the desk's bills, and the next bills
    // readers serve the bare bills, hence (size - 1) / 2, capped at 50; 41 free readers give 20
    // bills, and 1 gives 0.
    const int bills = std::min<int>(50, int(readers.size() - 1) / 2);
    // Each bill uses ten shelf copies, five for the desk and five for the bare side, and at least
    // ten more are left for scans: 50 bills need 510. The same test is repeated so the run stops
    // before indexing past either list.
    figures.require(bills > 0 && shelf.size() >= 10 * bills + 10, QStringLiteral("too few free readers or copies"));
    if (bills <= 0 || shelf.size() < 10 * bills + 10)
        return figures.exitCode();
    Session session(*connection);
    session.setBusinessDate(kToday);
    session.setOperator({QStringLiteral("op"), QStringLiteral("管理员"), QString()});
    LendingDesk desk(session, BookKind());
    DeskDialogs dialogs;
    // Answering yes without asking keeps any prompt from interrupting a timed scan.
    dialogs.askReborrow = [](const QString &) { return true; };
    BareSqlite bare(path);
    const QString today = kToday.toString(Qt::ISODate);
    int refused = 0;
    auto check = [&](const RuleResult &result) {
        if (!result.ok() && refused++ == 0)
            figures.fail(QStringLiteral("the desk refused: %1").arg(result.text()));
    };

    const int loads = 200;
    // Readers are cycled with i % size, so a list shorter than 200 is loaded more than once.
    const double load = TimedEach(loads, [&](int i) {
        LendingBill bill;
        check(desk.loadReader(bill, readers[i % readers.size()]));
    });
    // The bare load runs the five reads the desk's load stands for; the reader type is bound
    // directly, since the bare side does not look it up.
    const double bareLoad = TimedEach(loads, [&](int i) {
        const QString code = readers[i % readers.size()];
        bare.run(QStringLiteral("SELECT Code, Name, SortCode, Department, BookQty, DepoSum, Isstop, Photo, PhotoBmp "
                                "FROM Readerinfo WHERE Code = ?"),
            {code});
        bare.run(QStringLiteral("SELECT IsLimit, CeQty, LimitDay, RenewTime FROM ReaderType WHERE Code = ?"),
            {QStringLiteral("学生")});
        bare.run(QStringLiteral("SELECT Code, BName FROM QryBorrow WHERE Rcode = ? AND State = '未还' AND ReturnDate < "
                                "? ORDER BY Id"),
            {code, today});
        bare.run(QStringLiteral("SELECT SUM(ExceedFund) FROM Borrowinfo WHERE Rcode = ? AND State = '已还' AND IsPay "
                                "= 0 AND ExceedFund > 0"),
            {code});
        bare.run(QStringLiteral(
                     "SELECT a.Code, a.Rcode, a.State, a.BorrowDate, a.ReturnDate, a.ExceedDay, a.ExceedFund, "
                     "a.RenewDate, a.RenewTimes, b.Name, b.BookPrice, b.Publisher, b.SortCode FROM Borrowinfo a "
                     "LEFT JOIN Bookinfo b ON b.Code = a.Code WHERE a.Rcode = ? AND a.State = '未还' ORDER BY a.Id"),
            {code});
    });
    figures.time("reader load with all checks", load, bareLoad, loads);

    // Scans of copies on the shelf, each taken off the bill again.
    LendingBill scanning;
    check(desk.loadReader(scanning, readers[0]));
    const int scans = 500;
    int scanned = 0;
    // Scans use only the copies after the first 10 * bills, cycling over them: with 50 bills and
    // 600 free copies, i = 0 gives shelf[500], i = 99 gives shelf[599] and i = 100 wraps back to
    // shelf[500].
    auto shelfCopy = [&](int i) { return shelf[10 * bills + i % (shelf.size() - 10 * bills)]; };
    const double scan = TimedEach(scans, [&](int i) {
        const RuleResult added = desk.addBorrowItem(scanning, shelfCopy(i), dialogs);
        check(added);
        if (added.ok()) {
            ++scanned;
            // Taking the line off again keeps the bill from growing and lets a copy be scanned
            // anew when the index wraps.
            scanning.removeLine(scanning.find(shelfCopy(i)));
        }
    });
    const double bareScan = TimedEach(scans, [&](int i) {
        const QString code = shelfCopy(i);
        bare.run(QStringLiteral("SELECT Code, IsLimit, IsOut, Name, BookPrice, Publisher, SortCode FROM Bookinfo WHERE "
                                "Code = ?"),
            {code});
        bare.run(QStringLiteral("SELECT ReturnDate FROM Borrowinfo WHERE Code = ? AND State = '未还'"), {code});
        bare.run(
            QStringLiteral("SELECT Rcode FROM Borrowinfo WHERE Code = ? AND State = '预约' ORDER BY BorrowDate, Id "
                           "LIMIT 1"),
            {code});
        bare.run(QStringLiteral("SELECT COUNT(*) FROM Borrowinfo WHERE Code = ? AND Rcode = ?"), {code, readers[0]});
    });
    // Only scans the desk accepted are counted.
    figures.time("scan of a barcode", scan, bareScan, scanned);

    // Each bill lends five copies to its own reader; the bare run lends five
    // other copies to another reader. Only the saves are timed.
    auto billReader = [&](int i, bool bareSide) { return readers[1 + i + (bareSide ? bills : 0)]; };
    // The desk's bills take shelf copies 0 to 5 * bills - 1 and the bare bills the next 5 * bills;
    // with 50 bills, i = 2 and k = 3 give shelf[13] on the desk side and shelf[263] on the bare
    // side.
    auto billCopy = [&](int i, int k, bool bareSide) { return shelf[(bareSide ? 5 * bills : 0) + i * 5 + k]; };
    std::vector<LendingBill> borrowBills(static_cast<size_t>(bills));
    // Bills are filled before timing starts, so loads and scans are not counted in the save
    // figures.
    for (int i = 0; i < bills; ++i) {
        check(desk.loadReader(borrowBills[size_t(i)], billReader(i, false)));
        for (int k = 0; k < 5; ++k)
            check(desk.addBorrowItem(borrowBills[size_t(i)], billCopy(i, k, false), dialogs));
        figures.require(borrowBills[size_t(i)].lines.size() == 5, QStringLiteral("a borrow bill lacks copies"));
    }
    const double borrow = TimedEach(bills, [&](int i) { check(desk.save(borrowBills[size_t(i)]).result); });
    const QString due = kToday.addDays(30).toString(Qt::ISODate);
    // Each bare bill runs in one transaction: per copy a check for an open loan, the reservation
    // delete, the copy, reader and loan writes, then one reader update per bill.
    const double bareBorrow = TimedEach(bills, [&](int i) {
        const QString who = billReader(i, true);
        bare.exec("BEGIN");
        for (int k = 0; k < 5; ++k) {
            const QString code = billCopy(i, k, true);
            bare.run(QStringLiteral("SELECT COUNT(*) FROM Borrowinfo WHERE Code = ? AND State = '未还'"), {code});
            bare.run(
                QStringLiteral("DELETE FROM Borrowinfo WHERE Rcode = ? AND Code = ? AND State = '预约'"), {who, code});
            bare.run(
                QStringLiteral("UPDATE Bookinfo SET IsOut = '外借', Times = COALESCE(Times, 0) + 1, Borrowman = ?, "
                               "BorrowDate = ? WHERE Code = ? AND COALESCE(IsOut, '') <> '报废'"),
                {QStringLiteral("读者"), today, code});
            bare.run(QStringLiteral("UPDATE Readerinfo SET BookQty = COALESCE(BookQty, 0) + 1 WHERE Code = ?"), {who});
            bare.run(
                QStringLiteral("INSERT INTO Borrowinfo (Code, Rcode, State, BorrowDate, ReturnDate, ExceedDay, "
                               "ExceedFund, IsPay, Operator, RenewTimes) VALUES (?, ?, '未还', ?, ?, 0, 0, 0, ?, 0)"),
                {code, who, today, due, QStringLiteral("管理员")});
        }
        bare.run(QStringLiteral("UPDATE Readerinfo SET Times = COALESCE(Times, 0) + 1, BorrowDate = ? WHERE Code = ?"),
            {today, who});
        bare.exec("COMMIT");
    });
    // The count is the copies lent, less the refusals counted so far.
    figures.time("save of a five-copy borrow bill", borrow, bareBorrow, 5 * bills - refused);

    // The same readers bring their five copies back.
    std::vector<LendingBill> returnBills(static_cast<size_t>(bills));
    int returned = 0;
    for (int i = 0; i < bills; ++i) {
        LendingBill &bill = returnBills[size_t(i)];
        // Setting return mode before the load lets the load bring the reader's open loans in as
        // lines, the five copies the desk lent above.
        bill.mode = DeskMode::Return;
        check(desk.loadReader(bill, billReader(i, false)));
        // Each line is marked for return before the timed save.
        for (int row = 0; row < bill.lines.size(); ++row)
            check(desk.returnLine(bill, row));
        figures.require(bill.lines.size() == 5, QStringLiteral("a return bill does not hold the five copies lent"));
        returned += int(bill.lines.size());
    }
    const double giveBack = TimedEach(bills, [&](int i) { check(desk.save(returnBills[size_t(i)]).result); });
    const double bareGiveBack = TimedEach(bills, [&](int i) {
        const QString who = billReader(i, true);
        bare.exec("BEGIN");
        QVariantList codes;
        for (int k = 0; k < 5; ++k) {
            const QString code = billCopy(i, k, true);
            codes << code;
            bare.run(QStringLiteral("UPDATE Bookinfo SET IsOut = CASE WHEN IsOut = '外借' THEN '' ELSE IsOut END, "
                                    "Borrowman = '' WHERE Code = ?"),
                {code});
            bare.run(QStringLiteral("UPDATE Readerinfo SET BookQty = COALESCE(BookQty, 0) - 1 WHERE Code = ?"), {who});
            bare.run(
                QStringLiteral("UPDATE Borrowinfo SET State = '已还', ReturnDate = ?, ExceedDay = 0, ExceedFund = 0 "
                               "WHERE Code = ? AND Rcode = ? AND State = '未还'"),
                {today, code, who});
        }
        bare.exec("COMMIT");
        // After the commit, one query checks whether any of the five returned copies is reserved,
        // with the codes bound to its five placeholders.
        bare.run(
            QStringLiteral("SELECT DISTINCT Code FROM Borrowinfo WHERE State = '预约' AND Code IN (?, ?, ?, ?, ?)"),
            codes);
    });
    // The figure counts the returned lines summed while the return bills were built.
    figures.time("save of a five-copy return bill", giveBack, bareGiveBack, returned);
    return figures.exitCode();
}
