/*
 * Upserts one name into tMaterialName with its input codes, looking the name up exactly first.
 */
#include "MaterialNames.h"

#include "db/Connection.h"
#include "frame/InputCodes.h"

namespace lookup {

void KeepMaterialName(const db::Connection &connection, const QString &itemName)
{
    if (itemName.isEmpty())
        return;
    const PyWbCode codes = GetPyWbCode(itemName);
    // The UPDATE and the INSERT take these five values in the same order, and the name comes last,
    // where the UPDATE uses it in its WHERE.
    const QVariantList values{codes.PY, codes.WB, codes.WBH, int(codes.WB.size()), itemName};
    const QVariant id
        = connection.scalar(QStringLiteral("SELECT Id FROM tMaterialName WHERE ItemName = ?"), {itemName});
    if (id.isValid()) {
        connection.exec(
            QStringLiteral("UPDATE tMaterialName SET Py = ?, WB = ?, WBH = ?, OrderID = ? WHERE ItemName = ?"), values);
    } else {
        connection.exec(
            QStringLiteral("INSERT INTO tMaterialName (Py, WB, WBH, OrderID, ItemName) VALUES (?, ?, ?, ?, ?)"),
            values);
    }
}

} // namespace lookup
