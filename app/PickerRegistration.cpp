#include "PickerRegistration.h"

#include "catalog/FindCopyPicker.h"
#include "catalog/FindPublishPicker.h"
#include "catalog/FindSupplierPicker.h"
#include "catalog/SortSetWindow.h"
#include "circulation/FindReaderPicker.h"
#include "frame/PickerOpeners.h"
#include "lookup/ItemNamePicker.h"
#include "lookup/LookupActions.h"
#include "zk/data/ZKRctStr.h"

void RegisterPickers()
{
    PickerOpeners &pickers = Pickers();
    pickers.pickClass = PickClass;
    pickers.pickPublisher = PickPublisher;
    pickers.pickSupplier = PickSupplier;
    pickers.pickReader = PickReader;
    pickers.pickBookCopy = PickBookCopy;
    pickers.pickMagazineCopy = PickMagazineCopy;
    // A code the bill structures' lookup does not know opens the item picker.
    TZKRctStr::SetItemPicker(
        [](TZKRctStr &structure, int field, const QString &text) { lookup::SelectItemName(structure, field, text); });

    // The in-house edits' and grids' lookups.
    InstallLookupHooks();
}
