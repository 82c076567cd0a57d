#pragma once
#include "WriteOffRules.h"
#include "frame/ListWindowBase.h"

class QLineEdit;
class QPushButton;
class QToolButton;
struct ItemKind;

// The write-offs of one kind, with the copy's title and the reader's name:
// quick search by barcode or reader, add and edit through the entry dialog,
// and a delete that gives the copy its state back. Write-offs are edited and
// deleted by their own row, so two write-offs of one barcode stay apart.
class TFrmRejectData : public TMDIBaseData {
    Q_OBJECT
public:
    TFrmRejectData(const ItemKind &kind, QWidget *parent);

    QLineEdit *EditBook = nullptr;
    QToolButton *SbtBook = nullptr;
    QLineEdit *EditReader = nullptr;
    QToolButton *SbtReader = nullptr;
    QPushButton *SbtFind = nullptr;

    void SbtFindClick();
    void SbtBookClick();
    void SbtReaderClick();

protected:
    void InitForm() override;
    bool CanDelete() override { return true; }
    void BtAddClick() override;
    void BtEditClick() override;
    void BtDeleteClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSearchBar();
    void list(const db::Condition &condition);
    void openDialog(int mode);

    const ItemKind &m_kind;
    catalog::WriteOffRules m_rules;
};

// 图书报废
class TFrmBookRejectData : public TFrmRejectData {
    Q_OBJECT
public:
    explicit TFrmBookRejectData(QWidget *parent = nullptr);
};

// 期刊报废
class TFrmMagzRejectData : public TFrmRejectData {
    Q_OBJECT
public:
    explicit TFrmMagzRejectData(QWidget *parent = nullptr);
};
