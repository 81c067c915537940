// Embedded image information: the layout chosen on the camera and its
// decoding from the newest frame.
#include "QCamera.h"
#include "QCameraInternal.h"
#include "QEmbeddedInfoDecoder.h"

using namespace QCameraInternal;

// ---- embedded image information ------------------------------------------------------------------

void QCamera::ParseEmbeddedImageInfo(unsigned char* pFrame)
{
    if (!pFrame)
        return;
    if (m_bRefreshEmbeddedInfo.exchange(false))
        ParseEmbeddedSelector();
    std::lock_guard<std::mutex> lock(m_grabLock);
    ParseEmbeddedImageInfoByBitType(pFrame, m_stEmbeddedInfo);
}

void QCamera::ParseEmbeddedSelector()
{
    long long nValue = 0;
    if (!GetIntegerNodePropertyValue("FrameSpecInfo_Reg", &nValue))
        return;
    if (nValue & 0x10) {
        // The white-balance item is only written once its selector entry was
        // visited; the probe goes back to the entry the user left selected.
        std::lock_guard<std::recursive_mutex> lock(m_transactionLock);
        int nPrevious = 0;
        if (GetEnumerationNodePropertyValue("FrameSpecInfoSelector", &nPrevious, nullptr, 0) &&
            SetEnumerationNodePropertyValue("FrameSpecInfoSelector", 4))
            SetEnumerationNodePropertyValue("FrameSpecInfoSelector", nPrevious);
    }
    m_lEmbeddedMask.store(static_cast<long>(nValue));
}

void QCamera::ParseEmbeddedImageInfoByBitType(unsigned char* pFrame, _EMBEDDED_IMAGE_INFO_& stInfo)
{
    if (!pFrame)
        return;
    // The frame's own bytes: at least the payload the grab buffer holds.
    const size_t nLength = m_nGrabPayload ? m_nGrabPayload : QEmbeddedInfoDecoder::EncodedSize(m_lEmbeddedMask.load());
    QEmbeddedInfoDecoder::Decode(pFrame, nLength, m_lEmbeddedMask.load(), stInfo);
}

void QCamera::GetEmbeddedImageInfo(long& lMask, _EMBEDDED_IMAGE_INFO_& stInfo)
{
    std::lock_guard<std::mutex> lock(m_grabLock);
    lMask = m_lEmbeddedMask.load();
    stInfo = m_stEmbeddedInfo;
}
