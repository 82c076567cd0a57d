#pragma once
#include <QHash>
#include <QString>

// The three input-code strings of a text: pinyin initials, stroke-wubi
// letters and wubi letters, one letter per Chinese character found.
struct PyWbCode {
    QString PY;
    QString WBH;
    QString WB;
};

// The width of every input-code column (Py, Wb, Wbh): codes are cut to it.
constexpr int kInputCodeLength = 50;

// The character dictionary Ime.DCT: one line per character in code page 936,
// the character in bytes 1-2, its wubi letter in byte 7, stroke letter in
// byte 13 and pinyin initial in byte 37, blanks elsewhere. The delivered
// file has a line for each of the 6,763 characters of GB 2312.
//
// A damaged file (a line not of that form, or a character of GB 2312
// without its line) gives no codes at all rather than wrong ones: every
// record saved with wrong codes would be found wrongly, while empty codes
// are filled in by the regeneration once the file is mended.
class InputCodeDictionary {
public:
    struct Letters {
        QChar wb, wbh, py;
    };

    // Reads a dictionary file; a missing file gives an empty dictionary.
    static InputCodeDictionary load(const QString &path);
    // Reads a dictionary from its bytes.
    static InputCodeDictionary parse(const QByteArray &bytes);
    // Ime.DCT of the program folder, read once and kept for the whole run.
    static const InputCodeDictionary &shared();

    bool isEmpty() const { return m_letters.isEmpty(); }
    int size() const { return int(m_letters.size()); }
    // What is wrong with the file, as the librarian is told it; empty for a
    // sound or a missing file.
    const QString &damage() const { return m_damage; }
    // The codes of a text, each cut to kInputCodeLength; empty while the
    // dictionary is damaged.
    PyWbCode codesOf(const QString &text) const;

private:
    QHash<char16_t, Letters> m_letters;
    QString m_damage;
};

// Tells the librarian once, at start, that the dictionary is damaged.
void ReportDictionaryDamage(const InputCodeDictionary &dictionary);

// Input codes of a text over the program's dictionary, cut to the width of
// the input-code columns: every writer of Py, Wb and Wbh takes them from
// here. Characters the dictionary lacks (Latin letters, digits, rare
// characters) add nothing.
PyWbCode GetPyWbCode(const QString &text);
