#include "ProgramFixture.h"

#include <QDir>
#include <QFile>

QString ProgramFixture::builtProgramFolder()
{
    return QStringLiteral(BUILT_PROGRAM_DIR);
}

ProgramFixture::ProgramFixture(bool withDatabase)
    : m_previousHome(qgetenv("BOOK_HOME"))
{
    const QDir built(builtProgramFolder());
    QDir(folder()).mkpath(QStringLiteral("Data"));
    QFile::copy(built.filePath(QStringLiteral("ConSQL.ini")), file(QStringLiteral("ConSQL.ini")));
    QFile::copy(built.filePath(QStringLiteral("Ime.DCT")), file(QStringLiteral("Ime.DCT")));
    if (withDatabase) {
        QFile::copy(built.filePath(QStringLiteral("Data/brisk.dat")), databasePath());
        QFile(databasePath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QFile(file(QStringLiteral("ConSQL.ini"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    qputenv("BOOK_HOME", folder().toUtf8());
}

ProgramFixture::~ProgramFixture()
{
    if (m_previousHome.isEmpty())
        qunsetenv("BOOK_HOME");
    else
        qputenv("BOOK_HOME", m_previousHome);
}

void ProgramFixture::write(const QString &relative, const QByteArray &bytes) const
{
    QFile out(file(relative));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(bytes);
}
