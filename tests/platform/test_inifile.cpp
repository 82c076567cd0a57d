/*
 * Tests IniFile on files written byte for byte into a temporary folder. The read cases look up one
 * key under many encodings, layouts and edge cases. The write cases compare the file's exact bytes
 * afterwards. Each test slot takes the columns of its matching _data table through QFETCH and
 * works in a fresh QTemporaryDir, so no file is left over from an earlier row. readAll and
 * writeAll move raw bytes in and out, so each check sees exactly what IniFile wrote, with no
 * re-encoding by Qt in between.
 */
#include "ini/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns an empty array when the file cannot be opened, so a later comparison with the expected
// bytes fails instead of the test stopping here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // On failure QVERIFY returns only from this helper. The failure is recorded, but the calling
    // test carries on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every row reads Server/Path with the fallback "none", so rows expecting "none" are the cases
    // where the key must not be found at all.
    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QByteArray("[Server]\r\nPath=/srv/lib/brisk.dat\r\n") << "/srv/lib/brisk.dat";
        QTest::newRow("backslashes kept") << QByteArray("[Server]\r\nPath=\\\\server\\share\\Data\\brisk.dat\r\n")
                                          << "\\\\server\\share\\Data\\brisk.dat";
        QTest::newRow("names ignore case, blanks trimmed")
            << QByteArray("[ server ]\npath = /a/b.dat  \n") << "/a/b.dat";
        // The quotes are removed, but the blanks inside them are kept, unlike the trimmed unquoted
        // value in the previous row.
        QTest::newRow("quoted value") << QByteArray("[Server]\nPath=\" /a b/c.dat \"\n") << " /a b/c.dat ";
        QTest::newRow("key of another section") << QByteArray("[Other]\nPath=/x\n[Server]\nName=y\n") << "none";
        QTest::newRow("comment line is no key") << QByteArray("[Server]\n;Path=/x\n") << "none";
        QTest::newRow("no section") << QByteArray("Path=/x\n") << "none";
        // A key present with nothing after '=' yields an empty string, not the fallback.
        QTest::newRow("empty value") << QByteArray("[Server]\nPath=\n") << "";
        // With a duplicated key, the first one in the section wins.
        QTest::newRow("first of two keys") << QByteArray("[Server]\nPath=/1\nPath=/2\n") << "/1";
        QTest::newRow("code page 936 value") << QByteArray("[Server]\nPath=/\xCD\xBC\xCA\xE9\n") << "/图书";
        QTest::newRow("UTF-8 value") << QByteArray("[Server]\nPath=/图书\n") << "/图书";
        QTest::newRow("UTF-8 with its byte-order mark") << QByteArray("\xEF\xBB\xBF[Server]\nPath=/图书\n") << "/图书";
        // The length is passed explicitly because the literal holds zero bytes, where the const
        // char* constructor would stop.
        QTest::newRow("UTF-16 little-endian")
            << QByteArray("\xFF\xFE[\0S\0e\0r\0v\0e\0r\0]\0\r\0\n\0P\0a\0t\0h\0=\0/\0\xFE\x56\x66\x4E\r\0\n\0", 42)
            << "/图书";
        QTest::newRow("UTF-16 big-endian")
            << QByteArray("\xFE\xFF\0[\0S\0e\0r\0v\0e\0r\0]\0\n\0P\0a\0t\0h\0=\0/\x56\xFE\x4E\x66", 36) << "/图书";
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ConSQL.ini"));
        writeAll(path, content);
        QCOMPARE(
            IniFile(path).readString(QStringLiteral("Server"), QStringLiteral("Path"), QStringLiteral("none")), value);
    }

    // Each row writes Path=/new.dat into Server and compares the whole file. Comments, blank
    // lines, line endings and other sections must come through unchanged.
    void write_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("replaces the key only")
            << QByteArray("; note\r\n[Server]\r\nPath=old\r\nUser=x\r\n[Other]\r\nPath=keep\r\n")
            << QByteArray("; note\r\n[Server]\r\nPath=/new.dat\r\nUser=x\r\n[Other]\r\nPath=keep\r\n");
        // The new key goes after the section's last key and before the blank line that separates
        // it from the next section.
        QTest::newRow("adds the key to its section")
            << QByteArray("[Server]\r\nUser=x\r\n\r\n[Other]\r\nA=1\r\n")
            << QByteArray("[Server]\r\nUser=x\r\nPath=/new.dat\r\n\r\n[Other]\r\nA=1\r\n");
        // The file has no final line break and uses bare LF. A line break is added before the new
        // section, and the new lines also end in LF.
        QTest::newRow("adds the section")
            << QByteArray("[Other]\nA=1") << QByteArray("[Other]\nA=1\n[Server]\nPath=/new.dat\n");
        // An empty file shows no line-ending style, so CRLF is used.
        QTest::newRow("empty file") << QByteArray() << QByteArray("[Server]\r\nPath=/new.dat\r\n");
        // A UTF-16 file with a byte-order mark is rewritten in UTF-16 with the mark kept.
        QTest::newRow("UTF-16 stays UTF-16")
            << QByteArray("\xFF\xFE[\0S\0e\0r\0v\0e\0r\0]\0\r\0\n\0P\0a\0t\0h\0=\0o\0\r\0\n\0", 38)
            << QByteArray(
                   "\xFF\xFE[\0S\0e\0r\0v\0e\0r\0]\0\r\0\n\0P\0a\0t\0h\0=\0/\0n\0e\0w\0.\0d\0a\0t\0\r\0\n\0", 52);
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ConSQL.ini"));
        writeAll(path, before);
        QVERIFY(
            IniFile(path).writeString(QStringLiteral("Server"), QStringLiteral("Path"), QStringLiteral("/new.dat")));
        QCOMPARE(readAll(path), after);
    }

    void writeCreatesAMissingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ConSQL.ini"));
        QVERIFY(IniFile(path).writeString(QStringLiteral("Server"), QStringLiteral("Path"), QStringLiteral("/x")));
        // A file that did not exist is created with CRLF line endings.
        QCOMPARE(readAll(path), QByteArray("[Server]\r\nPath=/x\r\n"));
        // A folder that is not there is not made.
        const QString nowhere = dir.filePath(QStringLiteral("none/ConSQL.ini"));
        // On failure, writeString fills this optional out parameter with a reason.
        QString why;
        QVERIFY(!IniFile(nowhere).writeString(
            QStringLiteral("Server"), QStringLiteral("Path"), QStringLiteral("/x"), &why));
        QVERIFY(!why.isEmpty());
        // A failed write leaves no file behind.
        QVERIFY(!QFileInfo::exists(nowhere));
    }

    // New text goes into the file in the file's own code page.
    void writeKeepsTheCodePage_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // "图书" is CD BC CA E9 in code page 936; "馆" is B9 DD.
        QTest::newRow("code page 936 file")
            << QByteArray("[\xCD\xBC\xCA\xE9]\r\nName=\xCD\xBC\r\n")
            << QByteArray("[\xCD\xBC\xCA\xE9]\r\nName=\xCD\xBC\r\n\xB9\xDD=\xCD\xBC\xCA\xE9\xB9\xDD\r\n");
        QTest::newRow("UTF-8 file") << QByteArray("[图书]\r\nName=图\r\n")
                                    << QByteArray("[图书]\r\nName=图\r\n馆=图书馆\r\n");
        // Pure ASCII does not reveal a code page, so new non-ASCII text is written as UTF-8.
        QTest::newRow("plain ASCII file: UTF-8")
            << QByteArray("[Other]\r\nA=1\r\n") << QByteArray("[Other]\r\nA=1\r\n[图书]\r\n馆=图书馆\r\n");
    }
    void writeKeepsTheCodePage()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Param.ini"));
        writeAll(path, before);
        // Both the section and the key are new and non-ASCII, so the file gains a line, or a
        // section, in its detected encoding.
        QVERIFY(IniFile(path).writeString(QStringLiteral("图书"), QStringLiteral("馆"), QStringLiteral("图书馆")));
        QCOMPARE(readAll(path), after);
        // Reading the value back checks that the encoding written is also the one detected on
        // reading.
        QCOMPARE(IniFile(path).readString(QStringLiteral("图书"), QStringLiteral("馆")), QStringLiteral("图书馆"));
    }

    // A line break would end the value and start a line of its own.
    void valueWithALineBreakIsRefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("line feed") << "/a.dat\nPath=/b.dat";
        QTest::newRow("carriage return") << "/a.dat\r[Other]";
    }
    void valueWithALineBreakIsRefused()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ConSQL.ini"));
        const QByteArray before("[Server]\r\nPath=\r\n");
        writeAll(path, before);
        // The write is refused, and the comparison below confirms the file was not touched.
        QVERIFY(!IniFile(path).writeString(QStringLiteral("Server"), QStringLiteral("Path"), value));
        QCOMPARE(readAll(path), before);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
