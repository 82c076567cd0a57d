/*
 * Tests the flat hint window and TZkHint, which replaces tool tips. The geometry helpers Quadrant,
 * Placement, ArrowStrip and ArrowPoints are static functions of the pointer, screen and box size,
 * checked here against traced numbers. BoxSize sets the box size from the hint font and a maximum
 * width. The TZkHint object takes over tool-tip events only while it exists. It shows its window
 * after a pause, long for the first hint and short from one hinted control to the next, and lets
 * OnShowHint rewrite or refuse each hint.
 */
#include "zk/controls/HintWindow.h"

#include <QCursor>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

class TestHintWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("quadrant");
        QTest::addColumn<QRect>("box");
        const QSize size(100, 40);
        // Upper left puts the box 12 px right of and below the pointer: (112,112).
        QTest::newRow("upper left: below and right, wider gap")
            << QPoint(100, 100) << 1 << QRect(QPoint(112, 112), size);
        // The other corners use a 5 px gap. For upper right the box sits left of the pointer, 900
        // - 100 - 5 = 795, and below it, 100 + 5 = 105. For the lower corners the top is 700 - 40
        // - 5 = 655.
        QTest::newRow("upper right: below and left") << QPoint(900, 100) << 0 << QRect(QPoint(795, 105), size);
        QTest::newRow("lower left: above and right") << QPoint(100, 700) << 3 << QRect(QPoint(105, 655), size);
        QTest::newRow("lower right: above and left") << QPoint(900, 700) << 2 << QRect(QPoint(795, 655), size);
        // The exact centre (500,400) of the 1000x800 screen falls into quadrant 2: 500 - 105 =
        // 395, 400 - 45 = 355.
        QTest::newRow("the middle counts as lower right") << QPoint(500, 400) << 2 << QRect(QPoint(395, 355), size);
    }
    void placement()
    {
        QFETCH(QPoint, pointer);
        QFETCH(int, quadrant);
        QFETCH(QRect, box);
        const QRect screen(0, 0, 1000, 800);
        QCOMPARE(TFlatHintWindow::Quadrant(pointer, screen), quadrant);
        QCOMPARE(TFlatHintWindow::Placement(pointer, box.size(), quadrant), box);
    }

    void arrowPointsTowardsThePointer_data()
    {
        QTest::addColumn<int>("quadrant");
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QPoint>("direction"); // the sign of the offsets from the anchor
        // A box of 100 x 40: strips (1,1)-(15,39) on the left, (85,1)-(99,39) on the right.
        QTest::newRow("top-right") << 0 << QPoint(96, 3) << QPoint(-1, 1);
        QTest::newRow("top-left") << 1 << QPoint(3, 3) << QPoint(1, 1);
        QTest::newRow("bottom-right") << 2 << QPoint(96, 36) << QPoint(-1, -1);
        QTest::newRow("bottom-left") << 3 << QPoint(3, 36) << QPoint(1, -1);
    }
    void arrowPointsTowardsThePointer()
    {
        QFETCH(int, quadrant);
        QFETCH(QPoint, anchor);
        QFETCH(QPoint, direction);
        const QRect strip = TFlatHintWindow::ArrowStrip(QSize(100, 40), quadrant);
        QCOMPARE(strip.width(), 14);
        QCOMPARE(strip.height(), 38);
        const QPolygon points = TFlatHintWindow::ArrowPoints(strip, quadrant);
        // The arrow is 17 points. Point 0 is the tip, point 1 ends its 6 px vertical arm and point
        // 4 ends its 6 px horizontal arm, and every point stays inside the strip.
        QCOMPARE(points.size(), 17);
        QCOMPARE(points[0], anchor);
        QCOMPARE(points[4], anchor + QPoint(6 * direction.x(), 0)); // the head's horizontal arm
        QCOMPARE(points[1], anchor + QPoint(0, 6 * direction.y())); // and its vertical arm
        for (const QPoint &point : points)
            QVERIFY(strip.contains(point));
    }

    void boxSizeFollowsTheText()
    {
        TZkHint hint;
        TFlatHintWindow window(hint);
        const QSize shortBox = window.BoxSize(QStringLiteral("图书"));
        const int advance = QFontMetrics(hint.Font).horizontalAdvance(QStringLiteral("图书"));
        // The box is the text advance plus 22 to 24 px of padding, and one line height plus 6 to 7
        // px.
        QVERIFY(shortBox.width() >= advance + 22 && shortBox.width() <= advance + 24);
        const int lineHeight = QFontMetrics(hint.Font).height();
        QVERIFY(shortBox.height() >= lineHeight + 6 && shortBox.height() <= lineHeight + 7);

        const QSize longBox
            = window.BoxSize(QStringLiteral("这是一条很长的提示文字，它比提示框允许的宽度还要长，所以必须换行显示。"));
        // Text longer than MaxHintWidth wraps, so the box is at most that wide and at least two
        // lines high.
        QVERIFY(longBox.width() <= hint.MaxHintWidth);
        QVERIFY(longBox.height() >= 2 * lineHeight + 6);

        // "&" is text here, not a mnemonic marker.
        QVERIFY(window.BoxSize(QStringLiteral("借&还")).width() > window.BoxSize(QStringLiteral("借还")).width());
    }

    void replacesTheToolTipsWhileItLives()
    {
        // The hint is created with new so it can be deleted partway through. While it exists, the
        // tool-tip event goes to its window and QToolTip stays hidden.
        auto *hint = new TZkHint;
        QWidget widget;
        widget.setToolTip(QStringLiteral("打开图书编目"));
        widget.resize(100, 100);
        widget.show();
        QHelpEvent event(QEvent::ToolTip, QPoint(10, 10), widget.mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(&widget, &event);
        QVERIFY(hint->window());
        QVERIFY(hint->window()->isVisible());
        QCOMPARE(hint->window()->text(), QStringLiteral("打开图书编目"));
        QVERIFY(!QToolTip::isVisible());

        // A click hides the hint window.
        QTest::mouseClick(&widget, Qt::LeftButton);
        QVERIFY(!hint->window()->isVisible());

        delete hint;
        QHelpEvent again(QEvent::ToolTip, QPoint(10, 10), widget.mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(&widget, &again);
        // Once the hint is deleted, the same event shows the standard QToolTip again.
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("打开图书编目"));
    }

    void pausesBeforeAHintAndOffersIt()
    {
        TZkHint hint;
        QWidget window;
        auto *first = new QWidget(&window);
        first->setToolTip(QStringLiteral("借书"));
        first->setGeometry(0, 0, 50, 50);
        auto *second = new QWidget(&window);
        second->setToolTip(QStringLiteral("还书"));
        second->setGeometry(50, 0, 50, 50);
        // The inner widget has no tool tip of its own, so entering it offers its parent's text.
        auto *inner = new QWidget(second); // no hint of its own: its parent's
        inner->setGeometry(5, 5, 10, 10);
        window.resize(100, 50);
        // The pointer stays away, so that only the events sent here count.
        window.move(400, 400);
        // The window is moved away from the cursor so that only the enter and leave events sent
        // below count.
        QCursor::setPos(0, 0);
        window.show();
        QStringList offered;
        // The handler gets the text by reference and can extend it; the shown text ends in "(F2)",
        // and offered keeps the text before the change.
        hint.OnShowHint = [&](QString &text, bool &, const QPoint &) {
            offered << text;
            text += QStringLiteral("(F2)");
        };
        auto enter = [](QWidget *control) {
            QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(control->mapToGlobal(QPoint(1, 1))));
            QCoreApplication::sendEvent(control, &event);
        };
        auto leave = [](QWidget *control) {
            QEvent event(QEvent::Leave);
            QCoreApplication::sendEvent(control, &event);
        };

        enter(first);
        // The first hint waits 500 ms, and no window exists until then.
        QCOMPARE(hint.pendingPause(), 500);
        QVERIFY(!hint.window());
        QTRY_VERIFY(hint.window() && hint.window()->isVisible());
        QCOMPARE(hint.window()->text(), QStringLiteral("借书(F2)"));

        // From one hinted control to the next the short pause applies.
        leave(first);
        QVERIFY(!hint.window()->isVisible());
        enter(inner);
        // Moving from one hinted control to the next cuts the pause to 25 ms.
        QCOMPARE(hint.pendingPause(), 25);
        QTRY_VERIFY(hint.window()->isVisible());
        QCOMPARE(hint.window()->text(), QStringLiteral("还书(F2)"));
        QCOMPARE(offered, (QStringList{QStringLiteral("借书"), QStringLiteral("还书")}));

        // A click ends the hints; the handler may refuse the next one.
        QTest::mouseClick(second, Qt::LeftButton);
        QVERIFY(!hint.window()->isVisible());
        hint.OnShowHint = [](QString &, bool &canShow, const QPoint &) { canShow = false; };
        enter(first);
        // After a click the next hint waits the full 500 ms again.
        QCOMPARE(hint.pendingPause(), 500);
        // The pause expires (0), but canShow = false keeps the window hidden.
        QTRY_COMPARE(hint.pendingPause(), 0);
        QVERIFY(!hint.window()->isVisible());
    }
};

QTEST_MAIN(TestHintWindow)
#include "test_hintwindow.moc"
