/*
 * Writes a dBASE table in a single pass. begin() writes the header with the announced record
 * count, each addRecord() appends one record, and finish() checks the count and closes the file.
 * Field values are encoded by field() and number(). Memo contents go through addMemo() into the
 * memo device, which hands back the block number stored in the record. m_nextBlock is shared
 * between addMemo() and finish(), which patches it into the memo header at the end, so the calls
 * must come in the order begin, addRecord for each record, finish.
 */
#include "DbfWriter.h"

#include <QDate>
#include <QIODevice>
#include <QtEndian>

namespace dbase {

namespace {

constexpr char kVersionPlain = 0x03;
constexpr char kVersionWithMemo = char(0x8B);
constexpr char kHeaderEnd = 0x0D;
constexpr char kFileEnd = 0x1A;

// Both helpers overwrite bytes at offset at; the array must already be long enough.
void putLe32(QByteArray &bytes, int at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void putLe16(QByteArray &bytes, int at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

} // namespace

DbfWriter::DbfWriter(QIODevice &table, QIODevice *memo)
    : m_table(table)
    , m_memo(memo)
{
}

bool DbfWriter::write(QIODevice &device, const QByteArray &bytes, QString *error)
{
    // A short write counts as failure and reports the device's own error text.
    if (device.write(bytes) == bytes.size())
        return true;
    *error = device.errorString();
    return false;
}

bool DbfWriter::begin(const QList<DbfField> &fields, int recordCount, QString *error)
{
    m_fields = fields;
    m_announced = recordCount;
    m_written = 0;
    // One byte for the deletion flag, plus the width of every field.
    m_recordLength = 1;
    bool hasMemo = false;
    for (const DbfField &f : fields) {
        m_recordLength += f.length;
        hasMemo = hasMemo || f.type == 'M';
    }
    if (hasMemo && !m_memo) {
        *error = QStringLiteral("A memo field needs a memo file");
        return false;
    }

    QByteArray header(32, '\0');
    header[0] = hasMemo ? kVersionWithMemo : kVersionPlain;
    const QDate today = QDate::currentDate();
    // The header stores the year as an offset from 1900.
    header[1] = char(today.year() - 1900);
    header[2] = char(today.month());
    header[3] = char(today.day());
    putLe32(header, 4, quint32(recordCount));
    // 32 header bytes, 32 per descriptor and one terminator byte: two fields give 97.
    putLe16(header, 8, quint16(32 + 32 * fields.size() + 1));
    putLe16(header, 10, quint16(m_recordLength));
    header[29] = char(kLanguageCp936);
    for (const DbfField &f : fields) {
        QByteArray descriptor(32, '\0');
        // At most 10 bytes, cut at a character boundary; the zeroed descriptor leaves the name
        // NUL-terminated in its 11-byte slot.
        const QByteArray name = codepage::cutGbk(m_encoder.encode(f.name), 10);
        std::copy(name.begin(), name.end(), descriptor.begin());
        descriptor[11] = f.type;
        descriptor[16] = char(f.length);
        descriptor[17] = char(f.decimals);
        header += descriptor;
    }
    header += kHeaderEnd;
    if (!write(m_table, header, error))
        return false;

    if (hasMemo) {
        // The first block is the memo file's header; its next free block is
        // filled in by finish().
        QByteArray memoHeader(kMemoBlock, '\0');
        putLe16(memoHeader, 20, kMemoBlock);
        // Block 0 is the memo header, so the first memo goes into block 1.
        m_nextBlock = 1;
        if (!write(*m_memo, memoHeader, error))
            return false;
    }
    return true;
}

qint64 DbfWriter::addMemo(const QByteArray &content, QString *error)
{
    // A dBASE IV memo: a block header with the length (header included),
    // the content, a field terminator for readers that look for one, and
    // padding to the next block.
    QByteArray block(8, '\0');
    block[0] = char(0xFF);
    block[1] = char(0xFF);
    block[2] = 0x08;
    block[3] = 0x00;
    putLe32(block, 4, quint32(8 + content.size()));
    block += content;
    block += char(0x1F);
    // Rounds up to whole blocks. Content of 100 bytes gives 8 + 100 + 1 = 109 bytes, padded to
    // 512, one block; 504 bytes of content give 513, which needs two blocks.
    const qsizetype padded = (block.size() + kMemoBlock - 1) / kMemoBlock * kMemoBlock;
    block.append(padded - block.size(), '\0');
    const qint64 first = m_nextBlock;
    if (!write(*m_memo, block, error))
        return -1;
    // The block counter advances only after a successful write, so a failed memo does not shift
    // later block numbers.
    m_nextBlock += padded / kMemoBlock;
    return first;
}

QByteArray DbfWriter::number(const DbfField &field, const QVariant &value, QString *error)
{
    QString text;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Doubles are formatted with exactly the field's decimals, while strings are taken as they
        // are.
        text = QString::number(value.toDouble(), 'f', field.decimals);
        break;
    case QMetaType::QString:
        text = value.toString();
        break;
    default:
        text = QString::number(value.toLongLong());
        // Integers get zero decimals appended: 42 in a field with 2 decimals becomes "42.00".
        if (field.decimals > 0)
            text += QLatin1Char('.') + QString(field.decimals, QLatin1Char('0'));
    }
    if (text.size() > field.length) {
        *error = QStringLiteral("The value %1 does not fit into the field %2 (%3 characters)")
                     .arg(text, field.name)
                     .arg(field.length);
        // The empty result is caught by addRecord()'s length check, which keeps this message.
        return {};
    }
    return text.toLatin1().rightJustified(field.length, ' ');
}

QByteArray DbfWriter::field(const DbfField &field, const QVariant &value, QString *error)
{
    const QByteArray blank(field.length, ' ');
    if (value.isNull())
        return field.type == 'L' ? QByteArray("?") : blank;
    switch (field.type) {
    case 'C':
        return codepage::cutGbk(m_encoder.encode(value.toString()), field.length).leftJustified(field.length, ' ');
    case 'N':
    case 'F':
        return number(field, value, error);
    case 'D':
        return value.toDate().isValid() ? value.toDate().toString(u"yyyyMMdd").toLatin1() : blank;
    case 'L':
        return value.toBool() ? QByteArray("T") : QByteArray("F");
    case 'M': {
        const QByteArray content
            = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : m_encoder.encode(value.toString());
        // Empty memo content takes no block and leaves the field blank.
        if (content.isEmpty())
            return blank;
        const qint64 block = addMemo(content, error);
        if (block < 0)
            return {};
        // The block number is right-justified in the field, e.g. "         7" in the 10-byte memo
        // field.
        return QByteArray::number(block).rightJustified(field.length, ' ');
    }
    default:
        *error = QStringLiteral("Field %1 has an unknown type").arg(field.name);
        return {};
    }
}

bool DbfWriter::addRecord(const QVariantList &values, QString *error)
{
    // A record beyond the announced count is refused, because the header already states that
    // count.
    if (m_written >= m_announced) {
        *error = QStringLiteral("More records than announced");
        return false;
    }
    QByteArray record;
    record.reserve(m_recordLength);
    // A space in the flag byte marks the record as not deleted.
    record += ' ';
    for (int i = 0; i < m_fields.size(); ++i) {
        // value() yields a null QVariant for missing trailing values, so a short list leaves those
        // fields blank.
        const QByteArray bytes = field(m_fields[i], values.value(i), error);
        if (bytes.size() != m_fields[i].length) {
            // Keeps a more specific message already set by field() or number().
            if (error->isEmpty())
                *error = QStringLiteral("The value of field %1 does not fit its length").arg(m_fields[i].name);
            return false;
        }
        record += bytes;
    }
    // Counted before the write, so a failed write still counts as written.
    ++m_written;
    return write(m_table, record, error);
}

bool DbfWriter::finish(QString *error)
{
    if (m_written != m_announced) {
        *error = QStringLiteral("%1 records announced, %2 written").arg(m_announced).arg(m_written);
        return false;
    }
    if (!write(m_table, QByteArray(1, kFileEnd), error))
        return false;
    // A memo header was written only if the memo device has data, so this patches the next free
    // block into its first 4 bytes and then returns to the end.
    if (m_memo && m_memo->isOpen() && m_memo->pos() > 0) {
        QByteArray next(4, '\0');
        putLe32(next, 0, quint32(m_nextBlock));
        const qint64 end = m_memo->pos();
        if (!m_memo->seek(0) || !write(*m_memo, next, error) || !m_memo->seek(end)) {
            if (error->isEmpty())
                *error = m_memo->errorString();
            return false;
        }
    }
    return true;
}

} // namespace dbase
