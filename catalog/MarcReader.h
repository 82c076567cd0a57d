#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace catalog {

// One pre-catalogue row read from a MARC record: the text columns its
// subfields named (a column no subfield named is absent, not empty) and the
// price, when one converted.
struct MarcBook {
    int record = 0; // its place in the file, counting from 1
    QHash<QString, QString> texts;
    std::optional<double> price;
};

struct MarcReadResult {
    QList<MarcBook> books;
    // One line per record refused, saying which record and why, and one per
    // record stored with a change or a doubt (control characters removed,
    // an encoding that could be either), saying which and what.
    QStringList messages;
    int skipped = 0;
};

// Reads ISO 2709 records with CNMARC tags. A record ends at the byte its
// leader's length names when that byte is the record terminator (0x1D), else
// at the first record terminator, else at the line end, so that a value
// keeps its line breaks and a file of one record a line still reads; line
// breaks between records are skipped. Every position, length and start is
// counted on the bytes, and a value is decoded once cut out. Each record is
// read in UTF-8 when its leader says so (position 9 "a") or its bytes are
// valid UTF-8 only, in code page 936 when they are valid code page 936
// only; a record valid in both takes the encoding of the file's other
// records (UTF-8 when they have none, or both). A record whose values are
// not of its encoding is refused; control characters other than tabs and
// line breaks are removed from the values and the record listed.
class MarcReader {
public:
    static MarcReadResult read(const QByteArray &bytes);
    // The BookinfoPre text columns the reader fills, in a fixed order.
    static const QStringList &textColumns();
    // The subfield a column is read from, as "200$a".
    static QString subfieldOf(const QString &column);
};

} // namespace catalog
