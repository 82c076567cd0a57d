#pragma once
#include "Drawing.h"
#include "ZKFrameStyle.h"

#include <QLabel>

enum class TTextStyle {
    tsNone,
    tsRaised,
    tsRecessed,
    tsShadow,
    tsFrame
};

// A one-line label with raised, recessed or shadowed text, frame lines on
// chosen sides, and, as a link, a raised bold underlined look under the mouse.
class TZKLabel : public QLabel {
    Q_OBJECT
public:
    explicit TZKLabel(QWidget *parent = nullptr);
    explicit TZKLabel(const QString &text, QWidget *parent = nullptr);

    // Sets the text, then runs the language step.
    void setText(const QString &text);

    TTextStyle TextStyle() const { return m_textStyle; }
    void setTextStyle(TTextStyle style);
    int ShadowDepth() const { return m_shadowDepth; }
    void setShadowDepth(int depth);
    QColor ShadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &color);
    bool LinkControl() const { return m_linkControl; }
    void setLinkControl(bool on) { m_linkControl = on; }
    TFrameStyle FrameStyle() const { return m_frameStyle; }
    void setFrameStyle(TFrameStyle sides);
    // Transparent: the parent shows through; else the label fills with Color.
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);
    QColor Color() const { return m_color; }
    void setColor(const QColor &color);
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    zk::TLanguageStep m_language;
    TTextStyle m_textStyle = TTextStyle::tsNone;
    int m_shadowDepth = 1;
    QColor m_shadowColor;
    bool m_linkControl = false;
    TFrameStyle m_frameStyle;
    bool m_transparent = false;
    QColor m_color;
    QColor m_fontColor = Qt::black;
};
