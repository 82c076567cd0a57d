#pragma once
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>

// Saves a picture of a window into BOOK_SCREENSHOT_DIR when it is set, for a
// look by eye; on a real display (xcb) the whole screen is saved beside it
// as name-screen.png, with the window manager's frame and caption. Without
// the variable it does nothing.
inline bool SaveScreenshot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("BOOK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return true;
    bool saved = window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    QScreen *screen = window.screen();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && screen)
        saved = screen->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral("-screen.png"))) && saved;
    return saved;
}
