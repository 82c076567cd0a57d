#include "FrameFixture.h"
#include "Workstations.h"
#include "catalog/CopyRules.h"
#include "catalog/WriteOffRules.h"
#include "circulation/LendingDesk.h"
#include "circulation/ReaderStore.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "frame/Session.h"

#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>
#include <barrier>
#include <functional>
#include <latch>
#include <semaphore>

// A reader's card number or a copy's barcode changed at one workstation while
// a lending desk at another saves a bill that names it: whichever comes
// first, no loan or reservation is left under a code that nothing has.

using namespace circulation;

namespace {

const QDate D(2024, 3, 15);
const QString kOpenLoanInserted = QStringLiteral("NEW.State = '未还'");

enum class Changed {
    Reader,
    LentCopy,
    ReservedCopy
};

// Saves the code change the way a record dialog does: the rules' cascade and
// the row's own update in one transaction.
bool ChangeCode(const Session &session, const ItemKind &kind, Changed what, const QString &newCode)
{
    const db::Connection &db = session.connection();
    try {
        db::Transaction transaction(db);
        if (what == Changed::Reader) {
            const QVariant id = db.scalar(QStringLiteral("SELECT Id FROM Readerinfo WHERE Code = 'R1'"));
            ReaderStore(session).beforeSave(Row{{QStringLiteral("Id"), id}, {QStringLiteral("Code"), newCode}});
            db.exec(QStringLiteral("UPDATE Readerinfo SET Code = ? WHERE Id = ?"), {newCode, id});
        } else {
            const QString old = what == Changed::LentCopy ? QStringLiteral("C1") : QStringLiteral("C2");
            const QVariant id
                = db.scalar(QStringLiteral("SELECT Id FROM %1 WHERE Code = ?").arg(kind.copyTable), {old});
            catalog::CopyRules(session, kind)
                .beforeSave(Row{{QStringLiteral("Id"), id}, {QStringLiteral("Code"), newCode}}, false);
            db.exec(QStringLiteral("UPDATE %1 SET Code = ? WHERE Id = ?").arg(kind.copyTable), {newCode, id});
        }
        transaction.commit();
        return true;
    } catch (const db::DbError &) {
        return false;
    }
}

// A save that holds a copy's row and then the reader's, in the desk's order,
// and writes both: the copy's title and the reader's name edited.
bool EditCopyThenReader(const Session &session, const ItemKind &kind, const QString &code, const QString &reader)
{
    const db::Connection &db = session.connection();
    try {
        db::Transaction transaction(db);
        const QVariant copyId
            = db.scalar(QStringLiteral("SELECT Id FROM %1 WHERE Code = ?").arg(kind.copyTable), {code});
        catalog::CopyRules(session, kind)
            .beforeSave(Row{{QStringLiteral("Id"), copyId}, {QStringLiteral("Code"), code}}, false);
        db.exec(QStringLiteral("UPDATE %1 SET Name = '书三修订' WHERE Id = ?").arg(kind.copyTable), {copyId});
        const QVariant readerId = db.scalar(QStringLiteral("SELECT Id FROM Readerinfo WHERE Code = ?"), {reader});
        ReaderStore(session).beforeSave(Row{{QStringLiteral("Id"), readerId}, {QStringLiteral("Code"), reader}});
        db.exec(QStringLiteral("UPDATE Readerinfo SET Name = '张三丰' WHERE Id = ?"), {readerId});
        transaction.commit();
        return true;
    } catch (const db::DbError &) {
        return false;
    }
}

} // namespace

class TestCodeChanges : public QObject {
    Q_OBJECT

    std::unique_ptr<OpenLibrary> m_library;

    const db::Connection &db() const { return m_library->db(); }
    bool onServer() const { return OnServer(db()); }
    int count(const QString &sql, const QVariantList &binds = {}) const { return Count(db(), sql, binds); }

    // Readers R1 and R2; copies C1 and C3 (on the shelf) and C2 (lent to
    // R2) of each kind.
    void buildFixture()
    {
        db().exec(QStringLiteral("DELETE FROM ReaderType"));
        db().exec(QStringLiteral("INSERT INTO ReaderType (Code, CeQty, RenewTime, LimitDay, IsLimit, CeQty1, "
                                 "LimitDay1, IsLimit1) VALUES ('教师', 5, 0, 60, 0, 5, 20, 0)"));
        db().exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name, SortCode, Isstop, DepoSum) VALUES "
                                 "('R1', '张三', '教师', 0, 0), ('R2', '李四', '教师', 0, 0)"));
        for (const ItemKind *kind : ItemKinds()) {
            db().exec(
                QStringLiteral("INSERT INTO %1 (Code, Name, IsLimit, IsOut, Times) VALUES "
                               "('C1', '书一', '', '', 0), ('C2', '书二', '', '外借', 1), ('C3', '书三', '', '', 0)")
                    .arg(kind->copyTable));
            db().exec(QStringLiteral("INSERT INTO %1 (Code, Rcode, State, BorrowDate, ReturnDate, ExceedDay, "
                                     "ExceedFund, IsPay) VALUES ('C2', 'R2', '未还', ?, ?, 0, 0, 0)")
                          .arg(kind->loanTable),
                {D.addDays(-3), D.addDays(20)});
            db().exec(QStringLiteral("UPDATE Readerinfo SET %1 = 1 WHERE Code = 'R2'").arg(kind->readerHeldColumn));
        }
    }

    // R1's bill: C1 lent, C2 reserved; built on the test's own connection,
    // saved by whichever desk is given it.
    LendingBill readerOnesBill(const ItemKind &kind) const
    {
        const LendingDesk desk(CurrentSession(), kind);
        LendingBill bill;
        bill.mode = DeskMode::Borrow;
        DeskDialogs dialogs;
        dialogs.askReserve = [](const QString &) { return true; };
        if (!desk.loadReader(bill, QStringLiteral("R1")).ok()
            || !desk.addBorrowItem(bill, QStringLiteral("C1"), dialogs).ok()
            || !desk.addBorrowItem(bill, QStringLiteral("C2"), dialogs).ok())
            qFatal("the bill could not be built");
        return bill;
    }

    // R1's bill lending the given copies, built on the test's own
    // connection.
    LendingBill readerOnesLoans(const ItemKind &kind, const QStringList &codes) const
    {
        const LendingDesk desk(CurrentSession(), kind);
        LendingBill bill;
        bill.mode = DeskMode::Borrow;
        if (!desk.loadReader(bill, QStringLiteral("R1")).ok())
            qFatal("the reader could not be loaded");
        // A reservation of its own is a row of the copy the reader had:
        // asked whether to lend it again, the desk lends it.
        DeskDialogs dialogs;
        dialogs.askReborrow = [](const QString &) { return true; };
        for (const QString &code : codes) {
            if (!desk.addBorrowItem(bill, code, dialogs).ok())
                qFatal("the bill could not be built");
        }
        return bill;
    }

    void slowDown(const QString &table, const QString &event, const QString &rowCondition = {}) const
    {
        SlowDown(db(), table, event, rowCondition);
    }
    void checkInvariants() const { QCOMPARE(BrokenInvariants(db()), QStringList()); }

    static void addRows()
    {
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<int>("changed");
        for (bool magazine : {false, true})
            for (auto [changed, name] :
                {std::pair{Changed::Reader, "card number"}, std::pair{Changed::LentCopy, "barcode of the copy lent"},
                    std::pair{Changed::ReservedCopy, "barcode of the copy reserved"}}) {
                const QByteArray row = QByteArray(magazine ? "magazine: " : "book: ") + name;
                QTest::newRow(row.constData()) << magazine << int(changed);
            }
    }

    void runInOrder(
        const std::function<void(const Session &)> &first, const std::function<void(const Session &)> &second) const
    {
        RunInOrder(db(), first, second);
    }

private Q_SLOTS:
    void init()
    {
        m_library = std::make_unique<OpenLibrary>();
        CurrentSession().setBusinessDate(D);
        CurrentSession().setOperator({QStringLiteral("op"), QStringLiteral("管理员"), QString()});
        buildFixture();
    }
    void cleanup() { m_library.reset(); }

    // The desk's bill is held on its loan insert while the code changes: the
    // change waits for the bill and then takes its loan and reservation
    // along.
    void aChangeWhileADeskSavesTakesTheLoanAlong_data() { addRows(); }
    void aChangeWhileADeskSavesTakesTheLoanAlong()
    {
        QFETCH(bool, magazine);
        QFETCH(int, changed);
        const ItemKind &kind = magazine ? MagazineKind() : BookKind();
        const LendingBill bill = readerOnesBill(kind);
        bool saved = false;
        bool changedOk = false;
        if (onServer())
            slowDown(kind.loanTable, QStringLiteral("INSERT"), kOpenLoanInserted);
        runInOrder([&](const Session &session) { saved = LendingDesk(session, kind).save(bill).result.ok(); },
            [&](const Session &session) {
                changedOk = ChangeCode(session, kind, Changed(changed), QStringLiteral("N1"));
            });
        QVERIFY(saved);
        QVERIFY(changedOk);
        checkInvariants();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ? AND Rcode = ?").arg(kind.loanTable),
                     {changed == int(Changed::LentCopy) ? "N1" : "C1", changed == int(Changed::Reader) ? "N1" : "R1"}),
            1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE State = '预约' AND Code = ?").arg(kind.loanTable),
                     {changed == int(Changed::ReservedCopy) ? "N1" : "C2"}),
            1);
    }

    // The code changes first and is held in its cascade while the desk
    // saves: the desk finds no reader or copy under the old code and its
    // bill rolls back whole.
    void aDeskSavingAfterAChangeRollsBack_data() { addRows(); }
    void aDeskSavingAfterAChangeRollsBack()
    {
        QFETCH(bool, magazine);
        QFETCH(int, changed);
        const ItemKind &kind = magazine ? MagazineKind() : BookKind();
        const LendingBill bill = readerOnesBill(kind);
        QString refusal;
        bool changedOk = false;
        if (onServer())
            slowDown(kind.loanTable, QStringLiteral("UPDATE"));
        runInOrder(
            [&](const Session &session) {
                changedOk = ChangeCode(session, kind, Changed(changed), QStringLiteral("N1"));
            },
            [&](const Session &session) { refusal = LendingDesk(session, kind).save(bill).result.text(); });
        QVERIFY(changedOk);
        // The refusal names the code that changed, so that the librarian
        // knows which row of the bill to take out.
        const char *cause[] = {"读者编号R1已被其他工作站修改或删除", "条码C1已被其他工作站修改或删除",
            "条码C2已被其他工作站修改或删除"};
        QCOMPARE(refusal, QStringLiteral("存盘失败！\n") + QString::fromUtf8(cause[changed]));
        checkInvariants();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Rcode IN ('R1', 'N1')").arg(kind.loanTable)), 0);
    }

    // R1 lends C1, which R1 has reserved, while C1's barcode or R1's card
    // number changes, in either order. Held in the delete of its
    // reservation, the desk has taken the copy's and the reader's rows
    // already: the change waits for the bill and takes the loan along. The
    // change held in its cascade: the desk waits for it, finds no row under
    // the old code and rolls back whole; the reservation moves with the code.
    void aReservedCopyLentToItsReaderWhileACodeChanges_data()
    {
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<int>("changed");
        QTest::addColumn<bool>("deskFirst");
        for (bool magazine : {false, true})
            for (auto [changed, name] :
                {std::pair{Changed::Reader, "card number"}, std::pair{Changed::LentCopy, "barcode"}})
                for (bool deskFirst : {true, false}) {
                    const QByteArray row = QByteArray(magazine ? "magazine: " : "book: ") + name
                        + (deskFirst ? ", the desk first" : ", the change first");
                    QTest::newRow(row.constData()) << magazine << int(changed) << deskFirst;
                }
    }
    void aReservedCopyLentToItsReaderWhileACodeChanges()
    {
        QFETCH(bool, magazine);
        QFETCH(int, changed);
        QFETCH(bool, deskFirst);
        const ItemKind &kind = magazine ? MagazineKind() : BookKind();
        db().exec(QStringLiteral("INSERT INTO %1 (Code, Rcode, State, BorrowDate, ExceedDay, ExceedFund, IsPay) "
                                 "VALUES ('C1', 'R1', '预约', ?, 0, 0, 0)")
                      .arg(kind.loanTable),
            {D.addDays(-1)});
        const LendingBill bill = readerOnesLoans(kind, {QStringLiteral("C1")});
        bool saved = false;
        bool changedOk = false;
        const auto lend = [&](const Session &session) { saved = LendingDesk(session, kind).save(bill).result.ok(); };
        const auto change = [&](const Session &session) {
            changedOk = ChangeCode(session, kind, Changed(changed), QStringLiteral("N1"));
        };
        if (onServer()) {
            if (deskFirst)
                slowDown(kind.loanTable, QStringLiteral("DELETE"), QStringLiteral("OLD.State = '预约'"));
            else
                slowDown(kind.loanTable, QStringLiteral("UPDATE"));
        }
        if (deskFirst)
            runInOrder(lend, change);
        else
            runInOrder(change, lend);
        QVERIFY(changedOk);
        QCOMPARE(saved, deskFirst);
        checkInvariants();
        const QString copy = changed == int(Changed::LentCopy) ? "N1" : "C1";
        const QString reader = changed == int(Changed::Reader) ? "N1" : "R1";
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ? AND Rcode = ? AND State = '未还'")
                           .arg(kind.loanTable),
                     {copy, reader}),
            deskFirst ? 1 : 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ? AND Rcode = ? AND State = '预约'")
                           .arg(kind.loanTable),
                     {copy, reader}),
            deskFirst ? 0 : 1);
    }

    // R1 lends C1 and C3 while another save holds C3 and then wants R1, in
    // either order: the desk holds both copies before the reader, so one
    // save waits for the other and both are stored.
    void aTwoCopyBillAndASaveHoldingItsSecondCopy_data()
    {
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<bool>("deskFirst");
        for (bool magazine : {false, true})
            for (bool deskFirst : {true, false}) {
                const QByteArray row = QByteArray(magazine ? "magazine" : "book")
                    + (deskFirst ? ", the desk first" : ", the other save first");
                QTest::newRow(row.constData()) << magazine << deskFirst;
            }
    }
    void aTwoCopyBillAndASaveHoldingItsSecondCopy()
    {
        QFETCH(bool, magazine);
        QFETCH(bool, deskFirst);
        const ItemKind &kind = magazine ? MagazineKind() : BookKind();
        const LendingBill bill = readerOnesLoans(kind, {QStringLiteral("C1"), QStringLiteral("C3")});
        bool saved = false;
        bool edited = false;
        const auto lend = [&](const Session &session) { saved = LendingDesk(session, kind).save(bill).result.ok(); };
        const auto edit = [&](const Session &session) {
            edited = EditCopyThenReader(session, kind, QStringLiteral("C3"), QStringLiteral("R1"));
        };
        // The desk waits in the insert of its first loan; the other save in
        // its update of the copy it holds, which the desk does not wait in.
        if (onServer()) {
            if (deskFirst)
                slowDown(kind.loanTable, QStringLiteral("INSERT"), kOpenLoanInserted);
            else
                slowDown(kind.copyTable, QStringLiteral("UPDATE"), QStringLiteral("NEW.Name = '书三修订'"));
        }
        if (deskFirst)
            runInOrder(lend, edit);
        else
            runInOrder(edit, lend);
        QVERIFY(saved);
        QVERIFY(edited);
        checkInvariants();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Rcode = 'R1' AND State = '未还' AND Code IN "
                                      "('C1', 'C3')")
                           .arg(kind.loanTable)),
            2);
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = 'C3' AND Name = '书三修订' AND IsOut = '外借'")
                      .arg(kind.copyTable)),
            1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Readerinfo WHERE Code = 'R1' AND Name = '张三丰'")), 1);
    }

    // C1 is written off; its write-off is deleted while its barcode
    // changes, in either order. Held in the delete, the deleting save has
    // taken the copy's row already: the change waits and finds the copy
    // back on the shelf. The change held in its cascade: the delete waits
    // for it, finds the write-off moved to the new barcode and is refused
    // whole. Either way a copy is written off exactly while a write-off
    // names it.
    void aWriteOffDeletedWhileItsBarcodeChanges_data()
    {
        QTest::addColumn<bool>("magazine");
        QTest::addColumn<bool>("deleteFirst");
        for (bool magazine : {false, true})
            for (bool deleteFirst : {true, false}) {
                const QByteArray row = QByteArray(magazine ? "magazine" : "book")
                    + (deleteFirst ? ", the delete first" : ", the change first");
                QTest::newRow(row.constData()) << magazine << deleteFirst;
            }
    }
    void aWriteOffDeletedWhileItsBarcodeChanges()
    {
        QFETCH(bool, magazine);
        QFETCH(bool, deleteFirst);
        const ItemKind &kind = magazine ? MagazineKind() : BookKind();
        db().exec(QStringLiteral("UPDATE %1 SET IsOut = '报废' WHERE Code = 'C1'").arg(kind.copyTable));
        const qint64 id
            = db().insert(QStringLiteral("INSERT INTO %1 (RCode, Code, RejectDate, Finesum) VALUES ('R1', 'C1', ?, 5)")
                              .arg(kind.writeOffTable),
                {D});
        bool deleted = false;
        bool changedOk = false;
        const auto remove = [&](const Session &session) {
            try {
                db::Transaction transaction(session.connection());
                catalog::WriteOffRules(session, kind).remove(id, QStringLiteral("C1"));
                transaction.commit();
                deleted = true;
            } catch (const db::DbError &) {
            }
        };
        const auto change = [&](const Session &session) {
            changedOk = ChangeCode(session, kind, Changed::LentCopy, QStringLiteral("N1"));
        };
        if (onServer()) {
            if (deleteFirst)
                slowDown(kind.writeOffTable, QStringLiteral("DELETE"), QStringLiteral("OLD.Code = 'C1'"));
            else
                slowDown(kind.loanTable, QStringLiteral("UPDATE"));
        }
        if (deleteFirst)
            runInOrder(remove, change);
        else
            runInOrder(change, remove);
        QVERIFY(changedOk);
        // On SQLite one save runs after the other: a delete after the change
        // reads the new barcode.
        QCOMPARE(deleted, deleteFirst || !onServer());
        checkInvariants();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 c WHERE (COALESCE(c.IsOut, '') = '报废') <> "
                                      "EXISTS (SELECT 1 FROM %2 w WHERE w.Code = c.Code)")
                           .arg(kind.copyTable, kind.writeOffTable)),
            0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = 'N1'").arg(kind.writeOffTable)),
            deleted ? 0 : 1);
    }

    // Both at the same moment, again and again: whichever wins, the
    // invariants hold. SQLite takes one write transaction at a time, so a
    // few rounds show it there.
    void aChangeAndASaveAtTheSameMoment_data() { addRows(); }
    void aChangeAndASaveAtTheSameMoment()
    {
        QFETCH(bool, magazine);
        QFETCH(int, changed);
        const ItemKind &kind = magazine ? MagazineKind() : BookKind();
        const QString target = db().target();
        const int rounds = onServer() ? 20 : 5;
        const QString old = changed == int(Changed::Reader) ? QStringLiteral("R1")
            : changed == int(Changed::LentCopy)             ? QStringLiteral("C1")
                                                            : QStringLiteral("C2");
        LendingBill bill = readerOnesBill(kind);
        std::atomic<bool> saved = false;
        // Each round the main thread and both workstations meet twice: to
        // start together and when both are done.
        std::barrier meet(3);
        auto station = [&](const std::function<void(const Session &, int)> &work) {
            return [&, work] {
                Workstation workstation(target);
                for (int round = 0; round < rounds; ++round) {
                    meet.arrive_and_wait();
                    work(*workstation.session, round);
                    meet.arrive_and_wait();
                }
            };
        };
        std::unique_ptr<QThread> desk(QThread::create(
            station([&](const Session &session, int) { saved = LendingDesk(session, kind).save(bill).result.ok(); })));
        std::unique_ptr<QThread> editor(QThread::create(station([&](const Session &session, int round) {
            ChangeCode(session, kind, Changed(changed), QStringLiteral("N%1").arg(round));
        })));
        desk->start();
        editor->start();
        for (int round = 0; round < rounds; ++round) {
            meet.arrive_and_wait();
            meet.arrive_and_wait();
            checkInvariants();
            // The next round starts from the same shelf: the old code back,
            // R1's loan and reservation gone.
            const QString newCode = QStringLiteral("N%1").arg(round);
            if (changed == int(Changed::Reader)) {
                for (const ItemKind *each : ItemKinds())
                    db().exec(
                        QStringLiteral("UPDATE %1 SET Rcode = ? WHERE Rcode = ?").arg(each->loanTable), {old, newCode});
                db().exec(QStringLiteral("UPDATE Readerinfo SET Code = ? WHERE Code = ?"), {old, newCode});
            } else {
                db().exec(QStringLiteral("UPDATE %1 SET Code = ? WHERE Code = ?").arg(kind.copyTable), {old, newCode});
                db().exec(QStringLiteral("UPDATE %1 SET Code = ? WHERE Code = ?").arg(kind.loanTable), {old, newCode});
            }
            if (saved) {
                db().exec(QStringLiteral("DELETE FROM %1 WHERE Rcode = 'R1'").arg(kind.loanTable));
                db().exec(QStringLiteral("UPDATE %1 SET IsOut = '' WHERE Code = 'C1'").arg(kind.copyTable));
                db().exec(QStringLiteral("UPDATE Readerinfo SET %1 = 0 WHERE Code = 'R1'").arg(kind.readerHeldColumn));
            }
            checkInvariants();
            bill = readerOnesBill(kind);
        }
        desk->wait();
        editor->wait();
    }
};

QTEST_MAIN(TestCodeChanges)
#include "test_codechanges.moc"
