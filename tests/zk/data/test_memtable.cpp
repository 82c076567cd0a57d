/*
 * Checks the basic behaviour of TZkMemTable: opening from field definitions, the cursor calls
 * append, insert, edit, post, cancel and deleteRecord, and how values take each field's stored
 * form. It also covers record numbers and bookmarks, Locate and Lookup, emptying, and two views
 * over the table, DataSetModel and TZKDBGrid. Define sets the three fields on a closed table and
 * Add fills one record per call. RecNo and bookmarks count from 1 and RecNo is -1 on an empty
 * table, while recNo, moveTo and valueAt count rows from 0.
 */
#include "Screenshots.h"
#include "dataset/DataSetModel.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZkMemTable.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A closed table with a code, a name and an amount.
void Define(TZkMemTable &table)
{
    // Code is field 0 with size 10, Name field 1 with size 20, and Qty field 2, an integer.
    table.FieldDefs() = {{QStringLiteral("Code"), ZkFieldType::String, 10, true},
        {QStringLiteral("Name"), ZkFieldType::String, 20, false},
        {QStringLiteral("Qty"), ZkFieldType::Integer, 0, false}};
}

// Values left out are stored as invalid QVariants.
void Add(TZkMemTable &table, const QVariant &code, const QVariant &name = {}, const QVariant &qty = {})
{
    table.append();
    table.setValue(0, code);
    table.setValue(1, name);
    table.setValue(2, qty);
    table.post();
}

// Codes in the current order, with null shown as <null>.
QStringList Codes(const TZkMemTable &table)
{
    QStringList codes;
    for (int row = 0; row < table.recordCount(); ++row)
        codes << (table.valueAt(row, 0).isValid() ? table.valueAt(row, 0).toString() : QStringLiteral("<null>"));
    return codes;
}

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

class TestMemTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithFieldsAndTheRowOrderIndexOnly();
    void insertLandsBeforeTheCurrentRecordAndAppendAtTheEnd();
    void editPostCancelAndDelete();
    void writesOutsideEditOrIntoReadOnlyFieldsAreRefused_data();
    void writesOutsideEditOrIntoReadOnlyFieldsAreRefused();
    void valuesTakeTheirFieldsStoredForm();
    void recNoOutsideTheRecordsOrOnTheCurrentOneDoesNotMove_data();
    void recNoOutsideTheRecordsOrOnTheCurrentOneDoesNotMove();
    void bookmarksArePositions();
    void aFreedRecordIdIsReused();
    void locateWithAndWithoutOptions_data();
    void locateWithAndWithoutOptions();
    void locateOnSeveralFieldsAndItsRefusals();
    void lookupLeavesTheCursor();
    void emptyTableCancelsAPendingInsert();
    void aGridModelShowsTheTable();
    void theDataGridBrowsesAddsAndDropsRows();
    void unsupportedFieldTypeRefusesToOpen();
    void createTableTurnsWideStringAndBcd();
};

void TestMemTable::opensWithFieldsAndTheRowOrderIndexOnly()
{
    TZkMemTable table;
    Define(table);
    table.Open();
    QVERIFY(table.Active());
    QCOMPARE(table.fields().size(), 3);
    QCOMPARE(table.fields().at(2).type, data::FieldType::Integer);
    // Open builds the row-order index only; with no defined index chosen IndexName is empty.
    QCOMPARE(table.Indexes().names(), QStringList{QStringLiteral("__MT__ROWORDER")});
    QVERIFY(table.IndexName().isEmpty());
    QCOMPARE(table.recordCount(), 0);
    QCOMPARE(table.RecNo(), -1);
    QVERIFY(table.IsSequenced());
    QVERIFY(table.CanModify());
}

void TestMemTable::insertLandsBeforeTheCurrentRecordAndAppendAtTheEnd()
{
    TZkMemTable table;
    Define(table);
    table.Open();
    for (const char *code : {"a", "b", "c", "d"})
        Add(table, QString::fromLatin1(code));
    table.moveTo(2);
    table.insert();
    // insert on row 2 places the pending record at row 2, ahead of c.
    QCOMPARE(table.recNo(), 2);
    QCOMPARE(table.recordCount(), 5); // the pending record shows as a row
    table.setValue(0, QStringLiteral("new"));
    QCOMPARE(table.valueAt(2, 0).toString(), QStringLiteral("new"));
    table.post();
    QCOMPARE(Codes(table), (QStringList{"a", "b", "new", "c", "d"}));
    // After post the cursor stays on the new record, RecNo 3 counting from 1; append then puts the
    // next one at the end, RecNo 6.
    QCOMPARE(table.RecNo(), 3);
    Add(table, QStringLiteral("last"));
    QCOMPARE(Codes(table).last(), QStringLiteral("last"));
    QCOMPARE(table.RecNo(), 6);
}

void TestMemTable::editPostCancelAndDelete()
{
    TZkMemTable table;
    Define(table);
    table.Open();
    Add(table, QStringLiteral("a"), QStringLiteral("Alpha"), 1);
    Add(table, QStringLiteral("b"), QStringLiteral("Beta"), 2);
    Add(table, QStringLiteral("c"), QStringLiteral("Gamma"), 3);
    table.moveTo(1);
    table.edit();
    table.setValue(QStringLiteral("Name"), QStringLiteral("Bravo"));
    // During an edit OldValue keeps the stored Beta while the buffer holds Bravo; cancel throws
    // the buffer away.
    QCOMPARE(table.OldValue(1).toString(), QStringLiteral("Beta"));
    table.cancel();
    QCOMPARE(table.value(1).toString(), QStringLiteral("Beta"));
    table.edit();
    table.setValue(1, QStringLiteral("Bravo"));
    table.post();
    QCOMPARE(table.value(1).toString(), QStringLiteral("Bravo"));

    table.append();
    table.setValue(0, QStringLiteral("x"));
    // Cancelling an append leaves no record behind.
    table.cancel();
    QCOMPARE(Codes(table), (QStringList{"a", "b", "c"}));

    table.moveTo(1);
    table.deleteRecord();
    QCOMPARE(Codes(table), (QStringList{"a", "c"}));
    QCOMPARE(table.value(0).toString(), QStringLiteral("c")); // the next record becomes current
    table.deleteRecord();
    QCOMPARE(table.value(0).toString(), QStringLiteral("a")); // the last one went: the one before
}

void TestMemTable::writesOutsideEditOrIntoReadOnlyFieldsAreRefused_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("readOnlyTable");
    QTest::addColumn<bool>("readOnlyField");
    QTest::addColumn<QString>("error");
    QTest::newRow("browse") << false << false << false << "Dataset is not in edit mode.";
    // The message names the field by its display label 名称, set in the test, not by Name.
    QTest::newRow("read-only table") << true << true << false << "Field 名称 is read only";
    QTest::newRow("read-only field") << true << false << true << "Field 名称 is read only";
}

void TestMemTable::writesOutsideEditOrIntoReadOnlyFieldsAreRefused()
{
    QFETCH(bool, editing);
    QFETCH(bool, readOnlyTable);
    QFETCH(bool, readOnlyField);
    QFETCH(QString, error);
    TZkMemTable table;
    Define(table);
    table.Open();
    Add(table, QStringLiteral("a"), QStringLiteral("Alpha"));
    table.Field(1).displayLabel = QStringLiteral("名称");
    table.Field(1).readOnly = readOnlyField;
    table.SetReadOnly(readOnlyTable);
    if (editing)
        table.edit();
    // Outside edit the write is refused as out of edit mode; in edit a read-only table or a
    // read-only field refuses it with the same message.
    QCOMPARE(ErrorOf([&] { table.setValue(1, QStringLiteral("Beta")); }), error);
    table.cancel();
    QCOMPARE(table.value(1).toString(), QStringLiteral("Alpha"));
    // CanModify follows only the table's read-only flag, not a field's.
    QCOMPARE(table.CanModify(), !readOnlyTable);
}

void TestMemTable::valuesTakeTheirFieldsStoredForm()
{
    TZkMemTable table;
    table.FieldDefs() = {{"S", ZkFieldType::String, 3, false}, {"I", ZkFieldType::Integer, 0, false},
        {"C", ZkFieldType::Currency, 0, false}, {"B", ZkFieldType::Boolean, 0, false},
        {"D", ZkFieldType::Date, 0, false}, {"T", ZkFieldType::Time, 0, false}, {"M", ZkFieldType::Memo, 0, false},
        {"G", ZkFieldType::Graphic, 0, false}, {"L", ZkFieldType::LargeInt, 0, false}};
    table.Open();
    // Each value is given in another form than the field stores, and post turns it into that form.
    table.append();
    table.setValue(0, QStringLiteral("abcdef"));
    table.setValue(1, QStringLiteral("42"));
    table.setValue(2, QStringLiteral("12.3456"));
    table.setValue(3, 5);
    table.setValue(4, QStringLiteral("2017-01-05"));
    table.setValue(5, QTime(8, 30));
    table.setValue(6, QString());
    table.setValue(7, QByteArray());
    table.setValue(8, Q_INT64_C(9000000000));
    table.post();
    QCOMPARE(table.value(0).toString(), QStringLiteral("abc")); // cut to the size
    QCOMPARE(table.value(1), QVariant(42));
    // The currency field stores "12.3456" as 123456, the amount times 10 000 as read by moneyAt.
    QCOMPARE(table.moneyAt(0, 2), Q_INT64_C(123456));
    // The number 5 turns into true in the Boolean field.
    QCOMPARE(table.value(3), QVariant(true));
    QCOMPARE(table.value(4).toDate(), QDate(2017, 1, 5));
    QCOMPARE(table.value(5).toTime(), QTime(8, 30));
    QVERIFY(!table.value(6).isValid()); // an empty memo or blob is null
    QVERIFY(!table.value(7).isValid());
    QCOMPARE(table.value(8).toLongLong(), Q_INT64_C(9000000000));
    table.edit();
    // Text that is not an integer is refused with a message quoting it.
    QCOMPARE(
        ErrorOf([&] { table.setValue(1, QStringLiteral("x1")); }), QStringLiteral("'x1' is not a valid integer value"));
    table.setValue(0, QString());
    QVERIFY(table.value(0).isValid()); // an empty text is a value, not null
    // The size counts characters: one outside the Basic Multilingual Plane
    // is one, and is never cut in half.
    const QString ext = QString::fromUcs4(U"\U00020000");
    table.setValue(0, QStringLiteral("甲") + ext + ext + ext);
    // "甲" plus three such characters is four, cut to three: "甲" and two, though those two take
    // four UTF-16 units.
    QCOMPARE(table.value(0).toString(), QStringLiteral("甲") + ext + ext);
    table.setValue(0, QStringLiteral("甲乙") + ext);
    // "甲乙" and one such character is exactly three characters, so nothing is cut.
    QCOMPARE(table.value(0).toString(), QStringLiteral("甲乙") + ext);
    table.cancel();
}

void TestMemTable::recNoOutsideTheRecordsOrOnTheCurrentOneDoesNotMove_data()
{
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("expected");
    // Records a, b and c give RecNo 1 to 3: 0 and 4 lie outside and 2 is already current, so none
    // of these moves; only 3 does.
    QTest::newRow("0") << 0 << 2;
    QTest::newRow("above the count") << 4 << 2;
    QTest::newRow("the current one") << 2 << 2;
    QTest::newRow("another one") << 3 << 3;
}

void TestMemTable::recNoOutsideTheRecordsOrOnTheCurrentOneDoesNotMove()
{
    QFETCH(int, recNo);
    QFETCH(int, expected);
    TZkMemTable table;
    Define(table);
    table.Open();
    for (const char *code : {"a", "b", "c"})
        Add(table, QString::fromLatin1(code));
    table.SetRecNo(2);
    int scrolls = 0;
    // AfterScroll counts moves, so a refused or needless SetRecNo must not fire it.
    table.AfterScroll = [&](TZKCustomMemTable &) { ++scrolls; };
    table.SetRecNo(recNo);
    QCOMPARE(table.RecNo(), expected);
    QCOMPARE(scrolls, expected == 2 ? 0 : 1);
}

void TestMemTable::bookmarksArePositions()
{
    TZkMemTable table;
    Define(table);
    table.Open();
    for (const char *code : {"a", "b", "c"})
        Add(table, QString::fromLatin1(code));
    table.moveTo(1);
    const qint64 mark = table.bookmark();
    // A bookmark is the position counted from 1: row 1 gives 2.
    QCOMPARE(mark, 2);
    table.first();
    QVERIFY(table.gotoBookmark(mark));
    QCOMPARE(table.value(0).toString(), QStringLiteral("b"));
    // A bookmark with no record throws, with the number in the message.
    QCOMPARE(ErrorOf([&] { table.gotoBookmark(9); }), QStringLiteral("Bookmark 9 not found."));
    QCOMPARE(ErrorOf([&] { table.gotoBookmark(-1); }), QStringLiteral("Bookmark -200 not found."));
}

void TestMemTable::aFreedRecordIdIsReused()
{
    TZkMemTable table;
    Define(table);
    table.Open();
    for (const char *code : {"a", "b", "c"})
        Add(table, QString::fromLatin1(code));
    table.moveTo(0);
    table.deleteRecord();
    Add(table, QStringLiteral("d"));
    // Three slots still: "d" took the id "a" left; the row order follows the
    // order of adding, not the ids.
    QCOMPARE(ErrorOf([&] { table.gotoBookmark(4); }), QStringLiteral("Bookmark 4 not found."));
    QCOMPARE(Codes(table), (QStringList{"b", "c", "d"}));
}

void TestMemTable::locateWithAndWithoutOptions_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("found");
    // Two records are named Beta, b and d, so a match finds b, the first in row order.
    QTest::newRow("equal") << "Beta" << 0 << "b";
    // Without PartialKey the whole text must match, and without CaseInsensitive the case must too.
    QTest::newRow("prefix without partial") << "Bet" << 0 << "";
    QTest::newRow("prefix with partial") << "Bet" << int(data::DataSet::PartialKey) << "b";
    QTest::newRow("other case") << "beta" << 0 << "";
    QTest::newRow("other case, insensitive") << "beta" << int(data::DataSet::CaseInsensitive) << "b";
    QTest::newRow("both options") << "GAM" << int(data::DataSet::CaseInsensitive | data::DataSet::PartialKey) << "c";
}

void TestMemTable::locateWithAndWithoutOptions()
{
    QFETCH(QString, key);
    QFETCH(int, options);
    QFETCH(QString, found);
    TZkMemTable table;
    Define(table);
    table.Open();
    Add(table, QStringLiteral("a"), QStringLiteral("Alpha"));
    Add(table, QStringLiteral("b"), QStringLiteral("Beta"));
    Add(table, QStringLiteral("c"), QStringLiteral("Gamma"));
    Add(table, QStringLiteral("d"), QStringLiteral("Beta"));
    table.first();
    const bool located = table.Locate(QStringLiteral("Name"), key, data::DataSet::LocateOptions(options));
    QCOMPARE(located, !found.isEmpty());
    // A failed Locate leaves the cursor on a, where first() put it.
    QCOMPARE(table.value(0).toString(), found.isEmpty() ? QStringLiteral("a") : found);
}

void TestMemTable::locateOnSeveralFieldsAndItsRefusals()
{
    TZkMemTable table;
    Define(table);
    table.Open();
    Add(table, QStringLiteral("a"), QStringLiteral("Beta"), 1);
    Add(table, QStringLiteral("b"), QStringLiteral("Beta"), 2);
    // Fields are joined with ';' and their values given as a list in the same order.
    QVERIFY(table.Locate(QStringLiteral("Name;Qty"), QVariantList{QStringLiteral("Beta"), 2}));
    QCOMPARE(table.value(0).toString(), QStringLiteral("b"));
    // The text "1" matches the integer Qty 1.
    QVERIFY(table.Locate(QStringLiteral("Qty"), QStringLiteral("1")));
    QCOMPARE(table.value(0).toString(), QStringLiteral("a"));
    // Refused in turn: two fields with one value, no field, a nested list as a value, and an
    // unknown field name.
    QCOMPARE(ErrorOf([&] { table.Locate(QStringLiteral("Name;Qty"), QStringLiteral("Beta")); }),
        QStringLiteral("More fields than values"));
    QCOMPARE(ErrorOf([&] { table.Locate(QString(), QStringLiteral("Beta")); }),
        QStringLiteral("There must be at least one field"));
    QCOMPARE(ErrorOf([&] {
        table.Locate(QStringLiteral("Name"), QVariantList{QVariantList{1, 2}});
    }),
        QStringLiteral("Values variant array has invalid dimension count"));
    QCOMPARE(ErrorOf([&] { table.Locate(QStringLiteral("Nope"), 1); }), QStringLiteral("Field 'Nope' not found"));
}

void TestMemTable::lookupLeavesTheCursor()
{
    TZkMemTable table;
    Define(table);
    table.Open();
    Add(table, QStringLiteral("a"), QStringLiteral("Alpha"), 1);
    Add(table, QStringLiteral("b"), QStringLiteral("Beta"), 2);
    table.first();
    QCOMPARE(table.Lookup(QStringLiteral("Code"), QStringLiteral("b"), QStringLiteral("Name")).toString(),
        QStringLiteral("Beta"));
    // Several result fields come back as one QVariantList in field order.
    QCOMPARE(table.Lookup(QStringLiteral("Code"), QStringLiteral("b"), QStringLiteral("Name;Qty")),
        QVariant(QVariantList{QStringLiteral("Beta"), 2}));
    QVERIFY(!table.Lookup(QStringLiteral("Code"), QStringLiteral("z"), QStringLiteral("Name")).isValid());
    // Lookup leaves the cursor where first() put it.
    QCOMPARE(table.RecNo(), 1);
}

void TestMemTable::emptyTableCancelsAPendingInsert()
{
    TZkMemTable table;
    Define(table);
    table.Open();
    Add(table, QStringLiteral("a"));
    Add(table, QStringLiteral("b"));
    table.append();
    table.setValue(0, QStringLiteral("c"));
    // EmptyTable drops the pending append with the records: the table stays open in Browse with
    // none.
    table.EmptyTable();
    QVERIFY(table.Active());
    QCOMPARE(table.state(), data::DataSet::State::Browse);
    QCOMPARE(table.recordCount(), 0);
    Add(table, QStringLiteral("x"));
    QCOMPARE(Codes(table), QStringList{"x"});
    QCOMPARE(table.bookmark(), 1); // the ids start again at the first slot
    QCOMPARE(ErrorOf([&] { table.gotoBookmark(2); }), QStringLiteral("Bookmark 2 not found."));
}

void TestMemTable::aGridModelShowsTheTable()
{
    TZkMemTable table;
    Define(table);
    table.Open();
    // The model is built before the records, so its row count follows later adds.
    data::DataSetModel model(&table);
    Add(table, QStringLiteral("a"), QStringLiteral("Alpha"), 1);
    Add(table, QStringLiteral("b"), QStringLiteral("Beta"), 2);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("Beta"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Qty"));
    QVERIFY(model.setData(model.index(0, 1), QStringLiteral("Apple")));
    // setData writes through to the table, and post stores the value.
    table.post();
    QCOMPARE(table.valueAt(0, 1).toString(), QStringLiteral("Apple"));
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    table.first();
    table.deleteRecord();
    // A single delete reports one rowsRemoved; ClearRecords instead resets the model.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    Add(table, QStringLiteral("c"));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    table.ClearRecords();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 0);
}

void TestMemTable::theDataGridBrowsesAddsAndDropsRows()
{
    TZkMemTable table;
    Define(table);
    table.Open();
    Add(table, QStringLiteral("a"), QStringLiteral("Alpha"), 1);
    Add(table, QStringLiteral("b"), QStringLiteral("Beta"), 2);
    TZKDBGrid grid;
    grid.setDataSource(&table);
    grid.RebuildColumnsFromFields();
    // dgAllowAdd lets a Down key press past the last row start a new record.
    grid.setOptions(grid.Options() | TZKDBGridOption::dgAllowAdd);
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    table.first();
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(table.RecNo(), 2);
    // The grid's current row follows the table: recNo 1 is RecNo 2.
    QCOMPARE(grid.currentIndex().row(), 1);
    QTest::keyClick(&grid, Qt::Key_Down); // past the last record: a new one
    QCOMPARE(table.state(), data::DataSet::State::Insert);
    QCOMPARE(grid.currentIndex().row(), 2);
    SaveScreenshot(grid, QStringLiteral("memtable-grid"));
    QTest::keyClick(&grid, Qt::Key_Up); // the untouched new record is dropped
    QCOMPARE(table.state(), data::DataSet::State::Browse);
    QCOMPARE(Codes(table), (QStringList{"a", "b"}));
    // With the new record dropped, the grid row and recNo agree again.
    QCOMPARE(grid.currentIndex().row(), table.recNo());
}

void TestMemTable::unsupportedFieldTypeRefusesToOpen()
{
    TZkMemTable table;
    table.FieldDefs() = {{QStringLiteral("Ref"), ZkFieldType::Reference, 0, false}};
    // Open refuses a Reference field and stays closed; the message is compared word for word.
    QCOMPARE(ErrorOf([&] { table.Open(); }), QStringLiteral("Fielddef Ref (Ref) Datatype 28 not supported.)"));
    QVERIFY(!table.Active());
}

void TestMemTable::createTableTurnsWideStringAndBcd()
{
    TZkMemTable table;
    table.FieldDefs() = {
        {QStringLiteral("W"), ZkFieldType::WideString, 10, false}, {QStringLiteral("N"), ZkFieldType::BCD, 0, false}};
    // CreateTable builds the fields without opening, turning WideString into String and BCD into
    // Currency.
    table.CreateTable();
    QVERIFY(!table.Active());
    QCOMPARE(table.FieldDefs().at(0).type, ZkFieldType::String);
    QCOMPARE(table.FieldDefs().at(1).type, ZkFieldType::Currency);
    // The fields made by CreateTable can be changed before Open.
    table.Field(0).displayLabel = QStringLiteral("宽");
    table.Open();
    QCOMPARE(table.Field(0).displayName(), QStringLiteral("宽")); // the fields CreateTable made are kept
    // Once the table is open CreateTable is refused.
    QCOMPARE(ErrorOf([&] { table.CreateTable(); }), QStringLiteral("Cannot perform this operation on an open dataset"));
}

QTEST_MAIN(TestMemTable)
#include "test_memtable.moc"
