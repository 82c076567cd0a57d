#pragma once
#include "OrderRules.h"
#include "frame/RecordDialogBase.h"

class QComboBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
struct ItemKind;

// Adds or edits one subscription order of a kind. The amount follows
// quantity times price; the arrived count is shown and may be corrected,
// the dialog never changes it itself.
class TFrmOrderDataEdit : public TFrmBaseDataEdit {
    Q_OBJECT
public:
    TFrmOrderDataEdit(const ItemKind &kind, QWidget *parent);

    // The order number of the order saved last; empty until a save succeeds.
    QString LastSavedCode;

    QLineEdit *EditCode = nullptr;
    QLineEdit *EditName = nullptr;
    QLineEdit *EditYName = nullptr; // books
    QLineEdit *EditSort = nullptr;
    QToolButton *SpeedButton1 = nullptr; // class picker
    QLineEdit *EditPublisher = nullptr;
    QToolButton *SpeedButton3 = nullptr; // publisher picker, books
    QLineEdit *EditWriter = nullptr;
    QLineEdit *EditTranslator = nullptr; // books
    QComboBox *CmbLang = nullptr;
    QLineEdit *EditISBN = nullptr;
    QComboBox *Cmbpubfreq = nullptr; // magazines
    QLineEdit *EditPubNo = nullptr; // magazines
    QLineEdit *EditPostNo = nullptr; // magazines
    QLineEdit *EditOrderPeriod = nullptr; // magazines
    QLineEdit *EditStartYear = nullptr; // magazines
    QLineEdit *EditPrice = nullptr;
    QLineEdit *EditRegQty = nullptr;
    QLineEdit *EditBeBuy = nullptr;
    QLineEdit *EditBookSum = nullptr;
    QDateEdit *DTPRegDate = nullptr;
    QLineEdit *EditLinkMan = nullptr;
    QLineEdit *EditTel = nullptr;
    QLineEdit *EditBank = nullptr;
    QLineEdit *EditBankNo = nullptr;
    QLineEdit *EditAddr = nullptr;
    QPlainTextEdit *EditRemarks = nullptr;

    void SpeedButton1Click();
    void SpeedButton3Click();

protected:
    void FormShow() override;
    bool CheckData() override;
    bool SaveData() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A text box on the form, bound to the field, with its caption.
    QLineEdit *addBoundLine(QFormLayout &form, const QString &name, const QString &caption, const QString &field);
    QWidget *buildTitlePanel();
    QWidget *buildOrderPanel();
    QWidget *buildSupplierPanel();
    void startNewOrder();
    void EditCodeExit();
    void computeSum();

    const ItemKind &m_kind;
    catalog::OrderRules m_rules;
    bool m_saved = false; // the last save went through
};
