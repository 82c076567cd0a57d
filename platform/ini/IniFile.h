#pragma once
#include <QByteArray>
#include <QString>

// A Windows-style INI file: "[Section]" headers and "Key=Value" lines, names
// compared without regard to case, ";" and "#" comment lines. Reading never
// changes the file; writing a key keeps every other byte of it as it was.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    bool exists() const;

    // The trimmed value (surrounding double quotes removed), or fallback when
    // the file, the section or the key is missing. readable, when given, is
    // set to whether the whole file could be read.
    QString readString(
        const QString &section, const QString &key, const QString &fallback = {}, bool *readable = nullptr) const;

    // Sets one key, adding the key or the section (or the file) when missing;
    // the new text is in the file's code page (UTF-8, or code page 936 for a
    // file that is not UTF-8). Returns false
    // with a reason when the file cannot be written, or when the value holds
    // a line break (it would become lines of its own); the file is then
    // untouched.
    bool writeString(const QString &section, const QString &key, const QString &value, QString *error = nullptr);

private:
    QString m_path;
};
