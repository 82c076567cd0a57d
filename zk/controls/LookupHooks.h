#pragma once
#include <QString>
#include <functional>
#include <optional>

class QWidget;
namespace data {
class DataSet;
}

namespace zk {

// The lookups the edits and grids open from their buttons. The windows that
// serve them live in a layer above the controls, which installs them at
// start-up; an entry left empty makes its button do nothing.
struct TLookupHooks {
    // The edit-button action of a data-aware edit or grid whose data set is
    // a bill structure.
    std::function<void(QWidget *control)> RunLookupAction;
    // The lookup dialog of an input type; the value of the input field of
    // the row confirmed, nothing when the dialog was left.
    std::function<std::optional<QString>(const QString &inputField, const QString &inputType)> SelectByInputType;
    // The code lookup window of a kind; the text chosen, empty when none.
    std::function<QString(const QString &kind)> ImeLookup;
    // The date dialog ("选择日期") for a field of a data set: the grids' edit
    // button on a date and time field.
    std::function<void(data::DataSet *dataSet, int field)> PickDate;
};

TLookupHooks &LookupHooks();

} // namespace zk
