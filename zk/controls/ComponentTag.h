#pragma once
#include <QObject>
#include <QVariant>

namespace zk {

// A number a window design may give any menu, item or control to change how
// shared machinery treats it (999 keeps the menu painter away, for one);
// 0 when none was given.
inline int ComponentTag(const QObject *object)
{
    return object ? object->property("Tag").toInt() : 0;
}

inline void SetComponentTag(QObject *object, int tag)
{
    object->setProperty("Tag", tag);
}

} // namespace zk
