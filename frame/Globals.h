#pragma once
#include <QDate>
#include <QString>

// Values the whole program shares while it runs, set and read on the GUI
// thread only. The settings are copies of the AcctInfo row: writing the row
// elsewhere changes them only when the settings window reloads them.
inline QString OperatorCode;
inline QString OperatorName;
inline QString LibraryName;
inline qint64 BookFinePerDay = 0; // ten-thousandths of a yuan
inline qint64 MagzFinePerDay = 0; // ten-thousandths of a yuan
inline bool FineEnabled = false;
inline bool OverdueWarning = false;
inline bool ReborrowWarning = false;
inline int NewBookDays = 0;
inline QDate BusinessDate;
inline QString ProductTitle;
// The database actually opened: a file path, for the maintenance commands.
inline QString DatabasePath;
// Second line of the query windows' print header; set by the statistics windows.
inline QString QueryPrintSubtitle;
