/*
 * Lays out a program folder from the built one and points BOOK_HOME at it, making a server
 * database on the PostgreSQL server named by BOOK_TEST_PG when asked; the destructor drops that
 * database and puts BOOK_HOME back. Server statements go through a connection to the postgres
 * maintenance database, because PostgreSQL lets no session create or drop the database it is
 * connected to.
 */
#include "ProgramFixture.h"

#include "db/Connection.h"
#include "ini/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <atomic>

namespace {

QString serverBase()
{
    return qEnvironmentVariable("BOOK_TEST_PG");
}

// Runs one statement on the server's maintenance database.
void onMaintenanceDatabase(const QString &statement)
{
    db::Connection::open(serverBase() + QStringLiteral("/postgres"))->exec(statement);
}

// Every test function gets its own database. Copying the template's files
// (PostgreSQL 15 and later) takes about two thirds of the time of the
// default, which writes the whole template through the write-ahead log;
// an older server refuses the option, and from then on gets the default.
void createFromTemplate(const QString &name)
{
    // Static, so once FILE_COPY fails, every later fixture in the process goes straight to the
    // plain CREATE; any exception, not only the refusal of the option, switches it off.
    static bool fileCopy = true;
    const QString create = QStringLiteral("CREATE DATABASE %1 TEMPLATE library_template").arg(name);
    if (fileCopy) {
        try {
            onMaintenanceDatabase(create + QStringLiteral(" STRATEGY FILE_COPY"));
            return;
        } catch (const std::exception &) {
            fileCopy = false;
        }
    }
    onMaintenanceDatabase(create);
}

} // namespace

bool ProgramFixture::onServer()
{
    return qEnvironmentVariable("BOOK_TEST_ENGINE") == QLatin1String("postgres");
}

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
    // QFile::copy carries over the built file's permissions, so owner read and write are set to
    // let the IniFile below and the tests rewrite it.
    QFile(file(QStringLiteral("ConSQL.ini"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The delivered label layouts.
    QDir(folder()).mkpath(QStringLiteral("report"));
    const QDir reports(built.filePath(QStringLiteral("report")));
    for (const QString &name : reports.entryList({QStringLiteral("*.rmf")}, QDir::Files))
        QFile::copy(reports.filePath(name), file(QStringLiteral("report/") + name));
    if (withDatabase) {
        QFile::copy(built.filePath(QStringLiteral("Data/brisk.dat")), localDatabasePath());
        QFile(localDatabasePath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (onServer()) {
            static std::atomic<int> counter{0};
            // Process id plus a counter, so test processes running side by side and successive
            // fixtures of one process get different names: the third fixture of process 4242 makes
            // booktest_4242_3.
            m_serverDatabase = QStringLiteral("booktest_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
            createFromTemplate(m_serverDatabase);
            m_serverUri = serverBase() + QLatin1Char('/') + m_serverDatabase;
            // Only the Server/Path entry changes, so the program opens the server database while
            // the local brisk.dat stays in the folder.
            IniFile(file(QStringLiteral("ConSQL.ini")))
                .writeString(QStringLiteral("Server"), QStringLiteral("Path"), m_serverUri);
        }
    }
    // Set last, once every file it points at is in place.
    qputenv("BOOK_HOME", folder().toUtf8());
}

ProgramFixture::~ProgramFixture()
{
    if (!m_serverDatabase.isEmpty()) {
        try {
            // WITH (FORCE) ends sessions still connected to it; a failure only warns, since an
            // exception leaving a destructor would terminate the test program.
            onMaintenanceDatabase(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
        } catch (const std::exception &e) {
            qWarning("Could not drop the test database %s: %s", qPrintable(m_serverDatabase), e.what());
        }
    }
    // qgetenv gives an empty value both for an unset variable and for an empty one, and both are
    // restored as unset.
    if (m_previousHome.isEmpty())
        qunsetenv("BOOK_HOME");
    else
        qputenv("BOOK_HOME", m_previousHome);
}

void ProgramFixture::write(const QString &relative, const QByteArray &bytes) const
{
    QFile out(file(relative));
    // A file that cannot be opened is left as it is, with no report.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(bytes);
}
