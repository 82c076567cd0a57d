#pragma once
#include "ZKADODB.h"

#include <QObject>
#include <memory>

class QThread;

// A workbook's first sheet read by ReadExcelSheet on a thread of its own, so
// that the window waiting for it goes on answering. The reading stops soon
// after stop(); destroying the object stops it and waits for its thread,
// which then holds nothing more.
class TSheetReading : public QObject {
    Q_OBJECT
public:
    TSheetReading(const QString &fileName, int titleRow, int rowCount, QObject *parent = nullptr);
    ~TSheetReading() override;

    void start();
    void stop();
    // The rows below the titles read so far.
    int rowsRead() const;
    // What was read; once finished has been signalled.
    const ExcelSheetRead &result() const;

Q_SIGNALS:
    void finished();

private:
    const int m_titleRow;
    office::SheetReadWatch m_watch;
    ExcelSheetRead m_read;
    std::unique_ptr<QThread> m_thread;
};
