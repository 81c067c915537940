#include "QCamera.h"

#include "QCameraHost.h"
#include "QEmbeddedInfoDecoder.h"
#include "QFrameBufManager.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QRenderInterface.h"
#include "QSaveEnvironment.h"

#include <GenApi/GenApi.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QSaveFile>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <thread>

namespace {

const unsigned int kXmlBufferSize = 0x300000;       // 3 MiB, kept across opens
const unsigned int kXmlLargestInFirstBuffer = 0x2FFFFF;
const unsigned int kXmlMaxLength = 64u * 1024 * 1024; // a larger length is no GenICam file
const unsigned int kStartBufferSize = 7168;
const unsigned int kFrameRecordSize = sizeof(GrabFrameInfo); // 264
const unsigned int kGrabSpare = 2312;   // record + room the SDK may write past the payload
const unsigned int kGrabRequestSlack = 2048;
const unsigned int kSubPort = 0;
const int kStopPollMs = 10;

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Copies a text of at most nWidth bytes from a fixed-width record field.
QString FieldText(const unsigned char* pField, size_t nWidth)
{
    const size_t n = strnlen(reinterpret_cast<const char*>(pField), nWidth);
    return QString::fromUtf8(reinterpret_cast<const char*>(pField), static_cast<int>(n));
}

void CopyBounded(char* pDest, int nSize, const char* pSrc)
{
    if (!pDest || nSize < 1)
        return;
    const size_t n = strnlen(pSrc, static_cast<size_t>(nSize - 1));
    memcpy(pDest, pSrc, n);
    pDest[n] = '\0';
}

} // namespace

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
    memset(&m_stDevInfo, 0, sizeof(m_stDevInfo));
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
    m_pGrabBuf = new (std::nothrow) unsigned char[kStartBufferSize]();
    m_pDisplayBuf = new (std::nothrow) unsigned char[kStartBufferSize]();
    if (!m_pGrabBuf || !m_pDisplayBuf)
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
    if (m_pHandle) {
        JA_CC_DestroyHandle(m_pHandle);
        m_pHandle = nullptr;
    }
    delete[] m_pXmlBuf;
    m_pXmlBuf = nullptr;
    delete[] m_pGrabBuf;
    m_pGrabBuf = nullptr;
    delete[] m_pGrabBackBuf;
    m_pGrabBackBuf = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_saveLock);
        CloseRecordFile(!m_bRecordedFrame.load());
        delete[] m_pSaveBuf;
        m_pSaveBuf = nullptr;
        delete[] m_pEncodeBuf;
        m_pEncodeBuf = nullptr;
    }
    delete[] m_pDisplayBuf;
    m_pDisplayBuf = nullptr;
    delete[] m_pConvertBuf;
    m_pConvertBuf = nullptr;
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
    return m_stDevInfo.nTLayerType;
}

unsigned int QCamera::GetTLayerType()
{
    return GetCameraType();
}

unsigned int QCamera::GetIP()
{
    std::lock_guard<std::mutex> lock(m_devInfoLock);
    // A USB3 record holds other fields at that place in the union.
    if (m_stDevInfo.nTLayerType != JA_GIGE_DEVICE)
        return 0;
    return m_stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp;
}

QString QCamera::GetCameraModelName()
{
    std::lock_guard<std::mutex> lock(m_devInfoLock);
    if (m_stDevInfo.nTLayerType == JA_GIGE_DEVICE)
        return FieldText(m_stDevInfo.SpecialInfo.stGigEInfo.chModelName,
                         sizeof(m_stDevInfo.SpecialInfo.stGigEInfo.chModelName));
    if (m_stDevInfo.nTLayerType == JA_USB_DEVICE)
        return FieldText(m_stDevInfo.SpecialInfo.stUsb3VInfo.chModelName,
                         sizeof(m_stDevInfo.SpecialInfo.stUsb3VInfo.chModelName));
    return QString();
}

void QCamera::SetJACCDevInfo(const JA_CC_DEVICE_INFO& stDevInfo)
{
    std::lock_guard<std::mutex> lock(m_devInfoLock);
    m_stDevInfo = stDevInfo;
}

void QCamera::GetJACCDevInfo(JA_CC_DEVICE_INFO& stDevInfo)
{
    std::lock_guard<std::mutex> lock(m_devInfoLock);
    stDevInfo = m_stDevInfo;
}

int QCamera::GenerateJACDevInfoByConnectDev()
{
    JA_CC_DEVICE_INFO stInfo;
    GetJACCDevInfo(stInfo);
    if (!m_pHandle) {
        void* pHandle = nullptr;
        if (JA_CC_CreateHandle(&pHandle, &stInfo) != JA_OK || !pHandle)
            return -5;
        m_pHandle = pHandle;
    }
    if (JA_CC_GetDeviceInfo(m_pHandle, &stInfo) != JA_OK)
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
    doc = m_xmlDoc;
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
    const int nResult = JA_CC_GetAllMatchInfo(m_pHandle, &stRequest);
    return nResult == JA_OK ? 0 : QFunction::GenerateJASErrCode(nResult);
}

// ---- open and close ------------------------------------------------------------------

int QCamera::FetchGenICamXml()
{
    memset(m_pXmlBuf, 0, m_nXmlBufSize);
    unsigned int nLen = 0;
    int nResult = JA_XML_GetGenICamXML(m_pHandle, m_pXmlBuf, kXmlBufferSize, &nLen);
    if (nLen > kXmlLargestInFirstBuffer) {
        if (nLen > kXmlMaxLength)
            return -7;
        // One byte more than the description keeps the text NUL-terminated.
        unsigned char* pLarger = new (std::nothrow) unsigned char[static_cast<size_t>(nLen) + 1]();
        if (!pLarger)
            return -2;
        delete[] m_pXmlBuf;
        m_pXmlBuf = pLarger;
        m_nXmlBufSize = nLen + 1;
        const unsigned int nAsked = nLen;
        nResult = JA_XML_GetGenICamXML(m_pHandle, m_pXmlBuf, nAsked, &nLen);
        if (nResult == JA_OK && nLen > nAsked)
            return -7;
    }
    if (nResult != JA_OK)
        return QFunction::GenerateJASErrCode(nResult);
    m_nXmlLen = nLen < m_nXmlBufSize ? nLen : m_nXmlBufSize;
    return 0;
}

void QCamera::CleanUpFailedOpen(bool bDeviceOpened)
{
    ReleaseNodeMap();
    if (m_pHandle && bDeviceOpened)
        JA_CC_RegisterExceptionCallBack(m_pHandle, nullptr, nullptr);
    UnregisterExceptionTarget();
    if (m_pHandle) {
        if (bDeviceOpened)
            JA_CC_CloseDevice(m_pHandle);
        JA_CC_DestroyHandle(m_pHandle);
        m_pHandle = nullptr;
    }
    m_pTlProxy = nullptr;
    DestroyImagingHandle();
    m_nState.store(CAMERA_STATE_CLOSED);
}

int QCamera::OpenCamera()
{
    if (m_nState.load() != CAMERA_STATE_CLOSED)
        return 0;

    if (!m_pXmlBuf) {
        m_pXmlBuf = new (std::nothrow) unsigned char[kXmlBufferSize];
        m_nXmlBufSize = m_pXmlBuf ? kXmlBufferSize : 0;
    }
    if (!m_pXmlBuf)
        return -4;

    if (m_pHandle) {
        JA_CC_DestroyHandle(m_pHandle);
        m_pHandle = nullptr;
    }
    JA_CC_DEVICE_INFO stInfo;
    GetJACCDevInfo(stInfo);
    void* pHandle = nullptr;
    if (JA_CC_CreateHandle(&pHandle, &stInfo) != JA_OK || !pHandle)
        return -5;
    m_pHandle = pHandle;

    if (!IsGigECameraReachable()) {
        CleanUpFailedOpen(false);
        return -56;
    }

    int nResult = JA_CC_OpenDevice(m_pHandle, JA_ACCESS_Exclusive, 0);
    if (nResult != JA_OK) {
        CleanUpFailedOpen(false);
        return QFunction::GenerateJASErrCode(nResult);
    }

    nResult = JA_CC_RegisterExceptionCallBack(m_pHandle, CameraExceptionCallBackFunc, RegisterExceptionTarget());
    if (nResult != JA_OK) {
        CleanUpFailedOpen(true);
        return QFunction::GenerateJASErrCode(nResult);
    }

    nResult = FetchGenICamXml();
    if (nResult != 0) {
        CleanUpFailedOpen(true);
        return nResult;
    }

    const char* pXml = reinterpret_cast<const char*>(m_pXmlBuf);
    const int nTextLen = static_cast<int>(strnlen(pXml, m_nXmlLen));
    QDomDocument doc;
    if (!doc.setContent(QString::fromLatin1(pXml, nTextLen), true)) {
        CleanUpFailedOpen(true);
        return -1;
    }
    m_xmlDoc = doc;

    m_pTlProxy = JA_CC_GetTlProxy(m_pHandle);
    if (!m_pTlProxy) {
        CleanUpFailedOpen(true);
        return -11;
    }

    GenApi::CNodeMapRef* pNodeMap = nullptr;
    try {
        pNodeMap = new GenApi::CNodeMapRef("Device");
        GenApi::CNodeMapFactory factory(GenApi::ContentType_Auto, m_pXmlBuf, static_cast<size_t>(nTextLen),
                                        GenApi::CacheUsage_Automatic, false);
        pNodeMap->_Attach(factory.CreateNodeMap("Device"));
        pNodeMap->_Connect(static_cast<GenApi::IPort*>(m_pTlProxy), "Device");
    } catch (...) {
        delete pNodeMap;
        CleanUpFailedOpen(true);
        return -12;
    }
    {
        std::unique_lock<std::shared_mutex> lock(m_nodeMapLock);
        m_pNodeMap = pNodeMap;
    }

    m_nState.store(CAMERA_STATE_OPENED);

    if (!CreateImagingHandle()) {
        CleanUpFailedOpen(true);
        return -21;
    }

    if (QFunction* pFunc = QFunction::Instance()) {
        pFunc->InsertMessageLog(MESSAGE_LOG_LEVEL_WARNING, QStringLiteral("DRUX CAPTURE"),
                                QCoreApplication::translate("QCamera", "The GigE driver is not enabled or uninstalled."));
    }

    OnSetThrowAbnormalImage();
    OnAutoCheckNetwork();
    OnSetSDKBuffers();

    {
        std::lock_guard<std::mutex> lock(m_renderLock);
        m_bRenderReady = false;
    }
    StartThread(ThreadDisplayControl, DisplayControlThread);
    StartThread(ThreadDisplay, DisplayThread);
    return 0;
}

void QCamera::ReleaseNodeMap()
{
    GenApi::CNodeMapRef* pNodeMap = nullptr;
    {
        std::unique_lock<std::shared_mutex> lock(m_nodeMapLock);
        pNodeMap = m_pNodeMap;
        m_pNodeMap = nullptr;
    }
    delete pNodeMap;
}

bool QCamera::CreateImagingHandle()
{
    std::lock_guard<std::mutex> lock(m_imagingLock);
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

int QCamera::CloseCamera()
{
    m_bDisplay.store(true);
    if (m_nState.load() == CAMERA_STATE_GRABBING) {
        if (m_pHandle)
            JA_CC_StopGrabbing(m_pHandle);
        EndAcquisition();
    }

    m_nState.store(CAMERA_STATE_CLOSED);
    ReleaseNodeMap();
    {
        std::lock_guard<std::mutex> lock(m_exceptionLock);
        m_pDisconnectCallBack = nullptr;
        m_pDisconnectUser = nullptr;
    }

    if (!m_pHandle) {
        UnregisterExceptionTarget();
        return -4;
    }

    // No lock of this camera is held here: a disconnect report in progress
    // joins the workers itself and is waited for before the handle goes.
    JA_CC_RegisterExceptionCallBack(m_pHandle, nullptr, nullptr);
    UnregisterExceptionTarget();
    JA_CC_CloseDevice(m_pHandle);
    int nResult = JA_CC_DestroyHandle(m_pHandle);
    m_pHandle = nullptr;
    m_pTlProxy = nullptr;

    ClearRevFrameNum();
    m_nWidth.store(0);
    m_nHeight.store(0);
    m_pPlayWnd.store(nullptr);
    {
        std::lock_guard<std::mutex> lock(m_grabLock);
        memset(&m_stEmbeddedInfo, 0, sizeof(m_stEmbeddedInfo));
    }

    const bool bControlRan = IsThreadRunning(ThreadDisplayControl);
    const bool bDisplayRan = IsThreadRunning(ThreadDisplay);
    StopThread(ThreadDisplayControl);
    StopThread(ThreadDisplay);
    if (bControlRan || bDisplayRan)
        nResult = 0;

    DestroyRenderHandle();
    DestroyImagingHandle();
    m_bHaveFrameData.store(false);
    return nResult;
}

void QCamera::OnSetThrowAbnormalImage()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg || !m_pHandle)
        return;
    JA_CC_SetThrowAbnormalImage(m_pHandle, pCfg->GetAutoCheckThrowFrame());
}

void QCamera::OnSetSDKBuffers()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg || !m_pHandle)
        return;
    JA_CC_SetImageNodeNum(m_pHandle, static_cast<unsigned int>(pCfg->GetSDKBufferSize()));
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
    SetIntegerNodePropertyValue("GevSCPSPacketSize", nPacketSize);
}

void QCamera::SetCameraDisconnectCallBackInfo(CameraDisconnectCallBack pCallBack, void* pUser)
{
    std::lock_guard<std::mutex> lock(m_exceptionLock);
    m_pDisconnectCallBack = pCallBack;
    m_pDisconnectUser = pUser;
}

void QCamera::OnCameraDisconnectCallBack()
{
    StopThread(ThreadGrab);
    StopThread(ThreadSave);
    StopThread(ThreadDisplayControl);
    StopThread(ThreadDisplay);
    CameraDisconnectCallBack pCallBack = nullptr;
    void* pUser = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_exceptionLock);
        pCallBack = m_pDisconnectCallBack;
        pUser = m_pDisconnectUser;
    }
    if (pCallBack)
        pCallBack(pUser, m_lCameraID.load());
}

// ---- worker threads -------------------------------------------------------------------

void QCamera::StartThread(ThreadSlot eSlot, void* (*pEntry)(void*))
{
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (m_bThreadRunning[eSlot])
        return;
    m_bStop[eSlot].store(false);
    if (pthread_create(&m_threads[eSlot], nullptr, pEntry, this) != 0) {
        fprintf(stderr, "jas: cannot start a camera worker thread\n");
        exit(1);
    }
    static const char* const kNames[ThreadCount] = {"cam-grab", "cam-save", "cam-display", "cam-rate"};
    pthread_setname_np(m_threads[eSlot], kNames[eSlot]);
    m_bThreadRunning[eSlot] = true;
}

void QCamera::StopThread(ThreadSlot eSlot)
{
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (!m_bThreadRunning[eSlot])
        return;
    m_bStop[eSlot].store(true);
    pthread_join(m_threads[eSlot], nullptr);
    m_threads[eSlot] = pthread_t();
    m_bThreadRunning[eSlot] = false;
}

bool QCamera::IsThreadRunning(ThreadSlot eSlot)
{
    std::lock_guard<std::mutex> lock(m_threadLock);
    return m_bThreadRunning[eSlot];
}

void QCamera::SleepEx(int nMs, ThreadSlot eSlot)
{
    // Sleeps in short slices so that a stop request ends the wait early; the
    // processor stays idle meanwhile.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (!m_bStop[eSlot].load()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        std::this_thread::sleep_for(left < std::chrono::milliseconds(kStopPollMs) ? left
                                                                                  : std::chrono::milliseconds(kStopPollMs));
    }
}

void* QCamera::GetFrameThread(void* pArg)
{
    if (pArg)
        static_cast<QCamera*>(pArg)->GrabLoop();
    pthread_exit(nullptr);
}

void* QCamera::DisplayThread(void* pArg)
{
    if (pArg)
        static_cast<QCamera*>(pArg)->DisplayLoop();
    pthread_exit(nullptr);
}

void* QCamera::DisplayControlThread(void* pArg)
{
    if (pArg)
        static_cast<QCamera*>(pArg)->DisplayControlLoop();
    pthread_exit(nullptr);
}

void* QCamera::SaveImageThread(void* pArg)
{
    if (pArg)
        static_cast<QCamera*>(pArg)->SaveLoop();
    pthread_exit(nullptr);
}

// ---- acquisition ------------------------------------------------------------------------

int QCamera::OnStartGettingFrame(bool bClear)
{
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
    m_bRefreshEmbeddedInfo.store(true);
    return 0;
}

int QCamera::StartShot()
{
    if (!m_pHandle || m_nState.load() == CAMERA_STATE_CLOSED)
        return -4;

    StopThread(ThreadDisplay);
    DestroyImagingHandle();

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

    m_nPixelType.store(-1);
    m_nRenderPixelType.store(-1);
    m_nRenderEngineInUse.store(m_nRenderEngineRequested.load());

    JaGvspPixelType ePixelType = -1;
    if (GetCurPixelFormat(ePixelType)) {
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
        m_nDisplayBpp.store(nSRFormat == static_cast<unsigned int>(SR_PIXEL_FORMAT_MONO8) ? 1u : 3u);
    }

    const uint32_t nPayload = m_nPayloadSize.load();
    const uint32_t nDisplaySize = m_nDisplaySize.load();
    {
        std::lock_guard<std::mutex> lock(m_grabLock);
        delete[] m_pGrabBuf;
        delete[] m_pGrabBackBuf;
        m_pGrabBackBuf = nullptr;
        m_nGrabPayload = 0;
        m_pGrabBuf = new (std::nothrow) unsigned char[static_cast<size_t>(nPayload) + kGrabSpare]();
        m_pGrabBackBuf = new (std::nothrow) unsigned char[static_cast<size_t>(nPayload) + kGrabSpare]();
        if (!m_pGrabBuf || !m_pGrabBackBuf)
            return -2;
        m_nGrabPayload = nPayload;
    }
    {
        std::lock_guard<std::mutex> lock(m_displayLock);
        delete[] m_pDisplayBuf;
        m_nDisplayBufSize = 0;
        m_pDisplayBuf = new (std::nothrow) unsigned char[nDisplaySize ? nDisplaySize : 1]();
        if (!m_pDisplayBuf)
            return -2;
        m_nDisplayBufSize = nDisplaySize;
    }

    QLocalCfg* pCfg = QLocalCfg::Instance();
    const int nNodes = pCfg ? pCfg->GetImgSaveBufferSize() : 3;
    if (m_pSaveQueue) {
        m_pSaveQueue->ReleaseInstance();
        m_pSaveQueue = nullptr;
    }
    m_pSaveQueue = QFrameBufManager::Instance(nNodes > 0 ? static_cast<unsigned int>(nNodes) : 0u,
                                              nPayload + kFrameRecordSize);
    if (!m_pSaveQueue)
        return -2;

    m_nWidth.store(0);
    m_nHeight.store(0);
    m_nLastFrameLen.store(0);

    // The render handle of the previous run goes before the display thread
    // starts, so that the two never touch it at the same time.
    DestroyRenderHandle();
    StartThread(ThreadDisplay, DisplayThread);

    const int nResult = JA_CC_StartGrabbing(m_pHandle);
    if (nResult != JA_OK) {
        m_pSaveQueue->ReleaseInstance();
        m_pSaveQueue = nullptr;
        return QFunction::GenerateJASErrCode(nResult);
    }

    XML_TLParamsLock(true);
    StartThread(ThreadGrab, GetFrameThread);
    StartThread(ThreadSave, SaveImageThread);
    m_bGrabbingRun.store(true);
    m_nState.store(CAMERA_STATE_GRABBING);
    return 0;
}

int QCamera::StopGettingFrame()
{
    if (m_nState.load() != CAMERA_STATE_GRABBING)
        return -17;
    const int nResult = m_pHandle ? JA_CC_StopGrabbing(m_pHandle) : JA_OK;
    if (nResult != JA_OK)
        return QFunction::GenerateJASErrCode(nResult);
    EndAcquisition();
    return 0;
}

void QCamera::EndAcquisition()
{
    XML_TLParamsLock(false);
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

void QCamera::ClearRevFrameNum()
{
    m_nRecvFrames.store(0);
    m_nShownFrames.store(0);
}

void QCamera::UpdateReceiveStatistics()
{
    m_recvRate.Update(m_nRecvFrames.load(), NowMs());
}

int QCamera::GrabLoop()
{
    unsigned char* pBack = nullptr;
    uint32_t nPayload = 0;
    {
        std::lock_guard<std::mutex> lock(m_grabLock);
        pBack = m_pGrabBackBuf;
        nPayload = m_nGrabPayload;
    }
    if (!m_pSaveQueue || !pBack || !m_pGrabBuf)
        return 1;

    while (!m_bStop[ThreadGrab].load()) {
        GrabFrameInfo stInfo;
        memset(&stInfo, 0, sizeof(stInfo));
        UpdateReceiveStatistics();
        const float fRate = m_recvRate.GetRate();
        const unsigned int nTimeout = fRate < 10.0f ? 100 : 1000;

        // The request fills the grab thread's own buffer; only the swap with
        // the shared one happens under the grab lock, so readers never wait
        // for a frame to arrive.
        const int nResult = JA_CC_GetOneFrameTimeout(m_pHandle, pBack, nPayload + kGrabRequestSlack, &stInfo, nTimeout);
        if (nResult != JA_OK) {
            SleepEx(fRate > 100.0f ? 1 : 5, ThreadGrab);
            continue;
        }

        {
            std::lock_guard<std::mutex> lock(m_grabLock);
            memcpy(pBack + nPayload, &stInfo, sizeof(stInfo));
            unsigned char* pFront = m_pGrabBuf;
            m_pGrabBuf = pBack;
            m_pGrabBackBuf = pFront;
            pBack = pFront;
        }
        m_nRecvFrames.fetch_add(1);
        m_bHaveFrameData.store(true);
        m_nLastFrameLen.store(stInfo.nFrameLen);
        if (stInfo.nWidth != m_nWidth.load() || stInfo.nHeight != m_nHeight.load()) {
            m_nWidth.store(stInfo.nWidth);
            m_nHeight.store(stInfo.nHeight);
            m_bSizeChanged.store(true);
        }
        QCameraHost* pHost = m_pCentralWnd.load();
        if (pHost && pHost->IsEmbedWidgetVisible())
            ParseEmbeddedImageInfo(m_pGrabBuf);
        if (m_bImgSaving.load() || m_bRawRecording.load()) {
            std::lock_guard<std::mutex> lock(m_grabLock);
            m_pSaveQueue->AddOneFrameToList(m_pGrabBuf, nPayload + kFrameRecordSize);
        }
    }
    return 0;
}

int QCamera::DisplayLoop()
{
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
            bReady = m_pDisplayBuf && m_nDisplayBufSize != 0;
        }
        if (!bReady || m_nWidth.load() == 0 || m_nHeight.load() == 0 || m_nPayloadSize.load() == 0) {
            SleepEx(15, ThreadDisplay);
            continue;
        }

        if (!CreateImagingHandle())
            return -1;
        InitRender(m_nPlanPixelType.load());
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

void QCamera::GetEmbeddedImageInfo(long& lMask, _EMBEDDED_IMAGE_INFO_& stInfo)
{
    std::lock_guard<std::mutex> lock(m_grabLock);
    lMask = m_lEmbeddedMask.load();
    stInfo = m_stEmbeddedInfo;
}

// ---- pixel formats --------------------------------------------------------------------------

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
    m_nPayloadSize.store(static_cast<uint32_t>(nPayload));
    m_nDisplaySize.store(static_cast<uint32_t>(nDisplay));
    return 1;
}

unsigned int QCamera::GetConvertPixelFormat(JaGvspPixelType ePixelType)
{
    return QPixelFormatTable::GetConvertPixelFormat(ePixelType);
}

bool QCamera::GetSRPixelFormat(JaGvspPixelType ePixelType, tagSRPixelFormat& eFormat)
{
    unsigned int nFormat = 0;
    if (!QPixelFormatTable::GetSRPixelFormat(ePixelType, nFormat))
        return false;
    eFormat = static_cast<tagSRPixelFormat>(nFormat);
    return true;
}

bool QCamera::IsBayerFrame()
{
    JaGvspPixelType ePixelType = -1;
    if (!GetCurPixelFormat(ePixelType))
        return false;
    return QPixelFormatTable::IsBayer(ePixelType);
}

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

void QCamera::ChangeToDisplayFrame()
{
    // Called with the display lock held.
    const int eConversion = m_eConversion.load();
    if (eConversion == QPixelFormatTable::ConvertNone)
        return;
    const uint32_t nPayload = m_nGrabPayload < m_nDisplayBufSize ? m_nGrabPayload : m_nDisplayBufSize;
    if (nPayload == 0)
        return;
    if (m_nConvertBufSize < nPayload) {
        delete[] m_pConvertBuf;
        m_pConvertBuf = new (std::nothrow) unsigned char[nPayload];
        m_nConvertBufSize = m_pConvertBuf ? nPayload : 0;
        if (!m_pConvertBuf)
            return;
    }
    memcpy(m_pConvertBuf, m_pDisplayBuf, nPayload);

    JA_MP_CONVERT_PARAM stParam;
    memset(&stParam, 0, sizeof(stParam));
    stParam.nWidth = static_cast<uint16_t>(m_nWidth.load());
    stParam.nHeight = static_cast<uint16_t>(m_nHeight.load());
    stParam.enSrcPixelType = m_nConvertCode.load();
    stParam.pSrcData = m_pConvertBuf;
    stParam.nSrcDataLen = eConversion == QPixelFormatTable::ConvertBayer ? nPayload : m_nConvertBufSize;
    stParam.enDstPixelType = eConversion == QPixelFormatTable::ConvertMono ? JA_PIXEL_MONO8 : JA_PIXEL_RGB8;
    stParam.pDstBuffer = m_pDisplayBuf;
    stParam.nDstBufferSize = m_nDisplayBufSize;
    stParam.nBayerInterpolation = static_cast<uint32_t>(m_nBayerInterpolation.load());
    std::lock_guard<std::mutex> imagingLock(m_imagingLock);
    if (m_pImageHandle)
        JA_MP_ConvertPixelType(m_pImageHandle, &stParam);
}

// ---- render feed -----------------------------------------------------------------------------

void QCamera::SRCallBack(void*, unsigned int, unsigned int, void*, unsigned int, unsigned int)
{
}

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
    tagSRPixelFormat eFormat = SR_PIXEL_FORMAT_NONE;
    if (!GetSRPixelFormat(ePixelType, eFormat) || !GenerateFrameSize(ePixelType))
        return false;
    return InitSuperRender(eFormat, m_nRenderEngineInUse.load() == 0 ? SR_RENDER_ENGINE_DEFAULT
                                                                     : SR_RENDER_ENGINE_ALTERNATE,
                           1);
}

void QCamera::DisplaySRRender()
{
    {
        std::lock_guard<std::mutex> lock(m_renderLock);
        if (!m_pRenderHandle || !m_bRenderReady || !ms_pRender)
            return;
    }
    if (!m_bGrabbingRun.load() && !m_bRedrawOnce.exchange(false))
        return;

    const uint32_t nWidth = m_nWidth.load();
    const uint32_t nHeight = m_nHeight.load();
    {
        std::lock_guard<std::mutex> grabLock(m_grabLock);
        if (!m_pGrabBuf || !m_pDisplayBuf || m_nGrabPayload == 0)
            return;
        std::lock_guard<std::mutex> displayLock(m_displayLock);
        memcpy(m_pDisplayBuf, m_pGrabBuf, m_nGrabPayload < m_nDisplayBufSize ? m_nGrabPayload : m_nDisplayBufSize);
    }

    {
        std::lock_guard<std::mutex> displayLock(m_displayLock);
        ChangeToDisplayFrame();
        // The renderer reads width x height pixels of the display format:
        // a frame record that announces more than the buffer holds is not
        // drawn.
        const uint64_t nBytesPerPixel = m_nDisplayBpp.load();
        if (static_cast<uint64_t>(nWidth) * nHeight * nBytesPerPixel > m_nDisplayBufSize)
            return;
        std::lock_guard<std::mutex> renderLock(m_renderLock);
        if (!m_pRenderHandle)
            return;
        ms_pRender->UpdateFrameData(m_pRenderHandle, m_pDisplayBuf, static_cast<int>(nWidth),
                                    static_cast<int>(nHeight));
    }

    m_nShownFrames.fetch_add(1);
    m_displayRate.Update(m_nShownFrames.load(), NowMs());

    void* pWnd = m_pPlayWnd.load();
    if (pWnd) {
        std::lock_guard<std::mutex> renderLock(m_renderLock);
        if (m_pRenderHandle)
            ms_pRender->Display(m_pRenderHandle, kSubPort, pWnd);
    }
}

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
    void* pWnd = m_pPlayWnd.load();
    if (!m_bDisplay.load() || !pWnd)
        return;
    std::lock_guard<std::mutex> lock(m_renderLock);
    if (m_pRenderHandle && ms_pRender)
        ms_pRender->Display(m_pRenderHandle, kSubPort, pWnd);
}

void QCamera::SetSREngineMode(int nMode)
{
    m_nRenderEngineRequested.store(nMode);
    std::lock_guard<std::mutex> lock(m_callbackLock);
    if (m_pFrameSizeCallBack && m_pFrameSizeUser)
        m_pFrameSizeCallBack(static_cast<int>(m_nWidth.load()), static_cast<int>(m_nHeight.load()), m_pFrameSizeUser);
}

// ---- GenICam node access ------------------------------------------------------------------------
//
// Every wrapper looks its node up by name again (no node pointer is kept);
// the node map's own lock serialises node calls, the read lock here only
// keeps the map alive for the span of one call.

void QCamera::SetLastError(const char* pText)
{
    std::lock_guard<std::mutex> lock(m_errorLock);
    memset(m_szLastError, 0, sizeof(m_szLastError));
    CopyBounded(m_szLastError, sizeof(m_szLastError), pText);
}

char* QCamera::GetLastErrorRemark(char* pBuf, int nSize)
{
    if (!pBuf)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_errorLock);
    const size_t n = strnlen(m_szLastError, sizeof(m_szLastError));
    if (n == 0 || nSize < 0 || static_cast<size_t>(nSize) <= n)
        return nullptr;
    memcpy(pBuf, m_szLastError, n + 1);
    return pBuf;
}

template <class TPtr, class Fn>
int QCamera::WriteNode(const char* pName, bool bRefreshEmbedded, Fn&& fnWrite)
{
    std::shared_lock<std::shared_mutex> lock(m_nodeMapLock);
    if (!pName || !m_pNodeMap)
        return 0;
    if (bRefreshEmbedded)
        m_bRefreshEmbeddedInfo.store(true);
    try {
        TPtr pNode = m_pNodeMap->_GetNode(pName);
        if (!pNode.IsValid())
            return 0;
        fnWrite(pNode);
        return 1;
    } catch (const GenICam::GenericException& e) {
        char szText[512];
        snprintf(szText, sizeof(szText), "what:%s SourceFileName:%s", e.what(), e.GetSourceFileName());
        SetLastError(szText);
    } catch (int nCode) {
        char szText[64];
        snprintf(szText, sizeof(szText), "Error code:0x%x", static_cast<unsigned int>(nCode));
        SetLastError(szText);
    } catch (...) {
        SetLastError("Unknow error.");
    }
    return 0;
}

static bool IsNodeName(const char* pName, const char* pWanted)
{
    return pName && strcmp(pName, pWanted) == 0;
}

int QCamera::SetBooleanNodePropertyValue(const char* pName, int nValue)
{
    return WriteNode<GenApi::CBooleanPtr>(pName, IsNodeName(pName, "FrameSpecInfo"),
                                          [nValue](GenApi::CBooleanPtr& p) { p->SetValue(nValue != 0, true); });
}

int QCamera::SetCommandNodePropertyValue(const char* pName)
{
    return WriteNode<GenApi::CCommandPtr>(pName, false, [](GenApi::CCommandPtr& p) { p->Execute(true); });
}

int QCamera::SetEnumerationNodePropertyValue(const char* pName, int nValue)
{
    return WriteNode<GenApi::CEnumerationPtr>(pName, false,
                                              [nValue](GenApi::CEnumerationPtr& p) { p->SetIntValue(nValue, true); });
}

int QCamera::SetFloatNodePropertyValue(const char* pName, float fValue)
{
    return WriteNode<GenApi::CFloatPtr>(
        pName, false, [fValue](GenApi::CFloatPtr& p) { p->SetValue(static_cast<double>(fValue), true); });
}

int QCamera::SetIntegerNodePropertyValue(const char* pName, long long nValue)
{
    return WriteNode<GenApi::CIntegerPtr>(
        pName, IsNodeName(pName, "FrameSpecInfo_Reg"),
        [nValue](GenApi::CIntegerPtr& p) { p->SetValue(static_cast<int64_t>(nValue), true); });
}

int QCamera::SetStringRegNodePropertyValue(const char* pName, const char* pValue)
{
    if (!pValue)
        return 0;
    return WriteNode<GenApi::CStringPtr>(
        pName, false, [pValue](GenApi::CStringPtr& p) { p->SetValue(GenICam::gcstring(pValue), true); });
}

template <class TPtr, class Fn>
int QCamera::ReadNode(const char* pName, Fn&& fnRead)
{
    std::shared_lock<std::shared_mutex> lock(m_nodeMapLock);
    if (!pName || !m_pNodeMap)
        return 0;
    try {
        TPtr pNode = m_pNodeMap->_GetNode(pName);
        if (!pNode.IsValid())
            return 0;
        return fnRead(pNode);
    } catch (...) {
        return 0;
    }
}

int QCamera::GetBooleanNodePropertyValue(const char* pName, int* pValue)
{
    if (!pValue)
        return 0;
    return ReadNode<GenApi::CBooleanPtr>(pName, [pValue](GenApi::CBooleanPtr& p) {
        *pValue = p->GetValue(false, false) ? 1 : 0;
        return 1;
    });
}

int QCamera::GetIntegerNodePropertyValue(const char* pName, long long* pValue)
{
    if (!pValue)
        return 0;
    return ReadNode<GenApi::CIntegerPtr>(pName, [pValue](GenApi::CIntegerPtr& p) {
        *pValue = p->GetValue(false, false);
        return 1;
    });
}

int QCamera::GetFloatNodePropertyValue(const char* pName, float* pValue)
{
    if (!pValue)
        return 0;
    return ReadNode<GenApi::CFloatPtr>(pName, [pValue](GenApi::CFloatPtr& p) {
        *pValue = static_cast<float>(p->GetValue(false, false));
        return 1;
    });
}

int QCamera::GetIntegerNodePropertyValue(const char* pName, long long* pValue, long long* pMax, long long* pMin)
{
    if (!pValue || !pMax || !pMin)
        return 0;
    return ReadNode<GenApi::CIntegerPtr>(pName, [=](GenApi::CIntegerPtr& p) {
        *pValue = p->GetValue(false, false);
        *pMax = p->GetMax();
        *pMin = p->GetMin();
        return *pMin <= *pMax ? 1 : 0;
    });
}

int QCamera::GetFloatNodePropertyValue(const char* pName, float* pValue, float* pMax, float* pMin)
{
    if (!pValue || !pMax || !pMin)
        return 0;
    return ReadNode<GenApi::CFloatPtr>(pName, [=](GenApi::CFloatPtr& p) {
        *pValue = static_cast<float>(p->GetValue(false, false));
        *pMax = static_cast<float>(p->GetMax());
        *pMin = static_cast<float>(p->GetMin());
        return *pMin <= *pMax ? 1 : 0;
    });
}

int QCamera::GetEnumerationNodePropertyValue(const char* pName, int* pValue, char* pSymbolic, int nSize)
{
    if (pSymbolic && nSize > 0)
        memset(pSymbolic, 0, static_cast<size_t>(nSize));
    if (!pValue)
        return 0;
    return ReadNode<GenApi::CEnumerationPtr>(pName, [=](GenApi::CEnumerationPtr& p) {
        const int64_t nValue = p->GetIntValue(false, false);
        *pValue = static_cast<int>(nValue);
        if (!pSymbolic || nSize < 1)
            return 1;
        GenApi::StringList_t symbolics;
        p->GetSymbolics(symbolics);
        for (const auto& symbolic : symbolics) {
            GenApi::IEnumEntry* pEntry = nullptr;
            try {
                pEntry = p->GetEntryByName(symbolic);
            } catch (...) {
                pEntry = nullptr;
            }
            if (pEntry && pEntry->GetValue() == nValue)
                CopyBounded(pSymbolic, nSize, symbolic.c_str());
        }
        return 1;
    });
}

int QCamera::GetStringRegNodePropertyValue(const char* pName, char* pBuf, int nSize)
{
    if (!pBuf || nSize < 1)
        return 0;
    return ReadNode<GenApi::CStringPtr>(pName, [=](GenApi::CStringPtr& p) {
        const GenICam::gcstring value = p->GetValue(false, false);
        CopyBounded(pBuf, nSize, value.c_str());
        return 1;
    });
}

int QCamera::GetStringRegNodePropertyValue(const char* pName, char* pBuf, int nSize, int* pMaxLength)
{
    if (!pBuf || nSize < 1 || !pMaxLength)
        return 0;
    return ReadNode<GenApi::CStringPtr>(pName, [=](GenApi::CStringPtr& p) {
        *pMaxLength = static_cast<int>(p->GetMaxLength());
        const GenICam::gcstring value = p->GetValue(false, false);
        CopyBounded(pBuf, nSize, value.c_str());
        return 1;
    });
}

int QCamera::GetBaseNodeAccessMode(const char* pName, GenApi::_EAccessMode& eMode)
{
    std::shared_lock<std::shared_mutex> lock(m_nodeMapLock);
    if (!pName || !m_pNodeMap)
        return 0;
    try {
        GenApi::INode* pNode = m_pNodeMap->_GetNode(pName);
        if (!pNode)
            return 0;
        eMode = pNode->GetAccessMode();
        return 1;
    } catch (...) {
        return 0;
    }
}

void QCamera::GenerateDomElementMap(QDomElement& parent)
{
    if (parent.isNull())
        return;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("EnumEntry"))
            continue;
        const QString strName = child.attribute(QStringLiteral("Name"));
        if (!strName.isEmpty())
            m_domElementMap[strName] = child;
        GenerateDomElementMap(child);
    }
}

int QCamera::GetDomElementNode(QString strName, QDomElement& element)
{
    const auto it = m_domElementMap.constFind(strName);
    if (it == m_domElementMap.constEnd() || it->isNull())
        return 0;
    element = *it;
    return 1;
}

int QCamera::GetPincNode(QString strName, int& nInc)
{
    m_domElementMap.clear();
    QDomElement root = m_xmlDoc.documentElement();
    GenerateDomElementMap(root);
    QDomElement element;
    if (!GetDomElementNode(strName, element))
        return 0;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("Inc")) {
            nInc = child.text().trimmed().toInt();
            return 1;
        }
        if (child.tagName() == QLatin1String("pInc")) {
            long long nValue = 0;
            const QByteArray name = child.text().trimmed().toLatin1();
            if (GetIntegerNodePropertyValue(name.constData(), &nValue)) {
                nInc = static_cast<int>(nValue);
                return 1;
            }
        }
    }
    return 0;
}

int QCamera::GetCheckPacketSize()
{
    if (!m_pHandle)
        return -1;
    const int nOptimal = JA_CC_GetOptimalPacketSize(m_pHandle);
    int nInc = 1;
    if (!GetPincNode(QStringLiteral("GevSCPSPacketSize"), nInc))
        return -1;
    long long nValue = 0, nMax = 0, nMin = 0;
    if (!GetIntegerNodePropertyValue("GevSCPSPacketSize", &nValue, &nMax, &nMin))
        return -1;
    return SnapPacketSize(nOptimal, nMin, nMax, nInc);
}

int QCamera::SnapPacketSize(long long nOptimal, long long nMin, long long nMax, int nInc)
{
    long long v = nOptimal;
    if (v < nMin)
        v = nMin;
    if (v > nMax)
        v = nMax;
    if (nInc < 1)
        nInc = 1;
    return static_cast<int>(((v - nMin) / nInc) * nInc + nMin);
}

void QCamera::XML_TLParamsLock(bool bLock)
{
    std::shared_lock<std::shared_mutex> lock(m_nodeMapLock);
    if (!m_pNodeMap)
        return;
    try {
        GenApi::CIntegerPtr pNode = m_pNodeMap->_GetNode("TLParamsLocked");
        if (pNode.IsValid())
            pNode->SetValue(bLock ? 1 : 0, true);
    } catch (...) {
    }
}

int QCamera::GetCameraPacketSize()
{
    long long nValue = 0;
    if (!GetIntegerNodePropertyValue("GevSCPSPacketSize", &nValue))
        return -1;
    return static_cast<int>(nValue);
}

bool QCamera::IsSuperSpeed()
{
    long long nValue = 0;
    if (!GetIntegerNodePropertyValue("DeviceLinkSpeed", &nValue))
        return true;
    return nValue > 999;
}

unsigned int QCamera::GetCamScanType()
{
    int nValue = 0;
    if (!GetEnumerationNodePropertyValue("DeviceScanType", &nValue, nullptr, 0))
        return 0xFFFFFFFFu;
    return static_cast<unsigned int>(nValue);
}

float QCamera::GetActualFrameRate()
{
    const float fRate = m_recvRate.GetRate();
    float fNode = 0.0f;
    if (GetFloatNodePropertyValue("ResultingFrameRate", &fNode) && fRate - fNode > 1e-7f)
        return fNode;
    return fRate;
}

int QCamera::GetActualLineRate(int& nLineRate)
{
    long long nValue = 0;
    if (!GetIntegerNodePropertyValue("ResultingLineRate", &nValue))
        return 0;
    nLineRate = static_cast<int>(nValue);
    return 1;
}

void QCamera::GetTriggerMode(int& nMode)
{
    int nValue = 0;
    char szName[128];
    if (!GetEnumerationNodePropertyValue("TriggerMode", &nValue, szName, sizeof(szName)))
        return;
    if (strcmp(szName, "On") == 0)
        nMode = 1;
    else if (strcmp(szName, "Off") == 0)
        nMode = 0;
    else
        nMode = nValue;
}

int QCamera::GetCurPixelFormat(JaGvspPixelType& ePixelType)
{
    ePixelType = -1;
    int nCompression = 0;
    if (GetEnumerationNodePropertyValue("ImageCompressionMode", &nCompression, nullptr, 0) && nCompression == 1) {
        ePixelType = QPixelFormatTable::kJpegMarker;
        m_nPixelType.store(ePixelType);
        return 1;
    }
    int nValue = 0;
    const int nResult = GetEnumerationNodePropertyValue("PixelFormat", &nValue, nullptr, 0);
    if (nResult)
        ePixelType = static_cast<JaGvspPixelType>(nValue);
    m_nPixelType.store(ePixelType);
    return nResult;
}

bool QCamera::IsJPGFormat(JaGvspPixelType& ePixelType)
{
    return ePixelType == QPixelFormatTable::kJpegMarker;
}

int QCamera::SaveGenIcamXml(QString strPath)
{
    // A camera that was never opened has no description to save.
    if (!m_pXmlBuf || m_nXmlLen == 0)
        return 0;
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    if (file.write(reinterpret_cast<const char*>(m_pXmlBuf), m_nXmlLen) != static_cast<qint64>(m_nXmlLen))
        return 0;
    return file.commit() ? 1 : 0;
}

// ---- rotation and JPEG display ------------------------------------------------------------------

namespace {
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
    if (fAngle >= 360.0f)
        fAngle -= 360.0f;
    m_fRotateAngle.store(fAngle);
    m_stRotateItem = {0.0f, 0.0f, 1.0f, fAngle};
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

bool QCamera::IsNeedReverseXYAfterRotate() const
{
    return AngleOf(m_fRotateAngle.load()) % 180 != 0;
}

bool QCamera::IsRotate180Degree() const
{
    const int a = AngleOf(m_fRotateAngle.load());
    return a % 360 != 0 && a % 180 == 0;
}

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
    stParam.nDstBufferSize = nCapacity;
    return JA_MP_Decode(m_pImageHandle, &stParam) == 0;
}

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

// ---- image capture and saving -------------------------------------------------------------------

namespace {

const unsigned long long kMinFreeMegabytes = 1000; // more than this must be free

bool EnoughSpace(const QString& strFolder)
{
    return QSaveEnvironment::Current()->FreeMegabytes(strFolder) > kMinFreeMegabytes;
}

QString OutputFolder()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    return pCfg ? pCfg->GetDataOutputFolder() : QString();
}

int64_t UnitMs(int nUnit)
{
    switch (nUnit) {
    case 1:
        return 1000;
    case 2:
        return 60 * 1000;
    case 3:
        return 60 * 60 * 1000;
    default:
        return 0;
    }
}

} // namespace

// The encoder's output must hold a whole BMP file: 24-bit rows are padded to
// four bytes and an 8-bit file carries a 1 KiB palette, so width x height x
// 3 + 1024 is not always enough.
uint64_t QCamera::EncoderBufferSize(uint32_t nWidth, uint32_t nHeight)
{
    const uint64_t w = nWidth;
    const uint64_t h = nHeight;
    const uint64_t nRule = w * h * 3 + 1024;
    const uint64_t nBmp24 = 54 + h * ((3 * w + 3) & ~uint64_t(3));
    const uint64_t nBmp8 = 1078 + h * ((w + 3) & ~uint64_t(3));
    return std::max(nRule, std::max(nBmp24, nBmp8));
}

void QCamera::GetDiskLastSpace(char* pPath, unsigned long long* pMegabytes)
{
    if (!pPath || !pMegabytes)
        return;
    *pMegabytes = QSaveEnvironment::Current()->FreeMegabytes(QString::fromUtf8(pPath));
}

QString QCamera::SafePathComponent(const QString& strText)
{
    QString strSafe;
    strSafe.reserve(strText.size());
    for (const QChar c : strText) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || u < 0x20 || u == 0x7F)
            strSafe.append(QLatin1Char('_'));
        else
            strSafe.append(c);
    }
    if (strSafe == QLatin1String(".") || strSafe == QLatin1String(".."))
        return QString();
    return strSafe;
}

QString QCamera::ImageFolder(const QString& strOutputFolder)
{
    char szName[sizeof(m_szName)];
    const QString strName = GetCameraName(szName, sizeof(szName)) ? QString::fromUtf8(szName) : QString();
    const QString strSafe = SafePathComponent(strName);
    if (strSafe.isEmpty())
        return QString();
    const QString strFolder = QStringLiteral("%1/%2").arg(strOutputFolder, strSafe);
    // One more check that the result lies under the output folder.
    const QString strBase = QDir::cleanPath(strOutputFolder);
    const QString strClean = QDir::cleanPath(strFolder);
    if (!strClean.startsWith(strBase + QLatin1Char('/')) && !(strBase == QLatin1String("/") && strClean.size() > 1))
        return QString();
    return strFolder;
}

JaGvspPixelType QCamera::SavePixelFormat()
{
    JaGvspPixelType ePixelType = m_nPixelType.load();
    if (ePixelType == -1) {
        ePixelType = m_nSavePixelType.load();
        if (ePixelType == -1)
            return -1;
        m_nPixelType.store(ePixelType);
    }
    m_nSavePixelType.store(ePixelType);
    return ePixelType;
}

int QCamera::SaveCurrentFrame()
{
    std::lock_guard<std::mutex> saveLock(m_saveLock);
    std::lock_guard<std::mutex> grabLock(m_grabLock);
    if (!m_pGrabBuf)
        return -4;
    if (m_nGrabPayload == 0 || !m_bHaveFrameData.load())
        return -24;
    const size_t nSize = static_cast<size_t>(m_nGrabPayload) + kFrameRecordSize;
    if (!m_pSaveBuf || m_nSavePayload < m_nGrabPayload) {
        delete[] m_pSaveBuf;
        m_nSavePayload = 0;
        m_pSaveBuf = new (std::nothrow) unsigned char[nSize]();
        if (!m_pSaveBuf)
            return -4;
        m_nSavePayload = m_nGrabPayload;
    }
    memcpy(m_pSaveBuf, m_pGrabBuf, m_nGrabPayload);
    memcpy(m_pSaveBuf + m_nSavePayload, m_pGrabBuf + m_nGrabPayload, kFrameRecordSize);
    return 0;
}

int QCamera::SnapPicture(char* pPath, int nType)
{
    if (!EnoughSpace(OutputFolder()))
        return -25;
    if (IsShotting()) {
        std::lock_guard<std::mutex> lock(m_imagingLock);
        if (!m_pImageHandle)
            m_pImageHandle = JA_MP_CreateHandle();
        if (!m_pImageHandle)
            return -4;
    }
    const JaGvspPixelType ePixelType = SavePixelFormat();
    if (!pPath || ePixelType == -1)
        return -24;
    const QString strPath = QString::fromUtf8(pPath);

    std::lock_guard<std::mutex> saveLock(m_saveLock);
    if (!m_pSaveBuf || m_nSavePayload == 0)
        return -24;
    GrabFrameInfo stInfo;
    memcpy(&stInfo, m_pSaveBuf + m_nSavePayload, sizeof(stInfo));

    const unsigned char* pData = m_pSaveBuf;
    uint32_t nLength = 0;
    if (ePixelType == QPixelFormatTable::kJpegMarker) {
        // A compressed frame is written as received; its length comes from
        // the camera and is held to the buffer.
        nLength = std::min(stInfo.nFrameLen, m_nSavePayload);
    } else {
        const uint32_t nWidth = stInfo.nWidth ? stInfo.nWidth : m_nWidth.load();
        const uint32_t nHeight = stInfo.nHeight ? stInfo.nHeight : m_nHeight.load();
        const uint64_t nNeeded = EncoderBufferSize(nWidth, nHeight);
        if (nNeeded > UINT32_MAX || nWidth > UINT16_MAX || nHeight > UINT16_MAX)
            return -2;
        if (m_nEncodeBufSize < nNeeded) {
            delete[] m_pEncodeBuf;
            m_nEncodeBufSize = 0;
            m_pEncodeBuf = new (std::nothrow) unsigned char[nNeeded];
            if (!m_pEncodeBuf)
                return -2;
            m_nEncodeBufSize = static_cast<uint32_t>(nNeeded);
        }
        memset(m_pEncodeBuf, 0, m_nEncodeBufSize);
        QLocalCfg* pCfg = QLocalCfg::Instance();
        const int nQuality = pCfg ? pCfg->GetImgQuality() : 40;

        JA_MP_SAVE_IMAGE_PARAM stParam;
        memset(&stParam, 0, sizeof(stParam));
        stParam.enSrcPixelType = GetConvertPixelFormat(ePixelType);
        stParam.pSrcData = m_pSaveBuf;
        stParam.nSrcDataLen = m_nSavePayload;
        stParam.nWidth = static_cast<uint16_t>(nWidth);
        stParam.nHeight = static_cast<uint16_t>(nHeight);
        stParam.enImageType = nType == 1 ? JA_MP_IMAGE_JPEG : JA_MP_IMAGE_BMP;
        stParam.pImageBuffer = m_pEncodeBuf;
        stParam.nBufferSize = m_nEncodeBufSize;
        stParam.nJpgQuality = static_cast<uint32_t>(static_cast<double>(nQuality) / 100.0 * 49.0 + 50.0);
        int nResult = 0;
        {
            std::lock_guard<std::mutex> lock(m_imagingLock);
            nResult = JA_MP_SaveImage(m_pImageHandle, &stParam);
        }
        if (nResult != 0)
            return nResult;
        pData = m_pEncodeBuf;
        nLength = std::min(stParam.nImageLen, m_nEncodeBufSize);
    }

    // Written to a temporary file and renamed at the end: a failed write
    // leaves no partial image behind.
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return QFileInfo(strPath).absoluteDir().exists() ? (ePixelType == QPixelFormatTable::kJpegMarker ? -1 : -25)
                                                          : -26;
    if (file.write(reinterpret_cast<const char*>(pData), nLength) != static_cast<qint64>(nLength) || !file.commit())
        return -25;
    m_bSavedImage.store(true);
    return 0;
}

int QCamera::SnapRawData(char* pPath)
{
    if (!pPath)
        return -24;
    const JaGvspPixelType ePixelType = SavePixelFormat();
    if (ePixelType == -1)
        return -24;
    if (!EnoughSpace(OutputFolder()))
        return -25;
    const QString strPath = QString::fromUtf8(pPath);
    std::lock_guard<std::mutex> saveLock(m_saveLock);
    if (!m_pSaveBuf || m_nSavePayload == 0)
        return -24;
    uint32_t nLength = m_nSavePayload;
    if (ePixelType == QPixelFormatTable::kJpegMarker) {
        GrabFrameInfo stInfo;
        memcpy(&stInfo, m_pSaveBuf + m_nSavePayload, sizeof(stInfo));
        nLength = std::min(stInfo.nFrameLen, m_nSavePayload);
    }
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return QFileInfo(strPath).absoluteDir().exists() ? -25 : -26;
    if (file.write(reinterpret_cast<const char*>(m_pSaveBuf), nLength) != static_cast<qint64>(nLength) ||
        !file.commit())
        return -25;
    m_bSavedImage.store(true);
    return 0;
}

int QCamera::SaveOneImage()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg)
        return -4;
    QString strNamePart;
    if (pCfg->GetImgSaveFileNameIndexType() == 0) {
        strNamePart = QSaveEnvironment::Current()->LocalTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    } else {
        ++m_nFileIndex;
        strNamePart = QString::number(m_nFileIndex);
    }
    const int nFormat = pCfg->GetImgSaveFormat();
    const QString strExt = nFormat == 0 ? QStringLiteral("bmp") : nFormat == 1 ? QStringLiteral("jpg")
                                                                               : QStringLiteral("raw");
    const QString strFolder = ImageFolder(pCfg->GetDataOutputFolder());
    const QString strPrefix = SafePathComponent(pCfg->GetImgSavePreFileName());
    if (strFolder.isEmpty())
        return -27;
    if (!QDir().mkpath(strFolder))
        return -27;
    QByteArray path = QStringLiteral("%1/%2%3.%4").arg(strFolder, strPrefix, strNamePart, strExt).toUtf8();

    int nResult = 0;
    if (nFormat == 0)
        nResult = SnapPicture(path.data(), 0);
    else if (nFormat == 1)
        nResult = SnapPicture(path.data(), 1);
    else
        nResult = SnapRawData(path.data());

    if (nResult != 0) {
        QCameraHost* pHost = m_pCentralWnd.load();
        if (pHost) {
            const QString strText = QFunction::GenerateCameraOperateError(nResult);
            pHost->OnShowMsg(QCoreApplication::translate("QCamera", "Hint"), strText, 0);
            if (QFunction* pFunction = QFunction::Instance())
                pFunction->InsertMessageLog(
                    static_cast<_MESSAGE_LOG_LEVEL_>(1), QStringLiteral("DRUX CAPTURE"),
                    QCoreApplication::translate("QCamera", "Failed to save the captured image.(%1)").arg(strText));
        }
    }
    return nResult;
}

void QCamera::EndCaptureByPolicy(const QString& strFolder)
{
    m_nSaveCounter = 0;
    m_nFileIndex = 0;
    m_bImgSaving.store(false);
    if (QCameraHost* pHost = m_pCentralWnd.load()) {
        pHost->OnShowSaveMsg(QCoreApplication::translate("QCamera", "Images captured."), strFolder);
        pHost->UpdateCaptureBtnAndAction(false);
    }
}

void QCamera::SaveImages()
{
    std::lock_guard<std::mutex> policyLock(m_policyLock);
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg)
        return;
    QCameraHost* pHost = m_pCentralWnd.load();
    const QString strOutput = pCfg->GetDataOutputFolder();
    const QString strImageFolder = ImageFolder(strOutput);

    auto folderError = [&](int nCode) {
        if (pHost && m_nFolderErrorShown == 0) {
            pHost->OnShowMsg(QCoreApplication::translate("QCamera", "Hint"),
                             QFunction::GenerateCameraOperateError(nCode), 0);
            pHost->OnStopRecording();
            ++m_nFolderErrorShown;
        }
    };
    if (!QFileInfo(strOutput).isDir()) {
        folderError(-26);
        return;
    }
    // Writability is probed once per run with a file of our own making.
    if (!m_bFolderProbed) {
        QTemporaryFile probe(strOutput + QStringLiteral("/.jas-probe-XXXXXX"));
        if (!probe.open()) {
            folderError(-27);
            return;
        }
        m_bFolderProbed = true;
    }

    int nResult = 0;
    if (pCfg->GetImgSaveMode() == 0) {
        const uint32_t nSpan = static_cast<uint32_t>(std::max(1, pCfg->GetImgSaveSpanFrames()));
        ++m_nSaveCounter;
        if (m_nSaveCounter % nSpan == 0)
            nResult = SaveOneImage();
        if (nResult == 0 && pCfg->GetCheckImgSaveFixedFrames() &&
            static_cast<int64_t>(m_nSaveCounter / nSpan) >= pCfg->GetImgSaveFixedFramesNum())
            EndCaptureByPolicy(strImageFolder);
    } else if (pCfg->GetImgSaveMode() == 1) {
        const int64_t nSpan = pCfg->GetImgSaveSpanTime() * UnitMs(pCfg->GetImgSaveSpanTimeUnit());
        const int64_t nFixed = pCfg->GetImgSaveFixedTimeNum() * UnitMs(pCfg->GetImgSaveFixedTimeUnit());
        const int64_t nNow = QSaveEnvironment::Current()->SteadyMs();
        if (m_nSaveCounter == 0) {
            m_nCaptureStartMs = nNow;
            m_nNextSaveMs = nNow;
            m_nSaveCounter = 1;
        }
        if (m_bFirstSavePending) {
            // The first image is taken at once; the next one is due one span
            // after the start.
            nResult = SaveOneImage();
            if (nResult == 0) {
                m_bFirstSavePending = false;
                ++m_nSaveCounter;
            }
        } else if (nNow - m_nNextSaveMs >= nSpan) {
            nResult = SaveOneImage();
            if (nResult == 0) {
                m_nNextSaveMs += nSpan;
                ++m_nSaveCounter;
            }
        }
        if (nResult == 0 && pCfg->GetCheckImgSaveFixedTimes() && nNow - m_nCaptureStartMs > nSpan / 2 + nFixed)
            EndCaptureByPolicy(strImageFolder);
    }

    if ((nResult == -25 || nResult == -26) && pHost)
        pHost->OnStopRecording();
}

void QCamera::SetImgSave()
{
    std::lock_guard<std::mutex> policyLock(m_policyLock);
    const bool bOn = !m_bImgSaving.load();
    m_bImgSaving.store(bOn);
    if (!bOn) {
        m_nSavePixelType.store(-1);
        m_bSavedImage.store(false);
        m_bFirstSavePending = true;
        m_nFolderErrorShown = 0;
        m_bFolderProbed = false;
        m_nSaveCounter = 0;
        m_nFileIndex = 0;
    }
}

int QCamera::SaveLoop()
{
    if (!m_pSaveQueue)
        return 1;
    while (!m_bStop[ThreadSave].load()) {
        const uint32_t nPayload = m_nPayloadSize.load();
        {
            std::lock_guard<std::mutex> lock(m_saveLock);
            if (!m_pSaveBuf || m_nSavePayload < nPayload) {
                delete[] m_pSaveBuf;
                m_nSavePayload = 0;
                m_pSaveBuf = new (std::nothrow) unsigned char[static_cast<size_t>(nPayload) + kFrameRecordSize]();
                if (!m_pSaveBuf)
                    return -2;
                m_nSavePayload = nPayload;
            }
        }
        if (!m_bImgSaving.load() && !m_bRawRecording.load()) {
            SleepEx(1000, ThreadSave);
            continue;
        }
        bool bGot = false;
        {
            std::lock_guard<std::mutex> lock(m_saveLock);
            bGot = m_pSaveQueue->GetOneFrame(m_pSaveBuf, m_nSavePayload + kFrameRecordSize);
        }
        if (!bGot) {
            SleepEx(1, ThreadSave);
            continue;
        }
        if (m_bImgSaving.load())
            SaveImages();
        if (m_bRawRecording.load())
            SaveRecord();
    }
    return 0;
}

// ---- raw recording ------------------------------------------------------------------------------

void QCamera::CloseRecordFile(bool bRemove)
{
    delete m_pRecordStream;
    m_pRecordStream = nullptr;
    if (m_pRecordFile) {
        m_pRecordFile->close();
        if (bRemove)
            m_pRecordFile->remove();
        delete m_pRecordFile;
        m_pRecordFile = nullptr;
    }
}

int QCamera::StartRecordRawData(char* pFile, char* pFolder)
{
    if (!pFile || !pFolder)
        return -4;
    // The folder is kept for the space checks; one that does not fit the
    // field is refused rather than cut (a cut path names another folder).
    const size_t nFolderLen = strnlen(pFolder, sizeof(m_szRecordFolder));
    if (nFolderLen >= sizeof(m_szRecordFolder))
        return -4;
    std::lock_guard<std::mutex> lock(m_saveLock);
    memcpy(m_szRecordFolder, pFolder, nFolderLen + 1);
    if (!EnoughSpace(QString::fromUtf8(m_szRecordFolder)))
        return -25;
    if (m_pRecordFile)
        CloseRecordFile(false);
    m_pRecordFile = new QFile(QString::fromUtf8(pFile));
    if (!m_pRecordFile->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        delete m_pRecordFile;
        m_pRecordFile = nullptr;
        return -25;
    }
    m_pRecordStream = new QDataStream(m_pRecordFile);
    m_nLastWriteResult = 0;
    m_nRecordKind = 2;
    m_bRawRecording.store(true);
    return 0;
}

void QCamera::ReportRecordFailure()
{
    if (QCameraHost* pHost = m_pCentralWnd.load()) {
        pHost->OnShowMsg(QCoreApplication::translate("QCamera", "Hint"), QFunction::GenerateCameraOperateError(-25),
                         0);
        pHost->OnStopRecording();
    }
}

void QCamera::SaveRecord()
{
    bool bFailed = false;
    {
        std::lock_guard<std::mutex> lock(m_saveLock);
        if (!m_pRecordStream || !m_pRecordFile || !m_pCentralWnd.load())
            return;
        if (!EnoughSpace(QString::fromUtf8(m_szRecordFolder))) {
            CloseRecordFile(false);
            bFailed = true;
        } else if (m_nRecordKind == 2) {
            const int nLength = static_cast<int>(m_nSavePayload);
            m_nLastWriteResult =
                m_pRecordStream->writeRawData(reinterpret_cast<const char*>(m_pSaveBuf), nLength);
            // A short write is a failure too: the file would no longer be a
            // whole number of frames.
            if (m_nLastWriteResult != nLength) {
                CloseRecordFile(false);
                bFailed = true;
            } else {
                m_bRecordedFrame.store(true);
            }
        }
    }
    if (bFailed)
        ReportRecordFailure();
}

int QCamera::StopRecord()
{
    m_bRawRecording.store(false);
    std::lock_guard<std::mutex> lock(m_saveLock);
    if (m_nRecordKind == 2 && m_pRecordFile)
        CloseRecordFile(!m_bRecordedFrame.load());
    m_nRecordKind = 3;
    m_nSavePixelType.store(-1);
    m_bRecordedFrame.store(false);
    m_nLastWriteResult = 0;
    return 0;
}
