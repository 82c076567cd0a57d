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
    int order = 0;
    QList<LayoutColumn> columns;
    const std::pair<const char16_t *, const char16_t *> shown[] = {
        {u"BookIsbn", u"ISBN"},
        {u"Name", u"中文名称"},
        {u"YName", u"原文名称"},
        {u"Publisher", u"出版社"},
        {u"Writer", u"作者"},
        {u"Sortcode", u"分类号"},
        {u"PubDate", u"出版时间"},
        {u"RegDate", u"登记时间"},
        {u"Language", u"语言"},
        {u"BookPage", u"页码"},
        {u"Size", u"尺寸"},
    };
    for (const auto &[field, title] : shown)
        columns << LayoutColumn{0, QString::fromUtf16(field), QString::fromUtf16(title), ++order, 90, false, true};
    ApplyLayout(*DBGrid1, columns);
}

void TFrmFindBookSet::BtConfirmClick()
{
    Confirmed = true;
    accept();
}
