/*
 * Tests reader maintenance: the reader edit dialog, the reader list window, search conditions, the
 * reader picker, and a delete racing a loan for the same reader. init opens a fresh library and a
 * scripted prompter, and sets the session's business date to kBusinessDay, which new readers'
 * RegDate and the other desks' loans rely on. Helpers insert readers, loans and copies with plain
 * SQL. lendAtAnotherDesk and the threaded lambdas each open their own connection to the same
 * database target, so they act as separate workstations. Failure paths use RefuseWrites to make
 * one table reject one kind of statement, then check that no table changed.
 */
#include "FailureInjection.h"
#include "FormInput.h"
#include "FrameFixture.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "circulation/FindReaderPicker.h"
#include "circulation/LendingDesk.h"
#include "circulation/ReaderCondDialog.h"
#include "circulation/ReaderDataEditDialog.h"
#include "circulation/ReaderDataWindow.h"
#include "circulation/ReaderStore.h"
#include "circulation/ReaderTypeDataWindow.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "frame/Session.h"
#include "zk/data/ZKDBGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <atomic>

namespace {

// A fixed date, so RegDate and BorrowDate can be compared exactly and do not depend on when the
// tests run.
const QDate kBusinessDay(2024, 3, 15);

} // namespace

class TestReaders : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Holds the picture and the non-image file the photo test creates; the folder goes away with
    // the test object.
    QTemporaryDir m_files;

    const db::Connection &db() const { return m_library->db(); }
    // Like the category tests' count, but with optional bound values for queries that take a
    // reader or copy code.
    int count(const QString &sql, const QVariantList &binds = {}) const { return Count(db(), sql, binds); }

    // Readers are filed under '学生'. Py and department are optional so search tests can set them.
    void addReader(
        const QString &code, const QString &name, const QString &py = QString(), const QString &department = QString())
    {
        db().exec(
            QStringLiteral("INSERT INTO Readerinfo (Code, Name, SortCode, Py, Department) VALUES (?, ?, '学生', ?, ?)"),
            {code, name, py, department});
    }
    // The table name is formatted into the SQL because table names cannot be bound. This lets one
    // helper fill Borrowinfo and Borrowinfo1 alike.
    void addLoan(const QString &table, const QString &reader, const QString &copy, const QString &state)
    {
        db().exec(
            QStringLiteral("INSERT INTO %1 (Code, Rcode, State) VALUES (?, ?, ?)").arg(table), {copy, reader, state});
    }
    // A copy of the kind, when a code is given, and loan limits that let
    // a reader borrow it.
    void addCopyAndLimits(const ItemKind &kind, const QString &code)
    {
        // Loan limits are raised for every category and both item kinds, the unsuffixed and the
        // "1" columns. With an empty code only the limits change.
        db().exec(QStringLiteral("UPDATE ReaderType SET CeQty = 5, LimitDay = 30, CeQty1 = 5, LimitDay1 = 10"));
        if (!code.isEmpty())
            db().exec(QStringLiteral("INSERT INTO %1 (Code, Name) VALUES (?, ?)").arg(kind.copyTable),
                {code, QStringLiteral("书名")});
    }
    // Another workstation on its own connection lends the copy to the
    // reader; true when its save went through.
    bool lendAtAnotherDesk(const ItemKind &kind, const QString &reader, const QString &copy) const
    {
        // A separate connection to the same target, so this loan commits on its own rather than
        // inside the test's connection. The chain stops at the first step that fails and returns
        // false.
        auto connection = db::Connection::open(db().target());
        Session session(*connection);
        session.setBusinessDate(kBusinessDay);
        circulation::LendingDesk desk(session, kind);
        circulation::LendingBill bill;
        return desk.loadReader(bill, reader).ok() && desk.addBorrowItem(bill, copy, {}).ok()
            && desk.save(bill).result.ok();
    }
    // Writes a 40 by 50 PNG to the temporary folder. Its size is what the photo test checks after
    // decoding the stored blob.
    QString picture()
    {
        const QString path = m_files.filePath(QStringLiteral("face.png"));
        QImage image(40, 50, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        m_prompter = std::make_unique<ScriptedPrompter>();
        CurrentSession().setBusinessDate(kBusinessDay);
    }
    void cleanup()
    {
        m_prompter.reset();
        m_library.reset();
    }

    void cardNumberChangeMovesEveryRowOfTheReader_data()
    {
        QTest::addColumn<QString>("newCode");
        QTest::newRow("another number") << QStringLiteral("B002");
        // A code that differs only in letter case must still move every dependent row.
        QTest::newRow("letter case only") << QStringLiteral("a001");
    }
    void cardNumberChangeMovesEveryRowOfTheReader()
    {
        QFETCH(QString, newCode);
        addReader(QStringLiteral("A001"), QStringLiteral("张三"));
        addLoan(QStringLiteral("Borrowinfo"), QStringLiteral("A001"), QStringLiteral("B1"), QStringLiteral("未还"));
        addLoan(QStringLiteral("Borrowinfo"), QStringLiteral("A001"), QStringLiteral("B2"), QStringLiteral("已还"));
        addLoan(QStringLiteral("Borrowinfo1"), QStringLiteral("A001"), QStringLiteral("M1"), QStringLiteral("未还"));
        db().exec(QStringLiteral("INSERT INTO BookReject (RCode, Code) VALUES ('A001', 'B9')"));
        db().exec(QStringLiteral("INSERT INTO MagzReject (RCode, Code) VALUES ('A001', 'M9')"));

        TFrmReaderDataEdit dialog;
        dialog.EditMode = 2;
        dialog.KeyField = QStringLiteral("Code");
        dialog.KeyValue = QStringLiteral("A001");
        dialog.show();
        // Leaving and entering the box again does not change what the old number is.
        Type(dialog.EditCode, QStringLiteral("X999"));
        Leave(dialog.EditCode);
        dialog.EditCode->setFocus();
        Type(dialog.EditCode, newCode);
        Leave(dialog.EditCode);
        dialog.BtSaveExit->click();
        QVERIFY2(m_prompter->texts().isEmpty(), qPrintable(m_prompter->texts().join(u'|')));
        QCOMPARE(dialog.LastSavedCode, newCode);
        // Returned loans ('已还') and both reject tables must move too, not only open loans.
        for (const char *table : {"Borrowinfo", "Borrowinfo1", "BookReject", "MagzReject"}) {
            const QString sql = QStringLiteral("SELECT %1 FROM %2")
                                    .arg(QLatin1String(table).startsWith(u"Borrow") ? u"Rcode"_qs : u"RCode"_qs,
                                        QLatin1String(table));
            QSqlQuery rows = db().query(sql);
            while (rows.next())
                QCOMPARE(rows.value(0).toString(), newCode);
        }
        QCOMPARE(db().scalar(QStringLiteral("SELECT Code FROM Readerinfo")).toString(), newCode);
    }

    void failedCascadeRollsBackTheReaderAndEveryTable()
    {
        addReader(QStringLiteral("A001"), QStringLiteral("张三"));
        addLoan(QStringLiteral("Borrowinfo"), QStringLiteral("A001"), QStringLiteral("B1"), QStringLiteral("未还"));
        addLoan(QStringLiteral("Borrowinfo1"), QStringLiteral("A001"), QStringLiteral("M1"), QStringLiteral("未还"));
        // MagzReject refuses UPDATE only, so the insert on the next line still works and the
        // cascade fails at its last table.
        RefuseWrites(db(), QStringLiteral("MagzReject"), QStringLiteral("UPDATE"));
        db().exec(QStringLiteral("INSERT INTO MagzReject (RCode, Code) VALUES ('A001', 'M9')"));

        TFrmReaderDataEdit dialog;
        dialog.EditMode = 2;
        dialog.KeyField = QStringLiteral("Code");
        dialog.KeyValue = QStringLiteral("A001");
        dialog.show();
        Type(dialog.EditCode, QStringLiteral("B002"));
        dialog.BtSaveExit->click();
        QCOMPARE(m_prompter->lastText(), QStringLiteral("存盘失败！"));
        // The save fails: the failure message shows, the dialog stays open, and A001 remains in
        // Readerinfo and in both borrow tables. The changes made before MagzReject must therefore
        // not persist.
        QVERIFY(dialog.isVisible());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Readerinfo WHERE Code = 'A001'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Borrowinfo WHERE Rcode = 'A001'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Borrowinfo1 WHERE Rcode = 'A001'")), 1);
    }

    void newReaderStartsOnTheBusinessDayAndLeavesOtherLoansAlone()
    {
        // A returned loan with an empty reader code sits in the table before the new reader is
        // saved.
        addLoan(QStringLiteral("Borrowinfo"), QStringLiteral(""), QStringLiteral("B1"), QStringLiteral("已还"));
        TFrmReaderDataEdit dialog;
        dialog.EditMode = 1;
        dialog.show();
        Type(dialog.EditCode, QStringLiteral("N001"));
        Type(dialog.EditName, QStringLiteral("王五"));
        Type(dialog.EditSort, QStringLiteral("教师"));
        dialog.BtSaveExit->click();
        QVERIFY2(m_prompter->texts().isEmpty(), qPrintable(m_prompter->texts().join(u'|')));
        QSqlQuery row
            = db().query(QStringLiteral("SELECT RegDate, Isstop, Times, BookQty, Overdue, Times1, BookQty1, Overdue1 "
                                        "FROM Readerinfo WHERE Code = 'N001'"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toDate(), kBusinessDay);
        QCOMPARE(row.value(1).toBool(), false);
        // Columns 2 to 7 are Times, BookQty, Overdue, Times1, BookQty1 and Overdue1; each must
        // start at 0.
        for (int counter = 2; counter < 8; ++counter)
            QCOMPARE(row.value(counter).toInt(), 0);
        // The empty-code loan must still carry its empty Rcode, so saving a new reader claims no
        // other rows.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Borrowinfo WHERE Rcode = ''")), 1);
    }

    // 部门's drop-down: each row as tall as its text with a pixel to spare
    // above and below, where rows of the font's bare height clip the
    // characters top and bottom.
    void departmentRowsAreAsTallAsTheirText()
    {
        TFrmReaderDataEdit dialog;
        dialog.EditMode = 1;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.CmbDept->count() > 0); // the seeded departments
        dialog.CmbDept->showPopup();
        QAbstractItemView &rows = *dialog.CmbDept->view();
        QVERIFY(QTest::qWaitForWindowExposed(rows.window()));
        SaveScreenshot(dialog, QStringLiteral("reader-departments"));
        // Uses the view's own font, since that is what draws the rows. For text 17 pixels tall, a
        // row must be at least 19 pixels: one spare pixel above and one below.
        const QFontMetrics metrics(rows.font());
        for (int row = 0; row < rows.model()->rowCount(); ++row) {
            const QString text = rows.model()->index(row, 0).data().toString();
            const int height = rows.visualRect(rows.model()->index(row, 0)).height();
            QVERIFY2(height >= metrics.boundingRect(text).height() + 2,
                qPrintable(QStringLiteral("%1: %2 pixels").arg(text).arg(height)));
        }
        dialog.CmbDept->hidePopup();
    }

    void duplicateCardNumbersAreRefused_data()
    {
        // Covers add and edit mode, each with the duplicate caught on leaving the box or only on
        // save.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("leaveTheBox");
        QTest::newRow("add, leaving the box") << 1 << true;
        QTest::newRow("add, saving at once") << 1 << false;
        QTest::newRow("edit, leaving the box") << 2 << true;
        QTest::newRow("edit, saving at once") << 2 << false;
    }
    void duplicateCardNumbersAreRefused()
    {
        QFETCH(int, mode);
        QFETCH(bool, leaveTheBox);
        addReader(QStringLiteral("R001"), QStringLiteral("张三"));
        addReader(QStringLiteral("R002"), QStringLiteral("李四"));
        TFrmReaderDataEdit dialog;
        dialog.EditMode = mode;
        dialog.KeyField = QStringLiteral("Code");
        dialog.KeyValue = QStringLiteral("R002");
        dialog.show();
        dialog.EditCode->setFocus();
        // The lower-case "r001" must clash with R001, so the duplicate check ignores letter case.
        Type(dialog.EditCode, QStringLiteral("r001"));
        if (mode == 1) {
            Type(dialog.EditName, QStringLiteral("王五"));
            Type(dialog.EditSort, QStringLiteral("学生"));
        }
        if (leaveTheBox) {
            Leave(dialog.EditCode);
            QCOMPARE(m_prompter->lastText(), QStringLiteral("该读者已有重码！请重新录入"));
            // On leaving the box, add mode clears it and edit mode puts back the reader's own code
            // R002.
            QCOMPARE(dialog.EditCode->text(), mode == 1 ? QString() : QStringLiteral("R002"));
            m_prompter->clear();
        }
        dialog.BtSaveExit->click();
        if (!leaveTheBox)
            QCOMPARE(m_prompter->lastText(), QStringLiteral("该读者已有重码！请重新录入"));
        // Either way no row is added and R002 keeps its code.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Readerinfo")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Readerinfo WHERE Code = 'R002'")), 1);
    }

    void requiredFieldsAndCategoryAreChecked_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");
        // An empty category gives the message that code, name and category are required; an
        // unknown category gives its own message. Neither inserts a row.
        QTest::newRow("no category") << QString() << QStringLiteral("读者编号、姓名和类别必须填写！");
        QTest::newRow("unknown category") << QStringLiteral("学生X") << QStringLiteral("无此类别!");
    }
    void requiredFieldsAndCategoryAreChecked()
    {
        QFETCH(QString, category);
        QFETCH(QString, message);
        TFrmReaderDataEdit dialog;
        dialog.EditMode = 1;
        dialog.show();
        Type(dialog.EditCode, QStringLiteral("N001"));
        Type(dialog.EditName, QStringLiteral("王五"));
        Type(dialog.EditSort, category);
        dialog.BtSaveExit->click();
        QCOMPARE(m_prompter->lastText(), message);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Readerinfo")), 0);
    }

    void theDialogNeverWritesTheLoanCounters()
    {
        addReader(QStringLiteral("A001"), QStringLiteral("张三"));
        TFrmReaderDataEdit dialog;
        dialog.EditMode = 2;
        dialog.KeyField = QStringLiteral("Code");
        dialog.KeyValue = QStringLiteral("A001");
        dialog.show();
        // A loan at another desk while the dialog is open.
        db().exec(QStringLiteral(
                      "UPDATE Readerinfo SET BookQty = 2, Times = 7, BookQty1 = 1, BorrowDate = ? WHERE Code = 'A001'"),
            {kBusinessDay});
        Type(dialog.EditName, QStringLiteral("张三丰"));
        dialog.BtSaveExit->click();
        QSqlQuery row = db().query(QStringLiteral("SELECT Name, BookQty, Times, BookQty1, BorrowDate FROM Readerinfo"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("张三丰"));
        // The dialog's save must keep the counters and BorrowDate written meanwhile; only the
        // edited name may change.
        QCOMPARE(row.value(1).toInt(), 2);
        QCOMPARE(row.value(2).toInt(), 7);
        QCOMPARE(row.value(3).toInt(), 1);
        QCOMPARE(row.value(4).toDate(), kBusinessDay);
    }

    void photoIsKeptAcrossSavesAndANonImageIsRefused()
    {
        addReader(QStringLiteral("A001"), QStringLiteral("张三"));
        const QString face = picture();
        const QString text = m_files.filePath(QStringLiteral("notes.png"));
        QFile notes(text);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();
        auto openDialog = [](TFrmReaderDataEdit &dialog) {
            dialog.EditMode = 2;
            dialog.KeyField = QStringLiteral("Code");
            dialog.KeyValue = QStringLiteral("A001");
            dialog.show();
        };
        {
            TFrmReaderDataEdit dialog;
            openDialog(dialog);
            // The scripted prompter returns this path when SBtIn asks for a file.
            m_prompter->nextFileName(face);
            dialog.SBtIn->click();
            QVERIFY(!dialog.Image1->pixmap().isNull());
            SaveScreenshot(dialog, QStringLiteral("reader-dialog"));
            dialog.BtSaveExit->click();
        }
        const QByteArray stored = db().scalar(QStringLiteral("SELECT PhotoBmp FROM Readerinfo")).toByteArray();
        // The stored blob must decode to the 40 by 50 picture, so the image itself is saved and
        // not just its path.
        QVERIFY(QImage::fromData(stored).size() == QSize(40, 50));
        {
            TFrmReaderDataEdit dialog;
            openDialog(dialog);
            QVERIFY(!dialog.Image1->pixmap().isNull());
            m_prompter->nextFileName(text);
            dialog.SBtIn->click();
            // A file named .png that holds text must be refused. The next save, which changes only
            // the note, must leave both photo columns as they were.
            QCOMPARE(m_prompter->lastText(), QStringLiteral("所选文件不是可以显示的图片！"));
            Type(dialog.DBEdit3, QStringLiteral("换了备注"));
            dialog.BtSaveExit->click();
        }
        QCOMPARE(db().scalar(QStringLiteral("SELECT PhotoBmp FROM Readerinfo")).toByteArray(), stored);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Photo FROM Readerinfo")).toString(), face);
        {
            TFrmReaderDataEdit dialog;
            openDialog(dialog);
            // SpeedButton2 removes the photo; after saving, both PhotoBmp and Photo must be NULL.
            dialog.SpeedButton2->click();
            dialog.BtSaveExit->click();
        }
        QVERIFY(db().scalar(QStringLiteral("SELECT PhotoBmp FROM Readerinfo")).isNull());
        QVERIFY(db().scalar(QStringLiteral("SELECT Photo FROM Readerinfo")).isNull());
    }

    void deleteIsRefusedWithAnOpenLoanOfEitherKind_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("book") << QStringLiteral("Borrowinfo");
        QTest::newRow("magazine") << QStringLiteral("Borrowinfo1");
    }
    void deleteIsRefusedWithAnOpenLoanOfEitherKind()
    {
        QFETCH(QString, table);
        addReader(QStringLiteral("A001"), QStringLiteral("张三"));
        addLoan(table, QStringLiteral("A001"), QStringLiteral("C1"), QStringLiteral("未还"));
        std::unique_ptr<TFrmReaderData> list(TMDIBaseData::Create<TFrmReaderData>());
        list->show();
        list->BtDelete->click();
        // An open loan ('未还') in either table refuses the delete outright: the prompter shows only
        // the refusal, never the confirmation question.
        QCOMPARE(m_prompter->texts(), QStringList{QStringLiteral("该读者还有未还图书,不能删除!")});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Readerinfo")), 1);
    }

    // A desk lends to the reader while the delete's question is up: the
    // delete looks again and is refused; the reader keeps the loan.
    void deleteIsRefusedWhenALoanIsSavedDuringTheQuestion_data()
    {
        QTest::addColumn<bool>("magazine");
        QTest::newRow("book") << false;
        QTest::newRow("magazine") << true;
    }
    void deleteIsRefusedWhenALoanIsSavedDuringTheQuestion()
    {
        QFETCH(bool, magazine);
        const ItemKind &kind = magazine ? MagazineKind() : BookKind();
        addReader(QStringLiteral("A001"), QStringLiteral("张三"));
        addCopyAndLimits(kind, QStringLiteral("C1"));
        std::unique_ptr<TFrmReaderData> list(TMDIBaseData::Create<TFrmReaderData>());
        list->show();
        bool lent = false;
        // Runs while the confirmation is on screen and lends the copy from another connection
        // once. The OK answer then lets the delete go ahead and look at the loans again.
        m_prompter->whileShowing([&](const Prompter::Message &) {
            if (!lent)
                lent = lendAtAnotherDesk(kind, QStringLiteral("A001"), QStringLiteral("C1"));
        });
        m_prompter->answerNext(QMessageBox::Ok);
        list->BtDelete->click();
        QVERIFY(lent);
        QCOMPARE(m_prompter->texts(),
            (QStringList{QStringLiteral("是否删除此记录,连同读者借书数据一起删除？"),
                QStringLiteral("该读者还有未还图书,不能删除!")}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Readerinfo WHERE Code = 'A001'")), 1);
        QCOMPARE(
            count(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Rcode = 'A001' AND State = '未还'").arg(kind.loanTable)),
            1);
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = 'C1' AND IsOut = '外借'").arg(kind.copyTable)),
            1);
        // The reader, the open loan and the copy's '外借' mark all stay, and the list still counts
        // one reader.
        QCOMPARE(list->EditQty->text(), QStringLiteral("1"));
    }

    // A delete and a lend to the same reader at the same moment, over and
    // over: either the reader goes with no loan left behind, or the reader
    // stays with the loan; never a loan or a lent copy without its reader.
    void deleteAndLendAtOnceLeaveOneWinner()
    {
        const QString target = db().target();
        const ItemKind &kind = BookKind();
        // Sets the limits once before the loop; each trial then adds its own reader and copy.
        addCopyAndLimits(kind, QString());
        int deleted = 0;
        int lent = 0;
        for (int trial = 0; trial < 20; ++trial) {
            const QString reader = QStringLiteral("R%1").arg(trial);
            const QString copy = QStringLiteral("C%1").arg(trial);
            addReader(reader, QStringLiteral("读者"));
            addCopyAndLimits(kind, copy);
            // Each thread bumps ready, then spins until both have arrived, so the delete and the
            // save start as close together as possible.
            std::atomic<int> ready = 0;
            std::atomic<bool> deleteDone = false;
            std::atomic<bool> lendDone = false;
            auto waitForBoth = [&ready] {
                ++ready;
                while (ready < 2)
                    QThread::yieldCurrentThread();
            };
            auto remove = [&] {
                auto connection = db::Connection::open(target);
                Session session(*connection);
                circulation::ReaderStore store(session);
                waitForBoth();
                try {
                    db::Transaction transaction(*connection);
                    // beforeDelete runs inside the transaction. If it refuses, nothing is deleted
                    // and deleteDone stays false.
                    if (store.beforeDelete(reader)) {
                        connection->exec(QStringLiteral("DELETE FROM Readerinfo WHERE Code = ?"), {reader});
                        deleteDone = true;
                    }
                    transaction.commit();
                } catch (const db::DbError &) {
                    deleteDone = false;
                }
            };
            auto lend = [&] {
                auto connection = db::Connection::open(target);
                Session session(*connection);
                session.setBusinessDate(kBusinessDay);
                circulation::LendingDesk desk(session, kind);
                circulation::LendingBill bill;
                // If preparing the loan fails, the thread still bumps ready before returning, so
                // the delete thread is not left spinning for a second arrival.
                if (!desk.loadReader(bill, reader).ok() || !desk.addBorrowItem(bill, copy, {}).ok()) {
                    ++ready;
                    return;
                }
                waitForBoth();
                lendDone = desk.save(bill).result.ok();
            };
            std::unique_ptr<QThread> first(QThread::create(remove));
            std::unique_ptr<QThread> second(QThread::create(lend));
            first->start();
            second->start();
            first->wait();
            second->wait();
            // Exactly one of the two must succeed in every trial.
            QVERIFY2(deleteDone != lendDone, qPrintable(QStringLiteral("trial %1").arg(trial)));
            deleted += deleteDone ? 1 : 0;
            lent += lendDone ? 1 : 0;
            const int readers = count(QStringLiteral("SELECT COUNT(*) FROM Readerinfo WHERE Code = ?"), {reader});
            const int loans = count(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Rcode = ? AND State = '未还'").arg(kind.loanTable),
                {reader});
            const int out
                = count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ? AND IsOut = '外借'").arg(kind.copyTable),
                    {copy});
            // The reader exists only if the loan won. Then the number of open loans matches the
            // number of readers, and the number of lent copies matches the loans. For example, a
            // winning delete gives 0, 0, 0 and a winning loan gives 1, 1, 1.
            QCOMPARE(readers, lendDone ? 1 : 0);
            QCOMPARE(loans, readers);
            QCOMPARE(out, loans);
        }
        // The sum of wins across all trials must equal the trial count.
        QCOMPARE(deleted + lent, 20);
    }

    // The main window sizes a new child to its size hint: the reader list
    // comes up as large as the list windows are laid out, not squeezed to
    // its search bar and a few rows.
    void readerListOpensAtTheListWindowsSize()
    {
        // Thirty readers give the grid enough rows that a squeezed window would show.
        for (int i = 0; i < 30; ++i)
            addReader(QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("读者"));
        // Another list window, created the same way, serves as the size the reader list must
        // match.
        std::unique_ptr<TMDIBaseData> other(TMDIBaseData::Create<TFrmReaderTypeData>());
        QMdiArea area;
        area.resize(1024, 700);
        area.show();
        auto *list = TMDIBaseData::Create<TFrmReaderData>();
        QMdiSubWindow *frame = area.addSubWindow(list);
        // adjustSize fits the MDI frame to the child's size hint.
        frame->adjustSize();
        frame->show();
        QCOMPARE(list->size(), other->size());
        // The grid must be at least 15 rows of 20 pixels tall, 300 pixels in all.
        QVERIFY2(list->DBGrid1->height() >= 15 * 20, qPrintable(QString::number(list->DBGrid1->height())));
        SaveScreenshot(*frame, QStringLiteral("reader-list-opened"));
    }

    void deleteRemovesTheRowsOfBothLoanTables()
    {
        addReader(QStringLiteral("A001"), QStringLiteral("张三"));
        addReader(QStringLiteral("B001"), QStringLiteral("李四"));
        for (const QString &table : {QStringLiteral("Borrowinfo"), QStringLiteral("Borrowinfo1")}) {
            // A001 has a returned loan and a '预约' row in each table, and B001 has one row in each.
            // Only A001's rows may go.
            addLoan(table, QStringLiteral("A001"), QStringLiteral("C1"), QStringLiteral("已还"));
            addLoan(table, QStringLiteral("A001"), QStringLiteral("C2"), QStringLiteral("预约"));
            addLoan(table, QStringLiteral("B001"), QStringLiteral("C3"), QStringLiteral("已还"));
        }
        std::unique_ptr<TFrmReaderData> list(TMDIBaseData::Create<TFrmReaderData>());
        list->show();
        QCOMPARE(list->EditQty->text(), QStringLiteral("2"));
        m_prompter->answerNext(QMessageBox::Ok);
        list->BtDelete->click();
        // The confirmation must come with the caption '询问' and the question that warns the
        // reader's loan rows go too.
        QCOMPARE(m_prompter->messages().first().caption, QStringLiteral("询问"));
        QCOMPARE(m_prompter->messages().first().text, QStringLiteral("是否删除此记录,连同读者借书数据一起删除？"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Readerinfo")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Borrowinfo")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Borrowinfo1")), 1);
        QCOMPARE(list->EditQty->text(), QStringLiteral("1"));
    }

    // After a delete the list is read again, a reader added at another desk
    // meanwhile shows, and the reader after the deleted one is current.
    void deleteReadsTheListAgainOnTheNextReader()
    {
        addReader(QStringLiteral("A001"), QStringLiteral("张三"));
        addReader(QStringLiteral("B001"), QStringLiteral("李四"));
        addReader(QStringLiteral("C001"), QStringLiteral("王五"));
        std::unique_ptr<TFrmReaderData> list(TMDIBaseData::Create<TFrmReaderData>());
        list->show();
        QCOMPARE(list->EditQty->text(), QStringLiteral("3"));
        // D001 is added after the list opened, so it only shows if the delete reloads the list.
        addReader(QStringLiteral("D001"), QStringLiteral("赵六"));
        QVERIFY(list->ADOqData.locate(QStringLiteral("Code"), QStringLiteral("B001")));
        m_prompter->answerNext(QMessageBox::Ok);
        list->BtDelete->click();
        // After deleting B001 the list holds A001, C001 and D001 in code order, with C001 current.
        QCOMPARE(list->EditQty->text(), QStringLiteral("3"));
        QCOMPARE(list->ADOqData.value(QStringLiteral("Code")).toString(), QStringLiteral("C001"));
        QStringList codes;
        for (int row = 0; row < list->ADOqData.recordCount(); ++row)
            codes << list->ADOqData.valueAt(row, list->ADOqData.requireField(QStringLiteral("Code"))).toString();
        QCOMPARE(codes, (QStringList{"A001", "C001", "D001"}));
    }

    void failedDeleteKeepsEverything()
    {
        addReader(QStringLiteral("A001"), QStringLiteral("张三"));
        addLoan(QStringLiteral("Borrowinfo"), QStringLiteral("A001"), QStringLiteral("C1"), QStringLiteral("已还"));
        // Borrowinfo1 refuses DELETE, and its row is added after that, so the delete fails
        // partway.
        RefuseWrites(db(), QStringLiteral("Borrowinfo1"), QStringLiteral("DELETE"));
        addLoan(QStringLiteral("Borrowinfo1"), QStringLiteral("A001"), QStringLiteral("C2"), QStringLiteral("已还"));
        std::unique_ptr<TFrmReaderData> list(TMDIBaseData::Create<TFrmReaderData>());
        list->show();
        m_prompter->answerNext(QMessageBox::Ok);
        list->BtDelete->click();
        QCOMPARE(m_prompter->lastText(), QStringLiteral("删除出错！"));
        // The failure message shows, and the reader and the Borrowinfo row are both still there.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Readerinfo")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Borrowinfo")), 1);
    }

    void searchesIgnoreLetterCaseAndGroupTheNamePiece()
    {
        addReader(QStringLiteral("A001"), QStringLiteral("张三"), QStringLiteral("ZS"), QStringLiteral("一班"));
        addReader(QStringLiteral("B002"), QStringLiteral("李四"), QStringLiteral("LS"), QStringLiteral("二班"));
        addReader(QStringLiteral("A003"), QStringLiteral("王五"), QStringLiteral("WW"), QStringLiteral("二班"));
        std::unique_ptr<TFrmReaderData> list(TMDIBaseData::Create<TFrmReaderData>());
        list->show();
        SaveScreenshot(*list, QStringLiteral("reader-list"));
        QCOMPARE(list->EditQty->text(), QStringLiteral("3"));
        // "zs" finds A001 through its Py "ZS", so the search ignores letter case. An empty search
        // brings back all three readers.
        Type(list->Editcode, QStringLiteral("zs"));
        list->SbtFind->click();
        QCOMPARE(list->EditQty->text(), QStringLiteral("1"));
        QCOMPARE(CurrentRow(list->ADOqData).text(QStringLiteral("Code")), QStringLiteral("A001"));
        Type(list->Editcode, QString());
        list->SbtFind->click();
        QCOMPARE(list->EditQty->text(), QStringLiteral("3"));

        // Card number "a" and the name "ls": no reader has both.
        m_prompter->onNextDialog([](QDialog &dialog) {
            auto &cond = dynamic_cast<TFrmReaderCond &>(dialog);
            cond.show();
            Type(cond.EditCode, QStringLiteral("a"));
            Type(cond.EditName, QStringLiteral("ls"));
            cond.BtConfirm->click();
            return cond.result();
        });
        list->BtFind->click();
        QCOMPARE(list->EditQty->text(), QStringLiteral("0"));

        using circulation::ReaderSearch;
        // Runs the search condition directly as a COUNT over Readerinfo, without going through a
        // window.
        auto matches = [this](const ReaderSearch &search) {
            const db::Condition condition = circulation::ReaderSearchCondition(search);
            return count(
                QStringLiteral("SELECT COUNT(*) FROM Readerinfo WHERE ") + condition.sqlOrTrue(), condition.binds);
        };
        // The second field matched "ww" on A003's Py "WW", so the name piece is checked against Py
        // as well as Name.
        QCOMPARE(matches({QStringLiteral("a"), QStringLiteral("ww"), {}, {}, {}, {}}), 1);
        QCOMPARE(matches({{}, {}, {}, QStringLiteral("二班"), {}, {}}), 2);
        QCOMPARE(matches({{}, QStringLiteral("王"), QStringLiteral("学生"), QStringLiteral("二班"), {}, {}}), 1);
    }

    void pickerListsEveryReaderThenTwentyMatches()
    {
        for (int i = 1; i <= 30; ++i)
            addReader(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("读者%1").arg(i), QString(),
                i % 2 ? QStringLiteral("一班") : QStringLiteral("二班"));
        TFrmFindReader picker;
        picker.show();
        QCOMPARE(picker.ADOQuery1.recordCount(), 30);
        // "p" matches all thirty readers, but the list stops at twenty.
        picker.Edit1->setText(QStringLiteral("p"));
        QCOMPARE(picker.ADOQuery1.recordCount(), 20);
        // "p01" matches P010 to P019, ten readers, and no more.
        picker.Edit1->setText(QStringLiteral("p01"));
        QCOMPARE(picker.ADOQuery1.recordCount(), 10);
        // N3 switches to searching by department, which starts with an empty result until text is
        // given.
        picker.N3->trigger();
        QCOMPARE(picker.TbCaption->text(), QStringLiteral("按部门查找"));
        QCOMPARE(picker.ADOQuery1.recordCount(), 0);
        picker.Edit1->setText(QStringLiteral("二"));
        // "二" matches the fifteen even-numbered readers in '二班', under the cap of twenty.
        QCOMPARE(picker.ADOQuery1.recordCount(), 15);
        // Confirm takes the first match, P002 with name 读者2.
        picker.BtConfirm->click();
        QCOMPARE(picker.ResultCode, QStringLiteral("P002"));
        QCOMPARE(picker.ResultName, QStringLiteral("读者2"));
    }
};

QTEST_MAIN(TestReaders)
#include "test_readers.moc"
