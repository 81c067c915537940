// Test helpers for a camera that stops answering: reads held by the camera
// layer's test hooks, and a probe that tells whether the GUI thread went on
// handling events meanwhile.
#ifndef STALLEDREADS_H
#define STALLEDREADS_H

#include "ZiDovuzoRidavazTest.h"

#include <QEvent>
#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Holds every register read of a simulated camera, as the reads of a camera
// that stopped answering wait out their time-out, until Release. Should the
// GUI thread itself get caught in such a read, the watchdog lets the reads go
// after 10 s and remembers that it had to.
class StalledReads
{
public:
    explicit StalledReads(const char* pSerial) : m_pSerial(pSerial)
    {
        jasdk_test_stall_reads(m_pSerial, 1);
        m_watchdog = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_cond.wait_for(lock, std::chrono::seconds(10), [this] { return m_bReleased; })) {
                m_bFired = true;
                jasdk_test_stall_reads(m_pSerial, 0);
            }
        });
    }
    ~StalledReads() { Release(); }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bReleased = true;
        }
        m_cond.notify_all();
        if (m_watchdog.joinable())
            m_watchdog.join();
        jasdk_test_stall_reads(m_pSerial, 0);
    }
    bool WatchdogFired() const { return m_bFired; }

private:
    const char* m_pSerial;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_bReleased = false;
    std::atomic<bool> m_bFired{false};
    std::thread m_watchdog;
};

// Records whether the GUI thread handled an event posted to it.
class EventProbe : public QObject
{
public:
    bool bHandled = false;
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::User)
            return QObject::event(pEvent);
        bHandled = true;
        return true;
    }
};

#endif
