#include "LibraryApplication.h"
#include "MainWindow.h"
#include "PickerRegistration.h"
#include "StartupSplash.h"
#include "db/DbError.h"
#include "frame/DataModule.h"
#include "frame/FormBase.h"
#include "frame/Globals.h"
#include "frame/InputCodes.h"
#include "prompt/Prompter.h"
#include "zk/controls/StyleSettings.h"

int main(int argc, char *argv[])
{
    LibraryApplication app(argc, argv);
    QApplication::setApplicationName(ProductTitle());
    QApplication::setFont(WindowFont());

    TFrmStartup splash(ProductTitle());
    splash.showFor(SplashMilliseconds());

    TDMData dataModule;
    if (!dataModule.DataModuleCreate())
        return 1;
    DMData = &dataModule;
    RegisterPickers();
    zk::SupplyProgramStyleSettings();

    int exitCode = 0;
    TFrmMain mainWindow;
    // The login and the business date run over the shown window before the
    // event loop, so that cancelling them ends the program without it; a
    // start-up query that fails is reported and ends it too.
    bool started = false;
    try {
        started = mainWindow.Open();
    } catch (const db::DbError &error) {
        prompt::error(error.engineText());
        exitCode = 1;
    }
    if (started) {
        ReportDictionaryDamage(InputCodeDictionary::shared());
        exitCode = app.exec();
    }
    DMData = nullptr;
    dataModule.DataModuleDestroy();
    return exitCode;
}
