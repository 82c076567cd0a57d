/*
 * Supplies the progress shown during exports: start() returns what an installed factory makes, or
 * a window that appears only once a step at a multiple of 64 rows comes half a second in.
 * install() sets the single factory kept in a function-local static, and an empty one brings back
 * the window.
 */
#include "ExportProgress.h"

#include <QElapsedTimer>
#include <QProgressDialog>

namespace zk {

namespace {

constexpr qint64 kShowAfterMs = 500;
constexpr qint64 kRefreshMs = 50;

// Looks at the clock only every 64 rows, and creates its window only when
// the export turns out to be slow.
class DelayedProgressWindow final : public ExportProgress {
public:
    DelayedProgressWindow(const QString &label, int total)
        : m_label(label)
        , m_total(total)
    {
        m_clock.start();
    }

    // Between checks it returns the last answer, so a seen cancel stays. setValue on this
    // application-modal dialog lets Qt process events, which is when a cancel click is noticed;
    // that happens at most every 50 ms.
    bool step(int done) override
    {
        if ((done & 63) != 0 || m_clock.elapsed() < kShowAfterMs)
            return !m_cancelled;
        if (!m_window) {
            m_window = std::make_unique<QProgressDialog>(m_label, QStringLiteral("取消"), 0, m_total);
            m_window->setWindowTitle(QStringLiteral("数据导出"));
            m_window->setWindowModality(Qt::ApplicationModal);
            m_window->setMinimumDuration(0);
            m_window->setAutoReset(false);
            m_window->setAutoClose(false);
        }
        if (m_clock.elapsed() - m_shownAt >= kRefreshMs) {
            m_shownAt = m_clock.elapsed();
            m_window->setValue(done);
            m_cancelled = m_window->wasCanceled();
        }
        return !m_cancelled;
    }

private:
    QString m_label;
    int m_total;
    QElapsedTimer m_clock;
    qint64 m_shownAt = 0;
    std::unique_ptr<QProgressDialog> m_window;
    bool m_cancelled = false;
};

ExportProgress::Factory &installed()
{
    static ExportProgress::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<ExportProgress> ExportProgress::start(const QString &label, int total)
{
    if (installed())
        return installed()(label, total);
    return std::make_unique<DelayedProgressWindow>(label, total);
}

void ExportProgress::install(Factory factory)
{
    installed() = std::move(factory);
}

} // namespace zk
