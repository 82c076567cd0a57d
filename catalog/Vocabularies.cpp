/*
 * Lists the seven catalogue vocabularies and reads their values and grid column layouts. The list
 * is a function-local static built on the first call. FindBookVocabulary returns a pointer into
 * that list, which stays valid for the rest of the program. VocabularyStore puts a Vocabulary's
 * table name straight into its SQL text, so the names it sees are those of this list when callers
 * look them up through FindBookVocabulary.
 */
#include "Vocabularies.h"

#include "db/Connection.h"

#include <QSqlQuery>

namespace catalog {

const QList<Vocabulary> &BookVocabularies()
{
    static const QList<Vocabulary> vocabularies = {
        {QStringLiteral("Booksupplier"), QStringLiteral("代理商"), QStringLiteral("SBtSupplier")},
        {QStringLiteral("Bookattch"), QStringLiteral("附件"), QStringLiteral("SBtAttach")},
        {QStringLiteral("Bookposi"), QStringLiteral("架位"), QStringLiteral("SBtPosition")},
        {QStringLiteral("Bookgrade"), QStringLiteral("分级"), QStringLiteral("SBtGrade")},
        {QStringLiteral("BookLang"), QStringLiteral("语系"), QStringLiteral("SBtLanguage")},
        {QStringLiteral("BookPrint"), QStringLiteral("印刷"), QStringLiteral("SbtPrint")},
        {QStringLiteral("BookSize"), QStringLiteral("尺寸"), QStringLiteral("SbtSize")},
    };
    return vocabularies;
}

const Vocabulary *FindBookVocabulary(const QString &table)
{
    for (const Vocabulary &vocabulary : BookVocabularies()) {
        // The match ignores case: "booksize" finds BookSize.
        if (vocabulary.table.compare(table, Qt::CaseInsensitive) == 0)
            return &vocabulary;
    }
    return nullptr;
}

VocabularyStore::VocabularyStore(const db::Connection &connection)
    : m_connection(connection)
{
}

QString VocabularyStore::listSql(const Vocabulary &vocabulary) const
{
    // The table name comes from the fixed list above, never from the operator.
    return QStringLiteral("SELECT * FROM %1 ORDER BY Code").arg(vocabulary.table);
}

QStringList VocabularyStore::values(const Vocabulary &vocabulary) const
{
    // Ordering by Id gives the entry order, unlike listSql, which orders by Code. Only the first
    // column, Code, is read.
    QSqlQuery rows = m_connection.query(QStringLiteral("SELECT Code FROM %1 ORDER BY Id").arg(vocabulary.table));
    QStringList values;
    while (rows.next())
        values << rows.value(0).toString();
    return values;
}

QList<LayoutColumn> VocabularyStore::columns(const Vocabulary &vocabulary) const
{
    // The vocabulary's table name doubles as the layout code.
    return GridLayoutStore(m_connection).columns(vocabulary.table, false);
}

} // namespace catalog
