#pragma once
#include <QString>
#include <functional>
#include <memory>

namespace db {
class Connection;
}

namespace admin {

// Brings the data of an older library database file into the current
// database: every table the two share is replaced by the older file's rows,
// except the window layouts, the window mapping, the classification and
// (unless asked) the publishers. Fields only the older table has are
// dropped, fields only the current one has keep their defaults, and Ids are
// assigned afresh. Plain-text passwords of the older file are stored as
// hashes.

// Opens the older file; raises DbError when it is not a library database.
std::unique_ptr<db::Connection> OpenOlderDatabase(const QString &path);

// Told the table reached and the number of tables of the older file.
using UpgradeProgress = std::function<void(int done, int total)>;

// Runs the copy in one transaction of the current database: it completes or
// changes nothing (DbError is raised then).
void UpgradeFrom(const db::Connection &current, const db::Connection &older, bool copyPublishers,
    const UpgradeProgress &progress = {});

} // namespace admin
