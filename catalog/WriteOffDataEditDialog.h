#pragma once
#include "WriteOffRules.h"
#include "frame/RecordDialogBase.h"

class QDateEdit;
class QLineEdit;
class QToolButton;
struct ItemKind;

// Adds or edits one write-off of a kind: the copy, the reader held
// responsible, the date and the amount charged. The amount takes the copy's
// price when the barcode is changed, never merely because the dialog shows
// a saved write-off.
class TFrmRejectDataEdit : public TFrmBaseDataEdit {
    Q_OBJECT
public:
    TFrmRejectDataEdit(const ItemKind &kind, QWidget *parent);

    // The barcode of the write-off saved last; empty until a save succeeds.
    QString LastSavedCode;

    QLineEdit *EditRcode = nullptr;
    QToolButton *SpeedButton3 = nullptr; // reader picker
    QLineEdit *EditRName = nullptr;
    QLineEdit *EditBCode = nullptr;
    QToolButton *SpeedButton1 = nullptr; // copy picker
    QLineEdit *EditBName = nullptr;
    QLineEdit *EditPublisher = nullptr; // the publisher, or a magazine's editors
    QLineEdit *EditYear = nullptr; // magazines
    QLineEdit *EditNo = nullptr; // magazines
    QDateEdit *DTPRejectDate = nullptr;
    QLineEdit *EditRejectsum = nullptr;
    QLineEdit *DBEdit1 = nullptr; // remarks

    void SpeedButton1Click();
    void SpeedButton3Click();

protected:
    void FormShow() override;
    bool CheckData() override;
    bool SaveData() override;
    void BeforePost() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startNewWriteOff();
    void EditRcodeExit();
    void EditBCodeExit();
    // Shows the copy of the barcode; a barcode other than the one shown
    // before also sets the amount to the copy's price.
    void takeCopy(const QString &barcode);

    const ItemKind &m_kind;
    catalog::WriteOffRules m_rules;
    QString m_shownCode; // the barcode whose copy the boxes show
    bool m_shownCopyFound = false; // whether there was a copy under it
    bool m_saved = false; // the last save went through
};
