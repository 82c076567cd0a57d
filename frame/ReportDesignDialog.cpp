/*
 * Edits a grid report's page settings and the choice of printed columns, then builds new settings
 * from what the user leaves in the dialog. The constructor copies the incoming columns and
 * settings. It fills the margin and font-size boxes, the paper list and the orientation buttons
 * from the settings, and lists every column with a check box. Settings reads the widgets back over
 * the stored copy, so fields the dialog does not show keep their incoming values. The list keeps
 * the order of the columns passed in, and Settings relies on that to map list row i back to column
 * i.
 */
#include "ReportDesignDialog.h"

#include "zk/controls/Fonts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Margins are edited in millimetres from 0 to 100 with one decimal; the spin box clamps any stored
// value outside that range.
QDoubleSpinBox *margin(double value, QWidget *parent)
{
    auto *edit = new QDoubleSpinBox(parent);
    edit->setRange(0, 100);
    edit->setDecimals(1);
    edit->setValue(value);
    return edit;
}

// Font sizes are whole points from 5 to 48; a stored 10.5 becomes 11, because qRound rounds halves
// away from zero.
QSpinBox *fontSize(double value, QWidget *parent)
{
    auto *edit = new QSpinBox(parent);
    edit->setRange(5, 48);
    edit->setValue(qRound(value));
    return edit;
}

} // namespace

TFrmReportDesign::TFrmReportDesign(
    const QList<zk::GridReportColumn> &columns, const zk::GridReportSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_columns(columns)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("FrmReportDesign"));
    setWindowTitle(QStringLiteral("报表设计"));
    setFont(zk::DesignFont(QStringLiteral("宋体"), 12));

    auto *page = new QGroupBox(QStringLiteral("页面"), this);
    EdtTop = margin(settings.Page.TopMargin, page);
    EdtBottom = margin(settings.Page.BottomMargin, page);
    EdtLeft = margin(settings.Page.LeftMargin, page);
    EdtRight = margin(settings.Page.RightMargin, page);
    CbPaper = new QComboBox(page);
    // Only papers numbered below kPaperCustom are offered, each carrying its number as item data.
    for (int paper = 0; paper < zk::kPaperCustom; ++paper)
        CbPaper->addItem(zk::PaperName(paper), paper);
    // When the stored paper is not among them, findData gives -1 and the box shows no selection.
    CbPaper->setCurrentIndex(CbPaper->findData(settings.Page.paperSize()));
    RbPortrait = new QRadioButton(QStringLiteral("纵向"), page);
    RbLandscape = new QRadioButton(QStringLiteral("横向"), page);
    (settings.Page.landscape() ? RbLandscape : RbPortrait)->setChecked(true);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(RbPortrait);
    orientation->addWidget(RbLandscape);
    EdtTitleSize = fontSize(settings.PageTitle1Font.pointSize, page);
    EdtDataSize = fontSize(settings.DataFont.pointSize, page);
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("上边距(毫米):"), EdtTop);
    form->addRow(QStringLiteral("下边距(毫米):"), EdtBottom);
    form->addRow(QStringLiteral("左边距(毫米):"), EdtLeft);
    form->addRow(QStringLiteral("右边距(毫米):"), EdtRight);
    form->addRow(QStringLiteral("纸张:"), CbPaper);
    form->addRow(QStringLiteral("方向:"), orientation);
    form->addRow(QStringLiteral("标题字号:"), EdtTitleSize);
    form->addRow(QStringLiteral("正文字号:"), EdtDataSize);

    auto *shown = new QGroupBox(QStringLiteral("打印的列"), this);
    LstColumns = new QListWidget(shown);
    QStringList printed;
    // A layout line holds the field name before its first comma, so "Title,80" yields "Title".
    for (const QString &line : settings.ColumnsLayout)
        printed << line.section(QLatin1Char(','), 0, 0);
    for (const zk::GridReportColumn &column : columns) {
        auto *item = new QListWidgetItem(column.title, LstColumns);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // With no saved layout every column starts checked; otherwise only the columns named in
        // the layout are checked.
        item->setCheckState(printed.isEmpty() || printed.contains(column.fieldName) ? Qt::Checked : Qt::Unchecked);
    }
    auto *list = new QVBoxLayout(shown);
    list->addWidget(LstColumns);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *panes = new QHBoxLayout;
    panes->addWidget(page);
    panes->addWidget(shown, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panes);
    layout->addWidget(buttons);
}

zk::GridReportSettings TFrmReportDesign::Settings() const
{
    zk::GridReportSettings settings = m_settings;
    settings.Page.TopMargin = EdtTop->value();
    settings.Page.BottomMargin = EdtBottom->value();
    settings.Page.LeftMargin = EdtLeft->value();
    settings.Page.RightMargin = EdtRight->value();
    // Orientation is set to portrait before the paper size is applied and is taken from the radio
    // button afterwards, so setPaperSize always sees portrait.
    settings.Page.setLandscape(false);
    settings.Page.setPaperSize(CbPaper->currentData().toInt());
    settings.Page.setLandscape(RbLandscape->isChecked());
    // Both page title fonts take the one title size.
    settings.PageTitle1Font.pointSize = settings.PageTitle2Font.pointSize = EdtTitleSize->value();
    settings.DataFont.pointSize = EdtDataSize->value();
    // Only checked columns are written, each as its field name, a comma and its width from the
    // incoming columns, in list order; with none checked the layout is empty, which the
    // constructor reads as all columns.
    settings.ColumnsLayout.clear();
    for (int i = 0; i < LstColumns->count(); ++i) {
        if (LstColumns->item(i)->checkState() == Qt::Checked)
            settings.ColumnsLayout << m_columns[i].fieldName + QLatin1Char(',') + QString::number(m_columns[i].width);
    }
    return settings;
}
