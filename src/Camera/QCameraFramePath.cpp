// The frame path, in the order a frame takes it: StartShot plans the
// acquisition and sizes the buffers; the grab thread (GrabLoop) swaps each
// new frame into the shared grab buffer; the display thread (DisplayLoop)
// copies it into the display buffer, converts it when the plan says so
// (ChangeToDisplayFrame) and hands it to the render library
// (DisplaySRRender). Stopping ends the run.
#include "Framekit.h"
#include "QCamera.h"
#include "QCameraImpl.h"
#include "QCameraInternal.h"
#include "QCameraHost.h"
#include "QFrameBufManager.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QRenderInterface.h"

#include <cstring>
#include <new>

using namespace QCameraInternal;

// ---- start: the plan and the buffers ---------------------------------------------------

int QCamera::OnStartGettingFrame(bool bClear)
{
    // A call during a running acquisition skips StartShot and only refreshes the statistics, pixel
    // depth and trigger mode.
    if (m_nState.load() != CAMERA_STATE_GRABBING) {
        const int nResult = StartShot();
        if (nResult != 0)
            return nResult;
    }
    m_nState.store(CAMERA_STATE_GRABBING);
    if (bClear)
        ClearRevFrameNum();
    m_recvRate.Reset();
    m_displayRate.Reset();
    int nBits = 0;
    GetPixelSize(nBits);
    m_nPixelBits.store(nBits);
    m_nTriggerMode.store(0);
    int nTrigger = 0;
    GetTriggerMode(nTrigger);
    m_nTriggerMode.store(nTrigger);
    // Makes ParseEmbeddedImageInfo read the selector register again before it decodes the next
    // frame.
    m_bRefreshEmbeddedInfo.store(true);
    return 0;
}

// Brings up a run in a fixed order: size and plan from the camera, buffers, save queue, display
// thread, SDK streaming, then the grab and save threads. Each step relies on those before it.
// Failures have their own codes, among them -4 for a camera that is not open, -2 for memory, -3
// for a thread and -20 for a frame size that cannot be used.
int QCamera::StartShot()
{
    if (!m_pImpl->m_handle.Get() || m_nState.load() == CAMERA_STATE_CLOSED)
        return -4;

    // The display thread uses the imaging handle and the display buffer, so it has to end before
    // either is replaced.
    StopThread(ThreadDisplay);
    DestroyImagingHandle();
    // The display thread converts frames with this handle: a start that
    // cannot make one fails here with its reason, instead of a live view
    // whose display thread ends without a word.
    if (!CreateImagingHandle())
        return -21;

    // The range is checked before the cast to 32 bits, and only a real difference marks the size
    // as changed. The values are needed by GenerateFrameSize below.
    long long nValue = 0;
    if (GetIntegerNodePropertyValue("Width", &nValue) && nValue >= 0 && nValue <= UINT32_MAX &&
        static_cast<uint32_t>(nValue) != m_nWidth.load()) {
        m_nWidth.store(static_cast<uint32_t>(nValue));
        m_bSizeChanged.store(true);
    }
    if (GetIntegerNodePropertyValue("Height", &nValue) && nValue >= 0 && nValue <= UINT32_MAX &&
        static_cast<uint32_t>(nValue) != m_nHeight.load()) {
        m_nHeight.store(static_cast<uint32_t>(nValue));
        m_bSizeChanged.store(true);
    }

    // With -1 here, InitRender sees a different format and builds a new render handle, and
    // SavePixelFormat falls back on its remembered format until the current one is set again.
    m_nPixelType.store(-1);
    m_nRenderPixelType.store(-1);
    // Fixed for the run; an engine requested later is used from the next start on.
    m_nRenderEngineInUse.store(m_nRenderEngineRequested.load());

    JaGvspPixelType ePixelType = -1;
    if (GetCurPixelFormat(ePixelType)) {
        // Compressed frames have no display path here, so the start is refused before any buffer
        // is touched.
        if (ePixelType == QPixelFormatTable::kJpegMarker)
            return -28;
        if (!GenerateFrameSize(ePixelType))
            return -20;
        // The display plan of this acquisition: a format switched while
        // grabbing (the camera locks it) takes effect at the next start.
        m_nPlanPixelType.store(ePixelType);
        m_eConversion.store(QPixelFormatTable::GetDisplayConversion(ePixelType));
        m_nConvertCode.store(QPixelFormatTable::GetConvertPixelFormat(ePixelType));
        unsigned int nSRFormat = 0;
        QPixelFormatTable::GetSRPixelFormat(ePixelType, nSRFormat);
        // Bytes per pixel of the picture handed to the renderer, 1 for mono and 3 otherwise;
        // DisplaySRRender uses it to check the buffer size.
        m_nDisplayBpp.store(nSRFormat == static_cast<unsigned int>(SR_PIXEL_FORMAT_MONO8) ? 1u : 3u);
    }

    const uint32_t nPayload = m_nPayloadSize.load();
    const uint32_t nDisplaySize = m_nDisplaySize.load();
    {
        // Both buffers get the same size because GrabLoop swaps them, and the spare bytes hold the
        // frame record behind the payload. m_nGrabPayload stays 0 until both exist, which readers
        // take as no frame.
        std::lock_guard<std::mutex> lock(m_grabLock);
        m_grabBuf.Release();
        m_grabBackBuf.Release();
        m_nGrabPayload = 0;
        if (!m_grabBuf.Allocate(static_cast<size_t>(nPayload) + kGrabSpare) ||
            !m_grabBackBuf.Allocate(static_cast<size_t>(nPayload) + kGrabSpare))
            return -2;
        m_nGrabPayload = nPayload;
    }
    {
        std::lock_guard<std::mutex> lock(m_displayLock);
        m_nDisplayBufSize = 0;
        // One byte is allocated even for a display size of 0, while the stored size remains 0 and
        // makes DisplayLoop wait.
        if (!m_displayBuf.Allocate(nDisplaySize ? nDisplaySize : 1))
            return -2;
        m_nDisplayBufSize = nDisplaySize;
    }

    QLocalCfg* pCfg = QLocalCfg::Instance();
    const int nNodes = pCfg ? pCfg->GetImgSaveBufferSize() : 3;
    // The nodes of the old queue were sized for the previous payload, so it is replaced rather
    // than reused.
    if (m_pSaveQueue) {
        m_pSaveQueue->ReleaseInstance();
        m_pSaveQueue = nullptr;
    }
    // One node holds payload plus record, exactly the length GrabLoop adds. Without a
    // configuration three nodes are requested.
    m_pSaveQueue = QFrameBufManager::Instance(nNodes > 0 ? static_cast<unsigned int>(nNodes) : 0u,
                                              nPayload + kFrameRecordSize);
    if (!m_pSaveQueue)
        return -2;

    // Zero makes DisplayLoop wait until GrabLoop has stored the size of the first real frame. This
    // has to follow GenerateFrameSize, which computed the buffer sizes from the old values.
    m_nWidth.store(0);
    m_nHeight.store(0);
    m_nLastFrameLen.store(0);

    // The render handle of the previous run goes before the display thread
    // starts, so that the two never touch it at the same time.
    DestroyRenderHandle();
    // Started ahead of the stream; with a width and height of 0 it only sleeps until a frame
    // arrives.
    if (!StartThread(ThreadDisplay, DisplayThread)) {
        m_pSaveQueue->ReleaseInstance();
        m_pSaveQueue = nullptr;
        return -3;
    }

    const int nResult = JA_CC_StartGrabbing(m_pImpl->m_handle.Get());
    if (nResult != JA_OK) {
        m_pSaveQueue->ReleaseInstance();
        m_pSaveQueue = nullptr;
        return QFunction::GenerateJASErrCode(nResult);
    }

    // Set for the length of the acquisition; EndAcquisition takes it back.
    XML_TLParamsLock(true);
    // If either thread fails, the stream is stopped first and EndAcquisition then clears up
    // whatever had started.
    if (!StartThread(ThreadGrab, GetFrameThread) || !StartThread(ThreadSave, SaveImageThread)) {
        JA_CC_StopGrabbing(m_pImpl->m_handle.Get());
        EndAcquisition();
        return -3;
    }
    // From here on DisplaySRRender draws on each pass; before, it does so only on a single redraw
    // request.
    m_bGrabbingRun.store(true);
    m_nState.store(CAMERA_STATE_GRABBING);
    return 0;
}

// Works out the payload and display sizes from format and dimensions, and returns 1 on success or
// 0 on refusal. For a format the table cannot compute, the camera's PayloadSize serves as both.
// InitRender calls it again when it builds a render handle, then with the dimensions of the
// received frame.
int QCamera::GenerateFrameSize(JaGvspPixelType ePixelType)
{
    uint64_t nPayload = 0;
    uint64_t nDisplay = 0;
    if (!QPixelFormatTable::ComputeFrameSizes(ePixelType, m_nWidth.load(), m_nHeight.load(), nPayload, nDisplay)) {
        long long nNode = 0;
        if (!GetIntegerNodePropertyValue("PayloadSize", &nNode) || nNode < 0)
            return 0;
        nPayload = static_cast<uint64_t>(nNode);
        nDisplay = nPayload;
    }
    // Every buffer of the frame road is sized in 32 bits (the SDK's request
    // size included): a frame that does not fit is refused, never truncated.
    if (nPayload + kGrabSpare > UINT32_MAX || nDisplay > UINT32_MAX)
        return 0;
    // Stored only after the checks, so a refusal leaves the earlier sizes in place.
    m_nPayloadSize.store(static_cast<uint32_t>(nPayload));
    m_nDisplaySize.store(static_cast<uint32_t>(nDisplay));
    return 1;
}

// ---- grab: one thread receives ---------------------------------------------------------

int QCamera::GrabLoop()
{
    // pBack is the buffer only this thread writes to. The payload size is read once, because it is
    // also the offset at which readers look for the frame record.
    unsigned char* pBack = nullptr;
    uint32_t nPayload = 0;
    {
        std::lock_guard<std::mutex> lock(m_grabLock);
        pBack = m_grabBackBuf.Data();
        nPayload = m_nGrabPayload;
    }
    if (!m_pSaveQueue || !pBack || !m_grabBuf)
        return 1;

    while (!m_bStop[ThreadGrab].load()) {
        GrabFrameInfo stInfo;
        memset(&stInfo, 0, sizeof(stInfo));
        UpdateReceiveStatistics();
        const float fRate = m_recvRate.GetRate();
        // A slow stream is waited for in short steps and a fast one in long ones: 100 ms at 5
        // frames per second, 1000 ms at 30. The stop flag is only tested between these waits.
        const unsigned int nTimeout = fRate < 10.0f ? 100 : 1000;

        // The request fills the grab thread's own buffer; only the swap with
        // the shared one happens under the grab lock, so readers never wait
        // for a frame to arrive.
        const int nResult =
            JA_CC_GetOneFrameTimeout(m_pImpl->m_handle.Get(), pBack, nPayload + kGrabRequestSlack, &stInfo, nTimeout);
        if (nResult != JA_OK) {
            SleepEx(fRate > 100.0f ? 1 : 5, ThreadGrab);
            continue;
        }

        {
            std::lock_guard<std::mutex> lock(m_grabLock);
            // The record goes behind the payload before the swap, so that pixels and record become
            // visible to readers together.
            memcpy(pBack + nPayload, &stInfo, sizeof(stInfo));
            m_grabBuf.Swap(m_grabBackBuf);
            // The back buffer now holds the storage that was shared until the swap. Without this
            // line the next request would write into the frame that readers are using.
            pBack = m_grabBackBuf.Data();
        }
        m_nRecvFrames.fetch_add(1);
        m_bHaveFrameData.store(true);
        m_nLastFrameLen.store(stInfo.nFrameLen);
        // The size comes from the frame itself. StartShot left 0 x 0, so the first frame with a
        // real size differs and triggers the size callback in DisplayLoop.
        if (stInfo.nWidth != m_nWidth.load() || stInfo.nHeight != m_nHeight.load()) {
            m_nWidth.store(stInfo.nWidth);
            m_nHeight.store(stInfo.nHeight);
            m_bSizeChanged.store(true);
        }
        QCameraHost* pHost = m_pCentralWnd.load();
        if (pHost && pHost->IsEmbedWidgetVisible())
            ParseEmbeddedImageInfo(m_grabBuf.Data());
        if (m_bImgSaving.load() || m_bRawRecording.load()) {
            std::lock_guard<std::mutex> lock(m_grabLock);
            m_pSaveQueue->AddOneFrameToList(m_grabBuf.Data(), nPayload + kFrameRecordSize);
        }
    }
    return 0;
}

// ---- display: copy, convert, hand to the renderer ---------------------------------------

int QCamera::DisplayLoop()
{
    // Each pass draws the newest frame and then pauses for the display interval, so frames that
    // arrive in between are skipped rather than queued.
    while (!m_bStop[ThreadDisplay].load()) {
        if (!m_bDisplay.load()) {
            unsigned int nInterval = 30;
            {
                std::lock_guard<std::mutex> lock(m_intervalLock);
                nInterval = m_nDisplayInterval;
                SleepEx(static_cast<int>(nInterval), ThreadDisplay);
            }
            continue;
        }
        bool bReady = false;
        {
            std::lock_guard<std::mutex> lock(m_displayLock);
            bReady = m_displayBuf && m_nDisplayBufSize != 0;
        }
        // Holds until the buffers are ready and GrabLoop has reported the size of a first frame.
        if (!bReady || m_nWidth.load() == 0 || m_nHeight.load() == 0 || m_nPayloadSize.load() == 0) {
            SleepEx(15, ThreadDisplay);
            continue;
        }

        if (!CreateImagingHandle()) {
            QFunction::Log(MESSAGE_LOG_LEVEL_CRITICAL, QFunction::GenerateCameraOperateError(-21));
            return -1;
        }
        // Usually returns at once because a handle for this format exists. The result can be
        // ignored, since DisplaySRRender checks the handle and the ready flag itself.
        InitRender(m_nPlanPixelType.load());
        // The exchange clears the flag while reading it, so a change is reported once, from this
        // thread. Two changes between passes lead to one call with the latest size.
        if (m_bSizeChanged.exchange(false)) {
            std::lock_guard<std::mutex> lock(m_callbackLock);
            if (m_pFrameSizeCallBack && m_pFrameSizeUser)
                m_pFrameSizeCallBack(static_cast<int>(m_nWidth.load()), static_cast<int>(m_nHeight.load()),
                                     m_pFrameSizeUser);
        }
        DisplaySRRender();

        std::lock_guard<std::mutex> lock(m_intervalLock);
        SleepEx(static_cast<int>(m_nDisplayInterval), ThreadDisplay);
    }
    return 0;
}

bool QCamera::ChangeToDisplayFrame()
{
    // Called with the display lock held.
    const int eConversion = m_eConversion.load();
    // Without a conversion the copied bytes are already in display format. False is returned only
    // for dimensions the imaging library cannot take, and makes the caller skip the draw.
    if (eConversion == QPixelFormatTable::ConvertNone)
        return true;
    const uint32_t nWidth = m_nWidth.load();
    const uint32_t nHeight = m_nHeight.load();
    if (!FitsImagingLibrary(nWidth, nHeight))
        return false;
    // The smaller of both sizes, so that the copy stays inside the source and the frame data.
    const uint32_t nPayload = m_nGrabPayload < m_nDisplayBufSize ? m_nGrabPayload : m_nDisplayBufSize;
    if (nPayload == 0)
        return true;
    if (m_convertBuf.Size() < nPayload && !m_convertBuf.Allocate(nPayload, false))
        return true;
    // The result is written back into the display buffer, so the source has to be moved out of the
    // way first.
    memcpy(m_convertBuf.Data(), m_displayBuf.Data(), nPayload);

    JA_MP_CONVERT_PARAM stParam;
    memset(&stParam, 0, sizeof(stParam));
    stParam.nWidth = static_cast<uint16_t>(nWidth);
    stParam.nHeight = static_cast<uint16_t>(nHeight);
    stParam.enSrcPixelType = m_nConvertCode.load();
    stParam.pSrcData = m_convertBuf.Data();
    stParam.nSrcDataLen = eConversion == QPixelFormatTable::ConvertBayer ? nPayload : static_cast<uint32_t>(m_convertBuf.Size());
    // Mono gives one byte per pixel and the other conversions three, the two values m_nDisplayBpp
    // can have.
    stParam.enDstPixelType = eConversion == QPixelFormatTable::ConvertMono ? JA_PIXEL_MONO8 : JA_PIXEL_RGB8;
    stParam.pDstBuffer = m_displayBuf.Data();
    stParam.nDstBufferSize = m_nDisplayBufSize;
    stParam.nBayerInterpolation = static_cast<uint32_t>(m_nBayerInterpolation.load());
    // Taken while the caller holds the display lock; SnapPicture holds this same lock while it
    // encodes.
    std::lock_guard<std::mutex> imagingLock(m_imagingLock);
    if (m_pImageHandle)
        JA_MP_ConvertPixelType(m_pImageHandle, &stParam);
    return true;
}

// ---- render feed -----------------------------------------------------------------------------

void QCamera::SRCallBack(void*, unsigned int, unsigned int, void*, unsigned int, unsigned int)
{
}

// Replaces any earlier render handle and sets up the new one step by step. The ready flag is
// raised only after the last step, so DisplaySRRender never draws with a handle that is partly set
// up.
bool QCamera::InitSuperRender(tagSRPixelFormat eFormat, tagSRRenderEngine eEngine, unsigned int nReserved)
{
    std::lock_guard<std::mutex> lock(m_renderLock);
    if (!ms_pRender)
        return false;
    if (m_pRenderHandle) {
        ms_pRender->DestroyHandle(m_pRenderHandle);
        m_pRenderHandle = nullptr;
    }
    m_bRenderReady = false;
    m_pRenderHandle = ms_pRender->CreateHandle();
    if (!m_pRenderHandle)
        return false;
    if (ms_pRender->Init(m_pRenderHandle, eFormat, eEngine, nReserved) != 1)
        return false;
    ms_pRender->AddSubPort(m_pRenderHandle, m_pPlayWnd.load(), kSubPort, SR_EFFECT_NORMAL);
    ms_pRender->SetVerticalSyncPeriod(m_pRenderHandle, kSubPort, 0);
    if (ms_pRender->SetCallBack(m_pRenderHandle, kSubPort, 1, SRCallBack, this) != 1)
        return false;
    m_bRenderReady = true;
    return true;
}

// Makes sure a render handle for the given format exists: a matching one is kept, and a change of
// format destroys the old one before a new one is built.
bool QCamera::InitRender(JaGvspPixelType ePixelType)
{
    {
        std::lock_guard<std::mutex> lock(m_renderLock);
        if (m_nRenderPixelType.load() != ePixelType) {
            if (m_pRenderHandle && ms_pRender)
                ms_pRender->DestroyHandle(m_pRenderHandle);
            m_pRenderHandle = nullptr;
            m_bRenderReady = false;
            m_nRenderPixelType.store(ePixelType);
        } else if (m_pRenderHandle) {
            return true;
        }
    }
    // The block above has released the render lock by now, which InitSuperRender takes itself.
    tagSRPixelFormat eFormat = SR_PIXEL_FORMAT_NONE;
    if (!GetSRPixelFormat(ePixelType, eFormat) || !GenerateFrameSize(ePixelType))
        return false;
    return InitSuperRender(eFormat, m_nRenderEngineInUse.load() == 0 ? SR_RENDER_ENGINE_DEFAULT
                                                                     : SR_RENDER_ENGINE_ALTERNATE,
                           1);
}

// Takes one frame through copy, conversion and drawing. Each stage holds only the locks it needs,
// so GrabLoop waits at most for the copy.
void QCamera::DisplaySRRender()
{
    {
        std::lock_guard<std::mutex> lock(m_renderLock);
        if (!m_pRenderHandle || !m_bRenderReady || !ms_pRender)
            return;
    }
    // After a stop one more draw can be asked for with m_bRedrawOnce. The flag is consumed only
    // when no run is active, because the first test already decides otherwise.
    if (!m_bGrabbingRun.load() && !m_bRedrawOnce.exchange(false))
        return;

    const uint32_t nWidth = m_nWidth.load();
    const uint32_t nHeight = m_nHeight.load();
    {
        // The grab lock comes before the display lock; code that needs both must keep this order.
        std::lock_guard<std::mutex> grabLock(m_grabLock);
        if (!m_grabBuf || !m_displayBuf || m_nGrabPayload == 0)
            return;
        std::lock_guard<std::mutex> displayLock(m_displayLock);
        memcpy(m_displayBuf.Data(), m_grabBuf.Data(), m_nGrabPayload < m_nDisplayBufSize ? m_nGrabPayload : m_nDisplayBufSize);
    }

    {
        // The grab lock is free again here, so a slow conversion does not hold up the swap of the
        // next frame.
        std::lock_guard<std::mutex> displayLock(m_displayLock);
        if (!ChangeToDisplayFrame())
            return;
        // The renderer reads width x height pixels of the display format:
        // a frame record that announces more than the buffer holds is not
        // drawn.
        const uint64_t nBytesPerPixel = m_nDisplayBpp.load();
        // Computed in 64 bits. A 1920 x 1080 picture needs 2073600 bytes in mono and 6220800 in
        // RGB.
        if (static_cast<uint64_t>(nWidth) * nHeight * nBytesPerPixel > m_nDisplayBufSize)
            return;
        std::lock_guard<std::mutex> renderLock(m_renderLock);
        // Tested again because the render lock was released after the first test and the handle
        // may have gone since.
        if (!m_pRenderHandle)
            return;
        ms_pRender->UpdateFrameData(m_pRenderHandle, m_displayBuf.Data(), static_cast<int>(nWidth),
                                    static_cast<int>(nHeight));
    }

    // Counted once the frame is with the renderer, so the display rate also runs while no window
    // is set.
    m_nShownFrames.fetch_add(1);
    m_displayRate.Update(m_nShownFrames.load(), NowMs());

    void* pWnd = m_pPlayWnd.load();
    if (pWnd) {
        std::lock_guard<std::mutex> renderLock(m_renderLock);
        if (m_pRenderHandle)
            ms_pRender->Display(m_pRenderHandle, kSubPort, pWnd);
    }
}

// Destroys the handle together with its rotation state. It can be called without a handle and then
// only resets the fields. StartShot calls it after the display thread has ended.
void QCamera::DestroyRenderHandle()
{
    std::lock_guard<std::mutex> lock(m_renderLock);
    // A new handle starts unrotated.
    m_fRotateAngle.store(0.0f);
    memset(&m_stRotateItem, 0, sizeof(m_stRotateItem));
    memset(&m_stRotate, 0, sizeof(m_stRotate));
    if (m_pRenderHandle && ms_pRender) {
        ms_pRender->DelSubPort(m_pRenderHandle, kSubPort);
        ms_pRender->DestroyHandle(m_pRenderHandle);
    }
    m_pRenderHandle = nullptr;
    m_bRenderReady = false;
}

// ---- stop ------------------------------------------------------------------------------

int QCamera::StopGettingFrame()
{
    // Returns -17 when nothing is being grabbed. If the SDK refuses to stop, threads, queue and
    // state stay as they are, so the call can be repeated.
    if (m_nState.load() != CAMERA_STATE_GRABBING)
        return -17;
    const int nResult = m_pImpl->m_handle.Get() ? JA_CC_StopGrabbing(m_pImpl->m_handle.Get()) : JA_OK;
    if (nResult != JA_OK)
        return QFunction::GenerateJASErrCode(nResult);
    EndAcquisition();
    return 0;
}

// Takes down what StartShot built after streaming began; StopGettingFrame uses it too. The stream
// must already be stopped. The display thread is left running, so that a single redraw still
// works, and the next StartShot ends it.
void QCamera::EndAcquisition()
{
    XML_TLParamsLock(false);
    // Both threads use m_pSaveQueue, so they have to end before the queue is released below.
    StopThread(ThreadGrab);
    StopThread(ThreadSave);
    if (m_pSaveQueue) {
        m_pSaveQueue->ClearFrameBufList();
        m_pSaveQueue->ReleaseInstance();
        m_pSaveQueue = nullptr;
    }
    m_bGrabbingRun.store(false);
    m_nState.store(CAMERA_STATE_OPENED);
    m_bRawRecording.store(false);
    m_bImgSaving.store(false);
}

// Sets the received and shown totals to 0; the rate meters fed from them are reset by
// OnStartGettingFrame right after.
void QCamera::ClearRevFrameNum()
{
    m_nRecvFrames.store(0);
    m_nShownFrames.store(0);
}

// Runs on each pass of GrabLoop, also after a request that brought no frame, so the meter gets a
// new time even while the count stands still.
void QCamera::UpdateReceiveStatistics()
{
    m_recvRate.Update(m_nRecvFrames.load(), NowMs());
}
