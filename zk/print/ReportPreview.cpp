/*
 * Shows a paged report one page at a time in a maximized dialog and routes its printing and
 * saving. The dialog keeps the caller's report by reference. Once a saved file is opened it shows
 * that file instead, because report() prefers m_loaded, and every page, print and save step goes
 * through report(). ShowPage clamps the number, hands the page to the ReportPageView and calls
 * applyZoom, which turns m_zoom (a percent, 0 for page width, -1 for the whole page) into the
 * view's scale factor. The free functions at the end open the preview, or print through
 * TRptPrintForm and PrintWithProgress.
 */
#include "ReportPreview.h"

#include "BoxedText.h"
#include "ExportProgress.h"
#include "FieldText.h"
#include "PrintProgressForm.h"
#include "ReportFile.h"
#include "ReportOutput.h"
#include "ReportTextMetrics.h"
#include "RptPrintForm.h"
#include "prompt/Prompter.h"

#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace zk {

ReportPageView::ReportPageView(QWidget *parent)
    : QWidget(parent)
{
}

void ReportPageView::setPage(ReportPage page)
{
    m_page = std::move(page);
    // The widget's size follows the page at the current zoom, so the scroll area's range matches
    // what is drawn.
    resize(sizeHint());
    update();
}

void ReportPageView::setZoom(double zoom)
{
    m_zoom = zoom;
    resize(sizeHint());
    update();
}

QSize ReportPageView::sizeHint() const
{
    // The page size is scaled and rounded to whole pixels, e.g. a 794 x 1123 page at zoom 0.5
    // gives 397 x 562 (561.5 rounds up).
    return (m_page.size * m_zoom).toSize();
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The white fill is in screen pixels; after the scale, drawing is in page units. Line width
    // worked through: at zoom 1.24 the width is 1/1.24 ≈ 0.81 page units, which is 1 screen pixel;
    // at 2.6 it is 3/2.6 ≈ 1.15 units, which is 3 pixels; below 1.5 it always comes to 1 pixel.
    painter.scale(m_zoom, m_zoom);
    // Lines a whole number of screen pixels wide: at a zoom such as 124 % a
    // line one page pixel wide would come out one or two pixels wide by
    // where it falls.
    DrawReportPage(painter, m_page, std::max(1.0, std::round(m_zoom)) / m_zoom);
}

} // namespace zk

namespace {

const QString kFinished = QStringLiteral(" 预览处理完成");

// Creates a text-only tool button parented to the bar and appends it there; the object name lets
// the button be looked up by name.
QToolButton *addButton(QToolBar *bar, const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

void showMessage(const QString &text)
{
    // An information box titled with the application's display name, with OK as its only button.
    Prompter::current().message(
        {QApplication::applicationDisplayName(), text, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
}

} // namespace

TfrmNetScapePreview::TfrmNetScapePreview(const zk::PagedReport &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
{
    setObjectName(QStringLiteral("frmNetScapePreview"));
    setWindowState(Qt::WindowMaximized);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The tool bar must exist before the layout below adds ToolBar1 and before btnPageWidth is
    // checked.
    buildToolBar();

    Scroller = new QScrollArea(this);
    Scroller->setBackgroundRole(QPalette::Dark);
    Scroller->setAlignment(Qt::AlignHCenter);
    // The page view is the scroll area's widget, so the size set by setPage and setZoom decides
    // the scroll range.
    QRPreview1 = new zk::ReportPageView(Scroller);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    Scroller->setWidget(QRPreview1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusText = new QLabel(StatusBar);
    StatusText->setMinimumWidth(100);
    StatusPage = new QLabel(StatusBar);
    StatusPage->setMinimumWidth(150);
    ProgressBar = new QProgressBar(StatusBar);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setMaximumWidth(50);
    StatusBar->addWidget(StatusText);
    StatusBar->addWidget(StatusPage);
    StatusBar->addWidget(ProgressBar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Scroller, 1);
    layout->addWidget(StatusBar);

    // An empty title shows a fixed placeholder. The page count comes from the report passed in,
    // not from any file opened later.
    const QString title = report.title().isEmpty() ? QStringLiteral("无标题") : report.title();
    m_caption = title + QStringLiteral(" - 共 ") + QString::number(report.pageCount()) + QStringLiteral(" 页");
    setWindowTitle(m_caption);
    // The pages are built as they are shown, so the report is ready at once.
    StatusText->setText(kFinished);
    // Starts in page-width mode: m_zoom's default of 0 already means fit the width, so only the
    // button and the menu's width item (tag 1) need marking.
    btnPageWidth->setChecked(true);
    checkZoomItem(1);
    resize(1000, 720);
    // Shows page 1, which also applies the zoom. The viewport has its final size only after the
    // layout runs, and resizeEvent reapplies the zoom then.
    ShowPage(1);
}

TfrmNetScapePreview::~TfrmNetScapePreview() = default;

void TfrmNetScapePreview::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    tbLine = addButton(ToolBar1, QStringLiteral("tbLine"), QStringLiteral("缩放"), QStringLiteral("按比例缩放"));
    btn100 = addButton(ToolBar1, QStringLiteral("btn100"), QStringLiteral("100%"), QStringLiteral("缩放到100%"));
    btnOnePage
        = addButton(ToolBar1, QStringLiteral("btnOnePage"), QStringLiteral("整页"), QStringLiteral("缩放到整页"));
    btnPageWidth
        = addButton(ToolBar1, QStringLiteral("btnPageWidth"), QStringLiteral("页宽"), QStringLiteral("缩放到页宽"));
    ToolBar1->addSeparator();
    btnPrint = addButton(ToolBar1, QStringLiteral("btnPrint"), QStringLiteral("打印"), QStringLiteral("输出到打印机"));
    ToolBar1->addSeparator();
    btnTop = addButton(ToolBar1, QStringLiteral("btnTop"), QStringLiteral("首页"), QStringLiteral("第一页"));
    btnPrevPage = addButton(ToolBar1, QStringLiteral("btnPrevPage"), QStringLiteral("前页"), QStringLiteral("上一页"));
    btnNextPage = addButton(ToolBar1, QStringLiteral("btnNextPage"), QStringLiteral("后页"), QStringLiteral("下一页"));
    btnLast = addButton(ToolBar1, QStringLiteral("btnLast"), QStringLiteral("末页"), QStringLiteral("最后一页"));
    ToolBar1->addSeparator();
    ToolButton1 = addButton(
        ToolBar1, QStringLiteral("ToolButton1"), QStringLiteral("打开"), QStringLiteral("打开已存的报表文件 "));
    btnSave = addButton(ToolBar1, QStringLiteral("btnSave"), QStringLiteral("保存"),
        QStringLiteral("报表另存为：") + QLatin1Char('\n') + QStringLiteral("    *.QRP   ---- 报表文件"));
    btnClose = addButton(ToolBar1, QStringLiteral("btnClose"), QStringLiteral("退出"), QStringLiteral("关闭预览窗口"));

    // The action group is exclusive by default, so checking one menu item unchecks the rest. The
    // three zoom buttons rely on auto-exclusivity instead, as the only checkable siblings in the
    // tool bar.
    auto *zoomGroup = new QActionGroup(this);
    for (QToolButton *button : {btn100, btnOnePage, btnPageWidth}) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
    }
    ProcMenu = new QMenu(this);
    ProcMenu->setObjectName(QStringLiteral("ProcMenu"));
    // The tags are percentages except 1 (page width) and 2 (whole page), the same codes
    // checkZoomItem looks for; 1% and 2% therefore cannot be offered.
    for (int tag : {200, 150, 100, 75, 50, 25, 10, 1, 2}) {
        const QString caption = tag == 1 ? QStringLiteral("页宽")
            : tag == 2                   ? QStringLiteral("整页")
                                         : QString::number(tag) + QLatin1Char('%');
        QAction *item = ProcMenu->addAction(caption);
        item->setCheckable(true);
        item->setData(tag);
        zoomGroup->addAction(item);
        // Each item captures its own tag, so one lambda serves all nine items.
        connect(item, &QAction::triggered, this, [this, tag] {
            if (tag == 1)
                ZoomToWidth();
            else if (tag == 2)
                ZoomToPage();
            else
                ZoomTo(tag);
        });
    }
    // InstantPopup makes the zoom button open its menu on press instead of acting itself.
    tbLine->setMenu(ProcMenu);
    tbLine->setPopupMode(QToolButton::InstantPopup);

    connect(btn100, &QToolButton::clicked, this, [this] { ZoomTo(100); });
    connect(btnOnePage, &QToolButton::clicked, this, &TfrmNetScapePreview::ZoomToPage);
    connect(btnPageWidth, &QToolButton::clicked, this, &TfrmNetScapePreview::ZoomToWidth);
    connect(btnPrint, &QToolButton::clicked, this, &TfrmNetScapePreview::btnPrintClick);
    connect(btnTop, &QToolButton::clicked, this, [this] { ShowPage(1); });
    // Stepping past either end is harmless because ShowPage clamps the number.
    connect(btnPrevPage, &QToolButton::clicked, this, [this] { ShowPage(PageNumber() - 1); });
    connect(btnNextPage, &QToolButton::clicked, this, [this] { ShowPage(PageNumber() + 1); });
    // report() is read at click time, so after a file is opened this goes to that file's last
    // page.
    connect(btnLast, &QToolButton::clicked, this, [this] { ShowPage(report().pageCount()); });
    connect(ToolButton1, &QToolButton::clicked, this, &TfrmNetScapePreview::OpenClick);
    connect(btnSave, &QToolButton::clicked, this, &TfrmNetScapePreview::btnSaveClick);
    // Close accepts the dialog rather than rejecting it.
    connect(btnClose, &QToolButton::clicked, this, &QDialog::accept);
}

// number is 1-based and is clamped into 1..pageCount: 0, from Previous on page 1, stays on page 1,
// and 9 on a 7-page report shows page 7. A report without pages leaves the view as it is.
void TfrmNetScapePreview::ShowPage(int number)
{
    const int count = report().pageCount();
    if (count == 0)
        return;
    m_page = qBound(1, number, count) - 1;
    QRPreview1->setPage(report().page(m_page));
    // The zoom is reapplied after the page is set because the width and page fits depend on that
    // page's size.
    applyZoom();
    refresh();
}

void TfrmNetScapePreview::refresh()
{
    const int count = report().pageCount();
    // First/Previous and Next/Last are disabled at the two ends; on a one-page report all four are
    // off.
    btnPrevPage->setEnabled(PageNumber() > 1);
    btnTop->setEnabled(PageNumber() > 1);
    btnNextPage->setEnabled(PageNumber() < count);
    btnLast->setEnabled(PageNumber() < count);
    StatusPage->setText(QStringLiteral("    第 ") + QString::number(PageNumber()) + QStringLiteral(" 页 / 共 ")
        + QString::number(count) + QStringLiteral(" 页"));
}

// Checks the item whose stored tag equals tag and unchecks every other one; a percent not in the
// menu, such as 300, leaves none checked.
void TfrmNetScapePreview::checkZoomItem(int tag)
{
    for (QAction *item : ProcMenu->actions())
        item->setChecked(item->data().toInt() == tag);
}

// The percent is stored unchanged; applyZoom divides it by 100.
void TfrmNetScapePreview::ZoomTo(int percent)
{
    m_zoom = percent;
    checkZoomItem(percent);
    btn100->setChecked(percent == 100);
    // A checked auto-exclusive button refuses setChecked(false), so exclusivity is switched off
    // around the uncheck. This clears the width and page buttons when a menu percentage other than
    // 100 is chosen.
    if (percent != 100) {
        for (QToolButton *button : {btn100, btnOnePage, btnPageWidth}) {
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
    }
    applyZoom();
}

void TfrmNetScapePreview::ZoomToWidth()
{
    // 0 is the page-width code in m_zoom.
    m_zoom = 0;
    btnPageWidth->setChecked(true);
    checkZoomItem(1);
    applyZoom();
}

void TfrmNetScapePreview::ZoomToPage()
{
    // -1 is the whole-page code in m_zoom.
    m_zoom = -1;
    btnOnePage->setChecked(true);
    checkZoomItem(2);
    applyZoom();
}

// Example with a 794 x 1123 page and room of 992 x 600: 75% gives 0.75; width fit with a 17-pixel
// scroll bar hint gives (992-17)/794 ≈ 1.23; page fit gives min(992/794, 600/1123) ≈ 0.53.
void TfrmNetScapePreview::applyZoom()
{
    const QSizeF page = QRPreview1->page().size;
    // There is nothing to scale before a page is set, and an empty size would divide by zero
    // below.
    if (page.isEmpty())
        return;
    // 8 pixels in each direction are left free around the page.
    const QSize room = Scroller->viewport()->size() - QSize(8, 8);
    double zoom = m_zoom / 100.0;
    // The width fit subtracts a vertical scroll bar's width, since a page taller than the view
    // brings that scroll bar up, and without the reserve a horizontal one would follow.
    if (m_zoom == 0)
        zoom = (room.width() - Scroller->verticalScrollBar()->sizeHint().width()) / page.width();
    else if (m_zoom < 0)
        zoom = qMin(room.width() / page.width(), room.height() / page.height());
    // The factor never goes below 0.05, e.g. in a very small window.
    QRPreview1->setZoom(qMax(0.05, zoom));
}

void TfrmNetScapePreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The scroll area takes its new size once the layout has run.
    QTimer::singleShot(0, this, &TfrmNetScapePreview::applyZoom);
}

void TfrmNetScapePreview::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *horizontal = Scroller->horizontalScrollBar();
    QScrollBar *vertical = Scroller->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape goes through the Close button, so it accepts the dialog like a click instead of
        // taking QDialog's default reject.
        btnClose->click();
        return;
    // Page keys change the page rather than scroll it; the arrow keys scroll by one step.
    case Qt::Key_PageUp:
        ShowPage(PageNumber() - 1);
        return;
    case Qt::Key_PageDown:
        ShowPage(PageNumber() + 1);
        return;
    case Qt::Key_Home:
        ShowPage(1);
        return;
    case Qt::Key_End:
        ShowPage(report().pageCount());
        return;
    case Qt::Key_Left:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Right:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    case Qt::Key_Up:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Down:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    default:
        // Other keys get the dialog's default handling.
        QDialog::keyPressEvent(event);
    }
}

void TfrmNetScapePreview::btnPrintClick()
{
    // m_page is 0-based here; the report printed is whatever report() returns now, including an
    // opened file.
    PrintReportPages(report(), m_page);
}

namespace {

// The formats the preview saves to, in the order the save dialog offers them;
// the first one is the dialog's default.
enum class SaveFormat {
    PageFile,
    Pdf,
    BoxedText
};

struct SaveFilter {
    SaveFormat format;
    QString filter;
    QString suffix;
};

// The list is built once on first use. Each entry's position matches its place in the dialog's
// filter string, which btnSaveClick relies on to map the chosen filter back.
const QList<SaveFilter> &saveFilters()
{
    static const QList<SaveFilter> filters{
        {SaveFormat::PageFile, QStringLiteral("报表文件 (*.QRP)"), QStringLiteral(".QRP")},
        {SaveFormat::Pdf, QStringLiteral("PDF 文件 (*.PDF)"), QStringLiteral(".PDF")},
        {SaveFormat::BoxedText, QStringLiteral("文本文件 (*.TXT)"), QStringLiteral(".TXT")},
    };
    return filters;
}

} // namespace

void TfrmNetScapePreview::btnSaveClick()
{
    QStringList offered;
    for (const SaveFilter &filter : saveFilters())
        offered << filter.filter;
    QString chosen;
    QString name = Prompter::current().saveFileName(
        this, QStringLiteral("保存报表"), QString(), offered.join(QStringLiteral(";;")), &chosen);
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    // The filter left chosen in the dialog decides the format, whatever the
    // typed name ends with; a name without a suffix takes the filter's.
    const SaveFilter &filter = saveFilters().value(std::max(0, int(offered.indexOf(chosen))), saveFilters().first());
    // Example: "report" with the PDF filter becomes "report.PDF", while "report.txt" with the PDF
    // filter keeps its name and is still written as PDF.
    if (!zk::HasExtension(name))
        name += filter.suffix;
    QString error;
    bool saved = false;
    // The progress counts pages. step forwards the number of pages done, ignores its second
    // argument and returns what progress->step returns.
    const auto progress = zk::ExportProgress::start(QStringLiteral("正在保存报表..."), report().pageCount());
    const auto step = [&progress](int done, int) { return progress->step(done); };
    switch (filter.format) {
    case SaveFormat::Pdf:
        // The save counts as done when the writer succeeds or leaves error empty, so only a
        // failure with a message reaches the error box.
        saved = zk::WriteReportPdf(report(), name, &error, step) || error.isEmpty();
        break;
    case SaveFormat::BoxedText: {
        // The boxed text has a layout of its own: cells share their frame
        // lines and captions are not grouped.
        const std::unique_ptr<zk::PagedReport> boxed = report().textExportReport();
        const double charWidth
            = boxed ? report().textCharWidth() : zk::ScreenTextMetrics().width(zk::ReportFont(), QStringLiteral("X"));
        // The result goes to ReportExport and the method returns here, so the error box below is
        // never used for text.
        zk::ReportExport(zk::ExportReportToText(boxed ? *boxed : report(), charWidth, name, step));
        return;
    }
    case SaveFormat::PageFile:
        // The report file is written without progress steps.
        saved = zk::SaveReportFile(report(), name, &error);
        break;
    }
    // error holds the message the writer set.
    if (!saved)
        prompt::error(error);
}

void TfrmNetScapePreview::OpenClick()
{
    const QString name = Prompter::current().openFileName(
        this, QStringLiteral("打开报表"), QString(), QStringLiteral("报表文件 (*.QRP)"));
    if (name.isEmpty())
        return;
    // A missing file gets an information box; a file that exists but does not load gets an error
    // that names it.
    if (!QFileInfo::exists(name)) {
        showMessage(QStringLiteral("文件不存在！"));
        return;
    }
    std::unique_ptr<zk::PagedReport> loaded = zk::LoadReportFile(name);
    if (!loaded) {
        prompt::error(QStringLiteral("不是本系统保存的报表文件：") + name);
        return;
    }
    // From here on report() returns the opened report, and a later open replaces this one.
    m_loaded = std::move(loaded);
    // The title names the file and its page count; m_caption keeps the original caption.
    setWindowTitle(QStringLiteral("查看已保存文件 - ") + name + QStringLiteral(" - 共 ")
        + QString::number(m_loaded->pageCount()) + QStringLiteral(" 页"));
    ShowPage(1);
}

void PreviewReport(const zk::PagedReport &report)
{
    if (report.pageCount() == 0)
        return;
    // The dialog holds a reference to report, which stays valid because the dialog lives only for
    // this call.
    TfrmNetScapePreview preview(report, QApplication::activeWindow());
    Prompter::current().runModal(preview);
}

void PrintReportStraight(const zk::PagedReport &report)
{
    QList<int> order;
    // Every 0-based page index, in order; a report without pages prints nothing.
    for (int page = 0; page < report.pageCount(); ++page)
        order << page;
    if (order.isEmpty())
        return;
    // No printer name is set, so QPrinter uses its default printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title());
    PrintWithProgress(report, order, printer);
}

void PrintReportPages(const zk::PagedReport &report, int currentPage)
{
    // The dialog gets the page count for its range fields; Cancel prints nothing.
    TRptPrintForm dialog(report.pageCount(), QApplication::activeWindow());
    if (Prompter::current().runModal(dialog) != QDialog::Accepted)
        return;
    // The dialog's page codes (0/0 all pages, -1/-1 the current page, otherwise the typed range)
    // go to PrintOrder together with currentPage. An empty order prints nothing.
    const QList<int> order = zk::PrintOrder(
        report.pageCount(), dialog.FirstPage, dialog.LastPage, dialog.Copies, dialog.Collate(), currentPage);
    if (order.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Uses the printer chosen in the dialog, with the report title as the document name.
    printer.setPrinterName(dialog.PrinterName());
    printer.setDocName(report.title());
    PrintWithProgress(report, order, printer);
}
