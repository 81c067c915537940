// Test helpers for a camera that stops answering: reads held by the camera
// layer's test hooks, and a probe that tells whether the GUI thread went on
// handling events meanwhile.
#ifndef STALLEDREADS_H
#define STALLEDREADS_H

#include "ZiDovuzoRidavazTest.h"
#include "../Watchdog.h"

#include <QEvent>
#include <QObject>

#include <memory>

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
    ~StalledReads() { Release(); }
    void Release()
    {
        m_watchdog->Stop();
        jasdk_test_stall_reads(m_pSerial, 0);
    }
    bool WatchdogFired() const { return m_watchdog->Fired(); }

private:
    const char* m_pSerial;
    std::unique_ptr<Watchdog> m_watchdog;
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
