/*
 * Reads a dBASE table front to back: the 32-byte header gives the record count, the header length
 * and the record length, the field descriptors that follow give each field's width and offset
 * within a record, and every record is then cut into fields and turned into values by value().
 * Memo fields are followed into the memo device by block number through readMemo(). Two local
 * exception types carry failures out of a record: Undecodable skips that record, while DamagedMemo
 * abandons the whole read.
 */
#include "DbfReader.h"

#include "text/CodePage.h"
#include "text/TextHelpers.h"

#include <QDate>
#include <QIODevice>
#include <QtEndian>

namespace dbase {

namespace {

constexpr unsigned char kDbase3WithMemo = 0x83;

// Stores the message and returns false, so callers can return fail(...) directly.
bool fail(QString *error, const QString &text)
{
    *error = text;
    return false;
}

// A memo whose block claims more bytes than its file holds: the file is
// damaged, and reading that length would ask for gigabytes.
struct DamagedMemo {
    qint64 block;
};

// The memo's bytes: dBASE IV blocks carry their length, dBASE III memos end
// at the first end-of-file byte.
QByteArray readMemo(QIODevice &memo, qint64 block, bool dbase3)
{
    // A block past the last whole block of the file, or one that cannot be sought, reads as an
    // empty memo.
    if (block > memo.size() / kMemoBlock || !memo.seek(block * kMemoBlock))
        return {};
    if (!dbase3) {
        const QByteArray head = memo.read(8);
        // A dBASE IV block starts with FF FF and holds at offset 4 a length that counts its 8-byte
        // header: a length of 108 gives 100 bytes of content.
        if (head.size() == 8 && quint8(head[0]) == 0xFF && quint8(head[1]) == 0xFF) {
            const quint32 length = qFromLittleEndian<quint32>(head.constData() + 4);
            const qint64 content = length >= 8 ? qint64(length) - 8 : 0;
            if (content > memo.size() - memo.pos())
                throw DamagedMemo{block};
            return memo.read(content);
        }
        // Without that mark the block is read as a dBASE III memo, from its start again.
        memo.seek(block * kMemoBlock);
    }
    QByteArray content;
    // Reads whole blocks and keeps what precedes the first 0x1A; a memo without one runs to the
    // end of the file.
    while (!memo.atEnd()) {
        const QByteArray chunk = memo.read(kMemoBlock);
        const qsizetype end = chunk.indexOf('\x1A');
        if (end >= 0)
            return content + chunk.left(end);
        content += chunk;
    }
    return content;
}

// A text that is not code page 936: the record is left out.
struct Undecodable { };

// The text of bytes in code page 936; cleaned is set when control
// characters were removed from it.
QString gbText(QByteArrayView bytes, bool &cleaned)
{
    std::optional<QString> decoded = codepage::tryDecodeGb(bytes);
    if (!decoded)
        throw Undecodable{};
    if (text::RemoveStrayControls(*decoded))
        cleaned = true;
    return *std::move(decoded);
}

// A field's name, or the bytes of a field of a type the reader does not
// know: code page 936 as the table's writer wrote it, or GB18030 where it
// is not (these are never refused).
QString gbName(const QByteArray &bytes)
{
    std::optional<QString> text = codepage::tryDecodeGb(bytes);
    return text ? *std::move(text) : codepage::decodeGb(bytes);
}

QVariant value(const DbfField &field, const QByteArray &raw, QIODevice *memo, bool dbase3, bool &cleaned)
{
    // Blanks around the value are dropped for every type but C. For C, only trailing blanks and
    // NULs go, so leading spaces are kept.
    const QByteArray trimmed = raw.trimmed();
    switch (field.type) {
    case 'C': {
        qsizetype end = raw.size();
        while (end > 0 && (raw[end - 1] == ' ' || raw[end - 1] == '\0'))
            --end;
        return end == 0 ? QVariant() : QVariant(gbText(QByteArrayView(raw).first(end), cleaned));
    }
    case 'N':
    case 'F':
        // A blank number, or one starting with '*', is null.
        if (trimmed.isEmpty() || trimmed.startsWith('*'))
            return {};
        // Without decimals and without a point the value stays an integer, so "  42" gives qint64
        // 42, while "4.5" or any field with decimals gives a double.
        if (field.decimals == 0 && !trimmed.contains('.'))
            return trimmed.toLongLong();
        return trimmed.toDouble();
    case 'D': {
        // A blank or impossible date fails isValid() and reads as null.
        const QDate date = QDate::fromString(QString::fromLatin1(trimmed), u"yyyyMMdd");
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case 'L':
        if (trimmed.isEmpty() || trimmed == "?")
            return {};
        // T, t, Y and y are true; any other byte is false.
        return QByteArray("TtYy").contains(trimmed[0]);
    case 'M': {
        const qint64 block = trimmed.toLongLong();
        // A zero or negative block number, or a missing memo device, means no memo.
        if (block <= 0 || !memo)
            return {};
        return gbText(readMemo(*memo, block, dbase3), cleaned);
    }
    default:
        // Unknown types keep their trimmed bytes as text and are never refused.
        return gbName(trimmed);
    }
}

} // namespace

bool readDbf(QIODevice &table, QIODevice *memo, DbfTable &result, QString *error)
{
    const QByteArray header = table.read(32);
    if (header.size() < 32)
        return fail(error, QStringLiteral("文件不是dBASE表"));
    const unsigned char version = quint8(header[0]);
    const quint32 count = qFromLittleEndian<quint32>(header.constData() + 4);
    const int headerLength = qFromLittleEndian<quint16>(header.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(header.constData() + 10);
    result = {};
    result.language = quint8(header[29]);

    // The descriptors fill the header after its first 32 bytes. Three fields take 3 × 32 bytes
    // plus the 0x0D terminator, giving a header length of 129.
    const QByteArray descriptors = table.read(headerLength - 32);
    if (descriptors.size() != headerLength - 32)
        return fail(error, QStringLiteral("dBASE表的文件头不完整，文件已损坏"));
    // Byte 0 of every record is the deletion flag, so the first field starts at offset 1.
    int offset = 1;
    QList<int> offsets;
    for (int at = 0; at + 32 <= descriptors.size() && descriptors[at] != '\x0D'; at += 32) {
        const QByteArray d = descriptors.mid(at, 32);
        DbfField field;
        const QByteArray name = d.left(11);
        // A name runs up to its first NUL within the 11-byte slot, or fills all 11 bytes.
        field.name = gbName(name.left(name.indexOf('\0') < 0 ? 11 : name.indexOf('\0')));
        field.type = d[11];
        field.length = quint8(d[16]);
        field.decimals = quint8(d[17]);
        offsets << offset;
        offset += field.length;
        result.fields << field;
    }
    if (offset > recordLength)
        return fail(error, QStringLiteral("dBASE表的字段比记录长，文件已损坏"));

    // Only version 0x83 marks dBASE III memos; every other version tries dBASE IV block headers
    // first.
    const bool dbase3 = version == kDbase3WithMemo;
    for (quint32 r = 0; r < count; ++r) {
        const QByteArray record = table.read(recordLength);
        if (record.size() != recordLength)
            return fail(error, QStringLiteral("dBASE表应有%2条记录，读到第%1条后就结束了，文件已损坏").arg(r).arg(count));
        // Records flagged '*' are deleted and are not read.
        if (record[0] == '*')
            continue;
        QVariantList values;
        values.reserve(result.fields.size());
        bool cleaned = false;
        try {
            for (int f = 0; f < result.fields.size(); ++f)
                values << value(
                    result.fields[f], record.mid(offsets[f], result.fields[f].length), memo, dbase3, cleaned);
        } catch (const Undecodable &) {
            // Records are numbered from 1 in the file, deleted ones included.
            result.undecodable << int(r) + 1;
            continue;
        } catch (const DamagedMemo &damaged) {
            // No partial table is returned once a memo is found damaged.
            result.records.clear();
            return fail(error,
                QStringLiteral("备注文件已损坏：第%1条记录的备注（第%2块）长度超出文件，不予读取")
                    .arg(r + 1)
                    .arg(damaged.block));
        }
        if (cleaned)
            result.cleaned << int(r) + 1;
        result.records << values;
    }
    return true;
}

} // namespace dbase
