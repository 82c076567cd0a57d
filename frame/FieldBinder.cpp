/*
 * Binds entry controls to data set fields in both directions. Each bind connects the control's
 * change signal to store and registers, through add, a show function that writes a value into the
 * control. The data set's row, reset and state signals reload every control, while a changed value
 * reloads all but number boxes being typed into. store writes only while the row is edited or
 * added, never while controls are being loaded, and marks the control doing the writing so the
 * reload skips it. Number boxes also check their text as it is typed, on focus loss and through
 * checkInput.
 */
#include "FieldBinder.h"

#include "DateBox.h"
#include "Messages.h"
#include "dataset/DataSet.h"
#include "dataset/FieldText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <cmath>
#include <optional>

namespace {

// AutoInc counts as a whole number, so its box refuses fractions as a count's does.
bool IsWholeNumber(data::FieldType type)
{
    return type == data::FieldType::SmallInt || type == data::FieldType::Integer || type == data::FieldType::AutoInc;
}

bool IsNumber(data::FieldType type)
{
    return IsWholeNumber(type) || type == data::FieldType::Float || type == data::FieldType::Currency;
}

// The value of a number box's text for its field: null for an empty box,
// nothing when the text is not a number of the field's kind ("abc", "-",
// "0.5" for a count). "25." and "1e3" read as 25 and 1000.
std::optional<QVariant> NumberOf(data::FieldType type, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QVariant();
    bool ok = false;
    // The C locale reads a dot as the decimal point whatever the system's locale is.
    const double number = QLocale::c().toDouble(trimmed, &ok);
    // A text that reads as infinity or NaN is refused, so only finite numbers reach the row.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    if (IsWholeNumber(type)) {
        // "1e3" passes because trunc(1000) is 1000; "2147483648" and "-2147483648" are refused
        // because their size is above 2147483647.
        if (number != std::trunc(number) || std::fabs(number) > 2147483647.0)
            return std::nullopt;
        // Within that bound the value converts to qint64 without loss.
        return QVariant(qint64(number));
    }
    // Money is kept exactly: it goes in as its shortest decimal text.
    if (type == data::FieldType::Currency)
        return QVariant(QString::number(number, 'f', QLocale::FloatingPointShortest));
    return QVariant(number);
}

// Two nulls are the same and a null never equals a number; otherwise both are compared as doubles,
// so qint64 25 and the currency text "25" match.
bool SameNumber(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toDouble() == b.toDouble();
}

} // namespace

FieldBinder::FieldBinder(data::DataSet &dataSet, QObject *parent)
    : QObject(parent)
    , m_dataSet(dataSet)
{
    connect(&dataSet, &data::DataSet::currentChanged, this, &FieldBinder::load);
    connect(&dataSet, &data::DataSet::reset, this, &FieldBinder::load);
    connect(&dataSet, &data::DataSet::stateChanged, this, &FieldBinder::load);
    // Values set by code (computed fields) show at once, except in a number
    // box being typed into: its text is checked when it is left or saved.
    connect(&dataSet, &data::DataSet::rowChanged, this, [this] { show(false); });
}

QString FieldBinder::NotANumberText(const QString &text, bool wholeNumber)
{
    return (wholeNumber ? QStringLiteral("“%1”不是有效的整数！") : QStringLiteral("“%1”不是有效的数字！"))
        .arg(text.trimmed());
}

// push_back can move the bindings, so no Binding pointer is kept: bindingOf finds it again each
// time.
void FieldBinder::add(QWidget *control, const QString &field, std::function<void(const QVariant &)> show)
{
    m_bindings.push_back({control, field, std::move(show)});
    load();
}

FieldBinder::Binding *FieldBinder::bindingOf(const QObject *control)
{
    for (Binding &binding : m_bindings) {
        if (binding.control == control)
            return &binding;
    }
    return nullptr;
}

// Null when the field is unknown or there is no current row.
QVariant FieldBinder::currentValue(const QString &field) const
{
    const int f = m_dataSet.fieldIndex(field);
    return f >= 0 && m_dataSet.recNo() >= 0 ? m_dataSet.value(f) : QVariant();
}

void FieldBinder::store(QWidget *control, const QString &field, const QVariant &value)
{
    // While show writes into controls, their change signals come back here and are dropped, so
    // loading never writes into the row.
    if (m_loading)
        return;
    const auto state = m_dataSet.state();
    if (state != data::DataSet::State::Edit && state != data::DataSet::State::Insert)
        return;
    // The outer mark is restored, so a store made during another does not clear it.
    QWidget *const outer = m_source;
    m_source = control;
    m_dataSet.setValue(field, value);
    m_source = outer;
}

void FieldBinder::load()
{
    show(true);
}

void FieldBinder::show(bool newRow)
{
    m_loading = true;
    for (Binding &binding : m_bindings) {
        // A destroyed control (null QPointer) is skipped; a new row ends any typing and overwrites
        // the box.
        if (!binding.control || binding.control == m_source || (binding.typing && !newRow))
            continue;
        binding.typing = false;
        binding.show(currentValue(binding.field));
    }
    m_loading = false;
}

void FieldBinder::bind(QLineEdit *edit, const QString &field)
{
    const int f = m_dataSet.fieldIndex(field);
    // An unknown field binds as plain text.
    const data::FieldType type = f >= 0 ? m_dataSet.fields().at(f).type : data::FieldType::String;
    if (IsNumber(type)) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString &text) {
            if (Binding *binding = bindingOf(edit))
                typeNumber(*binding, text);
        });
        // The filter catches the box's FocusOut for leaveNumber.
        edit->installEventFilter(this);
        add(edit, field, [edit, type](const QVariant &value) {
            // A text that already reads as the value stays as typed.
            const std::optional<QVariant> shown = NumberOf(type, edit->text());
            // If the text reads "25." and the row holds 25, the text stays; if a computed field
            // sets 30, the text is replaced.
            if (!shown || !SameNumber(*shown, value))
                edit->setText(data::FieldValueText(type, value));
        });
        // back() is the binding that add has just pushed.
        m_bindings.back().number = true;
        m_bindings.back().type = type;
        return;
    }
    // Only text boxes get a length limit; number boxes have none.
    if (f >= 0 && m_dataSet.fields().at(f).size > 0)
        edit->setMaxLength(m_dataSet.fields().at(f).size);
    // textEdited fires only for the operator's typing, never for setText.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, field](const QString &text) { store(edit, field, text); });
    add(edit, field, [edit](const QVariant &value) {
        // Comparing first avoids setText, which moves the cursor to the end.
        if (edit->text() != value.toString())
            edit->setText(value.toString());
    });
}

void FieldBinder::typeNumber(Binding &binding, const QString &text)
{
    if (m_loading)
        return;
    // before is taken at the first keystroke only. If the row holds 10 and the operator types
    // "12", then "12x", the row holds 12, and leaving the box puts 10 back.
    if (!binding.typing) {
        binding.before = currentValue(binding.field);
        binding.typing = true;
    }
    // A text on its way to a number ("-", "1e") waits; the row keeps the
    // last number typed.
    if (const std::optional<QVariant> number = NumberOf(binding.type, text))
        store(binding.control, binding.field, *number);
}

void FieldBinder::leaveNumber(Binding &binding)
{
    auto *edit = static_cast<QLineEdit *>(binding.control.data());
    if (NumberOf(binding.type, edit->text())) {
        // "25." is shown as the 25 it was read as.
        binding.typing = false;
        const QString shown = data::FieldValueText(binding.type, currentValue(binding.field));
        if (edit->text() != shown)
            edit->setText(shown);
        return;
    }
    const QString refused = edit->text();
    // A null source lets the row change reload every other control, but this box is still marked
    // typing and is skipped, so its text is set below.
    if (binding.typing)
        store(nullptr, binding.field, binding.before);
    binding.typing = false;
    edit->setText(data::FieldValueText(binding.type, currentValue(binding.field)));
    ShowInfo(NotANumberText(refused, IsWholeNumber(binding.type)));
}

bool FieldBinder::eventFilter(QObject *watched, QEvent *event)
{
    // The event still goes on to the box, so it loses the focus as usual.
    if (event->type() == QEvent::FocusOut) {
        Binding *binding = bindingOf(watched);
        if (binding && binding->number)
            leaveNumber(*binding);
    }
    return QObject::eventFilter(watched, event);
}

QString FieldBinder::checkInput()
{
    for (Binding &binding : m_bindings) {
        if (!binding.number || !binding.control)
            continue;
        auto *edit = static_cast<QLineEdit *>(binding.control.data());
        // An empty box reads as null and passes; only the first failing box is reported.
        if (!NumberOf(binding.type, edit->text())) {
            edit->setFocus();
            return NotANumberText(edit->text(), IsWholeNumber(binding.type));
        }
    }
    return {};
}

std::vector<FieldBinder::NumberBox> FieldBinder::numberBoxes() const
{
    std::vector<NumberBox> boxes;
    for (const Binding &binding : m_bindings) {
        // Boxes whose control has been destroyed are left out.
        if (binding.number && binding.control)
            boxes.push_back({static_cast<QLineEdit *>(binding.control.data()), binding.field});
    }
    return boxes;
}

void FieldBinder::bind(QComboBox *combo, const QString &field)
{
    const int f = m_dataSet.fieldIndex(field);
    if (combo->isEditable()) {
        if (f >= 0 && m_dataSet.fields().at(f).size > 0)
            combo->lineEdit()->setMaxLength(m_dataSet.fields().at(f).size);
        connect(combo, &QComboBox::editTextChanged, this,
            [this, combo, field](const QString &text) { store(combo, field, text); });
    } else {
        connect(combo, &QComboBox::currentTextChanged, this,
            [this, combo, field](const QString &text) { store(combo, field, text); });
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
    connect(check, &QCheckBox::toggled, this, [this, check, field](bool on) { store(check, field, on); });
    add(check, field, [check](const QVariant &value) { check->setChecked(value.toBool()); });
}

void FieldBinder::bind(QDateEdit *edit, const QString &field)
{
    // The box's lowest date stands for no date and shows empty.
    SetUpDateBox(edit);
    connect(edit, &QDateEdit::dateChanged, this, [this, edit, field](QDate date) {
        // The lowest date goes in as a null value of date type, not as the date itself.
        store(edit, field, date == edit->minimumDate() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(date));
    });
    add(edit, field, [edit](const QVariant &value) {
        const QDate date = value.toDate();
        // A null or invalid date, or one no later than the lowest (for example 1899-05-01), shows
        // the lowest date, that is, an empty box.
        edit->setDate(date.isValid() && date > edit->minimumDate() ? date : edit->minimumDate());
    });
}

void FieldBinder::bind(QSpinBox *edit, const QString &field)
{
    connect(edit, &QSpinBox::valueChanged, this, [this, edit, field](int number) { store(edit, field, number); });
    add(edit, field, [edit](const QVariant &value) {
        // valueChanged fires when show sets the value too; m_loading drops it, and the comparison
        // avoids needless sets.
        if (edit->value() != value.toInt())
            edit->setValue(value.toInt());
    });
}

void FieldBinder::bind(QDoubleSpinBox *edit, const QString &field)
{
    connect(
        edit, &QDoubleSpinBox::valueChanged, this, [this, edit, field](double number) { store(edit, field, number); });
    add(edit, field, [edit](const QVariant &value) {
        // The values are compared exactly as doubles.
        if (edit->value() != value.toDouble())
            edit->setValue(value.toDouble());
    });
}

void FieldBinder::bind(QPlainTextEdit *edit, const QString &field)
{
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] { store(edit, field, edit->toPlainText()); });
    add(edit, field, [edit](const QVariant &value) {
        // setPlainText fires textChanged and resets the cursor, so it runs only when the text
        // differs.
        if (edit->toPlainText() != value.toString())
            edit->setPlainText(value.toString());
    });
}
