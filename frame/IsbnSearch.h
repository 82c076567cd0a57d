#pragma once
#include "db/Condition.h"

#include <QString>
#include <QStringList>

// The spellings under which a copy of a typed ISBN may be stored: plain and
// hyphenated, as ISBN-13 and as ISBN-10. Text that is no ISBN (non-digits,
// another length) has no spellings beyond itself.
struct IsbnSpellings {
    QStringList spellings; // the typed text first, then the four forms
    QString plain13; // digits only; empty when the text is no ISBN
    QString plain10; // digits only, a check "x" in lower case; empty when there is no ISBN-10
};

// An ISBN is digits once its hyphens are gone: thirteen beginning 978 or 979,
// or ten, the last of which may be "X". A 979 ISBN has no ISBN-10.
IsbnSpellings SpellingsOf(const QString &typed);

// The copies stored under any spelling of the ISBN. Besides the exact
// spellings the stored value is compared with its hyphens removed and
// without regard to case, because publishers group the digits differently
// (7-111-07575-7) from the fixed groups the display forms write.
db::Condition IsbnCondition(const QString &typed);
