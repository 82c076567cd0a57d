#include "CatalogueSearch.h"

#include "db/Connection.h"
#include "db/TextSearch.h"
#include "frame/IsbnSearch.h"
#include "frame/ItemKind.h"

#include <algorithm>

namespace catalog {

namespace {

// A "contains" text found in one row in this many of the table or more
// reads the table instead of looking up its matches.
constexpr qint64 kIndexShare = 20;
// The matches that share is taken over: a text with fewer is always looked up.
constexpr qint64 kIndexFloor = 200;

const QString kOnLoan = QStringLiteral("外借");
const QString kWrittenOff = QStringLiteral("报废");

// Text typed into a box is matched as typed: "%" and "_" stay wildcards,
// quotes are plain characters because every value is bound. The table's
// substring index serves the columns it covers.
db::Condition Contains(
    const db::Connection &connection, const QString &table, const QString &column, const QString &text)
{
    return db::TextSearch(connection, table, column).contains(text);
}

// The start of a value without regard to letter case: input codes are
// stored in lower case while librarians type either. Both forms are served
// by the input codes' folded indexes (SQLite's LIKE ignores case and uses an
// index in the NOCASE collation; on the server the lower-case text is
// indexed for patterns).
db::Condition StartsWith(const db::Connection &connection, const QString &column, const QString &text)
{
    if (connection.dialect().engine() == db::Engine::Postgres)
        return {QStringLiteral("lower(CAST(%1 AS TEXT)) LIKE ?").arg(column), {text.toLower() + u'%'}};
    return {QStringLiteral("%1 LIKE ?").arg(column), {text + u'%'}};
}

// The call number equal to the text without regard to case, through its
// folded index.
db::Condition CallNumberIs(const QString &text)
{
    return {QStringLiteral("lower(Scode) = lower(CAST(? AS TEXT))"), {text}};
}

// One match of a united search, and the index SQLite is told to look it up
// in where its statistics could mislead it: a column left empty in most rows
// looks like one value repeated, though an equal value is never empty.
struct LookUp {
    db::Condition condition;
    QString index;
};

// Rows of the table matching any of the pieces, each piece looked up in its
// own index and the rows united: an OR of them would make SQLite read the
// whole table.
db::Condition AnyRowOf(const QString &table, const QList<LookUp> &pieces)
{
    db::Condition result;
    QStringList selects;
    for (const LookUp &piece : pieces) {
        const QString source = piece.index.isEmpty() ? table : table + QStringLiteral(" INDEXED BY ") + piece.index;
        selects << QStringLiteral("SELECT Id FROM %1 WHERE %2").arg(source, piece.condition.sql);
        result.binds += piece.condition.binds;
    }
    result.sql = QStringLiteral("Id IN (%1)").arg(selects.join(QStringLiteral(" UNION ALL ")));
    return result;
}

// Whether the text is too common in the columns for their index to pay:
// past a share of the table, reading the rows in order finds the first rows
// sooner than looking up each match, and reads the rest in about the same
// time. The index names the matches in the order of Id, so the share is
// told from its first kIndexFloor entries alone, however common the text:
// the text is too common when they lie within kIndexFloor × kIndexShare
// rows of the table's first.
bool TooCommonForIndex(
    const db::Connection &connection, const QString &table, const db::TextSearch &search, const QString &text)
{
    const qint64 last = search.idOfIndexedRow(text, kIndexFloor);
    if (last < 0)
        return false;
    const qint64 first = connection.scalar(QStringLiteral("SELECT MIN(Id) FROM %1").arg(table)).toLongLong();
    return last - first < kIndexFloor * kIndexShare;
}

// Whether the text is a copy's whole barcode, through the barcodes' unique
// index: what a scanner types into the box.
bool IsBarcode(const db::Connection &connection, const QString &table, const QString &text)
{
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ?").arg(table), {text}).toInt() > 0;
}

// The start every barcode of the table shares (letters without regard to
// case, as the barcodes' index orders them), read from the two ends of
// that index.
QString SharedBarcodeStart(const db::Connection &connection, const QString &table)
{
    auto end = [&](const char *which) {
        return connection.scalar(QStringLiteral("SELECT %1(Code) FROM %2").arg(QLatin1String(which), table))
            .toString();
    };
    const QString first = end("MIN");
    const QString last = end("MAX");
    auto folded = [](QChar c) { return c.unicode() < 128 ? c.toLower() : c; };
    qsizetype shared = 0;
    while (shared < first.size() && shared < last.size() && folded(first[shared]) == folded(last[shared]))
        ++shared;
    return first.left(shared);
}

db::Condition Equals(const QString &column, const QVariant &value)
{
    return {QStringLiteral("%1 = ?").arg(column), {value}};
}

db::Condition Either(const QList<db::Condition> &pieces)
{
    db::Condition result;
    for (const db::Condition &piece : pieces) {
        if (piece.isEmpty())
            continue;
        result.sql += (result.sql.isEmpty() ? QString() : QStringLiteral(" OR ")) + piece.sql;
        result.binds += piece.binds;
    }
    if (!result.isEmpty())
        result.sql = u'(' + result.sql + u')';
    return result;
}

// The title, or the start of one of its input codes: one piece, so that it
// narrows a result like any other.
db::Condition NameOrInputCodes(
    const db::Connection &connection, const QString &table, const QString &name, const QString &text)
{
    return Either({Contains(connection, table, name, text), StartsWith(connection, QStringLiteral("Py"), text),
        StartsWith(connection, QStringLiteral("Wb"), text), StartsWith(connection, QStringLiteral("Wbh"), text)});
}

db::Condition StateCondition(CopyState state)
{
    switch (state) {
    case CopyState::InLibrary:
        // Never lent holds NULL, a returned copy an empty text.
        return {QStringLiteral("(IsOut IS NULL OR (IsOut <> ? AND IsOut <> ?))"), {kOnLoan, kWrittenOff}};
    case CopyState::OnLoan:
        return Equals(QStringLiteral("IsOut"), kOnLoan);
    case CopyState::WrittenOff:
        return Equals(QStringLiteral("IsOut"), kWrittenOff);
    case CopyState::Any:
        break;
    }
    return {};
}

db::Condition PieceCondition(const db::Connection &connection, const QString &table, CopyPiece piece,
    const CopySearch &search, const QDate &businessDate, int newBookDays)
{
    const QString text = search.box(piece);
    auto contains = [&](const char *column) {
        return text.isEmpty() ? db::Condition{} : Contains(connection, table, QString::fromLatin1(column), text);
    };
    auto equals = [&](const char *column) {
        return text.isEmpty() ? db::Condition{} : Equals(QString::fromLatin1(column), text);
    };
    switch (piece) {
    case CopyPiece::Code:
        return contains("Code");
    case CopyPiece::Name:
        return text.isEmpty() ? db::Condition{} : NameOrInputCodes(connection, table, QStringLiteral("Name"), text);
    case CopyPiece::YName:
        return contains("YName");
    case CopyPiece::Scode:
        return contains("Scode");
    case CopyPiece::Publisher:
        return contains("Publisher");
    case CopyPiece::Isbn:
        return contains("BookIsbn");
    case CopyPiece::Sort:
        return contains("SortCode");
    case CopyPiece::Writer:
        return contains("Writer");
    case CopyPiece::Translator:
        return contains("Translator");
    case CopyPiece::Posi:
        return equals("BookPosi");
    case CopyPiece::Year:
        return equals("Orderyear");
    case CopyPiece::IssueNo:
        return equals("PeriodNo");
    case CopyPiece::State:
        return StateCondition(search.state);
    case CopyPiece::Remarks:
        return contains("Remarks");
    case CopyPiece::Remarks1:
        return contains("Remarks1");
    case CopyPiece::NewBooks:
        // Registered at most newBookDays days before the business date: the
        // copy registered exactly that many days before is still new.
        if (!search.newBooks)
            return {};
        return {QStringLiteral("RegDate >= ?"), {businessDate.addDays(-newBookDays)}};
    case CopyPiece::CodeRange:
        if (!search.codeRange)
            return {};
        return {QStringLiteral("(Code >= ? AND Code <= ?)"), {search.codeFrom.trimmed(), search.codeTo.trimmed()}};
    case CopyPiece::IssueKind:
        return Equals(QStringLiteral("IsNew"), search.currentIssues);
    }
    return {};
}

} // namespace

QString CatalogueTableName(const ItemKind &kind, CatalogueTable table)
{
    return table == CatalogueTable::PreCatalogue ? QStringLiteral("BookinfoPre") : kind.copyTable;
}

db::Condition QuickSearchCondition(
    const db::Connection &connection, const QString &table, const QuickSearch &boxes, CatalogueTable kind)
{
    if (const QString t = boxes.code.trimmed(); !t.isEmpty()) {
        QStringList columns{QStringLiteral("Name")};
        if (kind == CatalogueTable::Copies)
            columns.prepend(QStringLiteral("Code"));
        db::TextSearch texts(connection, table, columns);
        const QList<LookUp> codes{{CallNumberIs(t), QStringLiteral("ix_%1_scode_folded").arg(table.toLower())},
            {StartsWith(connection, QStringLiteral("Py"), t), {}},
            {StartsWith(connection, QStringLiteral("Wb"), t), {}},
            {StartsWith(connection, QStringLiteral("Wbh"), t), {}}};
        // The server's planner unites the index look-ups of an OR itself
        // where they pay; SQLite is told which plan is cheaper. A scanned
        // barcode needs no count first: the barcodes and titles holding a
        // whole barcode are few, while counting them costs as much as the
        // look-up itself, the pairs of a barcode's digits being in most
        // barcodes.
        const bool server = connection.dialect().engine() == db::Engine::Postgres;
        const bool indexed = !server && texts.isIndexed(t);
        if (indexed && kind == CatalogueTable::Copies)
            texts.setSharedStart(SharedBarcodeStart(connection, table));
        const bool lookUp = indexed
            && ((kind == CatalogueTable::Copies && IsBarcode(connection, table, t))
                || !TooCommonForIndex(connection, table, texts, t));
        // Without the look-ups the table is read once, comparing each row.
        QList<LookUp> pieces{{server || lookUp ? texts.contains(t) : texts.like(u'%' + t + u'%'), {}}};
        pieces += codes;
        if (lookUp)
            return AnyRowOf(table, pieces);
        QList<db::Condition> any;
        for (const LookUp &piece : pieces)
            any << piece.condition;
        return Either(any);
    }
    if (const QString s = boxes.isbn.trimmed(); !s.isEmpty())
        return IsbnCondition(s);
    if (const QString k = boxes.sortCode.trimmed(); !k.isEmpty())
        return Contains(connection, table, QStringLiteral("SortCode"), k);
    return {};
}

QString CopySearch::box(CopyPiece piece) const
{
    const auto found = boxes.find(piece);
    return found == boxes.end() ? QString() : found->second.trimmed();
}

const QList<CopyPiece> &CopySearchPieces(const ItemKind &kind, CatalogueTable table)
{
    using P = CopyPiece;
    static const QList<CopyPiece> books{P::Code, P::Name, P::YName, P::Scode, P::Publisher, P::Isbn, P::Sort, P::Writer,
        P::Translator, P::Posi, P::State, P::Remarks, P::Remarks1, P::NewBooks, P::CodeRange};
    static const QList<CopyPiece> preCatalogue{P::Name, P::YName, P::Scode, P::Publisher, P::Isbn, P::Sort, P::Writer,
        P::Translator, P::Posi, P::Remarks, P::Remarks1, P::NewBooks};
    static const QList<CopyPiece> magazines{P::Code, P::Name, P::Scode, P::Publisher, P::Isbn, P::Sort, P::Writer,
        P::Posi, P::Year, P::IssueNo, P::State, P::Remarks, P::IssueKind};
    if (kind.isMagazine)
        return magazines;
    return table == CatalogueTable::PreCatalogue ? preCatalogue : books;
}

db::Condition CopySearchCondition(const db::Connection &connection, const QString &table,
    const QList<CopyPiece> &pieces, const CopySearch &search, const QDate &businessDate, int newBookDays)
{
    db::Condition condition;
    for (CopyPiece piece : pieces)
        condition = condition && PieceCondition(connection, table, piece, search, businessDate, newBookDays);
    return condition;
}

db::Condition CopyPickCondition(
    const db::Connection &connection, const QString &table, CopyPickMode mode, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    switch (mode) {
    case CopyPickMode::ByName:
        return NameOrInputCodes(connection, table, QStringLiteral("a.Name"), t);
    case CopyPickMode::ByClass:
        return Contains(connection, table, QStringLiteral("a.SortCode"), t);
    case CopyPickMode::ByCode:
        break;
    }
    return Either({StartsWith(connection, QStringLiteral("a.Code"), t), Equals(QStringLiteral("a.BookIsbn"), t)});
}

QString CopyPickSort(CopyPickMode mode)
{
    switch (mode) {
    case CopyPickMode::ByName:
        return QStringLiteral("Name");
    case CopyPickMode::ByClass:
        return QStringLiteral("SortCode");
    case CopyPickMode::ByCode:
        break;
    }
    return QStringLiteral("Code");
}

} // namespace catalog
