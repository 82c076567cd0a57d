/*
 * Qt Test suite that drives the circulation desk window for books and magazines through borrowing,
 * returning and renewing, plus its due-date, reader-detail and picker dialogs. Before each test,
 * init opens a fresh library, sets the session's business date and operator, and seeds readers,
 * copies and one open loan per item kind. Tests type into the desk's boxes with key clicks, then
 * check three things: the texts recorded by the ScriptedPrompter, the bill grid's first column,
 * and row counts read back from the database. Dialogs and question boxes are answered through
 * callbacks and answers queued on the prompter before the key that raises them.
 */
#include "FrameFixture.h"
#include "ProbeProcess.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "circulation/BorrowBillWindow.h"
#include "circulation/DueDateDialog.h"
#include "circulation/FindReaderPicker.h"
#include "circulation/LentCopyPicker.h"
#include "circulation/ReaderDetailDialog.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "frame/PickerOpeners.h"

#include <QBuffer>
#include <QCalendarWidget>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using circulation::DeskMode;

namespace {

// Every seeded date and expected due date is an offset from this business date; for example, C4 is
// borrowed on D-20 and due on D-2, so it is overdue on D.
const QDate D(2024, 3, 15);

// setText replaces the whole box, unlike keyClicks, which appends; Return then commits the entry
// the way a barcode scanner would.
void Scan(QLineEdit *box, const QString &text)
{
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The window as the operator sees it, once its layout has followed the
// captions set last.
void Look(QWidget &window, const QString &name)
{
    QCoreApplication::sendPostedEvents();
    SaveScreenshot(window, name);
}

// Reads every row through the model rather than the view, so rows scrolled out of sight still
// count; an empty model gives an empty list.
QStringList GridColumn(const QTableView *grid, int column)
{
    QStringList values;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        values << grid->model()->index(row, column).data().toString();
    return values;
}

} // namespace

// Each slot runs against objects built in init and torn down in cleanup, so no data or prompter
// state carries over between tests.
class TestLendingWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    // Records the message texts the desk raises and hands out answers and dialog callbacks queued
    // by the tests; cleanup resets it before the library.
    std::unique_ptr<ScriptedPrompter> m_prompter;

    // Valid only between init and cleanup, while m_library exists.
    const db::Connection &db() const { return m_library->db(); }

    void buildLibrary()
    {
        // Both seeded readers belong to this reader type; LimitDay = 30 matches the D+30 that the
        // due-date dialog is expected to open on.
        db().exec(QStringLiteral("UPDATE ReaderType SET CeQty = 5, RenewTime = 2, LimitDay = 30, CeQty1 = 5, "
                                 "LimitDay1 = 10 WHERE Code = '学生'"));
        // R2 has no loans, so tests borrow as R2; R1 receives the overdue loan below. R2's deposit
        // of 20 is what EditDepo shows.
        db().exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name, SortCode, Department, DepoSum) VALUES "
                                 "('R1', '张三', '学生', '一班', 50), ('R2', '李四', '学生', '二班', 20)"));
        // A solid-colour PNG stored as R1's photo lets return mode check that Image1 fills once a
        // barcode finds R1.
        QImage face(60, 80, QImage::Format_RGB32);
        face.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        face.save(&buffer, "PNG");
        db().exec(QStringLiteral("UPDATE Readerinfo SET PhotoBmp = ? WHERE Code = 'R1'"), {png});
        // The same codes C1 to C4 are seeded into each kind's own copy and loan tables, so every
        // test can scan the same barcodes at either desk.
        for (const ItemKind *kind : ItemKinds()) {
            const QString sql = QStringLiteral("INSERT INTO %1 (Code, Name, BookIsbn, Publisher, BookPrice) "
                                               "VALUES (?, ?, ?, '人民出版社', 25.5)")
                                    .arg(kind->copyTable);
            // arg fills in the loop index, so C1 gets ISBN 978711107571 and C4 gets 978711107574.
            for (int i = 1; i <= 4; ++i)
                db().exec(sql,
                    {QStringLiteral("C%1").arg(i), QStringLiteral("书名%1").arg(i),
                        QStringLiteral("97871110757%1").arg(i)});
            // C4 is lent to R1 in the unreturned state that the save test also counts. It was
            // borrowed on D-20 and fell due on D-2; renewModeAndMagazineF10 later moves its due
            // date to D+3.
            db().exec(QStringLiteral("INSERT INTO %1 (Code, Rcode, State, BorrowDate, ReturnDate) VALUES "
                                     "('C4', 'R1', '未还', ?, ?)")
                          .arg(kind->loanTable),
                {D.addDays(-20), D.addDays(-2)});
            // Sets R1's per-kind column to 1, matching the single open loan just inserted for this
            // kind.
            db().exec(QStringLiteral("UPDATE Readerinfo SET %1 = 1 WHERE Code = 'R1'").arg(kind->readerHeldColumn));
        }
    }

    // The desk shown with reader R2 typed and copy C1 scanned onto its bill.
    [[nodiscard]] static bool showBillOfOneCopy(TFrmBorrowBill &desk)
    {
        // Returns false instead of using QVERIFY, because QVERIFY returns void and cannot be used
        // in a bool function; callers wrap the call in QVERIFY.
        desk.show();
        if (!QTest::qWaitForWindowActive(&desk))
            return false;
        // keyClicks appends, which gives R2 only because a freshly shown desk has empty boxes.
        QTest::keyClicks(desk.EditRCode, "R2");
        QTest::keyClick(desk.EditRCode, Qt::Key_Return);
        QTest::keyClicks(desk.EditBCode, "C1");
        QTest::keyClick(desk.EditBCode, Qt::Key_Return);
        return true;
    }

private Q_SLOTS:
    // The business date and operator are set before buildLibrary, so seeding and the desk both see
    // D.
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        CurrentSession().setBusinessDate(D);
        CurrentSession().setOperator({QStringLiteral("op"), QStringLiteral("管理员"), QString()});
        buildLibrary();
    }
    void cleanup()
    {
        // Only readerPickerAsksOnlyForAnotherReader installs PickReader; clearing it here keeps
        // the real picker out of later tests.
        Pickers().pickReader = nullptr;
        m_prompter.reset();
        m_library.reset();
    }

    // One row per desk, so both kinds run the same borrow-and-save path.
    void scanTwoCopiesAndSaveWithEnterEnter_data()
    {
        QTest::addColumn<bool>("magazine");
        QTest::newRow("books") << false;
        QTest::newRow("magazines") << true;
    }
    void scanTwoCopiesAndSaveWithEnterEnter()
    {
        QFETCH(bool, magazine);
        // kind supplies the loan table to count and the form name and caption the desk must
        // report.
        const ItemKind &kind = magazine ? MagazineKind() : BookKind();
        // R1's overdue loan would stop the loan: R2 borrows.
        std::unique_ptr<TFrmBorrowBill> desk
            = magazine ? std::make_unique<TFrmBorrowBill1>() : std::make_unique<TFrmBorrowBill>();
        desk->show();
        QCOMPARE(desk->objectName(), kind.deskForm);
        QCOMPARE(desk->windowTitle(), kind.deskCaption);
        // The tool bar from left to right: save, then cancel-and-leave.
        QStringList bar;
        // Layout order is the left-to-right order on screen; layout items without a widget, such
        // as spacers, are skipped.
        QLayout *row = desk->Panel5->layout();
        for (int i = 0; i < row->count(); ++i)
            if (QWidget *button = row->itemAt(i)->widget())
                bar << button->objectName();
        QCOMPARE(
            bar, (QStringList{"BtSave", "BtExit", "BtClear", "SbtDest", "SbtReaderinfo", "BtInterface", "BtHelp"}));
        // The lower-case "r2" still loads R2, as does "c2" for C2 below, so codes are matched
        // without regard to case.
        Scan(desk->EditRCode, "r2");
        QCOMPARE(desk->EditRName->text(), QStringLiteral("李四"));
        QCOMPARE(desk->EditDepo->text(), QStringLiteral("20"));
        Scan(desk->EditBCode, "C1");
        Scan(desk->EditBCode, "c2");
        // Two scanned copies give quantity 2 and two grid rows, both marked as new loans.
        QCOMPARE(desk->EditQty->text(), QStringLiteral("2"));
        QCOMPARE(GridColumn(desk->DBGrid1, 0), QStringList({"新借", "新借"}));
        // On failure, QVERIFY2 prints any texts raised, so an unexpected refusal shows in the log.
        QVERIFY2(m_prompter->texts().isEmpty(), qPrintable(m_prompter->texts().join(u'|')));
        Look(*desk, magazine ? "desk-magazine-borrow" : "desk-book-borrow");

        // The empty barcode box saves on Enter.
        QTest::keyClick(desk->EditBCode, Qt::Key_Return);
        // Exactly one message, naming R2 and the count of 2. After it, R2 has two unreturned rows
        // in this kind's loan table, and the desk is emptied for the next reader.
        QCOMPARE(m_prompter->texts(), QStringList({"李四借书成功,本次借出2本！"}));
        QCOMPARE(
            Count(db(),
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Rcode = 'R2' AND State = '未还'").arg(kind.loanTable)),
            2);
        QCOMPARE(desk->EditRCode->text(), QString());
        QCOMPARE(desk->DBGrid1->model()->rowCount(), 0);
        QVERIFY(desk->Image1->pixmap().isNull());
    }

    // The save meets a database file another workstation holds past the
    // busy wait, or a server connection that broke: the desk says which,
    // nothing is written and the bill stays on screen for another try.
    void aSaveThatCannotReachTheDatabaseSaysWhy_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("file held by another program") << true;
        QTest::newRow("server connection broken") << false;
    }
    void aSaveThatCannotReachTheDatabaseSaysWhy()
    {
        QFETCH(bool, busy);
        // A busy file can only occur with a file database, and a broken connection only with a
        // server, so each engine skips one row. On Postgres, for example, busy == true == onServer
        // skips the busy row.
        const bool onServer = db().dialect().engine() == db::Engine::Postgres;
        if (busy == onServer)
            QSKIP(busy ? "a busy file is a database file's" : "a broken connection is a server's");
        TFrmBorrowBill desk;
        QVERIFY(showBillOfOneCopy(desk));
        std::unique_ptr<ProbeProcess> writer;
        if (busy) {
            // The desk presses F2 only after the other process's "ready" line has arrived, so the
            // file is already held by then.
            writer = std::make_unique<ProbeProcess>(
                QStringList{QStringLiteral("write"), db().target(), QStringLiteral("1"), QStringLiteral("-1")});
            QCOMPARE(writer->nextLine(), QStringLiteral("ready"));
        } else {
            // Terminating this connection's server backend from a second connection makes the next
            // statement on it fail as a lost connection.
            const QVariant pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
            const auto other = db::Connection::open(db().target());
            other->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        }
        QTest::keyClick(desk.EditBCode, Qt::Key_F2);
        // Lets the writer process end so that the retry below can reach the file.
        if (writer)
            writer->finish();
        // One message, the database module's text for this case. The reader box, the single bill
        // line and zero rows for R2 show that nothing was written or cleared.
        QCOMPARE(m_prompter->texts(), QStringList{busy ? db::kBusyText : db::kConnectionLostText});
        QCOMPARE(desk.EditRCode->text(), QStringLiteral("R2"));
        QCOMPARE(GridColumn(desk.DBGrid1, 0), QStringList({"新借"}));
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Borrowinfo WHERE Rcode = 'R2'")), 0);
        // Once the database can be reached, the same bill saves.
        QTest::keyClick(desk.EditBCode, Qt::Key_F2);
        // lastText, because texts still holds the failure message from the first try.
        QCOMPARE(m_prompter->lastText(), QStringLiteral("李四借书成功,本次借出1本！"));
    }

    // A copy scanned after a click on the bill keeps the clicked row and
    // column current: the bill does not scroll back to its first column.
    void aScanKeepsTheCellClickedOnTheBill()
    {
        TFrmBorrowBill desk;
        QVERIFY(showBillOfOneCopy(desk));
        Scan(desk.EditBCode, "C2");
        QTableView *grid = desk.DBGrid1;
        QCOMPARE(grid->model()->rowCount(), 2);
        // The last column keeps the click off column 0; column > 0 rules out a one-column model,
        // where the check would prove nothing.
        const int column = grid->model()->columnCount() - 1;
        QVERIFY(column > 0);
        // Scrolling first puts the cell inside the viewport, so visualRect gives a point that can
        // be clicked.
        grid->scrollTo(grid->model()->index(0, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, column)).center());
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(grid->currentIndex().column(), column);
        QTest::keyClicks(desk.EditBCode, "C3");
        QTest::keyClick(desk.EditBCode, Qt::Key_Return);
        // The third line is added while the current cell stays at row 0, in the last column.
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(grid->currentIndex().column(), column);
    }

    void returnModeShowsTheFineAndAskedReaderChange()
    {
        // settings() is copied, edited and written back; fines are switched on for both kinds
        // before either desk is built.
        LibrarySettings settings = CurrentSession().settings();
        settings.fineEnabled = true;
        settings.bookFinePerDay = settings.magzFinePerDay = 5000;
        CurrentSession().setSettings(settings);
        for (bool magazine : {false, true}) {
            std::unique_ptr<TFrmBorrowBill> desk
                = magazine ? std::make_unique<TFrmBorrowBill1>() : std::make_unique<TFrmBorrowBill>();
            desk->show();
            // Rb3 selects return mode, which changes the save button's caption to the return
            // wording.
            desk->Rb3->click();
            QCOMPARE(desk->BtSave->text(), QStringLiteral("确定还书(F2/ENTER)"));
            // A barcode alone finds the reader.
            Scan(desk->EditBCode, "C4");
            // R1 is found from C4's open loan. The photo is shown, and the single line is marked
            // as a new return.
            QCOMPARE(desk->EditRCode->text(), QStringLiteral("R1"));
            QVERIFY(!desk->Image1->pixmap().isNull());
            QCOMPARE(desk->EditQty->text(), QStringLiteral("1"));
            QCOMPARE(GridColumn(desk->DBGrid1, 0), QStringList({"新还"}));
            Look(*desk, magazine ? "desk-magazine-return" : "desk-book-return");
            // Another reader typed while the bill holds a return: No keeps the bill.
            m_prompter->answerNext(QMessageBox::No);
            Scan(desk->EditRCode, "R2");
            // After No, the reader box returns to R1 and the bill keeps its one line.
            QCOMPARE(m_prompter->lastText(), QStringLiteral("数据未存盘，是否退出？"));
            QCOMPARE(desk->EditRCode->text(), QStringLiteral("R1"));
            QCOMPARE(desk->Bill().quantity, 1);
            // F2 saves the pending return as R1. clear() empties the record before the magazine
            // pass.
            QTest::keyClick(desk->EditBCode, Qt::Key_F2);
            QCOMPARE(m_prompter->lastText(), QStringLiteral("张三还书成功,本次还书1本！"));
            m_prompter->clear();
        }
    }

    // Another reader's card number typed over a bill with a new loan: the
    // question comes once, as a real box that takes the focus from the
    // reader box, whichever key leaves the box.
    void readerChangeOverAPendingBillAsksOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("reader");
        // The unsaved-data question, shared by every row.
        const QString ask = QStringLiteral("数据未存盘，是否退出？");
        QTest::newRow("Enter, No keeps the bill")
            << int(Qt::Key_Return) << int(QMessageBox::No) << QStringList{ask} << QStringLiteral("R2");
        QTest::newRow("Enter, Yes loads the reader")
            << int(Qt::Key_Return) << int(QMessageBox::Yes) << QStringList{ask} << QStringLiteral("R3");
        // No keeps the bill, which F2 then saves: the window is cleared.
        QTest::newRow("F2, No saves the bill")
            << int(Qt::Key_F2) << int(QMessageBox::No) << QStringList{ask, QStringLiteral("李四借书成功,本次借出1本！")}
            << QString();
        // Yes loads R3 with an empty bill, so F2's save is refused with the empty-bill message.
        QTest::newRow("F2, Yes loads the reader, whose bill is empty")
            << int(Qt::Key_F2) << int(QMessageBox::Yes)
            << QStringList{ask, QStringLiteral("请输入借书明细资料,否则不能存盘!")} << QStringLiteral("R3");
    }
    void readerChangeOverAPendingBillAsksOnce()
    {
        QFETCH(int, key);
        QFETCH(int, answer);
        QFETCH(QStringList, texts);
        QFETCH(QString, reader);
        // A third reader, with only the columns it needs to be found.
        db().exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name, SortCode) VALUES ('R3', '王五', '学生')"));
        // Real boxes are shown here, which the focus check in this test depends on.
        m_prompter->showBoxes(true);
        TFrmBorrowBill desk;
        QVERIFY(showBillOfOneCopy(desk));
        QCOMPARE(desk.Bill().quantity, 1);
        QVERIFY(m_prompter->texts().isEmpty());

        // Selecting all makes the typed "R3" replace "R2" rather than append to it and give
        // "R2R3".
        desk.EditRCode->setFocus();
        desk.EditRCode->selectAll();
        QTest::keyClicks(desk.EditRCode, "R3");
        m_prompter->answerNext(QMessageBox::StandardButton(answer));
        // Runs while a box is up; a screenshot is taken only for the question, not for a later
        // save message.
        m_prompter->whileShowing([&](const Prompter::Message &message) {
            if (message.text == texts.first())
                Look(desk, QStringLiteral("desk-reader-switched-over-a-bill"));
        });
        QTest::keyClick(desk.EditRCode, Qt::Key(key));
        QCOMPARE(m_prompter->texts(), texts);
        QCOMPARE(desk.EditRCode->text(), reader);
        QCOMPARE(desk.Bill().reader.code, reader);
        // The bill keeps one line only when R2 is kept. Loading R3 empties it, and the F2-No row
        // saves it, leaving the reader empty and the quantity 0.
        QCOMPARE(desk.Bill().quantity, reader == QStringLiteral("R2") ? 1 : 0);
        // The bool converts to 1 only for the F2-No row, the one with an empty reader, where the
        // loan was written for R2.
        QCOMPARE(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Borrowinfo WHERE Rcode = 'R2'")), reader.isEmpty());
        // Moving on from the box asks nothing more.
        desk.EditBCode->setFocus();
        QTest::keyClick(desk.EditBCode, Qt::Key_Up);
        desk.EditBCode->setFocus();
        QCOMPARE(m_prompter->texts(), texts);
        // Boxes are switched off and Yes is queued, so closing over a pending bill answers the
        // unsaved-data question without a real box.
        m_prompter->showBoxes(false);
        m_prompter->answerNext(QMessageBox::Yes);
        desk.close();
    }

    // F5 over a half-typed card number opens the picker without a question;
    // the question comes when the picker gives another reader.
    void readerPickerAsksOnlyForAnotherReader_data()
    {
        QTest::addColumn<QString>("search"); // empty: the picker is cancelled
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("quantity");
        QTest::newRow("cancelled") << QString() << QStringList{} << QStringLiteral("R2") << 1;
        QTest::newRow("the bill's own reader") << QStringLiteral("R2") << QStringList{} << QStringLiteral("R2") << 1;
        QTest::newRow("another reader, Yes")
            << QStringLiteral("R3") << QStringList{QStringLiteral("数据未存盘，是否退出？")} << QStringLiteral("R3")
            << 0;
    }
    void readerPickerAsksOnlyForAnotherReader()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, texts);
        QFETCH(QString, reader);
        QFETCH(int, quantity);
        db().exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name, SortCode) VALUES ('R3', '王五', '学生')"));
        // Installs the real reader picker opener; cleanup removes it.
        Pickers().pickReader = PickReader;
        m_prompter->showBoxes(true);
        TFrmBorrowBill desk;
        QVERIFY(showBillOfOneCopy(desk));
        desk.EditRCode->setFocus();
        desk.EditRCode->selectAll();
        // A single "R" over the selection leaves a half-typed card number when F5 is pressed.
        QTest::keyClicks(desk.EditRCode, "R");

        // -1 means the picker never opened, -2 means it never became active; otherwise this holds
        // the number of messages raised before the picker, expected to be 0.
        int questionsOverThePicker = -1;
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &picker = dynamic_cast<TFrmFindReader &>(dialog);
            picker.show();
            picker.activateWindow();
            const bool active = QTest::qWaitForWindowActive(&picker);
            questionsOverThePicker = active ? int(m_prompter->messages().size()) : -2;
            // Escape cancels; otherwise the search is typed and confirmed. The result is returned
            // as the dialog's exec would return it.
            if (search.isEmpty()) {
                QTest::keyClick(picker.Edit1, Qt::Key_Escape);
            } else {
                QTest::keyClicks(picker.Edit1, search);
                picker.BtConfirm->click();
            }
            picker.hide();
            return picker.result();
        });
        // Queued for the question that only the another-reader row raises.
        m_prompter->answerNext(QMessageBox::Yes);
        QTest::keyClick(desk.EditRCode, Qt::Key_F5);
        QCOMPARE(questionsOverThePicker, 0);
        QCOMPARE(m_prompter->texts(), texts);
        QCOMPARE(desk.Bill().reader.code, reader);
        QCOMPARE(desk.Bill().quantity, quantity);
        m_prompter->showBoxes(false);
        m_prompter->answerNext(QMessageBox::Yes);
        desk.close();
    }

    void renewModeAndMagazineF10()
    {
        // With C4 now due on D+3, R1's loan is no longer overdue on D, and the renewal below
        // raises no message.
        db().exec(QStringLiteral("UPDATE Borrowinfo SET ReturnDate = ? WHERE Code = 'C4'"), {D.addDays(3)});
        TFrmBorrowBill desk;
        desk.show();
        // F10 in the reader box switches the book desk to renew mode.
        QTest::keyClick(desk.EditRCode, Qt::Key_F10);
        QVERIFY(desk.Rb2->isChecked());
        Scan(desk.EditRCode, "R1");
        QCOMPARE(desk.DBGrid1->model()->rowCount(), 1);
        const QModelIndex row = desk.DBGrid1->model()->index(0, 1);
        desk.DBGrid1->setCurrentIndex(row);
        // The signal is emitted directly instead of simulating a mouse double click; it marks R1's
        // open loan for renewal.
        emit desk.DBGrid1->doubleClicked(row);
        QVERIFY2(m_prompter->texts().isEmpty(), qPrintable(m_prompter->texts().join(u'|')));
        QCOMPARE(GridColumn(desk.DBGrid1, 0), QStringList({"续借"}));
        Look(desk, "desk-book-renew");
        // Closing over the marked renewal asks the unsaved-data question, which Yes answers.
        m_prompter->answerNext(QMessageBox::Yes);
        desk.close();
        QCOMPARE(m_prompter->lastText(), QStringLiteral("数据未存盘，是否退出？"));

        TFrmBorrowBill1 magazines;
        magazines.show();
        // The magazine desk hides the renew choice, so F10 leaves it in borrow mode.
        QVERIFY(!magazines.Rb2->isVisible());
        QTest::keyClick(magazines.EditRCode, Qt::Key_F10);
        QVERIFY(magazines.Rb1->isChecked());
        QCOMPARE(magazines.LayoutCode, QStringLiteral("Borrowinfo1"));
    }

    void dueDateAndContactDialogs()
    {
        // The day phone and mobile are seeded and the night phone is left empty, which the
        // reader-detail memo checked below reflects.
        db().exec(QStringLiteral("UPDATE Readerinfo SET TelDay = '1234', HandTel = '139' WHERE Code = 'R2'"));
        TFrmBorrowBill desk;
        desk.show();
        Scan(desk.EditRCode, "R2");
        Scan(desk.EditBCode, "C1");
        const QDate chosen = D.addDays(45);
        QDate shownFirst;
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &calendar = dynamic_cast<TFrmFindHuanDate &>(dialog);
            calendar.show();
            shownFirst = calendar.MonthCalendar->selectedDate();
            calendar.MonthCalendar->setSelectedDate(chosen);
            QTest::keyClick(calendar.MonthCalendar, Qt::Key_Return);
            return calendar.result();
        });
        // Double-clicking a new-loan line opens the due-date dialog, which opens on D+30, the
        // default due date.
        emit desk.DBGrid1->doubleClicked(desk.DBGrid1->model()->index(0, 0));
        QCOMPARE(shownFirst, D.addDays(30));
        QCOMPARE(desk.Bill().lines[0].returnDate, chosen);
        QVERIFY(m_prompter->texts().isEmpty());
        // A due day before the day of the loan is refused, the one before kept;
        // the loan's own day is a due day.
        auto choose = [&](const QDate &day) {
            m_prompter->onNextDialog([day](QDialog &dialog) {
                auto &calendar = dynamic_cast<TFrmFindHuanDate &>(dialog);
                calendar.show();
                calendar.MonthCalendar->setSelectedDate(day);
                QTest::keyClick(calendar.MonthCalendar, Qt::Key_Return);
                return calendar.result();
            });
            emit desk.DBGrid1->doubleClicked(desk.DBGrid1->model()->index(0, 0));
        };
        // D-1 is refused with a message and the earlier D+45 is kept; D itself is accepted without
        // a second message.
        choose(D.addDays(-1));
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("应还日期不能早于借书日期！")});
        QCOMPARE(desk.Bill().lines[0].returnDate, chosen);
        choose(D);
        QCOMPARE(m_prompter->texts().size(), 1);
        QCOMPARE(desk.Bill().lines[0].returnDate, D);
        m_prompter->clear();
        // An empty date opens on the business date.
        TFrmFindHuanDate empty{QDate()};
        QCOMPARE(empty.MonthCalendar->selectedDate(), D);

        // F7 opens the reader detail for R2. The memo lists day phone, night phone and mobile, one
        // per line, with an empty night phone.
        QString phones;
        m_prompter->onNextDialog([&](QDialog &dialog) {
            auto &detail = dynamic_cast<TFrmReaderDetail &>(dialog);
            phones = detail.Memo1->toPlainText();
            return int(QDialog::Accepted);
        });
        QTest::keyClick(desk.EditBCode, Qt::Key_F7);
        QCOMPARE(phones, QStringLiteral("电话(日):1234\n电话(夜):\n手机:139"));
        m_prompter->answerNext(QMessageBox::Yes);
        desk.close();
    }

    void lentCopyPickerListsOnlyOpenLoans()
    {
        // C3's returned magazine loan to R2 must be left out, so the picker should list only C4's
        // open loan.
        db().exec(QStringLiteral("INSERT INTO Borrowinfo1 (Code, Rcode, State, BorrowDate, ReturnDate) VALUES "
                                 "('C3', 'R2', '已还', ?, ?)"),
            {D, D});
        m_prompter->onNextDialog([](QDialog &dialog) {
            auto &picker = dynamic_cast<TFrmFindBorrBook &>(dialog);
            picker.show();
            Look(picker, "lent-magazine-picker");
            // Rejecting when the count is not 1 makes PickLentCopy return something other than C4,
            // and the comparison below fails.
            if (picker.ADOQuery1.recordCount() != 1)
                return int(QDialog::Rejected);
            picker.BtConfirm->click();
            return picker.result();
        });
        QCOMPARE(PickLentCopy(MagazineKind(), QString()), QStringLiteral("C4"));
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is required
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestLendingWindow)
#include "test_lendingwindow.moc"
