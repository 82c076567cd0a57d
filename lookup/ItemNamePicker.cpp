/*
 * Resolves a typed item name to an item code for a field of a bill structure. The search runs in
 * the picker dialog's own data set before the dialog is shown, and the number of matches decides
 * the path. One match is written straight away, none leads to the new-item dialog, and several
 * open the picker.
 */
#include "ItemNamePicker.h"

#include "NewMaterialDialog.h"
#include "SelectItemNameDialog.h"
#include "dataset/QueryDataSet.h"
#include "prompt/Prompter.h"
#include "zk/data/ZKRctStr.h"
#include "zk/data/ZKSharedModule.h"

#include <QPointer>

namespace lookup {

db::Condition ItemNameQuery(const QString &text, const QString &model, bool modelSwitch)
{
    db::Condition query{QStringLiteral("SELECT ItemCode AS 编号, ItemName AS 名称, Model AS 车型 FROM tMaterial "
                                       "WHERE ItemName LIKE ?"),
        {u'%' + text + u'%'}};
    // An empty model never narrows the search, whatever the switch says.
    if (!model.isEmpty() && modelSwitch) {
        query.sql += QStringLiteral(" AND Model = ?");
        query.binds << model;
    }
    query.sql += QStringLiteral(" ORDER BY ItemCode LIMIT 200");
    return query;
}

void SelectItemName(TZKRctStr &structure, int field, const QString &text, const QString &model)
{
    if (text.isEmpty()) {
        structure.SetFieldText(field, QString());
        return;
    }
    const TZKSharedModule &shared = TZKSharedModule::instance();
    auto *picker = new TFrmSelectItemName(shared.RequireConnection());
    const QPointer<TFrmSelectItemName> guard(picker);
    const db::Condition query = ItemNameQuery(text, model, shared.ModelSwitch);
    picker->Items.setSql(query.sql, query.binds);
    picker->Items.open();
    const int found = picker->Items.recordCount();
    if (found == 1) {
        // Row 0, column 0 is the 编号 column, the item code.
        const QString code = picker->Items.valueAt(0, 0).toString();
        // When the count already decides the answer, the picker is deleted without being shown.
        delete picker;
        structure.SetFieldText(field, code);
        return;
    }
    if (found == 0) {
        delete picker;
        structure.SetFieldText(field, QString());
        // The field is cleared first; on save the new-item dialog writes its own code back into
        // this field.
        ShowNewMaterial(QString(), &structure, field, text);
        return;
    }
    // The guard is checked because the dialog may already be gone when runModal returns.
    if (Prompter::current().runModal(*picker) == QDialog::Accepted && guard)
        structure.SetFieldText(field, guard->ChosenCode());
    // The real dialog deletes itself when it closes; a scripted one is left.
    if (guard)
        guard->deleteLater();
}

} // namespace lookup
