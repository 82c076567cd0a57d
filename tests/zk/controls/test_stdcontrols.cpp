/*
 * Tests standard controls: caption language conversion, focus moves along a window's tab chain and
 * the keys that cause them in check and group boxes, and check toggling in TZKListBox. It also
 * covers TZkButton's press, release, style and version rules, TZKPanel's picture and bevel
 * painting, and zk::DrawFrameSides. The Form fixture builds a window of six controls, three of
 * which the focus moves must skip. Stripes gives a tile whose colour depends only on x mod 8, so a
 * nested panel can be checked for continuing its parent's pattern.
 */
#include "HoverEvents.h"
#include "zk/controls/Drawing.h"
#include "zk/controls/SystemColors.h"
#include "zk/controls/ZKBitBtn.h"
#include "zk/controls/ZKCheckBox.h"
#include "zk/controls/ZKFocus.h"
#include "zk/controls/ZKFrameStyle.h"
#include "zk/controls/ZKGroupBox.h"
#include "zk/controls/ZKLabel.h"
#include "zk/controls/ZKListBox.h"
#include "zk/controls/ZKPanel.h"
#include "zk/controls/ZkButton.h"

#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using zk::SysColor;
using zk::SystemColor;

namespace {

// A window of controls in tab order; the third is disabled, the fourth
// hidden and the fifth takes no focus, so moves pass over them.
struct Form {
    QWidget window;
    // Each control has the window as parent and is deleted with it. Qt's default tab order follows
    // creation order, which is the declaration order here.
    QLineEdit *first = new QLineEdit(&window);
    TZKCheckBox *check = new TZKCheckBox(u"借出"_qs, &window);
    QLineEdit *disabled = new QLineEdit(&window);
    QLineEdit *hidden = new QLineEdit(&window);
    QLineEdit *noFocus = new QLineEdit(&window);
    QLineEdit *last = new QLineEdit(&window);

    Form()
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w :
            {static_cast<QWidget *>(first), static_cast<QWidget *>(check), static_cast<QWidget *>(disabled),
                static_cast<QWidget *>(hidden), static_cast<QWidget *>(noFocus), static_cast<QWidget *>(last)})
            layout->addWidget(w);
        disabled->setEnabled(false);
        hidden->hide();
        noFocus->setFocusPolicy(Qt::NoFocus);
        window.show();
        // Focus moves need an active window; ready() waits for that activation.
        window.activateWindow();
    }
    bool ready() { return QTest::qWaitForWindowActive(&window); }
};

QPixmap Stripes()
{
    // Eight pixels wide: four red columns, then four blue ones.
    QPixmap tile(8, 8);
    tile.fill(Qt::blue);
    QPainter painter(&tile);
    // The red fill paints over the left half of the blue tile.
    painter.fillRect(0, 0, 4, 8, Qt::red);
    return tile;
}

} // namespace

class TestStdControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With the caption language 2 the controls show their own texts in
    // traditional characters, once per change of the language; the bit
    // button only the text it is made with.
    void languageStep()
    {
        TZKLabel label;
        TZKPanel panel;
        TZKCheckBox check;
        TZkButton button;
        const auto texts = [&] { return QStringList{label.text(), panel.Caption(), check.text(), button.text()}; };
        const auto setAll = [&](const QString &text) {
            label.setText(text);
            panel.setCaption(text);
            check.setText(text);
            button.setText(text);
        };
        setAll(u"图书"_qs);
        QCOMPARE(texts(), QStringList(4, u"图书"_qs));
        // Mode 2 converts the same text set again after the change.
        zk::SetLanguageMode(2);
        setAll(u"图书"_qs);
        QCOMPARE(texts(), QStringList(4, u"圖書"_qs));
        // The language has not changed since: a new text stays as it is.
        setAll(u"借书"_qs);
        QCOMPARE(texts(), QStringList(4, u"借书"_qs));
        // The bit button is created after the change and converts its constructor text, but
        // setText keeps "取消" as given.
        TZKBitBtn made(u"确定"_qs);
        QCOMPARE(made.text(), u"確定"_qs);
        made.setText(u"取消"_qs);
        QCOMPARE(made.text(), u"取消"_qs);
        // Caption language 3 is the style pass's, not the controls'.
        zk::SetLanguageMode(3);
        setAll(u"图书"_qs);
        QCOMPARE(texts(), QStringList(4, u"图书"_qs));
        // The mode is reset to 0 so that later tests in the same process get unconverted texts.
        zk::SetLanguageMode(0);
    }

    void focusMovesOverTheTabChain()
    {
        Form form;
        QVERIFY(form.ready());
        form.check->setFocus();
        // From the check box, the next control is last, skipping the disabled, hidden and no-focus
        // edits. From last it wraps to first, and the previous moves retrace those steps. Each
        // call returns true when focus moved.
        QVERIFY(zk::FocusNextControl(*form.check));
        QCOMPARE(QApplication::focusWidget(), form.last);
        QVERIFY(zk::FocusNextControl(*form.last));
        QCOMPARE(QApplication::focusWidget(), form.first); // round the window
        QVERIFY(zk::FocusPreviousControl(*form.first));
        QCOMPARE(QApplication::focusWidget(), form.last);
        QVERIFY(zk::FocusPreviousControl(*form.last));
        QCOMPARE(QApplication::focusWidget(), form.check);
    }

    void padKeyIsTheKeypadPlusOnly()
    {
        QKeyEvent pad(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, u"+"_qs);
        QKeyEvent main(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, u"+"_qs);
        // Both events carry Key_Plus and the text "+"; only the keypad modifier tells them apart.
        QVERIFY(zk::IsPadKey(pad));
        QVERIFY(!zk::IsPadKey(main));
    }

    void checkBoxKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("toggles");
        QTest::addColumn<QString>("focusAfter");
        // Return and Down move forward past the three skipped edits to last, and Up moves back to
        // first. Keypad + and Control alone toggle the box and keep focus there.
        QTest::newRow("Enter moves on") << int(Qt::Key_Return) << 0 << false << u"last"_qs;
        QTest::newRow("Down moves on") << int(Qt::Key_Down) << 0 << false << u"last"_qs;
        QTest::newRow("Up moves back") << int(Qt::Key_Up) << 0 << false << u"first"_qs;
        QTest::newRow("keypad + toggles") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << true << u"check"_qs;
        QTest::newRow("Ctrl toggles") << int(Qt::Key_Control) << 0 << true << u"check"_qs;
        QTest::newRow("main + does nothing") << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << false << u"check"_qs;
    }
    void checkBoxKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, toggles);
        QFETCH(QString, focusAfter);
        Form form;
        QVERIFY(form.ready());
        form.first->setObjectName(u"first"_qs);
        form.check->setObjectName(u"check"_qs);
        form.last->setObjectName(u"last"_qs);
        form.check->setFocus();
        QTest::keyClick(form.check, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form.check->isChecked(), toggles);
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    }

    void disabledCheckBoxDoesNotToggle()
    {
        TZKCheckBox box;
        box.setEnabled(false);
        QKeyEvent pad(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, u"+"_qs);
        // sendEvent delivers the key straight to the box, without focus or a shown window, and the
        // disabled box still does not toggle.
        QCoreApplication::sendEvent(&box, &pad);
        QVERIFY(!box.isChecked());
    }

    void groupBoxMovesWithEnterAndArrows()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        auto *group = new TZKGroupBox(u"条件"_qs, &window);
        auto *after = new QLineEdit(&window);
        // StrongFocus lets the group box take focus so that it receives the keys.
        group->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(before);
        layout->addWidget(group);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Return and Right move on to the following edit, and Left moves back to the one before.
        for (const auto &[key, target] :
            {std::pair{Qt::Key_Return, after}, std::pair{Qt::Key_Right, after}, std::pair{Qt::Key_Left, before}}) {
            group->setFocus();
            QTest::keyClick(group, key);
            QCOMPARE(QApplication::focusWidget(), target);
        }
    }

    void listBoxTogglesWithoutShownBoxes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click in the box column") << u"click"_qs;
        QTest::newRow("space") << u"space"_qs;
        QTest::newRow("keypad +") << u"pad"_qs;
        QTest::newRow("Ctrl") << u"ctrl"_qs;
        QTest::newRow("double click") << u"double"_qs;
    }
    void listBoxTogglesWithoutShownBoxes()
    {
        QFETCH(QString, how);
        TZKListBox list;
        list.addItems({u"书名"_qs, u"作者"_qs, u"出版社"_qs});
        // The list has no check-box style, yet each of the five ways toggles row 1 only and emits
        // ClickCheck once.
        QVERIFY(!list.ListBoxStyle().testFlag(TListBoxStyleFlag::lbsCheckBox));
        list.resize(200, 120);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setCurrentRow(1);
        QSignalSpy checks(&list, &TZKListBox::ClickCheck);
        const QRect item = list.visualRect(list.model()->index(1, 0));
        // The click lands 5 pixels into the row, in the box column. The double click lands at 40
        // pixels, outside it, and still toggles.
        if (how == u"click")
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(item.left() + 5, item.center().y()));
        else if (how == u"space")
            QTest::keyClick(&list, Qt::Key_Space);
        else if (how == u"pad")
            QTest::keyClick(&list, Qt::Key_Plus, Qt::KeypadModifier);
        else if (how == u"ctrl")
            QTest::keyClick(&list, Qt::Key_Control);
        else
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(item.left() + 40, item.center().y()));
        QCOMPARE(checks.count(), 1);
        QVERIFY(list.Checked(1));
        QVERIFY(!list.Checked(0) && !list.Checked(2));
    }

    void listBoxClickOutsideTheBoxColumnSelectsOnly()
    {
        TZKListBox list;
        list.addItems({u"a"_qs, u"b"_qs});
        list.resize(200, 120);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QRect item = list.visualRect(list.model()->index(0, 0));
        // A single click at 40 pixels, outside the box column, only selects the row and leaves it
        // unchecked.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(item.left() + 40, item.center().y()));
        QCOMPARE(list.currentRow(), 0);
        QVERIFY(!list.Checked(0));
    }

    void listBoxPadKeyWithoutAnItemDoesNothing()
    {
        TZKListBox empty;
        QSignalSpy checks(&empty, &TZKListBox::ClickCheck);
        // Keypad + emits nothing when there is no item, or when there is no current row.
        QTest::keyClick(&empty, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(checks.count(), 0);

        TZKListBox list;
        list.addItems({u"a"_qs});
        list.setCurrentRow(-1);
        QSignalSpy listChecks(&list, &TZKListBox::ClickCheck);
        QTest::keyClick(&list, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(listChecks.count(), 0);
        QVERIFY(!list.Checked(0));
    }

    void listBoxCycle_data()
    {
        QTest::addColumn<bool>("allowGrayed");
        QTest::addColumn<QList<int>>("states");
        // Without grayed, toggling alternates Checked and Unchecked. With grayed, the cycle from
        // Unchecked is PartiallyChecked, Checked, Unchecked.
        QTest::newRow("two states") << false << QList<int>{Qt::Checked, Qt::Unchecked, Qt::Checked};
        QTest::newRow("with grayed") << true << QList<int>{Qt::PartiallyChecked, Qt::Checked, Qt::Unchecked};
    }
    void listBoxCycle()
    {
        QFETCH(bool, allowGrayed);
        QFETCH(QList<int>, states);
        TZKListBox list;
        list.addItems({u"a"_qs});
        list.setAllowGrayed(allowGrayed);
        for (int expected : states) {
            list.ToggleItem(0);
            QCOMPARE(int(list.State(0)), expected);
        }
        QSignalSpy checks(&list, &TZKListBox::ClickCheck);
        // Toggling the nonexistent rows 1 and -1 is ignored and emits no ClickCheck.
        list.ToggleItem(1);
        list.ToggleItem(-1);
        QCOMPARE(checks.count(), 0);
    }

    void menuButtonNeverClicks()
    {
        TZkButton button;
        button.setButtonStyle(TZkButtonStyle::sbsButtonMenu);
        button.resize(60, 24);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QSignalSpy clicks(&button, &QAbstractButton::clicked);
        // Enter and Leave bring the button in and out of its hover state before and after the
        // press.
        Enter(button);
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.count(), 0);
        // In the menu style the button emits no click and leaves its main part unpressed.
        QVERIFY(!button.mainPartPressed());
    }

    void rightButtonClicksInItsMainPartOnly()
    {
        TZkButton button;
        button.setButtonStyle(TZkButtonStyle::sbsRightButton);
        button.resize(60, 24);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QSignalSpy clicks(&button, &QAbstractButton::clicked);
        Enter(button);
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.count(), 1);
        // x = 55 of the 60-pixel button lies in the menu part; with no menu set, a click there
        // emits nothing.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(55, 10)); // the menu part, with no menu
        QCOMPARE(clicks.count(), 1);
    }

    void releasingOffTheButtonDoesNotClick()
    {
        TZkButton button;
        button.resize(60, 24);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QSignalSpy clicks(&button, &QAbstractButton::clicked);
        Enter(button);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        // The press makes the button both pressed and hot. After it leaves and is released off the
        // widget, it emits no click and drops both flags.
        QVERIFY(button.isPressed() && button.isHot());
        Leave(button);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(100, 50));
        QCOMPARE(clicks.count(), 0);
        QVERIFY(!button.isHot() && !button.isPressed());
    }

    void laterVersionButtonStaysHidden()
    {
        QWidget window;
        auto *button = new TZkButton(&window);
        auto *current = new TZkButton(&window);
        button->setVersionIndex(3);
        current->setVersionIndex(2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The button with version index 3 stays hidden after the window is shown, without ever
        // being hidden explicitly; version 2 shows.
        QVERIFY(!button->isVisible());
        QVERIFY(current->isVisible());
    }

    void nestedPanelsContinueOnePattern()
    {
        TZKPanel outer;
        outer.setBevelOuter(TPanelBevel::bvNone);
        outer.setPicture(Stripes());
        outer.resize(64, 40);
        auto *inner = new TZKPanel(&outer);
        inner->setBevelOuter(TPanelBevel::bvNone);
        inner->setGeometry(13, 9, 30, 20);
        const QImage image = outer.grab().toImage();
        // The inner panel spans x 13 to 42 of the outer one. Every pixel matches the outer's x mod
        // 8, so the stripes continue from the outer's origin instead of restarting at x 13.
        for (int x = 13; x < 43; ++x) {
            const QColor expected = (x % 8) < 4 ? QColor(Qt::red) : QColor(Qt::blue);
            QCOMPARE(image.pixelColor(x, 15), expected);
        }
    }

    void panelWithoutPictureIsButtonFace()
    {
        TZKPanel panel;
        panel.setBevelOuter(TPanelBevel::bvNone);
        panel.setColor(Qt::green);
        panel.resize(20, 20);
        const QImage image = panel.grab().toImage();
        // Without a picture the panel fills with the button face colour, not the green set through
        // setColor.
        QCOMPARE(image.pixelColor(10, 10), SystemColor(SysColor::BtnFace));
    }

    void splitterPanelDrawsItsInnerEdge()
    {
        TZKPanel panel;
        panel.setBevelOuter(TPanelBevel::bvNone);
        panel.setAlign(TPanelAlign::alTop);
        panel.setSplitter(true);
        panel.resize(30, 20);
        // The splitter adds a 3-pixel strip at the bottom. Rows 19, 18 and 17 hold highlight, face
        // and shadow, while row 0 has no bevel and shows face.
        QCOMPARE(panel.contentsMargins().bottom(), 3);
        const QImage image = panel.grab().toImage();
        // Missing outer bevel (lowered), border (face) and inner bevel
        // (raised), from the edge inward.
        QCOMPARE(image.pixelColor(10, 19), SystemColor(SysColor::BtnHighlight));
        QCOMPARE(image.pixelColor(10, 18), SystemColor(SysColor::BtnFace));
        QCOMPARE(image.pixelColor(10, 17), SystemColor(SysColor::BtnShadow));
        QCOMPARE(image.pixelColor(10, 0), SystemColor(SysColor::BtnFace));
        // The sizing strip covers y 18 but not y 10.
        QVERIFY(panel.inSizingStrip(QPoint(10, 18)));
        QVERIFY(!panel.inSizingStrip(QPoint(10, 10)));
    }

    void frameSidesLeaveOutTheirEndPoints()
    {
        QImage image(10, 6, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        zk::DrawFrameSides(painter, image.rect(), TFrameSide::fsTop | TFrameSide::fsRight, Qt::black);
        painter.end();
        // The top side runs from x 0 to 8 and the right side from y 0 to 4, so (9, 5) and (0, 5)
        // stay white.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(8, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(9, 0), QColor(Qt::black)); // the right side's first point
        QCOMPARE(image.pixelColor(9, 4), QColor(Qt::black));
        QCOMPARE(image.pixelColor(9, 5), QColor(Qt::white));
        QCOMPARE(image.pixelColor(0, 5), QColor(Qt::white));
    }
};

QTEST_MAIN(TestStdControls)
#include "test_stdcontrols.moc"
