// Pixel formats and Bayer white balance.
#include "QCamera.h"
#include "QCameraInternal.h"

using namespace QCameraInternal;

unsigned int QCamera::GetConvertPixelFormat(JaGvspPixelType ePixelType)
{
    return QPixelFormatTable::GetConvertPixelFormat(ePixelType);
}

// Translates a camera format into the render library's; on false, eFormat keeps its old value.
bool QCamera::GetSRPixelFormat(JaGvspPixelType ePixelType, tagSRPixelFormat& eFormat)
{
    unsigned int nFormat = 0;
    if (!QPixelFormatTable::GetSRPixelFormat(ePixelType, nFormat))
        return false;
    eFormat = static_cast<tagSRPixelFormat>(nFormat);
    return true;
}

// Asks for the current format on each call; an unreadable one counts as not Bayer.
bool QCamera::IsBayerFrame()
{
    JaGvspPixelType ePixelType = -1;
    if (!GetCurPixelFormat(ePixelType))
        return false;
    return QPixelFormatTable::IsBayer(ePixelType);
}

// Mode and parameters share one lock but are set by separate calls, so a reader of both may see a
// change in between.
void QCamera::SetBayerWbMode(_BAYER_WB_MODE_ eMode)
{
    std::lock_guard<std::mutex> lock(m_wbLock);
    m_eBayerWbMode = eMode;
}

_BAYER_WB_MODE_ QCamera::GetBayerWbMode()
{
    std::lock_guard<std::mutex> lock(m_wbLock);
    return m_eBayerWbMode;
}

// Copies the whole structure under the lock, so the values belong to one SetBayerWb call.
void QCamera::GetBayerWb(_JA_WHITE_BALANCE_PARAM_& stParam)
{
    std::lock_guard<std::mutex> lock(m_wbLock);
    stParam = m_stBayerWb;
}

void QCamera::SetBayerWb(_JA_WHITE_BALANCE_PARAM_ stParam)
{
    std::lock_guard<std::mutex> lock(m_wbLock);
    m_stBayerWb = stParam;
}
