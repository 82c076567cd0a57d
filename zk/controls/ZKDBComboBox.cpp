/*
 * Binds a combo box to one field of a data set through a TFieldDataLink. The link's DataChange
 * signal runs showField, which puts the field's text into the box. Its EditingChange signal runs
 * editingChanged, which sets the line edit's read-only state. Operator actions go the other way:
 * keys, opening the list and picks ask the link to enter edit state, text changes mark the link
 * modified, and losing the focus writes the current text back with UpdateRecord. The m_loading
 * flag is set only while showField writes into the box, so those writes do not mark the field
 * modified.
 */
#include "ZKDBComboBox.h"

#include "dataset/FieldText.h"
#include "prompt/Prompter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

TZKDBComboBox::TZKDBComboBox(QWidget *parent)
    : TZKComboBox(parent)
{
    connect(&m_link, &TFieldDataLink::DataChange, this, &TZKDBComboBox::showField);
    connect(&m_link, &TFieldDataLink::EditingChange, this, &TZKDBComboBox::editingChanged);
    connect(this, &QComboBox::activated, this, &TZKDBComboBox::picked);
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!m_loading)
            m_link.Modify();
    });
}

void TZKDBComboBox::setDataSource(data::DataSet *dataSet)
{
    m_link.setDataSource(dataSet);
}

void TZKDBComboBox::setDataField(const QString &field)
{
    m_link.setFieldName(field);
}

void TZKDBComboBox::showField()
{
    // While the focused box holds text the operator has changed, a value arriving from the data
    // set is not allowed to overwrite it.
    if (m_link.Modified() && hasFocus())
        return;
    const QString text = m_link.FieldText();
    const int item = findText(text);
    m_loading = true;
    // findText gives -1 when no item matches. A non-editable box then gets index -1 and shows no
    // selection, while an editable box shows the raw text: a field text "abc" that is not in the
    // list goes through setEditText.
    if (item >= 0 || !isEditable())
        setCurrentIndex(item);
    else
        setEditText(text);
    m_loading = false;
    // Called here because a new row or field can change whether editing is allowed.
    editingChanged();
}

void TZKDBComboBox::editingChanged()
{
    if (lineEdit())
        lineEdit()->setReadOnly(!(m_link.Editing() && m_link.CanModify()));
}

void TZKDBComboBox::picked()
{
    // A pick while the data set cannot be edited is undone.
    if (!m_link.Edit()) {
        // hidePopup runs after the reset and sees the link not editing, so it calls showField and
        // the field's own value replaces the pick.
        m_link.Reset();
        hidePopup();
        return;
    }
    m_link.Modify();
}

void TZKDBComboBox::showPopup()
{
    m_link.Edit();
    TZKComboBox::showPopup();
}

void TZKDBComboBox::hidePopup()
{
    TZKComboBox::hidePopup();
    if (!m_link.Editing())
        showField();
}

void TZKDBComboBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (key == Qt::Key_Escape) {
        m_link.Reset();
        if (lineEdit())
            lineEdit()->selectAll();
        event->accept();
        return;
    }
    // While Edit fails, the arrows are swallowed so they cannot step to another item.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !m_link.Edit()) {
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint() && !ctrl;
    const data::Field *field = m_link.Field();
    if (printable && field && !data::FieldAcceptsChar(field->type, text.at(0))) {
        QApplication::beep();
        event->accept();
        return;
    }
    // Only keys that change the text start editing; navigation keys reach the base class without
    // touching the data set.
    if (printable || key == Qt::Key_Backspace || (ctrl && (key == Qt::Key_V || key == Qt::Key_X)))
        m_link.Edit();
    TZKComboBox::keyPressEvent(event);
}

void TZKDBComboBox::focusOutEvent(QFocusEvent *event)
{
    TZKComboBox::focusOutEvent(event);
    // Focus lost to another window or to a popup, such as the list itself, does not count as
    // leaving the box, so nothing is written.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    try {
        m_link.UpdateRecord(currentText());
    } catch (const data::DataSetError &error) {
        if (lineEdit())
            lineEdit()->selectAll();
        // When the value is rejected, the focus is taken back and the whole text selected before
        // the error is shown.
        setFocus(Qt::OtherFocusReason);
        prompt::error(QString::fromUtf8(error.what()));
    }
}
