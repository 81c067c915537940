#pragma once

#include <QThread>

#include <atomic>

class QDeviceManager;

// Runs one device scan per start on its own thread and signals its end; the
// window then applies the result and rebuilds its table.
class QRefreshThread : public QThread
{
    Q_OBJECT
public:
    QRefreshThread();
    ~QRefreshThread() override;

    void SetThreadInfo(QDeviceManager* pDeviceManager);
    void ExitThread();
    // True from the start of a scan until its end signal has been sent.
    bool IsBusy() const;

signals:
    void SigEndThread();

protected:
    void run() override;

private:
    QDeviceManager* m_pDeviceManager = nullptr;
    std::atomic<bool> m_bBusy{false};
};
