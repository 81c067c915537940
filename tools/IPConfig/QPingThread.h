#pragma once

#include "QPingProbe.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>

// Pings one address on its own thread for the modify dialog and signals the
// end; the dialog then reads the result.
class QPingThread : public QThread
{
    Q_OBJECT
public:
    QPingThread();
    ~QPingThread() override;

    void SetIPAddress(const QString& strIPAddress);
    // True when the last ping got an answer.
    bool GetPingResult() const;
    // The last ping's outcome; Failed when ping could not tell (the address
    // is then unknown, never free).
    QPingProbe::Status GetPingStatus() const;
    // The ping check itself (synchronous).
    static QPingProbe::Status PingIPAddr(const QString& strIPAddress);
    void ExitThread();

signals:
    void SigEndThread();

protected:
    void run() override;

private:
    std::atomic<bool> m_bRunning{false};
    mutable QMutex m_mutex;
    QString m_strIPAddress;
    std::atomic<int> m_nPingStatus{QPingProbe::NoAnswer};
};
