/*
 * Builds the library of report expression functions, a list kept in registration order and looked
 * up by name regardless of case. RegisterReportFunctions fills it with four page functions and
 * then a table of calculations from ReportFunctionBodies. Each page function reads one field of
 * ReportPages through a member pointer and takes no arguments. Each calculation is wrapped so that
 * it ignores the pages. Every entry gets the same vendor and an argument string made of a group
 * digit followed by one N or S per argument.
 */
#include "ReportFunctions.h"

#include "ReportFunctionBodies.h"

namespace zk {

bool ReportFunctionLibrary::add(ReportFunction function)
{
    // Names are compared without regard to case, so "rmb" added after "RMB" is refused and the
    // library keeps the first one.
    if (find(function.name))
        return false;
    m_functions.append(std::move(function));
    return true;
}

// A linear scan in insertion order; the result points into the library's own list, and nullptr
// means no function of that name in any case.
const ReportFunction *ReportFunctionLibrary::find(const QString &name) const
{
    for (const ReportFunction &function : m_functions) {
        if (function.name.compare(name, Qt::CaseInsensitive) == 0)
            return &function;
    }
    return nullptr;
}

namespace {

using Calculation = ReportValue (*)(const ReportArgs &);

// The name is captured by value so the error names the function. For example, field
// &ReportPages::pageCount with pageCount 5 yields Integer(5), while any argument at all gives
// WrongArguments.
std::function<ReportValue(const ReportArgs &, const ReportPages &)> PageFunction(
    const QString &name, int ReportPages::*field)
{
    return [name, field](const ReportArgs &args, const ReportPages &pages) {
        return args.isEmpty() ? ReportValue::Integer(pages.*field) : reportfn::WrongArguments(name);
    };
}

// Adapts a calculation that needs only its arguments to the two-parameter form the library stores,
// dropping the pages.
std::function<ReportValue(const ReportArgs &, const ReportPages &)> Plain(Calculation calculation)
{
    return [calculation](const ReportArgs &args, const ReportPages &) { return calculation(args); };
}

const QString kVendor = QStringLiteral("ZuvEdo");

} // namespace

void RegisterReportFunctions(ReportFunctionLibrary &library)
{
    // The argument string "3" is group digit 3 with no N or S letters, matching PageFunction's
    // rule that a page function takes no arguments.
    const auto page = [&](const QString &name, const QString &description, int ReportPages::*field) {
        library.add({name, description, kVendor, QStringLiteral("3"), PageFunction(name, field)});
    };
    page(
        QStringLiteral("PAGENUM"), QStringLiteral("PageNum|取当前正确的页码(主要是拼页时使用)"), &ReportPages::pageNum);
    page(QStringLiteral("PAGECOUNT"), QStringLiteral("PageCount|总页数"), &ReportPages::pageCount);
    page(QStringLiteral("SPANPAGENUM"), QStringLiteral("SpanPageNum|当前属于第几个拼页"), &ReportPages::spanPageNum);
    page(QStringLiteral("SPANPAGECOUNT"), QStringLiteral("SpanPageCount|共有多少个拼页"), &ReportPages::spanPageCount);

    // Each argument string is a group digit followed by one letter per argument. For example,
    // "1SNNN" for CALCDATE is group 1 taking a string and three numbers. The literals become
    // QStrings only at registration.
    const struct {
        const char16_t *name;
        const char16_t *description;
        const char16_t *arguments;
        Calculation calculation;
    } functions[] = {
        {u"RMBDX", u"RMBDx(<F>)|将整数或浮点数转换成人民币大写", u"3N", reportfn::RmbDx},
        {u"RMB", u"RMB(<F>)|将整数或浮点数转换为货币格式(￥#,##0.00)", u"2N", reportfn::Yuan},
        {u"LongDate", u"LongDate(<F>)|格式化日期为: yyyy年mm月dd日", u"1S", reportfn::LongDate},
        {u"LongDate1", u"LongDate1(<F>)|格式化日期为: yyyy-mm-dd", u"1S", reportfn::LongDate1},
        {u"CURRENCY", u"CURRENCY|取当前缺省货币符号", u"7", reportfn::Currency},
        {u"STRTOINT", u"STRTOINT(<X>)|将字符串转换成整数", u"7S", reportfn::StrToInt},
        {u"STRTONUM", u"STRTONUM(<X>)|将字符串转换成数字", u"7S", reportfn::StrToNum},
        {u"DATEDIFF", u"DATEDIFF(<D1>,<D2>)|计算日期< D1 >与< D2 >之间的差值", u"1SS", reportfn::DateDiff},
        {u"FORMATDATETIME", u"FORMATDATETIME(<D>,<F>)|用格式<F>格式化日期与时间<D>", u"1SS", reportfn::FormatDateTime},
        {u"CALCDATE", u"CALCDATE( DT, D, M, Y )|日期<DT>加上< D >日,< M >月,< Y >年", u"1SNNN", reportfn::CalcDate},
        {u"EXTRACTDAY", u"EXTRACTDAY(<DATE>)|取日期<DATE>的日(Day)", u"1S", reportfn::ExtractDay},
        {u"EXTRACTMONTH", u"EXTRACTMONTH(<DATE>)|取日期<DATE>的月份", u"1S", reportfn::ExtractMonth},
        {u"EXTRACTYEAR", u"EXTRACTYEAR(<DATE>)|取日期<DATE>的年份", u"1S", reportfn::ExtractYear},
        {u"DAYOFWEEK", u"DAYOFWEEK(<DATE>)|日期<DATE>是星期几(1..7)", u"1S", reportfn::DayOfWeek},
        {u"DAYSTRING", u"DAYSTRING(<D>)|取数字<D>(0..6)的星期名", u"1N", reportfn::DayString},
        {u"MONTHSTRING", u"MONTHSTRING(<M>)|取数字<M>(1..12)的月份名", u"1N", reportfn::MonthString},
        {u"CALCTIME", u"CALCTIME( T, H, M, S )|时间< T > 增加 H 小时, M 分钟 , S 秒", u"1SNNN", reportfn::CalcTime},
        {u"TRIM", u"TRIM(<S>)|去除字符串< S >的前后空格", u"7S", reportfn::Trim},
        {u"STRLEN", u"STRLEN(<S>)|返回< S >的字符长度", u"7S", reportfn::StrLen},
        {u"STRETCHSTR", u"STRETCHSTR(<S>,<L>)|在字符串< S >的每个字符之间添加< L >个空格", u"7SN",
            reportfn::StretchStr},
        {u"CHR", u"CHR(<I>)|将ASCII码转换成字符", u"7N", reportfn::Chr},
        {u"ABS", u"ABS(<I>)|返回< I >的绝对值", u"2N", reportfn::Abs},
        {u"PADLEFT", u"PADLEFT(<S>,<Len>)|在字符串< S >前添加空格,直至长度为< Len >", u"7SN", reportfn::PadLeft},
        {u"PADRIGHT", u"PADRIGHT(<S>,<Len>)|在字符串< S >后添加空格,直至长度为< Len >", u"7SN", reportfn::PadRight},
        {u"PADLEFTZERO", u"PADLEFTZERO(<S>,<Len>)|在字符串< S >后添加\"0\",直至长度为< Len >", u"7SN",
            reportfn::PadLeftZero},
        {u"INSERTSTR", u"INSERTSTR(<Source>,<Insert>)|在字符串<Source>包含\"%s\"的地方，用<Insert>代替", u"7SS",
            reportfn::InsertStr},
        {u"ROUND",
            u"ROUND(<浮点数>,<第几位取整>)|<浮点数>按<第几位取整>取整，round(126.12,1) ==> 126.1 ; round(126.12,-1) "
            u"==> 130 ",
            u"7NN", reportfn::Round},
    };
    // The table's order becomes the library's order after the page functions; add's result is
    // ignored, so a name already present would be dropped without notice.
    for (const auto &f : functions) {
        library.add({QString::fromUtf16(f.name), QString::fromUtf16(f.description), kVendor,
            QString::fromUtf16(f.arguments), Plain(f.calculation)});
    }
}

} // namespace zk
