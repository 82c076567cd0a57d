#pragma once
#include "LendingBill.h"
#include "frame/RuleResult.h"

#include <QStringList>
#include <functional>
#include <optional>

class Session;
struct ItemKind;

namespace circulation {

// What an entry asks the operator on its way: the window answers with its
// boxes and pickers, a test by script.
struct DeskDialogs {
    // "这本书被借出了,应还日为…,是否预约？": Yes reserves the lent copy.
    std::function<bool(const QString &text)> askReserve;
    // "这本书已经借过了,是否再借一次？": OK lends the copy again.
    std::function<bool(const QString &text)> askReborrow;
    // A copy among those sharing the typed text (an ISBN); empty for none.
    std::function<QString(const QString &typed)> pickCopy;
    // A lent copy among the open loans sharing the typed text; empty for none.
    std::function<QString(const QString &typed)> pickLentCopy;
};

// What a save did: its message, or its refusal; and after a return, the
// copies just returned that other readers have reserved.
struct SaveOutcome {
    RuleResult result = RuleResult::Ok();
    QString message;
    QStringList reservedCodes;
};

// The rules of the lending desk for one kind of item: the reader gate, the
// three entries and the three saves. Entries work on the bill in memory and
// answer with a refusal carrying the exact text (an empty text: refused
// without a message); nothing reaches the database before the save, which
// writes the whole bill in one transaction or nothing.
class LendingDesk {
public:
    LendingDesk(const Session &session, const ItemKind &kind);

    const ItemKind &kind() const { return m_kind; }

    // Loads the reader of the card number into the bill with the reader
    // checks of the bill's mode, the category's limits and the reader's
    // open loans. An unknown number (a silent refusal) or a refused reader
    // leaves the bill empty.
    RuleResult loadReader(LendingBill &bill, const QString &code) const;

    // The entry of the bill's mode for the typed barcode or ISBN.
    RuleResult addItem(LendingBill &bill, const QString &typed, const DeskDialogs &dialogs) const;
    RuleResult addBorrowItem(LendingBill &bill, const QString &typed, const DeskDialogs &dialogs) const;
    RuleResult addRenewItem(LendingBill &bill, const QString &typed, const DeskDialogs &dialogs) const;
    RuleResult addReturnItem(LendingBill &bill, const QString &typed, const DeskDialogs &dialogs) const;

    // The double-click on a row in the renew and return modes: renews or
    // returns that loan as the entries do.
    RuleResult renewLine(LendingBill &bill, int row) const;
    RuleResult returnLine(LendingBill &bill, int row) const;
    // The double-click in the borrow mode: the row a due day may be chosen
    // for (a new loan of this bill).
    bool dueDateEditable(const LendingBill &bill, int row) const;
    // The due day chosen for that row; a day before the loan's day is
    // refused and the row keeps its due day.
    RuleResult setDueDate(LendingBill &bill, int row, const QDate &due) const;

    // A reader and at least one marked row, or the refusal.
    RuleResult checkSave(const LendingBill &bill) const;
    // Writes the bill of its mode in one transaction. On failure nothing is
    // written, the outcome refuses with "存盘失败！" (the busy or the lost
    // connection text where the database was busy or the server went) and
    // the bill is kept.
    SaveOutcome save(const LendingBill &bill) const;

    // Overdue days of a loan due on the day when returned on the business
    // date, and the fine they cost under the library's settings.
    int overdueDays(const QDate &due) const;
    qint64 fineFor(int days) const;

private:
    struct Copy {
        QString code;
        QString isLimit;
        QString isOut;
        QHash<QString, QVariant> columns;
    };

    RuleResult readCopy(const QString &typed, const DeskDialogs &dialogs, Copy &copy) const;
    std::optional<Copy> copyByCode(const QString &code) const;
    // The stored barcode of the open loan the typed text names, loading its
    // reader when the bill has none.
    RuleResult findOpenLoan(LendingBill &bill, const QString &typed, const QString &notLent, const DeskDialogs &dialogs,
        QString &code) const;
    RuleResult checkRenewal(const LendingBill &bill, const QString &code, const QString &reservedText) const;
    void markRenewed(LendingBill &bill, int row) const;
    void markReturned(LendingBill &bill, int row) const;
    RuleResult checkReader(LendingBill &bill, const QString &code) const;
    void loadOpenLoans(LendingBill &bill) const;
    // The first reader in the copy's queue of reservations; empty when none.
    QString firstReservation(const QString &code) const;

    // Before the save's first write: the row of every copy the save writes,
    // in code order, then the reader's row, held with the dialect's hold
    // clause. Every save that holds a copy and a reader takes them in this
    // order, so two saves that meet wait for one another instead of each
    // holding what the other wants. A row that is gone fails the save.
    void holdRows(const LendingBill &bill) const;
    void saveBorrow(const LendingBill &bill) const;
    void saveRenew(const LendingBill &bill) const;
    // The codes returned.
    QStringList saveReturn(const LendingBill &bill) const;
    // The returned copies that readers have reserved.
    QStringList reservedAmong(const QStringList &returned) const;

    const Session &m_session;
    const ItemKind &m_kind;
};

} // namespace circulation
