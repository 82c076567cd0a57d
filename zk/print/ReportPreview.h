#pragma once
#include "PagedReport.h"

#include <QDialog>
#include <memory>

class QLabel;
class QMenu;
class QProgressBar;
class QScrollArea;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace zk {

// Shows one page of a report at a zoom.
class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget *parent = nullptr);
    void setPage(ReportPage page);
    const ReportPage &page() const { return m_page; }
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ReportPage m_page;
    double m_zoom = 1.0;
};

} // namespace zk

// The preview of a report: pages one at a time, zoom, printing through the
// print dialog, saving (the program's own report file, PDF or boxed text)
// and opening a saved report file. Pages are built as they are shown.
class TfrmNetScapePreview : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNetScapePreview(const zk::PagedReport &report, QWidget *parent = nullptr);
    ~TfrmNetScapePreview() override;

    QToolBar *ToolBar1 = nullptr;
    QToolButton *tbLine = nullptr;
    QToolButton *btn100 = nullptr;
    QToolButton *btnOnePage = nullptr;
    QToolButton *btnPageWidth = nullptr;
    QToolButton *btnPrint = nullptr;
    QToolButton *btnTop = nullptr;
    QToolButton *btnPrevPage = nullptr;
    QToolButton *btnNextPage = nullptr;
    QToolButton *btnLast = nullptr;
    QToolButton *ToolButton1 = nullptr;
    QToolButton *btnSave = nullptr;
    QToolButton *btnClose = nullptr;
    QMenu *ProcMenu = nullptr;
    QScrollArea *Scroller = nullptr;
    zk::ReportPageView *QRPreview1 = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *StatusText = nullptr;
    QLabel *StatusPage = nullptr;
    QProgressBar *ProgressBar = nullptr;

    // The page shown, from 1.
    int PageNumber() const { return m_page + 1; }
    void ShowPage(int number);
    void ZoomTo(int percent);
    void ZoomToWidth();
    void ZoomToPage();

    void btnPrintClick();
    void btnSaveClick();
    void OpenClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildToolBar();
    // Checks the zoom menu's item of the tag (a percentage, 1 the width, 2 the page).
    void checkZoomItem(int tag);
    void refresh();
    void applyZoom();
    const zk::PagedReport &report() const { return m_loaded ? *m_loaded : m_report; }

    const zk::PagedReport &m_report;
    std::unique_ptr<zk::PagedReport> m_loaded;
    QString m_caption;
    int m_page = 0;
    // 0: fit the width, -1: the whole page, otherwise percent.
    int m_zoom = 0;
};

// Previews a report modally; a report without pages shows nothing.
void PreviewReport(const zk::PagedReport &report);
// Prints every page of a report on the default printer through the
// progress window.
void PrintReportStraight(const zk::PagedReport &report);
// Prints a report through the print dialog and the progress window.
void PrintReportPages(const zk::PagedReport &report, int currentPage = -1);
