#include "FirstDataWindow.h"

#include "db/DbError.h"
#include "frame/DataModule.h"
#include "frame/GridCommands.h"
#include "frame/Messages.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKInplaceEdit.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using catalog::Vocabulary;

namespace {

const QColor kPanelColor(208, 243, 255);
const QColor kFixedColor(255, 227, 170);

} // namespace

TFrmFirstData::TFrmFirstData(QWidget *parent)
    : TFrmBaseD(parent)
    , AdoqData(DMData->ADOConnection1())
    , m_store(DMData->ADOConnection1())
{
    setObjectName(QStringLiteral("FrmFirstData"));
    setWindowTitle(QStringLiteral("图书词库"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 420);
    buildVocabularyPanel();
    buildGrid();

    Panel3 = MakeNamed<QLabel>(QStringLiteral("Panel3"), this);
    Panel3->setAlignment(Qt::AlignCenter);
    Panel4 = MakeNamed<QFrame>(QStringLiteral("Panel4"), this);
    BtAdd = MakeButton(Panel4, QStringLiteral("BtAdd"), QStringLiteral("新增(F2)"));
    BtSave = MakeButton(Panel4, QStringLiteral("BtSave"), QStringLiteral("保存(F3)"));
    BtDelete = MakeButton(Panel4, QStringLiteral("BtDelete"), QStringLiteral("删除(F4)"));
    auto *buttons = ButtonRow({BtAdd, BtSave, BtDelete});
    Panel4->setLayout(buttons);
    connect(BtAdd, &QPushButton::clicked, this, &TFrmFirstData::BtAddClick);
    connect(BtSave, &QPushButton::clicked, this, &TFrmFirstData::BtSaveClick);
    connect(BtDelete, &QPushButton::clicked, this, &TFrmFirstData::BtDeleteClick);

    auto *right = new QVBoxLayout;
    right->addWidget(Panel3);
    right->addWidget(DBGrid1, 1);
    right->addWidget(Panel4);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addLayout(right, 1);
}

void TFrmFirstData::buildVocabularyPanel()
{
    Panel1 = MakeNamed<QFrame>(QStringLiteral("Panel1"), this);
    auto *column = new QVBoxLayout(Panel1);
    for (const Vocabulary &vocabulary : catalog::BookVocabularies()) {
        auto *button = MakeNamed<QToolButton>(vocabulary.button, Panel1);
        button->setText(vocabulary.title);
        button->setMinimumWidth(72);
        connect(button, &QToolButton::clicked, this, [this, &vocabulary] { SelectVocabulary(vocabulary); });
        column->addWidget(button);
        VocabularyButtons.append(button);
    }
    column->addStretch();
    SBtExit = MakeNamed<QToolButton>(QStringLiteral("SBtExit"), Panel1);
    SBtExit->setText(QStringLiteral("退出"));
    SBtExit->setMinimumWidth(72);
    connect(SBtExit, &QToolButton::clicked, this, &QWidget::close);
    column->addWidget(SBtExit);
}

void TFrmFirstData::buildGrid()
{
    DBGrid1 = MakeNamed<TZKDBGrid>(QStringLiteral("DBGrid1"), this);
    DBGrid1->setFixedColor(kFixedColor);
    DBGrid1->setOptions(TZKDBGridOption::dgEditing | TZKDBGridOption::dgTitles | TZKDBGridOption::dgColumnResize
        | TZKDBGridOption::dgColLines | TZKDBGridOption::dgRowLines | TZKDBGridOption::dgTabs);
    DBGrid1->setDataSource(&AdoqData);
    DBGrid1->setOnKeyDown([this](QKeyEvent &event) { return DBGrid1KeyDown(event); });
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("增加记录"), this, &TFrmFirstData::BtAddClick);
    PopupMenu1->addAction(QStringLiteral("删除记录"), this, &TFrmFirstData::AskDelete);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this] { PopupMenu1->popup(QCursor::pos()); });
}

void TFrmFirstData::InitForm()
{
    TFrmBaseD::InitForm();
    for (QWidget *panel :
        {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Panel3), static_cast<QWidget *>(Panel4)})
        ColourBackground(panel, kPanelColor);
    SelectVocabulary(catalog::BookVocabularies().first());
}

void TFrmFirstData::SelectVocabulary(const Vocabulary &vocabulary)
{
    m_table = vocabulary.table;
    Panel3->setText(vocabulary.title);
    ApplyLayout(*DBGrid1, m_store.columns(vocabulary));
    AdoqData.close();
    AdoqData.setSql(m_store.listSql(vocabulary));
    AdoqData.setUpdateTable(vocabulary.table);
    AdoqData.open();
}

void TFrmFirstData::takeCellText()
{
    TZKInplaceEdit *editor = DBGrid1->InplaceEditor();
    if (editor && editor->isVisible() && rowBeingChanged())
        DBGrid1->SetEditText(DBGrid1->currentIndex(), editor->text());
}

bool TFrmFirstData::rowBeingChanged() const
{
    return AdoqData.state() == data::DataSet::State::Edit || AdoqData.state() == data::DataSet::State::Insert;
}

bool TFrmFirstData::postRow()
{
    try {
        AdoqData.post();
    } catch (const db::DbError &error) {
        prompt::error(error.engineText());
        return false;
    }
    return true;
}

void TFrmFirstData::BtAddClick()
{
    if (!AdoqData.isActive())
        return;
    takeCellText();
    if (rowBeingChanged() && !postRow())
        return;
    AdoqData.append();
    DBGrid1->setFocus();
}

void TFrmFirstData::BtSaveClick()
{
    takeCellText();
    if (rowBeingChanged() && !AdoqData.value(QStringLiteral("Code")).toString().isEmpty())
        postRow();
}

void TFrmFirstData::BtDeleteClick()
{
    if (!AdoqData.isActive())
        return;
    if (rowBeingChanged())
        AdoqData.cancel();
    if (AdoqData.isEmpty())
        return;
    try {
        AdoqData.deleteRecord();
    } catch (const db::DbError &error) {
        prompt::error(error.engineText());
    }
}

void TFrmFirstData::AskDelete()
{
    const auto answer = Prompter::current().message({QStringLiteral("询问"), QStringLiteral("是否删除此记录？"),
        QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok});
    if (answer == QMessageBox::Ok)
        BtDeleteClick();
}

bool TFrmFirstData::runFunctionKey(int key)
{
    switch (key) {
    case Qt::Key_F2:
        BtAddClick();
        return true;
    case Qt::Key_F3:
        BtSaveClick();
        return true;
    case Qt::Key_F4:
        BtDeleteClick();
        return true;
    default:
        return false;
    }
}

void TFrmFirstData::FormKeyDown(QKeyEvent *event)
{
    TFrmBaseD::FormKeyDown(event);
    if (!event->isAccepted() && runFunctionKey(event->key()))
        event->accept();
}

bool TFrmFirstData::DBGrid1KeyDown(QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
        return runFunctionKey(event.key());
    case Qt::Key_Delete: {
        TZKInplaceEdit *editor = DBGrid1->InplaceEditor();
        if (editor && editor->isVisible())
            return false; // Del edits the cell's text
        AskDelete();
        event.accept();
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event.modifiers() & ~Qt::KeypadModifier)
            return false;
        enterInGrid();
        event.accept();
        return true;
    default:
        return false;
    }
}

void TFrmFirstData::enterInGrid()
{
    if (!AdoqData.isActive())
        return;
    takeCellText();
    const int columns = DBGrid1->Columns().Count();
    const int column = DBGrid1->SelectedIndex();
    if (column + 1 < columns) {
        DBGrid1->setSelectedIndex(column + 1);
        return;
    }
    if (AdoqData.isEmpty() || AdoqData.value(QStringLiteral("Code")).toString().isEmpty()) {
        if (TZKColumn *code = ColumnByFieldName(*DBGrid1, QStringLiteral("Code")))
            DBGrid1->setSelectedIndex(DBGrid1->Columns().IndexOf(code));
        return;
    }
    if (rowBeingChanged() && !postRow())
        return;
    if (AdoqData.eof())
        AdoqData.append();
    else
        AdoqData.next();
    DBGrid1->setSelectedIndex(0);
}

void TFrmFirstData::closeEvent(QCloseEvent *event)
{
    AdoqData.close();
    TFrmBaseD::closeEvent(event);
}
