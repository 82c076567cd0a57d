// The engine's plans for the searches the desks run most: they go through
// the indexes made for them, on a generated library with the planner's
// statistics.
#include "LibraryGenerator.h"
#include "ProgramFixture.h"
#include "catalog/CatalogueSearch.h"
#include "circulation/ClassStatistics.h"
#include "circulation/LoanLists.h"
#include "circulation/Rankings.h"
#include "dataset/JoinedSort.h"
#include "dataset/PagedDataSet.h"
#include "db/LibraryDatabase.h"
#include "db/TextSearch.h"
#include "frame/IsbnSearch.h"
#include "frame/ItemKind.h"

#include <QRegularExpression>
#include <QTest>

// The server's step that sorts rows.
const QRegularExpression kSortStep(QStringLiteral("\\bSort\\s"));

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

    // The plan of the catalogue's first batch under a quick search for a term.
    QString quickSearchPlan(const QString &term) const
    {
        const db::Condition condition = catalog::QuickSearchCondition(
            *m_db, QStringLiteral("Bookinfo"), {term, {}, {}}, catalog::CatalogueTable::Copies);
        return plan(QStringLiteral("SELECT * FROM Bookinfo WHERE %1 ORDER BY Id LIMIT 100").arg(condition.sql),
            condition.binds);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_program = std::make_unique<ProgramFixture>();
        m_db = db::openLibraryDatabase(m_program->databasePath());
        generateLibrary(*m_db, {4000, 400, 8000});
        // As the program gathers them after a large write.
        m_db->refreshStatistics();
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

    // The statistics are drawn from every row, not from a sample: a sample
    // makes an index look far more selective than it is.
    void statisticsCountEveryRow()
    {
        if (onServer())
            QSKIP("the server's ANALYZE samples by design and estimates the rest");
        const QString stat = m_db->scalar(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE idx = ?"),
                                     {QStringLiteral("ix_bookinfo_sortcode")})
                                 .toString();
        QCOMPARE(stat.section(u' ', 0, 0), QStringLiteral("4000"));
        QCOMPARE(stat.section(u' ', 1, 1).toInt(), 4000 / 22 + 1);
    }

    // The quick search for a barcode, a call number or an input code looks
    // each match up in its index; none reads the whole table.
    void quickSearchLooksUpEachMatch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("barcode") << "B0001234";
        QTest::newRow("call number") << "tp3/1";
        QTest::newRow("input code") << "SJ";
        QTest::newRow("rare title") << "图书馆藏历史科学";
    }
    void quickSearchLooksUpEachMatch()
    {
        QFETCH(QString, text);
        for (const char *table : {"Bookinfo", "BookinfoPre"}) {
            const QString name = QString::fromLatin1(table);
            const db::Condition condition = catalog::QuickSearchCondition(*m_db, name, {text, {}, {}},
                name == QLatin1String("Bookinfo") ? catalog::CatalogueTable::Copies
                                                  : catalog::CatalogueTable::PreCatalogue);
            if (onServer())
                m_db->query(QStringLiteral("SET enable_seqscan = off"));
            const QString steps
                = plan(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY Id LIMIT 100").arg(name, condition.sql),
                    condition.binds);
            if (onServer())
                m_db->query(QStringLiteral("RESET enable_seqscan"));
            const QRegularExpression wholeTable(onServer() ? QStringLiteral("Seq Scan on %1\\b").arg(name.toLower())
                                                           : QStringLiteral("(^|\\n)SCAN %1( |\\n|$)").arg(name));
            QVERIFY2(!steps.contains(wholeTable), qPrintable(steps));
        }
    }

    // A scanned barcode is looked up in the text index once, for the
    // barcodes and the titles together.
    void aBarcodeIsLookedUpOnce()
    {
        if (onServer())
            QSKIP("the server's planner weighs the index itself");
        const QString steps = quickSearchPlan(QStringLiteral("B0001234"));
        QCOMPARE(steps.count(QLatin1String("VIRTUAL TABLE")), 1);
    }

    // A title term in a good share of the copies reads the table once in
    // the list's order rather than looking up every match first.
    void aCommonTitleTermReadsTheTable()
    {
        if (onServer())
            QSKIP("the server's planner weighs the index itself");
        const QString steps = quickSearchPlan(QStringLiteral("图书"));
        QVERIFY2(steps.startsWith(QLatin1String("SCAN Bookinfo")), qPrintable(steps));
        QVERIFY2(!steps.contains(QLatin1String("VIRTUAL TABLE")), qPrintable(steps));
    }

    // A click on the title column of a catalogue list walks the title index
    // in the order the list sorts by, for the first rows as for all keys.
    void aTitleSortWalksTheTitleIndex_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("descending");
        QTest::newRow("copies") << "Bookinfo" << false;
        QTest::newRow("copies, descending") << "Bookinfo" << true;
        QTest::newRow("magazines") << "Magzinfo" << false;
        QTest::newRow("pre-catalogue") << "BookinfoPre" << true;
    }
    void aTitleSortWalksTheTitleIndex()
    {
        QFETCH(QString, table);
        QFETCH(bool, descending);
        const db::Dialect &dialect = m_db->dialect();
        const QString order = QStringLiteral("%1 %2, q.Id %2")
                                  .arg(dialect.textOrder(QStringLiteral("q.Name")), dialect.direction(descending));
        const QString list = QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(table);
        if (onServer())
            m_db->query(QStringLiteral("SET enable_seqscan = off"));
        const QString steps = plan(QStringLiteral("SELECT * FROM (%1) q ORDER BY %2 LIMIT 100")
                                       .arg(data::PagedDataSet::withoutClosingOrder(list), order));
        if (onServer())
            m_db->query(QStringLiteral("RESET enable_seqscan"));
        const QString index = QStringLiteral("ix_%1_name_order").arg(table.toLower());
        QVERIFY2(steps.contains(index), qPrintable(steps));
        QVERIFY2(!steps.contains(QLatin1String("TEMP B-TREE")) && !steps.contains(kSortStep), qPrintable(steps));
    }

    // A loan list sorted by a column of its copy or reader walks the copy
    // or reader table's index in that order, and finds the loans whose copy
    // or reader is gone among the loan table's codes: no loan of the period is read before the first
    // rows, whatever the list's condition.
    void aLoanListSortWalksTheCopyOrLoanIndex_data()
    {
        QTest::addColumn<bool>("magazines");
        QTest::addColumn<bool>("descending");
        QTest::newRow("books") << false << false;
        QTest::newRow("books, descending") << false << true;
        QTest::newRow("magazines") << true << false;
    }
    void aLoanListSortWalksTheCopyOrLoanIndex()
    {
        QFETCH(bool, magazines);
        QFETCH(bool, descending);
        if (onServer())
            QSKIP("the server chooses its own joins; the walk's order holds SQLite to it");
        const ItemKind &kind = magazines ? MagazineKind() : BookKind();
        const QString loans
            = QStringLiteral("(SELECT * FROM %1 WHERE BorrowDate >= ? AND BorrowDate <= ?) q").arg(kind.loanView);
        const QVariantList period{QDate(2010, 1, 1), QDate(2026, 12, 31)};
        for (const auto &[field, joined] : circulation::CopyColumnsWalked(kind) + circulation::ReaderColumnsWalked(kind)) {
            const QString steps
                = plan(data::JoinedSort{m_db->dialect(), joined, loans, {QStringLiteral("w.Id")}, 0, true, descending}
                            .statement()
                        + QStringLiteral(" LIMIT 100"),
                    period + period);
            const QString walk = steps.section(QStringLiteral("RIGHT"), 0, 0);
            QVERIFY2(walk.contains(QRegularExpression(
                         QStringLiteral("SCAN s USING (COVERING )?INDEX ix_%1_").arg(joined.table.toLower()))),
                qPrintable(field + u'\n' + steps));
            QVERIFY2(!walk.contains(QLatin1String("TEMP B-TREE")), qPrintable(field + u'\n' + steps));
            // The loans lacking a reader are looked for by card number once
            // the period holds more loans than this small library has (the
            // engine weighs twenty loans a reader against a sixty-fourth of
            // the period); a copy has two loans here.
            if (joined.table == kind.copyTable)
                QVERIFY2(!steps.contains(QLatin1String("borrowdate")), qPrintable(field + u'\n' + steps));
        }
        // By a column of the loan itself (its code, reader or loan date) it
        // walks that column's index of the loan table and takes each loan's
        // row of the view by its Id; no loan is looked for that lacks its
        // own row. At most the loans of one value are sorted, by their Id.
        // By a date, with the period on the walked loans as the list puts it
        // there, the walk stays in that index, and by the due date it tells
        // the loans outside the period from the index alone, reading no row
        // of theirs.
        const QString table = kind.loanTable.toLower();
        for (const auto &[field, joined] : circulation::LoanColumnsWalked(kind)) {
            const bool text = QStringList{"Code", "Rcode", "State", "Operator"}.contains(field);
            data::JoinedSort sort{m_db->dialect(), joined, loans, {QStringLiteral("w.Id")}, 0, text, descending};
            sort.withMissing = false;
            for (const bool periodWalked : {false, joined.followsEntryOrder}) {
                sort.walkedWhere = periodWalked ? QStringLiteral("BorrowDate >= ? AND BorrowDate <= ?") : QString();
                const QString steps
                    = plan(sort.statement() + QStringLiteral(" LIMIT 100"), periodWalked ? period + period : period);
                const bool fromIndexAlone = periodWalked && field == QLatin1String("ReturnDate");
                const QRegularExpression walk(QStringLiteral("^(SCAN|SEARCH) %1 USING %2INDEX ix_%3_%4")
                                                  .arg(periodWalked ? kind.loanTable : QStringLiteral("s"),
                                                      fromIndexAlone ? QStringLiteral("COVERING ")
                                                                     : QStringLiteral("(COVERING )?"),
                                                      table, field.toLower()));
                QVERIFY2(steps.contains(walk), qPrintable(field + u'\n' + steps));
                QVERIFY2(
                    !steps.contains(QLatin1String("TEMP B-TREE FOR ORDER BY")), qPrintable(field + u'\n' + steps));
            }
        }
        // By the period's own date, which the loan query window leaves to
        // the engine: it reads that date's index within the period in the
        // sort's order, no loan outside the period and no sort of all of it.
        const QString direction = m_db->dialect().direction(descending);
        const QString byDate = plan(QStringLiteral("SELECT * FROM %1 ORDER BY q.BorrowDate %2, q.Id %2 LIMIT 100")
                                        .arg(loans, direction),
            period);
        QVERIFY2(byDate.startsWith(QStringLiteral("SEARCH a USING INDEX ix_%1_borrowdate_code").arg(table)), qPrintable(byDate));
        QVERIFY2(!byDate.contains(QLatin1String("TEMP B-TREE FOR ORDER BY")), qPrintable(byDate));
    }

    // An item ranking's keys past its first rows: the items lent in the
    // period are read from the period's loans, and the items not lent walk
    // the codes' index, so that no step sorts every item.
    void aRankingReadsItsKeysWithoutSortingEveryItem_data()
    {
        QTest::addColumn<bool>("magazines");
        QTest::newRow("books") << false;
        QTest::newRow("magazines") << true;
    }
    void aRankingReadsItsKeysWithoutSortingEveryItem()
    {
        QFETCH(bool, magazines);
        if (onServer())
            QSKIP("the server sorts as its planner weighs it");
        const ItemKind &kind = magazines ? MagazineKind() : BookKind();
        const circulation::RankingLimits limits{QDate(2016, 1, 1), QDate(2016, 1, 31), 0, 0};
        const QList<db::Condition> parts
            = circulation::RankingKeyParts(circulation::ItemRankingForm(kind), limits, m_db->dialect());
        QCOMPARE(parts.size(), 2);
        const QString lent = plan(parts[0].sql, parts[0].binds);
        QVERIFY2(lent.contains(QLatin1String("borrowdate")), qPrintable(lent));
        const QString rest = plan(parts[1].sql, parts[1].binds);
        QVERIFY2(rest.contains(QStringLiteral("INDEX ux_%1_code").arg(kind.copyTable.toLower())), qPrintable(rest));
        QVERIFY2(!rest.contains(QLatin1String("FOR ORDER BY")), qPrintable(rest));
    }

    // The count and the sums of a list run over its rows without its order.
    void sumsReadTheRowsWithoutTheirOrder()
    {
        const QString list = QStringLiteral("SELECT * FROM Bookinfo WHERE SortCode = 'A' ORDER BY Id");
        const QString steps = plan(
            QStringLiteral("SELECT SUM(q.BookPrice) FROM (%1) q").arg(data::PagedDataSet::withoutClosingOrder(list)));
        QVERIFY2(!steps.contains(QLatin1String("CO-ROUTINE")) && !steps.contains(kSortStep), qPrintable(steps));
    }

    // Loans by class over a period read the loans of the period from one
    // index that holds their copies, never the loan rows themselves, and
    // count them per copy before any copy is looked up: one look-up of a
    // copy's class per copy lent, in the order of the codes, not one per loan.
    void loansByClassReadOneIndex()
    {
        const db::Condition query
            = circulation::LoansByClass(BookKind(), QStringLiteral("000009"), QDate(2016, 1, 1), QDate(2016, 12, 31));
        if (onServer())
            m_db->query(QStringLiteral("SET enable_seqscan = off"));
        const QString steps = plan(query.sql, query.binds);
        if (onServer())
            m_db->query(QStringLiteral("RESET enable_seqscan"));
        QVERIFY2(steps.contains(QLatin1String("ix_borrowinfo_borrowdate_code")), qPrintable(steps));
        if (!onServer())
            QVERIFY2(steps.contains(QLatin1String("COVERING INDEX ix_borrowinfo_borrowdate_code")), qPrintable(steps));
        QVERIFY2(!steps.contains(QLatin1String("Seq Scan on borrowinfo")), qPrintable(steps));
        if (!onServer()) {
            const qsizetype loans = steps.indexOf(QLatin1String("ix_borrowinfo_borrowdate_code"));
            const qsizetype perCopy = steps.indexOf(QLatin1String("GROUP BY"), loans);
            const qsizetype copies = steps.indexOf(QLatin1String("ix_bookinfo_code_sortcode"));
            QVERIFY2(loans >= 0 && perCopy > loans && copies > perCopy, qPrintable(steps));
        }
    }
};

QTEST_GUILESS_MAIN(TestSearchPlans)
#include "test_searchplans.moc"
