// Rates and pacing: the display-rate control thread, the display modes,
// band width and the software trigger.
#include "QCamera.h"
#include "QCameraInternal.h"

using namespace QCameraInternal;

int QCamera::DisplayControlLoop()
{
    m_rateControl.Reset();
    while (!m_bStop[ThreadDisplayControl].load()) {
        if (!m_bGrabbingRun.load()) {
            SleepEx(500, ThreadDisplayControl);
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(m_intervalLock);
            m_nDisplayInterval = m_rateControl.Step(m_nConfigRate.load(), m_recvRate.GetRate(),
                                                    m_displayRate.GetRate(), m_nTriggerMode.load() == 1);
        }
        SleepEx(1000, ThreadDisplayControl);
    }
    return 0;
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
