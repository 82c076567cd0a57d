#pragma once
#include "frame/CodePickerBase.h"

class QAction;
struct ItemKind;

// How the lent-copy picker matches its search text.
enum class LentCopySearch {
    ByCode, // barcode from its start, or the ISBN
    ByName, // title anywhere, or its input codes from their start
    ByClass // class code anywhere
};

// "选择借出图书" / "选择借出期刊": picks a copy among the open loans (at most
// 1000 shown), by barcode or ISBN, title or class.
class TFrmFindBorrBook : public TFrmFindCode {
    Q_OBJECT
public:
    explicit TFrmFindBorrBook(const ItemKind &kind, QWidget *parent = nullptr);

    // The search text the opener hands over.
    QString Preset;

    QAction *N1 = nullptr; // 按编码查找
    QAction *N2 = nullptr; // 按中文名称 / 按期刊名称
    QAction *N3 = nullptr; // 按类别查找

    void SetMode(LentCopySearch mode);
    void Search();

protected:
    void InitForm() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const ItemKind &m_kind;
    LentCopySearch m_mode = LentCopySearch::ByCode;
};

// The magazine twin, under its own form name.
class TFrmFindBorrMagz : public TFrmFindBorrBook {
    Q_OBJECT
public:
    explicit TFrmFindBorrMagz(QWidget *parent = nullptr);
};

// Runs the kind's lent-copy picker modally: the barcode picked, or empty.
QString PickLentCopy(const ItemKind &kind, const QString &preset, QWidget *parent = nullptr);
