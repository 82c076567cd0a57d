#pragma once
#include "LibraryGenerator.h"

#include <QString>

// A program folder as the program runs from (ConSQL.ini, Ime.DCT, the label
// layouts and Data/brisk.dat), laid out in `folder` from the built one.
// With copies > 0 the database is the delivered one filled by the
// generator; with 0 it is the delivered database as it is. Answers the path
// of the database.
QString LayProgramFolder(const QString &folder, const LibrarySize &size);
// The same over a library of `copies` generated for the run, with the
// generator's line printed.
QString LayGeneratedProgramFolder(const QString &folder, int copies);
// Points the program at the folder (BOOK_HOME), as an installed program
// finds its files.
void UseProgramFolder(const QString &folder);
