/*
 * Tests typed INI reads: StripIniComment cuts off a trailing comment and trims blanks.
 * IniReadValue converts a key's text to the type of the fallback it is given. The fallback's
 * QVariant type chooses the conversion, whether number, Yes/No flag, date and time, or text. A
 * missing or empty key returns the fallback. Text that cannot be converted throws
 * IniConversionError instead of falling back.
 */
#include "ini/IniValues.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIniValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stripComment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("number and comment") << "30 # days"
                                            << "30";
        // Both '*' and '#' start a comment, and whichever comes first ends the value: " 5 * five #
        // 6" becomes "5".
        QTest::newRow("star before hash") << " 5 * five # 6"
                                          << "5";
        QTest::newRow("hash before star") << "5 # five * 6"
                                          << "5";
        QTest::newRow("blanks around") << "  text  "
                                       << "text";
        // A line that is only a comment strips to an empty string.
        QTest::newRow("only a comment") << "# nothing"
                                        << "";
        QTest::newRow("no comment") << "plain"
                                    << "plain";
    }
    void stripComment()
    {
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        QCOMPARE(StripIniComment(text), stripped);
    }

    void readValue_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QVariant>("fallback");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("integer with comment") << "Key=120 # pixels" << QVariant(0) << QVariant(120);
        QTest::newRow("missing key: the fallback") << "Other=1" << QVariant(7) << QVariant(7);
        // An empty value gives the fallback, unlike a comment-only value for a number, which
        // throws.
        QTest::newRow("empty key: the fallback") << "Key=" << QVariant(7) << QVariant(7);
        QTest::newRow("Yes/No 1 is true") << "Key=1" << QVariant(false) << QVariant(true);
        QTest::newRow("Yes/No 0 is false") << "Key=0" << QVariant(true) << QVariant(false);
        // With a bool fallback, only 1 reads as true; any other number, 2 included, is false.
        QTest::newRow("Yes/No 2 is false") << "Key=2" << QVariant(true) << QVariant(false);
        QTest::newRow("floating point") << "Key=2.5" << QVariant(0.0) << QVariant(2.5);
        QTest::newRow("date and time") << "Key=2024-03-05 08:30:00" << QVariant(QDateTime())
                                       << QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 30)));
        // A date without a time becomes that date at midnight.
        QTest::newRow("a date alone: midnight")
            << "Key=2024-03-05" << QVariant(QDateTime()) << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        // The fallback is a QDate, yet the result is a QDateTime: a date fallback reads as date
        // and time.
        QTest::newRow("a date without leading zeros")
            << "Key=2024-3-5 8:30" << QVariant(QDate()) << QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 30)));
        QTest::newRow("a date with slashes")
            << "Key=2024/3/5" << QVariant(QDate()) << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        // Text keeps its inner blanks; only the comment and the outer blanks go.
        QTest::newRow("text keeps its words") << "Key=选择 窗口 # note" << QVariant(QString()) << QVariant("选择 窗口");
    }
    void readValue()
    {
        QFETCH(QString, line);
        QFETCH(QVariant, fallback);
        QFETCH(QVariant, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ConnectSQL.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is written in the local 8-bit encoding, so the non-ASCII section name must be
        // found in that encoding.
        file.write(QStringLiteral("[选择窗口BBook]\r\n%1\r\n").arg(line).toLocal8Bit());
        file.close();
        // The key is asked for as "key" while the file says "Key": the lookup ignores case.
        const QVariant read = IniReadValue(path, QStringLiteral("选择窗口BBook"), QStringLiteral("key"), fallback);
        QCOMPARE(read, value);
    }

    void aCommentWhereANumberBelongsFails()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[S]\nTop=# unset\nLeft=abc\n");
        file.close();
        // An int fallback with a comment-only value throws instead of returning the fallback.
        QVERIFY_THROWS_EXCEPTION(IniConversionError, IniReadValue(path, "S", "Top", 0));
        QVERIFY_THROWS_EXCEPTION(IniConversionError, IniReadValue(path, "S", "Left", 1.0));
        // A QDateTime fallback also refuses text that is not a date.
        QVERIFY_THROWS_EXCEPTION(IniConversionError, IniReadValue(path, "S", "Left", QDateTime()));
        // As text the comment-only key is empty, not the fallback.
        QCOMPARE(IniReadValue(path, "S", "Top", QStringLiteral("x")), QVariant(QString()));
    }
};

QTEST_MAIN(TestIniValues)
#include "test_inivalues.moc"
