/*
 * Builds the SQL of the reservation and overdue lists and the sort plans of the loan lists.
 * Reservations are rows of the kind's loan table in the reserved state, joined to the copy table
 * "b" and the reader table "c". Conditions are composed as db::Condition pieces whose binds follow
 * their placeholders' order. The three ColumnsWalked functions say, for each sortable column of
 * the loan view, which table and column hold it, and SortLoansByIndexes installs them on a paged
 * data set, leaving out the columns the list's condition already bounds.
 */
#include "LoanLists.h"

#include "dataset/PagedDataSet.h"
#include "db/Connection.h"
#include "db/TextSearch.h"
#include "frame/ItemKind.h"

#include <QDate>

namespace circulation {

namespace {

const QString kReserved = QStringLiteral("预约");
const QString kOpenLoan = QStringLiteral("未还");

// "a.Code IN (?, ?, …)" over the codes.
db::Condition CodeAmong(const QStringList &codes)
{
    // One placeholder per code, binding each code in turn; e.g. three codes give "a.Code IN (?, ?,
    // ?)".
    QStringList marks;
    db::Condition condition;
    for (const QString &code : codes) {
        marks << QStringLiteral("?");
        condition.binds << code;
    }
    condition.sql = QStringLiteral("a.Code IN (%1)").arg(marks.join(QStringLiteral(", ")));
    return condition;
}

// The loan table's index keeping one of its dates in the order of a click
// on its title, as the schema names it.
QString LoanDateOrderIndex(const ItemKind &kind, const QString &column)
{
    // Example: for a loan table T, BorrowDate gives "ix_t_borrowdate_code" and ReturnDate gives
    // "ix_t_returndate_order".
    const QString table = kind.loanTable.toLower();
    if (column == QLatin1String("BorrowDate"))
        return QStringLiteral("ix_%1_borrowdate_code").arg(table);
    return QStringLiteral("ix_%1_%2_order").arg(table, column.toLower());
}

} // namespace

ListQuery ReservationQuery(const ItemKind &kind, const db::Condition &condition)
{
    QString issue;
    // Each issue column is read from the copy table "b" and placed right after BookName; a kind
    // without issue columns adds nothing here.
    for (const auto &[column, title] : kind.issueColumns)
        issue += QStringLiteral(", b.%1").arg(column);
    // The reserved state is always required; the caller's condition can only narrow it.
    const db::Condition where = db::Condition{QStringLiteral("a.State = ?"), {kReserved}} && condition;
    return {QStringLiteral("SELECT a.Id, a.Code, b.Name AS BookName%1, a.Rcode, c.Name AS ReaderName, a.BorrowDate "
                           "FROM %2 a LEFT JOIN %3 b ON a.Code = b.Code LEFT JOIN Readerinfo c ON a.Rcode = c.Code "
                           "WHERE %4 ORDER BY a.BorrowDate, a.Id")
                .arg(issue, kind.loanTable, kind.copyTable, where.sql),
        where.binds};
}

db::Condition ReservationsOfReader(const QString &readerCode)
{
    return {QStringLiteral("a.Rcode = ?"), {readerCode}};
}

db::Condition ReservationsOfCopies(const QStringList &codes)
{
    return CodeAmong(codes);
}

db::Condition ReservationSearch(const db::Connection &connection, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const db::Condition title = db::TextSearch(connection, QString(), QStringLiteral("b.Name")).contains(t);
    // The code is bound first because its placeholder comes before the title search's in the SQL
    // text.
    return {QStringLiteral("(a.Code = ? OR %1)").arg(title.sql), QVariantList{t} + title.binds};
}

bool AnyReservationOf(const db::Connection &connection, const ItemKind &kind, const QStringList &codes)
{
    // Answered before CodeAmong runs, so an empty list never builds an IN list without
    // placeholders.
    if (codes.isEmpty())
        return false;
    const db::Condition copies = CodeAmong(codes);
    return connection
               .scalar(
                   QStringLiteral("SELECT COUNT(*) FROM %1 a WHERE a.State = ? AND %2").arg(kind.loanTable, copies.sql),
                   QVariantList{kReserved} + copies.binds)
               .toInt()
        > 0;
}

int DeleteReservation(const db::Connection &connection, const ItemKind &kind, qint64 id)
{
    return connection.exec(
        QStringLiteral("DELETE FROM %1 WHERE Id = ? AND State = ?").arg(kind.loanTable), {id, kReserved});
}

ListQuery OverdueQuery(const ItemKind &kind, const QDate &businessDate)
{
    // ReturnDate is the due date, so ascending order gives the longest overdue first; Id breaks
    // ties between loans due the same day.
    return {QStringLiteral("SELECT * FROM %1 WHERE State = ? AND ReturnDate < ? ORDER BY ReturnDate, Id")
                .arg(kind.loanView),
        {kOpenLoan, businessDate}};
}

QList<std::pair<QString, data::JoinedColumn>> CopyColumnsWalked(const ItemKind &kind)
{
    const QString code = QStringLiteral("Code");
    QList<std::pair<QString, data::JoinedColumn>> walked;
    for (const auto &[field, column] :
        {std::pair{"BName", "Name"}, {"CodeSet", "CodeSet"}, {"BookIsbn", "BookIsbn"}, {"Sortcode", "SortCode"}}) {
        // The view's field name can differ from the copy column (BName is the copy's Name); each
        // one joins on the copy's Code, taken from the loan table.
        walked.append(
            {QString::fromLatin1(field), {kind.copyTable, QString::fromLatin1(column), code, kind.loanTable}});
    }
    for (const auto &[column, title] : kind.issueColumns)
        walked.append({column, {kind.copyTable, column, code, kind.loanTable}});
    return walked;
}

QList<std::pair<QString, data::JoinedColumn>> ReaderColumnsWalked(const ItemKind &kind)
{
    QList<std::pair<QString, data::JoinedColumn>> walked;
    for (const auto &[field, column] : {std::pair{"RName", "Name"}, {"RSortcode", "SortCode"},
             {"Department", "Department"}, {"TelDay", "TelDay"}, {"HandTel", "HandTel"}}) {
        data::JoinedColumn reader{
            QStringLiteral("Readerinfo"), QString::fromLatin1(column), QStringLiteral("Code"), kind.loanTable};
        // Loans reach their reader through Rcode, since their own Code names the copy.
        reader.listLink = QStringLiteral("Rcode");
        walked.append({QString::fromLatin1(field), reader});
    }
    return walked;
}

QList<std::pair<QString, data::JoinedColumn>> LoanColumnsWalked(const ItemKind &kind)
{
    QStringList columns{QStringLiteral("Code"), QStringLiteral("Rcode"), QStringLiteral("BorrowDate"),
        QStringLiteral("State"), QStringLiteral("ReturnDate"), QStringLiteral("Operator"), QStringLiteral("ExceedDay"),
        QStringLiteral("ExceedFund"), QStringLiteral("IsPay")};
    if (kind.isRenewed())
        columns << QStringLiteral("RenewDate") << QStringLiteral("RenewTimes");
    QList<std::pair<QString, data::JoinedColumn>> walked;
    for (const QString &column : std::as_const(columns)) {
        data::JoinedColumn own{kind.loanTable, column, QStringLiteral("Id")};
        // Own columns are read from the loan table itself, matched to the view's rows by Id.
        own.listsOwnRows = true;
        // A loan's dates follow its entry, as a period's loans do.
        own.followsEntryOrder = column.endsWith(QLatin1String("Date"));
        if (own.followsEntryOrder)
            own.orderIndex = LoanDateOrderIndex(kind, column);
        walked.append({column, own});
    }
    return walked;
}

void SortLoansByIndexes(data::PagedDataSet &loans, const ItemKind &kind, const QStringList &bounded)
{
    // Fields named in bounded, compared without regard to case, get no joined column and are left
    // to the engine's own sort.
    for (const auto &[field, joined] : CopyColumnsWalked(kind) + ReaderColumnsWalked(kind) + LoanColumnsWalked(kind)) {
        if (!bounded.contains(field, Qt::CaseInsensitive))
            loans.setJoinedColumn(field, joined);
    }
}

} // namespace circulation
