#pragma once
#include <QApplication>

// The application object of the library program. An error that a window's
// handler lets escape (a database that went away, a statement refused) is
// shown to the operator in an error box and the program goes on, instead of
// the error tearing down the event loop.
class LibraryApplication : public QApplication {
    Q_OBJECT
public:
    LibraryApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
