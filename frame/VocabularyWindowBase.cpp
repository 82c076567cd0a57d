/*
 * Base of the code-table windows, whose rows are edited in place in a grid over one query. Rows
 * are added, saved and deleted by buttons, F2 to F4, a context menu and keys inside the grid. A
 * derived window places buttonRow and calls showTable to load a table. From then on each command
 * first copies text still held in the cell editor into the row, and a row is posted only once its
 * Code field holds non-blank text. Unposted changes are cancelled, not saved, when another table
 * is shown, before a delete and when the window closes.
 */
#include "VocabularyWindowBase.h"

#include "DataModule.h"
#include "GridCommands.h"
#include "db/DbError.h"
#include "prompt/Prompter.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/data/ZKInplaceEdit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

const QColor kFixedColour(255, 227, 170);

} // namespace

TFrmVocabularyBase::TFrmVocabularyBase(QWidget *parent)
    : TFrmBaseD(parent)
    , AdoqData(DMData->ADOConnection1())
{
    // The window frees itself on close; closeEvent cancels and closes the query before that.
    setAttribute(Qt::WA_DeleteOnClose);
    Panel3 = MakeNamed<QLabel>(QStringLiteral("Panel3"), this);
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setAutoFillBackground(true);

    DBGrid1 = MakeNamed<TZKDBGrid>(QStringLiteral("DBGrid1"), this);
    DBGrid1->setFixedColor(kFixedColour);
    DBGrid1->setOptions(TZKDBGridOption::dgEditing | TZKDBGridOption::dgTitles | TZKDBGridOption::dgColumnResize
        | TZKDBGridOption::dgColLines | TZKDBGridOption::dgRowLines | TZKDBGridOption::dgIndicator
        | TZKDBGridOption::dgTabs);
    DBGrid1->setDataSource(&AdoqData);
    // Grid key presses go to gridKeyDown, which answers true for the keys it handles.
    DBGrid1->setOnKeyDown([this](QKeyEvent &event) { return gridKeyDown(event); });
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("增加记录"), this, &TFrmVocabularyBase::BtAddClick)
        ->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addAction(QStringLiteral("删除记录"), this, &TFrmVocabularyBase::AskDelete)
        ->setObjectName(QStringLiteral("N2"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->mapToGlobal(at)); });

    BtAdd = MakeButton(this, QStringLiteral("BtAdd"), QStringLiteral("新增(F2)"));
    BtSave = MakeButton(this, QStringLiteral("BtSave"), QStringLiteral("保存(F3)"));
    BtDelete = MakeButton(this, QStringLiteral("BtDelete"), QStringLiteral("删除(F4)"));
    connect(BtAdd, &QPushButton::clicked, this, &TFrmVocabularyBase::BtAddClick);
    connect(BtSave, &QPushButton::clicked, this, &TFrmVocabularyBase::BtSaveClick);
    connect(BtDelete, &QPushButton::clicked, this, &TFrmVocabularyBase::BtDeleteClick);
}

QHBoxLayout *TFrmVocabularyBase::buttonRow()
{
    return ButtonRow({BtAdd, BtSave, BtDelete});
}

void TFrmVocabularyBase::showTable(const QString &table, const QString &title, const QString &sql)
{
    // A row being added or edited in the old table is discarded, not saved, before the query is
    // replaced.
    if (rowBeingChanged())
        AdoqData.cancel();
    m_table = table;
    Panel3->setText(title);
    AdoqData.close();
    AdoqData.setSql(sql);
    AdoqData.setUpdateTable(table);
    AdoqData.open();
    DBGrid1->LayoutChanged();
}

void TFrmVocabularyBase::takeCellText()
{
    TZKInplaceEdit *editor = DBGrid1->InplaceEditor();
    // Text typed in an open cell editor but not yet moved into the field is written in here;
    // without this, post would miss the value being typed.
    if (editor && editor->isVisible() && rowBeingChanged())
        DBGrid1->SetEditText(DBGrid1->currentIndex(), editor->text());
}

bool TFrmVocabularyBase::rowBeingChanged() const
{
    return AdoqData.state() == data::DataSet::State::Edit || AdoqData.state() == data::DataSet::State::Insert;
}

bool TFrmVocabularyBase::rowHasCode() const
{
    // A code that is blank after trimming counts as none: "  " fails and "A1" passes.
    return !AdoqData.isEmpty() && !AdoqData.value(QStringLiteral("Code")).toString().trimmed().isEmpty();
}

bool TFrmVocabularyBase::postRow()
{
    try {
        // A database error shows the engine's own text, and the caller learns of the failure from
        // false.
        AdoqData.post();
    } catch (const db::DbError &error) {
        prompt::error(error.engineText());
        return false;
    }
    return true;
}

void TFrmVocabularyBase::BtAddClick()
{
    if (!AdoqData.isActive())
        return;
    takeCellText();
    // A row without its code stays open for it to be typed.
    if (rowBeingChanged() && (!rowHasCode() || !postRow()))
        return;
    // A new row is appended only when nothing was pending or the pending row posted; the first
    // column is then selected for typing.
    AdoqData.append();
    DBGrid1->setSelectedIndex(0);
    DBGrid1->setFocus();
}

void TFrmVocabularyBase::BtSaveClick()
{
    takeCellText();
    // A changed row without a code is left as it is, with no message.
    if (rowBeingChanged() && rowHasCode())
        postRow();
}

void TFrmVocabularyBase::BtDeleteClick()
{
    if (!AdoqData.isActive())
        return;
    // A pending change is cancelled first, and the delete then removes whatever row is current
    // after the cancel.
    if (rowBeingChanged())
        AdoqData.cancel();
    if (AdoqData.isEmpty())
        return;
    try {
        AdoqData.deleteRecord();
    } catch (const db::DbError &error) {
        prompt::error(error.engineText());
    }
}

void TFrmVocabularyBase::AskDelete()
{
    // Any answer but Ok leaves the row in place.
    const auto answer = Prompter::current().message({QStringLiteral("询问"), QStringLiteral("是否删除此记录？"),
        QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok});
    if (answer == QMessageBox::Ok)
        BtDeleteClick();
}

// Shared by the form and the grid so that F2 to F4 work wherever focus sits; true tells the caller
// the key was used.
bool TFrmVocabularyBase::runFunctionKey(int key)
{
    switch (key) {
    case Qt::Key_F2:
        BtAddClick();
        return true;
    case Qt::Key_F3:
        BtSaveClick();
        return true;
    case Qt::Key_F4:
        BtDeleteClick();
        return true;
    default:
        return false;
    }
}

void TFrmVocabularyBase::FormKeyDown(QKeyEvent *event)
{
    TFrmBaseD::FormKeyDown(event);
    // Only keys the base form left unaccepted fall through to the function keys.
    if (!event->isAccepted() && runFunctionKey(event->key()))
        event->accept();
}

bool TFrmVocabularyBase::gridKeyDown(QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
        return runFunctionKey(event.key());
    case Qt::Key_Delete: {
        TZKInplaceEdit *editor = DBGrid1->InplaceEditor();
        // With the cell editor open, Delete stays with the editor; otherwise the window asks and
        // then deletes the row.
        if (editor && editor->isVisible())
            return false; // Del edits the cell's text
        AskDelete();
        event.accept();
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Plain Enter and keypad Enter are taken; any other modifier, such as Shift with Enter,
        // leaves the key to the grid.
        if (event.modifiers() & ~Qt::KeypadModifier)
            return false;
        enterInGrid();
        event.accept();
        return true;
    default:
        return false;
    }
}

void TFrmVocabularyBase::enterInGrid()
{
    if (!AdoqData.isActive())
        return;
    takeCellText();
    // Enter first walks right across the columns: with 3 columns, Enter at column 0 or 1 moves one
    // step, and only at column 2 does it finish the row.
    const int column = DBGrid1->SelectedIndex();
    if (column + 1 < DBGrid1->Columns().Count()) {
        DBGrid1->setSelectedIndex(column + 1);
        return;
    }
    // A row without a code sends the selection to the Code column instead of leaving the row.
    if (!rowHasCode()) {
        if (TZKColumn *code = ColumnByFieldName(*DBGrid1, QStringLiteral("Code")))
            DBGrid1->setSelectedIndex(DBGrid1->Columns().IndexOf(code));
        return;
    }
    if (rowBeingChanged() && !postRow())
        return;
    // When eof() reports the end, a new row is appended; otherwise the cursor moves to the next
    // row.
    if (AdoqData.eof())
        AdoqData.append();
    else
        AdoqData.next();
    DBGrid1->setSelectedIndex(0);
}

void TFrmVocabularyBase::closeEvent(QCloseEvent *event)
{
    // Unposted edits are discarded, not saved, when the window closes.
    if (rowBeingChanged())
        AdoqData.cancel();
    AdoqData.close();
    TFrmBaseD::closeEvent(event);
}
