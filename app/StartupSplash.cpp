/*
 * Paints a fixed 480x300 frameless splash centred on the primary screen: a gradient sky, an open
 * book and the title. showFor shows it and runs a local event loop until a single-shot timer quits
 * it, then hides it.
 */
#include "StartupSplash.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

TFrmStartup::TFrmStartup(const QString &title, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_title(title)
{
    setObjectName(QStringLiteral("FrmStartup"));
    setFixedSize(480, 300);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFrmStartup::showFor(int milliseconds)
{
    show();
    // repaint paints at once, so the picture is on screen before the wait starts.
    repaint();
    QEventLoop wait;
    QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
    // User input is held back during the wait, while timers and painting still run.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    hide();
}

void TFrmStartup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(38, 110, 168));
    sky.setColorAt(1, QColor(150, 205, 240));
    painter.fillRect(rect(), sky);

    // An open book drawn as two pages over a spine.
    const QPointF spine(width() / 2.0, 150);
    painter.setPen(QPen(QColor(30, 60, 90), 2));
    painter.setBrush(QColor(255, 252, 240));
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(spine);
        // side mirrors each page: -1 draws the left page and 1 the right, each reaching 120 px
        // from the spine.
        page.cubicTo(spine + QPointF(side * 40, -25), spine + QPointF(side * 90, -20), spine + QPointF(side * 120, -5));
        page.lineTo(spine + QPointF(side * 120, -95));
        page.cubicTo(spine + QPointF(side * 90, -110), spine + QPointF(side * 40, -115), spine + QPointF(0, -90));
        page.closeSubpath();
        painter.drawPath(page);
    }

    QFont font = painter.font();
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 180, width(), 40), Qt::AlignCenter, m_title);
    font.setPixelSize(14);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(0, 230, width(), 30), Qt::AlignCenter, QStringLiteral("正在启动，请稍候……"));
}

int SplashMilliseconds()
{
    bool ok = false;
    const int overridden = qEnvironmentVariableIntValue("BOOK_SPLASH_MS", &ok);
    // A missing, non-numeric or negative BOOK_SPLASH_MS falls back to 2000; 0 is accepted.
    return ok && overridden >= 0 ? overridden : 2000;
}
