#include "catalog/MarcReader.h"
#include "text/CodePage.h"

#include <QRandomGenerator>
#include <QTest>

using catalog::MarcReader;

namespace {

struct Field {
    QByteArray tag;
    QByteArray body;
};

QByteArray sub(char code, const QString &value)
{
    return QByteArray("\x1F") + code + codepage::encodeGb(value);
}

// An ISO 2709 record: leader, directory of 12-byte entries, the fields each
// ended by 0x1E, and the record terminator 0x1D. Unterminated, it lacks both
// the last field's terminator and the record's, as a line trimmed of them.
QByteArray record(const QList<Field> &fields, bool terminated = true)
{
    QByteArray directory;
    QByteArray data;
    for (const Field &field : fields) {
        const QByteArray text = QByteArray("  ") + field.body + '\x1E';
        directory += field.tag + QByteArray::number(text.size()).rightJustified(4, '0')
            + QByteArray::number(data.size()).rightJustified(5, '0');
        data += text;
    }
    const QByteArray rest = directory + '\x1E' + data;
    const QByteArray leader = QByteArray::number(24 + rest.size() + 1).rightJustified(5, '0') + "nam0 22"
        + QByteArray::number(24 + directory.size() + 1).rightJustified(5, '0') + "   450 ";
    return terminated ? leader + rest + '\x1D' : leader + rest.chopped(1);
}

QByteArray subUtf8(char code, const QString &value)
{
    return QByteArray("\x1F") + code + value.toUtf8();
}

// A record whose leader's position 9 (the character coding) is set.
QByteArray coded(QByteArray record, char coding)
{
    record[9] = coding;
    return record;
}

QByteArray sample()
{
    return record({{"010", sub('a', "7-111-11111-1") + sub('b', "平装") + sub('d', "CNY25.00")},
        {"101", sub('a', "chi")}, {"200", sub('a', "计算机网络") + sub('f', "谢希仁")}});
}

} // namespace

class TestMarcReader : public QObject {
    Q_OBJECT

private slots:
    void readsIsbnGradeAndPrice()
    {
        const auto result = MarcReader::read(sample());
        QCOMPARE(result.books.size(), 1);
        QCOMPARE(result.skipped, 0);
        const auto &book = result.books.first();
        QCOMPARE(book.texts.value("BookIsbn"), QStringLiteral("7-111-11111-1"));
        QCOMPARE(book.texts.value("Grade"), QStringLiteral("平装"));
        QCOMPARE(book.price, std::optional<double>(25.0));
        // Fields after one holding Chinese text are found by byte offsets.
        QCOMPARE(book.texts.value("language"), QStringLiteral("chi"));
        QCOMPARE(book.texts.value("Name"), QStringLiteral("计算机网络"));
        // The last subfield of the last field runs to the end of its field.
        QCOMPARE(book.texts.value("Writer"), QStringLiteral("谢希仁"));
    }

    void price_data()
    {
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<double>("expected"); // negative: no price
        QTest::newRow("currency word") << QStringList{"CNY25.00"} << 25.0;
        QTest::newRow("unit after") << QStringList{"25.00元"} << 25.0;
        QTest::newRow("second full stop dropped") << QStringList{"1.2.3"} << 1.23;
        QTest::newRow("two prices keep the first") << QStringList{"25.00", "30.00"} << 25.0;
        QTest::newRow("no number") << QStringList{"abc"} << -1.0;
        QTest::newRow("first that converts") << QStringList{"abc", "30.00"} << 30.0;
        QTest::newRow("full stop only") << QStringList{"."} << -1.0;
    }
    void price()
    {
        QFETCH(QStringList, prices);
        QFETCH(double, expected);
        QList<Field> fields;
        for (const QString &text : prices)
            fields.append({"010", sub('a', "7-111-11111-1") + sub('d', text)});
        const auto result = MarcReader::read(record(fields));
        QCOMPARE(result.books.size(), 1);
        const auto price = result.books.first().price;
        if (expected < 0)
            QVERIFY(!price);
        else
            QCOMPARE(price, std::optional<double>(expected));
    }

    void emptyAndAbsentSubfields()
    {
        const auto result = MarcReader::read(
            record({{"010", sub('a', "") + sub('b', "平装")}, {"200", sub('a', "书名") + sub('e', "")}}));
        QCOMPARE(result.books.size(), 1);
        const auto &texts = result.books.first().texts;
        QCOMPARE(texts.value("BookIsbn", "absent"), QString());
        QCOMPARE(texts.value("Grade"), QStringLiteral("平装"));
        QCOMPARE(texts.value("YName", "absent"), QString());
        QCOMPARE(texts.value("Name"), QStringLiteral("书名"));
        QVERIFY(!texts.contains("Writer"));
        QVERIFY(!texts.contains("Translator"));
        QVERIFY(!result.books.first().price);
    }

    void recordsSplit_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray first = sample();
        const QByteArray second = record({{"200", sub('a', "第二本")}});
        QTest::newRow("one line") << first + second;
        QTest::newRow("line ends") << first + "\r\n" + second + "\r\n";
        QTest::newRow("lines without terminators")
            << record({{"010", sub('a', "7-111-11111-1") + sub('b', "平装") + sub('d', "CNY25.00")},
                          {"101", sub('a', "chi")}, {"200", sub('a', "计算机网络") + sub('f', "谢希仁")}},
                   false)
                + "\n" + record({{"200", sub('a', "第二本")}}, false);
        QTest::newRow("trailing blanks") << first + "\n  \n" + second + " \n\n";
        // Lengths that name no terminator: a record a line all the same.
        const auto misLength = [](QByteArray record) { return record.replace(0, 5, "00030"); };
        QTest::newRow("wrong lengths, terminated") << misLength(first) + "\n" + misLength(second) + "\n";
        QTest::newRow("wrong lengths, a record a line")
            << misLength(first.chopped(2)) + "\r\n" + misLength(second.chopped(2)) + "\r\n";
    }
    void recordsSplit()
    {
        QFETCH(QByteArray, file);
        const auto result = MarcReader::read(file);
        QCOMPARE(result.skipped, 0);
        QCOMPARE(result.books.size(), 2);
        QCOMPARE(result.books.at(0).texts.value("Writer"), QStringLiteral("谢希仁"));
        QCOMPARE(result.books.at(1).texts.value("Name"), QStringLiteral("第二本"));
    }

    // A value's line breaks stay in it: a record runs to the terminator its
    // leader's length names, or to its first terminator when that length is
    // wrong. Records keep their numbers in the file among refused ones.
    void valuesKeepTheirLineBreaks()
    {
        const QByteArray first = record({{"200", sub('a', u"甲"_qs)}, {"330", sub('a', u"第一行\n第二行"_qs)}});
        QByteArray refused = record({{"200", sub('a', u"乙\r\n丙"_qs)}, {"330", sub('a', u"注\n"_qs)}});
        refused.replace(24 + 3, 4, "00x5"); // the first entry's length
        const QByteArray third = record({{"200", sub('a', u"甲\r\n乙"_qs) + sub('f', u"\n作者"_qs)}});
        QByteArray wrongLength = record({{"200", sub('a', u"第四\n本"_qs)}});
        wrongLength.replace(0, 5, "00010");
        const QByteArray fifth = record({{"200", sub('a', u"第五本"_qs)}});
        const QByteArray file = first + "\r\n" + refused + "\n" + third + wrongLength + "\n\n" + fifth;
        const auto result = MarcReader::read(file);
        QCOMPARE(result.skipped, 1);
        QCOMPARE(result.messages.size(), 1);
        QVERIFY2(result.messages.first().startsWith(u"第2条记录未导入："_qs), qPrintable(result.messages.first()));
        QList<int> numbers;
        QStringList names;
        for (const auto &book : result.books) {
            numbers << book.record;
            names << book.texts.value("Name");
        }
        QCOMPARE(numbers, (QList<int>{1, 3, 4, 5}));
        QCOMPARE(names, (QStringList{u"甲"_qs, u"甲\r\n乙"_qs, u"第四\n本"_qs, u"第五本"_qs}));
        QCOMPARE(result.books.at(0).texts.value("Remarks1"), u"第一行\n第二行"_qs);
        QCOMPARE(result.books.at(1).texts.value("Writer"), u"\n作者"_qs);
    }

    void malformedRecordSkipped_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QByteArray letters = sample();
        letters.replace(24 + 3, 4, "00x5"); // length of the first entry
        QTest::newRow("length not decimal") << letters;
        QByteArray start = sample();
        start.replace(24 + 12 + 7, 5, "9999 ");
        QTest::newRow("start not decimal") << start;
        QByteArray outside = sample();
        outside.replace(24 + 12 + 7, 5, "99999");
        QTest::newRow("start outside the data") << outside;
        QTest::newRow("no field terminator") << QByteArray("00050nam0 2200000   450 0102");
        QTest::newRow("shorter than a leader") << QByteArray("00050nam0");
    }
    void malformedRecordSkipped()
    {
        QFETCH(QByteArray, bad);
        const QByteArray file = sample() + "\n" + bad + "\n" + record({{"200", sub('a', "第三本")}}) + "\n";
        const auto result = MarcReader::read(file);
        QCOMPARE(result.books.size(), 2);
        QCOMPARE(result.books.at(1).texts.value("Name"), QStringLiteral("第三本"));
        QCOMPARE(result.books.at(1).record, 3);
        QCOMPARE(result.skipped, 1);
        QCOMPARE(result.messages.size(), 1);
        QVERIFY2(result.messages.first().startsWith(QStringLiteral("第2条记录未导入：")),
            qPrintable(result.messages.first()));
    }

    // Each record in its own encoding: UTF-8 when its leader says so or its
    // bytes are UTF-8 beyond ASCII, else code page 936; the fields are cut by
    // the directory's byte positions before they are decoded.
    void recordsInUtf8OrGbk_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("refusal"); // empty: read as 统一编码书名 by 作者
        const auto utf8 = [](char coding) {
            return coded(record({{"200", subUtf8('a', u"统一编码书名"_qs) + subUtf8('f', u"作者"_qs)},
                                    {"101", subUtf8('a', u"chi"_qs)}}),
                coding);
        };
        const QByteArray gbk = record({{"200", sub('a', u"统一编码书名"_qs) + sub('f', u"作者"_qs)}});
        QTest::newRow("UTF-8 by its leader") << utf8('a') << QString();
        QTest::newRow("UTF-8 by its bytes") << utf8(' ') << QString();
        QTest::newRow("code page 936 as before") << gbk << QString();
        QTest::newRow("leader says UTF-8, bytes are not") << coded(gbk, 'a') << u"200$a的文字不是有效的UTF-8编码"_qs;
        QTest::newRow("neither")
            << record({{"200", QByteArray("\x1F" "a") + "\xE7\xBB\x9F\x80\x81\x20" + QByteArray("\x1F" "f") + "x"}})
            << u"200$a的文字不是有效的GBK编码"_qs;
        // A field cut in the middle of a character by a directory that counts wrong.
        QByteArray cut = utf8('a');
        const qsizetype entry = 24;
        cut.replace(entry + 3, 4, QByteArray::number(2 + 2 + 4).rightJustified(4, '0')); // "统" and a byte
        QTest::newRow("cut inside a character") << cut << u"200$a的文字不是有效的UTF-8编码"_qs;
    }
    void recordsInUtf8OrGbk()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, refusal);
        const QByteArray next = record({{"200", sub('a', u"第二本"_qs)}});
        const auto result = MarcReader::read(file + "\n" + next);
        if (refusal.isEmpty()) {
            QCOMPARE(result.skipped, 0);
            QCOMPARE(result.books.size(), 2);
            QCOMPARE(result.books.first().texts.value("Name"), u"统一编码书名"_qs);
            QCOMPARE(result.books.first().texts.value("Writer"), u"作者"_qs);
        } else {
            QCOMPARE(result.skipped, 1);
            QCOMPARE(result.messages, QStringList{u"第1条记录未导入："_qs + refusal});
            QCOMPARE(result.books.size(), 1);
            QCOMPARE(result.books.first().record, 2);
        }
        QCOMPARE(result.books.last().texts.value("Name"), u"第二本"_qs);
    }

    // A record whose bytes read both as UTF-8 and as code page 936 ("学习" in
    // code page 936 reads "ѧϰ" as UTF-8; "中文" in UTF-8 reads "涓枃" as
    // code page 936) is read in the encoding of the file's other records;
    // in a file of both, as UTF-8, and listed to be looked at.
    void aRecordThatReadsEitherWayFollowsItsFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("messages");
        const QByteArray gbShort = record({{"200", sub('a', u"学习"_qs) + sub('f', u"谢谢"_qs)}});
        const QByteArray gbLong = record({{"200", sub('a', u"计算机网络"_qs)}});
        const QByteArray utf8Short = record({{"200", subUtf8('a', u"中文"_qs)}});
        // Five characters of three bytes: no code page 936 text.
        const QByteArray utf8Long = record({{"200", subUtf8('a', u"统一编码书"_qs)}});
        QTest::newRow("code page 936, the short record last")
            << gbLong + "\n" + gbShort << QStringList{u"计算机网络"_qs, u"学习"_qs} << QStringList();
        QTest::newRow("code page 936, the short record first")
            << gbShort + "\n" + gbLong << QStringList{u"学习"_qs, u"计算机网络"_qs} << QStringList();
        QTest::newRow("UTF-8") << utf8Short + "\n" + utf8Long << QStringList{u"中文"_qs, u"统一编码书"_qs}
                               << QStringList();
        QTest::newRow("UTF-8 by the leaders") << coded(utf8Short, 'a') + "\n" + coded(utf8Short, 'a')
                                              << QStringList{u"中文"_qs, u"中文"_qs} << QStringList();
        QTest::newRow("both") << utf8Long + "\n" + gbLong + "\n" + utf8Short
                              << QStringList{u"统一编码书"_qs, u"计算机网络"_qs, u"中文"_qs}
                              << QStringList{u"第3条记录的文字既可读作UTF-8也可读作GBK，已按UTF-8导入，请核对"_qs};
    }
    void aRecordThatReadsEitherWayFollowsItsFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, names);
        QFETCH(QStringList, messages);
        const auto result = MarcReader::read(file);
        QCOMPARE(result.skipped, 0);
        QStringList read;
        for (const auto &book : result.books)
            read << book.texts.value("Name");
        QCOMPARE(read, names);
        QCOMPARE(result.messages, messages);
    }

    // Control characters other than tabs are taken out of the values; the
    // record is stored and listed with the subfields that held them.
    void controlCharactersAreRemovedAndTheRecordListed()
    {
        const QByteArray name = sub('a', u"计算"_qs) + QByteArray("\x00\x07", 2) + codepage::encodeGb(u"机\t网络"_qs)
            + QByteArray("\x7F");
        const QByteArray file
            = record({{"200", name + sub('f', u"谢希仁"_qs)}, {"210", sub('c', u"出版社"_qs) + QByteArray("\x0B\x1C")}})
            + "\n" + record({{"200", sub('a', u"第二本"_qs)}});
        const auto result = MarcReader::read(file);
        QCOMPARE(result.skipped, 0);
        QCOMPARE(result.books.size(), 2);
        QCOMPARE(result.books.first().texts.value("Name"), u"计算机\t网络"_qs);
        QCOMPARE(result.books.first().texts.value("Writer"), u"谢希仁"_qs);
        QCOMPARE(result.books.first().texts.value("Publisher"), u"出版社"_qs);
        QCOMPARE(result.books.last().texts.value("Name"), u"第二本"_qs);
        QCOMPARE(result.messages, QStringList{u"第1条记录中200$a、210$c的控制字符已删除"_qs});
    }

    void directoryReadsCompleteEntriesOnly()
    {
        // Seven stray bytes after the last entry would round up to one more.
        QByteArray file = sample();
        const qsizetype directoryEnd = file.indexOf('\x1E', 24);
        file.insert(directoryEnd, "2001234");
        const auto result = MarcReader::read(file);
        QCOMPARE(result.skipped, 0);
        QCOMPARE(result.books.size(), 1);
        QCOMPARE(result.books.first().texts.value("Name"), QStringLiteral("计算机网络"));
    }

    void mutatedInputsNeverCrash()
    {
        const QByteArray valid = sample() + "\r\n" + record({{"200", sub('a', "第二本")}});
        QRandomGenerator random(20261212);
        for (int run = 0; run < 20000; ++run) {
            QByteArray bytes = valid;
            const int edits = 1 + random.bounded(4);
            for (int edit = 0; edit < edits && !bytes.isEmpty(); ++edit) {
                const int at = random.bounded(int(bytes.size()));
                switch (random.bounded(4)) {
                case 0:
                    bytes[at] = char(random.bounded(256));
                    break;
                case 1:
                    bytes.truncate(at);
                    break;
                case 2:
                    bytes.insert(at, char(random.bounded(256)));
                    break;
                default:
                    bytes.insert(at,
                        QByteArray(random.bounded(1, 16),
                            "\x1D\x1E\x1F"
                            "9"[random.bounded(4)]));
                    break;
                }
            }
            const auto result = MarcReader::read(bytes);
            // One line for each record skipped; the others name stored records.
            QVERIFY(result.skipped == result.messages.filter(QStringLiteral("未导入")).size());
        }
    }
};

QTEST_GUILESS_MAIN(TestMarcReader)
#include "test_marcreader.moc"
