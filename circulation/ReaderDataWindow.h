#pragma once
#include "ReaderCards.h"
#include "ReaderStore.h"
#include "frame/ListWindowBase.h"

class QLabel;
class QLineEdit;
class QToolButton;

// 读者管理: the register of readers, the first 1000 by card number until a
// search narrows it down.
class TFrmReaderData : public TMDIBaseData {
    Q_OBJECT
public:
    explicit TFrmReaderData(QWidget *parent = nullptr);

    QLineEdit *Editcode = nullptr;
    QToolButton *SbtFind = nullptr;
    QLineEdit *EditQty = nullptr;
    QToolButton *SBtCard = nullptr;
    QToolButton *BtExcel = nullptr;

    // The quick search over card number, name and input codes.
    void SbtFindClick();
    // Cards of the readers listed.
    void SBtCardClick();
    // The list windows' own size: the main window opens its children at
    // their size hint, and the search bar and footer alone would leave the
    // grid a few rows.
    QSize sizeHint() const override;

protected:
    void InitForm() override;
    bool CanDelete() override;
    void BtAddClick() override;
    void BtEditClick() override;
    void BtDeleteClick() override;
    void BtFindClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSearchBar();
    void buildFooter();
    // Lists the readers matching the condition (all of them when empty).
    void list(const db::Condition &condition);
    void showCount();

    circulation::ReaderStore m_rules;
    // The size the list window base lays its windows out for.
    QSize m_listSize;
    // The readers listed, as the card printing selects them again.
    circulation::ReaderSelection m_listed;
};
