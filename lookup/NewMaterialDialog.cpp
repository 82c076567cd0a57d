/*
 * Builds the new-item dialog, where three vertical grids share one structure, Item. Each grid
 * shows the sections of the EMaterial layout whose DBControl matches the grid's object name.
 * Prepare runs before showing: it loads the layout and fills the grids, then either loads an
 * existing item by code or appends a row seeded from the caller's field. Save hands the row to
 * SaveNewMaterial and writes the resulting code back into the caller's field. F5 saves anywhere;
 * Enter on a grid's last row moves to the next grid, or saves after the third.
 */
#include "NewMaterialDialog.h"

#include "NewMaterial.h"
#include "dataset/QueryDataSet.h"
#include "db/DbError.h"
#include "prompt/Prompter.h"
#include "zk/controls/MessageBox.h"
#include "zk/controls/ZkButton.h"
#include "zk/data/DbErrorText.h"
#include "zk/data/ZKDBVGrid.h"
#include "zk/data/ZKSharedModule.h"
#include "zk/data/ZKStream.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

TFrmNewMaterial::TFrmNewMaterial(QWidget *parent)
    : TFrmDlgBase(parent)
{
    setObjectName(QStringLiteral("FrmNewMaterial"));
    setWindowTitle(QStringLiteral("新件"));
    resize(640, 360);
    auto *grids = new QHBoxLayout;
    // All three grids point at the same Item, so a value typed in one belongs to the row the
    // others show and Save writes.
    for (TZKDBVGrid **grid : {&DBVBase, &Base2, &dbvPlus}) {
        *grid = new TZKDBVGrid(this);
        (*grid)->setDataSource(&Item);
        (*grid)->installEventFilter(this);
        grids->addWidget(*grid);
    }
    // The object names matter: buildRows matches them against each section's DBControl.
    DBVBase->setObjectName(QStringLiteral("DBVBase"));
    Base2->setObjectName(QStringLiteral("Base2"));
    dbvPlus->setObjectName(QStringLiteral("dbvPlus"));
    BtnSave = MakeNamed<TZkButton>(QStringLiteral("BtnSave"), this);
    BtnSave->setText(QStringLiteral("保存"));
    BtnSave->setToolTip(QStringLiteral("保存新件，快捷键[F5]"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    // The grids take the room the base keeps below its title panel.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    delete outer->takeAt(outer->count() - 1);
    outer->addLayout(grids, 1);
    outer->addLayout(buttons);
    connect(BtnSave, &TZkButton::clicked, this, &TFrmNewMaterial::Save);
}

bool TFrmNewMaterial::Prepare(const QString &code, TZKRctStr *caller, int field, const QString &name)
{
    // If the layout cannot be prepared, ShowNewMaterial deletes the dialog without showing it.
    if (!Item.PrepareFields(QStringLiteral("EMaterial"), false))
        return false;
    for (TZKDBVGrid *grid : {DBVBase, Base2, dbvPlus})
        buildRows(grid);
    m_caller = caller;
    m_field = field;
    // With a code, the existing item is opened into a temporary data set and copied into Item, so
    // the dialog edits that item; the caller and field are still kept for Save.
    if (!code.isEmpty()) {
        data::QueryDataSet existing(TZKSharedModule::instance().RequireConnection());
        Item.OpenWith({QStringLiteral("tMaterial.ItemCode = ?"), {code}}, existing);
        Item.LoadFromDataSet(&existing);
        Item.first();
        return true;
    }
    // Without a code a blank row is appended; the caller field's current text seeds all three code
    // fields, and the given name seeds ItemName.
    Item.append();
    if (caller && field >= 0) {
        const QString codes = caller->FieldText(field);
        for (const char *codeField : {"ItemCode", "PartsCode", "LevelCode"}) {
            const int f = Item.fieldIndex(QLatin1String(codeField));
            if (f >= 0)
                Item.AssignText(f, codes);
        }
        const int itemName = Item.fieldIndex(QStringLiteral("ItemName"));
        if (itemName >= 0)
            Item.AssignText(itemName, name);
    }
    return true;
}

void TFrmNewMaterial::buildRows(TZKDBVGrid *grid)
{
    grid->Columns().Clear();
    for (const TMstSection &section : std::as_const(Item.MstSections)) {
        // Case is ignored, so a section naming dbvbase lands in DBVBase; a section for any other
        // control name shows in none of the grids.
        if (section.DBControl.compare(grid->objectName(), Qt::CaseInsensitive) != 0)
            continue;
        TVColumn *row = grid->Columns().Add();
        row->FieldName = section.ResultName();
        row->Title.Caption = section.CFieldName;
        row->ReadOnly = section.IsReadOnly;
        // Only editable rows with an action get the ellipsis button; a read-only row never offers
        // a lookup.
        if (!section.IsReadOnly && !section.ActionType.isEmpty())
            row->ButtonStyle = TZKColumnButtonStyle::cbsEllipsis;
    }
    grid->Columns().Changed();
}

void TFrmNewMaterial::Save()
{
    QString code;
    QString error;
    // A failed save is reported under the dialog's title, and the dialog stays open for
    // correction.
    if (!lookup::SaveNewMaterial(Item, &code, &error)) {
        TZKMsgdlg::ShowError(TranslateDbError(error), windowTitle());
        return;
    }
    if (m_caller && m_field >= 0) {
        // Only a caller in browse is switched to edit; one already editing keeps its state.
        if (m_caller->state() == data::DataSet::State::Browse)
            m_caller->edit();
        m_caller->SetFieldText(m_field, code);
    }
    accept();
}

bool TFrmNewMaterial::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F5) {
            Save();
            return true;
        }
        auto *grid = qobject_cast<TZKDBVGrid *>(watched);
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Only Enter on a grid's last row jumps; on other rows the key reaches the grid as usual.
        if (grid && enter && grid->model() && grid->currentIndex().row() == grid->model()->rowCount() - 1) {
            // The order is DBVBase, Base2, dbvPlus; Enter on the last row of dbvPlus saves.
            TZKDBVGrid *next = grid == DBVBase ? Base2 : grid == Base2 ? dbvPlus : nullptr;
            if (!next) {
                Save();
            } else {
                next->setFocus();
                // Focus lands on row 0 of the next grid, in the column used before, or in column 0
                // when there was no current column (index -1).
                next->setCurrentIndex(next->model()->index(0, std::max(grid->currentIndex().column(), 0)));
            }
            return true;
        }
    }
    return TFrmDlgBase::eventFilter(watched, event);
}

void TFrmNewMaterial::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        Save();
        return;
    }
    TFrmDlgBase::keyPressEvent(event);
}

void ShowNewMaterial(const QString &code, TZKRctStr *caller, int field, const QString &name)
{
    // The dialog is built on the heap and deleted at once if Prepare fails or throws, before it is
    // ever shown.
    auto *dialog = new TFrmNewMaterial;
    const QPointer<TFrmNewMaterial> guard(dialog);
    try {
        if (!dialog->Prepare(code, caller, field, name)) {
            delete dialog;
            return;
        }
    } catch (const std::exception &e) {
        delete dialog;
        TZKMsgdlg::ShowError(TranslateDbError(QString::fromStdString(e.what())), QStringLiteral("新件"));
        return;
    }
    Prompter::current().runModal(*dialog);
    // The real dialog deletes itself when it closes; a scripted one is left.
    if (guard)
        guard->deleteLater();
}
