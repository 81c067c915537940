// A guard for work that opens a FIFO and may block there for ever, shared
// by the tests that check such a file is refused without waiting for a peer.
#ifndef FIFOWATCHDOG_H
#define FIFOWATCHDOG_H

#include "Watchdog.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

// Releases a reader blocked on a FIFO: when the guarded work has not ended
// after a generous bound, the FIFO's other end is opened and closed again
// (O_RDWR serves either side), which lets the blocked open() return and the
// reads that follow see the end of the file. Stop() is false when it had to.
// The work runs on the calling thread.
class FifoWatchdog : public Watchdog
{
public:
    explicit FifoWatchdog(const QString& strFifo)
        : Watchdog([path = QFile::encodeName(strFifo)]() {
            const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        })
    {
    }
};

#endif
