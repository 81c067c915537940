// Rates and pacing: the display-rate control thread, the display modes,
// band width and the software trigger.
#include "QCamera.h"
#include "QCameraInternal.h"

using namespace QCameraInternal;

int QCamera::DisplayControlLoop()
{
    m_rateControl.Reset();
    int64_t nNextStepMs = 0;
    while (!m_bStop[ThreadDisplayControl].load()) {
        if (!m_bGrabbingRun.load()) {
            ClearStatusValues();
            m_nStatusPauseUntilMs = 0;
            nNextStepMs = 0;
            SleepEx(500, ThreadDisplayControl);
            continue;
        }
        if (NowMs() >= nNextStepMs) {
            std::lock_guard<std::mutex> lock(m_intervalLock);
            m_nDisplayInterval = m_rateControl.Step(m_nConfigRate.load(), m_recvRate.GetRate(),
                                                    m_displayRate.GetRate(), m_nTriggerMode.load() == 1);
            nNextStepMs = NowMs() + 1000;
        }
        // The status bar shows these every 250 ms; a camera that stopped
        // answering makes each read wait out the network time-out, here and
        // not on the GUI thread.
        ReadStatusValues();
        SleepEx(kStatusPeriodMs, ThreadDisplayControl);
    }
    return 0;
}

void QCamera::ReadStatusValues()
{
    // A read of a camera that stopped answering waits out the network
    // time-out. After one such read the others are not tried, and the next
    // try comes a few seconds later: these reads must not keep the transport
    // from noticing that the connection is lost.
    if (NowMs() < m_nStatusPauseUntilMs)
        return;
    bool bSlow = false;
    auto read = [&bSlow](auto&& fnRead) {
        if (bSlow)
            return false;
        const int64_t nStart = NowMs();
        const bool bOk = fnRead() != 0;
        bSlow = !bOk && NowMs() - nStart >= kStatusSlowReadMs;
        return bOk;
    };
    float fRate = 0.0f;
    const bool bRate = read([&] { return GetFloatNodePropertyValue("ResultingFrameRate", &fRate); });
    m_fStatusFrameRate.store(fRate);
    m_bStatusFrameRate.store(bRate);
    long long nLineRate = 0;
    const bool bLine = read([&] { return GetIntegerNodePropertyValue("ResultingLineRate", &nLineRate); });
    m_nStatusLineRate.store(static_cast<int>(nLineRate));
    m_bStatusLineRate.store(bLine);
    float fTemperature = 0.0f;
    const bool bTemperature = read([&] { return GetFloatNodePropertyValue("DeviceTemperature", &fTemperature); });
    m_fStatusTemperature.store(fTemperature);
    m_bStatusTemperature.store(bTemperature);
    if (bSlow) {
        ClearStatusValues();
        m_nStatusPauseUntilMs = NowMs() + kStatusPauseMs;
    }
}

void QCamera::ClearStatusValues()
{
    m_bStatusFrameRate.store(false);
    m_bStatusLineRate.store(false);
    m_bStatusTemperature.store(false);
}

bool QCamera::GetDeviceTemperature(float& fTemperature) const
{
    if (!m_bStatusTemperature.load())
        return false;
    fTemperature = m_fStatusTemperature.load();
    return true;
}

unsigned int QCamera::GetDisplayInterval()
{
    std::lock_guard<std::mutex> lock(m_intervalLock);
    return m_nDisplayInterval;
}

float QCamera::GetActualBandWidth()
{
    const float fRate = m_recvRate.GetRate();
    if (m_nPixelType.load() == QPixelFormatTable::kJpegMarker)
        return static_cast<float>(m_nLastFrameLen.load()) * fRate / 1000.0f / 1000.0f;
    return static_cast<float>(m_nWidth.load()) * fRate * static_cast<float>(m_nHeight.load()) *
           static_cast<float>(m_nPixelBits.load()) / 1000.0f / 1000.0f;
}

void QCamera::SetDisplayMode(int nMode)
{
    switch (nMode) {
    case 8:
        m_bDisplay.store(true);
        m_nConfigRate.store(30);
        break;
    case 9:
        m_bDisplay.store(true);
        m_nConfigRate.store(60);
        break;
    case 10:
        m_bDisplay.store(false);
        break;
    default:
        break;
    }
}

void QCamera::GetPixelSize(int& nBits)
{
    int nValue = 0;
    if (GetEnumerationNodePropertyValue("PixelSize", &nValue, nullptr, 0))
        nBits = nValue;
}

void QCamera::SetAutoSoftwareTrig(bool bEnable, unsigned int nPeriodMs)
{
    m_bAutoSoftTrig.store(bEnable);
    m_nAutoSoftTrigPeriod.store(nPeriodMs);
}

void QCamera::GetAutoSoftwareTrig(bool& bEnable, unsigned int& nPeriodMs)
{
    bEnable = m_bAutoSoftTrig.load();
    nPeriodMs = m_nAutoSoftTrigPeriod.load();
}

int QCamera::OnTimerSoftwareTrig()
{
    return SetCommandNodePropertyValue("TriggerSoftware");
}
