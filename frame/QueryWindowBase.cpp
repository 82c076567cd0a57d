#include "QueryWindowBase.h"

#include "DataModule.h"
#include "GridFooter.h"
#include "GridLayout.h"
#include "HelpPages.h"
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

const QColor kToolBarColor(157, 231, 255);

} // namespace

TMDIBaseQuery::TMDIBaseQuery(QWidget *parent)
    : TFrmBaseD(parent)
    , ADOQueryBill(DMData->ADOConnection1())
{
    setSizeGripEnabled(true);
    resize(800, 520);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    LbCaption = new QLabel(QStringLiteral("日期:"), Panel1);
    LbCaption->setObjectName(QStringLiteral("LbCaption"));
    auto *top = new QHBoxLayout(Panel1);
    top->addWidget(LbCaption);
    top->addStretch();

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto button = [this](const QString &name, const QString &caption, const QString &hint) {
        auto *b = new QToolButton(ToolBar1);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        ToolBar1->addWidget(b);
        return b;
    };
    BtFind = button(QStringLiteral("BtFind"), QStringLiteral(" 查询(&F) "), QStringLiteral("按条件进行查询,,快捷键[Alt+F]"));
    BtPrint = button(QStringLiteral("BtPrint"), QStringLiteral(" 打印(&P) "), QStringLiteral("打印表格数据,快捷键[Alt+P]"));
    BtInterface = button(QStringLiteral("BtInterface"), QStringLiteral(" 界面(&I) "), QStringLiteral("界面显示控制及保存,,快捷键[Alt+I]"));
    BtExit = button(QStringLiteral("BtExit"), QStringLiteral(" 关闭(&E) "), QStringLiteral("关闭本窗口,快捷键[Alt+E]"));
    BtHelp = button(QStringLiteral("BtHelp"), QStringLiteral(" 帮助(&H) "), QStringLiteral("显示当前帮助,快捷键[Alt+H]"));
    SetToolBarControlVisible(ToolBar1, BtHelp, false);

    PopupMenu2 = new QMenu(this);
    AddNotProvidedItem(PopupMenu2, QStringLiteral("N1"), QStringLiteral("打印报表"));
    AddNotProvidedItem(PopupMenu2, QStringLiteral("N4"), QStringLiteral("打印预览"));
    AddNotProvidedItem(PopupMenu2, QStringLiteral("N7"), QStringLiteral("导出Excel"));
    BtPrint->setMenu(PopupMenu2);
    BtPrint->setPopupMode(QToolButton::InstantPopup);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("界面保存"), this, &TMDIBaseQuery::N2Click)->setObjectName(QStringLiteral("N2"));
    PopupMenu1->addAction(QStringLiteral("界面控制"), this, &TMDIBaseQuery::N3Click)->setObjectName(QStringLiteral("N3"));
    BtInterface->setMenu(PopupMenu1);
    BtInterface->setPopupMode(QToolButton::InstantPopup);

    DBGridEh1 = new TZKDBGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setOptions(TZKDBGridOption::dgTitles | TZKDBGridOption::dgIndicator | TZKDBGridOption::dgColumnResize
                          | TZKDBGridOption::dgColLines | TZKDBGridOption::dgRowLines | TZKDBGridOption::dgRowSelect);
    DBGridEh1->setFixedColor(kToolBarColor);
    DBGridEh1->setDataSource(&ADOQueryBill);
    DBSumList1 = new GridFooter(DBGridEh1, this);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    LbQty = new QLabel(QStringLiteral("0"), Panel2);
    LbQty->setObjectName(QStringLiteral("LbQty"));
    auto *bottom = new QHBoxLayout(Panel2);
    bottom->addWidget(new QLabel(QStringLiteral("共"), Panel2));
    bottom->addWidget(LbQty);
    bottom->addWidget(new QLabel(QStringLiteral("条记录"), Panel2));
    bottom->addStretch();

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
    connect(BtHelp, &QToolButton::clicked, this, [this] { OpenHelpTopic(HelpTopic); });
    connect(DBGridEh1, &TZKDBGrid::TitleClick, this, &TMDIBaseQuery::DBGridEh1TitleClick);
    connect(&ADOQueryBill, &data::DataSet::reset, this, &TMDIBaseQuery::ADOQueryBillAfterOpen);
    connect(&ADOQueryBill, &data::DataSet::rowInserted, this, [this] { LbQty->setText(QString::number(ADOQueryBill.recordCount())); });
    connect(&ADOQueryBill, &data::DataSet::rowRemoved, this, [this] { LbQty->setText(QString::number(ADOQueryBill.recordCount())); });
}

TMDIBaseQuery::~TMDIBaseQuery() = default;

void TMDIBaseQuery::InitForm()
{
    TFrmBaseD::InitForm();
    ColourBackground(Panel1, kDialogColour);
    ColourBackground(Panel2, kDialogColour);
    ColourBackground(ToolBar1, kToolBarColor);
    const auto code = GridLayoutStore(DMData->ADOConnection1()).layoutCodeOf(objectName());
    if (!code)
        return;
    LayoutCode = *code;
    LoadLayoutColumns(*DBGridEh1, LayoutCode);
}

void TMDIBaseQuery::ADOQueryBillAfterOpen()
{
    LbQty->setText(QString::number(ADOQueryBill.recordCount()));
    if (ADOQueryBill.isActive() && DBGridEh1->Columns().Count() == 0)
        DBGridEh1->RebuildColumnsFromFields();
    DBSumList1->update();
}

void TMDIBaseQuery::FormKeyDown(QKeyEvent *event)
{
    TFrmBaseD::FormKeyDown(event);
    PressHelpOnF1(event, BtHelp);
}

void TMDIBaseQuery::BtFindClick()
{
    QueryCondition = {};
}

void TMDIBaseQuery::DBGridEh1TitleClick(TZKColumn *column)
{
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
