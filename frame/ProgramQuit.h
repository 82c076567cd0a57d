#pragma once

// Ends the program from inside its event loop: every running event loop,
// nested modal dialogs included, returns, and main then tears down. Use it for
// every exit once the main window runs.
void QuitProgram(int exitCode = 0);
// True once QuitProgram has been called.
bool ProgramQuitting();
