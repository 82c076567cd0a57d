/*
 * Drives the form base classes through Qt Test and checks how they behave once shown.
 * CountingWindow, a TFrmBaseD, counts its InitForm runs and holds several focus targets: a plain
 * edit, an edit handed to RouteKeysToForm, a KeyEater and two buttons. Each case aims Esc or
 * Return at one of these targets and watches whether the window closes or which button fires.
 * HookedDialog, a TFrmBase, records the order in which its show hooks run. Every case builds its
 * own window on the stack or inside a QMdiArea, so no widget outlives its case.
 */
#include "frame/FormBase.h"
#include "frame/ProgressWindow.h"
#include "zk/controls/ZKPanel.h"
#include "zk/controls/ZkButton.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// A control that keeps every key to itself, as a grid or an edit that
// handles Esc would.
class KeyEater final : public QWidget {
public:
    explicit KeyEater(QWidget *parent)
        : QWidget(parent)
    {
        // A plain QWidget has NoFocus by default, so without StrongFocus neither setFocus nor
        // keyClick would leave the key with this control.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // Accepting the event marks every key as handled, so Qt does not hand it on to the parent
    // window; the Esc tests use this to tell a key the window sees from one a control keeps.
    void keyPressEvent(QKeyEvent *event) override { event->accept(); }
};

// Only routed is passed to RouteKeysToForm, which is the one difference between the "routed edit"
// and "edit not routed" rows below.
class CountingWindow final : public TFrmBaseD {
public:
    CountingWindow()
    {
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        routed = new QLineEdit(this);
        eater = new KeyEater(this);
        // BtOk differs from BtOther only by the true last argument; enterPressesTheFocusedButton
        // shows Return in the edit reaching this button.
        defaultButton = MakeButton(this, QStringLiteral("BtOk"), QStringLiteral("确定"), true);
        otherButton = MakeButton(this, QStringLiteral("BtOther"), QStringLiteral("取消"));
        layout->addWidget(edit);
        layout->addWidget(routed);
        layout->addWidget(eater);
        layout->addWidget(defaultButton);
        layout->addWidget(otherButton);
        RouteKeysToForm(routed);
    }
    // Called before show in the cancel tests, so that Esc clicks BtOther instead of only closing
    // the window.
    void nameCancelButton() { SetCancelButton(otherButton); }
    int initialised = 0;
    QLineEdit *edit;
    QLineEdit *routed;
    KeyEater *eater;
    QPushButton *defaultButton;
    QPushButton *otherButton;

protected:
    void InitForm() override
    {
        TFrmBaseD::InitForm();
        // The base runs first, then the count rises by one for each InitForm the window goes
        // through.
        ++initialised;
    }
};

class HookedDialog final : public TFrmBase {
public:
    HookedDialog()
    {
        eater = new KeyEater(this);
        (new QVBoxLayout(this))->addWidget(eater);
    }
    QStringList calls;
    KeyEater *eater;

protected:
    // Both hooks append in call order, so the list shows whether the before hook ran ahead of the
    // after hook.
    void BeforeShowHook() override { calls << QStringLiteral("before"); }
    void AfterShowHook() override { calls << QStringLiteral("after"); }
};

} // namespace

class TestFormBase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initFormRunsOnEveryShowByTheProgram()
    {
        CountingWindow window;
        window.show();
        QCOMPARE(window.initialised, 1);
        window.hide();
        window.show();
        // After hide and a second show, InitForm has run again and the count goes from 1 to 2.
        QCOMPARE(window.initialised, 2);
        // A top-level CountingWindow carries the fixed-size dialog hint.
        QVERIFY(window.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    }

    void initFormRunsOnceForAChildOfTheMainWindow()
    {
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        auto *window = new CountingWindow;
        QMdiSubWindow *frame = area.addSubWindow(window);
        // Inside a QMdiArea, the first show of the frame runs InitForm once.
        frame->show();
        QCOMPARE(window->initialised, 1);
        frame->showMinimized();
        frame->showNormal();
        frame->showMaximized();
        frame->showNormal();
        // Clearing the active subwindow and then setting it back gives the frame a real
        // deactivation and reactivation; together with the state changes above, the count must
        // still be 1.
        area.setActiveSubWindow(nullptr);
        area.setActiveSubWindow(frame);
        QCOMPARE(window->initialised, 1);
    }

    void escapeClosesOnlyWhereTheWindowSeesTheKey_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("closes");
        QTest::newRow("edit not routed") << "edit" << false;
        QTest::newRow("control keeping its keys") << "eater" << false;
        QTest::newRow("routed edit") << "routed" << true;
        QTest::newRow("the window itself") << "window" << true;
    }
    void escapeClosesOnlyWhereTheWindowSeesTheKey()
    {
        QFETCH(QString, control);
        QFETCH(bool, closes);
        CountingWindow window;
        window.show();
        // Waiting until the window is active lets setFocus take effect, so the key goes to the
        // intended target.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget *target = control == QLatin1String("edit") ? static_cast<QWidget *>(window.edit)
            : control == QLatin1String("eater")            ? static_cast<QWidget *>(window.eater)
            : control == QLatin1String("routed")           ? static_cast<QWidget *>(window.routed)
                                                           : static_cast<QWidget *>(&window);
        if (target == &window)
            window.setFocus();
        else
            target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        // Esc in the plain edit or in the KeyEater leaves the window open; in the routed edit or
        // on the window itself it closes the window.
        QCOMPARE(window.isVisible(), !closes);
    }

    // A window that names a cancel button runs it for Esc wherever the
    // focus is, except in a control that keeps the key for itself.
    void escapePressesTheNamedCancelButton_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("edit not routed") << "edit" << true;
        QTest::newRow("control keeping its keys") << "eater" << false;
        QTest::newRow("routed edit") << "routed" << true;
        QTest::newRow("a button") << "button" << true;
        QTest::newRow("the window itself") << "window" << true;
    }
    void escapePressesTheNamedCancelButton()
    {
        QFETCH(QString, control);
        QFETCH(bool, pressed);
        CountingWindow window;
        window.nameCancelButton();
        int cancels = 0;
        // The slot counts clicks and rejects, so isVisible tells pressed from not pressed, and a
        // second click would show as 2.
        connect(window.otherButton, &QPushButton::clicked, &window, [&] {
            ++cancels;
            window.reject();
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget *target = control == QLatin1String("edit") ? static_cast<QWidget *>(window.edit)
            : control == QLatin1String("eater")            ? static_cast<QWidget *>(window.eater)
            : control == QLatin1String("routed")           ? static_cast<QWidget *>(window.routed)
            : control == QLatin1String("button")           ? static_cast<QWidget *>(window.defaultButton)
                                                           : static_cast<QWidget *>(&window);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QCOMPARE(cancels, pressed ? 1 : 0);
        // With a named cancel button, only the KeyEater row keeps the window open.
        QCOMPARE(window.isVisible(), !pressed);
    }

    // A window of its own keeps the size it opens at; one with a size grip,
    // or a child in a frame, is resized by its frame. Content shown later
    // grows the fixed window.
    void fixedBorderKeepsTheSize()
    {
        CountingWindow window;
        window.resize(300, 260);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.minimumSize(), QSize(300, 260));
        // Opening at 300x260 pins both the minimum and the maximum to that size.
        QCOMPARE(window.maximumSize(), QSize(300, 260));
        auto *more = new QLineEdit(&window);
        for (int i = 0; i < 8; ++i)
            window.layout()->addWidget(new QPushButton(QStringLiteral("行%1").arg(i), &window));
        window.layout()->addWidget(more);
        // QTRY_VERIFY polls because layout changes are applied through posted events; after eight
        // buttons and an edit are added, the window must reach the layout's minimum height while
        // staying fixed.
        QTRY_VERIFY(window.height() >= window.layout()->minimumSize().height());
        QCOMPARE(window.minimumSize(), window.maximumSize());

        CountingWindow sizeable;
        sizeable.setSizeGripEnabled(true);
        sizeable.show();
        // With a size grip the limits are not pinned.
        QVERIFY(sizeable.minimumSize() != sizeable.maximumSize());

        QMdiArea area;
        area.resize(800, 600);
        area.show();
        auto *child = new CountingWindow;
        area.addSubWindow(child)->show();
        // A child shown in an MDI frame is left resizable so the frame can size it.
        QVERIFY(child->minimumSize() != child->maximumSize());
    }

    // The progress window of the file repair shows no caption: a window
    // with an empty title would get the program's name from the platform.
    void progressWindowShowsNoCaption()
    {
        // Gives the program a name, so a title filled in from it would show up; the check below
        // wants a title that is not empty yet holds only whitespace.
        QCoreApplication::setApplicationName(QStringLiteral("book"));
        TFrmShowProcMess progress;
        progress.show();
        QVERIFY(progress.windowHandle());
        const QString title = progress.windowHandle()->title();
        QVERIFY(!title.isEmpty());
        QVERIFY(title.trimmed().isEmpty());
    }

    void enterPressesTheFocusedButton()
    {
        CountingWindow window;
        QStringList pressed;
        connect(window.defaultButton, &QPushButton::clicked, &window, [&] { pressed << QStringLiteral("ok"); });
        connect(window.otherButton, &QPushButton::clicked, &window, [&] { pressed << QStringLiteral("other"); });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.otherButton->setFocus();
        QTest::keyClick(window.otherButton, Qt::Key_Return);
        window.edit->setFocus();
        QTest::keyClick(window.edit, Qt::Key_Return);
        // Return on the focused otherButton clicks that button; Return in the edit clicks
        // defaultButton, giving the order other then ok.
        QCOMPARE(pressed, (QStringList{QStringLiteral("other"), QStringLiteral("ok")}));
    }

    void dialogBaseRunsItsHooksAndAlwaysClosesOnEscape()
    {
        HookedDialog dialog;
        dialog.show();
        // Both hooks have run inside show(), before the window becomes active.
        QCOMPARE(dialog.calls, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.eater->setFocus();
        // Unlike CountingWindow, a TFrmBase closes on Esc even when a control that keeps its keys
        // has focus.
        QTest::keyClick(dialog.eater, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    void closedDlgBaseLeavesNothingBehind()
    {
        // A QPointer clears itself when its object is destroyed, so deletion can be checked
        // without touching freed memory.
        QPointer<TFrmDlgBase> dialog = new TFrmDlgBase;
        dialog->show();
        QCOMPARE(dialog->BtnClose()->text(), QStringLiteral("退出"));
        QCOMPARE(dialog->BtnClose()->toolTip(), QStringLiteral("退出当前模块"));
        QCOMPARE(dialog->PnlTop()->height(), 39);
        QVERIFY(qobject_cast<TZKPanel *>(dialog->PnlTop()));
        QCOMPARE(dialog->BtnClose()->Layout(), TSWLayOut::GlyphTop);
        QVERIFY(!dialog->BtnClose()->Glyph().isNull());
        QVERIFY(dialog->findChild<TZKPanel *>(QStringLiteral("PnlRight")));
        QTest::mouseClick(dialog->BtnClose(), Qt::LeftButton);
        // Delivers pending deleteLater requests now; a dialog scheduled for deletion on close
        // would otherwise still exist at the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull());
    }
};

// QTEST_MAIN supplies a main that creates a QApplication, which these widget tests need.
QTEST_MAIN(TestFormBase)
#include "test_formbase.moc"
