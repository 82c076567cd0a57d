/*
 * Builds the quantity dialog over a bill grid's current row. It adds one label edit for each
 * wanted field that the grid has a column for, stacks them downward and binds each to the grid's
 * data set. The dialog watches the edits, so F2, or Enter in the last edit, calls PostAndClose,
 * which writes changed edit text into the row and posts it. Any close that is not an accept
 * cancels a row still in edit or insert.
 */
#include "AddItemRctDialog.h"

#include "prompt/Prompter.h"
#include "zk/controls/ZKLabelEdit.h"
#include "zk/data/ZKDBGrid.h"

#include <QKeyEvent>
#include <QPointer>

namespace {

// The figures the dialog offers after the code, in order, when the grid shows them.
const char *const kFigureFields[] = {"ItemName", "Model", "Qty", "MaxQty", "minQty", "DisCount", "Price", "Bprice"};
// The outgoing-parts bill also asks who takes the parts and for which class.
const char *const kOutgoingFields[] = {"Charger", "Class"};

// Pixel layout of the edits: the left edge, the top of the first figure edit below the code edit
// at 65, and the step between edits, so the third figure shown sits at 87 + 2*22 = 131.
constexpr int kLeft = 80;
constexpr int kFirstTop = 87;
constexpr int kStep = 22;

} // namespace

TFrmAddItemRct::TFrmAddItemRct(TZKDBGrid &grid, QWidget *parent)
    : TFrmDlgBase(parent)
    , m_grid(grid)
{
    setObjectName(QStringLiteral("FrmAddItemRct"));
    setWindowTitle(QStringLiteral("请输入数量"));
    addEdit(QStringLiteral("ItemCode"), 65)->setEnabled(false);
    QStringList wanted;
    for (const char *field : kFigureFields)
        wanted << QLatin1String(field);
    // The two outgoing fields are added only when the grid's window is named FrmRpSOutItem; a grid
    // without a window gets only the figures.
    if (grid.window() && grid.window()->objectName() == u"FrmRpSOutItem") {
        for (const char *field : kOutgoingFields)
            wanted << QLatin1String(field);
    }
    int top = kFirstTop;
    for (const QString &field : std::as_const(wanted)) {
        // A field with no grid column gets no edit and takes no step, so the edits shown stay
        // packed without gaps.
        if (!ColumnByFieldName(grid, field))
            continue;
        tZKDBLabelEdit *edit = addEdit(field, top);
        top += kStep;
        if (field == u"ItemName")
            edit->setEnabled(false);
        if (field == u"Qty")
            m_qty = edit;
    }
    // The height follows the last step: with all eight figures shown, top ends at 87 + 8*22 = 263
    // and the dialog is 293 high and 320 wide.
    resize(kLeft + 240, top + 30);
}

tZKDBLabelEdit *TFrmAddItemRct::addEdit(const QString &field, int top)
{
    // The edits stand where the form places them, below the title panel.
    auto *edit = MakeNamed<tZKDBLabelEdit>(QStringLiteral("Edt") + field, this);
    edit->setDataSource(m_grid.DataSource());
    edit->setDataField(field);
    if (const TZKColumn *column = ColumnByFieldName(m_grid, field)) {
        edit->setLabelCaption(column->Title.Caption);
        // A field without a grid column keeps the edit's own caption and read-only state.
        edit->setDataReadOnly(column->ReadOnly);
    }
    edit->setGeometry(kLeft, top, 200, 21);
    // Keys typed in each edit pass through this dialog's eventFilter, which is how F2 and Enter
    // are seen while an edit has focus.
    edit->installEventFilter(this);
    m_edits << edit;
    return edit;
}

void TFrmAddItemRct::AfterShowHook()
{
    if (m_qty)
        m_qty->setFocus();
}

void TFrmAddItemRct::PostAndClose()
{
    data::DataSet *rows = m_grid.DataSource();
    try {
        // Only edits whose link reports a change write their text back, so untouched fields keep
        // the row's values.
        for (tZKDBLabelEdit *edit : std::as_const(m_edits)) {
            if (edit->DataLink().Modified())
                edit->DataLink().UpdateRecord(edit->text());
        }
        // The row is posted only while it is being changed; a row already in browse is left as it
        // is, and the dialog still closes.
        if (rows && (rows->state() == data::DataSet::State::Edit || rows->state() == data::DataSet::State::Insert))
            rows->post();
    } catch (const data::DataSetError &error) {
        prompt::error(QString::fromUtf8(error.what()));
        return;
    }
    accept();
}

void TFrmAddItemRct::done(int result)
{
    data::DataSet *rows = m_grid.DataSource();
    // Any result other than Accepted cancels the pending row; an accepted close has already posted
    // it, so nothing is undone.
    if (result != Accepted && rows
        && (rows->state() == data::DataSet::State::Edit || rows->state() == data::DataSet::State::Insert))
        rows->cancel();
    TFrmDlgBase::done(result);
}

bool TFrmAddItemRct::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter posts only from the last edit; in earlier edits it falls through to the base
        // filter.
        if (key == Qt::Key_F2 || (enter && !m_edits.isEmpty() && watched == m_edits.last())) {
            PostAndClose();
            return true;
        }
    }
    return TFrmDlgBase::eventFilter(watched, event);
}

void TFrmAddItemRct::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        PostAndClose();
        return;
    }
    TFrmDlgBase::keyPressEvent(event);
}

void ShowAddItemRct(TZKDBGrid &grid)
{
    const data::Field *field = grid.SelectedField();
    // Case is ignored, so itemcode also opens the dialog; a grid without a selected field does
    // nothing.
    if (!field || field->name.compare(u"ItemCode", Qt::CaseInsensitive) != 0)
        return;
    auto *dialog = new TFrmAddItemRct(grid);
    const QPointer<TFrmAddItemRct> guard(dialog);
    Prompter::current().runModal(*dialog);
    // The real dialog deletes itself when it closes; a scripted one is left.
    if (guard)
        guard->deleteLater();
}
