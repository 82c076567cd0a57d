#pragma once
#include <QCheckBox>

// A flat check box that moves on with Enter or Down and back with Up, and
// toggles with the keypad's "+" or the Ctrl key.
class TZKCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TZKCheckBox(QWidget *parent = nullptr);
    explicit TZKCheckBox(const QString &text, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
