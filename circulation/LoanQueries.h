#pragma once
#include "db/Condition.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

struct ItemKind;

namespace circulation {

// What the loan condition dialogs collect; an empty box adds nothing.
struct LoanSearch {
    enum class State {
        All,
        Open,
        Returned
    };

    QDate from;
    QDate to;
    QString reader; // part of a card number
    QString item; // part of a barcode
    QString isbn; // an ISBN in any of its four spellings
    QString department;
    QString operatorName; // part of the operator's name
    State state = State::All;
};

// The boxes of a loan condition dialog, in the order their pieces join the condition.
enum class LoanBox {
    Reader,
    Item,
    Isbn,
    Department,
    Operator,
    State
};

// A loan condition dialog: its form name, the date its period applies to and its boxes.
struct LoanCondForm {
    QString formName;
    QString dateColumn; // BorrowDate or ReturnDate
    QString dateLabel; // "借书日期：从"
    QList<LoanBox> boxes;
};

const LoanCondForm &BorrowCondForm();
const LoanCondForm &LentCondForm();
const LoanCondForm &OperCondForm();

// The period on the form's date column, both days included.
db::Condition LoanPeriod(const QString &dateColumn, const QDate &from, const QDate &to);
// The period and a piece for every filled box of the form. Codes and
// operator names match anywhere and without regard to case.
db::Condition LoanCondition(const LoanCondForm &form, const LoanSearch &search);

// The date line of a query over a period: prefix + from + " 到 " + to.
QString PeriodDateLine(const QString &prefix, const QDate &from, const QDate &to);

// A query window over the loan view with its condition dialog.
struct LoanQueryForm {
    enum class Check {
        None,
        Reserved, // "有预约": items someone has reserved
        UnpaidFine // "未交罚款": returns whose fine is not paid
    };

    QString formName;
    QString caption;
    const ItemKind *kind = nullptr;
    const LoanCondForm *condition = nullptr;
    QString datePrefix;
    bool returnedOnly = false;
    Check check = Check::None;
    QString checkCaption;
};

// 借书查询, 还书查询 and 操作员查询 of each kind.
const LoanQueryForm &QryBorrowForm(const ItemKind &kind);
const LoanQueryForm &QryLentForm(const ItemKind &kind);
const LoanQueryForm &QryOperatorForm(const ItemKind &kind);

// The window's query: the loan view under the dialog's condition, and the
// check box's limit when it is ticked.
db::Condition LoanQuery(const LoanQueryForm &form, const db::Condition &condition, bool checked);
// The loan columns every query of the window bounds: the period's date, and
// the state of a list of returns.
QStringList LoanQueryBounds(const LoanQueryForm &form);

// The open loans overdue on a day ("今日超期": due before it) or due that
// day ("今日到期"), of one department when one is given.
db::Condition OverdueQuery(const ItemKind &kind, const QDate &day, bool dueThatDay, const QString &department);
// The loan columns every overdue query bounds: the state and the due date.
QStringList OverdueQueryBounds();

// The same loans as a query over the loan view, from the loan table alone,
// when its condition names only the loan's own columns: counted there, no
// copy and no reader is looked up for each loan. Nothing otherwise.
std::optional<db::TableRows> LoansInTable(const ItemKind &kind, const db::Condition &query);

// The full SELECT over a source with a condition.
db::Condition SelectWhere(const QString &source, const db::Condition &condition);

} // namespace circulation
