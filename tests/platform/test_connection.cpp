#include "ProgramFixture.h"
#include "db/Connection.h"
#include "db/DatabaseFile.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"
#include "db/RowReader.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class TestConnection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusesWhatIsNotALibraryDatabase_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<bool>("createFile");
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("text file") << QByteArray("[Server]\r\nPath=\r\n") << true;
        QTest::newRow("empty file") << QByteArray() << true;
    }
    void refusesWhatIsNotALibraryDatabase()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, createFile);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("brisk.dat"));
        if (createFile) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::openLibraryDatabase(path));
        QCOMPARE(QFileInfo::exists(path), createFile);
        if (createFile) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
    }

    void refusesAnEmptyPath() { QVERIFY_THROWS_EXCEPTION(db::DbError, db::openLibraryDatabase(QStringLiteral("  "))); }

    void refusesAnotherSchemaVersion()
    {
        ProgramFixture program;
        {
            auto connection = db::Connection::open(program.databasePath());
            connection->query(connection->dialect().writeSchemaVersionStatement(99));
        }
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::openLibraryDatabase(program.databasePath()));
    }

    void refusesASqliteFileOfAnotherProgram()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.db"));
        db::Connection::createFile(path)->exec(QStringLiteral("CREATE TABLE notes (x INTEGER)"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::openLibraryDatabase(path));
    }

    // A library database that lost a table or a column, or whose file was
    // damaged in the middle, is refused at open, not half-way through some
    // later window.
    void refusesADamagedOrIncompleteLibrary_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a table missing") << "DROP TABLE BookSize";
        QTest::newRow("a column missing") << "ALTER TABLE AcctInfo DROP COLUMN Rcardmemo";
    }
    void refusesADamagedOrIncompleteLibrary()
    {
        QFETCH(QString, damage);
        ProgramFixture program;
        db::Connection::open(program.databasePath())->exec(damage);
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::openLibraryDatabase(program.databasePath()));
    }

    // The open reads the file's header and schema, not every page (that
    // takes seconds on a large library): a page damaged in a table opens,
    // is refused by the full check that backups, restores and repairs run,
    // and a statement that meets it tells the operator what to do.
    void aDamagedPageIsFoundWhileWorkingAndToldInChinese()
    {
        ProgramFixture program;
        if (ProgramFixture::onServer())
            QSKIP("the server keeps no file of ours");
        const QString path = program.databasePath();
        qint64 page = 0;
        int pageSize = 0;
        {
            auto connection = db::Connection::open(path);
            {
                db::Transaction transaction(*connection);
                for (int i = 0; i < 200; ++i)
                    connection->exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name, Remarks) VALUES (?, ?, ?)"),
                        {QStringLiteral("R%1").arg(i), QStringLiteral("读者"), QString(150, u'x')});
                transaction.commit();
            }
            try {
                page = connection
                           ->scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Readerinfo' "
                                                   "AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 5"))
                           .toLongLong();
            } catch (const db::DbError &) {
                QSKIP("this SQLite has no page statistics");
            }
            pageSize = connection->scalar(QStringLiteral("PRAGMA page_size")).toInt();
        }
        QVERIFY(page > 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek((page - 1) * pageSize));
        file.write(QByteArray(pageSize, '\xff'));
        file.close();

        auto connection = db::openLibraryDatabase(path);
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::openLibraryDatabase(path, db::Scrutiny::Full));
        const QString scan = QStringLiteral("SELECT Id, Remarks FROM Readerinfo ORDER BY Id");
        for (const bool keysOnly : {false, true}) {
            try {
                if (keysOnly) {
                    connection->integerColumn(QStringLiteral("SELECT Id FROM Readerinfo WHERE Remarks <> ''"));
                } else {
                    QSqlQuery rows = connection->query(scan);
                    while (rows.next()) { }
                    // Qt reports a failure met while stepping through the rows here.
                    if (rows.lastError().isValid())
                        throw db::DbError(rows.lastError(), scan);
                }
                QFAIL("the damaged page was not noticed");
            } catch (const db::DbError &error) {
                QVERIFY2(error.isDamaged(), error.what());
                QVERIFY2(error.engineText().startsWith(db::kDamagedText), qPrintable(error.engineText()));
                QVERIFY(error.engineText().contains(QStringLiteral("“数据修复”")));
                QVERIFY(error.engineText().contains(QStringLiteral("“数据恢复”")));
            }
        }
    }

    // No error box is ever empty: an engine that gives no text still leaves
    // the operator a sentence.
    void anErrorWithoutEngineTextStillSaysSomething()
    {
        QCOMPARE(db::DbError(QString()).engineText(), db::kNoEngineText);
        QCOMPARE(db::DbError(QSqlError()).engineText(), db::kNoEngineText);
        QCOMPARE(db::DbError(db::DbError::Fault::ConnectionLost, QString()).engineText(), db::kConnectionLostText);
        QCOMPARE(db::DbError(db::DbError::Fault::ConnectionLost, QStringLiteral("server closed the connection"))
                     .engineText(),
            db::kConnectionLostText + QStringLiteral("\nserver closed the connection"));
    }

    // The client library's words for a server it cannot reach, that refuses
    // it or that goes away are put in Chinese, as a librarian can act on
    // them; any other words are kept.
    void aServersReasonIsSaidInChinese_data()
    {
        QTest::addColumn<QString>("driverText");
        QTest::addColumn<QString>("said");
        const QString unreachable = QStringLiteral("连接不上数据库服务器：服务器没有运行，或网络不通。");
        const QString login = QStringLiteral("数据库服务器拒绝了登录：用户名或密码不对，或没有登录这个数据库的权限。");
        const QString encryption = QStringLiteral("数据库服务器与本机的加密连接（SSL）设置不符，连接被拒绝。");
        const QString stopped = QStringLiteral("数据库服务器已停止或正在重新启动。");
        const QString silent = QStringLiteral("数据库服务器没有回应，或网络已断开。");
        QTest::newRow("nobody listening")
            << "connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n\tIs the server running on "
               "that host and accepting TCP/IP connections?"
            << unreachable;
        QTest::newRow("unknown host") << "could not translate host name \"shelf\" to address: Name or service not known"
                                      << unreachable;
        QTest::newRow("time-out") << "timeout expired" << unreachable;
        QTest::newRow("wrong password")
            << "connection to server at \"10.0.0.2\", port 5432 failed: FATAL:  password authentication failed for "
               "user \"librarian\""
            << login;
        QTest::newRow("unknown role") << "FATAL:  role \"desk\" does not exist" << login;
        QTest::newRow("not allowed from here")
            << "FATAL:  no pg_hba.conf entry for host \"10.0.0.9\", user \"librarian\", database \"library\", SSL off"
            << encryption;
        QTest::newRow("encryption the server does not offer")
            << "server does not support SSL, but SSL was required" << encryption;
        QTest::newRow("a plain connection refused")
            << "FATAL:  no pg_hba.conf entry for host \"10.0.0.9\", user \"librarian\", database \"library\", no "
               "encryption"
            << encryption;
        QTest::newRow("certificate") << "SSL error: certificate verify failed" << encryption;
        QTest::newRow("server stopped") << "FATAL:  terminating connection due to administrator command" << stopped;
        QTest::newRow("server starting") << "FATAL:  the database system is starting up" << stopped;
        QTest::newRow("connection gone")
            << "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally\n\t"
               "before or while processing the request."
            << silent;
        QTest::newRow("connection gone under encryption") << "SSL SYSCALL error: EOF detected" << silent;
        QTest::newRow("no connection") << "no connection to the server" << silent;
        const QString full = QStringLiteral("数据库服务器的连接数已满,请稍后再试。");
        QTest::newRow("server full")
            << "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  sorry, too many clients already"
            << full;
        QTest::newRow("server full but for its superusers")
            << "FATAL:  remaining connection slots are reserved for non-replication superuser connections" << full;
        QTest::newRow("the login's own limit reached") << "FATAL:  too many connections for role \"desk\"" << full;
        QTest::newRow("anything else") << "FATAL:  database \"library\" does not exist"
                                       << "FATAL:  database \"library\" does not exist";
    }
    void aServersReasonIsSaidInChinese()
    {
        QFETCH(QString, driverText);
        QFETCH(QString, said);
        QCOMPARE(db::serverReasonText(driverText), said);
        QCOMPARE(db::DbError(db::DbError::Fault::ConnectionLost, driverText).engineText(),
            db::kConnectionLostText + u'\n' + said);
    }

    // Opening a server that cannot be reached, that does not know the login
    // or that refuses the encryption asked for says so in Chinese.
    void aServerThatRefusesTheConnectionSaysWhyInChinese_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("said");
        QTest::newRow("nobody listening") << "postgresql://librarian@127.0.0.1:1/library?sslmode=disable"
                                          << "连接不上数据库服务器";
        QTest::newRow("unknown login") << "<server>?user"
                                       << "数据库服务器拒绝了登录";
        QTest::newRow("encryption refused") << "<server>?sslmode=require"
                                            << "加密连接（SSL）";
    }
    void aServerThatRefusesTheConnectionSaysWhyInChinese()
    {
        QFETCH(QString, address);
        QFETCH(QString, said);
        if (address.startsWith(u"<server>")) {
            if (!ProgramFixture::onServer())
                QSKIP("needs the database server");
            ProgramFixture program;
            QUrl url(program.databasePath());
            if (address.endsWith(u"?user"))
                url.setUserName(QStringLiteral("nobody_here"));
            else
                url.setQuery(QStringLiteral("sslmode=require"));
            address = url.toString();
        }
        try {
            db::Connection::open(address);
            QFAIL("the connection was opened");
        } catch (const db::DbError &error) {
            QVERIFY2(error.isRefused(), error.what());
            QVERIFY2(error.engineText().contains(said), qPrintable(error.engineText()));
        }
    }

    // The operator reads the reason the engine or its driver gave, without
    // the state code the server's driver puts after it in brackets, which is
    // empty when the connection broke.
    void theReasonIsTheEnginesOwnWords_data()
    {
        QTest::addColumn<QString>("driverText");
        QTest::addColumn<QString>("databaseText");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("server gone")
            << "QPSQL: Unable to create query"
            << "server closed the connection unexpectedly\n\tThis probably means the server terminated "
               "abnormally\n\tbefore or while processing the request.\n()"
            << ""
            << "server closed the connection unexpectedly\n\tThis probably means the server terminated "
               "abnormally\n\tbefore or while processing the request.";
        QTest::newRow("server statement with its state")
            << "QPSQL: Unable to create query"
            << "ERROR:  duplicate key value violates unique constraint \"bookinfo_code\"\nDETAIL:  Key "
               "(code)=(T1) already exists.\n(23505)"
            << "23505"
            << "ERROR:  duplicate key value violates unique constraint \"bookinfo_code\"\nDETAIL:  Key "
               "(code)=(T1) already exists.";
        QTest::newRow("server refusing the connection")
            << "QPSQL: Unable to connect"
            << "connection to server at \"127.0.0.1\", port 5432 failed: server does not support SSL, but SSL "
               "was required\n"
            << ""
            << "connection to server at \"127.0.0.1\", port 5432 failed: server does not support SSL, but SSL "
               "was required";
        QTest::newRow("embedded file") << "Unable to fetch row"
                                       << "UNIQUE constraint failed: Bookinfo.Code (x)"
                                       << "2067"
                                       << "UNIQUE constraint failed: Bookinfo.Code (x)";
        QTest::newRow("driver alone") << "Driver not loaded" << "" << "" << "Driver not loaded";
    }
    void theReasonIsTheEnginesOwnWords()
    {
        QFETCH(QString, driverText);
        QFETCH(QString, databaseText);
        QFETCH(QString, code);
        QFETCH(QString, reason);
        const QSqlError error(driverText, databaseText, QSqlError::StatementError, code);
        QCOMPARE(db::DbError(error).engineText(), reason);
    }

    // A server's lock wait, deadlock or serialization failure rolls the
    // transaction back whole: the operator is told the database is busy.
    void serverStatesOfAnotherWorkstationsWriteAreBusy_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("busy");
        QTest::newRow("lock not available") << "55P03" << true;
        QTest::newRow("deadlock detected") << "40P01" << true;
        QTest::newRow("serialization failure") << "40001" << true;
        QTest::newRow("unique violation") << "23505" << false;
    }
    void serverStatesOfAnotherWorkstationsWriteAreBusy()
    {
        QFETCH(QString, code);
        QFETCH(bool, busy);
        const db::DbError error(QSqlError(QStringLiteral("QPSQL: Unable to create query"),
            QStringLiteral("ERROR:  deadlock detected\n(%1)").arg(code), QSqlError::StatementError, code));
        QCOMPARE(error.isBusy(), busy);
        QCOMPARE(error.engineText().startsWith(db::kBusyText), busy);
    }

    // A statement that waits for another workstation's lock gives up after
    // a few seconds with a clear error, and its transaction is rolled back.
    void waitingForAnotherWorkstationGivesUpAsBusy()
    {
        ProgramFixture program;
        auto first = db::openLibraryDatabase(program.databasePath());
        auto second = db::openLibraryDatabase(program.databasePath());
        const QString insert = QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES (?, ?)");
        db::Transaction holding(*first);
        first->exec(insert, {QStringLiteral("R1"), QStringLiteral("第一台")});
        try {
            db::Transaction waiting(*second);
            second->exec(insert, {QStringLiteral("R2"), QStringLiteral("第二台")});
            second->exec(insert, {QStringLiteral("R1"), QStringLiteral("第二台")});
            waiting.commit();
            QFAIL("the second workstation did not wait for the first");
        } catch (const db::DbError &error) {
            QVERIFY2(error.isBusy(), error.what());
            QVERIFY(error.engineText().startsWith(db::kBusyText));
        }
        QVERIFY(!second->inTransaction());
        holding.commit();
        QCOMPARE(second->scalar(QStringLiteral("SELECT COUNT(*) FROM Readerinfo WHERE Code = 'R2'")).toInt(), 0);
        QCOMPARE(second->scalar(QStringLiteral("SELECT Name FROM Readerinfo WHERE Code = 'R1'")).toString(),
            QStringLiteral("第一台"));
    }

    void failedStatementCarriesEngineTextAndStatement()
    {
        ProgramFixture program;
        auto connection = db::openLibraryDatabase(program.databasePath());
        try {
            connection->query(QStringLiteral("SELECT x FROM nowhere"));
            QFAIL("no error raised");
        } catch (const db::DbError &e) {
            QVERIFY2(e.engineText().contains(QStringLiteral("nowhere")), e.what());
            QCOMPARE(e.statement(), QStringLiteral("SELECT x FROM nowhere"));
        }
    }

    // Rows read straight from the engine hold what the driver reads: whole
    // numbers, fractions, texts in any script and nulls, row after row to
    // the end; a failing statement raises the error a driver's run raises.
    void aRowReaderReadsWhatTheDriverReads()
    {
        ProgramFixture program;
        auto connection = db::openLibraryDatabase(program.databasePath());
        const QString insert = QStringLiteral("INSERT INTO Bookinfo (Code, Name, Times, BookPrice) VALUES (?, ?, ?, ?)");
        connection->insert(insert, {QStringLiteral("B1"), QStringLiteral("物理 Ab"), 3, 12.5});
        connection->insert(insert, {QStringLiteral("B2"), QString(), 0, QVariant()});
        const QString sql
            = QStringLiteral("SELECT Id, Code, Name, Times, BookPrice, Remarks FROM Bookinfo WHERE Code LIKE ? ORDER BY Id");
        // One after the other: a server's connection runs one result at a time.
        QList<QVariantList> expected;
        QSqlQuery driver = connection->query(sql, {QStringLiteral("B%")});
        while (driver.next()) {
            expected << QVariantList{};
            for (int column = 0; column < 6; ++column)
                expected.last() << driver.value(column);
        }
        driver.finish();
        db::RowReader reader(*connection, sql, {QStringLiteral("B%")});
        int rows = 0;
        for (; rows < expected.size() && reader.next(); ++rows) {
            for (int column = 0; column < 6; ++column) {
                const QVariant &wanted = expected[rows][column];
                const QVariant read = reader.value(column);
                QVERIFY2(wanted.isNull() ? read.isNull() : read == wanted,
                    qPrintable(QStringLiteral("row %1, column %2: %3 against %4")
                                   .arg(rows)
                                   .arg(column)
                                   .arg(read.toString(), wanted.toString())));
            }
        }
        QCOMPARE(rows, 2);
        QVERIFY(!reader.next());
        // The shape of a result before its first row: every declared type of
        // a table, and computed columns, named and typed as the driver does.
        const QString shape = QStringLiteral(
            "SELECT * FROM (SELECT b.*, Times + 1 AS Later, 'x' AS \"Word\" FROM Bookinfo b WHERE Code LIKE ?) q LIMIT 0");
        const QSqlRecord described = connection->query(shape, {QStringLiteral("B%")}).record();
        const QSqlRecord read = db::RowReader(*connection, shape, {QStringLiteral("B%")}).record();
        QCOMPARE(read.count(), described.count());
        for (int column = 0; column < described.count(); ++column) {
            QCOMPARE(read.fieldName(column), described.fieldName(column));
            QCOMPARE(read.field(column).metaType().id(), described.field(column).metaType().id());
        }
        try {
            db::RowReader failing(*connection, QStringLiteral("SELECT x FROM nowhere"), {});
            failing.next();
            QFAIL("no error raised");
        } catch (const db::DbError &e) {
            QVERIFY2(e.engineText().contains(QStringLiteral("nowhere")), e.what());
            QCOMPARE(e.statement(), QStringLiteral("SELECT x FROM nowhere"));
        }
    }

    void guardRollsBackUnlessCommitted()
    {
        ProgramFixture program;
        auto connection = db::openLibraryDatabase(program.databasePath());
        const QString count = QStringLiteral("SELECT COUNT(*) FROM Bookattch");
        const int before = connection->scalar(count).toInt();
        const QString insert = QStringLiteral("INSERT INTO Bookattch (Code) VALUES (?)");
        {
            db::Transaction transaction(*connection);
            connection->exec(insert, {QStringLiteral("试用附件")});
        }
        QCOMPARE(connection->scalar(count).toInt(), before);
        QVERIFY(!connection->inTransaction());
        try {
            db::Transaction transaction(*connection);
            connection->exec(insert, {QStringLiteral("试用附件")});
            connection->exec(insert, {QStringLiteral("试用附件")}); // unique: fails
            transaction.commit();
        } catch (const db::DbError &) {
        }
        QCOMPARE(connection->scalar(count).toInt(), before);
        {
            db::Transaction transaction(*connection);
            connection->exec(insert, {QStringLiteral("试用附件")});
            transaction.commit();
        }
        QCOMPARE(connection->scalar(count).toInt(), before + 1);
    }

    void innerGuardRollsBackOnlyItsOwnWrites()
    {
        ProgramFixture program;
        auto connection = db::openLibraryDatabase(program.databasePath());
        const QString insert = QStringLiteral("INSERT INTO BookSize (Code) VALUES (?)");
        {
            db::Transaction outer(*connection);
            connection->exec(insert, {QStringLiteral("8开")});
            {
                db::Transaction inner(*connection);
                connection->exec(insert, {QStringLiteral("128开")});
            }
            outer.commit();
        }
        QCOMPARE(
            connection->scalar(QStringLiteral("SELECT COUNT(*) FROM BookSize WHERE Code IN ('8开','128开')")).toInt(),
            1);
        QCOMPARE(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM BookSize WHERE Code = '8开'")).toInt(), 1);
    }

    void losingWorkstationRollsBackWhole()
    {
        ProgramFixture program;
        auto first = db::openLibraryDatabase(program.databasePath());
        auto second = db::openLibraryDatabase(program.databasePath());
        const QString insert = QStringLiteral("INSERT INTO Bookinfo (Code, Name) VALUES (?, ?)");
        {
            db::Transaction transaction(*first);
            first->exec(insert, {QStringLiteral("T0001"), QStringLiteral("第一台")});
            transaction.commit();
        }
        try {
            db::Transaction transaction(*second);
            second->exec(insert, {QStringLiteral("T0002"), QStringLiteral("第二台")});
            second->exec(insert, {QStringLiteral("t0001"), QStringLiteral("第二台")});
            transaction.commit();
            QFAIL("the second barcode was accepted");
        } catch (const db::DbError &) {
        }
        QCOMPARE(
            first->scalar(QStringLiteral("SELECT COUNT(*) FROM Bookinfo WHERE Code IN ('T0001', 'T0002')")).toInt(), 1);
        QCOMPARE(second->scalar(QStringLiteral("SELECT Name FROM Bookinfo WHERE Code = 'T0001'")).toString(),
            QStringLiteral("第一台"));
        QVERIFY(!second->inTransaction());
    }

    void serverAddressesThatAreRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("password in the address") << "postgresql://librarian:secret@127.0.0.1:5432/library";
        QTest::newRow("password as a parameter")
            << "postgresql://librarian@127.0.0.1:5432/library?sslmode=disable&Password=secret";
        QTest::newRow("no database name") << "postgresql://librarian@127.0.0.1:5432/";
        QTest::newRow("no host") << "postgresql:///library";
        QTest::newRow("nobody listening") << "postgresql://librarian@127.0.0.1:1/library";
    }
    void serverAddressesThatAreRefused()
    {
        QFETCH(QString, address);
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::openLibraryDatabase(address));
    }

    // Only the parameters that make sense for a workstation are passed on;
    // any other is refused, by name, before anything is sent to a server.
    void addressParametersThatAreRefused_data()
    {
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("named");
        QTest::newRow("client certificate") << "sslmode=require&sslcert=/tmp/me.crt"
                                            << "sslcert";
        QTest::newRow("server options") << "options=-c%20search_path%3Dother"
                                        << "options";
        QTest::newRow("another host") << "host=elsewhere"
                                      << "host";
        QTest::newRow("unknown") << "sslmdoe=require"
                                 << "sslmdoe";
        QTest::newRow("value with a semicolon") << "application_name=a;host=b"
                                                << "application_name";
    }
    void addressParametersThatAreRefused()
    {
        QFETCH(QString, parameters);
        QFETCH(QString, named);
        try {
            db::Connection::open(QStringLiteral("postgresql://librarian@127.0.0.1:1/library?") + parameters);
            QFAIL("the address was accepted");
        } catch (const db::DbError &error) {
            QVERIFY2(error.isRefused(), error.what());
            QVERIFY2(error.engineText().contains(QStringLiteral("“%1”").arg(named)), qPrintable(error.engineText()));
        }
    }

    void addressParametersThatArePassedOn()
    {
        if (!ProgramFixture::onServer())
            QSKIP("needs the database server");
        ProgramFixture program;
        const QString address = program.databasePath()
            + QStringLiteral("?sslmode=disable&connect_timeout=7&application_name=desk%201%27s");
        auto connection = db::openLibraryDatabase(address);
        QCOMPARE(connection->scalar(QStringLiteral("SELECT current_setting('application_name')")).toString(),
            QStringLiteral("desk 1's"));
        QCOMPARE(connection->scalar(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")),
            QVariant(false));
        // A certificate check the server cannot pass is not quietly skipped.
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, db::openLibraryDatabase(program.databasePath() + QStringLiteral("?sslmode=require")));
    }

    // The server can tell this program's connections from every other's:
    // their name carries the process id, unless the address names them.
    void aServerConnectionIsNamedAfterItsProcess()
    {
        if (!ProgramFixture::onServer())
            QSKIP("needs the database server");
        ProgramFixture program;
        auto connection = db::openLibraryDatabase(program.databasePath());
        const QString name = QStringLiteral("book-%1").arg(QCoreApplication::applicationPid());
        QCOMPARE(connection->scalar(QStringLiteral("SELECT current_setting('application_name')")).toString(), name);
        QVERIFY(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE application_name = ?"),
                              {name})
                    .toInt()
            >= 1);
    }

    // A connection opened for reading only reads as any other, and the engine
    // refuses its writes: an older library is checked as it is, left at its
    // version, and its file is the same to the byte afterwards.
    void aReadOnlyConnectionChangesNothing()
    {
        ProgramFixture program;
        const QString target = program.databasePath();
        {
            auto older = db::Connection::open(target);
            older->query(older->dialect().writeSchemaVersionStatement(db::kLibrarySchemaVersion - 1));
        }
        auto readFile = [&] {
            QFile file(program.localDatabasePath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = readFile();
        {
            auto reader = db::openLibraryDatabase(target, db::Scrutiny::AtOpen, db::Connection::Access::ReadOnly);
            QVERIFY(reader->isReadOnly());
            QVERIFY(!reader->isWritable());
            QCOMPARE(
                reader->scalar(reader->dialect().readSchemaVersionStatement()).toInt(), db::kLibrarySchemaVersion - 1);
            QVERIFY(reader->scalar(QStringLiteral("SELECT COUNT(*) FROM SystemUser")).toInt() > 0);
            QVERIFY_THROWS_EXCEPTION(
                db::DbError, reader->exec(QStringLiteral("INSERT INTO Readerinfo (Code, Name) VALUES ('R1', '读者')")));
            QVERIFY_THROWS_EXCEPTION(db::DbError, reader->query(QStringLiteral("CREATE TABLE notes (x INTEGER)")));
        }
        QCOMPARE(readFile(), before);
        QVERIFY(!QFileInfo::exists(db::journalFileOf(program.localDatabasePath())));
        auto looked = db::Connection::open(target);
        QCOMPARE(looked->scalar(looked->dialect().readSchemaVersionStatement()).toInt(), db::kLibrarySchemaVersion - 1);
        QCOMPARE(looked->scalar(QStringLiteral("SELECT COUNT(*) FROM Readerinfo")).toInt(), 0);
    }

    // New database files are readable and writable by their owner only.
    void aNewDatabaseFileIsPrivate()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.dat"));
        db::Connection::createFile(path)->exec(QStringLiteral("CREATE TABLE t (x INTEGER)"));
        QCOMPARE(
            QFileInfo(path).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    // Through a symbolic link the connection names the real file, so that a
    // file put in its place replaces the real one and the link stays.
    void aLinkedFileIsOpenedWhereItIs()
    {
        ProgramFixture program;
        if (ProgramFixture::onServer())
            QSKIP("the server keeps no file of ours");
        QTemporaryDir elsewhere;
        const QString link = elsewhere.filePath(QStringLiteral("brisk.dat"));
        QVERIFY(QFile::link(program.localDatabasePath(), link));
        QCOMPARE(db::openLibraryDatabase(link)->target(), QFileInfo(program.localDatabasePath()).canonicalFilePath());
    }

    void serverDatabaseThatIsNotALibrary()
    {
        if (!ProgramFixture::onServer())
            QSKIP("needs the database server");
        const QString base = qEnvironmentVariable("BOOK_TEST_PG");
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::openLibraryDatabase(base + QStringLiteral("/postgres")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::openLibraryDatabase(base + QStringLiteral("/no_such_database")));
    }

    void datesAreStoredAsIsoText()
    {
        ProgramFixture program;
        auto connection = db::openLibraryDatabase(program.databasePath());
        const qint64 id = connection->insert(
            QStringLiteral("INSERT INTO Borrowinfo (Code, Rcode, State, BorrowDate) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("B1"), QStringLiteral("R1"), QStringLiteral("未还"), QDate(2024, 1, 7)});
        QVERIFY(id > 0);
        QCOMPARE(connection->scalar(QStringLiteral("SELECT BorrowDate FROM Borrowinfo WHERE Id = ?"), {id}).toString(),
            QStringLiteral("2024-01-07"));
        QCOMPARE(
            connection
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM Borrowinfo WHERE BorrowDate >= ?"), {QDate(2024, 1, 7)})
                .toInt(),
            1);
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
