// The worker threads: each is started, stopped and joined exactly once per
// run under the thread lock.
#include "QCamera.h"
#include "QCameraInternal.h"

#include <chrono>
#include <thread>

using namespace QCameraInternal;

// ---- worker threads -------------------------------------------------------------------

bool QCamera::StartThread(ThreadSlot eSlot, void* (*pEntry)(void*))
{
    // Held until the new thread is recorded, so two callers cannot both find the slot free and
    // start it twice.
    std::lock_guard<std::mutex> lock(m_threadLock);
    // A slot already running counts as success, and pEntry is then ignored.
    if (m_bThreadRunning[eSlot])
        return true;
    // Cleared before the thread exists: a flag left from the last StopThread would end the new
    // loop at once.
    m_bStop[eSlot].store(false);
    if (pthread_create(&m_threads[eSlot], nullptr, pEntry, this) != 0) {
        m_threads[eSlot] = pthread_t();
        return false;
    }
    // Indexed by slot, so the order must follow the ThreadSlot values. Linux takes at most 15
    // characters for a thread name.
    static const char* const kNames[ThreadCount] = {"cam-grab", "cam-save", "cam-display", "cam-rate"};
    pthread_setname_np(m_threads[eSlot], kNames[eSlot]);
    m_bThreadRunning[eSlot] = true;
    return true;
}

// Blocks until the worker's loop has seen its flag and returned. The lock is held across the join,
// so a worker must not call StartThread, StopThread or IsThreadRunning itself.
void QCamera::StopThread(ThreadSlot eSlot)
{
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (!m_bThreadRunning[eSlot])
        return;
    m_bStop[eSlot].store(true);
    pthread_join(m_threads[eSlot], nullptr);
    m_threads[eSlot] = pthread_t();
    m_bThreadRunning[eSlot] = false;
}

bool QCamera::IsThreadRunning(ThreadSlot eSlot)
{
    std::lock_guard<std::mutex> lock(m_threadLock);
    return m_bThreadRunning[eSlot];
}

void QCamera::SleepEx(int nMs, ThreadSlot eSlot)
{
    // Sleeps in short slices so that a stop request ends the wait early; the
    // processor stays idle meanwhile.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (!m_bStop[eSlot].load()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        // The last slice is just the time left, so the wait does not overrun by a whole poll
        // period.
        std::this_thread::sleep_for(left < std::chrono::milliseconds(kStopPollMs) ? left
                                                                                  : std::chrono::milliseconds(kStopPollMs));
    }
}

// pthread_create needs a plain function, so the camera comes in as pArg, the pointer StartThread
// passed.
void* QCamera::GetFrameThread(void* pArg)
{
    if (pArg)
        static_cast<QCamera*>(pArg)->GrabLoop();
    pthread_exit(nullptr);
}

void* QCamera::DisplayThread(void* pArg)
{
    if (pArg)
        static_cast<QCamera*>(pArg)->DisplayLoop();
    pthread_exit(nullptr);
}

void* QCamera::DisplayControlThread(void* pArg)
{
    if (pArg)
        static_cast<QCamera*>(pArg)->DisplayControlLoop();
    pthread_exit(nullptr);
}

void* QCamera::SaveImageThread(void* pArg)
{
    if (pArg)
        static_cast<QCamera*>(pArg)->SaveLoop();
    pthread_exit(nullptr);
}
