/*
 * Builds the label designer: a panel for the paper and sheet geometry, a table with one row per
 * label item whose cells are mostly editor widgets, and a scrolled preview. Every editor's change
 * signal goes to refreshPreview, which rebuilds the whole layout from the widgets through Layout()
 * and itemOfRow() and renders page 0 of a LabelReport over the rows. m_building is true until the
 * end of the constructor, and addItemRow raises it while a row is half made, so no refresh reads
 * widgets that do not exist yet. Save writes Layout() to the file given at construction.
 */
#include "LabelDesignDialog.h"

#include "LabelReport.h"
#include "ReportPreview.h"
#include "dataset/DataSet.h"
#include "prompt/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column order of the item table. addItemRow fills ColLeft..ColHeight in a loop, so those four
// must stay consecutive; ColumnCount sizes the table.
enum ItemColumn {
    ColKind,
    ColSource,
    ColLeft,
    ColTop,
    ColWidth,
    ColHeight,
    ColFont,
    ColFontSize,
    ColBold,
    ColAlign,
    ColSymbology,
    ColBarcodeText,
    ColumnCount
};

// Width the preview page is scaled to; buildPreview adds 30 to it for the scroll area's minimum
// width.
constexpr double kPreviewWidth = 420;
constexpr double kNudgeStep = 0.5;

// Horizontal alignments offered in the table, as one-character captions; the combo's data is the
// flag as int.
const QList<std::pair<Qt::Alignment, QString>> kAlignments{{Qt::AlignLeft, QStringLiteral("左")},
    {Qt::AlignHCenter, QStringLiteral("中")}, {Qt::AlignRight, QStringLiteral("右")}};

// Any value outside the listed cases gets the Text caption as well.
QString kindCaption(zk::LabelItemKind kind)
{
    switch (kind) {
    case zk::LabelItemKind::Field:
        return QStringLiteral("字段");
    case zk::LabelItemKind::Barcode:
        return QStringLiteral("条码");
    case zk::LabelItemKind::Picture:
        return QStringLiteral("图片");
    case zk::LabelItemKind::Text:
        break;
    }
    return QStringLiteral("文字");
}

// Editor for a length in millimetres: 0 to maximum, one decimal, 0.5 per step. The lower bound of
// 0 stops NudgeItem from moving an item past the label's left or top edge.
QDoubleSpinBox *millimetres(double value, QWidget *parent, double maximum = 1000)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(0, maximum);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setValue(value);
    return box;
}

// Counts are kept to 1 through 100, so the layout never gets zero columns or rows.
QSpinBox *count(int value, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(1, 100);
    box->setValue(value);
    return box;
}

// A cell that only carries a check box: without ItemIsEditable its text cannot be typed into.
QTableWidgetItem *checkItem(bool checked)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

TFrmLabelDesign::TFrmLabelDesign(const zk::LabelLayout &layout, const data::DataSet &rows,
    QHash<QString, QString> variables, QString fileName, QWidget *parent)
    : QDialog(parent)
    , m_rows(rows)
    , m_variables(std::move(variables))
    , m_fileName(std::move(fileName))
{
    setObjectName(QStringLiteral("FrmLabelDesign"));
    setWindowTitle(QStringLiteral("报表设计"));
    auto *top = new QHBoxLayout;
    top->addWidget(buildPagePanel(layout));
    top->addWidget(buildPreview(), 1);
    auto *buttons = new QHBoxLayout;
    BtSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    BtExit = new QPushButton(QStringLiteral("退出(&E)"), this);
    buttons->addStretch();
    buttons->addWidget(BtSave);
    buttons->addWidget(BtExit);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(buildItemPanel(layout), 1);
    main->addLayout(buttons);
    connect(BtSave, &QPushButton::clicked, this, &TFrmLabelDesign::BtSaveClick);
    connect(BtExit, &QPushButton::clicked, this, &QDialog::reject);

    // Signals raised while setting initial values were ignored up to here; this refresh draws the
    // first preview once every widget exists.
    m_building = false;
    refreshPreview();
    resize(1000, 720);
}

TFrmLabelDesign::~TFrmLabelDesign() = default;

// The paper list holds the numbers 0 through kPaperCustom as item data, so findData looks up the
// paper number, not a list position.
QWidget *TFrmLabelDesign::buildPagePanel(const zk::LabelLayout &layout)
{
    auto *box = new QGroupBox(QStringLiteral("纸张与标签(毫米)"), this);
    CbPaper = new QComboBox(box);
    for (int paper = 0; paper <= zk::kPaperCustom; ++paper)
        CbPaper->addItem(zk::PaperName(paper), paper);
    CbPaper->setCurrentIndex(CbPaper->findData(layout.page.paperSize()));
    ChkLandscape = new QCheckBox(QStringLiteral("横向"), box);
    ChkLandscape->setChecked(layout.page.landscape());
    EdtPaperWidth = millimetres(layout.page.width(), box);
    EdtPaperLength = millimetres(layout.page.length(), box);
    EdtTop = millimetres(layout.page.TopMargin, box);
    EdtLeft = millimetres(layout.page.LeftMargin, box);
    EdtLabelWidth = millimetres(layout.labelWidth, box);
    EdtLabelHeight = millimetres(layout.labelHeight, box);
    EdtColumns = count(layout.columns, box);
    EdtRows = count(layout.rows, box);
    EdtColumnGap = millimetres(layout.columnGap, box);
    EdtRowGap = millimetres(layout.rowGap, box);
    ChkFrame = new QCheckBox(QStringLiteral("标签加边框"), box);
    ChkFrame->setChecked(layout.frame);

    auto *form = new QFormLayout(box);
    form->addRow(QStringLiteral("纸张:"), CbPaper);
    form->addRow(QString(), ChkLandscape);
    form->addRow(QStringLiteral("自定义纸宽:"), EdtPaperWidth);
    form->addRow(QStringLiteral("自定义纸长:"), EdtPaperLength);
    form->addRow(QStringLiteral("上边距:"), EdtTop);
    form->addRow(QStringLiteral("左边距:"), EdtLeft);
    form->addRow(QStringLiteral("标签宽:"), EdtLabelWidth);
    form->addRow(QStringLiteral("标签高:"), EdtLabelHeight);
    form->addRow(QStringLiteral("每行标签数:"), EdtColumns);
    form->addRow(QStringLiteral("每页行数:"), EdtRows);
    form->addRow(QStringLiteral("列间距:"), EdtColumnGap);
    form->addRow(QStringLiteral("行间距:"), EdtRowGap);
    form->addRow(QString(), ChkFrame);

    // The free width and length can be edited only for custom paper; run once now and on each
    // paper change.
    const auto custom = [this] {
        const bool isCustom = CbPaper->currentData().toInt() == zk::kPaperCustom;
        EdtPaperWidth->setEnabled(isCustom);
        EdtPaperLength->setEnabled(isCustom);
    };
    custom();
    // Connected before the refresh, so the enabled state is updated first; Qt calls slots in
    // connection order.
    connect(CbPaper, &QComboBox::currentIndexChanged, this, custom);
    connect(CbPaper, &QComboBox::currentIndexChanged, this, &TFrmLabelDesign::refreshPreview);
    for (QCheckBox *check : {ChkLandscape, ChkFrame})
        connect(check, &QCheckBox::toggled, this, &TFrmLabelDesign::refreshPreview);
    for (QDoubleSpinBox *edit :
        {EdtPaperWidth, EdtPaperLength, EdtTop, EdtLeft, EdtLabelWidth, EdtLabelHeight, EdtColumnGap, EdtRowGap})
        connect(edit, &QDoubleSpinBox::valueChanged, this, &TFrmLabelDesign::refreshPreview);
    for (QSpinBox *edit : {EdtColumns, EdtRows})
        connect(edit, &QSpinBox::valueChanged, this, &TFrmLabelDesign::refreshPreview);
    return box;
}

// The table's key presses go through eventFilter, which hands arrow keys with Ctrl or Shift to
// NudgeItem.
QWidget *TFrmLabelDesign::buildItemPanel(const zk::LabelLayout &layout)
{
    auto *box = new QGroupBox(QStringLiteral("标签上的项目(位置和大小以毫米计，从标签左上角算起)"), this);
    GrdItems = new QTableWidget(0, ColumnCount, box);
    GrdItems->setHorizontalHeaderLabels({QStringLiteral("类型"), QStringLiteral("文字/字段"), QStringLiteral("左"),
        QStringLiteral("上"), QStringLiteral("宽"), QStringLiteral("高"), QStringLiteral("字体"),
        QStringLiteral("字号"), QStringLiteral("粗体"), QStringLiteral("对齐"), QStringLiteral("条码类型"),
        QStringLiteral("条码下印文字")});
    GrdItems->verticalHeader()->setDefaultSectionSize(26);
    GrdItems->horizontalHeader()->setSectionResizeMode(ColSource, QHeaderView::Stretch);
    for (const zk::LabelItem &item : layout.items)
        addItemRow(item);
    // itemChanged covers the plain cells (source, font name, check boxes); each widget cell
    // connects its own signal in addItemRow.
    connect(GrdItems, &QTableWidget::itemChanged, this, &TFrmLabelDesign::refreshPreview);
    GrdItems->installEventFilter(this);

    BtAddItem = new QPushButton(QStringLiteral("增加项目"), box);
    BtDeleteItem = new QPushButton(QStringLiteral("删除项目"), box);
    connect(BtAddItem, &QPushButton::clicked, this, &TFrmLabelDesign::BtAddItemClick);
    connect(BtDeleteItem, &QPushButton::clicked, this, &TFrmLabelDesign::BtDeleteItemClick);
    auto *side = new QVBoxLayout;
    side->addWidget(BtAddItem);
    side->addWidget(BtDeleteItem);
    side->addStretch();
    auto *row = new QHBoxLayout(box);
    row->addWidget(GrdItems, 1);
    row->addLayout(side);
    return box;
}

QWidget *TFrmLabelDesign::buildPreview()
{
    auto *scroller = new QScrollArea(this);
    scroller->setBackgroundRole(QPalette::Dark);
    scroller->setAlignment(Qt::AlignCenter);
    Preview = new zk::ReportPageView(scroller);
    scroller->setWidget(Preview);
    scroller->setMinimumWidth(int(kPreviewWidth) + 30);
    return scroller;
}

// m_building is raised while the row is made and then restored to its earlier value, so the
// itemChanged signals from setItem cannot make refreshPreview call itemOfRow on a row whose
// widgets are not yet set. Callers refresh afterwards themselves.
void TFrmLabelDesign::addItemRow(const zk::LabelItem &item)
{
    const bool building = m_building;
    m_building = true;
    const int row = GrdItems->rowCount();
    GrdItems->insertRow(row);
    auto *kind = new QComboBox(GrdItems);
    for (const zk::LabelItemKind k :
        {zk::LabelItemKind::Text, zk::LabelItemKind::Field, zk::LabelItemKind::Barcode, zk::LabelItemKind::Picture})
        kind->addItem(kindCaption(k), int(k));
    kind->setCurrentIndex(kind->findData(int(item.kind)));
    GrdItems->setCellWidget(row, ColKind, kind);
    connect(kind, &QComboBox::currentIndexChanged, this, &TFrmLabelDesign::refreshPreview);

    GrdItems->setItem(row, ColSource, new QTableWidgetItem(item.source));
    const double values[] = {item.rect.left(), item.rect.top(), item.rect.width(), item.rect.height()};
    for (int c = ColLeft; c <= ColHeight; ++c) {
        QDoubleSpinBox *edit = millimetres(values[c - ColLeft], GrdItems);
        GrdItems->setCellWidget(row, c, edit);
        connect(edit, &QDoubleSpinBox::valueChanged, this, &TFrmLabelDesign::refreshPreview);
    }
    GrdItems->setItem(row, ColFont, new QTableWidgetItem(item.font.family));
    auto *size = new QDoubleSpinBox(GrdItems);
    size->setRange(4, 72);
    size->setDecimals(1);
    size->setValue(item.font.pointSize);
    GrdItems->setCellWidget(row, ColFontSize, size);
    connect(size, &QDoubleSpinBox::valueChanged, this, &TFrmLabelDesign::refreshPreview);
    GrdItems->setItem(row, ColBold, checkItem(item.font.bold));

    auto *align = new QComboBox(GrdItems);
    for (const auto &[value, caption] : kAlignments)
        align->addItem(caption, int(value));
    // Only the horizontal bits are matched; an alignment not in kAlignments falls back to the
    // first entry, left.
    align->setCurrentIndex(std::max(0, align->findData(int(item.alignment & Qt::AlignHorizontal_Mask))));
    GrdItems->setCellWidget(row, ColAlign, align);
    connect(align, &QComboBox::currentIndexChanged, this, &TFrmLabelDesign::refreshPreview);

    auto *symbology = new QComboBox(GrdItems);
    for (const zk::BarcodeType type : {zk::BarcodeType::Code128, zk::BarcodeType::Code39})
        symbology->addItem(zk::BarcodeTypeName(type), int(type));
    symbology->setCurrentIndex(symbology->findData(int(item.barcodeType)));
    GrdItems->setCellWidget(row, ColSymbology, symbology);
    connect(symbology, &QComboBox::currentIndexChanged, this, &TFrmLabelDesign::refreshPreview);
    GrdItems->setItem(row, ColBarcodeText, checkItem(item.showBarcodeText));
    m_building = building;
}

// The cell widgets are cast without checks, so this is valid only for a row completed by
// addItemRow; a missing plain cell reads as empty text.
zk::LabelItem TFrmLabelDesign::itemOfRow(int row) const
{
    const auto combo = [this, row](int column) { return static_cast<QComboBox *>(GrdItems->cellWidget(row, column)); };
    const auto number
        = [this, row](int column) { return static_cast<QDoubleSpinBox *>(GrdItems->cellWidget(row, column))->value(); };
    const auto text = [this, row](int column) {
        const QTableWidgetItem *cell = GrdItems->item(row, column);
        return cell ? cell->text() : QString();
    };
    zk::LabelItem item;
    item.kind = zk::LabelItemKind(combo(ColKind)->currentData().toInt());
    item.source = text(ColSource);
    item.rect = QRectF(number(ColLeft), number(ColTop), number(ColWidth), number(ColHeight));
    // A blank font name keeps the LabelItem's default family instead of storing an empty one.
    if (!text(ColFont).trimmed().isEmpty())
        item.font.family = text(ColFont).trimmed();
    item.font.pointSize = number(ColFontSize);
    item.font.bold = GrdItems->item(row, ColBold)->checkState() == Qt::Checked;
    item.alignment = Qt::Alignment(combo(ColAlign)->currentData().toInt());
    item.barcodeType = zk::BarcodeType(combo(ColSymbology)->currentData().toInt());
    item.showBarcodeText = GrdItems->item(row, ColBarcodeText)->checkState() == Qt::Checked;
    return item;
}

// The preview and Save both build the layout here, so the preview shows what Save writes.
zk::LabelLayout TFrmLabelDesign::Layout() const
{
    zk::LabelLayout layout;
    // Orientation is cleared before the paper size is set and applied after it, and width and
    // length come last, the same order readPage uses.
    layout.page.setLandscape(false);
    layout.page.setPaperSize(CbPaper->currentData().toInt());
    layout.page.setLandscape(ChkLandscape->isChecked());
    layout.page.setWidth(EdtPaperWidth->value());
    layout.page.setLength(EdtPaperLength->value());
    layout.page.TopMargin = EdtTop->value();
    layout.page.LeftMargin = EdtLeft->value();
    layout.labelWidth = EdtLabelWidth->value();
    layout.labelHeight = EdtLabelHeight->value();
    layout.columns = EdtColumns->value();
    layout.rows = EdtRows->value();
    layout.columnGap = EdtColumnGap->value();
    layout.rowGap = EdtRowGap->value();
    layout.frame = ChkFrame->isChecked();
    for (int row = 0; row < GrdItems->rowCount(); ++row)
        layout.items << itemOfRow(row);
    return layout;
}

// The page is scaled to kPreviewWidth: a page 210 wide gets zoom 420 / 210 = 2. A page of width 0
// keeps zoom 1 instead of dividing by zero.
void TFrmLabelDesign::refreshPreview()
{
    if (m_building)
        return;
    zk::LabelReport report(Layout(), m_rows, m_variables, windowTitle());
    // Without rows to print the preview shows one label naming its fields.
    report.setSample(m_rows.recordCount() == 0);
    zk::ReportPage page = report.page(0);
    Preview->setZoom(page.size.width() > 0 ? kPreviewWidth / page.size.width() : 1.0);
    Preview->setPage(std::move(page));
    Preview->adjustSize();
}

// A new item is a field 1 mm in from the label's top left, 5 mm high and 2 mm narrower than the
// label but at least 5 mm wide: a 40 mm label gives 38, a 4 mm label gives 5.
void TFrmLabelDesign::BtAddItemClick()
{
    zk::LabelItem item;
    item.kind = zk::LabelItemKind::Field;
    item.rect = QRectF(1, 1, std::max(5.0, EdtLabelWidth->value() - 2), 5);
    addItemRow(item);
    // The cursor goes to the new row's source cell, ready for the field name.
    GrdItems->setCurrentCell(GrdItems->rowCount() - 1, ColSource);
    refreshPreview();
}

// With no current row (-1) nothing is removed.
void TFrmLabelDesign::BtDeleteItemClick()
{
    const int row = GrdItems->currentRow();
    if (row < 0)
        return;
    GrdItems->removeRow(row);
    refreshPreview();
}

// Ctrl wins when Ctrl and Shift are both held, so Ctrl+Shift moves. Only one of dx and dy is
// non-zero, and the other spin box is shifted by 0. Each changed spin box refreshes the preview
// through its valueChanged connection.
bool TFrmLabelDesign::NudgeItem(int key, Qt::KeyboardModifiers modifiers)
{
    const int row = GrdItems->currentRow();
    const bool move = modifiers & Qt::ControlModifier;
    if (row < 0 || !(move || (modifiers & Qt::ShiftModifier)))
        return false;
    double dx = 0;
    double dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -kNudgeStep;
        break;
    case Qt::Key_Right:
        dx = kNudgeStep;
        break;
    case Qt::Key_Up:
        dy = -kNudgeStep;
        break;
    case Qt::Key_Down:
        dy = kNudgeStep;
        break;
    default:
        return false;
    }
    const auto shift = [this, row](int column, double by) {
        auto *edit = static_cast<QDoubleSpinBox *>(GrdItems->cellWidget(row, column));
        edit->setValue(edit->value() + by);
    };
    shift(move ? ColLeft : ColWidth, dx);
    shift(move ? ColTop : ColHeight, dy);
    return true;
}

// A nudge that was handled is consumed, so the table does not also move its current cell; other
// events go on to the base class.
bool TFrmLabelDesign::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GrdItems && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (NudgeItem(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// On failure the edits stay in the open dialog; accept() runs only after the file was written.
void TFrmLabelDesign::BtSaveClick()
{
    QString error;
    if (!zk::WriteLabelLayout(Layout(), m_fileName, &error)) {
        prompt::error(error);
        return;
    }
    accept();
}
