/*
 * Builds the two-character index that speeds up "contains" searches, and turns search patterns
 * into the terms that index holds. For SQLite, each indexed table gets a contentless FTS5 table,
 * insert, delete and update triggers, and a fill from the current rows; SQL computes each value's
 * pairs as hexadecimal tokens. For PostgreSQL, there is one SQL function that yields a value's
 * distinct pairs and one GIN index over it per column. SearchPieces and SearchPairs compute, on
 * the search side, the same pairs in the same uppercase hexadecimal spelling that SQLite's hex()
 * writes.
 */
#include "TextIndex.h"

#include "Dialect.h"

#include <QRegularExpression>
#include <QSet>

namespace db {
namespace {

// The pairs of one value in SQL, as the SQLite index stores them: the
// hexadecimal pairs separated by blanks; NULL for a value shorter than two
// characters. Statements inside a trigger may not use WITH, so the
// positions 0 .. length - 2 come from a JSON array of that many zeros.
QString sqlitePairsOf(const QString &value)
{
    // For a value of length 4: zeroblob(3) gives hex 000000, which becomes ",0,0,0"; substr from 2
    // drops the first comma to give [0,0,0], whose keys 0, 1 and 2 start the pairs at characters
    // 1, 2 and 3. For a value of length 1, the array is empty and group_concat over no rows is
    // NULL.
    return QStringLiteral("(SELECT group_concat(hex(substr(lower(%1), p.key + 1, 2)), ' ') FROM json_each('[' || "
                          "substr(replace(hex(zeroblob(length(%1) - 1)), '00', ',0'), 2) || ']') AS p)")
        .arg(value);
}

QString sqliteValues(const QStringList &columns, const QString &row)
{
    QStringList values;
    for (const QString &column : columns)
        values << sqlitePairsOf(row + column);
    return values.join(u", ");
}

QStringList sqliteStatements(const IndexedText &indexed)
{
    const QString &table = indexed.table;
    const QString index = TextIndexTableOf(table);
    const QString columns = indexed.columns.join(u", ");
    // For example, Bookinfo gives tr_bookinfo_text, with _insert, _delete and _update added per
    // trigger.
    const QString trigger = QStringLiteral("tr_%1_text").arg(table.toLower());
    const QString add = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (NEW.Id, %3)")
                            .arg(index, columns, sqliteValues(indexed.columns, QStringLiteral("NEW.")));
    // A table without its own copy of the values forgets a row only when told
    // the values it was given, which the old row still yields.
    const QString remove = QStringLiteral("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', OLD.Id, %3)")
                               .arg(index, columns, sqliteValues(indexed.columns, QStringLiteral("OLD.")));
    QStringList fill;
    for (const QString &column : indexed.columns)
        fill << sqlitePairsOf(column);
    // The virtual table comes first because the triggers and the fill write into it. detail=column
    // keeps which column holds each term, which the column filter of a match query needs. The
    // ascii tokenizer splits only at the blanks, since hexadecimal digits are letters and digits.
    return {
        QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='', detail=column, tokenize='ascii')")
            .arg(index, columns),
        QStringLiteral("CREATE TRIGGER %1_insert AFTER INSERT ON %2 BEGIN %3; END").arg(trigger, table, add),
        QStringLiteral("CREATE TRIGGER %1_delete AFTER DELETE ON %2 BEGIN %3; END").arg(trigger, table, remove),
        QStringLiteral("CREATE TRIGGER %1_update AFTER UPDATE OF Id, %2 ON %3 BEGIN %4; %5; END")
            .arg(trigger, columns, table, remove, add),
        QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT Id, %3 FROM %4").arg(index, columns, fill.join(u", "), table),
    };
}

QStringList postgresStatements()
{
    // DISTINCT keeps each pair once per value. generate_series(1, length - 1) is empty for a
    // single character, which gives an empty array. STRICT returns NULL for NULL, and IMMUTABLE is
    // required of a function used in an index expression.
    QStringList statements{
        QStringLiteral("CREATE FUNCTION text_bigrams(value TEXT) RETURNS TEXT[] LANGUAGE sql IMMUTABLE STRICT "
                       "PARALLEL SAFE AS 'SELECT ARRAY(SELECT DISTINCT substr(v, i, 2) FROM (SELECT lower(value) "
                       "AS v) AS folded, generate_series(1, length(v) - 1) AS i)'"),
    };
    for (const IndexedText &indexed : IndexedTexts()) {
        for (const QString &column : indexed.columns) {
            // For example, ix_bookinfo_name_bigrams on Bookinfo. The expression is written as
            // TextSearch writes it, since the planner uses the index only for the same expression.
            statements << QStringLiteral(
                "CREATE INDEX ix_%1_%2_bigrams ON %3 USING gin (text_bigrams(CAST(%4 AS TEXT)))")
                              .arg(indexed.table.toLower(), column.toLower(), indexed.table, column);
        }
    }
    return statements;
}

// Latin capitals to small letters and nothing else, as SQLite's lower() and LIKE fold.
QString foldLatin(const QString &text)
{
    QString folded = text;
    // A–Z are single code units, so surrogate pairs are never touched.
    for (QChar &c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return folded;
}

} // namespace

const QList<IndexedText> &IndexedTexts()
{
    // BookinfoPre indexes no Code column.
    static const QList<IndexedText> texts{
        {QStringLiteral("Bookinfo"),
            {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Writer"), QStringLiteral("SortCode")}},
        {QStringLiteral("Magzinfo"),
            {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Writer"), QStringLiteral("SortCode")}},
        {QStringLiteral("BookinfoPre"), {QStringLiteral("Name"), QStringLiteral("Writer"), QStringLiteral("SortCode")}},
    };
    return texts;
}

bool IsTextIndexed(const QString &table, const QString &column)
{
    for (const IndexedText &indexed : IndexedTexts()) {
        // Table names match without regard to case; an unlisted table, or an unlisted column of a
        // listed table, gives false.
        if (indexed.table.compare(table, Qt::CaseInsensitive) == 0)
            return indexed.columns.contains(column, Qt::CaseInsensitive);
    }
    return false;
}

QString TextIndexTableOf(const QString &table)
{
    for (const IndexedText &indexed : IndexedTexts()) {
        if (indexed.table.compare(table, Qt::CaseInsensitive) == 0)
            return indexed.table + QStringLiteral("Text");
    }
    return {};
}

QStringList TextIndexStatements(const Dialect &dialect)
{
    // PostgreSQL's list starts with the function, which every index depends on.
    if (dialect.engine() == Engine::Postgres)
        return postgresStatements();
    QStringList statements;
    for (const IndexedText &indexed : IndexedTexts())
        statements << sqliteStatements(indexed);
    return statements;
}

QStringList SearchPieces(const QString &pattern)
{
    static const QRegularExpression wildcards(QStringLiteral("[%_]"));
    QStringList pieces;
    // For example, "ab%c_de" splits into ab, c and de; c is dropped. toUcs4 counts code points, so
    // one character outside the basic plane counts as one.
    for (const QString &piece : pattern.split(wildcards, Qt::SkipEmptyParts)) {
        if (piece.toUcs4().size() >= 2)
            pieces << piece;
    }
    return pieces;
}

QStringList SearchPairs(const QString &pattern)
{
    QStringList pairs;
    QSet<QString> seen;
    // Folding comes before splitting, so "AB" and "ab" give the same terms.
    for (const QString &piece : SearchPieces(foldLatin(pattern))) {
        const QList<uint> characters = piece.toUcs4();
        for (qsizetype i = 0; i + 1 < characters.size(); ++i) {
            // A pair of code points becomes its UTF-8 bytes in hexadecimal: "ab" becomes 6162, and
            // a pair of three-byte characters gives twelve digits.
            const QString pair = QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData() + i), 2);
            const QString term = QString::fromLatin1(pair.toUtf8().toHex().toUpper());
            // seen drops repeats while pairs keeps the order of first appearance; "abab" gives
            // 6162 and 6261 once each.
            if (!seen.contains(term)) {
                seen.insert(term);
                pairs << term;
            }
        }
    }
    return pairs;
}

} // namespace db
