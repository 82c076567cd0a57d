#pragma once
#include "ReaderCards.h"
#include "dataset/PagedDataSet.h"
#include "frame/FormBase.h"

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "打印借书证": cards of the readers a reader list shows, the front
// ("ReaderCard.rmf") or the back ("ReaderCardB.rmf") with the card rules
// edited in the memo, which "退出(&E)" stores for the next time.
class TFrmPrintReaderCard : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmPrintReaderCard(const circulation::ReaderSelection &readers, QWidget *parent = nullptr);

    QPushButton *SbtPrint = nullptr;
    QPushButton *SbtPreview = nullptr;
    QPushButton *SbtDesign = nullptr;
    QRadioButton *Rb1 = nullptr;
    QRadioButton *Rb2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtExit = nullptr;

    // The readers whose cards print.
    data::PagedDataSet &Readers() { return RMDBDataSet1; }
    // The layout file chosen by the radio buttons.
    QString TemplateName() const;

    void SbtPrintClick();
    void SbtPreviewClick();
    void SbtDesignClick();
    // Stores the memo as the card rules, then closes.
    void BtExitClick();

protected:
    void InitForm() override;

private:
    QHash<QString, QString> variables() const;

    data::PagedDataSet RMDBDataSet1;
    circulation::ReaderSelection m_readers;
};
