/*
 * Tests the numeric pad at two levels: PocketCalculator on its own, fed one key at a time through
 * Press, and the TZKNumPad widget that wraps it in a popup driven by keyboard and mouse. The
 * table-driven test sends key strings through Feed and checks the final display text and whether
 * the last key accepted the entry. Further tests cover SetDisplay, StartOnOpen and the onChange
 * hook directly. The widget tests then check the decimal separator, the accept and cancel
 * callbacks, key hit-testing, and where the popup is placed beside a parent or against the screen
 * edge.
 */
#include "Screenshots.h"
#include "zk/controls/ZKNumPad.h"

#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using zk::PocketCalculator;

namespace {

// Feeds keys written as text: "\r" Enter, "\b" back space, "_" sign.
bool Feed(PocketCalculator &calc, const QString &keys)
{
    // Only the result of the last key is kept, so a row accepts only when its final key accepts;
    // an Enter followed by more keys is overwritten.
    bool accepted = false;
    for (QChar key : keys)
        accepted = calc.Press(key);
    return accepted;
}

} // namespace

// Each data row gives the keys to feed, the display text expected afterwards, and whether the last
// key accepted the entry.
class TestNumPad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void calculator_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("sum accepted with Enter") << u"12+3\r"_qs << u"15"_qs << true;
        // "=" shows the result but does not accept; only Enter ("\r") does, and it still accepts
        // after "=" has already evaluated.
        QTest::newRow("equals does not accept") << u"12+3="_qs << u"15"_qs << false;
        QTest::newRow("Enter after equals accepts") << u"12+3=\r"_qs << u"15"_qs << true;
        // With a pending "+", 10% is taken of the first operand, so 200 + 20 = 220; with a pending
        // "*", it is the factor 0.10, so 50 * 0.10 = 5.
        QTest::newRow("percent of a sum") << u"200+10%"_qs << u"220"_qs << false;
        QTest::newRow("percent of a product") << u"50*10%"_qs << u"5"_qs << false;
        // Operators chain left to right with no precedence: (2 + 3) * 4 = 20, not 14.
        QTest::newRow("chained operators") << u"2+3*4="_qs << u"20"_qs << false;
        // A third shows sixteen digits after the point, while 5/2 and 25*4 show no trailing zeros
        // or separator.
        QTest::newRow("a third") << u"1/3="_qs << u"0.3333333333333333"_qs << false;
        QTest::newRow("trailing zeros dropped") << u"5/2="_qs << u"2.5"_qs << false;
        QTest::newRow("whole result") << u"25*4="_qs << u"100"_qs << false;
        QTest::newRow("division by zero") << u"7/0="_qs << u"Error"_qs << false;
        // After a division by zero, digits, operators and Enter all leave "Error" in place, and
        // Enter does not accept; after C, the 4 starts a fresh number.
        QTest::newRow("only C leaves the error") << u"7/0=5+\r"_qs << u"Error"_qs << false;
        QTest::newRow("C clears the error") << u"7/0=C4"_qs << u"4"_qs << false;
        QTest::newRow("back space") << u"123\b"_qs << u"12"_qs << false;
        // The sign change turns 5 into -5; back space then removes the digit and leaves 0 rather
        // than a lone minus.
        QTest::newRow("back space on -5") << u"5_\b"_qs << u"0"_qs << false;
        QTest::newRow("back space on one digit") << u"7\b"_qs << u"0"_qs << false;
        QTest::newRow("second separator ignored") << u"1.2.3"_qs << u"1.23"_qs << false;
        QTest::newRow("leading zero replaced") << u"007"_qs << u"7"_qs << false;
        QTest::newRow("sign change") << u"3_"_qs << u"-3"_qs << false;
        // Changing the sign of zero keeps "0" and never produces "-0".
        QTest::newRow("sign of zero") << u"_"_qs << u"0"_qs << false;
        QTest::newRow("lower-case c clears") << u"12c"_qs << u"0"_qs << false;
    }
    void calculator()
    {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(bool, accepted);
        // The argument is the decimal separator that the display uses.
        PocketCalculator calc(u'.');
        QCOMPARE(Feed(calc, keys), accepted);
        QCOMPARE(calc.Display(), display);
    }

    // Once SetDisplay puts an exponent form on the display, digit keys no longer append, and Value
    // still parses it as 1 × 10^5. "E" is not a calculator key, so pressing it changes nothing.
    void exponentTakesNoMoreDigits()
    {
        PocketCalculator calc(u'.');
        calc.Press(u'1');
        calc.SetDisplay(u"1E5"_qs);
        calc.Press(u'2');
        QCOMPARE(calc.Display(), u"1E5"_qs);
        QCOMPARE(calc.Value(), 100000.0);
        calc.Press(u'E'); // not a key
        QCOMPARE(calc.Display(), u"1E5"_qs);
    }

    // StartOnOpen keeps the pending "+" while the display reads 0, so the sum after "5+" can
    // continue. With any other display it resets the operator to "=" and the state to NewNumber.
    void openingOnZeroKeepsThePendingOperator()
    {
        PocketCalculator calc(u'.');
        Feed(calc, u"5+"_qs);
        calc.SetDisplay(u"0"_qs);
        calc.StartOnOpen();
        QCOMPARE(calc.PendingOperator(), QChar(u'+'));
        calc.SetDisplay(u"7"_qs);
        calc.StartOnOpen();
        QCOMPARE(calc.PendingOperator(), QChar(u'='));
        QCOMPARE(calc.EntryState(), PocketCalculator::State::NewNumber);
    }

    // onChange fires once for each key that changes the display ("1", then "12"), and not when
    // SetDisplay is given the text already shown.
    void changesAreReported()
    {
        PocketCalculator calc(u'.');
        int changes = 0;
        calc.onChange = [&changes] { ++changes; };
        Feed(calc, u"12"_qs);
        QCOMPARE(changes, 2);
        calc.SetDisplay(u"12"_qs);
        QCOMPARE(changes, 2); // the same text is no change
    }

    // With "," as the separator, both the "." and "," keys enter a comma, Value still reads "2,5"
    // as 2.5, and key 13 is labelled with the separator.
    void commaSeparatorFromEveryKey()
    {
        TZKNumPad pad(nullptr, u',');
        pad.Popup(200, 200);
        QVERIFY(QTest::qWaitForWindowExposed(&pad));
        QTest::keyClicks(&pad, u"1.5"_qs);
        QCOMPARE(pad.Display(), u"1,5"_qs);
        pad.Press(u'C');
        QTest::keyClicks(&pad, u"2,5"_qs);
        QCOMPARE(pad.Display(), u"2,5"_qs);
        QCOMPARE(pad.Value(), 2.5);
        QCOMPARE(pad.KeyLabel(13), u","_qs);
    }

    // Return evaluates 12+3, calls the accept callback once and hides the pad. Escape works in two
    // stages, checked after the pad is reopened.
    void keyboardAcceptsAndCancels()
    {
        TZKNumPad pad;
        int accepts = 0;
        int cancels = 0;
        pad.SetCallbacks([&accepts] { ++accepts; }, [&cancels] { ++cancels; }, {});
        pad.Popup(200, 200);
        QVERIFY(QTest::qWaitForWindowExposed(&pad));
        QTest::keyClicks(&pad, u"12+3"_qs);
        QTest::keyClick(&pad, Qt::Key_Return);
        QCOMPARE(pad.Display(), u"15"_qs);
        QCOMPARE(accepts, 1);
        QVERIFY(!pad.isVisible());

        pad.Popup(200, 200);
        QTest::keyClicks(&pad, u"44"_qs);
        QTest::keyClick(&pad, Qt::Key_Backspace);
        QCOMPARE(pad.Display(), u"4"_qs);
        QTest::keyClick(&pad, Qt::Key_Escape); // a number being typed: clear
        QCOMPARE(pad.Display(), u"0"_qs);
        QVERIFY(pad.isVisible());
        QTest::keyClick(&pad, Qt::Key_Escape); // nothing typed: cancel
        QCOMPARE(cancels, 1);
        QVERIFY(!pad.isVisible());
    }

    // Keys are numbered by position: 0 is "7", 7 is "*", 9 is "2" and 18 is "=". So 7 * 2 gives 14
    // when "=" is clicked, and that click also accepts.
    void mouseOnTheKeys()
    {
        TZKNumPad pad;
        int accepts = 0;
        pad.SetCallbacks([&accepts] { ++accepts; }, {}, {});
        pad.Popup(200, 200);
        QVERIFY(QTest::qWaitForWindowExposed(&pad));
        const auto click = [&pad](int key, QPoint offset = {}) {
            QTest::mouseClick(&pad, Qt::LeftButton, {}, TZKNumPad::KeyRect(key).topLeft() + QPoint(5, 5) + offset);
        };
        click(0); // 7
        click(7); // *
        click(9); // 2
        QCOMPARE(pad.Display(), u"2"_qs);
        // Pressed on a key and released on another: nothing.
        QTest::mousePress(&pad, Qt::LeftButton, {}, TZKNumPad::KeyRect(10).center());
        QTest::mouseRelease(&pad, Qt::LeftButton, {}, TZKNumPad::KeyRect(11).center());
        QCOMPARE(pad.Display(), u"2"_qs);
        // The click lands 30 pixels into "=", which is still inside that key, so "=" is wider than
        // the single keys.
        click(18, QPoint(25, 0)); // the right half of "="
        QCOMPARE(pad.Display(), u"14"_qs);
        QCOMPARE(accepts, 1);
        // Although the pad is 84 pixels wide, x = 1 and x = 80 lie outside every key, and (79, 99)
        // belongs to the bottom-right key, 18.
        QCOMPARE(TZKNumPad::KeyAt(QPoint(1, 50)), -1);
        QCOMPARE(TZKNumPad::KeyAt(QPoint(79, 99)), 18);
        QCOMPARE(TZKNumPad::KeyAt(QPoint(80, 10)), -1);
    }

    // Popup takes a point in the parent's coordinates. The pad's right edge lands on that point's
    // x (left = x - 84 + 1) and its top one pixel below it, at a size of 84 x 104.
    void hangsUnderTheRightEndOnTheScreen()
    {
        QLineEdit edit;
        edit.resize(120, 22);
        edit.move(300, 200);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        TZKNumPad pad(&edit);
        pad.Popup(edit.width() - 3, edit.height());
        const QPoint corner = edit.mapToGlobal(QPoint(edit.width() - 3, edit.height()));
        QCOMPARE(pad.geometry(), QRect(corner.x() - 84 + 1, corner.y() + 1, 84, 104));
        SaveScreenshot(pad, u"numpad"_qs);

        // With no parent the point is in screen coordinates, and a point past the right edge is
        // pulled back so that the pad's right and bottom edges meet the screen's.
        TZKNumPad alone;
        const QRect desk = alone.screen()->geometry();
        alone.Popup(desk.right() + 50, desk.bottom() - 5);
        QCOMPARE(alone.geometry().bottom(), desk.bottom());
        QCOMPARE(alone.geometry().right(), desk.right());
    }
};

QTEST_MAIN(TestNumPad)
#include "test_numpad.moc"
