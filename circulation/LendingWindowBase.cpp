/*
 * Builds the lending window shared by every kind of item, with the tool bar, mode bar, reader
 * panel with photo, bill grid and footer counter stacked top to bottom, and routes the keys among
 * them. The window owns a LendingBill that the desk's rules fill, and a BillModel over that same
 * bill; after every change ShowBill copies the bill into the boxes and refreshes the grid. Every
 * change of reader goes through LoadChangedReader, which m_readerChanging guards against the focus
 * losses its own dialogs cause. A save runs BtSaveClick: load a changed reader, ask SaveBill, then
 * WriteBill.
 */
#include "LendingWindowBase.h"

#include "ReaderDetailDialog.h"
#include "frame/ColumnSettingsDialog.h"
#include "frame/Globals.h"
#include "frame/HelpPages.h"
#include "frame/ItemKind.h"
#include "frame/LayoutStore.h"
#include "frame/Messages.h"
#include "frame/PickerOpeners.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The panel background, the highlight of a focused code box and of the grid header, and the text
// colour of the hints and the counter.
const QColor kPanelColour(208, 243, 255);
const QColor kFocusColour(255, 227, 170);
const QColor kNoteColour(204, 102, 51);

// Base is the role Qt paints behind a line edit's text, so only the box's field changes colour.
void SetBoxColour(QWidget *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

// Both roles are set so that one helper colours a label (WindowText) or a line edit (Text) alike.
void SetTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QLineEdit *ReadOnlyBox(const QString &name)
{
    auto *box = MakeNamed<QLineEdit>(name);
    box->setReadOnly(true);
    return box;
}

// Auto-fill makes the frame paint its palette's window colour, which is how a background colour
// set on the palette shows.
QFrame *Panel(const QString &name)
{
    auto *panel = MakeNamed<QFrame>(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    return panel;
}

// The main Return key and the keypad Enter both count.
bool IsEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

// m_desk, m_bill and m_model are declared in that order, so the bill exists before the model is
// built over it.
TMDIBase::TMDIBase(const ItemKind &kind, QWidget *parent)
    : TFrmBaseD(parent)
    , m_desk(CurrentSession(), kind)
    , m_model(m_bill)
{
    setObjectName(kind.deskForm);
    setWindowTitle(kind.deskCaption);
    BuildToolBar();
    BuildModeBar();
    BuildReaderPanel();
    BuildGrid();
    BuildFooter();
    // Top to bottom: tool bar, mode bar, reader panel, grid, footer; the grid's stretch of 1 gives
    // it all spare height.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel5);
    layout->addWidget(Panel2);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Panel6);
    RouteEditKeysToForm();
    RouteKeysToForm(DBGrid1);
    // The two code boxes get this window's filter for their focus colour, Enter, F5 and Up
    // handling.
    for (QWidget *box : {EditRCode, EditBCode})
        box->installEventFilter(this);
    resize(820, 560);
}

void TMDIBase::BuildToolBar()
{
    Panel5 = Panel(QStringLiteral("Panel5"));
    BtSave = MakeButton(Panel5, QStringLiteral("BtSave"), QStringLiteral(" 保存(F2/ENTER)"));
    BtExit = MakeButton(Panel5, QStringLiteral("BtExit"), QStringLiteral(" 取消退出(F4)"));
    BtClear = MakeButton(Panel5, QStringLiteral("BtClear"), QStringLiteral(" 清空数据(F3)"));
    SbtDest = MakeButton(Panel5, QStringLiteral("SbtDest"), QStringLiteral(" 查看预约(F6)"));
    SbtReaderinfo = MakeButton(Panel5, QStringLiteral("SbtReaderinfo"), QStringLiteral(" 读者资料(F7)"));
    BtInterface = MakeButton(Panel5, QStringLiteral("BtInterface"), QStringLiteral("界面(F8)"));
    BtHelp = MakeButton(Panel5, QStringLiteral("BtHelp"), QStringLiteral("帮助(F1)"));
    BtHelp->setVisible(false);
    // The modes write longer captions into the save button: room for them
    // all, so that the bar does not shift when the mode changes.
    BtSave->setMinimumWidth(BtSave->fontMetrics().horizontalAdvance(QStringLiteral("确定借书(F2/ENTER)")) + 24);
    auto *row = new QHBoxLayout(Panel5);
    for (QPushButton *button : {BtSave, BtExit, BtClear, SbtDest, SbtReaderinfo, BtInterface, BtHelp}) {
        // The buttons never take the focus from the reader box: a click runs
        // the command without leaving (and so loading) a typed card number.
        button->setFocusPolicy(Qt::NoFocus);
        // With no auto-default button, Enter in the window is never taken as a press of the last
        // button; it reaches the form's own key handling.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    row->addStretch();
    connect(BtSave, &QPushButton::clicked, this, [this] { BtSaveClick(); });
    // Exit closes through closeEvent, so the unsaved-rows question still applies.
    connect(BtExit, &QPushButton::clicked, this, &QWidget::close);
    connect(BtClear, &QPushButton::clicked, this, [this] { BtClearClick(); });
    connect(SbtDest, &QPushButton::clicked, this, [this] { SbtDestClick(); });
    connect(SbtReaderinfo, &QPushButton::clicked, this, &TMDIBase::SbtReaderinfoClick);
    connect(BtInterface, &QPushButton::clicked, this, &TMDIBase::BtInterfaceClick);
    connect(BtHelp, &QPushButton::clicked, this, &TMDIBase::BtHelpClick);
}

void TMDIBase::BuildModeBar()
{
    Panel2 = Panel(QStringLiteral("Panel2"));
    Rb1 = MakeNamed<QRadioButton>(QStringLiteral("Rb1"), QStringLiteral("借书(F9)"));
    Rb2 = MakeNamed<QRadioButton>(QStringLiteral("Rb2"), QStringLiteral("续借(F10)"));
    Rb3 = MakeNamed<QRadioButton>(QStringLiteral("Rb3"), QStringLiteral("还书(F11)"));
    // The window opens in the borrow mode.
    Rb1->setChecked(true);
    auto *row = new QHBoxLayout(Panel2);
    for (QRadioButton *button : {Rb1, Rb2, Rb3}) {
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
    }
    row->addStretch();
    AtBorrow = new QAction(this);
    AtBorrow->setObjectName(QStringLiteral("AtBorrow"));
    AtBorrow->setShortcut(Qt::Key_F9);
    AtRenew = new QAction(this);
    AtRenew->setObjectName(QStringLiteral("AtRenew"));
    AtRenew->setShortcut(Qt::Key_F10);
    AtReturn = new QAction(this);
    AtReturn->setObjectName(QStringLiteral("AtReturn"));
    AtReturn->setShortcut(Qt::Key_F11);
    for (QAction *action : {AtBorrow, AtRenew, AtReturn}) {
        // The F9 to F11 shortcuts fire only while the focus is inside this window, so another open
        // window keeps its own F-keys.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
}

void TMDIBase::BuildReaderPanel()
{
    Panel1 = Panel(QStringLiteral("Panel1"));
    EditRCode = MakeNamed<QLineEdit>(QStringLiteral("EditRCode"));
    SbtReader = MakeNamed<QToolButton>(QStringLiteral("SbtReader"));
    SbtReader->setText(QStringLiteral("..."));
    SbtReader->setToolTip(QStringLiteral("点击按钮或按F5键选择读者"));
    EditBCode = MakeNamed<QLineEdit>(QStringLiteral("EditBCode"));
    SbtBook = MakeNamed<QToolButton>(QStringLiteral("SbtBook"));
    SbtBook->setText(QStringLiteral("..."));
    SbtBook->setToolTip(QStringLiteral("点击按钮或按F5键选择图书"));
    for (QToolButton *button : {SbtReader, SbtBook})
        button->setFocusPolicy(Qt::NoFocus);
    // The barcode caption comes from the item kind, not from a fixed text.
    LabelBCode = new QLabel(m_desk.kind().deskBarcodeLabel);
    Label4 = MakeNamed<QLabel>(QStringLiteral("Label4"), QStringLiteral("(输入编码后按回车)"));
    EditRName = ReadOnlyBox(QStringLiteral("EditRName"));
    EditRsort = ReadOnlyBox(QStringLiteral("EditRsort"));
    EditDept = ReadOnlyBox(QStringLiteral("EditDept"));
    EditCeQty = ReadOnlyBox(QStringLiteral("EditCeQty"));
    EditBeQty = ReadOnlyBox(QStringLiteral("EditBeQty"));
    EditDepo = ReadOnlyBox(QStringLiteral("EditDepo"));
    Image1 = MakeNamed<QLabel>(QStringLiteral("Image1"));
    // A photo of any size is stretched into the fixed 90 by 110 frame.
    Image1->setFixedSize(90, 110);
    Image1->setFrameShape(QFrame::Box);
    Image1->setScaledContents(true);

    // Four rows of caption and value pairs in two column pairs; the Enter hint sits alone in
    // column 4 of the first row.
    auto *grid = new QGridLayout;
    auto *reader = new QHBoxLayout;
    reader->addWidget(EditRCode);
    reader->addWidget(SbtReader);
    auto *barcode = new QHBoxLayout;
    barcode->addWidget(EditBCode);
    barcode->addWidget(SbtBook);
    grid->addWidget(new QLabel(QStringLiteral("读者编号:")), 0, 0);
    grid->addLayout(reader, 0, 1);
    grid->addWidget(LabelBCode, 0, 2);
    grid->addLayout(barcode, 0, 3);
    grid->addWidget(Label4, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("读者姓名:")), 1, 0);
    grid->addWidget(EditRName, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("读者类别:")), 1, 2);
    grid->addWidget(EditRsort, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("读者部门:")), 2, 0);
    grid->addWidget(EditDept, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("允许借出:")), 2, 2);
    grid->addWidget(EditCeQty, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("现已借出:")), 3, 0);
    grid->addWidget(EditBeQty, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("押  金:")), 3, 2);
    grid->addWidget(EditDepo, 3, 3);
    auto *row = new QHBoxLayout(Panel1);
    row->addLayout(grid, 1);
    row->addWidget(Image1);
    connect(SbtReader, &QToolButton::clicked, this, &TMDIBase::SbtReaderClick);
    connect(SbtBook, &QToolButton::clicked, this, [this] { SbtBookClick(); });
}

void TMDIBase::BuildGrid()
{
    DBGrid1 = MakeNamed<QTableView>(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(&m_model);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Read-only, single-row selection: the grid only shows the bill, and CurrentRow reads one row
    // from it.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    // The menu pops up at the click, whose point comes in viewport coordinates and is mapped to
    // the screen.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("删除明细"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    // A double-click on a real cell hands only its row to GridDoubleClick.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            GridDoubleClick(index.row());
    });
}

void TMDIBase::BuildFooter()
{
    Panel6 = Panel(QStringLiteral("Panel6"));
    Label6 = MakeNamed<QLabel>(QStringLiteral("Label6"));
    EditQty = ReadOnlyBox(QStringLiteral("EditQty"));
    EditQty->setText(QStringLiteral("0"));
    EditQty->setMaximumWidth(80);
    EditQty->setAlignment(Qt::AlignRight);
    // Label6 gets no text here; its width is kept for the caption "本次借书:" so the footer keeps its
    // shape.
    Label6->setMinimumWidth(Label6->fontMetrics().horizontalAdvance(QStringLiteral("本次借书:")) + 8);
    Label7 = MakeNamed<QLabel>(QStringLiteral("Label7"), QStringLiteral("本"));
    auto *row = new QHBoxLayout(Panel6);
    row->addStretch();
    row->addWidget(Label6);
    row->addWidget(EditQty);
    row->addWidget(Label7);
}

void TMDIBase::InitForm()
{
    // The base form's set-up runs first; the colours and the starting focus in the reader box come
    // after it.
    TFrmBaseD::InitForm();
    for (QWidget *panel : {Panel1, Panel5, Panel6, Panel2})
        ColourBackground(panel, kPanelColour);
    QPalette grid = DBGrid1->horizontalHeader()->palette();
    grid.setColor(QPalette::Button, kFocusColour);
    DBGrid1->horizontalHeader()->setPalette(grid);
    // The casts give the initializer list one element type, since it mixes labels and a line edit.
    for (QWidget *note : {static_cast<QWidget *>(Label4), static_cast<QWidget *>(Label6),
             static_cast<QWidget *>(Label7), static_cast<QWidget *>(EditQty)})
        SetTextColour(note, kNoteColour);
    EditRCode->setFocus();
}

// The model takes the stored columns and the view applies their widths by the same index, so
// column i of the view is columns[i].
void TMDIBase::SetGridColumns(const QString &code)
{
    const QList<LayoutColumn> columns = GridLayoutStore(CurrentSession().connection()).columns(code, true);
    m_model.setColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        DBGrid1->setColumnWidth(i, columns[i].width);
}

int TMDIBase::CurrentRow() const
{
    const QModelIndex index = DBGrid1->currentIndex();
    // Without a current cell the first row stands in when the bill has lines; an empty bill gives
    // -1, which DeleteCurrentRow takes as nothing to delete.
    return index.isValid() ? index.row() : (m_bill.lines.isEmpty() ? -1 : 0);
}

void TMDIBase::ShowBill()
{
    const circulation::LendingBill &bill = m_bill;
    EditRCode->setText(bill.reader.code);
    EditRName->setText(bill.reader.name);
    EditRsort->setText(bill.reader.category);
    EditDept->setText(bill.reader.department);
    // The held count shows only with a reader loaded, and the limit is blank in the return mode as
    // well.
    EditBeQty->setText(bill.hasReader() ? QString::number(bill.reader.held) : QString());
    EditCeQty->setText(bill.hasReader() && bill.mode != circulation::DeskMode::Return
            ? QString::number(bill.limits.maxItems)
            : QString());
    // A null deposit shows as an empty box rather than a zero.
    EditDepo->setText(bill.reader.deposit.isNull() ? QString() : bill.reader.deposit.toString());
    EditQty->setText(QString::number(bill.quantity));
    ShowPhoto();
    // The refresh takes the current cell away: the row and the column the
    // operator was in come back, so the view does not scroll to the left.
    const int row = CurrentRow();
    const int column = DBGrid1->currentIndex().column();
    m_model.refresh();
    // qBound keeps the restored cell inside the refreshed grid: on row 4 of 5 lines, after a
    // delete leaves 3 lines the current row becomes 2; a -1 row becomes 0.
    if (!bill.lines.isEmpty())
        DBGrid1->setCurrentIndex(m_model.index(
            qBound(0, row, int(bill.lines.size()) - 1), qBound(0, column, m_model.columnCount() - 1)));
}

void TMDIBase::ShowPhoto()
{
    QPixmap photo;
    // An empty photo field leaves the pixmap null, which the label then shows as blank.
    if (!m_bill.reader.photo.isEmpty())
        photo.loadFromData(m_bill.reader.photo);
    // A reader without a photo clears the face of the one before.
    Image1->setPixmap(photo);
}

void TMDIBase::LoadReader()
{
    const QString code = EditRCode->text().trimmed();
    // The desk leaves the bill empty for an unknown or refused reader; the panel is redrawn before
    // Allowed handles the result, so the cleared panel is what the operator sees.
    const RuleResult result = m_desk.loadReader(m_bill, code);
    ShowBill();
    Allowed(result);
}

bool TMDIBase::LoadChangedReader()
{
    // The question, a refusal's box or the reader picker take the focus from
    // the reader box; leaving the box that way is no second change.
    if (m_readerChanging)
        return false;
    const QScopedValueRollback changing(m_readerChanging, true);
    const QString typed = EditRCode->text().trimmed();
    // A code differing only in letter case is no change; it counts as a match when a reader is
    // loaded or when both box and bill are empty.
    if (typed.compare(m_bill.reader.code, Qt::CaseInsensitive) == 0)
        return m_bill.hasReader() || typed.isEmpty();
    // Only marked rows raise the question here; declining puts the bill's reader code back into
    // the box, and the box and bill again agree.
    if (m_bill.hasMarkedLines() && !AskExitUnsaved()) {
        EditRCode->setText(m_bill.reader.code);
        return true;
    }
    // An emptied box drops the reader and the whole bill.
    if (typed.isEmpty()) {
        m_bill.clear();
        ShowBill();
        return true;
    }
    LoadReader();
    // False when the typed reader could not be loaded, which stops a save.
    return m_bill.hasReader();
}

void TMDIBase::BtSaveClick()
{
    // A card number typed but not loaded yet is loaded (with its checks) first.
    if (!LoadChangedReader() || !SaveBill())
        return;
    WriteBill();
}

void TMDIBase::BtClearClick()
{
    // The reader box empties too, since ShowBill writes the now empty reader code into it.
    m_bill.clear();
    EditBCode->clear();
    ShowBill();
}

void TMDIBase::N1Click()
{
    // DeleteCurrentRow checks again for no row; this test only skips the work on an empty bill.
    if (!m_bill.lines.isEmpty())
        DeleteCurrentRow();
}

void TMDIBase::DeleteCurrentRow()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    m_bill.removeLine(row);
    ShowBill();
}

void TMDIBase::BtHelpClick()
{
    OpenHelpTopic(HelpTopic);
}

void TMDIBase::SbtReaderClick()
{
    PickedItem picked;
    {
        // A half-typed card number left behind for the picker is no change
        // of reader: only the reader chosen there is.
        const QScopedValueRollback picking(m_readerChanging, true);
        picked = RunPicker(Pickers().pickReader, this);
    }
    // A cancelled picker leaves the reader box and the bill as they were.
    if (picked.isEmpty())
        return;
    EditRCode->setText(picked.code);
    LoadChangedReader();
}

void TMDIBase::SbtReaderinfoClick()
{
    // The detail opens for the typed code even when that reader is not loaded into the bill.
    if (!EditRCode->text().trimmed().isEmpty())
        ShowReaderDetail(EditRCode->text().trimmed(), this);
}

void TMDIBase::BtInterfaceClick()
{
    // The grid takes the columns again only when the settings dialog reports a change.
    if (ShowSetInterface(LayoutCode))
        SetGridColumns(LayoutCode);
}

void TMDIBase::FormKeyDown(QKeyEvent *event)
{
    // Keys the base form accepts are done; only the rest fall through to this window's keys.
    TFrmBaseD::FormKeyDown(event);
    if (event->isAccepted())
        return;
    QPushButton *button = nullptr;
    switch (event->key()) {
    case Qt::Key_F1:
        button = BtHelp;
        break;
    case Qt::Key_F2:
        button = BtSave;
        break;
    case Qt::Key_F3:
        button = BtClear;
        break;
    case Qt::Key_F4:
        button = BtExit;
        break;
    case Qt::Key_F6:
        button = SbtDest;
        break;
    case Qt::Key_F7:
        button = SbtReaderinfo;
        break;
    case Qt::Key_F8:
        button = BtInterface;
        break;
    default:
        break;
    }
    // The key works by clicking its button, so it runs the same handler as a mouse click.
    if (button) {
        event->accept();
        button->click();
        return;
    }
    // The mode keys, where a control saw them before the window's actions.
    QAction *mode = event->key() == Qt::Key_F9 ? AtBorrow
        : event->key() == Qt::Key_F10          ? AtRenew
        : event->key() == Qt::Key_F11          ? AtReturn
                                               : nullptr;
    if (mode) {
        event->accept();
        mode->trigger();
        return;
    }
    // Enter in the grid and the read-only boxes saves (the two code boxes
    // handle their own).
    if (IsEnter(event)) {
        event->accept();
        BtSave->click();
    }
}

bool TMDIBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditRCode || watched == EditBCode) {
        auto *box = static_cast<QLineEdit *>(watched);
        // The box is highlighted while it holds the focus and turns white again on leaving.
        if (event->type() == QEvent::FocusIn)
            SetBoxColour(box, kFocusColour);
        if (event->type() == QEvent::FocusOut) {
            SetBoxColour(box, Qt::white);
            // Leaving a non-empty reader box loads it; leaving an emptied box does not clear the
            // bill, which happens only on Enter or a save.
            if (box == EditRCode && !EditRCode->text().trimmed().isEmpty())
                LoadChangedReader();
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == EditRCode && key->key() == Qt::Key_F5) {
            SbtReaderClick();
            return true;
        }
        // The focus moves on to the barcode box even when the reader was refused.
        if (watched == EditRCode && IsEnter(key)) {
            // Enter moves on to the barcode box, loading a changed reader.
            LoadChangedReader();
            EditBCode->setFocus();
            return true;
        }
        if (watched == EditBCode && key->key() == Qt::Key_F5) {
            SbtBookClick();
            return true;
        }
        if (watched == EditBCode && key->key() == Qt::Key_Up) {
            EditRCode->setFocus();
            return true;
        }
        // Enter on an empty barcode box saves; with text it becomes an entry of the current mode.
        if (watched == EditBCode && IsEnter(key)) {
            if (EditBCode->text().trimmed().isEmpty())
                BtSave->click();
            else
                AddItem();
            // Each handled key returns true so that the box itself never sees it.
            return true;
        }
        // Del on the grid removes its current row.
        if (watched == DBGrid1 && key->key() == Qt::Key_Delete) {
            DeleteCurrentRow();
            return true;
        }
    }
    return TFrmBaseD::eventFilter(watched, event);
}

bool TMDIBase::CloseQuery()
{
    // Any row in the bill raises the question, marked or not, unlike a change of reader.
    return m_bill.lines.isEmpty() || AskExitUnsavedInFront();
}

void TMDIBase::closeEvent(QCloseEvent *event)
{
    // The window closes when TakeCloseQueried or, failing that, CloseQuery agrees; otherwise the
    // close is ignored and the bill stays.
    if (TakeCloseQueried() || CloseQuery()) {
        event->accept();
        return;
    }
    event->ignore();
}
