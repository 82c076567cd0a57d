#pragma once
#include <QList>

// The marked rows of a grid, kept as record ids (bookmarks) in ascending
// order, so that they name the same records after a sort or a delete.
class TBookmarkList {
public:
    int Count() const { return int(m_ids.size()); }
    qint64 Items(int index) const { return m_ids.at(index); }
    bool Contains(qint64 id) const;
    void Insert(qint64 id);
    void Remove(qint64 id);
    void Clear() { m_ids.clear(); }
    const QList<qint64> &ids() const { return m_ids; }

private:
    QList<qint64> m_ids;
};
