#pragma once
#include <QString>

namespace text {

// The text with every occurrence of old replaced by replacement, ignoring
// case. After each replacement the search starts again at the beginning, so
// that a match formed across the new text is replaced as well; when the
// replacement itself contains old, the search goes on after it instead,
// since starting again would find the same text for ever.
QString ReplaceAllText(const QString &text, const QString &old, const QString &replacement);

// Whether the value is one item of a comma-separated list, compared without
// regard to case; blanks around an item are part of it.
bool InCommaList(const QString &list, const QString &value);

// Takes out of the text the control characters a stored value cannot hold:
// all but tabs and line breaks. True when it took any.
bool RemoveStrayControls(QString &text);

// The first `count` characters of the text. A character outside the Basic
// Multilingual Plane (two UTF-16 units) counts as one and is never split, so
// the result is always whole text.
QString LeftCharacters(const QString &text, qsizetype count);

} // namespace text
