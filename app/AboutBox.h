#pragma once
#include <QDialog>

class QLabel;

// The about box: a picture, the edition, its date and the library's name. A
// click anywhere or Esc closes it.
class Taboutform : public QDialog {
    Q_OBJECT
public:
    explicit Taboutform(QWidget *parent = nullptr);

    QLabel *LbName() const { return m_lbName; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *m_lbName;
};
