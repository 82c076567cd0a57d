/*
 * Table-driven checks of the text helpers: case-insensitive replacement of every occurrence,
 * membership in a comma-separated list, cutting text to a count of whole characters, and GB
 * code-page conversion whose calls must not carry state into one another. Each _data slot lists
 * rows, and its paired slot fetches them and compares the helper's result.
 */
#include "text/CodePage.h"
#include "text/TextHelpers.h"

#include <QTest>

using text::InCommaList;
using text::ReplaceAllText;

class TestTextHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        // Matching ignores case, so Field, FIELD and field all become the replacement.
        QTest::newRow("every occurrence, any case") << "Field a, FIELD b, field"
                                                    << "field"
                                                    << "字段"
                                                    << "字段 a, 字段 b, 字段";
        QTest::newRow("nothing found") << "abc"
                                       << "x"
                                       << "y"
                                       << "abc";
        // Replacing repeats while a match remains: removing the middle 'ab' of 'aabb' leaves 'ab',
        // which is removed too, giving an empty text.
        QTest::newRow("match formed by a replacement") << "aabb"
                                                       << "ab"
                                                       << ""
                                                       << "";
        // A match inside the inserted text is not replaced again, so each '-' becomes '--' once
        // and the work ends; the next row shows the same when only case differs.
        QTest::newRow("new text contains the old") << "a-b-c"
                                                   << "-"
                                                   << "--"
                                                   << "a--b--c";
        QTest::newRow("new text contains the old in other case") << "xAx"
                                                                 << "a"
                                                                 << "[A]"
                                                                 << "x[A]x";
        // 'KEY' matches both words whatever their case, and each becomes 'key'.
        QTest::newRow("new text is the old") << "Key key"
                                             << "KEY"
                                             << "key"
                                             << "key key";
        QTest::newRow("empty old text") << "abc"
                                        << ""
                                        << "z"
                                        << "abc";
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, old);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QCOMPARE(ReplaceAllText(text, old, replacement), expected);
    }

    void inCommaList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("found");
        QTest::newRow("other case") << "BMaterial,BStock"
                                    << "bstock" << true;
        // Items compare without regard to case but blanks are not trimmed: the second item is '
        // BStock', so only a value carrying the blank matches.
        QTest::newRow("blank belongs to the item") << "BMaterial, BStock"
                                                   << "BStock" << false;
        QTest::newRow("blank given too") << "BMaterial, BStock"
                                         << " BStock" << true;
        QTest::newRow("part of an item") << "BMaterial,BStock"
                                         << "Stock" << false;
        // A trailing comma adds no empty item, yet two commas in a row do, and an empty list holds
        // no item at all.
        QTest::newRow("trailing comma adds no empty item") << "a,"
                                                           << "" << false;
        QTest::newRow("empty item between commas") << "a,,b"
                                                   << "" << true;
        QTest::newRow("empty list") << ""
                                    << "" << false;
    }
    void inCommaList()
    {
        QFETCH(QString, list);
        QFETCH(QString, value);
        QFETCH(bool, found);
        QCOMPARE(InCommaList(list, value), found);
    }

    // A text cut to a number of characters keeps each character whole: one
    // outside the Basic Multilingual Plane counts once and is never halved.
    void leftCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        const QString face = QString::fromUcs4(U"\U0001F600");
        const QString ext = QString::fromUcs4(U"\U00020000");
        QTest::newRow("shorter") << u"甲乙"_qs << 5 << u"甲乙"_qs;
        QTest::newRow("plain cut") << u"abcdef"_qs << 3 << u"abc"_qs;
        // ext is one character in two UTF-16 units, so '甲' and three of them make 7 units; a count
        // of 3 keeps '甲' and two pairs, 5 units.
        QTest::newRow("pairs count once") << u"甲"_qs + ext + ext + ext << 3 << u"甲"_qs + ext + ext;
        // Two characters here take three units; a cut by units would stop at two and halve the
        // pair.
        QTest::newRow("a pair where one unit more would end") << u"a"_qs + face + u"b"_qs << 2 << u"a"_qs + face;
        QTest::newRow("pairs within the count") << ext.repeated(4) << 4 << ext.repeated(4);
        // A high surrogate with no low one after it counts as one character and is kept.
        QTest::newRow("lone high surrogate counts once") << QString(QChar(0xD800)) + u"ab"_qs << 2
                                                         << QString(QChar(0xD800)) + u"a"_qs;
        QTest::newRow("nothing") << u"abc"_qs << 0 << QString();
    }
    void leftCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(text::LeftCharacters(text, count), expected);
    }

    // Values are decoded one after the other by the same converter: what one
    // leaves unfinished must not change the next.
    void codePageValuesStandAlone()
    {
        // cut ends with a byte the decoder cannot finish; it is dropped, and decoding whole
        // straight after must give the same text as on its own.
        const QByteArray cut("ab\xB0");
        const QByteArray whole("\xB0\xA1z");
        QCOMPARE(codepage::decodeGb(cut), QStringLiteral("ab"));
        QCOMPARE(codepage::decodeGb(whole), QStringLiteral("啊z"));
        // A sequence the decoder rejects gives one replacement character, and the next decode of
        // whole still comes out unchanged.
        QCOMPARE(codepage::decodeGb(QByteArray("\x81\x20x")), QStringLiteral("\uFFFD x"));
        QCOMPARE(codepage::decodeGb(whole), QStringLiteral("啊z"));
        // A lone high surrogate encodes to nothing, and the next encode still gives the full
        // bytes.
        QCOMPARE(codepage::encodeGb(QString(QChar(0xD83D))), QByteArray());
        QCOMPARE(codepage::encodeGb(QStringLiteral("啊z")), QByteArray("\xB0\xA1z"));
    }
};

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "test_texthelpers.moc"
