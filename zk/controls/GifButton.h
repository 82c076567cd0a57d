#pragma once
#include "WavePlayer.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// A control painted through an off-screen picture in one copy, either on its
// own colour or, when Transparent, over whatever its parent shows beneath it.
class TEffectGControl : public QWidget {
    Q_OBJECT
public:
    explicit TEffectGControl(QWidget *parent = nullptr);

    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    QColor Color() const { return m_color; }
    void setColor(const QColor &color);

    // Repaints at once, without erasing first.
    void RepaintInPlace() { repaint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws the content into the off-screen picture, whose background is in place.
    virtual void PaintEffect(QPainter &painter);

private:
    bool m_transparent = false;
    QColor m_color = Qt::white;
};

// A picture button that cross-fades from its up picture to its active picture
// while the mouse is over it, and back when the mouse leaves or a modal
// window blocks the button's window.
class tZKGifButton : public TEffectGControl {
    Q_OBJECT
    // The pictures and settings kept with the window's design.
    Q_PROPERTY(QImage UpGlyph READ UpGlyph WRITE setUpGlyph)
    Q_PROPERTY(QImage ActiveGlyph READ ActiveGlyph WRITE setActiveGlyph)
    Q_PROPERTY(QImage DownGlyph READ DownGlyph WRITE setDownGlyph)
    Q_PROPERTY(bool GlyphsTransparent READ GlyphsTransparent WRITE setGlyphsTransparent)
    Q_PROPERTY(int Interval READ Interval WRITE setInterval)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(int VersionID READ VersionID WRITE setVersionID)
public:
    explicit tZKGifButton(QWidget *parent = nullptr);

    // Kept with the design only: the caption is never drawn, the version
    // never read.
    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    int VersionID() const { return m_versionId; }
    void setVersionID(int version) { m_versionId = version; }

    void setUpGlyph(const QImage &picture);
    void setActiveGlyph(const QImage &picture);
    void setDownGlyph(const QImage &picture);
    const QImage &UpGlyph() const { return m_up; }
    const QImage &ActiveGlyph() const { return m_active; }
    const QImage &DownGlyph() const { return m_down; }
    void setGlyphsTransparent(bool on);
    bool GlyphsTransparent() const { return m_glyphsTransparent; }
    void setInterval(int milliseconds) { m_timer.setInterval(milliseconds); }
    int Interval() const { return m_timer.interval(); }
    void setClickSound(TepWavePlayer *player) { m_clickSound = player; }
    void setActiveSound(TepWavePlayer *player) { m_activeSound = player; }
    TepWavePlayer *ClickSound() const { return m_clickSound; }
    TepWavePlayer *ActiveSound() const { return m_activeSound; }

    // 0 shows the up picture, 1 the active one.
    double fadeLevel() const { return m_level; }
    bool isFading() const { return m_timer.isActive(); }
    // One step of the running fade, as the timer takes it.
    void fadeStep();

Q_SIGNALS:
    // A left click released inside the button.
    void clicked();
    // Every release of a mouse button, inside or not.
    void released();

protected:
    void PaintEffect(QPainter &painter) override;
    bool event(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Fade {
        In,
        Out
    };
    void startFade(Fade direction);

    QImage m_up, m_active, m_down;
    bool m_glyphsTransparent = false;
    QString m_caption;
    int m_versionId = 0;
    QPointer<TepWavePlayer> m_clickSound;
    QPointer<TepWavePlayer> m_activeSound;
    double m_level = 0.0;
    bool m_mouseInside = false;
    bool m_pressed = false;
    Fade m_fade = Fade::In;
    QTimer m_timer;
};
