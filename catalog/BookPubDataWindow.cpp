/*
 * The publisher list opens all of BookPub ordered by Isbn. 查询 or Enter in the search box narrows
 * it with the condition that PublisherRules builds from the box's text. Adding opens the entry
 * dialog in mode 1 and editing opens it in mode 2 on the current row. A deletion goes ahead only
 * when the rules' check on the current row passes.
 */
#include "BookPubDataWindow.h"

#include "BookPubDataEditDialog.h"
#include "frame/DataModule.h"
#include "prompt/Prompter.h"
#include "zk/data/ZKDBGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmBookPubData::TFrmBookPubData(QWidget *parent)
    : TMDIBaseData(parent)
    , m_rules(DMData->ADOConnection1())
{
    setObjectName(QStringLiteral("FrmBookPubData"));
    setWindowTitle(QStringLiteral("出版社"));
    Editcode = MakeNamed<QLineEdit>(QStringLiteral("Editcode"), Panel1);
    Editcode->setToolTip(QStringLiteral("支持拼音五笔码查询,输入后回车"));
    SbtFind = MakeButton(Panel1, QStringLiteral("SbtFind"), QStringLiteral("查询"));
    auto *bar = new QHBoxLayout(Panel1);
    bar->addWidget(new QLabel(QStringLiteral("出版社/Isbn:"), Panel1));
    bar->addWidget(Editcode);
    bar->addWidget(SbtFind);
    bar->addStretch();
    ADOqData.setUpdateTable(QStringLiteral("BookPub"));
    connect(SbtFind, &QPushButton::clicked, this, &TFrmBookPubData::SbtFindClick);
    connect(Editcode, &QLineEdit::returnPressed, this, &TFrmBookPubData::SbtFindClick);
}

void TFrmBookPubData::InitForm()
{
    TMDIBaseData::InitForm();
    // Isbn order is kept by the search in SbtFindClick as well.
    ADOqData.setSql(QStringLiteral("SELECT * FROM BookPub ORDER BY Isbn"));
    ADOqData.open();
    ReportFileName = QStringLiteral("BookPubData.rmf");
    HelpTopic = QStringLiteral("tszl.htm");
}

void TFrmBookPubData::SbtFindClick()
{
    const db::Condition search = m_rules.listSearch(Editcode->text());
    // The search condition's SQL and its bind values replace the query; the rows stay ordered by
    // Isbn.
    ADOqData.setSql(
        QStringLiteral("SELECT * FROM BookPub WHERE %1 ORDER BY Isbn").arg(search.sqlOrTrue()), search.binds);
    ADOqData.open();
}

bool TFrmBookPubData::CanDelete()
{
    // The rules see the whole current row, so the check can use any of its columns.
    return Allowed(m_rules.checkDelete(CurrentRow(ADOqData)));
}

void TFrmBookPubData::BtAddClick()
{
    OpenRecordDialog<TFrmBookPubDataEdit>(1);
}

void TFrmBookPubData::BtEditClick()
{
    // Editing does nothing on an empty list.
    if (ADOqData.isEmpty())
        return;
    OpenRecordDialog<TFrmBookPubDataEdit>(2);
}
