#pragma once
#include <QHash>
#include <QString>
#include <QVariant>

namespace data {
class DataSet;
}

// One row by field name, as a rule reads it. Names match without regard to
// case: the engines spell the same column differently ("Code", "code").
class Row {
public:
    Row() = default;
    Row(std::initializer_list<std::pair<QString, QVariant>> values);

    // Null when the row has no such field.
    QVariant value(const QString &field) const { return m_values.value(field.toLower()); }
    QString text(const QString &field) const { return value(field).toString(); }
    bool contains(const QString &field) const { return m_values.contains(field.toLower()); }
    void insert(const QString &field, const QVariant &value) { m_values.insert(field.toLower(), value); }
    bool isEmpty() const { return m_values.isEmpty(); }

private:
    QHash<QString, QVariant> m_values;
};

// The current row of a data set; empty when there is none.
Row CurrentRow(const data::DataSet &dataSet);
