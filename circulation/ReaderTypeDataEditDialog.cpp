/*
 * Edits one row of ReaderType through TFrmBaseDataEdit, with every field bound to a column through
 * Binder. FormShow reads the row for KeyValue in edit mode and none in add mode (EditMode 1). It
 * then either starts a blank category or locks the name. m_rules checks the name when the box is
 * left and the whole row before saving. SaveData fills empty counts with 0, and once it succeeds,
 * save-and-add starts the next blank category.
 */
#include "ReaderTypeDataEditDialog.h"

#include "frame/Globals.h"
#include "frame/Messages.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TFrmReaderTypeDataEdit::TFrmReaderTypeDataEdit(QWidget *parent)
    : TFrmBaseDataEdit(parent)
    , m_rules(CurrentSession())
{
    setObjectName(QStringLiteral("FrmReaderTypeDataEdit"));
    setWindowTitle(QStringLiteral("读者类别"));
    AdoqEdit.setSql(QStringLiteral("SELECT * FROM ReaderType WHERE Code = ?"), {QString()});
    AdoqEdit.setUpdateTable(QStringLiteral("ReaderType"));
    buildFields();
    // The reset runs only when the last SaveData succeeded, so a refused save keeps what was
    // typed.
    connect(BtSaveAdd, &QPushButton::clicked, this, [this] {
        if (m_saved)
            startNewCategory();
    });
}

void TFrmReaderTypeDataEdit::buildFields()
{
    auto number = [this](const QString &name) {
        auto *box = MakeNamed<QSpinBox>(name, Panel1);
        // Negative counts cannot be typed; an empty box is saved as 0.
        box->setRange(0, 99999);
        return box;
    };
    EditCode = MakeNamed<QLineEdit>(QStringLiteral("EditCode"), Panel1);
    EditCeQty = number(QStringLiteral("EditCeQty"));
    EditLimitDay = number(QStringLiteral("EditLimitDay"));
    DBNumberEditEh1 = number(QStringLiteral("DBNumberEditEh1"));
    Chklimit = MakeNamed<QCheckBox>(QStringLiteral("Chklimit"), QStringLiteral("限制借书"), Panel1);
    DBNumberEditEh2 = number(QStringLiteral("DBNumberEditEh2"));
    DBNumberEditEh4 = number(QStringLiteral("DBNumberEditEh4"));
    DBCheckBox1 = MakeNamed<QCheckBox>(QStringLiteral("DBCheckBox1"), QStringLiteral("限制借刊"), Panel1);

    auto *form = new QFormLayout(Panel1);
    form->addRow(QStringLiteral("类别名称:"), EditCode);
    form->addRow(QStringLiteral("借书册数:"), EditCeQty);
    form->addRow(QStringLiteral("借书天数:"), EditLimitDay);
    form->addRow(QStringLiteral("续借次数:"), DBNumberEditEh1);
    form->addRow(QString(), Chklimit);
    form->addRow(QStringLiteral("借刊册数:"), DBNumberEditEh2);
    form->addRow(QStringLiteral("借刊天数:"), DBNumberEditEh4);
    form->addRow(QString(), DBCheckBox1);

    Binder.bind(EditCode, QStringLiteral("Code"));
    Binder.bind(EditCeQty, QStringLiteral("CeQty"));
    Binder.bind(EditLimitDay, QStringLiteral("LimitDay"));
    Binder.bind(DBNumberEditEh1, QStringLiteral("RenewTime"));
    Binder.bind(Chklimit, QStringLiteral("IsLimit"));
    Binder.bind(DBNumberEditEh2, QStringLiteral("CeQty1"));
    Binder.bind(DBNumberEditEh4, QStringLiteral("LimitDay1"));
    Binder.bind(DBCheckBox1, QStringLiteral("IsLimit1"));
    EnterMovesFocus(
        {EditCode, EditCeQty, EditLimitDay, DBNumberEditEh1, Chklimit, DBNumberEditEh2, DBNumberEditEh4, DBCheckBox1});
    // The filter checks a new name as soon as focus leaves the box.
    EditCode->installEventFilter(this);
}

void TFrmReaderTypeDataEdit::FormShow()
{
    // Edit mode reads the one category; add mode reads none.
    AdoqEdit.setSql(QStringLiteral("SELECT * FROM ReaderType WHERE Code = ?"), {EditMode == 1 ? QString() : KeyValue});
    TFrmBaseDataEdit::FormShow();
    if (EditMode == 1) {
        startNewCategory();
        return;
    }
    // The name is the row's key in the query, so it is locked when editing.
    EditCode->setReadOnly(true);
    EditLimitDay->setFocus();
}

void TFrmReaderTypeDataEdit::startNewCategory()
{
    const Row values = circulation::ReaderCategoryStore::newCategory();
    // Only the two limit flags are copied from the new-category values; empty counts are left to
    // SaveData.
    for (const QString &field : {QStringLiteral("IsLimit"), QStringLiteral("IsLimit1")})
        AdoqEdit.setValue(field, values.value(field));
    // The binder pushes the row's values into the widgets.
    Binder.load();
    EditCode->setReadOnly(false);
    EditCode->setFocus();
}

bool TFrmReaderTypeDataEdit::eventFilter(QObject *watched, QEvent *event)
{
    // A name already taken is refused as soon as the box is left.
    if (watched == EditCode && event->type() == QEvent::FocusOut && EditMode == 1
        && !EditCode->text().trimmed().isEmpty() && !Allowed(m_rules.checkName(EditCode->text()))) {
        EditCode->clear();
        AdoqEdit.setValue(QStringLiteral("Code"), QString());
    }
    return TFrmBaseDataEdit::eventFilter(watched, event);
}

bool TFrmReaderTypeDataEdit::CheckData()
{
    // The store is told whether the row is new.
    return Allowed(m_rules.checkSave(CurrentRow(AdoqEdit), EditMode == 1));
}

bool TFrmReaderTypeDataEdit::SaveData()
{
    // m_saved is reset first so that a failed save never triggers the add-new reset.
    m_saved = false;
    for (const QString &column : circulation::ReaderCategoryStore::NumberColumns()) {
        if (AdoqEdit.value(column).isNull())
            AdoqEdit.setValue(column, 0);
    }
    if (!TFrmBaseDataEdit::SaveData())
        return false;
    // LastSavedCode is recorded only after the base save succeeds.
    LastSavedCode = AdoqEdit.value(QStringLiteral("Code")).toString();
    m_saved = true;
    return true;
}
