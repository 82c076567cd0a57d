/*
 * Builds the order search window of one ItemKind and turns its boxes into a search condition.
 * Which boxes exist depends on kind.isMagazine, so the book-only or magazine-only pointers stay
 * null. Text() reads a null box as empty, which lets search() read every field whatever the kind.
 * On confirm, search() is turned into Condition by catalog::OrderSearchCondition. F5 in the class
 * box, caught by the event filter, opens the same class picker as the … button.
 */
#include "OrderCondDialog.h"

#include "frame/ItemKind.h"
#include "frame/PickerOpeners.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

// A box not built for this kind reads as an empty text.
QString Text(const QLineEdit *edit)
{
    return edit ? edit->text() : QString();
}

} // namespace

TFrmOrderCond::TFrmOrderCond(const ItemKind &kind, QWidget *parent)
    : TFrmBaseCond(parent)
{
    // The name follows the kind's form name with Data replaced by Cond, e.g. a name ending
    // "OrderData" becomes one ending "OrderCond".
    setObjectName(QString(kind.orderForm).replace(QStringLiteral("Data"), QStringLiteral("Cond")));
    auto *form = new QFormLayout(Panel1);
    // Rows appear in the order this helper is called.
    auto line = [this, form](const QString &name, const QString &caption) {
        auto *edit = MakeNamed<QLineEdit>(name, Panel1);
        form->addRow(caption, edit);
        return edit;
    };
    EditCode = line(QStringLiteral("EditCode"), QStringLiteral("登记编号："));
    EditName = line(QStringLiteral("EditName"), kind.titleCaption + QStringLiteral("："));
    if (!kind.isMagazine)
        EditYName = line(QStringLiteral("EditYName"), QStringLiteral("原文名称："));
    EditWriter = line(QStringLiteral("EditWriter"), kind.orderWriterSearchCaption + QStringLiteral("："));
    EditPublisher = line(QStringLiteral("EditPublisher"), QStringLiteral("出版社："));
    EditISBN = line(QStringLiteral("EditISBN"), kind.isbnCaption + QStringLiteral("："));

    // Built by hand rather than with the helper because the box shares its row with the picker
    // button.
    EditSort = MakeNamed<QLineEdit>(QStringLiteral("EditSort"), Panel1);
    SbtSort = MakeNamed<QToolButton>(QStringLiteral("SbtSort"), Panel1);
    SbtSort->setText(QStringLiteral("…"));
    // Tab skips the button; F5 in the box reaches the picker instead.
    SbtSort->setFocusPolicy(Qt::NoFocus);
    auto *sort = new QHBoxLayout;
    sort->setContentsMargins(0, 0, 0, 0);
    sort->addWidget(EditSort, 1);
    sort->addWidget(SbtSort);
    form->addRow(QStringLiteral("分类号："), sort);

    if (!kind.isMagazine) {
        EditTranslator = line(QStringLiteral("EditTranslator"), QStringLiteral("译者："));
    } else {
        EditPostNo = line(QStringLiteral("EditPostNo"), QStringLiteral("邮发代号："));
        EditPubNo = line(QStringLiteral("EditPubNo"), QStringLiteral("统一刊号："));
        Cmbpubfreq = MakeNamed<QComboBox>(QStringLiteral("Cmbpubfreq"), Panel1);
        Cmbpubfreq->setEditable(true);
        // The blank first item makes the combo start empty.
        Cmbpubfreq->addItem(QString());
        Cmbpubfreq->addItems(catalog::MagazineFrequencies());
        form->addRow(QStringLiteral("出版周期："), Cmbpubfreq);
        EditTel = line(QStringLiteral("EditTel"), QStringLiteral("联系电话："));
        EditLinkMan = line(QStringLiteral("EditLinkMan"), QStringLiteral("联系人："));
    }
    EditSort->installEventFilter(this);
    connect(SbtSort, &QToolButton::clicked, this, &TFrmOrderCond::SbtSortClick);
}

void TFrmOrderCond::InitForm()
{
    TFrmBaseCond::InitForm();
    EditCode->setFocus();
}

catalog::OrderSearch TFrmOrderCond::search() const
{
    catalog::OrderSearch search;
    search.code = Text(EditCode);
    search.name = Text(EditName);
    search.originalName = Text(EditYName);
    search.publisher = Text(EditPublisher);
    search.isbn = Text(EditISBN);
    search.classCode = Text(EditSort);
    search.translator = Text(EditTranslator);
    search.postNo = Text(EditPostNo);
    search.pubNo = Text(EditPubNo);
    // The combo exists only for magazines.
    search.frequency = Cmbpubfreq ? Cmbpubfreq->currentText() : QString();
    search.telephone = Text(EditTel);
    search.linkMan = Text(EditLinkMan);
    search.writer = Text(EditWriter);
    return search;
}

void TFrmOrderCond::SbtSortClick()
{
    // The picker starts from the box's text; an empty pick leaves the box as it was.
    const PickedItem picked = RunPicker(Pickers().pickClass, this, EditSort->text());
    if (!picked.isEmpty())
        EditSort->setText(picked.code);
    EditSort->setFocus();
}

bool TFrmOrderCond::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditSort && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        SbtSortClick();
        // Returning true consumes F5, so the box never receives the key.
        return true;
    }
    return TFrmBaseCond::eventFilter(watched, event);
}

void TFrmOrderCond::BtConfirmClick()
{
    Condition = catalog::OrderSearchCondition(search());
    accept();
}
