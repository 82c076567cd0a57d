/*
 * Wraps the probe as a child process whose error output goes straight to the test's own, whose
 * output is read a whole line at a time, and which is either let end by closing its input or
 * killed; a probe still running when the wrapper goes is killed.
 */
#include "ProbeProcess.h"

ProbeProcess::ProbeProcess(const QStringList &arguments)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(DBPROBE_PATH), arguments);
    m_process.waitForStarted();
}

ProbeProcess::~ProbeProcess()
{
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

QString ProbeProcess::nextLine(int waitMs)
{
    // A partial line is never returned: it waits for more, and any wait of waitMs that brings
    // nothing gives an empty text.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(waitMs))
            return {};
    }
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

void ProbeProcess::send(const QByteArray &line)
{
    m_process.write(line + '\n');
    m_process.waitForBytesWritten();
}

void ProbeProcess::finish()
{
    m_process.closeWriteChannel();
    m_process.waitForFinished();
}

void ProbeProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}
