#pragma once
#include "dataset/PagedDataSet.h"
#include "frame/FormBase.h"

class QPushButton;
class TZKDBGrid;
struct ItemKind;

// 图书逾期未还 / 期刊逾期未还: every open loan of one kind due before the
// business date. The window opens at login on its first rows; the rest of a
// long list is read as the program idles. A child window of the main
// window; the two kinds are the two small classes below, so that each opens
// once.
class TFrmExceedList : public TFrmBaseD {
    Q_OBJECT
public:
    TZKDBGrid *DBGrid1 = nullptr;
    QPushButton *BtLook = nullptr;
    QPushButton *BtClose = nullptr;
    data::PagedDataSet AdoqDest;

    // The contact details of the current row's reader.
    void BtLookClick();

protected:
    explicit TFrmExceedList(const ItemKind &kind, QWidget *parent = nullptr);
    void InitForm() override;

private:
    const ItemKind &m_kind;
};

class TFrmBookExceedList : public TFrmExceedList {
    Q_OBJECT
public:
    explicit TFrmBookExceedList(QWidget *parent = nullptr);
};

class TFrmMagzExceedList : public TFrmExceedList {
    Q_OBJECT
public:
    explicit TFrmMagzExceedList(QWidget *parent = nullptr);
};
