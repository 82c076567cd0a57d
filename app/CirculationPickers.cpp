/*
 * Installs a reader picker in the shared opener table. It runs the reader search modally with the
 * given preset text and returns the chosen code and name.
 */
#include "CirculationPickers.h"

#include "circulation/FindReaderPicker.h"
#include "frame/PickerOpeners.h"
#include "prompt/Prompter.h"

void RegisterCirculationPickers()
{
    Pickers().pickReader = [](QWidget *parent, const QString &preset) {
        TFrmFindReader picker(parent);
        picker.Preset = preset;
        Prompter::current().runModal(picker);
        // The third field of the picked item is left empty.
        return PickedItem{picker.ResultCode, picker.ResultName, {}};
    };
}
