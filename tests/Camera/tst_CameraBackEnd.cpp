// The rest of the camera back end against the simulated cameras: the
// registry and its references across threads, device discovery over a
// changing device list, the render calls of the live feed, embedded frame
// information, image capture with its policies, and raw recording.
#include "Framekit.h"
#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraHost.h"
#include "QCameraRef.h"
#include "QDeviceDetectThread.h"
#include "QDeviceText.h"
#include "QEmbeddedInfoDecoder.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QRenderInterface.h"
#include "QSaveEnvironment.h"
#include "ZiDovuzoRidavazTest.h"
#include "../CameraTestKit.h"
#include "../FifoWatchdog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

// Makes the record known to Qt's meta-type system, so that initTestCase can register it by its
// type alone.
Q_DECLARE_METATYPE(_EMBEDDED_IMAGE_INFO_)

// The imaging library's handle, made to fail on demand: this definition
// stands in front of the library's own, which it calls otherwise.
namespace {
// Atomic because the imaging handle may be asked for on a thread other than the one that flips the
// flag. It is raised around a single start in startFailsWithoutImagingHandle and must be down
// again before anything else needs a handle.
std::atomic<bool> g_bImagingHandleFails{false};
}

extern "C" void* JA_MP_CreateHandle(void)
{
    if (g_bImagingHandleFails.load())
        return nullptr;
    using CreateFn = void* (*)();
    // RTLD_NEXT searches the objects loaded after this one; a default lookup would find this very
    // function and recurse. That works only while the imaging library is linked dynamically. The
    // static is resolved once, and C++ makes its first initialisation thread-safe.
    static const CreateFn pReal = reinterpret_cast<CreateFn>(dlsym(RTLD_NEXT, "JA_MP_CreateHandle"));
    // A lookup that finds nothing ends in a null handle, which callers see as the same failure the
    // flag produces.
    return pReal ? pReal() : nullptr;
}

using namespace CameraTestKit;

namespace {

const char* const kMonoSerial = "SIM10000001";
const char* const kUsbSerial = "SIM20000001";
const char* const kColorSerial = "SIM10000002";
const char* const kBootSerial = "SIM20000003";
// The value written to the PixelFormat node. The frames then carry one byte per pixel, on which
// the expected sizes below rest: 320 x 240 gives 76800 bytes.
const int kMono8 = 0x01080001;
// Not a real window. The fake renderer logs its number and nothing else, so the handle 0x42 shows
// up as 66 in the expected calls; nothing may dereference it.
void* const kWindow = reinterpret_cast<void*>(0x42);

// Counts what the SDK reports for both transports. This includes the boot-loader device, which
// discovery skips, so tests expect one camera fewer. It can also exceed the list's capacity (see
// discoveryWarnsOnceWhenListIsCut), so don't use it as a bound for the list's entries.
unsigned int EnumeratedCount()
{
    JA_CC_DEVICE_INFO_LIST stList;
    memset(&stList, 0, sizeof(stList));
    JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &stList);
    return stList.nDeviceNum;
}

// The render calls of the live feed, in order.
class CallLogRender : public QRenderInterface
{
public:
    // The comma operator logs first and then yields the return value, as in the other one-line
    // overrides. Handles are invented numbers from 0x5001 up: distinct, not null and not to be
    // dereferenced.
    void* CreateHandle() override { return Log("CreateHandle"), reinterpret_cast<void*>(0x5000 + ++m_nHandles); }
    unsigned int Init(void*, tagSRPixelFormat eFormat, tagSRRenderEngine eEngine, unsigned int n) override
    {
        return Log(QStringLiteral("Init %1 %2 %3").arg(int(eFormat)).arg(int(eEngine)).arg(n)), 1;
    }
    unsigned int AddSubPort(void*, void* hWnd, unsigned int nPort, tagSRDisplayEffect eEffect) override
    {
        // The lock is taken here instead of calling Log, because the port state and the log entry
        // change together and std::mutex is not recursive: calling Log with the lock held would
        // deadlock.
        std::lock_guard<std::mutex> lock(m_lock);
        m_bPort = hWnd != nullptr;
        m_calls << QStringLiteral("AddSubPort %1 %2 %3").arg(quintptr(hWnd)).arg(nPort).arg(int(eEffect));
        return m_bPort ? 1 : 0;
    }
    unsigned int DelSubPort(void*, unsigned int nPort) override
    {
        return Log(QStringLiteral("DelSubPort %1").arg(nPort)), 1;
    }
    unsigned int SetVerticalSyncPeriod(void*, unsigned int nPort, unsigned int nPeriod) override
    {
        return Log(QStringLiteral("SetVerticalSyncPeriod %1 %2").arg(nPort).arg(nPeriod)), 1;
    }
    unsigned int SetCallBack(void*, unsigned int nPort, unsigned int n, SRDrawCallBack, void*) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls << QStringLiteral("SetCallBack %1 %2").arg(nPort).arg(n);
        // Succeeds only after AddSubPort was given a window, so a start that skips or reorders
        // that step gets a failure back from the renderer.
        return m_bPort ? 1 : 0;
    }
    unsigned int SetDisplayRect(void*, unsigned int, tagSRRectF*, tagSRRectF*) override
    {
        return Log("SetDisplayRect"), 1;
    }
    unsigned int UpdateFrameData(void*, unsigned char*, int nWidth, int nHeight) override
    {
        return Log(QStringLiteral("UpdateFrameData %1x%2").arg(nWidth).arg(nHeight)), 1;
    }
    unsigned int Display(void*, unsigned int nPort, void* hWnd) override
    {
        return Log(QStringLiteral("Display %1 %2").arg(nPort).arg(quintptr(hWnd))), 1;
    }
    unsigned int WndResolutionChange(void*, unsigned int) override { return Log("WndResolutionChange"), 1; }
    unsigned int DestroyHandle(void*) override { return Log("DestroyHandle"), 1; }
    unsigned int Rotate(void*, unsigned int nPort, tagSRTransformParam* p) override
    {
        // Only the first item is read, so the caller must pass at least one; the logged count
        // shows how many came. A half turn reads "Rotate 0 1 axis 0,0,1 angle 180".
        const tagSRTransformItem& item = p->pItems[0];
        return Log(QStringLiteral("Rotate %1 %2 axis %3,%4,%5 angle %6")
                       .arg(nPort)
                       .arg(p->nCount)
                       .arg(double(item.x))
                       .arg(double(item.y))
                       .arg(double(item.z))
                       .arg(double(item.angle))),
               1;
    }

    QStringList Calls()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Returned by value: the feed may be appending while the test reads, and a reference would
        // outlive the lock.
        return m_calls;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Empties the log only. The port state and the handle counter carry over to the next test
        // function.
        m_calls.clear();
    }
    int Count(const QString& strPrefix)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        int n = 0;
        // Matches by prefix, so "Display" counts "Display 0 66" but not "SetDisplayRect", which
        // starts differently.
        for (const QString& s : m_calls)
            n += s.startsWith(strPrefix) ? 1 : 0;
        return n;
    }

private:
    void Log(const QString& s)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls << s;
    }

    // Guards m_calls and m_bPort, which the render calls change while the test thread reads the
    // log.
    std::mutex m_lock;
    QStringList m_calls;
    bool m_bPort = false;
    int m_nHandles = 0;
};

// A clock and a disk of the test's own.
class FakeEnvironment : public QSaveEnvironment
{
public:
    int64_t SteadyMs() override { return m_nNowMs.load(); }
    unsigned long long FreeMegabytes(const QString& strPath) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The slash added to both sides makes the folder match itself and what lies below it, but
        // not a neighbour: "/t/fulldisk" covers "/t/fulldisk/target.raw" and not "/t/fulldisk2".
        // It is a plain text comparison, so the folder must be spelled the way the caller spells
        // its path.
        if (!m_strFullDisk.isEmpty() && (strPath + '/').startsWith(m_strFullDisk + '/'))
            return 0;
        return m_nFreeMb.load();
    }
    // Everything under this folder lies on a disk with no space left.
    void SetFullDisk(const QString& strFolder)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_strFullDisk = strFolder;
    }

    // Both values are atomic because camera threads may read them while the test moves the clock
    // or shrinks the disk. The clock stands still until a test sets it. 50000 is well above the
    // limit of 1000 that freeSpaceLimit pins down.
    std::atomic<int64_t> m_nNowMs{100000};
    std::atomic<unsigned long long> m_nFreeMb{50000};

private:
    std::mutex m_lock;
    QString m_strFullDisk;
};

// What the camera's worker threads told the central window.
class RecordingHost : public QCameraHost
{
public:
    void OnShowMsg(QString strTitle, QString strDetail, int) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Title and detail are joined as "title: detail", so a test can check the title with a
        // prefix such as "Hint: ".
        m_messages << strTitle + QStringLiteral(": ") + strDetail;
    }
    void OnShowSaveMsg(QString strMsg, QString strSavePath) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_saveMessages << strMsg + QStringLiteral(" ") + strSavePath;
    }
    void UpdateCaptureBtnAndAction(bool bCapturing) override
    {
        // Only the end of a capture is counted; a call that reports a running capture is ignored.
        if (!bCapturing)
            ++m_nCaptureEnded;
    }
    void OnStopRecording() override { ++m_nStops; }
    bool IsEmbedWidgetVisible() override { return m_bEmbedVisible.load(); }

    QStringList Messages()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_messages;
    }
    QStringList SaveMessages()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_saveMessages;
    }

    // These counters run on for the whole test program, as init does not reset them. Tests
    // therefore note the value first and compare with that value plus one.
    std::atomic<int> m_nStops{0};
    std::atomic<int> m_nCaptureEnded{0};
    // Answers the camera's question whether the information widget is shown; off unless a test
    // turns it on.
    std::atomic<bool> m_bEmbedVisible{false};

private:
    std::mutex m_lock;
    QStringList m_messages;
    QStringList m_saveMessages;
};

// Builds a camera from the first listed device with this serial, or returns null when none is
// listed. No reference is taken for the caller: wrap the result with QCameraRef::AddRefTo or give
// it to the registry.
QCamera* NewCamera(const char* pSerial)
{
    JA_CC_DEVICE_INFO stInfo;
    // The qualification matters: inside this namespace an unqualified name would find this
    // function and not the kit's, which takes a device record.
    return FindFirstListedDevice(pSerial, stInfo) ? CameraTestKit::NewCamera(stInfo) : nullptr;
}

// Registers a new colour camera whose only reference is the registry's;
// its id, or -1.
long RegisterNewCamera(QCameraContainer* pRegistry)
{
    QCamera* pNew = NewCamera(kColorSerial);
    if (!pNew)
        return -1;
    // Read before the camera is handed over. Afterwards the registry holds the only reference, and
    // the pointer is good only as long as the registry keeps the camera.
    const long lId = pNew->GetCameraID();
    return pRegistry->AddCamera(pNew) == 1 ? lId : -1;
}

QStringList FilesIn(const QString& strFolder)
{
    // Hidden files are listed too, so a leftover probe file cannot go unnoticed, and sorting by
    // name keeps comparisons stable. A folder that does not exist gives an empty list, which is
    // how frameRule reads 0 before the first image.
    return QDir(strFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A disk that fills up: while set, this process may write no file beyond
// the limit, and a write past it comes back short instead of raising
// SIGXFSZ. Lifted at the latest when it goes.
class FileSizeLimit
{
public:
    ~FileSizeLimit() { Lift(); }
    // Each Set needs its Lift before the next Set; otherwise the lowered limit would be stored as
    // the one to go back to. A failing QCOMPARE returns from this method only, so callers check
    // currentTestFailed afterwards. The limit holds for the whole process, so keep it around the
    // SaveRecord calls and nothing else.
    void Set(rlim_t nBytes)
    {
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &m_previous), 0);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        // Done before the limit is lowered, because the default action of SIGXFSZ ends the process
        // at the first write that goes too far.
        QCOMPARE(sigaction(SIGXFSZ, &ignore, &m_previousAction), 0);
        // Set before setrlimit, so that the signal action is restored even when lowering the limit
        // fails.
        m_bSet = true;
        struct rlimit limited = m_previous;
        // Only the soft limit goes down. The hard limit stays, so an unprivileged process can
        // raise the soft one again in Lift.
        limited.rlim_cur = nBytes;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    void Lift()
    {
        // Lets the explicit Lift and the one in the destructor follow each other; the second does
        // nothing.
        if (!m_bSet)
            return;
        m_bSet = false;
        // The limit goes up first and the signal action comes back second, so no write in between
        // can meet the low limit with the default action in force.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        sigaction(SIGXFSZ, &m_previousAction, nullptr);
    }

private:
    bool m_bSet = false;
    struct rlimit m_previous {};
    struct sigaction m_previousAction {};
};

} // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase and cleanupTestCase
// once around them all and init and cleanup around each test function and each data row. A slot
// ending in _data supplies the rows for the slot of that name. The fake renderer, environment and
// host are members shared by the tests, so anything init does not put back carries over.
class TestCameraBackEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void registryLookups();
    void registryDeleteWhileHeld();
    void registryLookUpHoldsOneReference();
    void registryConcurrentDeleteWhileHeld();

    void deviceTextIsBoundedAndWhole_data();
    void deviceTextIsBoundedAndWhole();
    void discoveryFollowsDeviceList();
    void discoveryRefreshesRemoteNames();
    void discoveryEnumerationFailure();
    void discoveryWarnsOnceWhenListIsCut();

    void renderCallsInOrderAndRotation();
    void startFailsWithoutImagingHandle();

    void embeddedDecoding_data();
    void embeddedDecoding();
    void embeddedSelectorProbe();
    void embeddedInfoFromLiveFrames();

    void encoderBufferHoldsPaddedBmp();
    void savesLiveFrameAsBmpJpegRaw();
    void freeSpaceLimit_data();
    void freeSpaceLimit();
    void frameRule();
    void timeRule();
    void captureRunsOnSaveThread();
    void unsafeCameraNames_data();
    void unsafeCameraNames();
    void saveErrorsWithoutCentralWindow();

    void recordingOfExactSize();
    void recordingRefusals();
    void recordingStopsWhenDiskRunsLow();
    void recordingWriteFailureStops();
    void recordingShortWriteKeepsWholeFrames();
    void recordingSpaceCheckedWhereFileLands();

private:
    // A camera streaming frames of the given size into the save buffer.
    QCamera* StartMono(int nWidth, int nHeight);
    void ConfigureCapture(int nFormat, int nMode);
    // Stops the camera on the frame it holds, which each SaveRecord writes
    // again, hosts it in the test's window and starts recording to the
    // file in the output folder.
    void StartRecordingHeldFrame(QCamera* pCamera, const QByteArray& file);

    // Holds the settings folder, the output folder and the pretended full disk; it is removed with
    // everything in it when the test object goes.
    QTemporaryDir m_dir;
    QString m_strOutput;
    CallLogRender m_render;
    FakeEnvironment m_env;
    RecordingHost m_host;
};

void TestCameraBackEnd::initTestCase()
{
    qRegisterMetaType<_EMBEDDED_IMAGE_INFO_>();
    QVERIFY(m_dir.isValid());
    // Comes before the first Instance call below, so the settings object is made with the
    // temporary folder already in place and not with the folder of the test program.
    QLocalCfg::SetProgramDir(m_dir.path());
    QVERIFY(QLocalCfg::Instance());
    QVERIFY(QFunction::Instance());
    // The camera class and the save environment are given plain pointers to members of this
    // object. cleanupTestCase has to withdraw them before the object is destroyed.
    QCamera::SetRenderInterface(&m_render);
    QSaveEnvironment::Install(&m_env);
    m_strOutput = m_dir.path() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(m_strOutput));
}

void TestCameraBackEnd::init()
{
    // Puts the simulated SDK back to its starting state first, so that devices added or removed
    // and results scripted by one test do not reach the next.
    jasdk_test_reset();
    m_render.Clear();
    m_env.m_nFreeMb.store(50000);
    m_env.m_nNowMs.store(100000);
    m_env.SetFullDisk(QString());
    QLocalCfg::Instance()->SetDataOutputFolder(m_strOutput);
    // With index type 1 and the prefix "img" the saved files are called img1, img2 and so on, the
    // names that frameRule and captureRunsOnSaveThread expect.
    QLocalCfg::Instance()->SetImgSaveFileNameIndexType(1);
    QLocalCfg::Instance()->SetImgSavePreFileName(QStringLiteral("img"));
}

void TestCameraBackEnd::cleanup()
{
    // Runs after a failed test as well. The test function's own references are gone by now, so
    // releasing the registry drops the cameras it still held before their output folder is
    // deleted.
    QCameraContainer::ReleaseInstance();
    QDir(m_strOutput).removeRecursively();
    // The folder is made again because init points the settings at it, and because several tests
    // compare its whole listing and need to start from an empty one.
    QDir().mkpath(m_strOutput);
    jasdk_test_set_settings_file(nullptr);
}

void TestCameraBackEnd::cleanupTestCase()
{
    QSaveEnvironment::Install(nullptr);
    QCamera::SetRenderInterface(nullptr);
    QLocalCfg::ReleaseInstance();
    QFunction::Release();
}

// ---- registry -----------------------------------------------------------------------------------

void TestCameraBackEnd::registryLookups()
{
    // Three cameras are registered in a known order: USB at index 0, then two GigE cameras that
    // share one address. The test keeps references of its own, so it can tell what the registry
    // drops from what is destroyed.
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    QVERIFY(pRegistry);
    QCOMPARE(pRegistry->GetCurrentCameraID(), -1L);
    QCOMPARE(pRegistry->AddCamera(nullptr), 0);

    // A USB3 camera whose record carries the GigE camera's address bytes at
    // the place of the GigE address: it has no address and is never found by one.
    QCameraRef usb = QCameraRef::AddRefTo(NewCamera(kUsbSerial));
    QCameraRef first = QCameraRef::AddRefTo(NewCamera(kMonoSerial));
    QCameraRef second = QCameraRef::AddRefTo(NewCamera(kMonoSerial)); // same address
    QVERIFY(usb && first && second);
    QVERIFY(first->GetIP() != 0);
    {
        JA_CC_DEVICE_INFO stUsb;
        QVERIFY(FindFirstListedDevice(kUsbSerial, stUsb));
        QCOMPARE(stUsb.nTLayerType, static_cast<unsigned int>(JA_USB_DEVICE));
        stUsb.SpecialInfo.stGigEInfo.nCurrentIp = first->GetIP();
        // The overwritten record must not give the USB camera an address: the transport type
        // decides whether those bytes are read as one.
        usb->SetJACCDevInfo(stUsb);
        QCOMPARE(usb->GetIP(), 0u);
    }
    QCOMPARE(pRegistry->AddCamera(usb.Get()), 1);
    QCOMPARE(pRegistry->AddCamera(first.Get()), 1);
    QCOMPARE(pRegistry->AddCamera(second.Get()), 1);
    QCOMPARE(pRegistry->GetTotalCameraNum(), 3);

    // A look-up hands out a counted reference, which the QCameraRef constructor takes over and
    // gives back at the end of its life. Wrapping even the look-ups expected to fail keeps a wrong
    // hit from leaking a reference.
    QVERIFY(!QCameraRef(pRegistry->GetCamera(-1)));
    QVERIFY(!QCameraRef(pRegistry->GetCamera(first->GetCameraID() + 1000)));
    QVERIFY(!QCameraRef(pRegistry->GetCameraByIndex(-1)));
    // One past the end: the valid indexes are 0 to 2.
    QVERIFY(!QCameraRef(pRegistry->GetCameraByIndex(3)));
    // Zero means "no address". The USB camera reports 0, yet asking for 0 must not find it.
    QVERIFY(!QCameraRef(pRegistry->GetCameraByIP(0)));
    {
        QCameraRef byId(pRegistry->GetCamera(second->GetCameraID()));
        QCOMPARE(byId.Get(), second.Get());
        QCameraRef byIndex(pRegistry->GetCameraByIndex(2));
        // Indexes follow the order of registration, so index 2 is the camera added last.
        QCOMPARE(byIndex.Get(), second.Get());
        // Two cameras at one address: the one registered first.
        QCameraRef byIp(pRegistry->GetCameraByIP(first->GetIP()));
        QCOMPARE(byIp.Get(), first.Get());
    }

    pRegistry->DelCameraByID(-1);
    pRegistry->DelCameraByID(first->GetCameraID() + 1000);
    // Deleting an id that no camera has leaves the registry as it was.
    QCOMPARE(pRegistry->GetTotalCameraNum(), 3);

    pRegistry->SetCurrentCameraID(second->GetCameraID());
    QCOMPARE(pRegistry->GetCurrentCameraID(), second->GetCameraID());

    QCameraContainer::ReleaseInstance();
    // The second call finds no registry and must be harmless. The next Instance call makes a new
    // one, which starts empty and with no current camera (-1).
    QCameraContainer::ReleaseInstance();
    QCameraContainer* pFresh = QCameraContainer::Instance();
    QVERIFY(pFresh);
    QCOMPARE(pFresh->GetTotalCameraNum(), 0);
    QCOMPARE(pFresh->GetCurrentCameraID(), -1L);
    // The cameras outlived the registry: the test still holds them.
    QVERIFY(first->GetCameraID() > 0);
}

void TestCameraBackEnd::registryDeleteWhileHeld()
{
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    const long lId = RegisterNewCamera(pRegistry);
    QVERIFY(lId >= 0);

    // The look-up adds a reference to the registry's own. DelCameraByID gives up only the
    // registry's, so the camera must go on working for this holder.
    QCameraRef held(pRegistry->GetCamera(lId));
    QVERIFY(held);
    pRegistry->DelCameraByID(lId);
    QCOMPARE(pRegistry->GetTotalCameraNum(), 0);
    QVERIFY(!QCameraRef(pRegistry->GetCamera(lId)));
    // Still alive for its holder, opened and closed through it.
    QCOMPARE(held->GetCameraID(), lId);
    QCOMPARE(held->OpenCamera(), 0);
    QCOMPARE(held->CloseCamera(), 0);
}

void TestCameraBackEnd::registryLookUpHoldsOneReference()
{
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    const long lId = RegisterNewCamera(pRegistry);
    QVERIFY(lId >= 0);
    QVERIFY(!QCameraRef::LookUp(-1));
    QVERIFY(!QCameraRef::LookUp(lId + 1000));

    // JA_CC_DestroyHandle stands in as the sign that a camera was destroyed: the call count must
    // stay put while the reference is held and rise once the inner block ends.
    const unsigned nDestroyed = jasdk_test_call_count("JA_CC_DestroyHandle");
    {
        QCameraRef held = QCameraRef::LookUp(lId);
        QVERIFY(held);
        QCOMPARE(held->GetCameraID(), lId);
        QCOMPARE(held->OpenCamera(), 0);
        pRegistry->DelCameraByID(lId);
        // Gone from the registry, alive for its holder.
        QVERIFY(!QCameraRef::LookUp(lId));
        QCOMPARE(jasdk_test_call_count("JA_CC_DestroyHandle"), nDestroyed);
    }
    // The holder's was the last reference: the camera went with it.
    QVERIFY(jasdk_test_call_count("JA_CC_DestroyHandle") > nDestroyed);

    // No registry (shutdown): nothing is found and none is made up.
    QCameraContainer::ReleaseInstance();
    QVERIFY(!QCameraRef::LookUp(lId));
}

void TestCameraBackEnd::registryConcurrentDeleteWhileHeld()
{
    // Readers look cameras up and use them while another thread keeps
    // adding and removing them; a looked-up camera must never be destroyed
    // under its holder.
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    std::atomic<bool> bStop{false};
    std::atomic<long> nUses{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        // The reader's number is captured by value, since the loop variable changes; the rest is
        // captured by reference. The threads must therefore be joined before this function
        // returns.
        readers.emplace_back([&, r] {
            while (!bStop.load()) {
                const int nCount = pRegistry->GetTotalCameraNum();
                for (int i = 0; i < nCount; ++i) {
                    // Each reader uses its own kind of look-up (by index, by address or by the
                    // current id), so all three are raced against adding and deleting.
                    QCameraRef camera(r == 0 ? pRegistry->GetCameraByIndex(i)
                                             : r == 1 ? pRegistry->GetCameraByIP(0xC0A80A15)
                                                      : pRegistry->GetCamera(pRegistry->GetCurrentCameraID()));
                    // Expected now and then: the count and the current id may be out of date by
                    // the time of the look-up, because the other thread has deleted a camera in
                    // between.
                    if (!camera)
                        continue;
                    JA_CC_DEVICE_INFO stInfo;
                    camera->GetJACCDevInfo(stInfo);
                    char szName[128];
                    camera->GetCameraName(szName, sizeof(szName));
                    nUses.fetch_add(1);
                }
            }
        });
    }
    JA_CC_DEVICE_INFO stInfo;
    QVERIFY(FindFirstListedDevice(kMonoSerial, stInfo));
    // At least 300 rounds, and on until the readers have used cameras a
    // hundred times: on a loaded machine they may not run at all during
    // the first rounds.
    QElapsedTimer timer;
    timer.start();
    // The limit of 20 seconds ends the loop even if the readers hardly get to run, which is why
    // the last check asks for more than 0 uses and not for 100.
    for (int n = 0; n < 300 || (nUses.load() < 100 && timer.elapsed() < 20000); ++n) {
        QCamera* pCamera = QCamera::NewInstance();
        QVERIFY(pCamera);
        const long lId = QFunction::GetCameraIDIndex();
        pCamera->SetCameraID(lId);
        pCamera->SetJACCDevInfo(stInfo);
        pRegistry->AddCamera(pCamera);
        pRegistry->SetCurrentCameraID(lId);
        // Giving up the time slice in every second round varies how the threads interleave.
        if (n % 2 == 0)
            std::this_thread::yield();
        // Ids are handed out one after another, so lId - 1 is the camera of the round before. With
        // ids 7 and 8, the round that adds 8 deletes 7; there are thus one or two cameras at a
        // time and exactly one after the loop. In the first round the id matches nothing in this
        // registry.
        pRegistry->DelCameraByID(lId - 1);
    }
    bStop.store(true);
    for (std::thread& t : readers)
        t.join();
    QCOMPARE(pRegistry->GetTotalCameraNum(), 1);
    QVERIFY(nUses.load() > 0);
}

// ---- discovery ----------------------------------------------------------------------------------

void TestCameraBackEnd::deviceTextIsBoundedAndWhole_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    // 3 letters, the NUL and 12 more bytes make 16. The length is passed because the constructor
    // would otherwise stop at the NUL and drop the leftovers that must not appear in the text.
    QTest::newRow("short, NUL ended") << QByteArray("Cam\0xyzabcdefghi", 16) << QStringLiteral("Cam");
    // 19 letters cut to 16 leave A to P, a field with no terminator inside it.
    QTest::newRow("full field, no NUL") << QByteArray("ABCDEFGHIJKLMNOPQRS").left(16)
                                        << QStringLiteral("ABCDEFGHIJKLMNOP");
    // 14 ASCII bytes and the first two of a three-byte character.
    QTest::newRow("character cut by the field")
        << (QByteArray("ABCDEFGHIJKLMN") + QByteArray("\xE6\xB5\x8B", 3)).left(16) << QStringLiteral("ABCDEFGHIJKLMN");
    // 13 letters and a three-byte character fill the 16 bytes exactly, so nothing may be cut here.
    QTest::newRow("whole character at the end")
        << (QByteArray("ABCDEFGHIJKLM") + QByteArray("\xE6\xB5\x8B", 3)) << QString::fromUtf8("ABCDEFGHIJKLM\xE6\xB5\x8B");
}

void TestCameraBackEnd::deviceTextIsBoundedAndWhole()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    // The bound passed is 16 for each row and matches the length of each field above.
    QCOMPARE(QDeviceText::FromField(reinterpret_cast<const unsigned char*>(field.constData()), 16), text);
}

void TestCameraBackEnd::discoveryWarnsOnceWhenListIsCut()
{
    const unsigned int nInstalled = EnumeratedCount();
    // 300 extra devices exceed the 256 a list holds, whatever number was installed before. The
    // padding turns i = 7 into the serial CROWD0007, so the serials are all different.
    for (int i = 0; i < 300; ++i)
        QCOMPARE(jasdk_test_add_device(QStringLiteral("[Crowd%1]\nModel=mono\nTransport=USB3\nSerial=CROWD%2\n")
                                           .arg(i)
                                           .arg(i, 4, 10, QLatin1Char('0'))
                                           .toUtf8()
                                           .constData()),
                 JA_OK);
    // The SDK reports how many devices answered, not how many fit in the list; the warning text
    // below relies on that.
    QCOMPARE(EnumeratedCount(), nInstalled + 300);

    QSignalSpy log(QFunction::Instance(), &QFunction::SigShowMessage);
    QDeviceDetectThread scan;
    // Goes through the spy afresh at each call, so the same helper serves after the first and the
    // second scan. Argument 0 of the signal is the level and argument 2 the text.
    auto warnings = [&] {
        QStringList list;
        for (const QList<QVariant>& entry : log)
            if (entry.at(0).toInt() == MESSAGE_LOG_LEVEL_WARNING)
                list << entry.at(2).toString();
        return list;
    };
    scan.start();
    // Once wait returns true the scan thread has finished, and what it reported can be counted
    // without a race.
    QVERIFY(scan.wait(60000));
    QCOMPARE(QCameraContainer::Instance()->GetTotalCameraNum() <= JA_MAX_DEVICE_NUM, true);
    QCOMPARE(warnings(),
             QStringList{QStringLiteral("%1 cameras answered; only the first 256 are listed.").arg(nInstalled + 300)});
    // Said once, not at every scan while the crowd stays.
    scan.start();
    QVERIFY(scan.wait(60000));
    QCOMPARE(warnings().size(), 1);
}

void TestCameraBackEnd::discoveryFollowsDeviceList()
{
    QDeviceDetectThread scan;
    QSignalSpy added(&scan, &QDeviceDetectThread::SigNewCamera);
    QSignalSpy updated(&scan, &QDeviceDetectThread::SigUpdateCameraInfo);
    QSignalSpy deleted(&scan, &QDeviceDetectThread::SigDeleteCamera);
    QSignalSpy finished(&scan, &QDeviceDetectThread::SigDetectDevFinished);
    // Clears the spies first, so the counts after it belong to one scan. A failing check inside
    // returns from the lambda only; the test function itself goes on.
    auto runScan = [&] {
        added.clear();
        updated.clear();
        deleted.clear();
        finished.clear();
        scan.start();
        scan.start(); // ignored while the scan runs
        QVERIFY(scan.wait(10000));
        QCOMPARE(finished.count(), 1);
    };
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    // Finds the camera by the serial in its current record and not by a remembered id, because a
    // device that is dropped and found again is given a new id. Returns -1 when no camera has the
    // serial.
    auto idOf = [&](const char* pSerial) -> long {
        for (int i = 0; i < pRegistry->GetTotalCameraNum(); ++i) {
            QCameraRef camera(pRegistry->GetCameraByIndex(i));
            JA_CC_DEVICE_INFO stInfo;
            camera->GetJACCDevInfo(stInfo);
            if (HasSerial(stInfo, pSerial))
                return camera->GetCameraID();
        }
        return -1;
    };

    // Every device but the boot-loader one becomes a camera.
    runScan();
    // The enumeration includes the boot-loader device, hence one camera fewer than devices.
    const int nDevices = int(EnumeratedCount());
    QCOMPARE(added.count(), nDevices - 1);
    QCOMPARE(pRegistry->GetTotalCameraNum(), nDevices - 1);
    QCOMPARE(idOf(kBootSerial), -1L);
    QVERIFY(idOf(kMonoSerial) > 0);

    // Found again: updated, nothing new.
    runScan();
    QCOMPARE(added.count(), 0);
    QCOMPARE(updated.count(), nDevices - 1);
    QCOMPARE(idOf(kBootSerial), -1L);

    // A device plugged in, one unplugged, one moved to another interface.
    QCOMPARE(jasdk_test_add_device("[CameraX]\nModel=mono\nTransport=GigE\nMAC=00:1A:2B:10:00:F1\nIP=192.168.10.99\n"
                                   "Mask=255.255.255.0\nSerial=SIMX0001\nHostInterface=192.168.10.5\n"),
             JA_OK);
    // Both ids are noted before the device list changes; after the scan the old cameras can no
    // longer be looked up by serial.
    const long lColor = idOf(kColorSerial);
    const long lMono = idOf(kMonoSerial);
    QCOMPARE(jasdk_test_remove_device(kColorSerial), JA_OK);
    QCOMPARE(jasdk_test_move_device(kMonoSerial, 0xC0A81405, 0), JA_OK); // 192.168.20.5
    runScan();
    // Two go: the unplugged colour camera, and the mono camera, because a move to another host
    // interface makes its old record useless. Two come: CameraX and the mono camera again.
    QCOMPARE(deleted.count(), 2);
    QCOMPARE(deleted.at(0).at(0).value<long>(), lMono); // registration order
    QCOMPARE(deleted.at(1).at(0).value<long>(), lColor);
    QCOMPARE(added.count(), 2);
    QVERIFY(idOf("SIMX0001") > 0);
    // The moved device is a new camera with a new id, and ids only grow, so it must be greater
    // than the old one.
    QVERIFY(idOf(kMonoSerial) > lMono);
    QCOMPARE(idOf(kColorSerial), -1L);

    // The current camera stays even when its device vanished.
    const long lCurrent = idOf("SIMX0001");
    // Being current protects the camera from the scan: its device is gone, yet nothing is deleted
    // and the id stays the same.
    pRegistry->SetCurrentCameraID(lCurrent);
    QCOMPARE(jasdk_test_remove_device("SIMX0001"), JA_OK);
    runScan();
    QCOMPARE(deleted.count(), 0);
    QCOMPARE(idOf("SIMX0001"), lCurrent);
}

void TestCameraBackEnd::discoveryRefreshesRemoteNames()
{
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    QDeviceDetectThread scan;
    QSignalSpy names(&scan, &QDeviceDetectThread::SigUpdateCamName);
    QSignalSpy updated(&scan, &QDeviceDetectThread::SigUpdateCameraInfo);
    QSignalSpy deleted(&scan, &QDeviceDetectThread::SigDeleteCamera);

    // Remote cameras whose records the enumeration does not match (another
    // host interface): they are kept and renamed from a device query.
    auto addRemote = [&](const char* pSerial, bool bMatchesEnumeration) -> long {
        JA_CC_DEVICE_INFO stInfo;
        if (!FindFirstListedDevice(pSerial, stInfo))
            return -1;
        // A changed host interface is enough to keep the record from matching the enumeration;
        // serial and address still belong to a device that answers.
        if (!bMatchesEnumeration)
            stInfo.SpecialInfo.stGigEInfo.nNetExport = 0x0A000001;
        // Built by hand because the altered record and the remote mark have to be in place before
        // registration. The registry then holds the only reference, so just the id is returned.
        QCamera* pCamera = QCamera::NewInstance();
        const long lId = QFunction::GetCameraIDIndex();
        pCamera->SetCameraID(lId);
        pCamera->SetJACCDevInfo(stInfo);
        pCamera->SetRemoteCamera(true);
        pRegistry->AddCamera(pCamera);
        return lId;
    };
    const long lNamed = addRemote(kMonoSerial, false);
    const long lUnnamed = addRemote(kColorSerial, false);
    const long lFound = addRemote("SIM10000003", true);
    QVERIFY(lNamed > 0 && lUnnamed > 0 && lFound > 0);

    scan.start();
    QVERIFY(scan.wait(10000));
    // Only the two unmatched cameras are renamed; the third matches the enumeration and is
    // reported through the update signal instead. Argument 0 is the name and argument 1 the
    // camera's id.
    QCOMPARE(names.count(), 2);
    QCOMPARE(names.at(0).at(1).value<long>(), lNamed);
    QCOMPARE(names.at(0).at(0).toString(), QStringLiteral("Inspection-A (SIM10000001)"));
    QCOMPARE(names.at(1).at(1).value<long>(), lUnnamed);
    // No user name: manufacturer and model.
    QVERIFY2(names.at(1).at(0).toString().endsWith(QStringLiteral(" JAS-C2050GE (SIM10000002)")),
             qPrintable(names.at(1).at(0).toString()));
    bool bFoundUpdated = false;
    for (const QList<QVariant>& args : updated)
        bFoundUpdated = bFoundUpdated || args.at(0).value<long>() == lFound;
    QVERIFY(bFoundUpdated);
    // A remote camera missing from the enumeration is not deleted, which is what would happen to a
    // local one.
    for (const QList<QVariant>& args : deleted)
        QVERIFY(args.at(0).value<long>() != lNamed && args.at(0).value<long>() != lUnnamed);

    // A remote camera that no longer answers keeps its place and gets no name.
    names.clear();
    QCOMPARE(jasdk_test_remove_device(kMonoSerial), JA_OK);
    scan.start();
    QVERIFY(scan.wait(10000));
    // Only the colour camera still answers the device query, so there is one name and not two.
    QCOMPARE(names.count(), 1);
    QVERIFY(QCameraRef(pRegistry->GetCamera(lNamed)));
}

void TestCameraBackEnd::discoveryEnumerationFailure()
{
    QDeviceDetectThread scan;
    QSignalSpy errors(&scan, &QDeviceDetectThread::SigErrorMsg);
    QSignalSpy finished(&scan, &QDeviceDetectThread::SigDetectDevFinished);
    // Scripts a single failure for the next enumeration.
    QCOMPARE(jasdk_test_script_result("JA_CC_EnumDevices", JA_E_RESOURCE, 1), JA_OK);
    scan.start();
    QVERIFY(scan.wait(10000));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toInt(), 2);
    // A scan that could not enumerate reports the error and not a finish, and it leaves the
    // registry untouched.
    QCOMPARE(finished.count(), 0);
    QCOMPARE(QCameraContainer::Instance()->GetTotalCameraNum(), 0);
}

// ---- render feed --------------------------------------------------------------------------------

void TestCameraBackEnd::startFailsWithoutImagingHandle()
{
    QCameraRef cam = QCameraRef::AddRefTo(NewCamera(kMonoSerial));
    QVERIFY(cam);
    QCOMPARE(cam->OpenCamera(), 0);
    cam->SetPlayWnd(kWindow);
    // No handle for the display's conversions: the start says so (with the
    // text the central window shows), instead of a live view that never
    // draws.
    g_bImagingHandleFails.store(true);
    // The result is kept and the flag lowered before anything is compared. A failing QCOMPARE
    // returns at once and would leave the flag up for the tests that follow.
    const int nResult = cam->OnStartGettingFrame(true);
    g_bImagingHandleFails.store(false);
    QCOMPARE(nResult, -21);
    QCOMPARE(QFunction::GenerateCameraOperateError(nResult),
             QStringLiteral("Failed to create handle of stream media library."));
    // Once the handle can be made again, the start works and draws.
    QCOMPARE(cam->OnStartGettingFrame(true), 0);
    // Waits for a frame to reach the renderer, since a start that returns 0 does not yet show that
    // anything is drawn.
    QTRY_VERIFY_WITH_TIMEOUT(m_render.Count(QStringLiteral("UpdateFrameData")) >= 1, 5000);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraBackEnd::renderCallsInOrderAndRotation()
{
    QCameraRef cam = QCameraRef::AddRefTo(NewCamera(kMonoSerial));
    QVERIFY(cam);
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->SetIntegerNodePropertyValue("Width", 320), 1);
    QCOMPARE(cam->SetIntegerNodePropertyValue("Height", 240), 1);
    QCOMPARE(cam->SetEnumerationNodePropertyValue("PixelFormat", kMono8), 1);

    // Without a handle nothing rotates and rectangles are refused.
    cam->RotateLeft();
    QCOMPARE(cam->GetRotateAngle(), 0.0f);
    tagSRRectF rect = {0, 0, 1, 1};
    QCOMPARE(cam->SetDisplayRect(&rect, &rect), -4);

    cam->SetPlayWnd(kWindow);
    QCOMPARE(cam->OnStartGettingFrame(true), 0);
    // Two Display calls mean that the whole start sequence and at least one full frame are in the
    // log before it is copied.
    QTRY_VERIFY_WITH_TIMEOUT(m_render.Count(QStringLiteral("Display")) >= 2, 5000);
    const QStringList calls = m_render.Calls();
    const QString strWnd = QString::number(quintptr(kWindow));
    const int nStart = calls.indexOf(QStringLiteral("CreateHandle"));
    QVERIFY(nStart >= 0);
    // Compares seven entries in a row, so an extra call between them fails as well as a missing
    // one. The window, 0x42, appears as 66.
    QCOMPARE(calls.mid(nStart, 7),
             QStringList({QStringLiteral("CreateHandle"),
                          QStringLiteral("Init %1 1 1").arg(int(SR_PIXEL_FORMAT_MONO8)),
                          QStringLiteral("AddSubPort %1 0 0").arg(strWnd), QStringLiteral("SetVerticalSyncPeriod 0 0"),
                          QStringLiteral("SetCallBack 0 1"), QStringLiteral("UpdateFrameData 320x240"),
                          QStringLiteral("Display 0 %1").arg(strWnd)}));

    // With a renderer handle in place a missing rectangle is still refused, with the same -4 as
    // before the start.
    QCOMPARE(cam->SetDisplayRect(&rect, nullptr), -4);
    QCOMPARE(cam->SetDisplayRect(&rect, &rect), 0);

    // Two turns left: 180 degrees.
    cam->RotateLeft();
    cam->RotateLeft();
    // A left turn adds 90 degrees: 0, 90, 180.
    QCOMPARE(cam->GetRotateAngle(), 180.0f);
    QVERIFY(cam->IsRotate180Degree());
    // Half a turn keeps width and height in place; only quarter turns swap the axes.
    QVERIFY(!cam->IsNeedReverseXYAfterRotate());
    QVERIFY(!cam->IsMeetZoomCondition());
    QVERIFY(m_render.Calls().contains(QStringLiteral("Rotate 0 1 axis 0,0,1 angle 180")));
    // Three turns right from 180: 270, 0 ... the angle stays in [0, 360).
    cam->RotateRight();
    cam->RotateRight();
    // A right turn takes 90 off: 180, 90, 0.
    QCOMPARE(cam->GetRotateAngle(), 0.0f);
    QVERIFY(cam->IsMeetZoomCondition());
    cam->RotateRight();
    // From 0 another right turn wraps round to 270 instead of giving -90.
    QCOMPARE(cam->GetRotateAngle(), 270.0f);
    QVERIFY(cam->IsNeedReverseXYAfterRotate());
    QVERIFY(cam->IsRotateRight90Degree());
    // Nine left turns from 270 make 270 + 810 = 1080, three full circles, so the angle comes back
    // to 0.
    for (int i = 0; i < 9; ++i)
        cam->RotateLeft();
    QCOMPARE(cam->GetRotateAngle(), 0.0f);
    // Leaves the picture turned, so that the restart below has an angle to reset.
    cam->RotateRight();

    // A new acquisition starts unrotated.
    QCOMPARE(cam->StopGettingFrame(), 0);
    QCOMPARE(cam->OnStartGettingFrame(true), 0);
    QCOMPARE(cam->GetRotateAngle(), 0.0f);
    QCOMPARE(cam->CloseCamera(), 0);
}

// ---- embedded information -----------------------------------------------------------------------

void TestCameraBackEnd::embeddedDecoding_data()
{
    QTest::addColumn<long>("mask");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVector<double>>("expected"); // the 18 fields in record order

    // Gives the braced lists below a type; the stream operator cannot take a bare list.
    auto row = [](std::initializer_list<double> values) { return QVector<double>(values); };
    // The first four bytes are little-endian, 0x12345678. Bits 27 and up give 2 seconds, the 13
    // bits from bit 14 give 0x08D1 cycles and the low 14 bits give the offset 0x1678. The next
    // four are 0x3E8 = 1000, a gain in thousandths, so 1.0.
    QTest::newRow("timestamp and gain") << 0x003L << QByteArray("\x78\x56\x34\x12\xE8\x03\x00\x00", 8)
                                        << row({2, 0x08D1, 0x1678, 1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // An item whose mask bit is clear takes up no bytes: exposure alone starts at byte 0. 0x2710
    // is 10000.
    QTest::newRow("exposure only") << 0x004L << QByteArray("\x10\x27\x00\x00", 4)
                                   << row({0, 0, 0, 0, 10000, 1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // 0xFFFFFC18 read as a signed number is -1000, so the gain is -1.0; read as unsigned it would
    // be a huge positive value.
    QTest::newRow("negative gain") << 0x002L << QByteArray("\x18\xFC\xFF\xFF", 4)
                                   << row({0, 0, 0, -1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Three items of 4, 8 and 4 bytes: brightness 0x40 = 64, then red and green with two bytes
    // each and blue with four, then frame number 0x2A = 42.
    QTest::newRow("brightness, white balance, frame number")
        << 0x038L << QByteArray("\x40\x00\x00\x00\x01\x02\x03\x04\x05\x06\x07\x08\x2A\x00\x00\x00", 16)
        << row({0, 0, 0, 0, 0, 0, 64, 0x0201, 0x0403, 0x08070605, 42, 0, 0, 0, 0, 0, 0, 0});
    // The trigger count takes four bytes. Of the next four the first is the input lines (5) and
    // the second the output lines (3); the two 0xFF bytes must not leak into either.
    QTest::newRow("trigger count and lines") << 0x0C0L << QByteArray("\x07\x00\x00\x00\x05\x03\xFF\xFF", 8)
                                             << row({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 5, 3, 0, 0, 0, 0});
    // X 0x0210, Y 0x0304, width 0x0780, height 0x0438.
    QTest::newRow("region, 16-bit form") << 0x100L << QByteArray("\x11\x02\x04\x03\x81\x07\x38\x04", 8)
                                         << row({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x210, 0x304, 0x780, 0x438});
    // X 0x122, Y 0x456, width 0x789, height 0xABC packed in 12 bits.
    QTest::newRow("region, packed form") << 0x100L << QByteArray("\x22\x61\x45\x00\x89\xC7\xAB\x00", 8)
                                         << row({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x122, 0x456, 0x789, 0xABC});
    // The timestamp 0x08000000 uses four of the five bytes and gives 1 second. The frame number
    // would need four more and only one is left, so it stays 0 instead of being read past the end.
    QTest::newRow("item past the frame stays 0") << 0x021L << QByteArray("\x00\x00\x00\x08\x09", 5)
                                                 << row({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

void TestCameraBackEnd::embeddedDecoding()
{
    QFETCH(long, mask);
    QFETCH(QByteArray, bytes);
    QFETCH(QVector<double>, expected);
    _EMBEDDED_IMAGE_INFO_ stInfo;
    // Filled with a pattern other than zero, so that a field Decode leaves untouched shows up
    // where 0 is expected.
    memset(&stInfo, 0xA5, sizeof(stInfo));
    QEmbeddedInfoDecoder::Decode(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()),
                                 mask, stInfo);
    // The order here must match the order of the values in the data rows; a swap would compare the
    // wrong fields.
    const QVector<double> actual = {double(stInfo.nSecondCount), double(stInfo.nCycleCount),
                                    double(stInfo.nCycleOffset), double(stInfo.fGain),
                                    double(stInfo.fExposure), double(stInfo.fExposureFactor),
                                    double(stInfo.nBrightness), double(stInfo.nWhiteBalanceRed),
                                    double(stInfo.nWhiteBalanceGreen), double(stInfo.nWhiteBalanceBlue),
                                    double(stInfo.nFrameNumber), double(stInfo.nTriggerCount),
                                    double(stInfo.nLineInput), double(stInfo.nLineOutput),
                                    double(stInfo.nRoiOffsetX), double(stInfo.nRoiOffsetY),
                                    double(stInfo.nRoiWidth), double(stInfo.nRoiHeight)};
    QCOMPARE(actual, expected);
}

void TestCameraBackEnd::embeddedSelectorProbe()
{
    QCameraRef cam = QCameraRef::AddRefTo(NewCamera(kColorSerial));
    QVERIFY(cam);
    QCOMPARE(cam->OpenCamera(), 0);
    // The selector starts at 1 and the register has the white-balance bit 0x10 set, the bit that
    // makes the camera probe the selector.
    QCOMPARE(cam->SetEnumerationNodePropertyValue("FrameSpecInfoSelector", 1), 1);
    QCOMPARE(cam->SetIntegerNodePropertyValue("FrameSpecInfo_Reg", 0x11), 1);
    auto selectorWrites = [] {
        JasdkTestWrite entries[64];
        const size_t n = jasdk_test_write_log(kColorSerial, entries, 64);
        QStringList values;
        // The log may report more entries than the array holds, so the loop is bounded by both.
        for (size_t i = 0; i < n && i < 64; ++i)
            if (strcmp(entries[i].node, "FrameSpecInfoSelector") == 0)
                values << QString::fromUtf8(entries[i].value);
        return values;
    };

    jasdk_test_clear_write_log(kColorSerial);
    cam->ParseEmbeddedSelector();
    long lMask = 0;
    _EMBEDDED_IMAGE_INFO_ stInfo;
    cam->GetEmbeddedImageInfo(lMask, stInfo);
    QCOMPARE(lMask, 0x11L);
    // One write tries the value 4 and a second puts the old value back, which the read below
    // confirms to be 1.
    QCOMPARE(selectorWrites().size(), 2);
    int nSelector = -1;
    QCOMPARE(cam->GetEnumerationNodePropertyValue("FrameSpecInfoSelector", &nSelector, nullptr, 0), 1);
    QCOMPARE(nSelector, 1);

    // The write of 4 refused: nothing is written back.
    jasdk_test_clear_write_log(kColorSerial);
    QCOMPARE(jasdk_test_refuse_write(kColorSerial, "FrameSpecInfoSelector", JA_E_WRITE_PROTECT), JA_OK);
    cam->ParseEmbeddedSelector();
    // The refused write does not appear in the log, and no write back follows it.
    QCOMPARE(selectorWrites().size(), 0);

    // Without the white-balance bit the selector is left alone.
    jasdk_test_reset();
    // Resetting the simulator lifted the refusal. 0x21 has no 0x10 bit, so zero writes here means
    // that the probe was skipped, not that it was refused.
    QCOMPARE(cam->SetIntegerNodePropertyValue("FrameSpecInfo_Reg", 0x21), 1);
    jasdk_test_clear_write_log(kColorSerial);
    cam->ParseEmbeddedSelector();
    QCOMPARE(selectorWrites().size(), 0);
    cam->GetEmbeddedImageInfo(lMask, stInfo);
    QCOMPARE(lMask, 0x21L);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraBackEnd::embeddedInfoFromLiveFrames()
{
    QCameraRef cam = QCameraRef::AddRefTo(NewCamera(kMonoSerial));
    QVERIFY(cam);
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->SetIntegerNodePropertyValue("Width", 320), 1);
    QCOMPARE(cam->SetIntegerNodePropertyValue("Height", 240), 1);
    QCOMPARE(cam->SetBooleanNodePropertyValue("FrameSpecInfo", 1), 1);
    QCOMPARE(cam->SetIntegerNodePropertyValue("FrameSpecInfo_Reg", 0x20), 1); // frame number
    cam->SetCentralWindow(&m_host);
    // Set before the start, so that the camera finds the widget visible from the first frame on.
    m_host.m_bEmbedVisible.store(true);
    QCOMPARE(cam->OnStartGettingFrame(true), 0);
    long lMask = 0;
    _EMBEDDED_IMAGE_INFO_ stInfo;
    // The comma expression fetches the information anew at each poll and then tests it; without
    // the call inside the macro the same old record would be tested until the time is up.
    QTRY_VERIFY_WITH_TIMEOUT((cam->GetEmbeddedImageInfo(lMask, stInfo), stInfo.nFrameNumber >= 3), 5000);
    QCOMPARE(lMask, 0x20L);
    const uint32_t nFirst = stInfo.nFrameNumber;
    // A larger number later on shows that the information follows the stream and was not decoded
    // just once.
    QTRY_VERIFY_WITH_TIMEOUT((cam->GetEmbeddedImageInfo(lMask, stInfo), stInfo.nFrameNumber > nFirst), 5000);
    m_host.m_bEmbedVisible.store(false);
    QCOMPARE(cam->CloseCamera(), 0);
    cam->SetCentralWindow(nullptr);
}

// ---- capture ------------------------------------------------------------------------------------

QCamera* TestCameraBackEnd::StartMono(int nWidth, int nHeight)
{
    QCamera* pCamera = NewCamera(kMonoSerial);
    if (!pCamera)
        return nullptr;
    pCamera->AddRef();
    // Two conventions meet here: opening and starting return 0 on success, while the node setters
    // return non-zero.
    if (pCamera->OpenCamera() != 0 || !pCamera->SetIntegerNodePropertyValue("Width", nWidth) ||
        !pCamera->SetIntegerNodePropertyValue("Height", nHeight) ||
        !pCamera->SetEnumerationNodePropertyValue("PixelFormat", kMono8) || pCamera->OnStartGettingFrame(true) != 0) {
        // Gives back the reference taken above, so a failed start leaves nothing behind.
        pCamera->ReleaseRef();
        return nullptr;
    }
    char szName[] = "Line 3";
    pCamera->SetCameraName(szName);
    QElapsedTimer timer;
    timer.start();
    // Two received frames mean there is one to keep. If they do not come within 5 seconds the
    // camera is returned all the same, and the caller's own checks have to notice.
    while (pCamera->GetRecvFrameNum() < 2 && timer.elapsed() < 5000)
        QTest::qWait(10);
    return pCamera;
}

void TestCameraBackEnd::StartRecordingHeldFrame(QCamera* pCamera, const QByteArray& file)
{
    // Streaming stops before the frame is kept, so live frames cannot slip in between the
    // SaveRecord calls a test counts. A check that fails in this helper returns from the helper
    // only, so callers look at currentTestFailed next.
    QCOMPARE(pCamera->StopGettingFrame(), 0);
    QCOMPARE(pCamera->SaveCurrentFrame(), 0);
    pCamera->SetCentralWindow(&m_host);
    // Copies, because StartRecordRawData takes pointers to writable characters.
    QByteArray path = file;
    QByteArray folder = m_strOutput.toUtf8();
    QCOMPARE(pCamera->StartRecordRawData(path.data(), folder.data()), 0);
}

// Format 0 gives .bmp files and 2 gives .raw; mode 0 spaces the images by frames and 1 by time.
// The settings object outlives each test and init does not touch these values, so each capture
// test calls this first and then turns on the end rule it needs.
void TestCameraBackEnd::ConfigureCapture(int nFormat, int nMode)
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    pCfg->SetImgSaveFormat(nFormat);
    pCfg->SetImgSaveMode(nMode);
    pCfg->SetCheckImgSaveFixedFrames(false);
    pCfg->SetCheckImgSaveFixedTimes(false);
}

void TestCameraBackEnd::encoderBufferHoldsPaddedBmp()
{
    // 1282 x 1024 RGB: each row is padded by two bytes, which
    // width x height x 3 + 1024 does not leave room for.
    const uint32_t w = 1282, h = 1024;
    // A row has 1282 x 3 = 3846 bytes and is padded to 3848, a multiple of four. Over 1024 rows
    // that adds 2048 bytes, twice the spare 1024.
    QVERIFY(QCamera::EncoderBufferSize(w, h) > uint64_t(w) * h * 3 + 1024);
    std::vector<unsigned char> source(size_t(w) * h * 3, 0x40);
    std::vector<unsigned char> output(QCamera::EncoderBufferSize(w, h));
    void* pHandle = JA_MP_CreateHandle();
    JA_MP_SAVE_IMAGE_PARAM stParam;
    memset(&stParam, 0, sizeof(stParam));
    stParam.enSrcPixelType = JA_PIXEL_RGB8;
    stParam.pSrcData = source.data();
    stParam.nSrcDataLen = uint32_t(source.size());
    stParam.nWidth = uint16_t(w);
    stParam.nHeight = uint16_t(h);
    stParam.enImageType = JA_MP_IMAGE_BMP;
    stParam.pImageBuffer = output.data();
    stParam.nBufferSize = uint32_t(output.size());
    stParam.nJpgQuality = 69;
    QCOMPARE(JA_MP_SaveImage(pHandle, &stParam), 0);
    JA_MP_DestroyHandle(pHandle);
    QImage image;
    // Loads only the length the encoder reported, so a cut file or a wrong length fails here.
    QVERIFY(image.loadFromData(output.data(), int(stParam.nImageLen), "BMP"));
    QCOMPARE(image.size(), QSize(int(w), int(h)));
}

void TestCameraBackEnd::savesLiveFrameAsBmpJpegRaw()
{
    QCameraRef cam(StartMono(640, 480));
    QVERIFY(cam);
    // Keeps one frame for all three files. Streaming goes on, so without it each file could show a
    // different frame and the pixel comparison below would mean nothing.
    QCOMPARE(cam->SaveCurrentFrame(), 0);
    QByteArray bmp = (m_strOutput + QStringLiteral("/live.bmp")).toUtf8();
    QByteArray jpg = (m_strOutput + QStringLiteral("/live.jpg")).toUtf8();
    QByteArray raw = (m_strOutput + QStringLiteral("/live.raw")).toUtf8();
    QCOMPARE(cam->SnapPicture(bmp.data(), 0), 0);
    QCOMPARE(cam->SnapPicture(jpg.data(), 1), 0);
    QCOMPARE(cam->SnapRawData(raw.data()), 0);
    QVERIFY(cam->GetIsSaveImaged());

    QImage fromBmp(QString::fromUtf8(bmp), "BMP");
    QImage fromJpg(QString::fromUtf8(jpg), "JPG");
    QCOMPARE(fromBmp.size(), QSize(640, 480));
    QCOMPARE(fromJpg.size(), QSize(640, 480));
    QFile rawFile(QString::fromUtf8(raw));
    QCOMPARE(rawFile.size(), qint64(640 * 480));
    // The raw bytes are the frame the BMP shows.
    QVERIFY(rawFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = rawFile.readAll();
    const QImage grey = fromBmp.convertToFormat(QImage::Format_Grayscale8);
    // Samples the edges and the middle: the last pixel is byte 479 x 640 + 639 = 307199, the end
    // of the file. A flipped image or a wrong row length would move these values.
    for (int y : {0, 123, 479})
        for (int x : {0, 311, 639})
            QCOMPARE(int(grey.pixelColor(x, y).red()), int(uchar(bytes.at(y * 640 + x))));

    // A folder that does not exist: no file, -26.
    QByteArray missing = (m_strOutput + QStringLiteral("/none/live.bmp")).toUtf8();
    QCOMPARE(cam->SnapPicture(missing.data(), 0), -26);
    QCOMPARE(cam->SnapRawData(missing.data()), -26);
    QCOMPARE(cam->SnapPicture(nullptr, 0), -24);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraBackEnd::freeSpaceLimit_data()
{
    QTest::addColumn<unsigned long long>("freeMb");
    QTest::addColumn<int>("result");
    QTest::newRow("999 MiB") << 999ULL << -25;
    // The free space must be above 1000, not equal to it.
    QTest::newRow("exactly 1000 MiB") << 1000ULL << -25;
    QTest::newRow("1001 MiB") << 1001ULL << 0;
}

void TestCameraBackEnd::freeSpaceLimit()
{
    QFETCH(unsigned long long, freeMb);
    QFETCH(int, result);
    QCameraRef cam(StartMono(320, 240));
    QVERIFY(cam);
    QCOMPARE(cam->SaveCurrentFrame(), 0);
    // Lowered only after the camera is streaming and has kept a frame, so the space check alone
    // decides the results below.
    m_env.m_nFreeMb.store(freeMb);
    QByteArray bmp = (m_strOutput + QStringLiteral("/a.bmp")).toUtf8();
    QByteArray raw = (m_strOutput + QStringLiteral("/a.raw")).toUtf8();
    QCOMPARE(cam->SnapPicture(bmp.data(), 0), result);
    QCOMPARE(cam->SnapRawData(raw.data()), result);
    QCOMPARE(QFileInfo::exists(QString::fromUtf8(bmp)), result == 0);
    QByteArray file = (m_strOutput + QStringLiteral("/rec.raw")).toUtf8();
    QByteArray folder = m_strOutput.toUtf8();
    QCOMPARE(cam->StartRecordRawData(file.data(), folder.data()), result);
    // A refused start must not leave an empty file behind.
    QCOMPARE(QFileInfo::exists(QString::fromUtf8(file)), result == 0);
    // Also called in the rows where the start was refused, when there is nothing to stop.
    cam->StopRecord();
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraBackEnd::frameRule()
{
    QCameraRef cam(StartMono(320, 240));
    QVERIFY(cam);
    // With the stream stopped, each SaveImages call below counts as exactly one frame and the
    // sequence is the same at each run.
    QCOMPARE(cam->StopGettingFrame(), 0);
    QCOMPARE(cam->SaveCurrentFrame(), 0);
    cam->SetCentralWindow(&m_host);
    ConfigureCapture(2, 0);
    QLocalCfg* pCfg = QLocalCfg::Instance();
    // Every third frame is saved and the run ends after two images, so six frames are needed.
    pCfg->SetImgSaveSpanFrames(3);
    pCfg->SetCheckImgSaveFixedFrames(true);
    pCfg->SetImgSaveFixedFramesNum(2);
    const QString strFolder = m_strOutput + QStringLiteral("/Line 3");
    const int nEndedBefore = m_host.m_nCaptureEnded.load();

    QVERIFY(cam->SetImgSave(true));
    QVERIFY(cam->IsCapturing());
    QStringList after;
    for (int nFrame = 1; nFrame <= 6; ++nFrame) {
        cam->SaveImages();
        after << QString::number(FilesIn(strFolder).size());
    }
    // Frames 3 and 6 saved, then capture ends.
    QCOMPARE(after.join(QLatin1Char(' ')), QStringLiteral("0 0 1 1 1 2"));
    QCOMPARE(FilesIn(strFolder), QStringList({QStringLiteral("img1.raw"), QStringLiteral("img2.raw")}));
    QVERIFY(!cam->IsCapturing());
    // The host is told of the end once, not again for later frames.
    QCOMPARE(m_host.m_nCaptureEnded.load(), nEndedBefore + 1);
    QCOMPARE(m_host.SaveMessages().last(), QStringLiteral("Images captured. ") + strFolder);
    // No probe file is left in the user's folder.
    QCOMPARE(FilesIn(m_strOutput), QStringList());
    // A stop that comes after the end by count asks for "off" and leaves
    // saving off; it never starts a new run.
    QVERIFY(!cam->SetImgSave(false));
    QVERIFY(!cam->IsCapturing());

    // The index starts again at 1 after the end.
    QDir(strFolder).removeRecursively();
    // The folder was removed above, so an index that did not restart would show as img3.raw, and
    // the camera has to make the folder again.
    QVERIFY(cam->SetImgSave(true));
    for (int nFrame = 1; nFrame <= 3; ++nFrame)
        cam->SaveImages();
    QCOMPARE(FilesIn(strFolder), QStringList({QStringLiteral("img1.raw")}));
    // True because a run was on and is now switched off. The same call further up gave false, the
    // run having already ended by itself.
    QVERIFY(cam->SetImgSave(false));
    QVERIFY(!cam->IsCapturing());
    cam->SetCentralWindow(nullptr);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraBackEnd::timeRule()
{
    QCameraRef cam(StartMono(320, 240));
    QVERIFY(cam);
    QCOMPARE(cam->StopGettingFrame(), 0);
    QCOMPARE(cam->SaveCurrentFrame(), 0);
    cam->SetCentralWindow(&m_host);
    ConfigureCapture(2, 1);
    QLocalCfg* pCfg = QLocalCfg::Instance();
    // Span and unit together mean one second, and the fixed time below five seconds, as the steps
    // show.
    pCfg->SetImgSaveSpanTime(1);
    pCfg->SetImgSaveSpanTimeUnit(1);
    pCfg->SetCheckImgSaveFixedTimes(true);
    pCfg->SetImgSaveFixedTimeNum(5);
    pCfg->SetImgSaveFixedTimeUnit(1);
    const QString strFolder = m_strOutput + QStringLiteral("/Line 3");

    const int64_t t0 = 500000;
    struct Step
    {
        int64_t nAt;
        int nFiles;
    };
    // One image at once, then one every second (the second one at 1 s).
    const Step steps[] = {{0, 1}, {400, 1}, {999, 1}, {1000, 2}, {1500, 2}, {2000, 3}, {2999, 3}, {3001, 4}};
    // The fake clock still reads 100000 here. The run's time counts from the first SaveImages at
    // 500000; counted from this call, the five seconds would be over before the first image.
    QVERIFY(cam->SetImgSave(true));
    for (const Step& step : steps) {
        // The clock moves only by these steps, so the edges at 999 and 1000 ms are exact and the
        // test does not wait.
        m_env.m_nNowMs.store(t0 + step.nAt);
        cam->SaveImages();
        QVERIFY2(FilesIn(strFolder).size() == step.nFiles, qPrintable(QString::number(step.nAt)));
    }
    QVERIFY(cam->IsCapturing());
    // Fixed time 5 s: ends with the first frame after 5.5 s.
    m_env.m_nNowMs.store(t0 + 5500);
    cam->SaveImages();
    QVERIFY(cam->IsCapturing());
    m_env.m_nNowMs.store(t0 + 5501);
    cam->SaveImages();
    QVERIFY(!cam->IsCapturing());
    // Four images by 3001 ms, one at 5500 and one with the frame at 5501 that ends the run.
    QCOMPARE(FilesIn(strFolder).size(), 6);
    cam->SetImgSave(true);
    cam->SetImgSave(false);
    cam->SetCentralWindow(nullptr);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraBackEnd::captureRunsOnSaveThread()
{
    QCameraRef cam(StartMono(320, 240));
    QVERIFY(cam);
    cam->SetCentralWindow(&m_host);
    ConfigureCapture(0, 0);
    QLocalCfg* pCfg = QLocalCfg::Instance();
    pCfg->SetImgSaveSpanFrames(1);
    pCfg->SetCheckImgSaveFixedFrames(true);
    pCfg->SetImgSaveFixedFramesNum(3);
    const int nEndedBefore = m_host.m_nCaptureEnded.load();
    QVERIFY(cam->SetImgSave(true));
    // No SaveImages call here: the images come from the streaming camera's own threads, and the
    // test only waits for the run to end at three images.
    QTRY_VERIFY_WITH_TIMEOUT(!cam->IsCapturing(), 10000);
    QCOMPARE(m_host.m_nCaptureEnded.load(), nEndedBefore + 1);
    const QString strFolder = m_strOutput + QStringLiteral("/Line 3");
    const QStringList files = FilesIn(strFolder);
    QCOMPARE(files, QStringList({QStringLiteral("img1.bmp"), QStringLiteral("img2.bmp"), QStringLiteral("img3.bmp")}));
    // Loading each file shows that it was written whole and not just created.
    for (const QString& strFile : files)
        QCOMPARE(QImage(strFolder + QLatin1Char('/') + strFile).size(), QSize(320, 240));
    cam->SetImgSave(true);
    cam->SetImgSave(false);
    cam->SetCentralWindow(nullptr);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraBackEnd::unsafeCameraNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("folder"); // under the output folder; empty: none made
    QTest::newRow("plain") << QByteArray("Line 3") << 0 << QStringLiteral("Line 3");
    // Each separator becomes one underscore. The dots may stay, because without separators the
    // result is a single folder name.
    QTest::newRow("separators") << QByteArray("../../etc/x") << 0 << QStringLiteral(".._.._etc_x");
    QTest::newRow("backslash and control") << QByteArray("a\\b\tc") << 0 << QStringLiteral("a_b_c");
    // A lone ".." or "." contains nothing to replace but would name the parent or the output
    // folder itself, so the image is refused with -27.
    QTest::newRow("dot dot") << QByteArray("..") << -27 << QString();
    QTest::newRow("dot") << QByteArray(".") << -27 << QString();
}

void TestCameraBackEnd::unsafeCameraNames()
{
    QFETCH(QByteArray, name);
    QFETCH(int, result);
    QFETCH(QString, folder);
    QCameraRef cam(StartMono(320, 240));
    QVERIFY(cam);
    QCOMPARE(cam->StopGettingFrame(), 0);
    QCOMPARE(cam->SaveCurrentFrame(), 0);
    ConfigureCapture(2, 0);
    QCOMPARE(cam->SetCameraName(name.data()), 1);
    QCOMPARE(cam->SaveOneImage(), result);
    if (!folder.isEmpty()) {
        // The whole listing is compared, so a second folder made by mistake fails as well.
        QCOMPARE(QDir(m_strOutput).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({folder}));
        QCOMPARE(FilesIn(m_strOutput + QLatin1Char('/') + folder).size(), 1);
    } else {
        QCOMPARE(QDir(m_strOutput).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraBackEnd::saveErrorsWithoutCentralWindow()
{
    QCameraRef cam(StartMono(320, 240));
    QVERIFY(cam);
    QCOMPARE(cam->StopGettingFrame(), 0);
    QCOMPARE(cam->SaveCurrentFrame(), 0);
    ConfigureCapture(0, 0);
    // Exactly at the limit, which counts as too little. The value is raised again below so that
    // the next error can only come from the folder.
    m_env.m_nFreeMb.store(1000);
    QCOMPARE(cam->SaveOneImage(), -25);
    m_env.m_nFreeMb.store(50000);
    // An output folder below a file cannot be created.
    QFile blocker(m_strOutput + QStringLiteral("/file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The settings now name a plain file as the output folder, so no camera folder can be made
    // below it. init sets the proper folder again before the next test.
    QLocalCfg::Instance()->SetDataOutputFolder(blocker.fileName());
    QCOMPARE(cam->SaveOneImage(), -27);

    // With a central window the folder error is shown once per run and
    // asks to stop.
    cam->SetCentralWindow(&m_host);
    const int nStops = m_host.m_nStops.load();
    // Both counts are noted first because the host keeps what earlier tests left in it.
    const int nMessages = m_host.Messages().size();
    cam->SetImgSave(true);
    cam->SaveImages();
    cam->SaveImages();
    QCOMPARE(m_host.m_nStops.load(), nStops + 1);
    QCOMPARE(m_host.Messages().size(), nMessages + 1);
    cam->SetImgSave(false);
    cam->SetCentralWindow(nullptr);
    QCOMPARE(cam->CloseCamera(), 0);
}

// ---- raw recording ------------------------------------------------------------------------------

void TestCameraBackEnd::recordingOfExactSize()
{
    QCameraRef cam(StartMono(1280, 1024));
    QVERIFY(cam);
    QCOMPARE(cam->GetPayloadSize(), 1280u * 1024u);
    const QByteArray file = (m_strOutput + QStringLiteral("/ten.raw")).toUtf8();
    StartRecordingHeldFrame(cam.Get(), file);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(cam->IsRecord());
    // Ten copies of a 1280 x 1024 frame: 10 x 1310720 = 13107200 bytes.
    for (int i = 0; i < 10; ++i)
        cam->SaveRecord();
    QVERIFY(cam->IsRecordedSuccess());
    QCOMPARE(cam->StopRecord(), 0);
    QVERIFY(!cam->IsRecord());
    QCOMPARE(QFileInfo(QString::fromUtf8(file)).size(), qint64(13107200));

    // Live: frames travel through the save queue; the file holds whole frames.
    QCOMPARE(cam->OnStartGettingFrame(true), 0);
    QByteArray live = (m_strOutput + QStringLiteral("/live.raw")).toUtf8();
    QByteArray folder = m_strOutput.toUtf8();
    QCOMPARE(cam->StartRecordRawData(live.data(), folder.data()), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(QString::fromUtf8(live)).size() >= 3 * 1310720, 10000);
    QCOMPARE(cam->StopRecord(), 0);
    const qint64 nSize = QFileInfo(QString::fromUtf8(live)).size();
    QVERIFY(nSize > 0);
    // Any remainder would mean that stopping cut a frame in half. The size itself depends on
    // timing, so only whole frames are asked for.
    QCOMPARE(nSize % 1310720, qint64(0));
    cam->SetCentralWindow(nullptr);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraBackEnd::recordingRefusals()
{
    QCameraRef cam(StartMono(320, 240));
    QVERIFY(cam);
    QByteArray file = (m_strOutput + QStringLiteral("/empty.raw")).toUtf8();
    QByteArray folder = m_strOutput.toUtf8();
    QCOMPARE(cam->StartRecordRawData(nullptr, folder.data()), -4);
    QCOMPARE(cam->StartRecordRawData(file.data(), nullptr), -4);
    QByteArray longFolder(1024, 'a');
    // 1024 characters leave no room for the terminator in a buffer of 1024; the 1023 below are the
    // longest folder that is accepted.
    QCOMPARE(cam->StartRecordRawData(file.data(), longFolder.data()), -4);
    QByteArray fitting(1023, 'a');
    fitting.prepend(m_strOutput.toUtf8() + "/");
    // The output folder followed by letters, cut to 1023. No such folder exists, and the start is
    // accepted nevertheless.
    fitting.truncate(1023);
    QCOMPARE(cam->StartRecordRawData(file.data(), fitting.data()), 0);
    QVERIFY(QFileInfo::exists(QString::fromUtf8(file)));
    // Stopped before any frame: the file goes.
    QCOMPARE(cam->StopRecord(), 0);
    QVERIFY(!QFileInfo::exists(QString::fromUtf8(file)));
    QByteArray unwritable = (m_strOutput + QStringLiteral("/none/x.raw")).toUtf8();
    QCOMPARE(cam->StartRecordRawData(unwritable.data(), folder.data()), -25);

    // A FIFO as the record file is refused at once: opened for writing it
    // would wait for a reader for ever. A guard thread lets a blocked open go.
    QByteArray fifo = (m_strOutput + QStringLiteral("/pipe.raw")).toUtf8();
    QFile::remove(QString::fromUtf8(fifo));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    // If the watchdog opens and closes the reading end, a later write to the pipe would raise
    // SIGPIPE, whose default action ends the process.
    signal(SIGPIPE, SIG_IGN);
    FifoWatchdog watchdog(QString::fromUtf8(fifo));
    const int nFifoResult = cam->StartRecordRawData(fifo.data(), folder.data());
    // Stop returns false when the watchdog had to step in, which means that the open was blocked.
    // The recording is ended before the checks, since a failing check returns at once.
    const bool bReleased = !watchdog.Stop();
    if (nFifoResult == 0)
        cam->StopRecord();
    QVERIFY2(!bReleased, "blocked opening the FIFO");
    QCOMPARE(nFifoResult, -25);
    QFile::remove(QString::fromUtf8(fifo));
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraBackEnd::recordingStopsWhenDiskRunsLow()
{
    QCameraRef cam(StartMono(320, 240));
    QVERIFY(cam);
    const QByteArray file = (m_strOutput + QStringLiteral("/low.raw")).toUtf8();
    StartRecordingHeldFrame(cam.Get(), file);
    if (QTest::currentTestFailed())
        return;
    cam->SaveRecord();
    cam->SaveRecord();
    const int nStops = m_host.m_nStops.load();
    // Exactly 1000 is already too little, the same limit as at the start of a recording.
    m_env.m_nFreeMb.store(1000);
    cam->SaveRecord(); // not written: the file is closed and the window asked to stop
    QCOMPARE(m_host.m_nStops.load(), nStops + 1);
    QVERIFY(m_host.Messages().last().startsWith(QStringLiteral("Hint: ")));
    cam->SaveRecord(); // nothing more happens
    QCOMPARE(m_host.m_nStops.load(), nStops + 1);
    QCOMPARE(cam->StopRecord(), 0);
    // 2 x 76800 = 153600 bytes: the two frames written while there was room, and nothing of the
    // later two.
    QCOMPARE(QFileInfo(QString::fromUtf8(file)).size(), qint64(2 * 320 * 240));
    cam->SetCentralWindow(nullptr);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraBackEnd::recordingWriteFailureStops()
{
    QCameraRef cam(StartMono(320, 240));
    QVERIFY(cam);
    const QByteArray file = QDir(m_strOutput).filePath(QStringLiteral("full.raw")).toUtf8();
    StartRecordingHeldFrame(cam.Get(), file);
    if (QTest::currentTestFailed())
        return;

    // A disk that fills up during a frame: no file beyond 4 KiB (a frame is
    // 75 KiB).
    FileSizeLimit limit;
    limit.Set(4096);
    if (QTest::currentTestFailed())
        return;
    const int nStops = m_host.m_nStops.load();
    cam->SaveRecord();
    // Lifted before any check, so that the test's own output is not cut by the limit.
    limit.Lift();

    QCOMPARE(m_host.m_nStops.load(), nStops + 1);
    QVERIFY(m_host.Messages().last().startsWith(QStringLiteral("Hint: ")));
    QVERIFY(!cam->IsRecordedSuccess());
    QCOMPARE(cam->StopRecord(), 0);
    // QFileInfo reports size 0 for a missing file, so this holds whether the partial file was
    // removed or cut back.
    QVERIFY(QFileInfo(QString::fromUtf8(file)).size() <= 4096);
    cam->SetCentralWindow(nullptr);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraBackEnd::recordingShortWriteKeepsWholeFrames()
{
    QCameraRef cam(StartMono(320, 240));
    QVERIFY(cam);
    const qint64 nFrame = 320 * 240;
    QByteArray file = QDir(m_strOutput).filePath(QStringLiteral("cut.raw")).toUtf8();
    StartRecordingHeldFrame(cam.Get(), file);
    if (QTest::currentTestFailed())
        return;

    // The disk fills up in the middle of the third frame: no file beyond
    // two and a half frames.
    FileSizeLimit limit;
    // 76800 x 5 / 2 = 192000 bytes. Two frames take 153600, so the third is cut after 38400 bytes.
    limit.Set(static_cast<rlim_t>(nFrame * 5 / 2));
    if (QTest::currentTestFailed())
        return;
    const int nStops = m_host.m_nStops.load();
    cam->SaveRecord();
    cam->SaveRecord();
    cam->SaveRecord();
    limit.Lift();

    QCOMPARE(m_host.m_nStops.load(), nStops + 1);
    QVERIFY(m_host.Messages().last().startsWith(QStringLiteral("Hint: ")));
    // Still a success, because whole frames were written before the disk filled up; the recording
    // below, which never completes a frame, is not.
    QVERIFY(cam->IsRecordedSuccess());
    QCOMPARE(cam->StopRecord(), 0);
    // The half frame is gone; the two whole ones stay.
    QCOMPARE(QFileInfo(QString::fromUtf8(file)).size(), 2 * nFrame);

    // A first frame cut short leaves no file at all.
    QByteArray folder = m_strOutput.toUtf8();
    QCOMPARE(cam->StartRecordRawData(file.data(), folder.data()), 0);
    // Half a frame, 38400 bytes, so already the first write comes back short.
    limit.Set(static_cast<rlim_t>(nFrame / 2));
    if (QTest::currentTestFailed())
        return;
    cam->SaveRecord();
    limit.Lift();
    // Two more than the number noted before the first recording: one stop request for each of the
    // two.
    QCOMPARE(m_host.m_nStops.load(), nStops + 2);
    QVERIFY(!cam->IsRecordedSuccess());
    QCOMPARE(cam->StopRecord(), 0);
    QVERIFY(!QFileInfo::exists(QString::fromUtf8(file)));
    cam->SetCentralWindow(nullptr);
    QCOMPARE(cam->CloseCamera(), 0);
}

void TestCameraBackEnd::recordingSpaceCheckedWhereFileLands()
{
    QCameraRef cam(StartMono(320, 240));
    QVERIFY(cam);
    QCOMPARE(cam->StopGettingFrame(), 0);
    QCOMPARE(cam->SaveCurrentFrame(), 0);
    cam->SetCentralWindow(&m_host);
    // The chosen file is a link, in a folder with room, to a file on a
    // disk that is full.
    const QString strFull = m_dir.path() + QStringLiteral("/fulldisk");
    // Lies outside the output folder, so cleanup does not remove it; it goes with the temporary
    // folder. It must exist before its canonical path is taken, which is empty for a missing path.
    QVERIFY(QDir().mkpath(strFull));
    const QString strLink = m_strOutput + QStringLiteral("/link.raw");
    // The target does not exist yet, so the link dangles until a recording creates the file behind
    // it.
    QVERIFY(QFile::link(strFull + QStringLiteral("/target.raw"), strLink));
    // The fake disk compares paths as text, and the temporary folder may itself be reached through
    // a link, so the resolved spelling is used.
    const QString strFullDisk = QFileInfo(strFull).canonicalFilePath();
    m_env.SetFullDisk(strFullDisk);
    QByteArray file = strLink.toUtf8();
    QByteArray folder = m_strOutput.toUtf8();
    QCOMPARE(cam->StartRecordRawData(file.data(), folder.data()), -25);
    // The refusal comes before the file behind the link is created.
    QVERIFY(!QFileInfo::exists(strFull + QStringLiteral("/target.raw")));

    // The disk behind the link fills up while recording: it stops there.
    m_env.SetFullDisk(QString());
    QCOMPARE(cam->StartRecordRawData(file.data(), folder.data()), 0);
    cam->SaveRecord();
    const int nStops = m_host.m_nStops.load();
    m_env.SetFullDisk(strFullDisk);
    cam->SaveRecord();
    QCOMPARE(m_host.m_nStops.load(), nStops + 1);
    QVERIFY(m_host.Messages().last().startsWith(QStringLiteral("Hint: ")));
    QCOMPARE(cam->StopRecord(), 0);
    // Only the frame written while the disk had room is in the file behind the link.
    QCOMPARE(QFileInfo(strFull + QStringLiteral("/target.raw")).size(), qint64(320 * 240));
    cam->SetCentralWindow(nullptr);
    QCOMPARE(cam->CloseCamera(), 0);
}

// Provides an application object without a GUI, which is enough for the event loop behind qWait
// and the QTRY macros and needs no display. The include below brings in the generated code for the
// Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TestCameraBackEnd)
#include "tst_CameraBackEnd.moc"
