#pragma once
#include "PocketCalculator.h"

#include <QWidget>
#include <functional>

// A pocket calculator in a small pop-up window under a number edit: digits
// and the four operations by mouse or keyboard, Enter (or "=" after a whole
// number) hands the result back, Esc clears and then cancels.
class TZKNumPad : public QWidget {
    Q_OBJECT
public:
    // The decimal separator defaults to the locale's.
    explicit TZKNumPad(QWidget *parent = nullptr, QChar decimalSeparator = QChar());

    zk::PocketCalculator &Calculator() { return m_calc; }
    QString Display() const { return m_calc.Display(); }
    void SetDisplay(const QString &text) { m_calc.SetDisplay(text); }
    double Value() const { return m_calc.Value(); }
    void Press(QChar key);
    QColor Color() const { return m_color; }
    void setColor(const QColor &color);

    // Accept, cancel and change, installed by the edit that opens the pad.
    void SetCallbacks(std::function<void()> accept, std::function<void()> cancel, std::function<void()> change);
    // Shows the pad with its right end at the point of the parent's client
    // area, kept on the screen, and gives it the focus.
    void Popup(int x, int y);
    void Accept();
    void Cancel();

    // The key (0 to 18) at a point; -1 off the keys.
    static int KeyAt(const QPoint &point);
    static QRect KeyRect(int key);
    QChar KeyChar(int key) const;
    QString KeyLabel(int key) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int keyOfChar(QChar c) const;

    zk::PocketCalculator m_calc;
    QColor m_color;
    std::function<void()> m_accept;
    std::function<void()> m_cancel;
    std::function<void()> m_change;
    int m_pressedKey = -1;
    int m_litKey = -1; // lit by the keyboard
    int m_hotKey = -1;
    bool m_pressedUnderMouse = false;
};
