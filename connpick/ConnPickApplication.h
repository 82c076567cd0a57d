#pragma once
#include <QApplication>

// The application object of the connection picker: it speaks Chinese on any
// machine, as the library program does, so its boxes answer "确定".
class ConnPickApplication : public QApplication {
public:
    ConnPickApplication(int &argc, char **argv);
};
