/*
 * Shows the ReaderType table ordered by code, with the find and print buttons and the three panels
 * hidden. It opens the category dialog in mode 1 to add and mode 2 to edit, and lets a row go only
 * when the category store allows its code.
 */
#include "ReaderTypeDataWindow.h"

#include "ReaderTypeDataEditDialog.h"
#include "frame/Globals.h"
#include "prompt/Prompter.h"

#include <QFrame>
#include <QToolBar>
#include <QToolButton>

TFrmReaderTypeData::TFrmReaderTypeData(QWidget *parent)
    : TMDIBaseData(parent)
    , m_rules(CurrentSession())
{
    setObjectName(QStringLiteral("FrmReaderTypeData"));
    setWindowTitle(QStringLiteral("读者类别"));
    SetToolBarControlVisible(ToolBar1, BtFind, false);
    SetToolBarControlVisible(ToolBar1, BtPrint, false);
    Panel1->hide();
    Panel2->hide();
    Panel3->hide();
}

void TFrmReaderTypeData::InitForm()
{
    TMDIBaseData::InitForm();
    ReportFileName = QStringLiteral("ReadertypeData.rmf");
    HelpTopic = QStringLiteral("tszl.htm");
    ADOqData.setSql(QStringLiteral("SELECT * FROM ReaderType ORDER BY Code"));
    ADOqData.setUpdateTable(QStringLiteral("ReaderType"));
    ADOqData.open();
}

bool TFrmReaderTypeData::CanDelete()
{
    // The category store decides on the current row's Code, and Allowed turns its answer into yes
    // or no.
    return Allowed(m_rules.checkDelete(CurrentRow(ADOqData).text(QStringLiteral("Code"))));
}

void TFrmReaderTypeData::BtAddClick()
{
    OpenRecordDialog<TFrmReaderTypeDataEdit>(1);
}

void TFrmReaderTypeData::BtEditClick()
{
    // With no rows there is nothing to edit, so no dialog opens.
    if (ADOqData.isEmpty())
        return;
    OpenRecordDialog<TFrmReaderTypeDataEdit>(2);
}
