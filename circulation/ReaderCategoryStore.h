#pragma once
#include "frame/RowValues.h"
#include "frame/RuleResult.h"

#include <QStringList>

class Session;

namespace circulation {

// The reader categories (ReaderType): what a reader of each may borrow,
// how many items and for how long. Readers name their category by its name,
// so a name in use is never changed or deleted.
class ReaderCategoryStore {
public:
    explicit ReaderCategoryStore(const Session &session);

    // The name is not taken by another category (letter case aside).
    RuleResult checkName(const QString &name) const;
    // A name, free when the category is new, and no negative count.
    RuleResult checkSave(const Row &row, bool adding) const;
    // A category that readers still belong to stays.
    RuleResult checkDelete(const QString &name) const;

    // The counts and days of a category; an empty one means 0.
    static const QStringList &NumberColumns();
    // The values a new category starts with: no restriction for either kind.
    static Row newCategory();

private:
    const Session &m_session;
};

} // namespace circulation
