#include "PickerRegistration.h"

#include "catalog/FindCopyPicker.h"
#include "catalog/FindPublishPicker.h"
#include "catalog/FindSupplierPicker.h"
#include "catalog/SortSetWindow.h"
#include "circulation/FindReaderPicker.h"
#include "frame/PickerOpeners.h"
#include "lookup/LookupActions.h"

void RegisterPickers()
{
    PickerOpeners &pickers = Pickers();
    pickers.pickClass = PickClass;
    pickers.pickPublisher = PickPublisher;
    pickers.pickSupplier = PickSupplier;
    pickers.pickReader = PickReader;
    pickers.pickBookCopy = PickBookCopy;
    pickers.pickMagazineCopy = PickMagazineCopy;

    // The in-house edits' and grids' lookups.
    InstallLookupHooks();
}
