/*
 * A dialog that lists copies of one kind, book or magazine, each with its due date when it is out,
 * so the operator can pick one. The constructor fills the search-mode menu, lays out the kind's
 * columns and ties typing to a single-shot timer. Search builds the query from the mode and the
 * typed text. The book and magazine subclasses supply the kind and the entry dialog that the add
 * button opens. The Pick functions preset the text, run the picker and return its code and name.
 */
#include "FindCopyPicker.h"

#include "BookDataEditDialog.h"
#include "MagzDataEditDialog.h"
#include "frame/Globals.h"
#include "frame/GridCommands.h"
#include "frame/ItemKind.h"
#include "frame/LayoutStore.h"
#include "prompt/Prompter.h"
#include "zk/data/ZKDBGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using catalog::CopyPickMode;

namespace {

// The pause after a key before the list follows the typing.
constexpr int kTypingPauseMs = 250;
// The picker lists at most this many copies, searched or not.
constexpr int kPickerRows = 1000;

// The lambda gives each column the next order number, so the list order is the grid order. Only
// the magazine list has the year and issue columns, which Search selects only for magazines.
QList<LayoutColumn> PickerColumns(const ItemKind &kind)
{
    int order = 0;
    auto column = [&order](const char *field, const char16_t *title, int width) {
        return LayoutColumn{0, QString::fromLatin1(field), QString::fromUtf16(title), ++order, width, false, true};
    };
    if (kind.isMagazine)
        return {column("IsOut", u"状态", 50), column("Code", u"编号", 100), column("Name", u"名称", 200),
            column("BookIsbn", u"ISSN号", 110), column("Orderyear", u"年度", 50), column("PeriodNo", u"期号", 50),
            column("ReturnDate", u"应还日", 90), column("SortCode", u"分类号", 80), column("IsLimit", u"限制否", 50)};
    return {column("IsOut", u"状态", 50), column("Code", u"编号", 100), column("Name", u"中文名称", 200),
        column("BookIsbn", u"ISBN号", 120), column("SortCode", u"分类号", 80), column("ReturnDate", u"应还日", 90),
        column("IsLimit", u"限制否", 50)};
}

} // namespace

TFrmFindCopy::TFrmFindCopy(const ItemKind &kind, QWidget *parent)
    : TFrmFindCode(parent)
    , m_kind(kind)
{
    setObjectName(kind.copyPickerForm);
    setWindowTitle(kind.copyPickerCaption);
    TbCaption->setToolTip(QStringLiteral("查找方式切换,快捷键F6"));
    for (CopyPickMode mode : {CopyPickMode::ByCode, CopyPickMode::ByName, CopyPickMode::ByClass})
        PopupMenu1->addAction(modeCaption(mode), this, [this, mode] { SetMode(mode); });
    TbCaption->setText(modeCaption(CopyPickMode::ByCode));
    ApplyLayout(*DBGrid1, PickerColumns(kind));
    setAddRight(kind.catalogueRight);

    // Each keystroke restarts the single-shot timer. A burst of typing therefore runs one search,
    // 250 ms after the last key.
    m_typing.setSingleShot(true);
    m_typing.setInterval(kTypingPauseMs);
    connect(&m_typing, &QTimer::timeout, this, &TFrmFindCopy::Search);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { m_typing.start(); });
    // The list is searched again after the entry dialog closes, so that a copy just saved can
    // appear in it.
    connect(BtAdd, &QPushButton::clicked, this, [this] {
        addCopy();
        Search();
    });
}

QString TFrmFindCopy::modeCaption(CopyPickMode mode) const
{
    switch (mode) {
    case CopyPickMode::ByName:
        return m_kind.copyPickerNameMode;
    case CopyPickMode::ByClass:
        return QStringLiteral("按类别查找");
    case CopyPickMode::ByCode:
        break;
    }
    // ByCode breaks out of the switch to reach this return, and so does any value outside the
    // enum.
    return QStringLiteral("按编码查找");
}

void TFrmFindCopy::InitForm()
{
    TFrmFindCode::InitForm();
    // The grid's key presses now pass through eventFilter as well, so F6 and the early search also
    // work from the grid.
    DBGrid1->installEventFilter(this);
    Search();
    Edit1->setFocus();
}

void TFrmFindCopy::SetMode(CopyPickMode mode)
{
    SearchMode = int(mode);
    TbCaption->setText(modeCaption(mode));
    // The re-sort only happens while the query is open. Otherwise the new mode takes effect at the
    // next Search, through the condition it builds.
    if (ADOQuery1.isActive())
        ADOQuery1.sort(catalog::CopyPickSort(mode));
}

void TFrmFindCopy::Search()
{
    // Stopping the timer keeps a pending timeout from running the same search a second time when
    // Search is called directly.
    m_typing.stop();
    const db::Connection &db = CurrentSession().connection();
    const db::Condition condition
        = catalog::CopyPickCondition(db, m_kind.copyTable, CopyPickMode(SearchMode), Edit1->text());
    const QString extra = m_kind.isMagazine ? QStringLiteral(", a.Orderyear, a.PeriodNo") : QString();
    // A copy has at most one open loan: each copy once, with its due date
    // when it is out.
    const QString sql = QStringLiteral(
        "SELECT a.Id, a.Code, a.Name, a.SortCode, a.BookIsbn, a.IsOut, a.IsLimit, b.ReturnDate%1 FROM %2 a "
        "LEFT JOIN (SELECT Code, ReturnDate FROM %3 WHERE State = ?) b "
        "ON a.Code = b.Code%4 ORDER BY a.Code LIMIT %5")
                            .arg(extra, m_kind.copyTable, m_kind.loanTable,
                                condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql)
                            .arg(kPickerRows);
    // The open-loan state is bound first because its placeholder, inside the joined subquery,
    // comes before the condition's placeholders in the SQL text. An empty condition adds no WHERE,
    // so the first 1000 copies by code are listed.
    ADOQuery1.setSql(sql, QVariantList{QStringLiteral("未还")} + condition.binds);
    ADOQuery1.open();
}

bool TFrmFindCopy::eventFilter(QObject *watched, QEvent *event)
{
    // F6 runs the present mode's entry again: it sorts, it does not move on.
    if ((watched == Edit1 || watched == DBGrid1) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F6) {
        SetMode(CopyPickMode(SearchMode));
        return true;
    }
    // Enter or Down during the pause after typing searches at once: the
    // row they move to or confirm is one of the list for the typed text,
    // never one of the list before it.
    if ((watched == Edit1 || watched == DBGrid1) && event->type() == QEvent::KeyPress && m_typing.isActive()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
            Search();
    }
    // Every key still reaches the base filter after an early search, so Enter and Down keep their
    // usual effect on the refreshed list.
    return TFrmFindCode::eventFilter(watched, event);
}

TFrmFindBook::TFrmFindBook(QWidget *parent)
    : TFrmFindCopy(BookKind(), parent)
{
}

void TFrmFindBook::addCopy()
{
    TFrmBookDataEdit dialog(this);
    dialog.EditMode = 1;
    Prompter::current().runModal(dialog);
}

TFrmFindMagz::TFrmFindMagz(QWidget *parent)
    : TFrmFindCopy(MagazineKind(), parent)
{
}

void TFrmFindMagz::addCopy()
{
    TFrmMagzDataEdit dialog(this);
    dialog.EditMode = 1;
    Prompter::current().runModal(dialog);
}

namespace {

PickedItem RunCopyPicker(TFrmFindCopy &picker, const QString &preset)
{
    // Setting the text starts the typing timer, but InitForm stops it by searching at once with
    // the preset text.
    picker.Edit1->setText(preset);
    Prompter::current().runModal(picker);
    return {picker.ResultCode, picker.ResultName, QString()};
}

} // namespace

PickedItem PickBookCopy(QWidget *parent, const QString &preset)
{
    TFrmFindBook picker(parent);
    return RunCopyPicker(picker, preset);
}

PickedItem PickMagazineCopy(QWidget *parent, const QString &preset)
{
    TFrmFindMagz picker(parent);
    return RunCopyPicker(picker, preset);
}
