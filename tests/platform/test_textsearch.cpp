// "Contains" searches through the index of neighbouring character pairs:
// the same rows as a plain comparison, kept in step with every write, and an
// older database given the index when it is opened.
#include "ProgramFixture.h"
#include "db/Connection.h"
#include "db/LibraryDatabase.h"
#include "db/TextSearch.h"

#include <QFile>
#include <QTest>

// Each slot runs on a fresh database holding the six copies from init and checks the codes a
// TextSearch condition selects against a sorted list.
class TestTextSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFixture> m_program;
    std::unique_ptr<db::Connection> m_db;

    // A null name and an empty writer are bound as typed null strings, so those columns hold SQL
    // NULL; SortCode is I247.5 for each copy added here, which the class-code row relies on.
    void addCopy(const QString &code, const QString &name, const QString &writer = {})
    {
        m_db->exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, Writer, SortCode) VALUES (?, ?, ?, ?)"),
            {code, name.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(name),
                writer.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(writer),
                QStringLiteral("I247.5")});
    }
    // The table name and the condition's SQL are spliced into the statement while its values go as
    // binds; rows come back ordered by Code, so expected lists follow that order.
    QStringList codes(const db::Condition &condition, const QString &table = QStringLiteral("Bookinfo")) const
    {
        QStringList result;
        QSqlQuery rows = m_db->query(
            QStringLiteral("SELECT Code FROM %1 WHERE %2 ORDER BY Code").arg(table, condition.sql), condition.binds);
        while (rows.next())
            result << rows.value(0).toString();
        return result;
    }
    // Builds a TextSearch on Bookinfo for the given column at each call and returns the codes its
    // contains condition selects.
    QStringList found(const QString &column, const QString &text) const
    {
        return codes(db::TextSearch(*m_db, QStringLiteral("Bookinfo"), column).contains(text));
    }

private Q_SLOTS:
    // B003 has no writer, b004 a lower-case code and no title, and X006 mixes characters outside
    // the Basic Multilingual Plane with a blank.
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        m_db = db::openLibraryDatabase(m_program->databasePath());
        addCopy(QStringLiteral("B001"), QStringLiteral("中文图书馆学"), QStringLiteral("张三"));
        addCopy(QStringLiteral("B002"), QStringLiteral("Alpha Beta"), QStringLiteral("Smith"));
        addCopy(QStringLiteral("B003"), QStringLiteral("C++ 程序设计"));
        addCopy(QStringLiteral("b004"), QString());
        addCopy(QStringLiteral("X005"), QStringLiteral("图书"), QStringLiteral("李四张"));
        addCopy(QStringLiteral("X006"), QStringLiteral("𠀀𠀁 古字"));
    }
    void cleanup()
    {
        m_db.reset();
        m_program.reset();
    }

    void containsFindsTheRows_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("two Chinese characters") << "Name"
                                                << "图书" << QStringList{"B001", "X005"};
        QTest::newRow("Chinese inside a title") << "Name"
                                                << "图书馆" << QStringList{"B001"};
        // Each neighbouring pair of 'alphal' occurs in 'Alpha Beta' (al, lp, ph, ha), yet the
        // whole text does not, so a row sharing all pairs must still be rejected.
        QTest::newRow("every pair present, the text not") << "Name"
                                                          << "alphal" << QStringList{};
        QTest::newRow("Latin case ignored") << "Name"
                                            << "lPHA b" << QStringList{"B002"};
        QTest::newRow("punctuation") << "Name"
                                     << "c++" << QStringList{"B003"};
        QTest::newRow("characters outside the basic plane") << "Name"
                                                            << "𠀁 古" << QStringList{"X006"};
        // A single character, shorter than a pair, still finds both titles containing it.
        QTest::newRow("one character") << "Name"
                                       << "书" << QStringList{"B001", "X005"};
        // Typed % and _ act as wildcards: '中文', then anything, then '馆' and one more character
        // match '中文图书馆学'.
        QTest::newRow("typed wildcards") << "Name"
                                         << "中文%馆_" << QStringList{"B001"};
        QTest::newRow("nothing") << "Name"
                                 << "zz" << QStringList{};
        // The code search ignores case, so b004 is found though its title is null.
        QTest::newRow("barcode, case ignored") << "Code"
                                               << "B00" << QStringList{"B001", "B002", "B003", "b004"};
        QTest::newRow("author") << "Writer"
                                << "四张" << QStringList{"X005"};
        // Each copy has SortCode I247.5, so all six are found.
        QTest::newRow("class code") << "SortCode"
                                    << "247." << QStringList{"B001", "B002", "B003", "b004", "X005", "X006"};
        // Publisher is set on no copy here, and searching it gives no rows.
        QTest::newRow("column without the index") << "Publisher"
                                                  << "出版" << QStringList{};
    }
    void containsFindsTheRows()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        QCOMPARE(found(column, text), codes);
    }

    // Every write reaches the index: a changed title is found by its new
    // words only, a deleted copy not at all, a change of another column
    // leaves the title findable.
    void theIndexFollowsWrites()
    {
        // After this rename only X005 still has '图书', and B001 is found by '化学' instead.
        m_db->exec(QStringLiteral("UPDATE Bookinfo SET Name = ? WHERE Code = ?"),
            {QStringLiteral("物理化学"), QStringLiteral("B001")});
        m_db->exec(QStringLiteral("UPDATE Bookinfo SET Publisher = ? WHERE Code = ?"),
            {QStringLiteral("出版社"), QStringLiteral("X005")});
        // A changed code is found by its new value; '002' then matches nothing.
        m_db->exec(QStringLiteral("UPDATE Bookinfo SET Code = ? WHERE Code = ?"),
            {QStringLiteral("N777"), QStringLiteral("B002")});
        // With B003 deleted, '程序' finds only the copy inserted next.
        m_db->exec(QStringLiteral("DELETE FROM Bookinfo WHERE Code = ?"), {QStringLiteral("B003")});
        addCopy(QStringLiteral("B008"), QStringLiteral("化学程序"));
        QCOMPARE(found(QStringLiteral("Name"), QStringLiteral("图书")), QStringList{"X005"});
        QCOMPARE(found(QStringLiteral("Name"), QStringLiteral("化学")), (QStringList{"B001", "B008"}));
        QCOMPARE(found(QStringLiteral("Name"), QStringLiteral("程序")), QStringList{"B008"});
        QCOMPARE(found(QStringLiteral("Code"), QStringLiteral("777")), QStringList{"N777"});
        QCOMPARE(found(QStringLiteral("Code"), QStringLiteral("002")), QStringList{});
    }

    // The magazine copies and the pre-catalogue have the index too.
    void otherTablesAreIndexed_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insert");
        QTest::newRow("magazines") << "Magzinfo"
                                   << "INSERT INTO Magzinfo (Code, Name) VALUES (?, ?)";
        QTest::newRow("pre-catalogue") << "BookinfoPre"
                                       << "INSERT INTO BookinfoPre (Scode, Name) VALUES (?, ?)";
    }
    void otherTablesAreIndexed()
    {
        QFETCH(QString, table);
        QFETCH(QString, insert);
        // The first bound value goes into Code for magazines and Scode for the pre-catalogue.
        m_db->exec(insert, {QStringLiteral("M1"), QStringLiteral("读者文摘")});
        m_db->exec(insert, {QStringLiteral("M2"), QStringLiteral("文学评论")});
        const db::Condition condition
            = db::TextSearch(*m_db, table, QStringLiteral("Name")).contains(QStringLiteral("文摘"));
        QSqlQuery rows
            = m_db->query(QStringLiteral("SELECT Name FROM %1 WHERE %2").arg(table, condition.sql), condition.binds);
        // Exactly one row matches: '文学评论' shares '文' but not the pair '文摘'.
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("读者文摘"));
        QVERIFY(!rows.next());
    }

    // A database built by the first version of the schema is brought up to
    // date when it is opened: stamped with today's version, its existing
    // rows findable through the new index, the shared module's tables added.
    void anOlderDatabaseIsUpgradedAtOpen()
    {
        QFile script(QStringLiteral(":/library/schema.sql"));
        QVERIFY(script.open(QIODevice::ReadOnly));
        QString target = m_program->databasePath();
        // The fixture's connection is released before its database is rebuilt or set aside.
        m_db.reset();
        if (ProgramFixture::onServer()) {
            auto server = db::Connection::open(target);
            // The public schema is dropped with everything in it and recreated, so the
            // first-version script and version stamp 1 start from nothing; the cascade's notices
            // are held back.
            server->exec(QStringLiteral("SET client_min_messages = warning"));
            server->exec(QStringLiteral("DROP SCHEMA public CASCADE"));
            server->exec(QStringLiteral("CREATE SCHEMA public"));
            server->runSchemaScript(QString::fromUtf8(script.readAll()));
            server->query(server->dialect().writeSchemaVersionStatement(1));
        } else {
            // On a file, the first-version database is created separately as first.dat and stamped
            // 1.
            target = m_program->file(QStringLiteral("first.dat"));
            auto file = db::Connection::createFile(target);
            file->runSchemaScript(QString::fromUtf8(script.readAll()));
            file->query(file->dialect().writeSchemaVersionStatement(1));
        }
        {
            auto older = db::Connection::open(target);
            // This row is written while the database is still at version 1, before any upgrade.
            older->exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name) VALUES ('OLD1', '旧书新读')"));
            // Opening with Scrutiny::OlderFile still reads version 1, so that mode does not
            // upgrade.
            QCOMPARE(db::openLibraryDatabase(older->target(), db::Scrutiny::OlderFile)
                         ->scalar(older->dialect().readSchemaVersionStatement())
                         .toInt(),
                1);
        }
        // A plain open upgrades: the stamp reaches kLibrarySchemaVersion, the version-1 row is
        // found, and the table count reaches 35.
        m_db = db::openLibraryDatabase(target);
        QCOMPARE(m_db->scalar(m_db->dialect().readSchemaVersionStatement()).toInt(), db::kLibrarySchemaVersion);
        QCOMPARE(found(QStringLiteral("Name"), QStringLiteral("新读")), QStringList{"OLD1"});
        QCOMPARE(m_db->tableNames().size(), 35);
        // A row written after the upgrade is found too, both coming back ordered by code.
        m_db->exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name) VALUES ('NEW1', '新读本')"));
        QCOMPARE(found(QStringLiteral("Name"), QStringLiteral("新读")), (QStringList{"NEW1", "OLD1"}));
        // Opening it again leaves it as it is.
        m_db = db::openLibraryDatabase(target);
        // '读本' is only in NEW1's title, so the reopened database still answers from the same rows.
        QCOMPARE(found(QStringLiteral("Name"), QStringLiteral("读本")), QStringList{"NEW1"});
    }
};

QTEST_GUILESS_MAIN(TestTextSearch)
#include "test_textsearch.moc"
