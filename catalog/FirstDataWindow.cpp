/*
 * Builds the catalogue vocabulary window. A left column holds one button per entry of
 * BookVocabularies and an exit button. The right side stacks Panel3, the grid and the button row.
 * Choosing a vocabulary reapplies the grid's columns from the store and hands the table, title and
 * list SQL to the base window's showTable. InitForm colours the three panels and opens on the
 * first vocabulary.
 */
#include "FirstDataWindow.h"

#include "frame/DataModule.h"
#include "frame/GridCommands.h"
#include "zk/data/ZKDBGrid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using catalog::Vocabulary;

namespace {

const QColor kPanelColor(208, 243, 255);

} // namespace

TFrmFirstData::TFrmFirstData(QWidget *parent)
    : TFrmVocabularyBase(parent)
    , m_store(DMData->ADOConnection1())
{
    setObjectName(QStringLiteral("FrmFirstData"));
    setWindowTitle(QStringLiteral("图书词库"));
    resize(560, 420);
    // Panel1 must exist before the main layout below adds it.
    buildVocabularyPanel();
    Panel4 = MakeNamed<QFrame>(QStringLiteral("Panel4"), this);
    Panel4->setLayout(buttonRow());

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

void TFrmFirstData::InitForm()
{
    TFrmVocabularyBase::InitForm();
    for (QWidget *panel :
        {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Panel3), static_cast<QWidget *>(Panel4)})
        ColourBackground(panel, kPanelColor);
    // The window opens on the first vocabulary, so the grid is filled from the start; this needs
    // BookVocabularies to be non-empty.
    SelectVocabulary(catalog::BookVocabularies().first());
}

void TFrmFirstData::SelectVocabulary(const Vocabulary &vocabulary)
{
    // Columns are set before the table is shown, so the grid uses the chosen vocabulary's layout.
    ApplyLayout(*DBGrid1, m_store.columns(vocabulary));
    showTable(vocabulary.table, vocabulary.title, m_store.listSql(vocabulary));
}
