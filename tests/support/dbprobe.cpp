// A second program on a library database file, for the tests of file
// maintenance while other workstations work. It holds the database like the
// library program does (the shared file lock, an open connection) and acts
// on commands, printing one line per step so the test can follow it:
//
//   dbprobe hold FILE
//       "ready"; then per line "write" on standard input inserts a reader
//       and prints "written" or "failed"; ends at the end of the input.
//   dbprobe write FILE ROWS COMMIT_AFTER_MS
//       starts a write transaction and inserts ROWS readers with a cache so
//       small that the engine writes pages into the file before the commit;
//       "ready"; then commits after COMMIT_AFTER_MS ("committed"), or with
//       -1 keeps the transaction open until the end of the input (or until
//       the test kills it) and rolls back.
//   dbprobe backup FILE TARGET
//       "ready"; then backs the database up to TARGET over and over,
//       printing "backed up" or "failed" each time, until it is killed.
#include "db/Connection.h"
#include "db/DatabaseFile.h"
#include "db/DatabaseLock.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void insertReader(const db::Connection &db, const QString &code)
{
    db.exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name, Remarks) VALUES (?, ?, ?)"),
        {code, QStringLiteral("探针"), QString(150, u'x')});
}

int hold(const db::Connection &db)
{
    say("ready");
    int written = 0;
    std::string command;
    while (std::getline(std::cin, command)) {
        if (command != "write")
            continue;
        try {
            insertReader(db, QStringLiteral("PROBE%1").arg(++written));
            say("written");
        } catch (const db::DbError &) {
            say("failed");
        }
    }
    return 0;
}

int write(const db::Connection &db, int rows, int commitAfterMs)
{
    db.exec(QStringLiteral("PRAGMA cache_size = 8"));
    db.query(db.dialect().beginStatement());
    for (int i = 0; i < rows; ++i)
        insertReader(db, QStringLiteral("BULK%1").arg(i));
    say("ready");
    if (commitAfterMs < 0) {
        std::string rest;
        while (std::getline(std::cin, rest)) { }
        db.query(QStringLiteral("ROLLBACK"));
        return 0;
    }
    QThread::msleep(commitAfterMs);
    db.query(QStringLiteral("COMMIT"));
    say("committed");
    return 0;
}

int backup(const db::Connection &db, const QString &target)
{
    say("ready");
    for (;;)
        say(db::writeBackup(db, target) ? "backed up" : "failed");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString file = args.at(2);
    db::DatabaseLock lock(file);
    if (lock.share(db::kBusyTimeoutMs) != db::DatabaseLock::Outcome::Shared) {
        say("locked out");
        return 3;
    }
    try {
        const auto connection = db::Connection::open(file);
        if (args.at(1) == QLatin1String("hold"))
            return hold(*connection);
        if (args.at(1) == QLatin1String("backup") && args.size() == 4)
            return backup(*connection, args.at(3));
        if (args.at(1) == QLatin1String("write") && args.size() == 5)
            return write(*connection, args.at(3).toInt(), args.at(4).toInt());
    } catch (const db::DbError &error) {
        std::fprintf(stdout, "error %s\n", error.what());
        std::fflush(stdout);
        return 4;
    }
    return 2;
}
