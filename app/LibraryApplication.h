#pragma once
#include <QApplication>

// The application object of the library program. An error that a window's
// handler lets escape (a database that went away, a statement refused) is
// shown to the operator in an error box and the program goes on, instead of
// the error tearing down the event loop.
//
// It speaks Chinese on any machine: the platform's own dialogs (message box
// buttons, file dialogs), month and weekday names and number formats follow
// the Chinese locale from the first window on. Every window carries the
// program's icon.
class LibraryApplication : public QApplication {
    Q_OBJECT
public:
    LibraryApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
