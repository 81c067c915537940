// The way out for test work that may wait for ever (a blocked open, a held
// read): unless Stop comes first, a thread of its own runs the given
// action after a generous bound, which lets the work go.
#ifndef WATCHDOG_H
#define WATCHDOG_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class Watchdog
{
public:
    explicit Watchdog(std::function<void()> fnRelease, std::chrono::seconds bound = std::chrono::seconds(10))
        : m_fnRelease(std::move(fnRelease))
        , m_thread([this, bound]() {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_cond.wait_for(lock, bound, [this]() { return m_bDone; }))
                return;
            m_bFired = true;
            m_fnRelease();
        })
    {
    }
    ~Watchdog() { Stop(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Ends the watch: false when the action had to run.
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
    bool Fired() const { return m_bFired; }

private:
    std::function<void()> m_fnRelease;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_bDone = false;
    std::atomic<bool> m_bFired{false};
    std::thread m_thread;
};

#endif
