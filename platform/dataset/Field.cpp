#include "Field.h"

namespace data {

bool isText(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo;
}

bool isNumeric(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Float:
    case FieldType::Currency:
        return true;
    default:
        return false;
    }
}

int indexOfField(const QList<Field> &fields, const QString &name)
{
    // Letters are folded one for one, so only names of the same length can
    // match: the length is looked at first, as names are looked up by the
    // hundred on every read of a list.
    for (int i = 0; i < fields.size(); ++i) {
        const QString &own = fields.at(i).name;
        if (own.size() == name.size() && own.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace data
