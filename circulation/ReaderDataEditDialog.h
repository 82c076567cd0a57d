#pragma once
#include "ReaderStore.h"
#include "frame/RecordDialogBase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

// 读者信息: adds or edits one reader. The loan counters are shown and never
// written here, so a save cannot undo a loan made meanwhile at another desk.
class TFrmReaderDataEdit : public TFrmBaseDataEdit {
    Q_OBJECT
public:
    explicit TFrmReaderDataEdit(QWidget *parent = nullptr);

    // The card number of the reader saved last; empty until a save succeeds.
    QString LastSavedCode;
    // The picture file chosen since the dialog opened.
    QString PhotoPath;

    QLineEdit *EditCode = nullptr;
    QLineEdit *EditName = nullptr;
    QComboBox *EditSax = nullptr;
    QLineEdit *EditSort = nullptr;
    QToolButton *SpeedButton1 = nullptr; // category picker
    QLineEdit *EditTelday = nullptr;
    QLineEdit *DBEdit1 = nullptr; // night telephone
    QLineEdit *DBEdit4 = nullptr; // mobile
    QLineEdit *DBEdit8 = nullptr; // identity card
    QLineEdit *DBEdit9 = nullptr; // born
    QComboBox *CmbDept = nullptr;
    QDateEdit *DBDateTimeEditEh1 = nullptr; // registered
    QLineEdit *DBEdit7 = nullptr; // address
    QLineEdit *DBEdit6 = nullptr; // e-mail
    QLineEdit *DBEdit3 = nullptr; // remarks
    QLineEdit *EditDeposum = nullptr;
    QCheckBox *ChkStop = nullptr;
    QLabel *Image1 = nullptr;
    QToolButton *SBtIn = nullptr; // 连接相片
    QToolButton *SpeedButton2 = nullptr; // 取消 (the photo)

    // Shows the category picker and takes the picked category.
    void SpeedButton1Click();
    void SBtInClick();
    void SpeedButton2Click();

protected:
    void FormShow() override;
    bool CheckData() override;
    bool SaveData() override;
    void BeforePost() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPersonPanel();
    QWidget *buildCountersPanel();
    QWidget *buildPhotoPanel();
    void startNewReader();
    void showPhoto();
    void EditCodeExit();
    void EditSortExit();

    circulation::ReaderStore m_rules;
    bool m_saved = false; // the last save went through
};
