/*
 * Checks db::splitSqlScript against a table of scripts and the statement lists expected back,
 * compared exactly: statements lose their semicolons and surrounding whitespace, and semicolons
 * inside quoted values or comments do not split.
 */
#include "db/SqlScript.h"

#include <QTest>

class TestSqlScript : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void split_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("two statements") << "CREATE TABLE a (x INTEGER);\nINSERT INTO a VALUES (1);"
                                        << QStringList{"CREATE TABLE a (x INTEGER)", "INSERT INTO a VALUES (1)"};
        QTest::newRow("semicolon in a quoted value")
            << "INSERT INTO a VALUES ('x;y');" << QStringList{"INSERT INTO a VALUES ('x;y')"};
        // The doubled quote keeps the value open, so its semicolon is data and the next statement
        // starts after the closing quote.
        QTest::newRow("doubled quote inside a value")
            << "INSERT INTO a VALUES ('it''s;');SELECT 1" << QStringList{"INSERT INTO a VALUES ('it''s;')", "SELECT 1"};
        // Comments vanish and empty statements between semicolons are dropped.
        QTest::newRow("comments and blank statements") << "-- heading; with a semicolon\n;;SELECT 1; -- tail\n"
                                                       << QStringList{"SELECT 1"};
        QTest::newRow("dashes inside a value stay")
            << "INSERT INTO a VALUES ('7-111--0')" << QStringList{"INSERT INTO a VALUES ('7-111--0')"};
    }
    void split()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(db::splitSqlScript(script), statements);
    }
};

QTEST_GUILESS_MAIN(TestSqlScript)
#include "test_sqlscript.moc"
