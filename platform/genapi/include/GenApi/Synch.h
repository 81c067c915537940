/*
 * CLock and AutoLock: the lock of a node map.
 *
 * Threads: a CLock is recursive. Every node call takes its node map's lock
 * for the whole call, so calls from several threads on one node map are
 * serialised. A caller that needs several calls to be one step (a selector
 * followed by the selected value) holds the lock across them with an
 * AutoLock on INodeMap::GetLock().
 */
#ifndef GENAPI_SYNCH_H
#define GENAPI_SYNCH_H

#include <mutex>

namespace GenApi_3_0 {

class CLock {
public:
    CLock() = default;
    CLock(const CLock &) = delete;
    CLock &operator=(const CLock &) = delete;

    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    bool TryLock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

class AutoLock {
public:
    explicit AutoLock(CLock &lock) : m_lock(lock) { m_lock.Lock(); }
    ~AutoLock() { m_lock.Unlock(); }
    AutoLock(const AutoLock &) = delete;
    AutoLock &operator=(const AutoLock &) = delete;

private:
    CLock &m_lock;
};

} // namespace GenApi_3_0

#endif
