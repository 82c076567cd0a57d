#pragma once
#include <QString>

// Information box captioned "信息" with an OK button.
void ShowInfo(const QString &text);
// Box captioned with the application's name, without an icon, with an OK
// button.
void PlainMessage(const QString &text);
// "数据未存盘，是否退出？": true only when the operator answers Yes.
bool AskExitUnsaved();
// True when every character is a decimal digit; true for the empty text.
bool IsAllDigits(const QString &text);
// 0..6 -> "日", "一" .. "六"; anything else -> "".
QString WeekdayName(int n);
