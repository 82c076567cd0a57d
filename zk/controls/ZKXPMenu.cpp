/*
 * Restyles the menus, bars and controls inside one owner window with a shared zk::XPMenuStyle and
 * puts back what each had on release. apply walks every child of the owner through takeOver, which
 * decides by widget kind, the XPControls and XPContainers flags and the 999 tag; styleWidget
 * records each widget's former style and hover flag in m_takeovers, and plain controls also get a
 * TControlSubClass. With AutoDetect an application-wide event filter takes over widgets as they
 * are polished. While active, changing either flag set releases everything and applies again;
 * deriveColors and measureItem supply the style's colours and item sizes.
 */
#include "ZKXPMenu.h"

#include "ComponentTag.h"
#include "ControlSubClass.h"
#include "Drawing.h"
#include "SystemColors.h"
#include "XPColors.h"
#include "XPMenuStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <optional>

using zk::ColorFromBgr;
using zk::DarkerColor;
using zk::LighterColor;
using zk::SysColor;
using zk::SystemColor;

namespace {

// Tag value on a menu bar, control or control's parent that keeps it out of the takeover.
constexpr int kKeepOwnLook = 999;

QFont SystemMenuFont() { return QApplication::font("QMenu"); }

// The kind a control is painted as, and the flag that selects it.
struct ControlKind {
    TControlSubClass::Kind kind;
    TXPControl flag;
};

// Maps a widget to the control kind it is painted as; any other widget gives nothing and is left
// alone. A line edit with an input mask counts as a mask edit, a push button with an icon as a bit
// button.
std::optional<ControlKind> KindOf(const QWidget *widget)
{
    using Kind = TControlSubClass::Kind;
    if (qobject_cast<const QComboBox *>(widget))
        return ControlKind{Kind::Combo, TXPControl::xcCombo};
    if (auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        if (!edit->inputMask().isEmpty())
            return ControlKind{Kind::MaskEdit, TXPControl::xcMaskEdit};
        return ControlKind{Kind::Edit, TXPControl::xcEdit};
    }
    if (qobject_cast<const QPlainTextEdit *>(widget))
        return ControlKind{Kind::Memo, TXPControl::xcMemo};
    if (qobject_cast<const QTextEdit *>(widget))
        return ControlKind{Kind::RichEdit, TXPControl::xcRichEdit};
    if (qobject_cast<const QCheckBox *>(widget))
        return ControlKind{Kind::CheckBox, TXPControl::xcCheckBox};
    if (qobject_cast<const QRadioButton *>(widget))
        return ControlKind{Kind::RadioButton, TXPControl::xcRadioButton};
    if (auto *button = qobject_cast<const QPushButton *>(widget)) {
        if (!button->icon().isNull())
            return ControlKind{Kind::BitBtn, TXPControl::xcBitBtn};
        return ControlKind{Kind::Button, TXPControl::xcButton};
    }
    if (qobject_cast<const QToolButton *>(widget))
        return ControlKind{Kind::SpeedButton, TXPControl::xcSpeedButton};
    if (qobject_cast<const QGroupBox *>(widget))
        return ControlKind{Kind::GroupBox, TXPControl::xcGroupBox};
    // Only a plain frame is a panel: labels, lists and scroll areas are
    // frames too, but of other kinds.
    if (widget->metaObject() == &QFrame::staticMetaObject)
        return ControlKind{Kind::Panel, TXPControl::xcPanel};
    return std::nullopt;
}

// The container kind of a control's parent, or nothing when the parent is a menu bar.
std::optional<TXPContainer> ContainerOf(const QWidget *parent)
{
    // The buttons a menu bar makes for itself belong to the bar.
    if (qobject_cast<const QMenuBar *>(parent))
        return std::nullopt;
    if (parent->isWindow())
        return TXPContainer::xccForm;
    if (qobject_cast<const QToolBar *>(parent))
        return TXPContainer::xccToolbar;
    if (qobject_cast<const QGroupBox *>(parent))
        return TXPContainer::xccGroupBox;
    if (parent->metaObject() == &QFrame::staticMetaObject || parent->inherits("TZKPanel"))
        return TXPContainer::xccPanel;
    // A scroll area's content widget sits in its viewport, whose parent is the scroll area; a tab
    // widget's pages sit in its stacked widget.
    const QWidget *holder = parent->parentWidget();
    if (holder && qobject_cast<const QScrollArea *>(holder->parentWidget()))
        return TXPContainer::xccScrollBox;
    if (qobject_cast<const QStackedWidget *>(holder) && qobject_cast<const QTabWidget *>(holder->parentWidget()))
        return TXPContainer::xccTabSheet;
    return TXPContainer::xccFrame;
}

// Climbs past the menus a popup hangs from, which are windows too, to the first menu bar; the
// first other window ends the search with nullptr.
const QMenuBar *MenuBarAbove(const QWidget *menu)
{
    for (const QWidget *w = menu->parentWidget(); w; w = w->parentWidget()) {
        if (auto *bar = qobject_cast<const QMenuBar *>(w))
            return bar;
        if (w->isWindow() && !qobject_cast<const QMenu *>(w))
            return nullptr;
    }
    return nullptr;
}

} // namespace

TZKXPMenu::TZKXPMenu(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
    , m_style(new zk::XPMenuStyle(*this))
    , m_font(SystemMenuFont())
    , m_fontColor(SystemColor(SysColor::MenuText))
    , m_color(SystemColor(SysColor::BtnFace))
    , m_iconBackColor(SystemColor(SysColor::BtnFace))
    , m_menuBarColor(SystemColor(SysColor::BtnFace))
    , m_selectColor(SystemColor(SysColor::Highlight))
    , m_selectBorderColor(SystemColor(SysColor::Highlight))
    , m_selectFontColor(m_fontColor)
    , m_disabledColor(SystemColor(SysColor::InactiveCaption))
    , m_separatorColor(SystemColor(SysColor::BtnFace))
    , m_checkedColor(SystemColor(SysColor::Highlight))
{
    // Parented here so the style is deleted with this object.
    m_style->setParent(this);
    // Loads the rounded-button colours, which otherwise start as invalid QColors.
    setControlUseTrueXPStyle(true);
}

TZKXPMenu::~TZKXPMenu()
{
    // The filter goes first so no polish during restoring can start a new takeover; releaseAll
    // then puts back every style.
    watchNewWidgets(false);
    releaseAll();
}

void TZKXPMenu::setFont(const QFont &font)
{
    m_font = font;
    repaintMenuBars();
}

void TZKXPMenu::setMenuBarColor(const QColor &color)
{
    m_menuBarColor = color;
    repaintMenuBars();
}

void TZKXPMenu::setUseSystemColors(bool on)
{
    m_useSystemColors = on;
    repaintMenuBars();
}

void TZKXPMenu::setOverrideOwnerDraw(bool on)
{
    // Switching it off leaves widgets already taken over as they are.
    m_overrideOwnerDraw = on;
    // Walks the window again so that what kept its own look is taken now.
    if (m_active)
        apply(true, m_containers, m_controls);
}

void TZKXPMenu::setAutoDetect(bool on)
{
    m_autoDetect = on;
    // The filter runs only while the painter is active as well.
    watchNewWidgets(m_active && on);
}

void TZKXPMenu::setXPContainers(TXPContainers containers)
{
    if (containers == m_containers)
        return;
    // Releasing with the old sets first lets widgets no longer selected get their style back;
    // apply(false) releases every widget whatever the sets.
    if (m_active)
        apply(false, m_containers, m_controls);
    m_containers = containers;
    if (m_active)
        apply(true, m_containers, m_controls);
}

void TZKXPMenu::setXPControls(TXPControls controls)
{
    if (controls == m_controls)
        return;
    if (m_active)
        apply(false, m_containers, m_controls);
    m_controls = controls;
    if (m_active)
        apply(true, m_containers, m_controls);
}

void TZKXPMenu::setActive(bool on)
{
    if (on == m_active)
        return;
    m_active = on;
    apply(on, m_containers, m_controls);
    repaintMenuBars();
}

void TZKXPMenu::setControlUseTrueXPStyle(bool on)
{
    m_trueXPStyle = on;
    // Switching off only records the flag; the button colours keep their values.
    if (!on)
        return;
    BtnRoundArc = 5;
    BtnOutLineBorderColor = ColorFromBgr(7552000);
    BtnInnerBorderMoveColor = ColorFromBgr(3257087);
    BtnInnerBorderFocusColor = ColorFromBgr(15183500);
    BtnSurfaceNormalColor = ColorFromBgr(16251903);
    BtnSurfaceDownColor = ColorFromBgr(14608359);
    BtnSurfaceBottomLineColor = ColorFromBgr(14608359);
    BtnSurfaceDownBottomLineColor = ColorFromBgr(15199215);
    RdoChkControlChkColor = ColorFromBgr(41472);
    ComboBoxChkColor = ColorFromBgr(9201994);
    ComboboxSurfaceMoveColor = ColorFromBgr(16771030);
    ControlDisabledBorderColor = ColorFromBgr(11913158);
    ComboboxSurfaceDropColor = ColorFromBgr(16229004);
}

XPDerivedColors TZKXPMenu::deriveColors(int depth)
{
    XPDerivedColors c;
    // More than 15 bits per pixel counts as high colour: depths 16 and 32 get the lightened
    // shades, 8 the plain ones.
    c.highColor = depth > 15;
    c.background = m_color;
    c.iconColumn = m_iconBackColor;
    c.selectBorder = m_selectBorderColor;
    c.selectText = m_selectFontColor;
    c.menuBar = m_menuBarColor;
    c.disabled = m_disabledColor;
    c.checkFrame = m_checkedColor;
    c.separator = m_separatorColor;
    const QColor face = SystemColor(SysColor::BtnFace);
    if (c.highColor) {
        c.selectFill = LighterColor(m_selectColor, 68);
        c.checkedArea = LighterColor(m_selectColor, 80);
        c.checkedAreaSelected = LighterColor(m_selectColor, 50);
        c.menuBorder = DarkerColor(face, 90);
        c.menuShadow = DarkerColor(face, 76);
    } else {
        c.selectFill = m_selectColor;
        c.checkedArea = Qt::white;
        c.checkedAreaSelected = ColorFromBgr(12632256);
        c.menuBorder = SystemColor(SysColor::BtnShadow);
        c.menuShadow = SystemColor(SysColor::BtnShadow);
    }
    // Without system colours the properties set on the painter are used as they are.
    if (!m_useSystemColors)
        return c;

    // Overwrites the font and font colour properties, so Font() and FontColor() report the system
    // values afterwards.
    m_font = SystemMenuFont();
    m_fontColor = SystemColor(SysColor::MenuText);
    c.selectText = m_fontColor;
    const QColor shadow = SystemColor(SysColor::BtnShadow);
    const QColor highlight = SystemColor(SysColor::Highlight);
    c.selectBorder = highlight;
    c.menuBar = face;
    c.checkFrame = highlight;
    if (c.highColor) {
        c.background = LighterColor(face, 86);
        c.iconColumn = LighterColor(face, 16);
        c.selectFill = LighterColor(highlight, 68);
        c.disabled = LighterColor(shadow, 10);
        c.separator = LighterColor(shadow, 25);
        c.checkedArea = LighterColor(highlight, 80);
        c.checkedAreaSelected = LighterColor(highlight, 50);
    } else {
        c.background = Qt::white;
        c.iconColumn = face;
        c.selectFill = Qt::white;
        c.disabled = shadow;
        c.separator = shadow;
        c.checkedArea = Qt::white;
        c.checkedAreaSelected = Qt::white;
    }
    return c;
}

QSize TZKXPMenu::measureItem(
    const QString &caption, const QString &shortcut, const QSize &image, bool topLevel, const QSize &offered) const
{
    // For caption "&Open" with shortcut "Ctrl+O" in a drop-down, the width is that of
    // "&OpenCtrl+OWWW" plus 5, less one '&', plus 3 and a blank, plus the larger of the image
    // width and IconWidth (24 by default).
    const QFontMetrics metrics(m_font);
    const bool separator = caption == QStringLiteral("-");
    QString text = separator ? QString() : caption;
    if (!shortcut.isEmpty())
        text = caption + shortcut + QStringLiteral("WWW");
    int width = metrics.horizontalAdvance(text) + 5;
    if (text.contains(QLatin1Char('&')))
        width -= metrics.horizontalAdvance(QLatin1Char('&'));
    // An item of a drop-down menu draws its caption after a blank, 3 pixels
    // into the text column: that room is measured too, or the caption's end
    // is cut off.
    if (!topLevel && !separator)
        width += kMenuCaptionInset + metrics.horizontalAdvance(QLatin1Char(' '));
    // An empty QSize has width -1, so a top-level item without an image adds 0.
    width += topLevel ? std::max(image.width(), 0) : std::max(image.width(), m_iconWidth);
    if (topLevel)
        width += 8;
    width = std::max(width, offered.width());
    // A separator is always 4 pixels high, whatever height the menu offers.
    if (separator)
        return QSize(width, 4);
    const int textHeight = metrics.height();
    // Text height plus three quarters of it, or image height plus 6 if larger: a text height of 13
    // gives 13 + 10 = 23, which a 16-pixel image (22) does not exceed.
    const int height = std::max(textHeight + zk::RoundHalfEven(textHeight * 0.75), image.height() + 6);
    return QSize(width, std::max(height, offered.height()));
}

bool TZKXPMenu::isTakenOver(const QWidget *widget) const
{
    // Entries hold QPointers, which go null when a widget is destroyed, so a new widget at the
    // same address is not taken for an old one.
    for (const Takeover &takeover : m_takeovers) {
        if (takeover.widget == widget)
            return true;
    }
    return false;
}

TControlSubClass *TZKXPMenu::subclassOf(const QWidget *widget) const
{
    for (TControlSubClass *subclass : m_subclasses) {
        if (subclass->control() == widget)
            return subclass;
    }
    return nullptr;
}

void TZKXPMenu::takeOverSubmenu(QMenu *menu)
{
    // Ignored while inactive; takeOver still applies every rule to the menu.
    if (m_active)
        takeOver(menu, m_containers, m_controls);
}

void TZKXPMenu::apply(bool on, TXPContainers containers, TXPControls controls)
{
    // New widgets are watched only while on and with AutoDetect set.
    watchNewWidgets(on && m_autoDetect);
    if (!on) {
        releaseAll();
        return;
    }
    // findChildren is recursive, so windows nested in the owner come too; belongsToOwner leaves
    // them out.
    for (QWidget *widget : m_owner->findChildren<QWidget *>())
        takeOver(widget, containers, controls);
}

// Climbing stops at the owner, at a workspace child window or at another non-menu window; a widget
// outside the owner reaches the top and gives false.
bool TZKXPMenu::belongsToOwner(const QWidget *widget) const
{
    // Windows inside the owner (child windows of a workspace, dialogs) have
    // their own look; a popup menu is a window but part of its owner.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == m_owner)
            return true;
        if (qobject_cast<const QMdiSubWindow *>(w) || (w->isWindow() && !qobject_cast<const QMenu *>(w)))
            return false;
    }
    return false;
}

void TZKXPMenu::takeOver(QWidget *widget, TXPContainers containers, TXPControls controls)
{
    // A second styling would record this painter's style as the widget's former one, since it is
    // set on the widget, and releasing would not remove it.
    if (isTakenOver(widget) || !belongsToOwner(widget))
        return;
    if (auto *bar = qobject_cast<QMenuBar *>(widget)) {
        // A menu bar needs the main-menu flag and no 999 tag; nothing below applies to it.
        if (controls & TXPControl::xcMainMenu && zk::ComponentTag(bar) != kKeepOwnLook)
            styleWidget(bar);
        return;
    }
    if (qobject_cast<QMenu *>(widget)) {
        const QMenuBar *bar = MenuBarAbove(widget);
        // A menu under a menu bar follows the bar's flag and tag; a free popup follows the
        // popup-menu flag.
        const bool selected = bar ? controls & TXPControl::xcMainMenu && zk::ComponentTag(bar) != kKeepOwnLook
                                  : bool(controls & TXPControl::xcPopupMenu);
        if (selected)
            styleWidget(widget);
        return;
    }
    if (auto *bar = qobject_cast<QToolBar *>(widget)) {
        if (controls & TXPControl::xcControlbar)
            styleWidget(bar);
        return;
    }
    QWidget *parent = widget->parentWidget();
    // Tool buttons in a tool bar follow the toolbar flag rather than the speed-button flag.
    if (qobject_cast<QToolButton *>(widget) && qobject_cast<QToolBar *>(parent)) {
        if (controls & TXPControl::xcToolbar)
            styleWidget(widget);
        return;
    }
    const std::optional<ControlKind> kind = KindOf(widget);
    if (!kind || !parent || !(controls & kind->flag))
        return;
    // The parent's container kind must also be selected; a control directly on a menu bar never
    // is.
    if (const std::optional<TXPContainer> container = ContainerOf(parent); !container || !(containers & *container))
        return;
    // The tag is checked on the control and its direct parent only.
    if (zk::ComponentTag(widget) == kKeepOwnLook || zk::ComponentTag(parent) == kKeepOwnLook)
        return;
    // A control painting is attached only when the style was really set.
    if (styleWidget(widget))
        m_subclasses << new TControlSubClass(widget, kind->kind, *this);
}

bool TZKXPMenu::styleWidget(QWidget *widget)
{
    // WA_SetStyle marks a style set on the widget itself; such widgets are skipped unless
    // OverrideOwnerDraw is on.
    const bool ownStyle = widget->testAttribute(Qt::WA_SetStyle);
    if (ownStyle && !m_overrideOwnerDraw)
        return false;
    // The former style is recorded only when the widget had its own; otherwise nullptr is recorded
    // and passed back to setStyle on release.
    m_takeovers << Takeover{widget, ownStyle ? widget->style() : nullptr, widget->testAttribute(Qt::WA_Hover)};
    // The style sees the mouse over a control only with hover events on.
    widget->setAttribute(Qt::WA_Hover, true);
    widget->setStyle(m_style);
    widget->update();
    return true;
}

void TZKXPMenu::releaseAll()
{
    // Control paintings are restored and deleted before the styles come back.
    for (TControlSubClass *subclass : std::as_const(m_subclasses)) {
        subclass->restore();
        delete subclass;
    }
    m_subclasses.clear();
    // The list is emptied before restoring, so a takeover started meanwhile begins a fresh list.
    const QList<Takeover> takeovers = std::exchange(m_takeovers, {});
    for (const Takeover &takeover : takeovers) {
        // Widgets destroyed since their takeover hold a null pointer and are skipped.
        if (!takeover.widget)
            continue;
        takeover.widget->setStyle(takeover.previous);
        takeover.widget->setAttribute(Qt::WA_Hover, takeover.hadHover);
        takeover.widget->update();
    }
}

void TZKXPMenu::repaintMenuBars()
{
    for (QMenuBar *bar : m_owner->findChildren<QMenuBar *>())
        bar->update();
}

void TZKXPMenu::watchNewWidgets(bool on)
{
    if (on == m_watching)
        return;
    m_watching = on;
    // Installed on the application, the filter sees every widget's polish; takeOver keeps only
    // those of the owner.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TZKXPMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Polish arrives before a widget is first shown, so it gets the look before it appears; the
    // event is passed on, not consumed.
    if (event->type() == QEvent::Polish && watched->isWidgetType() && m_active)
        takeOver(static_cast<QWidget *>(watched), m_containers, m_controls);
    return QObject::eventFilter(watched, event);
}
