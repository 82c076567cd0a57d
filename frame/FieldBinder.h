#pragma once
#include <QObject>
#include <QPointer>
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
class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(data::DataSet &dataSet, QObject *parent = nullptr);

    void bind(QLineEdit *edit, const QString &field);
    // An editable combo box takes typed text; a fixed one its item text.
    void bind(QComboBox *combo, const QString &field);
    void bind(QCheckBox *check, const QString &field);
    void bind(QDateEdit *edit, const QString &field);
    void bind(QSpinBox *edit, const QString &field);
    void bind(QDoubleSpinBox *edit, const QString &field);
    void bind(QPlainTextEdit *edit, const QString &field);

    // Shows the current row's values in every bound control.
    void load();

private:
    struct Binding {
        QPointer<QWidget> control;
        QString field;
        std::function<void(const QVariant &)> show;
    };
    void add(QWidget *control, const QString &field, std::function<void(const QVariant &)> show);
    void store(const QString &field, const QVariant &value);

    data::DataSet &m_dataSet;
    std::vector<Binding> m_bindings;
    bool m_loading = false;
};
