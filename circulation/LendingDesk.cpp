/*
 * Applies the circulation desk's rules to a LendingBill and writes the finished bill to the
 * database. A bill starts with loadReader, which vets the reader through checkReader and fills the
 * rows from loadOpenLoans. The entries (addItem and the row actions renewLine, returnLine and
 * setDueDate) only mark rows in memory and move the bill's two counters. save checks the bill,
 * then, inside one transaction, locks the copy and reader rows in holdRows and runs the mode's
 * writes; it reads pending reservations only after the commit. Table and column names come from
 * m_kind; the connection, business date, settings and operator come from m_session.
 */
#include "LendingDesk.h"

#include "dataset/Money.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "frame/IsbnSearch.h"
#include "frame/ItemKind.h"
#include "frame/RowChanged.h"
#include "frame/Session.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

namespace circulation {

namespace {

// The stored IsOut and IsLimit values the rules compare and write; kSaveFailed heads the message
// of a save that failed for any other reason than a busy file or a lost connection.
const QString kWrittenOff = QStringLiteral("报废");
const QString kLent = QStringLiteral("外借");
const QString kRestricted = QStringLiteral("限制");
const QString kSaveFailed = QStringLiteral("存盘失败！");

// A refusal whose text is empty: used where an entry ends without an error, such as a copy already
// on the bill, a declined dialog or an unknown code.
RuleResult Silent()
{
    return RuleResult::Refuse(QString());
}

// The due day as shown in the reservation question, in year-month-day form.
QString DateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// A write the save relies on that hit no row or more than one: another desk
// got there first, or the data is not what the bill was built on.
void ExpectOneRow(int changed, const QString &what)
{
    if (changed != 1)
        throw db::DbError(QStringLiteral("%1 changed %2 rows instead of one").arg(what).arg(changed));
}

// Why a save failed, where the librarian can do something about it: wait
// for another workstation's long work on the file, or for the server.
QString SaveFailureText(const db::DbError &error)
{
    if (error.isBusy())
        return db::kBusyText;
    if (error.isConnectionLost())
        return db::kConnectionLostText;
    return WithCause(kSaveFailed, error);
}

// Whether a save of the mode writes a line in the state.
bool SavedState(DeskMode mode, const QString &state)
{
    // holdRows uses this to pick the copies it locks. In Borrow mode, reservation rows are picked
    // as well as new loans. Open rows are never picked in any mode.
    switch (mode) {
    case DeskMode::Borrow:
        return state == billstate::NewLoan || state == billstate::Reserved;
    case DeskMode::Renew:
        return state == billstate::Renewed;
    case DeskMode::Return:
        return state == billstate::NewReturn;
    }
    return false;
}

} // namespace

LendingDesk::LendingDesk(const Session &session, const ItemKind &kind)
    : m_session(session)
    , m_kind(kind)
{
}

// ---------------------------------------------------------------------------
// The reader gate
// ---------------------------------------------------------------------------

RuleResult LendingDesk::loadReader(LendingBill &bill, const QString &code) const
{
    // The bill is cleared first, so a refused or unknown reader leaves no rows from the previous
    // one. clear keeps the mode, which checkReader reads.
    bill.clear();
    const RuleResult result = checkReader(bill, code.trimmed());
    // checkReader may have filled the reader fields before it refused, for example for a stopped
    // reader. The second clear empties them, so hasReader is false after any refusal.
    if (!result.ok()) {
        bill.clear();
        return result;
    }
    loadOpenLoans(bill);
    // billCount starts at the open loans, so maxItems counts what the reader already holds. With
    // maxItems 5 and three open loans, only two new loans fit.
    bill.billCount = int(bill.lines.size());
    return result;
}

RuleResult LendingDesk::checkReader(LendingBill &bill, const QString &code) const
{
    const db::Connection &db = m_session.connection();
    QSqlQuery reader = db.query(QStringLiteral("SELECT Code, Name, SortCode, Department, %1, DepoSum, Isstop, Photo, "
                                               "PhotoBmp FROM Readerinfo WHERE Code = ?")
                                    .arg(m_kind.readerHeldColumn),
        {code});
    // Both an empty code and an unknown reader end silently, and the reader fields stay empty.
    if (code.isEmpty() || !reader.next())
        return Silent();
    bill.reader.code = reader.value(0).toString();
    bill.reader.name = reader.value(1).toString();
    bill.reader.category = reader.value(2).toString();
    bill.reader.department = reader.value(3).toString();
    bill.reader.held = reader.value(4).toInt();
    bill.reader.deposit = reader.value(5);
    const bool stopped = reader.value(6).toInt() != 0;
    // The stored picture in PhotoBmp comes first. Only when it is empty is Photo read as a file
    // name. A file that does not open leaves photo empty without a refusal.
    bill.reader.photo = reader.value(8).toByteArray();
    if (bill.reader.photo.isEmpty() && !reader.value(7).toString().isEmpty()) {
        QFile file(reader.value(7).toString());
        if (file.open(QIODevice::ReadOnly))
            bill.reader.photo = file.readAll();
    }

    // Renew counts as lending here, so a stopped reader can neither borrow nor renew. Return skips
    // both the stop and the category checks.
    const bool lending = bill.mode != DeskMode::Return;
    if (lending && stopped)
        return RuleResult::Refuse(QStringLiteral("此读者已经被停用!"));

    // When the kind has no renewals, the query selects the literal 0, so renewLimit comes back 0.
    const QString renewals = m_kind.isRenewed() ? m_kind.categoryRenewalsColumn : QStringLiteral("0");
    QSqlQuery category = db.query(
        QStringLiteral("SELECT %1, %2, %3, %4 FROM ReaderType WHERE Code = ?")
            .arg(m_kind.categoryRestrictedColumn, m_kind.categoryLimitColumn, m_kind.categoryDaysColumn, renewals),
        {bill.reader.category});
    if (category.next()) {
        // renewLimit is read in every mode. The other three limits are read only for Borrow and
        // Renew, and keep their zero defaults in Return mode.
        bill.limits.renewLimit = category.value(3).toInt();
        if (lending) {
            bill.limits.restricted = category.value(0).toInt() != 0;
            bill.limits.maxItems = category.value(1).toInt();
            bill.limits.loanDays = category.value(2).toInt();
        }
    } else if (lending) {
        return RuleResult::Refuse(QStringLiteral("无此类别!"));
    }

    // Overdue loans and unpaid fines only gate borrowing. Renew and Return stop here with success.
    if (bill.mode != DeskMode::Borrow)
        return RuleResult::Ok();

    QSqlQuery overdue = db.query(QStringLiteral("SELECT Code, BName FROM %1 WHERE Rcode = ? AND State = ? "
                                                "AND ReturnDate < ? ORDER BY Id")
                                     .arg(m_kind.loanView),
        {bill.reader.code, billstate::Open, m_session.businessDate()});
    QStringList items;
    // Each overdue item shows as its code followed by its name. Two overdue loans give both joined
    // by a comma, between the kind's word and the refusal text.
    while (overdue.next())
        items << overdue.value(0).toString() + overdue.value(1).toString();
    if (!items.isEmpty())
        return RuleResult::Refuse(m_kind.word + items.join(QLatin1Char(',')) + QStringLiteral("逾期未还，不能再借!"));

    // Unpaid fines block borrowing whether fines are charged now or not.
    const qint64 unpaid = money::fromVariant(
        db.scalar(QStringLiteral("SELECT SUM(ExceedFund) FROM %1 WHERE Rcode = ? AND State = ? AND IsPay = 0 "
                                 "AND ExceedFund > 0")
                      .arg(m_kind.loanTable),
            {bill.reader.code, billstate::Returned}));
    if (unpaid > 0)
        return RuleResult::Refuse(
            m_kind.word + QStringLiteral("罚款金额") + money::toText(unpaid) + QStringLiteral("未缴清，请先缴纳罚款!"));
    return RuleResult::Ok();
}

void LendingDesk::loadOpenLoans(LendingBill &bill) const
{
    // The positions are fixed: the seven loan columns take 0 to 6, and RenewDate and RenewTimes
    // take 7 and 8 only for kinds with renewals. The copy columns follow from copyStart, which is
    // 7 or 9.
    QStringList columns{QStringLiteral("a.Code"), QStringLiteral("a.Rcode"), QStringLiteral("a.State"),
        QStringLiteral("a.BorrowDate"), QStringLiteral("a.ReturnDate"), QStringLiteral("a.ExceedDay"),
        QStringLiteral("a.ExceedFund")};
    if (m_kind.isRenewed())
        columns << QStringLiteral("a.RenewDate") << QStringLiteral("a.RenewTimes");
    const int copyStart = int(columns.size());
    for (const QString &column : m_kind.deskCopyColumns)
        columns << QStringLiteral("b.") + column;
    // The LEFT JOIN keeps a loan whose copy row is gone, with null copy values. ORDER BY a.Id
    // keeps the rows in loan order.
    QSqlQuery loans = m_session.connection().query(
        QStringLiteral("SELECT %1 FROM %2 a LEFT JOIN %3 b ON b.Code = a.Code WHERE a.Rcode = ? AND a.State = ? "
                       "ORDER BY a.Id")
            .arg(columns.join(QStringLiteral(", ")), m_kind.loanTable, m_kind.copyTable),
        {bill.reader.code, billstate::Open});
    while (loans.next()) {
        BillLine line;
        line.code = loans.value(0).toString();
        line.readerCode = loans.value(1).toString();
        line.state = loans.value(2).toString();
        line.borrowDate = loans.value(3).toDate();
        line.returnDate = loans.value(4).toDate();
        line.exceedDay = loans.value(5).toInt();
        line.exceedFund = money::fromVariant(loans.value(6));
        if (m_kind.isRenewed()) {
            line.renewDate = loans.value(7).toDate();
            line.renewTimes = loans.value(8).toInt();
        }
        for (int i = 0; i < m_kind.deskCopyColumns.size(); ++i)
            line.copy.insert(m_kind.deskCopyColumns[i].toLower(), loans.value(copyStart + i));
        bill.lines << line;
    }
}

// ---------------------------------------------------------------------------
// The entries
// ---------------------------------------------------------------------------

RuleResult LendingDesk::addItem(LendingBill &bill, const QString &typed, const DeskDialogs &dialogs) const
{
    switch (bill.mode) {
    case DeskMode::Borrow:
        return addBorrowItem(bill, typed, dialogs);
    case DeskMode::Renew:
        return addRenewItem(bill, typed, dialogs);
    case DeskMode::Return:
        return addReturnItem(bill, typed, dialogs);
    }
    // Reached only for a mode value outside the three enumerators.
    return Silent();
}

std::optional<LendingDesk::Copy> LendingDesk::copyByCode(const QString &code) const
{
    // Code, IsLimit and IsOut sit at 0 to 2, and the kind's desk columns follow from 3. The copy's
    // columns are stored under lower-case names, as in loadOpenLoans.
    QStringList columns{QStringLiteral("Code"), QStringLiteral("IsLimit"), QStringLiteral("IsOut")};
    columns += m_kind.deskCopyColumns;
    QSqlQuery query = m_session.connection().query(
        QStringLiteral("SELECT %1 FROM %2 WHERE Code = ?").arg(columns.join(QStringLiteral(", ")), m_kind.copyTable),
        {code});
    if (!query.next())
        return std::nullopt;
    Copy copy;
    copy.code = query.value(0).toString();
    copy.isLimit = query.value(1).toString();
    copy.isOut = query.value(2).toString();
    for (int i = 0; i < m_kind.deskCopyColumns.size(); ++i)
        copy.columns.insert(m_kind.deskCopyColumns[i].toLower(), query.value(3 + i));
    return copy;
}

RuleResult LendingDesk::readCopy(const QString &typed, const DeskDialogs &dialogs, Copy &copy) const
{
    const QString unknown = QStringLiteral("无此编号图书,请重新输入!");
    // An exact barcode wins; the typed text is tried as an ISBN only when no copy has that code.
    if (auto found = copyByCode(typed)) {
        copy = *found;
        return RuleResult::Ok();
    }
    const db::Condition isbn = IsbnCondition(typed);
    QSqlQuery matches = m_session.connection().query(
        QStringLiteral("SELECT Code FROM %1 WHERE %2 ORDER BY Code LIMIT 2").arg(m_kind.copyTable, isbn.sql),
        isbn.binds);
    QStringList codes;
    while (matches.next())
        codes << matches.value(0).toString();
    if (codes.isEmpty())
        return RuleResult::Refuse(unknown);
    QString code = codes.first();
    if (codes.size() > 1) {
        // A missing picker callback counts as a closed picker.
        code = dialogs.pickCopy ? dialogs.pickCopy(typed) : QString();
        // Closing the picker without a choice adds nothing.
        if (code.isEmpty())
            return Silent();
    }
    // The picker returns a code, so the copy is read again by that code. A code that no longer
    // matches gives the unknown-number refusal.
    auto found = copyByCode(code);
    if (!found)
        return RuleResult::Refuse(unknown);
    copy = *found;
    return RuleResult::Ok();
}

QString LendingDesk::firstReservation(const QString &code) const
{
    // Reservations are stored with the booking day as BorrowDate, so the earliest booking is first
    // in the queue and Id breaks ties. The result is an empty string when nobody waits.
    return m_session.connection()
        .scalar(QStringLiteral("SELECT Rcode FROM %1 WHERE Code = ? AND State = ? ORDER BY BorrowDate, Id LIMIT 1")
                    .arg(m_kind.loanTable),
            {code, billstate::Reserved})
        .toString();
}

RuleResult LendingDesk::addBorrowItem(LendingBill &bill, const QString &typed, const DeskDialogs &dialogs) const
{
    const QString text = typed.trimmed();
    if (!bill.hasReader())
        return RuleResult::Refuse(QStringLiteral("请先输入读者编号!"));
    // The limit is checked before the copy is looked up, so a reader at the limit cannot add a
    // reservation either.
    if (bill.billCount >= bill.limits.maxItems)
        return RuleResult::Refuse(QStringLiteral("借书数量超出%1本,不能再借!").arg(bill.limits.maxItems));
    // find compares without regard to case, so the same barcode typed in other case is also
    // ignored.
    if (bill.find(text) >= 0)
        return Silent();
    Copy copy;
    if (RuleResult found = readCopy(text, dialogs, copy); !found.ok())
        return found;
    // The typed text may have been an ISBN: the copy it led to must not be
    // on the bill either.
    if (bill.find(copy.code) >= 0)
        return Silent();
    // A restricted copy blocks only readers whose category is restricted.
    if (copy.isLimit == kRestricted && bill.limits.restricted)
        return RuleResult::Refuse(QStringLiteral("此读者被限制借出此书!"));
    if (copy.isOut == kWrittenOff)
        return RuleResult::Refuse(QStringLiteral("此书已经报废,不能借出!"));

    const db::Connection &db = m_session.connection();
    const QDate today = m_session.businessDate();
    BillLine line;
    line.code = copy.code;
    line.readerCode = bill.reader.code;
    line.borrowDate = today;
    line.copy = copy.columns;

    QSqlQuery open
        = db.query(QStringLiteral("SELECT ReturnDate FROM %1 WHERE Code = ? AND State = ?").arg(m_kind.loanTable),
            {copy.code, billstate::Open});
    // An open loan means the copy is out, and the only thing this entry can add is a reservation.
    // A reservation row has no due day and moves neither counter, so the save's count covers new
    // loans only.
    if (open.next()) {
        // A reader holds one reservation of a copy at most.
        const int reserved = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ? AND Rcode = ? "
                                                      "AND State = ?")
                                           .arg(m_kind.loanTable),
                                   {copy.code, bill.reader.code, billstate::Reserved})
                                 .toInt();
        if (reserved > 0)
            return Silent();
        const QString question = QStringLiteral("这本书被借出了,应还日为") + DateText(open.value(0).toDate())
            + QStringLiteral(",是否预约？");
        // Without an askReserve callback, no reservation is made.
        if (!dialogs.askReserve || !dialogs.askReserve(question))
            return Silent();
        line.state = billstate::Reserved;
        bill.lines << line;
        bill.sortByState();
        return RuleResult::Ok();
    }

    // The copy is in: it goes to the first reader in its queue of
    // reservations, or to anyone when nobody waits.
    const QString first = firstReservation(copy.code);
    // The reader at the head of the queue may borrow. Codes compare without regard to case.
    if (!first.isEmpty() && first.compare(bill.reader.code, Qt::CaseInsensitive) != 0)
        return RuleResult::Refuse(QStringLiteral("此书已经被他人预约,不能借出!"));
    // The count covers every row of this copy and reader in the loan table, whatever its state.
    // When the question cannot be asked, the copy is not added.
    if (m_session.settings().reborrowWarning) {
        const int before
            = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ? AND Rcode = ?").arg(m_kind.loanTable),
                    {copy.code, bill.reader.code})
                  .toInt();
        if (before > 0
            && (!dialogs.askReborrow || !dialogs.askReborrow(QStringLiteral("这本书已经借过了,是否再借一次？"))))
            return Silent();
    }
    line.state = billstate::NewLoan;
    // The due day is counted from the business date. A loanDays of 30 gives a due day 30 days
    // after the day of the loan, and setDueDate may change it before the save.
    line.returnDate = today.addDays(bill.limits.loanDays);
    bill.lines << line;
    // A new loan counts against maxItems and in the save's quantity. sortByState moves it above
    // the open loans.
    ++bill.billCount;
    ++bill.quantity;
    bill.sortByState();
    return RuleResult::Ok();
}

RuleResult LendingDesk::findOpenLoan(
    LendingBill &bill, const QString &typed, const QString &notLent, const DeskDialogs &dialogs, QString &code) const
{
    const db::Connection &db = m_session.connection();
    // With a reader on the bill, only an exact code among that reader's own open loans is
    // accepted; there is no ISBN search here.
    if (bill.hasReader()) {
        code = db.scalar(QStringLiteral("SELECT Code FROM %1 WHERE Code = ? AND Rcode = ? AND State = ?")
                             .arg(m_kind.loanTable),
                     {typed, bill.reader.code, billstate::Open})
                   .toString();
        return code.isEmpty() ? RuleResult::Refuse(QStringLiteral("此读者还未借出此书,请重新输入!")) : RuleResult::Ok();
    }

    // Without a reader, any open loan of the code is accepted. When there is none, the typed text
    // is tried as an ISBN over the loan view.
    code = db.scalar(QStringLiteral("SELECT Code FROM %1 WHERE Code = ? AND State = ?").arg(m_kind.loanTable),
                 {typed, billstate::Open})
               .toString();
    if (code.isEmpty()) {
        const db::Condition isbn = IsbnCondition(typed);
        QSqlQuery matches
            = db.query(QStringLiteral("SELECT Code FROM %1 WHERE State = ? AND (%2) ORDER BY Code LIMIT 2")
                           .arg(m_kind.loanView, isbn.sql),
                QVariantList{billstate::Open} + isbn.binds);
        QStringList codes;
        while (matches.next())
            codes << matches.value(0).toString();
        if (codes.isEmpty())
            return RuleResult::Refuse(notLent);
        code = codes.first();
        if (codes.size() > 1) {
            const QString picked = dialogs.pickLentCopy ? dialogs.pickLentCopy(typed) : QString();
            if (picked.isEmpty())
                return Silent();
            // The picked code is checked again, since its loan may have closed while the picker
            // was open.
            code = db.scalar(QStringLiteral("SELECT Code FROM %1 WHERE Code = ? AND State = ?").arg(m_kind.loanTable),
                         {picked, billstate::Open})
                       .toString();
            if (code.isEmpty())
                return RuleResult::Refuse(notLent);
        }
    }
    // loadReader clears the bill and reloads the reader's open loans, so the row that the caller
    // marks next comes from this fresh load. A loan closed between the reads leaves the reader
    // empty, and loadReader ends silently.
    const QString reader
        = db.scalar(QStringLiteral("SELECT Rcode FROM %1 WHERE Code = ? AND State = ?").arg(m_kind.loanTable),
                {code, billstate::Open})
              .toString();
    // The bill belongs to the reader of the loan; a refused reader ends the entry.
    return loadReader(bill, reader);
}

RuleResult LendingDesk::checkRenewal(const LendingBill &bill, const QString &code, const QString &reservedText) const
{
    // A reservation by anyone but this reader blocks renewal. The reader's own reservation does
    // not.
    const QString first = firstReservation(code);
    if (!first.isEmpty() && first.compare(bill.reader.code, Qt::CaseInsensitive) != 0)
        return RuleResult::Refuse(reservedText);
    QSqlQuery loan = m_session.connection().query(
        QStringLiteral("SELECT ReturnDate, RenewTimes FROM %1 WHERE Code = ? AND State = ?").arg(m_kind.loanTable),
        {code, billstate::Open});
    if (!loan.next())
        return Silent();
    if (loan.value(0).toDate() < m_session.businessDate())
        return RuleResult::Refuse(QStringLiteral("此书已经超期,不能续借!"));
    const int times = loan.value(1).toInt();
    // With renewLimit 2, a loan renewed twice gives 3 > 2 and is refused, while one renewed once
    // passes. A renewLimit of 0 refuses every renewal.
    if (times + 1 > bill.limits.renewLimit)
        return RuleResult::Refuse(QStringLiteral("此书已经续借%1次,不能续借了!").arg(times));
    return RuleResult::Ok();
}

void LendingDesk::markRenewed(LendingBill &bill, int row) const
{
    BillLine &line = bill.lines[row];
    line.state = billstate::Renewed;
    line.renewDate = m_session.businessDate();
    // The new due day counts from the renewal day, not from the old due day. A loanDays of 30
    // gives 30 days after the business date.
    line.returnDate = m_session.businessDate().addDays(bill.limits.loanDays);
    // Only quantity rises: the loan is already counted in billCount.
    ++bill.quantity;
    bill.sortByState();
}

RuleResult LendingDesk::addRenewItem(LendingBill &bill, const QString &typed, const DeskDialogs &dialogs) const
{
    if (!m_kind.isRenewed())
        return Silent();
    QString code;
    if (RuleResult found
        = findOpenLoan(bill, typed.trimmed(), QStringLiteral("此书未被借出,请重新输入!"), dialogs, code);
        !found.ok())
        return found;
    if (RuleResult allowed = checkRenewal(bill, code, QStringLiteral("此书已经被他人预约,不能续借!")); !allowed.ok())
        return allowed;
    const int row = bill.find(code);
    // A row already renewed on this bill is left alone, so quantity counts each loan once.
    if (row < 0 || bill.lines[row].state == billstate::Renewed)
        return Silent();
    markRenewed(bill, row);
    return RuleResult::Ok();
}

RuleResult LendingDesk::renewLine(LendingBill &bill, int row) const
{
    // Only an open row of a Renew-mode bill for a kind with renewals can be renewed from the bill.
    if (bill.mode != DeskMode::Renew || !m_kind.isRenewed() || row < 0 || row >= bill.lines.size()
        || bill.lines[row].state != billstate::Open)
        return Silent();
    if (RuleResult allowed = checkRenewal(bill, bill.lines[row].code, QStringLiteral("此书已经被预约,不能续借!"));
        !allowed.ok())
        return allowed;
    markRenewed(bill, row);
    return RuleResult::Ok();
}

int LendingDesk::overdueDays(const QDate &due) const
{
    // The number of days past due, and 0 when the item is on time. A due day three days before the
    // business date gives 3; a due day on the business date gives 0.
    const qint64 days = due.daysTo(m_session.businessDate());
    return days > 0 ? int(days) : 0;
}

qint64 LendingDesk::fineFor(int days) const
{
    // When fines are off, the fine is always 0, even for overdue days.
    return m_session.settings().fineEnabled ? days * m_kind.finePerDayIn(m_session.settings()) : 0;
}

void LendingDesk::markReturned(LendingBill &bill, int row) const
{
    BillLine &line = bill.lines[row];
    line.state = billstate::NewReturn;
    // The days are taken from the due day before returnDate is overwritten. Swapping the steps
    // would count from the return day and always give 0.
    line.exceedDay = overdueDays(line.returnDate);
    line.exceedFund = fineFor(line.exceedDay);
    // From here returnDate holds the day of return; saveReturn writes it into the loan row.
    line.returnDate = m_session.businessDate();
    ++bill.quantity;
    bill.sortByState();
}

RuleResult LendingDesk::addReturnItem(LendingBill &bill, const QString &typed, const DeskDialogs &dialogs) const
{
    QString code;
    if (RuleResult found
        = findOpenLoan(bill, typed.trimmed(), QStringLiteral("此书还未借出,请重新输入!"), dialogs, code);
        !found.ok())
        return found;
    const int row = bill.find(code);
    // A row already marked as a new return is not counted twice.
    if (row < 0 || bill.lines[row].state == billstate::NewReturn)
        return Silent();
    markReturned(bill, row);
    return RuleResult::Ok();
}

RuleResult LendingDesk::returnLine(LendingBill &bill, int row) const
{
    // Only an open row of a Return-mode bill can be returned from the bill.
    if (bill.mode != DeskMode::Return || row < 0 || row >= bill.lines.size()
        || bill.lines[row].state != billstate::Open)
        return Silent();
    markReturned(bill, row);
    return RuleResult::Ok();
}

bool LendingDesk::dueDateEditable(const LendingBill &bill, int row) const
{
    // Only a new loan in Borrow mode has an editable due day. Open loans and reservations keep
    // theirs.
    return bill.mode == DeskMode::Borrow && row >= 0 && row < bill.lines.size()
        && bill.lines[row].state == billstate::NewLoan;
}

RuleResult LendingDesk::setDueDate(LendingBill &bill, int row, const QDate &due) const
{
    if (!dueDateEditable(bill, row))
        return RuleResult::Refuse(QString());
    BillLine &line = bill.lines[row];
    // A due day equal to the borrow date is allowed; an earlier one is refused.
    if (due < line.borrowDate)
        return RuleResult::Refuse(QStringLiteral("应还日期不能早于借书日期！"));
    line.returnDate = due;
    return RuleResult::Ok();
}

// ---------------------------------------------------------------------------
// The saves
// ---------------------------------------------------------------------------

RuleResult LendingDesk::checkSave(const LendingBill &bill) const
{
    if (!bill.hasReader())
        return RuleResult::Refuse(QStringLiteral("请输入读者编号,否则不能存盘!"));
    // A bill holding only reservations passes, since reservation rows count as marked.
    if (!bill.hasMarkedLines())
        return RuleResult::Refuse(QStringLiteral("请输入借书明细资料,否则不能存盘!"));
    return RuleResult::Ok();
}

SaveOutcome LendingDesk::save(const LendingBill &bill) const
{
    SaveOutcome outcome;
    outcome.result = checkSave(bill);
    if (!outcome.result.ok())
        return outcome;
    // The count is taken before the writes, from the bill's quantity counter.
    const QString quantity = QString::number(bill.quantity);
    QStringList returned;
    try {
        // commit is reached only when every write succeeds. Any db::DbError thrown inside skips it
        // and is turned into a refusal below.
        db::Transaction transaction(m_session.connection());
        // The rows are locked before any write, so the checks and updates that follow see rows no
        // other save is changing.
        holdRows(bill);
        switch (bill.mode) {
        case DeskMode::Borrow:
            saveBorrow(bill);
            outcome.message
                = bill.reader.name + QStringLiteral("借书成功,本次借出") + quantity + QStringLiteral("本！");
            break;
        case DeskMode::Renew:
            saveRenew(bill);
            outcome.message
                = bill.reader.name + QStringLiteral("续借成功,本次续借") + quantity + QStringLiteral("本！");
            break;
        case DeskMode::Return:
            returned = saveReturn(bill);
            outcome.message
                = bill.reader.name + QStringLiteral("还书成功,本次还书") + quantity + QStringLiteral("本！");
            break;
        }
        transaction.commit();
    } catch (const db::DbError &error) {
        outcome.result = RuleResult::Refuse(SaveFailureText(error));
        // The success message is cleared, so a failed save carries only the refusal text.
        outcome.message.clear();
        return outcome;
    }
    // Who waits for the copies just returned is read after the commit: a
    // failure here does not undo the return.
    try {
        outcome.reservedCodes = reservedAmong(returned);
    } catch (const db::DbError &) {
        // A failure here leaves the list empty, and the save is still reported as successful.
        outcome.reservedCodes.clear();
    }
    return outcome;
}

void LendingDesk::holdRows(const LendingBill &bill) const
{
    const db::Connection &db = m_session.connection();
    // The dialect's clause is appended to each SELECT that locks a row.
    const QString hold = db.dialect().holdRowsClause();
    QStringList codes;
    for (const BillLine &line : bill.lines) {
        if (SavedState(bill.mode, line.state))
            codes << line.code;
    }
    // Sorting and removing duplicates makes every save take the copy locks in one order and lock
    // each copy once. The reader row is taken last.
    codes.sort();
    codes.removeDuplicates();
    // A barcode or card number changed at another workstation meanwhile
    // either waits for this bill or leaves no row under the old code, and
    // the bill rolls back whole.
    for (const QString &code : std::as_const(codes)) {
        QSqlQuery copy
            = db.query(QStringLiteral("SELECT Id FROM %1 WHERE Code = ?%2").arg(m_kind.copyTable, hold), {code});
        if (!copy.next())
            throw RowChanged(CodeChangedCause(QStringLiteral("条码"), code));
    }
    QSqlQuery reader
        = db.query(QStringLiteral("SELECT Id FROM Readerinfo WHERE Code = ?%1").arg(hold), {bill.reader.code});
    if (!reader.next())
        throw RowChanged(CodeChangedCause(QStringLiteral("读者编号"), bill.reader.code));
}

void LendingDesk::saveBorrow(const LendingBill &bill) const
{
    const db::Connection &db = m_session.connection();
    const QString &loans = m_kind.loanTable;
    const QString &reader = bill.reader.code;
    for (const BillLine &line : bill.lines) {
        // A reservation row gets State Reserved and the booking day as BorrowDate, with no due
        // day.
        if (line.state == billstate::Reserved) {
            db.exec(QStringLiteral("INSERT INTO %1 (Code, Rcode, State, BorrowDate, ExceedDay, ExceedFund, IsPay, "
                                   "Operator) VALUES (?, ?, ?, ?, 0, 0, 0, ?)")
                        .arg(loans),
                {line.code, reader, billstate::Reserved, line.borrowDate, m_session.currentOperator().name});
            continue;
        }
        if (line.state != billstate::NewLoan)
            continue;
        // Another desk may have lent the copy since it was scanned.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ? AND State = ?").arg(loans),
                  {line.code, billstate::Open})
                .toInt()
            > 0)
            throw RowChanged(QStringLiteral("条码%1已被其他工作站借出").arg(line.code));
        // Only this reader's own reservation of the copy is removed; other readers' reservations
        // stay in the queue.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE Rcode = ? AND Code = ? AND State = ?").arg(loans),
            {reader, line.code, billstate::Reserved});
        // The condition skips a copy written off since it was scanned. ExpectOneRow then fails,
        // and the whole bill is left uncommitted.
        ExpectOneRow(db.exec(QStringLiteral("UPDATE %1 SET IsOut = ?, Times = COALESCE(Times, 0) + 1, Borrowman = ?, "
                                            "BorrowDate = ? WHERE Code = ? AND COALESCE(IsOut, '') <> ?")
                                 .arg(m_kind.copyTable),
                         {kLent, bill.reader.name, line.borrowDate, line.code, kWrittenOff}),
            QStringLiteral("lending the copy"));
        // The reader's count of held items rises once for each new loan.
        ExpectOneRow(db.exec(QStringLiteral("UPDATE Readerinfo SET %1 = COALESCE(%1, 0) + 1 WHERE Code = ?")
                                 .arg(m_kind.readerHeldColumn),
                         {reader}),
            QStringLiteral("the reader's count"));
        // The unique index of open loans stops a second open loan of the copy.
        const QString renewals = m_kind.isRenewed() ? QStringLiteral(", RenewTimes") : QString();
        const QString zero = m_kind.isRenewed() ? QStringLiteral(", 0") : QString();
        db.exec(QStringLiteral("INSERT INTO %1 (Code, Rcode, State, BorrowDate, ReturnDate, ExceedDay, ExceedFund, "
                               "IsPay, Operator%2) VALUES (?, ?, ?, ?, ?, 0, 0, 0, ?%3)")
                    .arg(loans, renewals, zero),
            {line.code, reader, billstate::Open, line.borrowDate, line.returnDate, m_session.currentOperator().name});
    }
    // This runs once per save, after all rows, and also when the bill holds only reservations. It
    // raises the reader's loan counter by one and sets the reader's BorrowDate to the business
    // date.
    ExpectOneRow(db.exec(QStringLiteral("UPDATE Readerinfo SET %1 = COALESCE(%1, 0) + 1, BorrowDate = ? WHERE Code = ?")
                             .arg(m_kind.readerTimesColumn),
                     {m_session.businessDate(), reader}),
        QStringLiteral("the reader's loans"));
}

void LendingDesk::saveRenew(const LendingBill &bill) const
{
    const db::Connection &db = m_session.connection();
    for (const BillLine &line : bill.lines) {
        if (line.state != billstate::Renewed)
            continue;
        // The copy's Times is raised without a row check; the loan update below is the one
        // guarded.
        db.exec(QStringLiteral("UPDATE %1 SET Times = COALESCE(Times, 0) + 1 WHERE Code = ?").arg(m_kind.copyTable),
            {line.code});
        // The renewal count the bill was built on: a second desk renewing
        // the same loan meanwhile makes this one fail.
        ExpectOneRow(
            db.exec(QStringLiteral("UPDATE %1 SET RenewDate = ?, ReturnDate = ?, "
                                   "RenewTimes = COALESCE(RenewTimes, 0) + 1 "
                                   "WHERE Code = ? AND Rcode = ? AND State = ? AND RenewTimes = ?")
                        .arg(m_kind.loanTable),
                {line.renewDate, line.returnDate, line.code, bill.reader.code, billstate::Open, line.renewTimes}),
            QStringLiteral("renewing the loan"));
    }
}

// Each returned row lowers the reader's held count and, when it was overdue, raises the reader's
// overdue count. It then closes the loan with the return day, the days and the fine.
QStringList LendingDesk::saveReturn(const LendingBill &bill) const
{
    const db::Connection &db = m_session.connection();
    QStringList returned;
    for (const BillLine &line : bill.lines) {
        if (line.state != billstate::NewReturn)
            continue;
        // A written-off copy stays written off; only a lent copy is back on the shelf.
        db.exec(QStringLiteral("UPDATE %1 SET IsOut = CASE WHEN IsOut = ? THEN '' ELSE IsOut END, Borrowman = '' "
                               "WHERE Code = ?")
                    .arg(m_kind.copyTable),
            {kLent, line.code});
        // The count drops once for each returned row.
        ExpectOneRow(db.exec(QStringLiteral("UPDATE Readerinfo SET %1 = COALESCE(%1, 0) - 1 WHERE Code = ?")
                                 .arg(m_kind.readerHeldColumn),
                         {bill.reader.code}),
            QStringLiteral("the reader's count"));
        if (line.exceedDay > 0)
            ExpectOneRow(db.exec(QStringLiteral("UPDATE Readerinfo SET %1 = COALESCE(%1, 0) + 1 WHERE Code = ?")
                                     .arg(m_kind.readerOverdueColumn),
                             {bill.reader.code}),
                QStringLiteral("the reader's overdue count"));
        // The loan must still be open and belong to this reader. A loan returned at another desk
        // meanwhile changes no row, and the whole save fails.
        ExpectOneRow(db.exec(QStringLiteral("UPDATE %1 SET State = ?, ReturnDate = ?, ExceedDay = ?, ExceedFund = ? "
                                            "WHERE Code = ? AND Rcode = ? AND State = ?")
                                 .arg(m_kind.loanTable),
                         {billstate::Returned, line.returnDate, line.exceedDay, money::toText(line.exceedFund),
                             line.code, bill.reader.code, billstate::Open}),
            QStringLiteral("returning the loan"));
        // The collected codes are what save passes to reservedAmong after the commit.
        returned << line.code;
    }
    return returned;
}

QStringList LendingDesk::reservedAmong(const QStringList &returned) const
{
    if (returned.isEmpty())
        return {};
    const db::Connection &db = m_session.connection();
    // One placeholder per code. The binds put Reserved first and then the codes in list order,
    // matching the placeholders. Two codes give "?, ?" with the binds Reserved, the first code,
    // then the second.
    QStringList marks(returned.size(), QStringLiteral("?"));
    QVariantList binds{billstate::Reserved};
    for (const QString &code : returned)
        binds << code;
    // DISTINCT lists a copy once, however many readers wait for it.
    QSqlQuery waiting = db.query(QStringLiteral("SELECT DISTINCT Code FROM %1 WHERE State = ? AND Code IN (%2) "
                                                "ORDER BY Code")
                                     .arg(m_kind.loanTable, marks.join(QStringLiteral(", "))),
        binds);
    QStringList reserved;
    while (waiting.next())
        reserved << waiting.value(0).toString();
    return reserved;
}

} // namespace circulation
