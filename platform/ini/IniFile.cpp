#include "IniFile.h"

#include "text/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// One physical line: its text without the line break, and the break itself.
struct Line {
    QByteArray text;
    QByteArray end;
};

std::vector<Line> splitLines(const QByteArray &bytes)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', start);
        if (nl < 0) {
            lines.push_back({bytes.mid(start), {}});
            break;
        }
        const bool crlf = nl > start && bytes.at(nl - 1) == '\r';
        lines.push_back({bytes.mid(start, nl - start - (crlf ? 1 : 0)), crlf ? QByteArray("\r\n") : QByteArray("\n")});
        start = nl + 1;
    }
    return lines;
}

// INI files written on other systems may be in the Chinese ANSI code page.
QString decodeLine(const QByteArray &bytes)
{
    return codepage::decodeUtf8OrGb(bytes).trimmed();
}

// Text that went wrong in decoding: the decoders put these in its place.
bool holdsBadText(const QString &text)
{
    return !text.isValidUtf16() || text.contains(QChar(0)) || text.contains(QChar::ReplacementCharacter)
        || text.contains(QChar(0x1a));
}

// The bytes the line reader works on, and whether the file is sound text:
// no NUL byte and nothing invalid in its encoding. A file with a UTF-16
// byte-order mark is decoded and read as UTF-8; one with a UTF-8 mark loses
// the mark; any other is UTF-8 or code page 936, line by line.
QByteArray readableBytes(const QByteArray &raw, bool *sound)
{
    const bool littleEndian = raw.startsWith("\xFF\xFE");
    if (littleEndian || raw.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(
            littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(raw).sliced(2));
        *sound = raw.size() % 2 == 0 && !decoder.hasError() && !holdsBadText(text);
        return text.toUtf8();
    }
    const QByteArray bytes = raw.startsWith("\xEF\xBB\xBF") ? raw.mid(3) : raw;
    *sound = !bytes.contains('\0');
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; *sound && i < lines.size(); ++i)
        *sound = !holdsBadText(codepage::decodeUtf8OrGb(lines.at(i)));
    return bytes;
}

bool isSectionHeader(const QString &line, QString *name)
{
    if (!line.startsWith(u'[') || !line.contains(u']'))
        return false;
    *name = line.mid(1, line.indexOf(u']') - 1).trimmed();
    return true;
}

bool isKeyLine(const QString &line, const QString &key, QString *value)
{
    if (line.startsWith(u';') || line.startsWith(u'#'))
        return false;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return false;
    QString v = line.mid(eq + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    *value = v;
    return true;
}

// Where a key lives: index of its section header and of its own line (-1 when absent),
// and the last non-blank line of the section; and whether a line of the
// section is neither blank, a comment, nor key=value.
struct Place {
    int section = -1;
    int key = -1;
    int lastInSection = -1;
    bool malformed = false;
};

bool isCommentOrKeyValue(const QString &line)
{
    return line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') || line.indexOf(u'=') > 0;
}

Place locate(const std::vector<Line> &lines, const QString &section, const QString &key, QString *value)
{
    Place place;
    bool inSection = false;
    for (int i = 0; i < int(lines.size()); ++i) {
        const QString line = decodeLine(lines[i].text);
        QString name;
        if (isSectionHeader(line, &name)) {
            if (inSection)
                break;
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                place.section = place.lastInSection = i;
            continue;
        }
        if (!inSection)
            continue;
        if (!line.isEmpty())
            place.lastInSection = i;
        if (!isCommentOrKeyValue(line))
            place.malformed = true;
        QString v;
        if (place.key < 0 && isKeyLine(line, key, &v)) {
            place.key = i;
            if (value)
                *value = v;
        }
    }
    return place;
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded = utf8.decode(bytes);
    return !utf8.hasError();
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QString IniFile::readString(const QString &section, const QString &key, const QString &fallback, bool *readable) const
{
    QFile file(m_path);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    const bool whole = opened && file.error() == QFileDevice::NoError;
    if (readable)
        *readable = whole;
    if (!whole)
        return fallback;
    bool sound = false;
    QString value;
    const Place place = locate(splitLines(readableBytes(bytes, &sound)), section, key, &value);
    if (readable)
        *readable = sound && !place.malformed;
    return place.key >= 0 ? value : fallback;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (value.contains(u'\n') || value.contains(u'\r'))
        return fail(QStringLiteral("A value must not hold a line break"));
    // A missing file is created with the key.
    QByteArray original;
    if (QFileInfo::exists(m_path)) {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(file.errorString());
        original = file.readAll();
        file.close();
        if (!QFileInfo(m_path).isWritable())
            return fail(QStringLiteral("%1 is read-only").arg(m_path));
    }
    // The new lines are in the file's own code page: a UTF-16 file (it starts
    // with a byte-order mark) is worked on as UTF-8 and written back as it
    // was; a file that is not UTF-8 is in the Chinese ANSI code page, and
    // stays so.
    const QByteArray utf16Mark = original.left(2);
    const bool utf16 = utf16Mark == "\xFF\xFE" || utf16Mark == "\xFE\xFF";
    if (utf16) {
        bool sound = true;
        original = readableBytes(original, &sound);
        if (!sound)
            return fail(QStringLiteral("%1 is not readable text").arg(m_path));
    }
    const bool ansi = !isUtf8(original);
    const auto encode = [ansi](const QString &text) { return ansi ? codepage::encodeGb(text) : text.toUtf8(); };

    std::vector<Line> lines = splitLines(original);
    const QByteArray eol = original.contains("\r\n") || original.isEmpty() ? QByteArray("\r\n") : QByteArray("\n");
    const QByteArray keyLine = encode(key) + '=' + encode(value);
    const Place place = locate(lines, section, key, nullptr);
    if (place.key >= 0) {
        lines[place.key].text = keyLine;
    } else if (place.section >= 0) {
        lines.insert(lines.begin() + place.lastInSection + 1, Line{keyLine, eol});
        if (lines[place.lastInSection].end.isEmpty())
            lines[place.lastInSection].end = eol;
    } else {
        if (!lines.empty() && lines.back().end.isEmpty())
            lines.back().end = eol;
        lines.push_back({'[' + encode(section) + ']', eol});
        lines.push_back({keyLine, eol});
    }

    QByteArray bytes;
    for (const Line &line : lines)
        bytes += line.text + line.end;
    if (utf16) {
        QStringEncoder encoder(utf16Mark == "\xFF\xFE" ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        bytes = utf16Mark + QByteArray(encoder.encode(QString::fromUtf8(bytes)));
    }
    // Written beside the file and renamed over it, so a failure half-way never
    // leaves a truncated file behind.
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(out.errorString());
    return true;
}
