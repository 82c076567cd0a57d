#pragma once
#include "DataModule.h"
#include "Session.h"

// The run's shared values under the names the windows and the shell use.
// Each reads the one session of the data module, so nothing here is a copy
// that could fall behind. Rules and services do not use these: they take the
// session as a parameter.

inline Session &CurrentSession()
{
    return DMData->session();
}

inline const QString &OperatorCode()
{
    return CurrentSession().currentOperator().code;
}
inline const QString &OperatorName()
{
    return CurrentSession().currentOperator().name;
}
inline QDate BusinessDate()
{
    return CurrentSession().businessDate();
}
inline const QString &LibraryName()
{
    return CurrentSession().settings().libraryName;
}
inline qint64 BookFinePerDay()
{
    return CurrentSession().settings().bookFinePerDay;
} // ten-thousandths
inline qint64 MagzFinePerDay()
{
    return CurrentSession().settings().magzFinePerDay;
} // ten-thousandths
inline bool FineEnabled()
{
    return CurrentSession().settings().fineEnabled;
}
inline bool OverdueWarning()
{
    return CurrentSession().settings().overdueWarning;
}
inline bool ReborrowWarning()
{
    return CurrentSession().settings().reborrowWarning;
}
inline int NewBookDays()
{
    return CurrentSession().settings().newBookDays;
}
inline const QString &DatabasePath()
{
    return CurrentSession().databasePath();
}
inline const QString &QueryPrintSubtitle()
{
    return CurrentSession().queryPrintSubtitle();
}

// The product's title: the application's name, the splash and the status line.
inline QString ProductTitle()
{
    return QStringLiteral("晨曦图书馆管理系统2017超强版");
}
