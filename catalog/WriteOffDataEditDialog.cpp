/*
 * Edits one write-off of an item kind. Its boxes are bound to the fields of AdoqEdit, and leaving
 * a code box looks up the reader's name or the copy's details. The dataset is opened on key -1 at
 * construction, and FormShow reopens it on the edited key, or on -1 again for a new write-off.
 * m_shownCode remembers whose copy the boxes show, so takeCopy sets the amount only when the
 * barcode actually changes. m_shownCopyFound carries that lookup's result into BeforePost. m_saved
 * lets save-and-add start a fresh write-off only after a save succeeded.
 */
#include "WriteOffDataEditDialog.h"

#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "frame/PickerOpeners.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// %1 takes the kind's write-off table; the Id is bound.
const QString kWriteOffSql = QStringLiteral("SELECT * FROM %1 WHERE Id = ?");
// The title box shows this many Chinese characters whole.
constexpr int kShownCharacters = 24;

// A read-only box that Tab skips, for looked-up values.
QLineEdit *DisplayBox(const QString &name, QWidget *parent)
{
    auto *edit = MakeNamed<QLineEdit>(name, parent);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

TFrmRejectDataEdit::TFrmRejectDataEdit(const ItemKind &kind, QWidget *parent)
    : TFrmBaseDataEdit(parent)
    , m_kind(kind)
    , m_rules(CurrentSession(), kind)
{
    setObjectName(kind.writeOffForm + QStringLiteral("Edit"));
    setWindowTitle(kind.writeOffCaption);
    // Opened on no write-off so that the controls learn the column sizes.
    AdoqEdit.setSql(kWriteOffSql.arg(kind.writeOffTable), {-1});
    AdoqEdit.setUpdateTable(kind.writeOffTable);
    AdoqEdit.open();

    EditRcode = MakeNamed<QLineEdit>(QStringLiteral("EditRcode"), Panel1);
    SpeedButton3 = FieldPickerButton(QStringLiteral("SpeedButton3"), Panel1);
    EditRName = DisplayBox(QStringLiteral("EditRName"), Panel1);
    EditBCode = MakeNamed<QLineEdit>(QStringLiteral("EditBCode"), Panel1);
    SpeedButton1 = FieldPickerButton(QStringLiteral("SpeedButton1"), Panel1);
    EditBName = DisplayBox(QStringLiteral("EditBName"), Panel1);
    EditPublisher = DisplayBox(QStringLiteral("EditPublisher"), Panel1);
    DTPRejectDate = MakeNamed<QDateEdit>(QStringLiteral("DTPRejectDate"), Panel1);
    DTPRejectDate->setCalendarPopup(true);
    DTPRejectDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    EditRejectsum = MakeNamed<QLineEdit>(QStringLiteral("EditRejectsum"), Panel1);
    DBEdit1 = MakeNamed<QLineEdit>(QStringLiteral("DBEdit1"), Panel1);

    auto *form = new QFormLayout(Panel1);
    // Room for a whole title and publisher, and between the rows.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(8);
    form->setHorizontalSpacing(10);
    form->setContentsMargins(12, 12, 12, 12);
    // The minimum width is measured in the dialog's own font as kShownCharacters repeated
    // characters, so it follows the font size.
    EditBName->setMinimumWidth(fontMetrics().horizontalAdvance(QString(kShownCharacters, QChar(0x4E2D))));
    form->addRow(QStringLiteral("读者编号:"), BoxWithButton(EditRcode, SpeedButton3));
    form->addRow(QStringLiteral("读者姓名:"), EditRName);
    form->addRow(kind.word + QStringLiteral("编号:"), BoxWithButton(EditBCode, SpeedButton1));
    form->addRow(kind.titleCaption + QLatin1Char(':'), EditBName);
    form->addRow(kind.writeOffSourceCaption + QLatin1Char(':'), EditPublisher);
    // Only magazines get these boxes. For other kinds EditYear stays nullptr, which takeCopy
    // checks.
    if (kind.isMagazine) {
        EditYear = DisplayBox(QStringLiteral("EditYear"), Panel1);
        EditNo = DisplayBox(QStringLiteral("EditNo"), Panel1);
        form->addRow(QStringLiteral("订购年:"), EditYear);
        form->addRow(QStringLiteral("期号:"), EditNo);
    }
    form->addRow(QStringLiteral("报废日期:"), DTPRejectDate);
    form->addRow(QStringLiteral("报废金额:"), EditRejectsum);
    form->addRow(QStringLiteral("备  注:"), DBEdit1);

    Binder.bind(EditRcode, QStringLiteral("RCode"));
    Binder.bind(EditBCode, QStringLiteral("Code"));
    Binder.bind(DTPRejectDate, QStringLiteral("RejectDate"));
    Binder.bind(EditRejectsum, QStringLiteral("Finesum"));
    Binder.bind(DBEdit1, QStringLiteral("Remarks"));

    // The casts give the initializer list one element type.
    for (QWidget *watched : {static_cast<QWidget *>(EditRcode), static_cast<QWidget *>(EditBCode)})
        watched->installEventFilter(this);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmRejectDataEdit::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFrmRejectDataEdit::SpeedButton3Click);
    connect(BtSaveAdd, &QPushButton::clicked, this, [this] {
        // After a failed save the entered write-off stays in the form to be corrected.
        if (m_saved)
            startNewWriteOff();
    });
}

void TFrmRejectDataEdit::FormShow()
{
    AdoqEdit.close();
    // EditMode 1 is treated as adding and opens on -1 again; any other mode opens the row of
    // KeyValue.
    AdoqEdit.setSql(kWriteOffSql.arg(m_kind.writeOffTable), {EditMode == 1 ? qint64(-1) : KeyValue.toLongLong()});
    TFrmBaseDataEdit::FormShow();
    if (EditMode == 1) {
        startNewWriteOff();
        return;
    }
    Binder.load();
    // The saved write-off is shown as it is: its amount stays.
    m_shownCode = EditBCode->text().trimmed();
    takeCopy(m_shownCode);
    EditRcodeExit();
    EditRcode->setFocus();
}

void TFrmRejectDataEdit::startNewWriteOff()
{
    // Only with a current row does the date get the session's business date.
    if (AdoqEdit.recNo() >= 0)
        AdoqEdit.setValue(QStringLiteral("RejectDate"), CurrentSession().businessDate());
    m_shownCode.clear();
    // With m_shownCode already empty, this clears the copy boxes without writing an amount.
    takeCopy(QString());
    EditRName->clear();
    EditRcode->setFocus();
}

bool TFrmRejectDataEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Focus leaving a code box runs its lookup. F5 opens the matching picker, and Enter moves to
    // the next box instead of pressing a dialog button.
    if (event->type() == QEvent::FocusOut) {
        if (watched == EditRcode)
            EditRcodeExit();
        else if (watched == EditBCode)
            EditBCodeExit();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F5 && watched == EditRcode) {
            SpeedButton3Click();
            return true;
        }
        if (key == Qt::Key_F5 && watched == EditBCode) {
            SpeedButton1Click();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == EditRcode) {
                EditBCode->setFocus();
                return true;
            }
            if (watched == EditBCode) {
                EditRejectsum->setFocus();
                return true;
            }
        }
    }
    return TFrmBaseDataEdit::eventFilter(watched, event);
}

void TFrmRejectDataEdit::EditRcodeExit()
{
    EditRName->setText(m_rules.readerName(EditRcode->text()));
}

void TFrmRejectDataEdit::EditBCodeExit()
{
    takeCopy(EditBCode->text().trimmed());
}

void TFrmRejectDataEdit::takeCopy(const QString &barcode)
{
    const catalog::WrittenOffCopy copy = m_rules.copy(barcode);
    m_shownCopyFound = copy.found;
    EditBName->setText(copy.name);
    EditPublisher->setText(copy.source);
    if (EditYear) {
        EditYear->setText(copy.orderYear);
        EditNo->setText(copy.issue);
    }
    // For example, if B1 is shown and the operator types B2, the boxes show B2's copy, m_shownCode
    // becomes B2 and Finesum takes B2's price. Leaving the box again with B2 changes nothing, so
    // an amount typed in the meantime stays.
    if (barcode == m_shownCode)
        return;
    m_shownCode = barcode;
    // The amount is written only while the dataset is editing or inserting a row.
    if (AdoqEdit.recNo() >= 0 && AdoqEdit.state() != data::DataSet::State::Browse)
        AdoqEdit.setValue(QStringLiteral("Finesum"), copy.price);
}

void TFrmRejectDataEdit::SpeedButton1Click()
{
    const PickerOpener &opener = m_kind.isMagazine ? Pickers().pickMagazineCopy : Pickers().pickBookCopy;
    const PickedItem picked = RunPicker(opener, this, EditBCode->text());
    // An empty pick means the picker was cancelled, and the field keeps its value.
    if (!picked.isEmpty() && AdoqEdit.recNo() >= 0) {
        AdoqEdit.setValue(QStringLiteral("Code"), picked.code);
        // The barcode is set through the dataset, and then takeCopy shows the copy and sets the
        // price.
        takeCopy(picked.code.trimmed());
    }
    EditBCode->setFocus();
}

void TFrmRejectDataEdit::SpeedButton3Click()
{
    const PickedItem picked = RunPicker(Pickers().pickReader, this, EditRcode->text());
    if (!picked.isEmpty() && AdoqEdit.recNo() >= 0) {
        AdoqEdit.setValue(QStringLiteral("RCode"), picked.code);
        EditRName->setText(picked.name);
    }
    EditRcode->setFocus();
}

bool TFrmRejectDataEdit::CheckData()
{
    // The rules judge the dataset's current row, the values the bound boxes hold.
    return Allowed(m_rules.checkSave(CurrentRow(AdoqEdit)));
}

bool TFrmRejectDataEdit::SaveData()
{
    m_saved = false;
    // The saved flag starts false, so only a save that gets through the base class sets it again.
    if (AdoqEdit.recNo() >= 0) {
        // Blanks around a barcode would name no copy.
        const QString barcode = AdoqEdit.value(QStringLiteral("Code")).toString();
        if (barcode != barcode.trimmed())
            AdoqEdit.setValue(QStringLiteral("Code"), barcode.trimmed());
    }
    if (!TFrmBaseDataEdit::SaveData())
        return false;
    // Read after the base save, so it holds the trimmed barcode actually stored.
    LastSavedCode = AdoqEdit.value(QStringLiteral("Code")).toString();
    m_saved = true;
    return true;
}

void TFrmRejectDataEdit::BeforePost()
{
    const Row writeOff = CurrentRow(AdoqEdit);
    // A copy that was there when its barcode was looked up must still be.
    m_rules.beforeSave(writeOff, m_shownCopyFound && writeOff.text(QStringLiteral("Code")).trimmed() == m_shownCode);
}
