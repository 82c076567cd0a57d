/*
 * Prints, previews or designs reader cards for a selection of readers. The constructor lays out
 * the buttons, the front and back radio pair, and the memo. InitForm loads the stored card rules
 * into the memo, selects the front and opens RMDBDataSet1 on the readers once. Each action builds
 * a zk::LabelJob from the chosen template, the dataset, the library name and the memo text. Exit
 * stores the memo first, and the window stays open when storing fails.
 */
#include "PrintReaderCardWindow.h"

#include "db/DbError.h"
#include "frame/DataModule.h"
#include "frame/Globals.h"
#include "prompt/Prompter.h"
#include "zk/print/LabelJob.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmPrintReaderCard::TFrmPrintReaderCard(const circulation::ReaderSelection &readers, QWidget *parent)
    : TFrmBaseD(parent)
    , RMDBDataSet1(DMData->ADOConnection1())
    , m_readers(readers)
{
    setObjectName(QStringLiteral("FrmPrintReaderCard"));
    setWindowTitle(QStringLiteral("打印借书证"));
    SbtPrint = MakeButton(this, QStringLiteral("SbtPrint"), QStringLiteral("打印"));
    SbtPreview = MakeButton(this, QStringLiteral("SbtPreview"), QStringLiteral("打印预览"));
    SbtDesign = MakeButton(this, QStringLiteral("SbtDesign"), QStringLiteral("报表设计"));
    BtExit = MakeButton(this, QStringLiteral("BtExit"), QStringLiteral("退出(&E)"));
    auto *side = new QGroupBox(this);
    Rb1 = MakeNamed<QRadioButton>(QStringLiteral("Rb1"), QStringLiteral("打印借书证正面"), side);
    Rb2 = MakeNamed<QRadioButton>(QStringLiteral("Rb2"), QStringLiteral("打印借书证背面"), side);
    auto *sides = new QVBoxLayout(side);
    sides->addWidget(Rb1);
    sides->addWidget(Rb2);
    Memo1 = MakeNamed<QPlainTextEdit>(QStringLiteral("Memo1"), this);
    // A default that InitForm replaces with the stored rules.
    Memo1->setPlainText(circulation::DefaultCardMemo());

    auto *tools = new QHBoxLayout;
    for (QPushButton *button : {SbtPrint, SbtPreview, SbtDesign})
        tools->addWidget(button);
    tools->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(side);
    layout->addWidget(Memo1, 1);
    layout->addLayout(ButtonRow({BtExit}));
    connect(SbtPrint, &QPushButton::clicked, this, &TFrmPrintReaderCard::SbtPrintClick);
    connect(SbtPreview, &QPushButton::clicked, this, &TFrmPrintReaderCard::SbtPreviewClick);
    connect(SbtDesign, &QPushButton::clicked, this, &TFrmPrintReaderCard::SbtDesignClick);
    connect(BtExit, &QPushButton::clicked, this, &TFrmPrintReaderCard::BtExitClick);
    // Esc closes the window from any box, leaving the stored rules as they were.
    RouteEditKeysToForm();
    resize(420, 360);
}

void TFrmPrintReaderCard::InitForm()
{
    TFrmBaseD::InitForm();
    // The stored rules take the place of the constructor's default text.
    Memo1->setPlainText(circulation::LoadCardMemo(DMData->ADOConnection1()));
    Rb1->setChecked(true);
    // Checked, so a second InitForm does not open the readers again.
    if (!RMDBDataSet1.isActive())
        circulation::OpenReaderCards(RMDBDataSet1, m_readers);
}

QString TFrmPrintReaderCard::TemplateName() const
{
    // Only Rb2 gives the back; Rb1, or no choice, gives the front.
    return Rb2->isChecked() ? QStringLiteral("ReaderCardB.rmf") : QStringLiteral("ReaderCard.rmf");
}

QHash<QString, QString> TFrmPrintReaderCard::variables() const
{
    // The back prints the rules as they stand in the memo, stored or not.
    return {{QStringLiteral("LibraryName"), LibraryName()}, {QStringLiteral("CardMemo"), Memo1->toPlainText()}};
}

void TFrmPrintReaderCard::SbtPrintClick()
{
    // Each action builds a fresh job, so a change of side or memo between clicks takes effect at
    // once.
    zk::LabelJob(TemplateName(), RMDBDataSet1, variables(), windowTitle()).print();
}

void TFrmPrintReaderCard::SbtPreviewClick()
{
    zk::LabelJob(TemplateName(), RMDBDataSet1, variables(), windowTitle()).preview();
}

void TFrmPrintReaderCard::SbtDesignClick()
{
    zk::LabelJob(TemplateName(), RMDBDataSet1, variables(), windowTitle()).design(this);
}

void TFrmPrintReaderCard::BtExitClick()
{
    try {
        // The memo is stored before closing. On a database failure the engine's text is shown and
        // the window stays open with the edits.
        circulation::SaveCardMemo(DMData->ADOConnection1(), Memo1->toPlainText());
    } catch (const db::DbError &error) {
        prompt::error(error.engineText());
        return;
    }
    // Reached only when the memo was stored.
    close();
}
