#include "ProgramQuit.h"

#include <QCoreApplication>

namespace {
bool quitting = false;
}

void QuitProgram(int exitCode)
{
    quitting = true;
    // exit() stops every event loop of the thread, the nested ones of modal
    // dialogs as well, and keeps new ones from starting.
    QCoreApplication::exit(exitCode);
}

bool ProgramQuitting()
{
    return quitting;
}
