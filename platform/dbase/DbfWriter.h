#pragma once
#include "DbfField.h"
#include "text/CodePage.h"

#include <QVariant>

class QIODevice;

namespace dbase {

// Writes a dBASE IV table in code page 936: the header with the code page's
// language byte, one record per addRecord, and memo texts into a dBASE IV
// memo file (length-prefixed blocks of 512 bytes). The record count is fixed
// in advance, so the table is written front to back in one pass.
//
// Values per type: C a text (cut at a character boundary to the field's
// length); N and F a number (int, qint64, double) or its decimal text; D a
// QDate; L a bool; M a text or, for binary content, a QByteArray. A null
// value leaves the field blank. Text goes out as GBK; a character outside it
// becomes "?" (see replacedCharacters()).
class DbfWriter {
public:
    // memo: the .dbt file; needed only when a field is of type M.
    DbfWriter(QIODevice &table, QIODevice *memo);

    bool begin(const QList<DbfField> &fields, int recordCount, QString *error);
    bool addRecord(const QVariantList &values, QString *error);
    // Ends the table; false when fewer or more records came than announced.
    bool finish(QString *error);

    int replacedCharacters() const { return m_encoder.replaced(); }

private:
    bool write(QIODevice &device, const QByteArray &bytes, QString *error);
    QByteArray field(const DbfField &field, const QVariant &value, QString *error);
    QByteArray number(const DbfField &field, const QVariant &value, QString *error);
    // Adds a memo to the memo file and returns its first block number.
    qint64 addMemo(const QByteArray &content, QString *error);

    QIODevice &m_table;
    QIODevice *m_memo;
    QList<DbfField> m_fields;
    int m_recordLength = 1;
    int m_announced = 0;
    int m_written = 0;
    qint64 m_nextBlock = 1;
    codepage::Cp936Encoder m_encoder;
};

} // namespace dbase
