/*
 * Adds a 现刊/过刊 radio pair to the shared copy form, and each button shows one of two fields and
 * hides the other. On showing, a new issue gets the business year as its order year, and an edited
 * row with IsNew set switches to 现刊. Leaving the ISSN box copies values from a matching issue, and
 * IsNew is saved from the checked button.
 */
#include "MagzDataEditDialog.h"

#include "frame/Globals.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

TFrmMagzDataEdit::TFrmMagzDataEdit(QWidget *parent)
    : TFrmCopyDataEdit(catalog::MagazineCopyForm(), parent)
{
    Rbx = MakeNamed<QRadioButton>(QStringLiteral("Rbx"), QStringLiteral("现刊"), Panel1);
    Rbg = MakeNamed<QRadioButton>(QStringLiteral("Rbg"), QStringLiteral("过刊"), Panel1);
    // 过刊 is the default, so a new issue starts as a back issue.
    Rbg->setChecked(true);
    OptionsRow->insertWidget(0, Rbx);
    OptionsRow->insertWidget(1, Rbg);
    connect(Rbx, &QRadioButton::clicked, this, [this] { showIssueKind(true); });
    connect(Rbg, &QRadioButton::clicked, this, [this] { showIssueKind(false); });
}

void TFrmMagzDataEdit::FormShow()
{
    TFrmCopyDataEdit::FormShow();
    // With no row there are no values to set or read.
    if (!hasRow())
        return;
    if (EditMode == 1) {
        // In add mode the order year comes from the business date, not the computer's clock.
        AdoqEdit.setValue(QStringLiteral("Orderyear"), QString::number(BusinessDate().year()));
    } else if (AdoqEdit.value(QStringLiteral("IsNew")).toBool()) {
        Rbx->setChecked(true);
        showIssueKind(true);
    }
}

void TFrmMagzDataEdit::showIssueKind(bool current)
{
    setFieldVisible(QStringLiteral("DBEdit9"), !current);
    setFieldVisible(QStringLiteral("DBEdit11"), current);
}

void TFrmMagzDataEdit::EditISBNExit()
{
    const QString issn = EditISBN->text();
    // Leaving an empty box, or one not changed during this visit, copies nothing, so existing
    // values are not overwritten.
    if (issn.trimmed().isEmpty() || !hasRow() || !isbnChangedThisVisit())
        return;
    if (const auto issue = m_rules.firstByIsbn(issn, rowId()))
        copyInto(m_rules.copiedValues(*issue));
}

void TFrmMagzDataEdit::FillComputedValues()
{
    // IsNew is true exactly when 现刊 is checked.
    AdoqEdit.setValue(QStringLiteral("IsNew"), Rbx->isChecked());
}
