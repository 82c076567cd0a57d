/*
 * Runs the fine-collection window: a reader panel on top, a grid of that reader's unpaid fines,
 * the chosen loan's figures below it, and the save and exit buttons. All fine state lives in
 * m_desk. A reader is loaded in three ways: Enter in the card box, the picker, or saving with a
 * card number not yet entered. Each load reopens ADOQuery1 from the desk's SQL. A double-click
 * chooses a loan in the desk, the days typed in 扣减天数 go to the desk as a waiver, and every amount
 * shown is read back from the desk rather than worked out here.
 */
#include "ReaderFineWindow.h"

#include "LoanListGrid.h"
#include "dataset/Money.h"
#include "frame/DataModule.h"
#include "frame/Globals.h"
#include "frame/ItemKind.h"
#include "frame/Messages.h"
#include "frame/PickerOpeners.h"
#include "zk/data/ZKDBGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kFixedColour(157, 231, 255);

QLineEdit *ReadOnlyBox(const QString &name, QWidget *parent)
{
    auto *box = MakeNamed<QLineEdit>(name, parent);
    box->setReadOnly(true);
    return box;
}

QLineEdit *NumberBox(const QString &name, QWidget *parent)
{
    QLineEdit *box = ReadOnlyBox(name, parent);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// A caption and its box in a grid layout, at the row and the pair's column.
void Place(QGridLayout *grid, int row, int pair, const QString &caption, QWidget *box)
{
    grid->addWidget(new QLabel(caption), row, 2 * pair, Qt::AlignRight);
    grid->addWidget(box, row, 2 * pair + 1);
}

// Null boxes are skipped because EditOrderyear and EditPeriodNo are created only when the kind has
// issue columns.
void EmptyAll(std::initializer_list<QLineEdit *> boxes)
{
    for (QLineEdit *box : boxes) {
        if (box)
            box->clear();
    }
}

} // namespace

// m_kind is kept as a reference, so the ItemKind passed in must outlive the window.
TFrmReaderFine::TFrmReaderFine(const ItemKind &kind, QWidget *parent)
    : TFrmBaseD(parent)
    , ADOQuery1(DMData->ADOConnection1())
    , m_kind(kind)
    , m_desk(CurrentSession(), kind)
{
    // The object name comes from the kind, so each kind's window gets its own name.
    setObjectName(kind.fineForm);
    setWindowTitle(QStringLiteral("罚款管理"));
    resize(680, 520);

    DBGridEh1 = MakeNamed<TZKDBGrid>(QStringLiteral("DBGridEh1"), this);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setOptions(TZKDBGridOption::dgTitles | TZKDBGridOption::dgColumnResize | TZKDBGridOption::dgColLines
        | TZKDBGridOption::dgRowLines | TZKDBGridOption::dgRowSelect | TZKDBGridOption::dgAlwaysShowSelection);
    AddListColumn(DBGridEh1, QStringLiteral("Code"), QStringLiteral("图书编号"));
    AddListColumn(DBGridEh1, QStringLiteral("Name"), QStringLiteral("名称"), 130);
    AddIssueColumns(DBGridEh1, kind);
    AddListColumn(DBGridEh1, QStringLiteral("ExceedDay"), QStringLiteral("逾期天数"), 60);
    AddListColumn(DBGridEh1, QStringLiteral("ExceedFund"), QStringLiteral("应罚金额"), 60);
    AddListColumn(DBGridEh1, QStringLiteral("BorrowDate"), QStringLiteral("借书日"));
    AddListColumn(DBGridEh1, QStringLiteral("ReturnDate"), QStringLiteral("还书日"));
    // The grid shows ADOQuery1, which listUnpaidFines reopens whenever a reader is loaded or a
    // fine is collected.
    DBGridEh1->setDataSource(&ADOQuery1);
    auto *note = new QLabel(QStringLiteral("注意:请选择以上本次要罚款图书,双击!"), this);

    BtSave = MakeButton(this, QStringLiteral("BtSave"), QStringLiteral("罚款(&O)"));
    BtCancel = MakeButton(this, QStringLiteral("BtCancel"), QStringLiteral("退出(&C)"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildReaderPanel());
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(note);
    layout->addWidget(buildLoanPanel());
    layout->addLayout(ButtonRow({BtSave, BtCancel}));

    // Enter in these two boxes is handled by eventFilter, which consumes the key.
    EditCode->installEventFilter(this);
    EditMinDay->installEventFilter(this);
    ChoiceOnPlusOrF5(EditCode, SbtReader);
    connect(SbtReader, &QToolButton::clicked, this, &TFrmReaderFine::SbtReaderClick);
    connect(DBGridEh1, &TZKDBGrid::DblClick, this, &TFrmReaderFine::DBGridEh1DblClick);
    // eventFilter consumes Enter, so this signal mostly covers leaving the waiver box in other
    // ways.
    connect(EditMinDay, &QLineEdit::editingFinished, this, &TFrmReaderFine::EditMinDayExit);
    connect(BtSave, &QPushButton::clicked, this, &TFrmReaderFine::BtSaveClick);
    connect(BtCancel, &QPushButton::clicked, this, &TFrmReaderFine::close);
}

// Place puts pair p in columns 2p and 2p+1. For example, pair 2 of row 1 puts its caption in
// column 4 and its box in column 5, so each row holds up to three caption and box pairs.
QFrame *TFrmReaderFine::buildReaderPanel()
{
    auto *panel = MakeNamed<QFrame>(QStringLiteral("Panel3"), this);
    panel->setFrameShape(QFrame::StyledPanel);
    EditCode = MakeNamed<QLineEdit>(QStringLiteral("EditCode"), panel);
    SbtReader = MakeNamed<QToolButton>(QStringLiteral("SbtReader"), panel);
    SbtReader->setText(QStringLiteral("..."));
    SbtReader->setToolTip(QStringLiteral("点击按钮或按F5键选择读者"));
    EditName = ReadOnlyBox(QStringLiteral("EditName"), panel);
    EditSax = ReadOnlyBox(QStringLiteral("EditSax"), panel);
    EditSortcode = ReadOnlyBox(QStringLiteral("EditSortcode"), panel);
    EditTel = ReadOnlyBox(QStringLiteral("EditTel"), panel);
    EditDept = ReadOnlyBox(QStringLiteral("EditDept"), panel);

    auto *code = new QHBoxLayout;
    code->setContentsMargins(0, 0, 0, 0);
    code->addWidget(EditCode, 1);
    code->addWidget(SbtReader);
    auto *grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("读者编号:")), 0, 0, Qt::AlignRight);
    grid->addLayout(code, 0, 1);
    // The hint spans columns 2 and 3 of row 0, next to the card box and picker button.
    grid->addWidget(new QLabel(QStringLiteral("(输入编号按回车)")), 0, 2, 1, 2);
    Place(grid, 1, 0, QStringLiteral("读者姓名:"), EditName);
    Place(grid, 1, 1, QStringLiteral("性  别:"), EditSax);
    Place(grid, 1, 2, QStringLiteral("读者类别:"), EditSortcode);
    Place(grid, 2, 0, QStringLiteral("电  话:"), EditTel);
    Place(grid, 2, 1, QStringLiteral("部  门:"), EditDept);
    return panel;
}

QFrame *TFrmReaderFine::buildLoanPanel()
{
    auto *panel = MakeNamed<QFrame>(QStringLiteral("Panel1"), this);
    panel->setFrameShape(QFrame::StyledPanel);
    EditBCode = ReadOnlyBox(QStringLiteral("EditBCode"), panel);
    EditBName = ReadOnlyBox(QStringLiteral("EditBName"), panel);
    EditExceedDay = NumberBox(QStringLiteral("EditExceedDay"), panel);
    Editprice = NumberBox(QStringLiteral("Editprice"), panel);
    EditExceedFund = NumberBox(QStringLiteral("EditExceedFund"), panel);
    EditMinDay = NumberBox(QStringLiteral("EditMinDay"), panel);
    // This is the only editable box in the loan panel; the validator accepts only whole numbers
    // from 0 to 99999.
    EditMinDay->setReadOnly(false);
    EditMinDay->setValidator(new QIntValidator(0, 99999, EditMinDay));
    EditMinFund = NumberBox(QStringLiteral("EditMinFund"), panel);
    EditRealFund = NumberBox(QStringLiteral("EditRealFund"), panel);
    EditTotal = NumberBox(QStringLiteral("EditTotal"), panel);

    auto *grid = new QGridLayout(panel);
    Place(grid, 0, 0, QStringLiteral("图书编号:"), EditBCode);
    Place(grid, 0, 1, QStringLiteral("图书名称:"), EditBName);
    // Column 3 holds the boxes of pair 1, such as the title, and takes any spare width.
    grid->setColumnStretch(3, 1);
    // The issue row, when present, pushes the later rows down by one. Books use rows 1 to 3,
    // magazines rows 2 to 4.
    int row = 1;
    // The kind needs at least two issue columns here, because the first two captions are read with
    // at().
    if (!m_kind.issueColumns.isEmpty()) {
        EditOrderyear = ReadOnlyBox(QStringLiteral("EditOrderyear"), panel);
        EditPeriodNo = ReadOnlyBox(QStringLiteral("EditPeriodNo"), panel);
        Place(grid, row, 0, m_kind.issueColumns.at(0).second + QLatin1Char(':'), EditOrderyear);
        Place(grid, row, 1, m_kind.issueColumns.at(1).second + QLatin1Char(':'), EditPeriodNo);
        ++row;
    }
    Place(grid, row, 0, QStringLiteral("逾期天数:"), EditExceedDay);
    Place(grid, row, 1, QStringLiteral("罚款单价:"), Editprice);
    Place(grid, row, 2, QStringLiteral("应罚金额:"), EditExceedFund);
    ++row;
    Place(grid, row, 0, QStringLiteral("扣减天数:"), EditMinDay);
    Place(grid, row, 1, QStringLiteral("扣减金额:"), EditMinFund);
    Place(grid, row, 2, QStringLiteral("实际罚金:"), EditRealFund);
    ++row;
    Place(grid, row, 2, QStringLiteral("罚金合计:"), EditTotal);
    return panel;
}

// The base form is initialised first, then the colours, the grid layout and the focus on the card
// box.
void TFrmReaderFine::InitForm()
{
    TFrmBaseD::InitForm();
    ColourBackground(this, kDialogColour);
    DBGridEh1->setFixedColor(kFixedColour);
    DBGridEh1->LayoutChanged();
    EditCode->setFocus();
}

bool TFrmReaderFine::LoadReader()
{
    // On refusal the card box is emptied so the operator can type another number.
    if (!Allowed(m_desk.loadReader(EditCode->text()))) {
        EditCode->clear();
        return false;
    }
    showLoadedReader();
    return true;
}

// The card box is overwritten with the code as the desk stored it, which may differ in letter case
// from what was typed.
void TFrmReaderFine::showLoadedReader()
{
    const Row &reader = m_desk.reader();
    EditCode->setText(reader.text(QStringLiteral("Code")));
    EditName->setText(reader.text(QStringLiteral("Name")));
    EditSax->setText(reader.text(QStringLiteral("Sax")));
    EditTel->setText(reader.text(QStringLiteral("TelDay")));
    EditSortcode->setText(reader.text(QStringLiteral("SortCode")));
    EditDept->setText(reader.text(QStringLiteral("Department")));
    // The list is reopened before the loan panel is refreshed from the desk's chosen loan.
    listUnpaidFines();
    showChosenLoan();
    EditTotal->clear();
    DBGridEh1->setFocus();
}

void TFrmReaderFine::listUnpaidFines()
{
    ADOQuery1.setSql(m_desk.unpaidFinesSql(), m_desk.unpaidFinesBinds());
    ADOQuery1.open();
}

void TFrmReaderFine::SbtReaderClick()
{
    // The picker starts from the typed card text; an empty result means nothing was picked.
    const PickedItem picked = RunPicker(Pickers().pickReader, this, EditCode->text().trimmed());
    if (picked.isEmpty())
        return;
    EditCode->setText(picked.code);
    // The picked code stays in the card box even when the desk does not load that reader.
    if (m_desk.loadReader(picked.code))
        showLoadedReader();
}

void TFrmReaderFine::DBGridEh1DblClick()
{
    // Without an open, non-empty result there is no current row to hand to the desk.
    if (!ADOQuery1.isActive() || ADOQuery1.isEmpty())
        return;
    m_desk.chooseLoan(CurrentRow(ADOQuery1));
    showChosenLoan();
}

void TFrmReaderFine::showChosenLoan()
{
    const auto &chosen = m_desk.chosen();
    // The waiver boxes are emptied on every refresh, so typed days show again only after
    // EditMinDayExit.
    EmptyAll({EditMinDay, EditMinFund});
    if (!chosen) {
        EmptyAll({EditBCode, EditBName, EditOrderyear, EditPeriodNo, EditExceedDay, Editprice, EditExceedFund,
            EditRealFund});
        return;
    }
    EditBCode->setText(chosen->code);
    EditBName->setText(chosen->name);
    // EditPeriodNo is created together with EditOrderyear, so one test covers both.
    if (EditOrderyear) {
        EditOrderyear->setText(chosen->orderYear);
        EditPeriodNo->setText(chosen->periodNo);
    }
    EditExceedDay->setText(QString::number(chosen->overdueDays));
    Editprice->setText(money::toText(m_desk.rate()));
    EditExceedFund->setText(money::toText(chosen->due));
    EditRealFund->setText(money::toText(m_desk.collectable()));
}

void TFrmReaderFine::EditMinDayExit()
{
    if (!m_desk.chosen())
        return;
    const QString typed = EditMinDay->text().trimmed();
    // toInt gives 0 for an empty box, so clearing the box sets the waived days to 0.
    m_desk.setWaivedDays(typed.toInt());
    showWaiver();
}

void TFrmReaderFine::showWaiver()
{
    if (EditMinDay->text().trimmed().isEmpty()) {
        EditMinFund->clear();
    } else {
        // The box is rewritten with the value the desk kept, so any adjustment the desk made
        // becomes visible.
        EditMinDay->setText(QString::number(m_desk.waivedDays()));
        EditMinFund->setText(money::toText(m_desk.waiver()));
    }
    EditRealFund->setText(money::toText(m_desk.collectable()));
}

void TFrmReaderFine::BtSaveClick()
{
    // A card number typed but not entered is loaded first: the fine is
    // collected from the reader the window shows.
    const QString typed = EditCode->text().trimmed();
    // The comparison ignores letter case, so "ab12" typed over a loaded "AB12" does not reload. A
    // failed load stops the save.
    if (!typed.isEmpty() && typed.compare(m_desk.readerCode(), Qt::CaseInsensitive) != 0 && !LoadReader())
        return;
    // Days typed but not yet applied go to the desk before collecting.
    EditMinDayExit();
    if (!Allowed(m_desk.collect(EditCode->text())))
        return;
    ShowInfo(QStringLiteral("罚款成功!"));
    // An empty total shows as 0.
    EditTotal->setText(money::toText(m_desk.total().value_or(0)));
    listUnpaidFines();
    showChosenLoan();
}

// Returning true for Enter in the card or waiver box stops the key there; every other event goes
// to the base form.
bool TFrmReaderFine::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == EditCode) {
                LoadReader();
                return true;
            }
            if (watched == EditMinDay) {
                EditMinDayExit();
                BtSave->setFocus();
                return true;
            }
        }
    }
    return TFrmBaseD::eventFilter(watched, event);
}
