/*
 * Supplies clock, local time and disk space from the system, and lets Install swap in another
 * provider through one atomic pointer that Current reads on each call.
 */
#include "QSaveEnvironment.h"

#include <sys/statvfs.h>

#include <atomic>
#include <chrono>

namespace {
std::atomic<QSaveEnvironment*> g_pInstalled{nullptr};
} // namespace

int64_t QSaveEnvironment::SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QDateTime QSaveEnvironment::LocalTime()
{
    return QDateTime::currentDateTime();
}

unsigned long long QSaveEnvironment::FreeMegabytes(const QString& strPath)
{
    struct statvfs st;
    const QByteArray path = strPath.toUtf8();
    if (path.isEmpty() || statvfs(path.constData(), &st) != 0)
        return 0;
    // Bytes are multiplied in 64 bits, then shifted to MiB: 4096 * 25600 >> 20 = 100. Less than 1
    // MiB free also gives 0.
    return (static_cast<unsigned long long>(st.f_frsize) * st.f_bavail) >> 20;
}

QSaveEnvironment* QSaveEnvironment::Current()
{
    static QSaveEnvironment system;
    QSaveEnvironment* pInstalled = g_pInstalled.load();
    return pInstalled ? pInstalled : &system;
}

void QSaveEnvironment::Install(QSaveEnvironment* pEnvironment)
{
    g_pInstalled.store(pEnvironment);
}
