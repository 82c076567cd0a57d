#pragma once
#include <QString>

// The operator's wording of a data-access error: the first known English
// phrase in the message is put into Chinese, then every "Field" becomes
// "字段". A message without a known phrase keeps its words but the last step.
QString TranslateDbError(const QString &message);
