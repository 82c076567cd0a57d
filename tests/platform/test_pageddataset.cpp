// The paged data set: keys read in the engine's order, rows fetched on
// demand, engine sorts, sums by aggregate, rows refreshed one at a time.
#include "ProgramFixture.h"
#include "ReadSeam.h"
#include "ScriptedPrompter.h"
#include "dataset/DataSetModel.h"
#include "dataset/Money.h"
#include "dataset/PagedDataSet.h"
#include "db/DbError.h"
#include "db/LibraryDatabase.h"
#include "db/KeyReader.h"
#include "db/ReadService.h"
#include "db/TextSearch.h"

#include <QDeadlineTimer>
#include <QItemSelectionModel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <mutex>
#include <thread>
#include <sqlite3.h>

using data::DataSet;
using data::PagedDataSet;

class TestPagedDataSet : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFixture> m_program;
    std::unique_ptr<db::Connection> m_db;

    qint64 addCopy(const QString &code, const QVariant &name, double price)
    {
        return m_db->insert(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) VALUES (?, ?, ?)"),
            {code, name.isValid() ? name : QVariant(QMetaType(QMetaType::QString)), price});
    }
    std::unique_ptr<PagedDataSet> books(const QString &sql = QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"))
    {
        auto set = std::make_unique<PagedDataSet>(*m_db);
        set->setSql(sql);
        set->setUpdateTable(QStringLiteral("Bookinfo"));
        set->open();
        return set;
    }
    // Copies C1001 … C1350 after B1 … B5: more keys than the first read takes.
    static constexpr int kLong = 355;
    // Steps of a recursive count SQLite takes in a second, about.
    static constexpr qint64 kStepsPerSecond = 2000000;
    void addManyCopies()
    {
        m_db->exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) WITH RECURSIVE n(i) AS "
                                  "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 350) "
                                  "SELECT 'C' || (1000 + i), '书', 1 FROM n"));
    }
    // The long list, still reading the rest of its keys.
    std::unique_ptr<PagedDataSet> reading()
    {
        addManyCopies();
        auto set = books();
        if (!set->isReading() || set->rowsRead() >= kLong)
            qFatal("the long list was read at once");
        return set;
    }
    // The long list whose rest of keys comes from a statement that first
    // works for about that many seconds holding the database, as the sort
    // of a large library does; its column is named so that the server
    // shows it.
    std::unique_ptr<PagedDataSet> slowlyRead(double seconds = 1.5)
    {
        addManyCopies();
        auto set = std::make_unique<PagedDataSet>(*m_db);
        set->setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
        set->setUpdateTable(QStringLiteral("Bookinfo"));
        set->addTotalField(QStringLiteral("BookPrice"), true);
        const QString work = ProgramFixture::onServer()
            ? QStringLiteral("SELECT COUNT(*) FROM pg_sleep(%1)").arg(seconds)
            : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "SELECT COUNT(*) FROM n")
                  .arg(qint64(seconds * kStepsPerSecond));
        set->setOrderedKeyParts(
            {{QStringLiteral("SELECT Id AS slow_keys FROM Bookinfo WHERE (%1) > 0 ORDER BY Code").arg(work), {}}});
        set->open();
        return set;
    }
    // Whether a key reader is inside that statement: on the server it shows
    // among the statements running; on SQLite it holds the file against a
    // writer that does not wait, at every look over a tenth of a second (a
    // worker's connecting and its totals hold it for a moment too).
    bool slowReadUnderWay() const
    {
        if (ProgramFixture::onServer()) {
            return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE state = 'active' "
                                               "AND datname = current_database() "
                                               "AND query LIKE '%slow_keys%' AND pid <> pg_backend_pid()"))
                       .toInt()
                > 0;
        }
        for (int look = 0; look < 3; ++look) {
            if (look > 0)
                QThread::msleep(50);
            if (!fileHeld())
                return false;
        }
        return true;
    }
    bool fileHeld() const
    {
        sqlite3 *probe = nullptr;
        sqlite3_open_v2(QFile::encodeName(m_db->target()).constData(), &probe, SQLITE_OPEN_READWRITE, nullptr);
        const bool held = sqlite3_exec(probe, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_BUSY;
        sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(probe);
        return held;
    }
    // Waits until a key reader is inside the slow statement: it comes,
    // however loaded the machine; the bound only ends a test that broke.
    // One look a turn: on a loaded machine a worker's moment on the file
    // can pass for the statement, and QTRY's looks again after its loop
    // then found the file free. The tests that wait here hold either way.
    [[nodiscard]] bool waitUntilSlowReadUnderWay() const
    {
        QDeadlineTimer bound(120000);
        while (!slowReadUnderWay()) {
            if (bound.hasExpired())
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    static QStringList column(const DataSet &set, const char *name)
    {
        QStringList result;
        const int f = set.requireField(QLatin1String(name));
        for (int row = 0; row < set.recordCount(); ++row)
            result << set.valueAt(row, f).toString();
        return result;
    }

private Q_SLOTS:
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        m_db = db::openLibraryDatabase(m_program->databasePath());
        addCopy(QStringLiteral("B1"), QStringLiteral("beta"), 2.5);
        addCopy(QStringLiteral("B2"), QStringLiteral("Alpha"), 1.25);
        addCopy(QStringLiteral("B3"), QVariant(), 0.1);
        addCopy(QStringLiteral("B4"), QStringLiteral("alpha"), 0.2);
        addCopy(QStringLiteral("B5"), QStringLiteral("中文"), 3);
    }
    void cleanup()
    {
        m_db.reset();
        m_program.reset();
    }

    void readsInTheQueryOrderAndSortsInTheEngine()
    {
        auto set = books();
        QVERIFY(set->isPaged());
        QCOMPARE(column(*set, "Code"), (QStringList{"B1", "B2", "B3", "B4", "B5"}));
        QVERIFY(set->locate(QStringLiteral("Code"), QStringLiteral("B4")));
        // Case of Latin letters ignored, nulls first, the key breaking ties;
        // the same order on both engines.
        set->sort(QStringLiteral("Name"));
        QCOMPARE(column(*set, "Code"), (QStringList{"B3", "B2", "B4", "B1", "B5"}));
        QCOMPARE(set->value(QStringLiteral("Code")).toString(), QStringLiteral("B4"));
        set->sort(QStringLiteral("Name"), Qt::DescendingOrder);
        QCOMPARE(column(*set, "Code"), (QStringList{"B5", "B1", "B4", "B2", "B3"}));
        set->sort(QStringLiteral("BookPrice"));
        QCOMPARE(column(*set, "Code"), (QStringList{"B3", "B4", "B2", "B1", "B5"}));
    }

    void limitedListSortsOnlyItsOwnRows()
    {
        auto set = books(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code DESC LIMIT 3"));
        QCOMPARE(set->recordCount(), 3);
        set->sort(QStringLiteral("Code"));
        QCOMPARE(column(*set, "Code"), (QStringList{"B3", "B4", "B5"}));
        QCOMPARE(money::toText(set->sumMoney(set->requireField(QStringLiteral("BookPrice")))), QStringLiteral("3.3"));
    }

    void walksSkipRowsDeletedElsewhere()
    {
        // More rows than one batch: the later ones are read while walking.
        for (int i = 100; i < 350; ++i)
            addCopy(QStringLiteral("C%1").arg(i), QStringLiteral("书"), 1);
        auto set = books();
        m_db->exec(QStringLiteral("DELETE FROM Bookinfo WHERE Code IN ('C300', 'C301', 'C349')"));
        QStringList walked;
        set->first();
        while (true) {
            walked << set->value(QStringLiteral("Code")).toString();
            if (set->eof())
                break;
            set->next();
        }
        QCOMPARE(walked.size(), 252);
        QVERIFY(!walked.contains(QStringLiteral("C300")));
        QCOMPARE(walked.last(), QStringLiteral("C348"));
    }

    void refreshPlacesTheRowWhereTheOrderPutsIt()
    {
        auto set = books();
        const int price = set->requireField(QStringLiteral("BookPrice"));
        set->sort(QStringLiteral("Name"));
        QCOMPARE(money::toText(set->sumMoney(price)), QStringLiteral("7.05"));
        QSignalSpy resets(set.get(), &DataSet::reset);

        const qint64 b5 = set->recordIdAt(4);
        m_db->exec(QStringLiteral("UPDATE Bookinfo SET Name = 'AAA', BookPrice = 4 WHERE Id = ?"), {b5});
        set->refreshRecord(b5);
        QCOMPARE(column(*set, "Code"), (QStringList{"B3", "B5", "B2", "B4", "B1"}));
        QCOMPARE(money::toText(set->sumMoney(price)), QStringLiteral("8.05"));

        const qint64 added = addCopy(QStringLiteral("B6"), QStringLiteral("Alpha"), 1);
        set->refreshRecord(added);
        QCOMPARE(column(*set, "Code"), (QStringList{"B3", "B5", "B2", "B4", "B6", "B1"}));
        QCOMPARE(set->recordCount(), 6);
        QCOMPARE(money::toText(set->sumMoney(price)), QStringLiteral("9.05"));

        const qint64 b2 = set->recordIdAt(2);
        m_db->exec(QStringLiteral("DELETE FROM Bookinfo WHERE Id = ?"), {b2});
        set->refreshRecord(b2);
        QCOMPARE(column(*set, "Code"), (QStringList{"B3", "B5", "B4", "B6", "B1"}));
        QCOMPARE(money::toText(set->sumMoney(price)), QStringLiteral("7.8"));
        QCOMPARE(resets.count(), 0); // only the rows touched were told
        QCOMPARE(money::toText(set->sumMoney(price)),
            money::toText(money::fromVariant(m_db->scalar(QStringLiteral("SELECT SUM(BookPrice) FROM Bookinfo")))));
    }

    void rowThatNoLongerMatchesStaysUntilRequery()
    {
        auto set = books(QStringLiteral("SELECT * FROM Bookinfo WHERE BookPrice < 3"));
        QCOMPARE(set->recordCount(), 4);
        const qint64 id = set->recordIdAt(0);
        m_db->exec(QStringLiteral("UPDATE Bookinfo SET BookPrice = 9 WHERE Id = ?"), {id});
        set->refreshRecord(id);
        QCOMPARE(set->recordCount(), 4);
        set->requery();
        QCOMPARE(set->recordCount(), 3);
    }

    void editAndDeleteWriteThroughTheSet()
    {
        auto set = books();
        set->sort(QStringLiteral("Code"), Qt::DescendingOrder);
        QVERIFY(set->locate(QStringLiteral("code"), QStringLiteral("b2"), DataSet::CaseInsensitive));
        set->edit();
        set->setValue(QStringLiteral("Name"), QStringLiteral("改了"));
        set->post();
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Name FROM Bookinfo WHERE Code = 'B2'")).toString(),
            QStringLiteral("改了"));
        QCOMPARE(set->value(QStringLiteral("Name")).toString(), QStringLiteral("改了"));
        set->deleteRecord();
        QCOMPARE(column(*set, "Code"), (QStringList{"B5", "B4", "B3", "B1"}));
        QCOMPARE(set->value(QStringLiteral("Code")).toString(), QStringLiteral("B1"));
        QVERIFY(set->locate(QStringLiteral("Code"), QStringLiteral("B"), DataSet::PartialKey));
        QCOMPARE(set->recNo(), 0);
    }

    void showsTheFirstRowsAndReadsTheRestFromTheEventLoop()
    {
        auto set = reading();
        data::DataSetModel model(set.get());
        QItemSelectionModel selection(&model);
        QCOMPARE(model.rowCount(), set->rowsRead());
        QCOMPARE(
            model.data(model.index(0, set->requireField(QStringLiteral("Code")))).toString(), QStringLiteral("B1"));
        set->moveTo(3);
        selection.setCurrentIndex(model.index(3, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QSignalSpy appended(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy finished(set.get(), &DataSet::readFinished);

        QVERIFY(finished.wait());
        QVERIFY(!set->isReading());
        QCOMPARE(set->rowsRead(), kLong);
        QCOMPARE(model.rowCount(), kLong);
        QVERIFY(!appended.isEmpty());
        QCOMPARE(appended.last().at(2).toInt(), kLong - 1);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(selection.currentIndex().row(), 3);
        QVERIFY(selection.isRowSelected(3));
        QCOMPARE(set->recNo(), 3);
        QCOMPARE(column(*set, "Code").last(), QStringLiteral("C1350"));
    }

    // Each question about the whole result, asked while the rest is read,
    // gets the whole answer.
    void answersAboutTheWholeResultDuringARead_data()
    {
        QTest::addColumn<int>("question");
        QTest::newRow("count") << 0;
        QTest::newRow("locate beyond the rows read") << 1;
        QTest::newRow("bookmark beyond the rows read") << 2;
        QTest::newRow("last row") << 3;
        QTest::newRow("money sum") << 4;
        QTest::newRow("walk to the end") << 5;
    }
    void answersAboutTheWholeResultDuringARead()
    {
        QFETCH(int, question);
        const qint64 lastId = [&] {
            addManyCopies();
            return m_db->scalar(QStringLiteral("SELECT Id FROM Bookinfo WHERE Code = 'C1350'")).toLongLong();
        }();
        auto set = books();
        QVERIFY(set->isReading());
        const int code = set->requireField(QStringLiteral("Code"));
        switch (question) {
        case 0:
            QCOMPARE(set->recordCount(), kLong);
            break;
        case 1:
            QVERIFY(set->locate(QStringLiteral("Code"), QStringLiteral("c1340"), DataSet::CaseInsensitive));
            QCOMPARE(set->recNo(), kLong - 11);
            break;
        case 2:
            QVERIFY(set->gotoBookmark(lastId));
            QCOMPARE(set->recNo(), kLong - 1);
            break;
        case 3:
            set->last();
            QCOMPARE(set->value(code).toString(), QStringLiteral("C1350"));
            break;
        case 4:
            // Sums are the engine's over the whole query: no need to read the keys.
            QCOMPARE(
                money::toText(set->sumMoney(set->requireField(QStringLiteral("BookPrice")))), QStringLiteral("357.05"));
            QVERIFY(set->isReading());
            return;
        case 5: {
            int walked = 1;
            for (set->first(); !set->eof(); set->next())
                ++walked;
            QCOMPARE(walked, kLong);
            QCOMPARE(set->value(code).toString(), QStringLiteral("C1350"));
            break;
        }
        }
        QVERIFY(!set->isReading());
        QCOMPARE(set->rowsRead(), kLong);
    }

    // An edit or a delete of a row read goes on while the rest is read;
    // the rows read meanwhile come in under it.
    void editAndDeleteDuringARead()
    {
        auto set = reading();
        data::DataSetModel model(set.get());
        set->moveTo(2);
        set->edit();
        set->setValue(QStringLiteral("Name"), QStringLiteral("改了"));
        set->post();
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Name FROM Bookinfo WHERE Code = 'B3'")).toString(),
            QStringLiteral("改了"));
        QCOMPARE(set->value(QStringLiteral("Name")).toString(), QStringLiteral("改了"));

        set->requery();
        QCOMPARE(set->value(QStringLiteral("Code")).toString(), QStringLiteral("B3"));
        QVERIFY(set->isReading());
        set->deleteRecord();
        QCOMPARE(set->value(QStringLiteral("Code")).toString(), QStringLiteral("B4"));
        QCOMPARE(set->recordCount(), kLong - 1);
        QCOMPARE(model.rowCount(), kLong - 1);
        QCOMPARE(column(*set, "Code").count(QStringLiteral("B3")), 0);
        QVERIFY(!m_db->scalar(QStringLiteral("SELECT Id FROM Bookinfo WHERE Code = 'B3'")).isValid());
    }

    // A requery that keeps a record returns with the first rows: the record
    // is current at once when they hold it, else when its key arrives. A
    // move, an edit or another read of the list meanwhile ends the wait, and
    // so does a read that ends without the key.
    void requeryAtKeepsTheRecordWhenItsKeyArrives_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("current");
        QTest::newRow("among the first rows") << "B4"
                                              << "" << "B4";
        QTest::newRow("beyond them") << "C1300"
                                     << "" << "C1300";
        QTest::newRow("a move first") << "C1300"
                                      << "next" << "B2";
        QTest::newRow("an edit first") << "C1300"
                                       << "edit" << "B1";
        QTest::newRow("a requery first") << "C1300"
                                         << "requery" << "B1";
        QTest::newRow("a sort first") << "C1300"
                                      << "sort" << "C1350";
        QTest::newRow("deleted before") << "C1300"
                                        << "delete" << "B1";
    }
    void requeryAtKeepsTheRecordWhenItsKeyArrives()
    {
        QFETCH(QString, kept);
        QFETCH(QString, meanwhile);
        QFETCH(QString, current);
        auto set = reading();
        QTRY_VERIFY(!set->isReading());
        const qint64 key = m_db->scalar(QStringLiteral("SELECT Id FROM Bookinfo WHERE Code = ?"), {kept}).toLongLong();
        if (meanwhile == u"delete")
            m_db->exec(QStringLiteral("DELETE FROM Bookinfo WHERE Id = ?"), {key});
        data::DataSetModel model(set.get());
        QSignalSpy moves(set.get(), &DataSet::currentChanged);
        set->requeryAt(key);
        QVERIFY(set->isReading());
        const bool among = kept == u"B4";
        QCOMPARE(set->isLocatePending(), !among);
        QCOMPARE(set->value(QStringLiteral("Code")).toString(), among ? kept : QStringLiteral("B1"));
        if (meanwhile == u"next")
            set->next();
        else if (meanwhile == u"edit")
            set->edit();
        else if (meanwhile == u"requery")
            set->requery();
        else if (meanwhile == u"sort")
            set->sort(QStringLiteral("Code"), Qt::DescendingOrder);
        QTRY_VERIFY(!set->isReading());
        QVERIFY(!set->isLocatePending());
        QCOMPARE(set->value(QStringLiteral("Code")).toString(), current);
        // The view holds the row the cursor went to, and was told of the move.
        QVERIFY(set->recNo() < model.rowCount());
        QCOMPARE(moves.constLast().first().toInt(), set->recNo());
    }

    // The first rows come whole with the first keys; the rest of the keys
    // are read after them, by another connection, before or after a change
    // made meanwhile. Rows added and deleted elsewhere shift no row out of
    // the list or into it twice.
    void rowsChangedBeforeTheRestIsReadShiftNoRow()
    {
        auto set = reading();
        addCopy(QStringLiteral("A0"), QStringLiteral("书"), 1);
        m_db->exec(QStringLiteral("DELETE FROM Bookinfo WHERE Code IN ('B2', 'B3')"));
        const int count = set->recordCount();
        QVERIFY2(count == kLong || count == kLong + 1, qPrintable(QString::number(count)));
        const QStringList codes = column(*set, "Code");
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), count);
        QCOMPARE(codes.first(), QStringLiteral("B1"));
        QCOMPARE(codes.contains(QStringLiteral("A0")), count == kLong + 1);
        QVERIFY(codes.contains(QStringLiteral("C1350")));
    }

    // Rows beyond the first are read by key from the table: a row changed
    // elsewhere so that it no longer matches shows its new values until the
    // next query, and one deleted elsewhere is passed over.
    void laterRowsAreReadByKeyFromTheTable()
    {
        addManyCopies();
        auto set = books(QStringLiteral("SELECT * FROM Bookinfo WHERE Name = '书' ORDER BY Code"));
        QCOMPARE(set->recordCount(), kLong - 5);
        m_db->exec(QStringLiteral("UPDATE Bookinfo SET Name = '换了' WHERE Code = 'C1300'"));
        m_db->exec(QStringLiteral("DELETE FROM Bookinfo WHERE Code = 'C1301'"));
        const int name = set->requireField(QStringLiteral("Name"));
        QCOMPARE(set->valueAt(299, name).toString(), QStringLiteral("换了"));
        QStringList walked;
        set->moveTo(298);
        while (!set->eof()) {
            set->next();
            walked << set->value(QStringLiteral("Code")).toString();
        }
        QCOMPARE(walked.mid(0, 2), (QStringList{"C1300", "C1302"}));
        set->requery();
        QCOMPARE(set->recordCount(), kLong - 7);
    }

    // A read that fails half-way through the rows (here a value the engine
    // cannot compute) is reported, never taken for the end of the rows:
    // in the first rows, and in the rows read later by key.
    void aReadFailingHalfWayIsReported_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::newRow("in the first rows") << "B4";
        QTest::newRow("in a row read by key") << "C1320";
    }
    void aReadFailingHalfWayIsReported()
    {
        QFETCH(QString, broken);
        addManyCopies();
        PagedDataSet set(*m_db);
        set.setSql(QStringLiteral("SELECT Id, Code, abs(CASE WHEN Code = '%1' THEN -9223372036854775807 - 1 ELSE 0 "
                                  "END) AS Broken FROM Bookinfo ORDER BY Code")
                       .arg(broken));
        QVERIFY_THROWS_EXCEPTION(db::DbError, {
            set.open();
            const int code = set.requireField(QStringLiteral("Code"));
            for (int row = 0; row < set.recordCount(); ++row)
                set.valueAt(row, code);
        });
    }

    // A new query whose statement cannot be read leaves the list as it
    // was: its rows and count stay, and the count the new query asked for
    // at once is dropped without a word.
    void aQueryThatCannotOpenLeavesTheListItHad()
    {
        ScriptedPrompter prompter;
        auto set = books();
        QVERIFY(!set->isReading());
        set->setSql(QStringLiteral("SELECT * FROM NoSuchTable ORDER BY Code"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, set->open());
        QVERIFY(!set->isReading());
        QTest::qWait(50);
        QCOMPARE(set->knownCount(), std::optional<int>(5));
        QCOMPARE(column(*set, "Code"), (QStringList{"B1", "B2", "B3", "B4", "B5"}));
        QVERIFY(prompter.texts().isEmpty());
    }

    void closeRequeryOrSortDropTheReadUnderWay()
    {
        auto set = reading();
        QSignalSpy finished(set.get(), &DataSet::readFinished);
        set->close();
        QVERIFY(!set->isReading());
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(set->rowsRead(), 0);

        set->open();
        set->requery();
        QVERIFY(set->isReading());
        QCOMPARE(set->value(QStringLiteral("Code")).toString(), QStringLiteral("B1"));
        set->sort(QStringLiteral("Code"), Qt::DescendingOrder);
        QVERIFY(set->isReading());
        QCOMPARE(finished.count(), 0);
        const QStringList codes = column(*set, "Code");
        QCOMPARE(finished.count(), 1);
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), kLong);
        QCOMPARE(codes.first(), QStringLiteral("C1350"));
    }

    // A click on a column title shows the first rows of the new order at
    // once and reads the rest of the keys as the program idles. The cursor
    // stays on its record when the first rows hold it; else it goes to the
    // first row.
    void aSortShowsItsFirstRowsAndReadsTheRestLater_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        // Titles: no title first, letters without regard to case, the key
        // breaking ties; then by code point.
        QTest::newRow("record among the first rows") << "B4"
                                                     << "Name" << int(Qt::AscendingOrder) << 2 << "B4";
        QTest::newRow("record beyond them") << "B1"
                                            << "Code" << int(Qt::DescendingOrder) << 0 << "C1350";
        QTest::newRow("number column, record beyond") << "B3"
                                                      << "BookPrice" << int(Qt::DescendingOrder) << 0 << "B5";
    }
    void aSortShowsItsFirstRowsAndReadsTheRestLater()
    {
        QFETCH(QString, current);
        QFETCH(QString, field);
        QFETCH(int, order);
        QFETCH(int, row);
        QFETCH(QString, shown);
        auto set = reading();
        data::DataSetModel model(set.get());
        QVERIFY(set->locate(QStringLiteral("Code"), current));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy finished(set.get(), &DataSet::readFinished);
        set->sort(field, Qt::SortOrder(order));
        QCOMPARE(resets.count(), 1);
        QVERIFY(set->isReading());
        QVERIFY(set->rowsRead() < kLong);
        QCOMPARE(set->recNo(), row);
        QCOMPARE(set->value(QStringLiteral("Code")).toString(), shown);
        QCOMPARE(set->sortField(), field);

        QVERIFY(finished.wait());
        QCOMPARE(set->rowsRead(), kLong);
        QCOMPARE(model.rowCount(), kLong);
        QCOMPARE(set->recNo(), row);
        const QStringList codes = column(*set, "Code");
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), kLong);
    }

    // A loan list sorted by its copy's title walks the copies in title
    // order and takes the loans of each: loans whose copy is gone come
    // first (last when descending), then the copies without a title, then
    // by title without regard to case, ties by the copy's and the loan's
    // key. The first rows come at once and the rest of the keys later. A
    // list of fewer rows than a walk is worth is sorted by the engine: ties
    // by the loan's key alone.
    void aSortByAJoinedColumnWalksThatTable_data()
    {
        QTest::addColumn<bool>("descending");
        QTest::addColumn<bool>("walked");
        QTest::newRow("ascending") << false << true;
        QTest::newRow("descending") << true << true;
        QTest::newRow("fewer rows than a walk is for") << false << false;
    }
    void aSortByAJoinedColumnWalksThatTable()
    {
        QFETCH(bool, descending);
        QFETCH(bool, walked);
        auto lend = [&](const QString &code, int times) {
            for (int i = 0; i < times; ++i) {
                m_db->exec(
                    QStringLiteral("INSERT INTO Borrowinfo (Code, Rcode, State) VALUES (?, 'R1', '已还')"), {code});
            }
        };
        // Copies: B1 beta, B2 Alpha, B3 no title, B4 alpha, B5 中文.
        lend(QStringLiteral("B4"), 1);
        lend(QStringLiteral("B1"), 60);
        lend(QStringLiteral("X9"), 1); // its copy is gone
        lend(QStringLiteral("B2"), 2);
        lend(QStringLiteral("b3"), 1);
        lend(QStringLiteral("B5"), 60);
        QStringList expected = walked ? QStringList{"X9", "b3", "B2", "B2", "B4"} : QStringList{"X9", "b3", "B4", "B2", "B2"};
        for (int i = 0; i < 60; ++i)
            expected << QStringLiteral("B1");
        for (int i = 0; i < 60; ++i)
            expected << QStringLiteral("B5");
        QList<qint64> loanIds;
        for (const QString &code : expected) {
            const std::vector<qint64> ids
                = m_db->integerColumn(QStringLiteral("SELECT Id FROM Borrowinfo WHERE Code = ? ORDER BY Id"), {code});
            loanIds << ids[size_t(std::count(expected.begin(), expected.begin() + loanIds.size(), code))];
        }
        if (descending)
            std::reverse(loanIds.begin(), loanIds.end());

        PagedDataSet set(*m_db);
        set.setSql(QStringLiteral("SELECT * FROM QryBorrow WHERE Rcode = ? ORDER BY Id"), {QStringLiteral("R1")});
        set.setJoinedColumn(
            QStringLiteral("BName"), {QStringLiteral("Bookinfo"), QStringLiteral("Name"), QStringLiteral("Code")});
        if (walked)
            set.setFewestRowsWalked(int(expected.size()));
        set.open();
        set.sort(QStringLiteral("BName"), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        QVERIFY(set.isReading());
        QCOMPARE(set.rowsRead(), 50); // the first rows a statement reads whole
        QList<qint64> listed;
        for (int row = 0; row < set.recordCount(); ++row)
            listed << set.recordIdAt(row);
        QCOMPARE(listed, loanIds);
        QCOMPARE(set.valueAt(descending ? 0 : 2, set.requireField(QStringLiteral("BName"))).toString(),
            descending ? QStringLiteral("中文") : walked ? QStringLiteral("Alpha") : QStringLiteral("alpha"));
        QVERIFY(set.locate(QStringLiteral("Code"), QStringLiteral("B4")));
        QCOMPARE(set.recNo(), descending ? int(expected.size()) - 5 : walked ? 4 : 2);
    }

    // A sort by a loan's own column over a period of loans walks that
    // column's index of the loan table with the period on the walked loans
    // (the list's rows as rows of the table): every loan of the period, in
    // the column's order (no due date first), ties by Id, either way round;
    // none from outside it, and the count from the table's rows.
    void aSortByTheLoansOwnColumnWalksThePeriodsLoans_data()
    {
        QTest::addColumn<bool>("descending");
        QTest::newRow("ascending") << false;
        QTest::newRow("descending") << true;
    }
    void aSortByTheLoansOwnColumnWalksThePeriodsLoans()
    {
        QFETCH(bool, descending);
        // 150 loans over 150 days, due 30 days after lending, every seventh
        // with no due date and every fifth due on one day; the period holds
        // the last 90 of them.
        struct Loan {
            qint64 id;
            QDate due;
        };
        std::vector<Loan> inPeriod;
        const QDate first(2026, 1, 1);
        for (int i = 0; i < 150; ++i) {
            const QDate lent = first.addDays(i);
            const QDate due = i % 7 == 0 ? QDate() : i % 5 == 0 ? QDate(2026, 6, 1) : lent.addDays(30);
            m_db->exec(QStringLiteral("INSERT INTO Borrowinfo (Code, Rcode, State, BorrowDate, ReturnDate) "
                                      "VALUES ('B1', 'R1', '已还', ?, ?)"),
                {lent, due.isValid() ? QVariant(due) : QVariant()});
            if (i >= 60)
                inPeriod.push_back({m_db->scalar(QStringLiteral("SELECT MAX(Id) FROM Borrowinfo")).toLongLong(), due});
        }
        std::stable_sort(inPeriod.begin(), inPeriod.end(), [](const Loan &a, const Loan &b) {
            return a.due != b.due ? (!a.due.isValid() || (b.due.isValid() && a.due < b.due)) : a.id < b.id;
        });
        QList<qint64> expected;
        for (const Loan &loan : inPeriod)
            expected << loan.id;
        if (descending)
            std::reverse(expected.begin(), expected.end());

        const db::Condition period{QStringLiteral("BorrowDate >= ? AND BorrowDate <= ?"),
            {first.addDays(60), first.addDays(149)}};
        PagedDataSet set(*m_db);
        set.setSql(QStringLiteral("SELECT * FROM QryBorrow WHERE %1 ORDER BY Id").arg(period.sql), period.binds);
        set.setTableRows({QStringLiteral("Borrowinfo"), period});
        data::JoinedColumn due{QStringLiteral("Borrowinfo"), QStringLiteral("ReturnDate"), QStringLiteral("Id")};
        due.listsOwnRows = true;
        due.followsEntryOrder = true;
        due.orderIndex = QStringLiteral("ix_borrowinfo_returndate_order");
        set.setJoinedColumn(QStringLiteral("ReturnDate"), due);
        set.setFewestRowsWalked(50);
        set.open();
        set.sort(QStringLiteral("ReturnDate"), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        QList<qint64> listed;
        for (int row = 0; row < set.recordCount(); ++row)
            listed << set.recordIdAt(row);
        QCOMPARE(listed, expected);
        QCOMPARE(set.recordCount(), 90);
    }

    // Once the reader has found that every loan has its copy, a sort by the
    // copy's title takes its first rows from the walk alone; a loan whose
    // copy went since still comes, with the keys read after them.
    void aWalkAloneOnceEveryLoanHasItsCopy_data()
    {
        QTest::addColumn<bool>("copyGoes");
        QTest::newRow("every copy there") << false;
        QTest::newRow("a copy gone after the read") << true;
    }
    void aWalkAloneOnceEveryLoanHasItsCopy()
    {
        QFETCH(bool, copyGoes);
        // Copies: B1 beta, B2 Alpha, B3 no title, B4 alpha, B5 中文.
        for (const char *code : {"B1", "B2", "B3", "B4", "B5"}) {
            for (int i = 0; i < 20; ++i) {
                m_db->exec(QStringLiteral("INSERT INTO Borrowinfo (Code, Rcode, State) VALUES (?, 'R1', '已还')"),
                    {QString::fromLatin1(code)});
            }
        }
        PagedDataSet set(*m_db);
        set.setSql(QStringLiteral("SELECT * FROM QryBorrow ORDER BY Id"));
        set.setJoinedColumn(QStringLiteral("BName"),
            {QStringLiteral("Bookinfo"), QStringLiteral("Name"), QStringLiteral("Code"), QStringLiteral("Borrowinfo")});
        set.setFewestRowsWalked(100);
        set.open();
        QSignalSpy finished(&set, &DataSet::readFinished);
        QVERIFY(finished.wait());
        if (copyGoes)
            m_db->exec(QStringLiteral("DELETE FROM Bookinfo WHERE Code = 'B5'"));
        set.sort(QStringLiteral("BName"));
        QCOMPARE(set.value(QStringLiteral("Code")).toString(), QStringLiteral("B3"));
        const QStringList codes = column(set, "Code");
        QCOMPARE(codes.size(), 100);
        for (const QString code : {"B1", "B2", "B3", "B4", "B5"})
            QCOMPARE(codes.count(code), 20);
        if (!copyGoes) {
            QStringList expected;
            for (const QString code : {"B3", "B2", "B4", "B1", "B5"})
                for (int i = 0; i < 20; ++i)
                    expected << code;
            QCOMPARE(codes, expected);
        }
    }

    // A loan list sorted by its reader's name walks the readers, each with
    // the loans naming its card number under another column's name: the
    // loans whose reader is gone first (last when descending), then by name
    // without regard to case, ties by the reader's key: not by the loan's,
    // as the engine's sort of few rows would have them. A column whose order
    // follows the rows' entry walks only for a list of a quarter of its
    // table or more.
    void aSortByTheReadersNameWalksTheReaders_data()
    {
        QTest::addColumn<bool>("descending");
        QTest::addColumn<bool>("followsEntry");
        QTest::addColumn<int>("readerIds");
        QTest::addColumn<bool>("countFirst");
        QTest::newRow("ascending") << false << false << 1000 << true;
        QTest::newRow("descending") << true << false << 1000 << true;
        QTest::newRow("following entry, a quarter of the table") << false << true << 320 << true;
        QTest::newRow("following entry, less than a quarter") << false << true << 321 << true;
        // Sorted as it opens, before its count may have come: the list
        // counts itself as far as a quarter of the table.
        QTest::newRow("following entry, a quarter, at once") << false << true << 320 << false;
        QTest::newRow("following entry, less than a quarter, at once") << false << true << 321 << false;
    }
    void aSortByTheReadersNameWalksTheReaders()
    {
        QFETCH(bool, descending);
        QFETCH(bool, followsEntry);
        QFETCH(int, readerIds);
        QFETCH(bool, countFirst);
        m_db->exec(QStringLiteral(
            "INSERT INTO Readerinfo (Code, Name) VALUES ('R1', 'beta'), ('R2', 'Alpha'), ('R3', 'alpha')"));
        // A reader without loans, whose Id tells the table's size.
        m_db->exec(QStringLiteral("INSERT INTO Readerinfo (Id, Code, Name) VALUES (?, 'R9', 'omega')"), {readerIds});
        for (const char *reader : {"R1", "RX", "R3", "R2"}) {
            for (int i = 0; i < 20; ++i) {
                m_db->exec(QStringLiteral("INSERT INTO Borrowinfo (Code, Rcode, State) VALUES ('B1', ?, '已还')"),
                    {QString::fromLatin1(reader)});
            }
        }
        PagedDataSet set(*m_db);
        set.setSql(QStringLiteral("SELECT * FROM QryBorrow ORDER BY Id"));
        data::JoinedColumn reader{
            QStringLiteral("Readerinfo"), QStringLiteral("Name"), QStringLiteral("Code"), QStringLiteral("Borrowinfo")};
        reader.listLink = QStringLiteral("Rcode");
        reader.followsEntryOrder = followsEntry;
        set.setJoinedColumn(QStringLiteral("RName"), reader);
        set.setFewestRowsWalked(80);
        set.open();
        // The list's count known, as at a click.
        QSignalSpy finished(&set, &DataSet::readFinished);
        if (countFirst)
            QVERIFY(finished.wait());
        set.sort(QStringLiteral("RName"), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        const bool walked = !followsEntry || readerIds <= 4 * 80;
        QStringList expected;
        for (const QString &code : walked ? QStringList{"RX", "R2", "R3", "R1"} : QStringList{"RX", "R3", "R2", "R1"})
            for (int i = 0; i < 20; ++i)
                expected << code;
        if (descending)
            std::reverse(expected.begin(), expected.end());
        QCOMPARE(column(set, "Rcode"), expected);
    }

    // Whenever the keys are read again, the count and the sums are read
    // with them: a row another desk added meanwhile counts in both.
    void sumsFollowTheKeysReadAgain()
    {
        auto set = books(QStringLiteral("SELECT * FROM Bookinfo WHERE BookPrice < 3 ORDER BY Code"));
        const int price = set->requireField(QStringLiteral("BookPrice"));
        QCOMPARE(money::toText(set->sumMoney(price)), QStringLiteral("4.05"));
        QCOMPARE(set->recordCount(), 4);

        const auto otherDesk = db::Connection::open(m_db->target());
        otherDesk->insert(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) VALUES ('B6', '他处', 1)"));
        // This desk saves a new copy through its record dialog.
        set->refreshRecord(addCopy(QStringLiteral("B7"), QStringLiteral("此处"), 2));

        const QString fresh = money::toText(money::fromVariant(
            m_db->scalar(QStringLiteral("SELECT SUM(BookPrice) FROM Bookinfo WHERE BookPrice < 3"))));
        QCOMPARE(fresh, QStringLiteral("7.05"));
        QCOMPARE(money::toText(set->sumMoney(price)), fresh);
        QCOMPARE(set->recordCount(), 6);
        QCOMPARE(column(*set, "Code"), (QStringList{"B1", "B2", "B3", "B4", "B6", "B7"}));
    }

    // A column summed both as money and as a number gives the same total
    // either way, in whichever order they are asked for.
    void aSumAskedInBothFormsAgrees()
    {
        auto set = reading();
        set->recordCount();
        const int price = set->requireField(QStringLiteral("BookPrice"));
        QCOMPARE(money::toText(set->sumMoney(price)), QStringLiteral("357.05"));
        QCOMPARE(set->sum(price), 357.05);
        set->requery();
        set->recordCount();
        QCOMPARE(set->sum(price), 357.05);
        QCOMPARE(money::toText(set->sumMoney(price)), QStringLiteral("357.05"));
    }

    // A list read whole with its first rows adds up the rows it shows: a
    // price changed at another desk comes into the footer with the rows,
    // when the list is read again.
    void aShortListAddsUpTheRowsItShows()
    {
        auto set = books();
        const int price = set->requireField(QStringLiteral("BookPrice"));
        QCOMPARE(money::toText(set->sumMoney(price)), QStringLiteral("7.05"));
        const auto otherDesk = db::Connection::open(m_db->target());
        otherDesk->exec(QStringLiteral("UPDATE Bookinfo SET BookPrice = 10 WHERE Code = 'B1'"));
        QCOMPARE(money::toText(set->sumMoney(price)), QStringLiteral("7.05"));
        QCOMPARE(set->sum(price), 7.05);
        set->requery();
        QCOMPARE(money::toText(set->sumMoney(price)), QStringLiteral("14.55"));
    }

    // Sums and reads by key leave out the statement's closing order, which
    // would make the engine copy every row in that order first; an order
    // that LIMIT depends on, or one inside brackets or quotes, stays.
    void theClosingOrderIsLeftOutWhereTheRowsStayTheSame_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("unordered");
        QTest::newRow("closing order") << "SELECT * FROM Bookinfo WHERE Name = 'x' ORDER BY Code, Id"
                                       << "SELECT * FROM Bookinfo WHERE Name = 'x'";
        QTest::newRow("lower case, new lines") << "select a.Id\nfrom Borrowinfo a\norder  by\ta.BorrowDate"
                                               << "select a.Id\nfrom Borrowinfo a";
        QTest::newRow("order of a subquery")
            << "SELECT * FROM Bookinfo WHERE Id IN (SELECT Id FROM Bookinfo ORDER BY Name LIMIT 5)"
            << "SELECT * FROM Bookinfo WHERE Id IN (SELECT Id FROM Bookinfo ORDER BY Name LIMIT 5)";
        QTest::newRow("both")
            << "SELECT * FROM Bookinfo WHERE Id IN (SELECT Id FROM Bookinfo ORDER BY Name LIMIT 5) ORDER BY Id"
            << "SELECT * FROM Bookinfo WHERE Id IN (SELECT Id FROM Bookinfo ORDER BY Name LIMIT 5)";
        QTest::newRow("the first rows only") << "SELECT * FROM Bookinfo ORDER BY Id LIMIT 500"
                                             << "SELECT * FROM Bookinfo ORDER BY Id LIMIT 500";
        QTest::newRow("quoted text") << "SELECT * FROM Bookinfo WHERE Name = ' order by x'"
                                     << "SELECT * FROM Bookinfo WHERE Name = ' order by x'";
        QTest::newRow("a column named like it") << "SELECT Id, \"Order\" FROM t ORDERED"
                                                << "SELECT Id, \"Order\" FROM t ORDERED";
        QTest::newRow("no order") << "SELECT * FROM Bookinfo"
                                  << "SELECT * FROM Bookinfo";
    }
    void theClosingOrderIsLeftOutWhereTheRowsStayTheSame()
    {
        QFETCH(QString, sql);
        QFETCH(QString, unordered);
        QCOMPARE(PagedDataSet::withoutClosingOrder(sql), unordered);
    }

    // A save on the list's connection, an edit and a delete in the list
    // itself, made while its keys are read, go through at once: on SQLite
    // the reader lets go of the file and reads again after the write. The
    // read takes long enough that a save waiting for it would find it over.
    void aSaveDuringAKeyReadNeitherFailsNorWaits()
    {
        auto set = slowlyRead(3);
        QVERIFY(waitUntilSlowReadUnderWay());
        addCopy(QStringLiteral("A0"), QStringLiteral("书"), 1);
        set->moveTo(1);
        set->edit();
        set->setValue(QStringLiteral("Name"), QStringLiteral("改了"));
        set->post();
        set->moveTo(2);
        set->deleteRecord();
        // The saves are through, the read still under way (on SQLite it
        // starts its statement again after the last save).
        QVERIFY(set->isReading());
        QVERIFY(waitUntilSlowReadUnderWay());
        QVERIFY(set->isReading());

        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Name FROM Bookinfo WHERE Code = 'B2'")).toString(),
            QStringLiteral("改了"));
        const int count = set->recordCount();
        const QStringList codes = column(*set, "Code");
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), count);
        QVERIFY(!codes.contains(QStringLiteral("B3")));
        QVERIFY(codes.contains(QStringLiteral("C1350")));
        // The reader's read after the write sees the new copy; a server's
        // reader may have taken its snapshot before it.
        if (!ProgramFixture::onServer())
            QCOMPARE(count, kLong);
        else
            QVERIFY(count == kLong - 1 || count == kLong);
    }

    // The reader stops when its list closes or goes, and when the list is
    // asked anew.
    void theReaderStops_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("list closed") << "close";
        QTest::newRow("list destroyed") << "destroy";
        QTest::newRow("list asked anew") << "ask";
    }
    void theReaderStops()
    {
        QFETCH(QString, how);
        // Long enough that nothing but a stop ends it within the waits below.
        auto set = slowlyRead(60);
        QVERIFY(waitUntilSlowReadUnderWay());
        if (how == QLatin1String("close")) {
            set->close();
        } else if (how == QLatin1String("destroy")) {
            set.reset();
        } else {
            set->setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code DESC"));
            set->open();
            QCOMPARE(set->recordCount(), kLong);
            QCOMPARE(set->value(QStringLiteral("Code")).toString(), QStringLiteral("C1350"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!slowReadUnderWay(), 2000);
    }

    // A read whose server connection is lost half-way ends with the keys
    // read: the list says its count is not final and tells why once, and
    // the next action that needs every key reads on from where it was.
    void aReadCutShortIsNeverTakenForTheWholeList()
    {
        if (!ProgramFixture::onServer())
            QSKIP("only a server connection can be lost");
        ScriptedPrompter prompter;
        auto set = slowlyRead(3);
        QVERIFY(waitUntilSlowReadUnderWay());
        m_db->exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE state = 'active' "
                                  "AND datname = current_database() "
                                  "AND query LIKE '%slow_keys%' AND pid <> pg_backend_pid()"));
        QTRY_VERIFY_WITH_TIMEOUT(!set->isReading(), 5000);
        QVERIFY(set->isReadStalled());
        QCOMPARE(set->rowsRead(), 50);
        QCOMPARE(prompter.texts().size(), 1);
        // The count the engine gave stands; without it there is none.
        QVERIFY(set->knownCount() == std::optional<int>(kLong) || !set->knownCount());
        QTest::qWait(50);
        QCOMPARE(prompter.texts().size(), 1);

        const QStringList codes = column(*set, "Code");
        QCOMPARE(codes.size(), kLong);
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), kLong);
        QVERIFY(!set->isReadStalled());
        QCOMPARE(set->knownCount(), std::optional<int>(kLong));
    }

    // A read stopped in a statement on a server is sent a cancel, which may
    // reach the server only once the statement has ended: the connection it
    // was sent for is then used no more, so that it cannot end the
    // statement of another list.
    void aConnectionSentACancelIsUsedNoMore()
    {
        if (!ProgramFixture::onServer())
            QSKIP("only a server's statements are cancelled");
        auto set = slowlyRead(60);
        QVERIFY(waitUntilSlowReadUnderWay());
        const QString readerOfTheSlowKeys = QStringLiteral(
            "SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
            "AND query LIKE '%slow_keys%' AND pid <> pg_backend_pid()");
        const qint64 reader = m_db->scalar(readerOfTheSlowKeys).toLongLong();
        QVERIFY(reader > 0);
        set->close();
        QTRY_COMPARE_WITH_TIMEOUT(
            m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {reader}).toInt(), 0,
            10000);
        // The next list is read whole, on a connection of its own.
        QCOMPARE(books()->recordCount(), kLong);
    }

    // A stop that comes at any point of a read ends it there: no statement
    // of it is sent after the stop, and a read started right after it reads
    // its own keys only.
    void aStopAtEachPointSendsNoMoreStatements_data()
    {
        QTest::addColumn<int>("point");
        QTest::addColumn<int>("occurrence");
        // The totals come first, then the keys.
        QTest::newRow("between two statements") << int(db::ReadPoint::BeforeCheck) << 2;
        QTest::newRow("between the check and the statement") << int(db::ReadPoint::AfterCheck) << 2;
        QTest::newRow("among the rows") << int(db::ReadPoint::WithinRows) << 1;
        QTest::newRow("after stepping aside for a write") << int(db::ReadPoint::SteppedAside) << 1;
    }
    void aStopAtEachPointSendsNoMoreStatements()
    {
        QFETCH(int, point);
        QFETCH(int, occurrence);
        const bool stepAside = db::ReadPoint(point) == db::ReadPoint::SteppedAside;
        if (stepAside && ProgramFixture::onServer())
            QSKIP("a server's readers do not hold up its writers");
        ReadSeam &seam = Seam();
        seam.holdOnce(db::ReadPoint(point), occurrence);
        auto unhook = qScopeGuard([&] { seam.unhook(); });

        std::unique_ptr<PagedDataSet> set;
        if (stepAside) {
            set = slowlyRead(3);
            // The totals, then the slow keys: the file is held by the latter.
            QTRY_VERIFY_WITH_TIMEOUT(seam.statementsSent() == 2 && slowReadUnderWay(), 5000);
            addCopy(QStringLiteral("A0"), QStringLiteral("书"), 1);
        } else {
            set = reading();
        }
        QVERIFY(seam.waitUntilHeld());
        {
            const std::lock_guard lock(seam.mutex);
            seam.stopped = true;
        }
        // Stopped and asked anew while the read is held.
        set->setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code DESC"));
        set->open();
        {
            std::unique_lock lock(seam.mutex);
            seam.released = true;
            seam.changed.notify_all();
            QVERIFY(seam.changed.wait_for(lock, std::chrono::seconds(10), [&] { return seam.heldLetGo; }));
            QCOMPARE(seam.sentAfterStop, 0);
        }
        const QStringList codes = column(*set, "Code");
        QCOMPARE(codes.size(), kLong + (stepAside ? 1 : 0));
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), codes.size());
        QCOMPARE(codes.first(), QStringLiteral("C1350"));
    }

    // A list adds the rest of its read (its keys) after its first rows, when
    // the worker may just have read the totals and be letting go of the
    // read: the added request is still read, by that worker or another.
    void aRequestAddedAsTheWorkerLetsGoIsRead()
    {
        addManyCopies();
        ReadSeam &seam = Seam();
        seam.holdOnce(db::ReadPoint::LetGo, 1);
        auto unhook = qScopeGuard([&] { seam.unhook(); });
        db::KeyReader reader(*m_db);
        reader.start({.rows = {{1, {QStringLiteral("SELECT COUNT(*) FROM Bookinfo"), {}}}}, .endsRead = false});
        QVERIFY(seam.waitUntilHeld());
        reader.add({.keys = {{QStringLiteral("SELECT Id FROM Bookinfo"), {}}}});
        seam.release();
        std::vector<qint64> keys;
        bool whole = false;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                db::KeyReader::Arrival arrival = reader.take();
                keys.insert(keys.end(), arrival.keys.begin(), arrival.keys.end());
                whole = whole || arrival.whole;
                return whole;
            }(),
            10000);
        QCOMPARE(int(keys.size()), kLong);
    }

    // The count and the totalled sums come from one aggregate, before the
    // keys; once every key is read the keys' count is the count.
    void theCountComesBeforeTheKeysAndEqualsThemAtTheEnd()
    {
        auto set = slowlyRead();
        const int price = set->requireField(QStringLiteral("BookPrice"));
        QVERIFY(!set->totalsKnown());
        QVERIFY(!set->knownCount());
        QSignalSpy totals(set.get(), &DataSet::totalsRead);
        QVERIFY(totals.wait());
        QVERIFY(set->isReading());
        QVERIFY(set->totalsKnown());
        QCOMPARE(set->knownCount(), std::optional<int>(kLong));
        // The sum is the aggregate's, not a statement run when it is asked.
        // The price changes through the list's own connection, for which the
        // reader steps aside: another desk's write would wait the whole slow
        // read out, longer than the engine's wait on a loaded machine.
        m_db->exec(QStringLiteral("UPDATE Bookinfo SET BookPrice = 100 WHERE Code = 'B1'"));
        QCOMPARE(money::toText(set->sumMoney(price)), QStringLiteral("357.05"));

        // A sort keeps them: its query is the same.
        set->sort(QStringLiteral("Name"));
        QVERIFY(set->isReading());
        QCOMPARE(set->knownCount(), std::optional<int>(kLong));
        QSignalSpy finished(set.get(), &DataSet::readFinished);
        QVERIFY(finished.wait(20000));
        QCOMPARE(set->knownCount(), std::optional<int>(kLong));
        QCOMPARE(set->rowsRead(), kLong);
        QCOMPARE(money::toText(set->sumMoney(price)), QStringLiteral("357.05"));
    }

    // What a list shows of its count and sums follows its read's state
    // alone, and never passes a figure of the rows held for the whole
    // result's: a read cut or stalled after the engine's totals came shows
    // them, one cut or stalled before shows its rows as not all and no sum.
    void theFooterShowsOnlyFinalTotalsInEveryReadState_data()
    {
        using Count = data::ShownTotals::Count;
        QTest::addColumn<QString>("fault");
        // The statement the fault meets: the totals (1) or the keys (2).
        QTest::addColumn<int>("statement");
        QTest::addColumn<data::ReadState>("state");
        QTest::addColumn<data::ShownTotals::Count>("count");
        QTest::addColumn<bool>("sums");
        QTest::newRow("read whole") << "none" << 0 << data::ReadState::Whole << Count::Final << true;
        QTest::newRow("reading, no totals yet") << "hold" << 1 << data::ReadState::Reading << Count::Nothing << false;
        QTest::newRow("reading, totals come") << "hold" << 2 << data::ReadState::Reading << Count::Final << true;
        QTest::newRow("stalled before the totals")
            << "busy" << 1 << data::ReadState::Stalled << Count::RowsHeldAndMore << false;
        QTest::newRow("stalled after the totals") << "busy" << 2 << data::ReadState::Stalled << Count::Final << true;
        QTest::newRow("cut before the totals")
            << "fail" << 1 << data::ReadState::Cut << Count::RowsHeldAndMore << false;
        QTest::newRow("cut after the totals") << "fail" << 2 << data::ReadState::Cut << Count::Final << true;
    }
    void theFooterShowsOnlyFinalTotalsInEveryReadState()
    {
        QFETCH(QString, fault);
        QFETCH(int, statement);
        QFETCH(data::ReadState, state);
        QFETCH(data::ShownTotals::Count, count);
        QFETCH(bool, sums);
        ScriptedPrompter prompter;
        addManyCopies();
        ReadSeam &seam = Seam();
        auto unhook = qScopeGuard([&] { seam.unhook(); });
        if (fault == QLatin1String("hold"))
            seam.holdOnce(db::ReadPoint::StatementSent, statement);
        else if (fault == QLatin1String("busy"))
            seam.failFrom(db::ReadPoint::StatementSent, statement, db::DbError(db::DbError::Fault::Busy, {}));
        else if (fault == QLatin1String("fail"))
            seam.failFrom(db::ReadPoint::StatementSent, statement, db::DbError(QStringLiteral("the statement failed")));
        PagedDataSet set(*m_db);
        set.setSql(QStringLiteral("SELECT * FROM Bookinfo ORDER BY Code"));
        set.setUpdateTable(QStringLiteral("Bookinfo"));
        set.addTotalField(QStringLiteral("BookPrice"), true);
        set.open();
        if (fault != QLatin1String("none"))
            QVERIFY(seam.waitUntilHeld());
        // The totals, where they come, and the state reach the list.
        QTRY_VERIFY_WITH_TIMEOUT(set.readState() == state && (statement != 2 || set.shownTotals().sums), 10000);
        QCOMPARE(set.readState(), state);
        const data::ShownTotals shown = set.shownTotals();
        QCOMPARE(shown.count, count);
        QCOMPARE(shown.sums, sums);
        QCOMPARE(set.totalsKnown(), sums);
        QCOMPARE(set.knownCount(), count == data::ShownTotals::Count::Final ? std::optional<int>(kLong) : std::nullopt);
        QCOMPARE(set.isReadStalled(), state == data::ReadState::Stalled || state == data::ReadState::Cut);
        QCOMPARE(set.rowsRead(), state == data::ReadState::Whole ? kLong : 50);
        if (sums)
            QCOMPARE(money::toText(set.sumMoney(set.requireField(QStringLiteral("BookPrice")))), QStringLiteral("357.05"));
    }

    // A view is shown a long list's rows as it comes near them: a header
    // section for each of a million rows would hold up the program each
    // time the list grew.
    void aViewIsShownTheRowsItComesNear()
    {
        m_db->exec(QStringLiteral("INSERT INTO Bookinfo (Code, Name, BookPrice) WITH RECURSIVE n(i) AS "
                                  "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2600) "
                                  "SELECT 'D' || (10000 + i), '书', 1 FROM n"));
        auto set = books();
        data::DataSetModel model(set.get());
        QCOMPARE(set->recordCount(), 2605);
        QCOMPARE(model.rowCount(), 1000);
        QVERIFY(model.canFetchMore({}));
        model.fetchMore({});
        QCOMPARE(model.rowCount(), 2000);
        model.reveal(2599);
        QCOMPARE(model.rowCount(), 2605);
        QVERIFY(!model.canFetchMore({}));
        // Row n of the model stays row n of the list.
        const int code = set->requireField(QStringLiteral("Code"));
        QCOMPARE(model.data(model.index(2604, code)).toString(), set->valueAt(2604, code).toString());
    }

    // Closing the database (to copy or replace its file) ends a read at
    // once: the list keeps the keys it has, is refused what needs more while
    // closed, and reads on once the database is open again.
    void closingTheDatabaseEndsAReadShort()
    {
        auto set = slowlyRead(5);
        QVERIFY(waitUntilSlowReadUnderWay());
        m_db->close();
        QVERIFY(!m_db->isConnected());
        // The reader let go of the file.
        if (!ProgramFixture::onServer())
            QVERIFY(!slowReadUnderWay());
        auto refused = [&](auto &&action) {
            try {
                action();
                return false;
            } catch (const db::DbError &e) {
                return !QString::fromUtf8(e.what()).contains(QLatin1String("out of memory"));
            }
        };
        try {
            set->recordCount();
            QFAIL("the count was given while the database was closed");
        } catch (const db::DbError &e) {
            QCOMPARE(e.engineText(), db::kNotOpenText);
        }
        QVERIFY(set->isReadStalled());
        QVERIFY(!set->knownCount() || set->knownCount() == std::optional<int>(kLong));
        QVERIFY(refused([&] { set->requery(); }));
        QCOMPARE(set->rowsRead(), 50);
        m_db->reopen();
        QCOMPARE(set->value(QStringLiteral("Code")).toString(), QStringLiteral("B1"));
        set->setOrderedKeyParts({});
        set->requery();
        QCOMPARE(set->recordCount(), kLong);
    }

    // While every reader is held up (the file held by another program, for
    // every read) a list waiting in the queue for a reader shows its rows as
    // not all, as the lists being read do, and a wait for the keys of any of
    // them ends with the reason while the hold lasts. A wait once the hold is
    // over tries at once and reads the list whole, not reporting the old
    // reason.
    void everyWaitEndsWithTheReasonWhileEveryReaderIsHeldUp()
    {
        addManyCopies();
        ReadSeam &seam = Seam();
        seam.failEvery(db::ReadPoint::StatementSent,
            db::DbError(db::DbError::Fault::Busy, QStringLiteral("database is locked")));
        auto unhook = qScopeGuard([&] { seam.unhook(); });
        // Ends the hold after a minute, when a wait did not end by itself.
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
        bool letGoLate = false;
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (!changed.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) {
                letGoLate = true;
                seam.release();
            }
        });
        auto stopWatchdog = qScopeGuard([&] {
            {
                const std::lock_guard lock(mutex);
                done = true;
            }
            changed.notify_all();
            watchdog.join();
        });
        std::vector<std::unique_ptr<PagedDataSet>> lists;
        for (int i = 0; i < db::ReadService::kWorkers + 1; ++i)
            lists.push_back(books());
        for (const auto &set : lists) {
            QTRY_VERIFY_WITH_TIMEOUT(set->readState() == data::ReadState::Stalled, 20000);
            QCOMPARE(set->shownTotals().count, data::ShownTotals::Count::RowsHeldAndMore);
        }
        for (const auto &set : lists) {
            try {
                set->recordCount();
                QFAIL("a list held up gave its count");
            } catch (const db::DbError &e) {
                QVERIFY(e.isBusy());
            }
            QCOMPARE(set->rowsRead(), 50);
            const std::lock_guard lock(mutex);
            QVERIFY(!letGoLate);
        }
        seam.unhook();
        for (const auto &set : lists) {
            QCOMPARE(set->recordCount(), kLong);
            QCOMPARE(set->readState(), data::ReadState::Whole);
        }
    }

    // A read that cannot start while another program holds the file tries
    // again by itself: meanwhile the list has no count, a wait for its keys
    // says why, and once the file is free the whole list comes.
    void aReadThatCannotStartTriesAgain()
    {
        if (ProgramFixture::onServer())
            QSKIP("a server's readers do not wait for its writers");
        addManyCopies();
        ReadSeam &seam = Seam();
        seam.holdOnce(db::ReadPoint::BeforeCheck, 1);
        auto unhook = qScopeGuard([&] { seam.unhook(); });
        auto set = books();
        QVERIFY(seam.waitUntilHeld());
        // Another program takes the file before the read's first statement.
        sqlite3 *other = nullptr;
        sqlite3_open_v2(QFile::encodeName(m_db->target()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        seam.release();
        QSignalSpy stalled(set.get(), &DataSet::readStalled);
        QVERIFY(stalled.wait(15000));
        QVERIFY(set->isReadStalled());
        QVERIFY(set->isReading());
        QVERIFY(!set->knownCount());
        QVERIFY(!set->totalsKnown());
        QVERIFY_THROWS_EXCEPTION(db::DbError, set->recordCount());
        QCOMPARE(set->rowsRead(), 50);

        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QTRY_VERIFY_WITH_TIMEOUT(!set->isReading(), 15000);
        QVERIFY(!set->isReadStalled());
        QCOMPARE(set->knownCount(), std::optional<int>(kLong));
        QCOMPARE(set->recordCount(), kLong);
    }

    // A copy added in the list counts at once, also through a sort that
    // keeps the list's totals.
    void aSortAfterAnInsertCountsTheNewRow()
    {
        auto set = reading();
        QCOMPARE(set->recordCount(), kLong);
        set->append();
        set->setValue(QStringLiteral("Code"), QStringLiteral("A0"));
        set->post();
        set->sort(QStringLiteral("Name"));
        QVERIFY(set->isReading());
        QCOMPARE(set->knownCount(), std::optional<int>(kLong + 1));
        QCOMPARE(set->recordCount(), kLong + 1);
    }

    // A list read whole with its first rows adds its money up from them as
    // the engine's totals statement would: halves of a ten-thousandth
    // round as that engine rounds them.
    void aShortListSumsMoneyAsItsEngineDoes()
    {
        for (const double price : {0.00005, 0.00015, 0.00025, 1.00005})
            addCopy(QStringLiteral("H%1").arg(price), QStringLiteral("半"), price);
        const QString sql = QStringLiteral("SELECT * FROM Bookinfo WHERE Code LIKE 'H%' ORDER BY Code");
        auto set = std::make_unique<PagedDataSet>(*m_db);
        set->setSql(sql);
        set->setUpdateTable(QStringLiteral("Bookinfo"));
        set->addTotalField(QStringLiteral("BookPrice"), true);
        set->open();
        QVERIFY(!set->isReading());
        const qint64 engine = m_db->scalar(QStringLiteral("SELECT SUM(CAST(ROUND(BookPrice * 10000) AS BIGINT)) "
                                                          "FROM Bookinfo WHERE Code LIKE 'H%'"))
                                  .toLongLong();
        QCOMPARE(set->sumMoney(set->requireField(QStringLiteral("BookPrice"))), engine);
    }

    void searchesFindTheRows_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("code prefix, case ignored")
            << "Code" << true << "b" << QStringList{"B1", "B2", "B3", "B4", "B5"};
        QTest::newRow("code prefix") << "Code" << true << "B4" << QStringList{"B4"};
        QTest::newRow("typed wildcard") << "Code" << true << "B_" << QStringList{"B1", "B2", "B3", "B4", "B5"};
        QTest::newRow("title contains") << "Name" << false << "LPH" << QStringList{"B2", "B4"};
        QTest::newRow("two Chinese characters") << "Name" << false << "中文" << QStringList{"B5"};
        QTest::newRow("nothing") << "Name" << false << "zz" << QStringList{};
    }
    void searchesFindTheRows()
    {
        QFETCH(QString, column);
        QFETCH(bool, prefix);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        const db::TextSearch search(*m_db, QStringLiteral("Bookinfo"), column);
        const db::Condition condition = prefix ? search.startsWith(text) : search.contains(text);
        PagedDataSet set(*m_db);
        set.setSql(QStringLiteral("SELECT * FROM Bookinfo WHERE ") + condition.sql + QStringLiteral(" ORDER BY Code"),
            condition.binds);
        set.open();
        QCOMPARE(TestPagedDataSet::column(set, "Code"), codes);
    }
};

QTEST_GUILESS_MAIN(TestPagedDataSet)
#include "test_pageddataset.moc"
