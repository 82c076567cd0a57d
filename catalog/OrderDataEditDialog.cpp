/*
 * Edits one order of an ItemKind through the AdoqEdit query, whose columns Binder ties to the
 * boxes, and m_rules supplies the new-order date, the code check and the save check. The
 * constructor opens the query on an empty code so the bound boxes can learn their columns.
 * FormShow then reopens it on KeyValue, or on an empty code in EditMode 1, and refills the
 * languages. It then either starts a new order or loads the row into the boxes. Leaving the price
 * or quantity box recomputes BookSum, and SaveData recomputes it again and records LastSavedCode.
 * m_saved lets 保存并新增 start another order only after a save that succeeded.
 */
#include "OrderDataEditDialog.h"

#include "db/Connection.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "frame/PickerOpeners.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFrmOrderDataEdit::TFrmOrderDataEdit(const ItemKind &kind, QWidget *parent)
    : TFrmBaseDataEdit(parent)
    , m_kind(kind)
    , m_rules(CurrentSession(), kind)
{
    // The window's name is the kind's form name plus Edit.
    setObjectName(kind.orderForm + QStringLiteral("Edit"));
    setWindowTitle(kind.orderDialogCaption);
    // Opened on no order so that the controls learn the column sizes.
    AdoqEdit.setSql(QStringLiteral("SELECT * FROM %1 WHERE Code = ?").arg(kind.orderTable), {QString()});
    // Writes from AdoqEdit go to the kind's own order table.
    AdoqEdit.setUpdateTable(kind.orderTable);
    AdoqEdit.open();

    // The title panel sits on the left, with the order and supplier panels stacked on the right.
    auto *layout = new QHBoxLayout(Panel1);
    layout->addWidget(buildTitlePanel());
    auto *right = new QVBoxLayout;
    right->addWidget(buildOrderPanel());
    right->addWidget(buildSupplierPanel());
    layout->addLayout(right);

    // These six boxes feed eventFilter: focus-out on code, price and quantity, F5 on class and
    // publisher, Enter in remarks.
    for (QWidget *watched :
        {static_cast<QWidget *>(EditCode), static_cast<QWidget *>(EditSort), static_cast<QWidget *>(EditPublisher),
            static_cast<QWidget *>(EditPrice), static_cast<QWidget *>(EditRegQty), static_cast<QWidget *>(EditRemarks)})
        watched->installEventFilter(this);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmOrderDataEdit::SpeedButton1Click);
    // SpeedButton3 is built only for books.
    if (SpeedButton3)
        connect(SpeedButton3, &QToolButton::clicked, this, &TFrmOrderDataEdit::SpeedButton3Click);
    connect(BtSaveAdd, &QPushButton::clicked, this, [this] {
        // Without a successful save, clicking 保存并新增 does not clear the order being typed.
        if (m_saved)
            startNewOrder();
    });
}

// Each box gets the form's widget as parent and is bound to the field, so Binder.load and edits
// pass through the query row.
QLineEdit *TFrmOrderDataEdit::addBoundLine(
    QFormLayout &form, const QString &name, const QString &caption, const QString &field)
{
    auto *edit = MakeNamed<QLineEdit>(name, form.parentWidget());
    form.addRow(caption, edit);
    Binder.bind(edit, field);
    return edit;
}

QWidget *TFrmOrderDataEdit::buildTitlePanel()
{
    auto *panel = new QWidget(Panel1);
    auto *form = new QFormLayout(panel);
    auto line = [&](const QString &name, const QString &caption, const QString &field) {
        return addBoundLine(*form, name, caption, field);
    };
    EditCode = line(QStringLiteral("EditCode"), QStringLiteral("登记编号:"), QStringLiteral("Code"));
    EditName = line(QStringLiteral("EditName"), m_kind.titleCaption + QLatin1Char(':'), QStringLiteral("Name"));
    if (!m_kind.isMagazine)
        EditYName = line(QStringLiteral("EditYName"), QStringLiteral("原文名称:"), QStringLiteral("YName"));

    EditSort = MakeNamed<QLineEdit>(QStringLiteral("EditSort"), panel);
    SpeedButton1 = FieldPickerButton(QStringLiteral("SpeedButton1"), panel);
    form->addRow(QStringLiteral("分类号:"), BoxWithButton(EditSort, SpeedButton1));
    // The field name Sortcode must match the one SpeedButton1Click writes to the row.
    Binder.bind(EditSort, QStringLiteral("Sortcode"));

    EditPublisher = MakeNamed<QLineEdit>(QStringLiteral("EditPublisher"), panel);
    if (!m_kind.isMagazine)
        SpeedButton3 = FieldPickerButton(QStringLiteral("SpeedButton3"), panel);
    // For magazines SpeedButton3 is null here, and the publisher has no picker.
    form->addRow(QStringLiteral("出版社:"), BoxWithButton(EditPublisher, SpeedButton3));
    Binder.bind(EditPublisher, QStringLiteral("Publisher"));

    EditWriter
        = line(QStringLiteral("EditWriter"), m_kind.orderWriterCaption + QLatin1Char(':'), QStringLiteral("Writer"));
    if (!m_kind.isMagazine)
        EditTranslator = line(QStringLiteral("EditTranslator"), QStringLiteral("译者:"), QStringLiteral("Translator"));
    // The languages are filled in FormShow, not here, so each showing lists the BookLang table as
    // it is then.
    CmbLang = MakeNamed<QComboBox>(QStringLiteral("CmbLang"), panel);
    CmbLang->setEditable(true);
    form->addRow(QStringLiteral("语言:"), CmbLang);
    Binder.bind(CmbLang, QStringLiteral("Language"));
    EditISBN = line(QStringLiteral("EditISBN"), m_kind.isbnCaption + QLatin1Char(':'), QStringLiteral("BookIsbn"));
    if (m_kind.isMagazine) {
        Cmbpubfreq = MakeNamed<QComboBox>(QStringLiteral("Cmbpubfreq"), panel);
        Cmbpubfreq->setEditable(true);
        Cmbpubfreq->addItems(catalog::MagazineFrequencies());
        form->addRow(QStringLiteral("出版周期:"), Cmbpubfreq);
        Binder.bind(Cmbpubfreq, QStringLiteral("Pubfreq"));
        EditPubNo = line(QStringLiteral("EditPubNo"), QStringLiteral("统一刊号:"), QStringLiteral("PubNo"));
        EditPostNo = line(QStringLiteral("EditPostNo"), QStringLiteral("邮发代号:"), QStringLiteral("PostNo"));
        EditOrderPeriod
            = line(QStringLiteral("EditOrderPeriod"), QStringLiteral("起止订期:"), QStringLiteral("OrderPeriod"));
        EditStartYear = line(QStringLiteral("EditStartYear"), QStringLiteral("创刊年:"), QStringLiteral("StartYear"));
    }
    return panel;
}

QWidget *TFrmOrderDataEdit::buildOrderPanel()
{
    auto *panel = new QWidget(Panel1);
    auto *form = new QFormLayout(panel);
    auto line = [&](const QString &name, const QString &caption, const QString &field) {
        return addBoundLine(*form, name, caption, field);
    };
    EditPrice
        = line(QStringLiteral("EditPrice"), m_kind.orderPriceCaption + QLatin1Char(':'), QStringLiteral("BookPrice"));
    EditRegQty = line(QStringLiteral("EditRegQty"), QStringLiteral("订购数量:"), QStringLiteral("RegQty"));
    EditBeBuy = line(QStringLiteral("EditBeBuy"), QStringLiteral("已到数量:"), QStringLiteral("BeBuy"));
    EditBookSum = line(QStringLiteral("EditBookSum"), QStringLiteral("订购金额:"), QStringLiteral("BookSum"));
    // Always quantity times price: shown, never typed.
    EditBookSum->setReadOnly(true);
    EditBookSum->setFocusPolicy(Qt::NoFocus);
    // The date is shown as year-month-day, with a calendar to pick from.
    DTPRegDate = MakeNamed<QDateEdit>(QStringLiteral("DTPRegDate"), panel);
    DTPRegDate->setCalendarPopup(true);
    DTPRegDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    form->addRow(m_kind.orderDateCaption + QLatin1Char(':'), DTPRegDate);
    Binder.bind(DTPRegDate, QStringLiteral("RegDate"));
    return panel;
}

QWidget *TFrmOrderDataEdit::buildSupplierPanel()
{
    auto *panel = new QWidget(Panel1);
    auto *form = new QFormLayout(panel);
    auto line = [&](const QString &name, const QString &caption, const QString &field) {
        return addBoundLine(*form, name, caption, field);
    };
    EditLinkMan = line(QStringLiteral("EditLinkMan"), QStringLiteral("联系人:"), QStringLiteral("LinkMan"));
    EditTel = line(QStringLiteral("EditTel"), QStringLiteral("联系电话:"), QStringLiteral("Tel"));
    EditBank = line(QStringLiteral("EditBank"), QStringLiteral("开户行:"), QStringLiteral("Bank"));
    EditBankNo = line(QStringLiteral("EditBankNo"), QStringLiteral("银行帐号:"), QStringLiteral("BankNo"));
    EditAddr = line(QStringLiteral("EditAddr"), QStringLiteral("通信地址:"), QStringLiteral("Addr"));
    EditRemarks = MakeNamed<QPlainTextEdit>(QStringLiteral("EditRemarks"), panel);
    EditRemarks->setFixedHeight(60);
    form->addRow(QStringLiteral("备  注:"), EditRemarks);
    Binder.bind(EditRemarks, QStringLiteral("Remarks"));
    return panel;
}

void TFrmOrderDataEdit::FormShow()
{
    // Only the order edited is read, however many orders there are.
    AdoqEdit.close();
    // In EditMode 1 the empty code selects no existing order; otherwise the order named by
    // KeyValue is read.
    AdoqEdit.setSql(QStringLiteral("SELECT * FROM %1 WHERE Code = ?").arg(m_kind.orderTable),
        {EditMode == 1 ? QString() : KeyValue});
    // Cleared first so that showing the window again does not list each language twice.
    CmbLang->clear();
    QSqlQuery languages
        = CurrentSession().connection().query(QStringLiteral("SELECT Code FROM BookLang ORDER BY Code"));
    while (languages.next())
        CmbLang->addItem(languages.value(0).toString());
    TFrmBaseDataEdit::FormShow();
    // The base FormShow runs first, so startNewOrder's row check sees the state it leaves.
    if (EditMode == 1) {
        startNewOrder();
        return;
    }
    Binder.load();
    // An existing order keeps its code, the value the query selects it by.
    EditCode->setReadOnly(true);
    EditName->setFocus();
}

void TFrmOrderDataEdit::startNewOrder()
{
    // With no current row there is nothing to give defaults to.
    if (AdoqEdit.recNo() < 0)
        return;
    AdoqEdit.setValue(QStringLiteral("RegDate"), m_rules.newOrderDate());
    AdoqEdit.setValue(QStringLiteral("RegQty"), 0);
    AdoqEdit.setValue(QStringLiteral("BeBuy"), 0);
    // A new order needs its code typed, so the box is opened again.
    EditCode->setReadOnly(false);
    EditCode->setFocus();
}

bool TFrmOrderDataEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Focus-out is handled but not consumed, so it still reaches the base class.
    if (event->type() == QEvent::FocusOut) {
        if (watched == EditCode)
            EditCodeExit();
        else if (watched == EditPrice || watched == EditRegQty)
            computeSum();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F5 && watched == EditSort) {
            SpeedButton1Click();
            return true;
        }
        if (key == Qt::Key_F5 && watched == EditPublisher && SpeedButton3) {
            SpeedButton3Click();
            return true;
        }
        // Enter in the remarks moves focus to the save button instead of starting a new line.
        if (watched == EditRemarks && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            BtSaveAdd->setFocus();
            return true;
        }
    }
    return TFrmBaseDataEdit::eventFilter(watched, event);
}

void TFrmOrderDataEdit::EditCodeExit()
{
    const QString code = EditCode->text().trimmed();
    // Only a new order with a non-blank code and a current row is checked.
    if (EditMode != 1 || code.isEmpty() || AdoqEdit.recNo() < 0)
        return;
    // The row's Id goes with the code to the check; a code the rules refuse is cleared from the
    // row.
    if (Allowed(m_rules.checkCode(code, AdoqEdit.value(QStringLiteral("Id")))))
        return;
    AdoqEdit.setValue(QStringLiteral("Code"), QString());
}

void TFrmOrderDataEdit::computeSum()
{
    // Nothing is computed until both boxes hold text.
    if (AdoqEdit.recNo() < 0 || EditPrice->text().trimmed().isEmpty() || EditRegQty->text().trimmed().isEmpty())
        return;
    // For example, quantity 3 at price 12.50 gives 37.5; a null result leaves BookSum as it was.
    const QVariant sum = catalog::OrderSum(EditRegQty->text(), EditPrice->text());
    if (!sum.isNull())
        AdoqEdit.setValue(QStringLiteral("BookSum"), sum);
}

void TFrmOrderDataEdit::SpeedButton1Click()
{
    const PickedItem picked = RunPicker(Pickers().pickClass, this, EditSort->text());
    // The value goes into the row, and the bound box shows it from there.
    if (!picked.isEmpty() && AdoqEdit.recNo() >= 0)
        AdoqEdit.setValue(QStringLiteral("Sortcode"), picked.code);
    EditSort->setFocus();
}

void TFrmOrderDataEdit::SpeedButton3Click()
{
    const PickedItem picked = RunPicker(Pickers().pickPublisher, this, EditPublisher->text());
    if (!picked.isEmpty() && AdoqEdit.recNo() >= 0)
        AdoqEdit.setValue(QStringLiteral("Publisher"), picked.code);
    EditPublisher->setFocus();
}

bool TFrmOrderDataEdit::CheckData()
{
    // The rules judge the whole current row, not the boxes.
    return Allowed(m_rules.checkSave(CurrentRow(AdoqEdit)));
}

bool TFrmOrderDataEdit::SaveData()
{
    // Reset first, so a save that fails leaves 保存并新增 unable to start a new order.
    m_saved = false;
    // The amount is recomputed at save too: a box may still hold the focus.
    computeSum();
    if (!TFrmBaseDataEdit::SaveData())
        return false;
    // The code is read from the row only once the base save has succeeded.
    LastSavedCode = AdoqEdit.value(QStringLiteral("Code")).toString();
    m_saved = true;
    return true;
}
