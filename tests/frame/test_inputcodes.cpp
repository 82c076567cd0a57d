/*
 * Checks the PY, WBH and WB input codes that InputCodeDictionary derives from Ime.DCT, using the
 * copy shipped in the built program folder and small files written here. codesOf joins one letter
 * per dictionary character of a text and skips anything else. Further tests cover the damage text
 * from parse and load, empty codes from a missing file, the cut to kInputCodeLength, and that
 * GetPyWbCode keeps the program's dictionary after its first read.
 */
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "frame/InputCodes.h"
#include "text/CodePage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A dictionary line: the character in bytes 1-2, letters at bytes 7, 13 and 37.
QByteArray dictionaryLine(const QString &character, char wb, char wbh, char py)
{
    // For a character GB encodes in two bytes, the two bytes plus 35 blanks make 37 bytes at
    // indices 0 to 36, so the writes below land on bytes 7, 13 and 37. Every line built here is 39
    // bytes with its CR LF.
    QByteArray line = codepage::encodeGb(character) + QByteArray(35, ' ');
    line[6] = wb;
    line[12] = wbh;
    line[36] = py;
    return line + "\r\n";
}

// The delivered dictionary's bytes.
QByteArray shipped()
{
    // qFatal ends the whole run, since none of the shipped-dictionary checks mean anything without
    // the file.
    QFile file(ProgramFixture::builtProgramFolder() + QStringLiteral("/Ime.DCT"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the delivered Ime.DCT is missing");
    return file.readAll();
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
        // Each row gives the text and the expected PY, WBH and WB strings, one letter per
        // dictionary character in text order.
        QTest::newRow("two characters") << "中国"
                                        << "zg"
                                        << "ss"
                                        << "kl";
        // Only the two Chinese characters give letters, so the leading C leaves no gap and no
        // stray letter in any code.
        QTest::newRow("Latin letters add nothing and shift nothing") << "C语言"
                                                                     << "yy"
                                                                     << "nn"
                                                                     << "yy";
        QTest::newRow("digits and blanks between") << "图 2书"
                                                   << "ts"
                                                   << "sz"
                                                   << "ln";
        // The first character is not in the dictionary and contributes nothing, so each code holds
        // only the single letter of 图.
        QTest::newRow("character outside the dictionary") << "𠀀图"
                                                          << "t"
                                                          << "s"
                                                          << "l";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
        // Characters with several readings take the one GB2312 files them
        // under, which is the common one.
        QTest::newRow("长江 is cj") << "长江"
                                    << "cj"
                                    << "pn"
                                    << "ti";
        QTest::newRow("茄子 is qz") << "茄子"
                                    << "qz"
                                    << "hz"
                                    << "ab";
        QTest::newRow("厦门 is xm") << "厦门"
                                    << "xm"
                                    << "hn"
                                    << "du";
    }
    void shippedDictionary()
    {
        QFETCH(QString, text);
        QFETCH(QString, py);
        QFETCH(QString, wbh);
        QFETCH(QString, wb);
        const auto dictionary
            = InputCodeDictionary::load(ProgramFixture::builtProgramFolder() + QStringLiteral("/Ime.DCT"));
        // The shipped file must load with 6763 entries on every row, so a cut-short file fails
        // here before any code is compared.
        QCOMPARE(dictionary.size(), 6763);
        const PyWbCode codes = dictionary.codesOf(text);
        QCOMPARE(codes.PY, py);
        QCOMPARE(codes.WBH, wbh);
        QCOMPARE(codes.WB, wb);
    }

    // The first level of GB2312 is filed by pinyin, so walking its lines in
    // code order the pinyin letters never go back; the second level keeps
    // the dictionary reading of each character.
    void firstLevelFollowsTheFilingOrder()
    {
        QFile file(ProgramFixture::builtProgramFolder() + QStringLiteral("/Ime.DCT"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Starting at 'a' lets the first line pass with any lowercase letter while still catching
        // a blank or digit at byte 37, both of which sort below 'a'.
        char previous = 'a';
        int firstLevel = 0;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine();
            // The casts to quint8 stop bytes of 0x80 and up from sign-extending where char is
            // signed. Bytes 0xB0 and 0xA1 give 0xB0A1.
            const int code = quint8(line.at(0)) << 8 | quint8(line.at(1));
            // Lines are taken to be in code order, so the first code past 0xD7F9 ends the walk,
            // and exactly 3755 lines must come before it.
            if (code > 0xD7F9)
                break;
            ++firstLevel;
            const char py = line.at(36);
            // On failure, the message names the character whose letter went back.
            QVERIFY2(py >= previous, qPrintable(codepage::decodeGb(line.left(2))));
            previous = py;
        }
        QCOMPARE(firstLevel, 3755);
        // By the last line of the walk, the letters must have climbed all the way to 'z'.
        QCOMPARE(previous, 'z');
        const auto dictionary = InputCodeDictionary::load(file.fileName());
        // The same file then loads as a dictionary, and 亍 must read c.
        QCOMPARE(dictionary.codesOf(QStringLiteral("亍")).PY, QStringLiteral("c"));
    }

    void shortLinesAndBlanksGiveNoLetter()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Ime.DCT"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 书 gets WB n, a blank at byte 13 and PY s.
        f.write(dictionaryLine(QStringLiteral("书"), 'n', ' ', 's'));
        // Two bytes, four blanks and a y put y at byte 7, so 言 has a WB letter but nothing at
        // bytes 13 or 37.
        f.write(codepage::encodeGb(QStringLiteral("言")) + "    y\r\n"); // ends before byte 13
        f.write(dictionaryLine(QStringLiteral("书"), 'x', 'x', 'x')); // a later duplicate is ignored
        f.write(shipped()); // and so are the shipped lines of both
        f.close();
        const auto dictionary = InputCodeDictionary::load(path);
        // Neither a short line nor a repeated character counts as damage.
        QCOMPARE(dictionary.damage(), QString());
        // The expected codes are PY s from 书 alone, and an empty WBH, since 书 has a blank there
        // and 言's line has no byte 13. WB is n followed by y.
        const PyWbCode codes = dictionary.codesOf(QStringLiteral("书言"));
        QCOMPARE(codes.PY, QStringLiteral("s"));
        QCOMPARE(codes.WBH, QString());
        QCOMPARE(codes.WB, QStringLiteral("ny"));
    }

    // A damaged dictionary gives no codes rather than wrong ones, and says
    // what is wrong; a missing one says nothing.
    void damagedDictionaryGivesNoCodes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("damage");
        const QByteArray whole = shipped();
        const QByteArray first = whole.left(whole.indexOf('\n') + 1);
        const QByteArray rest = whole.mid(first.size());
        const QString damaged = QStringLiteral("输入码字典 Ime.DCT 已损坏（%1），输入码暂不生成，请更换该文件。");
        QTest::newRow("a line of other text") << first + "not a dictionary line\r\n" + rest << damaged.arg(u"第2行");
        QTest::newRow("a digit for a letter")
            << first + dictionaryLine(QStringLiteral("书"), '5', 'n', 's') + rest << damaged.arg(u"第2行");
        QTest::newRow("a letter out of place") << QByteArray(first).replace(3, 1, "q") + rest << damaged.arg(u"第1行");
        // Keeping 37 bytes and adding two blanks and an x makes a 40-byte line before its end.
        QTest::newRow("a line too long") << first.left(37) + "  x\r\n" + rest << damaged.arg(u"第1行");
        // With the first line dropped, the character it held must be reported missing by name.
        QTest::newRow("a character missing") << rest << damaged.arg(u"缺少汉字“啊”");
        QTest::newRow("random bytes") << QByteArray("\x8a\x01\xff\x00garbage") << damaged.arg(u"第1行");
        // A sound file must parse with no damage, whether its lines end in CR LF or in LF alone.
        QTest::newRow("sound") << whole << QString();
        QTest::newRow("sound, Unix line ends") << QByteArray(whole).replace("\r\n", "\n") << QString();
    }
    void damagedDictionaryGivesNoCodes()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, damage);
        const auto dictionary = InputCodeDictionary::parse(file);
        QCOMPARE(dictionary.damage(), damage);
        // Codes come only from a sound dictionary: any damage leaves PY empty rather than partly
        // filled.
        QCOMPARE(dictionary.codesOf(QStringLiteral("中国")).PY, damage.isEmpty() ? QStringLiteral("zg") : QString());
    }

    // The start tells of a damaged dictionary; a sound or missing one says nothing.
    void damageIsReported()
    {
        // Collects the texts that the reports below put up.
        ScriptedPrompter prompter;
        ReportDictionaryDamage(InputCodeDictionary::parse(shipped()));
        QTemporaryDir dir;
        // An empty temporary folder gives a missing dictionary, which must not be reported.
        ReportDictionaryDamage(InputCodeDictionary::load(dir.filePath(QStringLiteral("Ime.DCT"))));
        QVERIFY(prompter.texts().isEmpty());
        // Dropping the first 40 bytes leaves a file that parses as damaged. The single prompt must
        // carry its damage text word for word.
        const auto damaged = InputCodeDictionary::parse(shipped().mid(40));
        ReportDictionaryDamage(damaged);
        QCOMPARE(prompter.texts(), QStringList{damaged.damage()});
    }

    // Every writer takes its codes cut to the width of the input-code columns.
    void codesAreCutToTheColumns()
    {
        const auto dictionary = InputCodeDictionary::parse(shipped());
        // 57 copies of 书 give 57 letters per code before the cut, and each code must come back
        // exactly kInputCodeLength long.
        const QString title = QString(57, QChar(u'书'));
        const PyWbCode codes = dictionary.codesOf(title);
        QCOMPARE(codes.PY, QString(kInputCodeLength, u's'));
        QCOMPARE(codes.WBH.size(), kInputCodeLength);
        QCOMPARE(codes.WB.size(), kInputCodeLength);
    }

    void missingDictionaryGivesEmptyCodes()
    {
        QTemporaryDir dir;
        const auto dictionary = InputCodeDictionary::load(dir.filePath(QStringLiteral("Ime.DCT")));
        QVERIFY(dictionary.isEmpty());
        QCOMPARE(dictionary.damage(), QString());
        QCOMPARE(dictionary.codesOf(QStringLiteral("中国")).PY, QString());
    }

    void programDictionaryIsReadOnce()
    {
        ProgramFixture program;
        QCOMPARE(GetPyWbCode(QStringLiteral("图书")).PY, QStringLiteral("ts"));
        // With the file removed, the second call can only give ts if the dictionary read by the
        // first call is kept.
        QVERIFY(QFile::remove(program.file(QStringLiteral("Ime.DCT"))));
        QCOMPARE(GetPyWbCode(QStringLiteral("图书")).PY, QStringLiteral("ts"));
    }
};

// No widget is shown, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestInputCodes)
#include "test_inputcodes.moc"
