#pragma once
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace circulation {

// The desk's three modes; each works on a bill of its own kind.
enum class DeskMode {
    Borrow,
    Renew,
    Return
};

// The states a bill row shows. "未还" is an open loan as stored; the other
// four are marks of this bill that the save turns into writes.
namespace billstate {
inline const QString Open = QStringLiteral("未还");
inline const QString Returned = QStringLiteral("已还");
inline const QString Reserved = QStringLiteral("预约");
inline const QString NewLoan = QStringLiteral("新借");
inline const QString Renewed = QStringLiteral("续借");
inline const QString NewReturn = QStringLiteral("新还");
} // namespace billstate

// Where a row stands in the bill, highest first: 预约 > 续借 > 新借/新还 > 未还.
int StateRank(const QString &state);

// One row of the bill: the loan columns and the copy's columns it shows.
struct BillLine {
    QString code;
    QString readerCode;
    QString state;
    QDate borrowDate;
    QDate returnDate; // the due day; the day of return once marked 新还
    QDate renewDate;
    int renewTimes = 0;
    int exceedDay = 0;
    qint64 exceedFund = 0; // ten-thousandths
    QHash<QString, QVariant> copy; // by lower-case column name

    // A loan or copy column by name, without regard to case.
    QVariant value(const QString &field) const;
    bool isMarked() const { return state != billstate::Open; }
};

// The reader a bill belongs to, as the reader panel shows it.
struct DeskReader {
    QString code;
    QString name;
    QString category;
    QString department;
    int held = 0; // the kind's items held, as Readerinfo counts them
    QVariant deposit;
    QByteArray photo; // the stored picture, or the bytes of the named file
};

// The reader category's limits for the kind.
struct CategoryLimits {
    bool restricted = false;
    int renewLimit = 0;
    int maxItems = 0;
    int loanDays = 0;
};

// A bill being built at the desk: the reader it was loaded for, the limits
// of the reader's category, the rows and the two counters. Nothing of it is
// stored before the save.
class LendingBill {
public:
    DeskMode mode = DeskMode::Borrow;
    DeskReader reader;
    CategoryLimits limits;
    QList<BillLine> lines;
    int billCount = 0; // open loans plus new loans, counted against maxItems
    int quantity = 0; // the items this bill lends, renews or returns

    bool hasReader() const { return !reader.code.isEmpty(); }
    // The row of the copy (codes compare without regard to case); -1 when none.
    int find(const QString &code) const;
    bool hasMarkedLines() const;
    // Marked rows first, in the order of StateRank; rows of one rank keep
    // their order.
    void sortByState();
    // Takes a row off the bill; the counters follow for a marked row.
    void removeLine(int row);
    // Drops the reader, the rows and the counters; the mode stays.
    void clear();
};

} // namespace circulation
