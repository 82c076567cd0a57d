#include "FormStyle.h"

#include "zk/controls/Drawing.h"
#include "zk/controls/StyleSettings.h"
#include "zk/controls/ZKPanel.h"
#include "zk/controls/ZkButton.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKDBVGrid.h"

#include <QAction>
#include <QCheckBox>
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

void StyleLabel(QLabel &label, const zk::TStyleSettings *settings)
{
    if (QString text = label.text(); Converted(text))
        label.setText(text);
    if (settings && settings->TextColor.isValid() && label.palette().color(QPalette::WindowText) == kMarkedGreen) {
        QPalette colours = label.palette();
        colours.setColor(QPalette::WindowText, settings->TextColor);
        label.setPalette(colours);
    }
}

void StyleDataGrid(TZKDBGrid &grid)
{
    // New titles need the title bands built again.
    TZKDBGridColumns &columns = grid.Columns();
    bool changed = false;
    for (int i = 0; i < columns.Count(); ++i)
        changed |= Converted(columns.Items(i)->Title.Caption);
    if (changed)
        grid.LayoutChanged();
}

void StyleVerticalGrid(TZKDBVGrid &grid, const zk::TStyleSettings *settings)
{
    TZKDBVGridColumns &columns = grid.Columns();
    for (int i = 0; i < columns.Count(); ++i)
        Converted(columns.Items(i)->Title.Caption);
    if (settings && settings->LineColor.isValid())
        grid.setLineColor(settings->LineColor);
    grid.viewport()->update();
    grid.verticalHeader()->viewport()->update();
}

// The first rule that fits the object, in the order the classes are listed.
void StyleObject(QObject &object, const zk::TStyleSettings *settings)
{
    if (auto *label = qobject_cast<QLabel *>(&object)) {
        StyleLabel(*label, settings);
    } else if (auto *action = qobject_cast<QAction *>(&object)) {
        if (QString text = action->text(); Converted(text))
            action->setText(text);
    } else if (qobject_cast<QCheckBox *>(&object) || qobject_cast<QPushButton *>(&object)
        || qobject_cast<TZkButton *>(&object)) {
        auto *button = static_cast<QAbstractButton *>(&object);
        if (QString text = button->text(); Converted(text))
            button->setText(text);
    } else if (auto *panel = qobject_cast<TZKPanel *>(&object)) {
        if (QString text = panel->Caption(); Converted(text))
            panel->setCaption(text);
    } else if (auto *pages = qobject_cast<QTabWidget *>(&object)) {
        for (int i = 0; i < pages->count(); ++i) {
            if (QString text = pages->tabText(i); Converted(text))
                pages->setTabText(i, text);
        }
    } else if (auto *grid = qobject_cast<TZKDBGrid *>(&object)) {
        StyleDataGrid(*grid);
    } else if (auto *vgrid = qobject_cast<TZKDBVGrid *>(&object)) {
        StyleVerticalGrid(*vgrid, settings);
    }
}

} // namespace

void ApplyFormStyle(QWidget &form)
{
    const zk::TStyleSettings *settings = zk::SharedStyleSettings();
    if (QString title = form.windowTitle(); Converted(title))
        form.setWindowTitle(title);
    const QList<QObject *> owned = form.findChildren<QObject *>();
    for (QObject *object : owned)
        StyleObject(*object, settings);
}
