/*
 * Checks the indexes of TZkMemTable. Field and index definitions go onto a closed table, Open
 * builds them beside the row-order index, and records are added through append, setValue and post.
 * Column reads the rows with valueAt, which follows whichever index SetIndexName or
 * SetIndexFieldNames last chose, so each check compares the visible order. Failures surface as
 * exceptions whose messages ErrorOf turns into text, so refusals are compared word for word.
 */
#include "zk/data/ZkMemTable.h"

#include <QTest>

namespace {

// The name fills both the first and the third member of the definition; options default to none.
ZkIndexDef Index(const QString &name, const QString &fields, ZkIndexOptions options = {})
{
    return ZkIndexDef{name, fields, name, options};
}

// A closed table with a code and a number, and the given indexes.
void Define(TZkMemTable &table, const QList<ZkIndexDef> &indexes = {})
{
    // Field 0 is the text Code, field 1 the integer Num; the given list replaces any earlier index
    // definitions.
    table.FieldDefs() = {{QStringLiteral("Code"), ZkFieldType::String, 10, false},
                         {QStringLiteral("Num"), ZkFieldType::Integer, 0, false}};
    table.IndexDefs() = indexes;
}

// Leaving num out stores an invalid QVariant in Num.
void Add(TZKCustomMemTable &table, const QVariant &code, const QVariant &num = {})
{
    table.append();
    table.setValue(0, code);
    table.setValue(1, num);
    table.post();
}

// Rows come in the current index order; an invalid value prints as <null> so null keys can be
// placed in the expected lists.
QStringList Column(const TZKCustomMemTable &table, int field = 0)
{
    QStringList values;
    for (int row = 0; row < table.recordCount(); ++row) {
        const QVariant v = table.valueAt(row, field);
        values << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
    }
    return values;
}

// Returns the what() text of a std::exception thrown by the action, or an empty string when
// nothing is thrown; other exception types pass through.
QString ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

class TestMemIndex : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anIndexOrdersTheRecords_data();
    void anIndexOrdersTheRecords();
    void switchingIndexKeepsTheCurrentRecord();
    void indexFieldNamesWithoutSuchAnIndexChangesNothing();
    void unknownIndexNameIsRefused();
    void aDuplicateOnAUniqueIndexIsRefused();
    void editedRecordsMoveInEveryIndex();
    void largeIndexesAreSearchedByBisection();
    void locateOnOtherFieldsTakesTheFirstInTheCurrentOrder();
    void updateIndexesDropsAndAddsIndexes();
    void aNonMaintainedIndexIsRebuiltWhenSelected();
    void anIndexOnABlobIsRefused();
    void filteredRecordsAreHiddenButCounted();
};

void TestMemIndex::anIndexOrdersTheRecords_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("newAt");
    // newAt is where the later "ab" lands: ascending gives <null>, aa, ab, abc, ABD, b, so index
    // 2; descending reverses that to b, ABD, abc, ab, aa, <null>, so index 3.
    QTest::newRow("case-insensitive") << int(ixCaseInsensitive) << QStringList{"<null>", "aa", "abc", "ABD", "b"} << 2;
    QTest::newRow("case-insensitive, descending")
        << int(ixCaseInsensitive | ixDescending) << QStringList{"b", "ABD", "abc", "aa", "<null>"} << 3;
}

void TestMemIndex::anIndexOrdersTheRecords()
{
    QFETCH(int, options);
    QFETCH(QStringList, expected);
    QFETCH(int, newAt);
    TZkMemTable table;
    // Two indexes on the same field: ByCode with the row's options and Exact with none, used at
    // the end for the plain order.
    Define(table, {Index(QStringLiteral("ByCode"), QStringLiteral("Code"), ZkIndexOptions(options)),
                   Index(QStringLiteral("Exact"), QStringLiteral("Code"))});
    table.Open();
    Add(table, QStringLiteral("b"));
    Add(table, QStringLiteral("abc"));
    Add(table, QVariant());
    Add(table, QStringLiteral("ABD"));
    Add(table, QStringLiteral("aa"));
    QCOMPARE(Column(table), (QStringList{"b", "abc", "<null>", "ABD", "aa"})); // the row order
    table.SetIndexName(QStringLiteral("bycode")); // names are looked up without regard to case
    QCOMPARE(table.IndexName(), QStringLiteral("ByCode"));
    QCOMPARE(table.IndexFieldNames(), QStringLiteral("Code"));
    QCOMPARE(Column(table), expected);
    // A new record goes to its place in the index.
    Add(table, QStringLiteral("ab"));
    // After the post the cursor stays on the new record.
    QCOMPARE(table.value(0).toString(), QStringLiteral("ab"));
    QCOMPARE(Column(table).indexOf(QStringLiteral("ab")), newAt);
    // Without the option the locale decides, case-sensitive; nulls come first.
    table.SetIndexName(QStringLiteral("Exact"));
    const QStringList exact = Column(table);
    QCOMPARE(exact.first(), QStringLiteral("<null>"));
    QVERIFY(exact.indexOf(QStringLiteral("aa")) < exact.indexOf(QStringLiteral("abc")));
    QVERIFY(exact.indexOf(QStringLiteral("abc")) < exact.indexOf(QStringLiteral("b")));
}

void TestMemIndex::switchingIndexKeepsTheCurrentRecord()
{
    TZkMemTable table;
    Define(table, {Index(QStringLiteral("ByNum"), QStringLiteral("Num"))});
    table.Open();
    Add(table, QStringLiteral("x"), 3);
    Add(table, QStringLiteral("y"), 1);
    Add(table, QStringLiteral("z"), 2);
    // The cursor starts on x; selecting by field list finds ByNum, whose field list is Num.
    table.moveTo(0);
    table.SetIndexFieldNames(QStringLiteral("Num"));
    QCOMPARE(Column(table), (QStringList{"y", "z", "x"}));
    QCOMPARE(table.value(0).toString(), QStringLiteral("x"));
    // RecNo counts from 1 in the current order: x with Num 3 comes third under ByNum and first
    // again in the row order, so the record, not the position, is kept.
    QCOMPARE(table.RecNo(), 3);
    table.SetIndexName(QString());
    QVERIFY(table.IndexFieldNames().isEmpty());
    QCOMPARE(table.RecNo(), 1);
    QCOMPARE(table.value(0).toString(), QStringLiteral("x"));
}

void TestMemIndex::indexFieldNamesWithoutSuchAnIndexChangesNothing()
{
    TZkMemTable table;
    Define(table, {Index(QStringLiteral("ByNum"), QStringLiteral("Num"))});
    table.Open();
    table.SetIndexName(QStringLiteral("ByNum"));
    // A field list that no index has leaves ByNum current rather than failing.
    table.SetIndexFieldNames(QStringLiteral("Code"));
    QCOMPARE(table.IndexName(), QStringLiteral("ByNum"));
    table.SetIndexFieldNames(QStringLiteral("num")); // the field list text is compared exactly
    QCOMPARE(table.IndexName(), QStringLiteral("ByNum"));
    // Slot 0 of Indexes holds the row-order index, so the single defined index sits at 1.
    QCOMPARE(&table.CurrentIndex(), &table.Indexes().at(1));
}

void TestMemIndex::unknownIndexNameIsRefused()
{
    TZkMemTable table;
    Define(table);
    table.SetIndexName(QStringLiteral("Nope")); // closed: only stored
    QCOMPARE(ErrorOf([&] { table.Open(); }), QStringLiteral("Index Nope does not exist"));
    // The failed Open leaves the table closed; once it is open with no index, the same name is
    // refused at once.
    QVERIFY(!table.Active());
    table.SetIndexName(QString());
    table.Open();
    QCOMPARE(ErrorOf([&] { table.SetIndexName(QStringLiteral("Nope")); }), QStringLiteral("Index Nope does not exist"));
}

void TestMemIndex::aDuplicateOnAUniqueIndexIsRefused()
{
    TZkMemTable table;
    Define(table, {Index(QStringLiteral("ByCode"), QStringLiteral("Code"), ixUnique | ixCaseInsensitive)});
    table.Open();
    Add(table, QStringLiteral("a"));
    Add(table, QStringLiteral("b"));
    // The index is unique and case-insensitive, so "A" clashes with "a".
    QCOMPARE(ErrorOf([&] { Add(table, QStringLiteral("A")); }), QStringLiteral("Duplicate index value. Operation aborted."));
    QCOMPARE(table.state(), data::DataSet::State::Insert); // still typed, nothing stored
    table.cancel();
    QCOMPARE(table.recordCount(), 2);
    // An edit that keeps its own key is no duplicate; one taking another's is.
    table.Locate(QStringLiteral("Code"), QStringLiteral("b"));
    table.edit();
    table.setValue(1, 5);
    table.post();
    table.edit();
    table.setValue(0, QStringLiteral("a"));
    QCOMPARE(ErrorOf([&] { table.post(); }), QStringLiteral("Duplicate index value. Operation aborted."));
    table.cancel();
    QCOMPARE(Column(table), (QStringList{"a", "b"}));
    // While the indexes are off nothing is checked; the rebuild then refuses.
    table.SetEnableIndexes(false);
    Add(table, QStringLiteral("a"));
    // Adding the second "a" succeeds while indexes are off; the rebuild refuses, yet the record
    // stays, so three are counted.
    QCOMPARE(ErrorOf([&] { table.UpdateIndexes(); }), QStringLiteral("Duplicate index value. Operation aborted."));
    QCOMPARE(table.recordCount(), 3);
}

void TestMemIndex::editedRecordsMoveInEveryIndex()
{
    TZkMemTable table;
    Define(table, {Index(QStringLiteral("ByCode"), QStringLiteral("Code")), Index(QStringLiteral("ByNum"), QStringLiteral("Num"))});
    table.Open();
    Add(table, QStringLiteral("a"), 3);
    Add(table, QStringLiteral("b"), 2);
    Add(table, QStringLiteral("c"), 1);
    table.SetIndexName(QStringLiteral("ByCode"));
    table.first();
    table.edit();
    // The new Code moves the record from first to last under ByCode, and Num 0 moves it from last
    // to first under ByNum.
    table.setValue(0, QStringLiteral("d"));
    table.setValue(1, 0);
    table.post();
    QCOMPARE(Column(table), (QStringList{"b", "c", "d"}));
    QCOMPARE(table.value(0).toString(), QStringLiteral("d")); // the cursor follows the record
    table.SetIndexName(QStringLiteral("ByNum"));
    QCOMPARE(Column(table), (QStringList{"d", "c", "b"}));
    table.SetIndexName(QString());
    QCOMPARE(Column(table), (QStringList{"d", "b", "c"})); // the row order keeps its place
}

void TestMemIndex::largeIndexesAreSearchedByBisection()
{
    TZkMemTable table;
    Define(table, {Index(QStringLiteral("ByNum"), QStringLiteral("Num"), ixUnique)});
    table.Open();
    table.SetIndexName(QStringLiteral("ByNum"));
    for (int i = 0; i < 200; ++i)
        Add(table, QStringLiteral("r%1").arg((i * 37) % 200), (i * 37) % 200);
    QCOMPARE(table.recordCount(), 200);
    for (int n : {0, 1, 57, 100, 199}) {
        QVERIFY(table.Locate(QStringLiteral("Num"), n));
        QCOMPARE(table.value(1).toInt(), n);
        QCOMPARE(table.RecNo(), n + 1);
    }
    QVERIFY(!table.Locate(QStringLiteral("Num"), 200));
    QCOMPARE(ErrorOf([&] { Add(table, QStringLiteral("again"), 57); }), QStringLiteral("Duplicate index value. Operation aborted."));
    table.cancel();
    table.Locate(QStringLiteral("Num"), 120);
    table.edit();
    table.setValue(1, 500);
    table.post();
    // Changing 120 to 500 moves the record to the end of ByNum: position 200 of 200.
    QCOMPARE(table.RecNo(), 200);
    table.deleteRecord();
    QCOMPARE(table.recordCount(), 199);
    QVERIFY(!table.Locate(QStringLiteral("Num"), 500));
}

void TestMemIndex::locateOnOtherFieldsTakesTheFirstInTheCurrentOrder()
{
    TZkMemTable table;
    Define(table, {Index(QStringLiteral("ByNum"), QStringLiteral("Num"), ixDescending)});
    table.Open();
    Add(table, QStringLiteral("same"), 1);
    Add(table, QStringLiteral("same"), 2);
    Add(table, QStringLiteral("same"), 3);
    QVERIFY(table.Locate(QStringLiteral("Code"), QStringLiteral("same")));
    // Code has no index, so Locate takes the first match in the current order: Num 1 in the row
    // order, Num 3 under the descending ByNum.
    QCOMPARE(table.value(1).toInt(), 1);
    table.SetIndexName(QStringLiteral("ByNum"));
    QVERIFY(table.Locate(QStringLiteral("Code"), QStringLiteral("same")));
    QCOMPARE(table.value(1).toInt(), 3);
}

void TestMemIndex::updateIndexesDropsAndAddsIndexes()
{
    TZkMemTable table;
    Define(table, {Index(QStringLiteral("ByCode"), QStringLiteral("Code"))});
    table.Open();
    Add(table, QStringLiteral("b"), 1);
    Add(table, QStringLiteral("a"), 2);
    table.SetIndexName(QStringLiteral("ByCode"));
    table.IndexDefs() = {Index(QStringLiteral("ByNum"), QStringLiteral("Num"), ixDescending)};
    // UpdateIndexes rebuilds from the new definitions: ByCode is dropped and ByNum added after the
    // row-order index.
    table.UpdateIndexes();
    QCOMPARE(table.Indexes().names(), (QStringList{"__MT__ROWORDER", "ByNum"}));
    QVERIFY(table.IndexName().isEmpty()); // the dropped index was current: the row order is
    QCOMPARE(Column(table), (QStringList{"b", "a"}));
    table.SetIndexName(QStringLiteral("ByNum"));
    QCOMPARE(Column(table), (QStringList{"a", "b"}));
}

void TestMemIndex::aNonMaintainedIndexIsRebuiltWhenSelected()
{
    TZkMemTable table;
    Define(table, {Index(QStringLiteral("ByNum"), QStringLiteral("Num"), ixNonMaintained)});
    table.Open();
    Add(table, QStringLiteral("x"), 3);
    Add(table, QStringLiteral("y"), 1);
    // A non-maintained index stays unordered while records are added; choosing it sorts it.
    QVERIFY(!table.Indexes().at(1).ordered);
    table.SetIndexName(QStringLiteral("ByNum"));
    QVERIFY(table.Indexes().at(1).ordered);
    QCOMPARE(Column(table), (QStringList{"y", "x"}));
}

void TestMemIndex::anIndexOnABlobIsRefused()
{
    TZkMemTable table;
    table.FieldDefs() = {{QStringLiteral("Pic"), ZkFieldType::Graphic, 0, false}};
    table.IndexDefs() = {Index(QStringLiteral("ByPic"), QStringLiteral("Pic"))};
    // A Graphic field cannot be indexed, so Open refuses and names the field.
    QCOMPARE(ErrorOf([&] { table.Open(); }), QStringLiteral("Can't index on field Pic"));
}

void TestMemIndex::filteredRecordsAreHiddenButCounted()
{
    TZkMemTable table;
    Define(table);
    table.Open();
    for (int i = 1; i <= 5; ++i)
        Add(table, QStringLiteral("r%1").arg(i), i);
    // Only odd Num values are accepted, leaving r1, r3 and r5 visible.
    table.OnFilterRecord = [](TZKCustomMemTable &t, bool &accept) { accept = t.value(1).toInt() % 2 == 1; };
    table.SetFiltered(true);
    QVERIFY(!table.IsSequenced());
    QCOMPARE(Column(table), (QStringList{"r1", "r3", "r5"}));
    QCOMPARE(table.RecordCount(), 3);
    table.last();
    QCOMPARE(table.RecNo(), 5); // positions count the hidden records
    // Locate skips the hidden r2, while Lookup still finds it and returns its Num.
    QVERIFY(!table.Locate(QStringLiteral("Code"), QStringLiteral("r2")));
    QCOMPARE(table.Lookup(QStringLiteral("Code"), QStringLiteral("r2"), QStringLiteral("Num")), QVariant(2));
    table.SetFiltered(false);
    QCOMPARE(table.recordCount(), 5);
}

QTEST_MAIN(TestMemIndex)
#include "test_memindex.moc"
