/*
 * Exercises bill structures (TZKRctStr) against a fresh library database per test: derived item
 * names, splicing a bound condition into row SQL, storing and reloading the structure image,
 * preparing fields, defaults and numbering of new rows, saving rows, grid columns and layout, and
 * the code lookup behind typed text. init opens the fixture's database, registers it as the shared
 * module's business connection and seeds three tMaterial rows, and cleanup detaches it again. Most
 * tests first store MaterialBill under a code with store, then call PrepareFields on that code.
 * The TZKSharedModule singleton is shared by every test: its connection, BarredFields and
 * DatabaseKind carry over between tests unless reset.
 */
#include "FailureInjection.h"
#include "ProgramFixture.h"
#include "ScriptedPrompter.h"
#include "dataset/QueryDataSet.h"
#include "db/LibraryDatabase.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKRctStr.h"
#include "zk/data/ZKSharedModule.h"
#include "zk/data/ZKStream.h"

#include <QTest>

namespace {

// Builds a visible item from a field name and a caption; every other member keeps its default,
// which the callers then adjust.
TMstSection Item(const QString &fieldName, const QString &caption)
{
    TMstSection item;
    item.FieldName = fieldName;
    item.CFieldName = caption;
    item.Visible = true;
    return item;
}

// An item bill over tMaterial: the code's lookup fills the name (its own
// column), the model and the cost price (named columns).
TRctStrDefinition MaterialBill()
{
    TRctStrDefinition d;
    // theSqlFormFollowsTheDatabaseKind expects MstSQL to return this text while DatabaseKind is
    // untouched, and SQLMstSQL once DatabaseKind is 0.
    d.GenMstSQL = QStringLiteral("SELECT ItemCode, ItemName, Model, CostPrice, Location FROM tMaterial");
    d.SQLMstSQL = QStringLiteral("SELECT TOP 10 * FROM tMaterial");
    d.MstTableName = QStringLiteral("tMaterial");
    // The code item: CanNull false makes PrepareFields mark its field required, and displaySize 90
    // becomes the grid column width (see setupGridColumnsFollowsTheItems).
    TMstSection code = Item(QStringLiteral("ItemCode"), QStringLiteral("编号"));
    code.TableName = QStringLiteral("tBill");
    code.LookUp = QStringLiteral("tMaterial");
    code.CanNull = false;
    code.displaySize = 90;
    TMstSection name = Item(QStringLiteral("ItemName"), QStringLiteral("名称"));
    // A bare key: the lookup fills ItemName from the looked-up row's column of the same name.
    name.LookupKey = QStringLiteral("ItemCode");
    TMstSection model = Item(QStringLiteral("Model"), QStringLiteral("车型"));
    // The brackets name the source column. IsReadOnly makes this item's grid column read-only.
    model.LookupKey = QStringLiteral("ItemCode[Model]");
    model.IsReadOnly = true;
    TMstSection price = Item(QStringLiteral("CostPrice"), QStringLiteral("成本价"));
    // Written in small letters on purpose; typing a code still fills CostPrice, so keys are
    // matched regardless of case.
    price.LookupKey = QStringLiteral("itemcode[CostPrice]");
    TMstSection location = Item(QStringLiteral("Location"), QStringLiteral("货位"));
    // Hidden, so SetupGridColumns gives it no column, yet it stays in the stored item list and in
    // the saved layout.
    location.Visible = false;
    // The quotes are stripped when a row takes the default, and on a text field the words stay
    // text (see newRowsTakeTheItemsDefaults).
    location.DefaultValue = QStringLiteral("'系统时间'");
    d.MstSections = {code, name, model, price, location};
    // One find section, compared only as part of the stored structure round trip.
    TFindsection find;
    find.FieldName = QStringLiteral("ItemName");
    find.CFieldName = QStringLiteral("名称");
    find.TableName = QStringLiteral("tMaterial");
    find.OperateChar = QStringLiteral("包含于");
    find.FieldType = QStringLiteral("Varchar");
    d.FindSections = {find};
    // Left empty here; PrepareFields sets it to "itemindex" and adds that field to the table.
    d.ItemField = QString();
    d.ConditionRemark = QStringLiteral("按名称");
    return d;
}

// Collects one field's values as text in record order. TZKRctStr objects are passed too, so it
// works over any data::DataSet.
QStringList Column(const data::DataSet &set, const QString &field)
{
    QStringList values;
    const int f = set.fieldIndex(field);
    for (int row = 0; row < set.recordCount(); ++row)
        values << set.valueAt(row, f).toString();
    return values;
}

} // namespace

// Bill structures: stored form, row SQL, fields, new rows, numbering,
// saving rows, grid columns and the set-text lookup.
class TestRctStr : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFixture> m_program;
    // The business connection; cleanup releases it before the fixture whose database file it
    // opened.
    std::unique_ptr<db::Connection> m_db;

    // Values are bound through the placeholders; a null QVariant price stores NULL, as for A002.
    void addItem(const QString &code, const QString &name, const QString &model, const QVariant &price)
    {
        m_db->exec(QStringLiteral("INSERT INTO tMaterial (ItemCode, ItemName, Model, CostPrice) VALUES (?, ?, ?, ?)"),
            {code, name, model, price});
    }
    // Stores the definition under a code of its own.
    void store(const QString &code, const TRctStrDefinition &definition)
    {
        // SaveStructure only updates an existing tRctStr row and returns false when there is none,
        // so the row is inserted first.
        m_db->exec(QStringLiteral("INSERT INTO tRctStr (RctCode, RctName) VALUES (?, ?)"), {code, code});
        TZKRctStr structure;
        // Copies only the definition part into a fresh structure, leaving its data set state
        // untouched.
        static_cast<TRctStrDefinition &>(structure) = definition;
        // A failing QVERIFY returns only from this helper; the test is still marked failed, but
        // the caller's next lines run.
        QVERIFY(structure.SaveStructure(code));
    }
    // Returns the first column of the first row as an int.
    int count(const QString &sql, const QVariantList &binds = {}) const { return m_db->scalar(sql, binds).toInt(); }

private Q_SLOTS:
    // Each test gets its own fixture database, so rows and stored structures never leak between
    // tests.
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        m_db = db::openLibraryDatabase(m_program->databasePath());
        TZKSharedModule::instance().SetBusinessConnection(m_db.get());
        // Cleared because setupGridColumnsFollowsTheItems bars a field through this shared list.
        TZKSharedModule::instance().BarredFields.clear();
        // Seed data: A001 and A002 share model CA10, B001 is EQ140; the prices are text "12.35",
        // NULL and the integer 20.
        addItem(QStringLiteral("A001"), QStringLiteral("前轮轴承"), QStringLiteral("CA10"), QStringLiteral("12.35"));
        addItem(QStringLiteral("A002"), QStringLiteral("后轮轴承"), QStringLiteral("CA10"), QVariant());
        addItem(QStringLiteral("B001"), QStringLiteral("刹车片"), QStringLiteral("EQ140"), 20);
    }
    // The connection is detached from the singleton first so it never points at a closed
    // connection.
    void cleanup()
    {
        TZKSharedModule::instance().SetBusinessConnection(nullptr);
        m_db.reset();
        m_program.reset();
    }

    // ResultName is the alias after "as" in any case, otherwise the field name; SourceExpression
    // is the text before the alias, trailing blank included, or else the lookup's bracket content,
    // or else the field name; LookupTable is the lookup text without brackets.
    void derivedNames_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("lookUp");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("table");
        QTest::newRow("plain") << "ItemCode"
                               << "tMaterial"
                               << "ItemCode"
                               << "ItemCode"
                               << "tMaterial";
        // "m.ItemName as Name" splits into result "Name" and source "m.ItemName ", the blank
        // before "as" kept.
        QTest::newRow("alias keeps the blank before as") << "m.ItemName as Name"
                                                         << "tMaterial"
                                                         << "Name"
                                                         << "m.ItemName "
                                                         << "tMaterial";
        QTest::newRow("source in the lookup's brackets") << "CName"
                                                         << "tClient[CCode]"
                                                         << "CName"
                                                         << "CCode"
                                                         << "tClient";
        // With both an alias and brackets, the alias decides: "Qty*Price AS Amount" over
        // "tBill[Amount]" gives source "Qty*Price ", not "Amount".
        QTest::newRow("alias wins over brackets") << "Qty*Price AS Amount"
                                                  << "tBill[Amount]"
                                                  << "Amount"
                                                  << "Qty*Price "
                                                  << "tBill";
        // An empty lookup yields an empty table name.
        QTest::newRow("no lookup") << "Remark"
                                   << ""
                                   << "Remark"
                                   << "Remark"
                                   << "";
    }
    // QTEST compares each derived name with the data column of the same name.
    void derivedNames()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, lookUp);
        TMstSection item;
        item.FieldName = fieldName;
        item.LookUp = lookUp;
        QTEST(item.ResultName(), "result");
        QTEST(item.SourceExpression(), "source");
        QTEST(item.LookupTable(), "table");
    }

    // FindMstSection matches the wanted name against each item's ResultName regardless of case and
    // returns the item's position or -1. "m.ItemName" is only a source expression, so it is not
    // found.
    void findsAnItemByItsAliasInSmallLetters()
    {
        const TMstSections items{Item(QStringLiteral("ItemCode"), {}),
            Item(QStringLiteral("m.ItemName as ItemTitle"), {}), Item(QStringLiteral("Qty"), {})};
        QCOMPARE(FindMstSection(items, QStringLiteral("itemtitle")), 1);
        QCOMPARE(FindMstSection(items, QStringLiteral("QTY")), 2);
        QCOMPARE(FindMstSection(items, QStringLiteral("m.ItemName")), -1);
    }

    // InsertSqlCondition puts the condition right after an existing WHERE, then " and " and the
    // old condition, or appends " Where " plus the condition when the text has none.
    void conditionGoesFirstIntoTheWhere_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no where") << "Select * From tMaterial"
                                  << "Select * From tMaterial Where ItemName LIKE ?";
        // The double blank after "and" comes from the blank that followed WHERE in the input,
        // which is kept.
        QTest::newRow("where, joined by and") << "Select * From tMaterial WHERE Model = 'CA10'"
                                              << "Select * From tMaterial WHERE ItemName LIKE ? and  Model = 'CA10'";
        // WHERE is found in small letters and keeps its case; the ORDER BY after the old condition
        // stays where it was.
        QTest::newRow("where in small letters") << "select * from tMaterial where Model = 'CA10' order by ItemCode"
                                                << "select * from tMaterial where ItemName LIKE ? and  Model = "
                                                   "'CA10' order by ItemCode";
    }
    void conditionGoesFirstIntoTheWhere()
    {
        QFETCH(QString, sql);
        // Only the resulting text is checked; the bound value "钢%" never enters it.
        QTEST(InsertSqlCondition(sql, {QStringLiteral("ItemName LIKE ?"), {QStringLiteral("钢%")}}).sql, "expected");
    }

    // The condition's values are bound, the row limit is the engine's, and
    // a value with a quote is only a value.
    void openWithRunsTheConditionAndTheLimit()
    {
        // GenMstSQL already filters on CA10 and orders by code, so any condition narrows A001 and
        // A002.
        TZKRctStr structure;
        structure.GenMstSQL
            = QStringLiteral("SELECT ItemCode, ItemName FROM tMaterial WHERE Model = 'CA10' ORDER BY ItemCode");
        data::QueryDataSet query(*m_db);
        structure.OpenWith({QStringLiteral("ItemName LIKE ?"), {QStringLiteral("%轮%")}}, query);
        QCOMPARE(Column(query, QStringLiteral("ItemCode")), (QStringList{"A001", "A002"}));
        // The third argument caps the rows: with 1, only A001 of the two matches is read.
        structure.OpenWith({QStringLiteral("ItemName LIKE ?"), {QStringLiteral("%轮%")}}, query, 1);
        QCOMPARE(Column(query, QStringLiteral("ItemCode")), QStringList{"A001"});
        // The quote-laden text is bound as one value, so no name equals it and no rows come back.
        structure.OpenWith({QStringLiteral("ItemName = ?"), {QStringLiteral("x' OR '1'='1")}}, query);
        QCOMPARE(query.recordCount(), 0);
        // An empty condition runs the row SQL unchanged: both CA10 rows.
        structure.OpenWith({}, query);
        QCOMPARE(query.recordCount(), 2);
    }

    // The first comparison relies on DatabaseKind not yet being 0 in this process.
    void theSqlFormFollowsTheDatabaseKind()
    {
        TZKRctStr structure;
        static_cast<TRctStrDefinition &>(structure) = MaterialBill();
        QCOMPARE(structure.MstSQL(), structure.GenMstSQL);
        TZKSharedModule::instance().DatabaseKind = 0;
        const QString server = structure.MstSQL();
        // Resets the shared kind so later tests see MstSQL return GenMstSQL again.
        TZKSharedModule::instance().DatabaseKind = 1;
        QCOMPARE(server, structure.SQLMstSQL);
    }

    // Storing under "BMaterial" and loading "bmaterial" shows that the code lookup ignores case,
    // while RctCode keeps the text that was passed to LoadStructure.
    void aStoredStructureReadsBackEqual()
    {
        store(QStringLiteral("BMaterial"), MaterialBill());
        TZKRctStr loaded;
        loaded.LoadStructure(QStringLiteral("bmaterial"));
        QCOMPARE(static_cast<const TRctStrDefinition &>(loaded), MaterialBill());
        QCOMPARE(loaded.RctCode(), QStringLiteral("bmaterial"));
        // Saving never adds a row.
        QVERIFY(!loaded.SaveStructure(QStringLiteral("Nowhere")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tRctStr")), 1);
        // ClearStructure puts every definition member back to its default value.
        loaded.ClearStructure();
        QCOMPARE(static_cast<const TRctStrDefinition &>(loaded), TRctStrDefinition());
    }

    // Each row holds an image that TZKStream::Read must refuse; most are built from a valid image
    // of MaterialBill.
    void aForeignOrDamagedImageIsRefused_data()
    {
        QTest::addColumn<QByteArray>("image");
        const QByteArray sound = TZKStream::Write(MaterialBill());
        QTest::newRow("another program's data") << QByteArray("TPF0\x0bTZKRctStr\x06RctStr", 22);
        // Keeps the first half of a valid image.
        QTest::newRow("cut short") << sound.left(sound.size() / 2);
        QTest::newRow("trailing bytes") << sound + QByteArray("\x01\x02", 2);
        QByteArray newer = sound;
        // Changes one byte of a valid image, the case this row's label names a later version.
        newer[9] = char(9);
        QTest::newRow("a later version") << newer;
        // Starts from the image of an empty definition, replaces its last eight bytes with four
        // others, and the row's label calls the result a count beyond any list.
        QByteArray huge = TZKStream::Write(TRctStrDefinition());
        huge.chop(8);
        huge += QByteArray("\x7f\xff\xff\xff", 4);
        QTest::newRow("a count beyond any list") << huge;
        QTest::newRow("empty") << QByteArray();
    }
    // Every row must throw EZKStreamError both from Read and from LoadStructure.
    void aForeignOrDamagedImageIsRefused()
    {
        QFETCH(QByteArray, image);
        QVERIFY_THROWS_EXCEPTION(EZKStreamError, TZKStream::Read(image));
        // An empty column holds no structure: loading it changes nothing.
        if (image.isEmpty())
            return;
        // Loaded from the table, it leaves the structure as it was.
        m_db->exec(QStringLiteral("INSERT INTO tRctStr (RctCode, RctData) VALUES ('Bad', ?)"), {image});
        // GenMstSQL is set beforehand so the test can show that a refused load leaves the
        // structure exactly as it was.
        TZKRctStr structure;
        structure.GenMstSQL = QStringLiteral("SELECT 1");
        QVERIFY_THROWS_EXCEPTION(EZKStreamError, structure.LoadStructure(QStringLiteral("Bad")));
        QCOMPARE(structure.GenMstSQL, QStringLiteral("SELECT 1"));
    }

    // PrepareFields loads the stored structure, builds and opens an empty table: five item fields
    // plus ItemIndex make six, item captions become labels, and CanNull decides required.
    void prepareFieldsBuildsTheTableFromTheStructure()
    {
        store(QStringLiteral("EMaterial"), MaterialBill());
        // The scripted prompter collects every message shown while it lives; none is expected from
        // a good structure.
        ScriptedPrompter prompter;
        TZKRctStr structure;
        QVERIFY(structure.PrepareFields(QStringLiteral("EMaterial"), true));
        QVERIFY(prompter.messages().isEmpty());
        QVERIFY(structure.isActive());
        QCOMPARE(structure.recordCount(), 0);
        QCOMPARE(structure.FieldCount(), 6);
        QCOMPARE(structure.Field(0).displayLabel, QStringLiteral("编号"));
        QVERIFY(structure.Field(0).required);
        QVERIFY(!structure.Field(1).required);
        // Field 3 is CostPrice, which is given the currency type.
        QCOMPARE(structure.fields().at(3).type, data::FieldType::Currency);
        QCOMPARE(structure.ItemField, QStringLiteral("itemindex"));
        QVERIFY(structure.fieldIndex(QStringLiteral("ItemIndex")) >= 0);

        // A row SQL that does not run says so with its text.
        TRctStrDefinition broken = MaterialBill();
        broken.GenMstSQL = QStringLiteral("SELECT Nothing FROM tNowhere");
        store(QStringLiteral("Broken"), broken);
        TZKRctStr other;
        // A row SQL that fails makes PrepareFields return false, and the last message is that SQL
        // text.
        QVERIFY(!other.PrepareFields(QStringLiteral("Broken"), false));
        QCOMPARE(prompter.lastText(), broken.GenMstSQL);
        // An empty code is named before the rest.
        prompter.clear();
        // An empty code fails before anything is loaded, and the first message names it.
        QVERIFY(!other.PrepareFields(QString(), false));
        QCOMPARE(prompter.texts().value(0), QStringLiteral("RctStr 不能为空"));
    }

    // One preset text drives three items: a Yes/No field is True only for "1" or a quoted true in
    // any case; a date field takes today for the quoted "系统时间" and stays null for no preset; a
    // text field keeps the preset without its quotes.
    void newRowsTakeTheItemsDefaults_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QVariant>("day");
        QTest::addColumn<QString>("text");
        const QVariant today = QDate::currentDate();
        QTest::newRow("1") << "1" << true << today << "1";
        QTest::newRow("True in any case") << "'true'" << true << today << "true";
        QTest::newRow("0") << "0" << false << today << "0";
        QTest::newRow("other text is False") << "yes" << false << today << "yes";
        QTest::newRow("system time, text stays text") << "'系统时间'" << false << today << "系统时间";
        QTest::newRow("none") << "" << false << QVariant() << "";
    }
    // A Yes/No field starts False; a date field with "系统时间" takes
    // today, a text field keeps those words; the numbering field counts on.
    void newRowsTakeTheItemsDefaults()
    {
        QFETCH(QString, preset);
        QFETCH(bool, flag);
        QFETCH(QVariant, day);
        QFETCH(QString, text);
        TZKRctStr bill;
        bill.FieldDefs() = {{QStringLiteral("ItemIndex"), ZkFieldType::Integer, 0, false},
            {QStringLiteral("IsGift"), ZkFieldType::Boolean, 0, false},
            {QStringLiteral("BillDate"), ZkFieldType::Date, 0, false},
            {QStringLiteral("Remark"), ZkFieldType::String, 20, false}};
        bill.ItemField = QStringLiteral("ItemIndex");
        // The date item gets the preset only in the two date rows; in the others the Yes/No item
        // gets it instead, so each row tests one reading of the preset.
        const bool dated = preset == u"'系统时间'" || preset.isEmpty();
        TMstSection gift = Item(QStringLiteral("IsGift"), {});
        gift.DefaultValue = dated ? QString() : preset;
        TMstSection date = Item(QStringLiteral("BillDate"), {});
        date.DefaultValue = dated ? preset : QString();
        TMstSection remark = Item(QStringLiteral("Remark"), {});
        remark.DefaultValue = preset;
        bill.MstSections = {gift, date, remark};
        // The table is opened straight from FieldDefs without loading any stored structure.
        bill.Open();
        // Two rows are appended and posted in turn so ItemIndex is seen to count on, 1 then 2.
        for (int row = 1; row <= 2; ++row) {
            bill.append();
            if (dated)
                QCOMPARE(bill.value(QStringLiteral("BillDate")), day);
            QCOMPARE(bill.value(QStringLiteral("IsGift")).toBool(), flag);
            QCOMPARE(bill.value(QStringLiteral("Remark")).toString(), text);
            QCOMPARE(bill.value(QStringLiteral("ItemIndex")).toInt(), row);
            bill.post();
        }
    }

    // The index on ItemIndex keeps rows in number order, and ItemField in small letters still
    // names the field. Five rows A to E get 1 to 5; deleting record 1 (B) renumbers the rest to 1
    // to 4 and leaves the cursor on C at record 1.
    void deletingARowRenumbersTheRest()
    {
        TZKRctStr bill;
        bill.FieldDefs() = {{QStringLiteral("ItemIndex"), ZkFieldType::Integer, 0, false},
            {QStringLiteral("ItemCode"), ZkFieldType::String, 30, false}};
        bill.IndexDefs() << ZkIndexDef{QStringLiteral("Itemidx"), QStringLiteral("ItemIndex"), {}, {}};
        bill.SetIndexName(QStringLiteral("Itemidx"));
        bill.ItemField = QStringLiteral("itemindex");
        bill.Open();
        for (const char *code : {"A", "B", "C", "D", "E"}) {
            bill.append();
            bill.setValue(QStringLiteral("ItemCode"), QLatin1String(code));
            bill.post();
        }
        bill.moveTo(1);
        bill.deleteRecord();
        QCOMPARE(Column(bill, QStringLiteral("ItemIndex")), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(Column(bill, QStringLiteral("ItemCode")), (QStringList{"A", "C", "D", "E"}));
        QCOMPARE(bill.recNo(), 1);
        QCOMPARE(bill.value(QStringLiteral("ItemCode")).toString(), QStringLiteral("C"));
    }

    // SaveRows with single false deletes the tMaterial rows matching the condition, A001 and A002,
    // and inserts every bill row: two CA10 rows remain, three rows in all with B001.
    void saveRowsReplacesTheConditionsRows()
    {
        store(QStringLiteral("EMaterial"), MaterialBill());
        TZKRctStr bill;
        QVERIFY(bill.PrepareFields(QStringLiteral("EMaterial"), false));
        for (const auto &[code, price] : {std::pair{"C001", "1.1"}, std::pair{"C002", "2.0001"}}) {
            bill.append();
            bill.setValue(QStringLiteral("ItemCode"), QLatin1String(code));
            bill.setValue(QStringLiteral("Model"), QStringLiteral("CA10"));
            bill.setValue(QStringLiteral("CostPrice"), QLatin1String(price));
            bill.post();
        }
        bill.moveTo(0);
        QVERIFY2(bill.SaveRows({QStringLiteral("Model = ?"), {QStringLiteral("CA10")}}, false),
            qPrintable(bill.LastError()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tMaterial WHERE Model = 'CA10'")), 2);
        // The stored price keeps all four decimals of "2.0001".
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT CostPrice FROM tMaterial WHERE ItemCode = 'C002'")).toString(),
            QStringLiteral("2.0001"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tMaterial")), 3);
        // Saving walks the rows but puts the cursor back where it was.
        QCOMPARE(bill.recNo(), 0);
    }

    void aFailingRowRollsBackEverything()
    {
        store(QStringLiteral("EMaterial"), MaterialBill());
        TZKRctStr bill;
        QVERIFY(bill.PrepareFields(QStringLiteral("EMaterial"), false));
        for (const char *code : {"C001", "BAD"}) {
            bill.append();
            bill.setValue(QStringLiteral("ItemCode"), QLatin1String(code));
            bill.post();
        }
        // Makes the database refuse the insert of the BAD row, the second of the two rows being
        // saved.
        RefuseWrites(
            *m_db, QStringLiteral("tMaterial"), QStringLiteral("INSERT"), QStringLiteral("NEW.ItemCode = 'BAD'"));
        // The deletes and the first insert are undone with it: A001 and A002 are still there and
        // C001 is not, and LastError carries the database's message.
        QVERIFY(!bill.SaveRows({QStringLiteral("Model = ?"), {QStringLiteral("CA10")}}, false));
        QVERIFY(bill.LastError().contains(QStringLiteral("refused by the test")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tMaterial WHERE Model = 'CA10'")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tMaterial WHERE ItemCode = 'C001'")), 0);
    }

    // Single: the current row goes into the condition's row, or becomes it.
    void saveRowsSingleUpdatesOrAdds()
    {
        // With single true only the current row is written: it updates the row matching the
        // condition when there is one, otherwise it is inserted.
        store(QStringLiteral("EMaterial"), MaterialBill());
        TZKRctStr bill;
        QVERIFY(bill.PrepareFields(QStringLiteral("EMaterial"), false));
        bill.append();
        bill.setValue(QStringLiteral("ItemCode"), QStringLiteral("A001"));
        bill.setValue(QStringLiteral("ItemName"), QStringLiteral("前轮轴承(新)"));
        const db::Condition a001{QStringLiteral("tMaterial.ItemCode = ?"), {QStringLiteral("A001")}};
        // The appended row is not posted before saving; A001 exists, so its name is updated and no
        // row is added.
        QVERIFY2(bill.SaveRows(a001, true), qPrintable(bill.LastError()));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT ItemName FROM tMaterial WHERE ItemCode = 'A001'")).toString(),
            QStringLiteral("前轮轴承(新)"));
        // A code with a quote matches no row, so the second save inserts it: four rows in all.
        bill.edit();
        bill.setValue(QStringLiteral("ItemCode"), QStringLiteral("N'1"));
        QVERIFY2(bill.SaveRows({QStringLiteral("tMaterial.ItemCode = ?"), {QStringLiteral("N'1")}}, true),
            qPrintable(bill.LastError()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tMaterial")), 4);
    }

    // Adds an ItemIndex item at the front, an item for a field the table lacks, and one whose
    // RightField is in BarredFields; both of the last two get no column, and only the missing one
    // is reported.
    void setupGridColumnsFollowsTheItems()
    {
        store(QStringLiteral("EMaterial"), MaterialBill());
        ScriptedPrompter prompter;
        TZKRctStr bill;
        QVERIFY(bill.PrepareFields(QStringLiteral("EMaterial"), true));
        TMstSection number = Item(QStringLiteral("ItemIndex"), QStringLiteral("序号"));
        TMstSection missing = Item(QStringLiteral("Qty"), QStringLiteral("数量"));
        TMstSection barred = Item(QStringLiteral("m.Location as Location"), QStringLiteral("货位"));
        barred.RightField = QStringLiteral("SeeLocation");
        bill.MstSections.prepend(number);
        bill.MstSections << missing << barred;
        // The item at position 2 after the prepend is given an action type.
        bill.MstSections[2].ActionType = QStringLiteral("BMaterial");
        // Barred names are compared regardless of case with the item's RightField.
        TZKSharedModule::instance().BarredFields = {QStringLiteral("seelocation")};
        TZKDBGrid grid;
        grid.setDataSource(&bill);
        bill.SetupGridColumns(grid);

        QCOMPARE(prompter.texts(), QStringList{"Qty不存在!!"});
        QStringList shown;
        for (int i = 0; i < grid.Columns().Count(); ++i)
            shown << grid.Columns().Items(i)->FieldName;
        QCOMPARE(shown, (QStringList{"ItemIndex", "ItemCode", "ItemName", "Model", "CostPrice"}));
        const TZKColumn *index = grid.Columns().Items(0);
        // The numbering column is centred, bold at 12 points and read-only.
        QCOMPARE(index->Alignment, Qt::AlignCenter);
        QVERIFY(index->Font.bold());
        QCOMPARE(index->Font.pointSize(), 12);
        QVERIFY(index->ReadOnly);
        const TZKColumn *code = grid.Columns().Items(1);
        QCOMPARE(code->Title.Caption, QStringLiteral("编号"));
        QCOMPARE(code->Width, 90);
        QCOMPARE(code->ButtonStyle, TZKColumnButtonStyle::cbsAuto);
        const TZKColumn *name = grid.Columns().Items(2);
        QVERIFY(name->IMEControl);
        QCOMPARE(name->ButtonStyle, TZKColumnButtonStyle::cbsEllipsis);
        QVERIFY(grid.Columns().Items(3)->ReadOnly);
        // Setting up the grid leaves the required flag of the code field in place.
        QVERIFY(bill.Field(bill.fieldIndex(QStringLiteral("ItemCode"))).required);
    }

    // Without an extra item the columns are ItemCode, ItemName, Model and CostPrice, so after the
    // move they read Model, ItemCode, ItemName, CostPrice.
    void saveGridLayoutStoresOrderWidthsAndHiddenColumns()
    {
        store(QStringLiteral("EMaterial"), MaterialBill());
        ScriptedPrompter prompter;
        TZKRctStr bill;
        QVERIFY(bill.PrepareFields(QStringLiteral("EMaterial"), false));
        TZKDBGrid grid;
        grid.setDataSource(&bill);
        bill.SetupGridColumns(grid);
        grid.Columns().Move(2, 0); // Model first
        grid.Columns().Items(1)->Width = 120; // ItemCode
        grid.Columns().Items(3)->Visible = false; // CostPrice
        // Hiding a column asks for confirmation naming its caption; the scripted Yes lets the
        // layout be saved.
        prompter.answerNext(QMessageBox::Yes);
        // Writes the grid's order, widths and visibility back into the items and stores the
        // structure under the code.
        SaveGridLayoutToStructure(grid, bill, QStringLiteral("EMaterial"), true);
        QCOMPARE(prompter.texts(), QStringList{"是否真的要屏蔽字段!成本价"});

        TZKRctStr stored;
        stored.LoadStructure(QStringLiteral("EMaterial"));
        QStringList order;
        for (const TMstSection &item : std::as_const(stored.MstSections))
            order << item.ResultName();
        // The hidden Location item, which has no column, keeps its place at the end.
        QCOMPARE(order, (QStringList{"Model", "ItemCode", "ItemName", "CostPrice", "Location"}));
        QCOMPARE(stored.MstSections.at(1).displaySize, 120);
        QVERIFY(!stored.MstSections.at(3).Visible);
        QVERIFY(stored.MstSections.at(2).Visible);
    }

    // Typing a code fills the fields whose items name it as their lookup
    // key; an unknown code keeps the text, clears nothing and opens the
    // item picker.
    void typingACodeFillsTheDependentFields()
    {
        store(QStringLiteral("EMaterial"), MaterialBill());
        TZKRctStr bill;
        QVERIFY(bill.PrepareFields(QStringLiteral("EMaterial"), false));
        QStringList picked;
        // OnPickItem receives the structure, the field's index and the typed text; here it records
        // the field name in small letters with the text.
        bill.OnPickItem = [&](TZKRctStr &, int field, const QString &text) {
            picked << bill.fields().at(field).name.toLower() + u'=' + text;
        };
        const int code = bill.fieldIndex(QStringLiteral("ItemCode"));
        bill.append();
        // The blanks and small letters still find A001, so the lookup trims and ignores case, yet
        // the field keeps the text exactly as typed.
        bill.SetFieldText(code, QStringLiteral(" a001 "));
        QCOMPARE(bill.value(QStringLiteral("ItemName")).toString(), QStringLiteral("前轮轴承"));
        QCOMPARE(bill.value(QStringLiteral("Model")).toString(), QStringLiteral("CA10"));
        // FieldText shows the currency value as "12.35".
        QCOMPARE(bill.FieldText(bill.fieldIndex(QStringLiteral("CostPrice"))), QStringLiteral("12.35"));
        QCOMPARE(bill.value(code).toString(), QStringLiteral(" a001 "));
        QVERIFY(picked.isEmpty());

        bill.SetFieldText(code, QStringLiteral("Z'9"));
        QCOMPARE(picked, QStringList{"itemcode=Z'9"});
        QCOMPARE(bill.value(code).toString(), QStringLiteral("Z'9"));
        QCOMPARE(bill.value(QStringLiteral("ItemName")).toString(), QStringLiteral("前轮轴承"));
    }

    // With the code item aliased as PartCode, the lookup keys are renamed to match. Here no
    // OnPickItem is set, and an unknown value nulls the dependent fields while keeping the typed
    // text.
    void anUnknownValueClearsTheDependentFields()
    {
        TRctStrDefinition d = MaterialBill();
        d.MstSections[0].FieldName = QStringLiteral("ItemCode as PartCode");
        d.GenMstSQL
            = QStringLiteral("SELECT ItemCode AS PartCode, ItemName, Model, CostPrice, Location FROM tMaterial");
        store(QStringLiteral("EPart"), d);
        TZKRctStr bill;
        QVERIFY(bill.PrepareFields(QStringLiteral("EPart"), false));
        // Renames the keys in memory only; the stored structure still says ItemCode.
        // "ItemCode[Model]" becomes "PartCode[Model]", for instance.
        for (TMstSection &item : bill.MstSections)
            item.LookupKey.replace(QStringLiteral("itemcode"), QStringLiteral("PartCode"), Qt::CaseInsensitive);
        const int code = bill.fieldIndex(QStringLiteral("PartCode"));
        bill.append();
        bill.SetFieldText(code, QStringLiteral("B001"));
        QCOMPARE(bill.value(QStringLiteral("ItemName")).toString(), QStringLiteral("刹车片"));
        bill.SetFieldText(code, QStringLiteral("NONE"));
        QVERIFY(bill.value(QStringLiteral("ItemName")).isNull());
        QVERIFY(bill.value(QStringLiteral("Model")).isNull());
        QCOMPARE(bill.value(code).toString(), QStringLiteral("NONE"));
    }

    // The vertical grid and the data grid hand typed text to the lookup.
    void theGridsTypeThroughTheLookup()
    {
        store(QStringLiteral("EMaterial"), MaterialBill());
        TZKRctStr bill;
        QVERIFY(bill.PrepareFields(QStringLiteral("EMaterial"), false));
        // An empty row is appended and posted so the grid has a row 0 to edit.
        bill.append();
        bill.post();
        TZKDBGrid grid;
        grid.setDataSource(&bill);
        bill.SetupGridColumns(grid);
        // Column 0 is ItemCode, since no numbering item was added, so the typed code goes through
        // the same lookup as SetFieldText.
        grid.SetEditText(grid.model()->index(0, 0), QStringLiteral("B001"));
        QCOMPARE(bill.value(QStringLiteral("ItemName")).toString(), QStringLiteral("刹车片"));
    }
};

// Creates the application object and runs every private slot, calling init before and cleanup
// after each test function and each data row.
QTEST_MAIN(TestRctStr)
#include "test_rctstr.moc"
