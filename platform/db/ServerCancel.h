#pragma once
#include <memory>

struct pg_cancel;

namespace db {

// Asks a database server to give up the statement a connection runs, on
// the program's one cancelling thread. The client library's cancel opens a
// connection of its own and waits for the server's answer with no limit (a
// frozen server never gives it), so nothing ever waits for this thread:
// the caller returns at once, and the statement ends when the server
// answers or the connection's watch cuts it.
void SendServerCancel(std::shared_ptr<pg_cancel> cancel);

} // namespace db
