/*
 * A modal picker over the copies on open loan (State '未还') of one kind of item: the search text,
 * under a mode chosen from the popup menu, becomes a condition on the kind's loan view. The search
 * runs again on every change of the text, on each change of mode and on F6. PickLentCopy builds
 * the magazine or the general picker, presets its text and returns its ResultCode after the modal
 * run.
 */
#include "LentCopyPicker.h"

#include "frame/IsbnSearch.h"
#include "frame/ItemKind.h"
#include "prompt/Prompter.h"
#include "zk/data/ZKColumns.h"
#include "zk/data/ZKDBGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

// Each condition's placeholders and binds go in the same order.
db::Condition SearchCondition(const ItemKind &kind, LentCopySearch mode, const QString &text)
{
    switch (mode) {
    case LentCopySearch::ByCode: {
        // A code prefix, such as "978" matching "978%", or whatever IsbnCondition makes of the
        // text; the prefix bind comes before the ISBN binds.
        const db::Condition isbn = IsbnCondition(text);
        return {QStringLiteral("(lower(v.Code) LIKE lower(?) OR %1)").arg(isbn.sql),
            QVariantList{text + QLatin1Char('%')} + isbn.binds};
    }
    case LentCopySearch::ByName: {
        // The name may contain the text anywhere, while the Py, Wb and Wbh columns of the copy
        // table must start with it: four binds in all.
        const QString start = text + QLatin1Char('%');
        return {QStringLiteral("(lower(v.BName) LIKE lower(?) OR v.Code IN (SELECT Code FROM %1 WHERE "
                               "lower(Py) LIKE lower(?) OR lower(Wb) LIKE lower(?) OR lower(Wbh) LIKE lower(?)))")
                    .arg(kind.copyTable),
            {QLatin1Char('%') + text + QLatin1Char('%'), start, start, start}};
    }
    // The class mode falls through to a sort-code search for the text anywhere.
    case LentCopySearch::ByClass:
        break;
    }
    return {QStringLiteral("lower(v.Sortcode) LIKE lower(?)"), {QLatin1Char('%') + text + QLatin1Char('%')}};
}

QString SortOf(LentCopySearch mode)
{
    switch (mode) {
    case LentCopySearch::ByCode:
        return QStringLiteral("v.Code");
    case LentCopySearch::ByName:
        // The code breaks ties so that equal names or classes keep a fixed order.
        return QStringLiteral("v.BName, v.Code");
    case LentCopySearch::ByClass:
        break;
    }
    return QStringLiteral("v.Sortcode, v.Code");
}

} // namespace

TFrmFindBorrBook::TFrmFindBorrBook(const ItemKind &kind, QWidget *parent)
    : TFrmFindCode(parent)
    , m_kind(kind)
{
    setObjectName(kind.lentPickerForm);
    setWindowTitle(kind.lentPickerCaption);
    QList<std::pair<QString, QString>> columns{{QStringLiteral("IsOut"), QStringLiteral("状态")},
        {QStringLiteral("Code"), QStringLiteral("编号")},
        {QStringLiteral("Name"), kind.isMagazine ? QStringLiteral("名称") : QStringLiteral("中文名称")}};
    // Magazines show the reader before the ISSN and add year and issue; both kinds end with due
    // day, class number and limit flag.
    if (kind.isMagazine)
        columns << std::pair{QStringLiteral("RName"), QStringLiteral("读者姓名")}
                << std::pair{QStringLiteral("BookIsbn"), QStringLiteral("ISSN号")}
                << std::pair{QStringLiteral("Orderyear"), QStringLiteral("年度")}
                << std::pair{QStringLiteral("PeriodNo"), QStringLiteral("期号")}
                << std::pair{QStringLiteral("BorrowDate"), QStringLiteral("借出日期")};
    else
        columns << std::pair{QStringLiteral("BookIsbn"), QStringLiteral("ISBN号")}
                << std::pair{QStringLiteral("RName"), QStringLiteral("读者姓名")}
                << std::pair{QStringLiteral("BorrowDate"), QStringLiteral("借书日期")};
    columns << std::pair{QStringLiteral("ReturnDate"), QStringLiteral("应还日")}
            << std::pair{QStringLiteral("Sortcode"), QStringLiteral("分类号")}
            << std::pair{QStringLiteral("IsLimit"), QStringLiteral("限制否")};
    for (const auto &[field, title] : columns) {
        TZKColumn *column = DBGrid1->Columns().Add();
        column->FieldName = field;
        column->Title.Caption = title;
        column->Width = field == QLatin1String("Name") ? 160 : 80;
        if (field == QLatin1String("IsOut"))
            column->Alignment = Qt::AlignCenter;
    }
    // SetMode finds these actions by the mode's integer value, so N1, N2 and N3 must follow the
    // order of LentCopySearch.
    N1 = PopupMenu1->addAction(QStringLiteral("按编码查找"), this, [this] { SetMode(LentCopySearch::ByCode); });
    N2 = PopupMenu1->addAction(kind.isMagazine ? QStringLiteral("按期刊名称") : QStringLiteral("按中文名称"), this,
        [this] { SetMode(LentCopySearch::ByName); });
    N3 = PopupMenu1->addAction(QStringLiteral("按类别查找"), this, [this] { SetMode(LentCopySearch::ByClass); });
    N1->setObjectName(QStringLiteral("N1"));
    N2->setObjectName(QStringLiteral("N2"));
    N3->setObjectName(QStringLiteral("N3"));
    TbCaption->setToolTip(QStringLiteral("查找方式切换,快捷键F6"));
    // Each keystroke reruns the query.
    connect(Edit1, &QLineEdit::textChanged, this, &TFrmFindBorrBook::Search);
}

void TFrmFindBorrBook::InitForm()
{
    TFrmFindCode::InitForm();
    TbCaption->setText(N1->text());
    // Setting the preset fires textChanged and a search; the explicit Search covers a preset equal
    // to the box's text, which fires nothing.
    Edit1->setText(Preset);
    Search();
    DBGrid1->LayoutChanged();
    Edit1->setFocus();
}

void TFrmFindBorrBook::SetMode(LentCopySearch mode)
{
    m_mode = mode;
    SearchMode = int(mode);
    const QAction *items[] = {N1, N2, N3};
    // The tool button caption names the mode now in use.
    TbCaption->setText(items[int(mode)]->text());
    Search();
}

void TFrmFindBorrBook::Search()
{
    const QString magazine = m_kind.isMagazine ? QStringLiteral(", v.Orderyear, v.PeriodNo") : QString();
    const db::Condition condition
        = Edit1->text().isEmpty() ? db::Condition() : SearchCondition(m_kind, m_mode, Edit1->text());
    // IsOut and IsLimit come from the copy table by code; everything else comes from the loan
    // view.
    ADOQuery1.setSql(QStringLiteral("SELECT v.Id, v.Code, v.BName AS Name, v.Sortcode, v.BookIsbn, "
                                    "(SELECT c.IsOut FROM %1 c WHERE c.Code = v.Code) AS IsOut, "
                                    "(SELECT c.IsLimit FROM %1 c WHERE c.Code = v.Code) AS IsLimit, "
                                    "v.ReturnDate, v.BorrowDate, v.Rcode, v.RName%2 FROM %3 v "
                                    "WHERE v.State = '未还' AND %4 ORDER BY %5 LIMIT 1000")
                         .arg(m_kind.copyTable, magazine, m_kind.loanView, condition.sqlOrTrue(), SortOf(m_mode)),
        condition.binds);
    ADOQuery1.open();
}

bool TFrmFindBorrBook::eventFilter(QObject *watched, QEvent *event)
{
    // F6 in the search box or the grid reruns the search with the current text and mode.
    if ((watched == Edit1 || watched == DBGrid1) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F6) {
        Search();
        return true;
    }
    return TFrmFindCode::eventFilter(watched, event);
}

TFrmFindBorrMagz::TFrmFindBorrMagz(QWidget *parent)
    : TFrmFindBorrBook(MagazineKind(), parent)
{
}

QString PickLentCopy(const ItemKind &kind, const QString &preset, QWidget *parent)
{
    // The unique_ptr deletes the dialog on return, so ResultCode is read while the picker still
    // exists.
    std::unique_ptr<TFrmFindBorrBook> picker = kind.isMagazine ? std::make_unique<TFrmFindBorrMagz>(parent)
                                                               : std::make_unique<TFrmFindBorrBook>(kind, parent);
    picker->Preset = preset;
    Prompter::current().runModal(*picker);
    return picker->ResultCode;
}
