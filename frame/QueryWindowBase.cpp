/*
 * The base query window. It holds a caption panel, a toolbar with find, print, layout, close and
 * help buttons, a read-only grid over the paged data set ADOQueryBill, a footer of sums and a
 * record-count line. The data set's signals keep the count current, and a reset also repaints the
 * footer. InitForm looks up the form's layout code and loads its saved columns, and the layout
 * menu's save and edit commands then use that code. Closing closes the query, and WA_DeleteOnClose
 * then deletes the window.
 */
#include "QueryWindowBase.h"

#include "DataModule.h"
#include "GridCommands.h"
#include "GridExport.h"
#include "GridFooter.h"
#include "GridPrinting.h"
#include "HelpPages.h"
#include "LayoutStore.h"
#include "SharedRoutines.h"
#include "zk/data/ZKDBGrid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by the toolbar's background and the grid's fixed colour.
const QColor kToolBarColor(157, 231, 255);

} // namespace

TMDIBaseQuery::TMDIBaseQuery(QWidget *parent)
    : TFrmBaseD(parent)
    , ADOQueryBill(DMData->ADOConnection1())
{
    // With delete on close the window must be created on the heap and never held by value.
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);
    resize(800, 520);

    Panel1 = MakeNamed<QFrame>(QStringLiteral("Panel1"), this);
    LbCaption = MakeNamed<QLabel>(QStringLiteral("LbCaption"), QStringLiteral("日期:"), Panel1);
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(LbCaption);
    top->addStretch();

    ToolBar1 = MakeNamed<QToolBar>(QStringLiteral("ToolBar1"), this);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BtFind = AddToolButton(ToolBar1, QStringLiteral("BtFind"), QStringLiteral(" 查询(&F) "),
        QStringLiteral("按条件进行查询,,快捷键[Alt+F]"));
    BtPrint = AddToolButton(ToolBar1, QStringLiteral("BtPrint"), QStringLiteral(" 打印(&P) "),
        QStringLiteral("打印表格数据,快捷键[Alt+P]"));
    BtInterface = AddToolButton(ToolBar1, QStringLiteral("BtInterface"), QStringLiteral(" 界面(&I) "),
        QStringLiteral("界面显示控制及保存,,快捷键[Alt+I]"));
    BtExit = AddToolButton(
        ToolBar1, QStringLiteral("BtExit"), QStringLiteral(" 关闭(&E) "), QStringLiteral("关闭本窗口,快捷键[Alt+E]"));
    BtHelp = AddToolButton(
        ToolBar1, QStringLiteral("BtHelp"), QStringLiteral(" 帮助(&H) "), QStringLiteral("显示当前帮助,快捷键[Alt+H]"));
    SetToolBarControlVisible(ToolBar1, BtHelp, false);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(QStringLiteral("打印报表"), this, [this] { PrintReport(false); })
        ->setObjectName(QStringLiteral("N1"));
    PopupMenu2->addAction(QStringLiteral("打印预览"), this, [this] { PrintReport(true); })
        ->setObjectName(QStringLiteral("N4"));
    PopupMenu2
        ->addAction(QStringLiteral("导出Excel"), this,
            [this] { ExportGridToSpreadsheet(*this, *DBGridEh1, zk::SpreadsheetEntry::QueryWindow); })
        ->setObjectName(QStringLiteral("N7"));
    // InstantPopup makes a click open the menu at once, so the button has no action of its own.
    BtPrint->setMenu(PopupMenu2);
    BtPrint->setPopupMode(QToolButton::InstantPopup);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("界面保存"), this, &TMDIBaseQuery::N2Click)
        ->setObjectName(QStringLiteral("N2"));
    PopupMenu1->addAction(QStringLiteral("界面控制"), this, &TMDIBaseQuery::N3Click)
        ->setObjectName(QStringLiteral("N3"));
    BtInterface->setMenu(PopupMenu1);
    BtInterface->setPopupMode(QToolButton::InstantPopup);

    // Must come before the layout below, which adds DBGridEh1, DBSumList1 and Panel2; they stay
    // null until this call creates them.
    BuildGridAndCount();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(ToolBar1);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(DBSumList1);
    layout->addWidget(Panel2);

    connect(BtFind, &QToolButton::clicked, this, [this] { BtFindClick(); });
    connect(BtExit, &QToolButton::clicked, this, &QWidget::close);
    // HelpTopic is read at click time, so a derived window may set it after this constructor has
    // run.
    connect(BtHelp, &QToolButton::clicked, this, [this] { OpenHelpTopic(HelpTopic); });
    connect(DBGridEh1, &TZKDBGrid::TitleClick, this, &TMDIBaseQuery::DBGridEh1TitleClick);
    // Each signal that can change the number of rows refreshes LbQty; only a reset also updates
    // the footer.
    connect(&ADOQueryBill, &data::DataSet::reset, this, &TMDIBaseQuery::ADOQueryBillAfterOpen);
    connect(&ADOQueryBill, &data::DataSet::rowInserted, this, &TMDIBaseQuery::ShowCount);
    connect(&ADOQueryBill, &data::DataSet::rowRemoved, this, &TMDIBaseQuery::ShowCount);
    connect(&ADOQueryBill, &data::DataSet::readFinished, this, &TMDIBaseQuery::ShowCount);
    connect(&ADOQueryBill, &data::DataSet::totalsRead, this, &TMDIBaseQuery::ShowCount);
    connect(&ADOQueryBill, &data::DataSet::readStalled, this, &TMDIBaseQuery::ShowCount);
}

TMDIBaseQuery::~TMDIBaseQuery() = default;

void TMDIBaseQuery::PrintReport(bool preview)
{
    PrintGrid(*DBGridEh1, QueryReportSettings(*DBGridEh1, *DBSumList1, PrintDateLine), preview);
}

void TMDIBaseQuery::BuildGridAndCount()
{
    DBGridEh1 = MakeNamed<TZKDBGrid>(QStringLiteral("DBGridEh1"), this);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setOptions(TZKDBGridOption::dgTitles | TZKDBGridOption::dgIndicator | TZKDBGridOption::dgColumnResize
        | TZKDBGridOption::dgColLines | TZKDBGridOption::dgRowLines | TZKDBGridOption::dgRowSelect);
    DBGridEh1->setFixedColor(kToolBarColor);
    DBGridEh1->setDataSource(&ADOQueryBill);
    // Built over the grid, so it sums the columns the grid shows.
    DBSumList1 = new GridFooter(DBGridEh1, this);

    Panel2 = MakeNamed<QFrame>(QStringLiteral("Panel2"), this);
    LbQty = MakeNamed<QLabel>(QStringLiteral("LbQty"), QStringLiteral("0"), Panel2);
    auto *bottom = new QHBoxLayout(Panel2);
    bottom->addWidget(new QLabel(QStringLiteral("共"), Panel2));
    bottom->addWidget(LbQty);
    bottom->addWidget(new QLabel(QStringLiteral("条记录"), Panel2));
    bottom->addStretch();
}

void TMDIBaseQuery::InitForm()
{
    TFrmBaseD::InitForm();
    // Sends the grid's keys to the form, so F1 pressed in the grid reaches FormKeyDown.
    RouteKeysToForm(DBGridEh1);
    RouteEditKeysToForm();
    ColourBackground(Panel1, kDialogColour);
    ColourBackground(Panel2, kDialogColour);
    ColourBackground(ToolBar1, kToolBarColor);
    const auto code = GridLayoutStore(DMData->ADOConnection1()).layoutCodeOf(objectName());
    // With no layout row LayoutCode stays empty and the grid keeps the columns it was built with.
    if (!code)
        return;
    LayoutCode = *code;
    LoadLayoutColumns(*DBGridEh1, LayoutCode);
}

void TMDIBaseQuery::ADOQueryBillAfterOpen()
{
    ShowCount();
    DBSumList1->update();
}

void TMDIBaseQuery::ShowCount()
{
    LbQty->setText(RowCountText(ADOQueryBill));
}

void TMDIBaseQuery::FormKeyDown(QKeyEvent *event)
{
    TFrmBaseD::FormKeyDown(event);
    PressHelpOnF1(event, BtHelp);
}

void TMDIBaseQuery::closeEvent(QCloseEvent *event)
{
    // The query is closed before the base close handling, which lets delete on close remove the
    // window.
    ADOQueryBill.close();
    TFrmBaseD::closeEvent(event);
}

void TMDIBaseQuery::BtFindClick()
{
    // The base only empties the condition; derived windows fill it again and reopen the query.
    QueryCondition = {};
}

void TMDIBaseQuery::DBGridEh1TitleClick(TZKColumn *column)
{
    // Columns whose field is not in the data set, and a null column, are ignored; sorting is
    // always ascending, so a second click does not reverse the order.
    if (column && ADOQueryBill.fieldIndex(column->FieldName) >= 0)
        ADOQueryBill.sort(column->FieldName, Qt::AscendingOrder);
}

void TMDIBaseQuery::N2Click()
{
    SaveShownLayout(LayoutCode, *DBGridEh1);
}

void TMDIBaseQuery::N3Click()
{
    EditLayoutColumns(*DBGridEh1, LayoutCode);
}
