#include "BookDataEditDialog.h"

#include "FindBookSetDialog.h"
#include "frame/Globals.h"
#include "prompt/Prompter.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

TFrmBookDataEdit::TFrmBookDataEdit(QWidget *parent)
    : TFrmCopyDataEdit(catalog::BookCopyForm(), parent)
    , m_matches(CurrentSession().connection())
{
    ChkSet = MakeNamed<QCheckBox>(QStringLiteral("ChkSet"), QStringLiteral("套录"), Panel1);
    ChkSet->setChecked(true);
    Rb2 = MakeNamed<QRadioButton>(QStringLiteral("Rb2"), QStringLiteral("预编库"), Panel1);
    Rb2->setChecked(true);
    Rb1 = MakeNamed<QRadioButton>(QStringLiteral("Rb1"), QStringLiteral("图书库"), Panel1);
    OptionsRow->insertWidget(0, ChkSet);
    OptionsRow->insertWidget(1, Rb2);
    OptionsRow->insertWidget(2, Rb1);
}

void TFrmBookDataEdit::EditISBNEnter()
{
    const QString isbn = EditISBN->text();
    if (isbn.trimmed().isEmpty() || !hasRow())
        return;
    fillPublisherFromIsbn();
    if (!ChkSet->isChecked() || (EditMode != 1 && !isbnChangedThisVisit()))
        return;
    const auto source = Rb1->isChecked() ? catalog::CopySource::Catalogue : catalog::CopySource::PreCatalogue;
    m_rules.listRecordsByIsbn(m_matches, source, isbn, rowId());
    if (m_matches.isEmpty())
        return;
    if (m_matches.recordCount() > 1) {
        TFrmFindBookSet chooser(this);
        chooser.setDataSource(m_matches);
        Prompter::current().runModal(chooser);
        if (!chooser.Confirmed)
            return;
    }
    copyInto(m_rules.copiedValues(CurrentRow(m_matches)));
}
