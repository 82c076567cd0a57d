#pragma once
#include <QColor>
#include <QFlags>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>

class QMenu;
class QStyle;
class QWidget;
class TControlSubClass;

namespace zk {
class XPMenuStyle;
}

// How far into its text column a drop-down item's caption starts (the caption
// itself begins with a blank).
inline constexpr int kMenuCaptionInset = 3;

// The kinds of parent whose child controls the painter takes over.
enum class TXPContainer : quint16 {
    xccForm = 0x1,
    xccFrame = 0x2,
    xccToolbar = 0x4,
    xccCoolbar = 0x8,
    xccControlbar = 0x10,
    xccPanel = 0x20,
    xccScrollBox = 0x40,
    xccGroupBox = 0x80,
    xccTabSheet = 0x100,
    xccPageScroller = 0x200
};
Q_DECLARE_FLAGS(TXPContainers, TXPContainer)
Q_DECLARE_OPERATORS_FOR_FLAGS(TXPContainers)

// The kinds of menus, bars and controls the painter takes over.
enum class TXPControl : quint16 {
    xcMainMenu = 0x1,
    xcPopupMenu = 0x2,
    xcToolbar = 0x4,
    xcControlbar = 0x8,
    xcCombo = 0x10,
    xcEdit = 0x20,
    xcMaskEdit = 0x40,
    xcMemo = 0x80,
    xcRichEdit = 0x100,
    xcCheckBox = 0x200,
    xcRadioButton = 0x400,
    xcButton = 0x800,
    xcBitBtn = 0x1000,
    xcSpeedButton = 0x2000,
    xcPanel = 0x4000,
    xcGroupBox = 0x8000
};
Q_DECLARE_FLAGS(TXPControls, TXPControl)
Q_DECLARE_OPERATORS_FOR_FLAGS(TXPControls)

// The colours the painter draws with, worked out from its properties before
// every drawing.
struct XPDerivedColors {
    bool highColor = true;
    QColor background;
    QColor iconColumn;
    QColor selectFill;
    QColor selectBorder;
    QColor selectText;
    QColor checkedArea;
    QColor checkedAreaSelected;
    QColor checkFrame;
    QColor menuBar;
    QColor disabled;
    QColor separator;
    QColor menuBorder;
    QColor menuShadow;
};

// Gives a window a flat, light look: while active it draws the window's menu
// bar, popup menus and tool bars itself, and paints the frames, faces and
// marks of the window's edits, boxes, buttons, panels and group boxes
// (flat borders that light up under the mouse and on focus, or a scheme of
// rounded buttons). It works on the window that owns it and on what that
// window holds, never on other windows inside it. A menu, item or control
// tagged 999 (zk::ComponentTag) keeps its own look.
class TZKXPMenu : public QObject {
    Q_OBJECT
public:
    explicit TZKXPMenu(QWidget *owner);
    ~TZKXPMenu() override;

    QWidget *owner() const { return m_owner; }

    int DimLevel() const { return m_dimLevel; }
    void setDimLevel(int level) { m_dimLevel = level; }
    int GrayLevel() const { return m_grayLevel; }
    void setGrayLevel(int level) { m_grayLevel = level; }
    const QFont &Font() const { return m_font; }
    void setFont(const QFont &font);
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color) { m_fontColor = color; }
    QColor Color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    QColor IconBackColor() const { return m_iconBackColor; }
    void setIconBackColor(const QColor &color) { m_iconBackColor = color; }
    QColor MenuBarColor() const { return m_menuBarColor; }
    void setMenuBarColor(const QColor &color);
    QColor SelectColor() const { return m_selectColor; }
    void setSelectColor(const QColor &color) { m_selectColor = color; }
    QColor SelectBorderColor() const { return m_selectBorderColor; }
    void setSelectBorderColor(const QColor &color) { m_selectBorderColor = color; }
    QColor SelectFontColor() const { return m_selectFontColor; }
    void setSelectFontColor(const QColor &color) { m_selectFontColor = color; }
    QColor DisabledColor() const { return m_disabledColor; }
    void setDisabledColor(const QColor &color) { m_disabledColor = color; }
    QColor SeparatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor &color) { m_separatorColor = color; }
    QColor CheckedColor() const { return m_checkedColor; }
    void setCheckedColor(const QColor &color) { m_checkedColor = color; }
    int IconWidth() const { return m_iconWidth; }
    void setIconWidth(int width) { m_iconWidth = width; }
    bool DrawSelect() const { return m_drawSelect; }
    void setDrawSelect(bool on) { m_drawSelect = on; }
    bool UseSystemColors() const { return m_useSystemColors; }
    void setUseSystemColors(bool on);
    // Takes over menus, bars and controls that already have a look of
    // their own (a style set on them) too.
    bool OverrideOwnerDraw() const { return m_overrideOwnerDraw; }
    void setOverrideOwnerDraw(bool on);
    bool Gradient() const { return m_gradient; }
    void setGradient(bool on) { m_gradient = on; }
    // A flat frame with a shadow round popup menus.
    bool FlatMenu() const { return m_flatMenu; }
    void setFlatMenu(bool on) { m_flatMenu = on; }
    // Takes over menus, bars and controls that appear in the window while active.
    bool AutoDetect() const { return m_autoDetect; }
    void setAutoDetect(bool on);
    TXPContainers XPContainers() const { return m_containers; }
    void setXPContainers(TXPContainers containers);
    TXPControls XPControls() const { return m_controls; }
    void setXPControls(TXPControls controls);
    bool Active() const { return m_active; }
    void setActive(bool on);

    // The scheme of rounded buttons for controls; switching it on loads the
    // scheme's colours, switching it off keeps the current ones.
    bool ControlUseTrueXPStyle() const { return m_trueXPStyle; }
    void setControlUseTrueXPStyle(bool on);
    int BtnRoundArc = 5;
    QColor BtnOutLineBorderColor;
    QColor BtnInnerBorderMoveColor;
    QColor BtnInnerBorderFocusColor;
    QColor BtnSurfaceNormalColor;
    QColor BtnSurfaceDownColor;
    QColor BtnSurfaceBottomLineColor;
    QColor BtnSurfaceDownBottomLineColor;
    QColor RdoChkControlChkColor;
    QColor ComboBoxChkColor;
    QColor ComboboxSurfaceMoveColor;
    QColor ControlDisabledBorderColor;
    // The face of a combo box's button while its list is down.
    QColor ComboboxSurfaceDropColor;

    // The colours for a surface of the given colour depth in bits per pixel;
    // with system colours on this reloads the font from the system's menu font.
    XPDerivedColors deriveColors(int depth);

    // The size a menu item asks for: the caption (a separator when "-"), its
    // shortcut, its image, whether it stands in the top row of a menu bar,
    // and the size the menu offers; the result never shrinks below that.
    QSize measureItem(const QString &caption, const QString &shortcut, const QSize &image, bool topLevel,
        const QSize &offered) const;

    // Whether the widget is drawn by the painter now.
    bool isTakenOver(const QWidget *widget) const;
    // The control painting attached to a control, or nullptr.
    TControlSubClass *subclassOf(const QWidget *widget) const;
    // A submenu that appeared under a menu already drawn by the painter is
    // taken over too, as its parent item is drawn.
    void takeOverSubmenu(QMenu *menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Takeover {
        QPointer<QWidget> widget;
        QPointer<QStyle> previous;
        bool hadHover = false;
    };
    void apply(bool on, TXPContainers containers, TXPControls controls);
    void takeOver(QWidget *widget, TXPContainers containers, TXPControls controls);
    bool belongsToOwner(const QWidget *widget) const;
    bool styleWidget(QWidget *widget);
    void releaseAll();
    void repaintMenuBars();
    void watchNewWidgets(bool on);

    QWidget *m_owner;
    zk::XPMenuStyle *m_style;
    QList<Takeover> m_takeovers;
    QList<TControlSubClass *> m_subclasses;

    int m_dimLevel = 30;
    int m_grayLevel = 10;
    QFont m_font;
    QColor m_fontColor;
    QColor m_color;
    QColor m_iconBackColor;
    QColor m_menuBarColor;
    QColor m_selectColor;
    QColor m_selectBorderColor;
    QColor m_selectFontColor;
    QColor m_disabledColor;
    QColor m_separatorColor;
    QColor m_checkedColor;
    int m_iconWidth = 24;
    bool m_drawSelect = true;
    bool m_useSystemColors = true;
    bool m_overrideOwnerDraw = false;
    bool m_gradient = false;
    bool m_flatMenu = false;
    bool m_autoDetect = false;
    TXPContainers m_containers = TXPContainers(0x3FF);
    TXPControls m_controls = TXPControls(0xFFFF);
    bool m_active = false;
    bool m_trueXPStyle = true;
    bool m_watching = false;
};
