/*
 * Tests the query window base TMDIBaseQuery through NewBooks, a subclass over Bookinfo, and the
 * condition dialog base TFrmBaseCond. init gives each test a fresh OpenLibrary with three books,
 * two registered on 2024-01-07 and one on 2024-01-08 with a NULL price; cleanup drops it. The
 * window tests show the window, call run with a condition and then check the row-count label, the
 * BookPrice total in DBSumList1, sorting on a title click, staged reading of a long result, export
 * to a workbook from the popup menu, and that closing ends the query and deletes the window.
 */
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "frame/ConditionDialogBase.h"
#include "frame/GridFooter.h"
#include "frame/QueryWindowBase.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/print/OpenExported.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The day's new books, as a query window over the seeded layout "QryDayIn".
class NewBooks : public TMDIBaseQuery {
public:
    // With this object name the shown window reports LayoutCode QryDayIn, and BookPrice is
    // registered for a total before any query runs.
    NewBooks()
    {
        setObjectName(QStringLiteral("FrmQryDayIn"));
        DBSumList1->addSum(QStringLiteral("BookPrice"));
    }
    // Keeps the condition in QueryCondition, then opens the Bookinfo query with the condition's
    // SQL text, or a true condition, and its bound values.
    void run(const db::Condition &condition)
    {
        QueryCondition = condition;
        ADOQueryBill.setSql(QStringLiteral("SELECT * FROM Bookinfo WHERE ") + condition.sqlOrTrue(), condition.binds);
        ADOQueryBill.open();
    }
};

} // namespace

class TestQueryWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;

    const db::Connection &db() const { return m_library->db(); }

private Q_SLOTS:
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        db().exec(QStringLiteral(
            "INSERT INTO Bookinfo (Code, Name, BookPrice, RegDate) VALUES "
            "('B3', '丙', 10.5, '2024-01-07'), ('B1', '甲', 20, '2024-01-07'), ('B2', '乙', NULL, '2024-01-08')"));
    }
    // Dropping the fixture closes this test's database, so the next init starts from the three
    // seeded rows.
    void cleanup() { m_library.reset(); }

    void countsSumsAndSortsTheRows()
    {
        NewBooks window;
        window.show();
        QCOMPARE(window.LayoutCode, QStringLiteral("QryDayIn"));
        QVERIFY(window.DBGridEh1->Columns().Count() > 0);
        // Two rows match 2024-01-07: B3 at 10.5 and B1 at 20. That gives the count 2 and the total
        // 30.5, and the total is found as "bookprice", so the lookup ignores case.
        window.run({QStringLiteral("RegDate = ?"), {QDate(2024, 1, 7)}});
        QCOMPARE(window.LbQty->text(), QStringLiteral("2"));
        QCOMPARE(window.DBSumList1->textOf(QStringLiteral("bookprice")), QStringLiteral("30.5"));

        TZKColumn *code = ColumnByFieldName(*window.DBGridEh1, QStringLiteral("Code"));
        QVERIFY(code);
        // The query returns B3 before B1. Both the first and the second title click on Code leave
        // B1 first, so a repeated click on the same column does not reverse the order.
        for (int click = 0; click < 2; ++click) {
            Q_EMIT window.DBGridEh1->TitleClick(code);
            QCOMPARE(
                window.ADOQueryBill.valueAt(0, window.ADOQueryBill.requireField(QStringLiteral("Code"))).toString(),
                QStringLiteral("B1"));
        }
    }

    void aLongResultShowsItsFirstRowsAndItsTotalsOnceRead()
    {
        // Adds 350 books, C1001 to C1350, each at price 1 on the same day. Matching rows become 2
        // + 350 = 352, totalling 30.5 + 350 = 380.5.
        db().exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice, RegDate) WITH RECURSIVE n(i) AS "
                                 "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 350) "
                                 "SELECT 'C' || (1000 + i), '书', 1, '2024-01-07' FROM n"));
        NewBooks window;
        window.show();
        window.run({QStringLiteral("RegDate = ?"), {QDate(2024, 1, 7)}});
        // Reading continues after run returns. The grid shows only the rows read so far, and the
        // label and total stay empty until every row is in; the QTRY checks then wait for those.
        QVERIFY(window.ADOQueryBill.isReading());
        QCOMPARE(window.DBGridEh1->model()->rowCount(), window.ADOQueryBill.rowsRead());
        // The first rows come first; the totals and the rest of the rows follow,
        // in either order.
        QCOMPARE(window.LbQty->text(), QString());
        QCOMPARE(window.DBSumList1->textOf(QStringLiteral("bookprice")), QString());
        QTRY_COMPARE(window.LbQty->text(), QStringLiteral("352"));
        QCOMPARE(window.DBSumList1->textOf(QStringLiteral("bookprice")), QStringLiteral("380.5"));
        QTRY_COMPARE(window.DBGridEh1->model()->rowCount(), 352);
    }

    void exportsTheRowsToAWorkbookAndOpensIt()
    {
        ScriptedPrompter prompter;
        QList<QUrl> opened;
        // The file opener is replaced so the opened URL is recorded and nothing starts. It is
        // reset to empty once the export is done.
        zk::SetFileOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        QTemporaryDir dir;
        NewBooks window;
        window.setWindowTitle(QStringLiteral("新书查询"));
        CurrentSession().setBusinessDate(QDate(2024, 1, 8));
        window.show();
        window.run({QStringLiteral("RegDate = ?"), {QDate(2024, 1, 7)}});
        // The prompter answers the save dialog with a name that has no extension, and the export
        // appends .xlsx. The suggested name is the window title followed by the business date.
        prompter.nextFileName(dir.filePath(QStringLiteral("新书")));
        // Action N7 of PopupMenu2 starts the export.
        window.PopupMenu2->findChild<QAction *>(QStringLiteral("N7"))->trigger();
        zk::SetFileOpener({});
        QVERIFY(prompter.lastFileFolder().endsWith(QStringLiteral("/新书查询2024-01-08.xlsx")));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("新书.xlsx"))));
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(dir.filePath(QStringLiteral("新书.xlsx")))});
        QVERIFY(prompter.messages().isEmpty());
    }

    // Each row names the control that gets the key, the dialog result expected and whether the
    // dialog stays open.
    void conditionDialogKeys_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("open");
        QTest::newRow("Enter in an edit confirms") << "edit" << int(Qt::Key_Return) << int(QDialog::Accepted) << false;
        QTest::newRow("Esc in an edit cancels") << "edit" << int(Qt::Key_Escape) << int(QDialog::Rejected) << false;
        QTest::newRow("Enter on 取消 cancels") << "BtCancel" << int(Qt::Key_Return) << int(QDialog::Rejected) << false;
        QTest::newRow("Enter on 确定 confirms")
            << "BtConfirm" << int(Qt::Key_Return) << int(QDialog::Accepted) << false;
        // Enter in a multi-line note neither closes the dialog nor types a newline. Focus leaves
        // the note, its text stays empty, and the result stays Rejected, as in a dialog not yet
        // ended.
        QTest::newRow("Enter in a note moves on") << "note" << int(Qt::Key_Return) << int(QDialog::Rejected) << true;
    }
    void conditionDialogKeys()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, result);
        QFETCH(bool, open);
        TFrmBaseCond dialog;
        // The edit and the note are named children of Panel1, so findChild can find each one by
        // the row's control name.
        auto *edit = MakeNamed<QLineEdit>(QStringLiteral("edit"), dialog.Panel1);
        auto *note = MakeNamed<QPlainTextEdit>(QStringLiteral("note"), dialog.Panel1);
        auto *layout = new QVBoxLayout(dialog.Panel1);
        layout->addWidget(edit);
        layout->addWidget(note);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *target = dialog.findChild<QWidget *>(control);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(dialog.result(), result);
        QCOMPARE(dialog.isVisible(), open);
        if (open) {
            QVERIFY(QApplication::focusWidget() != note);
            QCOMPARE(note->toPlainText(), QString());
        }
    }

    // Closing closes the window's query at once, while the window itself is deleted later through
    // DeferredDelete. sendPostedEvents runs that deletion, so the QPointer becomes null.
    void closingClosesTheQueryAndDeletesTheWindow()
    {
        QPointer<NewBooks> window = new NewBooks;
        window->show();
        window->run({QStringLiteral("RegDate = ?"), {QDate(2024, 1, 7)}});
        QVERIFY(window->ADOQueryBill.isActive());
        bool closedBeforeDeletion = false;
        // The flag is set when the window emits destroyed.
        connect(window.data(), &QObject::destroyed, this, [&] { closedBeforeDeletion = true; });
        // The query's address is taken before close, so its state can still be read afterwards.
        const data::DataSet *query = &window->ADOQueryBill;
        window->close();
        QVERIFY(!query->isActive());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QVERIFY(closedBeforeDeletion);
    }
};

QTEST_MAIN(TestQueryWindow)
#include "test_querywindow.moc"
