#pragma once
#include <QString>
#include <functional>

class QWidget;

// What a picker returns: the picked code (empty when nothing was picked),
// its name where the picker has one, and its key where codes are not
// unique (the class picker's tree key).
struct PickedItem {
    QString code;
    QString name;
    QString key;

    bool isEmpty() const { return code.isEmpty(); }
};

// Runs a picker modally over the parent, preset with a code (may be empty).
using PickerOpener = std::function<PickedItem(QWidget *parent, const QString &preset)>;

// The pickers that one area's windows open from another area: the catalogue
// picks readers, the lending desk and the queries pick copies and classes.
// The areas never include each other; app/ fills this table in at start-up,
// and a picker not filled in picks nothing.
struct PickerOpeners {
    PickerOpener pickClass; // code and tree key of a class
    PickerOpener pickBookCopy; // barcode of a book copy
    PickerOpener pickMagazineCopy; // barcode of a magazine copy
    PickerOpener pickReader; // card number and name of a reader
    PickerOpener pickPublisher; // name of a publisher
    PickerOpener pickSupplier; // name of a supplier
};

PickerOpeners &Pickers();

// Runs one of the table's pickers; an empty result when it is not filled in.
PickedItem RunPicker(const PickerOpener &opener, QWidget *parent, const QString &preset = QString());
