/*
 * Extends the book pre-catalogue list with three actions: MARC import, transfer of the current
 * record to a barcoded copy, and deletion of every shown record. Each action goes through the
 * PreCatalogue in m_records. Afterwards it requeries or refreshes ADOqData and calls
 * RefreshTotals, so the footer count and price sum follow the changed list.
 */
#include "BookPreDataWindow.h"

#include "BookPreDataEditDialog.h"
#include "MarcInDialog.h"
#include "db/DbError.h"
#include "frame/Globals.h"
#include "frame/InputBox.h"
#include "frame/ItemKind.h"
#include "frame/Messages.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

TFrmBookPreData::TFrmBookPreData(QWidget *parent)
    : TCatalogueList(BookKind(), catalog::CatalogueTable::PreCatalogue, parent)
    , m_records(CurrentSession())
{
    setObjectName(QStringLiteral("FrmBookPreData"));
    setWindowTitle(QStringLiteral("图书预编"));
    BtMarc = addFooterButton(QStringLiteral("BtMarc"), QStringLiteral("Marc导入"));
    Btzk = addFooterButton(QStringLiteral("Btzk"), QStringLiteral("转库(&Z)"));
    ChkZk = MakeNamed<QCheckBox>(QStringLiteral("ChkZk"), QStringLiteral("保留副本"), Panel3);
    // Ticked at start, so a transfer keeps the record unless the user clears the box.
    ChkZk->setChecked(true);
    // The static_cast depends on the base constructor's buildFooter having given Panel3 a
    // QHBoxLayout.
    static_cast<QHBoxLayout *>(Panel3->layout())->addWidget(ChkZk);
    BtDelAll = MakeNamed<QToolButton>(QStringLiteral("BtDelAll"), ToolBar1);
    BtDelAll->setText(QStringLiteral("批量删除"));
    BtDelAll->setMinimumWidth(61);
    // Beside 删除, before the find, print, layout and close buttons.
    ToolBar1->insertWidget(ToolBar1->actions().at(4), BtDelAll);
    connect(BtMarc, &QToolButton::clicked, this, &TFrmBookPreData::BtMarcClick);
    connect(Btzk, &QToolButton::clicked, this, &TFrmBookPreData::BtzkClick);
    connect(BtDelAll, &QToolButton::clicked, this, &TFrmBookPreData::BtDelAllClick);
}

void TFrmBookPreData::InitForm()
{
    TCatalogueList::InitForm();
    ReportFileName = QStringLiteral("BookDataPre.rmf");
}

void TFrmBookPreData::runRecordDialog(int mode)
{
    OpenRecordDialog<TFrmBookPreDataEdit>(mode);
}

void TFrmBookPreData::BtMarcClick()
{
    // The import dialog may free itself when it closes.
    QPointer<TFrmMarcIn> dialog = new TFrmMarcIn(this);
    Prompter::current().runModal(*dialog);
    // If the dialog has already freed itself, the QPointer is null and this delete does nothing.
    delete dialog.data();
    // A requery, not a single-row refresh, because an import can add any number of records.
    ADOqData.requery();
    RefreshTotals();
}

void TFrmBookPreData::BtzkClick()
{
    if (ADOqData.isEmpty())
        return;
    // The Id is taken before the input box opens, so the transfer acts on the row that was current
    // at the click.
    const qint64 recordId = CurrentRow(ADOqData).value(QStringLiteral("Id")).toLongLong();
    const std::optional<QString> barcode
        = InputBox(this, QStringLiteral("请输入图书编号(条码号)"), QString(), QString());
    // A cancelled input box gives no value and is passed on as an empty barcode; transfer's result
    // decides what happens then.
    const catalog::TransferResult done = m_records.transfer(recordId, barcode.value_or(QString()), ChkZk->isChecked());
    // A refused transfer leaves the list and its totals untouched.
    if (!Allowed(done.result))
        return;
    // A record not kept leaves the list; a kept one stays for the next copy.
    ADOqData.refreshRecord(recordId);
    RefreshTotals();
}

void TFrmBookPreData::BtDelAllClick()
{
    // Ok is the default button, so Enter confirms the deletion.
    const auto answer = Prompter::current().message({QStringLiteral("询问"), QStringLiteral("是否删除显示的全部记录？"),
        QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok});
    if (answer != QMessageBox::Ok)
        return;
    try {
        // The rows are deleted through the list's shown condition in one call, not by walking the
        // rows already read.
        m_records.deleteShown(ShownCondition());
    } catch (const db::DbError &) {
        ShowInfo(QStringLiteral("删除出错！"));
    }
    // The requery also runs after a failed delete, so the list shows whatever rows remain.
    ADOqData.requery();
    RefreshTotals();
}
