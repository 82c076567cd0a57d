/*
 * Evaluates a report expression in one pass: a recursive-descent Parser reads the text and
 * computes each value as it reads, so there is no syntax tree and every operand is evaluated,
 * including both IF branches. Each grammar level calls the next tighter one (or, and, not,
 * comparison, sum, product, unary, primary), and all of them share the read position m_pos and the
 * first syntax error. A syntax error ends the parse and replaces the result, while a bad operand
 * only yields an error value that flows upward. ReportExpression keeps aggregate totals per
 * expression text: update runs the parser in updating mode to add the current row, and evaluate
 * runs it on a copy of the totals to read them.
 */
#include "ReportExpression.h"

#include <cmath>

namespace zk {

namespace {

using Kind = ReportValue::Kind;

// Holds references to everything it is given, so each instance lives only for one run call, as
// evaluate and update use it.
class Parser {
public:
    Parser(const QString &text, const ReportFunctionLibrary &library, const ReportExpression::FieldLookup &fields,
        const ReportPages &pages, QList<ReportAggregate> &totals, bool updating)
        : m_text(text)
        , m_library(library)
        , m_fields(fields)
        , m_pages(pages)
        , m_totals(totals)
        , m_updating(updating)
    {
    }

    // Text left after a complete expression is a syntax error: in "1 < 2 < 3" only "1 < 2" is
    // parsed, since a comparison takes at most one operator, and the remaining "< 3" fails here.
    ReportValue run()
    {
        ReportValue value = expression();
        skipBlanks();
        if (m_syntaxError.isEmpty() && m_pos < m_text.size())
            fail(QStringLiteral("多余的字符"));
        return m_syntaxError.isEmpty() ? value : ReportValue::Error(m_syntaxError);
    }

private:
    // Depth keeps a deeply nested expression from exhausting the stack.
    static constexpr int kMostNesting = 200;

    // Keeps only the first message, with a 1-based character position, and moves m_pos to the end
    // so every later take, takeWord and parsing loop stops without reading more.
    void fail(const QString &what)
    {
        if (m_syntaxError.isEmpty())
            m_syntaxError = QStringLiteral("表达式错误(第 %1 个字符): %2").arg(m_pos + 1).arg(what);
        m_pos = m_text.size();
    }

    bool failed() const { return !m_syntaxError.isEmpty(); }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Skips blanks, then matches symbol exactly at m_pos; on a miss m_pos stays just after the
    // skipped blanks.
    bool take(QStringView symbol)
    {
        skipBlanks();
        if (!m_text.mid(m_pos, symbol.size()).startsWith(symbol))
            return false;
        m_pos += symbol.size();
        return true;
    }

    static bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
    // Includes '.', so a dotted field name such as "Order.Total" reads as one word.
    static bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; }

    // Takes a keyword only as a whole word.
    bool takeWord(QStringView word)
    {
        skipBlanks();
        const qsizetype end = m_pos + word.size();
        if (end > m_text.size() || QStringView(m_text).mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        // A following name character rejects the match, so "ORDER" stays a name instead of being
        // read as OR followed by "DER".
        if (end < m_text.size() && isNamePart(m_text.at(end)))
            return false;
        m_pos = end;
        return true;
    }

    ReportValue expression()
    {
        // m_depth counts open expression calls, which parentheses, IF and function arguments each
        // add; beyond kMostNesting the parse fails instead of recursing further.
        if (++m_depth > kMostNesting) {
            fail(QStringLiteral("嵌套太深"));
            return {};
        }
        ReportValue value = orLevel();
        --m_depth;
        return value;
    }

    // Both operands are already evaluated, because the parser computes while it reads, so there is
    // no short-circuit; an error on the left wins over one on the right.
    static ReportValue logical(const ReportValue &a, const ReportValue &b, bool isAnd)
    {
        if (a.isError())
            return a;
        if (b.isError())
            return b;
        if (a.kind != Kind::Boolean || b.kind != Kind::Boolean)
            return ReportValue::Error(QStringLiteral("AND、OR 与 NOT 只能用于逻辑值"));
        return ReportValue::Boolean(isAnd ? a.boolean && b.boolean : a.boolean || b.boolean);
    }

    ReportValue orLevel()
    {
        ReportValue value = andLevel();
        // Left-associative loop; the failed() check ends it once a syntax error has moved m_pos to
        // the end.
        while (!failed() && takeWord(u"OR"))
            value = logical(value, andLevel(), false);
        return value;
    }

    ReportValue andLevel()
    {
        ReportValue value = notLevel();
        while (!failed() && takeWord(u"AND"))
            value = logical(value, notLevel(), true);
        return value;
    }

    ReportValue notLevel()
    {
        // NOT binds looser than comparisons, so "NOT a = b" negates the result of a = b.
        if (!takeWord(u"NOT"))
            return comparison();
        const ReportValue value = notLevel();
        if (value.isError())
            return value;
        if (value.kind != Kind::Boolean)
            return ReportValue::Error(QStringLiteral("AND、OR 与 NOT 只能用于逻辑值"));
        return ReportValue::Boolean(!value.boolean);
    }

    // Reduces both sides to an order of -1, 0 or 1. Two integers compare exactly, any other pair
    // of numbers compares as doubles, text uses QString::compare (case-sensitive), and FALSE
    // orders before TRUE. Values of different kinds, such as 1 and '1', give an error.
    static ReportValue compare(const ReportValue &a, const ReportValue &b, QStringView op)
    {
        if (a.isError())
            return a;
        if (b.isError())
            return b;
        int order = 0;
        if (a.isNumber() && b.isNumber()) {
            if (a.kind == Kind::Integer && b.kind == Kind::Integer)
                order = a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
            else
                order = a.asDouble() < b.asDouble() ? -1 : a.asDouble() > b.asDouble() ? 1 : 0;
        } else if (a.kind == Kind::String && b.kind == Kind::String) {
            order = a.text.compare(b.text);
        } else if (a.kind == Kind::Boolean && b.kind == Kind::Boolean) {
            order = int(a.boolean) - int(b.boolean);
        } else {
            return ReportValue::Error(QStringLiteral("比较的两边类型不同"));
        }
        if (op == u"=")
            return ReportValue::Boolean(order == 0);
        if (op == u"<>")
            return ReportValue::Boolean(order != 0);
        if (op == u"<=")
            return ReportValue::Boolean(order <= 0);
        if (op == u">=")
            return ReportValue::Boolean(order >= 0);
        if (op == u"<")
            return ReportValue::Boolean(order < 0);
        return ReportValue::Boolean(order > 0);
    }

    ReportValue comparison()
    {
        const ReportValue left = sum();
        // Two-character operators are tried first so that "<=" is not read as "<" followed by a
        // stray "=".
        for (QStringView op : {u"<>", u"<=", u">=", u"=", u"<", u">"}) {
            if (!failed() && take(op))
                return compare(left, sum(), op);
        }
        return left;
    }

    static ReportValue arithmetic(const ReportValue &a, const ReportValue &b, QChar op)
    {
        if (a.isError())
            return a;
        if (b.isError())
            return b;
        // '+' with text on either side joins as text when the other side is text or a number, as
        // in 'No. ' + 5; a boolean on either side falls through to the number check and gives an
        // error.
        if (op == u'+' && (a.kind == Kind::String || b.kind == Kind::String) && (a.kind == Kind::String || a.isNumber())
            && (b.kind == Kind::String || b.isNumber())) {
            const QString left = a.kind == Kind::String ? a.text : PlainNumberText(a);
            const QString right = b.kind == Kind::String ? b.text : PlainNumberText(b);
            return ReportValue::String(left + right);
        }
        if (!a.isNumber() || !b.isNumber())
            return ReportValue::Error(QStringLiteral("运算符 %1 需要数字").arg(op));
        // Division always yields floating point, so 7 / 2 is 3.5; a zero divisor, integer or
        // floating, gives an error value.
        if (op == u'/') {
            if (b.asDouble() == 0)
                return ReportValue::Error(QStringLiteral("除数为零"));
            return ReportValue::Float(a.asDouble() / b.asDouble());
        }
        if (a.kind == Kind::Integer && b.kind == Kind::Integer) {
            qint64 result = 0;
            // The GCC/Clang overflow builtins report when the exact 64-bit result does not fit;
            // the code then falls through and recomputes as doubles, so 9223372036854775807 + 1
            // becomes a floating point value.
            const bool overflow = op == u'+' ? __builtin_add_overflow(a.integer, b.integer, &result)
                : op == u'-'                 ? __builtin_sub_overflow(a.integer, b.integer, &result)
                                             : __builtin_mul_overflow(a.integer, b.integer, &result);
            if (!overflow)
                return ReportValue::Integer(result);
        }
        const double x = a.asDouble();
        const double y = b.asDouble();
        return ReportValue::Float(op == u'+' ? x + y : op == u'-' ? x - y : x * y);
    }

    ReportValue sum()
    {
        // Left-associative: "10 - 3 - 2" is (10 - 3) - 2 = 5.
        ReportValue value = product();
        while (!failed()) {
            if (take(u"+"))
                value = arithmetic(value, product(), u'+');
            else if (take(u"-"))
                value = arithmetic(value, product(), u'-');
            else
                break;
        }
        return value;
    }

    ReportValue product()
    {
        ReportValue value = unary();
        while (!failed()) {
            if (take(u"*"))
                value = arithmetic(value, unary(), u'*');
            else if (take(u"/"))
                value = arithmetic(value, unary(), u'/');
            else
                break;
        }
        return value;
    }

    ReportValue unary()
    {
        // A sign is applied as 0 - x or 0 + x, so it gets the same type checks and overflow
        // handling: -'a' is an error, and negating the smallest qint64 becomes floating point.
        if (take(u"-"))
            return arithmetic(ReportValue::Integer(0), unaryNested(), u'-');
        if (take(u"+"))
            return arithmetic(ReportValue::Integer(0), unaryNested(), u'+');
        return primary();
    }

    ReportValue unaryNested()
    {
        // Counts depth for a chain of signs such as "----1", which recurses through unary without
        // passing through expression.
        if (++m_depth > kMostNesting) {
            fail(QStringLiteral("嵌套太深"));
            return {};
        }
        ReportValue value = unary();
        --m_depth;
        return value;
    }

    ReportValue number()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
            ++m_pos;
        bool fraction = false;
        if (m_pos < m_text.size() && m_text.at(m_pos) == u'.') {
            fraction = true;
            ++m_pos;
            while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
                ++m_pos;
        }
        const QString literal = m_text.mid(start, m_pos - start);
        bool ok = false;
        if (!fraction) {
            const qint64 value = literal.toLongLong(&ok);
            if (ok)
                return ReportValue::Integer(value);
        }
        const double value = literal.toDouble(&ok);
        if (!ok) {
            fail(QStringLiteral("数字不正确"));
            return {};
        }
        return ReportValue::Float(value);
    }

    ReportValue text()
    {
        QString out;
        // Steps over the opening quote; inside the text two quotes in a row stand for one, so
        // 'it''s' yields it's.
        ++m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            if (c != u'\'') {
                out += c;
            } else if (m_pos < m_text.size() && m_text.at(m_pos) == u'\'') {
                out += c;
                ++m_pos;
            } else {
                return ReportValue::String(out);
            }
        }
        // Reaching the end without a closing quote is a syntax error, not an error value.
        fail(QStringLiteral("文字缺少结尾的单引号"));
        return {};
    }

    void expect(QStringView symbol, const QString &what)
    {
        // Checks failed() first so that an earlier syntax error stays the reported one.
        if (!failed() && !take(symbol))
            fail(what);
    }

    // name() leaves the "(" for this method. All three arguments are parsed and evaluated before
    // the condition is examined, so an error in the branch not taken is dropped: IF(TRUE, 1, 1/0)
    // yields 1.
    ReportValue ifCall()
    {
        expect(u"(", QStringLiteral("IF 后缺少 \"(\""));
        const ReportValue condition = expression();
        expect(u",", QStringLiteral("IF 缺少参数"));
        const ReportValue whenTrue = expression();
        expect(u",", QStringLiteral("IF 缺少参数"));
        const ReportValue whenFalse = expression();
        expect(u")", QStringLiteral("缺少 \")\""));
        if (condition.isError())
            return condition;
        if (condition.kind != Kind::Boolean)
            return ReportValue::Error(QStringLiteral("IF 的条件必须是逻辑值"));
        return condition.boolean ? whenTrue : whenFalse;
    }

    // Finds the total of the aggregate that starts at this character position and appends a fresh
    // one (count 0, value integer 0) the first time; the position is what keeps two SUMs in one
    // expression apart.
    ReportAggregate &total(qsizetype position)
    {
        for (ReportAggregate &aggregate : m_totals) {
            if (aggregate.position == position)
                return aggregate;
        }
        m_totals.append(ReportAggregate{position});
        return m_totals.last();
    }

    static bool isAggregate(const QString &name)
    {
        for (QStringView aggregate : {u"SUM", u"COUNT", u"MAX", u"MIN", u"AVERAGE"}) {
            if (name.compare(aggregate, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    // Adds the argument while updating; answers the running total otherwise.
    ReportValue aggregate(const QString &name, qsizetype position)
    {
        // m_inAggregate is set while an aggregate's argument is parsed, so SUM(MAX(x)) fails as a
        // syntax error.
        if (m_inAggregate) {
            fail(QStringLiteral("合计函数不能嵌套"));
            return {};
        }
        const QString upper = name.toUpper();
        const bool counting = upper == u"COUNT";
        ReportValue argument;
        // name() has already taken the "("; a ")" right after it means no argument, which only
        // COUNT allows, and COUNT with an argument is rejected further down.
        const bool hasArgument = !take(u")");
        if (hasArgument) {
            m_inAggregate = true;
            argument = expression();
            m_inAggregate = false;
            expect(u")", QStringLiteral("缺少 \")\""));
        } else if (!counting) {
            return ReportValue::Error(QStringLiteral("函数 %1 的参数不正确").arg(upper));
        }
        if (failed())
            return {};
        if (counting && hasArgument)
            return ReportValue::Error(QStringLiteral("函数 COUNT 的参数不正确"));
        ReportAggregate &running = total(position);
        // update discards the result, so each updating branch only changes the running total and
        // returns an empty value.
        if (m_updating) {
            if (counting) {
                ++running.count;
                return {};
            }
            // A non-numeric or error argument is stored as the total's value; the isError check
            // that follows then ignores every later row, so the error stays until reset.
            if (argument.isError() || !argument.isNumber()) {
                running.value = argument.isError()
                    ? argument
                    : ReportValue::Error(QStringLiteral("函数 %1 的参数不正确").arg(upper));
                return {};
            }
            if (running.value.isError())
                return {};
            // The first row sets the value; after that, SUM and AVERAGE add with the same overflow
            // rule as '+'. MAX takes the argument when it is greater. MIN takes it when it is not
            // greater: with 5 held, MIN of 3 gives (3 > 5) false, which equals (MAX) false, so 3
            // is taken.
            if (running.count == 0 || upper == u"SUM" || upper == u"AVERAGE")
                running.value = running.count == 0 ? argument : arithmetic(running.value, argument, u'+');
            else if ((upper == u"MAX") == (argument.asDouble() > running.value.asDouble()))
                running.value = argument;
            ++running.count;
            return {};
        }
        if (counting)
            return ReportValue::Integer(running.count);
        // AVERAGE divides the sum by the row count, so 10 over 4 rows gives 2.5, and with no rows
        // it gives 0.0; SUM, MAX and MIN with no rows return the initial integer 0.
        if (upper == u"AVERAGE" && !running.value.isError())
            return ReportValue::Float(running.count == 0 ? 0.0 : running.value.asDouble() / double(running.count));
        return running.value;
    }

    ReportValue call(const QString &name, qsizetype position)
    {
        if (isAggregate(name))
            return aggregate(name, position);
        // Comma-separated arguments up to ")"; "F()" passes an empty list.
        ReportArgs args;
        if (!take(u")")) {
            do {
                args.append(expression());
            } while (!failed() && take(u","));
            expect(u")", QStringLiteral("缺少 \")\""));
        }
        if (failed())
            return {};
        // The name is looked up only after its arguments are parsed, so an unknown function still
        // consumes its parenthesised text and yields an error value rather than a syntax error.
        const ReportFunction *function = m_library.find(name);
        if (!function)
            return ReportValue::Error(QStringLiteral("未知函数: %1").arg(name));
        // The first error argument is returned as it is, and a boolean argument is refused before
        // the function runs.
        for (const ReportValue &arg : std::as_const(args)) {
            if (arg.isError())
                return arg;
            if (arg.kind == Kind::Boolean)
                return ReportValue::Error(QStringLiteral("函数 %1 的参数不正确").arg(function->name));
        }
        return function->calculate(args, m_pages);
    }

    ReportValue name()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isNamePart(m_text.at(m_pos)))
            ++m_pos;
        const QString word = m_text.mid(start, m_pos - start);
        // TRUE, FALSE and IF are checked before anything else, so a field or function with one of
        // these names can never be reached.
        if (word.compare(u"TRUE", Qt::CaseInsensitive) == 0)
            return ReportValue::Boolean(true);
        if (word.compare(u"FALSE", Qt::CaseInsensitive) == 0)
            return ReportValue::Boolean(false);
        if (word.compare(u"IF", Qt::CaseInsensitive) == 0)
            return ifCall();
        // The name's start position is passed on and identifies the running total of an aggregate.
        if (take(u"("))
            return call(word, start);
        // A bare name that the library finds is called with no arguments, so it hides a field of
        // the same name.
        if (const ReportFunction *function = m_library.find(word))
            return function->calculate({}, m_pages);
        // m_fields may be empty; when it is empty or answers nothing, the result is the
        // unknown-field error.
        if (m_fields) {
            if (std::optional<ReportValue> value = m_fields(word))
                return *value;
        }
        return ReportValue::Error(QStringLiteral("未知字段: %1").arg(word));
    }

    ReportValue primary()
    {
        skipBlanks();
        if (m_pos >= m_text.size()) {
            fail(QStringLiteral("表达式不完整"));
            return {};
        }
        const QChar c = m_text.at(m_pos);
        // A leading digit or '.' starts a number, a quote starts text, and a letter or '_' starts
        // a name.
        if (c.isDigit() || c == u'.')
            return number();
        if (c == u'\'')
            return text();
        if (isNameStart(c))
            return name();
        if (take(u"(")) {
            // Parentheses go back through expression, so each pair counts toward the nesting
            // limit.
            const ReportValue value = expression();
            expect(u")", QStringLiteral("缺少 \")\""));
            return value;
        }
        fail(QStringLiteral("不能识别的字符 \"%1\"").arg(c));
        return {};
    }

    const QString &m_text;
    const ReportFunctionLibrary &m_library;
    const ReportExpression::FieldLookup &m_fields;
    const ReportPages &m_pages;
    // The totals being read or, when m_updating is set, being changed.
    QList<ReportAggregate> &m_totals;
    const bool m_updating;
    bool m_inAggregate = false;
    qsizetype m_pos = 0;
    int m_depth = 0;
    QString m_syntaxError;
};

} // namespace

ReportExpression::ReportExpression(const ReportFunctionLibrary &library, FieldLookup fields, ReportPages pages)
    : m_library(library)
    , m_fields(std::move(fields))
    , m_pages(pages)
{
}

ReportValue ReportExpression::evaluate(const QString &expression) const
{
    // Reads from a copy: an expression that was never updated gets an empty list, so its
    // aggregates answer 0 (AVERAGE 0.0). Totals created while reading are discarded, which keeps
    // evaluate const.
    QList<ReportAggregate> totals = m_totals.value(expression);
    return Parser(expression, m_library, m_fields, m_pages, totals, false).run();
}

void ReportExpression::update(const QString &expression)
{
    // operator[] creates the expression's list on first use; the result, including any syntax
    // error, is discarded.
    Parser(expression, m_library, m_fields, m_pages, m_totals[expression], true).run();
}

QString ReportExpression::displayText(const ReportValue &value)
{
    // Text and error values both print their text field.
    switch (value.kind) {
    case Kind::Integer:
    case Kind::Float:
        return PlainNumberText(value);
    case Kind::Boolean:
        return value.boolean ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::String:
    case Kind::Error:
        break;
    }
    return value.text;
}

} // namespace zk
