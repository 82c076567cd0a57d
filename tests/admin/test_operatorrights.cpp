/*
 * Tests operator administration against a freshly opened library: saving rights into UserModule,
 * deleting, adding and editing operators, checking input, and changing passwords. Helpers count an
 * operator's UserModule rows, list its granted ModuleIds, and build an OperatorRights or
 * OperatorInput value. Another helper scripts the add and edit dialog. Window tests keep a
 * ScriptedPrompter in scope, which answers the windows' questions and records their messages, and
 * they handle the add or edit dialog in a callback registered with onNextDialog. The concurrency
 * tests use a second connection, or sessions run in a forced order, to check that a rename or
 * delete happening elsewhere is refused and leaves no broken invariant.
 */
#include "FailureInjection.h"
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "Workstations.h"
#include "admin/ChangePasswordDialog.h"
#include "admin/OperatorEditDialog.h"
#include "admin/OperatorRights.h"
#include "admin/RightSetWindow.h"
#include "db/DbError.h"
#include "frame/OperatorAccounts.h"

#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Counts all of the code's UserModule rows, granted or not. The tests expect 35 for an operator
// whose rights were saved and 0 once the operator is deleted or renamed.
int RightRows(const db::Connection &db, const QString &code)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM UserModule WHERE Usecode = ?"), {code}).toInt();
}

// Only rows with a nonzero Ifcheck count as granted. Ordering by ModuleId lets the list compare
// directly with a sorted literal such as {3, 17}.
QList<int> GrantedRights(const db::Connection &db, const QString &code)
{
    QSqlQuery rows = db.query(
        QStringLiteral("SELECT ModuleId FROM UserModule WHERE Usecode = ? AND Ifcheck <> 0 ORDER BY ModuleId"), {code});
    QList<int> granted;
    while (rows.next())
        granted << rows.value(0).toInt();
    return granted;
}

// Sets each listed right to granted and leaves the others as a fresh OperatorRights holds them.
OperatorRights Granting(const QList<int> &rights)
{
    OperatorRights result;
    for (int right : rights)
        result.set(right, true);
    return result;
}

// Duty is the ordinary operator duty, and one password fills both password fields, so the input
// never fails the mismatch check. The empty default leaves the stored password in place on update.
admin::OperatorInput Input(const QString &code, const QString &name, const QString &password = {})
{
    return {code, name, QStringLiteral("操作员"), password, password};
}

// Fills the add or edit dialog as the operator would and presses 确定,
// answering Yes to its question.
std::function<int(QDialog &)> FillOperator(ScriptedPrompter &prompter, const QString &code, const QString &name,
    const QString &password, const QString &repeated)
{
    // The texts are captured by value so the callback can run after the caller's arguments are
    // gone. The prompter is held by reference and has to outlive the callback.
    return [&prompter, code, name, password, repeated](QDialog &dialog) {
        auto &edit = dynamic_cast<TFrmUseradd &>(dialog);
        edit.show();
        // The code edit is filled only when it is enabled, so the filler also serves an edit
        // dialog whose code is locked, as for Admin.
        if (edit.EditCode()->isEnabled())
            edit.EditCode()->setText(code);
        edit.Editname()->setText(name);
        edit.Editpassword()->setText(password);
        edit.EditPassword1()->setText(repeated);
        // The Yes is queued before the click because pressing 确定 asks a question before anything
        // is saved.
        prompter.answerNext(QMessageBox::Yes);
        QTest::mouseClick(edit.BitBtn1(), Qt::LeftButton);
        // A dialog still shown after 确定 was kept open by a failed check. Rejected is reported
        // then, instead of whatever result the dialog last held.
        const int result = edit.isVisible() ? int(QDialog::Rejected) : edit.result();
        edit.hide();
        return result;
    };
}

} // namespace

// Operators, their rights and their passwords, against a fresh library.
class TestOperatorRights : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The second save replaces the first instead of adding to it. After {0, 9, 34} and then {3,
    // 17} there are still 35 rows, and only 3 and 17 are granted. Admin's own 35 rows stay.
    void savingRightsTwiceLeaves35Rows()
    {
        OpenLibrary library;
        library.addOperator(QStringLiteral("clerk"), QStringLiteral("王芳"), QVariant());
        admin::SaveRights(library.db(), QStringLiteral("clerk"), Granting({0, 9, 34}));
        admin::SaveRights(library.db(), QStringLiteral("clerk"), Granting({3, 17}));
        QCOMPARE(RightRows(library.db(), QStringLiteral("clerk")), 35);
        QCOMPARE(GrantedRights(library.db(), QStringLiteral("clerk")), (QList<int>{3, 17}));
        QCOMPARE(RightRows(library.db(), QStringLiteral("Admin")), 35);
    }

    void aFailureHalfWayKeepsTheOldRights()
    {
        OpenLibrary library;
        library.addOperator(QStringLiteral("clerk"), QStringLiteral("王芳"), QVariant());
        admin::SaveRights(library.db(), QStringLiteral("clerk"), Granting({0, 9}));
        // Refusing the insert of ModuleId 20 makes the save fail part way through with a DbError,
        // because 20 lies within the 0 to 34 range the save writes.
        RefuseWrites(
            library.db(), QStringLiteral("UserModule"), QStringLiteral("INSERT"), QStringLiteral("NEW.ModuleId = 20"));
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, admin::SaveRights(library.db(), QStringLiteral("clerk"), Granting({1, 2, 3})));
        // The old 35 rows, with 0 and 9 granted, are all still there and no transaction is left
        // open, so the failed save was undone as a whole.
        QCOMPARE(RightRows(library.db(), QStringLiteral("clerk")), 35);
        QCOMPARE(GrantedRights(library.db(), QStringLiteral("clerk")), (QList<int>{0, 9}));
        QVERIFY(!library.db().inTransaction());
    }

    void deleteRules_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("duty");
        QTest::addColumn<bool>("deleted");
        // Only Admin, while it holds the super-user duty, is protected. Another super user, or
        // Admin after its duty changed, can be deleted.
        QTest::newRow("Admin, the super user") << "Admin"
                                               << "超级用户" << false;
        QTest::newRow("another super user") << "boss"
                                            << "超级用户" << true;
        QTest::newRow("Admin with another duty") << "Admin"
                                                 << "管理员" << true;
        QTest::newRow("a clerk") << "clerk"
                                 << "操作员" << true;
    }
    void deleteRules()
    {
        QFETCH(QString, code);
        QFETCH(QString, duty);
        QFETCH(bool, deleted);
        OpenLibrary library;
        // A fresh library already holds Admin, so for Admin only the duty is changed. Any other
        // code is added with the row's duty.
        if (code == QLatin1String("Admin"))
            library.db().exec(QStringLiteral("UPDATE SystemUser SET Duty = ? WHERE UseCode = 'Admin'"), {duty});
        else
            admin::AddOperator(library.db(), {code, QStringLiteral("某人"), duty, {}, {}});
        ScriptedPrompter prompter;
        TFrmRightSet window;
        window.show();
        window.SelectOperator(code);
        QCOMPARE(window.CurrentCode(), code);
        prompter.answerNext(QMessageBox::Yes);
        QTest::mouseClick(window.ToolButton(3), Qt::LeftButton);

        // The confirmation is asked every time. A protected operator then gets the refusal as the
        // last message; otherwise the confirmation stays the last one.
        QCOMPARE(prompter.messages().first().text, QStringLiteral("是否确定删除!"));
        QCOMPARE(prompter.lastText(), deleted ? QStringLiteral("是否确定删除!") : QStringLiteral("此用户不能删除！"));
        QCOMPARE(admin::FindOperator(library.db(), code).has_value(), !deleted);
        // Deleting takes all UserModule rows of the code along, while a refused delete keeps its
        // 35.
        QCOMPARE(RightRows(library.db(), code), deleted ? 0 : 35);
    }

    void deleteAnsweredNoKeepsTheOperator()
    {
        OpenLibrary library;
        admin::AddOperator(library.db(), Input(QStringLiteral("clerk"), QStringLiteral("王芳")));
        ScriptedPrompter prompter;
        TFrmRightSet window;
        window.show();
        window.SelectOperator(QStringLiteral("clerk"));
        // Answering No leaves the operator and its 35 rows as they were.
        prompter.answerNext(QMessageBox::No);
        QTest::mouseClick(window.ToolButton(3), Qt::LeftButton);
        QVERIFY(admin::FindOperator(library.db(), QStringLiteral("clerk")).has_value());
        QCOMPARE(RightRows(library.db(), QStringLiteral("clerk")), 35);
    }

    void aNewCodeTakesTheRightsAlong()
    {
        OpenLibrary library;
        admin::AddOperator(library.db(), Input(QStringLiteral("clerk"), QStringLiteral("王芳"), QStringLiteral("pw")));
        admin::SaveRights(library.db(), QStringLiteral("clerk"), Granting({9, 26}));
        const QString before = library.storedPassword(QStringLiteral("clerk")).toString();

        // The new code has blanks around it. UpdateOperator stores and returns it trimmed, and
        // moves all 35 rows, with their grants 9 and 26, from the old code to the new one.
        const QString stored = admin::UpdateOperator(
            library.db(), QStringLiteral("clerk"), Input(QStringLiteral("  wangf "), QStringLiteral("王芳"), {}));
        QCOMPARE(stored, QStringLiteral("wangf"));
        QCOMPARE(RightRows(library.db(), QStringLiteral("clerk")), 0);
        QCOMPARE(RightRows(library.db(), QStringLiteral("wangf")), 35);
        QCOMPARE(GrantedRights(library.db(), QStringLiteral("wangf")), (QList<int>{9, 26}));
        // Two empty password boxes keep the password.
        QCOMPARE(library.storedPassword(QStringLiteral("wangf")).toString(), before);
        // Login under the new code accepts the password typed in upper case, so the password check
        // ignores case.
        QCOMPARE(
            accounts::CheckLogin(library.db(), QStringLiteral("wangf"), QStringLiteral("PW")), QStringLiteral("wangf"));
    }

    void theBuiltInAdminKeepsCodeAndDuty()
    {
        OpenLibrary library;
        // The update asks for code boss and the ordinary duty, yet Admin keeps its code, its
        // super-user duty and its 35 rows; only the name is taken.
        admin::UpdateOperator(library.db(), QStringLiteral("Admin"),
            {QStringLiteral("boss"), QStringLiteral("馆长"), QStringLiteral("操作员"), {}, {}});
        const auto admin = admin::FindOperator(library.db(), QStringLiteral("Admin"));
        QVERIFY(admin.has_value());
        QCOMPARE(admin->name, QStringLiteral("馆长"));
        QCOMPARE(admin->duty, QStringLiteral("超级用户"));
        QCOMPARE(RightRows(library.db(), QStringLiteral("Admin")), 35);
    }

    // An empty message means the input passes. Codes are compared trimmed and without case, so '
    // Admin ' and 'ADMIN' clash with Admin. Passwords are compared with case, so 'a' and 'A'
    // differ. editedCode names the operator being edited: its own code in another case passes,
    // while another existing code clashes.
    void inputChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("editedCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("code of blanks") << "   "
                                        << "王芳"
                                        << ""
                                        << ""
                                        << ""
                                        << "用户数据不完整，请重新输入";
        QTest::newRow("no name") << "clerk"
                                 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "用户数据不完整，请重新输入";
        QTest::newRow("passwords differ") << "clerk"
                                          << "王芳"
                                          << "a"
                                          << "b"
                                          << ""
                                          << "密码不一致，请重新输入";
        QTest::newRow("passwords differ in case") << "clerk"
                                                  << "王芳"
                                                  << "a"
                                                  << "A"
                                                  << ""
                                                  << "密码不一致，请重新输入";
        QTest::newRow("code taken, other case") << "ADMIN"
                                                << "王芳"
                                                << ""
                                                << ""
                                                << ""
                                                << "用户编码重复，请重新输入";
        QTest::newRow("code taken, with blanks") << " Admin "
                                                 << "王芳"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "用户编码重复，请重新输入";
        QTest::newRow("edit to a taken code") << "Admin"
                                              << "王芳"
                                              << ""
                                              << ""
                                              << "clerk"
                                              << "用户编码重复，请重新输入";
        QTest::newRow("edit keeping the code") << "CLERK"
                                               << "王芳"
                                               << ""
                                               << ""
                                               << "clerk"
                                               << "";
        // A quote in the code is taken as an ordinary character and raises no message.
        QTest::newRow("quote in the code") << "o'neil"
                                           << "王芳"
                                           << ""
                                           << ""
                                           << ""
                                           << "";
    }
    void inputChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(QString, editedCode);
        QFETCH(QString, message);
        OpenLibrary library;
        // clerk exists before the check so that the edit rows have a record of their own to edit.
        admin::AddOperator(library.db(), Input(QStringLiteral("clerk"), QStringLiteral("王芳")));
        const admin::InputProblem problem = admin::CheckOperatorInput(
            library.db(), {code, name, QStringLiteral("操作员"), password, repeated}, editedCode);
        QCOMPARE(problem.message, message);
    }

    void addingThroughTheWindowTrimsAndHashes()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        TFrmRightSet window;
        window.show();
        // Code and name are typed with blanks around them, and the row found under clerk shows
        // both stored trimmed.
        prompter.onNextDialog(FillOperator(prompter, QStringLiteral(" clerk "), QStringLiteral(" 王芳 "),
            QStringLiteral("Secret7"), QStringLiteral("Secret7")));
        QTest::mouseClick(window.ToolButton(1), Qt::LeftButton);

        const auto row = admin::FindOperator(library.db(), QStringLiteral("clerk"));
        QVERIFY(row.has_value());
        QCOMPARE(row->code, QStringLiteral("clerk"));
        QCOMPARE(row->name, QStringLiteral("王芳"));
        const QString stored = library.storedPassword(QStringLiteral("clerk")).toString();
        // The password is stored as a hash that does not hold the typed text in any case, and
        // login accepts it typed in lower case.
        QVERIFY(crypto::isPasswordHash(stored));
        QVERIFY(!stored.contains(QLatin1String("Secret7"), Qt::CaseInsensitive));
        QCOMPARE(accounts::CheckLogin(library.db(), QStringLiteral("clerk"), QStringLiteral("secret7")),
            QStringLiteral("clerk"));
        // A new operator starts with 35 rows, every right withheld, and is shown.
        QCOMPARE(RightRows(library.db(), QStringLiteral("clerk")), 35);
        QVERIFY(GrantedRights(library.db(), QStringLiteral("clerk")).isEmpty());
        QCOMPARE(window.CurrentCode(), QStringLiteral("clerk"));
        // After adding, the window selects the new operator and turns to its page at index 4.
        QCOMPARE(window.PageControl1()->currentIndex(), 4);
    }

    // The operator being edited is deleted at another workstation before
    // 确定: the save is refused with the reason and the dialog stays; no
    // operator comes back under the edited code.
    void editingAnOperatorDeletedMeanwhileIsRefused()
    {
        OpenLibrary library;
        admin::AddOperator(library.db(), Input(QStringLiteral("clerk"), QStringLiteral("王芳")));
        ScriptedPrompter prompter;
        TFrmRightSet window;
        window.show();
        window.SelectOperator(QStringLiteral("clerk"));
        int result = -1;
        prompter.onNextDialog([&](QDialog &dialog) {
            // The delete runs inside the callback, after the window has opened the edit dialog for
            // clerk and before 确定 is pressed.
            admin::DeleteOperator(library.db(), QStringLiteral("clerk"));
            result = FillOperator(prompter, QStringLiteral("clerk"), QStringLiteral("王芳芳"), {}, {})(dialog);
            return result;
        });
        QTest::mouseClick(window.ToolButton(2), Qt::LeftButton);
        // Rejected means the dialog was still shown after 确定, since the filler turns a visible
        // dialog into Rejected.
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(prompter.lastText(), QStringLiteral("要修改的记录不存在！"));
        QVERIFY(!admin::FindOperator(library.db(), QStringLiteral("clerk")).has_value());
        // The refused save wrote no rows under clerk, so the deleted operator did not come back.
        QCOMPARE(RightRows(library.db(), QStringLiteral("clerk")), 0);
    }

    // Another workstation renames the operator while the delete's question
    // is up, or before 授权: nothing is written under the old code, the
    // librarian is told, and the list is read again.
    void aRenameMeanwhileIsRefused_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QStringList>("texts");
        // Tool 3 deletes and expects its question followed by the operator-gone text. Tool 4 saves
        // the rights and expects only the record-missing text.
        QTest::newRow("删除") << 3 << QStringList{QStringLiteral("是否确定删除!"), admin::kOperatorGone};
        QTest::newRow("授权") << 4 << QStringList{QStringLiteral("要修改的记录不存在！")};
    }
    void aRenameMeanwhileIsRefused()
    {
        QFETCH(int, tool);
        QFETCH(QStringList, texts);
        OpenLibrary library;
        admin::AddOperator(library.db(), Input(QStringLiteral("clerk"), QStringLiteral("王芳")));
        admin::SaveRights(library.db(), QStringLiteral("clerk"), Granting({9}));
        ScriptedPrompter prompter;
        TFrmRightSet window;
        window.show();
        window.SelectOperator(QStringLiteral("clerk"));
        // Checking a box gives 授权 a change to write, so the test can see that the change lands
        // under neither code.
        window.RightBox(right::Readers)->setChecked(true);
        // A second connection to the same database stands for the other workstation.
        Workstation other(library.db().target());
        auto rename = [&] {
            admin::UpdateOperator(
                *other.connection, QStringLiteral("clerk"), Input(QStringLiteral("wangf"), QStringLiteral("王芳")));
        };
        if (tool == 3) {
            bool renamed = false;
            // The callback runs for each shown message. std::exchange lets only the first one, the
            // delete question, trigger the rename, so the rename happens while that question is
            // up.
            prompter.whileShowing([&](const Prompter::Message &) {
                if (!std::exchange(renamed, true))
                    rename();
            });
            prompter.answerNext(QMessageBox::Yes);
        } else {
            rename();
        }
        QTest::mouseClick(window.ToolButton(tool), Qt::LeftButton);
        QCOMPARE(prompter.texts(), texts);
        // Nothing is left under clerk, and wangf holds only right 9, so neither the delete nor the
        // checked box reached the renamed operator.
        QCOMPARE(RightRows(library.db(), QStringLiteral("clerk")), 0);
        QCOMPARE(GrantedRights(library.db(), QStringLiteral("wangf")), QList<int>{9});
        QCOMPARE(BrokenInvariants(library.db()), QStringList());
        // wangf can be selected, so the window read the list again after the refusal.
        window.SelectOperator(QStringLiteral("wangf"));
        QCOMPARE(window.CurrentCode(), QStringLiteral("wangf"));
    }

    // An operator's code changed at one workstation while another deletes
    // it, each order forced on the server by a slowed write: the second
    // waits for the first and is refused in Chinese, never a deadlock, and
    // nothing is left half written.
    void aRenameAndADeleteAtOnceWaitForEachOther_data()
    {
        QTest::addColumn<bool>("renameFirst");
        QTest::newRow("rename first") << true;
        QTest::newRow("delete first") << false;
    }
    void aRenameAndADeleteAtOnceWaitForEachOther()
    {
        QFETCH(bool, renameFirst);
        OpenLibrary library;
        const db::Connection &db = library.db();
        admin::AddOperator(db, Input(QStringLiteral("clerk"), QStringLiteral("王芳")));
        if (OnServer(db))
            SlowDown(db, QStringLiteral("UserModule"), renameFirst ? QStringLiteral("UPDATE") : QStringLiteral("DELETE"));
        QString renamed;
        QString deleted;
        // Each step records ok or the text its failure gives, so both outcomes compare as plain
        // strings below.
        auto rename = [&](const Session &session) {
            try {
                admin::UpdateOperator(session.connection(), QStringLiteral("clerk"),
                    Input(QStringLiteral("wangf"), QStringLiteral("王芳")));
                renamed = QStringLiteral("ok");
            } catch (const db::DbError &error) {
                renamed = admin::FailureText(error);
            }
        };
        auto remove = [&](const Session &session) {
            try {
                const RuleResult result = admin::DeleteOperator(session.connection(), QStringLiteral("clerk"));
                // A refusal comes back in the RuleResult and a database failure as a DbError; both
                // end up as text.
                deleted = result ? QStringLiteral("ok") : result.text();
            } catch (const db::DbError &error) {
                deleted = admin::FailureText(error);
            }
        };
        if (renameFirst)
            RunInOrder(db, rename, remove);
        else
            RunInOrder(db, remove, rename);
        // Whichever step runs second is refused: a late rename finds no record, and a late delete
        // finds the operator gone. The operator and its 35 rows exist under wangf only when the
        // rename ran first.
        QCOMPARE(renamed, renameFirst ? QStringLiteral("ok") : QStringLiteral("要修改的记录不存在！"));
        QCOMPARE(deleted, renameFirst ? admin::kOperatorGone : QStringLiteral("ok"));
        QCOMPARE(RightRows(db, QStringLiteral("wangf")), renameFirst ? 35 : 0);
        QCOMPARE(admin::FindOperator(db, QStringLiteral("wangf")).has_value(), renameFirst);
        QCOMPARE(BrokenInvariants(db), QStringList());
    }

    void cancellingTheAddDialogWritesNothing()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        TFrmRightSet window;
        window.show();
        prompter.onNextDialog([](QDialog &dialog) {
            auto &edit = dynamic_cast<TFrmUseradd &>(dialog);
            edit.show();
            edit.EditCode()->setText(QStringLiteral("clerk"));
            QTest::mouseClick(edit.BitBtn2(), Qt::LeftButton);
            return edit.result();
        });
        QTest::mouseClick(window.ToolButton(1), Qt::LeftButton);
        // BitBtn2 closed the add dialog after a code was typed. Only Admin and its 35 rows remain,
        // so nothing was written.
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM SystemUser")).toInt(), 1);
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM UserModule")).toInt(), 35);
    }

    void theEditDialogKeepsTypedInputAfterAMessage()
    {
        OpenLibrary library;
        admin::AddOperator(library.db(), Input(QStringLiteral("clerk"), QStringLiteral("王芳"), QStringLiteral("pw")));
        ScriptedPrompter prompter;
        // Built on clerk's record, the dialog edits rather than adds.
        TFrmUseradd edit(admin::FindOperator(library.db(), QStringLiteral("clerk")));
        edit.show();
        // The stored password is never put into an edit.
        QVERIFY(edit.Editpassword()->text().isEmpty());
        QVERIFY(edit.EditPassword1()->text().isEmpty());
        QCOMPARE(edit.Editname()->text(), QStringLiteral("王芳"));

        edit.Editname()->setText(QStringLiteral("王小芳"));
        edit.Editpassword()->setText(QStringLiteral("new"));
        prompter.answerNext(QMessageBox::Yes);
        // Only the first password box holds new, so the check reports a mismatch and the dialog
        // stays open.
        QTest::mouseClick(edit.BitBtn1(), Qt::LeftButton);
        QCOMPARE(prompter.lastText(), QStringLiteral("密码不一致，请重新输入"));
        QVERIFY(edit.isVisible());
        // Reactivating and processing events gives any refill of the fields a chance to run before
        // the typed name is checked again.
        edit.activateWindow();
        QCoreApplication::processEvents();
        QCOMPARE(edit.Editname()->text(), QStringLiteral("王小芳"));

        edit.EditPassword1()->setText(QStringLiteral("new"));
        prompter.answerNext(QMessageBox::Yes);
        QTest::mouseClick(edit.BitBtn1(), Qt::LeftButton);
        QVERIFY(!edit.isVisible());
        // The dialog reports the code it saved under, and both the new name and the new password
        // were stored.
        QCOMPARE(edit.SavedUserCode(), QStringLiteral("clerk"));
        QCOMPARE(admin::FindOperator(library.db(), QStringLiteral("clerk"))->name, QStringLiteral("王小芳"));
        QVERIFY(accounts::CheckPassword(library.db(), QStringLiteral("clerk"), QStringLiteral("new")));
    }

    void theEditDialogLocksAdminCodeAndSuperUserDuty()
    {
        OpenLibrary library;
        TFrmUseradd edit(admin::FindOperator(library.db(), QStringLiteral("Admin")));
        // For Admin both the code edit and the duty box are disabled, and the duty shows the
        // super-user duty.
        QVERIFY(!edit.EditCode()->isEnabled());
        QVERIFY(!edit.ComboBox1()->isEnabled());
        QCOMPARE(edit.ComboBox1()->currentText(), QStringLiteral("超级用户"));
    }

    // At the size the window opens, every tab shows its whole caption.
    void everyRightsTabIsInSight()
    {
        OpenLibrary library;
        ScriptedPrompter prompter;
        TFrmRightSet window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTabBar *tabs = window.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->tabBar();
        QCOMPARE(tabs->count(), 5);
        const QRect bar = tabs->rect();
        for (int i = 0; i < tabs->count(); ++i) {
            // Each tab's rect must lie wholly inside the bar and be wider than its caption's text
            // advance, so no caption is cut or scrolled out of view.
            QVERIFY2(bar.contains(tabs->tabRect(i)), qPrintable(tabs->tabText(i)));
            const int needed = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i));
            QVERIFY2(tabs->tabRect(i).width() > needed, qPrintable(tabs->tabText(i)));
        }
        // The tab bar lies inside the window too.
        QVERIFY(window.rect().contains(QRect(tabs->mapTo(&window, QPoint()), tabs->size())));
    }

    void theWindowShowsOnlyTheChosenOperatorsRights()
    {
        OpenLibrary library;
        library.addOperator(QStringLiteral("clerk"), QStringLiteral("王芳"), QVariant());
        library.addOperator(QStringLiteral("guest"), QStringLiteral("来宾"), QVariant());
        // clerk gets 9 and 26 checked and 0 unchecked, guest gets no rows, and Admin has right 0
        // granted.
        library.setRights(QStringLiteral("clerk"), {9, 26}, {0});
        ScriptedPrompter prompter;
        TFrmRightSet window;
        window.show();
        window.SelectOperator(QStringLiteral("Admin"));
        QVERIFY(window.RightBox(0)->isChecked());
        // guest has no rows at all: nothing of Admin's rights shows through.
        window.SelectOperator(QStringLiteral("guest"));
        // RightBox gives null for a right without a box, so such rights are skipped.
        for (int right = 0; right < 35; ++right) {
            if (QCheckBox *box = window.RightBox(right))
                QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        }
        window.SelectOperator(QStringLiteral("clerk"));
        QVERIFY(window.RightBox(9)->isChecked());
        QVERIFY(window.RightBox(26)->isChecked());
        QVERIFY(!window.RightBox(0)->isChecked());
        // Rights 8 and 11 have no box in the window.
        QVERIFY(!window.RightBox(8));
        QVERIFY(!window.RightBox(11));

        // Btall checks every box and tool 4 saves. All 35 rows are written, every right with a box
        // is granted, 8 and 11 stay withheld, and no message appears.
        QTest::mouseClick(window.Btall(), Qt::LeftButton);
        QTest::mouseClick(window.ToolButton(4), Qt::LeftButton);
        QCOMPARE(RightRows(library.db(), QStringLiteral("clerk")), 35);
        QList<int> all;
        for (int right = 0; right < 35; ++right) {
            if (right != 8 && right != 11)
                all << right;
        }
        QCOMPARE(GrantedRights(library.db(), QStringLiteral("clerk")), all);
        QVERIFY(prompter.messages().isEmpty());
    }

    void changeOwnPassword_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("message"); // empty: changed
        // One hash of old1 serves every row with a hashed password.
        const QVariant hashed = crypto::hashPassword(QStringLiteral("old1"));
        QTest::newRow("changed") << hashed << "old1"
                                 << "new2"
                                 << "new2"
                                 << "";
        QTest::newRow("old password in another case") << hashed << "OLD1"
                                                      << "new2"
                                                      << "new2"
                                                      << "";
        QTest::newRow("wrong old password") << hashed << "old"
                                            << "new2"
                                            << "new2"
                                            << "旧密码输入错误，请重新输入!";
        QTest::newRow("new entries differ") << hashed << "old1"
                                            << "new2"
                                            << "new3"
                                            << "两次输入密码不一致，请重新输入!";
        QTest::newRow("differ only in case") << hashed << "old1"
                                             << "new2"
                                             << "NEW2"
                                             << "两次输入密码不一致，请重新输入!";
        // With no stored password, only an empty old entry passes.
        QTest::newRow("no password, empty old entry") << QVariant() << ""
                                                      << "new2"
                                                      << "new2"
                                                      << "";
        QTest::newRow("no password, something typed") << QVariant() << "x"
                                                      << "new2"
                                                      << "new2"
                                                      << "旧密码输入错误，请重新输入!";
        // A password stored as plain text still matches, and once changed the new one is stored as
        // a hash.
        QTest::newRow("plain text of an older file") << QVariant(QStringLiteral("old1")) << "old1"
                                                     << "new2"
                                                     << "new2"
                                                     << "";
        // Text with quotes is only a wrong password here.
        QTest::newRow("injection as old password") << hashed << "' or '1'='1"
                                                   << "new2"
                                                   << "new2"
                                                   << "旧密码输入错误，请重新输入!";
    }
    void changeOwnPassword()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, repeated);
        QFETCH(QString, message);
        OpenLibrary library;
        library.addOperator(QStringLiteral("clerk"), QStringLiteral("王芳"), stored);
        // The dialog works on the session's current operator, so clerk is made current.
        CurrentSession().setOperator({QStringLiteral("clerk"), {}, {}});
        ScriptedPrompter prompter;
        TFrmChangePassword dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("更改口令"));
        dialog.EditOld()->setText(oldPassword);
        dialog.EditNew()->setText(newPassword);
        dialog.EditNew1()->setText(repeated);
        QTest::mouseClick(dialog.BtSave(), Qt::LeftButton);

        QCOMPARE(prompter.lastText(), message);
        // The dialog closes only when the change goes through; after any message it stays open.
        QCOMPARE(dialog.isVisible(), !message.isEmpty());
        const bool changed = message.isEmpty();
        // The new password logs in exactly when the change was made.
        QCOMPARE(accounts::CheckPassword(library.db(), QStringLiteral("clerk"), newPassword), changed);
        if (changed)
            QVERIFY(crypto::isPasswordHash(library.storedPassword(QStringLiteral("clerk")).toString()));
    }
};

QTEST_MAIN(TestOperatorRights)
#include "test_operatorrights.moc"
