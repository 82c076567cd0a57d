#include "frame/InputCodes.h"
#include "ProgramFixture.h"
#include "text/CodePage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A dictionary line: the character in bytes 1-2, letters at bytes 7, 13 and 37.
QByteArray dictionaryLine(const QString &character, char wb, char wbh, char py)
{
    QByteArray line = codepage::encodeGb(character) + QByteArray(35, ' ');
    line[6] = wb;
    line[12] = wbh;
    line[36] = py;
    return line + "\r\n";
}

} // namespace

class TestInputCodes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shippedDictionary_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("py");
        QTest::addColumn<QString>("wbh");
        QTest::addColumn<QString>("wb");
        QTest::newRow("two characters") << "中国" << "zg" << "ss" << "kl";
        QTest::newRow("Latin letters add nothing and shift nothing") << "C语言" << "yy" << "nn" << "yy";
        QTest::newRow("digits and blanks between") << "图 2书" << "ts" << "sz" << "ln";
        QTest::newRow("character outside the dictionary") << "𠀀图" << "t" << "s" << "l";
        QTest::newRow("empty") << "" << "" << "" << "";
    }
    void shippedDictionary()
    {
        QFETCH(QString, text);
        QFETCH(QString, py);
        QFETCH(QString, wbh);
        QFETCH(QString, wb);
        const auto dictionary = InputCodeDictionary::load(ProgramFixture::builtProgramFolder() + QStringLiteral("/Ime.DCT"));
        QCOMPARE(dictionary.size(), 6763);
        const PyWbCode codes = dictionary.codesOf(text);
        QCOMPARE(codes.PY, py);
        QCOMPARE(codes.WBH, wbh);
        QCOMPARE(codes.WB, wb);
    }

    void shortLinesAndBlanksGiveNoLetter()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Ime.DCT"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dictionaryLine(QStringLiteral("书"), 'n', ' ', 's'));
        f.write(codepage::encodeGb(QStringLiteral("言")) + "    y\r\n"); // ends before byte 13
        f.write(dictionaryLine(QStringLiteral("书"), 'x', 'x', 'x'));  // a later duplicate is ignored
        f.close();
        const PyWbCode codes = InputCodeDictionary::load(path).codesOf(QStringLiteral("书言"));
        QCOMPARE(codes.PY, QStringLiteral("s"));
        QCOMPARE(codes.WBH, QString());
        QCOMPARE(codes.WB, QStringLiteral("ny"));
    }

    void missingDictionaryGivesEmptyCodes()
    {
        QTemporaryDir dir;
        const auto dictionary = InputCodeDictionary::load(dir.filePath(QStringLiteral("Ime.DCT")));
        QVERIFY(dictionary.isEmpty());
        QCOMPARE(dictionary.codesOf(QStringLiteral("中国")).PY, QString());
    }

    void programDictionaryIsReadOnce()
    {
        ProgramFixture program;
        QCOMPARE(GetPyWbCode(QStringLiteral("图书")).PY, QStringLiteral("ts"));
        QVERIFY(QFile::remove(program.file(QStringLiteral("Ime.DCT"))));
        QCOMPARE(GetPyWbCode(QStringLiteral("图书")).PY, QStringLiteral("ts"));
    }
};

QTEST_GUILESS_MAIN(TestInputCodes)
#include "test_inputcodes.moc"
