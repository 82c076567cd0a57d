#pragma once
#include "PagedReport.h"

#include <QDialog>

class QLabel;
class QPagedPaintDevice;
class QProgressBar;
class QPushButton;

// "正在打印...": prints pages onto a device while it shows the share done;
// "取 消" stops the printing and closes the window.
class TPrintProgressForm : public QDialog {
    Q_OBJECT
public:
    TPrintProgressForm(
        const zk::PagedReport &report, QList<int> order, QPagedPaintDevice &device, QWidget *parent = nullptr);

    QProgressBar *Gauge = nullptr;
    QLabel *Info = nullptr;
    QPushButton *CancelButton = nullptr;

    // Prints every page; runs once the window is shown. False when the
    // printing was cancelled or failed.
    bool Run();
    bool Failed() const { return m_failed; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    const zk::PagedReport &m_report;
    QList<int> m_order;
    QPagedPaintDevice &m_device;
    bool m_started = false;
    bool m_cancelled = false;
    bool m_failed = false;
};

// Prints the pages in order on the device through the progress window;
// a failure to print is told in an error box.
void PrintWithProgress(const zk::PagedReport &report, const QList<int> &order, QPagedPaintDevice &device);
