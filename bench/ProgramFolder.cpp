/*
 * Copies the built program's settings files, label layouts and database into a new folder,
 * optionally fills that database with generated rows, and answers the database's path.
 * LayGeneratedProgramFolder wraps this in Generated, which times the step and prints its size;
 * UseProgramFolder then points the program at the folder.
 */
#include "ProgramFolder.h"

#include "db/LibraryDatabase.h"

#include <QDir>
#include <QFile>

QString LayProgramFolder(const QString &folder, const LibrarySize &size)
{
    const QDir built(QStringLiteral(BUILT_PROGRAM_DIR));
    const QDir target(folder);
    target.mkpath(QStringLiteral("Data"));
    target.mkpath(QStringLiteral("report"));
    for (const QString &name : {QStringLiteral("ConSQL.ini"), QStringLiteral("Ime.DCT")}) {
        QFile::copy(built.filePath(name), target.filePath(name));
        // Each copy is made readable and writable by its owner, so the program can write to it.
        QFile(target.filePath(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    const QDir reports(built.filePath(QStringLiteral("report")));
    for (const QString &name : reports.entryList({QStringLiteral("*.rmf")}, QDir::Files))
        QFile::copy(reports.filePath(name), target.filePath(QStringLiteral("report/") + name));
    const QString database = target.filePath(QStringLiteral("Data/brisk.dat"));
    QFile::copy(built.filePath(QStringLiteral("Data/brisk.dat")), database);
    QFile(database).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // With zero copies the delivered database is left as copied; the opened connection lasts only
    // for this call.
    if (size.copies > 0)
        generateLibrary(*db::openLibraryDatabase(database), size);
    return database;
}

void UseProgramFolder(const QString &folder)
{
    qputenv("BOOK_HOME", folder.toUtf8());
}

QString LayGeneratedProgramFolder(const QString &folder, int copies)
{
    // The size comes from LibraryOfCopies: for example, 500000 copies give 50000 readers and
    // 1000000 loans.
    return Generated(LibraryOfCopies(copies), [&](const LibrarySize &size) { return LayProgramFolder(folder, size); });
}
