#pragma once
#include "dataset/PagedDataSet.h"
#include "db/Condition.h"
#include "frame/FormBase.h"

#include <QStringList>

class QLineEdit;
class QPushButton;
class TZKDBGrid;
struct ItemKind;

// 预约记录: the reservations of one kind of item, oldest first, for the
// condition the opener chose (all of them, one reader's, or those waiting for
// copies just returned). The librarian searches them, deletes one after a
// question, and looks up the reader's contact details. One class serves
// books (FrmBookDest) and magazines (FrmMagzDest).
class TFrmReservationList : public TFrmBaseD {
    Q_OBJECT
public:
    TFrmReservationList(const ItemKind &kind, const db::Condition &condition, QWidget *parent = nullptr);

    QLineEdit *EditCode = nullptr;
    TZKDBGrid *DBGrid1 = nullptr;
    QPushButton *BtDelete = nullptr;
    QPushButton *BtLook = nullptr;
    QPushButton *BtClose = nullptr;
    data::PagedDataSet AdoqDest;

    // Lists the reservations of the exact code or of titles holding the
    // search text, in place of the opener's choice.
    void Search();
    // Deletes the current reservation once the librarian agrees.
    void BtDeleteClick();
    // The contact details of the current row's reader.
    void BtLookClick();

protected:
    void InitForm() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void list(const db::Condition &condition);

    const ItemKind &m_kind;
    db::Condition m_condition;
};

// Shows the reservations of the kind matching the condition (on the loan
// table "a", see ReservationQuery) modally; all of them when it is empty.
void ShowReservationList(const ItemKind &kind, QWidget *parent, const db::Condition &condition = {});
// After a return: shows the reservations waiting for the copies returned,
// when there are any. True when the list was shown.
bool ShowWaitingReservations(const ItemKind &kind, QWidget *parent, const QStringList &returnedCodes);
