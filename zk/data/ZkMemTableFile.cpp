/*
 * Saves the memory table to files or streams in text or binary form and loads it back. The file
 * methods open a QFile, and if that fails they throw a DataSetError carrying the file's error
 * text. They then let OnSave or OnLoad see the open file and pass it to the stream methods, which
 * all go through saveWith or loadWith. Those two post pending changes or suspend persistence and
 * index upkeep, and route data through an in-memory buffer when a compression hook is set.
 * Afterwards they restore the filter, cursor, index and control state, even when reading or
 * writing throws.
 */
#include "ZkMemTable.h"

#include <QBuffer>
#include <QFile>

namespace {

void openFile(QFile &file, QIODevice::OpenMode mode)
{
    if (file.open(mode))
        return;
    // Write modes report a create failure, read modes an open failure.
    const QString pattern = mode & QIODevice::WriteOnly ? QStringLiteral("Cannot create file \"%1\". %2")
                                                        : QStringLiteral("Cannot open file \"%1\". %2");
    throw data::DataSetError(pattern.arg(file.fileName(), file.errorString()));
}

} // namespace

void TZKCustomMemTable::SaveToFile(const QString &fileName, TZkMemTableSaveFlags flags)
{
    QFile file(fileName);
    openFile(file, QIODevice::WriteOnly | QIODevice::Truncate);
    if (OnSave)
        OnSave(*this, mtstTextFile, file);
    SaveToStream(file, flags);
}

void TZKCustomMemTable::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    openFile(file, QIODevice::ReadOnly);
    if (OnLoad)
        OnLoad(*this, mtstTextFile, file);
    LoadFromStream(file);
}

void TZKCustomMemTable::SaveToBinaryFile(const QString &fileName, TZkMemTableSaveFlags flags)
{
    QFile file(fileName);
    openFile(file, QIODevice::WriteOnly | QIODevice::Truncate);
    if (OnSave)
        OnSave(*this, mtstBinaryFile, file);
    SaveToBinaryStream(file, flags);
}

void TZKCustomMemTable::LoadFromBinaryFile(const QString &fileName)
{
    QFile file(fileName);
    openFile(file, QIODevice::ReadOnly);
    if (OnLoad)
        OnLoad(*this, mtstBinaryFile, file);
    LoadFromBinaryStream(file);
}

void TZKCustomMemTable::SaveToStream(QIODevice &stream, TZkMemTableSaveFlags flags)
{
    saveWith(stream, flags, true);
}

void TZKCustomMemTable::LoadFromStream(QIODevice &stream)
{
    loadWith(stream, true);
}

void TZKCustomMemTable::SaveToBinaryStream(QIODevice &stream, TZkMemTableSaveFlags flags)
{
    saveWith(stream, flags, false);
}

void TZKCustomMemTable::LoadFromBinaryStream(QIODevice &stream)
{
    loadWith(stream, false);
}

// Blob fields need mtfSaveBlobs. Data, calculated and lookup fields each need their own flag,
// fields of other kinds are kept, and hidden fields also need mtfSaveNonVisible. With only
// mtfSaveData set, visible non-blob data fields and visible non-blob fields of other kinds are
// saved.
QList<int> TZKCustomMemTable::savedFields(TZkMemTableSaveFlags flags) const
{
    QList<int> result;
    for (int f = 0; f < m_fields.size(); ++f) {
        const ZkMemField &field = m_fields.at(f);
        if (ZkIsBlobType(field.type) && !flags.testFlag(mtfSaveBlobs))
            continue;
        bool selected = true;
        switch (field.kind) {
        case ZkFieldKind::Data:
            selected = flags.testFlag(mtfSaveData);
            break;
        case ZkFieldKind::Calculated:
            selected = flags.testFlag(mtfSaveCalculated);
            break;
        case ZkFieldKind::Lookup:
            selected = flags.testFlag(mtfSaveLookup);
            break;
        default:
            break;
        }
        if (selected && !field.visible && !flags.testFlag(mtfSaveNonVisible))
            selected = false;
        if (selected)
            result << f;
    }
    return result;
}

void TZKCustomMemTable::saveWith(QIODevice &stream, TZkMemTableSaveFlags flags, bool text)
{
    // Pending edits are posted so that they reach the output.
    post();
    const ZkRecord *mark = currentRecord();
    const bool filtered = m_filtered;
    // With mtfSaveFiltered, an active filter is switched off while writing and switched back on
    // afterwards.
    if (flags.testFlag(mtfSaveFiltered) && m_filtered) {
        m_filtered = false;
        markChanged();
    }
    disableControls();
    // restore brings back the filter, finds the previously current record again in the current
    // index, and re-enables controls. It runs on both exit paths.
    auto restore = [&] {
        m_filtered = filtered;
        markChanged();
        m_cursor = mark ? m_current->findRecord(mark) : -1;
        settleCursor();
        enableControls();
    };
    try {
        // With OnCompressSave set, the output is first written into a memory buffer. The buffer is
        // then reopened for reading and handed to the hook together with the target stream.
        if (OnCompressSave) {
            QByteArray bytes;
            QBuffer plain(&bytes);
            plain.open(QIODevice::WriteOnly);
            text ? writeText(plain, flags) : writeBinary(plain, flags);
            plain.close();
            plain.open(QIODevice::ReadOnly);
            OnCompressSave(plain, stream);
        } else {
            text ? writeText(stream, flags) : writeBinary(stream, flags);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TZKCustomMemTable::loadWith(QIODevice &stream, bool text)
{
    const bool persistent = Persistent;
    const bool enableIndexes = m_enableIndexes;
    const int mark = RecNo();
    // Persistence and index upkeep are off while reading and are restored afterwards, whatever
    // happens.
    Persistent = false;
    m_enableIndexes = false;
    m_loading = true;
    disableControls();
    // A failure is held until flags, indexes and cursor are restored, then rethrown. A read
    // failure wins over a later index failure.
    std::exception_ptr failure;
    try {
        if (OnDecompressLoad) {
            QByteArray bytes;
            QBuffer unpacked(&bytes);
            unpacked.open(QIODevice::WriteOnly);
            OnDecompressLoad(stream, unpacked);
            unpacked.close();
            unpacked.open(QIODevice::ReadOnly);
            text ? readText(unpacked) : readBinary(unpacked);
        } else {
            text ? readText(stream) : readBinary(stream);
        }
    } catch (...) {
        failure = std::current_exception();
        cancel();
    }
    m_loading = false;
    Persistent = persistent;
    m_enableIndexes = enableIndexes;
    if (isActive()) {
        try {
            UpdateIndexes();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        // The old one-based record number is reused as a position: RecNo 3 puts the cursor at 2.
        // With no current record, or if settling finds none, the first row is chosen.
        m_cursor = mark > 0 ? mark - 1 : -1;
        settleCursor();
        if (m_cursor < 0)
            m_cursor = positionOfRow(0);
    }
    enableControls();
    if (failure)
        std::rethrow_exception(failure);
}

void TZKCustomMemTable::addLoadedField(const ZkMemField &field)
{
    m_fieldDefs << ZkFieldDef{field.name, field.type, field.size, field.required};
    // The first loaded field replaces any fields the table did not own. Later fields are appended
    // after it.
    if (!m_ownFields)
        m_fields.clear();
    m_fields << field;
    m_ownFields = true;
    rebuildDataFields();
}
