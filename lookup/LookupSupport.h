#pragma once

class QWidget;

namespace lookup {

// The program's main window ("FrmMain"), whose input-mode button follows the
// lookups' F6; nullptr when there is none (tests).
QWidget *MainWindow();

} // namespace lookup
