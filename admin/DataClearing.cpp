/*
 * Carries out the three clearing scopes as SQL statements on one connection inside one
 * transaction. The commit is reached only after every statement of the chosen scope has run;
 * statistics are refreshed after it and 100 is reported last. Everything walks a fixed table list
 * in three steps. Circulation and ReturnedLoans work per ItemKind over the tables each kind names,
 * telling 40 once first.
 */
#include "DataClearing.h"

#include "db/Connection.h"
#include "db/Transaction.h"
#include "frame/ItemKind.h"

namespace admin {

namespace {

// One step of emptying everything: the progress told, then the tables
// emptied, in this order.
struct ClearStep {
    // Told before the step's tables are emptied, so the bar shows 20, 40 and 60 as each step
    // begins.
    int percent;
    QStringList tables;
};

const QList<ClearStep> &EverythingSteps()
{
    // A function-local static, built once on the first call.
    static const QList<ClearStep> steps{
        {20, {"Bookinfo", "Bookattch", "Bookgrade", "BookLang", "Bookposi", "BookPrint"}},
        {40,
            {"BookReject", "BookRemark", "BookShort", "BookSize", "Booksupplier", "Borrowinfo", "Readerinfo",
                "ReaderAddr"}},
        {60, {"Readerdept", "ReaderRemark", "ReaderType", "Magzinfo", "MagzOrder", "MagzReject", "Borrowinfo1"}},
    };
    return steps;
}

void Tell(const ClearProgress &progress, int percent)
{
    // The progress callback is optional; an empty one is skipped.
    if (progress)
        progress(percent);
}

void ClearEverything(const db::Connection &connection, const ClearProgress &progress)
{
    for (const ClearStep &step : EverythingSteps()) {
        Tell(progress, step.percent);
        for (const QString &table : step.tables)
            connection.exec(QStringLiteral("DELETE FROM %1").arg(table));
    }
}

void ClearCirculation(const db::Connection &connection, const ClearProgress &progress)
{
    Tell(progress, 40);
    for (const ItemKind *kind : ItemKinds()) {
        // For each kind, every loan row goes, copies marked as out are released with their
        // borrower cleared, and the readers' counter for that kind is set to zero. The <> 0 test
        // limits the update to readers who still hold a count.
        connection.exec(QStringLiteral("DELETE FROM %1").arg(kind->loanTable));
        connection.exec(
            QStringLiteral("UPDATE %1 SET IsOut = '', Borrowman = NULL WHERE IsOut = ?").arg(kind->copyTable),
            {QStringLiteral("外借")});
        connection.exec(QStringLiteral("UPDATE Readerinfo SET %1 = 0 WHERE %1 <> 0").arg(kind->readerHeldColumn));
    }
}

void ClearReturnedLoans(const db::Connection &connection, const ClearRange &range, const ClearProgress &progress)
{
    Tell(progress, 40);
    // Both bounds are inclusive, and only rows in the returned state match, so open loans stay.
    for (const ItemKind *kind : ItemKinds())
        connection.exec(QStringLiteral("DELETE FROM %1 WHERE State = ? AND ReturnDate >= ? AND ReturnDate <= ?")
                            .arg(kind->loanTable),
            {QStringLiteral("已还"), range.from, range.to});
}

} // namespace

ClearRange DefaultClearRange(const QDate &businessDate)
{
    // Going back by the day of the month lands on the last day of the previous month. On the 15th
    // it goes back 15 days; on the 1st it goes back one day.
    const QDate to = businessDate.addDays(-businessDate.day());
    return {to.addDays(-30), to};
}

QString EverythingClearedText()
{
    return QStringLiteral("将清除全部图书、期刊及其征订和报废记录、读者、读者类别、借还及预约记录和各词库，"
                          "仅保留操作员、系统设置、图书预编、出版社和图书分类。\n\n是否继续？");
}

void ClearData(
    const db::Connection &connection, ClearScope scope, const ClearRange &range, const ClearProgress &progress)
{
    // Every statement of the scope runs inside this transaction; commit is reached only when none
    // of them threw.
    db::Transaction transaction(connection);
    switch (scope) {
    case ClearScope::Everything:
        ClearEverything(connection, progress);
        break;
    case ClearScope::Circulation:
        ClearCirculation(connection, progress);
        break;
    case ClearScope::ReturnedLoans:
        ClearReturnedLoans(connection, range, progress);
        break;
    }
    transaction.commit();
    // Tables that shrank by much would mislead the planner.
    connection.refreshStatistics();
    // Reported after the commit and the refresh, so a full bar means the change is stored.
    Tell(progress, 100);
}

} // namespace admin
