// The side programs this jas started, by process id. At shutdown only those
// are ended, and only while their /proc/<pid>/exe is still the program that
// was started (a reused id or a look-alike process is left alone): first
// SIGTERM, which lets the firmware updater finish a running upgrade, then
// SIGKILL once the grace period is over.
//
// Threads: GUI thread only.
#ifndef QSIDETOOLPROCESS_H
#define QSIDETOOLPROCESS_H

#include <QList>
#include <QString>
#include <QStringList>

class QSideToolProcess
{
public:
    static QSideToolProcess* Instance();
    static void ReleaseInstance();

    // Starts the program detached with exactly these arguments; true and
    // its id remembered when it started.
    bool Start(const QString& strProgramPath, const QStringList& listArgs);
    // Ends every remembered process whose program file name is strName
    // and that still runs that program; true when one was ended.
    bool End(const QString& strName);
    // Ids remembered for a program file name (those still to be ended).
    QList<qint64> StartedIds(const QString& strName) const;
    void SetGraceMs(int nGraceMs) { m_nGraceMs = nGraceMs; }

    // The canonical path of the program a process runs; empty when the
    // process is gone or cannot be inspected.
    static QString ProcessExe(qint64 nPid);

private:
    struct Started {
        QString strName;
        QString strExe;
        qint64 nPid;
    };

    QSideToolProcess() = default;
    bool WaitGone(const Started& started, int nTimeoutMs) const;

    static QSideToolProcess* ms_pInstance;
    QList<Started> m_started;
    int m_nGraceMs = 30000;
};

#endif
