#pragma once
#include "dataset/RowDataSet.h"

namespace zk {

// The rows a label sheet prints, kept in memory: fixed fields, rows added
// and dropped by the window that fills them.
class LabelRows : public data::RowDataSet {
    Q_OBJECT
public:
    explicit LabelRows(const QList<data::Field> &fields, QObject *parent = nullptr);

    // Adds a row at the end, values in field order; it becomes current.
    void appendRow(const QVariantList &values);
    // Drops every row.
    void clear();
};

} // namespace zk
