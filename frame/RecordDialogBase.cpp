/*
 * Builds the frame of the add-or-edit dialogs and runs the flow behind it. The derived controls
 * sit in a panel above three buttons. The flow opens the edit query, stands on a new or an
 * existing row, and saves that row after the Binder and CheckData checks, inside one transaction.
 * FormShow calls startRow, so EditMode, KeyField and KeyValue must be set before the dialog is
 * shown. A failure there rejects the dialog through a queued call, which runs once control is back
 * in the event loop. Each successful save records the query's bookmark in LastSavedId and
 * SavedIds, and done drops any row still unsaved.
 */
#include "RecordDialogBase.h"

#include "DataModule.h"
#include "Messages.h"
#include "RowChanged.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kRecordColor(204, 236, 255);

} // namespace

// Binder is built over AdoqEdit, so AdoqEdit must stay declared before Binder in the class for it
// to be constructed first.
TFrmBaseDataEdit::TFrmBaseDataEdit(QWidget *parent)
    : TFrmBaseD(parent)
    , AdoqEdit(DMData->ADOConnection1())
    , Binder(AdoqEdit)
{
    Panel1 = MakeNamed<QFrame>(QStringLiteral("Panel1"), this);
    Panel1->setFrameShape(QFrame::Box);
    BtSaveAdd = MakeButton(this, QStringLiteral("BtSaveAdd"), QStringLiteral("保存增加(&A)"));
    BtSaveAdd->setToolTip(QStringLiteral("保存操作并新增一条记录"));
    BtSaveExit = MakeButton(this, QStringLiteral("BtSaveExit"), QStringLiteral("保存退出(&S)"));
    BtSaveExit->setToolTip(QStringLiteral("保存操作并退出"));
    BtCancelExit = MakeButton(this, QStringLiteral("BtCancelExit"), QStringLiteral("取消退出(&E)"));
    BtCancelExit->setToolTip(QStringLiteral("取消操作并退出"));

    auto *buttons = ButtonRow({BtSaveAdd, BtSaveExit, BtCancelExit});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1, 1);
    layout->addLayout(buttons);

    connect(BtSaveAdd, &QPushButton::clicked, this, &TFrmBaseDataEdit::BtSaveAddClick);
    connect(BtSaveExit, &QPushButton::clicked, this, &TFrmBaseDataEdit::BtSaveExitClick);
    connect(BtCancelExit, &QPushButton::clicked, this, &TFrmBaseDataEdit::BtCancelExitClick);
}

void TFrmBaseDataEdit::InitForm()
{
    TFrmBaseD::InitForm();
    ColourBackground(this, kRecordColor);
    ColourBackground(Panel1, kRecordColor);
}

void TFrmBaseDataEdit::FormShow()
{
    TFrmBaseD::FormShow();
    RouteEditKeysToForm();
    startRow();
}

void TFrmBaseDataEdit::startRow()
{
    // A connection closed meanwhile (a backup, a repair) is opened again.
    if (DMData->isOpen() && !DMData->ADOConnection1().isConnected() && !DMData->Reopen()) {
        // Rejecting through the event loop rather than directly lets FormShow return before the
        // dialog ends.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    try {
        if (!AdoqEdit.isActive())
            AdoqEdit.open();
    } catch (const db::DbError &) {
        ShowInfo(QStringLiteral("无法读取要编辑的记录！"));
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // EditMode 1 adds a row; any other value is treated as an edit of the row that KeyField and
    // KeyValue name.
    if (EditMode == 1) {
        AdoqEdit.append();
        return;
    }
    // A key that is not there is refused: editing some other row instead
    // would overwrite it.
    if (KeyField.isEmpty() || AdoqEdit.fieldIndex(KeyField) < 0
        || !AdoqEdit.locate(KeyField, KeyValue, data::DataSet::CaseInsensitive)) {
        // This point is reached for an empty KeyField, a field the query lacks, or no row matching
        // KeyValue, compared without regard to case.
        ShowInfo(kRecordGone);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    AdoqEdit.edit();
}

bool TFrmBaseDataEdit::SaveData()
{
    // A number box holding what is not a number stops the save: its value
    // is never stored as something else.
    if (const QString refused = Binder.checkInput(); !refused.isEmpty()) {
        ShowInfo(refused);
        return false;
    }
    if (!CheckData())
        return false;
    try {
        // The commit is reached only when BeforePost and post both return without throwing, so the
        // cascades and the row are committed together or not at all.
        db::Transaction transaction(DMData->ADOConnection1());
        BeforePost();
        AdoqEdit.post();
        transaction.commit();
    } catch (const std::exception &error) {
        ShowInfo(WithCause(QStringLiteral("存盘失败！"), error));
        return false;
    }
    // A row saved twice, an edit saved and then saved again, appears once in SavedIds.
    LastSavedId = AdoqEdit.bookmark();
    if (!SavedIds.contains(LastSavedId))
        SavedIds << LastSavedId;
    return true;
}

void TFrmBaseDataEdit::BtSaveAddClick()
{
    if (!SaveData())
        return;
    // After the first save the dialog stays in add mode, so later saves insert new rows instead of
    // editing the one just saved.
    EditMode = 1;
    AdoqEdit.append();
}

void TFrmBaseDataEdit::BtSaveExitClick()
{
    if (SaveData())
        accept();
}

void TFrmBaseDataEdit::BtCancelExitClick()
{
    AdoqEdit.cancel();
    reject();
}

void TFrmBaseDataEdit::FormKeyDown(QKeyEvent *event)
{
    TFrmBaseD::FormKeyDown(event);
    // Enter moves on from an edit or combo box; a focused button presses itself.
    if (!event->isAccepted() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && IsEditOrCombo(focusWidget())) {
        // Only keys the base left unaccepted are handled here; accepting the key stops it from
        // going further.
        focusNextChild();
        event->accept();
    }
}

void TFrmBaseDataEdit::done(int result)
{
    // However the dialog ends, an unsaved row is dropped.
    AdoqEdit.cancel();
    // Closing the query makes startRow open it afresh on the next showing.
    AdoqEdit.close();
    TFrmBaseD::done(result);
}
