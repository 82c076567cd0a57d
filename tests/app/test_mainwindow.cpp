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

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

class ChildA : public QWidget {
    Q_OBJECT
public:
    ChildA() { setFixedSize(200, 100); }
};
class ChildB : public QWidget {
    Q_OBJECT
};
class ChildA2 : public ChildA {
    Q_OBJECT
};

namespace {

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
        const bool expected = command.right < 0 || granted.contains(command.right);
        QAction *action = main.action(command.name);
        QVERIFY2(action, qPrintable(command.name));
        QVERIFY2(action->isEnabled() == expected, qPrintable(command.name));
        for (const QString &name : command.buttons)
            QVERIFY2(main.button(name)->isEnabled() == expected, qPrintable(name));
    }
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void commandTableIsComplete()
    {
        TFrmMain main;
        QSet<QString> buttons;
        for (const MainCommand &command : MainCommands()) {
            for (const QString &name : command.buttons)
                buttons << name;
        }
        // Eight in the banner, the lock button among them, and eight in the centre.
        QCOMPARE(buttons.size(), 16);
        QCOMPARE(main.findChildren<tZKGifButton *>().size(), 16);
        QSet<int> governed;
        for (const MainCommand &command : MainCommands())
            governed << command.right;
        governed.remove(-1);
        QCOMPARE(governed, AllRights() - QSet<int>({8, 11}));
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

        QList<int> all;
        for (int right = 0; right < 35; ++right)
            all << right;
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
        if (dropAdminRows)
            library.setRights(QStringLiteral("Admin"), {}, {});
        if (!grantedRows.isEmpty() || !withheldRows.isEmpty())
            library.setRights(operatorCode, grantedRows, withheldRows);

        TFrmMain main;
        CurrentSession().setOperator({operatorCode, {}, {}});
        main.ApplyRights();
        VerifyRights(main, granted);
    }

    void changeOfOperatorAppliesRightsFromScratch()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
        library.addOperator(QStringLiteral("clerk"), QStringLiteral("王芳"), QVariant());
        library.setRights(QStringLiteral("clerk"), {9}, {0});
        ScriptedPrompter prompter;
        TFrmMain main;

        prompter.onNextDialog(LoginAs(QStringLiteral("clerk"), QString()));
        main.ChangeOperator();
        QCOMPARE(OperatorCode(), QStringLiteral("clerk"));
        QCOMPARE(main.statusPanel(1)->text(), QStringLiteral("管理员：王芳"));
        VerifyRights(main, {9});

        prompter.onNextDialog(CancelLogin());
        main.ChangeOperator();
        QCOMPARE(OperatorCode(), QStringLiteral("clerk"));
        VerifyRights(main, {9});

        prompter.onNextDialog(LoginAs(QStringLiteral("Admin"), QString()));
        main.ChangeOperator();
        QCOMPARE(main.statusPanel(1)->text(), QStringLiteral("管理员：系统管理员"));
        VerifyRights(main, AllRights());
        QVERIFY(prompter.messages().isEmpty());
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

        QTest::keyClick(&main, Qt::Key_F2, Qt::ControlModifier);
        QTest::keyClick(&main, Qt::Key_F7, Qt::ControlModifier);
        QTest::mouseClick(main.button(QStringLiteral("GbtBookSet")), Qt::LeftButton);
        QVERIFY(prompter.messages().isEmpty());

        library.setRights(QStringLiteral("clerk"), {0}, {});
        main.ApplyRights();
        // With the right the shortcut opens the catalogue, and its second
        // button goes to the same window.
        QTest::keyClick(&main, Qt::Key_F2, Qt::ControlModifier);
        QVERIFY(main.mdiArea()->activeSubWindow());
        QVERIFY(qobject_cast<TFrmBookData *>(main.mdiArea()->activeSubWindow()->widget()));
        QTest::mouseClick(main.button(QStringLiteral("GbtBookSet1")), Qt::LeftButton);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QTest::keyClick(&main, Qt::Key_F7, Qt::ControlModifier);
        QVERIFY(prompter.messages().isEmpty());
    }

    void startUpOnAnEmptySettingsTable()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM AcctInfo")).toInt(), 0);
        ScriptedPrompter prompter;
        for (int run = 0; run < 2; ++run) {
            prompter.onNextDialog(LoginAs(QStringLiteral("admin"), QString()));
            prompter.onNextDialog(PickDate(QDate(2024, 1, 7)));
            TFrmMain main;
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
        QTest::newRow("days missing in an older row") << QVariant() << 30;
    }
    void startUpReadsTheSettingsRow()
    {
        QFETCH(QVariant, inDay);
        QFETCH(int, newBookDays);
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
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
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM AcctInfo")).toInt(), 1);
    }

    void cancelledLoginStopsTheStartUp()
    {
        OpenLibrary library;
        CurrentSession().setBusinessDate(QDate(2024, 1, 7));
        ScriptedPrompter prompter;
        prompter.onNextDialog(CancelLogin());
        TFrmMain main;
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
        const QSize client = main.mdiArea()->viewport()->size();
        const QMdiSubWindow *windowA = main.mdiArea()->activeSubWindow();
        QCOMPARE(windowA->widget(), a);
        QCOMPARE(
            windowA->pos(), QPoint((client.width() - windowA->width()) / 2, (client.height() - windowA->height()) / 4));

        auto *b = main.ShowMDIChild<ChildB>();
        QCOMPARE(main.mdiArea()->activeSubWindow()->widget(), b);
        QCOMPARE(main.ShowMDIChild<ChildA>(), a);
        QCOMPARE(main.mdiArea()->activeSubWindow()->widget(), a);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 2);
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
        QVERIFY(painter->isTakenOver(main.menuBar()));
        const QList<QMenu *> menus = main.menuBar()->findChildren<QMenu *>();
        QVERIFY(!menus.isEmpty());
        for (QMenu *menu : menus)
            QVERIFY2(painter->isTakenOver(menu), qPrintable(menu->title()));
        QMenu *first = main.menuBar()->actions().first()->menu();
        first->resize(first->sizeHint());
        QVERIFY(SaveScreenshot(*first, u"mainwindow-menu"_qs));
        main.menuBar()->setActiveAction(main.menuBar()->actions().at(1));
        QVERIFY(SaveScreenshot(*main.menuBar(), u"mainwindow-menubar"_qs));
        main.menuBar()->setActiveAction(nullptr);
        // Child windows keep their own look.
        auto *child = main.ShowMDIChild<ChildA>();
        auto *edit = new QLineEdit(child);
        edit->show();
        QVERIFY(!painter->isTakenOver(edit));
        for (QWidget *widget : main.findChildren<QWidget *>()) {
            QVERIFY2(!painter->subclassOf(widget), qPrintable(widget->objectName()));
        }
    }

    void showMdiChildFindsDerivedClassesAndLeavesNothingWhenRefused()
    {
        TFrmMain main;
        main.show();
        auto *derived = main.ShowMDIChild<ChildA2>();
        QCOMPARE(main.ShowMDIChild<ChildA>(), derived);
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
        prompter.onNextDialog([&](QDialog &dialog) {
            dialog.show();
            shortcutTitle = dynamic_cast<TFrmShortCut &>(dialog).windowTitle();
            return 0;
        });
        prompter.onNextDialog([&](QDialog &dialog) {
            aboutName = dynamic_cast<Taboutform &>(dialog).LbName()->text();
            return 0;
        });
        main.action(QStringLiteral("NChkMenu"))->trigger();
        main.action(QStringLiteral("MenuItemAbout"))->trigger();
        QCOMPARE(shortcutTitle, QStringLiteral("快捷键提示"));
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
            QCOMPARE(HelpPageUrl(name), QUrl::fromLocalFile(program.file(QStringLiteral("help/") + name)));
            QVERIFY2(QFile::exists(ProgramFixture::builtProgramFolder() + QStringLiteral("/help/") + name),
                qPrintable(name));
        }
        QCOMPARE(HelpTopicPage(QStringLiteral("lbxz.htm")), QStringLiteral("lbxz.html"));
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
        library.db().exec(
            QStringLiteral("INSERT INTO AcctInfo (CorpName, IfFine, IfExcced, Ifrepeat) VALUES ('图书室', 0, ?, 1)"),
            {warning});
        ScriptedPrompter prompter;
        prompter.onNextDialog(LoginAs(QStringLiteral("Admin"), QString()));
        prompter.onNextDialog(PickDate(QDate(2024, 1, 7)));
        TFrmMain main;
        main.resize(1000, 700);
        main.show();
        QVERIFY(main.InitForm());
        QStringList opened;
        for (QMdiSubWindow *window : main.mdiArea()->subWindowList(QMdiArea::CreationOrder))
            opened << window->widget()->objectName();
        QCOMPARE(opened, forms);
        if (!forms.isEmpty())
            QCOMPARE(main.mdiArea()->activeSubWindow()->widget()->objectName(), forms.last());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
