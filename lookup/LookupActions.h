#pragma once
#include <QString>
#include <optional>

class QWidget;
class TZKRctStr;

// The edit-button action of a data-aware edit, data grid or vertical grid
// whose data set is a bill structure, by the action of its field's item:
// "BPYWB" the code lookup window, "BGetDate" the date dialog, any other the
// lookup dialog of that kind. Any other control is left alone.
void RunLookupAction(QWidget *control);

// The lookup dialog of an input type; the value of the input field of the
// row confirmed with OK, nothing otherwise.
std::optional<QString> SelectByInputType(const QString &inputField, const QString &inputType);

// A text into a field of a structure as if typed (through its set-text
// handler), putting the structure into edit state first.
void WriteFieldText(TZKRctStr &structure, int field, const QString &text);

// Hands the lookups to the edits and grids (zk/controls/LookupHooks.h).
void InstallLookupHooks();
