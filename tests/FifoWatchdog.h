// A guard for work that opens a FIFO and may block there for ever, shared
// by the tests that check such a file is refused without waiting for a peer.
#ifndef FIFOWATCHDOG_H
#define FIFOWATCHDOG_H

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

// Releases a reader blocked on a FIFO: when the guarded work has not ended
// after a generous bound, the FIFO's other end is opened and closed again
// (O_RDWR serves either side), which lets the blocked open() return and the
// reads that follow see the end of the file. Stop() is false when it had to.
// The work runs on the calling thread.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString& strFifo)
        : m_path(QFile::encodeName(strFifo))
        , m_thread([this]() {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_cond.wait_for(lock, std::chrono::seconds(10), [this]() { return m_bDone; }))
                return;
            m_bFired = true;
            const int fd = ::open(m_path.constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        })
    {
    }
    ~FifoWatchdog() { Stop(); }
    bool Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bDone = true;
        }
        m_cond.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return !m_bFired;
    }

private:
    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_bDone = false;
    bool m_bFired = false;
    std::thread m_thread;
};

#endif
