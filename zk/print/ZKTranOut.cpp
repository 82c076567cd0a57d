/*
 * Builds and runs the export dialog: a fixed-size window with six format choices in a two-column
 * radio group, a file-name edit with a browse button, and OK and Cancel. ShowTranOut creates the
 * dialog, hands it the report hook, syncs the edit's enabled state and runs it modally. On OK,
 * BtnOKClick acts on the checked id. Word and Report run the grid's callbacks or fall back to the
 * plain exporters. Excel asks for its own .xlsx name, and text, HTML and dBASE write to the typed
 * name through exportToFile. The dialog closes after every choice except a failed spreadsheet
 * write or a failed file export.
 */
#include "ZKTranOut.h"

#include "FieldText.h"
#include "GridReportPrinting.h"
#include "GridToWord.h"
#include "OpenExported.h"
#include "ZKExcelExport.h"
#include "prompt/Prompter.h"
#include "zk/controls/ZKEdits.h"
#include "zk/controls/ZKLabel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// These values are the button ids given in the constructor, which are positions in kItems, so the
// two lists must keep the same order.
enum Choice {
    ChoiceWord = 0,
    ChoiceExcel = 1,
    ChoiceTxt = 2,
    ChoiceHtml = 3,
    ChoiceDbf = 4,
    ChoiceReport = 5
};

const QStringList kItems = {
    QStringLiteral("Word     OFFICE的Word格式"),
    QStringLiteral("Excel    OFFICE的Excel格式"),
    QStringLiteral("Txt      本文格式"),
    QStringLiteral("Html     网页格式"),
    QStringLiteral("DBF      文件数据库格式"),
    QStringLiteral("Report   报表预览"),
};

// The browse button's picture: three dots.
QPixmap ellipsisGlyph()
{
    QPixmap glyph(12, 12);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Three 2×2 squares along the lower edge at x 1, 5 and 9, with 2-pixel gaps between them.
    for (int x : {1, 5, 9})
        painter.drawRect(x, 8, 2, 2);
    return glyph;
}

// A plain message box captioned with the program's name.
void showMessage(const QString &text)
{
    Prompter::current().message(
        {QApplication::applicationDisplayName(), text, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok});
}

} // namespace

TFrmTranOut::TFrmTranOut(
    data::DataSet *dataSet, const QList<zk::ExportColumn> &columns, std::function<void()> wordExport, QWidget *parent)
    : QDialog(parent)
    , m_dataSet(dataSet)
    , m_columns(columns)
    , m_wordExport(std::move(wordExport))
{
    setObjectName(QStringLiteral("FrmTranOut"));
    setWindowTitle(QStringLiteral("数据导出窗口"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(14);
    setFont(font);
    setFixedSize(452, 225);

    RGPSelect = new QGroupBox(QStringLiteral("导出格式"), this);
    RGPSelect->setObjectName(QStringLiteral("RGPSelect"));
    m_items = new QButtonGroup(this);
    auto *grid = new QGridLayout(RGPSelect);
    // Rows per column, rounded up: six items give 3, so items 0–2 fill the first column and items
    // 3–5 the second.
    const int rows = int(kItems.size() + 1) / 2;
    for (int i = 0; i < kItems.size(); ++i) {
        auto *item = new QRadioButton(kItems[i], RGPSelect);
        m_items->addButton(item, i);
        grid->addWidget(item, i % rows, i / rows);
    }
    connect(m_items, &QButtonGroup::idClicked, this, &TFrmTranOut::RGPSelectClick);

    auto *label = new TZKLabel(QStringLiteral("导出文件名："), this);
    label->setObjectName(QStringLiteral("LblFileName"));
    // The dialog's own colour shows behind the caption.
    label->setTransparent(true);
    EdtFileName = new TZKEdit(this);
    EdtFileName->setObjectName(QStringLiteral("EdtFileName"));
    QFont editFont(QStringLiteral("Times New Roman"));
    editFont.setPixelSize(12);
    EdtFileName->setFont(editFont);
    EdtFileName->setBorderStyle(TZKCustomEdit::TBorderStyle::bsNone);
    EdtFileName->Button()->setGlyph(ellipsisGlyph());
    EdtFileName->Button()->setHint(QStringLiteral("请点击此按钮选定或设定数据..."));
    EdtFileName->Button()->SetVisible(true);
    connect(EdtFileName, &TZKEdit::OnButtonClick, this, &TFrmTranOut::EdtFileNameButtonClick);

    BtnOK = new QPushButton(QStringLiteral("确定"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(BtnOK, &QPushButton::clicked, this, &TFrmTranOut::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Text exports write tab-separated fields.
    Text.Delimiter = QLatin1Char('\t');

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(label);
    nameRow->addWidget(EdtFileName, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RGPSelect);
    layout->addLayout(nameRow);
    layout->addLayout(buttons);
}

int TFrmTranOut::ItemIndex() const
{
    // This is -1 while no button is checked, and the constructor checks none.
    return m_items->checkedId();
}

void TFrmTranOut::setItemIndex(int index)
{
    // An id with no button leaves the current check as it is, but the edit's enabled state is
    // still refreshed.
    if (QAbstractButton *item = m_items->button(index))
        item->setChecked(true);
    RGPSelectClick();
}

void TFrmTranOut::RGPSelectClick()
{
    const int index = ItemIndex();
    // Only the text, HTML and dBASE exports use the typed name, so only they enable the edit; with
    // no choice (-1) the edit keeps whatever state it had.
    if (index >= 0)
        EdtFileName->setEnabled(index == ChoiceTxt || index == ChoiceHtml || index == ChoiceDbf);
}

void TFrmTranOut::EdtFileNameButtonClick()
{
    // An empty result, as from a cancelled file prompt, keeps the name already typed.
    const QString name = Prompter::current().saveFileName(this, QString(), QString(), QString());
    if (!name.isEmpty())
        EdtFileName->setText(name);
}

bool TFrmTranOut::exportToFile(int index)
{
    const QString name = EdtFileName->text();
    // Without a name nothing is written, and returning false keeps the dialog open.
    if (name.isEmpty()) {
        showMessage(QStringLiteral("文件名不能为空"));
        return false;
    }
    zk::ExportResult result;
    if (index == ChoiceTxt) {
        result = Text.ExportGrid(m_dataSet, m_columns, name);
    } else if (index == ChoiceHtml) {
        result = Html.ExportGrid(m_dataSet, m_columns, name);
    } else {
        // This branch is the dBASE choice; that exporter reads its DataSet member, so it is set
        // before every export.
        dbf.DataSet = m_dataSet;
        result = dbf.ExportToFile(name);
    }
    // Success and failure are both reported here; result.ok alone decides whether the caller
    // closes the dialog.
    zk::ReportExport(result);
    return result.ok;
}

void TFrmTranOut::BtnOKClick()
{
    const int index = ItemIndex();
    if (index == ChoiceWord) {
        if (m_wordExport)
            m_wordExport();
        else if (m_dataSet)
            zk::ExportGridToWord(*m_dataSet, m_columns, QString(), QString());
    } else if (index == ChoiceExcel) {
        // The spreadsheet ignores the file-name edit and asks for its own name, offering only
        // .xlsx.
        QString name
            = Prompter::current().saveFileName(this, QString(), QString(), QStringLiteral("Excel 工作簿 (*.xlsx)"));
        if (!name.isEmpty() && m_dataSet) {
            // A name that HasExtension rejects gets ".xlsx" appended.
            if (!zk::HasExtension(name))
                name += QStringLiteral(".xlsx");
            const zk::ExportResult result = zk::WriteSpreadsheet(
                *m_dataSet, m_columns, zk::SpreadsheetEntry::ExportDialog, QString(), QString(), name);
            zk::ReportExport(result);
            // After a failed write the dialog stays open and nothing is opened.
            if (!result.ok)
                return;
            zk::OpenExportedFile(result.fileName);
        }
    } else if (index == ChoiceReport) {
        if (m_reportPreview)
            m_reportPreview();
        else if (m_dataSet)
            zk::PrintGridReport(*m_dataSet, zk::ReportColumns(m_columns), zk::GridReportSettings(), true);
    } else if (index >= ChoiceTxt && !exportToFile(index)) {
        return;
    }
    // Every successful path ends in reject; the dialog is never accepted, so its result code
    // carries no meaning.
    reject();
}

void ShowTranOut(data::DataSet *dataSet, const QList<zk::ExportColumn> &columns, std::function<void()> wordExport,
    std::function<void()> reportPreview)
{
    TFrmTranOut dialog(dataSet, columns, std::move(wordExport), QApplication::activeWindow());
    dialog.setReportPreview(std::move(reportPreview));
    // This runs before the dialog is shown; with nothing checked the index is -1, so the edit
    // keeps its initial state.
    dialog.RGPSelectClick();
    Prompter::current().runModal(dialog);
}
