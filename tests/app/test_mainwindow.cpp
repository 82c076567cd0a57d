/*
 * Exercises the main window TFrmMain against a library database from OpenLibrary and a
 * ScriptedPrompter. The prompter answers dialogs with callbacks queued by onNextDialog, in order,
 * and records every message box. Tests cover the command table, how operator rights enable
 * actions, shortcuts and picture buttons, and start-up (login, date pick, reading or creating the
 * AcctInfo settings row, status panels). They also cover ShowMDIChild reuse and placement, closing
 * child windows, the overdue lists, menu painting, banner layout, the background gradient and the
 * help pages in the built program folder. Database tests set a business date on CurrentSession and
 * create the prompter before the window so its dialogs are intercepted.
 */
#include "FrameFixture.h"
#include "ScriptedPrompter.h"
#include "Screenshots.h"
#include "app/AboutBox.h"
#include "app/MainCommands.h"
#include "app/MainWindow.h"
#include "app/ShortCutBox.h"
#include "app/StatusLine.h"
#include "catalog/BookDataWindow.h"
#include "frame/HelpPages.h"
#include "zk/controls/GifButton.h"
#include "zk/controls/ZKXPMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QTextDocument>
#include <QTranslator>

// The fixed 200x100 size gives the placement check a known frame size to compute the expected
// position from.
class ChildA : public QWidget {
    Q_OBJECT
public:
    ChildA() { setFixedSize(200, 100); }
};
class ChildB : public QWidget {
    Q_OBJECT
};
// Derives from ChildA so a test can check that asking for ChildA finds an open ChildA2 instead of
// opening a second window.
class ChildA2 : public ChildA {
    Q_OBJECT
};

namespace {

// Returns the right numbers 0 through 34. Tests use it as the full grant and subtract withheld
// rights from it.
QSet<int> AllRights()
{
    QSet<int> all;
    for (int right = 0; right < 35; ++right)
        all << right;
    return all;
}

// Compares every command, its shortcut and its buttons with the rights that
// should be granted; commands without a right are always enabled.
void VerifyRights(const TFrmMain &main, const QSet<int> &granted)
{
    for (const MainCommand &command : MainCommands()) {
        // A negative right marks a command with no right, which is always enabled. Example: with
        // granted {0, 9, 16}, a command governed by 9 must be enabled and one governed by 3
        // disabled.
        const bool expected = command.right < 0 || granted.contains(command.right);
        QAction *action = main.action(command.name);
        // A missing action fails with the command's name here instead of crashing on the
        // dereference below.
        QVERIFY2(action, qPrintable(command.name));
        QVERIFY2(action->isEnabled() == expected, qPrintable(command.name));
        // Every picture button a command names must share its action's enabled state, so a button
        // cannot bypass a withheld right.
        for (const QString &name : command.buttons)
            QVERIFY2(main.button(name)->isEnabled() == expected, qPrintable(name));
    }
}

// Opens a child window of the main window as the operator does: a menu
// command by its name, or "overdue 0" / "overdue 1" for the overdue lists of
// the start-up.
QWidget *OpenChild(TFrmMain &main, const QString &opener)
{
    // For "overdue 1", section 1 after the space is "1", so the second opener from
    // OverdueListsAtLogin is called with the window and its result returned directly.
    if (opener.startsWith(u"overdue "_qs))
        return OverdueListsAtLogin().at(opener.section(u' ', 1).toInt())(main);
    // Triggering is synchronous. If the command opened a child, it is the active sub-window
    // afterwards; if no sub-window is active, null is returned.
    main.action(opener)->trigger();
    QMdiSubWindow *active = main.mdiArea()->activeSubWindow();
    return active ? active->widget() : nullptr;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void commandTableIsComplete()
    {
        TFrmMain main;
        QSet<QString> buttons;
        // Collecting names into a set counts a button once even when several commands list it.
        for (const MainCommand &command : MainCommands()) {
            for (const QString &name : command.buttons)
                buttons << name;
        }
        // Eight in the banner, the lock button among them, and eight in the centre.
        QCOMPARE(buttons.size(), 16);
        // The sixteen distinct names must match sixteen picture buttons actually built, so no
        // button lacks a command and no command names a button that does not exist.
        QCOMPARE(main.findChildren<tZKGifButton *>().size(), 16);
        QSet<int> governed;
        for (const MainCommand &command : MainCommands())
            governed << command.right;
        // -1 marks commands without a right, so it is removed before comparing with the real right
        // numbers.
        governed.remove(-1);
        // Every right from 0 to 34 except 8 and 11 must govern at least one command.
        QCOMPARE(governed, AllRights() - QSet<int>({8, 11}));
        // Spot checks that commands carry their keyboard shortcuts.
        QCOMPARE(main.action(QStringLiteral("NBookSet"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F2));
        QCOMPARE(main.action(QStringLiteral("NQryBorrow"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
        QCOMPARE(main.action(QStringLiteral("MenuItemContents"))->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void applyRights_data()
    {
        QTest::addColumn<QString>("operatorCode");
        QTest::addColumn<QList<int>>("grantedRows");
        QTest::addColumn<QList<int>>("withheldRows");
        QTest::addColumn<bool>("dropAdminRows");
        QTest::addColumn<QSet<int>>("granted");

        // The same 0 to 34 as AllRights, as a list so it can be passed to setRights as rows.
        QList<int> all;
        for (int right = 0; right < 35; ++right)
            all << right;
        // The rows cover the clerk with everything granted, a mix, no rows, and everything
        // withheld. They also cover Admin with its delivered rows, with its rows cleared, and with
        // one right withheld, which Admin then loses.
        QTest::newRow("all rows granted") << "clerk" << all << QList<int>{} << false << AllRights();
        QTest::newRow("some rows, some missing")
            << "clerk" << QList<int>{0, 9, 16} << QList<int>{3, 23} << false << QSet<int>{0, 9, 16};
        QTest::newRow("no rows at all") << "clerk" << QList<int>{} << QList<int>{} << false << QSet<int>{};
        QTest::newRow("all rows withheld") << "clerk" << QList<int>{} << all << false << QSet<int>{};
        QTest::newRow("Admin as delivered") << "Admin" << QList<int>{} << QList<int>{} << false << AllRights();
        QTest::newRow("Admin without rows") << "Admin" << QList<int>{} << QList<int>{} << true << AllRights();
        QTest::newRow("Admin with a right withheld")
            << "Admin" << QList<int>{} << QList<int>{12} << true << (AllRights() - QSet<int>{12});
    }
    void applyRights()
    {
        QFETCH(QString, operatorCode);
        QFETCH(QList<int>, grantedRows);
        QFETCH(QList<int>, withheldRows);
        QFETCH(bool, dropAdminRows);
        QFETCH(QSet<int>, granted);
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
        library.addOperator(QStringLiteral("clerk"), QStringLiteral("王芳"), QVariant());
        // Clears Admin's rows first so the row "Admin without rows" checks that Admin still gets
        // every right without any rows.
        if (dropAdminRows)
            library.setRights(QStringLiteral("Admin"), {}, {});
        // setRights is skipped when both lists are empty, so "no rows at all" leaves the clerk
        // with no rights rows rather than empty ones.
        if (!grantedRows.isEmpty() || !withheldRows.isEmpty())
            library.setRights(operatorCode, grantedRows, withheldRows);

        TFrmMain main;
        // Sets the operator directly, skipping the login; ApplyRights then reads the rights for
        // that code.
        CurrentSession().setOperator({operatorCode, {}, {}});
        main.ApplyRights();
        VerifyRights(main, granted);
    }

    void changeOfOperatorAppliesRightsFromScratch()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
        library.addOperator(QStringLiteral("clerk"), QStringLiteral("王芳"), QVariant());
        // The clerk gets right 9 granted and right 0 withheld.
        library.setRights(QStringLiteral("clerk"), {9}, {0});
        ScriptedPrompter prompter;
        TFrmMain main;

        // Answers the login dialog that ChangeOperator opens.
        prompter.onNextDialog(LoginAs(QStringLiteral("clerk"), QString()));
        main.ChangeOperator();
        QCOMPARE(OperatorCode(), QStringLiteral("clerk"));
        QCOMPARE(main.statusPanel(1)->text(), QStringLiteral("管理员：王芳"));
        VerifyRights(main, {9});

        // A cancelled login must keep the clerk and the clerk's rights, not reset them.
        prompter.onNextDialog(CancelLogin());
        main.ChangeOperator();
        QCOMPARE(OperatorCode(), QStringLiteral("clerk"));
        VerifyRights(main, {9});

        // Switching from the clerk to Admin must yield all rights. This shows ApplyRights starts
        // from scratch instead of adding to the clerk's set.
        prompter.onNextDialog(LoginAs(QStringLiteral("Admin"), QString()));
        main.ChangeOperator();
        QCOMPARE(main.statusPanel(1)->text(), QStringLiteral("管理员：系统管理员"));
        VerifyRights(main, AllRights());
        QVERIFY(prompter.messages().isEmpty());
    }

    // While the database cannot be reached (here closed) the change is
    // refused with the reason before any login opens, and the operator stays.
    void aChangeOfOperatorIsRefusedWhileTheDatabaseCannotBeReached()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
        library.addOperator(QStringLiteral("clerk"), QStringLiteral("王芳"), QVariant());
        ScriptedPrompter prompter;
        TFrmMain main;
        CurrentSession().setOperator({QStringLiteral("Admin"), {}, {}});
        // Closing the shared connection makes the database unreachable. The guard reopens it when
        // the test ends, even on a failed check, so later tests in the process get a working
        // connection.
        CurrentSession().connection().close();
        auto reopen = qScopeGuard([] { CurrentSession().connection().reopen(); });
        // The queued login must go unused: the operator stays Admin and exactly one message, with
        // a non-empty text, gives the reason.
        prompter.onNextDialog(LoginAs(QStringLiteral("clerk"), QString()));
        main.ChangeOperator();
        QCOMPARE(OperatorCode(), QStringLiteral("Admin"));
        QCOMPARE(prompter.messages().size(), 1);
        QVERIFY(!prompter.lastText().isEmpty());
    }

    void shortcutsAndButtonsFollowTheRights()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
        library.addOperator(QStringLiteral("clerk"), QStringLiteral("王芳"), QVariant());
        ScriptedPrompter prompter;
        TFrmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        CurrentSession().setOperator({QStringLiteral("clerk"), {}, {}});
        main.ApplyRights();

        // Without rights, the disabled shortcuts and button must do nothing, not even show a
        // refusal message.
        QTest::keyClick(&main, Qt::Key_F2, Qt::ControlModifier);
        QTest::keyClick(&main, Qt::Key_F7, Qt::ControlModifier);
        QTest::mouseClick(main.button(QStringLiteral("GbtBookSet")), Qt::LeftButton);
        QVERIFY(prompter.messages().isEmpty());

        // Grants only right 0; ApplyRights is called again so the window picks up the change.
        library.setRights(QStringLiteral("clerk"), {0}, {});
        main.ApplyRights();
        // With the right the shortcut opens the catalogue, and its second
        // button goes to the same window.
        QTest::keyClick(&main, Qt::Key_F2, Qt::ControlModifier);
        QVERIFY(main.mdiArea()->activeSubWindow());
        QVERIFY(qobject_cast<TFrmBookData *>(main.mdiArea()->activeSubWindow()->widget()));
        // The second catalogue button must bring the open window forward, so there is still only
        // one sub-window.
        QTest::mouseClick(main.button(QStringLiteral("GbtBookSet1")), Qt::LeftButton);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        // Ctrl+F7's right is still missing, so it stays silent.
        QTest::keyClick(&main, Qt::Key_F7, Qt::ControlModifier);
        QVERIFY(prompter.messages().isEmpty());
    }

    void startUpOnAnEmptySettingsTable()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
        // Precondition: the settings table starts empty.
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM AcctInfo")).toInt(), 0);
        ScriptedPrompter prompter;
        // Two runs: the first creates the settings row and the second must read it back without
        // adding another, hence a count of 1 below.
        for (int run = 0; run < 2; ++run) {
            // The login is typed as "admin" yet ends up as the operator "Admin".
            prompter.onNextDialog(LoginAs(QStringLiteral("admin"), QString()));
            prompter.onNextDialog(PickDate(QDate(2024, 1, 7)));
            TFrmMain main;
            // Stale settings with newBookDays 0 are installed before InitForm. NewBookDays reading
            // 30 afterwards proves InitForm replaced them from the table.
            LibrarySettings stale;
            stale.newBookDays = 0;
            CurrentSession().setSettings(stale);
            QVERIFY(main.InitForm());
            QCOMPARE(OperatorCode(), QStringLiteral("Admin"));
            QCOMPARE(OperatorName(), QStringLiteral("系统管理员"));
            QCOMPARE(BusinessDate(), QDate(2024, 1, 7));
            QCOMPARE(main.windowTitle(), QStringLiteral("晨曦图书馆管理系统2015超强版"));
            QCOMPARE(LibraryName(), QStringLiteral("晨曦图书馆管理系统2015超强版"));
            QVERIFY(!FineEnabled());
            QVERIFY(OverdueWarning());
            QVERIFY(ReborrowWarning());
            QCOMPARE(BookFinePerDay(), 0);
            QCOMPARE(MagzFinePerDay(), 0);
            QCOMPARE(NewBookDays(), 30);
            QCOMPARE(main.statusPanel(0)->text(), ProductTitle());
            QCOMPARE(main.statusPanel(1)->text(), QStringLiteral("管理员：系统管理员"));
            QCOMPARE(main.statusPanel(2)->text(), QStringLiteral("今天是 2024年1月7日  星期日"));
        }
        // One query reads the row count and each column's minimum. With a single row the minimums
        // are simply that row's values.
        QSqlQuery row = library.db().query(
            QStringLiteral("SELECT COUNT(*), MIN(IfFine), MIN(IfExcced), MIN(Ifrepeat), MIN(PerFine), MIN(PerFine1), "
                           "MIN(InDay) FROM AcctInfo"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toInt(), 1);
        QCOMPARE(row.value(1).toInt(), 0);
        QCOMPARE(row.value(2).toInt(), 1);
        QCOMPARE(row.value(3).toInt(), 1);
        QCOMPARE(row.value(4).toDouble(), 0.0);
        QCOMPARE(row.value(5).toDouble(), 0.0);
        QCOMPARE(row.value(6).toInt(), 30);
        QVERIFY(prompter.messages().isEmpty());
    }

    void startUpReadsTheSettingsRow_data()
    {
        QTest::addColumn<QVariant>("inDay");
        QTest::addColumn<int>("newBookDays");
        QTest::newRow("days set") << QVariant(45) << 45;
        // A null InDay, as in a row without the column filled, must fall back to 30 days.
        QTest::newRow("days missing in an older row") << QVariant() << 30;
    }
    void startUpReadsTheSettingsRow()
    {
        QFETCH(QVariant, inDay);
        QFETCH(int, newBookDays);
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
        // PerFine is stored as the text "0.15" and PerFine1 as the number 0.2. They are read back
        // scaled by 10000 (0.15 × 10000 = 1500, 0.2 × 10000 = 2000), so the text form must also be
        // parsed.
        library.db().exec(
            QStringLiteral("INSERT INTO AcctInfo (CorpName, IfFine, IfExcced, Ifrepeat, PerFine, PerFine1, "
                           "InDay) VALUES (?, 1, 0, 0, ?, ?, ?)"),
            {QStringLiteral("城东小学图书室"), QStringLiteral("0.15"), 0.2, inDay});
        ScriptedPrompter prompter;
        prompter.onNextDialog(LoginAs(QStringLiteral("Admin"), QString()));
        prompter.onNextDialog(PickDate(QDate(2024, 12, 30)));
        TFrmMain main;
        QVERIFY(main.InitForm());
        QCOMPARE(main.windowTitle(), QStringLiteral("城东小学图书室"));
        QVERIFY(FineEnabled());
        QVERIFY(!OverdueWarning());
        QVERIFY(!ReborrowWarning());
        QCOMPARE(BookFinePerDay(), 1500);
        QCOMPARE(MagzFinePerDay(), 2000);
        QCOMPARE(NewBookDays(), newBookDays);
        QCOMPARE(main.statusPanel(2)->text(), QStringLiteral("今天是 2024年12月30日  星期一"));
        // Reading an existing row must not insert another.
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM AcctInfo")).toInt(), 1);
    }

    void cancelledLoginStopsTheStartUp()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
        ScriptedPrompter prompter;
        prompter.onNextDialog(CancelLogin());
        TFrmMain main;
        // InitForm returns false on a cancelled login and leaves the business date, operator,
        // settings table and status panel untouched.
        QVERIFY(!main.InitForm());
        QCOMPARE(BusinessDate(), QDate(2024, 1, 7));
        QVERIFY(OperatorCode().isEmpty());
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM AcctInfo")).toInt(), 0);
        QVERIFY(main.statusPanel(1)->text().isEmpty());
    }

    void statusLine_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("line");
        // The cases mix one- and two-digit months and days. Numbers are not zero-padded, and two
        // spaces precede the weekday.
        QTest::newRow("Sunday, one-digit month and day") << QDate(2024, 1, 7) << "今天是 2024年1月7日  星期日";
        QTest::newRow("Monday, two digits") << QDate(2024, 12, 30) << "今天是 2024年12月30日  星期一";
        QTest::newRow("Saturday, leap day") << QDate(2020, 2, 29) << "今天是 2020年2月29日  星期六";
        QTest::newRow("Wednesday") << QDate(2015, 10, 21) << "今天是 2015年10月21日  星期三";
    }
    void statusLine()
    {
        QFETCH(QDate, date);
        QFETCH(QString, line);
        QCOMPARE(StatusDateLine(date), line);
    }

    void showMdiChildBringsAnExistingChildForward()
    {
        TFrmMain main;
        main.resize(1000, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto *a = main.ShowMDIChild<ChildA>();
        // Read after the first child is shown, i.e. the viewport size the placement was computed
        // from.
        const QSize client = main.mdiArea()->viewport()->size();
        const QMdiSubWindow *windowA = main.mdiArea()->activeSubWindow();
        QCOMPARE(windowA->widget(), a);
        // Centred across and a quarter of the way down the free height. For example, a 980x600
        // client and a 210x130 frame give x = (980-210)/2 = 385 and y = (600-130)/4 = 117.
        QCOMPARE(
            windowA->pos(), QPoint((client.width() - windowA->width()) / 2, (client.height() - windowA->height()) / 4));

        auto *b = main.ShowMDIChild<ChildB>();
        QCOMPARE(main.mdiArea()->activeSubWindow()->widget(), b);
        // Asking for ChildA again returns the existing widget and activates it. The frame count
        // stays at two.
        QCOMPARE(main.ShowMDIChild<ChildA>(), a);
        QCOMPARE(main.mdiArea()->activeSubWindow()->widget(), a);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 2);
        // Any wait cursor ShowMDIChild sets must be restored before it returns.
        QVERIFY(!QApplication::overrideCursor());
    }

    void menusAreDrawnByTheMenuPainter()
    {
        TFrmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto *painter = main.findChild<TZKXPMenu *>();
        QVERIFY(painter);
        QVERIFY(painter->Active());
        QVERIFY(painter->UseSystemColors());
        // The menu painter must handle the menu bar and every QMenu under it.
        QVERIFY(painter->isTakenOver(main.menuBar()));
        const QList<QMenu *> menus = main.menuBar()->findChildren<QMenu *>();
        QVERIFY(!menus.isEmpty());
        for (QMenu *menu : menus)
            QVERIFY2(painter->isTakenOver(menu), qPrintable(menu->title()));
        QMenu *first = main.menuBar()->actions().first()->menu();
        first->resize(first->sizeHint());
        // Screenshots are saved for inspection; SaveScreenshot reports failure by returning false.
        QVERIFY(SaveScreenshot(*first, u"mainwindow-menu"_qs));
        main.menuBar()->setActiveAction(main.menuBar()->actions().at(1));
        QVERIFY(SaveScreenshot(*main.menuBar(), u"mainwindow-menubar"_qs));
        main.menuBar()->setActiveAction(nullptr);
        // Child windows keep their own look.
        auto *child = main.ShowMDIChild<ChildA>();
        auto *edit = new QLineEdit(child);
        edit->show();
        // A control inside an MDI child is not taken over, and no widget anywhere in the window
        // may be subclassed by the painter.
        QVERIFY(!painter->isTakenOver(edit));
        for (QWidget *widget : main.findChildren<QWidget *>()) {
            QVERIFY2(!painter->subclassOf(widget), qPrintable(widget->objectName()));
        }
    }

    // Every kind of child window closes from its own button and with Esc;
    // its frame goes with it, and the command opens a fresh, working window.
    void childClosedFromInsideTakesItsFrame_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("escapeIn");
        // Each kind gives its opener (a command name or "overdue N"), the expected objectName, the
        // name of its close button, and the control that receives Esc. An empty escapeIn means Esc
        // goes to the window itself.
        const struct {
            const char *opener, *form, *button, *escapeIn;
        } kinds[] = {
            {"NBookSet", "FrmBookData", "BtExit", "DBGrid1"},
            {"NReaderSet", "FrmReaderData", "BtExit", "DBGrid1"},
            {"NBookWordSet", "FrmFirstData", "SBtExit", ""},
            {"NReaderWordSet", "FrmReaderFirstData", "SBtExit", ""},
            {"NBorrow", "FrmBorrowBill", "BtExit", "EditRCode"},
            {"NBorrowMagz", "FrmBorrowBill1", "BtExit", "DBGrid1"},
            {"overdue 0", "FrmBookExceedList", "BtClose", "DBGrid1"},
            {"overdue 1", "FrmMagzExceedList", "BtClose", "DBGrid1"},
        };
        // Each kind yields two rows: one closes with its button, the other with Esc.
        for (const auto &kind : kinds) {
            QTest::addRow("%s, own button", kind.form) << kind.opener << kind.form << kind.button << QString();
            QTest::addRow("%s, Esc", kind.form) << kind.opener << kind.form << QString() << kind.escapeIn;
        }
    }
    void childClosedFromInsideTakesItsFrame()
    {
        QFETCH(QString, opener);
        QFETCH(QString, form);
        QFETCH(QString, button);
        QFETCH(QString, escapeIn);
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
        ScriptedPrompter prompter;
        TFrmMain main;
        main.resize(1024, 768);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));

        // QPointer becomes null when its widget is deleted, so the checks below can tell the child
        // and its frame were destroyed, not just hidden.
        QPointer<QWidget> child = OpenChild(main, opener);
        QVERIFY(child);
        QCOMPARE(child->objectName(), form);
        // value(0) yields null instead of asserting when no frame exists, so the QVERIFY reports
        // it.
        QPointer<QMdiSubWindow> frame = main.mdiArea()->subWindowList().value(0);
        QVERIFY(frame);
        if (!button.isEmpty()) {
            auto *close = child->findChild<QAbstractButton *>(button);
            QVERIFY(close);
            QTest::mouseClick(close, Qt::LeftButton);
        } else if (escapeIn.isEmpty()) {
            // A window that routes no control: Esc on the window itself.
            child->setFocus();
            QTest::keyClick(child, Qt::Key_Escape);
        } else {
            auto *control = child->findChild<QWidget *>(escapeIn);
            QVERIFY(control);
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Escape);
        }
        // QTRY_ polls because the deletion may be deferred until the event loop runs.
        QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());
        QTRY_VERIFY(!frame);
        QVERIFY(!child);
        QVERIFY(prompter.messages().isEmpty());

        // The command opens a new window in a new frame.
        QWidget *again = OpenChild(main, opener);
        QVERIFY(again);
        QCOMPARE(again->objectName(), form);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QMdiSubWindow *window = main.mdiArea()->subWindowList().first();
        QCOMPARE(window->widget(), again);
        QVERIFY(window->isVisible());
        QVERIFY(again->isVisible());
        QCOMPARE(main.mdiArea()->activeSubWindow(), window);
        QVERIFY(!QApplication::overrideCursor());
    }

    // Minimising a child hides it inside its frame: that is no close.
    void minimisedChildKeepsItsFrame()
    {
        TFrmMain main;
        main.resize(1000, 700);
        main.show();
        auto *a = main.ShowMDIChild<ChildA>();
        QMdiSubWindow *frame = main.mdiArea()->subWindowList().first();
        // qWait(0) lets the minimise be processed before counting frames.
        frame->showMinimized();
        QTest::qWait(0);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        // The minimised child is found again and made visible instead of a new one being built.
        QCOMPARE(main.ShowMDIChild<ChildA>(), a);
        QVERIFY(a->isVisible());
    }

    // Every caption of every main menu is drawn wholly inside its item: the
    // item is drawn as the menu draws it, once with its caption and once
    // without, on a canvas wider than the item; the caption's last pixel
    // must lie inside the item.
    void menuCaptionsFitTheirItems()
    {
        TFrmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        int checked = 0;
        for (QMenu *menu : main.menuBar()->findChildren<QMenu *>()) {
            menu->ensurePolished();
            menu->resize(menu->sizeHint());
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                // The option copies what the menu gives its style for this item, so the test
                // drawing matches the real one.
                const QRect item = menu->actionGeometry(action);
                QStyleOptionMenuItem option;
                option.initFrom(menu);
                option.state = QStyle::State_Enabled;
                option.rect = item;
                option.menuItemType = action->menu() ? QStyleOptionMenuItem::SubMenu : QStyleOptionMenuItem::Normal;
                option.font = menu->font();
                const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
                auto draw = [&](const QString &caption) {
                    // The canvas reaches 200 pixels past the item's right edge, so caption pixels
                    // drawn beyond the item are captured instead of clipped.
                    QImage canvas(item.right() + 200, item.bottom() + 1, QImage::Format_RGB32);
                    canvas.fill(Qt::white);
                    QPainter painter(&canvas);
                    // The shortcut follows a tab, as in a menu item's text. Both drawings then
                    // keep the shortcut and differ only in the caption.
                    option.text = shortcut.isEmpty() ? caption : caption + u'\t' + shortcut;
                    menu->style()->drawControl(QStyle::CE_MenuItem, &option, &painter, menu);
                    return canvas;
                };
                const QImage with = draw(action->text());
                const QImage without = draw(QString());
                int last = -1;
                // last ends as the rightmost column where the two drawings differ within the
                // item's rows; -1 means the caption drew nothing.
                for (int x = 0; x < with.width(); ++x) {
                    for (int y = item.top(); y <= item.bottom(); ++y) {
                        if (with.pixel(x, y) != without.pixel(x, y))
                            last = x;
                    }
                }
                QVERIFY2(last >= 0, qPrintable(action->text()));
                QVERIFY2(last <= item.right(),
                    qPrintable(
                        u"%1: caption ends at %2, item at %3"_qs.arg(action->text()).arg(last).arg(item.right())));
                ++checked;
            }
        }
        // Requiring more than fifty items guards against the loop silently skipping the menus.
        QVERIFY(checked > 50);
    }

    // The product title in the banner and the picture buttons never overlap,
    // at the smallest screen the program is used on and wider.
    void bannerTitleStaysClearOfTheButtons_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void bannerTitleStaysClearOfTheButtons()
    {
        QFETCH(QSize, size);
        TFrmMain main;
        main.resize(size);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // bannerTitle gives the rect reserved for the title, the rect actually drawn and the font.
        // The drawn text must stay inside its rect and end left of the first button.
        const BannerTitle title = main.bannerTitle();
        QVERIFY(title.rect.contains(title.drawn));
        const QWidget *first = main.button(QStringLiteral("GbtBookSet"));
        QVERIFY2(title.drawn.right() < first->geometry().left(),
            qPrintable(u"title ends at %1, buttons start at %2"_qs.arg(title.drawn.right()).arg(first->x())));
        // A minimum pixel size keeps the title from being shrunk to an unreadable size to avoid
        // the overlap.
        QVERIFY(title.font.pixelSize() >= 16);
        QVERIFY(SaveScreenshot(main, u"mainwindow-banner-"_qs + QString::number(size.width())));
    }

    // The client area's background is one gradient: a part repainted on its
    // own (after a child closed or moved) matches the whole painted at once.
    void backgroundIsOneGradient()
    {
        TFrmMain main;
        main.resize(1024, 768);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QWidget *viewport = main.mdiArea()->viewport();
        QImage whole(viewport->size(), QImage::Format_RGB32);
        viewport->render(&whole);
        // A 40-pixel band across the middle is rendered on its own onto black. If the gradient
        // were stretched over just the repainted region, its colour at the sample point would
        // differ from the whole render.
        const QRect part(0, viewport->height() / 2, viewport->width(), 40);
        QImage piece(viewport->size(), QImage::Format_RGB32);
        piece.fill(Qt::black);
        viewport->render(&piece, part.topLeft(), QRegion(part));
        const QPoint at(2, part.center().y());
        QCOMPARE(piece.pixelColor(at), whole.pixelColor(at));
        // The top and bottom colours differ, so the background is a gradient at all.
        QVERIFY(whole.pixelColor(2, 2) != whole.pixelColor(2, viewport->height() - 3));
    }

    void showMdiChildFindsDerivedClassesAndLeavesNothingWhenRefused()
    {
        TFrmMain main;
        main.show();
        auto *derived = main.ShowMDIChild<ChildA2>();
        QCOMPARE(main.ShowMDIChild<ChildA>(), derived);
        // A factory that returns null stands for a refused child. ShowMDIChild must then return
        // null and add no frame, leaving only the ChildA2 frame.
        QCOMPARE(main.ShowMDIChild(ChildB::staticMetaObject, [] { return nullptr; }), nullptr);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QVERIFY(!QApplication::overrideCursor());
    }

    void commandsOfThisWindowOpenTheirBoxes()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
        LibrarySettings settings;
        settings.libraryName = QStringLiteral("城东小学图书室");
        CurrentSession().setSettings(settings);
        ScriptedPrompter prompter;
        TFrmMain main;
        QString shortcutTitle, aboutName;
        // Dialogs are answered in the order they open: first the shortcut box, shown so its title
        // is set, then the about box. Returning 0 ends each one.
        prompter.onNextDialog([&](QDialog &dialog) {
            dialog.show();
            shortcutTitle = dynamic_cast<TFrmShortCut &>(dialog).windowTitle();
            return 0;
        });
        prompter.onNextDialog([&](QDialog &dialog) {
            aboutName = dynamic_cast<Taboutform &>(dialog).LbName()->text();
            return 0;
        });
        // The triggers must come in the same order as the callbacks queued above.
        main.action(QStringLiteral("NChkMenu"))->trigger();
        main.action(QStringLiteral("MenuItemAbout"))->trigger();
        QCOMPARE(shortcutTitle, QStringLiteral("快捷键提示"));
        // The about box shows the library name from the settings set above.
        QCOMPARE(aboutName, LibraryName());

        QString rightsWindow;
        prompter.onNextDialog([&](QDialog &dialog) {
            rightsWindow = dialog.objectName();
            return 0;
        });
        main.action(QStringLiteral("NOperatorRight"))->trigger();
        QCOMPARE(rightsWindow, QStringLiteral("FrmRightSet"));
        QVERIFY(prompter.messages().isEmpty());
    }

    void helpPagesAreDeliveredWithTheProgram()
    {
        ProgramFixture program(false);
        for (const char16_t *page : {kHelpContentsPage, kHelpSupportPage, kHelpQuestionsPage}) {
            const QString name = QString::fromUtf16(page);
            // HelpPageUrl maps a page name to a local file under help/ in the program folder. The
            // page must also really exist in the built folder.
            QCOMPARE(HelpPageUrl(name), QUrl::fromLocalFile(program.file(QStringLiteral("help/") + name)));
            QVERIFY2(QFile::exists(ProgramFixture::builtProgramFolder() + QStringLiteral("/help/") + name),
                qPrintable(name));
        }
        // A topic named with the .htm ending resolves to the .html page.
        QCOMPARE(HelpTopicPage(QStringLiteral("lbxz.htm")), QStringLiteral("lbxz.html"));
    }

    // Every help topic a window names has its page in the program folder,
    // the contents link every page, and every link of every page leads to a
    // page that is there.
    void everyHelpTopicHasItsPage()
    {
        const QDir help(ProgramFixture::builtProgramFolder() + QStringLiteral("/help"));
        // Captures the topic string from HelpTopic = QStringLiteral("…") or
        // OpenHelpTopic(QStringLiteral("…")). A topic written any other way is not found.
        const QRegularExpression named(
            QStringLiteral("(?:HelpTopic\\s*=\\s*|OpenHelpTopic\\()QStringLiteral\\(\"([^\"]+)\"\\)"));
        QSet<QString> pages;
        for (const char *area : {"app", "frame", "admin", "catalog", "circulation", "lookup"}) {
            // SOURCE_ROOT is fixed at compile time. Only the top level of these six source folders
            // is scanned, since the iterator is given no subdirectory flag.
            QDirIterator sources(QStringLiteral(SOURCE_ROOT "/") + QLatin1String(area), {QStringLiteral("*.cpp")});
            while (sources.hasNext()) {
                QFile source(sources.next());
                QVERIFY(source.open(QIODevice::ReadOnly));
                const QString text = QString::fromUtf8(source.readAll());
                for (const QRegularExpressionMatch &match : named.globalMatch(text))
                    pages << HelpTopicPage(match.captured(1));
            }
        }
        // The set must match exactly, so a topic added to the code without being listed here
        // fails.
        QCOMPARE(pages, (QSet<QString>{"lbxz.html", "tszl.html", "040301.html"}));
        // A window without a topic opens the contents.
        QCOMPARE(HelpTopicPage(QString()), QString::fromUtf16(kHelpContentsPage));

        // Captures the href without its fragment: href="tszl.html#a" yields tszl.html.
        const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)(#[^\"]*)?\""));
        QSet<QString> linkedFromContents;
        for (const QString &page : help.entryList({QStringLiteral("*.html")})) {
            QFile file(help.filePath(page));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &match : link.globalMatch(text)) {
                const QString target = match.captured(1);
                // External links are skipped; only local targets are checked for existence.
                if (target.startsWith(u"http"_qs))
                    continue;
                QVERIFY2(help.exists(target), qPrintable(page + u" -> "_qs + target));
                if (page == QString::fromUtf16(kHelpContentsPage))
                    linkedFromContents << target;
            }
        }
        // Every topic page named in the code must be reachable from the contents page.
        for (const QString &page : pages)
            QVERIFY2(linkedFromContents.contains(page), qPrintable(page));
    }

    // A button is named as it shows, its key letter without the "&" that
    // marks it in the caption: "新增(A)".
    void helpPagesNameButtonsAsTheyShow()
    {
        const QDir help(ProgramFixture::builtProgramFolder() + QStringLiteral("/help"));
        const QStringList pages = help.entryList({QStringLiteral("*.html")});
        QVERIFY(!pages.isEmpty());
        for (const QString &page : pages) {
            QFile file(help.filePath(page));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTextDocument shown;
            // Rendering the HTML to plain text turns entities such as &amp; into "&", so any
            // ampersand a reader would see is caught.
            shown.setHtml(QString::fromUtf8(file.readAll()));
            const QString text = shown.toPlainText();
            // The failure message shows twenty characters around the first "&".
            QVERIFY2(!text.contains(u'&'), qPrintable(page + u": "_qs + text.mid(text.indexOf(u'&') - 10, 20)));
        }
    }

    // The fine windows and the reservation lists open modally, each with
    // its kind.
    void fineAndReservationCommandsOpenTheirKindsWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("form");
        QTest::newRow("book fines") << "NFine" << "FrmReaderFine";
        QTest::newRow("magazine fines") << "NFineMagz" << "FrmReaderFine1";
        QTest::newRow("book reservations") << "NDest" << "FrmBookDest";
        QTest::newRow("magazine reservations") << "NDest1" << "FrmMagzDest";
    }
    void fineAndReservationCommandsOpenTheirKindsWindow()
    {
        QFETCH(QString, command);
        QFETCH(QString, form);
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
        ScriptedPrompter prompter;
        TFrmMain main;
        QString opened;
        // The fine and reservation windows open as dialogs through the prompter. The queued
        // callback records the objectName that identifies which kind opened.
        prompter.onNextDialog([&](QDialog &dialog) {
            opened = dialog.objectName();
            return 0;
        });
        main.action(command)->trigger();
        QCOMPARE(opened, form);
        QVERIFY(prompter.messages().isEmpty());
    }

    // With the overdue warning on, both overdue lists open at login, the
    // magazine list above the book list.
    void overdueListsOpenAtLoginWhenWarned_data()
    {
        QTest::addColumn<int>("warning");
        QTest::addColumn<QStringList>("forms");
        QTest::newRow("warning on") << 1 << QStringList{"FrmBookExceedList", "FrmMagzExceedList"};
        QTest::newRow("warning off") << 0 << QStringList{};
    }
    void overdueListsOpenAtLoginWhenWarned()
    {
        QFETCH(int, warning);
        QFETCH(QStringList, forms);
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
        // The IfExcced value is the overdue warning, taken from the data row.
        library.db().exec(
            QStringLiteral("INSERT INTO AcctInfo (CorpName, IfFine, IfExcced, Ifrepeat) VALUES ('图书室', 0, ?, 1)"),
            {warning});
        ScriptedPrompter prompter;
        prompter.onNextDialog(LoginAs(QStringLiteral("Admin"), QString()));
        prompter.onNextDialog(PickDate(QDate(2024, 1, 7)));
        TFrmMain main;
        // The program's start-up order: the window shows, then logs in.
        QVERIFY(main.Open());
        QStringList opened;
        const QRect client = main.mdiArea()->viewport()->rect();
        // Creation order puts the book list first and the magazine list second. The last one
        // created must also be the active one, so it is on top.
        for (QMdiSubWindow *window : main.mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            opened << window->widget()->objectName();
            // Wholly in sight, at the size the list was made with.
            QVERIFY2(client.contains(window->geometry()), qPrintable(window->widget()->objectName()));
            QCOMPARE(window->widget()->size(), QSize(560, 360));
        }
        QCOMPARE(opened, forms);
        if (!forms.isEmpty())
            QCOMPARE(main.mdiArea()->activeSubWindow()->widget()->objectName(), forms.last());
    }

    // The window system may maximise the main window only after the login
    // placed the overdue lists (a slow or scripted login): the lists are
    // centred again once the client area has its size, but not a list the
    // librarian has already moved.
    void overdueListsAreCentredWhenTheWindowIsMaximisedLate_data()
    {
        QTest::addColumn<bool>("moveTheBookList");
        QTest::newRow("neither list moved") << false;
        QTest::newRow("the book list moved first") << true;
    }
    void overdueListsAreCentredWhenTheWindowIsMaximisedLate()
    {
        QFETCH(bool, moveTheBookList);
        OpenLibrary library;
        library.db().exec(
            QStringLiteral("INSERT INTO AcctInfo (CorpName, IfFine, IfExcced, Ifrepeat) VALUES ('图书室', 0, 1, 1)"));
        ScriptedPrompter prompter;
        TFrmMain main;
        const auto login = LoginAs(QStringLiteral("Admin"), QString());
        // Before answering the login, the callback un-maximises and shrinks the window, so the
        // lists are placed in a small client area as if maximising arrived late.
        prompter.onNextDialog([&](QDialog &dialog) {
            // The window system has not answered the maximising yet.
            main.setWindowState(Qt::WindowNoState);
            main.resize(600, 540);
            QApplication::processEvents();
            return login(dialog);
        });
        prompter.onNextDialog(PickDate(QDate(2024, 1, 7)));
        QVERIFY(main.Open());
        QWidget *viewport = main.mdiArea()->viewport();
        const QSize placedIn = viewport->size();
        const QList<QMdiSubWindow *> lists = main.mdiArea()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(lists.size(), 2);
        // Centred to the pixel that an odd size leaves over.
        auto centred = [viewport](const QMdiSubWindow *list) {
            // A two-pixel allowance covers the rounding when a size is odd.
            return (list->geometry().center() - viewport->rect().center()).manhattanLength() <= 2;
        };
        for (QMdiSubWindow *list : lists)
            QVERIFY(centred(list));
        const QPoint movedTo(4, 6);
        if (moveTheBookList) {
            // Dragged by its title bar to the top-left corner.
            QMdiSubWindow *book = lists.first();
            // The grip point is in the middle of the title bar, where a press starts a drag.
            const QPoint grip(book->width() / 2, book->style()->pixelMetric(QStyle::PM_TitleBarHeight) / 2);
            auto send = [book](QEvent::Type type, const QPoint &at, Qt::MouseButtons held) {
                QMouseEvent event(type, at, book->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
                QApplication::sendEvent(book, &event);
            };
            send(QEvent::MouseMove, grip, Qt::NoButton); // the pointer comes over the title bar
            send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
            // Moving the pointer by movedTo − pos puts the frame's top-left at movedTo; from pos
            // (20, 30) the pointer moves by (−16, −24).
            send(QEvent::MouseMove, grip + movedTo - book->pos(), Qt::LeftButton);
            send(QEvent::MouseButtonRelease, grip, Qt::NoButton);
            QCOMPARE(book->pos(), movedTo);
        }

        main.showMaximized();
        // Waits until the window system has really enlarged the viewport in both directions before
        // checking the new placement.
        QTRY_VERIFY(viewport->width() > placedIn.width() && viewport->height() > placedIn.height());
        for (QMdiSubWindow *list : lists) {
            QVERIFY2(viewport->rect().contains(list->geometry()), qPrintable(list->widget()->objectName()));
            // A list the librarian moved keeps its position; the others are centred in the larger
            // area.
            if (moveTheBookList && list == lists.first())
                QCOMPARE(list->pos(), movedTo);
            else
                QVERIFY2(centred(list), qPrintable(list->widget()->objectName()));
        }
    }

    // Pictures of the working day's first morning under a real X server with
    // a window manager (QT_QPA_PLATFORM=xcb and BOOK_SCREENSHOT_DIR set), to
    // be looked at: the start-up with both overdue lists, after a list and
    // the desk were opened and closed, two menus, the rights window and a
    // confirmation box, each grabbed from the screen with its frame.
    void workingDayOnTheScreen()
    {
        const QString folder = qEnvironmentVariable("BOOK_SCREENSHOT_DIR");
        // The pictures need a real X server and a folder to write to; otherwise the test is
        // skipped.
        if (folder.isEmpty() || QGuiApplication::platformName() != u"xcb"_qs)
            QSKIP("needs an X server and BOOK_SCREENSHOT_DIR");
        const QString prefix = QString::number(QGuiApplication::primaryScreen()->size().width());
        auto shoot = [&](const QString &name) {
            // The pause lets the window manager draw before the whole screen (window 0) is
            // grabbed.
            QTest::qWait(400);
            QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(folder).filePath(prefix + u'-' + name + u".png"_qs)));
        };
        // The program's language, as its application object installs it.
        QTranslator platformTexts;
        // Loads Qt's own Chinese texts when the file exists, so the boxes in the pictures look as
        // in the program.
        if (platformTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&platformTexts);
        OpenLibrary library;
        library.db().exec(QStringLiteral(
            "INSERT INTO AcctInfo (CorpName, IfFine, IfExcced, Ifrepeat) VALUES ('城东小学图书室', 0, 1, 1)"));
        library.db().exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES ('R1', '李四')"));
        // An unreturned loan whose return date lies before the business date gives the overdue
        // list a row to show.
        library.db().exec(QStringLiteral("INSERT INTO Borrowinfo (Code, Rcode, State, BorrowDate, ReturnDate) VALUES "
                                         "('B1', 'R1', '未还', ?, ?)"),
            {QDate(2023, 12, 1), QDate(2023, 12, 31)});
        ScriptedPrompter prompter;
        prompter.onNextDialog(LoginAs(QStringLiteral("Admin"), QString()));
        prompter.onNextDialog(PickDate(QDate(2024, 1, 7)));
        TFrmMain main;
        QVERIFY(main.Open());
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        shoot(u"1-start-up"_qs);

        // The lists from start-up are closed before the catalogue and the desk are opened for the
        // next pictures.
        for (QMdiSubWindow *window : main.mdiArea()->subWindowList())
            window->widget()->close();
        main.action(QStringLiteral("NBookSet"))->trigger();
        QTest::qWait(300);
        main.mdiArea()->activeSubWindow()->widget()->findChild<QAbstractButton *>(QStringLiteral("BtExit"))->click();
        main.action(QStringLiteral("NBorrow"))->trigger();
        QTest::qWait(300);
        shoot(u"2-desk"_qs);
        main.mdiArea()->activeSubWindow()->widget()->findChild<QAbstractButton *>(QStringLiteral("BtExit"))->click();
        shoot(u"3-closed"_qs);

        // Opens the menus at positions 1 and 4 of the menu bar, one at a time. Each popup is
        // hidden before the next.
        for (const int menu : {1, 4}) {
            QAction *title = main.menuBar()->actions().at(menu);
            main.menuBar()->setActiveAction(title);
            shoot(u"4-menu-"_qs + QString::number(menu));
            title->menu()->hide();
            main.menuBar()->setActiveAction(nullptr);
        }

        // The rights dialog is shown inside the callback, so the grab happens while it is open.
        prompter.onNextDialog([&](QDialog &dialog) {
            dialog.show();
            shoot(u"5-rights"_qs);
            return 0;
        });
        main.action(QStringLiteral("NOperatorRight"))->trigger();

        // The confirmation box is shown without blocking so it can be grabbed and is destroyed at
        // the end of scope.
        QMessageBox question(QMessageBox::Question, QStringLiteral("询问"), QStringLiteral("是否删除此记录？"),
            QMessageBox::Yes | QMessageBox::No, &main);
        question.show();
        shoot(u"6-question"_qs);
    }
};

// QTEST_MAIN builds a plain QApplication, not LibraryApplication; that is why the screen test
// installs the Qt translation itself.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
