/*
 * Lists the write-offs of one item kind, with search, add, edit and delete. The constructor builds
 * a search bar with a barcode box and a reader box, each with a picker button. Both boxes and the
 * find button run SbtFindClick, which turns the typed text into a condition and reopens ADOqData
 * through list. Add and edit go through openDialog, which runs the entry dialog and then requeries
 * and returns to a row. Delete asks first, then removes the row through WriteOffRules inside one
 * transaction. The focus filter keeps only one box filled, matching WriteOffQuickSearch, which
 * prefers the barcode text.
 */
#include "WriteOffDataWindow.h"

#include "WriteOffDataEditDialog.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "frame/DataModule.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "frame/Messages.h"
#include "frame/PickerOpeners.h"
#include "frame/RowChanged.h"
#include "prompt/Prompter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TFrmRejectData::TFrmRejectData(const ItemKind &kind, QWidget *parent)
    : TMDIBaseData(parent)
    , m_kind(kind)
    , m_rules(CurrentSession(), kind)
{
    setObjectName(kind.writeOffForm);
    setWindowTitle(kind.writeOffCaption);
    buildSearchBar();
    Panel2->hide();
}

void TFrmRejectData::buildSearchBar()
{
    // Makes a named tool button on Panel1 that shows an ellipsis and the given hint; the two
    // pickers differ only in name and hint.
    auto picker = [this](const QString &name, const QString &hint) {
        auto *button = MakeNamed<QToolButton>(name, Panel1);
        button->setText(QStringLiteral("…"));
        button->setToolTip(hint);
        return button;
    };
    EditBook = MakeNamed<QLineEdit>(QStringLiteral("EditBook"), Panel1);
    SbtBook = picker(QStringLiteral("SbtBook"), QStringLiteral("选择图书"));
    EditReader = MakeNamed<QLineEdit>(QStringLiteral("EditReader"), Panel1);
    SbtReader = picker(QStringLiteral("SbtReader"), QStringLiteral("选择读者"));
    SbtFind = MakeButton(Panel1, QStringLiteral("SbtFind"), QStringLiteral("查询"));
    auto *bar = new QHBoxLayout(Panel1);
    bar->addWidget(new QLabel(m_kind.word + QStringLiteral("编号:"), Panel1));
    bar->addWidget(EditBook);
    bar->addWidget(SbtBook);
    bar->addWidget(new QLabel(QStringLiteral("读者编号:"), Panel1));
    bar->addWidget(EditReader);
    bar->addWidget(SbtReader);
    bar->addWidget(SbtFind);
    bar->addStretch();
    // Both boxes get the focus filter, so entering one clears the other, and Enter in either runs
    // the same search as the find button.
    for (QLineEdit *box : {EditBook, EditReader}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::returnPressed, this, &TFrmRejectData::SbtFindClick);
    }
    connect(SbtFind, &QPushButton::clicked, this, &TFrmRejectData::SbtFindClick);
    connect(SbtBook, &QToolButton::clicked, this, &TFrmRejectData::SbtBookClick);
    connect(SbtReader, &QToolButton::clicked, this, &TFrmRejectData::SbtReaderClick);
}

void TFrmRejectData::InitForm()
{
    TMDIBaseData::InitForm();
    // The report layout follows the kind: magazines print from one file, books from the other.
    ReportFileName = m_kind.isMagazine ? QStringLiteral("MagzRejectData.rmf") : QStringLiteral("BookRejectData.rmf");
    HelpTopic = QStringLiteral("tszl.htm");
    // Opens with an empty condition, which lists the view without a filter through sqlOrTrue;
    // WriteOffQuickSearch returns the same empty condition when both boxes are blank.
    list({});
}

void TFrmRejectData::list(const db::Condition &condition)
{
    // The view name comes from the kind and the condition's text is spliced in, while its values
    // stay bound parameters; rows are ordered by barcode.
    ADOqData.setSql(
        QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY Code").arg(m_kind.writeOffView, condition.sqlOrTrue()),
        condition.binds);
    ADOqData.open();
}

void TFrmRejectData::SbtFindClick()
{
    list(catalog::WriteOffQuickSearch(EditBook->text(), EditReader->text()));
}

void TFrmRejectData::SbtBookClick()
{
    // The picker matches the kind and starts from the barcode already typed.
    const PickerOpener &opener = m_kind.isMagazine ? Pickers().pickMagazineCopy : Pickers().pickBookCopy;
    const PickedItem picked = RunPicker(opener, this, EditBook->text());
    // A cancelled pick leaves both boxes as they were.
    if (picked.isEmpty())
        return;
    // Emptying the reader box keeps only one box filled, as the focus filter does when a box is
    // entered.
    EditReader->clear();
    EditBook->setText(picked.code);
}

void TFrmRejectData::SbtReaderClick()
{
    const PickedItem picked = RunPicker(Pickers().pickReader, this, EditReader->text());
    if (picked.isEmpty())
        return;
    EditBook->clear();
    EditReader->setText(picked.code);
}

bool TFrmRejectData::eventFilter(QObject *watched, QEvent *event)
{
    // One box searches at a time: entering one empties the other.
    if (event->type() == QEvent::FocusIn) {
        if (watched == EditBook)
            EditReader->clear();
        else if (watched == EditReader)
            EditBook->clear();
    }
    // The event is always passed on, never consumed, so the box still takes the focus after the
    // other is cleared.
    return TMDIBaseData::eventFilter(watched, event);
}

void TFrmRejectData::openDialog(int mode)
{
    // Mode 1 adds a new write-off; any other mode opens the current row, keyed by its Id bookmark.
    TFrmRejectDataEdit dialog(m_kind, this);
    dialog.EditMode = mode;
    // On an empty list the bookmark is taken as 0.
    const qint64 current = ADOqData.isEmpty() ? 0 : ADOqData.bookmark();
    if (mode != 1) {
        dialog.KeyField = QStringLiteral("Id");
        dialog.KeyValue = QString::number(current);
    }
    Prompter::current().runModal(dialog);
    // After the dialog the list is requeried and the cursor goes to the row the dialog last saved,
    // or else back to the row that was current; for example, saving a new write-off as Id 57 lands
    // on 57, and cancelling an edit of Id 12 returns to 12.
    ADOqData.requery();
    ADOqData.gotoBookmark(dialog.LastSavedId != 0 ? dialog.LastSavedId : current);
}

void TFrmRejectData::BtAddClick()
{
    openDialog(1);
}

void TFrmRejectData::BtEditClick()
{
    // Edit needs a current row; add does not.
    if (ADOqData.isEmpty())
        return;
    openDialog(2);
}

void TFrmRejectData::BtDeleteClick()
{
    const auto answer = Prompter::current().message({QStringLiteral("询问"), QStringLiteral("是否删除此记录？"),
        QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok});
    if (answer != QMessageBox::Ok)
        return;
    try {
        // The delete and the copy's restored state are committed together; a DbError raised before
        // commit skips the commit and is shown with its cause.
        db::Transaction transaction(DMData->ADOConnection1());
        if (!ADOqData.isEmpty())
            m_rules.remove(ADOqData.bookmark(), ADOqData.value(QStringLiteral("Code")).toString());
        transaction.commit();
    } catch (const db::DbError &error) {
        ShowInfo(WithCause(QStringLiteral("删除出错！"), error));
        return;
    }
    // The row after the deleted one stays current.
    const int row = ADOqData.recNo();
    ADOqData.requery();
    if (row >= 0 && !ADOqData.isEmpty())
        ADOqData.moveTo(std::min(row, ADOqData.recordCount() - 1));
}

TFrmBookRejectData::TFrmBookRejectData(QWidget *parent)
    : TFrmRejectData(BookKind(), parent)
{
}

TFrmMagzRejectData::TFrmMagzRejectData(QWidget *parent)
    : TFrmRejectData(MagazineKind(), parent)
{
}
