/*
 * Runs one ping away from the caller's thread: SetIPAddress stores the address, run takes a copy,
 * pings it and stores the outcome before SigEndThread is emitted, so a receiver reads the finished
 * result.
 */
#include "QPingThread.h"

#include "QAddressCheck.h"

#include <QMutexLocker>

QPingThread::QPingThread() = default;

QPingThread::~QPingThread()
{
    // run has no event loop for quit to end, so wait lasts until the ping is over.
    quit();
    wait();
}

void QPingThread::SetIPAddress(const QString& strIPAddress)
{
    QMutexLocker lock(&m_mutex);
    m_strIPAddress = strIPAddress;
}

bool QPingThread::GetPingResult() const
{
    return GetPingStatus() == QPingProbe::Answered;
}

QPingProbe::Status QPingThread::GetPingStatus() const
{
    return static_cast<QPingProbe::Status>(m_nPingStatus.load());
}

QPingProbe::Status QPingThread::PingIPAddr(const QString& strIPAddress)
{
    return QAddressCheck::PingIPAddr(strIPAddress);
}

void QPingThread::ExitThread()
{
    m_bRunning = false;
    emit SigEndThread();
}

void QPingThread::run()
{
    m_bRunning = true;
    QString strAddress;
    {
        // Held for the copy alone; SetIPAddress does not block during the ping.
        QMutexLocker lock(&m_mutex);
        strAddress = m_strIPAddress;
    }
    m_nPingStatus = PingIPAddr(strAddress);
    ExitThread();
}
