#pragma once
#include "CatalogueListWindow.h"

// 期刊编目: one row per magazine issue copy.
class TFrmMagzData : public TCatalogueList {
    Q_OBJECT
public:
    explicit TFrmMagzData(QWidget *parent = nullptr);

protected:
    void runRecordDialog(int mode) override;
};
