#include "ReaderFirstDataWindow.h"

#include "frame/DataModule.h"
#include "frame/GridCommands.h"
#include "prompt/Prompter.h"
#include "zk/data/ZKColumns.h"
#include "zk/data/ZKDBGrid.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kPanelColour(208, 243, 255);
const QColor kFixedColour(255, 227, 170);

bool Editing(const data::DataSet &set)
{
    return set.state() == data::DataSet::State::Edit || set.state() == data::DataSet::State::Insert;
}

} // namespace

TFrmReaderFirstData::TFrmReaderFirstData(QWidget *parent)
    : TFrmBaseD(parent)
    , AdoqData(DMData->ADOConnection1())
{
    setObjectName(QStringLiteral("FrmReaderFirstData"));
    setWindowTitle(QStringLiteral("读者词库"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(480, 420);

    auto *bar = MakeNamed<QToolBar>(QStringLiteral("ToolBar1"), this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SBtDepartment = AddToolButton(bar, QStringLiteral("SBtDepartment"), QStringLiteral("部  门"), QString());
    SBtAddr = AddToolButton(bar, QStringLiteral("SBtAddr"), QStringLiteral("地  址"), QString());
    SBtRemark = AddToolButton(bar, QStringLiteral("SBtRemark"), QStringLiteral("备  注"), QString());
    SBtExit = AddToolButton(bar, QStringLiteral("SBtExit"), QStringLiteral("退  出"), QString());
    Panel3 = MakeNamed<QLabel>(QStringLiteral("Panel3"), this);
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setAutoFillBackground(true);

    DBGrid1 = MakeNamed<TZKDBGrid>(QStringLiteral("DBGrid1"), this);
    DBGrid1->setOptions(TZKDBGridOption::dgEditing | TZKDBGridOption::dgTitles | TZKDBGridOption::dgColumnResize
        | TZKDBGridOption::dgColLines | TZKDBGridOption::dgRowLines | TZKDBGridOption::dgIndicator);
    DBGrid1->setFixedColor(kFixedColour);
    DBGrid1->setDataSource(&AdoqData);
    DBGrid1->installEventFilter(this);
    auto *menu = new QMenu(this);
    menu->addAction(QStringLiteral("增加记录"), this, &TFrmReaderFirstData::BtAddClick)
        ->setObjectName(QStringLiteral("N1"));
    menu->addAction(QStringLiteral("删除记录"), this, &TFrmReaderFirstData::DeleteAsking)
        ->setObjectName(QStringLiteral("N2"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
        [this, menu](const QPoint &at) { menu->popup(DBGrid1->mapToGlobal(at)); });

    BtAdd = MakeButton(this, QStringLiteral("BtAdd"), QStringLiteral("新增(F2)"));
    BtSave = MakeButton(this, QStringLiteral("BtSave"), QStringLiteral("保存(F3)"));
    BtDelete = MakeButton(this, QStringLiteral("BtDelete"), QStringLiteral("删除(F4)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(Panel3);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ButtonRow({BtAdd, BtSave, BtDelete}));

    connect(SBtDepartment, &QToolButton::clicked, this,
        [this] { ShowVocabulary(QStringLiteral("Readerdept"), QStringLiteral("部门")); });
    connect(SBtAddr, &QToolButton::clicked, this,
        [this] { ShowVocabulary(QStringLiteral("ReaderAddr"), QStringLiteral("地址")); });
    connect(SBtRemark, &QToolButton::clicked, this,
        [this] { ShowVocabulary(QStringLiteral("BookRemark"), QStringLiteral("备注")); });
    connect(SBtExit, &QToolButton::clicked, this, &QWidget::close);
    connect(BtAdd, &QPushButton::clicked, this, &TFrmReaderFirstData::BtAddClick);
    connect(BtSave, &QPushButton::clicked, this, &TFrmReaderFirstData::BtSaveClick);
    connect(BtDelete, &QPushButton::clicked, this, &TFrmReaderFirstData::DeleteNow);
}

void TFrmReaderFirstData::InitForm()
{
    TFrmBaseD::InitForm();
    ColourBackground(Panel3, kPanelColour);
    SBtDepartment->click();
}

void TFrmReaderFirstData::ShowVocabulary(const QString &table, const QString &title)
{
    if (Editing(AdoqData))
        AdoqData.cancel();
    m_table = table;
    Panel3->setText(title);
    LoadLayoutColumns(*DBGrid1, table);
    AdoqData.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(table));
    AdoqData.setUpdateTable(table);
    AdoqData.open();
    DBGrid1->LayoutChanged();
}

void TFrmReaderFirstData::BtAddClick()
{
    if (Editing(AdoqData))
        BtSaveClick();
    if (!Editing(AdoqData))
        AdoqData.append();
    DBGrid1->setSelectedIndex(0);
    DBGrid1->setFocus();
}

void TFrmReaderFirstData::BtSaveClick()
{
    if (AdoqData.recNo() < 0 || AdoqData.value(QStringLiteral("Code")).toString().trimmed().isEmpty()
        || !Editing(AdoqData))
        return;
    try {
        AdoqData.post();
    } catch (const std::exception &error) {
        // The row stays in edit, so the operator can correct it.
        prompt::error(QString::fromUtf8(error.what()));
    }
}

void TFrmReaderFirstData::DeleteNow()
{
    if (Editing(AdoqData))
        AdoqData.cancel();
    if (AdoqData.isEmpty())
        return;
    try {
        AdoqData.deleteRecord();
    } catch (const std::exception &error) {
        prompt::error(QString::fromUtf8(error.what()));
    }
}

void TFrmReaderFirstData::DeleteAsking()
{
    const auto answer = Prompter::current().message({QStringLiteral("询问"), QStringLiteral("是否删除此记录？"),
        QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok});
    if (answer == QMessageBox::Ok)
        DeleteNow();
}

void TFrmReaderFirstData::GridEnter()
{
    const int shown = DBGrid1->Columns().Count();
    const int index = DBGrid1->SelectedIndex();
    if (index >= 0 && index < shown - 1) {
        DBGrid1->setSelectedIndex(index + 1);
        return;
    }
    if (AdoqData.recNo() < 0)
        return;
    if (AdoqData.value(QStringLiteral("Code")).toString().trimmed().isEmpty()) {
        for (int i = 0; i < shown; ++i) {
            if (DBGrid1->Columns().Items(i)->FieldName.compare(QStringLiteral("Code"), Qt::CaseInsensitive) == 0)
                DBGrid1->setSelectedIndex(i);
        }
        return;
    }
    BtSaveClick();
    if (Editing(AdoqData))
        return;
    if (AdoqData.recNo() >= AdoqData.recordCount() - 1)
        AdoqData.append();
    else
        AdoqData.next();
    DBGrid1->setSelectedIndex(0);
}

bool TFrmReaderFirstData::handleKey(int key)
{
    switch (key) {
    case Qt::Key_F2:
        BtAddClick();
        return true;
    case Qt::Key_F3:
        BtSaveClick();
        return true;
    case Qt::Key_F4:
        DeleteNow();
        return true;
    default:
        return false;
    }
}

bool TFrmReaderFirstData::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GridEnter();
            return true;
        }
        if (key == Qt::Key_Delete) {
            DeleteAsking();
            return true;
        }
        // The grid keeps Esc for its own editing.
        if (key == Qt::Key_Escape)
            return false;
        if (handleKey(key))
            return true;
    }
    return TFrmBaseD::eventFilter(watched, event);
}

void TFrmReaderFirstData::FormKeyDown(QKeyEvent *event)
{
    if (handleKey(event->key())) {
        event->accept();
        return;
    }
    TFrmBaseD::FormKeyDown(event);
}

void TFrmReaderFirstData::closeEvent(QCloseEvent *event)
{
    if (Editing(AdoqData))
        AdoqData.cancel();
    AdoqData.close();
    TFrmBaseD::closeEvent(event);
}
