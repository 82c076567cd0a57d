/*
 * Tests how a TZkMemTable is written to and read from its quoted text format and its binary stream
 * format. Covered are value escaping, six-bit blob text, which fields and records the save flags
 * and handlers let through, field and index definition blocks, and the exact error messages raised
 * while reading. The helpers in the anonymous namespace build definitions, append records, and
 * save into or load from a QByteArray through a QBuffer. This lets each test compare exact bytes
 * and then read them back. The last tests cover compression handlers and a persistent table file
 * that one table writes and a second table loads when it opens.
 */
#include "text/CodePage.h"
#include "zk/data/ZkMemTable.h"
#include "zk/data/ZkTextCodes.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Size defaults to 0 for types that need none, and required defaults to false.
ZkFieldDef Def(const char *name, ZkFieldType type, int size = 0, bool required = false)
{
    return ZkFieldDef{QString::fromLatin1(name), type, size, required};
}

// Values are set by position from field 0. A list shorter than the field count leaves the
// remaining fields unset.
void Add(TZKCustomMemTable &table, const QVariantList &values)
{
    table.append();
    for (int f = 0; f < values.size(); ++f)
        table.setValue(f, values.at(f));
    table.post();
}

// The QBuffer writes straight into bytes. The binary flag picks SaveToBinaryStream over the text
// SaveToStream.
QByteArray Saved(TZKCustomMemTable &table, TZkMemTableSaveFlags flags, bool binary = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    binary ? table.SaveToBinaryStream(buffer, flags) : table.SaveToStream(buffer, flags);
    return bytes;
}

// bytes is taken by value because QBuffer needs a modifiable array to read from.
void Load(TZKCustomMemTable &table, QByteArray bytes, bool binary = false)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    binary ? table.LoadFromBinaryStream(buffer) : table.LoadFromStream(buffer);
}

// Returns the what() text of any std::exception thrown, or an empty string when none is thrown, so
// tests can compare exact messages.
QString ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// Chinese text in the text format is written in the GB encoding, so expected file bytes are built
// through codepage::encodeGb.
QByteArray Gb(const QString &text)
{
    return codepage::encodeGb(text);
}

// The import wizard's mapping table.
void DefineMapping(TZkMemTable &table)
{
    // Five String fields of 50 characters each.
    table.FieldDefs() = {Def("FieldName", ZkFieldType::String, 50), Def("CFieldName", ZkFieldType::String, 50),
                         Def("PreValue", ZkFieldType::String, 50), Def("SFieldName", ZkFieldType::String, 50),
                         Def("DefaultValue", ZkFieldType::String, 50)};
}

} // namespace

class TestMemTableFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escapesAndSixBitCodes_data();
    void escapesAndSixBitCodes();
    void twoStringFieldsGiveThreeLines();
    void theMappingTemplateRoundTrips();
    void definitionsAreWrittenAndReadBack();
    void aFileWithoutDefinitionsIsAppended();
    void textValuesSurviveUnchanged_data();
    void textValuesSurviveUnchanged();
    void nullsAndEmptyTexts();
    void aLastRecordWithOnlyANullIsLost();
    void blobsAreWrittenInSixBitCharacters_data();
    void blobsAreWrittenInSixBitCharacters();
    void valuesOfEveryKindUnderTheFixedSettings();
    void localFormatDatesReadBackWrongly();
    void fieldSelectionAndSkipRest_data();
    void fieldSelectionAndSkipRest();
    void refusedRecordsAreLeftOut();
    void readingErrors();
    void duplicatesFromAFileStayLoaded();
    void binaryFormRoundTripsAndLosesNulls();
    void binaryFormBytes();
    void binaryReadingErrors();
    void compressionHandlersSeeTheWholeStream();
    void filesAndPersistence();
};

void TestMemTableFile::escapesAndSixBitCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "abc 中文" << "abc 中文";
    // A line feed becomes %n, a carriage return becomes %c and a NUL becomes %0, so no value can
    // break a line.
    QTest::newRow("controls") << QString::fromUtf8("a\nb\rc", 5) + QChar(0) << "a%nb%cc%0";
    // A literal percent is doubled so that unescaping can tell it from an escape.
    QTest::newRow("percent") << "100%" << "100%%";
}

void TestMemTableFile::escapesAndSixBitCodes()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(EscapeText(text), escaped);
    QCOMPARE(UnescapeText(escaped), text);
    QCOMPARE(UnescapeText(QStringLiteral("%x%")), QStringLiteral("%x%")); // left as it stands
    QCOMPARE(EncodeSixBit(QByteArray("\x01", 1)), QStringLiteral("! ")); // bit 0 first
    // Three bytes become four characters; the blob test below checks the counts for other lengths.
    QCOMPARE(EncodeSixBit(QByteArray("\xff\xff\xff", 3)), QStringLiteral("____"));
    QCOMPARE(EncodeSixBit(QByteArray()), QString());
}

void TestMemTableFile::twoStringFieldsGiveThreeLines()
{
    TZkMemTable table;
    table.FieldDefs() = {Def("A", ZkFieldType::String, 10), Def("B", ZkFieldType::String, 10)};
    table.Open();
    Add(table, {"a1", "b1"});
    Add(table, {"a2", "b2"});
    // The header lists the field names. Fields are joined by commas, every line except the last
    // record's ends with one extra comma, and each line ends in CRLF.
    QCOMPARE(Saved(table, mtfSaveData), QByteArray("\"A\",\"B\",\r\n\"a1\",\"b1\",\r\n\"a2\",\"b2\"\r\n"));
}

void TestMemTableFile::theMappingTemplateRoundTrips()
{
    TZkMemTable table;
    DefineMapping(table);
    table.Open();
    // PreValue is null here while DefaultValue holds a quoted literal.
    Add(table, {"Code", "条码", QVariant(), "条形码", "'A'"});
    // Here PreValue is an empty string and DefaultValue is null, the reverse of the record above.
    Add(table, {"Name", "书名", "", "题名", QVariant()});
    table.first();
    const QByteArray file = Saved(table, mtfSaveData);
    // A null is written as nothing between commas, and an empty string is written as "". The last
    // line ends in a comma only because its final field, DefaultValue, is null and writes nothing
    // after the separator.
    QCOMPARE(file,
             "\"FieldName\",\"CFieldName\",\"PreValue\",\"SFieldName\",\"DefaultValue\",\r\n\"Code\",\""
                 + Gb("条码") + "\",,\"" + Gb("条形码") + "\",\"'A'\",\r\n\"Name\",\"" + Gb("书名") + "\",\"\",\""
                 + Gb("题名") + "\",\r\n");
    TZkMemTable read;
    DefineMapping(read);
    read.Open();
    // The file has no definition block, so the table must already have matching fields and be
    // open.
    Load(read, file);
    QCOMPARE(read.recordCount(), 2);
    QCOMPARE(read.valueAt(0, 3).toString(), QStringLiteral("条形码"));
    QVERIFY(!read.valueAt(0, 2).isValid());
    QVERIFY(read.valueAt(1, 2).isValid());
    QVERIFY(!read.valueAt(1, 4).isValid());
    // RecNo counts from 1, so after the load the cursor is on the first record.
    QCOMPARE(read.RecNo(), 1);
}

void TestMemTableFile::definitionsAreWrittenAndReadBack()
{
    TZkMemTable table;
    table.FieldDefs() = {Def("Code", ZkFieldType::String, 20, true), Def("Qty", ZkFieldType::SmallInt),
                         Def("Note", ZkFieldType::Memo)};
    table.IndexDefs() = {{QStringLiteral("ByQty"), QStringLiteral("Qty;Code"), {}, ixDescending | ixUnique},
                         {QStringLiteral("ByCode"), QStringLiteral("Code"), {}, ixCaseInsensitive | ixNonMaintained}};
    // CreateTable builds the fields from FieldDefs, so Field(n) properties such as the label can
    // be set before Open.
    table.CreateTable();
    table.Field(0).displayLabel = QStringLiteral("条码");
    table.Field(1).editMask = QStringLiteral("999;0; ");
    table.Field(1).displayWidth = 4;
    table.Field(1).readOnly = true;
    table.Open();
    table.append();
    table.setValue(0, QStringLiteral("B1"));
    table.setValue(2, QStringLiteral("甲"));
    table.post();
    const QByteArray file = Saved(table, mtfSaveData | mtfSaveBlobs | mtfSaveDef | mtfSaveIndexDef);
    const QList<QByteArray> lines = file.split('\n');
    // With mtfSaveDef, the file opens with a version line and then the definition block, whose
    // index block is nested before its end marker.
    QCOMPARE(lines.at(0), QByteArray("\"@@FILE VERSION@@\",\"200\"\r"));
    QCOMPARE(lines.at(1), QByteArray("\"@@TABLEDEF START@@\"\r"));
    // Each definition line reads name=Type,size,"label","edit mask",display width and then flags
    // such as REQ or RO. The whole line is quoted, so its inner quotes are doubled.
    QCOMPARE(lines.at(2), "\"Code=String,20,\"\"" + Gb("条码") + "\"\",\"\"\"\",20,REQ\"\r");
    // Qty has no display label, so its name is written in that place.
    QCOMPARE(lines.at(3), QByteArray("\"Qty=SmallInt,0,\"\"Qty\"\",\"\"999;0; \"\",4,RO\"\r"));
    QCOMPARE(lines.at(5), QByteArray("\"@@INDEXDEF START@@\"\r"));
    // Index lines give the quoted field list, the index name once more, and the option flags DESC,
    // UNIQ, CASE or NONMT.
    QCOMPARE(lines.at(6), QByteArray("\"ByQty=\"\"Qty;Code\"\",\"\"ByQty\"\",DESC,UNIQ\"\r"));
    QCOMPARE(lines.at(7), QByteArray("\"ByCode=\"\"Code\"\",\"\"ByCode\"\",CASE,NONMT\"\r"));
    QCOMPARE(lines.at(8), QByteArray("\"@@INDEXDEF END@@\"\r"));
    QCOMPARE(lines.at(9), QByteArray("\"@@TABLEDEF END@@\"\r"));

    TZkMemTable read;
    // The table has no fields and is not open; the definition block supplies the fields and
    // indexes, and the load leaves the table active.
    Load(read, file);
    QVERIFY(read.Active());
    QCOMPARE(read.FieldCount(), 3);
    QCOMPARE(read.Field(0).displayLabel, QStringLiteral("条码"));
    QVERIFY(read.Field(0).required);
    QCOMPARE(read.Field(0).size, 20);
    QCOMPARE(read.Field(1).type, ZkFieldType::SmallInt);
    QCOMPARE(read.Field(1).editMask, QStringLiteral("999;0; "));
    QCOMPARE(read.Field(1).displayWidth, 4);
    QVERIFY(read.Field(1).readOnly);
    QCOMPARE(read.Field(2).type, ZkFieldType::Memo);
    QCOMPARE(read.recordCount(), 1);
    QCOMPARE(read.valueAt(0, 2).toString(), QStringLiteral("甲"));
    // An index named "__MT__ROWORDER" comes before the defined ones in Indexes().
    QCOMPARE(read.Indexes().names(), (QStringList{"__MT__ROWORDER", "ByQty", "ByCode"}));
    QCOMPARE(read.IndexDefs().at(0).options, ixDescending | ixUnique);
    QCOMPARE(read.IndexDefs().at(1).options, ixCaseInsensitive | ixNonMaintained);
    QVERIFY(read.EnableIndexes());
}

void TestMemTableFile::aFileWithoutDefinitionsIsAppended()
{
    TZkMemTable table;
    table.FieldDefs() = {Def("A", ZkFieldType::String, 10), Def("N", ZkFieldType::Integer)};
    table.Open();
    Add(table, {"old", 1});
    // The header line is skipped, and values go to fields by position after the existing record.
    // The text "2" is converted for the Integer field, and the last line has a value only for A.
    Load(table, "\"whatever\",\"header\",\r\n\"new\",\"2\",\r\n\"newer\"");
    QCOMPARE(table.recordCount(), 3);
    QCOMPARE(table.valueAt(1, 0).toString(), QStringLiteral("new"));
    QCOMPARE(table.valueAt(1, 1), QVariant(2));
    QCOMPARE(table.valueAt(2, 0).toString(), QStringLiteral("newer"));
    QVERIFY(!table.valueAt(2, 1).isValid()); // fields without a value stay null
}

void TestMemTableFile::textValuesSurviveUnchanged_data()
{
    QTest::addColumn<QString>("text");
    // One value holds every character that needs quoting or escaping: a comma, quotes, CRLF and a
    // percent sign.
    QTest::newRow("comma, quote, line break, percent") << "a,\"b\"\r\nc 50%";
    // Text that already looks like escapes must come back literally, because its percent signs are
    // doubled on save.
    QTest::newRow("escape look-alikes") << "%n%c%0%%";
    QTest::newRow("Chinese") << "《红楼梦》";
}

void TestMemTableFile::textValuesSurviveUnchanged()
{
    QFETCH(QString, text);
    TZkMemTable table;
    table.FieldDefs() = {Def("A", ZkFieldType::String, 40), Def("M", ZkFieldType::Memo)};
    table.Open();
    Add(table, {text, text});
    TZkMemTable read;
    // mtfSaveBlobs is needed for the Memo field, and mtfSaveDef lets the unopened read table take
    // its fields from the file.
    Load(read, Saved(table, mtfSaveData | mtfSaveBlobs | mtfSaveDef));
    QCOMPARE(read.valueAt(0, 0).toString(), text);
    QCOMPARE(read.valueAt(0, 1).toString(), text);
}

void TestMemTableFile::nullsAndEmptyTexts()
{
    TZkMemTable table;
    table.FieldDefs() = {Def("A", ZkFieldType::String, 10), Def("B", ZkFieldType::String, 10), Def("C", ZkFieldType::String, 10)};
    table.Open();
    Add(table, {QVariant(), QString(""), "c"});
    const QByteArray file = Saved(table, mtfSaveData);
    // The null A writes nothing before the first comma, while the empty B writes "".
    QCOMPARE(file.split('\n').at(1), QByteArray(",\"\",\"c\"\r"));
    // EmptyTable removes the records but keeps the fields, so the same table can read its own file
    // back.
    table.EmptyTable();
    Load(table, file);
    QVERIFY(!table.valueAt(0, 0).isValid());
    QVERIFY(table.valueAt(0, 1).isValid());
    // An empty string reads back as a valid empty value, not as null.
    QCOMPARE(table.valueAt(0, 1).toString(), QString());
}

void TestMemTableFile::aLastRecordWithOnlyANullIsLost()
{
    TZkMemTable table;
    table.FieldDefs() = {Def("A", ZkFieldType::String, 10)};
    table.Open();
    Add(table, {"a"});
    Add(table, {QVariant()});
    const QByteArray file = Saved(table, mtfSaveData);
    // A record whose only field is null is written as an empty line.
    QCOMPARE(file, QByteArray("\"A\",\r\n\"a\",\r\n\r\n"));
    table.EmptyTable();
    Load(table, file);
    // Reading treats that empty last line as no record, so only "a" is loaded back.
    QCOMPARE(table.recordCount(), 1);
}

void TestMemTableFile::blobsAreWrittenInSixBitCharacters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("characters");
    // The character counts follow ceil(8 × bytes / 6): 1 byte gives 2, 2 give 3, 3 give 4 and 4
    // give 6.
    QTest::newRow("1 byte") << QByteArray("\x81", 1) << 2;
    QTest::newRow("2 bytes") << QByteArray("\x00\xff", 2) << 3;
    QTest::newRow("3 bytes") << QByteArray("\"%,", 3) << 4;
    QTest::newRow("4 bytes") << QByteArray("\r\n\0\x7f", 4) << 6;
}

void TestMemTableFile::blobsAreWrittenInSixBitCharacters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, characters);
    TZkMemTable table;
    table.FieldDefs() = {Def("P", ZkFieldType::Blob), Def("A", ZkFieldType::String, 5)};
    table.Open();
    Add(table, {bytes, "x"});
    const QByteArray file = Saved(table, mtfSaveData | mtfSaveBlobs);
    const QString characterText = EncodeSixBit(bytes);
    QCOMPARE(characterText.size(), characters);
    for (QChar c : characterText)
        QVERIFY(c >= u' ' && c <= u'_');
    QString quoted = characterText;
    // '"' is inside that range, so blob text can contain quotes, and these are doubled like in any
    // other quoted value.
    quoted.replace(u'"', QStringLiteral("\"\"")); // quoted like any value
    QCOMPARE(file.split('\n').at(1), '"' + quoted.toLatin1() + "\",\"x\"\r");
    table.EmptyTable();
    Load(table, file);
    // Loading decodes the six-bit text back to the same bytes.
    QCOMPARE(table.valueAt(0, 0).toByteArray(), bytes);
    // Without mtfSaveBlobs the field is not written but keeps its column.
    QCOMPARE(Saved(table, mtfSaveData), QByteArray("\"P\",\"A\",\r\n,\"x\"\r\n"));
}

void TestMemTableFile::valuesOfEveryKindUnderTheFixedSettings()
{
    TZkMemTable table;
    table.FieldDefs() = {Def("I", ZkFieldType::Integer), Def("F", ZkFieldType::Float), Def("C", ZkFieldType::Currency),
                         Def("B", ZkFieldType::Boolean), Def("D", ZkFieldType::Date), Def("T", ZkFieldType::Time),
                         Def("DT", ZkFieldType::DateTime), Def("L", ZkFieldType::LargeInt)};
    table.Open();
    Add(table, {-12, 12.5, 3.25, true, QDate(2017, 1, 5), QTime(8, 5, 9), QDateTime(QDate(2017, 1, 5), QTime(0, 0)),
                Q_INT64_C(-9000000000)});
    Add(table, {0, 1e20, 0.3, false, QDate(1999, 12, 31), QTime(23, 0), QDateTime(QDate(2017, 1, 5), QTime(13, 4, 5)), 7});
    const QByteArray file = Saved(table, mtfSaveData);
    const QList<QByteArray> lines = file.split('\n');
    // The fixed settings write dates as dd/MM/yyyy, times as HH:mm:ss and booleans as True or
    // False. A DateTime at midnight is written as the date alone.
    QCOMPARE(lines.at(1), QByteArray("\"-12\",\"12.5\",\"3.25\",\"True\",\"05/01/2017\",\"08:05:09\",\"05/01/2017\",\"-9000000000\",\r"));
    // A large float is written as 1E20, and a DateTime with a time part adds it after the date.
    QCOMPARE(lines.at(2), QByteArray("\"0\",\"1E20\",\"0.3\",\"False\",\"31/12/1999\",\"23:00:00\",\"05/01/2017 13:04:05\",\"7\"\r"));
    TZkMemTable read;
    // Same definitions, because this file has no definition block.
    read.FieldDefs() = table.FieldDefs();
    read.Open();
    Load(read, file);
    // Every value, of every type, must compare equal after the round trip.
    for (int row = 0; row < 2; ++row) {
        for (int f = 0; f < table.FieldCount(); ++f)
            QCOMPARE(read.valueAt(row, f), table.valueAt(row, f));
    }
}

void TestMemTableFile::localFormatDatesReadBackWrongly()
{
    // Holds the current default locale so it can be restored.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TZkMemTable table;
    table.FieldDefs() = {Def("D", ZkFieldType::Date)};
    table.Open();
    Add(table, {QDate(2017, 1, 5)});
    const QByteArray file = Saved(table, mtfSaveData | mtfSaveInLocalFormat);
    // Restored before any QCOMPARE, because a failing QCOMPARE returns from the function and would
    // otherwise leave the US locale set for later tests.
    QLocale::setDefault(previous);
    QCOMPARE(file.split('\n').at(1), QByteArray("\"1/5/17\"\r")); // month first: the machine's pattern
    table.EmptyTable();
    Load(table, file);
    QCOMPARE(table.valueAt(0, 0).toDate(), QDate(2017, 5, 1)); // read as day/month/year
}

void TestMemTableFile::fieldSelectionAndSkipRest_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("expected");
    // By default the header names all three fields, while the invisible B and the calculated C are
    // written as empty places.
    QTest::newRow("data") << int(mtfSaveData) << QByteArray("\"A\",\"B\",\"C\",\r\n\"a\",,\r\n");
    // mtfSkipRest drops the columns that are not written, from the header and from the data,
    // instead of leaving empty places.
    QTest::newRow("data, skip rest") << int(mtfSaveData | mtfSkipRest) << QByteArray("\"A\",\r\n\"a\"\r\n");
    QTest::newRow("data, non-visible") << int(mtfSaveData | mtfSaveNonVisible) << QByteArray("\"A\",\"B\",\"C\",\r\n\"a\",\"b\",\r\n");
    // Calculated fields can be saved on their own; with mtfSkipRest only C remains.
    QTest::newRow("calculated only") << int(mtfSaveCalculated | mtfSkipRest) << QByteArray("\"C\",\r\n\"c\"\r\n");
}

void TestMemTableFile::fieldSelectionAndSkipRest()
{
    QFETCH(int, flags);
    QFETCH(QByteArray, expected);
    TZkMemTable table;
    for (const char *name : {"A", "B", "C"}) {
        // Fields are built with AddField so that visible and kind can be set on each one.
        ZkMemField field;
        field.name = QString::fromLatin1(name);
        field.size = 5;
        field.visible = field.name != u"B";
        field.kind = field.name == u"C" ? ZkFieldKind::Calculated : ZkFieldKind::Data;
        table.AddField(field);
    }
    // The calculated field C is filled with "c" whenever fields are calculated.
    table.OnCalcFields = [](TZKCustomMemTable &t) { t.setValue(2, QStringLiteral("c")); };
    table.Open();
    // Only A and B get values, since C is calculated.
    Add(table, {"a", "b"});
    QCOMPARE(Saved(table, TZkMemTableSaveFlags(flags)), expected);
}

void TestMemTableFile::refusedRecordsAreLeftOut()
{
    TZkMemTable table;
    table.FieldDefs() = {Def("A", ZkFieldType::String, 5)};
    table.Open();
    for (const char *v : {"a", "b", "c"})
        Add(table, {v});
    // moveTo counts from 0, so this is the second record, which RecNo reports as 2.
    table.moveTo(1);
    QStringList fieldsSeen;
    table.OnSaveRecord = [](TZKCustomMemTable &t, bool &accept) { accept = t.value(0).toString() != "c"; };
    // With a single field, OnSaveField runs once per written record, so it records which records
    // were actually saved.
    table.OnSaveField = [&](TZKCustomMemTable &t, int, const ZkMemField &) { fieldsSeen << t.value(0).toString(); };
    // The refused record was the last: the last line written keeps its comma.
    QCOMPARE(Saved(table, mtfSaveData), QByteArray("\"A\",\r\n\"a\",\r\n\"b\",\r\n"));
    // The refused "c" never reaches OnSaveField.
    QCOMPARE(fieldsSeen, (QStringList{"a", "b"}));
    QCOMPARE(table.RecNo(), 2); // back where it was
    int loaded = 0;
    table.OnLoadRecord = [](TZKCustomMemTable &t, bool &accept) { accept = t.value(0).toString() != "b"; };
    table.OnLoadField = [&](TZKCustomMemTable &, int, const ZkMemField &) { ++loaded; };
    Load(table, "\"A\",\r\n\"x\",\r\n\"b\"");
    // OnLoadField ran for both x and the refused b, so fields are read before OnLoadRecord
    // decides. Only x is added, which gives 3 + 1 = 4 records.
    QCOMPARE(loaded, 2);
    QCOMPARE(table.recordCount(), 4);
}

void TestMemTableFile::readingErrors()
{
    TZkMemTable table;
    // Cursor is not a type the text format knows.
    const QByteArray unknown = "\"@@TABLEDEF START@@\"\r\n\"X=Cursor,0,\"\"X\"\",\"\"\"\",10\"\r\n";
    QCOMPARE(ErrorOf([&] { Load(table, unknown); }),
             QStringLiteral("Unknown field type (Cursor) in CSV file. (X=Cursor,0,\"X\",\"\",10)"));
    // Type names must match exactly: "string" is refused although "String" is accepted. The
    // message repeats the line with its doubled quotes undone.
    QCOMPARE(ErrorOf([&] { Load(table, "\"@@TABLEDEF START@@\"\r\n\"X=string,0,\"\"X\"\",\"\"\"\",10\"\r\n"); }),
             QStringLiteral("Unknown field type (string) in CSV file. (X=string,0,\"X\",\"\",10)"));

    TZkMemTable numbers;
    numbers.FieldDefs() = {Def("N", ZkFieldType::Integer)};
    numbers.Open();
    // Persistent is set after Open, so the load below does not try to read a persistent file.
    numbers.Persistent = true;
    // The error comes from the second data line, which cannot be read as an integer.
    QCOMPARE(ErrorOf([&] { Load(numbers, "\"N\",\r\n\"1\",\r\n\"x2\",\r\n\"3\""); }), QStringLiteral("'x2' is not a valid integer value"));
    QCOMPARE(numbers.recordCount(), 1); // what was read before stays
    QCOMPARE(numbers.state(), data::DataSet::State::Browse);
    // After the error the table's load state is put back: Persistent is restored, indexes are
    // enabled again and IsLoading is false.
    QVERIFY(numbers.Persistent);
    QVERIFY(numbers.EnableIndexes());
    QVERIFY(!numbers.IsLoading());

    // Only the start of the message is fixed; the text after the quoted path is not checked.
    QVERIFY(ErrorOf([&] { numbers.LoadFromFile(QStringLiteral("/nonexistent/none.txt")); })
                .startsWith(QStringLiteral("Cannot open file \"/nonexistent/none.txt\". ")));
}

void TestMemTableFile::duplicatesFromAFileStayLoaded()
{
    TZkMemTable table;
    table.FieldDefs() = {Def("A", ZkFieldType::String, 5)};
    table.IndexDefs() = {{QStringLiteral("U"), QStringLiteral("A"), {}, ixUnique}};
    table.Open();
    // The second "a" breaks the unique index U.
    QCOMPARE(ErrorOf([&] { Load(table, "\"A\",\r\n\"a\",\r\n\"a\""); }), QStringLiteral("Duplicate index value. Operation aborted."));
    // Both records are in the table after the error.
    QCOMPARE(table.recordCount(), 2);
}

void TestMemTableFile::binaryFormRoundTripsAndLosesNulls()
{
    TZkMemTable table;
    table.FieldDefs() = {Def("S", ZkFieldType::String, 20, true), Def("I", ZkFieldType::Integer), Def("B", ZkFieldType::Boolean),
                         Def("F", ZkFieldType::Float), Def("C", ZkFieldType::Currency), Def("D", ZkFieldType::Date),
                         Def("DT", ZkFieldType::DateTime), Def("L", ZkFieldType::LargeInt), Def("W", ZkFieldType::Word)};
    table.IndexDefs() = {{QStringLiteral("ByI"), QStringLiteral("I"), {}, ixDescending}};
    // CreateTable makes the fields exist so the display label can be set before Open.
    table.CreateTable();
    table.Field(0).displayLabel = QStringLiteral("名");
    table.Open();
    Add(table, {"中文", 100000, true, 0.1, 12.3456, QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime(12, 30)),
                Q_INT64_C(123456789012), 65535});
    // Every field is null except DT, which is set to 1899-12-30 at midnight.
    Add(table, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QVariant(), QVariant()});
    // The binary form also carries the field and index definitions, so the unopened read table
    // takes them from the stream.
    const QByteArray file = Saved(table, mtfSaveData | mtfSaveDef | mtfSaveIndexDef, true);
    TZkMemTable read;
    Load(read, file, true);
    QCOMPARE(read.FieldCount(), 9);
    QCOMPARE(read.Field(0).displayLabel, QStringLiteral("名"));
    QVERIFY(read.Field(0).required);
    QCOMPARE(read.IndexDefs().size(), 1);
    QCOMPARE(read.IndexDefs().at(0).options, ZkIndexOptions(ixDescending));
    QCOMPARE(read.recordCount(), 2);
    // The first record survives field by field.
    for (int f = 0; f < table.FieldCount(); ++f)
        QCOMPARE(read.valueAt(0, f), table.valueAt(0, f));
    // Nulls of numbers, strings and booleans come back as values; a date of 0 as null.
    QCOMPARE(read.valueAt(1, 0), QVariant(QString()));
    QCOMPARE(read.valueAt(1, 1), QVariant(0));
    QCOMPARE(read.valueAt(1, 2), QVariant(false));
    QVERIFY(!read.valueAt(1, 5).isValid());
    QVERIFY(!read.valueAt(1, 6).isValid());
}

void TestMemTableFile::binaryFormBytes()
{
    TZkMemTable table;
    table.FieldDefs() = {Def("N", ZkFieldType::Integer), Def("S", ZkFieldType::String, 300), Def("F", ZkFieldType::Float)};
    table.Open();
    Add(table, {-2, "ab", 1.0});
    Add(table, {40000, QString(300, u'x'), -2.5});
    const QByteArray file = Saved(table, mtfSaveData, true);
    QByteArray expected = QByteArray("TPF0\x03\xc8\x00", 7) + QByteArray("\x01\x00\x01\x00\x01", 5);
    expected += QByteArray("\x02\xfe", 2) + QByteArray("\x06\x02" "ab", 4)
        + QByteArray("\x05\x00\x00\x00\x00\x00\x00\x00\x80\xff\x3f", 11);
    expected += QByteArray("\x04\x40\x9c\x00\x00", 5) + QByteArray("\x0c\x2c\x01\x00\x00", 5) + QByteArray(300, 'x')
        + QByteArray("\x05\x00\x00\x00\x00\x00\x00\x00\xa0\x00\xc0", 11);
    expected += QByteArray(1, '\0');
    QCOMPARE(file, expected);
    // The table is emptied, and one record with Chinese text is saved, whose stream must contain
    // that text as UTF-8 bytes.
    table.EmptyTable();
    Add(table, {1, "中", 0.0});
    QVERIFY(Saved(table, mtfSaveData, true).contains(QByteArray("\x14\x03\x00\x00\x00", 5) + QStringLiteral("中").toUtf8()));
}

void TestMemTableFile::binaryReadingErrors()
{
    TZkMemTable table;
    QCOMPARE(ErrorOf([&] { Load(table, "TPFX", true); }), QStringLiteral("Invalid stream format"));
    QByteArray unknown = QByteArray("TPF0\x02\x01\x01", 7) + QByteArray("\x06\x01X\x06\x06" "Cursor", 11);
    unknown += QByteArray("\x02\x00\x06\x01X\x06\x00\x02\x0a\x08\x08\x00", 12);
    QCOMPARE(ErrorOf([&] { Load(table, unknown, true); }), QStringLiteral("Unknown field type (Cursor)"));
}

void TestMemTableFile::compressionHandlersSeeTheWholeStream()
{
    TZkMemTable table;
    table.FieldDefs() = {Def("A", ZkFieldType::String, 5)};
    // The compress handler receives the whole text stream and writes what is actually saved.
    table.OnCompressSave = [](QIODevice &from, QIODevice &to) { to.write(qCompress(from.readAll())); };
    table.OnDecompressLoad = [](QIODevice &from, QIODevice &to) { to.write(qUncompress(from.readAll())); };
    table.Open();
    Add(table, {"a"});
    const QByteArray file = Saved(table, mtfSaveData | mtfSaveDef);
    // Uncompressing the saved bytes gives the plain text file, starting with its version line.
    QCOMPARE(qUncompress(file).left(20), QByteArray("\"@@FILE VERSION@@\",\""));
    TZkMemTable read;
    // The reader needs the same handler, and mtfSaveDef gives it the fields without any FieldDefs.
    read.OnDecompressLoad = table.OnDecompressLoad;
    Load(read, file);
    QCOMPARE(read.valueAt(0, 0).toString(), QStringLiteral("a"));
}

void TestMemTableFile::filesAndPersistence()
{
    // The temporary directory and its files are removed when the test returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.bin"));
    QList<int> kinds;
    {
        TZkMemTable table;
        table.FieldDefs() = {Def("A", ZkFieldType::String, 5)};
        table.Persistent = true;
        table.PersistentFile = path;
        table.OnSave = [&](TZKCustomMemTable &, TZkMemTableStorageType kind, QIODevice &) { kinds << kind; };
        table.Open();
        Add(table, {"kept"});
        table.Close();
    }
    // By the time the table is closed and destroyed, its PersistentFile exists.
    QVERIFY(QFile::exists(path));
    TZkMemTable again;
    again.FieldDefs() = {Def("A", ZkFieldType::String, 5)};
    again.Persistent = true;
    again.PersistentFile = path;
    again.OnLoad = [&](TZKCustomMemTable &, TZkMemTableStorageType kind, QIODevice &) { kinds << kind; };
    // Opening a persistent table loads its PersistentFile, which is what raises OnLoad.
    again.Open();
    QCOMPARE(again.recordCount(), 1);
    QCOMPARE(again.value(0).toString(), QStringLiteral("kept"));
    again.SaveToFile(dir.filePath(QStringLiteral("table.txt")), mtfSaveData);
    // Only the first table's OnSave and the second table's OnLoad append, so SaveToFile adds
    // nothing. Both persistent transfers report mtstBinaryFile.
    QCOMPARE(kinds, (QList<int>{mtstBinaryFile, mtstBinaryFile}));
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestMemTableFile)
#include "test_memtablefile.moc"
