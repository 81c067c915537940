/*
 * Turns a running frame counter into a rate, published once an interval has reached 1000 ms; Reset
 * only touches atomics, leaving the plain fields to Update's thread.
 */
#include "QRateMeter.h"

void QRateMeter::Update(uint64_t nCount, int64_t nNowMs)
{
    if (m_bResetRequested.exchange(false)) {
        m_bStarted = false;
        m_nLastCount = 0;
        m_nSampleMs = 0;
    }
    // Starting an interval leaves the published rate alone; only Reset zeroes it at once.
    if (nCount == 0 || !m_bStarted) {
        m_bStarted = true;
        m_nStartMs = nNowMs;
        m_nLastCount = nCount;
    } else if (m_nSampleMs >= 1000) {
        const float fRate = 1000.0f / static_cast<float>(m_nSampleMs) * static_cast<float>(nCount - m_nLastCount);
        m_fRate.store(fRate, std::memory_order_relaxed);
        m_nLastCount = nCount;
        m_nStartMs = nNowMs;
        m_nSampleMs = 0;
    }
    m_nSampleMs = nNowMs - m_nStartMs;
}

void QRateMeter::Reset()
{
    m_fRate.store(0.0f, std::memory_order_relaxed);
    m_bResetRequested.store(true);
}
