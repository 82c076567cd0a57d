#pragma once
#include "Drawing.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

enum class TZkButtonStyle {
    sbsRightButton,
    sbsNormal,
    sbsButtonMenu
};
enum class TSWLayOut {
    GlyphTop,
    GlyphBottom,
    GlyphLeft,
    GlyphRight
};

// A flat button drawn by itself: flat until the mouse is over it, raised
// then, sunken while pressed. With a menu part (9 pixels at the right) it
// opens its popup menu from there; a sbsButtonMenu button only opens the
// menu and never clicks.
class TZkButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TZkButton(QWidget *parent = nullptr);

    const QPixmap &Glyph() const { return m_glyph; }
    void setGlyph(const QPixmap &glyph);
    TZkButtonStyle ButtonStyle() const { return m_style; }
    void setButtonStyle(TZkButtonStyle style);
    TSWLayOut Layout() const { return m_layout; }
    void setLayout(TSWLayOut layout);
    int VersionIndex() const { return m_versionIndex; }
    // A button of a later version (above 2) hides itself.
    void setVersionIndex(int index);
    QMenu *PopupMenu() const { return m_menu; }
    void setPopupMenu(QMenu *menu) { m_menu = menu; }
    QColor Color() const { return m_color; }
    void setColor(const QColor &color);
    // Sets the text, then runs the language step.
    void setText(const QString &text);

    int menuWidth() const { return m_style == TZkButtonStyle::sbsNormal ? 0 : 9; }
    bool isHot() const { return m_hot; }
    bool isPressed() const { return m_pressed; }
    bool mainPartPressed() const { return m_mainPressed; }

    QSize sizeHint() const override { return QSize(32, 22); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    zk::TLanguageStep m_language;
    enum class Look {
        Flat,
        Raised,
        Sunken
    };
    void paintContent(QPainter &painter, const QRect &main);

    QPixmap m_glyph;
    TZkButtonStyle m_style = TZkButtonStyle::sbsNormal;
    TSWLayOut m_layout = TSWLayOut::GlyphTop;
    int m_versionIndex = 0;
    QPointer<QMenu> m_menu;
    QColor m_color;
    bool m_hot = false;
    bool m_pressed = false;
    bool m_mainPressed = true;
};
