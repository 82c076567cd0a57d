/*
 * Builds the label printing window and its help dialog. Both tabs share one BarLabels object. The
 * print tab makes a numbered series of barcodes, or spine labels over a range of copies. The
 * reprint tab adds one label to the grid for each scanned barcode. applyMode chooses the sheet
 * from the current tab and its checked radio button, and rebinds the grid. Preview, print and
 * design each build a fresh LabelJob from the current sheet's layout and rows. An event filter on
 * the code box turns Enter into adding a label.
 */
#include "PrintBarWindow.h"

#include "frame/DataModule.h"
#include "frame/Globals.h"
#include "frame/GridCommands.h"
#include "frame/ItemKind.h"
#include "frame/LayoutStore.h"
#include "frame/Messages.h"
#include "prompt/Prompter.h"
#include "zk/data/ZKDBGrid.h"
#include "zk/print/LabelJob.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using catalog::BarLabels;

namespace {

// Index 0 is book and index 1 is magazine; kindOf depends on that order.
QComboBox *kindBox(const QString &name, QWidget *parent)
{
    auto *box = MakeNamed<QComboBox>(name, parent);
    box->addItems({QStringLiteral("图书"), QStringLiteral("期刊")});
    box->setCurrentIndex(0);
    return box;
}

const ItemKind &kindOf(const QComboBox *box)
{
    // Any index other than 1 counts as book, including -1 when nothing is selected.
    return box->currentIndex() == 1 ? MagazineKind() : BookKind();
}

QHBoxLayout *radioRow(QRadioButton *first, QRadioButton *second, QComboBox *kind)
{
    auto *row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(second);
    row->addWidget(kind);
    row->addStretch();
    return row;
}

} // namespace

TFrmPrintBar::TFrmPrintBar(QWidget *parent)
    : TFrmBaseD(parent)
    , m_labels(DMData->ADOConnection1())
{
    setObjectName(QStringLiteral("FrmPrintBar"));
    setWindowTitle(QStringLiteral("打印条码书标"));
    PageControl1 = MakeNamed<QTabWidget>(QStringLiteral("PageControl1"), this);
    PageControl1->addTab(buildPrintPage(), QStringLiteral("打印"));
    PageControl1->addTab(buildReprintPage(), QStringLiteral("补打"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buildButtons());
    // Switching to either tab passes true, so the list of the sheet then chosen starts empty.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { applyMode(true); });
    // Esc closes the window from any box.
    RouteEditKeysToForm();
    resize(560, 420);
}

QWidget *TFrmPrintBar::buildPrintPage()
{
    TabSheet1 = MakeNamed<QWidget>(QStringLiteral("TabSheet1"));
    Rb1 = MakeNamed<QRadioButton>(QStringLiteral("Rb1"), QStringLiteral("条形码"), TabSheet1);
    Rb2 = MakeNamed<QRadioButton>(QStringLiteral("Rb2"), QStringLiteral("书标"), TabSheet1);
    Rb1->setChecked(true);
    Cbxtype = kindBox(QStringLiteral("Cbxtype"), TabSheet1);
    EditFront = MakeNamed<QLineEdit>(QStringLiteral("EditFront"), TabSheet1);
    EditFrom = MakeNamed<QLineEdit>(QStringLiteral("EditFrom"), TabSheet1);
    EditTo = MakeNamed<QLineEdit>(QStringLiteral("EditTo"), TabSheet1);
    EditQty = MakeNamed<QSpinBox>(QStringLiteral("EditQty"), TabSheet1);
    // The number of copies printed of each number in the series, starting at one.
    EditQty->setRange(0, 9999);
    EditQty->setValue(1);

    auto *range = new QHBoxLayout;
    range->addWidget(EditFrom);
    range->addWidget(new QLabel(QStringLiteral("到"), TabSheet1));
    range->addWidget(EditTo);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("前缀:"), EditFront);
    form->addRow(QStringLiteral("号码从："), range);
    form->addRow(QStringLiteral("重复个数："), EditQty);
    auto *page = new QVBoxLayout(TabSheet1);
    page->addLayout(radioRow(Rb1, Rb2, Cbxtype));
    page->addLayout(form);
    page->addStretch();

    // Blanks around the range numbers are dropped as soon as editing ends.
    for (QLineEdit *edit : {EditFrom, EditTo})
        connect(edit, &QLineEdit::editingFinished, edit, [edit] { edit->setText(edit->text().trimmed()); });
    // The two radio buttons share a parent and are exclusive, so this fires when either one is
    // checked. The list is not emptied here.
    connect(Rb1, &QRadioButton::toggled, this, [this] { applyMode(false); });
    return TabSheet1;
}

QWidget *TFrmPrintBar::buildReprintPage()
{
    TabSheet2 = MakeNamed<QWidget>(QStringLiteral("TabSheet2"));
    Rbb1 = MakeNamed<QRadioButton>(QStringLiteral("Rbb1"), QStringLiteral("条形码"), TabSheet2);
    Rbb2 = MakeNamed<QRadioButton>(QStringLiteral("Rbb2"), QStringLiteral("书标"), TabSheet2);
    Rbb1->setChecked(true);
    Cbxtypeb = kindBox(QStringLiteral("Cbxtypeb"), TabSheet2);
    EditFrontb = MakeNamed<QLineEdit>(QStringLiteral("EditFrontb"), TabSheet2);
    EditCode = MakeNamed<QLineEdit>(QStringLiteral("EditCode"), TabSheet2);
    // Enter in this box is caught in eventFilter and handled by EditCodeReturn.
    EditCode->installEventFilter(this);
    DBGrid1 = MakeNamed<TZKDBGrid>(QStringLiteral("DBGrid1"), TabSheet2);
    // Rows enter the grid only by scanning into EditCode.
    DBGrid1->setReadOnly(true);

    auto *code = new QHBoxLayout;
    code->addWidget(EditCode);
    code->addWidget(new QLabel(QStringLiteral("(回车)"), TabSheet2));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("前缀:"), EditFrontb);
    form->addRow(QStringLiteral("图书编号："), code);
    auto *page = new QVBoxLayout(TabSheet2);
    page->addLayout(radioRow(Rbb1, Rbb2, Cbxtypeb));
    page->addLayout(form);
    page->addWidget(DBGrid1, 1);

    // Changing the label type on the reprint tab empties the list, because a barcode list and a
    // spine list hold different columns.
    connect(Rbb1, &QRadioButton::toggled, this, [this] { applyMode(true); });
    return TabSheet2;
}

QHBoxLayout *TFrmPrintBar::buildButtons()
{
    Btmake = MakeButton(this, QStringLiteral("Btmake"), QStringLiteral("生成"));
    Btpreview = MakeButton(this, QStringLiteral("Btpreview"), QStringLiteral("预览"));
    Btprint = MakeButton(this, QStringLiteral("Btprint"), QStringLiteral("打印"));
    Btdesign = MakeButton(this, QStringLiteral("Btdesign"), QStringLiteral("报表设计"));
    SbtHelp = MakeButton(this, QStringLiteral("SbtHelp"), QStringLiteral("报表帮助"));
    BtExit = MakeButton(this, QStringLiteral("BtExit"), QStringLiteral("退出"));
    connect(Btmake, &QPushButton::clicked, this, &TFrmPrintBar::BtmakeClick);
    connect(Btpreview, &QPushButton::clicked, this, &TFrmPrintBar::BtpreviewClick);
    connect(Btprint, &QPushButton::clicked, this, &TFrmPrintBar::BtprintClick);
    connect(Btdesign, &QPushButton::clicked, this, &TFrmPrintBar::BtdesignClick);
    connect(SbtHelp, &QPushButton::clicked, this, [this] {
        TFrmBarHelp help(this);
        Prompter::current().runModal(help);
    });
    connect(BtExit, &QPushButton::clicked, this, &QWidget::close);
    return ButtonRow({Btmake, Btpreview, Btprint, Btdesign, SbtHelp, BtExit});
}

void TFrmPrintBar::InitForm()
{
    TFrmBaseD::InitForm();
    // The window opens on the print tab, and its list is kept.
    PageControl1->setCurrentWidget(TabSheet1);
    applyMode(false);
}

void TFrmPrintBar::applyMode(bool emptyReprint)
{
    // For example, on the reprint tab with Rbb2 checked the sheet becomes Spines. Each type box
    // shows only while its own tab's label radio is checked, whichever tab is shown.
    const bool onPrintPage = PageControl1->currentWidget() == TabSheet1;
    const bool spines = onPrintPage ? Rb2->isChecked() : Rbb2->isChecked();
    m_labels.setSheet(spines ? BarLabels::Sheet::Spines : BarLabels::Sheet::Barcodes);
    Cbxtype->setVisible(Rb2->isChecked());
    Cbxtypeb->setVisible(Rbb2->isChecked());
    // A series or range can only be generated on the print tab.
    Btmake->setEnabled(onPrintPage);
    if (emptyReprint)
        m_labels.rows().EmptyTable();
    // The grid is rebound after setSheet so it shows the rows of the sheet now chosen.
    DBGrid1->setDataSource(&m_labels.rows());
    showGridColumns();
}

void TFrmPrintBar::showGridColumns()
{
    // Barcode sheets show one column. Spine sheets add the class number, book number and volume.
    if (m_labels.sheet() == BarLabels::Sheet::Barcodes) {
        ApplyLayout(
            *DBGrid1, {LayoutColumn{0, QStringLiteral("Barcode"), QStringLiteral("图书编号"), 1, 160, true, true}});
        return;
    }
    ApplyLayout(*DBGrid1,
        {LayoutColumn{0, QStringLiteral("BarCode"), QStringLiteral("图书编号"), 1, 140, true, true},
            LayoutColumn{0, QStringLiteral("Scode1"), QStringLiteral("分类号"), 2, 100, false, true},
            LayoutColumn{0, QStringLiteral("Scode2"), QStringLiteral("书次号"), 3, 80, false, true},
            LayoutColumn{0, QStringLiteral("Scode3"), QStringLiteral("卷册"), 4, 60, false, true}});
}

void TFrmPrintBar::BtmakeClick()
{
    // Trimmed again so the values passed are trimmed even if editingFinished has not fired yet.
    EditFrom->setText(EditFrom->text().trimmed());
    EditTo->setText(EditTo->text().trimmed());
    // Barcodes take the prefix and a quantity for each number. Spine labels take the kind chosen
    // in Cbxtype and print one label per copy in the range.
    if (Rb1->isChecked())
        Allowed(m_labels.makeSeries(EditFront->text(), EditFrom->text(), EditTo->text(), EditQty->value()));
    else
        Allowed(m_labels.makeSpines(kindOf(Cbxtype), EditFront->text(), EditFrom->text(), EditTo->text()));
}

void TFrmPrintBar::EditCodeReturn()
{
    // The scanned text is used as typed, and an empty box does nothing.
    const QString code = EditCode->text();
    if (code.isEmpty())
        return;
    if (Rbb2->isChecked()) {
        // A barcode of no copy adds no label; it stays in the box, selected,
        // for the operator to see and scan again.
        if (!m_labels.addSpine(kindOf(Cbxtypeb), code)) {
            QApplication::beep();
            EditCode->selectAll();
            return;
        }
    } else {
        // A barcode label needs no lookup: the prefix and the scanned code are passed straight on.
        m_labels.addBarcode(EditFrontb->text(), code);
    }
    // The box is cleared only after a label was added, ready for the next scan.
    EditCode->clear();
}

bool TFrmPrintBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the keypad Enter are handled. Returning true stops the key
        // from also reaching the form, while other keys pass on to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EditCodeReturn();
            return true;
        }
    }
    return TFrmBaseD::eventFilter(watched, event);
}

zk::LabelJob TFrmPrintBar::job()
{
    // The job takes the current sheet's layout and rows, the library name as a report parameter,
    // and the window title.
    return zk::LabelJob(
        m_labels.layoutName(), m_labels.rows(), {{QStringLiteral("LibraryName"), LibraryName()}}, windowTitle());
}

void TFrmPrintBar::BtpreviewClick()
{
    job().preview();
}

void TFrmPrintBar::BtprintClick()
{
    job().print();
}

void TFrmPrintBar::BtdesignClick()
{
    job().design(this);
}

TFrmBarHelp::TFrmBarHelp(QWidget *parent)
    : TFrmBaseD(parent)
{
    setObjectName(QStringLiteral("FrmBarHelp"));
    setWindowTitle(QStringLiteral("报表帮助"));
    Memo1 = MakeNamed<QPlainTextEdit>(QStringLiteral("Memo1"), this);
    Memo1->setReadOnly(true);
    // The help text describes the print page, label sizes and moving items in the report designer.
    Memo1->setPlainText(QStringLiteral(
        "1、打印条形码：在“打印”页选“条形码”，输入前缀、起始和终止号码（两者位数相同）及每个号码重复的个数，"
        "按“生成”后用“预览”查看，再按“打印”。打印书标时选“书标”和图书或期刊，输入编号范围后同样生成。\n\n"
        "2、更改条码类型、大小和每行个数：按“报表设计”，在纸张与标签中设定标签的宽、高、每行标签数和每页行数；"
        "在项目表中选中条码项目，可改条码类型（Code128 或 Code39）以及它的位置和大小，改完按“保存”。\n\n"
        "3、移动和调整报表元素：在“报表设计”的项目表中选中一个元素，按住 Ctrl 再按方向键可移动它，"
        "按住 Shift 再按方向键可改变它的宽和高，每次半毫米；也可直接改“左”“上”“宽”“高”，右边的预览随时显示结果。"));
    BtExit = MakeButton(this, QStringLiteral("BtExit"), QStringLiteral("退出"));
    connect(BtExit, &QPushButton::clicked, this, &QWidget::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(ButtonRow({BtExit}));
    // As in the main window, Esc closes the help from the text box.
    RouteEditKeysToForm();
    resize(480, 360);
}
