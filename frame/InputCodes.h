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

// The character dictionary Ime.DCT: one line per character in code page 936,
// the character in bytes 1-2, its wubi letter in byte 7, stroke letter in
// byte 13 and pinyin initial in byte 37.
class InputCodeDictionary {
public:
    struct Letters {
        QChar wb, wbh, py;
    };

    // Reads a dictionary file; a missing file gives an empty dictionary.
    static InputCodeDictionary load(const QString &path);
    // Ime.DCT of the program folder, read once and kept for the whole run.
    static const InputCodeDictionary &shared();

    bool isEmpty() const { return m_letters.isEmpty(); }
    int size() const { return int(m_letters.size()); }
    PyWbCode codesOf(const QString &text) const;

private:
    QHash<char16_t, Letters> m_letters;
};

// Input codes of a text over the program's dictionary. Characters the
// dictionary lacks (Latin letters, digits, rare characters) add nothing.
PyWbCode GetPyWbCode(const QString &text);
