#pragma once
#include "ZKEdits.h"

#include <QPixmap>

namespace zk {

// The small pictures on the buttons of number, date and find edits: a
// calculator, a calendar sheet and a magnifier; empty for the other types.
QPixmap EditGlyph(TEditDataType type);

} // namespace zk
