/*
 * Passes value text through and treats only "/" as a folder separator: "dir.v/file" has no
 * extension, ".profile" has one, and WithExtension("a/b.txt", "csv") gives "a/b.csv".
 */
#include "FieldText.h"

#include "dataset/FieldText.h"

namespace zk {

QString FieldValueText(data::FieldType type, const QVariant &value)
{
    return data::FieldValueText(type, value);
}

bool HasExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && dot > fileName.lastIndexOf(QLatin1Char('/'));
}

QString WithExtension(const QString &fileName, const QString &extension)
{
    const QString base = HasExtension(fileName) ? fileName.left(fileName.lastIndexOf(QLatin1Char('.'))) : fileName;
    return base + QLatin1Char('.') + extension;
}

} // namespace zk
