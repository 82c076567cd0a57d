/*
 * Base picker that lists the rows of ADOQuery1 in a read-only grid, below a search edit and a mode
 * button whose menu the derived picker fills. Keys move between the two: Down or Enter in the edit
 * goes to the grid, Enter or a double click in the grid confirms, and Esc in the edit cancels.
 * Confirming copies the current row's code into ResultCode, and its name into ResultName when more
 * than one column shows. Cancelling clears both results and closes the query. InitForm resets
 * SearchMode and enables 增加 by the operator's rights.
 */
#include "CodePickerBase.h"

#include "DataModule.h"
#include "Globals.h"
#include "Rights.h"
#include "zk/data/ZKDBGrid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kFixedColor(157, 231, 255);

} // namespace

TFrmFindCode::TFrmFindCode(QWidget *parent)
    : TFrmBaseD(parent)
    , ADOQuery1(DMData->ADOConnection1())
{
    resize(520, 420);
    Panel2 = MakeNamed<QFrame>(QStringLiteral("Panel2"), this);
    Edit1 = MakeNamed<QLineEdit>(QStringLiteral("Edit1"), Panel2);
    ToolBar1 = MakeNamed<QToolBar>(QStringLiteral("ToolBar1"), Panel2);
    PopupMenu1 = new QMenu(this);
    TbCaption = MakeNamed<QToolButton>(QStringLiteral("TbCaption"), ToolBar1);
    TbCaption->setText(QStringLiteral("按编码查找"));
    TbCaption->setMenu(PopupMenu1);
    TbCaption->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->addWidget(TbCaption);
    auto *search = new QHBoxLayout(Panel2);
    search->addWidget(Edit1, 1);
    search->addWidget(ToolBar1);

    DBGrid1 = MakeNamed<TZKDBGrid>(QStringLiteral("DBGrid1"), this);
    DBGrid1->setReadOnly(true);
    DBGrid1->setOptions(TZKDBGridOption::dgTitles | TZKDBGridOption::dgColumnResize | TZKDBGridOption::dgColLines
        | TZKDBGridOption::dgRowLines | TZKDBGridOption::dgRowSelect);
    DBGrid1->setFixedColor(kFixedColor);
    DBGrid1->setDataSource(&ADOQuery1);

    BtConfirm = MakeButton(this, QStringLiteral("BtConfirm"), QStringLiteral("确定(&C)"));
    BtCancel = MakeButton(this, QStringLiteral("BtCancel"), QStringLiteral("退出(&E)"));
    BtAdd = MakeButton(this, QStringLiteral("BtAdd"), QStringLiteral("增加(&A)"));
    // 增加 stands apart on the left.
    auto *buttons = ButtonRow({BtConfirm, BtCancel});
    buttons->insertWidget(0, BtAdd);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel2);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    Edit1->installEventFilter(this);
    // Esc in the grid closes the picker like Esc in the search box.
    RouteKeysToForm(DBGrid1);
    connect(DBGrid1, &TZKDBGrid::DblClick, this, &TFrmFindCode::BtConfirmClick);
    connect(BtConfirm, &QPushButton::clicked, this, &TFrmFindCode::BtConfirmClick);
    connect(BtCancel, &QPushButton::clicked, this, &TFrmFindCode::BtCancelClick);
}

void TFrmFindCode::InitForm()
{
    TFrmBaseD::InitForm();
    ColourBackground(this, kDialogColour);
    ColourBackground(Panel2, kDialogColour);
    ColourBackground(ToolBar1, kDialogColour);
    // SearchMode goes back to 0 on every InitForm, whatever mode was chosen before.
    SearchMode = 0;
    // By the rights of the operator it shows to.
    BtAdd->setEnabled(
        m_addRight < 0 || LoadOperatorRights(CurrentSession().connection(), OperatorCode()).allows(m_addRight));
}

bool TFrmFindCode::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == Edit1) {
            if (key == Qt::Key_Escape) {
                BtCancelClick();
                return true;
            }
            if (key == Qt::Key_Down || enter) {
                DBGrid1->setFocus();
                return true;
            }
        } else if (watched == DBGrid1 && enter) {
            BtConfirmClick();
            return true;
        }
    }
    return TFrmBaseD::eventFilter(watched, event);
}

void TFrmFindCode::BtConfirmClick()
{
    // An inactive or empty query leaves ResultCode and ResultName as they were, and the dialog
    // stays open.
    if (!ADOQuery1.isActive() || ADOQuery1.isEmpty())
        return;
    const int code = ADOQuery1.fieldIndex(QStringLiteral("code"));
    // A query with no "code" field gives an empty ResultCode, which the opener reads as nothing
    // picked, even though the dialog is accepted.
    ResultCode = code >= 0 ? ADOQuery1.value(code).toString() : QString();
    // With no grid columns defined, the query's field count stands in for the visible count. For
    // example, a grid showing only the code column gives shown 1, so ResultName stays empty.
    int shown = DBGrid1->Columns().VisibleCount();
    if (shown == 0)
        shown = int(ADOQuery1.fields().size());
    const int name = ADOQuery1.fieldIndex(QStringLiteral("Name"));
    ResultName = shown > 1 && name >= 0 ? ADOQuery1.value(name).toString() : QString();
    accept();
}

void TFrmFindCode::BtCancelClick()
{
    // Both results are cleared before reject(), so the opener never reads a stale pick after a
    // cancel.
    ResultCode.clear();
    ResultName.clear();
    reject();
    ADOQuery1.close();
}
