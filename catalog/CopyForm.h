#pragma once
#include "CopyRules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TFrmCopyMemo;
struct ItemKind;

namespace catalog {

// The kinds of control on a copy's entry form.
enum class CopyControl {
    Text, // a one-line edit
    ReadOnly, // shown, never written (the loan columns)
    Combo, // an editable combo box: vocabulary values or fixed items
    Choice, // a combo box limited to its fixed items
    Money, // a number box
    Date,
    Memo // several lines; a double click opens the memo box
};

// The picker a button beside a box opens (F5 or "+" in the box as well).
enum class CopyPicker {
    None,
    Class,
    Publisher,
    Supplier
};

// One control of the form and the column it shows.
struct CopyField {
    QString name; // form name of the control
    QString caption;
    QString column;
    CopyControl control = CopyControl::Text;
    int panel = 0; // 0, 1, 2: the form's columns from the left; memos go below
    QString vocabulary; // the vocabulary table filling a combo box
    QStringList items; // fixed items of a combo box
    CopyPicker picker = CopyPicker::None;
    QString pickerButton; // form name of the picker's button
    std::function<std::unique_ptr<TFrmCopyMemo>(QWidget *parent)> memoBox;
};

// What differs between the entry forms of a book copy, a magazine issue and
// a pre-catalogue record: one dialog class is driven by each of these.
struct CopyForm {
    const ItemKind *kind = nullptr; // books for the pre-catalogue
    CopySource store = CopySource::Catalogue;
    QString formName;
    QString caption;
    QString listKey; // the key column of the form's list, handed back in LastSavedCode
    QString firstField; // the control a new row starts in
    QList<CopyField> fields; // in tab order
};

const CopyForm &BookCopyForm();
const CopyForm &MagazineCopyForm();
const CopyForm &PreCatalogueForm();

} // namespace catalog
