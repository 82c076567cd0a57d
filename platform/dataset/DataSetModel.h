#pragma once
#include <QAbstractTableModel>
#include <QPointer>

namespace data {

class DataSet;

// Shows a data set in Qt's item views: one column per field, one row per
// record in the data set's order. Display text follows the program's forms
// (dates "yyyy-MM-dd", money as its shortest decimal); Yes/No fields carry a
// check state instead of text. Edits go through the data set's edit/post.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet *dataSet, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_dataSet; }
    // Shows these fields as the columns, in this order (-1: an empty column);
    // an empty map shows every field.
    void setColumnFields(const QList<int> &fields);
    // The field a column shows; -1 when none.
    int fieldOfColumn(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The text a cell shows.
    static QString displayText(const DataSet &dataSet, int row, int field);

private:
    QPointer<DataSet> m_dataSet;
    QList<int> m_columnFields;
    bool m_resetting = false;
};

} // namespace data
