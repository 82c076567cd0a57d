/*
 * Checks the wizard step control through its step geometry, its joining lines, its selection index
 * and mouse clicks. The geometry and line tests read boxes and line segments straight from an
 * unshown control. The click tests send real mouse events and count both the OnChanging callback
 * and the Change signal. A freshly built control has four steps with the first one selected, and
 * every test relies on that. The last test grabs a rendering and checks a few pixel colours.
 */
#include "Screenshots.h"
#include "zk/controls/ZKWizardTree.h"

#include <QSignalSpy>
#include <QTest>

class TestWizardTree : public QObject {
    Q_OBJECT
private slots:
    void stepsStandInTwoColumns_data();
    void stepsStandInTwoColumns();
    void linesJoinTheSteps_data();
    void linesJoinTheSteps();
    void itemIndexIgnoresValuesOutOfRange();
    void clickSelectsAnotherStep_data();
    void clickSelectsAnotherStep();
    void changingCanRefuse();
    void looksLikeAWizard();
};

void TestWizardTree::stepsStandInTwoColumns_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QRect>("box");
    // Defaults: margins 4, spaces 4 and 8, boxes 16 x 17; the first and last at the left.
    QTest::newRow("first") << 0 << QRect(8, 12, 16, 17);
    // Rows are 33 pixels apart (12, 45, 78, 111). The middle steps sit 20 pixels right of the
    // outer ones, which is a box width of 16 plus a space of 4.
    QTest::newRow("second, indented") << 1 << QRect(28, 45, 16, 17);
    QTest::newRow("third, indented") << 2 << QRect(28, 78, 16, 17);
    QTest::newRow("last, back at the left") << 3 << QRect(8, 111, 16, 17);
}

void TestWizardTree::stepsStandInTwoColumns()
{
    QFETCH(int, step);
    QFETCH(QRect, box);
    TZKWizardTree tree;
    const TZKWizardTree::Step at = tree.step(step);
    QCOMPARE(at.box, box);
    // Captions of the outer steps start further right, past the spine's elbow.
    const int captionGap = step == 0 || step == 3 ? 16 + 4 + 8 + 4 : 16 + 4;
    QCOMPARE(at.captionAt, QPoint(box.left() + captionGap, box.top()));
    QCOMPARE(at.hit.topLeft(), box.topLeft());
    QCOMPARE(at.hit.height(), 17);
    // The hit rectangle starts at the box and keeps its height, but reaches past the box and its
    // gap, so a click on the caption still selects the step.
    QVERIFY(at.hit.width() > 16 + 4);
}

void TestWizardTree::linesJoinTheSteps_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QList<QLine>>("lines");
    // Traced: box 0 ends at x 24 with its middle near y 20, so its line runs right to x 36, the
    // middle of the indented boxes (28 + 8), then down to y 53 inside box 1. The gaps between
    // indented boxes are bridged from one box's bottom (62, 95) to the next box. The last box is
    // reached by turning left at y 119. The spine at x 16 runs from box 0's bottom at 29 to box
    // 3's top at 111.
    QTest::newRow("four steps") << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}
                                << QList<QLine>{QLine(24, 20, 36, 20), QLine(36, 20, 36, 53), QLine(36, 62, 36, 78),
                                       QLine(36, 95, 36, 119), QLine(36, 119, 11, 119), QLine(16, 29, 16, 111)};
    // With two steps the first one's line still runs into the empty middle column.
    QTest::newRow("two steps") << QStringList{u"a"_qs, u"b"_qs}
                               << QList<QLine>{QLine(24, 20, 36, 20), QLine(36, 20, 36, 53), QLine(16, 29, 16, 45)};
    // A single step has nothing to join, so no lines are produced.
    QTest::newRow("one step") << QStringList{u"a"_qs} << QList<QLine>{};
}

void TestWizardTree::linesJoinTheSteps()
{
    QFETCH(QStringList, items);
    QFETCH(QList<QLine>, lines);
    TZKWizardTree tree;
    tree.setItems(items);
    QCOMPARE(tree.lines(), lines);
}

void TestWizardTree::itemIndexIgnoresValuesOutOfRange()
{
    TZKWizardTree tree;
    // Values below -1 or past the last of the four default steps are dropped and the earlier index
    // stays; -1 itself is accepted.
    tree.setItemIndex(-2);
    QCOMPARE(tree.ItemIndex(), 0);
    tree.setItemIndex(4);
    QCOMPARE(tree.ItemIndex(), 0);
    tree.setItemIndex(3);
    QCOMPARE(tree.ItemIndex(), 3);
    tree.setItemIndex(-1);
    QCOMPARE(tree.ItemIndex(), -1);
}

void TestWizardTree::clickSelectsAnotherStep_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("changes");
    // Point (30, 80) lies in box 2, which spans x 28 to 44 and y 78 to 95.
    QTest::newRow("another step's box") << QPoint(30, 80) << 2 << 1;
    // Point (50, 120) is right of box 3 (x 8 to 24) but inside its row, on the caption that starts
    // at x 40.
    QTest::newRow("another step's caption") << QPoint(50, 120) << 3 << 1;
    // Clicking the step that is already selected neither asks nor signals.
    QTest::newRow("the selected step") << QPoint(10, 14) << 0 << 0;
    // Y 66 falls between box 1's bottom at 62 and box 2's top at 78.
    QTest::newRow("between steps") << QPoint(30, 66) << 0 << 0;
    QTest::newRow("outside every step") << QPoint(130, 135) << 0 << 0;
}

void TestWizardTree::clickSelectsAnotherStep()
{
    QFETCH(QPoint, at);
    QFETCH(int, selected);
    QFETCH(int, changes);
    TZKWizardTree tree;
    int asked = 0;
    // Counts how often the control asks. Returning true lets every request through, so this count
    // must equal the number of Change signals.
    tree.OnChanging = [&asked](int) {
        ++asked;
        return true;
    };
    QSignalSpy changed(&tree, &TZKWizardTree::Change);
    QTest::mouseClick(&tree, Qt::LeftButton, {}, at);
    QCOMPARE(tree.ItemIndex(), selected);
    QCOMPARE(changed.count(), changes);
    QCOMPARE(asked, changes);
}

void TestWizardTree::changingCanRefuse()
{
    TZKWizardTree tree;
    int askedFor = -1;
    tree.OnChanging = [&askedFor](int index) {
        askedFor = index;
        // Refusing keeps the selection and suppresses Change, but the callback still receives the
        // index that was clicked.
        return false;
    };
    QSignalSpy changed(&tree, &TZKWizardTree::Change);
    QTest::mouseClick(&tree, Qt::LeftButton, {}, tree.step(1).box.center());
    QCOMPARE(askedFor, 1);
    QCOMPARE(tree.ItemIndex(), 0);
    QCOMPARE(changed.count(), 0);
}

void TestWizardTree::looksLikeAWizard()
{
    TZKWizardTree tree;
    // Five steps are drawn in a 133 by 180 widget. The pixels checked below are the selected
    // step's box, an earlier step's box, the spine and empty ground.
    tree.setItems({u"开始"_qs, u"选择文件"_qs, u"对应字段"_qs, u"导入选项"_qs, u"完成"_qs});
    tree.resize(133, 180);
    tree.setItemIndex(1);
    const QImage picture = tree.grab().toImage();
    QCOMPARE(picture.pixelColor(tree.step(1).box.center()), QColor(0, 255, 0));
    QCOMPARE(picture.pixelColor(tree.step(0).box.center()), QColor(255, 255, 0));
    QCOMPARE(picture.pixelColor(16, 60), QColor(255, 0, 0)); // the spine
    QCOMPARE(picture.pixelColor(120, 170), QColor(0, 128, 128));
    QVERIFY(SaveScreenshot(tree, u"wizardtree"_qs));
}

QTEST_MAIN(TestWizardTree)
#include "test_wizardtree.moc"
