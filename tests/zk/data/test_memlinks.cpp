/*
 * Checks how TZkMemTable tables link to one another and to their field data: master/detail links,
 * tables attached to another table's records, blob streams with optional compression handlers, and
 * calculated and lookup fields. ReadersAndLoans gives a master of three reader cards and a detail
 * of three loans indexed on the card. A test links them with SetMasterSource and then
 * SetMasterFields, after which the detail shows only the loans whose card matches the current
 * reader. Refusals come back as exception messages read through ErrorOf.
 */
#include "LookupLoans.h"
#include "text/CodePage.h"
#include "zk/data/ZkBlobStream.h"
#include "zk/data/ZkMemTable.h"

#include <QTest>

namespace {

// Sets fields from 0 onward from the list in one append and post; fields beyond the list are left
// as the append made them.
void Add(TZKCustomMemTable &table, const QVariantList &values)
{
    table.append();
    for (int f = 0; f < values.size(); ++f)
        table.setValue(f, values.at(f));
    table.post();
}

// Reads one column in the current order; an invalid value prints as an empty string.
QStringList Column(const TZKCustomMemTable &table, int field)
{
    QStringList values;
    for (int row = 0; row < table.recordCount(); ++row)
        values << table.valueAt(row, field).toString();
    return values;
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

// Readers, and their loans indexed on the reader's card.
struct ReadersAndLoans {
    TZkMemTable readers;
    TZkMemTable loans;
    // Readers hold R1, R2 and R3; loans are added as R2/B1, R1/B2, R2/B3, and ByReader is chosen
    // before Open, which builds it.
    ReadersAndLoans()
    {
        readers.FieldDefs() = {{QStringLiteral("Card"), ZkFieldType::String, 10, false}};
        readers.Open();
        Add(readers, {"R1"});
        Add(readers, {"R2"});
        Add(readers, {"R3"});
        loans.FieldDefs() = {{QStringLiteral("ReaderCard"), ZkFieldType::String, 10, false},
            {QStringLiteral("Barcode"), ZkFieldType::String, 10, false}};
        // The master fields are counted against this index's fields, as masterLinkRefusals shows.
        loans.IndexDefs() = {{QStringLiteral("ByReader"), QStringLiteral("ReaderCard"), {}, {}}};
        loans.SetIndexName(QStringLiteral("ByReader"));
        loans.Open();
        Add(loans, {"R2", "B1"});
        Add(loans, {"R1", "B2"});
        Add(loans, {"R2", "B3"});
    }
};

} // namespace

class TestMemLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void detailFollowsItsMaster();
    void aDisabledMasterPutsTheDetailOnItsFirstRecord();
    void aNewDetailRecordTakesTheMasterKey();
    void masterLinkRefusals();
    void attachedTablesShareTheirRecords();
    void attachmentRefusals();
    void blobStreamsWriteAndRead();
    void blobStreamsPassTheCompressionHandlers();
    void blobWritesNeedEditState();
    void calculatedFieldsAreComputedOnPost();
    void lookupFieldsShowTheLookedUpValue();
};

void TestMemLinks::detailFollowsItsMaster()
{
    ReadersAndLoans d;
    d.loans.SetMasterSource(&d.readers);
    d.loans.SetMasterFields(QStringLiteral("Card"));
    d.readers.first();
    QCOMPARE(Column(d.loans, 1), QStringList{"B2"});
    d.readers.next();
    QStringList r2 = Column(d.loans, 1);
    // The two R2 loans are sorted before comparing, since the order among equal keys is not what
    // is checked.
    r2.sort();
    QCOMPARE(r2, (QStringList{"B1", "B3"}));
    // Moving the master puts the detail cursor on its first row.
    QCOMPARE(d.loans.recNo(), 0);
    d.readers.next();
    QCOMPARE(d.loans.recordCount(), 0);
    // An empty master field list shows every loan again.
    d.loans.SetMasterFields(QString());
    QCOMPARE(d.loans.recordCount(), 3);
}

void TestMemLinks::aDisabledMasterPutsTheDetailOnItsFirstRecord()
{
    ReadersAndLoans d;
    d.loans.SetMasterSource(&d.readers);
    d.loans.SetMasterFields(QStringLiteral("Card"));
    d.readers.moveTo(1);
    const QStringList r2 = Column(d.loans, 1);
    QCOMPARE(r2.size(), 2);
    d.loans.last();
    QCOMPARE(d.loans.recNo(), 1);
    // Disabling the master's controls moves the detail to its first record though the master did
    // not move; enabling them shows the same R2 loans.
    d.readers.disableControls();
    QCOMPARE(d.loans.recNo(), 0);
    QCOMPARE(d.loans.value(1).toString(), r2.first());
    d.readers.enableControls();
    QCOMPARE(Column(d.loans, 1), r2);
}

void TestMemLinks::aNewDetailRecordTakesTheMasterKey()
{
    ReadersAndLoans d;
    d.loans.SetMasterSource(&d.readers);
    d.loans.SetMasterFields(QStringLiteral("Card"));
    d.readers.Locate(QStringLiteral("Card"), QStringLiteral("R3"));
    QString keyAtNewRecord;
    // OnNewRecord already sees the current reader's R3 in ReaderCard, before any value is set.
    d.loans.OnNewRecord = [&](TZKCustomMemTable &t) { keyAtNewRecord = t.value(0).toString(); };
    d.loans.append();
    d.loans.setValue(1, QStringLiteral("B9"));
    d.loans.post();
    QCOMPARE(keyAtNewRecord, QStringLiteral("R3"));
    // R3 had no loans, so the detail shows only the new one.
    QCOMPARE(Column(d.loans, 1), QStringList{"B9"});
}

void TestMemLinks::masterLinkRefusals()
{
    ReadersAndLoans d;
    // A table cannot be its own master, nor the master of its own master; "Card;Card" names two
    // fields against the single ReaderCard index field.
    QCOMPARE(ErrorOf([&] { d.loans.SetMasterSource(&d.loans); }),
        QStringLiteral("Selfreferencing master/detail relations not allowed."));
    d.loans.SetMasterSource(&d.readers);
    QCOMPARE(ErrorOf([&] { d.readers.SetMasterSource(&d.loans); }),
        QStringLiteral("Selfreferencing master/detail relations not allowed."));
    QCOMPARE(ErrorOf([&] { d.loans.SetMasterFields(QStringLiteral("Card;Card")); }),
        QStringLiteral("Number of masterfields doesn't correspond to number of indexfields."));
}

void TestMemLinks::attachedTablesShareTheirRecords()
{
    TZkMemTable owner;
    owner.FieldDefs() = {{QStringLiteral("Code"), ZkFieldType::String, 10, false}};
    owner.Open();
    Add(owner, {"b"});
    TZkMemTable first;
    TZkMemTable second;
    // Both attach before opening and then take the owner's field definitions and records.
    first.SetAttachedTo(&owner);
    second.SetAttachedTo(&owner);
    first.IndexDefs() = {{QStringLiteral("ByCode"), QStringLiteral("Code"), {}, {}}};
    first.SetIndexName(QStringLiteral("ByCode"));
    first.Open();
    second.Open();
    QCOMPARE(first.FieldDefs().size(), 1);
    QCOMPARE(Column(first, 0), QStringList{"b"});
    Add(second, {"c"});
    Add(first, {"a"});
    QCOMPARE(Column(first, 0), (QStringList{"a", "b", "c"})); // its own index
    // second has no index and shows the shared records in adding order, as the owner does.
    QCOMPARE(Column(second, 0), (QStringList{"b", "c", "a"}));
    QCOMPARE(Column(owner, 0), (QStringList{"b", "c", "a"}));
    second.Locate(QStringLiteral("Code"), QStringLiteral("c"));
    // A delete through one table removes the record for all of them.
    second.deleteRecord();
    QCOMPARE(Column(first, 0), (QStringList{"a", "b"}));
    second.Close(); // an attached table leaves the records to the others
    QCOMPARE(owner.recordCount(), 2);
    second.Open();
    QCOMPARE(second.recordCount(), 2);
    owner.Close(); // the owner takes them with it
    QCOMPARE(first.recordCount(), 0);
    // Detaching leaves the table closed and unattached.
    first.SetAttachedTo(nullptr);
    QVERIFY(!first.Active());
    QCOMPARE(first.AttachedTo(), nullptr);
}

void TestMemLinks::attachmentRefusals()
{
    TZkMemTable owner;
    TZkMemTable attached;
    TZkMemTable third;
    QCOMPARE(ErrorOf([&] { owner.SetAttachedTo(&owner); }), QStringLiteral("Cant attach memorytable to it self."));
    attached.SetAttachedTo(&owner);
    // An attachment cannot itself be attached to, and the refused call leaves third unattached.
    QCOMPARE(ErrorOf([&] { third.SetAttachedTo(&attached); }),
        QStringLiteral("Cant attach to another table which itself is an attachment."));
    QCOMPARE(third.AttachedTo(), nullptr);
}

void TestMemLinks::blobStreamsWriteAndRead()
{
    TZkMemTable table;
    table.FieldDefs()
        = {{QStringLiteral("Pic"), ZkFieldType::Blob, 0, false}, {QStringLiteral("Note"), ZkFieldType::Memo, 0, false}};
    table.Open();
    table.append();
    {
        auto stream = table.CreateBlobStream(0, QIODevice::WriteOnly);
        // Both streams end with the block, before post; the memo stream takes the bytes
        // codepage::encodeGb makes, and value(1) reads them back as text.
        stream->write("\x01\x02\x03", 3);
        auto memo = table.CreateBlobStream(1, QIODevice::WriteOnly);
        memo->write(codepage::encodeGb(QStringLiteral("备注"))); // memo streams carry the code page's bytes
    }
    table.post();
    QCOMPARE(table.value(0).toByteArray(), QByteArray("\x01\x02\x03", 3));
    QCOMPARE(table.value(1).toString(), QStringLiteral("备注"));
    auto reading = table.CreateBlobStream(0, QIODevice::ReadOnly);
    QCOMPARE(reading->readAll(), QByteArray("\x01\x02\x03", 3));
    reading.reset();
    table.edit();
    table.CreateBlobStream(0, QIODevice::WriteOnly).reset(); // nothing written: null
    QVERIFY(!table.value(0).isValid());
    table.cancel();
    QCOMPARE(table.value(0).toByteArray(), QByteArray("\x01\x02\x03", 3)); // a cancelled edit keeps the stored value
    table.edit();
    {
        auto stream = table.CreateBlobStream(0, QIODevice::WriteOnly);
        stream->write(QByteArray());
    }
    table.post();
    QVERIFY(!table.value(0).isValid()); // zero bytes are null
}

void TestMemLinks::blobStreamsPassTheCompressionHandlers()
{
    TZkMemTable table;
    table.FieldDefs() = {{QStringLiteral("Pic"), ZkFieldType::Graphic, 0, false}};
    // The compress handler writes qCompress of everything read and the decompress handler undoes
    // it with qUncompress, so a read stream returns the original bytes.
    table.OnCompressBlobStream = [](QIODevice &from, QIODevice &to) { to.write(qCompress(from.readAll())); };
    table.OnDecompressBlobStream = [](QIODevice &from, QIODevice &to) { to.write(qUncompress(from.readAll())); };
    table.Open();
    // 1000 repeated bytes compress well, so the stored value is shorter than the picture.
    const QByteArray picture(1000, 'x');
    table.append();
    table.CreateBlobStream(0, QIODevice::WriteOnly)->write(picture);
    table.post();
    QVERIFY(table.value(0).toByteArray().size() < picture.size()); // stored as the handler made it
    QCOMPARE(table.CreateBlobStream(0, QIODevice::ReadOnly)->readAll(), picture);
}

void TestMemLinks::blobWritesNeedEditState()
{
    TZkMemTable table;
    table.FieldDefs() = {{QStringLiteral("Pic"), ZkFieldType::Blob, 0, false}};
    table.Open();
    table.append();
    table.post();
    // After post the table is in browse, so a write stream is refused.
    QCOMPARE(ErrorOf([&] { table.CreateBlobStream(0, QIODevice::WriteOnly); }),
        QStringLiteral("Dataset is not in edit mode."));
    table.SetReadOnly(true);
    // A read-only table still enters edit here, but any stream that can write is refused for the
    // field, while a read-only stream is allowed.
    table.edit();
    QCOMPARE(
        ErrorOf([&] { table.CreateBlobStream(0, QIODevice::ReadWrite); }), QStringLiteral("Field Pic is read only"));
    QVERIFY(table.CreateBlobStream(0, QIODevice::ReadOnly));
}

void TestMemLinks::calculatedFieldsAreComputedOnPost()
{
    TZkMemTable table;
    ZkMemField qty;
    qty.name = QStringLiteral("Qty");
    qty.type = ZkFieldType::Integer;
    ZkMemField total;
    total.name = QStringLiteral("Twice");
    total.type = ZkFieldType::Integer;
    // Twice is marked calculated; OnCalcFields fills it from Qty, so Qty 1, 5, 3 give 2, 10, 6,
    // and the descending index on it orders them 10, 6, 2.
    total.kind = ZkFieldKind::Calculated;
    table.AddField(qty);
    table.AddField(total);
    table.OnCalcFields = [](TZKCustomMemTable &t) { t.setValue(1, t.value(0).toInt() * 2); };
    table.IndexDefs() = {{QStringLiteral("ByTwice"), QStringLiteral("Twice"), {}, {ixDescending}}};
    table.SetIndexName(QStringLiteral("ByTwice"));
    table.Open();
    // RecalcOnIndex is reported true once the table opens with an index on the calculated field.
    QVERIFY(table.RecalcOnIndex());
    Add(table, {1});
    Add(table, {5});
    Add(table, {3});
    QCOMPARE(Column(table, 1), (QStringList{"10", "6", "2"}));
    QCOMPARE(table.FieldDefs().size(), 1); // only data fields are definitions
}

// A loan's reader name is looked up in the readers by the card; an unknown
// card gives null, and a changed card looks up again before the post.
void TestMemLinks::lookupFieldsShowTheLookedUpValue()
{
    // Loan B1 carries card R2 and B2 card R9, which no reader has, so B2's looked-up name is null.
    LookupLoans d({{"R1", "张三"}, {"R2", "李四"}}, {{"B1", "R2"}, {"B2", "R9"}});
    TZkMemTable &loans = d.loans;
    QCOMPARE(loans.valueAt(0, ReaderName).toString(), QStringLiteral("李四"));
    QVERIFY(loans.valueAt(1, ReaderName).isNull());
    loans.moveTo(1);
    loans.edit();
    loans.setValue(ReaderCard, QStringLiteral("R1"));
    QCOMPARE(loans.value(ReaderName).toString(), QStringLiteral("张三"));
    loans.post();
    QCOMPARE(loans.valueAt(1, ReaderName).toString(), QStringLiteral("张三"));
    // Lookup can return the lookup field ReaderName like any other field.
    QCOMPARE(loans.Lookup(QStringLiteral("Barcode"), QStringLiteral("B1"), QStringLiteral("ReaderName")).toString(),
        QStringLiteral("李四"));
    QCOMPARE(loans.FieldDefs().size(), 2); // the lookup field is no definition

    // Keys that name no field are refused.
    ZkMemField broken = LookupLoans::NameLookup(d.readers);
    broken.name = QStringLiteral("Broken");
    broken.lookupKeyFields = QStringLiteral("Nothing");
    TZkMemTable wrong;
    wrong.AddField(LookupLoans::Data(QStringLiteral("ReaderCard")));
    wrong.AddField(broken);
    wrong.Open();
    // Open accepts the broken field; the refusal comes when the record is added.
    QVERIFY(!ErrorOf([&] { Add(wrong, {"R1"}); }).isEmpty());
}

QTEST_MAIN(TestMemLinks)
#include "test_memlinks.moc"
