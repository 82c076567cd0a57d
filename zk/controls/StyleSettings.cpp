/*
 * Keeps one process-wide pointer to the style settings, which callers replace or the program
 * supplies, and steps the shared input mode while recaptioning the main window's input-mode
 * button.
 */
#include "StyleSettings.h"

#include "ZkButton.h"

#include <QWidget>

namespace zk {

namespace {
TStyleSettings *g_settings = nullptr;
}

TStyleSettings *SharedStyleSettings()
{
    return g_settings;
}

void SetSharedStyleSettings(TStyleSettings *settings)
{
    g_settings = settings;
}

void SupplyProgramStyleSettings()
{
    static TStyleSettings program;
    // The static object is reset to defaults on every call, so a repeat call also undoes earlier
    // changes made through the pointer.
    program = TStyleSettings();
    g_settings = &program;
}

QString InputModeCaption(int mode)
{
    switch (mode) {
    case 0:
        return QStringLiteral("拼音");
    case 1:
        return QStringLiteral("五笔");
    case 2:
        return QStringLiteral("五笔划");
    default:
        return QStringLiteral("标准");
    }
}

void CycleInputMode(QWidget *mainWindow)
{
    if (!g_settings)
        return;
    // Modulo 4 wraps the mode: 2 becomes 3, and 3 becomes 0.
    g_settings->InputMode = (g_settings->InputMode + 1) % 4;
    auto *button = mainWindow ? mainWindow->findChild<TZkButton *>(QStringLiteral("BtnIme")) : nullptr;
    if (!button)
        return;
    button->setText(InputModeCaption(g_settings->InputMode));
    button->update();
}

} // namespace zk
