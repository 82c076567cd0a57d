#include "FieldBinder.h"

#include "dataset/DataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

FieldBinder::FieldBinder(data::DataSet &dataSet, QObject *parent)
    : QObject(parent)
    , m_dataSet(dataSet)
{
    connect(&dataSet, &data::DataSet::currentChanged, this, &FieldBinder::load);
    connect(&dataSet, &data::DataSet::reset, this, &FieldBinder::load);
    connect(&dataSet, &data::DataSet::stateChanged, this, &FieldBinder::load);
    // Values set by code (computed fields) show at once; controls only take
    // values that differ, so typing is never disturbed.
    connect(&dataSet, &data::DataSet::rowChanged, this, &FieldBinder::load);
}

void FieldBinder::add(QWidget *control, const QString &field, std::function<void(const QVariant &)> show)
{
    m_bindings.push_back({control, field, std::move(show)});
    load();
}

void FieldBinder::store(const QString &field, const QVariant &value)
{
    if (m_loading)
        return;
    const auto state = m_dataSet.state();
    if (state == data::DataSet::State::Edit || state == data::DataSet::State::Insert)
        m_dataSet.setValue(field, value);
}

void FieldBinder::load()
{
    m_loading = true;
    for (const Binding &binding : m_bindings) {
        if (!binding.control)
            continue;
        const int f = m_dataSet.fieldIndex(binding.field);
        binding.show(f >= 0 && m_dataSet.recNo() >= 0 ? m_dataSet.value(f) : QVariant());
    }
    m_loading = false;
}

void FieldBinder::bind(QLineEdit *edit, const QString &field)
{
    const int f = m_dataSet.fieldIndex(field);
    if (f >= 0 && m_dataSet.fields().at(f).size > 0)
        edit->setMaxLength(m_dataSet.fields().at(f).size);
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { store(field, text); });
    add(edit, field, [edit](const QVariant &value) {
        if (edit->text() != value.toString())
            edit->setText(value.toString());
    });
}

void FieldBinder::bind(QComboBox *combo, const QString &field)
{
    const int f = m_dataSet.fieldIndex(field);
    if (combo->isEditable()) {
        if (f >= 0 && m_dataSet.fields().at(f).size > 0)
            combo->lineEdit()->setMaxLength(m_dataSet.fields().at(f).size);
        connect(combo, &QComboBox::editTextChanged, this, [this, field](const QString &text) { store(field, text); });
    } else {
        connect(
            combo, &QComboBox::currentTextChanged, this, [this, field](const QString &text) { store(field, text); });
    }
    add(combo, field, [combo](const QVariant &value) {
        if (combo->isEditable()) {
            if (combo->currentText() != value.toString())
                combo->setEditText(value.toString());
        } else
            combo->setCurrentIndex(combo->findText(value.toString()));
    });
}

void FieldBinder::bind(QCheckBox *check, const QString &field)
{
    connect(check, &QCheckBox::toggled, this, [this, field](bool on) { store(field, on); });
    add(check, field, [check](const QVariant &value) { check->setChecked(value.toBool()); });
}

void FieldBinder::bind(QDateEdit *edit, const QString &field)
{
    connect(edit, &QDateEdit::dateChanged, this, [this, field](QDate date) { store(field, date); });
    add(edit, field, [edit](const QVariant &value) {
        edit->setDate(value.toDate().isValid() ? value.toDate() : edit->minimumDate());
    });
}

void FieldBinder::bind(QSpinBox *edit, const QString &field)
{
    connect(edit, &QSpinBox::valueChanged, this, [this, field](int number) { store(field, number); });
    add(edit, field, [edit](const QVariant &value) { edit->setValue(value.toInt()); });
}

void FieldBinder::bind(QDoubleSpinBox *edit, const QString &field)
{
    connect(edit, &QDoubleSpinBox::valueChanged, this, [this, field](double number) { store(field, number); });
    add(edit, field, [edit](const QVariant &value) { edit->setValue(value.toDouble()); });
}

void FieldBinder::bind(QPlainTextEdit *edit, const QString &field)
{
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] { store(field, edit->toPlainText()); });
    add(edit, field, [edit](const QVariant &value) {
        if (edit->toPlainText() != value.toString())
            edit->setPlainText(value.toString());
    });
}
