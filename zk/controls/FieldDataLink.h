#pragma once
#include "dataset/DataSet.h"

#include <QObject>
#include <QPointer>

// Ties a control to one field of a data set: the control shows the current
// row's value as text, enters edit state through the link when the operator
// starts to type, and writes its text back into the field.
class TFieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit TFieldDataLink(QObject *parent = nullptr);

    data::DataSet *DataSource() const { return m_dataSet; }
    void setDataSource(data::DataSet *dataSet);
    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // The bound field; nullptr without a data set, with an unknown name.
    const data::Field *Field() const;
    // A data set with a current row and the field.
    bool Active() const;
    bool Editing() const;
    bool CanModify() const;
    // Puts the data set into edit state when it may be changed; true when
    // the field can now be written.
    bool Edit();
    bool Modified() const { return m_modified; }
    void Modify() { m_modified = true; }
    // Shows the field's value again, dropping what was typed.
    void Reset();

    // The current row's value of the field (or of another field) as text.
    QString FieldText() const;
    QString FieldText(const QString &name) const;
    // Writes typed text into the field when it was changed; raises
    // DataSetError when the text is no value of the field.
    void UpdateRecord(const QString &text);

Q_SIGNALS:
    // The value to show may have changed: another row or a reset (Modified
    // is then false), or a value of the row set by code (Modified kept).
    void DataChange();
    // The data set entered or left edit state.
    void EditingChange();

private:
    void dataSetChanged();

    QPointer<data::DataSet> m_dataSet;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_writing = false;
    QList<QMetaObject::Connection> m_connections;
};
