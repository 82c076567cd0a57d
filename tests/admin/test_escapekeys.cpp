/*
 * Presses Esc in three windows with the focus on one named control at a time and checks that each
 * window closes as cancelled. Each row builds its window over a freshly opened library, with a
 * business date and settings in the session, and moves the focus onto the control. If the control
 * is a writable line edit, text is typed first. Esc must then leave a Rejected result, an
 * unchanged company name and no message.
 */
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "admin/ParameterWindow.h"
#include "admin/UpDataWindow.h"
#include "frame/ColumnSettingsDialog.h"
#include "frame/LayoutStore.h"
#include "frame/LibrarySettings.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>

// Esc runs the cancel button of the windows that name one, wherever the
// focus is: in an edit, a check or spin box, on a tab, a button or a table.
class TestEscapeKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escapeRunsTheCancelButton_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        const struct {
            const char *window, *control;
        } cases[] = {
            {"FrmParameter", "CorpName"},
            {"FrmParameter", "DBChkFine"},
            {"FrmParameter", "EditDay"},
            {"FrmParameter", "PageControl1"},
            {"FrmParameter", "BtSave"},
            {"FrmUpData", "EdtPath"},
            {"FrmUpData", "BitBtn1"},
            {"FrmSetInterface", "DBGridEh1"},
            {"FrmSetInterface", "BitBtn1"},
        };
        for (const auto &c : cases)
            QTest::addRow("%s, %s", c.window, c.control) << c.window << c.control;
    }
    void escapeRunsTheCancelButton()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 3, 15));
        CurrentSession().setSettings(LoadLibrarySettings(library.db()));
        // Read before the window opens, so the last check shows that text typed into CorpName was
        // not saved by Esc.
        const QVariant nameBefore = library.db().scalar(QStringLiteral("SELECT CorpName FROM AcctInfo"));
        ScriptedPrompter prompter;
        std::unique_ptr<QDialog> dialog;
        // Any other name builds TFrmSetInterface on the layout code stored for FrmBookPubData.
        // That code is dereferenced, so it has to exist in the fresh library.
        if (window == u"FrmParameter")
            dialog = std::make_unique<TFrmParameter>();
        else if (window == u"FrmUpData")
            dialog = std::make_unique<TFrmUpData>();
        else
            dialog = std::make_unique<TFrmSetInterface>(
                *GridLayoutStore(library.db()).layoutCodeOf(QStringLiteral("FrmBookPubData")));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QWidget *target = dialog->findChild<QWidget *>(control);
        QVERIFY(target);
        // On a tab: the focus is on the tab bar of the pages.
        if (auto *pages = qobject_cast<QTabWidget *>(target))
            target = pages->tabBar();
        target->setFocus();
        // Read-only edits are left alone; typing into a writable one gives Esc unsaved input to
        // discard.
        if (auto *edit = qobject_cast<QLineEdit *>(target); edit && !edit->isReadOnly())
            QTest::keyClicks(edit, QStringLiteral("Branch 2"));
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT CorpName FROM AcctInfo")), nameBefore);
        // No question or warning may appear on the way out.
        QVERIFY(prompter.messages().isEmpty());
    }
};

QTEST_MAIN(TestEscapeKeys)
#include "test_escapekeys.moc"
