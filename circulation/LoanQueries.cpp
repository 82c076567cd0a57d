/*
 * Turns the loan condition dialogs' input into SQL over the kinds' loan views and describes the
 * query windows that use it. A LoanCondForm lists a dialog's boxes; LoanCondition joins the period
 * with one piece per filled box, LoanQuery adds the window's fixed limits, and SelectWhere wraps
 * the result as a full SELECT. LoansInTable then checks whether such a SELECT can run on the loan
 * table alone, and the Bounds functions name the columns each query always restricts. Forms are
 * built once and kept in function statics.
 */
#include "LoanQueries.h"

#include "frame/IsbnSearch.h"
#include "frame/ItemKind.h"

#include <QRegularExpression>

namespace circulation {

namespace {

const QString kOpen = QStringLiteral("未还");
const QString kReturned = QStringLiteral("已还");
const QString kReserved = QStringLiteral("预约");

db::Condition ContainsIgnoringCase(const QString &column, const QString &text)
{
    // The text is wrapped in percent signs and both sides are lowered; e.g. "ab" becomes "%ab%"
    // and matches a code holding "AB" anywhere.
    return {QStringLiteral("lower(%1) LIKE lower(?)").arg(column), {QLatin1Char('%') + text + QLatin1Char('%')}};
}

db::Condition Equals(const QString &column, const QVariant &value)
{
    return {QStringLiteral("%1 = ?").arg(column), {value}};
}

db::Condition PieceOf(LoanBox box, const LoanSearch &search)
{
    switch (box) {
    case LoanBox::Reader:
        // Every box gives an empty condition when its field is empty, so unfilled boxes drop out
        // of the AND.
        return search.reader.isEmpty() ? db::Condition() : ContainsIgnoringCase(QStringLiteral("Rcode"), search.reader);
    case LoanBox::Item:
        return search.item.isEmpty() ? db::Condition() : ContainsIgnoringCase(QStringLiteral("Code"), search.item);
    case LoanBox::Isbn:
        return search.isbn.trimmed().isEmpty() ? db::Condition() : IsbnCondition(search.isbn);
    case LoanBox::Department:
        return search.department.isEmpty() ? db::Condition() : Equals(QStringLiteral("Department"), search.department);
    case LoanBox::Operator:
        return search.operatorName.isEmpty() ? db::Condition()
                                             : ContainsIgnoringCase(QStringLiteral("Operator"), search.operatorName);
    case LoanBox::State:
        // The state box adds a piece only for Open or Returned; All leaves the state unrestricted.
        switch (search.state) {
        case LoanSearch::State::All:
            return {};
        case LoanSearch::State::Open:
            return Equals(QStringLiteral("State"), kOpen);
        case LoanSearch::State::Returned:
            return Equals(QStringLiteral("State"), kReturned);
        }
    }
    return {};
}

LoanQueryForm MakeLoanQueryForm(const ItemKind &kind, const QString &bookForm, const QString &caption,
    const LoanCondForm &condition, const QString &datePrefix)
{
    LoanQueryForm form;
    // Magazine forms take the book form's name with "1" appended, e.g. FrmQryBorrow becomes
    // FrmQryBorrow1.
    form.formName = kind.isMagazine ? bookForm + QLatin1Char('1') : bookForm;
    form.caption = caption;
    form.kind = &kind;
    form.condition = &condition;
    form.datePrefix = datePrefix;
    return form;
}

// One form per kind, books first.
template <class Make> const LoanQueryForm &FormOfKind(const ItemKind &kind, Make make)
{
    // Built once, on the first call, from BookKind() and MagazineKind(); the kind passed in only
    // chooses the slot. Each caller's lambda has its own type, so each caller keeps its own pair.
    static const LoanQueryForm forms[2] = {make(BookKind()), make(MagazineKind())};
    return forms[kind.isMagazine ? 1 : 0];
}

} // namespace

const LoanCondForm &BorrowCondForm()
{
    // The box order here is the order the pieces join the condition, and so the order of their
    // binds.
    static const LoanCondForm form{QStringLiteral("FrmBorrowCond"), QStringLiteral("BorrowDate"),
        QStringLiteral("借书日期：从"),
        {LoanBox::Reader, LoanBox::Item, LoanBox::Isbn, LoanBox::Department, LoanBox::State}};
    return form;
}

const LoanCondForm &LentCondForm()
{
    static const LoanCondForm form{QStringLiteral("FrmLentCond"), QStringLiteral("ReturnDate"),
        QStringLiteral("还书日期：从"), {LoanBox::Reader, LoanBox::Department, LoanBox::Item}};
    return form;
}

const LoanCondForm &OperCondForm()
{
    static const LoanCondForm form{QStringLiteral("FrmOperCond"), QStringLiteral("BorrowDate"),
        QStringLiteral("借书日期：从"), {LoanBox::Operator, LoanBox::Item}};
    return form;
}

db::Condition LoanPeriod(const QString &dateColumn, const QDate &from, const QDate &to)
{
    // The date column is written twice; e.g. BorrowDate gives "BorrowDate >= ? AND BorrowDate <=
    // ?", bound to from, then to.
    return {QStringLiteral("%1 >= ? AND %1 <= ?").arg(dateColumn), {from, to}};
}

db::Condition LoanCondition(const LoanCondForm &form, const LoanSearch &search)
{
    // The period always comes first, so its two binds lead the list.
    db::Condition condition = LoanPeriod(form.dateColumn, search.from, search.to);
    for (LoanBox box : form.boxes)
        condition = condition && PieceOf(box, search);
    return condition;
}

QString PeriodDateLine(const QString &prefix, const QDate &from, const QDate &to)
{
    return prefix + from.toString(Qt::ISODate) + QStringLiteral(" 到 ") + to.toString(Qt::ISODate);
}

const LoanQueryForm &QryBorrowForm(const ItemKind &kind)
{
    return FormOfKind(kind, [](const ItemKind &k) {
        LoanQueryForm form = MakeLoanQueryForm(k, QStringLiteral("FrmQryBorrow"), QStringLiteral("借书查询"),
            BorrowCondForm(), QStringLiteral("借书日期: 从"));
        form.check = LoanQueryForm::Check::Reserved;
        form.checkCaption = QStringLiteral("有预约");
        return form;
    });
}

const LoanQueryForm &QryLentForm(const ItemKind &kind)
{
    return FormOfKind(kind, [](const ItemKind &k) {
        LoanQueryForm form = MakeLoanQueryForm(k, QStringLiteral("FrmQryLent"), QStringLiteral("还书查询"),
            LentCondForm(), QStringLiteral("还书日期: 从"));
        // The return query shows returned loans only, whatever the dialog says, and its check box
        // narrows them to unpaid fines.
        form.returnedOnly = true;
        form.check = LoanQueryForm::Check::UnpaidFine;
        form.checkCaption = QStringLiteral("未交罚款");
        return form;
    });
}

const LoanQueryForm &QryOperatorForm(const ItemKind &kind)
{
    return FormOfKind(kind, [](const ItemKind &k) {
        return MakeLoanQueryForm(k, QStringLiteral("FrmQryOperator"), QStringLiteral("操作员查询"), OperCondForm(),
            QStringLiteral("借书日期: 从"));
    });
}

db::Condition SelectWhere(const QString &source, const db::Condition &condition)
{
    return {QStringLiteral("SELECT * FROM %1 WHERE %2").arg(source, condition.sqlOrTrue()), condition.binds};
}

db::Condition LoanQuery(const LoanQueryForm &form, const db::Condition &condition, bool checked)
{
    db::Condition limits;
    // Limits start empty and gather the form's fixed pieces, which come before the dialog's
    // condition.
    if (form.returnedOnly)
        limits = Equals(QStringLiteral("State"), kReturned);
    if (checked && form.check == LoanQueryForm::Check::Reserved) {
        // A loan qualifies when any row of the loan table holds its copy code in the reserved
        // state; the loan itself need not be reserved.
        limits = limits
            && db::Condition{
                QStringLiteral("Code IN (SELECT Code FROM %1 WHERE State = ?)").arg(form.kind->loanTable), {kReserved}};
    }
    // An unpaid fine means IsPay is 0 while ExceedFund is nonzero.
    if (checked && form.check == LoanQueryForm::Check::UnpaidFine)
        limits = limits && db::Condition{QStringLiteral("IsPay = 0 AND ExceedFund <> 0"), {}};
    return SelectWhere(form.kind->loanView, limits && condition);
}

QStringList LoanQueryBounds(const LoanQueryForm &form)
{
    // These are the columns SortLoansByIndexes leaves to the engine for this window.
    QStringList bounded{form.condition->dateColumn};
    if (form.returnedOnly)
        bounded << QStringLiteral("State");
    return bounded;
}

std::optional<db::TableRows> LoansInTable(const ItemKind &kind, const db::Condition &query)
{
    // The columns the loan views take from the copy and the reader. Each
    // loan meets at most one of either (their codes are unique), so a
    // condition on none of these holds for the same loans in the table.
    static const QRegularExpression joined(
        QStringLiteral("\\b(BName|CodeSet|BookIsbn|Publisher|Writer|Sortcode|BookPrice|Orderyear|PeriodNo|"
                       "ZPeriodNo|PeriodSt|RName|RSortcode|Department|TelDay|HandTel)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QString view = QStringLiteral("SELECT * FROM %1 WHERE ").arg(kind.loanView);
    // Only SQL that starts exactly as SelectWhere writes it for this view qualifies, and any
    // whole-word mention of a joined column, in any case, rules it out. Example: OverdueQuery with
    // a department names Department and gives nothing; without one, the text after "WHERE " runs
    // on the loan table with the same binds.
    if (!query.sql.startsWith(view) || joined.match(query.sql).hasMatch())
        return std::nullopt;
    return db::TableRows{kind.loanTable, {query.sql.mid(view.size()), query.binds}};
}

db::Condition OverdueQuery(const ItemKind &kind, const QDate &day, bool dueThatDay, const QString &department)
{
    // dueThatDay picks an exact match on the due date; otherwise only loans due strictly before
    // the day count.
    db::Condition condition = Equals(QStringLiteral("State"), kOpen)
        && db::Condition{dueThatDay ? QStringLiteral("ReturnDate = ?") : QStringLiteral("ReturnDate < ?"), {day}};
    if (!department.isEmpty())
        condition = condition && Equals(QStringLiteral("Department"), department);
    return SelectWhere(kind.loanView, condition);
}

QStringList OverdueQueryBounds()
{
    return {QStringLiteral("State"), QStringLiteral("ReturnDate")};
}

} // namespace circulation
