#include "CatalogueSearch.h"

#include "db/Connection.h"
#include "db/TextSearch.h"
#include "frame/IsbnSearch.h"
#include "frame/ItemKind.h"

namespace catalog {

namespace {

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
// stored in lower case while librarians type either.
db::Condition StartsWith(const db::Connection &connection, const QString &column, const QString &text)
{
    if (connection.dialect().engine() == db::Engine::Postgres)
        return {QStringLiteral("CAST(%1 AS TEXT) ILIKE ?").arg(column), {text + u'%'}};
    return {QStringLiteral("%1 LIKE ?").arg(column), {text + u'%'}};
}

db::Condition Equals(const QString &column, const QVariant &value)
{
    return {QStringLiteral("%1 = ?").arg(column), {value}};
}

db::Condition Either(std::initializer_list<db::Condition> pieces)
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
        const db::Condition code
            = kind == CatalogueTable::Copies ? Contains(connection, table, QStringLiteral("Code"), t) : db::Condition{};
        return Either({code, Contains(connection, table, QStringLiteral("Name"), t), Equals(QStringLiteral("Scode"), t),
            StartsWith(connection, QStringLiteral("Py"), t), StartsWith(connection, QStringLiteral("Wb"), t),
            StartsWith(connection, QStringLiteral("Wbh"), t)});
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
