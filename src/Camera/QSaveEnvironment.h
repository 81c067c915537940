// What the save road asks of its surroundings: the time for the capture
// policy and file names, and the free space of a folder. The cameras use the
// system's unless another environment is installed (tests install one with
// a clock and disk of their own).
//
// Threads: called from the save thread and the GUI thread at once; an
// installed environment must be safe for that and outlive every camera.
#ifndef QSAVEENVIRONMENT_H
#define QSAVEENVIRONMENT_H

#include <QDateTime>
#include <QString>

#include <cstdint>

class QSaveEnvironment
{
public:
    virtual ~QSaveEnvironment() = default;

    // A steady millisecond count for the capture policy.
    virtual int64_t SteadyMs();
    // The local time used to name files.
    virtual QDateTime LocalTime();
    // Free space of the file system holding strPath, available to
    // unprivileged users, in MiB; 0 when the path cannot be queried.
    virtual unsigned long long FreeMegabytes(const QString& strPath);

    // The environment in use (the system's when none was installed).
    static QSaveEnvironment* Current();
    // Installs an environment; null goes back to the system's.
    static void Install(QSaveEnvironment* pEnvironment);
};

#endif
