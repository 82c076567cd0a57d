/*
 * Tests catalog::ImportMarcBooks and catalog::ImportNotes against a fresh library database from
 * OpenLibrary. The tests check several things: the books read from a MARC file land in BookinfoPre
 * with price, registration date and input code; refused or untitled books are skipped with a note
 * while the rest are kept; books are grouped into few INSERT statements; a stop leaves nothing
 * stored; over-long values are cut to their column's width. Book and Books build the reader's
 * output by hand, so no file is parsed here. PreCatalogueInserts counts INSERT statements on
 * BookinfoPre, by a statement trigger on Postgres or by SQLite's statement trace otherwise.
 */
#include "FailureInjection.h"
#include "FrameFixture.h"
#include "catalog/MarcImport.h"
#include "frame/InputCodes.h"
#include "text/CodePage.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTest>
#include <sqlite3.h>

using catalog::MarcBook;
using catalog::MarcImportResult;
using catalog::MarcReadResult;

namespace {

// Every book gets the same ISBN; a price of std::nullopt is expected to be stored as a NULL
// BookPrice.
MarcBook Book(int record, const QString &name, std::optional<double> price)
{
    MarcBook book;
    book.record = record;
    book.texts.insert(QStringLiteral("Name"), name);
    book.texts.insert(QStringLiteral("BookIsbn"), QStringLiteral("7-111-11111-1"));
    book.price = price;
    return book;
}

// Book i is named 第i本 with price i and record number i, so the stored order can be checked by name
// and price.
QList<MarcBook> Books(int count)
{
    QList<MarcBook> books;
    for (int i = 1; i <= count; ++i)
        books << Book(i, QStringLiteral("第%1本").arg(i), i);
    return books;
}

// Counts the statements that insert into BookinfoPre while it lives.
class PreCatalogueInserts {
public:
    // The counter must be built after OpenLibrary and before the import, so only the import's
    // inserts are counted.
    explicit PreCatalogueInserts(const db::Connection &connection)
        : m_connection(connection)
    {
        // A FOR EACH STATEMENT trigger adds one row to test_inserts per INSERT statement, however
        // many rows that statement writes.
        if (connection.dialect().engine() == db::Engine::Postgres) {
            connection.exec(QStringLiteral("CREATE TABLE test_inserts (n INTEGER)"));
            connection.exec(QStringLiteral("CREATE FUNCTION test_count_insert() RETURNS trigger LANGUAGE plpgsql AS "
                                           "$$ BEGIN INSERT INTO test_inserts VALUES (1); RETURN NULL; END $$"));
            connection.exec(QStringLiteral("CREATE TRIGGER test_count_insert AFTER INSERT ON BookinfoPre "
                                           "FOR EACH STATEMENT EXECUTE FUNCTION test_count_insert()"));
            // Returning here leaves m_handle null, which makes count() read test_inserts instead
            // of m_count.
            return;
        }
        m_handle = sqliteHandle(connection);
        QVERIFY(m_handle);
        // SQLITE_TRACE_STMT calls traced as each statement starts to run, with this counter as its
        // context.
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &PreCatalogueInserts::traced, this);
    }
    // Passing a mask of 0 removes the callback, so SQLite never calls traced with this object
    // after it is gone.
    ~PreCatalogueInserts()
    {
        if (m_handle)
            sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
    }
    // Copies are refused because the trace context is this object's address.
    PreCatalogueInserts(const PreCatalogueInserts &) = delete;
    PreCatalogueInserts &operator=(const PreCatalogueInserts &) = delete;

    int count() const
    {
        if (m_handle)
            return m_count;
        return m_connection.scalar(QStringLiteral("SELECT COUNT(*) FROM test_inserts")).toInt();
    }

private:
    // Scans Qt's named connections without opening any, and picks the open SQLite one whose main
    // database file is connection.target(). The driver's handle() holds a sqlite3 pointer inside a
    // QVariant, hence the cast through constData().
    static sqlite3 *sqliteHandle(const db::Connection &connection)
    {
        for (const QString &name : QSqlDatabase::connectionNames()) {
            const QSqlDatabase database = QSqlDatabase::database(name, false);
            if (database.driverName() != QLatin1String("QSQLITE") || !database.isOpen())
                continue;
            sqlite3 *handle = *static_cast<sqlite3 *const *>(database.driver()->handle().constData());
            if (QString::fromUtf8(sqlite3_db_filename(handle, "main")) == connection.target())
                return handle;
        }
        return nullptr;
    }
    // The fourth argument is the statement's text. The trailing space in the prefix stops a longer
    // table name beginning with BookinfoPre from matching.
    static int traced(unsigned, void *self, void *, void *text)
    {
        // Statements a trigger runs are traced too, as "-- " and their text.
        if (QByteArray(static_cast<const char *>(text)).startsWith("INSERT INTO BookinfoPre "))
            ++static_cast<PreCatalogueInserts *>(self)->m_count;
        return 0;
    }

    // A reference, so the connection must outlive the counter.
    const db::Connection &m_connection;
    sqlite3 *m_handle = nullptr;
    int m_count = 0;
};

} // namespace

// Each test opens its own OpenLibrary, so the database starts empty and no state passes between
// tests.
class TestMarcImport : public QObject {
    Q_OBJECT

private slots:
    // The reader's skipped count and messages go into the result unchanged. Py gets the input code
    // from the shared dictionary: 计算机网络 gives jsjwl.
    void storesRowsWithPriceDateAndInputCodes()
    {
        OpenLibrary library;
        MarcReadResult read;
        read.books = {Book(1, QStringLiteral("计算机网络"), 25.5), Book(3, QStringLiteral("第二本"), std::nullopt)};
        read.skipped = 1;
        read.messages = {QStringLiteral("第2条记录未导入：目录区缺少字段结束符")};
        const QDate today(2026, 3, 14);
        const auto result = catalog::ImportMarcBooks(library.db(), read, InputCodeDictionary::shared(), today);
        QCOMPARE(result.imported, 2);
        QCOMPARE(result.skipped, 1);
        QCOMPARE(result.messages, read.messages);

        // Ordering by Id reads the rows in the order they were inserted.
        QSqlQuery rows = library.db().query(QStringLiteral(
            "SELECT Name, BookIsbn, BookPrice, RegDate, Py, Writer, Grade FROM BookinfoPre ORDER BY Id"));
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("计算机网络"));
        QCOMPARE(rows.value(1).toString(), QStringLiteral("7-111-11111-1"));
        QCOMPARE(rows.value(2).toDouble(), 25.5);
        QCOMPARE(rows.value(3).toDate(), today);
        QCOMPARE(rows.value(4).toString(), QStringLiteral("jsjwl"));
        // Columns no subfield named stay empty.
        QVERIFY(rows.value(5).isNull());
        QVERIFY(rows.value(6).isNull());
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), QStringLiteral("第二本"));
        // The second book was built without a price.
        QVERIFY(rows.value(2).isNull());
        QVERIFY(!rows.next());
    }

    void refusedBookSkippedOthersKept()
    {
        OpenLibrary library;
        // The insert is refused only when the new row's Name is 拒收, so only the second book fails.
        RefuseWrites(
            library.db(), QStringLiteral("BookinfoPre"), QStringLiteral("INSERT"), QStringLiteral("NEW.Name = '拒收'"));
        MarcReadResult read;
        read.books = {Book(1, QStringLiteral("第一本"), 1.0), Book(2, QStringLiteral("拒收"), 10.0),
            Book(3, QStringLiteral("第三本"), 3.0)};
        const auto result
            = catalog::ImportMarcBooks(library.db(), read, InputCodeDictionary::shared(), QDate(2026, 3, 14));
        QCOMPARE(result.imported, 2);
        QCOMPARE(result.skipped, 1);
        QCOMPARE(result.messages.size(), 1);
        // The note carries the book's record number, 2, followed by the refusal's text.
        QVERIFY(result.messages.first().startsWith(QStringLiteral("第2条记录未导入：")));
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")).toInt(), 2);
        QCOMPARE(
            library.db()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre WHERE Name = ?"), {QStringLiteral("拒收")})
                .toInt(),
            0);
    }

    // A statement per book made SQLite's text index write and merge a piece
    // per book, so that a large file slowed down with every book stored.
    void manyBooksToAStatement()
    {
        OpenLibrary library;
        MarcReadResult read;
        read.books = Books(450);
        const PreCatalogueInserts inserts(library.db());
        const auto result
            = catalog::ImportMarcBooks(library.db(), read, InputCodeDictionary::shared(), QDate(2026, 3, 14));
        QCOMPARE(result.imported, 450);
        QCOMPARE(inserts.count(), 3);
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")).toInt(), 450);
        // In the order of the file.
        QSqlQuery rows = library.db().query(QStringLiteral("SELECT Name, BookPrice FROM BookinfoPre ORDER BY Id"));
        for (int i = 1; i <= 450; ++i) {
            QVERIFY(rows.next());
            QCOMPARE(rows.value(0).toString(), QStringLiteral("第%1本").arg(i));
            QCOMPARE(rows.value(1).toDouble(), double(i));
        }
    }

    // 导入说明 goes by record number: the reader's refusals, the books left
    // out and the values cut, interleaved.
    void notesGoByRecordNumber()
    {
        // Messages and cuts are merged by the record number in their text: 3, 7, 12, 40, 40. For
        // record 40, the refusal comes before its cut.
        MarcImportResult result;
        result.messages = {QStringLiteral("第12条记录未导入：200$a的文字不是有效的UTF-8编码"),
            QStringLiteral("第3条记录没有题名(200$a)，未导入"), QStringLiteral("第40条记录未导入：拒收")};
        result.cuts = {QStringLiteral("第7条记录的200$f超长，截为30个字：谢"),
            QStringLiteral("第40条记录的200$e超长，截为30个字：副")};
        QCOMPARE(catalog::ImportNotes(result),
            (QStringList{result.messages.at(1), result.cuts.at(0), result.messages.at(0), result.messages.at(2),
                result.cuts.at(1)}));
    }

    // A book refused among many: the books stored with it in one statement
    // are stored one at a time instead, and the notes keep the file's order.
    void refusedBookAmongManyOthersKept()
    {
        OpenLibrary library;
        RefuseWrites(
            library.db(), QStringLiteral("BookinfoPre"), QStringLiteral("INSERT"), QStringLiteral("NEW.Name = '拒收'"));
        MarcReadResult read;
        read.books = Books(450);
        // Indexes are 0-based and record numbers 1-based, so books[299] is record 300, refused by
        // the trigger. books[301] is record 302, which loses its title. books[297] is record 298,
        // whose 31-character writer is cut to 30.
        read.books[299].texts.insert(QStringLiteral("Name"), QStringLiteral("拒收"));
        read.books[301].texts.remove(QStringLiteral("Name"));
        read.books[297].texts.insert(QStringLiteral("Writer"), QStringLiteral("谢").repeated(31));
        QList<int> told;
        // The callback gets the number of books done and the total. Returning true lets the import
        // go on, so every book is told here.
        const auto result = catalog::ImportMarcBooks(
            library.db(), read, InputCodeDictionary::shared(), QDate(2026, 3, 14), [&told](int done, int total) {
                told << done;
                return total == 450;
            });
        QCOMPARE(result.imported, 448);
        QCOMPARE(result.skipped, 2);
        QCOMPARE(result.shortened, 1);
        QCOMPARE(result.cuts.size(), 1);
        QVERIFY2(
            result.cuts.first().startsWith(QStringLiteral("第298条记录的200$f超长")), qPrintable(result.cuts.first()));
        QCOMPARE(result.messages.size(), 2);
        QVERIFY(result.messages.at(0).startsWith(QStringLiteral("第300条记录未导入：")));
        QCOMPARE(result.messages.at(1), QStringLiteral("第302条记录没有题名(200$a)，未导入"));
        // Told after every book, in order.
        QCOMPARE(told.size(), 450);
        QCOMPARE(told.first(), 1);
        QCOMPARE(told.last(), 450);
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")).toInt(), 448);
        // The neighbours of the refused and untitled books (299, 301, 303) are stored, so only
        // those two books were lost.
        QCOMPARE(library.db()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre WHERE Name IN (?, ?, ?)"),
                         {QStringLiteral("第299本"), QStringLiteral("第301本"), QStringLiteral("第303本")})
                     .toInt(),
            3);
    }

    // Stopped in the middle of a statement's books: nothing stays.
    void stoppedImportStoresNothing()
    {
        OpenLibrary library;
        MarcReadResult read;
        read.books = Books(450);
        // The callback returns false once 250 books are done. The books of statements already run
        // are gone as well, so the whole import is undone.
        const auto result = catalog::ImportMarcBooks(library.db(), read, InputCodeDictionary::shared(),
            QDate(2026, 3, 14), [](int done, int) { return done < 250; });
        QVERIFY(result.cancelled);
        QCOMPARE(result.imported, 0);
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")).toInt(), 0);
    }

    // Each row gives the column filled, the value read, the value expected in the table, and the
    // expected count of cuts.
    void longValueCutToItsColumn_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shortened");
        const QString hundred = QStringLiteral("计算机网络").repeated(20);
        // Read from code page 936 as the reader does: two bytes a character,
        // counted as one by the column.
        const QString gbTitle = codepage::decodeGb(codepage::encodeGb(hundred + QStringLiteral("第五版")));
        QTest::newRow("GBK title of 103 characters") << "Name" << gbTitle << hundred << 1;
        // Exactly at the Name width of 100 characters, nothing is cut and nothing is noted.
        QTest::newRow("title of exactly 100 characters") << "Name" << hundred << hundred << 0;
        // A character outside the basic plane is one character, kept whole.
        const QString wide = QStringLiteral("书").repeated(99) + QString::fromUcs4(U"\U00020000");
        QTest::newRow("last kept character outside the basic plane")
            << "Name" << wide + QStringLiteral("尾") << wide << 1;
        // Grade holds 20 characters and Writer 30. Remarks1 keeps all 6000 characters.
        QTest::newRow("grade of 21 letters")
            << "Grade" << QString(21, QLatin1Char('x')) << QString(20, QLatin1Char('x')) << 1;
        QTest::newRow("writer of 31 characters")
            << "Writer" << QStringLiteral("谢").repeated(31) << QStringLiteral("谢").repeated(30) << 1;
        const QString abstract = QStringLiteral("摘要").repeated(3000);
        QTest::newRow("abstract has no width") << "Remarks1" << abstract << abstract << 0;
    }
    void longValueCutToItsColumn()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, stored);
        QFETCH(int, shortened);
        OpenLibrary library;
        MarcReadResult read;
        // This book has record number 1 like the one before it, so the cut note names record 1,
        // not its position 2.
        MarcBook book = Book(1, QStringLiteral("书名"), 10.0);
        book.texts.insert(column, value);
        read.books = {Book(1, QStringLiteral("前一本"), 1.0), book};
        const auto result
            = catalog::ImportMarcBooks(library.db(), read, InputCodeDictionary::shared(), QDate(2026, 3, 14));
        QCOMPARE(result.imported, 2);
        QCOMPARE(result.skipped, 0);
        QCOMPARE(result.shortened, shortened);
        QVERIFY(result.messages.isEmpty());
        // Each value cut is listed with its book and subfield.
        QCOMPARE(result.cuts.size(), shortened);
        if (shortened)
            QVERIFY2(result.cuts.first().startsWith(
                         QStringLiteral("第1条记录的%1超长").arg(catalog::MarcReader::subfieldOf(column))),
                qPrintable(result.cuts.first()));
        // The last row by Id is the book under test.
        QCOMPARE(library.db()
                     .scalar(QStringLiteral("SELECT %1 FROM BookinfoPre ORDER BY Id DESC LIMIT 1").arg(column))
                     .toString(),
            stored);
    }
};

QTEST_MAIN(TestMarcImport)
#include "test_marcimport.moc"
