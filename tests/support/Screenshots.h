#pragma once
#include <QDir>
#include <QString>
#include <QWidget>

// Saves a picture of a window into BOOK_SCREENSHOT_DIR when it is set, for a
// look by eye; without the variable it does nothing.
inline bool SaveScreenshot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("BOOK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return true;
    return window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
