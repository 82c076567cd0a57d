#pragma once

// The main window's close: with an operator logged in, asks whether to leave
// and, for a database file of ours, offers a backup and compacts the file.
// False when the operator chose to stay.
bool RunExitSequence();
