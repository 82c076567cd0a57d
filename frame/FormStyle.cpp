/*
 * Converts every caption a form shows through ConvertCaption, and recolours controls that were
 * designed in the marker green, in one pass over the form's objects. ApplyFormStyle reads the
 * shared style settings once and converts the window title. It then hands each owned object to
 * StyleObject, which picks the first class that matches and calls the helper for that control.
 * Each helper writes a text back only when Converted reports a change. Each colour rule needs a
 * non-null settings object holding a valid colour. Label edits and label combo boxes bound to a
 * bill structure take their caption, visibility and required colour from the structure's item
 * instead of converting their own caption.
 */
#include "FormStyle.h"

#include "zk/controls/Drawing.h"
#include "zk/controls/StyleSettings.h"
#include "zk/controls/ZKLabelEdit.h"
#include "zk/controls/ZKOutBar.h"
#include "zk/controls/ZKPanel.h"
#include "zk/controls/ZKWizardTree.h"
#include "zk/controls/ZkButton.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKDBVGrid.h"
#include "zk/data/ZKRctStr.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using zk::ConvertCaption;

namespace {

// The green a design marks with for "the settings' text colour".
const QColor kMarkedGreen(0, 128, 0);

// The caption converted; true when that changed it. Unchanged captions are
// left alone, so that a label showing a picture keeps it.
bool Converted(QString &caption)
{
    const QString converted = ConvertCaption(caption);
    if (converted == caption)
        return false;
    caption = converted;
    return true;
}

// Converts the label's text. It swaps the window-text colour for the settings' text colour only
// when the palette holds exactly kMarkedGreen; any other designed colour, or null settings, leaves
// the palette as it is.
void StyleLabel(QLabel &label, const zk::TStyleSettings *settings)
{
    if (QString text = label.text(); Converted(text))
        label.setText(text);
    if (settings && settings->TextColor.isValid() && label.palette().color(QPalette::WindowText) == kMarkedGreen) {
        // The palette is copied, changed and set back, because label.palette() gives a const
        // reference.
        QPalette colours = label.palette();
        colours.setColor(QPalette::WindowText, settings->TextColor);
        label.setPalette(colours);
    }
}

// A colour designed in green becomes the settings' text colour.
void TakeTextColour(QColor &colour, const zk::TStyleSettings *settings)
{
    if (settings && settings->TextColor.isValid() && colour == kMarkedGreen)
        colour = settings->TextColor;
}

// The master item of a bill structure's field; nullptr when the data set
// is no bill structure or the structure has no such item.
const TMstSection *StructureItem(data::DataSet *dataSet, const QString &field, bool *isStructure)
{
    // dynamic_cast gives nullptr both for a null data source and for any data set that is not a
    // TZKRctStr, so an unbound control reports isStructure as false.
    auto *structure = dynamic_cast<TZKRctStr *>(dataSet);
    *isStructure = structure != nullptr;
    // A missing structure and a missing field both give a negative index, and both return nullptr.
    const int item = structure ? FindMstSection(structure->MstSections, field) : -1;
    return item >= 0 ? &structure->MstSections.at(item) : nullptr;
}

// A label edit or label combo box takes its caption, visibility and the
// required-field colour from the bill structure's item.
template <class LabelControl> void TakeStructureItem(LabelControl &control, const TMstSection &item)
{
    // This only hides: a visible item does not show a control that was hidden at design time.
    if (!item.Visible)
        control.hide();
    // This runs after TakeLabelColour in both callers, so a field that may not be null gets this
    // fixed colour even over the settings' text colour.
    if (!item.CanNull)
        control.setLabelColor(QColor(0, 0, 128));
    // The item's caption replaces the designed caption unconditionally, converted first.
    control.setLabelCaption(ConvertCaption(item.CFieldName));
}

// Reads the label colour, maps the marker green to the settings' text colour, and writes it back
// only when the mapping changed it.
template <class LabelControl> void TakeLabelColour(LabelControl &control, const zk::TStyleSettings *settings)
{
    QColor colour = control.LabelColor();
    TakeTextColour(colour, settings);
    if (colour != control.LabelColor())
        control.setLabelColor(colour);
}

template <class LabelControl> void ConvertLabelCaption(LabelControl &control)
{
    if (QString caption = control.LabelCaption(); Converted(caption))
        control.setLabelCaption(caption);
}

// A structure-bound box skips converting its own caption, because TakeStructureItem already sets a
// converted one.
void StyleLabelComboBox(TZKDBLabelComboBox &box, const zk::TStyleSettings *settings)
{
    if (settings && settings->LineColor.isValid())
        box.setLineColor(settings->LineColor);
    TakeLabelColour(box, settings);
    bool isStructure = false;
    if (const TMstSection *item = StructureItem(box.DataSource(), box.DataField(), &isStructure))
        TakeStructureItem(box, *item);
    else
        ConvertLabelCaption(box);
}

// Unlike the combo box, the edit looks up its item by its lookup's CodeField. It converts its own
// caption only when it has no data source, or when its bill structure lacks that field; an edit
// bound to any other data set keeps its designed caption.
void StyleLabelEdit(tZKDBLabelEdit &edit, const zk::TStyleSettings *settings)
{
    TakeLabelColour(edit, settings);
    bool isStructure = false;
    const TMstSection *item = StructureItem(edit.DataSource(), edit.LookupField().CodeField, &isStructure);
    if (item)
        TakeStructureItem(edit, *item);
    else if (!edit.DataSource() || isStructure)
        ConvertLabelCaption(edit);
    if (settings && settings->LineColor.isValid())
        edit.setLineColor(settings->LineColor);
}

// Converts each step in a copy of the list and sets the list back once, only if at least one step
// changed.
void StyleWizardTree(TZKWizardTree &tree)
{
    QStringList steps = tree.Items();
    bool changed = false;
    for (QString &step : steps)
        changed |= Converted(step);
    if (changed)
        tree.setItems(steps);
}

void StyleSideBar(TZKOutBar &bar)
{
    // The panels are copied, their texts and their buttons' texts are converted in the copy, and
    // the bar is given the whole copy once, only when something changed.
    TSWOutPanels panels = bar.Panels();
    bool changed = false;
    for (int p = 0; p < panels.count(); ++p) {
        changed |= Converted(panels[p].Text);
        for (int b = 0; b < panels[p].Buttons.count(); ++b)
            changed |= Converted(panels[p].Buttons[b].Text);
    }
    if (changed)
        bar.setPanels(panels);
}

void StyleDataGrid(TZKDBGrid &grid, const zk::TStyleSettings *settings)
{
    QColor title = grid.TitleFontColor();
    TakeTextColour(title, settings);
    if (title != grid.TitleFontColor())
        grid.setTitleFontColor(title);
    // New titles need the title bands built again.
    TZKDBGridColumns &columns = grid.Columns();
    bool changed = false;
    // Captions are converted in place through the column objects; LayoutChanged runs only when at
    // least one of them changed.
    for (int i = 0; i < columns.Count(); ++i)
        changed |= Converted(columns.Items(i)->Title.Caption);
    if (changed)
        grid.LayoutChanged();
}

void StyleVerticalGrid(TZKDBVGrid &grid, const zk::TStyleSettings *settings)
{
    QColor title = grid.TitleFontColor();
    TakeTextColour(title, settings);
    if (title != grid.TitleFontColor())
        grid.setTitleFontColor(title);
    TZKDBVGridColumns &columns = grid.Columns();
    // Titles are converted in place without a layout call or a change flag; the two repaints below
    // run whether or not any title changed.
    for (int i = 0; i < columns.Count(); ++i)
        Converted(columns.Items(i)->Title.Caption);
    if (settings && settings->LineColor.isValid())
        grid.setLineColor(settings->LineColor);
    // Both the cell viewport and the vertical header's viewport are repainted, so the converted
    // titles and the new line colour show.
    grid.viewport()->update();
    grid.verticalHeader()->viewport()->update();
}

// The first rule that fits the object, in the order the classes are listed.
void StyleObject(QObject &object, const zk::TStyleSettings *settings)
{
    // An object caught by an earlier branch never reaches a later one, and an object that matches
    // no branch is left untouched.
    if (auto *label = qobject_cast<QLabel *>(&object)) {
        StyleLabel(*label, settings);
    } else if (auto *tree = qobject_cast<TZKWizardTree *>(&object)) {
        StyleWizardTree(*tree);
    } else if (auto *action = qobject_cast<QAction *>(&object)) {
        if (QString text = action->text(); Converted(text))
            action->setText(text);
    } else if (auto *labelBox = qobject_cast<TZKDBLabelComboBox *>(&object)) {
        StyleLabelComboBox(*labelBox, settings);
    } else if (qobject_cast<QCheckBox *>(&object) || qobject_cast<QPushButton *>(&object)
        || qobject_cast<TZkButton *>(&object)) {
        auto *button = static_cast<QAbstractButton *>(&object);
        if (QString text = button->text(); Converted(text))
            button->setText(text);
    } else if (auto *panel = qobject_cast<TZKPanel *>(&object)) {
        if (QString text = panel->Caption(); Converted(text))
            panel->setCaption(text);
    } else if (auto *labelEdit = qobject_cast<tZKDBLabelEdit *>(&object)) {
        StyleLabelEdit(*labelEdit, settings);
    } else if (auto *pages = qobject_cast<QTabWidget *>(&object)) {
        // Each tab's text is converted and set back by index, only when it changed.
        for (int i = 0; i < pages->count(); ++i) {
            if (QString text = pages->tabText(i); Converted(text))
                pages->setTabText(i, text);
        }
    } else if (auto *grid = qobject_cast<TZKDBGrid *>(&object)) {
        StyleDataGrid(*grid, settings);
    } else if (auto *bar = qobject_cast<TZKOutBar *>(&object)) {
        StyleSideBar(*bar);
    } else if (auto *vgrid = qobject_cast<TZKDBVGrid *>(&object)) {
        StyleVerticalGrid(*vgrid, settings);
    }
}

} // namespace

void ApplyFormStyle(QWidget &form)
{
    // The settings may be null. In that case every colour rule does nothing and only captions are
    // converted.
    const zk::TStyleSettings *settings = zk::SharedStyleSettings();
    if (QString title = form.windowTitle(); Converted(title))
        form.setWindowTitle(title);
    // findChildren searches recursively, so controls nested in panels, pages and group boxes are
    // styled too. The list is taken before any change, so objects created while styling are not
    // visited.
    const QList<QObject *> owned = form.findChildren<QObject *>();
    for (QObject *object : owned)
        StyleObject(*object, settings);
}
