/*
 * Runs the operator rights window: operators listed in a grid on the left, their rights as
 * checkboxes spread over five tabs on the right. Moving the grid's current row calls LoadRights,
 * which reads that operator's rights into m_rightFlags and the boxes. "授权" copies the boxes into
 * m_rightFlags and saves them through admin::SaveRights. Add, edit and delete go through
 * TFrmUseradd or admin::DeleteOperator, then refill the grid through ReloadOperators. That method
 * blocks the grid's signals while it refills and then calls LoadRights itself once.
 */
#include "RightSetWindow.h"

#include "OperatorEditDialog.h"
#include "OperatorRights.h"
#include "db/DbError.h"
#include "frame/DataModule.h"
#include "frame/Messages.h"
#include "prompt/Prompter.h"
#include "zk/controls/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each value is both a page index in m_pages and an index into kTabCaptions, so the three orders
// must agree.
enum Tab {
    kBasic,
    kLending,
    kBookReports,
    kMagzReports,
    kSystem
};

struct RightBoxEntry {
    int right;
    const char16_t *name;
    const char16_t *caption;
    Tab tab;
};

// Entries are in display order, not right order: each box is stored at m_boxes[right] and placed
// on its tab in the order listed. A right with no entry has no box, and its loaded flag passes
// through a save unchanged.
const RightBoxEntry kRightBoxes[] = {
    {right::BookCatalogue, u"ChkBook", u"图书编目", kBasic},
    {right::BookClasses, u"ChkBookSort", u"图书类别", kBasic},
    {right::BookVocabulary, u"ChkBookword", u"图书词库", kBasic},
    {right::Readers, u"ChkReader", u"读者管理", kBasic},
    {right::ReaderCategories, u"ChkReaderSort", u"读者类别", kBasic},
    {right::ReaderVocabulary, u"ChkReaderword", u"读者词库", kBasic},
    {right::BookWriteOffs, u"ChkBookReject", u"图书报废", kBasic},
    {right::BookOrders, u"ChkBookShort", u"图书征订", kBasic},
    {right::BookLending, u"ChkBorrow", u"借还图书", kLending},
    {right::BookFines, u"ChkFine", u"图书罚款", kLending},
    {right::BookLoanQuery, u"ChkQryBorrow", u"借书查询", kBookReports},
    {right::BookReturnQuery, u"ChkQryLent", u"还书查询", kBookReports},
    {right::BookOverdueList, u"ChkQryBorrowlist", u"逾期列表", kBookReports},
    {right::BookRanking, u"ChkQryBorrowOrder", u"借阅排名", kBookReports},
    {right::BookDailyLists, u"ChkQryDay", u"每日盘点", kBookReports},
    {right::Operators, u"ChkOperator", u"操作员权限", kSystem},
    {right::Settings, u"ChkParameter", u"系统设置", kSystem},
    {right::Backup, u"ChkBackup", u"数据备份", kSystem},
    {right::Restore, u"ChkRestore", u"数据恢复", kSystem},
    {right::Clearing, u"ChkClear", u"数据清理", kSystem},
    {right::BookOperatorQuery, u"ChkQryOper", u"操作员查询", kBookReports},
    {right::MagzCatalogue, u"ChkMagz", u"期刊编目", kBasic},
    {right::MagzOrders, u"ChkMagzOrder", u"期刊征订", kBasic},
    {right::MagzWriteOffs, u"ChkMagzReject", u"期刊报废", kBasic},
    {right::MagzLending, u"ChkBorrowM", u"借还期刊", kLending},
    {right::MagzFines, u"ChkFineM", u"期刊罚款", kLending},
    {right::MagzLoanQuery, u"ChkQryBorrowq", u"借书查询", kMagzReports},
    {right::MagzReturnQuery, u"ChkQryLentq", u"还书查询", kMagzReports},
    {right::MagzOverdueList, u"ChkQryBorrowListq", u"逾期列表", kMagzReports},
    {right::MagzRanking, u"ChkQryBorrowOrderq", u"借阅排名", kMagzReports},
    {right::MagzDailyLists, u"ChkQryDayq", u"每日盘点", kMagzReports},
    {right::MagzOperatorQuery, u"ChkQryOperq", u"操作员查询", kMagzReports},
    {right::PreCatalogue, u"ChkBookPre", u"图书预编", kBasic},
};

// Same order as Tab; the pages are added in this order.
const char16_t *const kTabCaptions[] = {u"基础资料", u"借还管理", u"图书报表", u"期刊报表", u"系统管理"};

const db::Connection &Connection()
{
    return DMData->ADOConnection1();
}

} // namespace

TFrmRightSet::TFrmRightSet(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmRightSet"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto *toolBar = new QHBoxLayout;
    // Position matters: m_tools is indexed by it when the buttons are connected below.
    const char16_t *const toolCaptions[] = {u"新增(&A)", u" 修改(&M)", u"删除(&D)", u"授权(&R)", u"退出(&E)"};
    for (int i = 0; i < 5; ++i) {
        auto *tool = new QToolButton(this);
        tool->setObjectName(QStringLiteral("ToolButton%1").arg(i + 1));
        tool->setText(QString::fromUtf16(toolCaptions[i]));
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_tools << tool;
        toolBar->addWidget(tool);
    }
    toolBar->addStretch();

    m_grid = MakeNamed<QTableWidget>(QStringLiteral("DBGrid1"), 0, 3, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("用户编码"), QStringLiteral("用户名称"), QStringLiteral("职务")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();

    BuildRightPages();

    m_btAll = MakeButton(this, QStringLiteral("Btall"), QStringLiteral("全选"));
    m_btClear = MakeButton(this, QStringLiteral("Btclear"), QStringLiteral("全清"));
    auto *checkButtons = ButtonRow({m_btAll, m_btClear});

    auto *right = new QVBoxLayout;
    right->addWidget(m_pages, 1);
    right->addLayout(checkButtons);
    auto *body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolBar);
    layout->addLayout(body, 1);
    resize(640, 400);

    // The slot takes none of the signal's arguments; it reads the current row itself.
    connect(m_grid, &QTableWidget::currentCellChanged, this, &TFrmRightSet::LoadRights);
    connect(m_btAll, &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(m_btClear, &QPushButton::clicked, this, [this] { CheckAll(false); });
    connect(m_tools[0], &QToolButton::clicked, this, &TFrmRightSet::AddClick);
    connect(m_tools[1], &QToolButton::clicked, this, &TFrmRightSet::EditClick);
    connect(m_tools[2], &QToolButton::clicked, this, &TFrmRightSet::DeleteClick);
    connect(m_tools[3], &QToolButton::clicked, this, &TFrmRightSet::SaveRightsClick);
    connect(m_tools[4], &QToolButton::clicked, this, &QDialog::close);
}

void TFrmRightSet::BuildRightPages()
{
    m_pages = MakeNamed<QTabWidget>(QStringLiteral("PageControl1"), this);
    // Every tab in sight with its whole caption: the pages ask for the room.
    m_pages->tabBar()->setUsesScrollButtons(false);
    m_pages->tabBar()->setElideMode(Qt::ElideNone);
    QList<QGridLayout *> tabLayouts;
    for (const char16_t *caption : kTabCaptions) {
        auto *page = new QWidget(m_pages);
        tabLayouts << new QGridLayout(page);
        m_pages->addTab(page, QString::fromUtf16(caption));
    }
    // One slot per right, null until an entry fills it, so lookups by right index never go out of
    // range.
    m_boxes = QList<QCheckBox *>(OperatorRights::kCount, nullptr);
    for (const RightBoxEntry &entry : kRightBoxes) {
        QGridLayout *layout = tabLayouts[entry.tab];
        auto *box = new QCheckBox(QString::fromUtf16(entry.caption), m_pages->widget(entry.tab));
        box->setObjectName(QString::fromUtf16(entry.name));
        const int index = layout->count();
        // Fills each tab two boxes per row: the fourth box on a tab has index 3, giving row 1,
        // column 1.
        layout->addWidget(box, index / 2, index % 2);
        m_boxes[entry.right] = box;
    }
    // A stretch on the row after the last keeps the boxes packed at the top.
    for (QGridLayout *layout : tabLayouts)
        layout->setRowStretch(layout->rowCount(), 1);
}

QCheckBox *TFrmRightSet::RightBox(int right) const
{
    // QList::value gives null for an index out of range as well as for a right without a box.
    return m_boxes.value(right);
}

void TFrmRightSet::InitForm()
{
    TFrmBaseD::InitForm();
    setWindowTitle(QStringLiteral("权限设置"));
    ReloadOperators();
}

QString TFrmRightSet::CurrentCode() const
{
    const int row = m_grid->currentRow();
    // currentRow is -1 when the grid has no current row, and the empty code then means no
    // operator.
    return row < 0 ? QString() : m_grid->item(row, 0)->text();
}

void TFrmRightSet::SelectOperator(const QString &code)
{
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        // Matches ignoring case and takes the first match; without one, the current row stays
        // where it was.
        if (m_grid->item(row, 0)->text().compare(code, Qt::CaseInsensitive) == 0) {
            m_grid->setCurrentCell(row, 0);
            return;
        }
    }
}

void TFrmRightSet::ReloadOperators(const QString &locate)
{
    // Blocked signals stop currentCellChanged from reloading rights for every row during the
    // refill; LoadRights runs once at the end instead.
    const QSignalBlocker blocker(m_grid);
    const QList<admin::OperatorRow> rows = admin::ListOperators(Connection());
    m_grid->clearContents();
    m_grid->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        m_grid->setItem(row, 0, new QTableWidgetItem(rows[row].code));
        m_grid->setItem(row, 1, new QTableWidgetItem(rows[row].name));
        m_grid->setItem(row, 2, new QTableWidgetItem(rows[row].duty));
    }
    if (!rows.isEmpty())
        m_grid->setCurrentCell(0, 0);
    if (!locate.isEmpty())
        SelectOperator(locate);
    // Each refill returns to the system tab.
    m_pages->setCurrentIndex(kSystem);
    LoadRights();
}

void TFrmRightSet::LoadRights()
{
    const QString code = CurrentCode();
    // With no operator the boxes show a default OperatorRights.
    m_rightFlags = code.isEmpty() ? OperatorRights() : LoadOperatorRights(Connection(), code);
    for (int right = 0; right < m_boxes.size(); ++right) {
        if (m_boxes[right])
            m_boxes[right]->setChecked(m_rightFlags.allows(right));
    }
}

void TFrmRightSet::CheckAll(bool checked)
{
    for (QCheckBox *box : m_boxes) {
        if (box)
            box->setChecked(checked);
    }
}

void TFrmRightSet::SaveRightsClick()
{
    const QString code = CurrentCode();
    if (code.isEmpty())
        return;
    // Only boxed rights are overwritten; the rest keep the values loaded for this operator.
    for (int right = 0; right < m_boxes.size(); ++right) {
        if (m_boxes[right])
            m_rightFlags.set(right, m_boxes[right]->isChecked());
    }
    try {
        // A refusal means the operator is no longer stored under the code, so the grid is
        // refilled.
        if (!Allowed(admin::SaveRights(Connection(), code, m_rightFlags)))
            ReloadOperators();
    } catch (const db::DbError &error) {
        ShowInfo(error.isBusy() ? db::kBusyText : QStringLiteral("存盘失败！"));
        // Re-reads the stored rights, so the boxes stop showing values that were not saved.
        LoadRights();
    }
}

void TFrmRightSet::AddClick()
{
    TFrmUseradd dialog(std::nullopt, this);
    Prompter::current().runModal(dialog);
    // An empty code means the dialog saved nothing, so the grid is left as it is.
    if (!dialog.SavedUserCode().isEmpty())
        ReloadOperators(dialog.SavedUserCode());
}

void TFrmRightSet::EditClick()
{
    // Re-reads the operator, so the dialog starts from the stored values; a row gone meanwhile
    // ends here silently.
    const std::optional<admin::OperatorRow> row = admin::FindOperator(Connection(), CurrentCode());
    if (!row)
        return;
    TFrmUseradd dialog(row, this);
    Prompter::current().runModal(dialog);
    // Refilled whether or not anything was saved; the selection returns to the first row.
    ReloadOperators();
}

void TFrmRightSet::DeleteClick()
{
    const std::optional<admin::OperatorRow> row = admin::FindOperator(Connection(), CurrentCode());
    if (!row)
        return;
    // The question comes before the MayDelete check, so a protected operator is refused only after
    // it is confirmed.
    if (TZKMsgdlg::AskQuestion(QStringLiteral("是否确定删除!"), QStringLiteral("提示！"), 2) != QMessageBox::Yes)
        return;
    if (!admin::MayDelete(*row)) {
        ShowInfo(QStringLiteral("此用户不能删除！"));
        return;
    }
    try {
        Allowed(admin::DeleteOperator(Connection(), row->code));
    } catch (const db::DbError &error) {
        prompt::error(admin::FailureText(error));
    }
    // Refilled after success, refusal or error alike, so the grid shows what is now stored.
    ReloadOperators();
}

void ShowRightSet(QWidget *parent)
{
    // The window lives on the stack for the modal run.
    TFrmRightSet window(parent);
    Prompter::current().runModal(window);
}
