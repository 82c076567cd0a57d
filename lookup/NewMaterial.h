#pragma once
#include <QString>

class TZKRctStr;

namespace lookup {

// Saves the current row of the new-item structure ("EMaterial") as the item
// of its code: the code trimmed and, like the part code and the model, in
// capitals; an empty code takes the part code; LevelCode is the code after
// its first blank; a name gets its pinyin, wubi and stroke-wubi initials and
// its place in the item picker's names. All of it in one transaction on the
// business connection. True with the code saved; false with the engine's
// text in error, nothing written.
bool SaveNewMaterial(TZKRctStr &item, QString *code, QString *error);

} // namespace lookup
