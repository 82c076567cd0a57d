/*
 * Runs the lending desk for books or magazines in one of three modes: borrow, renew or return.
 * SetMode switches the label, save text, grid hint and layout, stores the mode on the bill and
 * clears it. Barcodes, typed or picked, go through AddItem to the desk's addItem with the
 * callbacks from Dialogs. SaveBill checks the bill with checkSave and WriteBill writes it; after a
 * write the waiting reservations are shown and the bill is cleared. A double-click on a row edits
 * its due date, renews it or returns it, by mode.
 */
#include "BorrowBillWindow.h"

#include "DueDateDialog.h"
#include "LentCopyPicker.h"
#include "LoanLists.h"
#include "ReservationListWindow.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "frame/Messages.h"
#include "frame/PickerOpeners.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using circulation::DeskMode;

namespace {

// The three texts that change with the mode: the bill label, the save button and the grid tooltip.
struct ModeTexts {
    QString label;
    QString save;
    QString hint;
};

ModeTexts TextsOf(DeskMode mode)
{
    switch (mode) {
    case DeskMode::Borrow:
        return {
            QStringLiteral("本次借书:"), QStringLiteral("确定借书(F2/ENTER)"), QStringLiteral("双击记录,修改还书日!")};
    case DeskMode::Renew:
        return {
            QStringLiteral("本次续借:"), QStringLiteral("确定续借(F2/ENTER)"), QStringLiteral("双击记录,续借此书!")};
    // Return, and any value the switch does not list, falls through to the return texts; LayoutOf
    // does the same for layouts.
    case DeskMode::Return:
        break;
    }
    return {QStringLiteral("本次还书:"), QStringLiteral("确定还书(F2/ENTER)"), QStringLiteral("双击记录,归还此书!")};
}

} // namespace

TFrmBorrowBill::TFrmBorrowBill(QWidget *parent)
    : TFrmBorrowBill(BookKind(), parent)
{
}

TFrmBorrowBill::TFrmBorrowBill(const ItemKind &kind, QWidget *parent)
    : TMDIBase(kind, parent)
{
    // Radio buttons and shortcut actions both go to SetMode, so a mode change is the same by mouse
    // or key.
    connect(Rb1, &QRadioButton::clicked, this, [this] { SetMode(DeskMode::Borrow); });
    connect(Rb2, &QRadioButton::clicked, this, [this] { SetMode(DeskMode::Renew); });
    connect(Rb3, &QRadioButton::clicked, this, [this] { SetMode(DeskMode::Return); });
    connect(AtBorrow, &QAction::triggered, this, [this] { SetMode(DeskMode::Borrow); });
    connect(AtRenew, &QAction::triggered, this, [this] { SetMode(DeskMode::Renew); });
    connect(AtReturn, &QAction::triggered, this, [this] { SetMode(DeskMode::Return); });
    // Magazines are not renewed: no renew mode, and F10 does nothing.
    Rb2->setVisible(kind.isRenewed());
    AtRenew->setEnabled(kind.isRenewed());
}

void TFrmBorrowBill::InitForm()
{
    TMDIBase::InitForm();
    // The window opens in borrow mode with its layout and texts, without the clear that SetMode
    // performs.
    LayoutCode = LayoutOf(DeskMode::Borrow);
    Label6->setText(QStringLiteral("本次借书:"));
    BtSave->setText(QStringLiteral("确定借书(F2/Enter)"));
    DBGrid1->setToolTip(QStringLiteral("双击记录,修改还书日!"));
    SetGridColumns(LayoutCode);
}

QString TFrmBorrowBill::LayoutOf(DeskMode mode) const
{
    const ItemKind &kind = m_desk.kind();
    switch (mode) {
    case DeskMode::Borrow:
        return kind.borrowLayout;
    case DeskMode::Renew:
        return kind.renewLayout;
    case DeskMode::Return:
        break;
    }
    return kind.returnLayout;
}

void TFrmBorrowBill::SetMode(DeskMode mode)
{
    // Renew is ignored for a kind that is not renewed, whatever asked for it.
    if (mode == DeskMode::Renew && !m_desk.kind().isRenewed())
        return;
    (mode == DeskMode::Borrow ? Rb1 : mode == DeskMode::Renew ? Rb2 : Rb3)->setChecked(true);
    LayoutCode = LayoutOf(mode);
    const ModeTexts texts = TextsOf(mode);
    Label6->setText(texts.label);
    BtSave->setText(texts.save);
    DBGrid1->setToolTip(texts.hint);
    // The bill takes the new mode before the clear, and the grid then gets the new layout's
    // columns.
    m_bill.mode = mode;
    BtClear->click();
    SetGridColumns(LayoutCode);
}

circulation::DeskDialogs TFrmBorrowBill::Dialogs()
{
    circulation::DeskDialogs dialogs;
    // The desk asks its questions and opens its pickers through these callbacks; the copy pickers
    // start from the text typed.
    dialogs.askReserve = [](const QString &text) {
        return TZKMsgdlg::AskQuestion(text, QStringLiteral("询问"), 1) == QMessageBox::Yes;
    };
    dialogs.askReborrow = [](const QString &text) { return ConfirmBox(QStringLiteral("提示！"), text, 1); };
    dialogs.pickCopy = [this](const QString &typed) {
        const PickerOpeners &pickers = Pickers();
        return RunPicker(m_desk.kind().isMagazine ? pickers.pickMagazineCopy : pickers.pickBookCopy, this, typed).code;
    };
    dialogs.pickLentCopy = [this](const QString &typed) { return PickLentCopy(m_desk.kind(), typed, this); };
    return dialogs;
}

void TFrmBorrowBill::AddItem()
{
    // Borrowing needs a reader first; renew and return can start from a barcode alone. The barcode
    // is dropped either way.
    if (m_bill.mode == DeskMode::Borrow && EditRCode->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请先输入读者编号!"));
        EditBCode->clear();
        return;
    }
    // A card number typed but not loaded yet is loaded (with its checks) first.
    if (!EditRCode->text().trimmed().isEmpty() && !LoadChangedReader()) {
        EditBCode->clear();
        return;
    }
    // The barcode box is cleared and the bill redrawn whether the add succeeded or not; Allowed
    // then reports any refusal.
    const RuleResult result = m_desk.addItem(m_bill, EditBCode->text(), Dialogs());
    EditBCode->clear();
    ShowBill();
    Allowed(result);
    EditBCode->setFocus();
}

bool TFrmBorrowBill::SaveBill()
{
    return Allowed(m_desk.checkSave(m_bill));
}

void TFrmBorrowBill::WriteBill()
{
    const circulation::SaveOutcome outcome = m_desk.save(m_bill);
    // On refusal nothing else happens and the bill stays as it is for correction.
    if (!Allowed(outcome.result))
        return;
    ShowInfo(outcome.message);
    // The reserved codes are kept on the window, so they can still be read after the bill is
    // cleared.
    LastReservedCodes = outcome.reservedCodes;
    ShowWaitingReservations(m_desk.kind(), this, LastReservedCodes);
    BtClear->click();
}

void TFrmBorrowBill::SbtDestClick()
{
    const QString reader = EditRCode->text().trimmed();
    // With no reader typed, the reservation list opens without a filter.
    ShowReservationList(
        m_desk.kind(), this, reader.isEmpty() ? db::Condition{} : circulation::ReservationsOfReader(reader));
}

void TFrmBorrowBill::BtClearClick()
{
    TMDIBase::BtClearClick();
    (m_bill.mode == DeskMode::Borrow ? EditRCode : EditBCode)->setFocus();
}

void TFrmBorrowBill::N1Click()
{
    // The N1 command acts only while borrowing.
    if (m_bill.mode == DeskMode::Borrow)
        TMDIBase::N1Click();
}

void TFrmBorrowBill::SbtBookClick()
{
    if (m_bill.mode == DeskMode::Borrow && EditRCode->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请先输入读者编号!"));
        return;
    }
    const PickerOpeners &pickers = Pickers();
    const PickedItem picked
        = RunPicker(m_desk.kind().isMagazine ? pickers.pickMagazineCopy : pickers.pickBookCopy, this);
    if (picked.isEmpty())
        return;
    EditBCode->setText(picked.code);
    EditBCode->setFocus();
    // The picked barcode is added at once, as if typed and entered.
    AddItem();
}

void TFrmBorrowBill::GridDoubleClick(int row)
{
    switch (m_bill.mode) {
    case DeskMode::Borrow:
        // Only lines the desk marks editable open the due-date dialog, which starts from the
        // line's current return date.
        if (m_desk.dueDateEditable(m_bill, row)) {
            const RuleResult result = m_desk.setDueDate(m_bill, row, PickDueDate(m_bill.lines[row].returnDate, this));
            ShowBill();
            Allowed(result);
        }
        return;
    case DeskMode::Renew: {
        // Renew and return act on the clicked line at once, then redraw and report.
        const RuleResult result = m_desk.renewLine(m_bill, row);
        ShowBill();
        Allowed(result);
        return;
    }
    case DeskMode::Return: {
        const RuleResult result = m_desk.returnLine(m_bill, row);
        ShowBill();
        Allowed(result);
        return;
    }
    }
}

TFrmBorrowBill1::TFrmBorrowBill1(QWidget *parent)
    : TFrmBorrowBill(MagazineKind(), parent)
{
}
