/*
 * Tests TZKOutBar, a bar of stacked tabs where each tab opens a panel of picture buttons, mostly
 * through the Bar fixture of three panels in a 150 x 300 widget. Geometry queries and hit tests
 * are checked against worked numbers. Later tests cover scrolling, mouse press and release, and
 * hover state, then how Loaded filters panels and buttons by version and service fields. The
 * TSWOutPanels and TSWOutButtons collections are checked for order and copying, and a grab of the
 * painted bar is checked for colours and saved as a screenshot.
 */
#include "Screenshots.h"
#include "zk/controls/ZKOutBar.h"

#include <QPainter>
#include <QTest>

namespace {

// Each picture gets its own hue, stepping by 50 degrees and wrapping at 360, plus a one-pixel
// outline just inside its edge.
QList<QPixmap> Pictures(int extent, int count)
{
    QList<QPixmap> pictures;
    for (int i = 0; i < count; ++i) {
        QPixmap picture(extent, extent);
        picture.fill(QColor::fromHsv(i * 50 % 360, 160, 230));
        QPainter painter(&picture);
        painter.drawRect(0, 0, extent - 1, extent - 1);
        pictures << picture;
    }
    return pictures;
}

// Button i is named after the panel text with i + 1 appended and shows picture i, so five pictures
// cover the five-button panel.
TSWOutPanel Panel(const QString &text, int buttons, bool small = false)
{
    TSWOutPanel panel;
    panel.Text = text;
    panel.SmallImages = small;
    for (int i = 0; i < buttons; ++i) {
        TSWOutButton &button = panel.Buttons.add();
        button.Text = text + QString::number(i + 1);
        button.ImageIndex = i;
    }
    return panel;
}

// A bar of 150 x 300 with three panels: five large buttons, two small
// ones, and none.
struct Bar {
    // Only panel 1 uses the 16-pixel list; panels 0 and 2 use the 32-pixel one.
    TZKOutBar bar;
    Bar()
    {
        TSWOutPanels panels;
        panels.add(Panel(u"编目"_qs, 5));
        panels.add(Panel(u"流通"_qs, 2, true));
        panels.add(Panel(u"查询"_qs, 0));
        bar.setPanels(panels);
        bar.setImages(Pictures(32, 5));
        bar.setSmallImages(Pictures(16, 5));
        bar.resize(150, 300);
    }
};

} // namespace

class TestOutBar : public QObject {
    Q_OBJECT
private slots:
    void tabsStackAroundTheOpenPanel_data();
    void tabsStackAroundTheOpenPanel();
    void buttonsStandInRows_data();
    void buttonsStandInRows();
    void withoutPicturesNoButtonsShow();
    void scrollingStopsAtBothEnds();
    void scrollButtonScrollsAsItIsPressed();
    void releasedTabOpensWhereverTheMouseIs();
    void pressedButtonClicks();
    void hoverMarksTabAndButton();
    void loadingDropsLaterVersions();
    void collectionsKeepTheirOrder();
    void looksLikeASideBar();
};

void TestOutBar::tabsStackAroundTheOpenPanel_data()
{
    QTest::addColumn<int>("open");
    QTest::addColumn<QList<QRect>>("tabs");
    QTest::addColumn<QRect>("content");
    // 300 high, three tabs of 23: the open panel gets 300 - 69 - 2 = 229.
    QTest::newRow("first open") << 0
                                << QList<QRect>{QRect(1, 1, 147, 22), QRect(1, 253, 147, 22), QRect(1, 276, 147, 22)}
                                << QRect(1, 24, 147, 228);
    // Tabs are 22 high and one step is 23. Tabs up to the open one stack from the top (y 1, 24,
    // ...) and the rest sit at the bottom. The content starts one step below the open tab and
    // keeps its height of 228.
    QTest::newRow("middle open") << 1
                                 << QList<QRect>{QRect(1, 1, 147, 22), QRect(1, 24, 147, 22), QRect(1, 276, 147, 22)}
                                 << QRect(1, 47, 147, 228);
    QTest::newRow("last open") << 2
                               << QList<QRect>{QRect(1, 1, 147, 22), QRect(1, 24, 147, 22), QRect(1, 47, 147, 22)}
                               << QRect(1, 70, 147, 228);
}

void TestOutBar::tabsStackAroundTheOpenPanel()
{
    QFETCH(int, open);
    QFETCH(QList<QRect>, tabs);
    QFETCH(QRect, content);
    Bar fixture;
    fixture.bar.setPanelIndex(open);
    for (int i = 0; i < tabs.size(); ++i) {
        QCOMPARE(fixture.bar.tabRect(i), tabs[i]);
        // Each tab's centre maps back to its index, while the content's centre maps to no tab.
        QCOMPARE(fixture.bar.tabAt(tabs[i].center()), i);
    }
    QCOMPARE(fixture.bar.contentRect(), content);
    QCOMPARE(fixture.bar.tabAt(content.center()), -1);
}

void TestOutBar::buttonsStandInRows_data()
{
    QTest::addColumn<int>("open");
    QTest::addColumn<int>("button");
    QTest::addColumn<QRect>("row");
    QTest::addColumn<QRect>("frame");
    // Large pictures of 32: rows of 60, frames of 42 x 40 centred 4 below the row's top.
    QTest::newRow("first large") << 0 << 0 << QRect(3, 26, 143, 60) << QRect(53, 30, 42, 40);
    // The first row starts at the content top 24 + 2 = 26, and the third at 26 + 2 * 60 = 146. The
    // frame's x of 53 centres 42 pixels within the row from 3 to 145.
    QTest::newRow("third large") << 0 << 2 << QRect(3, 146, 143, 60) << QRect(53, 150, 42, 40);
    // Small pictures of 16: rows of 25, frames of 20 x 20 at the row's left.
    QTest::newRow("second small") << 1 << 1 << QRect(3, 74, 143, 25) << QRect(5, 76, 20, 20);
}

void TestOutBar::buttonsStandInRows()
{
    QFETCH(int, open);
    QFETCH(int, button);
    QFETCH(QRect, row);
    QFETCH(QRect, frame);
    Bar fixture;
    fixture.bar.setPanelIndex(open);
    QCOMPARE(fixture.bar.buttonRect(button), row);
    QCOMPARE(fixture.bar.imageRect(button), frame);
    // Passing true limits the hit test to the picture frame, so a point just inside the row's
    // corner, outside the frame, finds nothing.
    QCOMPARE(fixture.bar.buttonAt(row.center()), button);
    QCOMPARE(fixture.bar.buttonAt(frame.center(), true), button);
    QCOMPARE(fixture.bar.buttonAt(QPoint(row.left() + 1, row.top() + 1), true), -1);
}

void TestOutBar::withoutPicturesNoButtonsShow()
{
    Bar fixture;
    // Removing the large pictures empties panel 0's view: no visible button, no down arrow, and no
    // hit.
    fixture.bar.setImages(std::nullopt);
    QCOMPARE(fixture.bar.lastVisible(), -1);
    QVERIFY(!fixture.bar.downShown());
    QCOMPARE(fixture.bar.buttonAt(QPoint(75, 50)), -1);
    // The small pictures still serve the panel that uses them.
    fixture.bar.setPanelIndex(1);
    QCOMPARE(fixture.bar.lastVisible(), 1);
}

void TestOutBar::scrollingStopsAtBothEnds()
{
    Bar fixture;
    TZKOutBar &bar = fixture.bar;
    // (228 + 1) div 60 = 3 rows show of five buttons.
    QCOMPARE(bar.firstVisible(), 0);
    QCOMPARE(bar.lastVisible(), 2);
    QVERIFY(!bar.upShown());
    QVERIFY(bar.downShown());
    QVERIFY(!bar.scrollBy(-1));
    QVERIFY(bar.scrollBy(1));
    QVERIFY(bar.upShown());
    QVERIFY(bar.downShown());
    QVERIFY(bar.scrollBy(1));
    QCOMPARE(bar.firstVisible(), 2);
    QCOMPARE(bar.lastVisible(), 4);
    QVERIFY(bar.upShown());
    QVERIFY(!bar.downShown());
    QVERIFY(!bar.scrollBy(1));
    // A repaint keeps the scrolled place; opening a panel starts it at the top again.
    bar.repaint();
    QCOMPARE(bar.firstVisible(), 2);
    bar.setPanelIndex(0);
    QCOMPARE(bar.firstVisible(), 0);
}

void TestOutBar::scrollButtonScrollsAsItIsPressed()
{
    Bar fixture;
    TZKOutBar &bar = fixture.bar;
    // The down arrow is a 19 x 19 square near the bottom-right of the open panel's content.
    QCOMPARE(bar.downButtonRect(), QRect(123, 227, 19, 19));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.downButtonRect().center());
    QCOMPARE(bar.firstVisible(), 1);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.upButtonRect().center());
    QCOMPARE(bar.firstVisible(), 0);
    // Held down, the button keeps scrolling until the end.
    QTest::mousePress(&bar, Qt::LeftButton, {}, bar.downButtonRect().center());
    // QTRY_COMPARE polls while the held button repeats, until the last start row, 2. The release
    // afterwards moves nothing further.
    QTRY_COMPARE(bar.firstVisible(), 2);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, bar.downButtonRect().center());
    QCOMPARE(bar.firstVisible(), 2);
}

void TestOutBar::releasedTabOpensWhereverTheMouseIs()
{
    Bar fixture;
    // The click hook is set on a copy of the panels, which is then handed back through setPanels.
    TSWOutPanels panels = fixture.bar.Panels();
    int clicked = 0;
    panels[2].onClick = [&clicked] { ++clicked; };
    fixture.bar.setPanels(panels);
    QTest::mousePress(&fixture.bar, Qt::LeftButton, {}, fixture.bar.tabRect(2).center());
    QCOMPARE(fixture.bar.pressedTab(), 2);
    // The release is far from the tab, yet the pressed tab still opens, its onClick runs once, and
    // pressedTab resets to -1.
    QTest::mouseRelease(&fixture.bar, Qt::LeftButton, {}, QPoint(75, 100));
    QCOMPARE(fixture.bar.PanelIndex(), 2);
    QCOMPARE(fixture.bar.pressedTab(), -1);
    QCOMPARE(clicked, 1);
}

void TestOutBar::pressedButtonClicks()
{
    Bar fixture;
    TSWOutPanels panels = fixture.bar.Panels();
    QList<int> clicks;
    for (int i = 0; i < panels[0].Buttons.count(); ++i)
        panels[0].Buttons[i].onClick = [&clicks, i] { clicks << i; };
    fixture.bar.setPanels(panels);
    // A click on button 1's picture frame is recorded; the click on button 2's row corner is not.
    QTest::mouseClick(&fixture.bar, Qt::LeftButton, {}, fixture.bar.imageRect(1).center());
    // A press beside the picture frame presses nothing.
    QTest::mouseClick(&fixture.bar, Qt::LeftButton, {}, fixture.bar.buttonRect(2).topLeft() + QPoint(1, 1));
    QCOMPARE(clicks, QList<int>{1});
}

void TestOutBar::hoverMarksTabAndButton()
{
    Bar fixture;
    fixture.bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.bar));
    QTest::mouseMove(&fixture.bar, fixture.bar.tabRect(1).center());
    // Over a tab, the tab becomes hot and the cursor turns to a pointing hand. Over a button, no
    // tab is hot, the button is, and the arrow returns.
    QCOMPARE(fixture.bar.hotTab(), 1);
    QCOMPARE(fixture.bar.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&fixture.bar, fixture.bar.buttonRect(1).center());
    QCOMPARE(fixture.bar.hotTab(), -1);
    QCOMPARE(fixture.bar.hotButton(), 1);
    QCOMPARE(fixture.bar.cursor().shape(), Qt::ArrowCursor);
    // An open panel past the last one goes back to the last.
    fixture.bar.setPanelIndex(7);
    // The out-of-range index is corrected on the next mouse event, which this move supplies.
    QTest::mouseMove(&fixture.bar, QPoint(75, 120));
    QCOMPARE(fixture.bar.PanelIndex(), 2);
}

void TestOutBar::loadingDropsLaterVersions()
{
    TSWOutPanels panels;
    TSWOutPanel kept = Panel(u"kept"_qs, 3);
    kept.Buttons[1].versionIndex = 3;
    kept.Buttons[2].versionIndex = 2;
    panels.add(kept);
    panels.add(Panel(u"later"_qs, 1)).VersionIndex = 3;
    panels.add(Panel(u"service"_qs, 1)).IsService = 1;
    panels.add(Panel(u"service 2"_qs, 1)).IsService = 2;
    panels.add(Panel(u"version 2"_qs, 1)).VersionIndex = 2;
    TZKOutBar bar;
    bar.setPanels(panels);
    // In this set, Loaded drops the panel and the button with version index 3 and the panel with
    // IsService 1, and keeps those with 2 in either field. That leaves three panels, and two
    // buttons in "kept".
    bar.Loaded();
    QStringList names;
    for (const TSWOutPanel &panel : bar.Panels())
        names << panel.Text;
    QCOMPARE(names, (QStringList{u"kept"_qs, u"service 2"_qs, u"version 2"_qs}));
    QCOMPARE(bar.Panels()[0].Buttons.count(), 2);
    QCOMPARE(bar.Panels()[0].Buttons[1].Text, u"kept3"_qs);
}

void TestOutBar::collectionsKeepTheirOrder()
{
    TSWOutButtons buttons;
    // add appends and insert(0) puts "c" first, giving c, a, b. move(0, 2) gives a, b, c, and
    // remove(0) leaves b, c.
    buttons.add().Text = u"a"_qs;
    buttons.add().Text = u"b"_qs;
    buttons.insert(0).Text = u"c"_qs;
    buttons.move(0, 2);
    buttons.remove(0);
    QCOMPARE(buttons.count(), 2);
    QCOMPARE(buttons[0].Text, u"b"_qs);
    QCOMPARE(buttons[1].Text, u"c"_qs);

    TSWOutButton copy;
    TSWOutButton source;
    source.Text = u"x"_qs;
    source.ImageIndex = 4;
    source.versionIndex = 3;
    // Assign copies ImageIndex but leaves versionIndex at 0.
    copy.Assign(source);
    QCOMPARE(copy.ImageIndex, 4);
    QCOMPARE(copy.versionIndex, 0);
    TSWOutPanel panel;
    QCOMPARE(panel.displayName(), u"TSWOutPanel"_qs);
}

void TestOutBar::looksLikeASideBar()
{
    Bar fixture;
    // Hovering and scrolling first puts a hot button and a scrolled panel into the grab and the
    // screenshot.
    QTest::mouseMove(&fixture.bar, fixture.bar.imageRect(1).center());
    fixture.bar.scrollBy(1);
    const QImage picture = fixture.bar.grab().toImage();
    // The outer pixel is the black frame, a tab is light grey (192) and the open panel is mid grey
    // (128).
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(picture.pixelColor(10, 10), QColor(192, 192, 192)); // a tab
    QCOMPARE(picture.pixelColor(10, 150), QColor(128, 128, 128)); // the open panel
    QVERIFY(SaveScreenshot(fixture.bar, u"outbar"_qs));
}

QTEST_MAIN(TestOutBar)
#include "test_outbar.moc"
