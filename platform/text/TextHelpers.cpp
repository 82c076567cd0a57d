/*
 * Small text utilities that compare and replace without regard to case and count characters by
 * code point rather than by UTF-16 unit.
 */
#include "TextHelpers.h"

#include <algorithm>

namespace text {

QString ReplaceAllText(const QString &text, const QString &old, const QString &replacement)
{
    if (old.isEmpty())
        return text;
    const bool selfContaining = replacement.contains(old, Qt::CaseInsensitive);
    QString result = text;
    qsizetype at = result.indexOf(old, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        result.replace(at, old.size(), replacement);
        // With text "aab", old "ab" and replacement "b", the first pass gives "ab"; the restart at
        // 0 finds that new "ab" and ends with "b".
        const qsizetype from = selfContaining ? at + replacement.size() : 0;
        at = result.indexOf(old, from, Qt::CaseInsensitive);
    }
    return result;
}

bool InCommaList(const QString &list, const QString &value)
{
    // The list is read as lines, one item per comma-separated part; a line
    // break at the very end ends the last line and adds no empty item.
    QString lines = list;
    lines.replace(QLatin1Char(','), QLatin1Char('\n'));
    // "\r\n" becomes one break before a lone "\r" is converted; in the other order a Windows line
    // break would make an extra empty item.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    // Without this, split would give one empty item, and an empty list would then contain an empty
    // value.
    if (lines.isEmpty())
        return false;
    return lines.split(QLatin1Char('\n')).contains(value, Qt::CaseInsensitive);
}

bool RemoveStrayControls(QString &text)
{
    const auto stray
        = [](QChar c) { return c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r'; };
    // The text is scanned first, so one with nothing to remove is left untouched and the caller
    // learns that nothing changed.
    if (std::none_of(text.cbegin(), text.cend(), stray))
        return false;
    text.removeIf(stray);
    return true;
}

QString LeftCharacters(const QString &text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count && end < text.size(); ++taken)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

} // namespace text
