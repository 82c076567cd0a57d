#pragma once
#include "CopyDataEditDialog.h"

// 图书预编: adds or edits one pre-catalogue record, a title without a
// barcode. Title and class are required; the class is not tested against
// the classification and a new record is numbered within the
// pre-catalogue. Leaving the ISBN box fills in the publisher from the
// ISBN's prefix; nothing is copied from other records and a save writes no
// other table.
class TFrmBookPreDataEdit : public TFrmCopyDataEdit {
    Q_OBJECT
public:
    explicit TFrmBookPreDataEdit(QWidget *parent = nullptr);

protected:
    void EditISBNExit() override;
};
