#include "QPingProbe.h"

#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStringList>

namespace {

QMutex g_programMutex;
QString g_strProgram = QStringLiteral("ping");

} // namespace

void QPingProbe::SetProgram(const QString& strProgram)
{
    QMutexLocker lock(&g_programMutex);
    g_strProgram = strProgram;
}

QPingProbe::Status QPingProbe::Probe(const QString& strQuad)
{
    QString strProgram;
    {
        QMutexLocker lock(&g_programMutex);
        strProgram = g_strProgram;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // -n: no name lookup; -W 1: one second for the reply. An error such as
    // "network unreachable" also ends ping at once, with a non-zero status,
    // so only status 0 means that something answered.
    process.start(strProgram, {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
                               QStringLiteral("1"), strQuad});
    if (!process.waitForStarted(30000))
        return Failed;
    // The reply may take the full second of -W 1; a program that has not
    // ended shortly after that has not seen one.
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(1000);
        return NoAnswer;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return Failed;
    // 0: a reply came; 1: none came. Any other status means ping could not
    // do its work (no socket, no permission, bad option): the address was
    // never probed, so it is unknown, not free.
    switch (process.exitCode()) {
    case 0:
        return Answered;
    case 1:
        return NoAnswer;
    default:
        return Failed;
    }
}
