/*
 * Performs one device scan per thread start and signals when it is over. The manager is not owned
 * and must outlive the scan.
 */
#include "QRefreshThread.h"

#include "QDeviceManager.h"

QRefreshThread::QRefreshThread() = default;

QRefreshThread::~QRefreshThread()
{
    quit();
    wait();
    m_pDeviceManager = nullptr;
}

void QRefreshThread::SetThreadInfo(QDeviceManager* pDeviceManager)
{
    // Never replaced under a running scan.
    if (!isRunning())
        m_pDeviceManager = pDeviceManager;
}

void QRefreshThread::ExitThread()
{
    m_bBusy = false;
}

bool QRefreshThread::IsBusy() const
{
    // isRunning also covers the moments before run sets the flag and after ExitThread clears it.
    return m_bBusy || isRunning();
}

void QRefreshThread::run()
{
    if (!m_pDeviceManager || m_bBusy)
        return;
    m_bBusy = true;
    m_pDeviceManager->EnumGigEDevices();
    ExitThread();
    emit SigEndThread();
}
