#include "InputCodes.h"

#include "paths/ProgramFolder.h"
#include "text/CodePage.h"

#include <QFile>

namespace {

// The letter at a 1-based byte position of a line, or a null character for a blank or a short line.
QChar letterAt(const QByteArray &line, int position)
{
    if (line.size() < position)
        return {};
    const char c = line.at(position - 1);
    return c == ' ' || c == '\t' || c == '\r' ? QChar() : QChar::fromLatin1(c);
}

} // namespace

InputCodeDictionary InputCodeDictionary::load(const QString &path)
{
    InputCodeDictionary dictionary;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return dictionary;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.size() < 2)
            continue;
        const QString character = codepage::decodeGb(line.left(2));
        if (character.size() != 1 || character.at(0).unicode() < 0x80)
            continue;
        // The first line of a character wins, as in a top-down search.
        const char16_t key = character.at(0).unicode();
        if (!dictionary.m_letters.contains(key))
            dictionary.m_letters.insert(key, {letterAt(line, 7), letterAt(line, 13), letterAt(line, 37)});
    }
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
    return codes;
}

PyWbCode GetPyWbCode(const QString &text)
{
    return InputCodeDictionary::shared().codesOf(text);
}
