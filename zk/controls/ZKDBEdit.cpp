#include "ZKDBEdit.h"

#include "LookupHooks.h"
#include "dataset/FieldText.h"
#include "prompt/Prompter.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

constexpr int kNoMaxLength = 32767;

} // namespace

TZKDBEDIT::TZKDBEDIT(QWidget *parent)
    : TZKEdit(parent)
{
    setReadOnly(true);
    connect(&m_link, &TFieldDataLink::DataChange, this, &TZKDBEDIT::showField);
    connect(&m_link, &TFieldDataLink::EditingChange, this, &TZKDBEDIT::editingChanged);
    // Typed text and text from a pad alike mark the field changed.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            m_link.Modify();
    });
}

void TZKDBEDIT::setDataSource(data::DataSet *dataSet)
{
    m_link.setDataSource(dataSet);
    fieldChanged();
}

void TZKDBEDIT::setDataField(const QString &field)
{
    m_lookup.CodeField = field;
    m_lookup.NameField = field;
    m_link.setFieldName(field);
    fieldChanged();
}

void TZKDBEDIT::setLookupField(const TZKLookupField &lookup)
{
    m_lookup = lookup;
    showField();
}

void TZKDBEDIT::fieldChanged()
{
    // A string field lends its size as the limit, unless one was set.
    if (m_maxFromField)
        setMaxLength(kNoMaxLength);
    m_maxFromField = false;
    const data::Field *field = m_link.Field();
    if (field && field->type == data::FieldType::String && field->size > 0 && maxLength() == kNoMaxLength) {
        setMaxLength(field->size);
        m_maxFromField = true;
    }
    editingChanged();
    showField();
}

QString TZKDBEDIT::shownField() const
{
    if (!m_lookup.Enabled)
        return m_link.FieldName();
    return hasFocus() ? m_lookup.CodeField : m_lookup.NameField;
}

void TZKDBEDIT::showField()
{
    // A value of the row set by code leaves what is being typed alone.
    if (m_link.Modified() && hasFocus())
        return;
    // The same text is left alone, keeping the selection typing replaces.
    const QString text = m_link.FieldText(shownField());
    if (text == this->text())
        return;
    m_loading = true;
    setText(text);
    m_loading = false;
}

void TZKDBEDIT::editingChanged()
{
    setReadOnly(!(m_link.Editing() && m_link.CanModify()));
}

bool TZKDBEDIT::IsEditable()
{
    return m_link.Edit();
}

void TZKDBEDIT::ButtonClick()
{
    TZKEdit::ButtonClick();
    const auto &runLookup = zk::LookupHooks().RunLookupAction;
    if (runLookup && !m_link.ReadOnly() && DataType() == TEditDataType::edtText && Button()->Visible())
        runLookup(this);
}

void TZKDBEDIT::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (key == Qt::Key_Escape) {
        m_link.Reset();
        selectAll();
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint() && !ctrl;
    const data::Field *field = m_link.Field();
    if (printable && field && !data::FieldAcceptsChar(field->type, text.at(0))
        && !(Button()->Visible() && text == u"+")) {
        QApplication::beep();
        event->accept();
        return;
    }
    // Keys that change the text put the data set into edit state first.
    if (printable || key == Qt::Key_Backspace || key == Qt::Key_Delete
        || (ctrl && (key == Qt::Key_V || key == Qt::Key_X))
        || (key == Qt::Key_Insert && event->modifiers().testFlag(Qt::ShiftModifier)))
        m_link.Edit();
    TZKEdit::keyPressEvent(event);
}

void TZKDBEDIT::focusInEvent(QFocusEvent *event)
{
    TZKEdit::focusInEvent(event);
    if (m_lookup.Enabled) {
        showField();
        selectAll();
    }
}

void TZKDBEDIT::focusOutEvent(QFocusEvent *event)
{
    TZKEdit::focusOutEvent(event);
    // A box or another program taking the focus is no leaving of the edit.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    try {
        m_link.UpdateRecord(text());
    } catch (const data::DataSetError &error) {
        selectAll();
        setFocus(Qt::OtherFocusReason);
        prompt::error(QString::fromUtf8(error.what()));
        return;
    }
    if (m_lookup.Enabled)
        showField();
}
