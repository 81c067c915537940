/*
 * Runs one ping per start() on a separate thread: run() copies the address, PingIPAddr checks and
 * probes it, and the outcome is stored before SigEndThread is emitted, so a receiver of the signal
 * reads the new status.
 */
#include "QPingThread.h"

#include <QMutexLocker>
#include <QStringList>

namespace {

// The address as a plain dotted quad, or an empty text for anything that is
// not exactly one IPv4 address (no names, no options, no other forms).
QString DottedQuad(const QString& strAddress)
{
    const QStringList parts = strAddress.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return QString();
    QStringList quad;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return QString();
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return QString();
        }
        // At most three digits, so toInt() cannot overflow. It reads decimal and drops leading
        // zeros: "010" becomes "10", which other address parsers could take as octal 8.
        const int nValue = part.toInt();
        if (nValue > 255)
            return QString();
        quad << QString::number(nValue);
    }
    return quad.join(QLatin1Char('.'));
}

} // namespace

QPingThread::QPingThread() : QThread(nullptr) {}

QPingThread::~QPingThread()
{
    // Has to happen here, not in the base destructor, because run() still uses members of this
    // class.
    wait();
}

void QPingThread::SetIPAddress(QString strIPAddress)
{
    QMutexLocker lock(&m_mutex);
    m_strIPAddress = strIPAddress;
}

void QPingThread::SetPingProgram(const QString& strProgram)
{
    QPingProbe::SetProgram(strProgram);
}

QPingThread::PingStatus QPingThread::PingIPAddr(const QString& strIPAddress)
{
    const QString strQuad = DottedQuad(strIPAddress);
    if (strQuad.isEmpty())
        return PING_FAILED;
    return static_cast<PingStatus>(QPingProbe::Probe(strQuad));
}

void QPingThread::ExitThread()
{
    m_bRunning = false;
    emit SigEndThread();
}

void QPingThread::run()
{
    if (m_bRunning)
        return;
    m_bRunning = true;
    QString strAddress;
    {
        // Held for the copy only, so SetIPAddress does not wait for the probe.
        QMutexLocker lock(&m_mutex);
        strAddress = m_strIPAddress;
    }
    m_nStatus.store(PingIPAddr(strAddress));
    ExitThread();
}
