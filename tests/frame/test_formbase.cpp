#include "frame/FormBase.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A control that keeps every key to itself, as a grid or an edit that
// handles Esc would.
class KeyEater final : public QWidget {
public:
    explicit KeyEater(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void keyPressEvent(QKeyEvent *event) override { event->accept(); }
};

class CountingWindow final : public TFrmBaseD {
public:
    CountingWindow()
    {
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        eater = new KeyEater(this);
        layout->addWidget(edit);
        layout->addWidget(eater);
    }
    int initialised = 0;
    QLineEdit *edit;
    KeyEater *eater;

protected:
    void InitForm() override
    {
        TFrmBaseD::InitForm();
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
        QCOMPARE(window.initialised, 2);

        // A show that comes from the window system (a minimised window
        // restored) leaves the window as it is.
        QShowEvent restored;
        QSpontaneKeyEvent::setSpontaneous(&restored);
        qApp->notify(&window, &restored);
        QCOMPARE(window.initialised, 2);
    }

    void escapeClosesWhereItReachesTheWindow()
    {
        CountingWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.eater->setFocus();
        QTest::keyClick(window.eater, Qt::Key_Escape);
        QVERIFY(window.isVisible());

        window.edit->setFocus();
        QTest::keyClick(window.edit, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void dialogBaseRunsItsHooksAndAlwaysClosesOnEscape()
    {
        HookedDialog dialog;
        dialog.show();
        QCOMPARE(dialog.calls, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.eater->setFocus();
        QTest::keyClick(dialog.eater, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    void closedDlgBaseLeavesNothingBehind()
    {
        QPointer<TFrmDlgBase> dialog = new TFrmDlgBase;
        dialog->show();
        QCOMPARE(dialog->BtnClose()->text(), QStringLiteral("退出"));
        QCOMPARE(dialog->BtnClose()->toolTip(), QStringLiteral("退出当前模块"));
        QCOMPARE(dialog->PnlTop()->height(), 39);
        QTest::mouseClick(dialog->BtnClose(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull());
    }
};

QTEST_MAIN(TestFormBase)
#include "test_formbase.moc"
