// One camera: its device record, the SDK handle while it is open, its
// GenICam description (as a DOM document and as a node map), and the worker
// threads of its frame road. Shared by reference count; the last ReleaseRef
// deletes it.
//
// Threads
// - Open, close, start and stop run on the GUI thread.
// - While open: a display thread and a display-rate control thread; while
//   grabbing also a grab thread and a save thread. Every stop of a worker
//   (set its flag, join it, clear its handle) is serialised per camera, so a
//   worker is joined exactly once when the SDK's disconnect report and a GUI
//   close meet. Workers are joined before anything they use is released.
// - The SDK's exception callback runs on an SDK thread. The disconnect
//   callback registered here is called from that thread; it must hand the
//   event to the GUI thread and must not release the camera's last
//   reference.
// - Node access may come from any thread; the node map serialises it.
// - Locks are taken in the order save, grab, display, render; the interval
//   lock is taken alone; a save queue's lock always last.
#ifndef QCAMERA_H
#define QCAMERA_H

#include "JARenderTypes.h"
#include "JasDefine.h"
#include "QCameraBuffer.h"
#include "QDisplayRateControl.h"
#include "QPixelFormatTable.h"
#include "QRateMeter.h"

#include <QString>

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>

// The SDK's records, passed by reference only; callers that fill or read
// them include the SDK's header.
typedef struct _JA_CC_DEVICE_INFO_ JA_CC_DEVICE_INFO;
typedef struct _JA_MATCH_INFO_NET_DETECT_ JA_MATCH_INFO_NET_DETECT;
// The SDK's GigE Vision pixel code, as the SDK's header declares it.
typedef int64_t JaGvspPixelType;

namespace GenApi_3_0 {
class CNodeMapRef;
enum _EAccessMode : int;
}

class QCameraHost;
class QDataStream;
class QDomDocument;
class QDomElement;
class QFile;
class QFrameBufManager;
class QRenderInterface;

typedef void (*FrameSizeChangedCallBack)(int nWidth, int nHeight, void* pUser);
typedef void (*CameraDisconnectCallBack)(void* pUser, long lCameraID);

// Registered with the SDK at open; pUser is the camera's exception token.
void CameraExceptionCallBackFunc(unsigned int nMsgType, void* pUser);

class QCamera
{
    friend void CameraExceptionCallBackFunc(unsigned int nMsgType, void* pUser);

public:
    // ---- construction, counting, identity ----
    static QCamera* NewInstance();
    void AddRef();
    void ReleaseRef();

    long GetCameraID() const { return m_lCameraID.load(); }
    void SetCameraID(long lCameraID) { m_lCameraID.store(lCameraID); }
    int SetCameraName(char* pName);
    char* GetCameraName(char* pBuf, int nSize);
    unsigned int GetCameraType();
    unsigned int GetTLayerType();
    unsigned int GetIP();
    QString GetCameraModelName();
    void SetJACCDevInfo(const JA_CC_DEVICE_INFO& stDevInfo);
    void GetJACCDevInfo(JA_CC_DEVICE_INFO& stDevInfo);
    int GenerateJACDevInfoByConnectDev();
    void SetRemoteCamera(bool bRemote) { m_bRemote = bRemote; }
    bool GetRemoteCamera() const { return m_bRemote; }
    void SetCameraReachable(bool bReachable) { m_bReachable = bReachable; }
    bool IsGigECameraReachable();
    CameraState GetCameraState() const { return static_cast<CameraState>(m_nState.load()); }
    bool IsConnect() const { return m_nState.load() != CAMERA_STATE_CLOSED; }
    void GetXMLDomDocument(QDomDocument& doc);
    void SetPlayWnd(void* pWnd);
    bool IsGDIRender() const { return m_nRenderEngineInUse.load() == 2; }
    void SetFrameSizeChangedCallBack(FrameSizeChangedCallBack pCallBack, void* pUser);
    int GetMatchInfoNetDetect(JA_MATCH_INFO_NET_DETECT& stInfo);
    // The application controller that the worker threads report to.
    void SetCentralWindow(QCameraHost* pHost) { m_pCentralWnd.store(pHost); }
    QCameraHost* GetCentralWindow() const { return m_pCentralWnd.load(); }

    // The render library used by every camera; set once at start-up.
    static void SetRenderInterface(QRenderInterface* pRender);

    // ---- open, close, options, exceptions ----
    int OpenCamera();
    int CloseCamera();
    void OnSetThrowAbnormalImage();
    void OnSetSDKBuffers();
    void OnAutoCheckNetwork();
    void SetCameraDisconnectCallBackInfo(CameraDisconnectCallBack pCallBack, void* pUser);
    void OnCameraDisconnectCallBack();

    // ---- GenICam node access: 1 success, 0 failure ----
    int SetBooleanNodePropertyValue(const char* pName, int nValue);
    int SetCommandNodePropertyValue(const char* pName);
    int SetEnumerationNodePropertyValue(const char* pName, int nValue);
    int SetFloatNodePropertyValue(const char* pName, float fValue);
    int SetIntegerNodePropertyValue(const char* pName, long long nValue);
    int SetStringRegNodePropertyValue(const char* pName, const char* pValue);
    int GetBooleanNodePropertyValue(const char* pName, int* pValue);
    int GetIntegerNodePropertyValue(const char* pName, long long* pValue);
    int GetFloatNodePropertyValue(const char* pName, float* pValue);
    int GetIntegerNodePropertyValue(const char* pName, long long* pValue, long long* pMax, long long* pMin);
    int GetFloatNodePropertyValue(const char* pName, float* pValue, float* pMax, float* pMin);
    int GetEnumerationNodePropertyValue(const char* pName, int* pValue, char* pSymbolic, int nSize);
    int GetStringRegNodePropertyValue(const char* pName, char* pBuf, int nSize);
    int GetStringRegNodePropertyValue(const char* pName, char* pBuf, int nSize, int* pMaxLength);
    int GetBaseNodeAccessMode(const char* pName, GenApi_3_0::_EAccessMode& eMode);
    char* GetLastErrorRemark(char* pBuf, int nSize);
    void GenerateDomElementMap(QDomElement& parent);
    int GetDomElementNode(QString strName, QDomElement& element);
    int GetPincNode(QString strName, int& nInc);
    int GetCheckPacketSize();
    // The advised packet size clamped into [min, max] and rounded down onto
    // min + k x increment (an increment below 1 counts as 1).
    static int SnapPacketSize(long long nOptimal, long long nMin, long long nMax, int nInc);
    void XML_TLParamsLock(bool bLock);
    int GetCameraPacketSize();
    bool IsSuperSpeed();
    unsigned int GetCamScanType();
    // The status values below come from the display-rate thread, which
    // reads ResultingFrameRate, ResultingLineRate and DeviceTemperature
    // every 250 ms while grabbing: the status bar never waits on the camera.
    // A value counts as unreadable until it was read in this acquisition.
    float GetActualFrameRate();
    int GetActualLineRate(int& nLineRate);
    bool GetDeviceTemperature(float& fTemperature) const;
    void GetTriggerMode(int& nMode);
    int GetTriggerMode() const { return m_nTriggerMode.load(); }
    void SetTriggerMode(int nMode) { m_nTriggerMode.store(nMode); }
    int GetCurPixelFormat(JaGvspPixelType& ePixelType);
    bool IsJPGFormat(JaGvspPixelType& ePixelType);
    int SaveGenIcamXml(QString strPath);

    // ---- pixel formats and frame sizes ----
    int GenerateFrameSize(JaGvspPixelType ePixelType);
    unsigned int GetConvertPixelFormat(JaGvspPixelType ePixelType);
    bool GetSRPixelFormat(JaGvspPixelType ePixelType, tagSRPixelFormat& eFormat);
    bool IsBayerFrame();
    int GetBayerInterpolation() const { return m_nBayerInterpolation.load(); }
    void SetBayerInterpolation(int nValue) { m_nBayerInterpolation.store(nValue); }
    void SetBayerWbMode(_BAYER_WB_MODE_ eMode);
    _BAYER_WB_MODE_ GetBayerWbMode();
    void GetBayerWb(_JA_WHITE_BALANCE_PARAM_& stParam);
    void SetBayerWb(_JA_WHITE_BALANCE_PARAM_ stParam);
    uint32_t GetPayloadSize() const { return m_nPayloadSize.load(); }
    uint32_t GetDisplayBufferSize() const { return m_nDisplaySize.load(); }

    // ---- grabbing and display ----
    int OnStartGettingFrame(bool bClear);
    int StartShot();
    int StopGettingFrame();
    bool IsShotting() const { return m_nState.load() == CAMERA_STATE_GRABBING; }
    void ClearRevFrameNum();
    unsigned long long GetRecvFrameNum() const { return m_nRecvFrames.load(); }
    bool IsHaveFrameData() const { return m_bHaveFrameData.load(); }
    bool IsDisplay() const { return m_bDisplay.load(); }
    unsigned int GetConfigRate() const { return m_nConfigRate.load(); }
    float GetActualDisplayRate() const { return m_displayRate.GetRate(); }
    float GetActualBandWidth();
    void SetDisplayMode(int nMode);
    void GetPixelSize(int& nBits);
    void SetAutoSoftwareTrig(bool bEnable, unsigned int nPeriodMs);
    void GetAutoSoftwareTrig(bool& bEnable, unsigned int& nPeriodMs);
    int OnTimerSoftwareTrig();
    unsigned int GetDisplayInterval();
    // A consistent copy of the embedded-information mask and record.
    void GetEmbeddedImageInfo(long& lMask, _EMBEDDED_IMAGE_INFO_& stInfo);

    // ---- render feed ----
    bool InitSuperRender(tagSRPixelFormat eFormat, tagSRRenderEngine eEngine, unsigned int nReserved);
    bool InitRender(JaGvspPixelType ePixelType);
    void DisplaySRRender();
    int SetDisplayRect(tagSRRectF* pSource, tagSRRectF* pDestination);
    void SetDisplayFrame();
    void SetSREngineMode(int nMode);
    void SetSRMode(int) {}
    // Display rotation in steps of 90 degrees; the angle stays in [0, 360).
    void RotateLeft();
    void RotateRight();
    float GetRotateAngle() const { return m_fRotateAngle.load(); }
    bool IsNeedReverseXYAfterRotate() const;
    bool IsRotate180Degree() const;
    bool IsRotateRight90Degree() const;
    bool IsMeetZoomCondition() const;
    // Decodes a JPEG stream into pDest (nCapacity bytes) as 24-bit RGB.
    bool ParserJPG(const unsigned char* pData, unsigned int nLength, unsigned char* pDest, unsigned int nCapacity);

    // ---- embedded image information ----
    void ParseEmbeddedImageInfo(unsigned char* pFrame);
    void ParseEmbeddedSelector();
    void ParseEmbeddedImageInfoByBitType(unsigned char* pFrame, _EMBEDDED_IMAGE_INFO_& stInfo);
    void RefreshEmbeddedInfo() { m_bRefreshEmbeddedInfo.store(true); }
    // Serialises selector sequences on this camera (select, read or write,
    // select back) between the settings pages, the embedded-information
    // probe and any other thread.
    std::recursive_mutex& GetTransactionLock() { return m_transactionLock; }

    // ---- image capture and saving ----
    // Codes: 0, -1 file not opened, -2 no memory, -4 missing buffer or
    // argument, -24 no frame, -25 too little space or a failed write, -26
    // folder missing, -27 folder not writable or not creatable; a non-zero
    // imaging result is returned as it is.
    int SaveCurrentFrame();
    int SnapPicture(char* pPath, int nType);
    int SnapRawData(char* pPath);
    int SaveOneImage();
    void SaveImages();
    // Switches continuous image saving on or off and tells whether the
    // state changed. The save thread ends a capture by count or time on its
    // own, so callers ask for the state they want instead of flipping it:
    // an "off" that comes after such an end changes nothing. Switching off
    // resets the per-run state (pixel format, first save, counters).
    bool SetImgSave(bool bOn);
    bool IsCapturing() const { return m_bImgSaving.load(); }
    bool GetIsSaveImaged() const { return m_bSavedImage.load(); }
    static void GetDiskLastSpace(char* pPath, unsigned long long* pMegabytes);
    // A camera-supplied text made one safe file-name component: separators,
    // NUL and control characters become '_'; "." and ".." give an empty
    // text (refused by the callers).
    static QString SafePathComponent(const QString& strText);
    // Bytes the encoder output must hold for a frame: the larger of
    // width x height x 3 + 1024 and the size of a BMP file of the frame
    // (padded 24-bit rows, or an 8-bit file with its palette).
    static uint64_t EncoderBufferSize(uint32_t nWidth, uint32_t nHeight);

    // ---- raw recording ----
    int StartRecordRawData(char* pFile, char* pFolder);
    void SaveRecord();
    int StopRecord();
    bool IsRecord() const { return m_bRawRecording.load(); }
    bool IsRecordedSuccess() const { return m_bRecordedFrame.load(); }

    static void* GetFrameThread(void* pArg);
    static void* DisplayThread(void* pArg);
    static void* DisplayControlThread(void* pArg);
    static void* SaveImageThread(void* pArg);

protected:
    virtual ~QCamera();

private:
    enum ThreadSlot { ThreadGrab = 0, ThreadSave = 1, ThreadDisplay = 2, ThreadDisplayControl = 3, ThreadCount = 4 };

    QCamera();
    QCamera(const QCamera&) = delete;
    QCamera& operator=(const QCamera&) = delete;

    bool Initialize();
    void UnInitialize();

    // Starts a worker (true when it runs already); false when the thread
    // cannot be created, which the caller reports as error -3.
    bool StartThread(ThreadSlot eSlot, void* (*pEntry)(void*));
    // Sets the worker's stop flag, joins it and clears its handle, once.
    void StopThread(ThreadSlot eSlot);
    bool IsThreadRunning(ThreadSlot eSlot);
    // Sleeps nMs milliseconds, or less when the slot's stop flag is set.
    void SleepEx(int nMs, ThreadSlot eSlot);

    // Ends acquisition after the SDK's stop, whatever the stop returned.
    void EndAcquisition();
    void ReleaseNodeMap();
    void DestroyRenderHandle();
    bool CreateImagingHandle();
    void DestroyImagingHandle();
    void CleanUpFailedOpen(bool bDeviceOpened);
    void* RegisterExceptionTarget();
    void UnregisterExceptionTarget();
    void SetLastError(const char* pText);
    // Looks the node up as TPtr under the node-map lock and hands it to
    // fnWrite; a GenICam error becomes the last-error text. 1 or 0. With
    // bRefreshEmbedded the embedded-information layout is read again.
    template <class TPtr, class Fn>
    int WriteNode(const char* pName, bool bRefreshEmbedded, Fn&& fnWrite);
    // Looks the node up as TPtr under the node-map lock and returns what
    // fnRead returns; a missing node or any error gives 0.
    template <class TPtr, class Fn>
    int ReadNode(const char* pName, Fn&& fnRead);
    int FetchGenICamXml();

    int GrabLoop();
    int DisplayLoop();
    int DisplayControlLoop();
    void ReadStatusValues();
    void ClearStatusValues();
    int SaveLoop();
    void UpdateReceiveStatistics();
    // False when the frame cannot be made displayable (it is not drawn).
    bool ChangeToDisplayFrame();
    // Pixel format for saving: the current one, else the one remembered;
    // -1 when neither is known.
    JaGvspPixelType SavePixelFormat();
    // The folder "output folder/camera name", or an empty text when the
    // camera name is no safe path component.
    QString ImageFolder(const QString& strOutputFolder);
    // Ends capture by the policy (count or time reached).
    void EndCaptureByPolicy(const QString& strFolder);
    // Closes and deletes the record file and stream; save lock held.
    void CloseRecordFile(bool bRemove);
    void ReportRecordFailure();
    static void SRCallBack(void* pUser, unsigned int nPort, unsigned int nReserved1, void* pReserved2,
                           unsigned int nReserved3, unsigned int nReserved4);

    static QRenderInterface* ms_pRender;

    // What needs the SDK's and the XML module's headers: the device record,
    // the SDK handle and the GenICam description as a DOM. Made once with
    // the camera; reaching it costs one indirection, no allocation.
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;

    // identity
    char m_szName[128];
    std::atomic<long> m_lCameraID{-1};
    std::mutex m_refLock;
    int m_nRefCount = 0;
    std::atomic<int> m_nState{CAMERA_STATE_CLOSED};
    std::mutex m_devInfoLock;
    std::atomic<bool> m_bRemote{false};
    std::atomic<bool> m_bReachable{true};
    std::atomic<QCameraHost*> m_pCentralWnd{nullptr};

    // GenICam description
    QCameraBuffer m_xmlBuf;
    unsigned int m_nXmlLen = 0;
    std::shared_mutex m_nodeMapLock; // guards the node map pointer, not the nodes
    GenApi_3_0::CNodeMapRef* m_pNodeMap = nullptr;
    void* m_pTlProxy = nullptr;
    std::mutex m_errorLock;
    char m_szLastError[512];
    std::atomic<int> m_nTriggerMode{0};

    // exception path
    std::mutex m_exceptionLock; // guards the disconnect callback and its user
    uintptr_t m_nExceptionToken = 0;     // what the SDK passes back; see RegisterExceptionTarget
    int m_nExceptionsInFlight = 0;       // guarded by the process-wide target lock
    CameraDisconnectCallBack m_pDisconnectCallBack = nullptr;
    void* m_pDisconnectUser = nullptr;

    // frame sizes and pixel formats
    std::atomic<uint32_t> m_nWidth{0};
    std::atomic<uint32_t> m_nHeight{0};
    std::atomic<JaGvspPixelType> m_nPixelType{-1};
    std::atomic<JaGvspPixelType> m_nRenderPixelType{-1};
    std::atomic<uint32_t> m_nPayloadSize{0};
    std::atomic<uint32_t> m_nDisplaySize{0};
    std::atomic<uint32_t> m_nLastFrameLen{0};
    std::atomic<int> m_nBayerInterpolation{0};
    std::mutex m_wbLock;
    _BAYER_WB_MODE_ m_eBayerWbMode = BAYER_WB_CONTINUOUS;
    _JA_WHITE_BALANCE_PARAM_ m_stBayerWb;
    // Display plan of the running acquisition, decided once at its start.
    std::atomic<JaGvspPixelType> m_nPlanPixelType{-1};
    std::atomic<int> m_eConversion{QPixelFormatTable::ConvertNone};
    std::atomic<unsigned int> m_nConvertCode{0};
    std::atomic<unsigned int> m_nDisplayBpp{3};

    // buffers
    std::mutex m_grabLock;
    QCameraBuffer m_grabBuf;     // newest frame and its record
    QCameraBuffer m_grabBackBuf; // the grab thread's request buffer
    uint32_t m_nGrabPayload = 0;             // payload size the grab buffers were made for
    std::mutex m_displayLock;
    QCameraBuffer m_displayBuf;
    uint32_t m_nDisplayBufSize = 0; // what the display buffer holds for this run
    QCameraBuffer m_convertBuf;
    std::mutex m_saveLock;
    QCameraBuffer m_saveBuf;
    uint32_t m_nSavePayload = 0;
    QFrameBufManager* m_pSaveQueue = nullptr;
    _EMBEDDED_IMAGE_INFO_ m_stEmbeddedInfo;
    std::atomic<long> m_lEmbeddedMask{0};
    std::atomic<bool> m_bRefreshEmbeddedInfo{true};

    // threads
    std::mutex m_threadLock;
    pthread_t m_threads[ThreadCount];
    bool m_bThreadRunning[ThreadCount];
    std::atomic<bool> m_bStop[ThreadCount];

    // statistics and pacing
    std::atomic<unsigned long long> m_nRecvFrames{0};
    std::atomic<unsigned long long> m_nShownFrames{0};
    QRateMeter m_recvRate;
    QRateMeter m_displayRate;
    std::atomic<int> m_nPixelBits{0};
    std::atomic<bool> m_bDisplay{true};
    std::atomic<unsigned int> m_nConfigRate{30};
    std::mutex m_intervalLock;
    unsigned int m_nDisplayInterval = 30;
    QDisplayRateControl m_rateControl;
    std::atomic<bool> m_bGrabbingRun{false};
    std::atomic<bool> m_bSizeChanged{false};
    std::atomic<bool> m_bHaveFrameData{false};
    std::atomic<bool> m_bRedrawOnce{false};
    std::atomic<bool> m_bImgSaving{false};
    std::atomic<bool> m_bRawRecording{false};
    std::atomic<bool> m_bAutoSoftTrig{false};
    static const int kStatusPeriodMs = 250;
    static const int kStatusSlowReadMs = 500;  // a failed read this slow: the camera does not answer
    // Then no status reads for this long: longer than the transport takes to
    // call a silent camera lost, so that a second try cannot hold its
    // control channel again just before it would have noticed.
    static const int kStatusPauseMs = 10000;
    int64_t m_nStatusPauseUntilMs = 0;         // display-rate thread only
    std::atomic<bool> m_bStatusFrameRate{false};
    std::atomic<float> m_fStatusFrameRate{0.0f};
    std::atomic<bool> m_bStatusLineRate{false};
    std::atomic<int> m_nStatusLineRate{0};
    std::atomic<bool> m_bStatusTemperature{false};
    std::atomic<float> m_fStatusTemperature{0.0f};
    std::atomic<unsigned int> m_nAutoSoftTrigPeriod{1000};

    // imaging and render
    std::mutex m_imagingLock; // guards the imaging handle: creation, every use, destruction
    void* m_pImageHandle = nullptr;
    std::atomic<float> m_fRotateAngle{0.0f};
    tagSRTransformItem m_stRotateItem;
    tagSRTransformParam m_stRotate;
    std::recursive_mutex m_transactionLock;

    // capture (policy state under the policy lock, buffers under the save lock)
    std::mutex m_policyLock;
    std::atomic<bool> m_bSavedImage{false};
    uint32_t m_nSaveCounter = 0;
    uint32_t m_nFileIndex = 0;
    int64_t m_nCaptureStartMs = 0;
    int64_t m_nNextSaveMs = 0;
    bool m_bFirstSavePending = true;
    uint32_t m_nFolderErrorShown = 0;
    bool m_bFolderProbed = false;
    std::atomic<JaGvspPixelType> m_nSavePixelType{-1};
    QCameraBuffer m_encodeBuf;

    // raw recording (under the save lock)
    std::unique_ptr<QFile> m_pRecordFile;
    std::unique_ptr<QDataStream> m_pRecordStream;
    int m_nRecordKind = 3;
    int m_nLastWriteResult = 0;
    std::atomic<bool> m_bRecordedFrame{false};
    char m_szRecordFolder[1024];
    // Where the record file's bytes land (links followed), for the space
    // checks, and how many bytes of whole frames it holds.
    QString m_strRecordSpacePath;
    qint64 m_nRecordWholeBytes = 0;
    std::mutex m_renderLock;
    void* m_pRenderHandle = nullptr;
    bool m_bRenderReady = false;
    std::atomic<void*> m_pPlayWnd{nullptr};
    std::atomic<int> m_nRenderEngineInUse{0};
    std::atomic<int> m_nRenderEngineRequested{0};
    std::mutex m_callbackLock;
    FrameSizeChangedCallBack m_pFrameSizeCallBack = nullptr;
    void* m_pFrameSizeUser = nullptr;
};

#endif
