/*
 * One function-local static table of picker callbacks, plus a runner that tolerates unset entries.
 */
#include "PickerOpeners.h"

PickerOpeners &Pickers()
{
    static PickerOpeners openers;
    return openers;
}

PickedItem RunPicker(const PickerOpener &opener, QWidget *parent, const QString &preset)
{
    return opener ? opener(parent, preset) : PickedItem();
}
