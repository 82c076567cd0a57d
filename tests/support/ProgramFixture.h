#pragma once
#include <QString>
#include <QTemporaryDir>

// A throw-away program folder: ConSQL.ini, Ime.DCT and a fresh copy of the
// delivered database, with BOOK_HOME pointing at it while the fixture lives.
class ProgramFixture {
public:
    explicit ProgramFixture(bool withDatabase = true);
    ~ProgramFixture();

    QString folder() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.filePath(relative); }
    QString databasePath() const { return file(QStringLiteral("Data/brisk.dat")); }
    // Writes a file of the folder with the given bytes.
    void write(const QString &relative, const QByteArray &bytes) const;

    // The delivered program folder of the build.
    static QString builtProgramFolder();

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
};
