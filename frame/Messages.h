#pragma once
#include "prompt/Prompter.h"
#include "zk/controls/MessageBox.h"

#include <QString>

// Which helper shows which kind of box. Every one goes through the current
// Prompter, so tests answer them by script.
//
//   ShowInfo(text)            "信息" information box with OK: refusals of a
//                             rule and notices of the windows
//   prompt::error(text)       error box with OK: a database or file error
//                             whose own text the operator should see
//   PlainMessage(text)        a box captioned with the program's name,
//                             without an icon
//   AskExitUnsaved()          "数据未存盘，是否退出？" (Yes/No, No default)
//   ShowMsgBox, ConfirmBox,   the in-house message and question boxes, used
//   TZKMsgdlg::AskQuestion    where a window asks with them by name

// Told when the record a window edits is no longer in the database.
inline const QString kRecordGone = QStringLiteral("要修改的记录不存在！");

// Information box captioned "信息" with an OK button.
void ShowInfo(const QString &text);
// Box captioned with the application's name, without an icon, with an OK
// button.
void PlainMessage(const QString &text);
// "数据未存盘，是否退出？": true only when the operator answers Yes.
bool AskExitUnsaved();
