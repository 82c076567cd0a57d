#pragma once
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

// The Debian interpreter, whose packages (python3-openpyxl, python3-dbfread)
// write and read the files of the tests; a Python of the user's own may lack them.
inline QString debianPython()
{
    const QString system = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return system.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : system;
}

inline bool pythonHas(const QString &module)
{
    if (debianPython().isEmpty())
        return false;
    QProcess process;
    process.start(debianPython(), {QStringLiteral("-c"), QStringLiteral("import ") + module});
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Runs a script with the file as its argument; false (with Python's complaint
// as a warning) when it fails.
inline bool runPython(const QString &script, const QString &file, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(debianPython(), {QStringLiteral("-c"), script, file});
    process.waitForFinished();
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    qWarning("%s", process.readAllStandardError().constData());
    return false;
}

// Runs a script that prints JSON about the file given as its argument.
inline QJsonDocument readBack(const QString &script, const QString &file)
{
    QByteArray output;
    runPython(script, file, &output);
    return QJsonDocument::fromJson(output);
}
