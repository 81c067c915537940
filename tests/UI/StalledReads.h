// Test helpers for a camera that stops answering: reads held by the camera
// layer's test hooks, and a probe that tells whether the GUI thread went on
// handling events meanwhile.
#ifndef STALLEDREADS_H
#define STALLEDREADS_H

#include "ZiDovuzoRidavazTest.h"
#include "../Watchdog.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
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
        m_watchdog.reset(new Watchdog([pSerial]() { jasdk_test_stall_reads(pSerial, 0); }));
    }
    ~StalledReads()
    {
        if (m_later.joinable())
            m_later.join();
        Release();
    }
    void Release()
    {
        m_watchdog->Stop();
        jasdk_test_stall_reads(m_pSerial, 0);
    }
    // The camera answers again after nMs, whatever the GUI thread does
    // meanwhile (a GUI thread caught in a read shows as a gap that long).
    void ReleaseAfter(int nMs)
    {
        const char* pSerial = m_pSerial;
        m_later = std::thread([pSerial, nMs]() {
            std::this_thread::sleep_for(std::chrono::milliseconds(nMs));
            jasdk_test_stall_reads(pSerial, 0);
        });
    }
    bool WatchdogFired() const { return m_watchdog->Fired(); }

private:
    const char* m_pSerial;
    std::unique_ptr<Watchdog> m_watchdog;
    std::thread m_later;
};

// The longest stretch in which the GUI thread handled no tick of a 20 ms
// timer, from construction on: a GUI thread waiting on the camera shows as
// a gap as long as that wait. Idle, the gap stays near the interval.
class GuiGapProbe : public QObject
{
public:
    GuiGapProbe()
    {
        m_timer.setInterval(20);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this]() {
            const qint64 nNow = m_clock.elapsed();
            m_nLongest = qMax(m_nLongest, nNow - m_nLast);
            m_nLast = nNow;
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 Longest() const { return qMax(m_nLongest, m_clock.elapsed() - m_nLast); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_nLast = 0;
    qint64 m_nLongest = 0;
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
