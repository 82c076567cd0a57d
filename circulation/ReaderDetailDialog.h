#pragma once
#include "frame/FormBase.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "读者信息": a reader's contact data, with a button that writes a mail
// through the desktop's mail program.
class TFrmReaderDetail : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmReaderDetail(QWidget *parent = nullptr);

    QLineEdit *EditCode = nullptr;
    QLineEdit *EditName = nullptr;
    QLineEdit *EditMail = nullptr;
    QLineEdit *EditAddr = nullptr;
    QLineEdit *EditDept = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // Fills the dialog with the reader of the card number.
    void LoadReader(const QString &code);

protected:
    void InitForm() override;

private:
    void SpeedButton1Click();
};

// Shows the contact data of the reader of the card number modally.
void ShowReaderDetail(const QString &code, QWidget *parent = nullptr);
