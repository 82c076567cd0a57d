#include "LibraryGenerator.h"

#include "db/Connection.h"
#include "db/LibraryDatabase.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Title words with their pinyin initials, the input code a title's words give.
struct Word {
    const char16_t *text;
    const char *code;
};
const Word kWords[] = {{u"图书", "ts"}, {u"馆藏", "gc"}, {u"历史", "ls"}, {u"科学", "kx"}, {u"文学", "wx"},
    {u"教育", "jy"}, {u"计算机", "jsj"}, {u"中国", "zg"}, {u"世界", "sj"}, {u"艺术", "ys"}, {u"经济", "jj"},
    {u"数学", "sx"}, {u"物理", "wl"}, {u"化学", "hx"}, {u"地理", "dl"}, {u"哲学", "zx"}, {u"语言", "yy"},
    {u"儿童", "et"}, {u"故事", "gs"}, {u"研究", "yj"}};

// A title of two to five words and its input code.
std::pair<QString, QString> title(QRandomGenerator &random)
{
    QString text;
    QString code;
    const int words = 2 + int(random.bounded(4));
    for (int i = 0; i < words; ++i) {
        const Word &word = kWords[random.bounded(int(std::size(kWords)))];
        text += QString::fromUtf16(word.text);
        code += QLatin1String(word.code);
    }
    return {text, code};
}

// One prepared statement run many times: far quicker than preparing per row.
void runMany(
    const db::Connection &connection, const QString &sql, int rows, const std::function<QVariantList(int)> &valuesOf)
{
    db::Statement insert = connection.prepare(sql);
    for (int i = 0; i < rows; ++i)
        insert.exec(valuesOf(i));
}

} // namespace

void generateLibrary(const db::Connection &connection, const LibrarySize &size)
{
    QRandomGenerator random(20240107);
    const QDate start(2015, 1, 1);
    // The generated rows land at random places of a dozen indexes: with the
    // engine's small default page cache each row would read most of its
    // index pages again. The program's own sessions keep the default.
    const bool file = connection.dialect().engine() == db::Engine::Sqlite;
    if (file)
        connection.query(QStringLiteral("PRAGMA cache_size = -262144"));
    db::Transaction transaction(connection);
    // The copies go in by one statement from a staging table: the full-text
    // index of the titles then writes its terms once, instead of once per
    // statement.
    const QString columns
        = QStringLiteral("Code, Name, Py, Writer, Publisher, SortCode, Scode, BookPrice, BookIsbn, RegDate, Times");
    connection.query(
        QStringLiteral("CREATE TEMPORARY TABLE GeneratedCopies AS SELECT %1 FROM Bookinfo WHERE 1 = 0").arg(columns));
    runMany(connection,
        QStringLiteral("INSERT INTO GeneratedCopies (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(columns),
        size.copies, [&](int i) {
            const auto [name, code] = title(random);
            const QString sortCode(QChar(u'A' + random.bounded(22)));
            return QVariantList{QStringLiteral("B%1").arg(i, 7, 10, QLatin1Char('0')), name, code,
                QStringLiteral("作者%1").arg(random.bounded(5000)), QStringLiteral("出版社%1").arg(random.bounded(200)),
                sortCode, QStringLiteral("%1/%2").arg(sortCode).arg(random.bounded(3000)),
                random.bounded(10000) / 100.0,
                QStringLiteral("978711%1").arg(random.bounded(10000000), 7, 10, QLatin1Char('0')),
                start.addDays(random.bounded(3000)), random.bounded(50)};
        });
    connection.query(QStringLiteral("INSERT INTO Bookinfo (%1) SELECT %1 FROM GeneratedCopies").arg(columns));
    connection.query(QStringLiteral("DROP TABLE GeneratedCopies"));
    runMany(connection, QStringLiteral("INSERT INTO Readerinfo (Code, Name, SortCode, RegDate) VALUES (?, ?, ?, ?)"),
        size.readers, [&](int i) {
            return QVariantList{QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("读者%1").arg(i),
                QStringLiteral("学生"), start.addDays(random.bounded(3000))};
        });
    // One loan in twenty is still open, each on a copy of its own (a copy
    // has at most one open loan); the others are returned.
    runMany(connection,
        QStringLiteral("INSERT INTO Borrowinfo (Code, Rcode, State, BorrowDate, ReturnDate, Operator) VALUES (?, ?, "
                       "?, ?, ?, 'Admin')"),
        size.loans, [&](int i) {
            const QDate lent = start.addDays(random.bounded(3000));
            const bool open = i % 20 == 0 && i / 20 < size.copies;
            const int copy = open ? i / 20 : int(random.bounded(std::max(1, size.copies)));
            return QVariantList{QStringLiteral("B%1").arg(copy, 7, 10, QLatin1Char('0')),
                QStringLiteral("R%1").arg(random.bounded(std::max(1, size.readers)), 6, 10, QLatin1Char('0')),
                open ? QStringLiteral("未还") : QStringLiteral("已还"), lent, lent.addDays(random.bounded(60))};
        });
    // The copies of the open loans are out, as the desk leaves them.
    connection.query(QStringLiteral(
        "UPDATE Bookinfo SET IsOut = '外借' WHERE Code IN (SELECT Code FROM Borrowinfo WHERE State = '未还')"));
    transaction.commit();
    if (file)
        connection.query(QStringLiteral("PRAGMA cache_size = -2000"));
    // A large write: the planner learns the new shape of the tables, from
    // every row (the program's connections sample at most 1000 rows an
    // index, which misleads the planner on the generated tables' skew).
    if (file)
        connection.query(QStringLiteral("PRAGMA analysis_limit = 0"));
    connection.query(QStringLiteral("ANALYZE"));
}

LibrarySize LibraryOfCopies(int copies)
{
    return {copies, std::max(1, copies / 10), copies * 2};
}

QString Generated(const LibrarySize &size, const std::function<QString(const LibrarySize &)> &generate)
{
    QElapsedTimer timer;
    timer.start();
    const QString path = generate(size);
    std::printf("library: %d copies, %d readers, %d loans (generated in %.1f s)\n", size.copies, size.readers,
        size.loans, timer.nsecsElapsed() / 1e9);
    std::fflush(stdout);
    return path;
}

QString FreshLibrary(const QTemporaryDir &dir, const QString &name, int copies)
{
    return FreshLibrary(dir, name, LibrarySize{copies, 0, 0});
}

QString FreshLibrary(const QTemporaryDir &dir, const QString &name, const LibrarySize &size)
{
    const QString path = dir.filePath(name);
    QFile::copy(QStringLiteral(BUILT_DATABASE), path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const auto connection = db::openLibraryDatabase(path);
    generateLibrary(*connection, size);
    return path;
}
