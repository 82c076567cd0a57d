#pragma once
#include "dataset/Field.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

namespace data {
class DataSet;
}

// Ties entry controls to fields of a data set, as the data-aware controls of
// a record dialog: each control shows the current row's value, and what the
// operator types goes into the row while it is being edited or added. Text
// controls get the field's declared length as their limit.
//
// A control is never rewritten by the change of the row that it made itself,
// so what is being typed stays as typed. A line edit bound to a numeric field
// is a number box: it keeps its text while it is typed ("25.", "-", ""), puts
// every text that reads as a number into the row, and refuses a text that
// does not when it is left (the value from before the typing comes back) or
// when the row is saved (checkInput).
class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(data::DataSet &dataSet, QObject *parent = nullptr);

    void bind(QLineEdit *edit, const QString &field);
    // An editable combo box takes typed text; a fixed one its item text.
    void bind(QComboBox *combo, const QString &field);
    void bind(QCheckBox *check, const QString &field);
    // A null date shows an empty box.
    void bind(QDateEdit *edit, const QString &field);
    void bind(QSpinBox *edit, const QString &field);
    void bind(QDoubleSpinBox *edit, const QString &field);
    void bind(QPlainTextEdit *edit, const QString &field);

    // Shows the current row's values in every bound control.
    void load();

    // The refusal of the first number box whose text is not a number, with
    // the box focused; empty when every box reads.
    QString checkInput();

    // The number boxes, with their fields, in the order they were bound.
    struct NumberBox {
        QLineEdit *edit;
        QString field;
    };
    std::vector<NumberBox> numberBoxes() const;

    // "“abc”不是有效的数字！", or "… 整数！" for a box of a count.
    static QString NotANumberText(const QString &text, bool wholeNumber);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding {
        QPointer<QWidget> control;
        QString field;
        std::function<void(const QVariant &)> show;
        bool number = false;
        data::FieldType type = data::FieldType::String;
        // The row's value before the box's text was first changed by typing.
        QVariant before{};
        bool typing = false;
    };
    void add(QWidget *control, const QString &field, std::function<void(const QVariant &)> show);
    // Shows the row in the controls; a change of the row (not a new row)
    // leaves a number box being typed into as it is.
    void show(bool newRow);
    void store(QWidget *control, const QString &field, const QVariant &value);
    void typeNumber(Binding &binding, const QString &text);
    void leaveNumber(Binding &binding);
    Binding *bindingOf(const QObject *control);
    QVariant currentValue(const QString &field) const;

    data::DataSet &m_dataSet;
    std::vector<Binding> m_bindings;
    bool m_loading = false;
    // The control whose typing is being stored: the row change it causes
    // reloads every other control but not this one.
    QWidget *m_source = nullptr;
};
