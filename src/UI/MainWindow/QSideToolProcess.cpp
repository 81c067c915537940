/*
 * Starts side programs detached and later ends them by process id. Start records file name,
 * canonical path and id; End compares that path with ProcessExe before each signal, so an id
 * reused by another program is skipped. ReleaseInstance only forgets the records, so End has to
 * come first.
 */
#include "QSideToolProcess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <new>

#include <signal.h>

QSideToolProcess* QSideToolProcess::ms_pInstance = nullptr;

QSideToolProcess* QSideToolProcess::Instance()
{
    if (!ms_pInstance)
        ms_pInstance = new (std::nothrow) QSideToolProcess();
    return ms_pInstance;
}

void QSideToolProcess::ReleaseInstance()
{
    delete ms_pInstance;
    ms_pInstance = nullptr;
}

QString QSideToolProcess::ProcessExe(qint64 nPid)
{
    if (nPid <= 0)
        return QString();
    // symLinkTarget of /proc/<pid>/exe names the running image; a zombie
    // or a vanished process has none.
    const QString strTarget = QFileInfo(QStringLiteral("/proc/%1/exe").arg(nPid)).symLinkTarget();
    if (strTarget.isEmpty())
        return QString();
    const QString strCanonical = QFileInfo(strTarget).canonicalFilePath();
    return strCanonical.isEmpty() ? strTarget : strCanonical;
}

bool QSideToolProcess::Start(const QString& strProgramPath, const QStringList& listArgs)
{
    qint64 nPid = 0;
    // An id of 0 or below must not be recorded, since kill() would address a process group with
    // it.
    if (!QProcess::startDetached(strProgramPath, listArgs, QString(), &nPid) || nPid <= 0)
        return false;
    const QFileInfo info(strProgramPath);
    // Canonical like the result of ProcessExe; a path through a symbolic link would otherwise not
    // compare equal.
    const QString strExe = info.canonicalFilePath();
    if (strExe.isEmpty())
        return false;
    m_started.append({info.fileName(), strExe, nPid});
    return true;
}

QList<qint64> QSideToolProcess::StartedIds(const QString& strName) const
{
    QList<qint64> ids;
    for (const Started& started : m_started) {
        if (started.strName == strName)
            ids.append(started.nPid);
    }
    return ids;
}

bool QSideToolProcess::WaitGone(const Started& started, int nTimeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    while (ProcessExe(started.nPid) == started.strExe) {
        if (timer.elapsed() >= nTimeoutMs)
            return false;
        // Polls because a detached program is no child that could be waited for.
        QThread::msleep(20);
    }
    return true;
}

bool QSideToolProcess::End(const QString& strName)
{
    bool bEnded = false;
    for (int i = 0; i < m_started.size();) {
        const Started started = m_started.at(i);
        if (started.strName != strName) {
            ++i;
            continue;
        }
        // Removed before any signal, so a later End does not handle it again; i stays, as the next
        // entry moves into its place.
        m_started.removeAt(i);
        if (ProcessExe(started.nPid) != started.strExe)
            continue; // ended by itself, or the id now belongs to another program
        ::kill(pid_t(started.nPid), SIGTERM);
        // Blocks the caller for up to 30 s by default, then up to 2 s more after SIGKILL.
        if (!WaitGone(started, m_nGraceMs) && ProcessExe(started.nPid) == started.strExe) {
            ::kill(pid_t(started.nPid), SIGKILL);
            WaitGone(started, 2000);
        }
        bEnded = true;
    }
    return bEnded;
}
