/*
 * Thin wrappers that route each box through the current Prompter: ShowInfo hands off to
 * prompt::info, and the other two build the message request themselves.
 */
#include "Messages.h"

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
    // No is the default button, so accepting the default returns false.
    return Prompter::current().message({QStringLiteral("提示！"), QStringLiteral("数据未存盘，是否退出？"),
               QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No})
        == QMessageBox::Yes;
}
