#pragma once
#include "db/Condition.h"

class TZKRctStr;

namespace lookup {

// The item picker's query: code, name and model of at most 200 items whose
// name contains the text, narrowed to the model when one is given and the
// shared module's model switch is on. The text and the model are bound.
db::Condition ItemNameQuery(const QString &text, const QString &model, bool modelSwitch);

// Picks an item for a text typed into a field of a bill structure: an empty
// text clears the field; one match writes its code; several open the picker
// ("请选择品种"); none clears the field and opens the new-item dialog for the
// text. Every write goes through the field's set-text handler.
void SelectItemName(TZKRctStr &structure, int field, const QString &text, const QString &model = QString());

} // namespace lookup
