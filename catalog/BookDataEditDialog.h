#pragma once
#include "CopyDataEditDialog.h"
#include "dataset/QueryDataSet.h"

class QRadioButton;

// 图书信息: catalogues one book copy. Enter in the ISBN box fills in the
// publisher from the ISBN's prefix and, with 套录 on, copies the record of
// the same ISBN from the pre-catalogue (预编库) or the catalogue (图书库),
// letting the operator choose when there are several. When editing, a
// record is copied only when the ISBN was changed in this visit to the box,
// so walking through the form with Enter keeps what was typed.
class TFrmBookDataEdit : public TFrmCopyDataEdit {
    Q_OBJECT
public:
    explicit TFrmBookDataEdit(QWidget *parent = nullptr);

    QCheckBox *ChkSet = nullptr; // 套录
    QRadioButton *Rb2 = nullptr; // 预编库
    QRadioButton *Rb1 = nullptr; // 图书库

protected:
    void EditISBNEnter() override;

private:
    data::QueryDataSet m_matches;
};
