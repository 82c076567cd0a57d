#include "SchemaUpgrade.h"

#include "Connection.h"
#include "LibraryDatabase.h"
#include "TextIndex.h"
#include "Transaction.h"
#include "dataset/SchemaCatalog.h"

namespace db {
namespace {

// Version 2: indexes for searches that would otherwise read every row.
QStringList version2(const Dialect &dialect)
{
    QStringList statements;
    // The ISBN search compares the stored value without hyphens and case.
    for (const char *table : {"Bookinfo", "Magzinfo", "BookinfoPre"}) {
        statements << QStringLiteral("CREATE INDEX ix_%1_plainisbn ON %2 (lower(replace(BookIsbn, '-', '')))")
                          .arg(QString::fromLatin1(table).toLower(), QString::fromLatin1(table));
    }
    return statements + TextIndexStatements(dialect);
}

// Version 3: the shared module's tables (bill structures, items, clients,
// suppliers and service items).
QString version3()
{
    return data::SchemaCatalog::sharedModuleScript();
}

// An index keeping a text column in the order a click on its column title
// asks for (letters without regard to case, then by code point, nulls
// first), ties by Id (SQLite keeps the row's Id in every index; the server
// orders both columns with nulls first, as the sort does).
QString TextOrderIndex(const Dialect &dialect, const QString &name, const QString &table, const QString &column)
{
    return dialect.engine() == Engine::Postgres
        ? QStringLiteral("CREATE INDEX %1 ON %2 ((%3) NULLS FIRST, Id NULLS FIRST)")
              .arg(name, table, dialect.textOrder(column))
        : QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(name, table, dialect.textOrder(column));
}

// Version 4: indexes that serve the lists' sorts and the quick search as the
// engine words them. Titles in the order a click on the title column asks
// for (letters without regard to case, then by code point, nulls first);
// call numbers compared without regard to case; input codes by their start
// without regard to case; and the loans of a period with their copies, so
// that a count by class reads no loan row.
QStringList version4(const Dialect &dialect)
{
    const bool postgres = dialect.engine() == Engine::Postgres;
    QStringList statements;
    for (const char *name : {"Bookinfo", "Magzinfo", "BookinfoPre"}) {
        const QString table = QString::fromLatin1(name);
        const QString prefix = QStringLiteral("ix_") + table.toLower();
        statements << TextOrderIndex(dialect, prefix + QStringLiteral("_name_order"), table, QStringLiteral("Name"));
        statements << QStringLiteral("CREATE INDEX %1_scode_folded ON %2 (lower(Scode))").arg(prefix, table);
        // SQLite's LIKE ignores the case of Latin letters and is served by
        // an index in the NOCASE collation; PostgreSQL's LIKE on the
        // lower-case text by one that compares bytes.
        for (const char *code : {"Py", "Wb", "Wbh"}) {
            const QString column = QString::fromLatin1(code);
            statements << (postgres ? QStringLiteral("CREATE INDEX %1_%2_folded ON %3 ((lower(CAST(%4 AS TEXT))) "
                                                     "text_pattern_ops)")
                                    : QStringLiteral("CREATE INDEX %1_%2_folded ON %3 (%4 COLLATE NOCASE)"))
                              .arg(prefix, column.toLower(), table, column);
        }
    }
    for (const char *name : {"Bookinfo", "Magzinfo"}) {
        const QString table = QString::fromLatin1(name);
        statements
            << QStringLiteral("CREATE INDEX ix_%1_code_sortcode ON %2 (Code, SortCode)").arg(table.toLower(), table);
    }
    // The loan date's index grows into one that also holds the copy and
    // the state; it serves every search by loan date as before.
    for (const char *name : {"Borrowinfo", "Borrowinfo1"}) {
        const QString table = QString::fromLatin1(name);
        statements << QStringLiteral("DROP INDEX ix_%1_borrowdate").arg(table.toLower())
                   << QStringLiteral("CREATE INDEX ix_%1_borrowdate_code ON %2 (BorrowDate, Code, State)")
                          .arg(table.toLower(), table);
    }
    return statements;
}

// Version 5: the volume number of copies and issues in the order of a click
// on its column, so that a loan list sorted by it walks the copies in that
// order instead of sorting every loan.
QStringList version5(const Dialect &dialect)
{
    QStringList statements;
    for (const char *name : {"Bookinfo", "Magzinfo"}) {
        const QString table = QString::fromLatin1(name);
        statements << TextOrderIndex(
            dialect, QStringLiteral("ix_%1_codeset_order").arg(table.toLower()), table, QStringLiteral("CodeSet"));
    }
    return statements;
}

// An index keeping a column other than text in the order of a click on its
// title, ties by Id, nulls first.
QString OrderIndex(const Dialect &dialect, const QString &name, const QString &table, const QString &column)
{
    return dialect.engine() == Engine::Postgres
        ? QStringLiteral("CREATE INDEX %1 ON %2 (%3 NULLS FIRST, Id NULLS FIRST)").arg(name, table, column)
        : QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(name, table, column);
}

// Version 6: the loan lists' other columns in the order of a click on their
// title: the reader's (name, class, department, telephones), the loan's own
// (state, due date, operator, days overdue, fine, fine paid; the renewals of
// books) and the (year and number), so that a list of every loan
// sorted by one of them walks an index instead of sorting every loan.
QStringList version6(const Dialect &dialect)
{
    QStringList statements;
    auto orderIndexes = [&](const char *name, std::initializer_list<const char *> texts,
                            std::initializer_list<const char *> others) {
        const QString table = QString::fromLatin1(name);
        auto indexName = [&](const char *column) {
            return QStringLiteral("ix_%1_%2_order").arg(table.toLower(), QString::fromLatin1(column).toLower());
        };
        for (const char *column : texts)
            statements << TextOrderIndex(dialect, indexName(column), table, QString::fromLatin1(column));
        for (const char *column : others)
            statements << OrderIndex(dialect, indexName(column), table, QString::fromLatin1(column));
    };
    orderIndexes("Readerinfo", {"Name", "SortCode", "Department", "TelDay", "HandTel"}, {});
    orderIndexes("Borrowinfo", {"State", "Operator"},
        {"ReturnDate", "RenewDate", "RenewTimes", "ExceedDay", "ExceedFund", "IsPay"});
    orderIndexes("Borrowinfo1", {"State", "Operator"}, {"ReturnDate", "ExceedDay", "ExceedFund", "IsPay"});
    orderIndexes("Magzinfo", {"Orderyear", "PeriodNo"}, {});
    return statements;
}

// Version 7: the due dates' index also holds each loan's date, so that a
// period's loans sorted by their due date are walked in that index without
// reading the row of every loan due before the first of them.
QStringList version7(const Dialect &dialect)
{
    QStringList statements;
    for (const char *name : {"Borrowinfo", "Borrowinfo1"}) {
        const QString table = QString::fromLatin1(name);
        const QString index = QStringLiteral("ix_%1_returndate_order").arg(table.toLower());
        statements << QStringLiteral("DROP INDEX %1").arg(index)
                   << (dialect.engine() == Engine::Postgres
                              ? QStringLiteral("CREATE INDEX %1 ON %2 (ReturnDate NULLS FIRST, Id NULLS FIRST) "
                                               "INCLUDE (BorrowDate)")
                              : QStringLiteral("CREATE INDEX %1 ON %2 (ReturnDate, Id, BorrowDate)"))
                                 .arg(index, table);
    }
    return statements;
}

void RunEach(const Connection &connection, const QStringList &statements)
{
    for (const QString &statement : statements)
        connection.query(statement);
}

} // namespace

void upgradeLibrarySchema(const Connection &connection, int fromVersion)
{
    Transaction transaction(connection);
    // Another workstation may have upgraded the database since it was read.
    if (connection.scalar(connection.dialect().readSchemaVersionStatement()).toInt() != fromVersion)
        return;
    if (fromVersion < 2)
        RunEach(connection, version2(connection.dialect()));
    if (fromVersion < 3)
        connection.runSchemaScript(version3());
    if (fromVersion < 4)
        RunEach(connection, version4(connection.dialect()));
    if (fromVersion < 5)
        RunEach(connection, version5(connection.dialect()));
    if (fromVersion < 6)
        RunEach(connection, version6(connection.dialect()));
    if (fromVersion < 7)
        RunEach(connection, version7(connection.dialect()));
    connection.query(connection.dialect().writeSchemaVersionStatement(kLibrarySchemaVersion));
    transaction.commit();
    // The new indexes have no statistics yet.
    connection.refreshStatistics();
}

} // namespace db
