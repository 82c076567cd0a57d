/*
 * A reader picker. On show it lists every reader by card number; each edit of the search text,
 * each mode chosen from the popup menu and each F6 reruns a query capped at 20 rows, built from
 * the current mode and text. PickReader runs it modally and returns the code and name picked.
 */
#include "FindReaderPicker.h"

#include "frame/Rights.h"
#include "prompt/Prompter.h"
#include "zk/data/ZKColumns.h"
#include "zk/data/ZKDBGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

// The picker shows these; the photo stays in the database.
const QString kColumns = QStringLiteral("Id, Code, Name, TelDay, HandTel, TelNight, Department");

} // namespace

TFrmFindReader::TFrmFindReader(QWidget *parent)
    : TFrmFindCode(parent)
{
    setObjectName(QStringLiteral("FrmFindReader"));
    setWindowTitle(QStringLiteral("选择读者"));
    setAddRight(right::Readers);
    // Id is selected by kColumns but gets no grid column.
    const std::pair<const char16_t *, const char16_t *> columns[] = {
        {u"Code", u"读者编号"},
        {u"Name", u"读者姓名"},
        {u"TelDay", u"电话(日)"},
        {u"HandTel", u"手机"},
        {u"TelNight", u"电话(夜)"},
        {u"Department", u"部门"},
    };
    for (const auto &[field, title] : columns) {
        TZKColumn *column = DBGrid1->Columns().Add();
        column->FieldName = QString::fromUtf16(field);
        column->Title.Caption = QString::fromUtf16(title);
        column->Width = 90;
    }
    using circulation::ReaderPickMode;
    // setMode looks the caption up as {N1, N2, N3}[int(mode)], so the actions follow the modes'
    // numeric order.
    N1 = PopupMenu1->addAction(QStringLiteral("按编码查找"), this, [this] { setMode(ReaderPickMode::ByCode); });
    N2 = PopupMenu1->addAction(QStringLiteral("按姓名查找"), this, [this] { setMode(ReaderPickMode::ByName); });
    N3 = PopupMenu1->addAction(QStringLiteral("按部门查找"), this, [this] { setMode(ReaderPickMode::ByDepartment); });
    N1->setObjectName(QStringLiteral("N1"));
    N2->setObjectName(QStringLiteral("N2"));
    N3->setObjectName(QStringLiteral("N3"));
    connect(Edit1, &QLineEdit::textChanged, this, &TFrmFindReader::Search);
}

void TFrmFindReader::InitForm()
{
    TFrmFindCode::InitForm();
    // Each show starts in code mode, whatever mode the previous use left.
    m_mode = circulation::ReaderPickMode::ByCode;
    ADOQuery1.setSql(QStringLiteral("SELECT %1 FROM Readerinfo ORDER BY Code").arg(kColumns));
    ADOQuery1.open();
    DBGrid1->LayoutChanged();
    // The caller's text searches at once, as if typed.
    Edit1->setText(Preset);
    Edit1->setFocus();
}

void TFrmFindReader::setMode(circulation::ReaderPickMode mode)
{
    m_mode = mode;
    SearchMode = int(mode);
    const QAction *items[] = {N1, N2, N3};
    TbCaption->setText(items[int(mode)]->text());
    Search();
}

void TFrmFindReader::Search()
{
    const db::Condition condition = circulation::ReaderPickCondition(m_mode, Edit1->text());
    // Only the mode's SQL is spliced into the text; the typed text reaches the query through
    // condition.binds.
    ADOQuery1.setSql(QStringLiteral("SELECT %1 FROM Readerinfo WHERE %2 ORDER BY %3 LIMIT 20")
                         .arg(kColumns, condition.sqlOrTrue(), circulation::ReaderPickSort(m_mode)),
        condition.binds);
    ADOQuery1.open();
}

bool TFrmFindReader::eventFilter(QObject *watched, QEvent *event)
{
    // F6 in the search box or the grid reruns the search and is consumed; every other event goes
    // on to the base filter.
    if ((watched == Edit1 || watched == DBGrid1) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F6) {
        Search();
        return true;
    }
    return TFrmFindCode::eventFilter(watched, event);
}

PickedItem PickReader(QWidget *parent, const QString &preset)
{
    TFrmFindReader picker(parent);
    picker.Preset = preset;
    Prompter::current().runModal(picker);
    // Only code and name are filled; the third member stays default-constructed.
    return PickedItem{picker.ResultCode, picker.ResultName, {}};
}
