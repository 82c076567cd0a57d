#pragma once
#include "db/Condition.h"
#include "frame/RowValues.h"
#include "frame/RuleResult.h"

#include <QString>

namespace db {
class Connection;
}

namespace catalog {

// The most publishers the picker lists while the operator types.
constexpr int kPublisherPickerRows = 30;

// A LIKE value for text the operator typed: "%" and "_" stay the wildcards
// they type, and the value is bound, so a quote is just a character. On
// PostgreSQL a backslash would escape the next character; it is doubled so
// that it matches itself as it does on SQLite.
QString LikeValue(const db::Connection &connection, const QString &pattern);

// The publishers (BookPub): name, ISBN prefix and the input codes of the name.
class PublisherRules {
public:
    explicit PublisherRules(const db::Connection &connection);

    // A publisher that copies still name is not deleted.
    RuleResult checkDelete(const Row &publisher) const;
    // The name is required; a new publisher's prefix must not be taken.
    RuleResult checkSave(const Row &publisher, bool adding) const;
    // Another publisher holds the prefix. An empty prefix is never a duplicate.
    bool prefixTaken(const QString &prefix) const;

    // The list window's quick search: part of the name, the whole prefix or
    // the start of an input code; every publisher for an empty text.
    db::Condition listSearch(const QString &text) const;
    // The picker's search: part of the name or of an input code.
    db::Condition pickerSearch(const QString &text) const;

private:
    const db::Connection &m_connection;
};

// "该出版社Isbn已有重复！请重新录入"
QString DuplicatePrefixText();

} // namespace catalog
