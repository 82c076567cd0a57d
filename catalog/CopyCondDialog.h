#pragma once
#include "CatalogueSearch.h"
#include "frame/ConditionDialogBase.h"

#include <map>
#include <memory>

class QCheckBox;
class QFormLayout;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
struct ItemKind;

// The catalogue's condition dialog: one box per piece of the kind's search
// (CopySearchPieces), each filled box narrowing the list. The book and the
// magazine dialogs are this one with their pieces and labels.
class TFrmCopyCond : public TFrmBaseCond {
    Q_OBJECT
public:
    TFrmCopyCond(const ItemKind &kind, catalog::CatalogueTable table, QWidget *parent = nullptr);

    // The text box of a piece; null when the dialog has no such box.
    QLineEdit *box(catalog::CopyPiece piece) const;
    QComboBox *CmbPosi = nullptr;
    QComboBox *CmbState = nullptr; // blank, 在馆, 外借, 报废
    QCheckBox *ChkNew = nullptr;
    QCheckBox *ChkCode = nullptr;
    QLineEdit *EditFrom = nullptr;
    QLineEdit *EditTo = nullptr;
    QRadioButton *Rbx = nullptr; // 现刊
    QRadioButton *Rbg = nullptr; // 过刊
    QToolButton *SbtSort = nullptr;
    QToolButton *SpeedButton1 = nullptr;

    catalog::CopySearch search() const;

protected:
    void InitForm() override;
    void BtConfirmClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addPiece(catalog::CopyPiece piece, QFormLayout *form);
    QLineEdit *addBox(catalog::CopyPiece piece, const QString &name, const QString &label, QFormLayout *form);
    void pickClass();
    void pickPublisher();

    const ItemKind &m_kind;
    const QList<catalog::CopyPiece> &m_pieces;
    QString m_searchedTable;
    std::map<catalog::CopyPiece, QLineEdit *> m_boxes;
};

// 查询条件 of the book catalogue, and of the pre-catalogue without the
// pieces it has no columns for.
class TFrmBookCond : public TFrmCopyCond {
    Q_OBJECT
public:
    explicit TFrmBookCond(catalog::CatalogueTable table, QWidget *parent = nullptr);
};

// 查询条件 of the magazine catalogue: the year preset to the business year,
// the issue number, and the issue kind always last.
class TFrmMagzCond : public TFrmCopyCond {
    Q_OBJECT
public:
    explicit TFrmMagzCond(QWidget *parent = nullptr);

protected:
    void InitForm() override;
};

// The condition dialog of the kind's list.
std::unique_ptr<TFrmCopyCond> MakeCopyCond(const ItemKind &kind, catalog::CatalogueTable table, QWidget *parent);
