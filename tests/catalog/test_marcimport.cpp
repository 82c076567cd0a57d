#include "FailureInjection.h"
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
        QVERIFY(result.messages.first().startsWith(QStringLiteral("第2条记录未导入：")));
        QCOMPARE(library.db().scalar(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre")).toInt(), 2);
        QCOMPARE(
            library.db()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM BookinfoPre WHERE Name = ?"), {QStringLiteral("拒收")})
                .toInt(),
            0);
    }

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
        QTest::newRow("title of exactly 100 characters") << "Name" << hundred << hundred << 0;
        // A character outside the basic plane is one character, kept whole.
        const QString wide = QStringLiteral("书").repeated(99) + QString::fromUcs4(U"\U00020000");
        QTest::newRow("last kept character outside the basic plane")
            << "Name" << wide + QStringLiteral("尾") << wide << 1;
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
        QCOMPARE(library.db()
                     .scalar(QStringLiteral("SELECT %1 FROM BookinfoPre ORDER BY Id DESC LIMIT 1").arg(column))
                     .toString(),
            stored);
    }
};

QTEST_MAIN(TestMarcImport)
#include "test_marcimport.moc"
