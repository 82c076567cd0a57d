/*
 * Checks the report expression functions and the number and date display masks. initTestCase fills
 * the shared function library once and sets a Chinese default locale before any other slot runs.
 * Most tests are data-driven: each *_data slot supplies rows, and its test builds a
 * ReportExpression over m_library with a lambda that answers field names. The evaluator turns the
 * expression into a ReportValue, and displayText renders it for comparison. The aggregate test
 * feeds rows through update() before evaluate() reads the totals. The mask tests call
 * FormatNumberMask and FormatDateTimeMask directly.
 */
#include "zk/print/DisplayMask.h"
#include "zk/print/ReportExpression.h"

#include <QScopeGuard>
#include <QtTest>

using zk::ReportValue;
using Kind = ReportValue::Kind;

class TestReportFunctions : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this slot before every other one, so all later tests see the filled library. The
    // locale is set here so every row runs under the same default. currencyAndTimeFollowTheLocale
    // changes the default only for its own rows and puts it back afterwards.
    void initTestCase()
    {
        zk::RegisterReportFunctions(m_library);
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    }

    void registration()
    {
        // The list keeps registration order, which is why the first seven names and the last one
        // can be checked by position.
        const QList<zk::ReportFunction> &functions = m_library.functions();
        QCOMPARE(functions.size(), 31);
        QStringList names;
        for (const zk::ReportFunction &function : functions) {
            names << function.name;
            QCOMPARE(function.vendor, QStringLiteral("ZuvEdo"));
        }
        QCOMPARE(names.mid(0, 7),
            QStringList({"PAGENUM", "PAGECOUNT", "SPANPAGENUM", "SPANPAGECOUNT", "RMBDX", "RMB", "LongDate"}));
        QCOMPARE(names.last(), QStringLiteral("ROUND"));
        // The lower-case lookup finds the entry whose description starts with PADLEFTZERO, so
        // find() does not depend on case.
        QCOMPARE(m_library.find("padleftzero")->description,
            QStringLiteral("PADLEFTZERO(<S>,<Len>)|在字符串< S >后添加\"0\",直至长度为< Len >"));
        QCOMPARE(m_library.find("CALCDATE")->arguments, QStringLiteral("1SNNN"));
        QVERIFY(m_library.find("ROUND")->description.endsWith(u"==> 130 "));
        QCOMPARE(m_library.find("CURRENCY")->arguments, QStringLiteral("7"));

        // A second registration keeps the functions already there.
        zk::ReportFunctionLibrary library;
        // The fields are given in the order the checks below read them: the name "RMB", then the
        // description "mine". add() returns true because the name is new to this library.
        QVERIFY(library.add({"RMB", "mine", "x", "7", {}}));
        zk::RegisterReportFunctions(library);
        // The count stays at 31: the registered RMB is not added a second time next to the one
        // already there.
        QCOMPARE(library.functions().size(), 31);
        QCOMPARE(library.find("RMB")->description, QStringLiteral("mine"));
    }

    void evaluate_data()
    {
        QTest::addColumn<QString>("expression");
        // The kind is stored as an int so it can travel through a QTest column and be compared
        // with int(value.kind) without registering the enum type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        const int i = int(Kind::Integer), f = int(Kind::Float), s = int(Kind::String), b = int(Kind::Boolean),
                  e = int(Kind::Error);
        // Error rows are matched by containment, so this fragment matches any function's
        // wrong-argument message. The aggregate rows show the full form, e.g. "函数 SUM 的参数不正确".
        const QString wrong = QStringLiteral("的参数不正确");
        auto row = [](const char *name, const QString &expression, int kind, const QString &text) {
            QTest::newRow(name) << expression << kind << text;
        };

        // As these rows show, RMBDX writes ten digit slots from 仟 down to 分. Slots above the first
        // non-zero digit stay blank, and ￥ takes the blank slot just before that digit. For 1.23
        // (123 fen), the digits fill the 元, 角 and 分 slots and ￥ sits in the 拾 slot. A zero value,
        // or a value with no room left for ￥, still follows its own rule in the rows below.
        row("rmbdx cents", "RMBDX(1.23)", s, " 仟 佰 拾 万 仟 佰￥拾壹元贰角叁分");
        row("rmbdx zeros written", "RMBDX(1200)", s, " 仟 佰 拾￥万壹仟贰佰零拾零元零角零分");
        row("rmbdx below one", "RMBDX(0.05)", s, " 仟 佰 拾 万 仟 佰 拾 元￥角伍分");
        row("rmbdx zero is empty", "RMBDX(0)", s, "");
        // 1234567890 fen fills all ten slots, so no blank slot is left for ￥. Eleven digits do not
        // fit at all and give an empty string.
        row("rmbdx ten digits, no sign", "RMBDX(12345678.9)", s, "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元玖角零分");
        row("rmbdx eleven digits empty", "RMBDX(123456789)", s, "");
        row("rmbdx negative", "RMBDX(-1)", e, wrong);
        row("rmbdx text", "RMBDX('1')", e, wrong);
        // RMB puts ￥ first and any minus sign after it, groups thousands and keeps two decimals.
        // For example, 0.125 becomes 0.13.
        row("rmb negative", "RMB(-1234.5)", s, "￥-1,234.50");
        row("rmb integer", "RMB(1234567)", s, "￥1,234,567.00");
        row("rmb half cent up", "RMB(0.125)", s, "￥0.13");
        row("rmb text", "RMB('x')", e, "数据类型必须为整数或浮点数");

        row("longdate", "LongDate('2023-05-06')", s, "2023年05月06日");
        row("longdate with time", "LongDate('2023-05-06 10:11:12')", s, "2023年05月06日");
        // An unparsable date keeps the layout, with spaces where the digits would go.
        row("longdate not a date", "LongDate('abc')", s, "    年  月  日");
        row("longdate1", "LongDate1('2023-5-6')", s, "2023-05-06");
        row("longdate1 not a date", "LongDate1('2023-02-30')", s, "          ");
        // The result is the second date minus the first, in days, as a Float. January has 31 days
        // and February 2023 has 28, so the result is 59.
        row("datediff", "DATEDIFF('2023-01-01', '2023-03-01')", f, "59");
        row("datediff backwards", "DATEDIFF('2023-03-01', '2023-01-01')", f, "-59");
        row("datediff bad", "DATEDIFF('2023-03-01', 'x')", e, wrong);
        row("formatdatetime", "FORMATDATETIME('2023-01-02 03:04:05', 'yyyy/mm/dd hh:nn:ss')", s, "2023/01/02 03:04:05");
        // In these masks nn means minutes, and mm directly after an hour also means minutes. Text
        // in double quotes is copied as it stands, so '"mm"m' gives mm followed by the unpadded
        // month 1.
        row("mm after hour is minutes", "FORMATDATETIME('2023-01-02 03:04:05', 'hh:mm')", s, "03:04");
        row("quoted text copied", "FORMATDATETIME('2023-01-02', '\"mm\"m')", s, "mm1");
        // The arguments are days, months and years. Adding one month to 2023-01-31 gives 31
        // February, which runs 3 days past the 28-day February to 2023-03-03. In the leap year
        // 2024 it runs 2 days past, to 2024-03-02.
        row("calcdate month end runs over", "CALCDATE('2023-01-31', 0, 1, 0)", s, "2023-03-03");
        row("calcdate leap year", "CALCDATE('2024-01-31', 0, 1, 0)", s, "2024-03-02");
        row("calcdate back a year of months", "CALCDATE('2023-03-15', 0, -12, 0)", s, "2022-03-15");
        // The steps here are +5 days to the 15th, -1 month to December 2022, then +1 year, giving
        // 2023-12-15.
        row("calcdate back one month", "CALCDATE('2023-01-10', 5, -1, 1)", s, "2023-12-15");
        // Stepping one day past 2079-06-06 is refused, as is a fractional day count.
        row("calcdate past last day", "CALCDATE('2079-06-06', 1, 0, 0)", e, wrong);
        row("calcdate float days", "CALCDATE('2023-01-01', 1.5, 0, 0)", e, wrong);
        row("extractday", "EXTRACTDAY('2023-07-09')", i, "9");
        row("extractmonth", "EXTRACTMONTH('2023-07-09')", i, "7");
        row("extractyear", "EXTRACTYEAR('2023-07-09')", i, "2023");
        // 2023-07-09 is a Sunday, so weeks are numbered from Sunday as 1 through Saturday as 7.
        // DAYSTRING takes the same numbering, and MONTHSTRING takes 1 to 12.
        row("dayofweek sunday", "DAYOFWEEK('2023-07-09')", i, "1");
        row("dayofweek saturday", "DAYOFWEEK('2023-07-15')", i, "7");
        row("daystring sunday", "DAYSTRING(1)", s, "星期日");
        row("daystring out of range", "DAYSTRING(0)", e, wrong);
        row("monthstring", "MONTHSTRING(12)", s, "十二月");
        row("monthstring out of range", "MONTHSTRING(13)", e, wrong);
        // These rows pin the carrying rules. A seconds total of exactly 60 is refused, while 61
        // carries one minute and keeps 1 second. A carry that would make the minutes 60 is
        // refused. Borrowing below zero works, and hours below zero wrap within the day.
        row("calctime sixty seconds", "CALCTIME('10:59:30', 0, 0, 30)", e, wrong);
        row("calctime carry", "CALCTIME('10:58:30', 0, 0, 31)", s, "10:59:01");
        row("calctime carry to sixty minutes", "CALCTIME('10:59:30', 0, 0, 31)", e, wrong);
        row("calctime borrow", "CALCTIME('10:00:00', 0, 0, -1)", s, "09:59:59");
        row("calctime hours below zero", "CALCTIME('00:10:00', -1, 0, 0)", s, "23:10:00");
        row("calctime not a time", "CALCTIME('x', 0, 0, 0)", e, wrong);

        row("strtoint", "STRTOINT('42')", i, "42");
        row("strtoint bad", "STRTOINT('4x')", e, wrong);
        // An empty string converts to 0, while STRTOINT rejects any text that is not entirely
        // digits.
        row("strtonum empty", "STRTONUM('')", f, "0");
        row("strtonum", "STRTONUM('2.5')", f, "2.5");
        // Only spaces are removed from the ends: the tab stays, and the space after it goes.
        row("trim blanks only", "TRIM('  a b \t ')", s, "a b \t");
        // Lengths count bytes as in a double-byte code page: 2 Chinese characters at 2 bytes each
        // plus 2 ASCII letters gives 6.
        row("strlen code page bytes", "STRLEN('中文ab')", i, "6");
        row("stretchstr", "STRETCHSTR('abc', 1)", s, "a b c");
        // The number is how many spaces go between neighbouring characters.
        row("stretchstr chinese", "STRETCHSTR('书目', 2)", s, "书  目");
        row("chr", "CHR(65)", s, "A");
        row("chr out of range", "CHR(256)", e, wrong);
        row("abs integer", "ABS(-3)", i, "3");
        row("abs float", "ABS(-2.5)", f, "2.5");
        // Width is counted in the same bytes as STRLEN, so 中 counts as 2 and needs 2 spaces to
        // reach 4. Numbers are padded through their text, and text already wider than the width is
        // returned unchanged.
        row("padleft counts bytes", "PADLEFT('中', 4)", s, "  中");
        row("padleft number", "PADLEFT(12.5, 6)", s, "  12.5");
        row("padleft already long", "PADLEFT('abcdef', 3)", s, "abcdef");
        // The appended '|' makes the trailing spaces visible in the compared text.
        row("padright", "PADRIGHT('ab', 4) + '|'", s, "ab  |");
        row("padleftzero", "PADLEFTZERO('7', 3)", s, "007");
        row("padleftzero integer", "PADLEFTZERO(7, 3)", s, "007");
        row("padleftzero float refused", "PADLEFTZERO(7.5, 3)", e, wrong);
        // Each %s receives the argument and %% becomes %. The inserted text is not scanned again,
        // so a % inside it stays as it is. Any other directive is refused with a message naming
        // INSERTSTR.
        row("insertstr", "INSERTSTR('共%s册，%s', '5')", s, "共5册，5");
        row("insertstr text is not a format", "INSERTSTR('%s%%', '%n%d')", s, "%n%d%");
        row("insertstr other directive", "INSERTSTR('%d', 'x')", e, "INSERTSTR");
        // A negative place count rounds to tens. Exact halves go to the even neighbour: 2.5→2,
        // 3.5→4, 125→120. The mask rows round halves away from zero instead. An Integer first
        // argument is refused, and whole Float results print without decimals.
        row("round one place", "ROUND(126.12, 1)", f, "126.1");
        row("round to tens", "ROUND(126.12, -1)", f, "130");
        row("round half to even down", "ROUND(2.5, 0)", f, "2");
        row("round half to even up", "ROUND(3.5, 0)", f, "4");
        row("round tens half to even", "ROUND(125.0, -1)", f, "120");
        row("round integer refused", "ROUND(126, 1)", e, wrong);

        row("precedence", "1 + 2 * 3", i, "7");
        row("parentheses", "(1 + 2) * 3", i, "9");
        row("left to right", "10 - 4 - 3", i, "3");
        // Division always gives a Float, and an Integer sum that overflows becomes a Float,
        // displayed with 15 significant digits.
        row("division is floating", "7 / 2", f, "3.5");
        row("unary minus", "-2 * -3", i, "6");
        row("overflow becomes float", "9223372036854775807 + 1", f, "9.22337203685478e+18");
        row("text joins number", "'第' + 2 + '页'", s, "第2页");
        // + is evaluated left to right, so the numbers are added (1 + 2 = 3) before the text is
        // joined.
        row("sum before join", "1 + 2 + '册'", s, "3册");
        row("text minus refused", "'a' - 1", e, "需要数字");
        row("division by zero", "1 / 0", e, "除数为零");
        row("comparison", "2 * 3 >= 6", b, "True");
        row("text comparison", "'abc' < 'abd'", b, "True");
        row("mixed comparison refused", "'1' = 1", e, "类型不同");
        // NOT binds looser than the comparison but tighter than AND, so this reads as (NOT (1 >
        // 2)) AND (2 > 1).
        row("not binds tighter than and", "NOT 1 > 2 AND 2 > 1", b, "True");
        row("and before or", "1 = 2 AND 1 = 1 OR 1 = 1", b, "True");
        // With the pages given in evaluate(), PAGENUM is 2 and PAGECOUNT is 3, so the else branch
        // produces 第2页.
        row("if", "IF(PAGENUM = PAGECOUNT, '末页', '第' + PAGENUM + '页')", s, "第2页");
        row("if needs a condition", "IF(1, 'a', 'b')", e, "逻辑值");
        // The lookup gives 价格 the Float 12.5, so the result is Float 25. The qualified name below
        // reaches the lookup whole, as "Book.Title".
        row("field", "价格 * 2", f, "25");
        row("qualified field", "Book.Title + ''", s, "数据库");
        row("function name in any case", "rmb(1)", s, "￥1.00");
        row("page functions", "SPANPAGENUM + SPANPAGECOUNT * 10", i, "31");
        row("page function with argument", "PAGENUM(1)", e, wrong);
        row("unknown function", "FOO(1)", e, "未知函数: FOO");
        row("unknown field", "Missing + 1", e, "未知字段: Missing");
        row("missing operand", "1 +", e, "表达式不完整");
        row("unterminated text", "'abc", e, "单引号");
        row("missing parenthesis", "ABS(-1", e, "缺少 \")\"");
        row("trailing text", "1 2", e, "多余的字符");
        row("stray character", "# 2", e, "不能识别的字符");
        row("error inside a call", "ABS(1 / 0)", e, "除数为零");
        // 5000 levels of parentheses, or of unary minus, exceed the evaluator's depth limit and
        // give an error instead of recursing that deep.
        row("deep nesting", QString(5000, u'(') + "1" + QString(5000, u')'), e, "嵌套太深");
        row("deep minus", QString(5000, u'-') + "1", e, "嵌套太深");
        row("empty", "", e, "表达式不完整");
    }

    void evaluate()
    {
        // A fresh evaluator per row keeps each row independent. Names unknown to the lookup return
        // nullopt, which produces the 未知字段 error.
        QFETCH(QString, expression);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const zk::ReportExpression evaluator(
            m_library,
            [](const QString &name) -> std::optional<ReportValue> {
                if (name == u"价格")
                    return ReportValue::Float(12.5);
                if (name == u"Book.Title")
                    return ReportValue::String("数据库");
                return std::nullopt;
            },
            zk::ReportPages{2, 3, 1, 3});
        const ReportValue value = evaluator.evaluate(expression);
        const QString shown = zk::ReportExpression::displayText(value);
        // Error messages carry text around the expected fragment, so only containment is checked.
        // The kind is compared after the text in both cases.
        if (kind == int(Kind::Error))
            QVERIFY2(shown.contains(text), qPrintable(shown));
        else
            QCOMPARE(shown, text);
        QCOMPARE(int(value.kind), kind);
    }

    void currencyAndTimeFollowTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("time");
        // As these rows show, the C locale still gives ￥ and a zero-padded 24-hour time, and the
        // American locale gives $ with an unpadded 12-hour time. The Chinese time is built through
        // QLocale rather than written out.
        QTest::newRow("C") << QLocale::c() << QStringLiteral("￥") << QStringLiteral("09:59:59");
        QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << QStringLiteral("￥")
                                 << QLocale(QLocale::Chinese, QLocale::China).toString(QTime(9, 59, 59), u"HH:mm:ss");
        QTest::newRow("American") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("$")
                                  << QStringLiteral("9:59:59 AM");
    }
    void currencyAndTimeFollowTheLocale()
    {
        QFETCH(QLocale, locale);
        // The old default is captured before the change. The scope guard restores it even when a
        // QTEST fails and returns early, so later tests keep the default set in initTestCase.
        const QLocale before;
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        // This lookup knows no fields; only the locale affects the results.
        const zk::ReportExpression evaluator(m_library, [](const QString &) { return std::nullopt; });
        QTEST(zk::ReportExpression::displayText(evaluator.evaluate(QStringLiteral("CURRENCY"))), "currency");
        QTEST(zk::ReportExpression::displayText(evaluator.evaluate(QStringLiteral("CALCTIME('10:00:00', 0, 0, -1)"))),
            "time");
    }

    void aggregates_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("text");
        // The prices 1, 2.5 and 3 sum to 6.5, with maximum 3 and minimum 1. 册数 is row + 1, giving
        // 1, 2 and 3: sum 6, average 2. COUNT counts the three update calls.
        QTest::newRow("sum") << "SUM(价格)"
                             << "6.5";
        QTest::newRow("integer sum") << "SUM(册数)"
                                     << "6";
        QTest::newRow("count") << "COUNT()"
                               << "3";
        QTest::newRow("max") << "MAX(价格)"
                             << "3";
        QTest::newRow("min") << "MIN(价格)"
                             << "1";
        QTest::newRow("average") << "AVERAGE(册数)"
                                 << "2";
        // Each SUM in the expression keeps its own total: 6.5 + 13 = 19.5.
        QTest::newRow("each place its own total") << "SUM(价格) + SUM(价格 * 2)"
                                                  << "19.5";
        QTest::newRow("joined to text") << "'合计: ' + SUM(册数)"
                                        << "合计: 6";
        QTest::newRow("text refused") << "SUM('a')"
                                      << "函数 SUM 的参数不正确";
        QTest::newRow("nested refused") << "SUM(SUM(价格))"
                                        << "合计函数不能嵌套";
        QTest::newRow("count takes no argument") << "COUNT(价格)"
                                                 << "函数 COUNT 的参数不正确";
    }

    void aggregates()
    {
        QFETCH(QString, expression);
        QFETCH(QString, text);
        const QList<double> prices{1, 2.5, 3};
        qsizetype row = 0;
        // The lookup captures row by reference, so each update() call reads the values of the row
        // the loop has just set.
        zk::ReportExpression evaluator(m_library, [&](const QString &name) -> std::optional<ReportValue> {
            if (name == u"价格")
                return ReportValue::Float(prices.at(row));
            if (name == u"册数")
                return ReportValue::Integer(row + 1);
            return std::nullopt;
        });
        for (row = 0; row < prices.size(); ++row)
            evaluator.update(expression);
        // After the loop, row is 3, past the end of prices. Resetting it keeps any field read
        // during evaluate() inside the list.
        row = 0;
        const ReportValue total = evaluator.evaluate(expression);
        const QString shown = zk::ReportExpression::displayText(total);
        if (total.isError()) {
            // Error text has a prefix such as "函数 SUM", so only the end is compared.
            QVERIFY2(shown.endsWith(text), qPrintable(shown));
            return;
        }
        QCOMPARE(shown, text);
        // Reset starts the totals over; with no row they are 0.
        evaluator.reset();
        // endsWith covers the plain totals and the row that joins a total to text, e.g. "合计: 0".
        QVERIFY(zk::ReportExpression::displayText(evaluator.evaluate(expression)).endsWith(u'0'));
    }

    void numberMask_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Masks have up to three ';'-separated sections: positive, negative and zero. A negative
        // section prints without its own minus sign. A value that rounds to zero shows no sign.
        // Text quoted with ' or " is copied, and a ';' inside quotes does not split sections.
        // Halves round away from zero.
        QTest::newRow("thousands") << "#,##0.00" << 1234567.5 << "1,234,567.50";
        QTest::newRow("optional decimals") << "0.##" << 1.5 << "1.5";
        QTest::newRow("optional decimals dropped") << "0.##" << 2.0 << "2";
        QTest::newRow("leading zeros") << "000" << 7.0 << "007";
        QTest::newRow("no integer digit") << "#.00" << 0.5 << ".50";
        QTest::newRow("sign before digits") << "#,##0.00" << -1234.5 << "-1,234.50";
        QTest::newRow("negative section") << "#,##0.00;(#,##0.00)" << -5.0 << "(5.00)";
        QTest::newRow("zero section") << "0.00;-0.00;'无'" << 0.0 << "无";
        QTest::newRow("rounds to zero, no sign") << "0.00" << -0.001 << "0.00";
        QTest::newRow("quoted prefix and suffix") << "\"共\"0\"册\"" << 3.0 << "共3册";
        QTest::newRow("half away from zero") << "0" << 2.5 << "3";
        QTest::newRow("semicolon quoted") << "'a;b'0" << 1.0 << "a;b1";
    }

    void numberMask()
    {
        QFETCH(QString, mask);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(zk::FormatNumberMask(mask, value), text);
    }

    void dateMask_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        // Every row formats 2023-07-09 14:05:06.007. Mask letters work in either case, and am/pm
        // switches to a 12-hour clock. The long month name comes from the Chinese default locale
        // set in initTestCase.
        QTest::newRow("short date") << "yyyy-mm-dd"
                                    << "2023-07-09";
        QTest::newRow("no padding") << "yy/m/d"
                                    << "23/7/9";
        QTest::newRow("time with n") << "hh:nn:ss.zzz"
                                     << "14:05:06.007";
        QTest::newRow("minutes after hour") << "h:mm"
                                            << "14:05";
        QTest::newRow("twelve hour") << "hh:nn am/pm"
                                     << "02:05 pm";
        QTest::newRow("long month name") << "mmmm"
                                         << "七月";
        QTest::newRow("upper case letters") << "YYYY-MM-DD"
                                            << "2023-07-09";
        QTest::newRow("quoted letters") << "'yyyy'yyyy"
                                        << "yyyy2023";
    }

    void dateMask()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QCOMPARE(zk::FormatDateTimeMask(mask, QDateTime(QDate(2023, 7, 9), QTime(14, 5, 6, 7))), text);
    }

private:
    // Filled once in initTestCase and read by every test.
    zk::ReportFunctionLibrary m_library;
};

// Runs with a core application and no GUI, which is enough for expression and mask formatting.
QTEST_GUILESS_MAIN(TestReportFunctions)
#include "test_reportfunctions.moc"
