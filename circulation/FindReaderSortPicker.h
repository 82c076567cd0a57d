#pragma once
#include "frame/CodePickerBase.h"

// 选择读者类别: picks a reader category; 增加 adds one on the spot.
class TFrmFindReaderSort : public TFrmFindCode {
    Q_OBJECT
public:
    explicit TFrmFindReaderSort(QWidget *parent = nullptr);

protected:
    void InitForm() override;

private:
    void BtAddClick();
};
