#pragma once
#include "text/TextHelpers.h"

#include <QString>

namespace zk {

// One value of a report expression: what a field, a literal, an operator or
// a function yields. An error carries the text the expression reports.
struct ReportValue {
    enum class Kind {
        Integer,
        Float,
        String,
        Boolean,
        Error
    };

    Kind kind = Kind::String;
    qint64 integer = 0;
    double number = 0.0;
    QString text;
    bool boolean = false;

    static ReportValue Integer(qint64 value)
    {
        ReportValue v;
        v.kind = Kind::Integer;
        v.integer = value;
        return v;
    }
    static ReportValue Float(double value)
    {
        ReportValue v;
        v.kind = Kind::Float;
        v.number = value;
        return v;
    }
    // Texts are cut at 255 characters, the most a report value holds, never
    // inside a character.
    static ReportValue String(const QString &value)
    {
        ReportValue v;
        v.kind = Kind::String;
        v.text = ::text::LeftCharacters(value, 255);
        return v;
    }
    static ReportValue Boolean(bool value)
    {
        ReportValue v;
        v.kind = Kind::Boolean;
        v.boolean = value;
        return v;
    }
    static ReportValue Error(const QString &message)
    {
        ReportValue v;
        v.kind = Kind::Error;
        v.text = message;
        return v;
    }

    bool isError() const { return kind == Kind::Error; }
    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Float; }
    double asDouble() const { return kind == Kind::Integer ? double(integer) : number; }
};

// A number as plain decimal text: integers in full, fractions with up to
// fifteen significant digits and no trailing zeros.
QString PlainNumberText(const ReportValue &value);

} // namespace zk
