#pragma once
#include <QStringList>

namespace db {
class Connection;
}

// What the bill structures and the lookups share: the business connection
// (the session's, given by the program at login), the SQL form of the
// stored row SQL, the fields the operator is barred from, and the item
// picker's model switch. One per run.
class TZKSharedModule {
public:
    static TZKSharedModule &instance();

    // nullptr until the program logs in.
    const db::Connection *BusinessConnection() const { return m_connection; }
    void SetBusinessConnection(const db::Connection *connection) { m_connection = connection; }
    // Raises data::DataSetError when there is no business connection.
    const db::Connection &RequireConnection() const;

    // 0: the row SQL in the server form (SQLMstSQL); 1: the generic form
    // (GenMstSQL), the one this program's engines take.
    int DatabaseKind = 1;
    // Rights keys of the fields the current operator may not see.
    QStringList BarredFields;
    // With it on, the item picker narrows the names to the given model.
    bool ModelSwitch = false;

private:
    const db::Connection *m_connection = nullptr;
};
