// The camera object's life and identity: construction, reference counting,
// the device record, and the token the SDK's exception thread reports to.
// The other concerns live beside it: QCameraOpen (open and close),
// QCameraFramePath (grab -> display -> render), QCameraThreads, QCameraRates,
// QCameraFormats, QCameraView, QCameraNodes, QCameraEmbedded,
// QCameraCapture and QCameraRecord.
#include "QCamera.h"
#include "QCameraImpl.h"
#include "QCameraInternal.h"
#include "QFrameBufManager.h"
#include "QFunction.h"

#include <QDataStream>
#include <QFile>

#include <condition_variable>
#include <cstring>
#include <map>
#include <new>

using namespace QCameraInternal;

QRenderInterface* QCamera::ms_pRender = nullptr;

namespace {

// The SDK hands an exception to a thread of its own and may call back after
// the handle was closed. It therefore gets a token, never the camera's
// address: a token that is no longer registered is ignored, and a camera
// waits for the reports in progress before it goes.
std::mutex s_exceptionTargetLock;
std::condition_variable s_exceptionDone;
std::map<uintptr_t, QCamera*> s_exceptionTargets;
uintptr_t s_nLastExceptionToken = 0;

} // namespace

void CameraExceptionCallBackFunc(unsigned int nMsgType, void* pUser)
{
    if (nMsgType != JA_EXCEPTION_DEV_DISCONNECT || !pUser)
        return;
    QCamera* pCamera = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_exceptionTargetLock);
        const auto it = s_exceptionTargets.find(reinterpret_cast<uintptr_t>(pUser));
        if (it == s_exceptionTargets.end())
            return;
        pCamera = it->second;
        ++pCamera->m_nExceptionsInFlight;
    }
    pCamera->OnCameraDisconnectCallBack();
    std::lock_guard<std::mutex> lock(s_exceptionTargetLock);
    --pCamera->m_nExceptionsInFlight;
    s_exceptionDone.notify_all();
}

void* QCamera::RegisterExceptionTarget()
{
    std::lock_guard<std::mutex> lock(s_exceptionTargetLock);
    m_nExceptionToken = ++s_nLastExceptionToken;
    s_exceptionTargets[m_nExceptionToken] = this;
    return reinterpret_cast<void*>(m_nExceptionToken);
}

void QCamera::UnregisterExceptionTarget()
{
    std::unique_lock<std::mutex> lock(s_exceptionTargetLock);
    if (m_nExceptionToken != 0) {
        s_exceptionTargets.erase(m_nExceptionToken);
        m_nExceptionToken = 0;
    }
    s_exceptionDone.wait(lock, [this] { return m_nExceptionsInFlight == 0; });
}

// ---- construction ------------------------------------------------------------

QCamera::QCamera()
{
    memset(m_szName, 0, sizeof(m_szName));
    memset(m_szLastError, 0, sizeof(m_szLastError));
    memset(&m_stBayerWb, 0, sizeof(m_stBayerWb));
    m_stBayerWb.nRed = 1;
    m_stBayerWb.nGreen = 1;
    m_stBayerWb.nBlue = 1;
    memset(&m_stEmbeddedInfo, 0, sizeof(m_stEmbeddedInfo));
    memset(&m_stRotateItem, 0, sizeof(m_stRotateItem));
    memset(&m_stRotate, 0, sizeof(m_stRotate));
    memset(m_szRecordFolder, 0, sizeof(m_szRecordFolder));
    for (int i = 0; i < ThreadCount; ++i) {
        m_threads[i] = pthread_t();
        m_bThreadRunning[i] = false;
        m_bStop[i].store(false);
    }
}

QCamera::~QCamera()
{
    // Without its implementation the camera never got past NewInstance:
    // nothing was opened or started.
    if (m_pImpl)
        UnInitialize();
}

QCamera* QCamera::NewInstance()
{
    QCamera* pCamera = new (std::nothrow) QCamera();
    if (!pCamera)
        return nullptr;
    if (!pCamera->Initialize()) {
        delete pCamera;
        return nullptr;
    }
    return pCamera;
}

bool QCamera::Initialize()
{
    m_pImpl.reset(new (std::nothrow) Impl);
    if (!m_pImpl)
        return false;
    if (!m_grabBuf.Allocate(kStartBufferSize) || !m_displayBuf.Allocate(kStartBufferSize))
        return false;
    // The start buffers hold no frame yet: nothing may be copied out of them.
    m_nGrabPayload = 0;
    m_nDisplayBufSize = kStartBufferSize;
    return true;
}

void QCamera::UnInitialize()
{
    StopGettingFrame();
    CloseCamera();
    // CloseCamera leaves workers of a camera that was never opened; none may
    // outlive the buffers below.
    for (int i = 0; i < ThreadCount; ++i)
        StopThread(static_cast<ThreadSlot>(i));
    if (m_pSaveQueue) {
        m_pSaveQueue->ReleaseInstance();
        m_pSaveQueue = nullptr;
    }
    m_pImpl->m_handle.Destroy();
    // The buffers go with their owners; a recording file with no frame in it
    // is removed.
    std::lock_guard<std::mutex> lock(m_saveLock);
    CloseRecordFile(!m_bRecordedFrame.load());
}

void QCamera::AddRef()
{
    std::lock_guard<std::mutex> lock(m_refLock);
    ++m_nRefCount;
}

void QCamera::ReleaseRef()
{
    bool bLast = false;
    {
        std::lock_guard<std::mutex> lock(m_refLock);
        --m_nRefCount;
        bLast = m_nRefCount <= 0;
    }
    if (bLast)
        delete this;
}

void QCamera::SetRenderInterface(QRenderInterface* pRender)
{
    ms_pRender = pRender;
}

// ---- identity ------------------------------------------------------------------

int QCamera::SetCameraName(char* pName)
{
    if (!pName)
        return 0;
    const size_t n = strnlen(pName, sizeof(m_szName));
    if (n >= sizeof(m_szName))
        return 0;
    std::lock_guard<std::mutex> lock(m_devInfoLock);
    memcpy(m_szName, pName, n + 1);
    return 1;
}

char* QCamera::GetCameraName(char* pBuf, int nSize)
{
    if (!pBuf)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_devInfoLock);
    const size_t n = strnlen(m_szName, sizeof(m_szName));
    if (nSize < 0 || static_cast<size_t>(nSize) <= n)
        return nullptr;
    memcpy(pBuf, m_szName, n + 1);
    return pBuf;
}

unsigned int QCamera::GetCameraType()
{
    std::lock_guard<std::mutex> lock(m_devInfoLock);
    return m_pImpl->m_stDevInfo.nTLayerType;
}

unsigned int QCamera::GetTLayerType()
{
    return GetCameraType();
}

unsigned int QCamera::GetIP()
{
    std::lock_guard<std::mutex> lock(m_devInfoLock);
    // A USB3 record holds other fields at that place in the union.
    if (m_pImpl->m_stDevInfo.nTLayerType != JA_GIGE_DEVICE)
        return 0;
    return m_pImpl->m_stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp;
}

QString QCamera::GetCameraModelName()
{
    std::lock_guard<std::mutex> lock(m_devInfoLock);
    if (m_pImpl->m_stDevInfo.nTLayerType == JA_GIGE_DEVICE)
        return FieldText(m_pImpl->m_stDevInfo.SpecialInfo.stGigEInfo.chModelName,
                         sizeof(m_pImpl->m_stDevInfo.SpecialInfo.stGigEInfo.chModelName));
    if (m_pImpl->m_stDevInfo.nTLayerType == JA_USB_DEVICE)
        return FieldText(m_pImpl->m_stDevInfo.SpecialInfo.stUsb3VInfo.chModelName,
                         sizeof(m_pImpl->m_stDevInfo.SpecialInfo.stUsb3VInfo.chModelName));
    return QString();
}

void QCamera::SetJACCDevInfo(const JA_CC_DEVICE_INFO& stDevInfo)
{
    std::lock_guard<std::mutex> lock(m_devInfoLock);
    m_pImpl->m_stDevInfo = stDevInfo;
}

void QCamera::GetJACCDevInfo(JA_CC_DEVICE_INFO& stDevInfo)
{
    std::lock_guard<std::mutex> lock(m_devInfoLock);
    stDevInfo = m_pImpl->m_stDevInfo;
}

int QCamera::GenerateJACDevInfoByConnectDev()
{
    JA_CC_DEVICE_INFO stInfo;
    GetJACCDevInfo(stInfo);
    if (!m_pImpl->m_handle && !m_pImpl->m_handle.Create(stInfo))
        return -5;
    if (JA_CC_GetDeviceInfo(m_pImpl->m_handle.Get(), &stInfo) != JA_OK)
        return -15;
    SetJACCDevInfo(stInfo);
    return 0;
}

bool QCamera::IsGigECameraReachable()
{
    return GetCameraType() != JA_GIGE_DEVICE || m_bReachable.load();
}

void QCamera::GetXMLDomDocument(QDomDocument& doc)
{
    doc = m_pImpl->m_xmlDoc;
}

void QCamera::SetPlayWnd(void* pWnd)
{
    m_pPlayWnd.store(pWnd);
    if (!m_bGrabbingRun.load() && pWnd)
        m_bRedrawOnce.store(true);
}

void QCamera::SetFrameSizeChangedCallBack(FrameSizeChangedCallBack pCallBack, void* pUser)
{
    std::lock_guard<std::mutex> lock(m_callbackLock);
    m_pFrameSizeCallBack = pCallBack;
    m_pFrameSizeUser = pUser;
}

int QCamera::GetMatchInfoNetDetect(JA_MATCH_INFO_NET_DETECT& stInfo)
{
    JA_ALL_MATCH_INFO stRequest;
    memset(&stRequest, 0, sizeof(stRequest));
    stRequest.nType = JA_MATCH_TYPE_NET_DETECT;
    stRequest.pInfo = &stInfo;
    stRequest.nInfoSize = sizeof(stInfo);
    const int nResult = JA_CC_GetAllMatchInfo(m_pImpl->m_handle.Get(), &stRequest);
    return nResult == JA_OK ? 0 : QFunction::GenerateJASErrCode(nResult);
}
