/*
 * Splits a field item's name and lookup text into alias, source expression and lookup table, and
 * finds items by result name.
 */
#include "ZKRctSections.h"

namespace {

const QString kAs = QStringLiteral(" as ");

// The position of " as " in a field name; -1 when it carries no alias.
qsizetype aliasAt(const QString &fieldName)
{
    return fieldName.indexOf(kAs, 0, Qt::CaseInsensitive);
}

} // namespace

QString TMstSection::ResultName() const
{
    const qsizetype at = aliasAt(FieldName);
    // For "a.Qty as Num" the match is at 5, so the alias starts at 5 + 4 and gives "Num".
    return at < 0 ? FieldName : FieldName.mid(at + kAs.size()).trimmed();
}

QString TMstSection::SourceExpression() const
{
    const qsizetype at = aliasAt(FieldName);
    // The left part keeps its trailing blank, so "a.Qty as Num" gives "a.Qty ".
    if (at >= 0)
        return FieldName.left(at + 1);
    const qsizetype open = LookUp.indexOf(u'[');
    if (open >= 0) {
        const qsizetype close = LookUp.indexOf(u']', open + 1);
        // With no "]" the rest is taken: "tItem[Code" gives "Code", and "tItem[Code]" gives "Code"
        // too.
        return LookUp.mid(open + 1, close < 0 ? -1 : close - open - 1);
    }
    return FieldName;
}

QString TMstSection::LookupTable() const
{
    const qsizetype open = LookUp.indexOf(u'[');
    return open < 0 ? LookUp : LookUp.left(open);
}

int FindMstSection(const TMstSections &sections, const QString &name)
{
    for (int i = 0; i < sections.size(); ++i) {
        if (sections.at(i).ResultName().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
