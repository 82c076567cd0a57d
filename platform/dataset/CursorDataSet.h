#pragma once
#include "DataSet.h"

namespace data {

// A data set whose cursor is a position in its present order, with the
// cursor moves and the edit cycle that every such set shares. How rows are
// kept, written and removed is the derived set's, through the hooks below.
class CursorDataSet : public DataSet {
    Q_OBJECT
public:
    explicit CursorDataSet(QObject *parent = nullptr);

    int recNo() const override { return m_row; }
    bool eof() const override { return m_row < 0 || presentRow(m_row + 1, 1) < 0; }
    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    bool moveTo(int row) override;

    qint64 bookmark() const override { return m_row < 0 ? 0 : recordIdAt(m_row); }
    bool gotoBookmark(qint64 id) override;

    using DataSet::value;
    QVariant value(int field) const override { return m_row < 0 ? QVariant() : valueAt(m_row, field); }

    void edit() override;
    void insert() override;
    void append() override;
    void post() override;
    void cancel() override;
    void deleteRecord() override;

protected:
    // Makes a row current without telling the views.
    void setRow(int row) { m_row = row; }
    // Ends an open or requery: the row is current, the set browses, and the
    // views are told by a reset.
    void becomeOpen(int row);
    void notifyCurrent();
    // Takes a row out of the order, telling the views; a row before the
    // current one keeps the current record, the current row's going makes
    // the next row current.
    void removeRow(int row);

    // The nearest row from that one in that direction that can be shown
    // (a row whose record has gone is passed over); -1 when none.
    int presentRow(int from, int step) const;
    virtual bool isPresent(int row) const
    {
        Q_UNUSED(row)
        return true;
    }
    // Reads the rows a set still reading has left; before a change.
    virtual void finishRead() {}

    // The steps of the edit cycle that depend on where rows are kept.
    // Keeps the current row's values as they were when editing began.
    virtual void beginEdit() = 0;
    // A new, empty row placed at that position of the order.
    virtual void placeNewRow(int row) = 0;
    // Writes the edited or inserted row (the state tells which).
    virtual void writeRow() = 0;
    // Drops the typed values of the edited or inserted row.
    virtual void discardChanges() = 0;
    // Deletes the current row's record from where the rows come from.
    virtual void deleteCurrentRecord() = 0;
    // Takes a row out of the order.
    virtual void takeRow(int row) = 0;

private:
    // A row beyond those read is looked for among all of them.
    bool hasRow(int row) const { return row >= 0 && (row < rowsRead() || row < recordCount()); }
    void insertRowAt(int row);

    int m_row = -1;
};

} // namespace data
