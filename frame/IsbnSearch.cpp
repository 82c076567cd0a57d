/*
 * Turns typed text into every spelling under which a copy of that ISBN may be stored, and into an
 * SQL condition matching any of them: SpellingsOf classifies the hyphen-free digits as ISBN-13 or
 * ISBN-10 and derives the other form, and IsbnCondition binds each spelling plus the plain forms.
 */
#include "IsbnSearch.h"

#include "Isbn.h"
#include "SharedRoutines.h"

namespace {

bool IsIsbn13(const QString &digits)
{
    return digits.size() == 13 && IsAllDigits(digits)
        && (digits.startsWith(QStringLiteral("978")) || digits.startsWith(QStringLiteral("979")));
}

bool IsIsbn10(const QString &digits)
{
    if (digits.size() != 10 || !IsAllDigits(digits.left(9)))
        return false;
    const QChar check = digits.at(9);
    return IsAllDigits(QString(check)) || check.toLower() == u'x';
}

void AddSpelling(QStringList &spellings, const QString &spelling)
{
    // The comparison ignores case, so a check X typed in upper case is not added again as its
    // lower-case plain form.
    if (!spelling.isEmpty() && !spellings.contains(spelling, Qt::CaseInsensitive))
        spellings << spelling;
}

} // namespace

IsbnSpellings SpellingsOf(const QString &typed)
{
    IsbnSpellings result;
    const QString text = typed.trimmed();
    AddSpelling(result.spellings, text);
    const QString digits = StripHyphens(text);
    if (IsIsbn13(digits)) {
        result.plain13 = digits;
        if (digits.startsWith(QStringLiteral("978")))
            result.plain10 = Isbn13To10(digits);
    } else if (IsIsbn10(digits)) {
        result.plain10 = digits.toLower();
        result.plain13 = Isbn10To13(digits);
    } else {
        // Text that is no ISBN keeps only itself; blank text leaves no spelling at all, so
        // IsbnCondition returns an empty condition.
        return result;
    }
    AddSpelling(result.spellings, result.plain13);
    AddSpelling(result.spellings, FormatIsbn13(result.plain13));
    AddSpelling(result.spellings, result.plain10);
    AddSpelling(result.spellings, FormatIsbn10(result.plain10));
    return result;
}

db::Condition IsbnCondition(const QString &typed)
{
    const IsbnSpellings isbn = SpellingsOf(typed);
    if (isbn.spellings.isEmpty())
        return {};
    db::Condition condition;
    QStringList marks;
    for (const QString &spelling : isbn.spellings) {
        marks << QStringLiteral("?");
        condition.binds << spelling;
    }
    condition.sql = QStringLiteral("BookIsbn IN (%1)").arg(marks.join(QStringLiteral(", ")));
    // For 7-111-07575-7 the IN list holds five spellings and these two comparisons add two more
    // binds, seven in all.
    for (const QString &plain : {isbn.plain13, isbn.plain10}) {
        if (plain.isEmpty())
            continue;
        condition.sql += QStringLiteral(" OR lower(replace(BookIsbn, '-', '')) = ?");
        condition.binds << plain.toLower();
    }
    // The parentheses keep the ORs together when this condition is joined with others.
    condition.sql = QLatin1Char('(') + condition.sql + QLatin1Char(')');
    return condition;
}
