#pragma once
#include <QGroupBox>

// A group box that moves on with Enter or Right and back with Left.
class TZKGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TZKGroupBox(QWidget *parent = nullptr);
    explicit TZKGroupBox(const QString &title, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
