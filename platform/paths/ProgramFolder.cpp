/*
 * Resolves fixed file paths against BOOK_HOME when it is set and non-empty, otherwise against the
 * executable's folder.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramFolder()
{
    const QString overridden = qEnvironmentVariable("BOOK_HOME");
    return overridden.isEmpty() ? QCoreApplication::applicationDirPath() : QDir::cleanPath(overridden);
}

QString ProgramFile(const QString &relative)
{
    return ProgramFolder() + QLatin1Char('/') + relative;
}
