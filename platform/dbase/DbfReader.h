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
};

// Reads dBASE III and IV tables (and the memo files of both) with text in
// code page 936. Values: C a text without trailing blanks; N and F a qint64
// when the field has no decimals, else a double; D a QDate; L a bool; M the
// memo's text. A blank field reads as null. memo may be null when the table
// has no M field. A memo block that claims more bytes than the memo file
// holds refuses the file: it is damaged.
bool readDbf(QIODevice &table, QIODevice *memo, DbfTable &result, QString *error);

} // namespace dbase
