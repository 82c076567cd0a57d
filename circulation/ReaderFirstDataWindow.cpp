/*
 * Shows one of three reader vocabulary tables at a time, in the grid and panel supplied by
 * TFrmVocabularyBase. Each toolbar button calls ShowVocabulary with its own table and title.
 * ShowVocabulary loads that table's column layout and passes the base a query that lists the table
 * ordered by Id.
 */
#include "ReaderFirstDataWindow.h"

#include "frame/GridCommands.h"
#include "zk/data/ZKDBGrid.h"

#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kPanelColour(208, 243, 255);

} // namespace

TFrmReaderFirstData::TFrmReaderFirstData(QWidget *parent)
    : TFrmVocabularyBase(parent)
{
    setObjectName(QStringLiteral("FrmReaderFirstData"));
    setWindowTitle(QStringLiteral("读者词库"));
    resize(480, 420);

    auto *bar = MakeNamed<QToolBar>(QStringLiteral("ToolBar1"), this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SBtDepartment = AddToolButton(bar, QStringLiteral("SBtDepartment"), QStringLiteral("部  门"), QString());
    SBtAddr = AddToolButton(bar, QStringLiteral("SBtAddr"), QStringLiteral("地  址"), QString());
    SBtRemark = AddToolButton(bar, QStringLiteral("SBtRemark"), QStringLiteral("备  注"), QString());
    SBtExit = AddToolButton(bar, QStringLiteral("SBtExit"), QStringLiteral("退  出"), QString());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    // Panel3 and DBGrid1 come from the base window.
    layout->addWidget(Panel3);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttonRow());

    connect(SBtDepartment, &QToolButton::clicked, this,
        [this] { ShowVocabulary(QStringLiteral("Readerdept"), QStringLiteral("部门")); });
    connect(SBtAddr, &QToolButton::clicked, this,
        [this] { ShowVocabulary(QStringLiteral("ReaderAddr"), QStringLiteral("地址")); });
    connect(SBtRemark, &QToolButton::clicked, this,
        [this] { ShowVocabulary(QStringLiteral("BookRemark"), QStringLiteral("备注")); });
    connect(SBtExit, &QToolButton::clicked, this, &QWidget::close);
}

void TFrmReaderFirstData::InitForm()
{
    TFrmVocabularyBase::InitForm();
    ColourBackground(Panel3, kPanelColour);
    // Clicking the department button runs its connected lambda, so the window opens on the
    // department list.
    SBtDepartment->click();
}

void TFrmReaderFirstData::ShowVocabulary(const QString &table, const QString &title)
{
    // The table name comes from the three buttons above, never from the operator.
    LoadLayoutColumns(*DBGrid1, table);
    // The table name is pasted into the SQL, not bound, so it must be one of the three names
    // above.
    showTable(table, title, QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(table));
}
