#pragma once
#include "Condition.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace db {

class Connection;

// What a list asks to be read while it shows its first rows. Every member
// has an initializer, so that a request (and an Arrival) written with
// designated initializers names only what it sets.
struct KeyRequest {
    // One row of totals over the list's condition (a count, sums); none
    // when the list knows them already.
    std::optional<Condition> totals{};
    // One row of facts about the list's rows that its sorts use (whether a
    // joined table lacks a code of them), read after the totals.
    std::optional<Condition> facts{};
    // Statements whose first columns, one after another, are the list's keys.
    QList<Condition> keys{};
    // Keys the list holds already (its first rows): left out of what is read.
    std::vector<qint64> given{};
    // Whether the list's read ends with this request; not when another is
    // to follow (add).
    bool last = true;
};

// Reads a list's totals and the rest of its keys on a connection and a
// thread of its own, so that the window answers while the engine sorts or
// counts every row. What is read is handed over in pieces: arrived() tells
// the owner's thread, which takes them (take).
//
// The reader steps aside for the program's own writes. On SQLite (one file,
// journal_mode=DELETE) a reader holding the file would hold up a commit:
// the program's connection, when it finds the file busy, interrupts its
// readers (interruptForWrite), which let go of the file and read again from
// the start once the write is through, leaving out the keys already handed
// over. On a server, readers and writers do not wait for each other.
//
// The thread and its connection are started on the first request and kept
// for the next ones; closing the program's connection (to copy or replace
// its file) lets the reader finish the request under way and then closes
// them too.
class KeyReader : public QObject {
    Q_OBJECT
public:
    explicit KeyReader(const Connection &connection, QObject *parent = nullptr);
    ~KeyReader() override;

    // Drops what is under way and starts reading this.
    void start(KeyRequest request);
    // Reads this after what is under way, as part of the same read.
    void add(KeyRequest request);
    // Drops what is under way; nothing more arrives of it.
    void stop();
    // Blocks until the request under way is read to its end (or failed).
    void waitForEnd();

    // What has arrived since the last take.
    struct Arrival {
        std::vector<qint64> keys{};
        std::optional<QVariantList> totals{};
        std::optional<QVariantList> facts{};
        // Every key has arrived (or the read failed).
        bool last = false;
        // Why the read failed; empty when it did not.
        QString failure{};
    };
    Arrival take();

Q_SIGNALS:
    // Something has arrived to be taken: queued to the owner's thread.
    void arrived();

private:
    friend class Connection;
    // The program's connection wants the database file for a write.
    void interruptForWrite();
    // Finishes the request under way, then ends the thread and its connection.
    void release();
    void detach();
    // Ends the thread, which closes its connection, once it is idle.
    void endThread();

    void run();
    void serve(const KeyRequest &request, std::uint64_t generation);
    // Reads the keys of one statement, handing them over in pieces; false
    // when the read was stopped.
    bool readKeys(const Condition &statement, const std::vector<qint64> &leftOut, std::vector<qint64> &handed,
        std::uint64_t generation);
    // Ends the read with the reason it failed.
    void failed(std::uint64_t generation, const QString &why);
    void hand(std::uint64_t generation, Arrival piece);
    // The one row of a statement.
    QVariantList rowOf(const Condition &statement) const;
    bool current(std::uint64_t generation) const { return m_generation.load() == generation; }
    // Makes the engine give up the statement under way (any thread).
    void interruptEngine();

    const Connection *m_connection;
    const QString m_target;
    // The reader's own connection: used and closed on its thread only.
    std::unique_ptr<Connection> m_own;

    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // Under m_mutex:
    std::deque<KeyRequest> m_next;
    bool m_quit = false;
    bool m_busy = false; // a request is being served
    Arrival m_arrived;
    bool m_told = false; // arrived() was sent for what is waiting to be taken
    void *m_engineHandle = nullptr; // SQLite: the reader's sqlite3; a server: its PGcancel
    bool m_sqlite = false;

    std::atomic<std::uint64_t> m_generation{0};
    // Set when the program's connection asked the file back for a write.
    std::atomic<bool> m_yielded{false};
};

} // namespace db
