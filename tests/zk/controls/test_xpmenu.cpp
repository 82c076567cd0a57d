/*
 * Exercises the menu and control painter in two ways. Its colour helpers and layout arithmetic are
 * checked as plain functions. Its takeover of a whole window is checked on the Window fixture.
 * Switching the painter on gives the owner's menu bar, menus, tool bar and controls a style other
 * than the application's, plus hover tracking, subject to component tags, the chosen kinds of
 * controls and containers, and styles already set on widgets. Switching it off, or deleting it,
 * must restore styles, palettes and attributes. Painted results are checked by grabbing widgets
 * and comparing pixels against what deriveColors reports for depth 32.
 */
#include "Screenshots.h"
#include "zk/controls/ComponentTag.h"
#include "zk/controls/ControlSubClass.h"
#include "zk/controls/Drawing.h"
#include "zk/controls/SystemColors.h"
#include "zk/controls/XPColors.h"
#include "zk/controls/XPMenuStyle.h"
#include "zk/controls/ZKXPMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

using zk::ColorFromBgr;
using zk::ComponentTag;
using zk::DarkerColor;
using zk::LighterColor;
using zk::SetComponentTag;
using zk::SysColor;
using zk::SystemColor;

namespace {

// Draws a 16 by 16 icon holding a filled circle on a transparent ground, so menu items and tool
// buttons have a real image to lay out.
QIcon Picture(const QColor &colour)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(colour);
    painter.setPen(Qt::black);
    painter.drawEllipse(1, 1, 13, 13);
    return QIcon(picture);
}

// A main window with a menu bar, a popup menu, a tool bar and a few
// controls, one child window inside its workspace, and the painter.
struct Window {
    QMainWindow window;
    QMenu *file = nullptr;
    QMenu *recent = nullptr;
    // The popup is not in the menu bar, so it tests takeover of menus reached only through the
    // owner window.
    QMenu *popup = new QMenu(&window);
    QAction *open = nullptr;
    // Tagged 999 in the constructor; the painted-menu test expects this item to keep the
    // underlying look.
    QAction *keepsOwnLook = nullptr;
    QToolBar *tools = nullptr;
    QLineEdit *edit = new QLineEdit;
    QLineEdit *plainEdit = new QLineEdit;
    // Tagged 999, which keeps the painter off it.
    QLineEdit *untouched = new QLineEdit;
    QCheckBox *check = new QCheckBox(u"借出"_qs);
    QComboBox *combo = new QComboBox;
    QPushButton *button = new QPushButton(u"确定"_qs);
    QGroupBox *group = new QGroupBox(u"方式"_qs);
    QRadioButton *radio = new QRadioButton(u"按条码"_qs);
    // Placed inside a workspace child window, which the painter is expected to leave alone.
    QLineEdit *childWindowEdit = new QLineEdit;
    // Created last, once every menu and control exists. It stays inactive until setActive is
    // called.
    TZKXPMenu *painter = nullptr;

    Window()
    {
        file = window.menuBar()->addMenu(u"系统(&S)"_qs);
        open = file->addAction(Picture(Qt::darkCyan), u"打开(&O)"_qs);
        open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
        QAction *checked = file->addAction(u"显示提示"_qs);
        checked->setCheckable(true);
        checked->setChecked(true);
        file->addSeparator();
        recent = file->addMenu(u"最近打开"_qs);
        recent->addAction(u"书目.xls"_qs);
        file->addAction(u"打印"_qs)->setEnabled(false);
        keepsOwnLook = file->addAction(u"退出(&X)"_qs);
        SetComponentTag(keepsOwnLook, 999);
        window.menuBar()->addMenu(u"帮助(&H)"_qs)->addAction(u"关于"_qs);
        popup->addAction(u"增加记录"_qs);
        popup->addAction(u"删除记录"_qs);

        tools = window.addToolBar(u"tools"_qs);
        tools->addAction(Picture(Qt::darkGreen), u"新增"_qs);
        tools->addAction(Picture(Qt::darkRed), u"删除"_qs);

        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        // kPlainTag asks for the flat frame without the scheme's face colour, as the control tests
        // check.
        SetComponentTag(plainEdit, TControlSubClass::kPlainTag);
        SetComponentTag(untouched, 999);
        combo->addItems({u"图书"_qs, u"期刊"_qs});
        auto *groupLayout = new QHBoxLayout(group);
        groupLayout->addWidget(radio);
        for (QWidget *w : {static_cast<QWidget *>(edit), static_cast<QWidget *>(plainEdit),
                 static_cast<QWidget *>(untouched), static_cast<QWidget *>(check), static_cast<QWidget *>(combo),
                 static_cast<QWidget *>(button), static_cast<QWidget *>(group)})
            layout->addWidget(w);
        auto *workspace = new QMdiArea;
        workspace->addSubWindow(childWindowEdit);
        layout->addWidget(workspace);
        window.setCentralWidget(central);
        // Parenting to the window deletes the painter with it. Tests that delete it earlier rely
        // on Qt removing a deleted child from its parent.
        painter = new TZKXPMenu(&window);
    }
};

// Hidden widgets such as menus have no useful size yet, so the widget is resized to its size hint
// before grabbing. Grabbing also paints it, which the submenu test relies on.
QImage Picture(QWidget &widget)
{
    widget.resize(widget.sizeHint());
    return widget.grab().toImage();
}

// Compares style pointers, so any pointer other than the application's means the widget has been
// given another style.
bool SameStyleAsApplication(const QWidget *widget) { return widget->style() == qApp->style(); }

} // namespace

class TestXPMenu : public QObject {
    Q_OBJECT
private slots:
    void colourHelpers_data();
    void colourHelpers();
    void coloursFollowTheSystemOrTheProperties();
    void itemSizes();
    void itemLayout_data();
    void itemLayout();
    void gradientSteps_data();
    void gradientSteps();
    void switchingOnTakesOverTheOwnersMenusBarsAndControls();
    void switchingOffPutsEverythingBack();
    void changingTheKindsWhileActive();
    void menuBarTaggedKeepsItsMenus();
    void ownLookNeedsOverride();
    void autoDetectTakesNewControls();
    void submenuAddedLaterIsDrawnToo();
    void menuIsPaintedBothWays();
    void flatMenuHasAShadow();
    void controlsArePaintedFlatOrInTheScheme();
};

void TestXPMenu::colourHelpers_data()
{
    QTest::addColumn<QString>("helper");
    QTest::addColumn<QColor>("input");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QColor>("expected");
    // Lighter moves each channel toward 255 by the given percentage: 0 + 255 × 50% = 127.5, which
    // rounds half to even as 128.
    QTest::newRow("lighter halfway, halves to even") << u"lighter"_qs << QColor(0, 0, 0) << 50 << QColor(128, 128, 128);
    // An amount above 100 acts as 100, so the result is white.
    QTest::newRow("lighter capped at 100") << u"lighter"_qs << QColor(100, 150, 200) << 250 << QColor(255, 255, 255);
    // Darker subtracts the amount from each channel and 2 less from green: 100 − 30 = 70, and
    // green becomes 72.
    QTest::newRow("darker, green 2 higher") << u"darker"_qs << QColor(100, 100, 100) << 30 << QColor(70, 72, 70);
    // Channels clamp to 0..255: 10 − 30 gives 0, while green 250 − 30 + 2 gives 222.
    QTest::newRow("darker clamps at 0") << u"darker"_qs << QColor(10, 250, 10) << 30 << QColor(0, 222, 0);
    // A negative amount adds instead: 250 + 40 clamps to 255, 100 + 40 + 2 = 142, and 0 + 40 = 40.
    QTest::newRow("negative darker lightens") << u"darker"_qs << QColor(250, 100, 0) << -40 << QColor(255, 142, 40);
    // Grey takes the mean of the channels and adds the level: (30 + 60 + 90) / 3 + 10 = 70.
    QTest::newRow("grey of the mean plus level") << u"grey"_qs << QColor(30, 60, 90) << 10 << QColor(70, 70, 70);
    // 250 + 10 = 260 is held at 240.
    QTest::newRow("grey at most 240") << u"grey"_qs << QColor(250, 250, 250) << 10 << QColor(240, 240, 240);
    // On a light ground the dark colour passed in is returned unchanged; on a dark ground the
    // ground colour lightened by 90 is used.
    QTest::newRow("contrast on light ground") << u"contrast"_qs << QColor(255, 255, 200) << 0 << QColor(1, 2, 3);
    QTest::newRow("contrast on dark ground") << u"contrast"_qs << QColor(10, 36, 106) << 0
                                             << LighterColor(QColor(10, 36, 106), 90);
}

void TestXPMenu::colourHelpers()
{
    QFETCH(QString, helper);
    QFETCH(QColor, input);
    QFETCH(int, amount);
    QFETCH(QColor, expected);
    QColor actual;
    // The row's helper name picks the function. Any name other than the three listed is treated as
    // contrast, whose second argument is the text colour for light grounds.
    if (helper == u"lighter"_qs)
        actual = LighterColor(input, amount);
    else if (helper == u"darker"_qs)
        actual = DarkerColor(input, amount);
    else if (helper == u"grey"_qs)
        actual = zk::GreyColor(input, amount);
    else
        actual = zk::ContrastTextColor(input, QColor(1, 2, 3));
    QCOMPARE(actual, expected);
}

void TestXPMenu::coloursFollowTheSystemOrTheProperties()
{
    QWidget owner;
    TZKXPMenu painter(&owner);
    const QColor face = SystemColor(SysColor::BtnFace);
    const QColor highlight = SystemColor(SysColor::Highlight);

    // A depth of 32 counts as high colour, where menu colours come from the system button face,
    // highlight and shadow, lightened or darkened.
    XPDerivedColors high = painter.deriveColors(32);
    QVERIFY(high.highColor);
    QCOMPARE(high.background, LighterColor(face, 86));
    QCOMPARE(high.iconColumn, LighterColor(face, 16));
    QCOMPARE(high.selectFill, LighterColor(highlight, 68));
    QCOMPARE(high.separator, LighterColor(SystemColor(SysColor::BtnShadow), 25));
    QCOMPARE(high.menuBorder, DarkerColor(face, 90));

    // At a depth of 8 the derived colours fall back to plain white fills and the system shadow
    // colour.
    XPDerivedColors low = painter.deriveColors(8);
    QVERIFY(!low.highColor);
    QCOMPARE(low.background, QColor(Qt::white));
    QCOMPARE(low.selectFill, QColor(Qt::white));
    QCOMPARE(low.menuShadow, SystemColor(SysColor::BtnShadow));

    // Without system colours the properties count; a font set on the painter stays.
    painter.setUseSystemColors(false);
    painter.setColor(QColor(250, 240, 230));
    painter.setSelectColor(QColor(200, 0, 0));
    QFont font(u"Monospace"_qs);
    font.setPixelSize(20);
    painter.setFont(font);
    high = painter.deriveColors(32);
    QCOMPARE(high.background, QColor(250, 240, 230));
    // The select colour property goes through the same lightening by 68 that the system highlight
    // gets.
    QCOMPARE(high.selectFill, LighterColor(QColor(200, 0, 0), 68));
    QCOMPARE(high.checkedAreaSelected, LighterColor(QColor(200, 0, 0), 50));
    QCOMPARE(painter.Font().pixelSize(), 20);
    // With them on again the system's menu font replaces it at the next drawing.
    painter.setUseSystemColors(true);
    // deriveColors is what reloads the font, so the check follows a call to it.
    painter.deriveColors(32);
    QCOMPARE(painter.Font(), QApplication::font("QMenu"));
}

void TestXPMenu::itemSizes()
{
    QWidget owner;
    TZKXPMenu painter(&owner);
    const QFontMetrics metrics(painter.Font());
    const int textHeight = metrics.height();
    // The row height is the text height plus three quarters of it, rounded half to even: a
    // 16-pixel font gives 16 + 12 = 28.
    const int rowHeight = textHeight + zk::RoundHalfEven(textHeight * 0.75);

    // A drop-down item's caption is drawn after a blank, a few pixels into
    // its column: both are measured.
    const int lead = kMenuCaptionInset + metrics.horizontalAdvance(u' ');
    const QSize plain = painter.measureItem(u"打印"_qs, QString(), QSize(), false, QSize());
    // The width is the lead, the caption, 5 pixels and the 24-pixel image column. For the 40 by 40
    // picture below, the column becomes 40 and the row is at least 40 + 6 = 46 high.
    QCOMPARE(plain, QSize(lead + metrics.horizontalAdvance(u"打印"_qs) + 5 + 24, rowHeight));
    // The shortcut reserves three letters' gap before its column.
    QCOMPARE(painter.measureItem(u"打印"_qs, u"Ctrl+P"_qs, QSize(), false, QSize()).width(),
        lead + metrics.horizontalAdvance(u"打印Ctrl+PWWW"_qs) + 5 + 24);
    // The hot-key marker takes no room.
    QCOMPARE(painter.measureItem(u"打印(&P)"_qs, QString(), QSize(), false, QSize()).width(),
        lead + metrics.horizontalAdvance(u"打印(&P)"_qs) - metrics.horizontalAdvance(u'&') + 5 + 24);
    // A wide picture widens the image column; a tall one heightens the row.
    QCOMPARE(painter.measureItem(u"打印"_qs, QString(), QSize(40, 40), false, QSize()),
        QSize(lead + metrics.horizontalAdvance(u"打印"_qs) + 5 + 40, std::max(rowHeight, 46)));
    // Top-row items of a menu bar have no image column but 8 more pixels.
    QCOMPARE(painter.measureItem(u"打印"_qs, QString(), QSize(), true, QSize()).width(),
        metrics.horizontalAdvance(u"打印"_qs) + 5 + 8);
    // A caption of a single dash is measured as a separator, 4 pixels high.
    QCOMPARE(painter.measureItem(u"-"_qs, QString(), QSize(), false, QSize()).height(), 4);
    // What the menu offers is never shrunk.
    QCOMPARE(painter.measureItem(u"打印"_qs, QString(), QSize(), false, QSize(500, 60)), QSize(500, 60));
}

void TestXPMenu::itemLayout_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<bool>("topLevel");
    QTest::addColumn<bool>("rightToLeft");
    // Here the image column is the 24 pixels at the leading side. With no image, the 10 by 10
    // check square is centred in it: (24 − 10) / 2 = 7 across and (22 − 10) / 2 = 6 down.
    QTest::addColumn<QRect>("column");
    QTest::addColumn<QRect>("check");
    QTest::addColumn<QRect>("text");
    QTest::addColumn<QPoint>("imageAt");
    // An item of 200 x 22 with an image column of 24.
    QTest::newRow("no image: a 10 x 10 check square in the column")
        << QSize() << false << false << QRect(0, 0, 24, 22) << QRect(7, 6, 10, 10) << QRect(24, 0, 176, 22)
        << QPoint(11, 3);
    // With an image, the check rectangle is the column inset by 1 or 2 pixels per side, and the
    // image is centred in it: 1 + (20 − 16) / 2 = 3 across, 2 + (18 − 16) / 2 = 3 down.
    QTest::newRow("image: the column less its edges")
        << QSize(16, 16) << false << false << QRect(0, 0, 24, 22) << QRect(1, 2, 20, 18) << QRect(24, 0, 176, 22)
        << QPoint(3, 3);
    // An image wider than the column widens the check rectangle to the image width and pushes the
    // text to x 36, leaving it 164 wide.
    QTest::newRow("image wider than the column")
        << QSize(32, 16) << false << false << QRect(0, 0, 24, 22) << QRect(1, 2, 32, 18) << QRect(36, 0, 164, 22)
        << QPoint(2, 3);
    // Mirrored: the column takes x 176 to 200 (200 − 24) and the text keeps x 0 to 176.
    QTest::newRow("right to left: the column at the right")
        << QSize(16, 16) << false << true << QRect(176, 0, 24, 22) << QRect(179, 2, 20, 18) << QRect(0, 0, 176, 22)
        << QPoint(181, 3);
    // A top-level item gives its whole rectangle to the text.
    QTest::newRow("top row: the whole rectangle for the text")
        << QSize() << true << false << QRect(0, 0, 24, 22) << QRect(7, 5, 10, 11) << QRect(0, 0, 200, 22)
        << QPoint(1, 3);
}

void TestXPMenu::itemLayout()
{
    QFETCH(QSize, image);
    QFETCH(bool, topLevel);
    QFETCH(bool, rightToLeft);
    QFETCH(QRect, column);
    QFETCH(QRect, check);
    QFETCH(QRect, text);
    QFETCH(QPoint, imageAt);
    const zk::MenuItemLayout layout = zk::LayoutMenuItem(QRect(0, 0, 200, 22), image, 24, topLevel, rightToLeft);
    QCOMPARE(layout.imageColumn, column);
    QCOMPARE(layout.checkRect, check);
    QCOMPARE(layout.textRect, text);
    QCOMPARE(layout.imageAt, imageAt);
}

void TestXPMenu::gradientSteps_data()
{
    QTest::addColumn<int>("strip");
    QTest::addColumn<int>("step");
    QTest::newRow("first strip") << 0 << 0;
    // Each strip up to the limit adds 3, so strip 1 gives 3.
    QTest::newRow("second") << 1 << 3;
    // 29 is the column width 24 plus 5, the last strip that still steps by 3: 29 × 3 = 87.
    QTest::newRow("last inside column plus 5") << 29 << 87;
    // The next strip adds only 1, giving 88.
    QTest::newRow("one past it") << 30 << 88;
    // Further strips stop at 96.
    QTest::newRow("capped") << 60 << 96;
}

void TestXPMenu::gradientSteps()
{
    QFETCH(int, strip);
    QFETCH(int, step);
    QCOMPARE(zk::GradientStep(strip, 24), step);
}

void TestXPMenu::switchingOnTakesOverTheOwnersMenusBarsAndControls()
{
    Window w;
    TZKXPMenu &painter = *w.painter;
    // The painter starts inactive, so nothing is taken over before setActive.
    QVERIFY(!painter.isTakenOver(w.file));
    painter.setActive(true);
    for (QWidget *widget : {static_cast<QWidget *>(w.window.menuBar()), static_cast<QWidget *>(w.file),
             static_cast<QWidget *>(w.recent), static_cast<QWidget *>(w.popup), static_cast<QWidget *>(w.edit),
             static_cast<QWidget *>(w.plainEdit), static_cast<QWidget *>(w.check), static_cast<QWidget *>(w.combo),
             static_cast<QWidget *>(w.button), static_cast<QWidget *>(w.group), static_cast<QWidget *>(w.radio),
             static_cast<QWidget *>(w.tools), w.tools->widgetForAction(w.tools->actions().first())}) {
        // The class name in the failure message shows which widget was missed. The list also
        // covers the submenu, the popup and the tool bar's first button.
        QVERIFY2(painter.isTakenOver(widget), qPrintable(widget->metaObject()->className()));
        QVERIFY(!SameStyleAsApplication(widget));
        QVERIFY(widget->testAttribute(Qt::WA_Hover));
    }
    // Edits and radio buttons get a control subclass object; menus are taken over without one.
    QVERIFY(painter.subclassOf(w.edit));
    QCOMPARE(painter.subclassOf(w.radio)->kind(), TControlSubClass::Kind::RadioButton);
    QVERIFY(!painter.subclassOf(w.file));
    // Tagged 999, and inside a child window of the workspace: left alone.
    QVERIFY(!painter.isTakenOver(w.untouched));
    QVERIFY(!painter.isTakenOver(w.childWindowEdit));
    QVERIFY(SameStyleAsApplication(w.childWindowEdit));
    // The button scheme gives edits their face colour, except the one tagged plain.
    QCOMPARE(w.edit->palette().color(QPalette::Base), ColorFromBgr(16251903));
    QCOMPARE(w.plainEdit->palette().color(QPalette::Base), QApplication::palette(w.plainEdit).color(QPalette::Base));
}

void TestXPMenu::switchingOffPutsEverythingBack()
{
    Window w;
    // The base colour is recorded before activation so it can be compared after the round trip.
    const QColor base = w.edit->palette().color(QPalette::Base);
    w.painter->setActive(true);
    w.painter->setActive(false);
    // Every child widget of the window must be back on the application style, not just the ones
    // listed in the previous test.
    for (QWidget *widget : w.window.findChildren<QWidget *>()) {
        QVERIFY2(SameStyleAsApplication(widget), qPrintable(widget->metaObject()->className()));
        QVERIFY(!w.painter->isTakenOver(widget));
    }
    QVERIFY(!w.edit->testAttribute(Qt::WA_Hover));
    QCOMPARE(w.edit->palette().color(QPalette::Base), base);
    QVERIFY(!w.painter->subclassOf(w.edit));
    // Switched on again, it takes everything over again.
    w.painter->setActive(true);
    QVERIFY(w.painter->isTakenOver(w.edit));
    // Destroying the painter leaves the window as it was.
    delete w.painter;
    QVERIFY(SameStyleAsApplication(w.file));
    QCOMPARE(w.edit->palette().color(QPalette::Base), base);
}

void TestXPMenu::changingTheKindsWhileActive()
{
    Window w;
    w.painter->setActive(true);
    // Clearing two kinds from the set while active releases those widgets at once, without another
    // setActive call.
    w.painter->setXPControls(w.painter->XPControls() & ~TXPControls(TXPControl::xcPopupMenu | TXPControl::xcEdit));
    QVERIFY(!w.painter->isTakenOver(w.popup));
    QVERIFY(SameStyleAsApplication(w.popup));
    QVERIFY(!w.painter->isTakenOver(w.edit));
    QVERIFY(w.painter->isTakenOver(w.file));
    QVERIFY(w.painter->isTakenOver(w.check));
    // Controls inside group boxes only while group boxes are selected as parents.
    w.painter->setXPContainers(w.painter->XPContainers() & ~TXPContainers(TXPContainer::xccGroupBox));
    QVERIFY(!w.painter->isTakenOver(w.radio));
    // The group box itself stays taken over; only its contents depend on the container setting.
    QVERIFY(w.painter->isTakenOver(w.group));
}

void TestXPMenu::menuBarTaggedKeepsItsMenus()
{
    Window w;
    // A 999 tag on the menu bar also covers the menus hanging from it. The popup, which is not in
    // the bar, is still taken over.
    SetComponentTag(w.window.menuBar(), 999);
    w.painter->setActive(true);
    QVERIFY(!w.painter->isTakenOver(w.window.menuBar()));
    QVERIFY(!w.painter->isTakenOver(w.file));
    QVERIFY(!w.painter->isTakenOver(w.recent));
    QVERIFY(w.painter->isTakenOver(w.popup));
}

void TestXPMenu::ownLookNeedsOverride()
{
    Window w;
    // The style object is parented to the window so it is deleted with it.
    QStyle *own = QStyleFactory::create(u"Windows"_qs);
    own->setParent(&w.window);
    w.popup->setStyle(own);
    w.painter->setActive(true);
    // A widget that already has its own style is skipped, and keeps that style, unless override is
    // set.
    QVERIFY(!w.painter->isTakenOver(w.popup));
    QCOMPARE(w.popup->style(), own);
    // Turning override on while active takes the popup over at once.
    w.painter->setOverrideOwnerDraw(true);
    QVERIFY(w.painter->isTakenOver(w.popup));
    w.painter->setActive(false);
    // Switching off restores the popup's own style, not the application's.
    QCOMPARE(w.popup->style(), own);
}

void TestXPMenu::autoDetectTakesNewControls()
{
    Window w;
    // Auto-detection concerns controls shown after activation, so the window is shown first.
    w.window.show();
    w.painter->setActive(true);
    auto *late = new QLineEdit(w.window.centralWidget());
    late->show();
    // Without auto-detect, a control created after activation stays untouched.
    QVERIFY(!w.painter->isTakenOver(late));
    w.painter->setAutoDetect(true);
    auto *later = new QLineEdit(w.window.centralWidget());
    later->show();
    QVERIFY(w.painter->isTakenOver(later));
    // Not the controls of another window.
    QWidget other;
    auto *elsewhere = new QLineEdit(&other);
    // A control in a separate top-level window must be ignored even with auto-detect on.
    other.show();
    QVERIFY(!w.painter->isTakenOver(elsewhere));
}

void TestXPMenu::submenuAddedLaterIsDrawnToo()
{
    Window w;
    w.painter->setActive(true);
    QMenu *late = w.file->addMenu(u"导出"_qs);
    late->addAction(u"Excel"_qs);
    // A submenu added after activation is not taken over straight away. Grabbing its parent menu,
    // which paints it, is what picks it up.
    QVERIFY(!w.painter->isTakenOver(late));
    Picture(*w.file);
    QVERIFY(w.painter->isTakenOver(late));
}

void TestXPMenu::menuIsPaintedBothWays()
{
    Window w;
    const QImage plain = Picture(*w.file);
    QVERIFY(SaveScreenshot(*w.file, u"menu-plain"_qs));
    w.painter->setActive(true);
    // Making the first item the active action gives the selected-item colours something to show.
    w.file->setActiveAction(w.open);
    const QImage painted = Picture(*w.file);
    QVERIFY(SaveScreenshot(*w.file, u"menu-painted"_qs));
    const XPDerivedColors colors = w.painter->deriveColors(32);

    const QRect open = w.file->actionGeometry(w.open);
    // Index 4 is the disabled item added after the submenu; index 2 used below is the separator.
    const QRect print = w.file->actionGeometry(w.file->actions().at(4));
    const QRect own = w.file->actionGeometry(w.keepsOwnLook);
    // The top-left pixel lies on the menu border.
    QCOMPARE(painted.pixelColor(0, 0), colors.menuBorder);
    // Two pixels into the item is the image column; two pixels from its right edge is the plain
    // background.
    QCOMPARE(painted.pixelColor(print.left() + 2, print.center().y()), colors.iconColumn);
    QCOMPARE(painted.pixelColor(print.right() - 2, print.top() + 2), colors.background);
    // The selected item is filled and framed.
    QCOMPARE(painted.pixelColor(open.right() - 2, open.center().y()), colors.selectFill);
    // The item's last pixel column is its frame.
    QCOMPARE(painted.pixelColor(open.right(), open.center().y()), colors.selectBorder);
    // The separator is a line at its middle.
    const QRect separator = w.file->actionGeometry(w.file->actions().at(2));
    QCOMPARE(separator.height(), 4);
    QCOMPARE(painted.pixelColor(separator.center().x(), separator.top() + 2), colors.separator);
    // The item tagged 999 keeps the underlying look.
    QVERIFY(painted.pixelColor(own.left() + 2, own.center().y()) != colors.iconColumn);
    // The unpainted menu must not already show the image column colour, so the painted checks
    // cannot pass by chance.
    QVERIFY(plain.pixelColor(2, 30) != colors.iconColumn);

    w.window.menuBar()->resize(400, w.window.menuBar()->sizeHint().height());
    QVERIFY(SaveScreenshot(*w.window.menuBar(), u"menubar-painted"_qs));
    const QImage bar = w.window.menuBar()->grab().toImage();
    // Near its right end the bar holds no items, so the pixel shows the bar colour.
    QCOMPARE(bar.pixelColor(bar.width() - 2, bar.height() / 2), colors.menuBar);
}

void TestXPMenu::flatMenuHasAShadow()
{
    Window w;
    // Flat and gradient are set before activation.
    w.painter->setFlatMenu(true);
    w.painter->setGradient(true);
    w.painter->setActive(true);
    const QImage painted = Picture(*w.popup);
    QVERIFY(SaveScreenshot(*w.popup, u"menu-flat-gradient"_qs));
    const XPDerivedColors colors = w.painter->deriveColors(32);
    const int right = painted.width() - 1;
    const int bottom = painted.height() - 1;
    // The shadow lies along the right and bottom edges.
    QCOMPARE(painted.pixelColor(right, bottom / 2), colors.menuShadow);
    QCOMPARE(painted.pixelColor(right / 2, bottom), colors.menuShadow);
    // The top-right corner keeps the button face colour, so the shadow starts below the top.
    QCOMPARE(painted.pixelColor(right, 0), SystemColor(SysColor::BtnFace));
    // The menu border runs two pixels in from the right edge, inside the shadow.
    QCOMPARE(painted.pixelColor(right - 2, bottom / 2), colors.menuBorder);
    // The gradient starts at the image column's colour at the image side.
    const QRect first = w.popup->actionGeometry(w.popup->actions().first());
    QCOMPARE(painted.pixelColor(first.left(), first.center().y()), colors.iconColumn);
}

void TestXPMenu::controlsArePaintedFlatOrInTheScheme()
{
    Window w;
    w.window.resize(320, 420);
    w.window.show();
    // Waiting for exposure makes the grabs below show the window as displayed.
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.check->setChecked(true);
    w.radio->setChecked(true);
    w.painter->setActive(true);
    const XPDerivedColors colors = w.painter->deriveColors(32);
    // The flat frame colour comes from the parent's window colour, so that colour is read here as
    // the reference.
    const QColor parent = w.edit->parentWidget()->palette().color(QPalette::Window);

    QImage edit = w.edit->grab().toImage();
    // Without hover, the edit's outer frame is the parent colour darkened by 60, and its inside is
    // the scheme's face colour.
    QCOMPARE(edit.pixelColor(0, edit.height() / 2), DarkerColor(parent, 60));
    QCOMPARE(edit.pixelColor(3, 3), ColorFromBgr(16251903));
    // WA_UnderMouse is set directly so the hover frame can be checked without mouse events.
    w.edit->setAttribute(Qt::WA_UnderMouse);
    edit = w.edit->grab().toImage();
    QCOMPARE(edit.pixelColor(0, edit.height() / 2), LighterColor(colors.selectBorder, 60));

    // The plain one has the flat frame without the scheme's face.
    const QImage plainEdit = w.plainEdit->grab().toImage();
    QCOMPARE(plainEdit.pixelColor(0, plainEdit.height() / 2), DarkerColor(parent, 60));
    QVERIFY(plainEdit.pixelColor(3, 3) != ColorFromBgr(16251903));
    // A negative tag keeps the control's own painting.
    SetComponentTag(w.edit, -1);
    edit = w.edit->grab().toImage();
    QVERIFY(edit.pixelColor(0, edit.height() / 2) != LighterColor(colors.selectBorder, 60));
    // Tag 0 returns the edit to normal painting.
    SetComponentTag(w.edit, 0);

    const QImage button = w.button->grab().toImage();
    // In the scheme, the button's top edge has the scheme's frame colour.
    QCOMPARE(button.pixelColor(button.width() / 2, 0), ColorFromBgr(7552000));
    QVERIFY(SaveScreenshot(w.window, u"controls-scheme"_qs));
    // Switching to flat controls changes the button frame to the select border lightened by 30;
    // the window is repainted before grabbing.
    w.painter->setControlUseTrueXPStyle(false);
    w.window.repaint();
    const QImage flatButton = w.button->grab().toImage();
    QCOMPARE(flatButton.pixelColor(flatButton.width() / 2, 0), LighterColor(colors.selectBorder, 30));
    QVERIFY(SaveScreenshot(w.window, u"controls-flat"_qs));
}

QTEST_MAIN(TestXPMenu)
#include "test_xpmenu.moc"
