#pragma once
#include <QString>
#include <QVariant>
#include <stdexcept>

// A text of an INI value that is not of the type asked for.
class IniConversionError : public std::runtime_error {
public:
    explicit IniConversionError(const QString &text)
        : std::runtime_error(text.toStdString())
    {
    }
};

// The text before the first "#" or "*", whichever comes first, trimmed:
// "12 # days" is "12".
QString StripIniComment(const QString &text);

// A key's value read as the type of the fallback: a missing or empty key
// gives the fallback; otherwise its text, without its comment, as an integer
// (integer fallbacks), a floating-point number (float and double fallbacks),
// a date with or without its time, as text::ReadTypedDateTime reads it
// (date fallbacks), true exactly for
// the integer 1 (Yes/No fallbacks), or the text itself. A text that is not
// of its type raises IniConversionError.
QVariant IniReadValue(const QString &fileName, const QString &section, const QString &key, const QVariant &fallback);
