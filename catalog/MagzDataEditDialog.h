#pragma once
#include "CopyDataEditDialog.h"

class QRadioButton;

// 期刊信息: catalogues one magazine issue copy. A new issue starts as a back
// issue (过刊) of the business year; an edited issue shows the kind it has,
// and the save stores the kind chosen. Leaving the ISSN box after changing
// it copies the newest other issue with that ISSN.
class TFrmMagzDataEdit : public TFrmCopyDataEdit {
    Q_OBJECT
public:
    explicit TFrmMagzDataEdit(QWidget *parent = nullptr);

    QRadioButton *Rbx = nullptr; // 现刊
    QRadioButton *Rbg = nullptr; // 过刊

protected:
    void FormShow() override;
    void EditISBNExit() override;
    void FillComputedValues() override;

private:
    // A current issue shows its running number, a back issue its missing ones.
    void showIssueKind(bool current);
};
