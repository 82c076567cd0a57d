/*
 * Builds the frame shared by the list windows and runs the commands common to all of them. The
 * frame has three coloured panels, a read-only grid over the paged data set ADOqData, and a tool
 * bar with two menus. InitForm loads the layout and its columns, and closes the window when the
 * form has none. A title click sorts the data set and marks the column with an arrow. Delete asks
 * first, then runs the derived window's recheck and the deletion in one transaction, and
 * requeries. The print and layout menus hand the grid to the printing, export and layout helpers.
 */
#include "ListWindowBase.h"

#include "DataModule.h"
#include "GridCommands.h"
#include "GridExport.h"
#include "GridPrinting.h"
#include "HelpPages.h"
#include "LayoutStore.h"
#include "Messages.h"
#include "RowChanged.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "prompt/Prompter.h"
#include "zk/data/ZKDBGrid.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kPanelColor(208, 243, 255);
const QColor kToolBarColor(255, 227, 170);
// One of these two characters is appended to a column title to mark its sort direction; title
// clicks test for it and chop it off.
const QString kAscending = QStringLiteral("▲");
const QString kDescending = QStringLiteral("▼");

QFrame *panel(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    ColourBackground(frame, kPanelColor);
    return frame;
}

} // namespace

TMDIBaseData::TMDIBaseData(QWidget *parent)
    : TFrmBaseD(parent)
    , ADOqData(DMData->ADOConnection1())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);
    resize(760, 480);

    Panel1 = panel(this, QStringLiteral("Panel1"));
    Panel2 = panel(this, QStringLiteral("Panel2"));
    Panel3 = panel(this, QStringLiteral("Panel3"));

    BuildGrid();

    ToolBar1 = MakeNamed<QToolBar>(QStringLiteral("ToolBar1"), this);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ColourBackground(ToolBar1, kToolBarColor);
    BtHelp = AddToolButton(ToolBar1, QStringLiteral("BtHelp"), QStringLiteral(" 帮助(F1)"), QString());
    // The help button stays hidden; F1 is handled in FormKeyDown, which hands this button to
    // PressHelpOnF1.
    SetToolBarControlVisible(ToolBar1, BtHelp, false);
    BtAdd = AddToolButton(
        ToolBar1, QStringLiteral("BtAdd"), QStringLiteral(" 新增(&A)"), QStringLiteral("新增记录,快捷键[Alt+A]"));
    BtEdit = AddToolButton(
        ToolBar1, QStringLiteral("BtEdit"), QStringLiteral(" 修改(&M)"), QStringLiteral("修改当前记录,快捷键[Alt+M]"));
    BtDelete = AddToolButton(ToolBar1, QStringLiteral("BtDelete"), QStringLiteral(" 删除(&D)"),
        QStringLiteral("删除当前记录,快捷键[Alt+D]"));
    BtFind = AddToolButton(ToolBar1, QStringLiteral("BtFind"), QStringLiteral(" 查找(&F)"),
        QStringLiteral("查找符合条件的记录,快捷键[Alt+F]"));
    BtPrint = AddToolButton(
        ToolBar1, QStringLiteral("BtPrint"), QStringLiteral("打印(&P)"), QStringLiteral("打印当前资料,快捷键[Alt+P]"));
    BtInterface = AddToolButton(ToolBar1, QStringLiteral("BtInterface"), QStringLiteral("界面(&I)"),
        QStringLiteral("调整表格大小及显示控制,快捷键[Alt+I]"));
    BtExit = AddToolButton(ToolBar1, QStringLiteral("BtExit"), QStringLiteral("关闭(E)"),
        QStringLiteral("退出本窗口,快捷键[Alt+E]"), QKeySequence(Qt::ALT | Qt::Key_E));
    for (QToolButton *button : {BtHelp, BtAdd, BtEdit, BtDelete, BtFind, BtPrint, BtInterface, BtExit})
        button->setMinimumWidth(61);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(QStringLiteral("报表预览"), this, &TMDIBaseData::N4Click)->setObjectName(QStringLiteral("N4"));
    PopupMenu2->addAction(QStringLiteral("报表打印"), this, &TMDIBaseData::N3Click)->setObjectName(QStringLiteral("N3"));
    PopupMenu2->addAction(QStringLiteral("报表设计"), this, &TMDIBaseData::N5Click)->setObjectName(QStringLiteral("N5"));
    PopupMenu2
        ->addAction(QStringLiteral("导出Excel"), this,
            [this] { ExportGridToSpreadsheet(*this, *DBGrid1, zk::SpreadsheetEntry::ListWindow); })
        ->setObjectName(QStringLiteral("NExcel"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("保存界面"), this, &TMDIBaseData::N1Click)
        ->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addAction(QStringLiteral("显示控制"), this, &TMDIBaseData::N2Click)
        ->setObjectName(QStringLiteral("N2"));

    connect(BtHelp, &QToolButton::clicked, this, &TMDIBaseData::BtHelpClick);
    connect(BtAdd, &QToolButton::clicked, this, [this] { BtAddClick(); });
    connect(BtEdit, &QToolButton::clicked, this, [this] { BtEditClick(); });
    connect(BtDelete, &QToolButton::clicked, this, [this] { BtDeleteClick(); });
    connect(BtFind, &QToolButton::clicked, this, [this] { BtFindClick(); });
    // Print and Interface do not act at once: each pops up its menu at the cursor.
    connect(BtPrint, &QToolButton::clicked, this, [this] { PopupMenu2->popup(QCursor::pos()); });
    connect(BtInterface, &QToolButton::clicked, this, [this] { PopupMenu1->popup(QCursor::pos()); });
    connect(BtExit, &QToolButton::clicked, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    // Stretch factor 1 gives the grid all the height the panels and the tool bar leave.
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Panel3);
    layout->addWidget(ToolBar1);
}

TMDIBaseData::~TMDIBaseData() = default;

void TMDIBaseData::N4Click()
{
    PrintGrid(*DBGrid1, ListReportSettings(*this, *DBGrid1), true);
}

void TMDIBaseData::N3Click()
{
    PrintGrid(*DBGrid1, ListReportSettings(*this, *DBGrid1), false);
}

void TMDIBaseData::N5Click()
{
    DesignGridReport(*this, *DBGrid1);
}

void TMDIBaseData::BuildGrid()
{
    DBGrid1 = MakeNamed<TZKDBGrid>(QStringLiteral("DBGrid1"), this);
    DBGrid1->setReadOnly(true);
    DBGrid1->setLineColor(QColor(0, 0, 128));
    DBGrid1->setFixedColor(kToolBarColor);
    DBGrid1->setDefaultRowHeight(20);
    DBGrid1->setOptions(TZKDBGridOption::dgEditing | TZKDBGridOption::dgTitles | TZKDBGridOption::dgColumnResize
        | TZKDBGridOption::dgColLines | TZKDBGridOption::dgRowLines | TZKDBGridOption::dgTabs
        | TZKDBGridOption::dgConfirmDelete | TZKDBGridOption::dgCancelOnExit);
    // The list scrolls across with a bar, down with the keys and the wheel.
    DBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DBGrid1->setDataSource(&ADOqData);
    // A double click presses Edit, so it runs whatever BtEditClick the derived window supplies.
    connect(DBGrid1, &TZKDBGrid::DblClick, this, [this] { BtEdit->click(); });
    connect(DBGrid1, &TZKDBGrid::TitleClick, this, &TMDIBaseData::DBGrid1TitleClick);
}

bool TMDIBaseData::LoadLayout()
{
    const GridLayoutStore layouts(DMData->ADOConnection1());
    const auto code = layouts.layoutCodeOf(objectName());
    if (!code)
        return false;
    LayoutCode = *code;
    // An empty KeyColumn means the layout marks no key row; delete and Relocate then locate
    // nothing.
    KeyColumn = layouts.keyColumn(LayoutCode);
    return true;
}

void TMDIBaseData::InitForm()
{
    TFrmBaseD::InitForm();
    // Esc in the grid closes the window; F1 in a search box opens the help.
    RouteKeysToForm(DBGrid1);
    RouteEditKeysToForm();
    // Create already calls LoadLayout, so a window made that way has LayoutCode set and skips a
    // second read.
    if (LayoutCode.isEmpty() && !LoadLayout()) {
        // Opened without its layout: the window does not stay.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    LoadLayoutColumns(*DBGrid1, LayoutCode);
}

void TMDIBaseData::FormKeyDown(QKeyEvent *event)
{
    TFrmBaseD::FormKeyDown(event);
    PressHelpOnF1(event, BtHelp);
}

void TMDIBaseData::closeEvent(QCloseEvent *event)
{
    // The list query is closed before the base class handles the close.
    ADOqData.close();
    TFrmBaseD::closeEvent(event);
}

void TMDIBaseData::BtHelpClick()
{
    OpenHelpTopic(HelpTopic);
}

void TMDIBaseData::BtAddClick()
{
    // The base add and edit only requery; a derived window opens its dialog before calling these.
    ADOqData.requery();
}

void TMDIBaseData::BtEditClick()
{
    ADOqData.requery();
}

void TMDIBaseData::BtDeleteClick()
{
    // CanDelete shows its own refusal, so a false answer returns here silently.
    if (!CanDelete())
        return;
    const auto answer = Prompter::current().message({QStringLiteral("询问"), QStringLiteral("是否删除此记录？"),
        QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok});
    if (answer != QMessageBox::Ok)
        return;
    RuleResult rechecked = RuleResult::Ok();
    try {
        db::Transaction transaction(DMData->ADOConnection1());
        // An empty list deletes nothing but still commits, because rechecked stays Ok.
        if (!ADOqData.isEmpty()) {
            rechecked = BeforeDelete();
            if (rechecked)
                ADOqData.deleteRecord();
        }
        // A refusal leaves the transaction to roll back whatever ran before it.
        if (rechecked)
            transaction.commit();
    } catch (const db::DbError &error) {
        // The rows shown may no longer match the table: read them again.
        ADOqData.requery();
        ShowInfo(WithCause(QStringLiteral("删除出错！"), error));
        return;
    }
    // Allowed shows the refusal's text once the row has been reread.
    if (!rechecked) {
        // The row changed while the question was up: show it as it is now.
        ADOqData.refreshRecord(ADOqData.bookmark());
        Allowed(rechecked);
        return;
    }
    // The key is read from the row current after the delete. It is empty when the layout names no
    // key or the data set has no such field.
    const int key = KeyColumn.isEmpty() ? -1 : ADOqData.fieldIndex(KeyColumn);
    RelocateCode = key >= 0 ? ADOqData.value(key).toString() : QString();
    RequeryAfterDelete();
}

// A negative recNo means there is no current row, for example once the list is empty, so a plain
// requery is run instead.
void TMDIBaseData::RequeryAfterDelete()
{
    // That row may lie far below the first rows: it becomes current when
    // its key arrives rather than holding the window until every key is read.
    if (ADOqData.recNo() >= 0)
        ADOqData.requeryAt(ADOqData.bookmark());
    else
        ADOqData.requery();
}

void TMDIBaseData::ShowSavedRecords(const QList<qint64> &ids)
{
    // Only the saved rows are reread, not the whole list.
    for (qint64 id : ids)
        ADOqData.refreshRecord(id);
    // With no ids nothing moves, so a dialog that saved nothing leaves the current row as it was.
    if (!ids.isEmpty())
        ADOqData.gotoBookmark(ids.last());
}

void TMDIBaseData::Relocate(const QString &keyValue)
{
    ADOqData.requery();
    // Without a key column, with an empty value, or when the data set lacks the column, the list
    // is only requeried and no row is sought.
    if (!KeyColumn.isEmpty() && !keyValue.isEmpty() && ADOqData.fieldIndex(KeyColumn) >= 0)
        ADOqData.locate(KeyColumn, keyValue, data::DataSet::CaseInsensitive);
}

void TMDIBaseData::DBGrid1TitleClick(TZKColumn *column)
{
    // Clicks on a column with no field in the data set do nothing.
    if (!column || ADOqData.fieldIndex(column->FieldName) < 0)
        return;
    TZKDBGridColumns &columns = DBGrid1->Columns();
    // When the sort moves to another column, the previous sort column loses its arrow, so at most
    // one title carries one.
    if (column->FieldName.compare(SortColumn, Qt::CaseInsensitive) != 0) {
        for (int i = 0; i < columns.Count(); ++i) {
            TZKColumn *other = columns.Items(i);
            if (other->FieldName.compare(SortColumn, Qt::CaseInsensitive) == 0
                && (other->Title.Caption.endsWith(kAscending) || other->Title.Caption.endsWith(kDescending)))
                other->Title.Caption.chop(1);
        }
        SortColumn = column->FieldName;
    }
    QString title = column->Title.Caption.trimmed();
    // Any title not ending in ▲ sorts ascending, whether it is a fresh column or shows ▼. Clicks
    // on "Name" give "Name▲", then "Name▼", then "Name▲" again.
    if (!title.endsWith(kAscending)) {
        ADOqData.sort(column->FieldName, Qt::AscendingOrder);
        if (title.endsWith(kDescending))
            title.chop(1);
        column->Title.Caption = title + kAscending;
    } else {
        ADOqData.sort(column->FieldName, Qt::DescendingOrder);
        title.chop(1);
        column->Title.Caption = title + kDescending;
    }
    // The titles were changed in place; LayoutChanged makes the grid show them.
    DBGrid1->LayoutChanged();
}

void TMDIBaseData::N1Click()
{
    // Stores the shown columns' order and widths as the grid has them now.
    SaveShownLayout(LayoutCode, *DBGrid1);
}

void TMDIBaseData::N2Click()
{
    // Opens the column editor for this window's layout.
    EditLayoutColumns(*DBGrid1, LayoutCode);
}
