/*
 * Runs the single code-lookup window. ShowImeLookup creates the window once, keeps it behind a
 * guarded pointer, fills in the kind, field and search text, clears the shared result and runs the
 * window modally. Each change of the search text, and each showing, builds the kind's query, opens
 * it into a fresh query object and hands that to the grid in place of the earlier rows. Enter or a
 * double click stores the current row's first column in the file's result string and closes; the
 * caller then reads it through ImeResultText.
 */
#include "ImeLookupWindow.h"

#include "ImeQueries.h"
#include "LookupSupport.h"
#include "db/DbError.h"
#include "frame/Globals.h"
#include "prompt/Prompter.h"
#include "zk/controls/StyleSettings.h"
#include "zk/controls/ZKEdits.h"
#include "zk/controls/ZKPanel.h"
#include "zk/controls/ZkButton.h"
#include "zk/data/DbErrorText.h"
#include "zk/data/ZKADOQuery.h"
#include "zk/data/ZKDBGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// QPointer turns null if the window is destroyed, so the next lookup builds a new one instead of
// using a deleted window.
QPointer<TFrmIME> g_frmIME;
// Shared by TakeRow and ImeResultText; it is cleared before each run, so a cancelled lookup reads
// as empty.
QString g_imeResultText;

} // namespace

TFrmIME::TFrmIME(QWidget *parent)
    : TFrmDlgBase(parent)
{
    setObjectName(QStringLiteral("FrmIME"));
    setWindowTitle(QStringLiteral("拼音五笔输入"));
    // The one window is kept for the next lookup.
    setAttribute(Qt::WA_DeleteOnClose, false);
    BtnClose()->hide();
    resize(360, 420);

    // The search box goes into the base's centre panel in the title area, found by its object
    // name.
    auto *centre = PnlTop()->findChild<TZKPanel *>(QStringLiteral("Pnlcenter"));
    EdtIME = MakeNamed<TZKEdit>(QStringLiteral("EdtIME"), centre);
    auto *centreLayout = new QHBoxLayout(centre);
    centreLayout->setContentsMargins(4, 8, 4, 8);
    centreLayout->addWidget(EdtIME);

    dbgrid = MakeNamed<TZKDBGrid>(QStringLiteral("dbgrid"), this);
    dbgrid->setOptions(dbgrid->Options() | TZKDBGridOption::dgRowSelect);
    dbgrid->setReadOnly(true);
    dbgrid->setDefaultRowHeight(20);
    ZKPanel1 = MakeNamed<TZKPanel>(QStringLiteral("ZKPanel1"), this);
    ZKPanel1->setCaption(QStringLiteral("[F10]输入[F6]切换拼音五笔[ENTER]确定[ESC]取消"));
    ZKPanel1->setFixedHeight(24);

    auto *outer = static_cast<QVBoxLayout *>(layout());
    // Drops the last item of the base layout, the room it keeps below the title, so the grid can
    // take the stretch instead.
    delete outer->takeAt(outer->count() - 1);
    outer->addWidget(dbgrid, 1);
    outer->addWidget(ZKPanel1);

    connect(EdtIME, &QLineEdit::textChanged, this, &TFrmIME::EdtIMEChange);
    connect(dbgrid, &TZKDBGrid::DblClick, this, &TFrmIME::TakeRow);
    EdtIME->installEventFilter(this);
    // Both the edit and the grid send their keys to eventFilter, so Enter, F6 and F10 work
    // whichever of them has focus.
    dbgrid->installEventFilter(this);
}

TFrmIME::~TFrmIME()
{
    // The grid lets go of the rows before they go.
    dbgrid->setDataSource(nullptr);
}

void TFrmIME::AfterShowHook()
{
    EdtIMEChange();
    EdtIME->setFocus();
}

void TFrmIME::EdtIMEChange()
{
    const zk::TStyleSettings *settings = zk::SharedStyleSettings();
    const db::Connection &connection = CurrentSession().connection();
    // Without shared style settings the input mode is 0, the pinyin column.
    const auto query = lookup::ImeQuery(connection, Kind, settings ? settings->InputMode : 0, EdtIME->text());
    // An unknown kind leaves the grid with its earlier rows.
    if (!query)
        return;
    // The new rows are opened before anything is swapped, so a failed query leaves the grid and
    // m_qryIME on the last rows that opened.
    auto rows = std::make_unique<TZKADOQuery>(connection);
    rows->setSql(query->sql, query->binds);
    try {
        rows->open();
    } catch (const db::DbError &error) {
        prompt::error(TranslateDbError(error.engineText()));
        return;
    }
    m_firstField = rows->fields().isEmpty() ? QString() : rows->fields().first().name;
    // The grid is pointed at the new rows before the move releases the old query object, so the
    // grid never holds a destroyed data set.
    dbgrid->setDataSource(rows.get());
    dbgrid->RebuildColumnsFromFields();
    dbgrid->LayoutChanged();
    m_qryIME = std::move(rows);
}

void TFrmIME::TakeRow()
{
    if (m_qryIME && m_qryIME->isActive())
        g_imeResultText = m_qryIME->isEmpty() ? QString() : m_qryIME->value(m_firstField).toString();
    close();
}

bool TFrmIME::FormKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        TakeRow();
        return true;
    case Qt::Key_F6:
        zk::CycleInputMode(lookup::MainWindow());
        return true;
    case Qt::Key_F10:
        EdtIME->setFocus();
        return true;
    default:
        return false;
    }
}

bool TFrmIME::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops the key at the watched widget, so Enter does not also reach the grid or
    // the edit.
    if (event->type() == QEvent::KeyPress && FormKey(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return TFrmDlgBase::eventFilter(watched, event);
}

void ShowImeLookup(const QString &kind, const QString &field, const QString &text)
{
    if (!lookup::IsImeKind(kind))
        return;
    if (!g_frmIME)
        g_frmIME = new TFrmIME;
    g_frmIME->Kind = kind;
    g_frmIME->Field = field;
    {
        // Setting the text searches once the window shows, not before.
        const QSignalBlocker quiet(g_frmIME->EdtIME);
        // Blocking textChanged keeps setText from running the query while the window may still be
        // hidden; AfterShowHook runs the query once the window shows.
        g_frmIME->EdtIME->setText(text);
    }
    g_imeResultText.clear();
    Prompter::current().runModal(*g_frmIME);
}

const QString &ImeResultText()
{
    return g_imeResultText;
}
