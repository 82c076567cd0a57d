#include "FrameFixture.h"
#include "HoverEvents.h"
#include "Screenshots.h"
#include "ScriptedPrompter.h"
#include "app/MainCommands.h"
#include "app/MainWindow.h"
#include "catalog/BookDataWindow.h"
#include "circulation/BorrowBillWindow.h"
#include "circulation/OverdueListWindow.h"
#include "circulation/QueryControls.h"
#include "circulation/ReaderDataWindow.h"
#include "frame/Globals.h"
#include "frame/HelpPages.h"
#include "frame/LoginDialog.h"
#include "frame/QueryWindowBase.h"
#include "frame/Rights.h"
#include "paths/ProgramFolder.h"
#include "zk/controls/GifButton.h"
#include "zk/data/ZKDBGrid.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <map>

using namespace Qt::StringLiterals;

namespace {

const QDate kToday(2024, 3, 11);

// The pages the program asks the desktop to open.
class OpenedPages : public QObject {
    Q_OBJECT
public:
    OpenedPages() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedPages() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList pages;

public Q_SLOTS:
    void open(const QUrl &url) { pages << url.fileName(); }
};

// The classes of the child windows open in the main window's client area,
// in the order they were opened.
QStringList OpenChildren(const TFrmMain &main)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList classes;
    for (QMdiSubWindow *window : main.mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        if (window->isVisible() && window->widget() && window->widget()->isVisible())
            classes << QString::fromLatin1(window->widget()->metaObject()->className());
    }
    return classes;
}

QWidget *ActiveChild(const TFrmMain &main)
{
    QMdiSubWindow *active = main.mdiArea()->activeSubWindow();
    return active ? active->widget() : nullptr;
}

// F1 pressed where the focus is (the active window itself when no control
// has it), as the keyboard sends it.
void PressF1()
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : QApplication::activeWindow(), Qt::Key_F1);
}

// A picture for a look by eye (see SaveScreenshot), once the window system
// has drawn what the step changed.
void Shot(QWidget &window, const QString &name)
{
    if (qEnvironmentVariableIsEmpty("BOOK_SCREENSHOT_DIR"))
        return;
    QTest::qWait(300);
    SaveScreenshot(window, name);
}

// A library with two readers and two books, the operator "wang" and the
// main window shown and active, the administrator logged in.
class DeskLibrary {
public:
    DeskLibrary()
    {
        CurrentSession().setBusinessDate(kToday);
        db().exec(QStringLiteral("UPDATE ReaderType SET CeQty = 5, RenewTime = 2, LimitDay = 30, CeQty1 = 5, "
                                 "LimitDay1 = 10 WHERE Code = '学生'"));
        db().exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name, SortCode, Department, DepoSum) VALUES "
                                 "('R1', '张三', '学生', '一班', 50), ('R2', '李四', '学生', '二班', 20)"));
        db().exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookIsbn, Publisher, BookPrice) VALUES "
                                 "('C1', '书名1', '9787111075701', '人民出版社', 25.5), "
                                 "('C2', '书名2', '9787111075702', '人民出版社', 25.5)"));
        m_library.addOperator(QStringLiteral("wang"), QStringLiteral("王芳"), QVariant());
        // The help pages delivered with the program, for the desktop to open.
        const QDir help(ProgramFixture::builtProgramFolder() + QStringLiteral("/help"));
        QDir(ProgramFile(QString())).mkpath(QStringLiteral("help"));
        for (const QString &page : help.entryList(QDir::Files))
            QFile::copy(help.filePath(page), ProgramFile(QStringLiteral("help/") + page));
        CurrentSession().setOperator(LoggedInOperator(db(), QStringLiteral("Admin")));
        main.ApplyRights();
        main.showMaximized();
    }
    const db::Connection &db() const { return m_library.db(); }
    void setRights(const QString &code, const QList<int> &granted) const
    {
        QList<int> withheld;
        for (int right = 0; right < OperatorRights::kCount; ++right)
            if (!granted.contains(right))
                withheld << right;
        m_library.setRights(code, granted, withheld);
    }

private:
    OpenLibrary m_library;

public:
    ScriptedPrompter prompter;
    TFrmMain main;
};

} // namespace

class TestChildWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:

    // A list opened while another child is maximised opens maximised too,
    // whole in the client area, as the other windows are brought forward.
    void aListOpenedBesideAMaximisedWindowOpensMaximised()
    {
        DeskLibrary desk;
        TFrmMain &main = desk.main;
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_F5, Qt::ControlModifier);
        QMdiSubWindow *deskFrame = main.mdiArea()->activeSubWindow();
        QVERIFY(deskFrame);
        deskFrame->showMaximized();
        QTest::keyClick(&main, Qt::Key_F2, Qt::ControlModifier);
        QVERIFY(qobject_cast<TFrmBookData *>(ActiveChild(main)));
        QMdiSubWindow *list = main.mdiArea()->activeSubWindow();
        QVERIFY(list != deskFrame);
        QVERIFY(list->isMaximized());
        QCOMPARE(list->geometry(), main.mdiArea()->viewport()->rect());
        Shot(main, QStringLiteral("list-beside-maximised"));
    }

    // 更换操作员 closes the child windows the new operator has no right to,
    // each asking first as its own close does; one that stays open keeps the
    // old operator and every window. Windows no right governs (the overdue
    // list) stay.
    void changeOfOperatorClosesTheWindowsWithoutTheRight_data()
    {
        QTest::addColumn<QString>("login"); // empty: the login is cancelled
        QTest::addColumn<QList<int>>("rights"); // wang's
        QTest::addColumn<bool>("pendingBill"); // a copy scanned on the desk, not saved
        QTest::addColumn<QMessageBox::StandardButton>("answer"); // to "数据未存盘，是否退出？"
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("operatorAfter");
        const QStringList all{"TFrmReaderData", "TFrmBorrowBill", "TFrmBookData", "TFrmBookExceedList"};
        const QList<int> lendingAndCatalogue{right::BookLending, right::BookCatalogue};
        QTest::newRow("wang without 读者管理")
            << "wang" << lendingAndCatalogue << false << QMessageBox::NoButton
            << QStringList{"TFrmBorrowBill", "TFrmBookData", "TFrmBookExceedList"} << "wang";
        QTest::newRow("wang without any of them")
            << "wang" << QList<int>{} << false << QMessageBox::NoButton << QStringList{"TFrmBookExceedList"} << "wang";
        QTest::newRow("the desk's unsaved bill left")
            << "wang" << QList<int>{right::BookCatalogue} << true << QMessageBox::Yes
            << QStringList{"TFrmBookData", "TFrmBookExceedList"} << "wang";
        // The reader list, which wang may not use either, stays open with the desk.
        QTest::newRow("the desk's unsaved bill kept")
            << "wang" << QList<int>{right::BookCatalogue} << true << QMessageBox::No << all << "Admin";
        QTest::newRow("wang with every right")
            << "wang" << QList<int>{right::Readers, right::BookLending, right::BookCatalogue} << true
            << QMessageBox::NoButton << all << "wang";
        QTest::newRow("the same operator")
            << "Admin" << QList<int>{} << true << QMessageBox::NoButton << all << "Admin";
        QTest::newRow("login cancelled") << "" << QList<int>{} << true << QMessageBox::NoButton << all << "Admin";
    }
    void changeOfOperatorClosesTheWindowsWithoutTheRight()
    {
        QFETCH(QString, login);
        QFETCH(QList<int>, rights);
        QFETCH(bool, pendingBill);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QStringList, left);
        QFETCH(QString, operatorAfter);
        DeskLibrary desk;
        TFrmMain &main = desk.main;
        desk.setRights(QStringLiteral("wang"), rights);
        QVERIFY(QTest::qWaitForWindowActive(&main));

        // A list, a desk, another list and the overdue list of the start-up.
        QTest::keyClick(&main, Qt::Key_F4, Qt::ControlModifier);
        QTest::keyClick(&main, Qt::Key_F5, Qt::ControlModifier);
        auto *bill = qobject_cast<TFrmBorrowBill *>(ActiveChild(main));
        QVERIFY(bill);
        if (pendingBill) {
            QTest::keyClicks(bill->EditRCode, "R2");
            QTest::keyClick(bill->EditRCode, Qt::Key_Return);
            QTest::keyClicks(bill->EditBCode, "C1");
            QTest::keyClick(bill->EditBCode, Qt::Key_Return);
        }
        QTest::keyClick(&main, Qt::Key_F2, Qt::ControlModifier);
        main.ShowMDIChild<TFrmBookExceedList>();
        QCOMPARE(OpenChildren(main),
            QStringList({"TFrmReaderData", "TFrmBorrowBill", "TFrmBookData", "TFrmBookExceedList"}));
        QCOMPARE(desk.prompter.texts(), QStringList());

        if (login.isEmpty())
            desk.prompter.onNextDialog(CancelLogin());
        else
            desk.prompter.onNextDialog(LoginAs(login, QString()));
        if (answer != QMessageBox::NoButton)
            desk.prompter.answerNext(answer);
        main.action(QStringLiteral("NChangeOperator"))->trigger();

        QCOMPARE(OpenChildren(main), left);
        Shot(main, QStringLiteral("operator-") + QString::fromUtf8(QTest::currentDataTag()));
        QCOMPARE(desk.prompter.texts(),
            answer == QMessageBox::NoButton ? QStringList() : QStringList({"数据未存盘，是否退出？"}));
        QCOMPARE(OperatorCode(), operatorAfter);
        const bool readers = operatorAfter == u"Admin" || rights.contains(right::Readers);
        QCOMPARE(main.action(QStringLiteral("NReaderSet"))->isEnabled(), readers);

        // The windows left work: each command brings its window forward, and
        // the desk still takes a reader.
        desk.prompter.clear();
        const QList<QPair<QString, QString>> commands{{u"NReaderSet"_s, u"TFrmReaderData"_s},
            {u"NBorrow"_s, u"TFrmBorrowBill"_s}, {u"NBookSet"_s, u"TFrmBookData"_s}};
        for (const auto &[command, window] : commands) {
            if (left.contains(window))
                main.action(command)->trigger();
        }
        QCOMPARE(OpenChildren(main).size(), main.mdiArea()->subWindowList().size());
        QCOMPARE(OpenChildren(main), left);
        if (left.contains(u"TFrmBorrowBill"_s) && !pendingBill) {
            auto *shown = main.mdiArea()->findChild<TFrmBorrowBill *>();
            QVERIFY(shown);
            QTest::keyClicks(shown->EditRCode, "R1");
            QTest::keyClick(shown->EditRCode, Qt::Key_Return);
            QCOMPARE(shown->EditRName->text(), QStringLiteral("张三"));
        }
        QCOMPARE(desk.prompter.texts(), QStringList());
    }

    // 更换操作员 to an operator without lending: each desk holding a bill is
    // brought forward before it asks about its bill, the book desk too,
    // which the magazine desk opened after it had covered.
    void changeOfOperatorAsksWithTheDeskInFront()
    {
        DeskLibrary desk;
        TFrmMain &main = desk.main;
        desk.setRights(QStringLiteral("wang"), {right::BookCatalogue});
        QVERIFY(QTest::qWaitForWindowActive(&main));
        desk.db().exec(QStringLiteral("INSERT INTO Magzinfo (Code, Name, BookPrice) VALUES ('M1', '期刊1', 8)"));
        const QList<QPair<QString, QString>> desks{{u"NBorrow"_s, u"C1"_s}, {u"NBorrowMagz"_s, u"M1"_s}};
        for (const auto &[command, copy] : desks) {
            main.action(command)->trigger();
            auto *bill = qobject_cast<TFrmBorrowBill *>(ActiveChild(main));
            QVERIFY(bill);
            QTest::keyClicks(bill->EditRCode, "R1");
            QTest::keyClick(bill->EditRCode, Qt::Key_Return);
            QTest::keyClicks(bill->EditBCode, copy);
            QTest::keyClick(bill->EditBCode, Qt::Key_Return);
        }
        QCOMPARE(desk.prompter.texts(), QStringList());
        QCOMPARE(QString::fromLatin1(ActiveChild(main)->metaObject()->className()), u"TFrmBorrowBill1"_s);

        QStringList inFront;
        desk.prompter.showBoxes(true);
        desk.prompter.whileShowing([&](const Prompter::Message &) {
            inFront << QString::fromLatin1(ActiveChild(main)->metaObject()->className());
            Shot(main, QStringLiteral("operator-asks-%1").arg(inFront.size()));
        });
        desk.prompter.onNextDialog(LoginAs(QStringLiteral("wang"), QString()));
        desk.prompter.answerNext(QMessageBox::Yes);
        desk.prompter.answerNext(QMessageBox::Yes);
        main.action(QStringLiteral("NChangeOperator"))->trigger();
        QCOMPARE(inFront, QStringList({"TFrmBorrowBill", "TFrmBorrowBill1"}));
        const Prompter::Message &asked = desk.prompter.messages().first();
        QCOMPARE(asked.caption, QStringLiteral("提示！"));
        QCOMPARE(desk.prompter.texts(), QStringList(2, QStringLiteral("数据未存盘，是否退出？")));
        QCOMPARE(OperatorCode(), QStringLiteral("wang"));
    }

    // F1 opens the page of the window that has the focus: its help button is
    // pressed from whichever control has the focus; the main window's F1
    // opens the contents only when no child window is active.
    void f1OpensThePageOfTheActiveWindow_data()
    {
        QTest::addColumn<QString>("command"); // empty: no child window
        QTest::addColumn<QString>("focus"); // the control given the focus; empty: as the window opens
        QTest::addColumn<QString>("page");
        QTest::newRow("no child window") << ""
                                         << ""
                                         << "index.html";
        QTest::newRow("reader list, grid") << "NReaderSet"
                                           << "DBGrid1"
                                           << "tszl.html";
        QTest::newRow("reader list, search box") << "NReaderSet"
                                                 << "Editcode"
                                                 << "tszl.html";
        QTest::newRow("reader list, as it opens") << "NReaderSet"
                                                  << ""
                                                  << "tszl.html";
        QTest::newRow("catalogue, class box") << "NBookSet"
                                              << "EditSort"
                                              << "tszl.html";
        // The desk names no topic of its own: its help button opens the contents.
        QTest::newRow("book desk, reader box") << "NBorrow"
                                               << "EditRCode"
                                               << "index.html";
        QTest::newRow("book desk, grid") << "NBorrow"
                                         << "DBGrid1"
                                         << "index.html";
    }
    void f1OpensThePageOfTheActiveWindow()
    {
        QFETCH(QString, command);
        QFETCH(QString, focus);
        QFETCH(QString, page);
        DeskLibrary desk;
        TFrmMain &main = desk.main;
        QVERIFY(QTest::qWaitForWindowActive(&main));
        OpenedPages opened;
        QWidget *child = nullptr;
        if (!command.isEmpty()) {
            main.action(command)->trigger();
            child = ActiveChild(main);
            QVERIFY(child);
            QVERIFY(QTest::qWaitForWindowActive(&main));
        }
        if (!focus.isEmpty()) {
            auto *control = child->findChild<QWidget *>(focus);
            QVERIFY(control);
            control->setFocus();
            QCOMPARE(QApplication::focusWidget(), control);
        }
        std::unique_ptr<QSignalSpy> helpPressed;
        if (child) {
            auto *help = child->findChild<QAbstractButton *>(QStringLiteral("BtHelp"));
            QVERIFY(help);
            helpPressed = std::make_unique<QSignalSpy>(help, &QAbstractButton::clicked);
        }
        PressF1();
        Shot(main, QStringLiteral("f1-") + QString::fromUtf8(QTest::currentDataTag()));
        QCOMPARE(opened.pages, QStringList{page});
        if (helpPressed)
            QCOMPARE(helpPressed->count(), 1);
        QCOMPARE(desk.prompter.texts(), QStringList());
    }

    // F1 in every child window the main window opens (by its commands, and
    // the overdue lists of the login): a window with a help page of its own
    // opens it through its help button, every other one leaves F1 to the
    // main window's 帮助主题, which opens the contents.
    void f1InEveryChildWindow_data()
    {
        QTest::addColumn<int>("command"); // index in MainCommands(); -1 - n: the nth overdue list
        QTest::addColumn<QString>("page"); // empty: the row's page is not known here yet
        QTest::addColumn<bool>("ownPage");
        const std::map<QString, QString> ownPages{{u"N21"_s, u"tszl.html"_s}, {u"NBookPreSet"_s, u"tszl.html"_s},
            {u"NBookSet"_s, u"tszl.html"_s}, {u"NBookShort"_s, u"tszl.html"_s}, {u"NBookReject"_s, u"tszl.html"_s},
            {u"NMagzSet"_s, u"tszl.html"_s}, {u"NMagzOrder"_s, u"tszl.html"_s}, {u"NMagzReject"_s, u"tszl.html"_s},
            {u"NReaderSet"_s, u"tszl.html"_s}, {u"NReaderSortSet"_s, u"tszl.html"_s},
            // The desks name no topic: their help button opens the contents.
            {u"NBorrow"_s, u"index.html"_s}, {u"NBorrowMagz"_s, u"index.html"_s}};
        const QStringList withoutPage{u"NBookWordSet"_s, u"NReaderWordSet"_s};
        const std::vector<MainCommand> &commands = MainCommands();
        for (int i = 0; i < int(commands.size()); ++i) {
            const MainCommand &command = commands.at(size_t(i));
            if (!command.child)
                continue;
            const auto own = ownPages.find(command.name);
            const bool known = own != ownPages.end() || withoutPage.contains(command.name);
            QTest::newRow(qPrintable(command.caption + u' ' + command.name))
                << i << (own != ownPages.end() ? own->second : known ? u"index.html"_s : QString())
                << (own != ownPages.end());
        }
        QTest::newRow("图书逾期未还") << -1 << "index.html" << false;
        QTest::newRow("期刊逾期未还") << -2 << "index.html" << false;
    }
    void f1InEveryChildWindow()
    {
        QFETCH(int, command);
        QFETCH(QString, page);
        QFETCH(bool, ownPage);
        QVERIFY2(!page.isEmpty(), "a child window whose help page this test does not know");
        DeskLibrary desk;
        TFrmMain &main = desk.main;
        QVERIFY(QTest::qWaitForWindowActive(&main));
        OpenedPages opened;
        if (command >= 0)
            main.action(MainCommands().at(size_t(command)).name)->trigger();
        else
            OverdueListsAtLogin().at(size_t(-1 - command))(main);
        QWidget *child = ActiveChild(main);
        QVERIFY(child);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QVERIFY(child->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == child);
        QSignalSpy contents(main.action(QStringLiteral("MenuItemContents")), &QAction::triggered);
        auto *help = child->findChild<QAbstractButton *>(QStringLiteral("BtHelp"));
        std::unique_ptr<QSignalSpy> helpPressed;
        if (help)
            helpPressed = std::make_unique<QSignalSpy>(help, &QAbstractButton::clicked);
        PressF1();
        QCOMPARE(opened.pages, QStringList{page});
        QCOMPARE(contents.count(), ownPage ? 0 : 1);
        QCOMPARE(helpPressed ? helpPressed->count() : 0, ownPage ? 1 : 0);
        QCOMPARE(desk.prompter.texts(), QStringList());
    }

    // A query window opened by its command: F1 opens its page from the focus
    // it opens with and from its grid.
    void f1InAQueryWindow_data()
    {
        QTest::addColumn<bool>("inTheGrid");
        QTest::newRow("as the window opens") << false;
        QTest::newRow("in the grid") << true;
    }
    void f1InAQueryWindow()
    {
        QFETCH(bool, inTheGrid);
        DeskLibrary desk;
        TFrmMain &main = desk.main;
        QVERIFY(QTest::qWaitForWindowActive(&main));
        OpenedPages opened;
        desk.prompter.onNextDialog([](QDialog &condition) {
            condition.show();
            condition.findChild<QPushButton *>(QStringLiteral("BtConfirm"))->click();
            return condition.result();
        });
        bool active = false;
        desk.prompter.onNextDialog([&](QDialog &window) {
            window.show();
            // The condition dialog's close hands the activation back to the
            // main window a moment later; the query window takes it again.
            active = QTest::qWaitForWindowActive(&window) && QTest::qWaitFor([&window] {
                window.activateWindow();
                return QApplication::activeWindow() == &window;
            });
            if (inTheGrid)
                dynamic_cast<TMDIBaseQuery &>(window).DBGridEh1->setFocus();
            PressF1();
            Shot(window, QStringLiteral("f1-query-") + QString::fromUtf8(QTest::currentDataTag()));
            window.close();
            return 0;
        });
        QTest::keyClick(&main, Qt::Key_F7, Qt::ControlModifier);
        QVERIFY(active);
        QCOMPARE(opened.pages, QStringList{"040301.html"});
        QCOMPARE(desk.prompter.texts(), QStringList());
    }

    // The condition dialog of a query command opens centred over the main
    // window, not at the corner of the screen where the query window, not
    // shown yet, would be.
    void conditionDialogIsCentred_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("借阅查询, Ctrl+F7") << "NQryBorrow";
        QTest::newRow("还书及罚款查询") << "NQtyLent";
        QTest::newRow("操作员查询") << "NQryOperator1";
        QTest::newRow("借阅读者排行榜") << "NBorrowList";
    }
    void conditionDialogIsCentred()
    {
        QFETCH(QString, command);
        DeskLibrary desk;
        TFrmMain &main = desk.main;
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QRect shownAt, shownClient;
        desk.prompter.onNextDialog([&](QDialog &condition) {
            condition.show();
            if (QTest::qWaitForWindowExposed(&condition)) {
                shownAt = condition.frameGeometry();
                shownClient = condition.geometry();
            }
            Shot(condition, QStringLiteral("condition-") + QString::fromUtf8(QTest::currentDataTag()));
            return 0;
        });
        main.action(command)->trigger();
        QVERIFY(!shownAt.isEmpty());
        // Centred as the window system's frames allow (none offscreen).
        const QPoint offset = shownAt.center() - main.frameGeometry().center();
        const int frames = main.frameGeometry().height() - main.height() + shownAt.height() - shownClient.height();
        QVERIFY2(std::max(std::abs(offset.x()), std::abs(offset.y())) <= 4 + frames,
            qPrintable(QStringLiteral("%1,%2 from the centre").arg(offset.x()).arg(offset.y())));
    }

    // A picture button lit by the mouse that arrived over it as a menu
    // closed goes dark once the chosen command's dialog takes the mouse.
    void pictureButtonUnderAChosenItemGoesDark_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("command");
        QTest::newRow("更换口令 over 刊") << "GbtMagzSet"
                                          << "NChangePassword";
        QTest::newRow("快捷菜单 over 读") << "GbtReaderSet"
                                          << "NChkMenu";
    }
    void pictureButtonUnderAChosenItemGoesDark()
    {
        QFETCH(QString, button);
        QFETCH(QString, command);
        DeskLibrary desk;
        TFrmMain &main = desk.main;
        QVERIFY(QTest::qWaitForWindowActive(&main));
        tZKGifButton *picture = main.button(button);
        // The menu closes over the button: the mouse is over it.
        Enter(*picture);
        while (picture->isFading())
            picture->fadeStep();
        QCOMPARE(picture->fadeLevel(), 1.0);
        bool shown = false;
        desk.prompter.onNextDialog([&](QDialog &dialog) {
            dialog.open();
            shown = QTest::qWaitForWindowExposed(&dialog);
            dialog.reject();
            return 0;
        });
        main.action(command)->trigger();
        QVERIFY(shown);
        for (int step = 0; step < 100 && picture->isFading(); ++step)
            picture->fadeStep();
        QCOMPARE(picture->fadeLevel(), 0.0);
    }

    // The help pages say what the windows do: the catalogue's 查询(F) opens
    // the condition dialog, and a query window sorts by a column title from
    // the smallest, however often it is clicked.
    void helpPagesSayWhatTheWindowsDo()
    {
        DeskLibrary desk;
        TFrmMain &main = desk.main;
        QVERIFY(QTest::qWaitForWindowActive(&main));
        const auto page = [](const QString &name) {
            QFile file(HelpPageUrl(name).toLocalFile());
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };

        QTest::keyClick(&main, Qt::Key_F2, Qt::ControlModifier);
        auto *catalogue = qobject_cast<TFrmBookData *>(ActiveChild(main));
        QVERIFY(catalogue);
        QString dialogTitle;
        desk.prompter.onNextDialog([&](QDialog &dialog) {
            dialogTitle = dialog.windowTitle();
            return 0;
        });
        QTest::mouseClick(catalogue->BtFind, Qt::LeftButton);
        QCOMPARE(dialogTitle, QStringLiteral("查询条件"));
        // The caption's "&" marks the key letter; it does not show.
        const QString button = catalogue->BtFind->text().trimmed().remove(u'&').toHtmlEscaped();
        const QString lists = page(QStringLiteral("tszl.html"));
        const QString steps
            = lists.section(QStringLiteral("<h3>查找资料</h3>"), 1).section(QStringLiteral("</ol>"), 0, 0);
        QVERIFY2(steps.contains(QStringLiteral("“%1”").arg(button)), qPrintable(steps));
        QVERIFY2(steps.contains(QStringLiteral("“%1”").arg(dialogTitle)), qPrintable(steps));
        QVERIFY2(!lists.contains(QStringLiteral("查找(F)")), "a button no list window has");

        // A second click on a title sorts a list window the other way, a
        // query window again from the smallest.
        const auto titleRow = [](const QString &html) {
            return html.section(QStringLiteral("<tr><td>点击列标题</td>"), 1).section(QStringLiteral("</tr>"), 0, 0);
        };
        QVERIFY(titleRow(lists).contains(QStringLiteral("反向")));
        const QString queries = titleRow(page(QStringLiteral("040301.html")));
        QVERIFY2(queries.contains(QStringLiteral("从小到大")) && !queries.contains(QStringLiteral("反向")),
            qPrintable(queries));
    }
};

QTEST_MAIN(TestChildWindows)
#include "test_childwindows.moc"
