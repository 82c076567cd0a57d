#pragma once
#include <QWidget>

// The splash window shown while the program starts: one picture, no behaviour.
class TFrmStartup : public QWidget {
    Q_OBJECT
public:
    explicit TFrmStartup(const QString &title, QWidget *parent = nullptr);
    // Shows the window for the given time, painted, then hides it.
    void showFor(int milliseconds);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
};

// 2000 ms; a test environment may shorten it with BOOK_SPLASH_MS.
int SplashMilliseconds();
