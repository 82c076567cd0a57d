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
// and the last non-blank line of the section.
struct Place {
    int section = -1;
    int key = -1;
    int lastInSection = -1;
};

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
    QString value;
    const Place place = locate(splitLines(bytes), section, key, &value);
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
    // The new lines are in the file's own code page: a file that is not
    // UTF-8 is in the Chinese ANSI code page, and stays so.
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
    // Written beside the file and renamed over it, so a failure half-way never
    // leaves a truncated file behind.
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(out.errorString());
    return true;
}
