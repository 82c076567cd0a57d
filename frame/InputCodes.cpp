#include "InputCodes.h"

#include "Messages.h"
#include "paths/ProgramFolder.h"
#include "text/CodePage.h"

#include <QFile>

namespace {

constexpr int kLineLength = 37;

bool IsLetterPosition(int position)
{
    return position == 7 || position == 13 || position == 37;
}

// The letter at a 1-based byte position of a line, or a null character for a blank or a short line.
QChar letterAt(const QByteArray &line, int position)
{
    if (line.size() < position)
        return {};
    const char c = line.at(position - 1);
    return c == ' ' || c == '\t' ? QChar() : QChar::fromLatin1(c);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether a line (without its line end) is of the dictionary's form: one
// two-byte character, blanks, and a blank or a letter at each letter position.
bool IsDictionaryLine(const QByteArray &line)
{
    if (line.size() < 2 || line.size() > kLineLength)
        return false;
    if (uchar(line.at(0)) < 0x81 || uchar(line.at(1)) < 0x40)
        return false;
    for (int position = 3; position <= line.size(); ++position) {
        const char c = line.at(position - 1);
        if (!IsBlank(c) && !(IsLetterPosition(position) && IsAsciiLetter(c)))
            return false;
    }
    return true;
}

QString DamageText(const QString &what)
{
    return QStringLiteral("输入码字典 Ime.DCT 已损坏（%1），输入码暂不生成，请更换该文件。").arg(what);
}

// The first character of GB 2312's two levels of hanzi (rows 16-87) that
// the dictionary has no line for; null when none is missing.
QChar FirstMissingHanzi(const QHash<char16_t, InputCodeDictionary::Letters> &letters)
{
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            // Row 55 ends at its 89th place.
            if (lead == 0xD7 && trail > 0xF9)
                continue;
            const char bytes[] = {char(lead), char(trail)};
            const QString character = codepage::decodeGb(QByteArray(bytes, 2));
            if (character.size() == 1 && !letters.contains(character.at(0).unicode()))
                return character.at(0);
        }
    }
    return {};
}

} // namespace

InputCodeDictionary InputCodeDictionary::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

InputCodeDictionary InputCodeDictionary::parse(const QByteArray &bytes)
{
    InputCodeDictionary dictionary;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines.at(n);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QString character = codepage::decodeGb(line.left(2));
        if (!IsDictionaryLine(line) || character.size() != 1 || character.at(0).unicode() < 0x80) {
            dictionary.m_damage = DamageText(QStringLiteral("第%1行").arg(n + 1));
            break;
        }
        // The first line of a character wins, as in a top-down search.
        const char16_t key = character.at(0).unicode();
        if (!dictionary.m_letters.contains(key))
            dictionary.m_letters.insert(key, {letterAt(line, 7), letterAt(line, 13), letterAt(line, 37)});
    }
    if (dictionary.m_damage.isEmpty()) {
        if (const QChar missing = FirstMissingHanzi(dictionary.m_letters); !missing.isNull())
            dictionary.m_damage = DamageText(QStringLiteral("缺少汉字“%1”").arg(missing));
    }
    if (!dictionary.m_damage.isEmpty())
        dictionary.m_letters.clear();
    return dictionary;
}

const InputCodeDictionary &InputCodeDictionary::shared()
{
    static const InputCodeDictionary dictionary = load(ProgramFile(QStringLiteral("Ime.DCT")));
    return dictionary;
}

PyWbCode InputCodeDictionary::codesOf(const QString &text) const
{
    PyWbCode codes;
    for (const QChar c : text) {
        const auto found = m_letters.constFind(c.unicode());
        if (found == m_letters.constEnd())
            continue;
        if (!found->py.isNull())
            codes.PY += found->py;
        if (!found->wbh.isNull())
            codes.WBH += found->wbh;
        if (!found->wb.isNull())
            codes.WB += found->wb;
    }
    codes.PY.truncate(kInputCodeLength);
    codes.WBH.truncate(kInputCodeLength);
    codes.WB.truncate(kInputCodeLength);
    return codes;
}

void ReportDictionaryDamage(const InputCodeDictionary &dictionary)
{
    if (!dictionary.damage().isEmpty())
        ShowInfo(dictionary.damage());
}

PyWbCode GetPyWbCode(const QString &text)
{
    return InputCodeDictionary::shared().codesOf(text);
}
