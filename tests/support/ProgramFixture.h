#pragma once
#include <QString>
#include <QTemporaryDir>

// A throw-away program folder: ConSQL.ini, Ime.DCT and a fresh copy of the
// delivered database, with BOOK_HOME pointing at it while the fixture lives.
//
// With BOOK_TEST_ENGINE=postgres the database is a fresh server database
// made from the template library_template on the server BOOK_TEST_PG
// ("postgresql://user@host:port"), and ConSQL.ini names it; the local file is
// laid out too, for the cases that fall back to it.
class ProgramFixture {
public:
    explicit ProgramFixture(bool withDatabase = true);
    ~ProgramFixture();
    ProgramFixture(const ProgramFixture &) = delete;
    ProgramFixture &operator=(const ProgramFixture &) = delete;

    QString folder() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.filePath(relative); }
    // The database the program opens: the local file or the server address.
    QString databasePath() const { return m_serverUri.isEmpty() ? localDatabasePath() : m_serverUri; }
    QString localDatabasePath() const { return file(QStringLiteral("Data/brisk.dat")); }
    // Writes a file of the folder with the given bytes.
    void write(const QString &relative, const QByteArray &bytes) const;

    // True when the tests run against the database server.
    static bool onServer();
    // The delivered program folder of the build.
    static QString builtProgramFolder();

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
    QString m_serverDatabase;
    QString m_serverUri;
};
