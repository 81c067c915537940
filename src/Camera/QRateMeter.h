// Frames-per-second meter of the grab or display road: sampled about once a
// second from a frame counter and a millisecond clock that the caller passes
// in (a steady clock in the camera, a scripted one in tests).
//
// Threads: Update runs on one thread (the sampling one); Reset and GetRate
// may be called from any. A reset takes effect at the next Update.
#ifndef QRATEMETER_H
#define QRATEMETER_H

#include <atomic>
#include <cstdint>

class QRateMeter
{
public:
    // Called before every frame request (receive side) or after every shown
    // frame (display side) with the counter's value and the current time.
    void Update(uint64_t nCount, int64_t nNowMs);
    void Reset();
    float GetRate() const { return m_fRate.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_bResetRequested{false};
    bool m_bStarted = false;
    int64_t m_nStartMs = 0;
    uint64_t m_nLastCount = 0;
    int64_t m_nSampleMs = 0;
    std::atomic<float> m_fRate{0.0f};
};

#endif
