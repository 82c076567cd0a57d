#include "SharedRoutines.h"

#include "prompt/Prompter.h"

#include <QCoreApplication>

void ShowInfo(const QString &text)
{
    prompt::info(text);
}

void PlainMessage(const QString &text)
{
    Prompter::current().message(
        {QCoreApplication::applicationName(), text, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok});
}

bool AskExitUnsaved()
{
    return Prompter::current().message({QStringLiteral("提示！"), QStringLiteral("数据未存盘，是否退出？"),
                                        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No})
        == QMessageBox::Yes;
}

bool IsAllDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString WeekdayName(int n)
{
    static const char16_t *const names[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    return n >= 0 && n <= 6 ? QString::fromUtf16(names[n]) : QString();
}
