#pragma once
#include "frame/LayoutStore.h"

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace catalog {

// A one-column vocabulary of the catalogue: its table, which is also the
// layout code of its grid columns, and its title.
struct Vocabulary {
    QString table;
    QString title;
    QString button; // form name of the window's button
};

// The seven catalogue vocabularies in the window's order, suppliers first.
const QList<Vocabulary> &BookVocabularies();
// The vocabulary of a table name; nullptr for any other table, so that only
// these names ever reach SQL text.
const Vocabulary *FindBookVocabulary(const QString &table);

// What the vocabulary window lists and how its grid is laid out.
class VocabularyStore {
public:
    explicit VocabularyStore(const db::Connection &connection);

    // Every value of the vocabulary, ordered by value.
    QString listSql(const Vocabulary &vocabulary) const;
    // Every value of the vocabulary in the order it was entered: the items
    // of an entry form's combo box.
    QStringList values(const Vocabulary &vocabulary) const;
    // The grid columns of the vocabulary's layout; none when it has no rows.
    QList<LayoutColumn> columns(const Vocabulary &vocabulary) const;

private:
    const db::Connection &m_connection;
};

} // namespace catalog
