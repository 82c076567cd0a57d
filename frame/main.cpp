#include "DataModule.h"
#include "Globals.h"
#include "StartupSplash.h"
#include "prompt/Prompter.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ProductTitle = QStringLiteral("晨曦图书馆管理系统2017超强版");
    QApplication::setApplicationName(ProductTitle);

    TFrmStartup splash(ProductTitle);
    splash.showFor(SplashMilliseconds());

    TDMData dataModule;
    if (!dataModule.DataModuleCreate())
        return 1;
    DMData = &dataModule;

    // The login and the main window come next; until they exist the start-up
    // ends here, with the database open and checked.
    prompt::info(QStringLiteral("数据库已连接。登录和主窗口尚未建成。"));
    DMData = nullptr;
    dataModule.DataModuleDestroy();
    return 0;
}
