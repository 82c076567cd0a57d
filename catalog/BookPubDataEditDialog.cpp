/*
 * The publisher entry dialog binds the name (Code) and ISBN prefix (Isbn) boxes to AdoqEdit over
 * BookPub. InitForm opens an empty query when adding (EditMode 1), or else the row keyed by
 * KeyValue. FormShow locks the name unless adding. While adding, leaving either box checks that
 * the prefix is free, and CheckData applies PublisherRules again before saving. SaveData fills the
 * PY, WBH and WB input codes from the name, lets the base save, and then records LastSavedCode.
 */
#include "BookPubDataEditDialog.h"

#include "frame/DataModule.h"
#include "frame/InputCodes.h"
#include "frame/Messages.h"

#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TFrmBookPubDataEdit::TFrmBookPubDataEdit(QWidget *parent)
    : TFrmBaseDataEdit(parent)
    , m_rules(DMData->ADOConnection1())
{
    setObjectName(QStringLiteral("FrmBookPubDataEdit"));
    setWindowTitle(QStringLiteral("图书类别"));
    EditCode = MakeNamed<QLineEdit>(QStringLiteral("EditCode"), Panel1);
    EditIsbn = MakeNamed<QLineEdit>(QStringLiteral("EditIsbn"), Panel1);
    auto *fields = new QFormLayout(Panel1);
    fields->addRow(QStringLiteral("出版社:"), EditCode);
    fields->addRow(QStringLiteral("Isbn:"), EditIsbn);
    EnterMovesFocus({EditCode, EditIsbn});
    // Both boxes are filtered, so leaving either one runs the prefix check in eventFilter.
    EditCode->installEventFilter(this);
    EditIsbn->installEventFilter(this);

    AdoqEdit.setUpdateTable(QStringLiteral("BookPub"));
    Binder.bind(EditCode, QStringLiteral("Code"));
    Binder.bind(EditIsbn, QStringLiteral("Isbn"));
    // Runs after the base's save-and-append: the new row's name is typed afresh.
    connect(BtSaveAdd, &QPushButton::clicked, this, [this] {
        if (EditMode == 1 && AdoqEdit.state() == data::DataSet::State::Insert) {
            EditCode->setReadOnly(false);
            EditCode->setFocus();
        }
    });
}

void TFrmBookPubDataEdit::InitForm()
{
    TFrmBaseDataEdit::InitForm();
    if (EditMode == 1)
        AdoqEdit.setSql(QStringLiteral("SELECT * FROM BookPub WHERE 1 = 0"));
    else
        AdoqEdit.setSql(QStringLiteral("SELECT * FROM BookPub WHERE Code = ?"), {KeyValue});
}

void TFrmBookPubDataEdit::FormShow()
{
    TFrmBaseDataEdit::FormShow();
    // The name can be typed only for a new publisher; when editing it stays fixed.
    EditCode->setReadOnly(EditMode != 1);
    EditCode->setFocus();
}

bool TFrmBookPubDataEdit::CheckData()
{
    // The second argument is true only when adding, so the rules can tell a new publisher from an
    // edited one.
    return Allowed(m_rules.checkSave(CurrentRow(AdoqEdit), EditMode == 1));
}

bool TFrmBookPubDataEdit::SaveData()
{
    // The name is read before the base save, and this value becomes LastSavedCode.
    const QString code = AdoqEdit.value(QStringLiteral("Code")).toString();
    // Input codes are computed only for a named row that is being inserted or edited; a browsing
    // row is not written to.
    if (!code.isEmpty() && AdoqEdit.state() != data::DataSet::State::Browse) {
        const PyWbCode codes = GetPyWbCode(code);
        AdoqEdit.setValue(QStringLiteral("PY"), codes.PY);
        AdoqEdit.setValue(QStringLiteral("WBH"), codes.WBH);
        AdoqEdit.setValue(QStringLiteral("WB"), codes.WB);
    }
    // LastSavedCode changes only when the base save succeeds.
    if (!TFrmBaseDataEdit::SaveData())
        return false;
    LastSavedCode = code;
    return true;
}

bool TFrmBookPubDataEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The check runs on focus-out, and the event still passes on to the base filter.
    if (event->type() == QEvent::FocusOut && (watched == EditCode || watched == EditIsbn))
        checkPrefixOnLeave();
    return TFrmBaseDataEdit::eventFilter(watched, event);
}

void TFrmBookPubDataEdit::checkPrefixOnLeave()
{
    // Only a new publisher's prefix is tested.
    if (EditMode != 1 || !m_rules.prefixTaken(EditIsbn->text()))
        return;
    ShowInfo(catalog::DuplicatePrefixText());
    // Clearing the prefix makes the user type another one before saving.
    EditIsbn->clear();
}
