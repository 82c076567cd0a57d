/*
 * Lists the reservations of one item kind in a read-only grid, filtered by the opener's condition
 * or one built from the search box. The librarian can delete a row or see its reader. The
 * constructor builds the widgets, and InitForm colours them and runs the first query. Every
 * listing goes through list, which keeps the condition. ShowWaitingReservations opens the form
 * after a return only when a reservation waits for a returned copy.
 */
#include "ReservationListWindow.h"

#include "LoanListGrid.h"
#include "LoanLists.h"
#include "ReaderDetailDialog.h"
#include "db/DbError.h"
#include "frame/DataModule.h"
#include "frame/ItemKind.h"
#include "frame/Messages.h"
#include "prompt/Prompter.h"
#include "zk/controls/MessageBox.h"
#include "zk/data/ZKDBGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kFormColour(242, 228, 185);
const QColor kFixedColour(255, 216, 134);

} // namespace

TFrmReservationList::TFrmReservationList(const ItemKind &kind, const db::Condition &condition, QWidget *parent)
    : TFrmBaseD(parent)
    , AdoqDest(DMData->ADOConnection1())
    , m_kind(kind)
    , m_condition(condition)
{
    // The object name comes from the kind, so books and magazines each get their own form name.
    setObjectName(kind.reservationForm);
    setWindowTitle(QStringLiteral("预约记录"));
    resize(620, 400);

    EditCode = MakeNamed<QLineEdit>(QStringLiteral("EditCode"), this);
    EditCode->setToolTip(QStringLiteral("输入%1编号/名称,回车!").arg(kind.word));
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("%1编号\\名称").arg(kind.word), this));
    search->addWidget(EditCode, 1);

    DBGrid1 = MakeNamed<TZKDBGrid>(QStringLiteral("DBGrid1"), this);
    DBGrid1->setReadOnly(true);
    DBGrid1->setOptions(TZKDBGridOption::dgTitles | TZKDBGridOption::dgColumnResize | TZKDBGridOption::dgColLines
        | TZKDBGridOption::dgRowLines | TZKDBGridOption::dgRowSelect | TZKDBGridOption::dgAlwaysShowSelection);
    AddListColumn(DBGrid1, QStringLiteral("Rcode"), QStringLiteral("读者编号"));
    AddListColumn(DBGrid1, QStringLiteral("ReaderName"), QStringLiteral("读者姓名"));
    AddListColumn(DBGrid1, QStringLiteral("BorrowDate"), QStringLiteral("预约日期"));
    AddListColumn(DBGrid1, QStringLiteral("Code"), kind.word + QStringLiteral("编号"));
    AddListColumn(DBGrid1, QStringLiteral("BookName"), kind.word + QStringLiteral("名称"), 150);
    AddIssueColumns(DBGrid1, kind);
    DBGrid1->setDataSource(&AdoqDest);

    BtDelete = MakeButton(this, QStringLiteral("BtDelete"), QStringLiteral("删除记录"));
    BtLook = MakeButton(this, QStringLiteral("BtLook"), QStringLiteral("联系信息"));
    BtClose = MakeButton(this, QStringLiteral("BtClose"), QStringLiteral("关闭"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ButtonRow({BtDelete, BtLook, BtClose}));

    // The filter catches Return in the search box, and the grid's keys are routed to the form.
    EditCode->installEventFilter(this);
    RouteKeysToForm(DBGrid1);
    connect(DBGrid1, &TZKDBGrid::DblClick, this, &TFrmReservationList::BtLookClick);
    connect(BtDelete, &QPushButton::clicked, this, &TFrmReservationList::BtDeleteClick);
    connect(BtLook, &QPushButton::clicked, this, &TFrmReservationList::BtLookClick);
    connect(BtClose, &QPushButton::clicked, this, &TFrmReservationList::close);
}

void TFrmReservationList::InitForm()
{
    TFrmBaseD::InitForm();
    ColourBackground(this, kFormColour);
    DBGrid1->setFixedColor(kFixedColour);
    // The first listing uses the condition passed in; the grid's layout and focus follow once the
    // data set is open.
    list(m_condition);
    DBGrid1->LayoutChanged();
    DBGrid1->setFocus();
}

void TFrmReservationList::list(const db::Condition &condition)
{
    // Kept as the condition on screen; the query text and its bind values both come from
    // ReservationQuery for this kind.
    m_condition = condition;
    const circulation::ListQuery query = circulation::ReservationQuery(m_kind, condition);
    AdoqDest.setSql(query.sql, query.binds);
    AdoqDest.open();
}

void TFrmReservationList::Search()
{
    // The search text becomes a new condition, built against the connection, and replaces the one
    // kept.
    list(circulation::ReservationSearch(DMData->ADOConnection1(), EditCode->text()));
}

void TFrmReservationList::BtDeleteClick()
{
    // Nothing to act on when the query is closed or has no rows.
    if (!AdoqDest.isActive() || AdoqDest.isEmpty())
        return;
    // A misclick would cost the reader the place in the queue.
    if (TZKMsgdlg::AskQuestion(QStringLiteral("是否删除此记录？"), QStringLiteral("询问"), 2) != QMessageBox::Yes)
        return;
    // A database error is reported in a message and goes no further; the list is requeried either
    // way.
    try {
        circulation::DeleteReservation(
            DMData->ADOConnection1(), m_kind, AdoqDest.value(QStringLiteral("Id")).toLongLong());
    } catch (const db::DbError &) {
        ShowInfo(QStringLiteral("删除出错！"));
    }
    AdoqDest.requery();
}

void TFrmReservationList::BtLookClick()
{
    if (!AdoqDest.isActive() || AdoqDest.isEmpty())
        return;
    ShowReaderDetail(AdoqDest.value(QStringLiteral("Rcode")).toString(), this);
}

bool TFrmReservationList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Either Return key runs the search, and the event is swallowed; every other event reaches
        // the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Search();
            return true;
        }
    }
    return TFrmBaseD::eventFilter(watched, event);
}

void ShowReservationList(const ItemKind &kind, QWidget *parent, const db::Condition &condition)
{
    // The form lives on the stack for the length of the modal run.
    TFrmReservationList list(kind, condition, parent);
    Prompter::current().runModal(list);
}

bool ShowWaitingReservations(const ItemKind &kind, QWidget *parent, const QStringList &returnedCodes)
{
    // Returns false without opening the form when no reservation matches any returned code.
    if (!circulation::AnyReservationOf(DMData->ADOConnection1(), kind, returnedCodes))
        return false;
    ShowReservationList(kind, parent, circulation::ReservationsOfCopies(returnedCodes));
    return true;
}
