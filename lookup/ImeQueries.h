#pragma once
#include "db/Condition.h"

#include <optional>

namespace db {
class Connection;
}

namespace lookup {

// The kinds the code lookup window serves, as one comma-separated list.
inline constexpr char16_t kImeKinds[] = u"IItemName,ICName,ICCode,ISName,ISCode,ICJName,ISJName,ISItemName,ISItemCode";

// Whether the kind is one item of the list (case ignored; blanks count).
bool IsImeKind(const QString &kind);

// The column the typed text is looked for in: the pinyin code (mode 0), the
// wubi code (1), the wubi stroke code (2), or in mode 3 the name itself (the
// kind without its leading "I").
QString ImeCodeColumn(const QString &kind, int inputMode);

// The first twenty rows of the kind whose code column begins with the text,
// the first field being the one the window hands back; nothing for a kind
// outside the list. The text is bound, never pasted: "%" and "_" typed
// stay wildcards, and the case of Latin letters is ignored on both engines.
std::optional<db::Condition> ImeQuery(
    const db::Connection &connection, const QString &kind, int inputMode, const QString &text);

} // namespace lookup
