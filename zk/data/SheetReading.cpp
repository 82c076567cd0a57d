/*
 * Runs ReadExcelSheet on a QThread made in the constructor and started by start(); progress and
 * the stop request pass through the shared watch. The thread writes only m_read and the watch, so
 * result() waits for the thread before handing m_read out.
 */
#include "SheetReading.h"

#include <QThread>

TSheetReading::TSheetReading(const QString &fileName, int titleRow, int rowCount, QObject *parent)
    : QObject(parent)
    , m_titleRow(titleRow)
{
    // The thread writes m_read only; it is looked at once the thread is over.
    m_thread.reset(QThread::create(
        [this, fileName, titleRow, rowCount] { m_read = ReadExcelSheet(fileName, titleRow, rowCount, &m_watch); }));
    connect(m_thread.get(), &QThread::finished, this, &TSheetReading::finished);
}

TSheetReading::~TSheetReading()
{
    stop();
    // The thread's lambda writes into this object's members, so it must end before they are
    // destroyed; stop() first keeps the wait short.
    m_thread->wait();
}

void TSheetReading::start()
{
    m_thread->start();
}

void TSheetReading::stop()
{
    m_watch.stopAsked.store(true, std::memory_order_relaxed);
}

int TSheetReading::rowsRead() const
{
    // E.g. the watch at row 12 with titles on row 3 gives 9; a row still at or above the titles
    // gives 0.
    return std::max(m_watch.row.load(std::memory_order_relaxed) - m_titleRow, 0);
}

const ExcelSheetRead &TSheetReading::result() const
{
    // QThread::wait returns at once for a thread never started, so m_read is then the default one,
    // with read false.
    m_thread->wait();
    return m_read;
}
