/*
 * Builds an entry dialog for one record from a CopyForm's field list: each field becomes a control
 * bound to its column and is placed in one of three column forms or in the memo form below them,
 * with a picker button where the field names one. The constructor opens the dataset on an empty
 * query so the controls can be built. FormShow then reopens it on no stored row (adding) or on the
 * single Id being edited, fills the vocabulary lists and loads the binder. The event filter turns
 * departures from the barcode, class and ISBN boxes into checks through m_rules. SaveData writes
 * the input codes before the base save, and afterSaveAdd readies the next row from the last saved
 * one.
 */
#include "CopyDataEditDialog.h"

#include "CopyMemoDialogs.h"
#include "FindPublishPicker.h"
#include "FindSupplierPicker.h"
#include "SortSetWindow.h"
#include "Vocabularies.h"
#include "frame/Globals.h"
#include "frame/InputCodes.h"
#include "frame/ItemKind.h"
#include "frame/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using catalog::CopyControl;
using catalog::CopyField;
using catalog::CopyPicker;

namespace {

// The input-code columns hold 50 letters; a longer title is still found by
// its first ones.
// Wide enough for a barcode, an ISBN or a publisher's name.
constexpr int kBoxWidth = 150;

// Only called for KeyPress events, so the cast to QKeyEvent holds.
bool IsEnter(const QEvent *event)
{
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A focus change caused by another window (a picker, a message box) is no
// visit to or departure from a box.
bool ByAnotherWindow(const QEvent *event)
{
    // Only called for FocusIn and FocusOut events, whose objects are QFocusEvents.
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

TFrmCopyDataEdit::TFrmCopyDataEdit(const catalog::CopyForm &form, QWidget *parent)
    : TFrmBaseDataEdit(parent)
    , m_form(form)
    , m_rules(CurrentSession(), *form.kind, form.store)
{
    setObjectName(form.formName);
    setWindowTitle(form.caption);
    // Opened on no row so that the controls learn the column sizes.
    AdoqEdit.setSql(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(m_rules.table()));
    // Saves go to the same table the query reads, the one the rules name for the kind and store.
    AdoqEdit.setUpdateTable(m_rules.table());
    AdoqEdit.open();
    buildPanels();
    // afterSaveAdd returns at once unless the latest SaveData succeeded, so a failed save leaves
    // the row as typed.
    connect(BtSaveAdd, &QPushButton::clicked, this, &TFrmCopyDataEdit::afterSaveAdd);
}

QWidget *TFrmCopyDataEdit::buildControl(const CopyField &field, QWidget *parent)
{
    switch (field.control) {
    case CopyControl::Text:
    case CopyControl::ReadOnly: {
        auto *edit = MakeNamed<QLineEdit>(field.name, parent);
        // A read-only box also takes no focus, so Tab skips it and it fires no exit checks.
        if (field.control == CopyControl::ReadOnly) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
        }
        Binder.bind(edit, field.column);
        return edit;
    }
    case CopyControl::Combo:
    case CopyControl::Choice: {
        auto *combo = MakeNamed<QComboBox>(field.name, parent);
        // Combo lets the operator type a value outside the list; Choice keeps to the items, such
        // as the blank and 限制 of the loan limit.
        combo->setEditable(field.control == CopyControl::Combo);
        combo->addItems(field.items);
        Binder.bind(combo, field.column);
        return combo;
    }
    case CopyControl::Money: {
        // A number box of the binder: what is typed stays as typed until
        // the box is left.
        auto *number = MakeNamed<QLineEdit>(field.name, parent);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Binder.bind(number, field.column);
        return number;
    }
    case CopyControl::Date: {
        auto *date = MakeNamed<QDateEdit>(field.name, parent);
        Binder.bind(date, field.column);
        return date;
    }
    case CopyControl::Memo: {
        auto *memo = MakeNamed<QPlainTextEdit>(field.name, parent);
        memo->setToolTip(QStringLiteral("双击打开窗口"));
        memo->setFixedHeight(48);
        // Mouse events of a QPlainTextEdit reach its viewport, not the widget, so the double-click
        // branch of eventFilter compares against the viewport.
        memo->viewport()->installEventFilter(this);
        Binder.bind(memo, field.column);
        return memo;
    }
    }
    return nullptr;
}

void TFrmCopyDataEdit::buildPanels()
{
    auto *outer = new QVBoxLayout(Panel1);
    auto *columns = new QHBoxLayout;
    QFormLayout *forms[3];
    for (QFormLayout *&form : forms) {
        form = new QFormLayout;
        columns->addLayout(form, 1);
        columns->setAlignment(form, Qt::AlignTop);
    }
    auto *memos = new QFormLayout;
    outer->addLayout(columns);
    outer->addLayout(memos);

    // Indexed so the button's lambda can capture i and look the field up when clicked.
    for (qsizetype i = 0; i < m_form.fields.size(); ++i) {
        const CopyField &field = m_form.fields.at(i);
        QWidget *control = buildControl(field, Panel1);
        // Memos keep their fixed height and own width; every other control gets room for a
        // barcode, ISBN or publisher.
        if (field.control != CopyControl::Memo)
            control->setMinimumWidth(kBoxWidth);
        // Keyed by form name; control() and the named members below find their widgets through
        // this.
        m_controls.insert(field.name, control);
        auto *caption = new QLabel(field.caption, Panel1);
        caption->setBuddy(control);
        QWidget *row = control;
        if (field.picker != CopyPicker::None) {
            auto *button = MakeNamed<QToolButton>(field.pickerButton, Panel1);
            button->setText(QStringLiteral("…"));
            button->setToolTip(QStringLiteral("点击按钮或按F5键选择设定数据"));
            // The button takes no focus, so clicking it does not leave (and
            // check) the box.
            button->setFocusPolicy(Qt::NoFocus);
            m_controls.insert(field.pickerButton, button);
            row = new QWidget(Panel1);
            auto *pair = new QHBoxLayout(row);
            pair->setContentsMargins(0, 0, 0, 0);
            pair->addWidget(control, 1);
            pair->addWidget(button);
            // "+" is typed into these boxes: only F5 opens the picker.
            ChoiceOnF5(control, button);
            connect(button, &QToolButton::clicked, this, [this, i] { pick(m_form.fields.at(i)); });
        }
        // For example, the loan limit, with panel 2, lands in the third column, while a memo
        // field, with panel 3, goes into the memo form.
        QFormLayout *form = field.panel < 3 ? forms[field.panel] : memos;
        form->addRow(caption, row);
        // Stores the row widget, which is the box-plus-button pair when there is a button, so
        // hiding a row also hides its button.
        m_rows.insert(field.name, {form, row});
    }

    ChkCopy = MakeNamed<QCheckBox>(QStringLiteral("ChkCopy"), QStringLiteral("新增时是否复制上一本书信息"), Panel1);
    OptionsRow = new QHBoxLayout;
    OptionsRow->addWidget(ChkCopy);
    OptionsRow->addStretch();
    outer->addLayout(OptionsRow);

    // A name the form lacks gives nullptr, as EditCode does in the pre-catalogue form, which drops
    // the barcode box; code below tests these members before use.
    auto line = [this](const char *name) { return qobject_cast<QLineEdit *>(control(QLatin1String(name))); };
    EditCode = line("EditCode");
    EditISBN = line("EditISBN");
    EditSort = line("EditSort");
    EditSCode = line("EditSCode");
    EditName = line("EditName");
    EditPublisher = line("EditPublisher");
    EditSupplier = line("EditSupplier");
    SpeedButton1 = qobject_cast<QToolButton *>(control(QStringLiteral("SpeedButton1")));
    SpeedButton2 = qobject_cast<QToolButton *>(control(QStringLiteral("SpeedButton2")));
    SpeedButton3 = qobject_cast<QToolButton *>(control(QStringLiteral("SpeedButton3")));
    EditRemarks = qobject_cast<QPlainTextEdit *>(control(QStringLiteral("EditRemarks")));
    EditRemarks1 = qobject_cast<QPlainTextEdit *>(control(QStringLiteral("EditRemarks1")));
    // Only the boxes the form has get the filter; the magazine form has no EditRemarks1, for one.
    for (QWidget *watched :
        {static_cast<QWidget *>(EditCode), static_cast<QWidget *>(EditISBN), static_cast<QWidget *>(EditSort),
            static_cast<QWidget *>(EditRemarks), static_cast<QWidget *>(EditRemarks1)}) {
        if (watched)
            watched->installEventFilter(this);
    }
}

void TFrmCopyDataEdit::fillVocabularies()
{
    const catalog::VocabularyStore store(CurrentSession().connection());
    for (const CopyField &field : m_form.fields) {
        // Fields naming no known vocabulary, which includes every field that is no Vocabulary
        // entry, keep the items they were built with.
        const catalog::Vocabulary *vocabulary = catalog::FindBookVocabulary(field.vocabulary);
        if (!vocabulary)
            continue;
        auto *combo = qobject_cast<QComboBox *>(control(field.name));
        // Cleared first, so showing the dialog again replaces the list instead of appending to it.
        combo->clear();
        combo->addItems(store.values(*vocabulary));
    }
}

void TFrmCopyDataEdit::FormShow()
{
    // The row is not open while the lists are filled, so clearing a box
    // writes nothing into it.
    AdoqEdit.close();
    fillVocabularies();
    const QString table = m_rules.table();
    if (EditMode == 1) {
        AdoqEdit.setSql(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
    } else {
        // A RecordId of 0 means the opener gave a list key instead; the rules resolve it to the
        // record's Id.
        if (RecordId == 0)
            RecordId = m_rules.idOf(KeyField, KeyValue);
        // Only the record edited is read, however many there are.
        AdoqEdit.setSql(QStringLiteral("SELECT * FROM %1 WHERE Id = ?").arg(table), {RecordId});
        // From here on the key names the record by Id, whichever column it was first given by.
        KeyField = QStringLiteral("Id");
        KeyValue = QString::number(RecordId);
    }
    TFrmBaseDataEdit::FormShow();
    // With no editable row, as when the Id matched nothing, the row is not loaded and no box takes
    // the focus.
    if (!hasRow())
        return;
    if (EditMode == 1)
        AdoqEdit.setValue(QStringLiteral("RegDate"), BusinessDate());
    if (EditCode)
        OldCode = AdoqEdit.value(QStringLiteral("Code")).toString();
    // After RegDate is set, so the date box shows the business date of a new record.
    Binder.load();
    rowStarted();
}

bool TFrmCopyDataEdit::hasRow() const
{
    const auto state = AdoqEdit.state();
    // A closed, empty or browsing dataset counts as no row; every write to AdoqEdit in this file
    // is guarded by this test.
    return AdoqEdit.recNo() >= 0 && (state == data::DataSet::State::Edit || state == data::DataSet::State::Insert);
}

QVariant TFrmCopyDataEdit::rowId() const
{
    return hasRow() ? AdoqEdit.value(QStringLiteral("Id")) : QVariant();
}

bool TFrmCopyDataEdit::isbnChangedThisVisit() const
{
    // False when the form has no ISBN box.
    return EditISBN && EditISBN->text() != m_isbnOnEntry;
}

void TFrmCopyDataEdit::copyInto(const Row &values)
{
    if (!hasRow())
        return;
    // Only the kind's copied columns that the values carry and this table has are written, so a
    // column absent from the table is skipped.
    for (const QString &column : catalog::CopiedColumns(*m_form.kind)) {
        if (values.contains(column) && AdoqEdit.fieldIndex(column) >= 0)
            AdoqEdit.setValue(column, values.value(column));
    }
}

void TFrmCopyDataEdit::fillPublisherFromIsbn()
{
    const QString isbn = EditISBN->text();
    // A blank ISBN fetches nothing, and a lookup with no answer leaves the publisher as it was.
    if (isbn.trimmed().isEmpty() || !hasRow())
        return;
    const QString publisher = m_rules.publisherByIsbn(isbn);
    if (!publisher.isEmpty())
        AdoqEdit.setValue(QStringLiteral("Publisher"), publisher);
}

void TFrmCopyDataEdit::setFieldVisible(const QString &name, bool visible)
{
    const auto row = m_rows.constFind(name);
    // Names the form lacks are ignored.
    if (row != m_rows.cend())
        row->first->setRowVisible(row->second, visible);
}

bool TFrmCopyDataEdit::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Opening a picker from a box and coming back neither records new entry values nor runs
        // the box's exit check halfway.
        if (ByAnotherWindow(event))
            break;
        // OldCode is taken only while a row exists; without one it keeps its last value.
        if (watched == EditCode && hasRow())
            OldCode = AdoqEdit.value(QStringLiteral("Code")).toString();
        else if (watched == EditISBN)
            m_isbnOnEntry = EditISBN->text();
        break;
    case QEvent::FocusOut:
        if (ByAnotherWindow(event))
            break;
        if (watched == EditCode)
            EditCodeExit();
        else if (watched == EditSort)
            EditSortExit();
        else if (watched == EditISBN)
            EditISBNExit();
        break;
    case QEvent::KeyPress:
        if (!IsEnter(event))
            break;
        if (watched == EditISBN) {
            EditISBNEnter();
        } else if (watched == EditRemarks || (EditRemarks1 && watched == EditRemarks1)) {
            // A memo takes no line breaks from Enter: it moves on to saving.
            BtSaveAdd->setFocus();
            // Consumed, so the memo gets no line break.
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        // Finds the memo whose viewport was double-clicked; other double-clicks pass on to the
        // base class.
        for (const CopyField &field : m_form.fields) {
            auto *memo = qobject_cast<QPlainTextEdit *>(control(field.name));
            if (field.control == CopyControl::Memo && memo && watched == memo->viewport()) {
                openMemoBox(field);
                return true;
            }
        }
        break;
    default:
        break;
    }
    return TFrmBaseDataEdit::eventFilter(watched, event);
}

void TFrmCopyDataEdit::EditCodeExit()
{
    const QString code = EditCode->text().trimmed();
    // An empty box is not checked here; the save check sees it. For example, an edited copy stored
    // as A001, changed to a barcode the rules reject, gets A001 back, while a new copy's box is
    // emptied.
    if (code.isEmpty() || !hasRow() || Allowed(m_rules.checkCode(code, rowId())))
        return;
    // A new copy's box is emptied; an edited copy gets back the barcode it
    // had when the box was entered.
    AdoqEdit.setValue(QStringLiteral("Code"), EditMode == 1 ? QString() : OldCode);
}

void TFrmCopyDataEdit::EditSortExit()
{
    if (!hasRow())
        return;
    const QString classCode = EditSort->text().trimmed();
    // A rejected class clears the class but leaves any call number already in the row.
    if (!classCode.isEmpty() && !Allowed(m_rules.checkClass(classCode))) {
        AdoqEdit.setValue(QStringLiteral("SortCode"), QString());
        return;
    }
    // Passing through the box keeps the number the row has, such as the one
    // taken over with the previous copy's values: the number follows the
    // class it was given for, however the class changed since (typed, or
    // picked with the button, which puts the focus back into the box).
    const bool numbered = !AdoqEdit.value(QStringLiteral("SortNum")).toString().trimmed().isEmpty();
    if (numbered && EditSort->text() == m_numberedClass)
        return;
    // Example: typing class I247 into a row with no number asks the rules for one and records
    // I247; leaving the box again with I247 and the number in place keeps it, while changing the
    // text to I246 asks for a new one. With no number returned, the row and the recorded class
    // stay unchanged.
    if (const auto number = m_rules.nextCallNumber(classCode, EditMode == 1)) {
        AdoqEdit.setValue(QStringLiteral("SortNum"), number->sortNum);
        AdoqEdit.setValue(QStringLiteral("Scode"), number->scode);
        m_numberedClass = EditSort->text();
    }
}

void TFrmCopyDataEdit::pick(const CopyField &field)
{
    QWidget *box = control(field.name);
    // The picker opens on what the box holds; controls that are not line edits give it an empty
    // preset.
    const QString preset = qobject_cast<QLineEdit *>(box) ? qobject_cast<QLineEdit *>(box)->text() : QString();
    PickedItem picked;
    switch (field.picker) {
    case CopyPicker::Class:
        picked = PickClass(this, preset);
        break;
    case CopyPicker::Publisher:
        picked = PickPublisher(this, preset);
        break;
    case CopyPicker::Supplier:
        picked = PickSupplier(this, preset);
        break;
    case CopyPicker::None:
        break;
    }
    // A cancelled picker leaves the row alone; a pick goes through the dataset, and the binder
    // shows it.
    if (!picked.isEmpty() && hasRow())
        AdoqEdit.setValue(field.column, picked.code);
    // Focus goes back to the box, so leaving it later runs its exit check on the picked value; the
    // return from the picker window itself is ignored by ByAnotherWindow.
    box->setFocus();
}

void TFrmCopyDataEdit::openMemoBox(const CopyField &field)
{
    auto *memo = qobject_cast<QPlainTextEdit *>(control(field.name));
    // A new dialog of the memo field's own type each time, built by the factory MemoField stored.
    std::unique_ptr<TFrmCopyMemo> box = field.memoBox(this);
    box->Memo1->setPlainText(memo->toPlainText());
    // Only an accepted dialog writes its text back, and only into an open row.
    if (Prompter::current().runModal(*box) == QDialog::Accepted && hasRow())
        AdoqEdit.setValue(field.column, box->Memo1->toPlainText());
}

bool TFrmCopyDataEdit::CheckData()
{
    return Allowed(m_rules.checkSave(CurrentRow(AdoqEdit)));
}

bool TFrmCopyDataEdit::SaveData()
{
    // Reset first, so any failure below keeps afterSaveAdd from copying a row that was not saved.
    m_saved = false;
    if (!hasRow())
        return false;
    const QString name = AdoqEdit.value(QStringLiteral("Name")).toString();
    if (!name.trimmed().isEmpty()) {
        // A blank title leaves the stored input codes as they were.
        const PyWbCode codes = GetPyWbCode(name);
        AdoqEdit.setValue(QStringLiteral("Py"), codes.PY);
        AdoqEdit.setValue(QStringLiteral("Wbh"), codes.WBH);
        AdoqEdit.setValue(QStringLiteral("Wb"), codes.WB);
    }
    // The barcode is stored as the loans and the checks name it.
    if (EditCode) {
        const QString code = AdoqEdit.value(QStringLiteral("Code")).toString();
        if (code != code.trimmed())
            AdoqEdit.setValue(QStringLiteral("Code"), code.trimmed());
    }
    // Runs after the input codes and the trimmed barcode are set, so a kind's own values see them.
    FillComputedValues();
    if (!TFrmBaseDataEdit::SaveData())
        return false;
    // Read back after the base save; LastSavedCode comes from the list's key column, Code in the
    // catalogue forms and Id in the pre-catalogue one.
    m_lastSaved = CurrentRow(AdoqEdit);
    LastSavedCode = m_lastSaved.text(m_form.listKey);
    m_saved = true;
    return true;
}

void TFrmCopyDataEdit::BeforePost()
{
    // The rules are told whether the row is new.
    m_rules.beforeSave(CurrentRow(AdoqEdit), EditMode == 1);
}

void TFrmCopyDataEdit::afterSaveAdd()
{
    if (!m_saved || !hasRow())
        return;
    // Each following record is dated on the business date, as the first one was in FormShow.
    AdoqEdit.setValue(QStringLiteral("RegDate"), BusinessDate());
    // The next copy of the same title: only its barcode is left to type.
    if (ChkCopy->isChecked())
        copyInto(m_rules.copiedValues(m_lastSaved));
    rowStarted();
}

void TFrmCopyDataEdit::rowStarted()
{
    // What the boxes hold before the operator visits them counts as found
    // there, not typed.
    m_isbnOnEntry = EditISBN->text();
    // The class found in the row counts as already numbered, so passing through the box keeps a
    // copied call number. This and the ISBN line above read both boxes unchecked; each form built
    // in CopyForm.cpp has both.
    m_numberedClass = EditSort->text();
    // EditCode in the catalogue forms, and EditISBN in the pre-catalogue form, which has no
    // barcode box.
    if (QWidget *first = control(m_form.firstField))
        first->setFocus();
}
