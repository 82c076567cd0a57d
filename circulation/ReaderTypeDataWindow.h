#pragma once
#include "ReaderCategoryStore.h"
#include "frame/ListWindowBase.h"

// 读者类别: the list of reader categories with their lending limits.
class TFrmReaderTypeData : public TMDIBaseData {
    Q_OBJECT
public:
    explicit TFrmReaderTypeData(QWidget *parent = nullptr);

protected:
    void InitForm() override;
    bool CanDelete() override;
    void BtAddClick() override;
    void BtEditClick() override;

private:
    // Runs the category dialog in the mode and goes to the row saved last,
    // or back to the row that was current.

    circulation::ReaderCategoryStore m_rules;
};
