/*
 * Drives the circulation query windows against a new library whose business date is set to 15
 * March 2026, and checks which loans each window lists. A ScriptedPrompter answers the next dialog
 * a window opens with a function from FillLoanCond or CancelDialog, so each case scripts the
 * dialog with onNextDialog before it calls AskCondition or clicks a find button. Every loan a case
 * inserts is recorded in m_names under its Id. The helper listed maps a window's rows back to
 * those names, so results are compared as sorted name lists. The loan, overdue and daily windows
 * are covered, and many cases run once for each item kind.
 */
#include "FrameFixture.h"
#include "LoanRows.h"
#include "ScriptedPrompter.h"
#include "circulation/DailyListWindow.h"
#include "circulation/LoanCondDialog.h"
#include "circulation/LoanQueries.h"
#include "circulation/LoanQueryWindow.h"
#include "circulation/OverdueQueryWindow.h"
#include "zk/data/ZKColumns.h"
#include "zk/data/ZKDBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using circulation::LoanQueryForm;
using Loan = LoanRows::Loan;

namespace {

// The business date that init sets. The condition dialogs are expected to preset their period from
// the first of this month to this day, 2026-03-01 to 2026-03-15.
const QDate kToday(2026, 3, 15);

// What the librarian types into a loan condition dialog.
struct Typed {
    // An empty text leaves its box empty, and the expected lists treat that box as placing no
    // limit on the loans.
    QString reader = {};
    QString item = {};
    QString isbn = {};
    QString department = {};
    QString operatorName = {};
    int state = 0; // 0 全部, 1 未还, 2 已还
};

// Checks the dialog's preset period, fills the boxes it has and confirms.
std::function<int(QDialog &)> FillLoanCond(const Typed &typed, QStringList *problems = nullptr)
{
    // The lambda keeps its own copy of typed, so the Typed value may go out of scope before the
    // dialog opens. The problems pointer, when given, must stay valid until then.
    return [typed, problems](QDialog &dialog) {
        // Casting to a reference throws std::bad_cast if the dialog that opens is not a loan
        // condition dialog.
        auto &cond = dynamic_cast<TFrmLoanCond &>(dialog);
        cond.show();
        // A period other than 1 to 15 March is only recorded, and only when problems was given.
        // The caller reports it after AskCondition returns.
        if (problems && (cond.DateFrom->date() != QDate(2026, 3, 1) || cond.DateTo->date() != kToday))
            *problems << QStringLiteral("period %1..%2")
                             .arg(cond.DateFrom->date().toString(), cond.DateTo->date().toString());
        // Each box is filled only when the form has it, so one Typed value serves the borrow,
        // return and operator forms. A field whose box is missing is ignored.
        if (cond.EditReader)
            cond.EditReader->setText(typed.reader);
        if (cond.EditItem)
            cond.EditItem->setText(typed.item);
        if (cond.EditIsbn)
            cond.EditIsbn->setText(typed.isbn);
        if (cond.CmbDepartment)
            cond.CmbDepartment->setEditText(typed.department);
        if (cond.CbxOper)
            cond.CbxOper->setEditText(typed.operatorName);
        // A state of 0 touches neither radio button and keeps whatever the dialog preset.
        if (typed.state == 1)
            cond.Rb2->setChecked(true);
        if (typed.state == 2)
            cond.Rb3->setChecked(true);
        // The value returned is the dialog's result after the click, so the caller gets whatever
        // the confirm button left rather than an assumed Accepted.
        cond.BtConfirm->click();
        cond.hide();
        return cond.result();
    };
}

std::function<int(QDialog &)> CancelDialog()
{
    // Answers without touching the dialog. The window is expected to keep its previous condition
    // and rows.
    return [](QDialog &) { return int(QDialog::Rejected); };
}

} // namespace

// Lets QTest carry Typed in a data column through addColumn<Typed> and QFETCH.
Q_DECLARE_METATYPE(Typed)

class TestLoanQueries : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    // Answers the next dialog a window opens with the function the case scripted through
    // onNextDialog.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    QHash<qint64, QString> m_names; // loan Id -> the name the tests use

    const db::Connection &db() const { return m_library->db(); }
    // Built afresh on each call from the current library's connection.
    LoanRows rows() const { return {db()}; }

    void loan(const QString &name, const ItemKind &kind, const Loan &row)
    {
        // rows().loan inserts the row and returns its Id. That Id is the key here, so listed can
        // map the Ids in the query results back to names.
        m_names.insert(rows().loan(kind, row), name);
    }

    // The names of the loans a query window lists, sorted.
    QStringList listed(const TMDIBaseQuery &window) const
    {
        QStringList names;
        // The Id column is found by name. A row whose Id was never recorded by loan shows as "?",
        // so an unexpected row appears plainly in the comparison.
        const int id = window.ADOQueryBill.fieldIndex(QStringLiteral("Id"));
        for (int row = 0; row < window.ADOQueryBill.recordCount(); ++row)
            names << m_names.value(window.ADOQueryBill.valueAt(row, id).toLongLong(), QStringLiteral("?"));
        // Sorting the names makes the comparison ignore the order in which the window lists its
        // rows.
        names.sort();
        return names;
    }

    // A few loans of March 2026 (business date 15 March), books and magazines alike.
    void addLoans(const ItemKind &kind)
    {
        // Both the kind's loan table and the name map are emptied, so each data row starts from
        // exactly these five loans.
        m_names.clear();
        db().exec(QStringLiteral("DELETE FROM %1").arg(kind.loanTable));
        // With the period 1 to 15 March, open, reserved and returned-paid were borrowed inside it.
        // returned-unpaid (20 February) and returned-paid-minus-one (1 February) were borrowed
        // before it, but returned inside it on 1 and 12 March. The fifth field is the due date of
        // an open loan and the return date of a returned one.
        loan(QStringLiteral("open"), kind,
            {QStringLiteral("B001"), QStringLiteral("R001"), QStringLiteral("未还"), QDate(2026, 3, 2),
                QDate(2026, 4, 1), QStringLiteral("张三")});
        loan(QStringLiteral("returned-paid"), kind,
            {QStringLiteral("B002"), QStringLiteral("r002"), QStringLiteral("已还"), QDate(2026, 3, 5),
                QDate(2026, 3, 10), QStringLiteral("李四"), 2.0, 1});
        loan(QStringLiteral("reserved"), kind,
            {QStringLiteral("B003"), QStringLiteral("R001"), QStringLiteral("预约"), QDate(2026, 3, 7), QDate(),
                QStringLiteral("张三")});
        loan(QStringLiteral("returned-unpaid"), kind,
            {QStringLiteral("B001"), QStringLiteral("R001"), QStringLiteral("已还"), QDate(2026, 2, 20),
                QDate(2026, 3, 1), QStringLiteral("王五"), 3.0, 0});
        // Paid as an older file stores true.
        loan(QStringLiteral("returned-paid-minus-one"), kind,
            {QStringLiteral("B004"), QStringLiteral("r002"), QStringLiteral("已还"), QDate(2026, 2, 1),
                QDate(2026, 3, 12), QStringLiteral("李四"), 1.5, -1});
    }

private Q_SLOTS:
    void init()
    {
        // QTest calls init before every test function and every data row, so each one gets a new
        // library and prompter.
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        // The business date drives the dialogs' preset periods and the default date of the overdue
        // and daily lists.
        CurrentSession().setBusinessDate(kToday);
        // Copies B001 to B004 exist for every item kind, each named after its own code, so loans
        // of either kind can refer to them.
        for (const ItemKind *kind : ItemKinds())
            for (const QString &code :
                {QStringLiteral("B001"), QStringLiteral("B002"), QStringLiteral("B003"), QStringLiteral("B004")})
                rows().copy(*kind, code, {{QStringLiteral("Name"), code}});
        // The two readers' codes differ in case (R001, r002), and the readers belong to different
        // departments. The reader and department cases rely on both.
        rows().reader(QStringLiteral("R001"), QStringLiteral("计算机系"));
        rows().reader(QStringLiteral("r002"), QStringLiteral("数学系"));
    }
    void cleanup()
    {
        // The prompter is dropped before the library, the reverse of the order in which init makes
        // them.
        m_prompter.reset();
        m_library.reset();
    }

    void conditionFromEveryBox_data()
    {
        QTest::addColumn<int>("query"); // 0 借书查询, 1 还书查询, 2 操作员查询
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<QStringList>("expected");
        // These are the three loans borrowed between 1 and 15 March. The other two were borrowed
        // in February.
        const QStringList inMarch{QStringLiteral("open"), QStringLiteral("reserved"), QStringLiteral("returned-paid")};
        for (bool magazine : {false, true}) {
            const char *k = magazine ? "magazine " : "book ";
            // Each row name is prefixed with the kind, so the book and magazine passes give
            // distinct names.
            auto row = [k](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(QString::fromLatin1(k) + QString::fromLatin1(name)));
            };
            row("borrow: period only") << 0 << magazine << Typed{} << inMarch;
            // R00 is part of both R001 and r002 when case is ignored, so every loan of the period
            // stays.
            row("borrow: reader part, other case")
                << 0 << magazine << Typed{.reader = QStringLiteral("R00")} << inMarch;
            // R002 matches r002 whole in another case. Only returned-paid is listed, because
            // r002's other loan, returned-paid-minus-one, was borrowed on 1 February, before the
            // period.
            row("borrow: reader whole, other case") << 0 << magazine << Typed{.reader = QStringLiteral("R002")}
                                                    << QStringList{QStringLiteral("returned-paid")};
            row("borrow: item part, other case") << 0 << magazine << Typed{.item = QStringLiteral("b00")} << inMarch;
            // b001 finds open but not returned-unpaid, whose B001 loan was borrowed on 20
            // February.
            row("borrow: item") << 0 << magazine << Typed{.item = QStringLiteral("b001")}
                                << QStringList{QStringLiteral("open")};
            // 数学系 is r002's department, and of r002's loans only returned-paid falls in the
            // period.
            row("borrow: department") << 0 << magazine << Typed{.department = QStringLiteral("数学系")}
                                      << QStringList{QStringLiteral("returned-paid")};
            // The 未还 state leaves out the 预约 loan as well as the returned ones.
            row("borrow: open only") << 0 << magazine << Typed{.state = 1} << QStringList{QStringLiteral("open")};
            row("borrow: returned only") << 0 << magazine << Typed{.state = 2}
                                         << QStringList{QStringLiteral("returned-paid")};
            // The quotes are expected to be taken as part of the reader text. That text matches no
            // reader, so nothing is listed.
            row("borrow: a quote is text")
                << 0 << magazine << Typed{.reader = QStringLiteral("R' OR '1'='1")} << QStringList{};
            // The return query filters by return date, so all three 已还 loans are listed. This
            // includes returned-unpaid, returned on 1 March, the period's first day.
            row("return: period only") << 1 << magazine << Typed{}
                                       << QStringList{QStringLiteral("returned-paid"),
                                              QStringLiteral("returned-paid-minus-one"),
                                              QStringLiteral("returned-unpaid")};
            // Reader r001 with item B001 matches R001's returned B001 loan. The open loan has the
            // same reader and item but is not returned.
            row("return: reader and item")
                << 1 << magazine << Typed{.reader = QStringLiteral("r001"), .item = QStringLiteral("B001")}
                << QStringList{QStringLiteral("returned-unpaid")};
            row("return: department") << 1 << magazine << Typed{.department = QStringLiteral("数学系")}
                                      << QStringList{QStringLiteral("returned-paid"),
                                             QStringLiteral("returned-paid-minus-one")};
            // 张 is part of 张三, the operator of open and of reserved.
            row("operator: part of the name") << 2 << magazine << Typed{.operatorName = QStringLiteral("张")}
                                              << QStringList{QStringLiteral("open"), QStringLiteral("reserved")};
            // Both boxes must match: B003 together with 张三 leaves only reserved.
            row("operator and item") << 2 << magazine
                                     << Typed{.item = QStringLiteral("B003"), .operatorName = QStringLiteral("张三")}
                                     << QStringList{QStringLiteral("reserved")};
        }
    }
    void conditionFromEveryBox()
    {
        QFETCH(int, query);
        QFETCH(bool, magazine);
        QFETCH(Typed, typed);
        QFETCH(QStringList, expected);
        const ItemKind &kind = magazine ? MagazineKind() : BookKind();
        addLoans(kind);
        const LoanQueryForm &form = query == 0 ? circulation::QryBorrowForm(kind)
            : query == 1                       ? circulation::QryLentForm(kind)
                                               : circulation::QryOperatorForm(kind);
        TFrmQryLoan window(form);
        QStringList problems;
        m_prompter->onNextDialog(FillLoanCond(typed, &problems));
        // AskCondition runs the scripted dialog and loads the rows. Problems are checked only
        // afterwards, because the dialog function records them instead of failing.
        QVERIFY(window.AskCondition());
        // On failure, this prints the recorded problems joined by |.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'|')));
        QCOMPARE(listed(window), expected);
        // Counted in the loan table unless a box names the copy or the reader.
        const db::Condition shown = circulation::LoanQuery(form, window.QueryCondition, false);
        const std::optional<db::TableRows> loans = circulation::LoansInTable(kind, shown);
        // LoansInTable gives no value exactly when the department box was used, and the count
        // below is checked only when it does give one.
        QCOMPARE(loans.has_value(), typed.department.isEmpty());
        if (loans) {
            const db::Condition rows = loans->select();
            // The count wraps the condition's own statement as a subquery with its binds, so it
            // must agree with the number of rows the window listed.
            QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) q").arg(rows.sql), rows.binds).toInt(),
                int(expected.size()));
        }
        // The print line names the date the query filters by: the return date for the return query
        // and the borrow date for the others.
        const QString prefix = query == 1 ? QStringLiteral("还书日期: 从") : QStringLiteral("借书日期: 从");
        QCOMPARE(window.PrintDateLine, prefix + QStringLiteral("2026-03-01 到 2026-03-15"));
    }

    // A click on a title of the loan's own columns lists every loan in the
    // column's order, case ignored and ties by the loan's Id, either way
    // round; the first rows come at once and the rest are read after them.
    void aClickOnALoanColumnSortsEveryLoan_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("图书编号") << QStringLiteral("Code");
        QTest::newRow("读者编号") << QStringLiteral("Rcode");
        QTest::newRow("借书日期") << QStringLiteral("BorrowDate");
    }
    void aClickOnALoanColumnSortsEveryLoan()
    {
        QFETCH(QString, field);
        struct Lent {
            qint64 id;
            QString code;
            QString reader;
            QDate borrowed;
        };
        // More loans than the first rows, codes and cards in either case, a
        // day shared by several loans.
        std::vector<Lent> loans;
        for (int i = 0; i < 130; ++i) {
            // Codes switch between upper and lower case B with the parity of i, and their numbers
            // are i*37 mod 61. For example, i=1 gives b037 and i=2 gives B013. i=0 gives B000 and
            // i=61 gives b000, which are equal once case is ignored, so the Id decides their
            // order.
            const QString code = QStringLiteral("%1%2").arg(i % 2 ? u'b' : u'B').arg(i * 37 % 61, 3, 10, QChar(u'0'));
            // Reader numbers cycle through 17 values, with an upper-case R on every third loan.
            // For example, i=0 gives R000 and i=1 gives r011.
            const QString reader = QStringLiteral("%1%2").arg(i % 3 ? u'r' : u'R').arg(i * 11 % 17, 3, 10, QChar(u'0'));
            // Borrow dates fall on 13 days, 1 to 13 March, all inside the preset period, so all
            // 130 loans are listed and many share a day.
            const QDate borrowed = QDate(2026, 3, 1).addDays(i * 7 % 13);
            loans.push_back({rows().loan(BookKind(), {code, reader, QStringLiteral("已还"), borrowed}), code, reader,
                borrowed});
        }
        TFrmQryLoan window(circulation::QryBorrowForm(BookKind()));
        window.show();
        m_prompter->onNextDialog(FillLoanCond(Typed{}));
        QVERIFY(window.AskCondition());
        data::PagedDataSet &set = window.ADOQueryBill;
        // Waits until the first load has finished reading, so the clicks start from a complete
        // list.
        QTRY_VERIFY(!set.isReading());
        TZKColumn *title = ColumnByFieldName(*window.DBGridEh1, field);
        QVERIFY(title);
        auto key = [&](const Lent &loan) -> QVariant {
            if (field == QLatin1String("Code"))
                return loan.code.toLower();
            if (field == QLatin1String("Rcode"))
                return loan.reader.toLower();
            return loan.borrowed;
        };
        // Each click reads the sort order back from the data set rather than assuming which way
        // the first click sorts.
        for (int click = 0; click < 2; ++click) {
            Q_EMIT window.DBGridEh1->TitleClick(title);
            QCOMPARE(set.sortField().toLower(), field.toLower());
            // Right after the click only the first 50 rows have been read, and the rest are still
            // being read.
            QVERIFY(set.isReading());
            QCOMPARE(set.rowsRead(), 50);
            const bool descending = set.sortOrder() == Qt::DescendingOrder;
            std::vector<Lent> expected = loans;
            // QVariant::compare orders the lower-cased strings or the dates. Equal keys fall back
            // to the Id, and descending order reverses both the key and the Id tie-break.
            std::sort(expected.begin(), expected.end(), [&](const Lent &a, const Lent &b) {
                const QPartialOrdering order = QVariant::compare(key(a), key(b));
                const bool before = order == QPartialOrdering::Less || (order == QPartialOrdering::Equivalent && a.id < b.id);
                const bool after = order == QPartialOrdering::Greater || (order == QPartialOrdering::Equivalent && a.id > b.id);
                return descending ? after : before;
            });
            QList<qint64> wanted;
            for (const Lent &loan : expected)
                wanted << loan.id;
            QList<qint64> listed;
            // recordIdAt gives each row's loan Id. The comparison expects all 130 loans in the
            // computed order.
            for (int row = 0; row < set.recordCount(); ++row)
                listed << set.recordIdAt(row);
            QCOMPARE(listed, wanted);
        }
    }

    void isbnFoundInAnySpelling_data()
    {
        QTest::addColumn<QString>("stored");
        // The same ISBN written four ways: ten and thirteen digits, each with and without hyphens.
        const QStringList spellings{QStringLiteral("0306406152"), QStringLiteral("0-306-40615-2"),
            QStringLiteral("9780306406157"), QStringLiteral("978-0-306-40615-7")};
        for (const QString &stored : spellings)
            QTest::newRow(qPrintable(stored)) << stored;
    }
    void isbnFoundInAnySpelling()
    {
        QFETCH(QString, stored);
        // The spelling is stored on copy B002 before the loans are added. Each of the four typed
        // spellings must then find B002's loan of the period, returned-paid: four stored by four
        // typed, sixteen combinations in all.
        db().exec(QStringLiteral("UPDATE Bookinfo SET BookIsbn = ? WHERE Code = 'B002'"), {stored});
        addLoans(BookKind());
        for (const QString &typed : {QStringLiteral("0306406152"), QStringLiteral("0-306-40615-2"),
                 QStringLiteral("9780306406157"), QStringLiteral("978-0-306-40615-7")}) {
            TFrmQryLoan window(circulation::QryBorrowForm(BookKind()));
            m_prompter->onNextDialog(FillLoanCond(Typed{.isbn = typed}));
            QVERIFY(window.AskCondition());
            // On failure, this prints the typed spelling that missed.
            QVERIFY2(listed(window) == QStringList{QStringLiteral("returned-paid")}, qPrintable(typed));
            // The ISBN is the copy's: such loans are counted through the view.
            QVERIFY(!circulation::LoansInTable(
                BookKind(), circulation::LoanQuery(circulation::QryBorrowForm(BookKind()), window.QueryCondition, false)));
        }
    }

    void unpaidFinesLeaveOutPaidReturns()
    {
        for (const ItemKind *kind : ItemKinds()) {
            addLoans(*kind);
            TFrmQryLoan window(circulation::QryLentForm(*kind));
            m_prompter->onNextDialog(FillLoanCond(Typed{}));
            QVERIFY(window.AskCondition());
            // On the return form, ChkDest carries the unpaid-fines caption.
            QCOMPARE(window.ChkDest->text(), QStringLiteral("未交罚款"));
            // When checked, it keeps only returned-unpaid (fine 3.0, paid 0). Paid flags of both 1
            // and -1 count as paid.
            window.ChkDest->click();
            QCOMPARE(listed(window), QStringList{QStringLiteral("returned-unpaid")});
            // Unchecking restores the three returns of the period.
            window.ChkDest->click();
            QCOMPARE(listed(window).size(), 3);
        }
    }

    void reservedItemsLimitTheBorrowQuery()
    {
        addLoans(BookKind());
        // Someone has reserved B001 as well.
        rows().loan(
            BookKind(), {QStringLiteral("B001"), QStringLiteral("r002"), QStringLiteral("预约"), QDate(2026, 1, 1)});
        // The extra reservation dates from 1 January, outside the period. It is not listed itself,
        // but it still marks B001 as reserved.
        TFrmQryLoan window(circulation::QryBorrowForm(BookKind()));
        m_prompter->onNextDialog(FillLoanCond(Typed{}));
        QVERIFY(window.AskCondition());
        // With ChkDest checked, the borrow query keeps loans whose copy has a reservation: open
        // (B001, reserved by r002) and reserved (B003). returned-paid on B002 drops out.
        window.ChkDest->click();
        QCOMPARE(listed(window), (QStringList{QStringLiteral("open"), QStringLiteral("reserved")}));
    }

    void cancelledFindKeepsTheLastCondition()
    {
        addLoans(BookKind());
        TFrmQryLoan window(circulation::QryLentForm(BookKind()));
        // The first condition is reader R001 on the return query, which matches only
        // returned-unpaid.
        m_prompter->onNextDialog(FillLoanCond(Typed{.reader = QStringLiteral("R001")}));
        QVERIFY(window.AskCondition());
        window.show();
        // The second dialog is cancelled. The rows, the ChkDest reload and the caption must all
        // still follow the R001 condition and the preset period.
        m_prompter->onNextDialog(CancelDialog());
        window.BtFind->click();
        QCOMPARE(listed(window), QStringList{QStringLiteral("returned-unpaid")});
        // The ChkDest reload reuses the kept condition, and returned-unpaid is unpaid, so it also
        // survives the fine filter.
        window.ChkDest->click();
        QCOMPARE(listed(window), QStringList{QStringLiteral("returned-unpaid")});
        QVERIFY(m_prompter->texts().isEmpty());
        QCOMPARE(window.LbCaption->text(), QStringLiteral("还书日期: 从2026-03-01 到 2026-03-15"));
    }

    void overdueListOnTheBusinessDate()
    {
        for (const ItemKind *kind : ItemKinds()) {
            // The loop runs both kinds in one library, so the kind's loan table and the names are
            // reset on each pass.
            m_names.clear();
            db().exec(QStringLiteral("DELETE FROM %1").arg(kind->loanTable));
            // The fifth date serves as the due date here: one loan is due before 15 March, one on
            // it and one after it. A 已还 loan dated yesterday must never be listed.
            loan(QStringLiteral("due yesterday"), *kind,
                {QStringLiteral("B001"), QStringLiteral("R001"), QStringLiteral("未还"), QDate(2026, 2, 1),
                    kToday.addDays(-1)});
            loan(QStringLiteral("due today"), *kind,
                {QStringLiteral("B002"), QStringLiteral("r002"), QStringLiteral("未还"), QDate(2026, 2, 1), kToday});
            loan(QStringLiteral("due tomorrow"), *kind,
                {QStringLiteral("B003"), QStringLiteral("r002"), QStringLiteral("未还"), QDate(2026, 2, 1),
                    kToday.addDays(1)});
            loan(QStringLiteral("returned yesterday"), *kind,
                {QStringLiteral("B004"), QStringLiteral("R001"), QStringLiteral("已还"), QDate(2026, 2, 1),
                    kToday.addDays(-1)});

            TFrmQryBorrowList window(*kind);
            window.show();
            QCOMPARE(window.DTPDate->date(), kToday);
            QCOMPARE(window.PrintDateLine, QStringLiteral("日期: 2026-03-15"));
            // The list opens on the business date in the mode that Rbt1 selects later: loans not
            // returned and due strictly before the date.
            QCOMPARE(listed(window), QStringList{QStringLiteral("due yesterday")});
            window.Rbt2->click();
            // Rbt2 lists the loans due on the date itself.
            QCOMPARE(listed(window), QStringList{QStringLiteral("due today")});
            // A department alone waits for the next reload.
            window.CmbDepartment->setEditText(QStringLiteral("计算机系"));
            QCOMPARE(listed(window), QStringList{QStringLiteral("due today")});
            // Changing the date reloads with the typed department. On 16 March only due tomorrow
            // (B003, reader r002 of 数学系) is due on the date, and 计算机系 excludes it.
            window.DTPDate->setDate(kToday.addDays(1));
            QCOMPARE(listed(window), QStringList{});
            window.CmbDepartment->setEditText(QString());
            // With the department cleared and Rbt1 selected, the date of 16 March lists both loans
            // due before it. The returned loan stays out.
            window.Rbt1->click();
            QCOMPARE(listed(window), (QStringList{QStringLiteral("due today"), QStringLiteral("due yesterday")}));
            // The book and magazine windows carry distinct object names.
            QCOMPARE(window.objectName(),
                kind->isMagazine ? QStringLiteral("FrmQryBorrowList1") : QStringLiteral("FrmQryBorrowList"));
        }
    }

    void dailyListsOfTheBusinessDate_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<QStringList>("expected");
        for (bool magazine : {false, true}) {
            const QString k = magazine ? QStringLiteral("magazine ") : QStringLiteral("book ");
            // The borrow list keeps the loan made today but not the reservation made today. The
            // return list keeps today's return but not a loan that is merely due today.
            QTest::newRow(qPrintable(k + QStringLiteral("loans of the day, no reservations")))
                << int(circulation::DailyList::Borrow) << magazine << QStringList{QStringLiteral("lent today")};
            QTest::newRow(qPrintable(k + QStringLiteral("returns of the day, not loans due")))
                << int(circulation::DailyList::Lent) << magazine << QStringList{QStringLiteral("returned today")};
        }
    }
    void dailyListsOfTheBusinessDate()
    {
        QFETCH(int, list);
        QFETCH(bool, magazine);
        QFETCH(QStringList, expected);
        const ItemKind &kind = magazine ? MagazineKind() : BookKind();
        // Each of the four loans has 15 March in a different role: borrowed today, reserved today,
        // due today and returned today.
        loan(QStringLiteral("lent today"), kind,
            {QStringLiteral("B001"), QStringLiteral("R001"), QStringLiteral("未还"), kToday, kToday.addDays(30)});
        loan(QStringLiteral("reserved today"), kind,
            {QStringLiteral("B002"), QStringLiteral("R001"), QStringLiteral("预约"), kToday});
        loan(QStringLiteral("due today"), kind,
            {QStringLiteral("B003"), QStringLiteral("r002"), QStringLiteral("未还"), QDate(2026, 2, 1), kToday});
        loan(QStringLiteral("returned today"), kind,
            {QStringLiteral("B004"), QStringLiteral("r002"), QStringLiteral("已还"), QDate(2026, 2, 1), kToday});
        // The list is chosen by its enum value, which is carried as an int in the data column.
        TFrmQryDay window(circulation::DailyListFormOf(circulation::DailyList(list), kind));
        window.show();
        QCOMPARE(window.PrintDateLine, QStringLiteral("日期: 2026-03-15"));
        QCOMPARE(listed(window), expected);
        // Another day is listed at the next 查询 only.
        window.DTPDate->setDate(kToday.addDays(-1));
        QCOMPARE(listed(window), expected);
        window.BtFind->click();
        // After 查询 the list is for 14 March, a day on which none of the four loans was made or
        // returned, so it is empty.
        QCOMPARE(listed(window), QStringList{});
        QCOMPARE(window.LbCaption->text(), QStringLiteral("日期: 2026-03-14"));
    }

    void dailyRegistrationsAndWriteOffs()
    {
        for (const ItemKind *kind : ItemKinds()) {
            // NEW1 is registered on the business date and is the only copy expected in the
            // registration list; the copies made in init are not.
            rows().copy(*kind, QStringLiteral("NEW1"), {{QStringLiteral("RegDate"), kToday}});
            // There are two write-offs: B001 today and B002 three days ago. Only B001 is expected
            // in the write-off list.
            db().exec(QStringLiteral("INSERT INTO %1 (Code, RejectDate) VALUES ('B001', ?), ('B002', ?)")
                          .arg(kind->writeOffTable),
                {kToday, kToday.addDays(-3)});
            TFrmQryDay in(circulation::DailyListFormOf(circulation::DailyList::In, *kind));
            in.show();
            QCOMPARE(in.ADOQueryBill.recordCount(), 1);
            // value reads the data set's current row, here the only one.
            QCOMPARE(in.ADOQueryBill.value(QStringLiteral("Code")).toString(), QStringLiteral("NEW1"));
            TFrmQryDay reject(circulation::DailyListFormOf(circulation::DailyList::Reject, *kind));
            reject.show();
            QCOMPARE(reject.ADOQueryBill.recordCount(), 1);
            QCOMPARE(reject.ADOQueryBill.value(QStringLiteral("Code")).toString(), QStringLiteral("B001"));
        }
    }
};

QTEST_MAIN(TestLoanQueries)
#include "test_loanqueries.moc"
