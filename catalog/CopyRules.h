#pragma once
#include "frame/RowValues.h"
#include "frame/RuleResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Session;
struct ItemKind;

namespace data {
class QueryDataSet;
}

namespace catalog {

// A copy's place on the shelf: its number within the class and the call
// number, class code, slash, number.
struct CallNumber {
    QString sortNum;
    QString scode;
};

// Where copy cataloguing takes a record from, and which table a record
// dialog keeps: the catalogue's copies or the pre-catalogue's records.
enum class CopySource {
    Catalogue,
    PreCatalogue
};

// The columns a new copy takes over from a record of the same title (copy
// cataloguing and copying the previous copy), in the order they are copied.
// The barcode, the loan columns and the input codes are never among them.
const QStringList &CopiedColumns(const ItemKind &kind);

// The rules of one copy of the catalogue, book or magazine: the checks
// before a copy is saved or deleted, the values the entry form fills in, and
// the writes of other tables that go with a save, run inside the caller's
// transaction. Over the pre-catalogue (books only) a record has no barcode:
// title and class are required, the class is not tested, numbers are given
// within the pre-catalogue and a save writes no other table.
class CopyRules {
public:
    CopyRules(const Session &session, const ItemKind &kind, CopySource store = CopySource::Catalogue);

    // The table the records are kept in.
    const QString &table() const { return m_table; }

    // Barcode, title and class are required; the barcode must be free and
    // the class must exist.
    RuleResult checkSave(const Row &copy) const;
    // The barcode is free for the copy of the Id (a null Id: a new copy);
    // barcodes differing only in letter case are the same barcode.
    RuleResult checkCode(const QString &code, const QVariant &id) const;
    // The class code is in the classification.
    RuleResult checkClass(const QString &classCode) const;
    // A copy out on loan stays, and so does one a reader has reserved.
    RuleResult checkDelete(const QVariant &id) const;
    // Inside the delete transaction, after the question: holds the copy's
    // row against the desks and asks checkDelete again (a desk may have lent
    // or reserved the copy while the question was up).
    RuleResult beforeDelete(const QVariant &id) const;

    // The next free number of the class: the largest number in use plus one
    // (gaps are not reused), 1 for the first copy. Numbers that are not
    // whole numbers are passed over. Only a new copy is numbered: none when
    // editing or for an empty class.
    std::optional<CallNumber> nextCallNumber(const QString &classCode, bool adding) const;

    // The publisher whose ISBN prefix, four to ten characters of the ISBN
    // in turn, is held by exactly one publisher; empty when none is.
    QString publisherByIsbn(const QString &isbn) const;
    // The records of the source stored under exactly this ISBN text, in
    // the order they were entered.
    QList<Row> recordsByIsbn(CopySource source, const QString &isbn) const;
    // The same records into a data set, for the operator to choose from;
    // the copy of exceptId (the one being edited) is left out.
    void listRecordsByIsbn(
        data::QueryDataSet &records, CopySource source, const QString &isbn, const QVariant &exceptId) const;
    // The first record (lowest key) under exactly this ISBN text (a
    // magazine's ISSN), other than the copy of exceptId.
    std::optional<Row> firstByIsbn(const QString &isbn, const QVariant &exceptId) const;
    // The values a copy takes over from a record: the copied columns that
    // the record holds.
    Row copiedValues(const Row &record) const;

    // Inside the save transaction, before the row is written. A new copy
    // counts as one arrived copy of every order with its title or its ISBN
    // (each only when not empty). An existing copy whose stored barcode
    // differs from the row's takes its loans and write-offs to the new one.
    void beforeSave(const Row &copy, bool adding) const;
    // The barcode the database holds for the copy; empty for none.
    QString storedCode(const QVariant &id) const;
    // The Id of the record whose key column ("Id", or "Code" of a copy)
    // holds the value; 0 when there is none.
    qint64 idOf(const QString &keyColumn, const QString &value) const;

private:
    bool preCatalogue() const { return m_store == CopySource::PreCatalogue; }
    QString sourceTable(CopySource source) const;

    const Session &m_session;
    const ItemKind &m_kind;
    CopySource m_store;
    QString m_table;
};

} // namespace catalog
