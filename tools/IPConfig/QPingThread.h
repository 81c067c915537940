#pragma once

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
    bool GetPingResult() const;
    // The ping check itself (synchronous).
    static bool PingIPAddr(const QString& strIPAddress);
    void ExitThread();

signals:
    void SigEndThread();

protected:
    void run() override;

private:
    std::atomic<bool> m_bRunning{false};
    mutable QMutex m_mutex;
    QString m_strIPAddress;
    std::atomic<bool> m_bPingResult{false};
};
