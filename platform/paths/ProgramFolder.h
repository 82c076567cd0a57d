#pragma once
#include <QString>

// The folder every fixed file name is relative to: the executable's folder,
// or the folder named by BOOK_HOME (tests and installs).
QString ProgramFolder();
// ProgramFolder() + "/" + relative.
QString ProgramFile(const QString &relative);
