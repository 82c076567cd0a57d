#pragma once
#include "ReaderCategoryStore.h"
#include "frame/RecordDialogBase.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

// 读者类别: adds or edits one reader category. The name of an existing
// category is read-only, since readers name their category by it.
class TFrmReaderTypeDataEdit : public TFrmBaseDataEdit {
    Q_OBJECT
public:
    explicit TFrmReaderTypeDataEdit(QWidget *parent = nullptr);

    QString LastSavedCode;

    QLineEdit *EditCode = nullptr;
    QSpinBox *EditCeQty = nullptr;
    QSpinBox *EditLimitDay = nullptr;
    QSpinBox *DBNumberEditEh1 = nullptr; // renewals
    QCheckBox *Chklimit = nullptr;
    QSpinBox *DBNumberEditEh2 = nullptr; // magazines at once
    QSpinBox *DBNumberEditEh4 = nullptr; // magazine days
    QCheckBox *DBCheckBox1 = nullptr;

protected:
    void FormShow() override;
    bool CheckData() override;
    bool SaveData() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields();
    void startNewCategory();

    circulation::ReaderCategoryStore m_rules;
    bool m_saved = false; // the last save went through
};
