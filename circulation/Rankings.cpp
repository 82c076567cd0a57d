#include "Rankings.h"

#include "db/Dialect.h"
#include "frame/ItemKind.h"

namespace circulation {

namespace {

RankingForm MakeRankingForm(const ItemKind &kind, bool readers)
{
    RankingForm form;
    form.kind = &kind;
    form.readers = readers;
    form.caption = readers ? QStringLiteral("读者排行榜") : QStringLiteral("借书排行榜");
    form.formName = QStringLiteral("FrmQryBorrowOrder") + (kind.isMagazine ? QStringLiteral("q") : QString())
        + (readers ? QString() : QStringLiteral("1"));
    return form;
}

// The columns each ranking shows besides its rank and BorrowQty.
QString ItemColumns(const ItemKind &kind)
{
    return kind.isMagazine
        ? QStringLiteral("a.Code, a.Name, a.Orderyear, a.BookIsbn, a.PeriodNo, a.ZPeriodNo, a.PeriodSt, "
                         "a.BorrowDate, a.Times")
        : QStringLiteral("a.Code, a.Name, a.CodeSet, a.BookIsbn, a.YName, a.SortCode, a.BorrowDate, a.Times");
}

// Each reader's or item's loans in the period as a table b of the key and
// BorrowQty; its binds are the first three of the ranking's.
QString LoansInPeriod(const RankingForm &form)
{
    const QString key = form.readers ? QStringLiteral("Rcode") : QStringLiteral("Code");
    return QStringLiteral("(SELECT %1, COUNT(*) AS BorrowQty FROM %2 "
                          "WHERE State <> ? AND BorrowDate >= ? AND BorrowDate <= ? GROUP BY %1) b")
        .arg(key, form.kind->loanTable);
}

} // namespace

const RankingForm &ReaderRankingForm(const ItemKind &kind)
{
    static const RankingForm forms[2] = {MakeRankingForm(BookKind(), true), MakeRankingForm(MagazineKind(), true)};
    return forms[kind.isMagazine ? 1 : 0];
}

const RankingForm &ItemRankingForm(const ItemKind &kind)
{
    static const RankingForm forms[2] = {MakeRankingForm(BookKind(), false), MakeRankingForm(MagazineKind(), false)};
    return forms[kind.isMagazine ? 1 : 0];
}

db::Condition RankingQuery(const RankingForm &form, const RankingLimits &limits, const db::Dialect &dialect)
{
    const ItemKind &kind = *form.kind;
    // With a lower limit above 0 only rows with loans can qualify, and the
    // engine may start from the period's loans instead of every row.
    const QString join = limits.borrowQty > 0 ? QStringLiteral("JOIN") : QStringLiteral("LEFT JOIN");
    const QString loans = LoansInPeriod(form);
    db::Condition query;
    query.binds = {QStringLiteral("预约"), limits.from, limits.to, limits.borrowQty};
    if (form.readers) {
        query.sql = QStringLiteral("SELECT a.Id, 0 AS OrderId, a.Code, a.Name, a.SortCode, a.BorrowDate, b.BorrowQty, "
                                   "a.%1, a.%2 FROM Readerinfo a %3 %4 ON a.Code = b.Rcode "
                                   "WHERE COALESCE(b.BorrowQty, 0) >= ? AND a.%2 >= ? "
                                   "ORDER BY b.BorrowQty %5, a.%1 %5, a.Code")
                        .arg(kind.readerHeldColumn, kind.readerOverdueColumn, join, loans, dialect.direction(true));
        query.binds << limits.overdue;
    } else {
        query.sql = QStringLiteral("SELECT a.Id, 0 AS OrderId, %1, b.BorrowQty FROM %2 a %3 %4 ON a.Code = b.Code "
                                   "WHERE COALESCE(b.BorrowQty, 0) >= ? ORDER BY b.BorrowQty %5, a.Code")
                        .arg(ItemColumns(kind), kind.copyTable, join, loans, dialect.direction(true));
    }
    return query;
}

QList<db::Condition> RankingKeyParts(const RankingForm &form, const RankingLimits &limits, const db::Dialect &dialect)
{
    if (form.readers)
        return {};
    const QString copies = form.kind->copyTable;
    const QString loans = LoansInPeriod(form);
    const QVariantList period{QStringLiteral("预约"), limits.from, limits.to};
    QList<db::Condition> parts{{QStringLiteral("SELECT a.Id FROM %1 a JOIN %2 ON a.Code = b.Code "
                                               "WHERE b.BorrowQty >= ? ORDER BY b.BorrowQty %3, a.Code")
                                    .arg(copies, loans, dialect.direction(true)),
        period + QVariantList{limits.borrowQty}}};
    // Items not lent in the period count as 0 loans: they follow, in the
    // order of their codes' index.
    if (limits.borrowQty <= 0) {
        parts << db::Condition{
            QStringLiteral("SELECT a.Id FROM %1 a LEFT JOIN %2 ON a.Code = b.Code WHERE b.Code IS NULL ORDER BY a.Code")
                .arg(copies, loans),
            period};
    }
    return parts;
}

std::optional<db::Condition> RankingCountSource(const RankingForm &form, const RankingLimits &limits)
{
    // A reader or item with loans in the period has at least one, one
    // without counts as 0: both pass a limit of 0 or below.
    if (limits.borrowQty > 0)
        return std::nullopt;
    if (form.readers) {
        return db::Condition{
            QStringLiteral("SELECT a.Id FROM Readerinfo a WHERE a.%1 >= ?").arg(form.kind->readerOverdueColumn),
            {limits.overdue}};
    }
    return db::Condition{QStringLiteral("SELECT a.Id FROM %1 a").arg(form.kind->copyTable), {}};
}

QString RankingLimitLine(const RankingForm &form, const RankingLimits &limits)
{
    if (form.readers)
        return QStringLiteral("借阅本数>=%1 逾期本数>=%2").arg(limits.borrowQty).arg(limits.overdue);
    return QStringLiteral("借阅次数>=%1").arg(limits.borrowQty);
}

} // namespace circulation
