#include "QPingThread.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QProcess>

namespace {

QMutex g_programMutex;
QString g_strPingProgram = QStringLiteral("ping");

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
    wait();
}

void QPingThread::SetIPAddress(QString strIPAddress)
{
    QMutexLocker lock(&m_mutex);
    m_strIPAddress = strIPAddress;
}

void QPingThread::SetPingProgram(const QString& strProgram)
{
    QMutexLocker lock(&g_programMutex);
    g_strPingProgram = strProgram;
}

QPingThread::PingStatus QPingThread::PingIPAddr(const QString& strIPAddress)
{
    const QString strQuad = DottedQuad(strIPAddress);
    if (strQuad.isEmpty())
        return PING_FAILED;
    QString strProgram;
    {
        QMutexLocker lock(&g_programMutex);
        strProgram = g_strPingProgram;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // -n: no name lookup; -W 1: one second for the reply. An error such as
    // "network unreachable" also ends ping at once, with a non-zero status,
    // so only status 0 means that something answered.
    process.start(strProgram, {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
                               QStringLiteral("1"), strQuad});
    if (!process.waitForStarted(30000))
        return PING_FAILED;
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(1000);
        return PING_NO_ANSWER;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return PING_FAILED;
    // 0: a reply came; 1: none came. Any other status means ping could not
    // do its work (no socket, no permission, bad option): the address was
    // never probed, so it is unknown, not free.
    switch (process.exitCode()) {
    case 0:
        return PING_ANSWERED;
    case 1:
        return PING_NO_ANSWER;
    default:
        return PING_FAILED;
    }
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
        QMutexLocker lock(&m_mutex);
        strAddress = m_strIPAddress;
    }
    m_nStatus.store(PingIPAddr(strAddress));
    ExitThread();
}
