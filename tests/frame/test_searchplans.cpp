// The engine's plans for the searches the desks run most: they go through
// the indexes made for them, on a generated library with the planner's
// statistics.
#include "LibraryGenerator.h"
#include "ProgramFixture.h"
#include "db/LibraryDatabase.h"
#include "db/TextSearch.h"
#include "frame/IsbnSearch.h"

#include <QRegularExpression>
#include <QTest>

class TestSearchPlans : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFixture> m_program;
    std::unique_ptr<db::Connection> m_db;

    bool onServer() const { return m_db->dialect().engine() == db::Engine::Postgres; }

    // The plan as the engine prints it, one line per step.
    QString plan(const QString &sql, const QVariantList &binds = {}) const
    {
        QStringList lines;
        if (!onServer()) {
            QSqlQuery rows = m_db->query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, binds);
            while (rows.next())
                lines << rows.value(3).toString();
            return lines.join(u'\n');
        }
        // The server cannot prepare an EXPLAIN, so the test's own constant
        // values (digits and Chinese characters, never a quote) are written
        // into it as literals.
        QString text = sql;
        for (const QVariant &value : binds) {
            Q_ASSERT(!value.toString().contains(u'\''));
            text.replace(text.indexOf(u'?'), 1, u'\'' + value.toString() + u'\'');
        }
        QSqlQuery rows = m_db->query(QStringLiteral("EXPLAIN ") + text);
        while (rows.next())
            lines << rows.value(0).toString();
        return lines.join(u'\n');
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_program = std::make_unique<ProgramFixture>();
        m_db = db::openLibraryDatabase(m_program->databasePath());
        generateLibrary(*m_db, {4000, 400, 8000});
    }
    void cleanupTestCase()
    {
        m_db.reset();
        m_program.reset();
    }

    // A reader's loans are read through the index on the reader's code, not
    // through the state or the loan-date index, whatever the history holds.
    void readerLoansUseTheReaderIndex_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("open loans") << "SELECT * FROM Borrowinfo WHERE Rcode = ? AND State = '未还'";
        QTest::newRow("whole history") << "SELECT * FROM Borrowinfo WHERE Rcode = ? ORDER BY BorrowDate";
        QTest::newRow("the loan view") << "SELECT * FROM QryBorrow WHERE Rcode = ? AND State = '未还'";
    }
    void readerLoansUseTheReaderIndex()
    {
        QFETCH(QString, sql);
        const QString steps = plan(sql, {QStringLiteral("R000123")});
        QVERIFY2(steps.contains(QLatin1String("ix_borrowinfo_rcode")), qPrintable(steps));
    }

    // "Contains" on titles, authors, barcodes and class codes, and the ISBN
    // search without hyphens, are served by their indexes. On the server the
    // small generated tables would be read whole, so the plan is asked for
    // with table scans ruled out: what is shown is that an index can serve.
    void searchesUseTheirIndexes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("serverIndex");
        QTest::newRow("title") << "Bookinfo"
                               << "Name"
                               << "物理"
                               << "ix_bookinfo_name_bigrams";
        QTest::newRow("barcode") << "Bookinfo"
                                 << "Code"
                                 << "0012"
                                 << "ix_bookinfo_code_bigrams";
        QTest::newRow("magazine author") << "Magzinfo"
                                         << "Writer"
                                         << "作者1"
                                         << "ix_magzinfo_writer_bigrams";
        QTest::newRow("pre-catalogue class") << "BookinfoPre"
                                             << "SortCode"
                                             << "I2"
                                             << "ix_bookinfopre_sortcode_bigrams";
        QTest::newRow("ISBN") << "Bookinfo"
                              << "BookIsbn"
                              << "7-111-07575-7"
                              << "ix_bookinfo_plainisbn";
        QTest::newRow("magazine ISBN") << "Magzinfo"
                                       << "BookIsbn"
                                       << "9787111075752"
                                       << "ix_magzinfo_plainisbn";
        QTest::newRow("pre-catalogue ISBN") << "BookinfoPre"
                                            << "BookIsbn"
                                            << "7111075757"
                                            << "ix_bookinfopre_plainisbn";
    }
    void searchesUseTheirIndexes()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, serverIndex);
        const db::Condition condition = column == QLatin1String("BookIsbn")
            ? IsbnCondition(text)
            : db::TextSearch(*m_db, table, column).contains(text);
        if (onServer())
            m_db->query(QStringLiteral("SET enable_seqscan = off"));
        const QString steps
            = plan(QStringLiteral("SELECT Id FROM %1 WHERE %2").arg(table, condition.sql), condition.binds);
        if (onServer())
            m_db->query(QStringLiteral("RESET enable_seqscan"));
        if (onServer()) {
            QVERIFY2(steps.contains(serverIndex), qPrintable(steps));
        } else {
            // No step reads the whole table.
            const QRegularExpression wholeTable(QStringLiteral("(^|\\n)SCAN %1( |\\n|$)").arg(table));
            QVERIFY2(!steps.contains(wholeTable), qPrintable(steps));
            if (column == QLatin1String("BookIsbn"))
                QVERIFY2(steps.contains(serverIndex), qPrintable(steps));
            else
                QVERIFY2(steps.contains(QLatin1String("VIRTUAL TABLE INDEX")), qPrintable(steps));
        }
    }
};

QTEST_GUILESS_MAIN(TestSearchPlans)
#include "test_searchplans.moc"
