/*
 * Normalises and saves the new-item row. The codes are cleaned and the derived fields filled in
 * the structure first. The name-list entry and the item rows are then written inside one
 * transaction, which commits only after both succeed. Any std::exception becomes the error text.
 */
#include "NewMaterial.h"

#include "MaterialNames.h"
#include "db/Transaction.h"
#include "frame/InputCodes.h"
#include "zk/data/ZKRctStr.h"
#include "zk/data/ZKSharedModule.h"

namespace lookup {
namespace {

QString textOf(const TZKRctStr &item, const QString &field)
{
    // A field the structure lacks reads as empty, and setText skips it, so a structure without
    // LevelCode or Py still saves.
    const int f = item.fieldIndex(field);
    return f < 0 ? QString() : item.value(f).toString();
}

void setText(TZKRctStr &item, const QString &field, const QString &text)
{
    const int f = item.fieldIndex(field);
    if (f >= 0)
        item.setValue(f, text);
}

} // namespace

bool SaveNewMaterial(TZKRctStr &item, QString *code, QString *error)
{
    try {
        if (item.state() == data::DataSet::State::Browse)
            item.edit();
        // For the code " ab 12" the code becomes AB 12 and LevelCode becomes 12; a code with no
        // blank has indexOf -1, so LevelCode is the whole code.
        QString itemCode = textOf(item, QStringLiteral("ItemCode")).trimmed().toUpper();
        const QString partsCode = textOf(item, QStringLiteral("PartsCode")).toUpper();
        if (itemCode.isEmpty())
            itemCode = partsCode;
        setText(item, QStringLiteral("ItemCode"), itemCode);
        setText(item, QStringLiteral("PartsCode"), partsCode);
        setText(item, QStringLiteral("Model"), textOf(item, QStringLiteral("Model")).toUpper());
        setText(item, QStringLiteral("LevelCode"), itemCode.mid(itemCode.indexOf(u' ') + 1));
        const QString name = textOf(item, QStringLiteral("ItemName"));
        if (!name.isEmpty()) {
            const PyWbCode codes = GetPyWbCode(name);
            setText(item, QStringLiteral("Py"), codes.PY);
            setText(item, QStringLiteral("WB"), codes.WB);
            setText(item, QStringLiteral("WBH"), codes.WBH);
        }
        const db::Connection &connection = TZKSharedModule::instance().RequireConnection();
        // The name and the item are kept together: a refused item leaves no name behind.
        db::Transaction transaction(connection);
        KeepMaterialName(connection, name);
        if (!item.SaveRows({QStringLiteral("tMaterial.ItemCode = ?"), {itemCode}}, true)) {
            *error = item.LastError();
            return false;
        }
        transaction.commit();
        *code = itemCode;
        return true;
    } catch (const std::exception &e) {
        *error = QString::fromStdString(e.what());
        // Any std::exception, whether from the connection, the transaction or the data set,
        // becomes the error text, with nothing committed.
        return false;
    }
}

} // namespace lookup
