#pragma once
#include "ReportFunctions.h"

#include <QHash>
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
//               | aggregate "(" [ expression ] ")"
//               | name "(" [ expression { "," expression } ] ")"
//               | name
//   aggregate  := "SUM" | "COUNT" | "MAX" | "MIN" | "AVERAGE"
// Numbers without "." are integers, with one they are floating point; a
// quote inside text is written twice. A name is a field name (letters,
// digits, "_" and ".") unless it names a function, which it then calls
// without arguments. "+" between text and a number joins them as text;
// "/" always divides as floating point. An integer sum or product too
// large for 64 bits becomes floating point.
//
// Aggregates run over the rows the printing band passes to `update`: SUM,
// MAX and MIN of their argument, COUNT of the rows (no argument), AVERAGE
// as floating point; each keeps its own total per place in the text, and
// with no row yet they yield 0. `reset` starts them over: the printable
// calls it after each print when its sums restart.
//
// Every failure (a syntax error, an unknown function or field, a wrong
// argument, a division by zero) yields an error value carrying its text.
// The running total of one aggregate in an expression.
struct ReportAggregate {
    qsizetype position = 0;
    qint64 count = 0;
    ReportValue value = ReportValue::Integer(0);
};

class ReportExpression {
public:
    // Answers a field's value, or nothing for a name it does not know.
    using FieldLookup = std::function<std::optional<ReportValue>(const QString &name)>;

    ReportExpression(const ReportFunctionLibrary &library, FieldLookup fields, ReportPages pages = {});

    void setPages(const ReportPages &pages) { m_pages = pages; }

    ReportValue evaluate(const QString &expression) const;
    // Adds the current row to the expression's aggregates.
    void update(const QString &expression);
    void reset() { m_totals.clear(); }
    // The value as the printed text: numbers as plain decimals, booleans
    // "True" or "False", an error its message.
    static QString displayText(const ReportValue &value);

private:
    const ReportFunctionLibrary &m_library;
    FieldLookup m_fields;
    ReportPages m_pages;
    QHash<QString, QList<ReportAggregate>> m_totals;
};

} // namespace zk
