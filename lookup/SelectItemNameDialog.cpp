/*
 * A modal picker listing the result of Items, a query on the given connection, in a read-only,
 * row-select grid. Enter on the grid or a double click stores column 0 of the current row and
 * accepts.
 */
#include "SelectItemNameDialog.h"

#include "zk/data/ZKDBGrid.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TFrmSelectItemName::TFrmSelectItemName(const db::Connection &connection, QWidget *parent)
    : TFrmDlgBase(parent)
    , Items(connection)
{
    setObjectName(QStringLiteral("FrmSelectItemName"));
    setWindowTitle(QStringLiteral("请选择品种"));
    resize(420, 320);
    DBGrid = MakeNamed<TZKDBGrid>(QStringLiteral("DBGrid"), this);
    DBGrid->setOptions(DBGrid->Options() | TZKDBGridOption::dgRowSelect);
    DBGrid->setReadOnly(true);
    DBGrid->setDataSource(&Items);
    // The grid takes the room the base keeps below its title panel.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    // Removes the base layout's last item and puts the grid in that place with stretch 1, so the
    // grid fills the room below the title panel.
    delete outer->takeAt(outer->count() - 1);
    outer->addWidget(DBGrid, 1);
    DBGrid->installEventFilter(this);
    connect(DBGrid, &TZKDBGrid::DblClick, this, &TFrmSelectItemName::Choose);
}

void TFrmSelectItemName::Choose()
{
    // A negative record number means there is no current row; the dialog then stays open and the
    // chosen code stays empty.
    if (Items.recNo() < 0)
        return;
    m_chosen = Items.value(0).toString();
    accept();
}

bool TFrmSelectItemName::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose();
            // Returning true keeps the grid from handling Enter itself.
            return true;
        }
    }
    return TFrmDlgBase::eventFilter(watched, event);
}
