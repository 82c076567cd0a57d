#pragma once
#include <QColor>
#include <QString>

class QWidget;

namespace zk {

// The style settings the in-house controls share: the input mode of the code
// lookups (0 pinyin, 1 wubi, 2 wubi strokes, 3 plain names), the line colour
// and the text colour that elements designed in green take, and the lookup
// kinds whose result is limited to a number of rows. The program supplies
// its own at start-up (SupplyProgramStyleSettings): pinyin, no colours and
// no row limit, so the colour steps are skipped.
struct TStyleSettings {
    int InputMode = 0;
    QColor LineColor;
    QColor TextColor;
    // The lookup kinds whose result is cut at RowLimit rows (comma-separated).
    QString LimitedKinds;
    int RowLimit = 0;
};

// The shared settings; nullptr while none are supplied.
TStyleSettings *SharedStyleSettings();
// Supplies the settings (nullptr takes them away); the caller keeps them.
void SetSharedStyleSettings(TStyleSettings *settings);

// Supplies the program's own settings: input mode 0, no colours, no row
// limit. Called once at start-up.
void SupplyProgramStyleSettings();

// The caption of an input mode: "拼音", "五笔", "五笔划" or "标准".
QString InputModeCaption(int mode);

// Steps the shared input mode 0 → 1 → 2 → 3 → 0 and, when the main window
// has an in-house button named "BtnIme", captions it with the new mode.
// Without shared settings nothing changes.
void CycleInputMode(QWidget *mainWindow);

} // namespace zk
