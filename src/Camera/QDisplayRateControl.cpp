#include "QDisplayRateControl.h"

unsigned int QDisplayRateControl::Step(unsigned int nConfigRate, float fReceiveRate, float fDisplayRate,
                                       bool bTriggerMode)
{
    const int nTarget = fReceiveRate > static_cast<float>(nConfigRate) ? static_cast<int>(nConfigRate)
                                                                        : static_cast<int>(fReceiveRate);
    const int nShown = static_cast<int>(fDisplayRate);
    int nBase = 30;
    if (nTarget > 0) {
        nBase = 1000 / nTarget;
        if (nTarget > nShown) {
            if (nTarget - nShown >= 2)
                ++m_nCorrection;
        } else if (nShown - nTarget >= 2) {
            --m_nCorrection;
        }
    } else if (nShown >= 2) {
        --m_nCorrection;
    }

    // The correction never goes beyond what moves the interval to its
    // limits: a display that cannot keep up for a while would otherwise pile
    // up a correction that takes as many seconds to unwind once it catches
    // up again.
    if (m_nCorrection > nBase - 1)
        m_nCorrection = nBase - 1;
    if (m_nCorrection < nBase - 1000)
        m_nCorrection = nBase - 1000;

    int nInterval = nBase - m_nCorrection;
    if (nInterval < 1)
        nInterval = 1;
    if (nInterval > 1000)
        nInterval = 1000;
    if (bTriggerMode && nInterval > 30)
        nInterval = 30;
    return static_cast<unsigned int>(nInterval);
}
