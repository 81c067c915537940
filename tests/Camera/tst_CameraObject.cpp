// The camera object against the SDK layer's simulated cameras: open and
// close, node access, the frame road into a recording render double, and the
// disconnect road across threads.
#include "QCamera.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QRenderInterface.h"
#include "ZiDovuzoRidavazTest.h"
#include "../CameraTestKit.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

using namespace CameraTestKit;

namespace {

const char* const kColorSerial = "SIM10000002";
const char* const kMonoSerial = "SIM10000001";
const char* const kLineSerial = "SIM10000003";

// Records the render calls a camera makes. A sub-port exists only when a
// window was given, as with the real library.
class RecordingRender : public QRenderInterface
{
public:
    struct Upload
    {
        int nWidth;
        int nHeight;
        unsigned int nFormat;
        bool bNonZero;
        std::thread::id thread;
    };

    void* CreateHandle() override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_nHandles;
        m_formats.push_back(0);
        return reinterpret_cast<void*>(static_cast<uintptr_t>(0x1000 + m_formats.size()));
    }
    unsigned int Init(void* h, tagSRPixelFormat eFormat, tagSRRenderEngine, unsigned int) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_formats[Index(h)] = eFormat;
        return 1;
    }
    unsigned int AddSubPort(void* h, void* hWnd, unsigned int, tagSRDisplayEffect) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!hWnd)
            return 0;
        m_portHandles.push_back(h);
        return 1;
    }
    unsigned int DelSubPort(void*, unsigned int) override { return 1; }
    unsigned int SetVerticalSyncPeriod(void*, unsigned int, unsigned int) override { return 1; }
    unsigned int SetCallBack(void* h, unsigned int, unsigned int, SRDrawCallBack, void*) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (void* p : m_portHandles)
            if (p == h)
                return 1;
        return 0;
    }
    unsigned int SetDisplayRect(void*, unsigned int, tagSRRectF*, tagSRRectF*) override { return 1; }
    unsigned int UpdateFrameData(void* h, unsigned char* pData, int nWidth, int nHeight) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const unsigned int nFormat = m_formats[Index(h)];
        const size_t nBytes = size_t(nWidth) * size_t(nHeight) * (nFormat == SR_PIXEL_FORMAT_MONO8 ? 1 : 3);
        // Reads every byte the library would read: the sanitisers catch a
        // buffer smaller than announced.
        bool bNonZero = false;
        for (size_t i = 0; i < nBytes; ++i)
            bNonZero |= pData[i] != 0;
        m_uploads.push_back({nWidth, nHeight, nFormat, bNonZero, std::this_thread::get_id()});
        return 1;
    }
    unsigned int Display(void*, unsigned int, void*) override
    {
        ++m_nDisplays;
        return 1;
    }
    unsigned int WndResolutionChange(void*, unsigned int) override { return 1; }
    unsigned int DestroyHandle(void*) override
    {
        ++m_nDestroyed;
        return 1;
    }

    std::vector<Upload> Uploads()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_uploads;
    }
    size_t UploadCount()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_uploads.size();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_uploads.clear();
        m_nDisplays = 0;
    }

    std::atomic<int> m_nDisplays{0};
    std::atomic<int> m_nDestroyed{0};
    int m_nHandles = 0;

private:
    size_t Index(void* h) { return static_cast<size_t>(reinterpret_cast<uintptr_t>(h) - 0x1001); }

    std::mutex m_lock;
    std::vector<unsigned int> m_formats;
    std::vector<void*> m_portHandles;
    std::vector<Upload> m_uploads;
};

// Worker threads of cameras in this process (they are named "cam-...").
int ThreadCount()
{
    int nCount = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& strTask : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(strTask + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("cam-"))
            ++nCount;
    }
    return nCount;
}

// pthread_join returns once the worker has left our code, but the kernel may
// list its task for a moment longer; a count is read again until it settles.
constexpr int kThreadSettleMs = 500;

double ProcessCpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Holds a camera's last reference for the span of one test.
struct CameraHolder
{
    QCamera* p = nullptr;
    explicit CameraHolder(QCamera* pCamera) : p(pCamera)
    {
        if (p)
            p->AddRef();
    }
    ~CameraHolder()
    {
        if (p)
            p->ReleaseRef();
    }
    QCamera* operator->() const { return p; }
};

struct DisconnectRecord
{
    std::atomic<int> nCalls{0};
    std::atomic<long> lLastId{-2};
    std::atomic<bool> bEntered{false};
    int nDelayMs = 0; // a slow receiver keeps the report in progress
};

void OnDisconnect(void* pUser, long lCameraID)
{
    auto* pRecord = static_cast<DisconnectRecord*>(pUser);
    pRecord->bEntered.store(true);
    if (pRecord->nDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(pRecord->nDelayMs));
    pRecord->lLastId.store(lCameraID);
    pRecord->nCalls.fetch_add(1);
}

// While it lives, no thread made with the default attributes can be
// created in this process: the default stack is larger than any address
// space.
class NoNewThreads
{
public:
    NoNewThreads()
    {
        pthread_getattr_default_np(&m_saved);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, SIZE_MAX / 4);
        m_bActive = pthread_setattr_default_np(&huge) == 0;
        pthread_attr_destroy(&huge);
    }
    ~NoNewThreads()
    {
        pthread_setattr_default_np(&m_saved);
        pthread_attr_destroy(&m_saved);
    }
    bool IsActive() const { return m_bActive; }

private:
    pthread_attr_t m_saved;
    bool m_bActive = false;
};
// The release races show their faults (a second delete, a read after the
// delete, a camera freed under a running report) only as sanitizer reports;
// without a sanitizer they would pass whatever the code did.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define JAS_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define JAS_UNDER_SANITIZER 1
#endif
#endif
#ifdef JAS_UNDER_SANITIZER
#define SANITIZER_ONLY()
#else
#define SANITIZER_ONLY() QSKIP("a release race: it can fail only under a sanitizer (scripts/sanitize address|thread)")
#endif

} // namespace

class TestCameraObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void nameAndRecordAreBounded();
    void domElementMapRules();
    void openAndClose();
    void openStepFailures_data();
    void openStepFailures();
    void openUnreachableLeavesNoHandle();
    void refreshedRemoteCameraHoldsOneHandle();
    void nodeWritesReportErrors();
    void enumerationSymbolIsCutAndCleared();
    void stringRegisterIsBounded();
    void packetSizeFollowsNodeRange();
    void savesXmlOnlyWhenOpened();
    void framesReachRender_data();
    void framesReachRender();
    void jpegCameraRefusesLiveView();
    void displayIsPacedAndIdle();
    void stopWithoutGrabbing();
    void otherExceptionTypesAreIgnored();
    void unpluggedCameraStopsItsWorkers();
    void workerThreadFailureIsReported_data();
    void workerThreadFailureIsReported();

    // Release races: run under the sanitizers only (skipped otherwise).
    void lastTwoReleasesOnTwoThreads();
    void disconnectCloseAndLastReleaseOnThreeThreads();

private:
    QCamera* OpenNew(const char* pSerial);

    QTemporaryDir m_dir;
    RecordingRender m_render;
};

void TestCameraObject::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The settings store reads and writes its files here, not beside the
    // test program.
    QLocalCfg::SetProgramDir(m_dir.path());
    QVERIFY(QLocalCfg::Instance());
    QCamera::SetRenderInterface(&m_render);
    JA_CC_DEVICE_INFO stInfo;
    QVERIFY2(FindDevice(kColorSerial, stInfo), "the simulated colour camera is not listed");
}

void TestCameraObject::init()
{
    jasdk_test_reset();
    m_render.Clear();
}

void TestCameraObject::cleanupTestCase()
{
    QCamera::SetRenderInterface(nullptr);
    QLocalCfg::ReleaseInstance();
    QFunction::Release();
}

QCamera* TestCameraObject::OpenNew(const char* pSerial)
{
    JA_CC_DEVICE_INFO stInfo;
    return FindDevice(pSerial, stInfo) ? NewCamera(stInfo) : nullptr;
}

void TestCameraObject::nameAndRecordAreBounded()
{
    CameraHolder cam(QCamera::NewInstance());
    QVERIFY(cam.p);
    char szName[129];
    memset(szName, 'n', sizeof(szName));
    szName[127] = '\0';
    QCOMPARE(cam->SetCameraName(szName), 1);
    szName[127] = 'x';
    szName[128] = '\0';
    QCOMPARE(cam->SetCameraName(szName), 0);
    char szOut[200];
    QVERIFY(!cam->GetCameraName(szOut, 127)); // no room for the NUL
    QCOMPARE(cam->GetCameraName(szOut, 128), szOut);
    QCOMPARE(strlen(szOut), size_t(127));

    // A model name that fills its field has no NUL: it is read to the
    // field's width and no further.
    JA_CC_DEVICE_INFO stInfo;
    memset(&stInfo, 0, sizeof(stInfo));
    stInfo.nTLayerType = JA_GIGE_DEVICE;
    memset(stInfo.SpecialInfo.stGigEInfo.chModelName, 'M', sizeof(stInfo.SpecialInfo.stGigEInfo.chModelName));
    memset(stInfo.SpecialInfo.stGigEInfo.chDeviceVersion, 'V', 4);
    cam->SetJACCDevInfo(stInfo);
    QCOMPARE(cam->GetCameraModelName(), QString(32, QLatin1Char('M')));
    JA_CC_DEVICE_INFO stBack;
    cam->GetJACCDevInfo(stBack);
    QCOMPARE(memcmp(&stBack, &stInfo, sizeof(stInfo)), 0);
}

void TestCameraObject::lastTwoReleasesOnTwoThreads()
{
    SANITIZER_ONLY();
    // The one releaser that brings the count to zero deletes the camera; a
    // second delete, or a read of the count after the delete, shows under
    // the address sanitizer. Both releasers wait spinning on one flag, so
    // that their releases meet as closely as the machine allows.
    for (int i = 0; i < 2000; ++i) {
        QCamera* pCamera = QCamera::NewInstance();
        QVERIFY(pCamera);
        pCamera->AddRef();
        pCamera->AddRef();
        std::atomic<bool> bGo{false};
        std::atomic<int> nReady{0};
        auto release = [&] {
            nReady.fetch_add(1);
            while (!bGo.load())
                ;
            pCamera->ReleaseRef();
        };
        std::thread first(release);
        std::thread second(release);
        while (nReady.load() < 2)
            std::this_thread::yield();
        bGo.store(true);
        first.join();
        second.join();
    }
}

void TestCameraObject::domElementMapRules()
{
    CameraHolder cam(QCamera::NewInstance());
    QVERIFY(cam.p);
    QDomDocument doc;
    QVERIFY(doc.setContent(QStringLiteral(
        "<RegisterDescription>"
        "<Category Name=\"Root\"><pFeature>Gain</pFeature></Category>"
        "<Group><Integer Name=\"Gain\"><Inc>1</Inc></Integer></Group>"
        "<Enumeration Name=\"Mode\"><EnumEntry Name=\"Hidden\"><Value>0</Value></EnumEntry></Enumeration>"
        "<Integer Name=\"Gain\"><Inc>4</Inc></Integer>"
        "</RegisterDescription>")));
    QDomElement root = doc.documentElement();
    cam->GenerateDomElementMap(root);
    QDomElement element;
    QCOMPARE(cam->GetDomElementNode(QStringLiteral("Gain"), element), 1);
    QCOMPARE(element.firstChildElement(QStringLiteral("Inc")).text(), QStringLiteral("4")); // the later one
    QCOMPARE(cam->GetDomElementNode(QStringLiteral("Mode"), element), 1);
    QCOMPARE(cam->GetDomElementNode(QStringLiteral("Hidden"), element), 0);
    QCOMPARE(cam->GetDomElementNode(QStringLiteral("Root"), element), 1);
    QCOMPARE(cam->GetDomElementNode(QStringLiteral("Nothing"), element), 0);
    int nInc = 0;
    QCOMPARE(cam->GetPincNode(QStringLiteral("Gain"), nInc), 0); // never opened: no description
}

void TestCameraObject::openAndClose()
{
    CameraHolder cam(OpenNew(kColorSerial));
    QVERIFY(cam.p);
    QCOMPARE(cam->GetCameraState(), CAMERA_STATE_CLOSED);
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->GetCameraState(), CAMERA_STATE_OPENED);
    QVERIFY(cam->IsConnect());
    long long nWidth = 0;
    QCOMPARE(cam->GetIntegerNodePropertyValue("Width", &nWidth), 1);
    QVERIFY(nWidth > 0);
    QDomDocument doc;
    cam->GetXMLDomDocument(doc);
    QVERIFY(!doc.documentElement().isNull());
    // Opening again changes nothing.
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(jasdk_test_call_count("JA_CC_OpenDevice"), 1u);

    QCOMPARE(cam->CloseCamera(), 0);
    QCOMPARE(cam->GetCameraState(), CAMERA_STATE_CLOSED);
    QCOMPARE(cam->GetIntegerNodePropertyValue("Width", &nWidth), 0);
    QCOMPARE(cam->CloseCamera(), -4);
    // Closed for real: the exclusive open succeeds again.
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraObject::openStepFailures_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("sdkResult");
    QTest::addColumn<int>("expected");
    QTest::newRow("handle") << "JA_CC_CreateHandle" << int(JA_E_RESOURCE) << -5;
    QTest::newRow("open refused, in use") << "JA_CC_OpenDevice" << int(JA_E_ACCESS_DENIED) << -103;
    QTest::newRow("open, unreachable") << "JA_CC_OpenDevice" << int(JA_E_NETER) << -56;
    QTest::newRow("callback registration") << "JA_CC_RegisterExceptionCallBack" << int(JA_E_CALLORDER) << -53;
    QTest::newRow("GenICam XML") << "JA_XML_GetGenICamXML" << int(JA_E_NODATA) << -57;
    QTest::newRow("transport-layer port") << "JA_CC_GetTlProxy" << int(JA_E_HANDLE) << -11;
}

void TestCameraObject::openStepFailures()
{
    QFETCH(QString, call);
    QFETCH(int, sdkResult);
    QFETCH(int, expected);
    CameraHolder cam(OpenNew(kColorSerial));
    QVERIFY(cam.p);
    QCOMPARE(jasdk_test_script_result(call.toLatin1().constData(), sdkResult, 1), 0);
    QCOMPARE(cam->OpenCamera(), expected);
    QCOMPARE(cam->GetCameraState(), CAMERA_STATE_CLOSED);
    long long nWidth = 0;
    QCOMPARE(cam->GetIntegerNodePropertyValue("Width", &nWidth), 0);
    QCOMPARE(cam->CloseCamera(), -4);
    // Nothing was left open: the exclusive open works at once.
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraObject::openUnreachableLeavesNoHandle()
{
    CameraHolder cam(OpenNew(kColorSerial));
    QVERIFY(cam.p);
    cam->SetCameraReachable(false);
    QCOMPARE(cam->OpenCamera(), -56);
    QCOMPARE(jasdk_test_call_count("JA_CC_CreateHandle"), jasdk_test_call_count("JA_CC_DestroyHandle"));
    QCOMPARE(cam->CloseCamera(), -4);
}

void TestCameraObject::refreshedRemoteCameraHoldsOneHandle()
{
    JA_CC_DEVICE_INFO stFound;
    QVERIFY(FindDevice(kMonoSerial, stFound));
    // A camera added by address: only the transport and the address known.
    JA_CC_DEVICE_INFO stRemote;
    memset(&stRemote, 0, sizeof(stRemote));
    stRemote.nTLayerType = JA_GIGE_DEVICE;
    stRemote.SpecialInfo.stGigEInfo.nCurrentIp = stFound.SpecialInfo.stGigEInfo.nCurrentIp;
    CameraHolder cam(QCamera::NewInstance());
    QVERIFY(cam.p);
    cam->SetJACCDevInfo(stRemote);
    cam->SetRemoteCamera(true);
    QCOMPARE(cam->GenerateJACDevInfoByConnectDev(), 0);
    QCOMPARE(cam->GetCameraModelName(), QString::fromUtf8(reinterpret_cast<const char*>(
                                            stFound.SpecialInfo.stGigEInfo.chModelName)));
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->CloseCamera(), 0);
    QCOMPARE(jasdk_test_call_count("JA_CC_CreateHandle"), jasdk_test_call_count("JA_CC_DestroyHandle"));
}

void TestCameraObject::nodeWritesReportErrors()
{
    CameraHolder cam(OpenNew(kColorSerial));
    QVERIFY(cam.p);
    char szText[512];
    QVERIFY(!cam->GetLastErrorRemark(szText, sizeof(szText)));
    // Closed: every wrapper fails without touching the error text.
    QCOMPARE(cam->SetIntegerNodePropertyValue("Width", 64), 0);
    QVERIFY(!cam->GetLastErrorRemark(szText, sizeof(szText)));

    QCOMPARE(cam->OpenCamera(), 0);
    long long nValue = 0, nMax = 0, nMin = 0;
    QCOMPARE(cam->GetIntegerNodePropertyValue("Width", &nValue, &nMax, &nMin), 1);
    QCOMPARE(cam->SetIntegerNodePropertyValue("Width", nMax + 1000), 0);
    QVERIFY(cam->GetLastErrorRemark(szText, sizeof(szText)));
    QVERIFY(QByteArray(szText).startsWith("what:"));
    QVERIFY(QByteArray(szText).contains("SourceFileName:"));
    // A later success leaves the text; a missing node or a node of another
    // kind fails without text.
    QCOMPARE(cam->SetIntegerNodePropertyValue("Width", nMin), 1);
    char szAgain[512];
    QVERIFY(cam->GetLastErrorRemark(szAgain, sizeof(szAgain)));
    QCOMPARE(QByteArray(szAgain), QByteArray(szText));
    QCOMPARE(cam->SetIntegerNodePropertyValue("NoSuchFeature", 1), 0);
    QCOMPARE(cam->SetFloatNodePropertyValue("Width", 1.0f), 0);
    QVERIFY(!cam->GetLastErrorRemark(szText, int(strlen(szAgain)))); // no room for the NUL
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraObject::enumerationSymbolIsCutAndCleared()
{
    CameraHolder cam(OpenNew(kColorSerial));
    QVERIFY(cam.p);
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->SetEnumerationNodePropertyValue("AcquisitionMode", 0), 1);
    int nValue = -1;
    char szFull[64];
    QCOMPARE(cam->GetEnumerationNodePropertyValue("AcquisitionMode", &nValue, szFull, sizeof(szFull)), 1);
    QCOMPARE(QByteArray(szFull), QByteArray("Continuous"));
    char szCut[8];
    memset(szCut, 'x', sizeof(szCut));
    QCOMPARE(cam->GetEnumerationNodePropertyValue("AcquisitionMode", &nValue, szCut, 4), 1);
    QCOMPARE(QByteArray(szCut), QByteArray("Con"));
    QCOMPARE(szCut[4], 'x');
    // A failed read still leaves the caller's buffer cleared.
    memset(szCut, 'x', sizeof(szCut));
    QCOMPARE(cam->GetEnumerationNodePropertyValue("NoSuchFeature", &nValue, szCut, 8), 0);
    QCOMPARE(szCut[0], '\0');
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraObject::stringRegisterIsBounded()
{
    CameraHolder cam(OpenNew(kColorSerial));
    QVERIFY(cam.p);
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->SetStringRegNodePropertyValue("DeviceUserID", "Station-7"), 1);
    char szText[64];
    int nMax = 0;
    QCOMPARE(cam->GetStringRegNodePropertyValue("DeviceUserID", szText, sizeof(szText), &nMax), 1);
    QCOMPARE(QByteArray(szText), QByteArray("Station-7"));
    QCOMPARE(nMax, 16);
    char szShort[8];
    memset(szShort, 'x', sizeof(szShort));
    QCOMPARE(cam->GetStringRegNodePropertyValue("DeviceUserID", szShort, 5), 1);
    QCOMPARE(QByteArray(szShort), QByteArray("Stat"));
    QCOMPARE(szShort[5], 'x');
    // Longer than the register: refused with a reason.
    QCOMPARE(cam->SetStringRegNodePropertyValue("DeviceUserID", "a name far longer than sixteen bytes"), 0);
    char szError[512];
    QVERIFY(cam->GetLastErrorRemark(szError, sizeof(szError)));
    QVERIFY(QByteArray(szError).startsWith("what:"));
    QCOMPARE(cam->GetStringRegNodePropertyValue("DeviceUserID", szText, sizeof(szText)), 1);
    QCOMPARE(QByteArray(szText), QByteArray("Station-7"));
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraObject::packetSizeFollowsNodeRange()
{
    CameraHolder cam(OpenNew(kColorSerial));
    QVERIFY(cam.p);
    QCOMPARE(cam->GetCheckPacketSize(), -1); // no SDK handle yet
    QCOMPARE(cam->OpenCamera(), 0);
    long long nValue = 0, nMax = 0, nMin = 0;
    QCOMPARE(cam->GetIntegerNodePropertyValue("GevSCPSPacketSize", &nValue, &nMax, &nMin), 1);
    int nInc = 0;
    QCOMPARE(cam->GetPincNode(QStringLiteral("GevSCPSPacketSize"), nInc), 1);
    QVERIFY(nInc >= 1);
    const int nSize = cam->GetCheckPacketSize();
    QVERIFY(nSize >= nMin && nSize <= nMax);
    QCOMPARE((nSize - nMin) % nInc, 0);
    QCOMPARE(cam->GetCameraPacketSize(), nSize); // written at open
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraObject::savesXmlOnlyWhenOpened()
{
    CameraHolder cam(OpenNew(kColorSerial));
    QVERIFY(cam.p);
    const QString strPath = m_dir.path() + "/camera.xml";
    QCOMPARE(cam->SaveGenIcamXml(strPath), 0);
    QVERIFY(!QFile::exists(strPath));
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->SaveGenIcamXml(strPath), 1);
    QFile file(strPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&file, true));
    QCOMPARE(doc.documentElement().tagName(), QStringLiteral("RegisterDescription"));
    QCOMPARE(cam->SaveGenIcamXml(m_dir.path() + "/no/such/folder/camera.xml"), 0);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraObject::framesReachRender_data()
{
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<int>("pixelFormat");
    QTest::addColumn<uint>("srFormat"); // 0: never drawn
    QTest::addColumn<uint>("payload");
    QTest::addColumn<uint>("display");
    const uint P = 640 * 480;
    QTest::newRow("colour BayerRG8 to RGB") << QByteArray(kColorSerial) << 0x01080009 << uint(SR_PIXEL_FORMAT_RGB) << P
                                           << 4 * P;
    QTest::newRow("colour BayerGB12Packed to RGB") << QByteArray(kColorSerial) << 0x010C002C
                                                  << uint(SR_PIXEL_FORMAT_RGB) << 3 * P / 2 << 4 * P;
    QTest::newRow("colour RGB8Packed as is") << QByteArray(kColorSerial) << 0x02180014 << uint(SR_PIXEL_FORMAT_RGB)
                                            << 3 * P << 3 * P;
    QTest::newRow("colour YUYV to RGB") << QByteArray(kColorSerial) << 0x02100032 << uint(SR_PIXEL_FORMAT_RGB)
                                       << 3 * P << 4 * P;
    QTest::newRow("mono Mono12 to Mono8") << QByteArray(kMonoSerial) << 0x01100005 << uint(SR_PIXEL_FORMAT_MONO8)
                                         << 3 * P << 4 * P;
    QTest::newRow("mono Mono10Packed to Mono8") << QByteArray(kMonoSerial) << 0x010C0004
                                               << uint(SR_PIXEL_FORMAT_MONO8) << 3 * P / 2 << 3 * P / 2;
    QTest::newRow("colour BayerRG16 never drawn") << QByteArray(kColorSerial) << 0x0110002F << 0u << 2 * P << 2 * P;
}

void TestCameraObject::framesReachRender()
{
    QFETCH(QByteArray, serial);
    QFETCH(int, pixelFormat);
    QFETCH(uint, srFormat);
    QFETCH(uint, payload);
    QFETCH(uint, display);
    CameraHolder cam(OpenNew(serial.constData()));
    QVERIFY(cam.p);
    QTRY_COMPARE_WITH_TIMEOUT(ThreadCount(), 0, kThreadSettleMs);
    QCOMPARE(cam->OpenCamera(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(ThreadCount(), 2, kThreadSettleMs); // display and rate control
    QCOMPARE(cam->SetIntegerNodePropertyValue("Width", 640), 1);
    QCOMPARE(cam->SetIntegerNodePropertyValue("Height", 480), 1);
    QCOMPARE(cam->SetEnumerationNodePropertyValue("PixelFormat", pixelFormat), 1);
    int nSizeCalls = 0;
    cam->SetFrameSizeChangedCallBack([](int w, int h, void* p) {
        if (w == 640 && h == 480)
            ++*static_cast<int*>(p);
    }, &nSizeCalls);
    cam->SetPlayWnd(reinterpret_cast<void*>(0x42));

    QCOMPARE(cam->OnStartGettingFrame(true), 0);
    QCOMPARE(cam->GetCameraState(), CAMERA_STATE_GRABBING);
    QTRY_COMPARE_WITH_TIMEOUT(ThreadCount(), 4, kThreadSettleMs);
    QCOMPARE(cam->GetPayloadSize(), payload);
    QCOMPARE(cam->GetDisplayBufferSize(), display);
    if (srFormat != 0) {
        QTRY_VERIFY_WITH_TIMEOUT(m_render.UploadCount() >= 3, 5000);
        QCOMPARE(nSizeCalls, 1);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(cam->GetRecvFrameNum() >= 3, 5000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(cam->IsHaveFrameData(), 5000);

    QCOMPARE(cam->CloseCamera(), 0);
    QCOMPARE(cam->GetCameraState(), CAMERA_STATE_CLOSED);
    QVERIFY(!cam->IsHaveFrameData());
    // Every worker was joined: no thread is left and nothing is drawn after
    // the close.
    QTRY_COMPARE_WITH_TIMEOUT(ThreadCount(), 0, kThreadSettleMs);
    const std::vector<RecordingRender::Upload> uploads = m_render.Uploads();
    if (srFormat == 0) {
        QVERIFY(uploads.empty());
        return;
    }
    for (const auto& upload : uploads) {
        QCOMPARE(upload.nWidth, 640);
        QCOMPARE(upload.nHeight, 480);
        QCOMPARE(upload.nFormat, srFormat);
        QVERIFY(upload.thread != std::this_thread::get_id());
    }
    QVERIFY(uploads.back().bNonZero);
    QVERIFY(m_render.m_nDisplays.load() > 0);
    // Every worker was joined above: nothing is left that could draw.
    const size_t nAfterClose = m_render.UploadCount();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_render.UploadCount(), nAfterClose);
}

void TestCameraObject::jpegCameraRefusesLiveView()
{
    CameraHolder cam(OpenNew(kColorSerial));
    QVERIFY(cam.p);
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->SetEnumerationNodePropertyValue("ImageCompressionMode", 1), 1);
    JaGvspPixelType eType = 0;
    QCOMPARE(cam->GetCurPixelFormat(eType), 1);
    QVERIFY(cam->IsJPGFormat(eType));
    QVERIFY(!cam->IsBayerFrame());
    QCOMPARE(cam->OnStartGettingFrame(true), -28);
    QCOMPARE(cam->GetCameraState(), CAMERA_STATE_OPENED);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraObject::displayIsPacedAndIdle()
{
    CameraHolder cam(OpenNew(kMonoSerial));
    QVERIFY(cam.p);
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->SetIntegerNodePropertyValue("Width", 320), 1);
    QCOMPARE(cam->SetIntegerNodePropertyValue("Height", 240), 1);
    QCOMPARE(cam->SetEnumerationNodePropertyValue("PixelFormat", 0x01080001), 1); // Mono8
    cam->SetPlayWnd(reinterpret_cast<void*>(0x42));
    cam->SetDisplayMode(8); // 30 frames per second
    QCOMPARE(cam->OnStartGettingFrame(true), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_render.UploadCount() >= 1, 5000);

    const size_t nStartUploads = m_render.UploadCount();
    const double fCpuStart = ProcessCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    QTest::qWait(2000);
    const double fCpu = ProcessCpuSeconds() - fCpuStart;
    const double fWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double fShownRate = double(m_render.UploadCount() - nStartUploads) / fWall;
    // The status bar's measurements.
    float fResulting = 0.0f;
    QCOMPARE(cam->GetFloatNodePropertyValue("ResultingFrameRate", &fResulting), 1);
    const float fReceived = cam->GetActualFrameRate();
    // A window of the rate meter may hold a frame or two of the producer's
    // catch-up after a delay on a loaded machine.
    QVERIFY2(fReceived > 0.0f && fReceived <= fResulting * 1.2f, qPrintable(QString::number(fReceived)));
    QVERIFY(cam->GetActualDisplayRate() > 0.0f);
    QVERIFY(cam->GetActualBandWidth() > 0.0f);

    // Display switched off: nothing more is uploaded or drawn.
    // Frames keep arriving: a frame on its way at the switch is let through
    // (two more received), then three more frames must draw nothing.
    cam->SetDisplayMode(10);
    const unsigned long long nRecvOff = cam->GetRecvFrameNum();
    QTRY_VERIFY_WITH_TIMEOUT(cam->GetRecvFrameNum() >= nRecvOff + 2, 5000);
    const size_t nOff = m_render.UploadCount();
    const int nDisplaysOff = m_render.m_nDisplays.load();
    const unsigned long long nRecvCheck = cam->GetRecvFrameNum();
    QTRY_VERIFY_WITH_TIMEOUT(cam->GetRecvFrameNum() >= nRecvCheck + 3, 5000);
    cam->SetDisplayFrame();
    QCOMPARE(m_render.UploadCount(), nOff);
    QCOMPARE(m_render.m_nDisplays.load(), nDisplaysOff);
    QCOMPARE(cam->CloseCamera(), 0);

    // About 30 frames per second are shown (the interval starts at 33 ms and
    // is tuned once a second).
    QVERIFY2(fShownRate > 15.0 && fShownRate < 45.0, qPrintable(QString::number(fShownRate)));
    // Four worker threads that waited by spinning would each keep a core
    // busy; sleeping ones leave it mostly idle.
    QVERIFY2(fCpu < 0.5 * fWall, qPrintable(QStringLiteral("cpu %1 s in %2 s").arg(fCpu).arg(fWall)));
}

void TestCameraObject::stopWithoutGrabbing()
{
    CameraHolder cam(OpenNew(kMonoSerial));
    QVERIFY(cam.p);
    QCOMPARE(cam->StopGettingFrame(), -17);
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->StopGettingFrame(), -17);
    // A failed stop leaves the camera grabbing; the close still ends it.
    QCOMPARE(cam->OnStartGettingFrame(true), 0);
    QCOMPARE(jasdk_test_script_result("JA_CC_StopGrabbing", int(JA_E_NETER), 2), 0);
    QCOMPARE(cam->StopGettingFrame(), -56);
    QCOMPARE(cam->GetCameraState(), CAMERA_STATE_GRABBING);
    QCOMPARE(cam->CloseCamera(), 0);
    QCOMPARE(cam->GetCameraState(), CAMERA_STATE_CLOSED);
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraObject::workerThreadFailureIsReported_data()
{
    QTest::addColumn<bool>("bAtStart");
    QTest::newRow("open") << false;
    QTest::newRow("start of live view") << true;
}

void TestCameraObject::workerThreadFailureIsReported()
{
    // A worker that cannot be created fails the step with "Startup thread
    // failed." (-3) for the caller to report; the process goes on, and
    // nothing half-started is left behind.
    QFETCH(bool, bAtStart);
    CameraHolder cam(OpenNew(kMonoSerial));
    QVERIFY(cam.p);
    if (bAtStart)
        QCOMPARE(cam->OpenCamera(), 0);
    const CameraState eBefore = cam->GetCameraState();
    const int nThreadsBefore = ThreadCount();
    {
        NoNewThreads noThreads;
        QVERIFY(noThreads.IsActive());
        QCOMPARE(bAtStart ? cam->OnStartGettingFrame(true) : cam->OpenCamera(), -3);
    }
    QCOMPARE(QFunction::GenerateCameraOperateError(-3), QStringLiteral("Startup thread failed."));
    QCOMPARE(cam->GetCameraState(), eBefore);
    QTRY_VERIFY_WITH_TIMEOUT(ThreadCount() <= nThreadsBefore, kThreadSettleMs);
    // Once threads can be made again, the same step works.
    if (bAtStart) {
        QCOMPARE(cam->OnStartGettingFrame(true), 0);
        QCOMPARE(cam->StopGettingFrame(), 0);
    } else {
        QCOMPARE(cam->OpenCamera(), 0);
    }
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraObject::otherExceptionTypesAreIgnored()
{
    CameraHolder cam(OpenNew(kMonoSerial));
    QVERIFY(cam.p);
    DisconnectRecord record;
    QCOMPARE(cam->OpenCamera(), 0);
    cam->SetCameraDisconnectCallBackInfo(OnDisconnect, &record);
    CameraExceptionCallBackFunc(0x8002, cam.p);
    CameraExceptionCallBackFunc(JA_EXCEPTION_DEV_DISCONNECT, nullptr);
    QCOMPARE(record.nCalls.load(), 0);
    QCOMPARE(jasdk_test_fire_disconnect(kMonoSerial), 0);
    QTRY_COMPARE(record.nCalls.load(), 1);
    QCOMPARE(record.lLastId.load(), cam->GetCameraID());
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraObject::unpluggedCameraStopsItsWorkers()
{
    CameraHolder cam(OpenNew(kLineSerial));
    QVERIFY(cam.p);
    DisconnectRecord record;
    QCOMPARE(cam->OpenCamera(), 0);
    cam->SetCameraDisconnectCallBackInfo(OnDisconnect, &record);
    QCOMPARE(cam->SetIntegerNodePropertyValue("Width", 512), 1);
    QCOMPARE(cam->SetIntegerNodePropertyValue("Height", 64), 1);
    QCOMPARE(cam->OnStartGettingFrame(true), 0);
    QTRY_VERIFY_WITH_TIMEOUT(cam->IsHaveFrameData(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ThreadCount(), 4, kThreadSettleMs);

    QCOMPARE(jasdk_test_remove_device(kLineSerial), 0);
    QTRY_COMPARE_WITH_TIMEOUT(record.nCalls.load(), 1, 5000);
    QCOMPARE(record.lLastId.load(), cam->GetCameraID());
    QTRY_COMPARE_WITH_TIMEOUT(ThreadCount(), 0, kThreadSettleMs); // the report joined all four workers first
    QCOMPARE(cam->GetCameraState(), CAMERA_STATE_GRABBING); // the GUI closes it

    cam->CloseCamera();
    QCOMPARE(cam->GetCameraState(), CAMERA_STATE_CLOSED);
    QCOMPARE(record.nCalls.load(), 1);
    QCOMPARE(cam->OpenCamera() < 0, true); // gone
    QCOMPARE(cam->GetCameraState(), CAMERA_STATE_CLOSED);
}

void TestCameraObject::disconnectCloseAndLastReleaseOnThreeThreads()
{
    SANITIZER_ONLY();
    for (int nRound = 0; nRound < 6; ++nRound) {
        QCamera* pCamera = OpenNew(kMonoSerial);
        QVERIFY(pCamera);
        pCamera->AddRef(); // the registry's reference
        pCamera->AddRef(); // the GUI's reference for the close
        DisconnectRecord record;
        QCOMPARE(pCamera->OpenCamera(), 0);
        const long lId = pCamera->GetCameraID();
        pCamera->SetCameraDisconnectCallBackInfo(OnDisconnect, &record);
        QCOMPARE(pCamera->SetIntegerNodePropertyValue("Width", 320), 1);
        QCOMPARE(pCamera->SetIntegerNodePropertyValue("Height", 240), 1);
        QCOMPARE(pCamera->OnStartGettingFrame(true), 0);
        QTRY_VERIFY_WITH_TIMEOUT(pCamera->IsHaveFrameData(), 5000);

        // The SDK reports the disconnect on a thread of its own while the GUI
        // closes the camera and the registry drops its reference on a third
        // thread; the rounds shift which of them comes last. In the odd
        // rounds the report is still in its receiver while the close and
        // both releases run: the camera must outlive it (a camera freed
        // under it shows under the address sanitizer).
        const bool bSlowReceiver = nRound % 2 == 1;
        record.nDelayMs = bSlowReceiver ? 30 : 0;
        std::atomic<bool> bGo{false};
        std::thread registry([&] {
            while (!bGo.load())
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(nRound * 4));
            pCamera->ReleaseRef();
        });
        bGo.store(true);
        QCOMPARE(jasdk_test_fire_disconnect(kMonoSerial), 0);
        if (bSlowReceiver)
            QTRY_VERIFY_WITH_TIMEOUT(record.bEntered.load(), 5000);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds((nRound % 3) * 2));
        const int nClose = pCamera->CloseCamera();
        QVERIFY(nClose <= 0);
        pCamera->ReleaseRef();
        registry.join();
        // The camera is gone (last reference on either thread) and every
        // report of the SDK thread has ended with it.
        QVERIFY(record.nCalls.load() <= 1);
        if (record.nCalls.load() == 1)
            QCOMPARE(record.lLastId.load(), lId);
    }
    // Every worker of every round was joined, and the device is free again.
    QTRY_COMPARE_WITH_TIMEOUT(ThreadCount(), 0, kThreadSettleMs);
    CameraHolder cam(OpenNew(kMonoSerial));
    QVERIFY(cam.p);
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->CloseCamera(), 0);
}

QTEST_GUILESS_MAIN(TestCameraObject)
#include "tst_CameraObject.moc"
