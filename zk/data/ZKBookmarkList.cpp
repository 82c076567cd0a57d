/*
 * The ids stay sorted and unique, so each lookup, insert and remove finds its place by binary
 * search.
 */
#include "ZKBookmarkList.h"

#include <algorithm>

bool TBookmarkList::Contains(qint64 id) const
{
    return std::binary_search(m_ids.cbegin(), m_ids.cend(), id);
}

void TBookmarkList::Insert(qint64 id)
{
    const auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    // An id already present is not added twice.
    if (at == m_ids.end() || *at != id)
        m_ids.insert(at, id);
}

void TBookmarkList::Remove(qint64 id)
{
    const auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (at != m_ids.end() && *at == id)
        m_ids.erase(at);
}
