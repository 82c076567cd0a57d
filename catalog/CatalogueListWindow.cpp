/*
 * A catalogue list window over one table of an item kind: the copies table or the pre-catalogue
 * table, as named by CatalogueTableName. The constructor builds the quick-search bar in Panel1 and
 * the totals footer in Panel3. InitForm ties the totals to the dataset's read signals and opens
 * the first kFirstRows rows. Every listing goes through listFirstRows or list, which set both the
 * query and m_shown, the condition that stands for the shown rows. After each action that can
 * change the rows, RefreshTotals rewrites the count and the price sum. Subclasses supply
 * runRecordDialog for adding and editing.
 */
#include "CatalogueListWindow.h"

#include "CopyCondDialog.h"
#include "dataset/Money.h"
#include "db/DbError.h"
#include "frame/Globals.h"
#include "frame/ImportDataWindow.h"
#include "frame/ItemKind.h"
#include "frame/Messages.h"
#include "frame/PickerOpeners.h"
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

// The rows of the list when it opens, before any search.
constexpr int kFirstRows = 1000;

// A quick-search box whose tooltip carries the kind's search hint.
QLineEdit *SearchBox(QWidget *parent, const QString &name, const QString &hint)
{
    auto *edit = MakeNamed<QLineEdit>(name, parent);
    edit->setToolTip(hint);
    return edit;
}

// A read-only, right-aligned box of fixed width, used for the footer totals.
QLineEdit *FooterBox(QWidget *parent, const QString &name)
{
    auto *edit = MakeNamed<QLineEdit>(name, parent);
    edit->setReadOnly(true);
    edit->setFixedWidth(110);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

} // namespace

TCatalogueList::TCatalogueList(const ItemKind &kind, catalog::CatalogueTable table, QWidget *parent)
    : TMDIBaseData(parent)
    , m_kind(kind)
    , m_table(table)
    , m_tableName(catalog::CatalogueTableName(kind, table))
    , m_order(table == catalog::CatalogueTable::PreCatalogue ? QStringLiteral("Id") : kind.catalogueOrder)
    , m_rules(CurrentSession(), kind)
{
    setWindowTitle(kind.catalogueCaption);
    // A copy's barcode may change in its dialog: the dialog finds it by Id.
    RecordKeyField = QStringLiteral("Id");
    BtFind->setText(QStringLiteral(" 查询(&F)"));
    buildSearchBar();
    buildFooter();
    // Panel2 is hidden; this list does not show it.
    Panel2->hide();
}

void TCatalogueList::buildSearchBar()
{
    const QString hint = m_kind.quickSearchHint;
    Editcode = SearchBox(Panel1, QStringLiteral("Editcode"), hint);
    EditSort = SearchBox(Panel1, QStringLiteral("EditSort"), QString());
    SbtSort = MakeNamed<QToolButton>(QStringLiteral("SbtSort"), Panel1);
    SbtSort->setText(QStringLiteral("..."));
    SbtSort->setToolTip(QStringLiteral("选择类别"));
    SbtFind = MakeNamed<QToolButton>(QStringLiteral("SbtFind"), Panel1);
    SbtFind->setText(QStringLiteral("查询"));

    auto *bar = new QHBoxLayout(Panel1);
    bar->addWidget(new QLabel(m_kind.quickSearchLabel, Panel1));
    bar->addWidget(Editcode, 2);
    // The ISBN box exists only for kinds with isbnQuickSearch; otherwise EditIsbn stays null, and
    // every use of it checks for that.
    if (m_kind.isbnQuickSearch) {
        EditIsbn = SearchBox(Panel1, QStringLiteral("EditIsbn"), hint);
        bar->addWidget(new QLabel(QStringLiteral("ISBN号："), Panel1));
        bar->addWidget(EditIsbn, 1);
    }
    bar->addWidget(new QLabel(QStringLiteral("分类号:"), Panel1));
    bar->addWidget(EditSort, 1);
    bar->addWidget(SbtSort);
    bar->addWidget(SbtFind);

    // EditIsbn may be null, so the loop skips null boxes.
    for (QLineEdit *box : {Editcode, EditIsbn, EditSort})
        if (box)
            box->installEventFilter(this);
    // The boxes exclude each other: the search runs on one of them.
    connect(Editcode, &QLineEdit::textEdited, this, [this] {
        // Typing a name clears the ISBN box, and the connection below does the reverse, so the
        // search uses only one of them.
        if (EditIsbn)
            EditIsbn->clear();
    });
    if (EditIsbn)
        connect(EditIsbn, &QLineEdit::textEdited, Editcode, &QLineEdit::clear);
    connect(SbtSort, &QToolButton::clicked, this, &TCatalogueList::pickClass);
    connect(SbtFind, &QToolButton::clicked, this, &TCatalogueList::SbtFindClick);
}

void TCatalogueList::buildFooter()
{
    EditPrice = FooterBox(Panel3, QStringLiteral("EditPrice"));
    EditQty = FooterBox(Panel3, QStringLiteral("EditQty"));
    BtExcel = addFooterButton(QStringLiteral("BtExcel"), QStringLiteral("Excel导入"));
    connect(BtExcel, &QToolButton::clicked, this, [this] {
        // The import table: BookInfoPre for the pre-catalogue, MagzInfo for a magazine kind, and
        // BookInfo otherwise.
        const QString table = m_table == catalog::CatalogueTable::PreCatalogue ? QStringLiteral("BookInfoPre")
            : m_kind.isMagazine                                                 ? QStringLiteral("MagzInfo")
                                                                                : QStringLiteral("BookInfo");
        ShowImportData(*this, QStringLiteral("Share"), table, QString());
        // Only the totals are refreshed here; the query is not reopened.
        RefreshTotals();
    });

    auto *footer = new QHBoxLayout(Panel3);
    footer->addWidget(new QLabel(QStringLiteral("价格合计:"), Panel3));
    footer->addWidget(EditPrice);
    footer->addWidget(new QLabel(QStringLiteral("元"), Panel3));
    footer->addSpacing(16);
    footer->addWidget(new QLabel(QStringLiteral("共计:"), Panel3));
    footer->addWidget(EditQty);
    footer->addWidget(new QLabel(QStringLiteral("本"), Panel3));
    footer->addStretch();
    footer->addWidget(BtExcel);
}

QToolButton *TCatalogueList::addFooterButton(const QString &name, const QString &caption)
{
    auto *button = MakeNamed<QToolButton>(name, Panel3);
    button->setText(caption);
    // The button is appended after the Excel button, at the right of the footer. If Panel3 has no
    // QHBoxLayout yet, the button is created but not placed in a layout.
    if (auto *footer = qobject_cast<QHBoxLayout *>(Panel3->layout()))
        footer->addWidget(button);
    return button;
}

void TCatalogueList::InitForm()
{
    TMDIBaseData::InitForm();
    ReportFileName = m_kind.catalogueReport;
    HelpTopic = QStringLiteral("tszl.htm");
    ADOqData.setUpdateTable(m_tableName);
    // BookPrice is registered as a total field, which RefreshTotals later reads back as a sum of
    // money.
    ADOqData.addTotalField(QStringLiteral("BookPrice"), true);
    // RefreshTotals runs when the read finishes, when the totals arrive and when the read stalls,
    // so the footer follows each state of a long read.
    connect(&ADOqData, &data::DataSet::readFinished, this, &TCatalogueList::RefreshTotals);
    connect(&ADOqData, &data::DataSet::totalsRead, this, &TCatalogueList::RefreshTotals);
    connect(&ADOqData, &data::DataSet::readStalled, this, &TCatalogueList::RefreshTotals);
    listFirstRows();
}

void TCatalogueList::listFirstRows()
{
    // The same ORDER BY and LIMIT appear in m_shown below; with kFirstRows at 1000, both describe
    // the same first 1000 rows by m_order.
    ADOqData.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY %2 LIMIT %3").arg(m_tableName, m_order).arg(kFirstRows));
    // The same rows as a condition, so that what acts on the shown rows
    // acts on exactly these.
    m_shown = {
        QStringLiteral("Id IN (SELECT Id FROM %1 ORDER BY %2 LIMIT %3)").arg(m_tableName, m_order).arg(kFirstRows), {}};
    ADOqData.open();
    RefreshTotals();
}

void TCatalogueList::list(const db::Condition &condition)
{
    // An empty condition lists the whole table with no LIMIT.
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql;
    ADOqData.setSql(QStringLiteral("SELECT * FROM %1%2 ORDER BY %3").arg(m_tableName, where, m_order), condition.binds);
    m_shown = condition;
    // An engine error is shown to the user, and the totals are still refreshed afterwards.
    try {
        ADOqData.open();
    } catch (const db::DbError &error) {
        prompt::error(error.engineText());
    }
    RefreshTotals();
}

void TCatalogueList::RefreshTotals()
{
    // A long list shows its totals once the engine has counted it
    // (totalsRead): its first rows come first. A read that cannot go on
    // shows the rows it has as not all, and no sum.
    if (!ADOqData.totalsKnown()) {
        // Until the totals are known, only the row count text is shown and the price box is left
        // empty.
        EditQty->setText(RowCountText(ADOqData));
        EditPrice->clear();
        return;
    }
    const bool rows = ADOqData.isActive();
    // The index is -1 when the set is not active or has no BookPrice column, and then the sum
    // shown is 0.
    const int price = rows ? ADOqData.fieldIndex(QStringLiteral("BookPrice")) : -1;
    EditQty->setText(RowCountText(ADOqData));
    // Whole ten-thousandths summed by the engine, shown as plain decimals.
    EditPrice->setText(money::toText(price >= 0 ? ADOqData.sumMoney(price) : 0));
}

void TCatalogueList::SbtFindClick()
{
    // When there is no ISBN box, its text is passed as empty.
    const catalog::QuickSearch boxes{Editcode->text(), EditIsbn ? EditIsbn->text() : QString(), EditSort->text()};
    list(catalog::QuickSearchCondition(CurrentSession().connection(), m_tableName, boxes, m_table));
}

void TCatalogueList::BtFindClick()
{
    // The base's find handler runs first, before the condition dialog opens.
    TMDIBaseData::BtFindClick();
    const std::unique_ptr<TFrmCopyCond> dialog = MakeCopyCond(m_kind, m_table, this);
    // An accepted dialog lists by its Condition; a cancelled one only refreshes the totals.
    if (Prompter::current().runModal(*dialog) == QDialog::Accepted)
        list(dialog->Condition);
    else
        RefreshTotals();
}

void TCatalogueList::pickClass()
{
    const PickedItem picked = RunPicker(Pickers().pickClass, this, EditSort->text());
    // A picked class clears the name box and fills the class box.
    if (!picked.isEmpty()) {
        Editcode->clear();
        EditSort->setText(picked.code);
    }
    // The magazine list searches also when nothing was picked.
    if (!picked.isEmpty() || m_kind.isMagazine)
        SbtFindClick();
    // Focus returns to the class box in every case.
    EditSort->setFocus();
}

bool TCatalogueList::eventFilter(QObject *watched, QEvent *event)
{
    // EditIsbn may be null, so it is compared only when it exists.
    const bool box = watched == Editcode || watched == EditSort || (EditIsbn && watched == EditIsbn);
    if (box && event->type() == QEvent::FocusIn) {
        // Focus entering the class box clears the name box; focus entering the name or ISBN box
        // clears the class box.
        if (watched == EditSort)
            Editcode->clear();
        else
            EditSort->clear();
    }
    if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and keypad Enter both run the search and are consumed, so the base filter never
        // sees them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SbtFindClick();
            return true;
        }
    }
    return TMDIBaseData::eventFilter(watched, event);
}

void TCatalogueList::BtAddClick()
{
    // Mode 1 adds a record; BtEditClick uses mode 2 for the current row.
    runRecordDialog(1);
    RefreshTotals();
}

void TCatalogueList::BtEditClick()
{
    // Editing does nothing on an empty list.
    if (ADOqData.isEmpty())
        return;
    runRecordDialog(2);
    RefreshTotals();
}

bool TCatalogueList::CanDelete()
{
    // Pre-catalogue records skip the rule check; for copies, m_rules checks the current row's Id.
    if (m_table == catalog::CatalogueTable::PreCatalogue)
        return true;
    return Allowed(m_rules.checkDelete(CurrentRow(ADOqData).value(QStringLiteral("Id"))));
}

RuleResult TCatalogueList::BeforeDelete()
{
    // As in CanDelete, only copies go through the rules before deletion.
    if (m_table == catalog::CatalogueTable::PreCatalogue)
        return RuleResult::Ok();
    return m_rules.beforeDelete(CurrentRow(ADOqData).value(QStringLiteral("Id")));
}

void TCatalogueList::BtDeleteClick()
{
    // The base performs the delete first, so the totals are refreshed on the remaining rows.
    TMDIBaseData::BtDeleteClick();
    RefreshTotals();
}
