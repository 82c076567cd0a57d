// Precompiled header shared by every target. It holds only the Qt headers
// that nearly every file uses: a header of whole Qt modules is several
// hundred megabytes, and loading it costs each compile more than it saves.
#pragma once
#ifdef __cplusplus
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>
#endif
