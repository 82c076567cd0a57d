#pragma once
#include "zk/data/ZkMemTable.h"

// The fields of the loans.
enum LookupLoanField {
    Barcode,
    ReaderCard,
    ReaderName
};

// Readers (Card, Name) and their loans (Barcode, ReaderCard, and ReaderName,
// a lookup field: the name of the reader whose card the loan names), in
// in-memory tables filled with the given rows; the loans stand on their
// first record.
struct LookupLoans {
    LookupLoans(const QList<QVariantList> &readerRows, const QList<QVariantList> &loanRows)
    {
        readers.FieldDefs() = {{QStringLiteral("Card"), ZkFieldType::String, 10, false},
            {QStringLiteral("Name"), ZkFieldType::String, 20, false}};
        readers.Open();
        for (const QVariantList &row : readerRows)
            Append(readers, row);
        for (const ZkMemField &field :
            {Data(QStringLiteral("Barcode")), Data(QStringLiteral("ReaderCard")), NameLookup(readers)})
            loans.AddField(field);
        loans.Open();
        for (const QVariantList &row : loanRows)
            Append(loans, row);
        loans.first();
    }

    // A text field of ten characters.
    static ZkMemField Data(const QString &name)
    {
        ZkMemField field;
        field.name = name;
        field.size = 10;
        return field;
    }
    // The ReaderName lookup field over a table of readers.
    static ZkMemField NameLookup(data::DataSet &readers)
    {
        ZkMemField name;
        name.name = QStringLiteral("ReaderName");
        name.size = 20;
        name.kind = ZkFieldKind::Lookup;
        name.lookupDataSet = &readers;
        name.keyFields = QStringLiteral("ReaderCard");
        name.lookupKeyFields = QStringLiteral("Card");
        name.lookupResultField = QStringLiteral("Name");
        return name;
    }
    // Appends and posts a record with the values of its first fields.
    static void Append(TZKCustomMemTable &table, const QVariantList &values)
    {
        table.append();
        for (int f = 0; f < values.size(); ++f)
            table.setValue(f, values.at(f));
        table.post();
    }

    TZkMemTable readers;
    TZkMemTable loans;
};
