#pragma once
#include "CatalogueSearch.h"
#include "frame/CodePickerBase.h"
#include "frame/PickerOpeners.h"

#include <QTimer>

struct ItemKind;

// Picks a copy of the kind by barcode or ISBN, title or class while the
// operator types, showing for each copy its state and the due date of its
// open loan. The result is the copy's barcode. The book and magazine
// pickers are this one with their kind, caption and entry dialog.
class TFrmFindCopy : public TFrmFindCode {
    Q_OBJECT
public:
    TFrmFindCopy(const ItemKind &kind, QWidget *parent = nullptr);

    // Runs the search for the box's text now rather than after the pause.
    void Search();
    // The mode menu's entry: sets the mode and sorts the rows shown by it.
    void SetMode(catalog::CopyPickMode mode);

protected:
    void InitForm() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Opens the kind's entry dialog in add mode.
    virtual void addCopy() = 0;

private:
    QString modeCaption(catalog::CopyPickMode mode) const;

    const ItemKind &m_kind;
    QTimer m_typing;
};

// 选择图书
class TFrmFindBook : public TFrmFindCopy {
    Q_OBJECT
public:
    explicit TFrmFindBook(QWidget *parent = nullptr);

protected:
    void addCopy() override;
};

// 选择期刊
class TFrmFindMagz : public TFrmFindCopy {
    Q_OBJECT
public:
    explicit TFrmFindMagz(QWidget *parent = nullptr);

protected:
    void addCopy() override;
};

// Run the pickers modally, the search box preset.
PickedItem PickBookCopy(QWidget *parent, const QString &preset);
PickedItem PickMagazineCopy(QWidget *parent, const QString &preset);
