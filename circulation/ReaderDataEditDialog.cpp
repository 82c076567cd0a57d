/*
 * Adds or edits one Readerinfo row through the dialog base's dataset AdoqEdit and its binder.
 * FormShow reopens the dataset on the reader to edit, or on none when EditMode is 1, and refills
 * the department list; the binder then moves values between the row and the boxes. When focus
 * leaves the card number or category box, the store's checks run and a refused value is undone.
 * The photo buttons write both the picture bytes and the file path into the row. SaveData fills
 * the name's input codes before the base saves, and a successful save lets Save-and-add start the
 * next reader.
 */
#include "ReaderDataEditDialog.h"

#include "FindReaderSortPicker.h"
#include "db/Connection.h"
#include "frame/Globals.h"
#include "frame/InputCodes.h"
#include "frame/Messages.h"
#include "frame/RoomyRows.h"
#include "paths/ProgramFolder.h"
#include "prompt/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One reader by card number; with an empty code it leaves a dataset without rows that still
// carries every column.
const QString kReaderSql = QStringLiteral("SELECT * FROM Readerinfo WHERE Code = ?");

// The counters are display only: they are read-only and take no focus, so Tab never stops on them.
QLineEdit *ReadOnlyNumber(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

TFrmReaderDataEdit::TFrmReaderDataEdit(QWidget *parent)
    : TFrmBaseDataEdit(parent)
    , m_rules(CurrentSession())
{
    setObjectName(QStringLiteral("FrmReaderDataEdit"));
    setWindowTitle(QStringLiteral("读者信息"));
    // Opened on no reader so that the controls learn the column sizes.
    AdoqEdit.setSql(kReaderSql, {QString()});
    AdoqEdit.setUpdateTable(QStringLiteral("Readerinfo"));
    AdoqEdit.open();

    auto *layout = new QHBoxLayout(Panel1);
    auto *left = new QVBoxLayout;
    left->addWidget(buildPersonPanel());
    left->addWidget(buildCountersPanel());
    layout->addLayout(left, 1);
    layout->addWidget(buildPhotoPanel());

    // Save-and-add starts a new reader only when the save just made went through; after a failed
    // save the row is left as it is, for correction.
    connect(BtSaveAdd, &QPushButton::clicked, this, [this] {
        if (m_saved)
            startNewReader();
    });
}

QWidget *TFrmReaderDataEdit::buildPersonPanel()
{
    auto *panel = new QWidget(Panel1);
    auto line = [panel](const QString &name) { return MakeNamed<QLineEdit>(name, panel); };
    EditCode = line(QStringLiteral("EditCode"));
    EditName = line(QStringLiteral("EditName"));
    EditSax = MakeNamed<QComboBox>(QStringLiteral("EditSax"), panel);
    // The empty first item lets a reader with no sex recorded show a blank rather than the first
    // choice.
    EditSax->addItems({QString(), QStringLiteral("男"), QStringLiteral("女")});
    EditSort = line(QStringLiteral("EditSort"));
    SpeedButton1 = MakeNamed<QToolButton>(QStringLiteral("SpeedButton1"), panel);
    SpeedButton1->setText(QStringLiteral("…"));
    SpeedButton1->setToolTip(QStringLiteral("点击按钮或按+/F5键选择设定数据"));
    // The button takes no focus, so the category box is not left (and
    // checked) by clicking it.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    EditTelday = line(QStringLiteral("EditTelday"));
    DBEdit1 = line(QStringLiteral("DBEdit1"));
    DBEdit4 = line(QStringLiteral("DBEdit4"));
    DBEdit8 = line(QStringLiteral("DBEdit8"));
    DBEdit9 = line(QStringLiteral("DBEdit9"));
    CmbDept = MakeNamed<QComboBox>(QStringLiteral("CmbDept"), panel);
    CmbDept->setEditable(true);
    CmbDept->setItemDelegate(new RoomyRows(CmbDept));
    DBDateTimeEditEh1 = MakeNamed<QDateEdit>(QStringLiteral("DBDateTimeEditEh1"), panel);
    DBEdit7 = line(QStringLiteral("DBEdit7"));
    DBEdit6 = line(QStringLiteral("DBEdit6"));
    DBEdit3 = line(QStringLiteral("DBEdit3"));
    EditDeposum = MakeNamed<QLineEdit>(QStringLiteral("EditDeposum"), panel);
    EditDeposum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ChkStop = MakeNamed<QCheckBox>(QStringLiteral("ChkStop"), QStringLiteral("停用否"), panel);

    auto *sort = new QHBoxLayout;
    sort->setContentsMargins(0, 0, 0, 0);
    sort->addWidget(EditSort, 1);
    sort->addWidget(SpeedButton1);
    auto *form = new QFormLayout(panel);
    form->addRow(QStringLiteral("读者编号:"), EditCode);
    form->addRow(QStringLiteral("读者姓名:"), EditName);
    form->addRow(QStringLiteral("性  别:"), EditSax);
    form->addRow(QStringLiteral("读者类别:"), sort);
    form->addRow(QStringLiteral("电话(日):"), EditTelday);
    form->addRow(QStringLiteral("电话(夜):"), DBEdit1);
    form->addRow(QStringLiteral("手  机:"), DBEdit4);
    form->addRow(QStringLiteral("身份证号:"), DBEdit8);
    form->addRow(QStringLiteral("出生年月:"), DBEdit9);
    form->addRow(QStringLiteral("部  门:"), CmbDept);
    form->addRow(QStringLiteral("登记日期:"), DBDateTimeEditEh1);
    form->addRow(QStringLiteral("押金:"), EditDeposum);
    form->addRow(QStringLiteral("地址:"), DBEdit7);
    form->addRow(QStringLiteral("E_mail:"), DBEdit6);
    form->addRow(QStringLiteral("备注:"), DBEdit3);
    form->addRow(QString(), ChkStop);

    // Each box is bound to the Readerinfo column of that name; the names must match the columns
    // that kReaderSql's SELECT * returns.
    Binder.bind(EditCode, QStringLiteral("Code"));
    Binder.bind(EditName, QStringLiteral("Name"));
    Binder.bind(EditSax, QStringLiteral("Sax"));
    Binder.bind(EditSort, QStringLiteral("SortCode"));
    Binder.bind(EditTelday, QStringLiteral("TelDay"));
    Binder.bind(DBEdit1, QStringLiteral("TelNight"));
    Binder.bind(DBEdit4, QStringLiteral("HandTel"));
    Binder.bind(DBEdit8, QStringLiteral("CardId"));
    Binder.bind(DBEdit9, QStringLiteral("BornDate"));
    Binder.bind(CmbDept, QStringLiteral("Department"));
    Binder.bind(DBDateTimeEditEh1, QStringLiteral("RegDate"));
    Binder.bind(EditDeposum, QStringLiteral("DepoSum"));
    Binder.bind(DBEdit7, QStringLiteral("Addr"));
    Binder.bind(DBEdit6, QStringLiteral("E_mail"));
    Binder.bind(DBEdit3, QStringLiteral("Remarks"));
    Binder.bind(ChkStop, QStringLiteral("Isstop"));

    // Enter walks these boxes in this order. The remarks box is left out because the event filter
    // sends its Enter to the save button.
    EnterMovesFocus({EditCode, EditName, EditSax, EditSort, EditTelday, DBEdit1, DBEdit4, DBEdit8, DBEdit9, CmbDept,
        DBDateTimeEditEh1, EditDeposum, DBEdit7, DBEdit6});
    // Focus-out on the card number and category boxes runs their checks; key presses are watched
    // on the category box (F5, +) and on the remarks box (Enter).
    for (QWidget *watched :
        {static_cast<QWidget *>(EditCode), static_cast<QWidget *>(EditSort), static_cast<QWidget *>(DBEdit3)})
        watched->installEventFilter(this);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmReaderDataEdit::SpeedButton1Click);
    return panel;
}

QWidget *TFrmReaderDataEdit::buildCountersPanel()
{
    auto *panel = new QWidget(Panel1);
    auto *grid = new QFormLayout(panel);
    // Pairs of label and counter column; each pair gets a read-only box bound to that column.
    const std::pair<const char16_t *, const char16_t *> counters[] = {
        {u"未还本数(图书):", u"BookQty"},
        {u"借书次数(图书):", u"Times"},
        {u"超期次数(图书):", u"Overdue"},
        {u"未还本数(期刊):", u"BookQty1"},
        {u"借书次数(期刊):", u"Times1"},
        {u"超期次数(期刊):", u"Overdue1"},
    };
    for (const auto &[label, field] : counters) {
        QLineEdit *number = ReadOnlyNumber(panel);
        grid->addRow(QString::fromUtf16(label), number);
        // Read-only: the binder shows the value and never stores one.
        Binder.bind(number, QString::fromUtf16(field));
    }
    return panel;
}

QWidget *TFrmReaderDataEdit::buildPhotoPanel()
{
    auto *panel = new QWidget(Panel1);
    Image1 = MakeNamed<QLabel>(QStringLiteral("Image1"), panel);
    Image1->setFixedSize(150, 180);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    SBtIn = MakeNamed<QToolButton>(QStringLiteral("SBtIn"), panel);
    SBtIn->setText(QStringLiteral("连接相片"));
    SpeedButton2 = MakeNamed<QToolButton>(QStringLiteral("SpeedButton2"), panel);
    SpeedButton2->setText(QStringLiteral("取消"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SBtIn);
    buttons->addWidget(SpeedButton2);
    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(Image1);
    layout->addLayout(buttons);
    layout->addStretch();
    connect(SBtIn, &QToolButton::clicked, this, &TFrmReaderDataEdit::SBtInClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFrmReaderDataEdit::SpeedButton2Click);
    // Both signals redraw the picture, so it follows a change of current row as well as a change
    // of the dataset's state.
    connect(&AdoqEdit, &data::DataSet::currentChanged, this, &TFrmReaderDataEdit::showPhoto);
    connect(&AdoqEdit, &data::DataSet::stateChanged, this, &TFrmReaderDataEdit::showPhoto);
    return panel;
}

void TFrmReaderDataEdit::FormShow()
{
    // Only the reader edited is read, however many readers there are.
    AdoqEdit.close();
    // EditMode 1 adds a reader, and the empty code opens no existing row; otherwise KeyValue
    // selects the reader to edit.
    AdoqEdit.setSql(kReaderSql, {EditMode == 1 ? QString() : KeyValue});
    // The department list is rebuilt on each show, so departments added since the last show
    // appear.
    CmbDept->clear();
    QSqlQuery departments
        = CurrentSession().connection().query(QStringLiteral("SELECT Code FROM Readerdept ORDER BY Code"));
    while (departments.next())
        CmbDept->addItem(departments.value(0).toString());
    // The base show comes first. For a new reader the starting values are set next, and
    // Binder.load runs after them, so the boxes show those values.
    TFrmBaseDataEdit::FormShow();
    if (EditMode == 1)
        startNewReader();
    Binder.load();
    showPhoto();
    EditCode->setFocus();
}

void TFrmReaderDataEdit::startNewReader()
{
    const Row values = m_rules.newReader();
    // Only the registration date and the stop flag are taken from the store's new-reader values.
    for (const QString &field : {QStringLiteral("RegDate"), QStringLiteral("Isstop")})
        AdoqEdit.setValue(field, values.value(field));
    // A photo chosen for the previous reader is forgotten.
    PhotoPath.clear();
    EditCode->setFocus();
}

void TFrmReaderDataEdit::showPhoto()
{
    // fieldIndex is negative when the column is missing, and recNo is negative when there is no
    // current row; either one leaves the picture empty.
    const int field = AdoqEdit.fieldIndex(QStringLiteral("PhotoBmp"));
    QPixmap picture;
    if (field >= 0 && AdoqEdit.recNo() >= 0)
        picture.loadFromData(AdoqEdit.value(field).toByteArray());
    // Bytes that are not a readable image leave the pixmap null, which clears the label just as a
    // missing photo does.
    if (picture.isNull()) {
        Image1->clear();
        return;
    }
    // Scaled into the 150×180 label keeping its proportions; for example, a 300×300 picture shows
    // at 150×150.
    Image1->setPixmap(picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool TFrmReaderDataEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Focus-out events are not consumed; they fall through to the base, so the focus change still
    // happens.
    if (event->type() == QEvent::FocusOut) {
        if (watched == EditCode)
            EditCodeExit();
        else if (watched == EditSort)
            EditSortExit();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true stops the key from reaching the box, so + opens the picker without typing
        // a plus sign.
        if (watched == EditSort && (key == Qt::Key_F5 || key == Qt::Key_Plus)) {
            SpeedButton1Click();
            return true;
        }
        // Enter in the remarks box moves to the save button instead of passing on.
        if (watched == DBEdit3 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            BtSaveAdd->setFocus();
            return true;
        }
    }
    return TFrmBaseDataEdit::eventFilter(watched, event);
}

void TFrmReaderDataEdit::EditCodeExit()
{
    const QString code = EditCode->text().trimmed();
    // Nothing is checked when the box is empty or when there is no current row to write back to.
    if (code.isEmpty() || AdoqEdit.recNo() < 0)
        return;
    const QVariant id = AdoqEdit.value(QStringLiteral("Id"));
    // The row's Id goes to checkCode along with the code; when Allowed accepts the result, the
    // typed number stays.
    if (Allowed(m_rules.checkCode(code, id)))
        return;
    // A new reader's box is emptied; an existing reader gets its own number back.
    AdoqEdit.setValue(QStringLiteral("Code"), EditMode == 1 ? QString() : m_rules.storedCode(id));
}

void TFrmReaderDataEdit::EditSortExit()
{
    const QString category = EditSort->text().trimmed();
    // An empty box, no current row or an allowed category keeps the typed value; a refused
    // category is cleared from SortCode.
    if (category.isEmpty() || AdoqEdit.recNo() < 0 || Allowed(m_rules.checkCategory(category)))
        return;
    AdoqEdit.setValue(QStringLiteral("SortCode"), QString());
}

void TFrmReaderDataEdit::SpeedButton1Click()
{
    TFrmFindReaderSort picker(this);
    Prompter::current().runModal(picker);
    // An empty ResultCode leaves the category unchanged.
    if (!picker.ResultCode.isEmpty() && AdoqEdit.recNo() >= 0)
        AdoqEdit.setValue(QStringLiteral("SortCode"), picker.ResultCode);
    // Focus returns to the category box, so leaving it later runs the category check on the picked
    // value.
    EditSort->setFocus();
}

void TFrmReaderDataEdit::SBtInClick()
{
    // The file dialog starts in the program's Bmp folder and offers the listed image types, or any
    // file.
    const QString path = Prompter::current().openFileName(this, QStringLiteral("查找相片"),
        ProgramFile(QStringLiteral("Bmp")), QStringLiteral("图片 (*.bmp *.jpg *.jpeg *.png *.gif);;所有文件 (*)"));
    // An empty path, or no current row, changes nothing.
    if (path.isEmpty() || AdoqEdit.recNo() < 0)
        return;
    const circulation::ReaderPhoto photo = circulation::ReaderStore::readPhoto(path);
    // A file that readPhoto refuses leaves both the row and PhotoPath untouched.
    if (!Allowed(photo.result))
        return;
    PhotoPath = path;
    // The picture bytes go to PhotoBmp, which showPhoto and the card print read; the file path
    // goes to Photo.
    AdoqEdit.setValue(QStringLiteral("PhotoBmp"), photo.bytes);
    AdoqEdit.setValue(QStringLiteral("Photo"), PhotoPath);
    showPhoto();
}

void TFrmReaderDataEdit::SpeedButton2Click()
{
    // With no current row there is nothing to clear.
    if (AdoqEdit.recNo() < 0)
        return;
    PhotoPath.clear();
    // Both columns are set to null, so showPhoto then clears the label.
    AdoqEdit.setValue(QStringLiteral("PhotoBmp"), QVariant());
    AdoqEdit.setValue(QStringLiteral("Photo"), QVariant());
    showPhoto();
}

bool TFrmReaderDataEdit::CheckData()
{
    // The store checks the whole current row, and Allowed turns its result into CheckData's
    // answer.
    return Allowed(m_rules.checkSave(CurrentRow(AdoqEdit)));
}

bool TFrmReaderDataEdit::SaveData()
{
    // Cleared first, so a failed save never leaves Save-and-add believing the last save went
    // through.
    m_saved = false;
    const QString name = AdoqEdit.value(QStringLiteral("Name")).toString();
    // The name's input codes are stored in Py, Wbh and Wb so that the search by input code finds
    // the reader; a blank name leaves the stored codes untouched.
    if (!name.trimmed().isEmpty()) {
        const PyWbCode codes = GetPyWbCode(name);
        AdoqEdit.setValue(QStringLiteral("Py"), codes.PY);
        AdoqEdit.setValue(QStringLiteral("Wbh"), codes.WBH);
        AdoqEdit.setValue(QStringLiteral("Wb"), codes.WB);
    }
    if (!TFrmBaseDataEdit::SaveData())
        return false;
    // Read after the base save, so it holds the card number as stored.
    LastSavedCode = AdoqEdit.value(QStringLiteral("Code")).toString();
    m_saved = true;
    return true;
}

void TFrmReaderDataEdit::BeforePost()
{
    m_rules.beforeSave(CurrentRow(AdoqEdit));
}
