#pragma once
#include <QPushButton>

// A push button in the flat style: a button-face ground with a one-pixel
// dark frame instead of a 3D bevel, its picture left of the caption.
class TZKBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TZKBitBtn(QWidget *parent = nullptr);
    explicit TZKBitBtn(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
