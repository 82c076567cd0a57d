#pragma once
#include <QDate>
#include <QString>

// The main window's date panel: "今天是 2024年1月7日  星期日", built from the
// business date, never from the clock.
QString StatusDateLine(const QDate &businessDate);
