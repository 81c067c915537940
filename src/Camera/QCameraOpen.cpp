// Opening and closing a camera: the SDK handle, the GenICam description and
// node map, the open-time options and the disconnect report.
#include "Framekit.h"
#include "QBoundedXml.h"
#include "QCamera.h"
#include "QCameraImpl.h"
#include "QCameraInternal.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QRenderInterface.h"

#include <GenApi/GenApi.h>
#include <QCoreApplication>

#include <cstring>
#include <new>

using namespace QCameraInternal;

// ---- open and close ------------------------------------------------------------------

int QCamera::FetchGenICamXml()
{
    // The buffer is kept between opens, so text from an earlier, longer description must not
    // remain behind the new one.
    memset(m_xmlBuf.Data(), 0, m_xmlBuf.Size());
    unsigned int nLen = 0;
    int nResult = JA_XML_GetGenICamXML(m_pImpl->m_handle.Get(), m_xmlBuf.Data(), kXmlBufferSize, &nLen);
    // The limit is one byte below the 3 MiB buffer, which leaves room for a terminator. A longer
    // description is fetched again in a buffer of its own size, and the first call's result is
    // then disregarded.
    if (nLen > kXmlLargestInFirstBuffer) {
        if (nLen > kXmlMaxLength)
            return -7;
        // One byte more than the description keeps the text NUL-terminated.
        if (!m_xmlBuf.Allocate(static_cast<size_t>(nLen) + 1))
            return -2;
        // The second call overwrites nLen, so the size asked for is kept to detect a description
        // that now claims to be longer than the buffer allows.
        const unsigned int nAsked = nLen;
        nResult = JA_XML_GetGenICamXML(m_pImpl->m_handle.Get(), m_xmlBuf.Data(), nAsked, &nLen);
        if (nResult == JA_OK && nLen > nAsked)
            return -7;
    }
    if (nResult != JA_OK)
        return QFunction::GenerateJASErrCode(nResult);
    // The stored length never exceeds the buffer, which OpenCamera and SaveGenIcamXml rely on when
    // they read that many bytes.
    m_nXmlLen = nLen < m_xmlBuf.Size() ? nLen : static_cast<unsigned int>(m_xmlBuf.Size());
    return 0;
}

// Undoes a partial open from any stage. bDeviceOpened says whether JA_CC_OpenDevice succeeded, as
// only then is there a callback to remove and a device to close. The node map goes first because
// it is connected to the proxy obtained from the handle.
void QCamera::CleanUpFailedOpen(bool bDeviceOpened)
{
    ReleaseNodeMap();
    if (m_pImpl->m_handle.Get() && bDeviceOpened)
        JA_CC_RegisterExceptionCallBack(m_pImpl->m_handle.Get(), nullptr, nullptr);
    UnregisterExceptionTarget();
    if (m_pImpl->m_handle && bDeviceOpened)
        JA_CC_CloseDevice(m_pImpl->m_handle.Get());
    m_pImpl->m_handle.Destroy();
    m_pTlProxy = nullptr;
    DestroyImagingHandle();
    m_nState.store(CAMERA_STATE_CLOSED);
}

int QCamera::OpenCamera()
{
    // Opening a camera that is already open or grabbing changes nothing and reports success.
    if (m_nState.load() != CAMERA_STATE_CLOSED)
        return 0;

    if (!m_xmlBuf && !m_xmlBuf.Allocate(kXmlBufferSize, false))
        return -4;

    JA_CC_DEVICE_INFO stInfo;
    GetJACCDevInfo(stInfo);
    if (!m_pImpl->m_handle.Create(stInfo))
        return -5;

    // Asked before the open call, so an unreachable camera gets its own code, -56.
    if (!IsGigECameraReachable()) {
        CleanUpFailedOpen(false);
        return -56;
    }

    int nResult = JA_CC_OpenDevice(m_pImpl->m_handle.Get(), JA_ACCESS_Exclusive, 0);
    if (nResult != JA_OK) {
        CleanUpFailedOpen(false);
        return QFunction::GenerateJASErrCode(nResult);
    }

    // From here on the device is open, so every later failure must clean up with true.
    nResult = JA_CC_RegisterExceptionCallBack(m_pImpl->m_handle.Get(), CameraExceptionCallBackFunc,
                                              RegisterExceptionTarget());
    if (nResult != JA_OK) {
        CleanUpFailedOpen(true);
        return QFunction::GenerateJASErrCode(nResult);
    }

    nResult = FetchGenICamXml();
    if (nResult != 0) {
        CleanUpFailedOpen(true);
        return nResult;
    }

    const char* pXml = reinterpret_cast<const char*>(m_xmlBuf.Data());
    // Stops at the first NUL, so zero padding inside the reported length reaches neither the DOM
    // parser nor the node map factory.
    const int nTextLen = static_cast<int>(strnlen(pXml, m_nXmlLen));
    // The camera's description is input like any file: a deeply nested one
    // is refused before the DOM parser could overflow the stack.
    QDomDocument doc;
    if (QBoundedXml::Parse(QString::fromLatin1(pXml, nTextLen), doc, true).eResult != QBoundedXml::Ok) {
        CleanUpFailedOpen(true);
        return -1;
    }
    m_pImpl->m_xmlDoc = doc;

    m_pTlProxy = JA_CC_GetTlProxy(m_pImpl->m_handle.Get());
    if (!m_pTlProxy) {
        CleanUpFailedOpen(true);
        return -11;
    }

    // Built in a local outside the try block, so the handler can delete a half-made map; if new
    // itself threw, it deletes null, which does nothing.
    GenApi::CNodeMapRef* pNodeMap = nullptr;
    try {
        pNodeMap = new GenApi::CNodeMapRef("Device");
        GenApi::CNodeMapFactory factory(GenApi::ContentType_Auto, m_xmlBuf.Data(), static_cast<size_t>(nTextLen),
                                        GenApi::CacheUsage_Automatic, false);
        pNodeMap->_Attach(factory.CreateNodeMap("Device"));
        pNodeMap->_Connect(static_cast<GenApi::IPort*>(m_pTlProxy), "Device");
    } catch (...) {
        delete pNodeMap;
        CleanUpFailedOpen(true);
        return -12;
    }
    {
        // Published only once loaded and connected, so node calls on other threads see either no
        // map or a usable one.
        std::unique_lock<std::shared_mutex> lock(m_nodeMapLock);
        m_pNodeMap = pNodeMap;
    }

    m_nState.store(CAMERA_STATE_OPENED);

    if (!CreateImagingHandle()) {
        CleanUpFailedOpen(true);
        return -21;
    }

    QFunction::Log(MESSAGE_LOG_LEVEL_WARNING,
                   QCoreApplication::translate("QCamera", "The GigE driver is not enabled or uninstalled."));

    // These need the handle, and the network check also needs the published node map. Their
    // failures are not reported and do not fail the open.
    OnSetThrowAbnormalImage();
    OnAutoCheckNetwork();
    OnSetSDKBuffers();

    {
        std::lock_guard<std::mutex> lock(m_renderLock);
        m_bRenderReady = false;
    }
    // If the second thread fails to start, the first is already running, so both are stopped
    // before the cleanup takes away what they may use.
    if (!StartThread(ThreadDisplayControl, DisplayControlThread) || !StartThread(ThreadDisplay, DisplayThread)) {
        StopThread(ThreadDisplay);
        StopThread(ThreadDisplayControl);
        CleanUpFailedOpen(true);
        return -3;
    }
    return 0;
}

void QCamera::ReleaseNodeMap()
{
    GenApi::CNodeMapRef* pNodeMap = nullptr;
    {
        // Taking the lock exclusively waits for node calls in progress. Once the pointer is
        // detached no new call can reach the map, so it is deleted outside the lock; a second
        // release finds null.
        std::unique_lock<std::shared_mutex> lock(m_nodeMapLock);
        pNodeMap = m_pNodeMap;
        m_pNodeMap = nullptr;
    }
    delete pNodeMap;
}

bool QCamera::CreateImagingHandle()
{
    std::lock_guard<std::mutex> lock(m_imagingLock);
    // An existing handle is reused, so repeated calls do not create a second one.
    if (!m_pImageHandle)
        m_pImageHandle = JA_MP_CreateHandle();
    return m_pImageHandle != nullptr;
}

void QCamera::DestroyImagingHandle()
{
    std::lock_guard<std::mutex> lock(m_imagingLock);
    if (m_pImageHandle) {
        JA_MP_DestroyHandle(m_pImageHandle);
        m_pImageHandle = nullptr;
    }
}

int QCamera::CloseCamera()
{
    m_bDisplay.store(true);
    if (m_nState.load() == CAMERA_STATE_GRABBING) {
        if (m_pImpl->m_handle.Get())
            JA_CC_StopGrabbing(m_pImpl->m_handle.Get());
        EndAcquisition();
    }

    m_nState.store(CAMERA_STATE_CLOSED);
    ReleaseNodeMap();
    {
        std::lock_guard<std::mutex> lock(m_exceptionLock);
        // A disconnect report that reads the pair after this point finds no callback and does not
        // call the window.
        m_pDisconnectCallBack = nullptr;
        m_pDisconnectUser = nullptr;
    }

    if (!m_pImpl->m_handle.Get()) {
        UnregisterExceptionTarget();
        return -4;
    }

    // No lock of this camera is held here: a disconnect report in progress
    // joins the workers itself and is waited for before the handle goes.
    JA_CC_RegisterExceptionCallBack(m_pImpl->m_handle.Get(), nullptr, nullptr);
    UnregisterExceptionTarget();
    JA_CC_CloseDevice(m_pImpl->m_handle.Get());
    // The result of Destroy is what the caller gets, unless a display thread was running, in which
    // case it becomes 0 below.
    int nResult = m_pImpl->m_handle.Destroy();
    m_pTlProxy = nullptr;

    ClearRevFrameNum();
    m_nWidth.store(0);
    m_nHeight.store(0);
    m_pPlayWnd.store(nullptr);
    {
        std::lock_guard<std::mutex> lock(m_grabLock);
        memset(&m_stEmbeddedInfo, 0, sizeof(m_stEmbeddedInfo));
    }

    // Sampled before the stops, since afterwards neither thread would count as running.
    const bool bControlRan = IsThreadRunning(ThreadDisplayControl);
    const bool bDisplayRan = IsThreadRunning(ThreadDisplay);
    StopThread(ThreadDisplayControl);
    StopThread(ThreadDisplay);
    if (bControlRan || bDisplayRan)
        nResult = 0;

    // Follows the stopping of the display threads, so the handles are not released under a frame
    // being shown.
    DestroyRenderHandle();
    DestroyImagingHandle();
    m_bHaveFrameData.store(false);
    return nResult;
}

void QCamera::OnSetThrowAbnormalImage()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg || !m_pImpl->m_handle.Get())
        return;
    JA_CC_SetThrowAbnormalImage(m_pImpl->m_handle.Get(), pCfg->GetAutoCheckThrowFrame());
}

void QCamera::OnSetSDKBuffers()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg || !m_pImpl->m_handle.Get())
        return;
    JA_CC_SetImageNodeNum(m_pImpl->m_handle.Get(), static_cast<unsigned int>(pCfg->GetSDKBufferSize()));
}

void QCamera::OnAutoCheckNetwork()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg || !pCfg->GetAutoCheckNetwork())
        return;
    const int nPacketSize = GetCheckPacketSize();
    // No advice (a USB3 camera, an unreadable range): nothing to write.
    if (nPacketSize < 1)
        return;
    // The size was already clamped and rounded to the node's step by SnapPacketSize, so it lies on
    // a value the node's range admits.
    SetIntegerNodePropertyValue("GevSCPSPacketSize", nPacketSize);
}

void QCamera::SetCameraDisconnectCallBackInfo(CameraDisconnectCallBack pCallBack, void* pUser)
{
    // Both are set under one lock, so a report cannot pair one caller's function with another's
    // pointer.
    std::lock_guard<std::mutex> lock(m_exceptionLock);
    m_pDisconnectCallBack = pCallBack;
    m_pDisconnectUser = pUser;
}

void QCamera::OnCameraDisconnectCallBack()
{
    // All four workers are stopped before the callback runs, so its receiver is told of the loss
    // only after they have ended.
    StopThread(ThreadGrab);
    StopThread(ThreadSave);
    StopThread(ThreadDisplayControl);
    StopThread(ThreadDisplay);
    CameraDisconnectCallBack pCallBack = nullptr;
    void* pUser = nullptr;
    {
        // Copied under the lock and called after its release, because the callback may itself call
        // SetCameraDisconnectCallBackInfo, which takes this non-recursive lock.
        std::lock_guard<std::mutex> lock(m_exceptionLock);
        pCallBack = m_pDisconnectCallBack;
        pUser = m_pDisconnectUser;
    }
    if (pCallBack)
        pCallBack(pUser, m_lCameraID.load());
}
