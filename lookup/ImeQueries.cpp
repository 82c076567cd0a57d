/*
 * Turns a lookup kind, an input mode and typed text into a parameterised SELECT. The kind picks an
 * entry of kKinds, the mode picks the code column, and the database layer builds the prefix
 * condition on that column. IsImeKind checks the kind against the header's comma list, while
 * ImeQuery looks it up in kKinds.
 */
#include "ImeQueries.h"

#include "db/TextSearch.h"
#include "text/TextHelpers.h"

namespace lookup {

namespace {

// One lookup kind: the select list with its display aliases, the table, and the ORDER BY; the
// first column listed is the one the window hands back.
struct ImeKind {
    QStringView kind;
    QStringView columns;
    QStringView table;
    QStringView order;
};

constexpr ImeKind kKinds[] = {
    {u"IItemName", u"ItemName AS 零件名称", u"tMaterialName", u"OrderID, ItemName"},
    {u"ICName", u"CName AS 名称", u"tClient", u"CName"},
    {u"ICCode", u"CCode AS 编号, CName AS 名称", u"tClient", u"CName"},
    {u"ICJName", u"CJName AS 名称", u"tClient", u"CJName"},
    {u"ISName", u"SName AS 名称", u"tSupplier", u"SName"},
    {u"ISCode", u"SCode AS 编号, SName AS 名称", u"tSupplier", u"SName"},
    {u"ISJName", u"SJName AS 名称", u"tSupplier", u"SJName"},
    {u"ISItemName", u"SItemName AS 名称", u"tServiceItem", u"SItemName"},
    {u"ISItemCode", u"SItemCode AS 编号, SItemName AS 名称", u"tServiceItem", u"SItemName"},
};

// Caps each search, so even a one-letter prefix returns at most twenty rows.
constexpr int kRowLimit = 20;

const ImeKind *FindKind(const QString &kind)
{
    for (const ImeKind &entry : kKinds) {
        // Case is ignored, so iitemname finds the IItemName entry.
        if (entry.kind.compare(kind, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

} // namespace

bool IsImeKind(const QString &kind)
{
    return text::InCommaList(QString::fromUtf16(kImeKinds), kind);
}

QString ImeCodeColumn(const QString &kind, int inputMode)
{
    switch (inputMode) {
    case 0:
        return QStringLiteral("Py");
    case 1:
        return QStringLiteral("WB");
    case 2:
        return QStringLiteral("WBH");
    default:
        // Any mode other than 0, 1 or 2 searches the kind's own name column: kind ICName gives
        // column CName.
        return kind.mid(1);
    }
}

std::optional<db::Condition> ImeQuery(
    const db::Connection &connection, const QString &kind, int inputMode, const QString &text)
{
    const ImeKind *entry = FindKind(kind);
    if (!entry)
        return std::nullopt;
    const QString table = entry->table.toString();
    // The trailing % makes this a prefix match: typing zj matches codes that begin with zj.
    const db::Condition found = db::TextSearch(connection, table, ImeCodeColumn(kind, inputMode)).like(text + u'%');
    // Only the entry's own strings go into the SQL text; the typed text travels in the condition's
    // binds.
    return db::Condition{QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT %5")
                             .arg(entry->columns, table, found.sql, entry->order)
                             .arg(kRowLimit),
        found.binds};
}

} // namespace lookup
