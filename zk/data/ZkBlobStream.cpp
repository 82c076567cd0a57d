/*
 * Gives a memory buffer over one field of a memory table's current record. It loads the stored
 * bytes when created and stores the written bytes back on close or destruction. Memo fields travel
 * as GB-encoded text and are decoded back on commit. Other fields pass through the table's
 * OnDecompressBlobStream and OnCompressBlobStream hooks when these are set. writeData raises
 * m_modified only for a write-only stream, and commit clears the flag before storing, so close
 * followed by destruction stores once.
 */
#include "ZkBlobStream.h"

#include "ZkMemTable.h"
#include "ZkMemValues.h"
#include "prompt/Prompter.h"
#include "text/CodePage.h"

TZKBlobStream::TZKBlobStream(TZKCustomMemTable &table, int field, QIODevice::OpenMode mode)
    : m_table(&table)
    , m_field(field)
    , m_writing((mode & QIODevice::WriteOnly) && !(mode & QIODevice::ReadOnly))
{
    QByteArray bytes;
    if (!m_writing) {
        const ZkMemField &object = table.Field(field);
        const QVariant stored = table.value(field);
        // Memo text is encoded to GB bytes; other fields are read as their raw byte array.
        QByteArray raw = ZkIsMemoType(object.type) ? codepage::encodeGb(stored.toString()) : stored.toByteArray();
        // Memo fields and empty values never reach the decompressor, so an empty field reads as
        // zero bytes.
        if (table.OnDecompressBlobStream && !raw.isEmpty() && !ZkIsMemoType(object.type)) {
            QBuffer from(&raw);
            from.open(QIODevice::ReadOnly);
            QBuffer to(&bytes);
            to.open(QIODevice::WriteOnly);
            table.OnDecompressBlobStream(from, to);
        } else {
            bytes = raw;
        }
    }
    setData(bytes);
    // A write stream is opened WriteOnly whatever other flags were passed; every other mode is
    // used as given.
    open(m_writing ? QIODevice::WriteOnly : mode);
    seek(0);
}

TZKBlobStream::~TZKBlobStream()
{
    // m_table is a QPointer, so if the table is already gone, commit stores nothing.
    commit();
}

void TZKBlobStream::close()
{
    commit();
    QBuffer::close();
}

qint64 TZKBlobStream::writeData(const char *data, qint64 length)
{
    if (m_writing)
        m_modified = true;
    return QBuffer::writeData(data, length);
}

void TZKBlobStream::commit()
{
    if (!m_modified || !m_table)
        return;
    m_modified = false;
    QByteArray bytes = buffer();
    // A stream is freed where nobody can take an error: it is shown instead.
    try {
        TZKCustomMemTable &table = *m_table;
        const ZkMemField &object = table.Field(m_field);
        // Mirrors the load: only non-empty, non-memo bytes go through the compressor, and the
        // packed bytes replace them.
        if (table.OnCompressBlobStream && !bytes.isEmpty() && !ZkIsMemoType(object.type)) {
            QBuffer from(&bytes);
            from.open(QIODevice::ReadOnly);
            QByteArray packed;
            QBuffer to(&packed);
            to.open(QIODevice::WriteOnly);
            table.OnCompressBlobStream(from, to);
            bytes = packed;
        }
        const QVariant value = ZkIsMemoType(object.type) ? QVariant(codepage::decodeGb(bytes)) : QVariant(bytes);
        // Writing zero bytes stores a null value rather than an empty one.
        table.setStoredValue(m_field, bytes.isEmpty() ? QVariant() : ZkStoredValue(object, value));
    } catch (const std::exception &error) {
        prompt::error(QString::fromUtf8(error.what()));
    }
}
