// Probes one IPv4 address per start on its own thread: one echo request
// through the system's ping program, answered only when ping exits with
// status 0. The force-IP dialog owns one and learns the outcome from
// SigEndThread(), queued on its own thread.
//
// Threads: SetIPAddress before start(); the results are read after
// SigEndThread() has been delivered. Destroying the object waits for a
// running probe (at most a few seconds).
#ifndef QPINGTHREAD_H
#define QPINGTHREAD_H

#include "QPingProbe.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>

class QPingThread : public QThread
{
    Q_OBJECT

public:
    enum PingStatus {
        PING_NO_ANSWER = QPingProbe::NoAnswer,
        PING_ANSWERED = QPingProbe::Answered,
        PING_FAILED = QPingProbe::Failed
    };

    QPingThread();
    ~QPingThread() override;

    void SetIPAddress(QString strIPAddress);
    // True when the last probe got an answer.
    bool GetPingResult() const { return m_nStatus.load() == PING_ANSWERED; }
    // The last probe's outcome; PING_FAILED when the ping program could not
    // run or ended with a status other than 0 and 1 (the address is then
    // unknown, never free).
    PingStatus GetPingStatus() const { return static_cast<PingStatus>(m_nStatus.load()); }

    // The probe itself, synchronous: "ping -n -c 1 -W 1 <quad>" with the
    // address re-formatted as a dotted quad and passed as one argument.
    // Takes up to about two seconds.
    static PingStatus PingIPAddr(const QString& strIPAddress);
    // The ping program ("ping" unless set); tests point it at a stub.
    static void SetPingProgram(const QString& strProgram);

signals:
    void SigEndThread();

protected:
    void run() override;

private:
    void ExitThread();

    mutable QMutex m_mutex;
    QString m_strIPAddress;
    std::atomic<int> m_nStatus{PING_NO_ANSWER};
    bool m_bRunning = false;   // touched by the probe thread only
};

#endif
