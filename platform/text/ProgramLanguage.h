#pragma once

class QCoreApplication;

namespace text {

// Makes a program speak Chinese on any machine, from its first window on:
// the platform's own dialogs (message box buttons, file dialogs) through
// Qt's Chinese texts, and month and weekday names and number formats
// through the Chinese locale. Called once, right after the application
// object is made; the texts live as long as app.
void UseChineseLanguage(QCoreApplication &app);

} // namespace text
