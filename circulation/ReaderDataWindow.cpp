/*
 * Lists Readerinfo rows in card number order: first the opening 1000, then whatever a quick search
 * or the search dialog selects. The selection is kept in m_listed so the card printing window can
 * select the same readers again. Add and edit open the reader dialog. Delete asks first, rechecks
 * inside a transaction and then requeries. Each change refreshes the row count in the footer.
 */
#include "ReaderDataWindow.h"

#include "PrintReaderCardWindow.h"
#include "ReaderCondDialog.h"
#include "ReaderDataEditDialog.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "frame/DataModule.h"
#include "frame/Globals.h"
#include "frame/ImportDataWindow.h"
#include "frame/Messages.h"
#include "frame/SharedRoutines.h"
#include "prompt/Prompter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// Every column but the photo, which only the reader dialog shows.
const QString kColumns = QStringLiteral(
    "Id, Code, Name, Sax, SortCode, RegDate, TelDay, TelNight, HandTel, CardId, BornDate, Department, E_mail, Addr, "
    "Remarks, Py, Wb, Wbh, Isstop, DepoSum, Times, BookQty, Overdue, Times1, BookQty1, Overdue1, BorrowDate, Photo");

// Until a search narrows the list down it shows this many readers.
constexpr int kFirstReaders = 1000;

} // namespace

TFrmReaderData::TFrmReaderData(QWidget *parent)
    : TMDIBaseData(parent)
    , m_rules(CurrentSession())
    , m_listSize(size())
{
    setObjectName(QStringLiteral("FrmReaderData"));
    setWindowTitle(QStringLiteral("读者管理"));
    BtFind->setText(QStringLiteral(" 查询(&F)"));
    BtExcel = AddToolButton(ToolBar1, QStringLiteral("BtExcel"), QStringLiteral("从Excel导入"), QString());
    // The count is refreshed after an import, as the import may add rows.
    connect(BtExcel, &QToolButton::clicked, this, [this] {
        ShowImportData(*this, QStringLiteral("Share"), QStringLiteral("ReaderInfo"), QString());
        showCount();
    });
    buildSearchBar();
    buildFooter();
    Panel2->hide();
}

QSize TFrmReaderData::sizeHint() const
{
    // Each side takes the larger value; for example, a hint of 600×400 and a list size of 800×380
    // give 800×400.
    return TMDIBaseData::sizeHint().expandedTo(m_listSize);
}

void TFrmReaderData::buildSearchBar()
{
    auto *label = new QLabel(QStringLiteral("编号/姓名:"), Panel1);
    Editcode = MakeNamed<QLineEdit>(QStringLiteral("Editcode"), Panel1);
    Editcode->setToolTip(QStringLiteral("支持简拼/五笔码查询,输入后回车"));
    SbtFind = MakeNamed<QToolButton>(QStringLiteral("SbtFind"), Panel1);
    SbtFind->setText(QStringLiteral("查询"));
    auto *bar = new QHBoxLayout(Panel1);
    bar->addWidget(label);
    bar->addWidget(Editcode);
    bar->addWidget(SbtFind);
    bar->addStretch();
    Editcode->installEventFilter(this);
    connect(SbtFind, &QToolButton::clicked, this, &TFrmReaderData::SbtFindClick);
}

void TFrmReaderData::buildFooter()
{
    EditQty = MakeNamed<QLineEdit>(QStringLiteral("EditQty"), Panel3);
    EditQty->setReadOnly(true);
    EditQty->setFixedWidth(80);
    SBtCard = MakeNamed<QToolButton>(QStringLiteral("SBtCard"), Panel3);
    SBtCard->setText(QStringLiteral("打印借书证"));
    auto *footer = new QHBoxLayout(Panel3);
    footer->addWidget(new QLabel(QStringLiteral("共计:"), Panel3));
    footer->addWidget(EditQty);
    footer->addWidget(new QLabel(QStringLiteral("人"), Panel3));
    footer->addStretch();
    footer->addWidget(SBtCard);
    connect(SBtCard, &QToolButton::clicked, this, &TFrmReaderData::SBtCardClick);
}

void TFrmReaderData::InitForm()
{
    TMDIBaseData::InitForm();
    ReportFileName = QStringLiteral("ReaderData.rmf");
    HelpTopic = QStringLiteral("tszl.htm");
    ADOqData.setUpdateTable(QStringLiteral("Readerinfo"));
    // Matches the opening query below: no condition and the same 1000-row limit.
    m_listed = circulation::ReaderSelection{{}, kFirstReaders};
    // The count is refreshed when the paged reading finishes, reads totals or stalls, not only
    // when the list is opened.
    connect(&ADOqData, &data::DataSet::readFinished, this, &TFrmReaderData::showCount);
    connect(&ADOqData, &data::DataSet::totalsRead, this, &TFrmReaderData::showCount);
    connect(&ADOqData, &data::DataSet::readStalled, this, &TFrmReaderData::showCount);
    ADOqData.setSql(
        QStringLiteral("SELECT %1 FROM Readerinfo ORDER BY Code LIMIT %2").arg(kColumns).arg(kFirstReaders));
    ADOqData.open();
    showCount();
}

void TFrmReaderData::list(const db::Condition &condition)
{
    ADOqData.setSql(
        QStringLiteral("SELECT %1 FROM Readerinfo WHERE %2 ORDER BY Code").arg(kColumns, condition.sqlOrTrue()),
        condition.binds);
    ADOqData.open();
    // A search lists every match, so m_listed keeps the condition with no limit.
    m_listed = circulation::ReaderSelection{condition, 0};
    showCount();
}

void TFrmReaderData::showCount()
{
    EditQty->setText(RowCountText(ADOqData));
}

void TFrmReaderData::SbtFindClick()
{
    list(circulation::QuickSearchCondition(Editcode->text()));
}

void TFrmReaderData::SBtCardClick()
{
    TFrmPrintReaderCard cards(m_listed, this);
    Prompter::current().runModal(cards);
}

void TFrmReaderData::BtFindClick()
{
    TFrmReaderCond dialog(this);
    // A cancelled search keeps the current list and m_listed as they were.
    if (Prompter::current().runModal(dialog) != QDialog::Accepted)
        return;
    list(dialog.Condition);
}

bool TFrmReaderData::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the quick search box runs the search and is consumed, so it goes no further.
    if (watched == Editcode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SbtFindClick();
            return true;
        }
    }
    return TMDIBaseData::eventFilter(watched, event);
}

void TFrmReaderData::BtAddClick()
{
    // Mode 1 opens the dialog to add a reader; mode 2 below edits the current one.
    OpenRecordDialog<TFrmReaderDataEdit>(1);
    showCount();
}

void TFrmReaderData::BtEditClick()
{
    // With no rows there is no reader to edit.
    if (ADOqData.isEmpty())
        return;
    OpenRecordDialog<TFrmReaderDataEdit>(2);
    showCount();
}

bool TFrmReaderData::CanDelete()
{
    // Checks the current row's card number; BtDeleteClick asks this before putting its question.
    return Allowed(m_rules.checkDelete(CurrentRow(ADOqData).text(QStringLiteral("Code"))));
}

void TFrmReaderData::BtDeleteClick()
{
    if (ADOqData.isEmpty() || !CanDelete())
        return;
    const auto answer = Prompter::current().message(
        {QStringLiteral("询问"), QStringLiteral("是否删除此记录,连同读者借书数据一起删除？"), QMessageBox::Question,
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok});
    if (answer != QMessageBox::Ok)
        return;
    // Another desk may have lent to the reader while the question was up:
    // the check is asked again inside the transaction.
    RuleResult rechecked = RuleResult::Ok();
    // A refused recheck deletes nothing, but the transaction is still committed.
    try {
        db::Transaction transaction(DMData->ADOConnection1());
        rechecked = m_rules.beforeDelete(CurrentRow(ADOqData).text(QStringLiteral("Code")));
        if (rechecked)
            ADOqData.deleteRecord();
        transaction.commit();
    } catch (const db::DbError &) {
        ADOqData.requery();
        showCount();
        ShowInfo(QStringLiteral("删除出错！"));
        return;
    }
    // The recheck's result is acted on only after the transaction has ended; a refusal stops
    // before the requery.
    if (!Allowed(rechecked))
        return;
    RequeryAfterDelete();
    showCount();
}
