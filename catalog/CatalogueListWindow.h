#pragma once
#include "CatalogueSearch.h"
#include "CopyRules.h"
#include "frame/ListWindowBase.h"

#include <functional>

class QLineEdit;
class QToolButton;
struct ItemKind;

// The catalogue lists: the book and magazine catalogues and the book
// pre-catalogue. A search bar over barcode and title, ISBN (books) and
// class; the condition dialog of the kind; a footer with the number of
// copies and their price total. The list opens on its first 1000 rows; a
// search with every box empty lists the whole table, paged. Each window
// holds only its record dialog and what the pre-catalogue adds.
class TCatalogueList : public TMDIBaseData {
    Q_OBJECT
public:
    TCatalogueList(const ItemKind &kind, catalog::CatalogueTable table, QWidget *parent = nullptr);

    QLineEdit *Editcode = nullptr;
    QLineEdit *EditIsbn = nullptr; // books only
    QLineEdit *EditSort = nullptr;
    QToolButton *SbtSort = nullptr;
    QToolButton *SbtFind = nullptr;
    QLineEdit *EditPrice = nullptr;
    QLineEdit *EditQty = nullptr;
    QToolButton *BtExcel = nullptr;

    // The quick search from the first box holding text.
    void SbtFindClick();
    // The condition of the rows shown; empty for the whole table.
    const db::Condition &ShownCondition() const { return m_shown; }

protected:
    void InitForm() override;
    bool CanDelete() override;
    RuleResult BeforeDelete() override;
    void BtAddClick() override;
    void BtEditClick() override;
    void BtDeleteClick() override;
    void BtFindClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Opens the window's record dialog (OpenRecordDialog): add (1) or edit
    // (2) of the current row.
    virtual void runRecordDialog(int mode) = 0;
    // Lists the rows of the condition (every row when it is empty).
    void list(const db::Condition &condition);
    // The opening list again, as after a requery.
    void listFirstRows();
    void RefreshTotals();

    const QString &table() const { return m_tableName; }
    QToolButton *addFooterButton(const QString &name, const QString &caption);

private:
    void buildSearchBar();
    void buildFooter();
    void pickClass();

    const ItemKind &m_kind;
    catalog::CatalogueTable m_table;
    QString m_tableName;
    QString m_order;
    db::Condition m_shown;
    catalog::CopyRules m_rules;
};
