#pragma once
#include <QString>

namespace db {
class Connection;
}

namespace lookup {

// Keeps the item picker's list of names: adds the name to tMaterialName, or
// brings its initials up to date when it is there. The pinyin, wubi and
// stroke-wubi initials come from the program's input-code dictionary; the
// order number is the length of the wubi initials. An empty name does
// nothing.
void KeepMaterialName(const db::Connection &connection, const QString &itemName);

} // namespace lookup
