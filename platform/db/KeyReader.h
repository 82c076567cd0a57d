#pragma once
#include "Condition.h"
#include "DbError.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {

class Connection;
class ReadService;
struct ReadTicket;

// A statement of one row (a count and sums) and the caller's name for it,
// which comes back with the row.
struct OneRowStatement {
    int tag = 0;
    Condition statement{};
};

// What a list asks to be read while it shows its first rows. Every member
// has an initializer, so that a request written with designated
// initializers names only what it sets.
struct ReadRequest {
    // Statements of one row each, read first, one after another.
    QList<OneRowStatement> rows{};
    // Statements whose first columns, one after another, are the list's keys.
    QList<Condition> keys{};
    // Keys the list holds already: left out of what is read.
    std::vector<qint64> keysHeld{};
    // Whether every key has been read once this request is; not when
    // another request is to follow it (add).
    bool endsRead = true;
};

// A list's read in the background: its totals and the rest of its keys.
// The reader holds no thread or connection: it is the list's ticket with
// the read service of its database connection (ReadService), whose workers
// read the newest request first and hand what they read over in pieces:
// arrived() tells the owner's thread, which takes them (take).
//
// Nothing here waits on the network: stopping a read marks it dead and
// returns; a worker busy with it gives it up by itself.
class KeyReader : public QObject {
    Q_OBJECT
public:
    explicit KeyReader(const Connection &connection, QObject *parent = nullptr);
    ~KeyReader() override;

    // Drops what is under way and starts reading this.
    void start(ReadRequest request);
    // Reads this after what is under way, as part of the same read.
    void add(ReadRequest request);
    // Drops what is under way; nothing more arrives of it.
    void stop();
    // Blocks until every key has been read, the read ended short, or it
    // cannot go on for now: a stalled read is tried at once, and the reason
    // of that try returned. The read is served before any other meanwhile.
    // Only the read's worker waits on the database, under the connection's
    // watch.
    std::optional<DbError> waitForEnd();
    // Why the read cannot start or go on for now while its worker tries
    // again (the server full or refusing, the file held by another
    // program); none while it reads.
    std::optional<DbError> stalled() const;

    // What has arrived since the last take.
    struct Arrival {
        std::vector<qint64> keys{};
        // The rows of the one-row statements read, with their tags.
        QList<std::pair<int, QVariantList>> rows{};
        // Every key has arrived.
        bool whole = false;
        // The read ended before every key had arrived: it failed, or the
        // database was closed under it.
        bool cutShort = false;
        // Why the read failed; none when it did not, or when the database
        // was closed.
        std::optional<DbError> failure{};
    };
    Arrival take();

Q_SIGNALS:
    // Something has arrived to be taken, or the read stalled or went on:
    // queued to the owner's thread.
    void arrived();
    // The read service's word of it, on the service's worker.
    void told(QPrivateSignal);

private:
    const std::shared_ptr<ReadService> m_service;
    // The read under way; a new one after each stop.
    std::shared_ptr<ReadTicket> m_ticket;
};

} // namespace db
