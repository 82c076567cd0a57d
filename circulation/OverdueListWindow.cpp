/*
 * Lists one item kind's overdue loans in a read-only grid. The constructor builds the columns, the
 * buttons and the layout, and the kind fixes the window's name, title and item columns. InitForm
 * colours the window and opens AdoqDest on the overdue query for the business date. BtLookClick
 * shows the reader of the current row. The two small subclasses pass the book or the magazine
 * kind.
 */
#include "OverdueListWindow.h"

#include "LoanListGrid.h"
#include "LoanLists.h"
#include "ReaderDetailDialog.h"
#include "frame/DataModule.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "zk/data/ZKDBGrid.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kFormColour(242, 228, 185);
const QColor kFixedColour(255, 216, 134);

} // namespace

TFrmExceedList::TFrmExceedList(const ItemKind &kind, QWidget *parent)
    : TFrmBaseD(parent)
    , AdoqDest(DMData->ADOConnection1())
    , m_kind(kind)
{
    setObjectName(kind.overdueForm);
    setWindowTitle(kind.word + QStringLiteral("逾期未还"));
    // The window frees itself when closed, so no holder may use it after close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 360);

    DBGrid1 = MakeNamed<TZKDBGrid>(QStringLiteral("DBGrid1"), this);
    DBGrid1->setReadOnly(true);
    DBGrid1->setOptions(TZKDBGridOption::dgTitles | TZKDBGridOption::dgColumnResize | TZKDBGridOption::dgColLines
        | TZKDBGridOption::dgRowLines | TZKDBGridOption::dgRowSelect | TZKDBGridOption::dgAlwaysShowSelection);
    AddListColumn(DBGrid1, QStringLiteral("RName"), QStringLiteral("读者姓名"));
    AddListColumn(DBGrid1, QStringLiteral("ReturnDate"), QStringLiteral("应还日"));
    AddListColumn(DBGrid1, QStringLiteral("Code"), kind.word + QStringLiteral("编号"));
    AddListColumn(DBGrid1, QStringLiteral("BName"), kind.word + QStringLiteral("名称"), 180);
    AddIssueColumns(DBGrid1, kind);
    // The grid reads AdoqDest, which has no SQL until InitForm sets it.
    DBGrid1->setDataSource(&AdoqDest);

    BtLook = MakeButton(this, QStringLiteral("BtLook"), QStringLiteral("联系"));
    BtClose = MakeButton(this, QStringLiteral("BtClose"), QStringLiteral("关闭"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ButtonRow({BtLook, BtClose}));

    RouteKeysToForm(DBGrid1);
    connect(BtLook, &QPushButton::clicked, this, &TFrmExceedList::BtLookClick);
    connect(BtClose, &QPushButton::clicked, this, &TFrmExceedList::close);
}

void TFrmExceedList::InitForm()
{
    TFrmBaseD::InitForm();
    ColourBackground(this, kFormColour);
    DBGrid1->setFixedColor(kFixedColour);
    // Built in InitForm, not the constructor, so the list uses the business date as it stands when
    // the window is initialised.
    const circulation::ListQuery query = circulation::OverdueQuery(m_kind, BusinessDate());
    AdoqDest.setSql(query.sql, query.binds);
    AdoqDest.open();
    // Follows open, so the grid lays out against the rows just read.
    DBGrid1->LayoutChanged();
    DBGrid1->setFocus();
}

void TFrmExceedList::BtLookClick()
{
    // A closed or empty list has no current row, so there is no reader to show.
    if (!AdoqDest.isActive() || AdoqDest.isEmpty())
        return;
    // Rcode comes from the current row of AdoqDest; the grid selects whole rows.
    ShowReaderDetail(AdoqDest.value(QStringLiteral("Rcode")).toString(), this);
}

// Fixes the kind, so each of the two lists is a class of its own.
TFrmBookExceedList::TFrmBookExceedList(QWidget *parent)
    : TFrmExceedList(BookKind(), parent)
{
}

TFrmMagzExceedList::TFrmMagzExceedList(QWidget *parent)
    : TFrmExceedList(MagazineKind(), parent)
{
}
