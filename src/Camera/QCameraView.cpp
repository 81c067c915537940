// What the view asks of the render handle: the display rectangle, the engine,
// rotation, and JPEG decoding for display.
#include "Framekit.h"
#include "QCamera.h"
#include "QCameraInternal.h"
#include "QRenderInterface.h"

#include <cstring>

using namespace QCameraInternal;

// Returns -4 when a rectangle, the render handle or the renderer is missing. 0 means the calls
// were made; their own results are not looked at.
int QCamera::SetDisplayRect(tagSRRectF* pSource, tagSRRectF* pDestination)
{
    std::lock_guard<std::mutex> lock(m_renderLock);
    if (!pSource || !pDestination || !m_pRenderHandle || !ms_pRender)
        return -4;
    ms_pRender->WndResolutionChange(m_pRenderHandle, kSubPort);
    ms_pRender->SetDisplayRect(m_pRenderHandle, kSubPort, pSource, pDestination);
    return 0;
}

void QCamera::SetDisplayFrame()
{
    // Read once, so the pointer tested is the one drawn to even if another thread changes the
    // window meanwhile.
    void* pWnd = m_pPlayWnd.load();
    if (!m_bDisplay.load() || !pWnd)
        return;
    std::lock_guard<std::mutex> lock(m_renderLock);
    if (m_pRenderHandle && ms_pRender)
        ms_pRender->Display(m_pRenderHandle, kSubPort, pWnd);
}

// Only records the requested mode, then reports the current frame size to the registered callback.
// The callback runs with m_callbackLock held, so it must not call anything that takes that lock.
void QCamera::SetSREngineMode(int nMode)
{
    m_nRenderEngineRequested.store(nMode);
    std::lock_guard<std::mutex> lock(m_callbackLock);
    if (m_pFrameSizeCallBack && m_pFrameSizeUser)
        m_pFrameSizeCallBack(static_cast<int>(m_nWidth.load()), static_cast<int>(m_nHeight.load()), m_pFrameSizeUser);
}

// ---- rotation and JPEG display ------------------------------------------------------------------

namespace {
// The tests below need whole degrees for the % operator; quarter turns are exact in a float, so
// nothing is lost by the cut.
int AngleOf(float fAngle)
{
    return static_cast<int>(fAngle);
}
} // namespace

void QCamera::RotateLeft()
{
    std::lock_guard<std::mutex> lock(m_renderLock);
    if (!m_pRenderHandle || !ms_pRender)
        return;
    float fAngle = m_fRotateAngle.load() + 90.0f;
    // Wraps a full turn: 270 + 90 = 360 becomes 0.
    if (fAngle >= 360.0f)
        fAngle -= 360.0f;
    m_fRotateAngle.store(fAngle);
    // The renderer gets the total angle, not the step of 90.
    m_stRotateItem = {0.0f, 0.0f, 1.0f, fAngle};
    // Points at a member, not a local, so m_stRotate stays valid after the return.
    m_stRotate.pItems = &m_stRotateItem;
    m_stRotate.nCount = 1;
    ms_pRender->Rotate(m_pRenderHandle, kSubPort, &m_stRotate);
}

void QCamera::RotateRight()
{
    std::lock_guard<std::mutex> lock(m_renderLock);
    if (!m_pRenderHandle || !ms_pRender)
        return;
    // Kept in [0, 360): a turn to the right from 0 is 270.
    float fAngle = m_fRotateAngle.load() - 90.0f;
    if (fAngle < 0.0f)
        fAngle += 360.0f;
    m_fRotateAngle.store(fAngle);
    m_stRotateItem = {0.0f, 0.0f, 1.0f, fAngle};
    m_stRotate.pItems = &m_stRotateItem;
    m_stRotate.nCount = 1;
    ms_pRender->Rotate(m_pRenderHandle, kSubPort, &m_stRotate);
}

// True at 90 and 270, where width and height change places; false at 0 and 180.
bool QCamera::IsNeedReverseXYAfterRotate() const
{
    return AngleOf(m_fRotateAngle.load()) % 180 != 0;
}

// The first test rules out 0, which also divides by 180.
bool QCamera::IsRotate180Degree() const
{
    const int a = AngleOf(m_fRotateAngle.load());
    return a % 360 != 0 && a % 180 == 0;
}

// True at 270 only, which is how RotateRight stores one turn from 0. At 90, 90 % 270 is 90, so the
// answer is false.
bool QCamera::IsRotateRight90Degree() const
{
    int a = AngleOf(m_fRotateAngle.load());
    while (a < 0)
        a += 360;
    return a % 180 != 0 && a % 270 == 0;
}

bool QCamera::IsMeetZoomCondition() const
{
    return AngleOf(m_fRotateAngle.load()) % 360 == 0;
}

bool QCamera::ParserJPG(const unsigned char* pData, unsigned int nLength, unsigned char* pDest, unsigned int nCapacity)
{
    if (!pData || !pDest)
        return false;
    std::lock_guard<std::mutex> lock(m_imagingLock);
    // The decoder handle is made on first use and kept for later frames; m_imagingLock keeps two
    // threads from making it twice or decoding with it at once.
    if (!m_pImageHandle)
        m_pImageHandle = JA_MP_CreateHandle();
    if (!m_pImageHandle)
        return false;
    JA_MP_DECODE_PARAM stParam;
    memset(&stParam, 0, sizeof(stParam));
    stParam.pSrcData = pData;
    stParam.nSrcDataLen = nLength;
    stParam.nDstFormat = JA_MP_DECODE_RGB8;
    stParam.pDstBuffer = pDest;
    // RGB8 takes three bytes a pixel: a 640 x 480 picture needs 921600 bytes.
    stParam.nDstBufferSize = nCapacity;
    return JA_MP_Decode(m_pImageHandle, &stParam) == 0;
}
