/*
 * Shows a modal window while a report's pages are painted onto a device. Showing the window starts
 * Run from the event loop. Run paints through PaintReport with a callback that moves the bar and
 * reports the cancel flag. PrintWithProgress tells of a failure once the window has closed.
 */
#include "PrintProgressForm.h"

#include "ReportOutput.h"
#include "prompt/Prompter.h"
#include "zk/controls/Fonts.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TPrintProgressForm::TPrintProgressForm(
    const zk::PagedReport &report, QList<int> order, QPagedPaintDevice &device, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
    , m_order(std::move(order))
    , m_device(device)
{
    setObjectName(QStringLiteral("PrintProgressForm"));
    setWindowTitle(QStringLiteral("正在打印..."));
    setFont(zk::DesignFont(QStringLiteral("宋体"), 12));
    setFixedSize(180, 89);
    Gauge = new QProgressBar(this);
    Gauge->setRange(0, 100);
    Gauge->setTextVisible(false);
    Info = new QLabel(this);
    Info->setAlignment(Qt::AlignCenter);
    CancelButton = new QPushButton(QStringLiteral("取 消"), this);
    CancelButton->setDefault(true);
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        // The progress callback returns false once this flag is set.
        m_cancelled = true;
        reject();
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Gauge);
    layout->addWidget(Info);
    layout->addWidget(CancelButton, 0, Qt::AlignHCenter);
}

void TPrintProgressForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A zero-delay timer lets the window appear before printing starts; m_started keeps a second
    // show from printing again.
    if (!m_started)
        QTimer::singleShot(0, this, [this] { Run(); });
}

bool TPrintProgressForm::Run()
{
    if (m_started)
        return false;
    m_started = true;
    int shown = -1;
    const bool printed = zk::PaintReport(m_report, m_order, m_device, [&](int done, int total) {
        // qMax keeps a total of 0 from dividing by zero; 3 of 8 pages give 37 percent.
        const int percent = done * 100 / qMax(1, total);
        // The bar moves only when the percent enters a new step of five. shown starts at -1, and
        // -1 / 5 is 0 in integer division, so 0 to 4 percent leave the bar alone and 5 is the
        // first update.
        if (percent / 5 != shown / 5) {
            shown = percent;
            Gauge->setValue(percent);
            Info->setText(QString::number(percent) + QStringLiteral("% "));
        }
        // Processing events keeps the window painting and the cancel button answering during the
        // print.
        QCoreApplication::processEvents();
        return !m_cancelled;
    });
    // A cancel is not a failure, so no error box follows it.
    m_failed = !printed && !m_cancelled;
    if (printed) {
        Gauge->setValue(100);
        Info->setText(QStringLiteral("100 %"));
        // The half-second delay leaves 100 % in view before the window closes.
        QTimer::singleShot(500, this, &QDialog::accept);
    } else if (isVisible()) {
        // Run may be called without the window shown; only a visible window is closed.
        reject();
    }
    return printed;
}

void PrintWithProgress(const zk::PagedReport &report, const QList<int> &order, QPagedPaintDevice &device)
{
    TPrintProgressForm form(report, order, device, QApplication::activeWindow());
    Prompter::current().runModal(form);
    if (form.Failed())
        prompt::error(QStringLiteral("打印出错！"));
}
