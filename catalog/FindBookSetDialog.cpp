/*
 * Shows several records that share an ISBN in a read-only grid, so the operator can choose one to
 * catalogue a new copy from. setDataSource binds the caller's data set and lays out a fixed set of
 * columns. A double click, Enter in the grid or the confirm button sets Confirmed and accepts. The
 * chosen record is left as the data set's current row.
 */
#include "FindBookSetDialog.h"

#include "frame/GridCommands.h"
#include "frame/LayoutStore.h"
#include "zk/data/ZKDBGrid.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFrmFindBookSet::TFrmFindBookSet(QWidget *parent)
    : TFrmBaseCond(parent)
{
    setObjectName(QStringLiteral("FrmFindBookSet"));
    setWindowTitle(QStringLiteral("图书套录"));
    BtConfirm->setText(QStringLiteral("确定(&C)"));
    BtCancel->setText(QStringLiteral("取消(&E)"));
    DBGrid1 = MakeNamed<TZKDBGrid>(QStringLiteral("DBGrid1"), Panel1);
    DBGrid1->setReadOnly(true);
    auto *layout = new QVBoxLayout(Panel1);
    layout->addWidget(DBGrid1);
    resize(760, 360);
    connect(DBGrid1, &TZKDBGrid::DblClick, this, &TFrmFindBookSet::BtConfirmClick);
    // The handler takes over only Return and Enter, turning them into a confirm. It returns false
    // for every other key, so Up and Down can still move the row.
    DBGrid1->setOnKeyDown([this](QKeyEvent &event) {
        if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
            return false;
        BtConfirmClick();
        return true;
    });
}

void TFrmFindBookSet::setDataSource(data::DataSet &records)
{
    DBGrid1->setDataSource(&records);
    // The pre-increment numbers the columns 1 to 11 in the order of the table below: BookIsbn is
    // 1, Name is 2 and Size is 11.
    int order = 0;
    QList<LayoutColumn> columns;
    struct Shown {
        const char16_t *field;
        const char16_t *title;
        int width;
    };
    // The title is what the librarian chooses by: its column shows a long
    // one whole.
    const Shown shown[] = {
        {u"BookIsbn", u"ISBN", 90},
        {u"Name", u"中文名称", 240},
        {u"YName", u"原文名称", 90},
        {u"Publisher", u"出版社", 90},
        {u"Writer", u"作者", 90},
        {u"Sortcode", u"分类号", 90},
        {u"PubDate", u"出版时间", 90},
        {u"RegDate", u"登记时间", 90},
        {u"Language", u"语言", 90},
        {u"BookPage", u"页码", 90},
        {u"Size", u"尺寸", 90},
    };
    for (const Shown &column : shown)
        columns << LayoutColumn{
            0, QString::fromUtf16(column.field), QString::fromUtf16(column.title), ++order, column.width, false, true};
    ApplyLayout(*DBGrid1, columns);
}

void TFrmFindBookSet::InitForm()
{
    TFrmBaseCond::InitForm();
    DBGrid1->setFocus();
}

void TFrmFindBookSet::BtConfirmClick()
{
    // Confirmed is set before accept so that the caller can tell a confirmed choice from a dialog
    // that was closed or cancelled.
    Confirmed = true;
    accept();
}
