// The lending desk on a library of realistic size: a reader load with all
// its checks, a scan, and the saves of a five-copy borrow bill and of a
// five-copy return bill, each beside the bare SQLite statements of the same
// work.
//   lending_bench [copies]   (readers: a tenth, loans: twice the copies)
#include "LibraryGenerator.h"
#include "circulation/LendingDesk.h"
#include "db/Connection.h"
#include "frame/ItemKind.h"
#include "frame/Session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <vector>

using namespace circulation;

namespace {

const QDate kToday(2024, 3, 15);

double timedEach(int times, const std::function<void(int)> &work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < times; ++i)
        work(i);
    return timer.nsecsElapsed() / 1e6 / times;
}

void report(const char *what, double ours, double bare)
{
    std::printf("%-36s %8.3f ms   bare %8.3f ms   ratio %5.2f\n", what, ours, bare, bare > 0 ? ours / bare : 0.0);
}

QString reader(int i)
{
    return QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0'));
}

QString copy(int i)
{
    return QStringLiteral("B%1").arg(i, 7, 10, QLatin1Char('0'));
}

// The bare engine: each statement prepared once, bound and stepped to its end.
class Bare {
public:
    explicit Bare(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Bare()
    {
        for (auto &[sql, statement] : m_statements)
            sqlite3_finalize(statement);
        sqlite3_close(m_handle);
    }
    // Runs the statement with its text values; the number of rows read.
    int run(const char *sql, std::initializer_list<QByteArray> values)
    {
        sqlite3_stmt *&statement = m_statements[sql];
        if (!statement)
            sqlite3_prepare_v2(m_handle, sql, -1, &statement, nullptr);
        int column = 1;
        for (const QByteArray &value : values)
            sqlite3_bind_text(statement, column++, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                sqlite3_column_bytes(statement, c);
        }
        sqlite3_reset(statement);
        return rows;
    }
    void exec(const char *sql) { sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3 *m_handle = nullptr;
    std::map<std::string, sqlite3_stmt *> m_statements;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int copies = argc > 1 ? std::atoi(argv[1]) : 500000;
    QTemporaryDir dir;
    QElapsedTimer generation;
    generation.start();
    const QString path = FreshLibrary(dir, QStringLiteral("brisk.dat"), {copies, copies / 10, copies * 2});
    std::printf("library: %d copies, %d readers, %d loans (generated in %.1f s)\n", copies, copies / 10, copies * 2,
        generation.elapsed() / 1000.0);

    auto connection = db::Connection::open(path);
    connection->exec(QStringLiteral("UPDATE ReaderType SET CeQty = 50, LimitDay = 30 WHERE Code = '学生'"));
    Session session(*connection);
    session.setBusinessDate(kToday);
    session.setOperator({QStringLiteral("op"), QStringLiteral("管理员"), QString()});
    LendingDesk desk(session, BookKind());
    DeskDialogs dialogs;
    dialogs.askReborrow = [](const QString &) { return true; };
    Bare bare(path);
    const QByteArray today = kToday.toString(Qt::ISODate).toUtf8();

    const int loads = 200;
    const double load = timedEach(loads, [&](int i) {
        LendingBill bill;
        desk.loadReader(bill, reader(i * 97));
    });
    const double bareLoad = timedEach(loads, [&](int i) {
        const QByteArray code = reader(i * 97).toUtf8();
        bare.run("SELECT Code, Name, SortCode, Department, BookQty, DepoSum, Isstop, Photo, PhotoBmp FROM Readerinfo "
                 "WHERE Code = ?",
            {code});
        bare.run("SELECT IsLimit, CeQty, LimitDay, RenewTime FROM ReaderType WHERE Code = ?", {"学生"});
        bare.run("SELECT Code, BName FROM QryBorrow WHERE Rcode = ? AND State = '未还' AND ReturnDate < ? ORDER BY Id",
            {code, today});
        bare.run("SELECT SUM(ExceedFund) FROM Borrowinfo WHERE Rcode = ? AND State = '已还' AND IsPay = 0 "
                 "AND ExceedFund > 0",
            {code});
        bare.run("SELECT a.Code, a.Rcode, a.State, a.BorrowDate, a.ReturnDate, a.ExceedDay, a.ExceedFund, a.RenewDate, "
                 "a.RenewTimes, b.Name, b.BookPrice, b.Publisher, b.SortCode FROM Borrowinfo a LEFT JOIN Bookinfo b "
                 "ON b.Code = a.Code WHERE a.Rcode = ? AND a.State = '未还' ORDER BY a.Id",
            {code});
    });
    report("reader load with all checks", load, bareLoad);

    LendingBill scanning;
    desk.loadReader(scanning, reader(7));
    const int scans = 500;
    const double scan = timedEach(scans, [&](int i) {
        desk.addBorrowItem(scanning, copy(i * 331 % copies), dialogs);
        scanning.removeLine(scanning.find(copy(i * 331 % copies)));
    });
    const double bareScan = timedEach(scans, [&](int i) {
        const QByteArray code = copy(i * 331 % copies).toUtf8();
        const QByteArray who = reader(7).toUtf8();
        bare.run(
            "SELECT Code, IsLimit, IsOut, Name, BookPrice, Publisher, SortCode FROM Bookinfo WHERE Code = ?", {code});
        bare.run("SELECT ReturnDate FROM Borrowinfo WHERE Code = ? AND State = '未还'", {code});
        bare.run(
            "SELECT Rcode FROM Borrowinfo WHERE Code = ? AND State = '预约' ORDER BY BorrowDate, Id LIMIT 1", {code});
        bare.run("SELECT COUNT(*) FROM Borrowinfo WHERE Code = ? AND Rcode = ?", {code, who});
    });
    report("scan of a barcode", scan, bareScan);

    const int bills = 50;
    // Each bill lends five copies to its own reader; the bare run lends the
    // next five copies to the next reader. Only the saves are timed.
    std::vector<LendingBill> borrowBills(bills);
    for (int i = 0; i < bills; ++i) {
        desk.loadReader(borrowBills[size_t(i)], reader(1000 + i));
        for (int k = 0; k < 5; ++k)
            desk.addBorrowItem(borrowBills[size_t(i)], copy(10000 + i * 5 + k), dialogs);
    }
    const double borrow = timedEach(bills, [&](int i) { desk.save(borrowBills[size_t(i)]); });
    const double bareBorrow = timedEach(bills, [&](int i) {
        const QByteArray who = reader(2000 + i).toUtf8();
        const QByteArray due = kToday.addDays(30).toString(Qt::ISODate).toUtf8();
        bare.exec("BEGIN");
        for (int k = 0; k < 5; ++k) {
            const QByteArray code = copy(20000 + i * 5 + k).toUtf8();
            bare.run("SELECT COUNT(*) FROM Borrowinfo WHERE Code = ? AND State = '未还'", {code});
            bare.run("DELETE FROM Borrowinfo WHERE Rcode = ? AND Code = ? AND State = '预约'", {who, code});
            bare.run(
                "UPDATE Bookinfo SET IsOut = '外借', Times = COALESCE(Times, 0) + 1, Borrowman = ?, BorrowDate = ? "
                "WHERE Code = ? AND COALESCE(IsOut, '') <> '报废'",
                {"读者", today, code});
            bare.run("UPDATE Readerinfo SET BookQty = COALESCE(BookQty, 0) + 1 WHERE Code = ?", {who});
            bare.run(
                "INSERT INTO Borrowinfo (Code, Rcode, State, BorrowDate, ReturnDate, ExceedDay, ExceedFund, IsPay, "
                "Operator, RenewTimes) VALUES (?, ?, '未还', ?, ?, 0, 0, 0, ?, 0)",
                {code, who, today, due, "管理员"});
        }
        bare.run("UPDATE Readerinfo SET Times = COALESCE(Times, 0) + 1, BorrowDate = ? WHERE Code = ?", {today, who});
        bare.exec("COMMIT");
    });
    report("save of a five-copy borrow bill", borrow, bareBorrow);

    std::vector<LendingBill> returnBills(bills);
    for (int i = 0; i < bills; ++i) {
        LendingBill &bill = returnBills[size_t(i)];
        bill.mode = DeskMode::Return;
        desk.loadReader(bill, reader(1000 + i));
        for (int row = 0; row < bill.lines.size(); ++row)
            desk.returnLine(bill, row);
    }
    const double giveBack = timedEach(bills, [&](int i) { desk.save(returnBills[size_t(i)]); });
    const double bareGiveBack = timedEach(bills, [&](int i) {
        const QByteArray who = reader(2000 + i).toUtf8();
        bare.exec("BEGIN");
        for (int k = 0; k < 5; ++k) {
            const QByteArray code = copy(20000 + i * 5 + k).toUtf8();
            bare.run("UPDATE Bookinfo SET IsOut = CASE WHEN IsOut = '外借' THEN '' ELSE IsOut END, Borrowman = '' "
                     "WHERE Code = ?",
                {code});
            bare.run("UPDATE Readerinfo SET BookQty = COALESCE(BookQty, 0) - 1 WHERE Code = ?", {who});
            bare.run("UPDATE Borrowinfo SET State = '已还', ReturnDate = ?, ExceedDay = 0, ExceedFund = 0 "
                     "WHERE Code = ? AND Rcode = ? AND State = '未还'",
                {today, code, who});
        }
        bare.exec("COMMIT");
        bare.run("SELECT DISTINCT Code FROM Borrowinfo WHERE State = '预约' AND Code IN (?, ?, ?, ?, ?)",
            {copy(20000 + i * 5).toUtf8(), copy(20001 + i * 5).toUtf8(), copy(20002 + i * 5).toUtf8(),
                copy(20003 + i * 5).toUtf8(), copy(20004 + i * 5).toUtf8()});
    });
    report("save of a five-copy return bill", giveBack, bareGiveBack);
    return 0;
}
