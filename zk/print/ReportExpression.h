#pragma once
#include "ReportFunctions.h"

#include <optional>

namespace zk {

// Evaluates one report expression against the current row.
//
// Grammar (keywords and function names in any case):
//   expression := or
//   or         := and { "OR" and }
//   and        := not { "AND" not }
//   not        := "NOT" not | comparison
//   comparison := sum [ ( "=" | "<>" | "<" | ">" | "<=" | ">=" ) sum ]
//   sum        := product { ( "+" | "-" ) product }
//   product    := unary { ( "*" | "/" ) unary }
//   unary      := "-" unary | "+" unary | primary
//   primary    := number | 'text' | "TRUE" | "FALSE" | "(" expression ")"
//               | "IF" "(" expression "," expression "," expression ")"
//               | name "(" [ expression { "," expression } ] ")"
//               | name
// Numbers without "." are integers, with one they are floating point; a
// quote inside text is written twice. A name is a field name (letters,
// digits, "_" and ".") unless it names a function, which it then calls
// without arguments. "+" between text and a number joins them as text;
// "/" always divides as floating point. An integer sum or product too
// large for 64 bits becomes floating point.
//
// Every failure (a syntax error, an unknown function or field, a wrong
// argument, a division by zero) yields an error value carrying its text.
class ReportExpression {
public:
    // Answers a field's value, or nothing for a name it does not know.
    using FieldLookup = std::function<std::optional<ReportValue>(const QString &name)>;

    ReportExpression(const ReportFunctionLibrary &library, FieldLookup fields, ReportPages pages = {});

    ReportValue evaluate(const QString &expression) const;
    // The value as the printed text: numbers as plain decimals, booleans
    // "True" or "False", an error its message.
    static QString displayText(const ReportValue &value);

private:
    const ReportFunctionLibrary &m_library;
    FieldLookup m_fields;
    ReportPages m_pages;
};

} // namespace zk
