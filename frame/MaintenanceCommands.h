#pragma once

class QWidget;

// The main window's backup, restore and repair commands on the database file
// that is open. On a database server they say so and do nothing.
void RunBackup(QWidget *parent);
void RunRestore(QWidget *parent);
void RunRepair(QWidget *parent);
