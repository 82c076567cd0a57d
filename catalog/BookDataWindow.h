#pragma once
#include "CatalogueListWindow.h"

// 图书编目: one row per book copy.
class TFrmBookData : public TCatalogueList {
    Q_OBJECT
public:
    explicit TFrmBookData(QWidget *parent = nullptr);

protected:
    void runRecordDialog(int mode) override;
};
