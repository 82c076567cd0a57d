#pragma once
#include <QAbstractTableModel>
#include <QPointer>

namespace data {

class DataSet;

// Shows a data set in Qt's item views: one column per field, one row per
// record in the data set's order. Display text follows the program's forms
// (dates "yyyy-MM-dd", money as its shortest decimal); Yes/No fields carry a
// check state instead of text. Edits go through the data set's edit/post.
//
// A view keeps a header section for every row it is shown, and each change
// in their number costs it time in proportion to all of them: rows are
// shown as the view comes near them (canFetchMore/fetchMore, reveal), never
// a whole large list at once. Row n of the model is row n of the data set.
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

    // Shows rows up to this one of the data set, if it has it.
    void reveal(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The text a cell shows.
    static QString displayText(const DataSet &dataSet, int row, int field);

private:
    // Shows the data set's rows up to count (at most those it has read).
    void showRows(int count);

    QPointer<DataSet> m_dataSet;
    QList<int> m_columnFields;
    bool m_resetting = false;
    int m_shown = 0; // the data set's first rows that the views are shown
    int m_wanted = 0; // rows to show as they are read
    bool m_inserting = false; // an insert told to the views awaits its end
    bool m_removing = false;
};

} // namespace data
