/*
 * Saves and loads an in-memory table as comma-separated text. writeText may start with a
 * definition block: a version line, then the field definitions and optionally the index
 * definitions, all between marker lines. It then writes a header of field labels and one line per
 * visible record that ZkSaveRecordAccepted accepts. readText reads the same layout: marker lines
 * rebuild fields and indexes and reopen the table, the first other line counts as the header, and
 * each line after it is appended as a record. Lines pass through the codepage functions and end in
 * CR LF. Text and memo values are escaped, blobs go through EncodeSixBit, and other values are
 * written in a fixed or local text format.
 */
#include "ZkMemRecordHooks.h"
#include "ZkMemTable.h"
#include "ZkMemValues.h"
#include "ZkTextCodes.h"
#include "text/CodePage.h"

namespace {

// Each marker is written quoted as the first value of its own line, and on reading it is
// recognised by exact comparison of that value.
const QString kVersionMarker = QStringLiteral("@@FILE VERSION@@");
const QString kTableStart = QStringLiteral("@@TABLEDEF START@@");
const QString kTableEnd = QStringLiteral("@@TABLEDEF END@@");
const QString kIndexStart = QStringLiteral("@@INDEXDEF START@@");
const QString kIndexEnd = QStringLiteral("@@INDEXDEF END@@");

QString quoted(const QString &text)
{
    // Inner quotes are doubled inside the added outer ones, so ab"c becomes "ab""c".
    QString result = text;
    result.replace(u'"', QLatin1String("\"\""));
    return u'"' + result + u'"';
}

void writeLine(QIODevice &stream, const QString &line)
{
    // Written with the same code page LineReader decodes.
    stream.write(codepage::encodeGb(line));
    stream.write("\r\n", 2);
}

bool escapedAsText(ZkFieldType type)
{
    return ZkIsTextType(type) || ZkIsMemoType(type);
}

QString fieldDefinition(const ZkMemField &field)
{
    // The layout is name=Type,size,"label","mask",width with optional REQ and RO words. For
    // example, a required String of 20 named Code with no label or width gives
    // Code=String,20,"Code","",20,REQ. The whole definition is quoted again when written, so its
    // inner quotes come out doubled.
    QString text = field.name + u'=' + ZkFieldTypeWord(field.type) + u',' + QString::number(field.size) + u','
        + quoted(field.displayName()) + u',' + quoted(field.editMask) + u','
        + QString::number(field.effectiveDisplayWidth());
    if (field.required)
        text += QLatin1String(",REQ");
    if (field.readOnly)
        text += QLatin1String(",RO");
    return text;
}

QString indexDefinition(const ZkIndexDef &def)
{
    // The layout is name="fields","display" plus option words; an empty display name falls back to
    // the index name.
    QString text
        = def.name + u'=' + quoted(def.fields) + u',' + quoted(def.displayName.isEmpty() ? def.name : def.displayName);
    if (def.options.testFlag(ixDescending))
        text += QLatin1String(",DESC");
    if (def.options.testFlag(ixCaseInsensitive))
        text += QLatin1String(",CASE");
    if (def.options.testFlag(ixNonMaintained))
        text += QLatin1String(",NONMT");
    if (def.options.testFlag(ixUnique))
        text += QLatin1String(",UNIQ");
    return text;
}

// Reads the lines of a text file: a run of carriage returns, line feeds and
// NULs ends a line, so empty lines never come out.
class LineReader {
public:
    explicit LineReader(QIODevice &stream)
        : m_stream(stream)
    {
    }
    bool next(QString &line)
    {
        // Leading line-end characters are skipped, so CR LF pairs and blank lines never give an
        // empty line. A last line without a terminator is still returned at the end of the stream.
        QByteArray bytes;
        for (;;) {
            if (m_at >= m_block.size()) {
                // Reads in blocks of 8192 bytes; m_block and m_at keep their place across calls,
                // so one block can serve several lines.
                m_block = m_stream.read(8192);
                m_at = 0;
                if (m_block.isEmpty()) {
                    if (bytes.isEmpty())
                        return false;
                    break;
                }
            }
            const char c = m_block.at(m_at++);
            if (c == '\r' || c == '\n' || c == '\0') {
                if (bytes.isEmpty())
                    continue;
                break;
            }
            bytes += c;
        }
        line = codepage::decodeGb(bytes);
        return true;
    }

private:
    QIODevice &m_stream;
    QByteArray m_block;
    qsizetype m_at = 0;
};

// Reads the values of one line: quoted values with doubled quotes inside, a
// comma alone for a null.
class ValueReader {
public:
    explicit ValueReader(const QString &line)
        : m_line(line)
    {
    }
    // False once the line is used up; otherwise the next value, null for a
    // comma alone.
    bool next(QString &value, bool &isNull)
    {
        // last is the index of the final character. Once m_at reaches it, no further value is read
        // from the line.
        const qsizetype last = m_line.size() - 1;
        if (m_done || m_at > last)
            return false;
        // Skips characters that are neither a quote nor a comma, such as blanks, but never past
        // the last character.
        while (m_at < last && m_line.at(m_at) != u'"' && m_line.at(m_at) != u',')
            ++m_at;
        const QChar c = m_line.at(m_at);
        // A comma here is a null. For example, in "1",,"x" the value 1 is read and the step after
        // it passes the first comma; the second comma is the null, and then x is read.
        if (c == u',') {
            isNull = true;
            value.clear();
            ++m_at;
        } else if (c == u'"') {
            isNull = false;
            value.clear();
            qsizetype i = m_at + 1;
            while (i < m_line.size()) {
                if (m_line.at(i) == u'"') {
                    if (i + 1 < m_line.size() && m_line.at(i + 1) == u'"') {
                        value += u'"';
                        i += 2;
                        continue;
                    }
                    break;
                }
                value += m_line.at(i++);
            }
            // Steps over the closing quote and the separator after it.
            m_at = i + 2;
        } else {
            // Any other character at this point ends the values of the line.
            m_done = true;
            return false;
        }
        if (m_at >= last)
            m_done = true;
        return true;
    }

private:
    const QString &m_line;
    qsizetype m_at = 0;
    bool m_done = false;
};

// Splits a comma list: items may be quoted; unquoted items also end at blanks.
QStringList commaList(const QString &text)
{
    // Unlike ValueReader, unquoted items are kept, and they end at a comma or a blank. For
    // example, String,20,"My label" gives String, 20 and My label, and an empty item between two
    // commas is kept as empty text.
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text.at(i) == u' ')
            ++i;
        if (i >= n)
            break;
        QString item;
        if (text.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (text.at(i) == u'"') {
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            while (i < n && text.at(i) != u',' && text.at(i) != u' ')
                item += text.at(i++);
        }
        items << item;
        // The separator after the item.
        if (i < n && text.at(i) == u',')
            ++i;
    }
    return items;
}

} // namespace

void TZKCustomMemTable::writeText(QIODevice &stream, TZkMemTableSaveFlags flags)
{
    // Local format takes the date pattern, time pattern and decimal separator from the default
    // locale. readText always uses the fixed format.
    const ZkTextFormat format = flags.testFlag(mtfSaveInLocalFormat) ? ZkTextFormat::local() : ZkTextFormat::fixed();
    // savedFields picks fields by the flags. With mtfSkipRest the other fields are left out of
    // definitions, header and data; without it every field is defined and headed, and unpicked
    // fields are written as empty columns.
    const QList<int> selected = savedFields(flags);
    const bool skipRest = flags.testFlag(mtfSkipRest);
    auto written = [&](int f) { return selected.contains(f) || !skipRest; };
    if (flags.testFlag(mtfSaveDef)) {
        // readText reads the version value and does not use it.
        writeLine(stream, quoted(kVersionMarker) + u',' + quoted(QStringLiteral("200")));
        writeLine(stream, quoted(kTableStart));
        for (int f = 0; f < m_fields.size(); ++f) {
            if (written(f))
                writeLine(stream, quoted(fieldDefinition(m_fields.at(f))));
        }
        if (flags.testFlag(mtfSaveIndexDef)) {
            writeLine(stream, quoted(kIndexStart));
            for (const ZkIndexDef &def : std::as_const(m_indexDefs))
                writeLine(stream, quoted(indexDefinition(def)));
            writeLine(stream, quoted(kIndexEnd));
        }
        writeLine(stream, quoted(kTableEnd));
    }
    // The header puts a comma after every label. readText only takes this line as the end of the
    // definitions and does not parse it.
    QString header;
    for (int f = 0; f < m_fields.size(); ++f) {
        if (written(f))
            header += quoted(m_fields.at(f).displayName()) + u',';
    }
    writeLine(stream, header);

    const int rows = visibleCount();
    for (int row = 0; row < rows; ++row) {
        // The cursor is moved through each visible row and is not restored afterwards.
        m_cursor = positionOfRow(row);
        if (!ZkSaveRecordAccepted(*this))
            continue;
        const QVariantList &values = currentRecord()->values;
        QString line;
        for (int f = 0; f < m_fields.size(); ++f) {
            if (!selected.contains(f)) {
                if (!skipRest)
                    line += u',';
                continue;
            }
            const ZkMemField &field = m_fields.at(f);
            // OnSaveField runs for each picked field before its value is read, whether the value
            // is null or not.
            if (OnSaveField)
                OnSaveField(*this, f, field);
            const QVariant &stored = values.at(f);
            // A null is a comma alone, which ValueReader reads back as a null.
            if (!stored.isValid()) {
                line += u',';
            } else if (escapedAsText(field.type)) {
                line += quoted(EscapeText(stored.toString())) + u',';
            } else if (ZkIsBlobType(field.type)) {
                line += quoted(EncodeSixBit(stored.toByteArray())) + u',';
            } else {
                QString text = ZkValueText(field, stored, format);
                // The text is cut at the first NUL, because LineReader would end the line there.
                const qsizetype nul = text.indexOf(QChar(0));
                if (nul >= 0)
                    text.truncate(nul);
                line += quoted(text) + u',';
            }
        }
        // Only the line of the last visible row loses its trailing comma; every other line ends
        // with one.
        if (row == rows - 1)
            line.chop(1);
        writeLine(stream, line);
    }
}

void TZKCustomMemTable::readText(QIODevice &stream)
{
    // Reading always uses the fixed format, whatever format the file was saved in.
    const ZkTextFormat format = ZkTextFormat::fixed();
    LineReader lines(stream);
    QString line;
    bool inTable = false;
    bool inIndexes = false;
    bool data = false;
    // Lines are read as definitions until the first line that is neither a marker nor inside a
    // block; that line is the header, and data follows. A file without definitions loads into the
    // table's current fields.
    while (!data && lines.next(line)) {
        ValueReader values(line);
        QString first;
        bool isNull = false;
        // Only the first value of a definition line is read; the whole definition is that one
        // quoted value.
        values.next(first, isNull);
        if (first == kVersionMarker) {
            QString version;
            values.next(version, isNull);
        } else if (first == kTableStart) {
            // The start of the table block closes the table, clears the field definitions and
            // deletes the table before new fields are read.
            Close();
            m_fieldDefs.clear();
            DeleteTable();
            inTable = true;
        } else if (first == kTableEnd) {
            inTable = false;
            Open();
        } else if (first == kIndexStart) {
            m_indexes.clear();
            // All indexes are dropped, and the current index falls back to row order so no removed
            // index stays current.
            m_current = &m_indexes.rowOrder();
            m_indexDefs.clear();
            inIndexes = true;
        } else if (first == kIndexEnd) {
            inIndexes = false;
            // writeText puts the index block inside the table block, so the table is not yet open
            // here and UpdateIndexes is skipped.
            if (isActive())
                UpdateIndexes();
        } else if (inIndexes) {
            // The name before '=' is used only when no display name is given. Option words are
            // found by searching the whole definition text.
            const qsizetype equals = first.indexOf(u'=');
            const QStringList items = commaList(first.mid(equals + 1));
            ZkIndexDef def;
            def.fields = items.value(0);
            def.displayName = items.value(1);
            def.name = def.displayName.isEmpty() ? first.left(equals) : def.displayName;
            if (first.contains(QLatin1String(",CASE")))
                def.options |= ixCaseInsensitive;
            if (first.contains(QLatin1String(",NONMT")))
                def.options |= ixNonMaintained;
            if (first.contains(QLatin1String(",DESC")))
                def.options |= ixDescending;
            if (first.contains(QLatin1String(",UNIQ")))
                def.options |= ixUnique;
            m_indexDefs << def;
        } else if (inTable) {
            const qsizetype equals = first.indexOf(u'=');
            const QStringList items = commaList(first.mid(equals + 1));
            const QString word = items.value(0);
            const ZkFieldType type = ZkFieldTypeOfWord(word);
            // A type word that gives no supported type stops the load, with an error naming the
            // word and the line.
            if (!ZkIsSupportedType(type))
                throw EMemTableError(QStringLiteral("Unknown field type (%1) in CSV file. (%2)").arg(word, first));
            ZkMemField field;
            field.name = first.left(equals);
            field.type = type;
            // A missing or non-numeric item gives 0. A width of 0 later falls back to the width
            // the type suggests.
            field.size = items.value(1).toInt();
            field.displayLabel = items.value(2);
            field.editMask = items.value(3);
            field.displayWidth = items.value(4).toInt();
            field.required = first.contains(QLatin1String(",REQ"));
            field.readOnly = first.contains(QLatin1String(",RO"));
            // fieldDefinition never writes ,INV; a file that carries it loads the field hidden.
            field.visible = !first.contains(QLatin1String(",INV"));
            addLoadedField(field);
        } else {
            data = true; // the header line
        }
    }
    // Each data line appends one record. Values go to fields by position, and a short line leaves
    // the remaining fields unset.
    while (lines.next(line)) {
        append();
        ValueReader values(line);
        QString text;
        bool isNull = false;
        for (int f = 0; f < m_fields.size() && values.next(text, isNull); ++f) {
            const ZkMemField &field = m_fields.at(f);
            // A null is set as it is. Text and memo values are unescaped and blobs decoded; other
            // values are parsed in the fixed format and set in stored form.
            if (isNull)
                setValue(f, QVariant());
            else if (escapedAsText(field.type))
                setValue(f, UnescapeText(text));
            else if (ZkIsBlobType(field.type))
                setValue(f, DecodeSixBit(text));
            else
                setStoredValue(f, ZkValueFromText(field, text, format));
            if (OnLoadField)
                OnLoadField(*this, f, field);
        }
        // Each record is finished by ZkPostLoadedRecord before the next line is appended.
        ZkPostLoadedRecord(*this);
    }
}
