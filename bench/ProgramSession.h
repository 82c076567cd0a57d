#pragma once
#include "app/PickerRegistration.h"
#include "frame/DataModule.h"
#include "frame/Globals.h"

#include <QDate>
#include <cstdlib>

// The program's data module opened on the folder in use and published for
// the windows, with the pickers, the business date and the administrator
// signed in, as after a login; a benchmark that cannot open it stops.
inline void OpenProgram(TDMData &data, const QDate &today)
{
    if (!data.DataModuleCreate())
        std::exit(1);
    DMData = &data;
    RegisterPickers();
    CurrentSession().setBusinessDate(today);
    CurrentSession().setOperator({QStringLiteral("Admin"), QStringLiteral("系统管理员"), QString()});
}
