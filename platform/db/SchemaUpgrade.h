#pragma once

namespace db {

class Connection;

// Brings a library database of an earlier schema version to the current one
// (kLibrarySchemaVersion) and stamps it, in one transaction: it completes or
// changes nothing. The schema script builds version 1; the tool that builds
// the delivered database runs these steps after it, so a new database and
// an upgraded one are the same.
void upgradeLibrarySchema(const Connection &connection, int fromVersion);

} // namespace db
