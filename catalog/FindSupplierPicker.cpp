/*
 * Lists every supplier by name, with no filtering. The mode toolbar is hidden, adding is gated by
 * the vocabulary right, and the query runs once when the form initialises.
 */
#include "FindSupplierPicker.h"

#include "frame/GridCommands.h"
#include "frame/LayoutStore.h"
#include "frame/Rights.h"
#include "prompt/Prompter.h"
#include "zk/data/ZKDBGrid.h"

#include <QToolBar>

TFrmFindSupplier::TFrmFindSupplier(QWidget *parent)
    : TFrmFindCode(parent)
{
    setObjectName(QStringLiteral("FrmFindSupplier"));
    setWindowTitle(QStringLiteral("选择供应商"));
    // One way of listing only: the mode button has nothing to switch.
    ToolBar1->hide();
    // Suppliers are kept in the catalogue vocabularies.
    setAddRight(right::BookVocabulary);
    ApplyLayout(*DBGrid1, {LayoutColumn{0, QStringLiteral("Code"), QStringLiteral("供应商名称"), 1, 300, true, true}});
}

void TFrmFindSupplier::InitForm()
{
    TFrmFindCode::InitForm();
    // Opened after the base InitForm, so the grid shows the whole table, ordered by name.
    ADOQuery1.setSql(QStringLiteral("SELECT * FROM Booksupplier ORDER BY Code"));
    ADOQuery1.open();
}

PickedItem PickSupplier(QWidget *parent, const QString &preset)
{
    // The preset is ignored because the box does not filter the list.
    Q_UNUSED(preset)
    TFrmFindSupplier picker(parent);
    Prompter::current().runModal(picker);
    return {picker.ResultCode, QString(), QString()};
}
