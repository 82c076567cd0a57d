/*
 * Routes edit-button presses on data-aware controls to the lookups. CallerFieldOf finds the bill
 * structure and field behind an edit, grid or vertical grid. RunLookupAction reads that field's
 * action from the structure's MstSections and opens the code lookup window, the date dialog or the
 * general select dialog. InstallLookupHooks stores these entry points in the control library's
 * hook table.
 */
#include "LookupActions.h"

#include "ImeLookupWindow.h"
#include "SelectWindow.h"
#include "SetQueryDateDialog.h"
#include "prompt/Prompter.h"
#include "zk/controls/LookupHooks.h"
#include "zk/controls/ZKDBEdit.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKDBVGrid.h"
#include "zk/data/ZKRctStr.h"

namespace {

// field stays -1 when the control names no field or the structure has none by that name.
struct CallerField {
    TZKRctStr *structure = nullptr;
    int field = -1;
};

// The structure behind a control and the field the control edits.
CallerField CallerFieldOf(QWidget *control)
{
    data::DataSet *dataSet = nullptr;
    QString name;
    if (auto *edit = qobject_cast<TZKDBEDIT *>(control)) {
        dataSet = edit->DataSource();
        name = edit->DataField();
    } else if (auto *grid = qobject_cast<TZKDBGrid *>(control)) {
        dataSet = grid->DataSource();
        if (const data::Field *field = grid->SelectedField())
            name = field->name;
    } else if (auto *vgrid = qobject_cast<TZKDBVGrid *>(control)) {
        dataSet = vgrid->DataSource();
        if (const data::Field *field = vgrid->SelectedField())
            name = field->name;
    }
    // A control on any other data set, or on none, gives an empty result and the action is
    // skipped.
    auto *structure = qobject_cast<TZKRctStr *>(dataSet);
    if (!structure)
        return {};
    return {structure, structure->fieldIndex(name)};
}

void EnsureEditing(data::DataSet &dataSet)
{
    // Only browse is switched to edit; a row already being inserted stays in insert.
    if (dataSet.state() == data::DataSet::State::Browse)
        dataSet.edit();
}

} // namespace

void WriteFieldText(TZKRctStr &structure, int field, const QString &text)
{
    EnsureEditing(structure);
    structure.SetFieldText(field, text);
}

void RunLookupAction(QWidget *control)
{
    const CallerField caller = CallerFieldOf(control);
    if (!caller.structure)
        return;
    TZKRctStr &structure = *caller.structure;
    const QString name = caller.field >= 0 ? structure.fields().at(caller.field).name : QString();
    const int item = FindMstSection(structure.MstSections, name);
    const QString action = item >= 0 ? structure.MstSections.at(item).ActionType : QString();
    // Without a section that has an action, or without a field, the user is told to set up the
    // browse structure first.
    if (action.isEmpty() || caller.field < 0) {
        prompt::info(QStringLiteral("请先设置数据浏览结构!!"));
        return;
    }
    if (action.compare(QLatin1String("BPYWB"), Qt::CaseInsensitive) == 0) {
        ShowImeLookup(u'I' + name, name);
        // An empty result, from Esc or from no rows, leaves the field untouched.
        if (!ImeResultText().isEmpty())
            WriteFieldText(structure, caller.field, ImeResultText());
        return;
    }
    if (action == QLatin1String("BGetDate")) {
        EnsureEditing(structure);
        ShowSetQueryDate(&structure, caller.field);
        // The field's current text is sent back through its set-text handler, so whatever the date
        // dialog left there is processed as if typed.
        structure.SetFieldText(caller.field, structure.FieldText(caller.field));
        return;
    }
    TFrmSelect dialog(action);
    dialog.setCaller(control, &structure);
    dialog.RestorePosition();
    Prompter::current().runModal(dialog);
}

std::optional<QString> SelectByInputType(const QString &inputField, const QString &inputType)
{
    TFrmSelect dialog(inputType);
    dialog.setReturnField(inputField);
    dialog.RestorePosition();
    // A result above zero counts as chosen; any other result gives nothing.
    if (Prompter::current().runModal(dialog) > 0)
        return dialog.ReturnedValue();
    return std::nullopt;
}

void InstallLookupHooks()
{
    zk::TLookupHooks &hooks = zk::LookupHooks();
    hooks.RunLookupAction = &RunLookupAction;
    hooks.SelectByInputType = &SelectByInputType;
    // The date and code lookups are wrapped in lambdas to fit the hook signatures; the code lookup
    // returns the text chosen, which is empty when nothing was chosen.
    hooks.PickDate = [](data::DataSet *dataSet, int field) { ShowSetQueryDate(dataSet, field); };
    hooks.ImeLookup = [](const QString &kind) {
        ShowImeLookup(kind);
        return ImeResultText();
    };
}
