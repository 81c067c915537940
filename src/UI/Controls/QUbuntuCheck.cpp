/*
 * Answers one yes-or-no question about the system from the uname record. IsUbuntu() consults the
 * override first and otherwise a result computed on first need.
 */
#include "QUbuntuCheck.h"

#include <atomic>
#include <sys/utsname.h>

namespace {
// -1 means no override; 0 and 1 are forced answers.
std::atomic<int> g_nOverride{-1};

bool ReadUname()
{
    struct utsname info {};
    // A failed call counts as "not Ubuntu", and IsUbuntu() keeps that answer for the life of the
    // process.
    if (uname(&info) != 0)
        return false;
    // The same fields that "uname -a" prints; distributions put their name
    // into the kernel version string ("#42-Ubuntu SMP ...").
    const QString text = QString::fromLocal8Bit(info.sysname) + ' ' + QString::fromLocal8Bit(info.nodename)
        + ' ' + QString::fromLocal8Bit(info.release) + ' ' + QString::fromLocal8Bit(info.version)
        + ' ' + QString::fromLocal8Bit(info.machine);
    return QUbuntuCheck::TextNamesUbuntu(text);
}
} // namespace

bool QUbuntuCheck::TextNamesUbuntu(const QString& strUname)
{
    return strUname.contains(QLatin1String("Ubuntu"), Qt::CaseSensitive);
}

bool QUbuntuCheck::IsUbuntu()
{
    const int nOverride = g_nOverride.load();
    if (nOverride >= 0)
        return nOverride != 0;
    // The initialisation of a local static runs once even with several threads. It is not reached
    // while an override is set, so the record is read only when really needed.
    static const bool s_bUbuntu = ReadUname();
    return s_bUbuntu;
}

void QUbuntuCheck::SetOverride(int nState)
{
    // Brings any number into the three known states: -5 becomes -1 and 7 becomes 1.
    g_nOverride.store(nState < 0 ? -1 : (nState ? 1 : 0));
}
