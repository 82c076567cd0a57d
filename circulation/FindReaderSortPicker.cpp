/*
 * A reader category picker. It lists every ReaderType code in a single column, hides Panel2 and
 * ties its add button to the ReaderCategories right. After the add dialog closes, the list is
 * requeried so a new category shows at once.
 */
#include "FindReaderSortPicker.h"

#include "ReaderTypeDataEditDialog.h"
#include "frame/Rights.h"
#include "prompt/Prompter.h"
#include "zk/data/ZKColumns.h"
#include "zk/data/ZKDBGrid.h"

#include <QPushButton>

TFrmFindReaderSort::TFrmFindReaderSort(QWidget *parent)
    : TFrmFindCode(parent)
{
    setObjectName(QStringLiteral("FrmFindReaderSort"));
    setWindowTitle(QStringLiteral("选择读者类别"));
    Panel2->hide();
    TZKColumn *column = DBGrid1->Columns().Add();
    column->FieldName = QStringLiteral("Code");
    column->Title.Caption = QStringLiteral("类别");
    column->Width = 160;
    setAddRight(right::ReaderCategories);
    connect(BtAdd, &QPushButton::clicked, this, &TFrmFindReaderSort::BtAddClick);
}

void TFrmFindReaderSort::InitForm()
{
    TFrmFindCode::InitForm();
    ADOQuery1.setSql(QStringLiteral("SELECT Id, Code FROM ReaderType ORDER BY Code"));
    ADOQuery1.open();
    DBGrid1->LayoutChanged();
    DBGrid1->setFocus();
}

void TFrmFindReaderSort::BtAddClick()
{
    TFrmReaderTypeDataEdit dialog(this);
    dialog.EditMode = 1;
    Prompter::current().runModal(dialog);
    // Requeried however the dialog was closed.
    ADOQuery1.requery();
}
