#pragma once
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class TZkHint;

// The flat hint box: a coloured strip with an arrow pointing at the mouse
// pointer beside word-wrapped text, placed where it stays on the screen.
class TFlatHintWindow : public QWidget {
    Q_OBJECT
public:
    explicit TFlatHintWindow(TZkHint &settings);

    // Quadrant of the pointer on its screen: 0 top-right, 1 top-left,
    // 2 bottom-right, 3 bottom-left.
    static int Quadrant(const QPoint &pointer, const QRect &screen);
    // The box's place for the pointer and quadrant.
    static QRect Placement(const QPoint &pointer, const QSize &box, int quadrant);
    // The arrow strip of a box of the given size.
    static QRect ArrowStrip(const QSize &box, int quadrant);
    // The 17 points of the arrow in the strip, pointing towards the pointer.
    static QPolygon ArrowPoints(const QRect &strip, int quadrant);

    // The box's size for the text in the settings' font and width.
    QSize BoxSize(const QString &text) const;
    // Shows the text for a pointer at the given screen position.
    void ActivateHint(const QPoint &pointer, const QString &text);
    int quadrant() const { return m_quadrant; }
    const QString &text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TZkHint &m_settings;
    QString m_text;
    int m_quadrant = 0;
};

// Draws every tool tip of the application in a TFlatHintWindow, while it
// exists; once it is gone, the platform's own tool tips return.
class TZkHint : public QObject {
    Q_OBJECT
public:
    explicit TZkHint(QObject *parent = nullptr);
    ~TZkHint() override;

    QColor ColorBackground = QColor(255, 255, 255);
    QColor ColorBorder = QColor(0, 0, 0);
    // 5493503 = 0x53D2FF in the blue-green-red order: a warm yellow.
    QColor ColorArrowBackground = QColor(0xFF, 0xD2, 0x53);
    QColor ColorArrow = QColor(0, 0, 0);
    int MaxHintWidth = 200;
    QFont Font;
    // Offered every hint before it shows: may change its text or stop it.
    std::function<void(QString &hint, bool &canShow, const QPoint &pointer)> OnShowHint;

    // The wait before a hint shows once the pointer rests on a control, and
    // the short one while another hint is still shown.
    static constexpr int HintPause = 500;
    static constexpr int HintShortPause = 25;
    // The wait running for the control under the pointer; 0 when none.
    int pendingPause() const { return m_showPause.isActive() ? m_showPause.interval() : 0; }

    TFlatHintWindow *window() const { return m_window; }
    // Shows a hint as a tool-tip event for it would.
    void showHint(const QPoint &pointer, const QString &text);
    void hideHint();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startPause(QWidget *control);
    void showPending();

    QPointer<TFlatHintWindow> m_window;
    QTimer m_hidePause;
    QTimer m_showPause;
    QPointer<QWidget> m_pending;
    // A hint was shown and the pointer went on from control to control since.
    bool m_hintActive = false;
};
