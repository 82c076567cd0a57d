/*
 * Tests the record dialog base TFrmBaseDataEdit and the picker base TFrmFindCode over the BookPub
 * table, with a PerTestLibrary whose begin and end bracket each test and whose prompter records
 * messages. PublisherDialog binds two line edits to Code and Isbn and routes CheckData and
 * BeforePost to PublisherRules. An optional cascade on those rules lets a test write to another
 * table during the save and make it fail. The tests check saving and save-and-add, rollback of
 * both tables with the input kept on failure, refusal before writing, edit mode found by key, the
 * picker's code and name, reconnection, and Enter on edits and buttons.
 */
#include "PerTestLibrary.h"
#include "db/DbError.h"
#include "frame/CodePickerBase.h"
#include "frame/Messages.h"
#include "frame/RecordDialogBase.h"
#include "frame/RowValues.h"
#include "frame/RuleResult.h"
#include "zk/data/ZKDBGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The rules behind the publisher doubles, in the shape every area's rules
// take: a plain class over the session and a row that answers with a
// RuleResult, and whose writes to other tables run in the window's
// transaction.
class PublisherRules {
public:
    explicit PublisherRules(Session &session)
        : m_session(session)
    {
    }
    RuleResult checkSave(const Row &row) const
    {
        // A Code that is blank after trimming is refused with a message, and nothing else is
        // checked.
        if (row.value(QStringLiteral("Code")).toString().trimmed().isEmpty())
            return RuleResult::Refuse(QStringLiteral("出版社不能为空！"));
        return RuleResult::Ok();
    }
    void beforeSave(const Row &row) const
    {
        // The cascade is empty unless a test sets it, so by default a save writes only BookPub. It
        // receives the session's connection, which the comment above ties to the window's
        // transaction.
        if (cascade)
            cascade(m_session.connection(), row);
    }

    // A write to another table that the save makes (and may fail).
    std::function<void(db::Connection &, const Row &)> cascade;

private:
    // This is held by reference, so the session must outlive the rules; PublisherDialog passes
    // CurrentSession().
    Session &m_session;
};

// A record dialog over the publishers: name and ISBN prefix.
class PublisherDialog : public TFrmBaseDataEdit {
public:
    PublisherDialog()
    {
        // Both edits are children of Panel1, so Qt deletes them with the dialog.
        name = new QLineEdit(Panel1);
        prefix = new QLineEdit(Panel1);
        // The query opens BookPub ordered by Code, with BookPub as the table that saves write to,
        // before the edits are bound to its Code and Isbn fields.
        AdoqEdit.setSql(QStringLiteral("SELECT * FROM BookPub ORDER BY Code"));
        AdoqEdit.setUpdateTable(QStringLiteral("BookPub"));
        AdoqEdit.open();
        Binder.bind(name, QStringLiteral("Code"));
        Binder.bind(prefix, QStringLiteral("Isbn"));
    }
    QLineEdit *name;
    QLineEdit *prefix;
    PublisherRules rules{CurrentSession()};

    // Types as the operator does (an input method hands over whole words).
    void type(const QString &publisher, const QString &isbn)
    {
        // selectAll and del empty the edit, and insert puts the whole text in at once instead of
        // key by key.
        for (auto [edit, text] : {std::pair{name, publisher}, std::pair{prefix, isbn}}) {
            edit->selectAll();
            edit->del();
            edit->insert(text);
        }
    }

protected:
    // A refusal's text reaches the prompter, as failedCheckWritesNothing checks, and the save
    // stops before BeforePost.
    bool CheckData() override { return Allowed(rules.checkSave(CurrentRow(AdoqEdit))); }
    void BeforePost() override { rules.beforeSave(CurrentRow(AdoqEdit)); }
};

// A picker over the publishers showing the given fields.
class PublisherPicker : public TFrmFindCode {
public:
    explicit PublisherPicker(const QString &fields, const QString &where = QStringLiteral("1 = 1"))
    {
        // fields and where are spliced into the SQL with arg, so both are SQL text, not bound
        // values. The grid columns are rebuilt from whatever fields the query returns.
        ADOQuery1.setSql(QStringLiteral("SELECT %1 FROM BookPub WHERE %2 ORDER BY Code").arg(fields, where));
        ADOQuery1.open();
        DBGrid1->RebuildColumnsFromFields();
    }
};

} // namespace

class TestRecordDialog : public QObject {
    Q_OBJECT

    PerTestLibrary m_fixture;

    const db::Connection &db() const { return m_fixture.db(); }
    ScriptedPrompter &prompter() const { return m_fixture.prompter(); }
    // Runs a query that yields one value and reads it as an int, such as a COUNT.
    int count(const QString &sql) const { return db().scalar(sql).toInt(); }

private Q_SLOTS:
    void init()
    {
        // The fixture is begun first; BookPub is then emptied, so every count in a test starts
        // from 0.
        m_fixture.begin();
        db().exec(QStringLiteral("DELETE FROM BookPub"));
    }
    void cleanup() { m_fixture.end(); }

    void saveAndAddThreeTimes()
    {
        PublisherDialog dialog;
        dialog.show();
        // Each save-and-add writes the typed row and starts a new insert. After three rounds
        // BookPub holds 3 rows, and the dataset is in Insert state on a blank row.
        for (int i = 1; i <= 3; ++i) {
            dialog.type(QStringLiteral("出版社%1").arg(i), QStringLiteral("7-%1").arg(i));
            dialog.BtSaveAdd->click();
            QCOMPARE(dialog.AdoqEdit.state(), data::DataSet::State::Insert);
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookPub")), 3);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Isbn FROM BookPub WHERE Code = '出版社2'")).toString(),
            QStringLiteral("7-2"));
        // Cancel drops the blank new row, so the count stays 3 and no message appears.
        dialog.BtCancelExit->click(); // the blank new row goes
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookPub")), 3);
        QVERIFY(prompter().messages().isEmpty());
    }

    void failingBeforePostRollsBackBothTablesAndKeepsTheInput()
    {
        PublisherDialog dialog;
        dialog.show();
        // The cascade checks the row it is given, writes to Booksupplier on the same connection
        // and then throws DbError.
        dialog.rules.cascade = [](db::Connection &connection, const Row &row) {
            QCOMPARE(row.value(QStringLiteral("Code")).toString(), QStringLiteral("新出版社"));
            connection.exec(QStringLiteral("INSERT INTO Booksupplier (Code) VALUES ('同时写入')"));
            throw db::DbError(QStringLiteral("injected failure"));
        };
        dialog.type(QStringLiteral("新出版社"), QStringLiteral("7-9"));
        dialog.BtSaveExit->click();
        // The DbError becomes the single save-failure message. Both inserts are undone, the dialog
        // stays open with the typed name, and the dataset stays in Insert state, so the same input
        // can be saved again.
        QCOMPARE(prompter().texts(), QStringList{QStringLiteral("存盘失败！")});
        QVERIFY(dialog.isVisible());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookPub")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Booksupplier WHERE Code = '同时写入'")), 0);
        QCOMPARE(dialog.name->text(), QStringLiteral("新出版社"));
        QCOMPARE(dialog.AdoqEdit.state(), data::DataSet::State::Insert);

        dialog.rules.cascade = nullptr; // corrected: the same input saves
        dialog.BtSaveExit->click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookPub WHERE Code = '新出版社'")), 1);
        QVERIFY(!dialog.isVisible());
    }

    // A Code that already exists is rejected by the database and reported with the same
    // save-failure message, and the table keeps its single row.
    void duplicateKeyIsASaveFailure()
    {
        db().exec(QStringLiteral("INSERT INTO BookPub (Code) VALUES ('重名出版社')"));
        PublisherDialog dialog;
        dialog.show();
        dialog.type(QStringLiteral("重名出版社"), QString());
        dialog.BtSaveExit->click();
        QCOMPARE(prompter().lastText(), QStringLiteral("存盘失败！"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookPub")), 1);
    }

    // A blank Code is refused with the rule's message before anything is written, and the dialog
    // stays open.
    void failedCheckWritesNothing()
    {
        PublisherDialog dialog;
        dialog.show();
        dialog.type(QString(), QStringLiteral("7-5"));
        dialog.BtSaveAdd->click();
        QCOMPARE(prompter().texts(), QStringList{QStringLiteral("出版社不能为空！")});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookPub")), 0);
        QVERIFY(dialog.isVisible());
    }

    // EditMode 2 opens the existing row found by KeyField and KeyValue; "beta press" finds Beta
    // Press despite the case. Saving changes only that row and leaves Alpha Press alone.
    void editModeFindsTheRowWithoutRegardToCase()
    {
        db().exec(
            QStringLiteral("INSERT INTO BookPub (Code, Isbn) VALUES ('Alpha Press', '7-1'), ('Beta Press', '7-2')"));
        PublisherDialog dialog;
        dialog.EditMode = 2;
        dialog.KeyField = QStringLiteral("Code");
        dialog.KeyValue = QStringLiteral("beta press");
        dialog.show();
        QCOMPARE(dialog.name->text(), QStringLiteral("Beta Press"));
        dialog.type(QStringLiteral("Beta Books"), QStringLiteral("7-22"));
        dialog.BtSaveExit->click();
        QCOMPARE(db().scalar(QStringLiteral("SELECT Isbn FROM BookPub WHERE Code = 'Beta Books'")).toString(),
            QStringLiteral("7-22"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookPub WHERE Code = 'Alpha Press'")), 1);
    }

    // A key that matches no row raises the missing-record message, returns the dataset to Browse
    // and closes the dialog. QTRY waits because the close comes later, and no row is changed.
    void editModeWithAMissingKeyIsRefused()
    {
        db().exec(QStringLiteral("INSERT INTO BookPub (Code, Isbn) VALUES ('Alpha Press', '7-1')"));
        PublisherDialog dialog;
        dialog.EditMode = 2;
        dialog.KeyField = QStringLiteral("Code");
        dialog.KeyValue = QStringLiteral("No Such Press");
        dialog.show();
        QCOMPARE(prompter().texts(), QStringList{QStringLiteral("要修改的记录不存在！")});
        QCOMPARE(dialog.AdoqEdit.state(), data::DataSet::State::Browse);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(db().scalar(QStringLiteral("SELECT Isbn FROM BookPub WHERE Code = 'Alpha Press'")).toString(),
            QStringLiteral("7-1"));
    }

    // The second row has no Name column, so the picker returns an empty name.
    void pickerReturnsCodeAndName_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("code and name") << "Code, Code AS Name, Isbn"
                                       << "Alpha Press"
                                       << "Alpha Press";
        QTest::newRow("one column: no name") << "Code"
                                             << "Alpha Press"
                                             << "";
    }
    void pickerReturnsCodeAndName()
    {
        QFETCH(QString, fields);
        QFETCH(QString, code);
        QFETCH(QString, name);
        db().exec(QStringLiteral("INSERT INTO BookPub (Code, Isbn) VALUES ('Alpha Press', '7-1')"));
        // With no where argument the picker uses 1 = 1. The single row is current, so BtConfirm
        // returns its Code and, when present, its Name, and accepts.
        PublisherPicker picker(fields);
        picker.show();
        picker.BtConfirm->click();
        QCOMPARE(picker.ResultCode, code);
        QCOMPARE(picker.ResultName, name);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
    }

    // show reconnects DMData's connection, which was dropped after the dataset was closed, and the
    // dialog opens normally. With EditMode 1 the typed row is added on save.
    void aClosedConnectionIsOpenedAgain()
    {
        PublisherDialog dialog;
        dialog.AdoqEdit.close();
        DMData->Disconnect();
        QVERIFY(!DMData->ADOConnection1().isConnected());
        dialog.EditMode = 1;
        dialog.show();
        QVERIFY(DMData->ADOConnection1().isConnected());
        QVERIFY(dialog.isVisible());
        dialog.type(QStringLiteral("Alpha Press"), QStringLiteral("7-1"));
        dialog.BtSaveExit->click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookPub")), 1);
    }

    // Enter in the name edit moves focus to the prefix edit, and Enter on the focused BtSaveExit
    // presses it, saving one row and closing.
    void enterMovesOnFromEditsAndPressesButtons()
    {
        PublisherDialog dialog;
        dialog.EditMode = 1;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.name->setFocus();
        QTest::keyClick(dialog.name, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog.prefix);
        dialog.type(QStringLiteral("Alpha Press"), QStringLiteral("7-1"));
        dialog.BtSaveExit->setFocus();
        QTest::keyClick(dialog.BtSaveExit, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BookPub")), 1);
    }

    // Enter on a focused picker button presses it. BtConfirm returns the code and BtCancel leaves
    // it empty, and both close the picker.
    void enterOnAPickerButtonPressesIt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("code");
        QTest::newRow("确定") << "BtConfirm"
                              << "Alpha Press";
        QTest::newRow("退出") << "BtCancel"
                              << "";
    }
    void enterOnAPickerButtonPressesIt()
    {
        QFETCH(QString, button);
        QFETCH(QString, code);
        db().exec(QStringLiteral("INSERT INTO BookPub (Code, Isbn) VALUES ('Alpha Press', '7-1')"));
        PublisherPicker picker(QStringLiteral("Code, Code AS Name"));
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        auto *pressed = picker.findChild<QPushButton *>(button);
        pressed->setFocus();
        QTest::keyClick(pressed, Qt::Key_Return);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.ResultCode, code);
    }

    // With BookPub empty, BtConfirm has no row to return, so the picker stays open with an empty
    // code. Esc in Edit1 then closes it and leaves both code and name empty.
    void pickerWithNothingToPickStaysOpen()
    {
        PublisherPicker picker(QStringLiteral("Code, Isbn"));
        picker.show();
        picker.BtConfirm->click();
        QVERIFY(picker.isVisible());
        QCOMPARE(picker.ResultCode, QString());
        QTest::keyClick(picker.Edit1, Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.ResultCode, QString());
        QCOMPARE(picker.ResultName, QString());
    }
};

QTEST_MAIN(TestRecordDialog)
#include "test_recorddialog.moc"
