/*
 * Turns a database error message into Chinese by matching known English fragments in rule order,
 * then replacing the word "Field".
 */
#include "DbErrorText.h"

#include "text/TextHelpers.h"

namespace {

struct Rule {
    const char16_t *fragment;
    const char16_t *chinese;
    bool wholeMessage;
};

// Looked for in this order, with the case as written.
constexpr Rule kRules[] = {
    {u"must have a value", u"值不能为空", false},
    {u"duplicate key", u"主键字段不得重复!", true},
    {u"not a valid float", u"您输入的数字不合法", false},
    {u"Key violation", u"主键字段不得重复", false},
    {u"is not a valid date and time", u"您输入的日期不合法", false},
    {u"Dataset not in edit or insert mode", u"非编辑状态不能编辑", false},
};

} // namespace

QString TranslateDbError(const QString &message)
{
    QString result = message;
    for (const Rule &rule : kRules) {
        const QString fragment = QString::fromUtf16(rule.fragment);
        // The first matching rule wins. A wholeMessage rule replaces the whole text; any other
        // passes the message, fragment and translation to ReplaceAllText.
        if (!message.contains(fragment, Qt::CaseSensitive))
            continue;
        const QString chinese = QString::fromUtf16(rule.chinese);
        result = rule.wholeMessage ? chinese : text::ReplaceAllText(message, fragment, chinese);
        break;
    }
    // Runs on every message, matched or not.
    return text::ReplaceAllText(result, QStringLiteral("Field"), QStringLiteral("字段"));
}
