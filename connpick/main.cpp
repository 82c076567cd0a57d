#include "ConnPickApplication.h"
#include "DataConnWindow.h"

int main(int argc, char *argv[])
{
    ConnPickApplication app(argc, argv);
    TFrmDataConn window;
    window.show();
    // The window ends the program itself: after a recorded connection, on
    // 取消 or Esc, and when the INI file is missing.
    QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
    return app.exec();
}
