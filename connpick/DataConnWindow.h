#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

// The one window of the connection picker: choose the library database file,
// test it and record it for the library program.
class TFrmDataConn : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDataConn(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    void SpeedButton1Click();
    void BitBtn1Click();
};
