#pragma once
#include <QDate>
#include <QString>

class QComboBox;
class QDialog;
class QDateEdit;
class QToolButton;
class QWidget;

// Small pieces the query windows and their condition dialogs share.

// The first day of the date's month: where a period of the queries starts.
QDate FirstOfMonth(const QDate &date);
// A date box with its form name and a calendar drop-down.
QDateEdit *MakeDateBox(const QString &name, QWidget *parent);
// An editable combo box listing the first column of a query, after an empty entry.
void FillCodes(QComboBox *combo, const QString &sql);
// The small button beside a box that opens a picker ("+" or F5 in the box presses it).
QToolButton *MakePickerButton(const QString &name, QWidget *box, QWidget *parent);
// The window a query window's condition dialog is centred over: the query
// window once it shows, before that the window that opened it.
QWidget *ConditionDialogParent(QWidget *queryWindow);
// Shows a query window (which deletes itself when closed) modally; it is
// gone when this returns.
void ShowQueryWindow(QDialog *window);
