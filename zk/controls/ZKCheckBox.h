#pragma once
#include "Drawing.h"

#include <QCheckBox>

// A flat check box that moves on with Enter or Down and back with Up, and
// toggles with the keypad's "+" or the Ctrl key.
class TZKCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TZKCheckBox(QWidget *parent = nullptr);
    explicit TZKCheckBox(const QString &text, QWidget *parent = nullptr);

    // Sets the text, then runs the language step.
    void setText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    zk::TLanguageStep m_language;
};
