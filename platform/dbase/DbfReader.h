#pragma once
#include "DbfField.h"

#include <QVariant>

class QIODevice;

namespace dbase {

// A dBASE table read whole: its fields, its language byte and the records
// that are not marked deleted, values in field order.
struct DbfTable {
    QList<DbfField> fields;
    unsigned char language = 0;
    QList<QVariantList> records;
    // By their number in the file (from 1): the records left out because a
    // text of theirs is not code page 936, and those read with control
    // characters removed from their texts.
    QList<int> undecodable;
    QList<int> cleaned;
};

// Reads dBASE III and IV tables (and the memo files of both) with text in
// code page 936. Values: C a text without trailing blanks; N and F a qint64
// when the field has no decimals, else a double; D a QDate; L a bool; M the
// memo's text. A blank field reads as null. memo may be null when the table
// has no M field. A memo block that claims more bytes than the memo file
// holds refuses the file: it is damaged. A record with a text or memo that
// is not code page 936 is left out, and one whose texts hold control
// characters other than tabs and line breaks is read without them; both
// are listed in the result.
bool readDbf(QIODevice &table, QIODevice *memo, DbfTable &result, QString *error);

} // namespace dbase
