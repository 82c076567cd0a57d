#include "FrameFixture.h"
#include "catalog/MarcImport.h"
#include "frame/InputCodes.h"
#include "text/CodePage.h"

#include <QSqlQuery>
#include <QTest>

using catalog::MarcBook;
using catalog::MarcReadResult;

namespace {

MarcBook Book(int record, const QString &name, std::optional<double> price)
{
    MarcBook book;
    book.record = record;
    book.texts.insert(QStringLiteral("Name"), name);
    book.texts.insert(QStringLiteral("BookIsbn"), QStringLiteral("7-111-11111-1"));
    book.price = price;
    return book;
}

} // namespace

class TestMarcImport : public QObject {
    Q_OBJECT

private slots:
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
        QVERIFY(rows.value(2).isNull());
        QVERIFY(!rows.next());
    }

    void refusedBookSkippedOthersKept()
    {
        OpenLibrary library;
        MarcReadResult read;
        MarcBook tooLong = Book(2, QStringLiteral("太长"), 10.0);
        tooLong.texts.insert(QStringLiteral("Grade"), QString(21, QLatin1Char('x')));
        read.books = {Book(1, QStringLiteral("第一本"), 1.0), tooLong, Book(3, QStringLiteral("第三本"), 3.0)};
        const auto result
            = catalog::ImportMarcBooks(library.db(), read, InputCodeDictionary::shared(), QDate(2026, 3, 14));
        QCOMPARE(result.imported, 2);
        QCOMPARE(result.skipped, 1);
        QCOMPARE(result.messages.size(), 1);
        QVERIFY(result.messages.first().startsWith(QStringLiteral("第2条记录未导入：")));
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")).toInt(), 2);
        QCOMPARE(
            library.db()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre WHERE Name = ?"), {QStringLiteral("太长")})
                .toInt(),
            0);
    }
};

QTEST_MAIN(TestMarcImport)
#include "test_marcimport.moc"
