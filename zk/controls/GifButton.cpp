#include "GifButton.h"

#include "Drawing.h"
#include "EffectBitmap.h"
#include "WavePlayer.h"

#include <QMouseEvent>
#include <QPainter>

TEffectGControl::TEffectGControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TEffectGControl::setTransparent(bool transparent)
{
    m_transparent = transparent;
    // An opaque control paints every pixel itself; a transparent one lets the
    // parent's background be drawn beneath it first.
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

void TEffectGControl::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TEffectGControl::paintEvent(QPaintEvent *)
{
    QImage offscreen(width() + 1, height() + 1, QImage::Format_ARGB32_Premultiplied);
    offscreen.fill(m_transparent ? QColor(Qt::transparent) : m_color);
    {
        QPainter painter(&offscreen);
        painter.setFont(font());
        PaintEffect(painter);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, offscreen);
}

void TEffectGControl::PaintEffect(QPainter &) { }

tZKGifButton::tZKGifButton(QWidget *parent)
    : TEffectGControl(parent)
{
    resize(100, 100);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &tZKGifButton::fadeStep);
}

void tZKGifButton::setUpGlyph(const QImage &picture)
{
    m_up = picture;
    RepaintInPlace();
}

void tZKGifButton::setActiveGlyph(const QImage &picture)
{
    m_active = picture;
    RepaintInPlace();
}

void tZKGifButton::setDownGlyph(const QImage &picture)
{
    m_down = picture;
    RepaintInPlace();
}

void tZKGifButton::setGlyphsTransparent(bool on)
{
    m_glyphsTransparent = on;
    RepaintInPlace();
}

void tZKGifButton::PaintEffect(QPainter &painter)
{
    if (m_up.isNull() || m_active.isNull())
        return;
    const auto transparency
        = [this] { return m_glyphsTransparent ? zk::TransparentColor::bottomLeft() : zk::TransparentColor::none(); };
    if (m_mouseInside && m_pressed && !m_down.isNull()) {
        zk::StretchDrawTransparent(painter, m_down, transparency(), {}, QRect(QPoint(0, 0), m_down.size()));
        return;
    }
    // Both pictures are drawn into canvases of the up picture's size, so that
    // an active picture of another size is cropped or padded to it.
    QImage up(m_up.size(), QImage::Format_RGB888);
    QImage active(m_up.size(), QImage::Format_RGB888);
    up.fill(Qt::black);
    active.fill(Qt::black);
    {
        QPainter p(&up);
        p.drawImage(0, 0, m_up);
    }
    {
        QPainter p(&active);
        p.drawImage(0, 0, m_active);
    }
    const QRect target(QPoint(0, 0), m_up.size());
    // At either end of the fade one canvas is the whole picture.
    if (m_level <= 0.0 || m_level >= 1.0) {
        zk::StretchDrawTransparent(painter, m_level <= 0.0 ? up : active, transparency(), {}, target);
        return;
    }
    TEffectBmp blended(up);
    blended.Blend(TEffectBmp(active), m_level);
    zk::StretchDrawTransparent(painter, blended.image(), transparency(), {}, target);
}

void tZKGifButton::startFade(Fade direction)
{
    m_fade = direction;
    m_timer.start();
}

void tZKGifButton::fadeStep()
{
    if (m_fade == Fade::In) {
        if (m_level >= 1.0) {
            m_timer.stop();
            m_level = 1.0;
        } else {
            m_level += 0.1;
            RepaintInPlace();
        }
    } else {
        if (m_level > 0.0) {
            m_level -= 0.1;
            RepaintInPlace();
        } else {
            m_timer.stop();
            m_level = 0.0;
        }
    }
}

void tZKGifButton::enterEvent(QEnterEvent *event)
{
    m_mouseInside = true;
    if (!m_pressed || m_down.isNull()) {
        startFade(Fade::In);
    } else {
        m_level = 1.0;
        RepaintInPlace();
    }
    if (m_activeSound)
        m_activeSound->Play();
    TEffectGControl::enterEvent(event);
}

void tZKGifButton::leaveEvent(QEvent *event)
{
    m_mouseInside = false;
    if (m_pressed && !m_down.isNull()) {
        m_level = 1.0;
        RepaintInPlace();
    }
    startFade(Fade::Out);
    TEffectGControl::leaveEvent(event);
}

bool tZKGifButton::event(QEvent *event)
{
    // A modal window over the button's window takes the mouse, and the window
    // system reports no leave to a blocked window: the mouse has left.
    if (event->type() == QEvent::WindowBlocked && (m_mouseInside || m_level > 0.0)) {
        m_mouseInside = false;
        m_pressed = false;
        startFade(Fade::Out);
    }
    return TEffectGControl::event(event);
}

void tZKGifButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_pressed) {
        m_pressed = true;
        m_mouseInside = true;
        if (!m_down.isNull()) {
            m_timer.stop();
            RepaintInPlace();
        }
    }
    TEffectGControl::mousePressEvent(event);
}

void tZKGifButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        // The mouse stays grabbed while a button is held, so where the release
        // happens decides whether it is a click.
        m_mouseInside = rect().contains(event->position().toPoint());
        if (!m_down.isNull() && !m_timer.isActive()) {
            m_level = m_mouseInside ? 1.0 : 0.0;
            RepaintInPlace();
        }
        if (m_mouseInside) {
            if (m_clickSound)
                m_clickSound->Play();
            Q_EMIT clicked();
        }
    }
    Q_EMIT released();
    TEffectGControl::mouseReleaseEvent(event);
}
