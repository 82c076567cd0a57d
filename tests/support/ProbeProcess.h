#pragma once
#include <QProcess>
#include <QString>

// Runs dbprobe, a second program on a library database file (see
// support/dbprobe.cpp), and follows what it prints.
class ProbeProcess {
public:
    explicit ProbeProcess(const QStringList &arguments);
    ~ProbeProcess();
    ProbeProcess(const ProbeProcess &) = delete;
    ProbeProcess &operator=(const ProbeProcess &) = delete;

    // The next line the probe prints, or an empty text when it prints none
    // within the wait.
    QString nextLine(int waitMs = 30000);
    // Sends one command line.
    void send(const QByteArray &line);
    // Closes its input and waits for it to end.
    void finish();
    // Ends it at once, as a crash or a power cut would.
    void kill();

private:
    QProcess m_process;
};
