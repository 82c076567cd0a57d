#pragma once
#include <QString>

namespace db {

// Tells the programs that have one database file open from each other. Each
// running program holds a shared lock on a lock file beside the database;
// work that replaces the file (restore, compaction) takes that lock
// exclusively, which succeeds only while no other program has the database
// open, and keeps others from opening it meanwhile.
//
// The lock belongs to the open file, not to the process, so two holders in
// one process exclude each other as two programs do; the system drops it
// when the program ends, however it ends.
class DatabaseLock {
public:
    enum class Outcome {
        Shared, // the lock is held
        Busy, // another program held it exclusively for the whole wait
        Unavailable, // the lock file cannot be made or opened
    };

    explicit DatabaseLock(const QString &databaseFile);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    // The lock file of a database file: its name with ".lock" added.
    static QString lockFileOf(const QString &databaseFile);

    // Takes the shared lock, waiting up to waitMs while another program
    // holds it exclusively.
    Outcome share(int waitMs);
    // Turns the shared lock into the exclusive one at once, or answers false
    // and keeps the shared lock.
    bool makeExclusive();
    // Turns the exclusive lock back into the shared one.
    void makeShared();

private:
    bool set(short type);

    QString m_path;
    int m_fd = -1;
};

} // namespace db
