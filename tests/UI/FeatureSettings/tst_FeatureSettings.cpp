// The Features dialog against the simulated cameras: the feature manager's
// binding, XML answers and locking; the shared controls; each page's reads
// (which must write nothing) and writes; failure reporting; the LUT and ROI
// arithmetic; stale worker results.
#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QCheckBoxEx.h"
#include "QClassfiedFeatureManager.h"
#include "QClassifiedFeaturesWidget.h"
#include "QComboBoxEx.h"
#include "QEmbeddedWidget.h"
#include "QFileAccessDlg.h"
#include "QFunction.h"
#include "QGroupBoxEx.h"
#include "QHDRWidget.h"
#include "QImageDisplayThread.h"
#include "QImageDisplayWidget.h"
#include "QInfoShowWidget.h"
#include "QJasStartup.h"
#include "QLUTDrawWidget.h"
#include "QLUTThread.h"
#include "QLUTWidget.h"
#include "QLineEditEx.h"
#include "QLocalCfg.h"
#include "QModalGuard.h"
#include "QProgramFont.h"
#include "QPropertyComboBox.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"
#include "QROISettingThread.h"
#include "QROISettingWidget.h"
#include "QShowMessageDlg.h"
#include "QSoftWareWBWidget.h"
#include "QRenderInterface.h"
#include "QSliderEx.h"
#include "QSliderSpinCtrl.h"
#include "QSpinBoxEx.h"
#include "QTriggerWidget.h"
#include "ZORCustomDrawRect.h"
#include "ZiDovuzoRidavazTest.h"
#include "../../CameraTestKit.h"
#include "../../FifoWatchdog.h"
#include "../StalledReads.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace CameraTestKit;

namespace {

// Serial numbers of the simulated cameras, chosen by what they offer. kColor has a 1920 x 1080
// sensor, an auto-function AOI and white balance. kLine has mono pixels and an integer
// TriggerDelay. kUsb3 has a 256-entry LUT and no packet size. kMinimal lacks the LUT, AOI and HDR
// nodes. kHdrShuter spells its HDR shutter node HDRShuter.
const char* const kMono = "SIM10000001";
const char* const kColor = "SIM10000002";
const char* const kLine = "SIM10000003";
const char* const kUsb3 = "SIM20000001";
const char* const kMinimal = "SIM10000007";
const char* const kHdrShuter = "SIM10000008";

// One write the simulated camera logged, copied into strings so that it does not depend on
// WriteLog's local buffer.
struct LoggedWrite
{
    std::string node;
    std::string value;
};

// Copies the camera's log in its own order, which the order checks below rely on. The loop stops
// at the smaller of the reported count and the 20000 slots, so a longer log is cut instead of
// being read past the buffer.
std::vector<LoggedWrite> WriteLog(const char* pSerial)
{
    std::vector<JasdkTestWrite> entries(20000);
    const size_t n = jasdk_test_write_log(pSerial, entries.data(), entries.size());
    std::vector<LoggedWrite> out;
    for (size_t i = 0; i < n && i < entries.size(); ++i)
        out.push_back({entries[i].node, entries[i].value});
    return out;
}

// Keeps the order and the repeats of the log: tests compare positions with indexOf and
// lastIndexOf, and count repeated commands such as TriggerSoftware.
QStringList WrittenNodes(const char* pSerial)
{
    QStringList nodes;
    for (const LoggedWrite& w : WriteLog(pSerial))
        nodes << QString::fromStdString(w.node);
    return nodes;
}

// Whether every logged write went to a selector that reading moves.
bool OnlySelectors(const char* pSerial)
{
    // An empty log gives true as well. The answer shows that no value was written, not that a
    // selector was moved.
    for (const QString& s : WrittenNodes(pSerial))
        if (s != QLatin1String("BalanceRatioSelector") && s != QLatin1String("HDRSelector") &&
            s != QLatin1String("FrameSpecInfoSelector") && s != QLatin1String("LUTIndex"))
            return false;
    return true;
}

// Fetched anew on each use instead of being kept in the fixture, because ReleaseInstance() would
// leave a stored pointer dangling.
QClassfiedFeatureManager* Manager()
{
    return QClassfiedFeatureManager::Instance();
}

// Reads from whichever camera the manager is bound to at that moment. The return code is dropped:
// if the read leaves n alone, the caller gets -12345, which matches none of the values expected in
// this file, so a failed read shows up as a failed comparison.
long long ReadInt(const char* pNode)
{
    long long n = -12345;
    Manager()->GetIntegerNodePropertyValue(pNode, &n);
    return n;
}

// The enumeration counterpart of ReadInt, with the same -12345 mark for a read that gave nothing.
// It returns the entry's value, not its position in a combo box.
int ReadEnum(const char* pNode)
{
    int n = -12345;
    Manager()->GetEnumerationNodePropertyValue(pNode, &n);
    return n;
}

// Waits for every worker of the dialog's pages and delivers what they sent.
void Settle(QClassifiedFeaturesWidget& dlg)
{
    // Waiting alone is not enough, since results reach the pages as queued events and handling one
    // may start a worker again. The first idle check therefore delivers events once more, and the
    // second returns only if that delivery left all three workers idle. After 50 rounds it gives
    // up silently, and the caller's own checks have to fail.
    for (int i = 0; i < 50; ++i) {
        dlg.ImageDisplayPage()->Reader()->wait();
        dlg.ROIPage()->Reader()->wait();
        dlg.LUTPage()->Worker()->wait();
        QCoreApplication::processEvents();
        if (!dlg.ImageDisplayPage()->Reader()->isRunning() && !dlg.ROIPage()->Reader()->isRunning() &&
            !dlg.LUTPage()->Worker()->isRunning())
            QCoreApplication::processEvents();
        if (!dlg.ImageDisplayPage()->Reader()->isRunning() && !dlg.ROIPage()->Reader()->isRunning() &&
            !dlg.LUTPage()->Worker()->isRunning())
            return;
    }
}

// The dialog on the camera, showing page nRow (or the page it is on), with
// what its workers read delivered.
void ShowPage(QClassifiedFeaturesWidget& dlg, long lId, int nRow)
{
    // The camera is bound before the row changes, so that the page brought up by the change reads
    // the right one. setCurrentRow() signals nothing when nRow is already current, and that case
    // needs ShowCurrentPage() instead.
    dlg.SetCurCamera(lId);
    dlg.ListWidget()->setCurrentRow(nRow);
    Settle(dlg);
}

// For the page the dialog is already on, such as row 0 of a new dialog: no row change would
// trigger the read, so the update is asked for directly.
void ShowCurrentPage(QClassifiedFeaturesWidget& dlg, long lId)
{
    dlg.SetCurCamera(lId);
    dlg.UpdateCurrentPage();
    Settle(dlg);
}

// The styled message dialog as the main program shows it.
bool StyledMessage(QWidget* pParent, const QString& strText, const QString& strDetails, const QString& strTitle,
                   int nType)
{
    // Taken before exec(), because the parent may be deleted inside the dialog's event loop. The
    // function then returns false, which tells the caller that the widget it worked for is gone.
    // With no parent given, the answer is true.
    const QPointer<QWidget> parent(pParent);
    g_messages.push_back({strText, strDetails, nType});
    // The message dialog is a child of pParent and can be deleted along with it while exec() is
    // still running. An object on the stack would then be destroyed a second time at the end of
    // the function.
    QModalGuard<QShowMessageDlg> dialog(new QShowMessageDlg(pParent, 0));
    dialog->SetInfo(strText, strDetails, strTitle, nType);
    dialog->exec(false);
    return !pParent || parent;
}

// What the main window does when the open camera is lost under a box or
// dialog that a page of the Features dialog opened: once that modal window
// runs its own event loop, the device goes, and the Features dialog is
// closed and deleted later, which happens inside that loop. A modal window
// that outlives the dialog (one without a parent) is then closed as a user
// would. Gives up after about 15 s without a modal window.
void LoseCameraUnderModal(QPointer<QClassifiedFeaturesWidget> dlg, QByteArray serial, bool* pSeen, int nTries = 1500)
{
    // Captures by copy, because this function has long returned when the timer fires. pSeen is the
    // exception in effect: it points at the caller's flag, which must stay alive until the chain
    // of timers has ended.
    QTimer::singleShot(10, [=] {
        QWidget* pModal = QApplication::activeModalWidget();
        // The Features dialog itself does not count as the box under test. As long as nothing else
        // is modal, another 10 ms shot is armed with one try less.
        if (!pModal || pModal == dlg.data()) {
            if (nTries > 0)
                LoseCameraUnderModal(dlg, serial, pSeen, nTries - 1);
            return;
        }
        *pSeen = true;
        // The device goes first, so the dialog handles its closing with the camera already lost.
        // deleteLater() is posted from inside the modal window's loop, and that loop carries it
        // out. The dialog is thus deleted while the page's call that opened the box is still on
        // the stack.
        jasdk_test_remove_device(serial.constData());
        if (dlg) {
            dlg->close();
            dlg->deleteLater();
        }
        // Guarded, because a modal window with a parent may have been deleted together with the
        // Features dialog before the 50 ms are over.
        const QPointer<QWidget> modal(pModal);
        QTimer::singleShot(50, [modal] {
            if (modal)
                modal->close();
        });
    });
}

// Whether the camera's transaction lock is free for another thread.
bool TransactionLockFree(long lId)
{
    // The attempt is made from a second thread because the calling thread might be the owner:
    // try_lock() by the owner succeeds on a recursive mutex and is undefined on a plain one. A
    // lock that was obtained is given back at once. An unknown camera counts as not free.
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    if (!camera)
        return false;
    bool bFree = false;
    std::thread other([&] {
        bFree = camera->GetTransactionLock().try_lock();
        if (bFree)
            camera->GetTransactionLock().unlock();
    });
    other.join();
    return bFree;
}

// The message hook is a plain function without a context argument, so the camera to ask about and
// the answer travel through these two globals. The test sets both before it installs the hook.
long g_lLockCamera = -1;
bool g_bLockFreeAtBox = false;

// Stands in for the message box: it records the text and samples the camera's lock at the very
// moment a real box would be waiting for the user. It returns true, as StyledMessage does for a
// parent that is still there.
bool RecordLockAtMessage(QWidget*, const QString& strText, const QString& strDetails, const QString&, int nType)
{
    g_messages.push_back({strText, strDetails, nType});
    g_bLockFreeAtBox = TransactionLockFree(g_lLockCamera);
    return true;
}

// A straight curve with one point for each of the 320 plot columns, from (0, 0) to (319, 319).
// Full scale on the plot is 320, so this curve ends one step short of it. Tests that need the top
// value raise the last point themselves.
QVector<QPoint> Diagonal()
{
    QVector<QPoint> points;
    for (int i = 0; i < 320; ++i)
        points.append(QPoint(i, i));
    return points;
}

} // namespace

// Qt Test runs the private slots in order, with initTestCase() and cleanupTestCase() once around
// all of them, and init() and cleanup() around each test and each of its data rows. The manager,
// the camera container and the settings are singletons shared by all tests, so whatever a test
// binds or opens has to be undone in cleanup().
class TestFeatureSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // feature manager
    void unboundManagerAnswers();
    void string2Int_data();
    void string2Int();
    void bindingAndXmlQuestions();
    void increments_data();
    void increments();
    void incrementPast32BitsIsClamped();
    void enumerationEntriesFromXml();
    void stopAndRecoverPlay();
    void transactionLockSerialises();

    // shared controls
    void sliderSpinTyping_data();
    void sliderSpinTyping();
    void sliderSpinSetValue();
    void sliderSpinFloatAndMute();
    void rectEditorCorrectsAndDraws();

    // LUT arithmetic and curve widget
    void lutColumnEntries();
    void lutWriteList();
    void lutPlotRefusesAndPicks();
    void lutPlotLabelsApart_data();
    void lutPlotLabelsApart();
    void curveFile_data();
    void curveFile();

    // pages against the simulated cameras
    void openingPagesWritesNoValue_data();
    void openingPagesWritesNoValue();
    void basicTabShowsAndWrites();
    void basicEnableBoxesShareOneLook();
    void whiteBalanceRefusedSelector();
    void aoiDrawWritesSnapped();
    void aoiTabFollowsCamera();
    void lineAndMonoDisableWhatTheyLack();
    void hdrMisspeltShutter();
    void embeddedProbeAndAll();
    void cameraInformationAndCopy();
    void roiApplyOnGrabbingCamera();
    void roiApplySkipsUnreadValues();
    void roiApplyOnSilentCamera();
    void roiPacketSizeWarning_data();
    void roiPacketSizeWarning();
    void roiApplyAsksWithoutLock();
    void roiPacketSizeOneNode();
    void cameraLostUnderBox_data();
    void cameraLostUnderBox();
    void staleReaderResultsDropped();
    void lutShortTableApplyAndFile();
    void lutFailuresAreReported();
    void lutSelectorWritesEntryValue();
    void lockedSwitchShowsCameraValue_data();
    void lockedSwitchShowsCameraValue();
    void lutExportAddsSuffix_data();
    void lutExportAddsSuffix();
    void triggerModeAndSoftwareTrigger();
    void triggerIntegerDelayAndInterval();
    void fileAccessDialog();
    void softwareWhiteBalancePanel();

private:
    long Open(const char* pSerial);

    // Holds the program directory as well as the curve files some LUT tests write. It is deleted
    // with its content when the test object goes.
    QTemporaryDir m_dir;
    // Grabbing runs without a display.
    NullRender m_render{reinterpret_cast<void*>(0x7000), 0};
};

void TestFeatureSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QLocalCfg::SetProgramDir(m_dir.path());
    QVERIFY(QLocalCfg::Instance());
    QVERIFY(QFunction::Instance());
    // Messages are recorded instead of shown: a real box would run its own event loop and wait for
    // a user who is not there. Tests that need another hook put this one back when they are done.
    QFunction::SetMessageDialogHook(&RecordMessage);
    QCamera::SetRenderInterface(&m_render);
    // Checks one simulated camera up front, so that a run without the simulation stops here with a
    // clear message instead of failing in test after test.
    JA_CC_DEVICE_INFO stInfo;
    QVERIFY2(FindDevice(kColor, stInfo), "the simulated colour camera is not listed");
}

// Runs before each data row too, so neither the simulation's test state nor the recorded messages
// carry over from one row to the next.
void TestFeatureSettings::init()
{
    jasdk_test_reset();
    g_messages.clear();
}

// Runs after a failed test as well, when the cameras may still be open or grabbing. The manager is
// unbound first, so that it no longer refers to a camera that is about to be closed and removed.
void TestFeatureSettings::cleanup()
{
    if (QClassfiedFeatureManager* p = Manager())
        p->OnSetCameraID(-1);
    QCameraContainer* pContainer = QCameraContainer::Instance();
    // Takes index 0 each time because the list shrinks with each removal. A null reference ends
    // the loop, since the count would not go down and the loop would never finish.
    while (pContainer && pContainer->GetTotalCameraNum() > 0) {
        QCameraRef camera(pContainer->GetCameraByIndex(0));
        if (!camera)
            break;
        camera->CloseCamera();
        pContainer->DelCameraByID(camera->GetCameraID());
    }
}

// The feature manager goes before the container that holds the cameras it asks. The render
// interface is cleared because m_render is a member of this object and dies with it.
void TestFeatureSettings::cleanupTestCase()
{
    QClassfiedFeatureManager::ReleaseInstance();
    QCameraContainer::ReleaseInstance();
    QCamera::SetRenderInterface(nullptr);
    QFunction::SetMessageDialogHook(nullptr);
    QLocalCfg::ReleaseInstance();
    QFunction::Release();
}

// Finds, registers and opens a camera and returns its id, or -1 if one of the steps fails. The
// write log is cleared last, so writes made while opening do not count against the test. The
// feature manager is not bound here: a test does that itself or leaves it to SetCurCamera().
long TestFeatureSettings::Open(const char* pSerial)
{
    JA_CC_DEVICE_INFO stInfo;
    if (!FindDevice(pSerial, stInfo))
        return -1;
    const long lId = RegisterAndOpen(NewCamera(stInfo));
    if (lId < 0)
        return -1;
    jasdk_test_clear_write_log(pSerial);
    return lId;
}

// ---- feature manager ----

void TestFeatureSettings::unboundManagerAnswers()
{
    QClassfiedFeatureManager* p = Manager();
    QVERIFY(p);
    QCOMPARE(Manager(), p); // one instance
    p->OnSetCameraID(-1);
    // The outputs start at recognisable values (7 here, 77 and 5 further down), so that an output
    // left alone can be told from one that was set to 0.
    long long n = 7;
    QCOMPARE(p->GetIntegerNodePropertyValue("Width", &n), 0);
    QCOMPARE(n, 7LL);
    QCOMPARE(p->SetIntegerNodePropertyValue("Width", 64), 0);
    QCOMPARE(p->SetCommandNodePropertyValue("TriggerSoftware"), 0);
    char szBuf[16] = "x";
    const char* pRemark = p->GetLastErrorRemark(szBuf, sizeof(szBuf));
    QVERIFY(pRemark);
    QCOMPARE(pRemark[0], '\0');
    QCOMPARE(p->GetCamSacnType(), -1);
    QCOMPARE(p->IsShotting(), false);
    // Without a camera, stopping is an error (-1), while resuming is not (0), because nothing had
    // been stopped.
    QCOMPARE(p->StopPlay(), -1);
    QCOMPARE(p->RecoverPlay(), 0);
    QCOMPARE(p->GetOptimalPacketSize(), 0);
    bool bOn = true;
    unsigned int nPeriod = 77;
    p->GetAutoSoftwareTrig(bOn, nPeriod);
    QCOMPARE(nPeriod, 77u); // untouched
    int nInc = 5;
    QVERIFY(!p->GetPincNode(QStringLiteral("Width"), nInc));
    QCOMPARE(nInc, 5);
}

void TestFeatureSettings::string2Int_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("hex") << "0x10" << 16;
    QTest::newRow("decimal") << "16" << 16;
    // 0x80000000 is 2147483648, one more than the largest int, so the conversion fails. The result
    // is 0, the same as for a word that is no number, and a caller cannot tell the two from a real
    // 0.
    QTest::newRow("beyond 32-bit signed") << "0x80000000" << 0;
    QTest::newRow("negative decimal") << "-5" << -5;
    QTest::newRow("no number") << "Red" << 0;
}

void TestFeatureSettings::string2Int()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(QClassfiedFeatureManager::QString2Int(text), value);
}

void TestFeatureSettings::bindingAndXmlQuestions()
{
    // Two cameras with different features are opened, so that rebinding the manager can be seen to
    // exchange its map of the XML.
    const long lColor = Open(kColor);
    const long lMinimal = Open(kMinimal);
    QVERIFY(lColor > 0 && lMinimal > 0);
    QClassfiedFeatureManager* p = Manager();
    p->OnSetCameraID(lColor);
    QVERIFY(p->IsFeatureSupport(QStringLiteral("LUTEnable")));      // implemented and available
    QVERIFY(p->IsFeatureSupport(QStringLiteral("ExposureTime")));   // no conditions
    QVERIFY(!p->IsFeatureSupport(QStringLiteral("NoSuchFeature")));
    QVERIFY(!p->IsFeatureLocked(QStringLiteral("LUTEnable")));       // unlocked while not streaming
    // Reads as: the software trigger is unlocked exactly when TriggerMode is not 0. Written this
    // way, the check holds whichever mode the simulated camera starts in.
    QVERIFY(!p->IsFeatureLocked(QStringLiteral("TriggerSoftware")) == (ReadEnum("TriggerMode") != 0));
    QDomElement element;
    QVERIFY(p->GetDomElementNode(QStringLiteral("Gain"), element));
    QVERIFY(!p->GetDomElementNode(QStringLiteral("Off"), element)); // entries are not mapped

    // The map now comes from the other camera: LUTEnable was supported a moment ago and is not any
    // more, while Gain exists on both.
    p->OnSetCameraID(lMinimal);
    QVERIFY(!p->IsFeatureSupport(QStringLiteral("LUTEnable")));
    QVERIFY(p->IsFeatureSupport(QStringLiteral("Gain")));

    // An id the registry does not know keeps the last map; questions whose
    // answer needs the camera now fail, those without conditions hold.
    p->OnSetCameraID(lColor);
    p->OnSetCameraID(9999);
    QVERIFY(p->GetDomElementNode(QStringLiteral("LUTEnable"), element));
    QVERIFY(!p->IsFeatureSupport(QStringLiteral("LUTEnable")));
    QVERIFY(p->IsFeatureSupport(QStringLiteral("ExposureTime")));
    long long n = 0;
    QCOMPARE(p->GetIntegerNodePropertyValue("Width", &n), 0);
    QCOMPARE(p->GetBayerInterpolation(), 0);
    QCOMPARE(p->StopPlay(), -1);
}

void TestFeatureSettings::increments_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("inc");
    QTest::newRow("literal Inc") << "Width" << true << 8;
    QTest::newRow("pInc read from the camera") << "OffsetY" << true << 2;
    QTest::newRow("pInc of the AOI height") << "AutoFunctionAOIHeight" << true << 4;
    // The two rows that find nothing expect -3, the value the test puts into nInc beforehand: a
    // failed question must not touch the output.
    QTest::newRow("no increment") << "Gain" << false << -3;
    QTest::newRow("unknown feature") << "NoSuchFeature" << false << -3;
}

void TestFeatureSettings::increments()
{
    QFETCH(QString, node);
    QFETCH(bool, found);
    QFETCH(int, inc);
    const long lId = Open(kColor);
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    int nInc = -3;
    QCOMPARE(Manager()->GetPincNode(node, nInc), found);
    QCOMPARE(nInc, inc);
}

void TestFeatureSettings::incrementPast32BitsIsClamped()
{
    // A camera whose pInc reads 3000000000: the step is held at the largest
    // int, not taken as 1 (nor cut to a negative number).
    QCOMPARE(jasdk_test_add_device("[Wide]\nModel=wideinc\nSerial=WIDE0001\n"), JA_OK);
    const long lId = Open("WIDE0001");
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    int nInc = -3;
    QVERIFY(Manager()->GetPincNode(QStringLiteral("WideStepValue"), nInc));
    QCOMPARE(nInc, std::numeric_limits<int>::max());
    // The camera has a GetPincNode() of its own, which answers 1 where the manager answers true.
    // It has to hold the step at 2147483647 too.
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    QVERIFY(camera);
    nInc = -3;
    QCOMPARE(camera->GetPincNode(QStringLiteral("WideStepValue"), nInc), 1);
    QCOMPARE(nInc, std::numeric_limits<int>::max());
    // The manager lets go and the camera is closed before the device is taken out of the
    // simulation. The device exists for this test alone.
    Manager()->OnSetCameraID(-1);
    camera->CloseCamera();
    QCOMPARE(jasdk_test_remove_device("WIDE0001"), JA_OK);
}

void TestFeatureSettings::enumerationEntriesFromXml()
{
    const long lId = Open(kUsb3);
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    // The entries of this camera are not numbered in sequence: Luminance is 0, Red 2 and Blue 5.
    // Writing 5 must therefore select the third item, index 2, which a lookup by position would
    // miss.
    QVERIFY(Manager()->SetEnumerationNodePropertyValue("LUTSelector", 5));
    QPropertyComboBox box;
    box.SetNodeName(QStringLiteral("LUTSelector"));
    QSignalSpy spy(&box, &QPropertyComboBox::SigPropertyChanged);
    // Filling the box changes its current index, and a page would take that for a user's choice
    // and write it to the camera. The flag mutes the signal meanwhile, which is why the spy must
    // stay at 0.
    box.SetNoSigChangedFlage(true);
    Manager()->UpdateEnumerationNode(&box, QStringLiteral("LUTSelector"));
    box.SetNoSigChangedFlage(false);
    QCOMPARE(box.count(), 3);
    QCOMPARE(box.itemText(2), QStringLiteral("Blue"));
    QCOMPARE(box.itemData(1).toInt(), 2);
    QCOMPARE(box.currentIndex(), 2); // the camera's entry, by value
    QCOMPARE(spy.count(), 0);

    // Entries whose condition fails are not offered: TriggerSoftware's
    // availability hangs on the source; a locked LineMode is still listed
    // but its selection follows the camera.
    QPropertyComboBox modes;
    Manager()->UpdateEnumerationNode(&modes, QStringLiteral("TriggerMode"));
    QCOMPARE(modes.count(), 2);
    // The one write in the log is the test's own selection at the top. Filling the two boxes added
    // none.
    QCOMPARE(WrittenNodes(kUsb3), QStringList{QStringLiteral("LUTSelector")});
}

void TestFeatureSettings::stopAndRecoverPlay()
{
    const long lA = Open(kMono);
    const long lB = Open(kLine);
    QVERIFY(lA > 0 && lB > 0);
    QCameraRef a(QCameraContainer::Instance()->GetCamera(lA));
    QClassfiedFeatureManager* p = Manager();
    p->OnSetCameraID(lA);
    // Not grabbing: nothing to stop, nothing to resume.
    QCOMPARE(p->StopPlay(), 0);
    QCOMPARE(p->RecoverPlay(), 0);
    QVERIFY(!a->IsShotting());

    QCOMPARE(a->OnStartGettingFrame(true), 0);
    // StopPlay() has to remember that it stopped a running stream, because RecoverPlay() restarts
    // only what was stopped that way. The pair lets a page change locked settings and leave the
    // camera grabbing or idle as it found it.
    QCOMPARE(p->StopPlay(), 0);
    QVERIFY(!a->IsShotting());
    QCOMPARE(p->RecoverPlay(), 0);
    QVERIFY(a->IsShotting());
    QCOMPARE(p->RecoverPlay(), 0); // once only
    QVERIFY(a->IsShotting());

    // Rebinding forgets the stop: the other camera is never started, and
    // the stopped one stays stopped.
    QCOMPARE(p->StopPlay(), 0);
    p->OnSetCameraID(lB);
    QCOMPARE(p->RecoverPlay(), 0);
    QCameraRef b(QCameraContainer::Instance()->GetCamera(lB));
    QVERIFY(!b->IsShotting());
    // Coming back to the first camera does not bring the forgotten stop back either.
    p->OnSetCameraID(lA);
    QCOMPARE(p->RecoverPlay(), 0);
    QVERIFY(!a->IsShotting());
}

void TestFeatureSettings::transactionLockSerialises()
{
    const long lId = Open(kColor);
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    // Starts as true, so the check after the block fails unless the other thread really ran and
    // was refused.
    bool bOtherGotIt = true;
    {
        // Held for the length of this block and released by its destructor. The attempts come from
        // other threads, because the thread that holds the lock could not show whether it shuts
        // others out.
        QClassfiedFeatureManager::TransactionLock lock(Manager());
        QVERIFY(lock.IsLocked());
        std::thread other([&]() {
            bOtherGotIt = camera->GetTransactionLock().try_lock();
            if (bOtherGotIt)
                camera->GetTransactionLock().unlock();
        });
        other.join();
    }
    QVERIFY(!bOtherGotIt);
    std::thread after([&]() {
        bOtherGotIt = camera->GetTransactionLock().try_lock();
        if (bOtherGotIt)
            camera->GetTransactionLock().unlock();
    });
    after.join();
    QVERIFY(bOtherGotIt);
    // With no camera bound there is no lock to take. The object can still be built, and IsLocked()
    // says that nothing is held.
    Manager()->OnSetCameraID(-1);
    QClassfiedFeatureManager::TransactionLock none(Manager());
    QVERIFY(!none.IsLocked());
}

// ---- shared controls ----

void TestFeatureSettings::sliderSpinTyping_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("inc");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("committed");
    QTest::newRow("13 moves down to the grid from 10") << 10 << 100 << 4 << "13" << 10;
    QTest::newRow("3 is clamped to the minimum") << 10 << 100 << 4 << "3" << 10;
    // The grid starts at the minimum, not at 0. After the clamp to 100, (100 - 10) / 4 gives 22
    // whole steps, and 10 + 22 x 4 is 98. The top of the range can therefore be out of reach when
    // typing.
    QTest::newRow("250 clamps to 100 then snaps to 98") << 10 << 100 << 4 << "250" << 98;
    QTest::newRow("not a number commits the minimum") << 10 << 100 << 4 << "abc" << 10;
    // An increment of 0 has to count as 1, or the snapping would divide by zero.
    QTest::newRow("increment 0 counts as 1") << 0 << 100 << 0 << "37" << 37;
}

void TestFeatureSettings::sliderSpinTyping()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, inc);
    QFETCH(QString, typed);
    QFETCH(int, committed);
    QSliderSpinCtrl ctrl(nullptr, 0);
    ctrl.SetRange(float(min), float(max));
    ctrl.SetInc(inc);
    // Muted while the start value is set. That value is 100 / 2 + 1 = 51, which differs from the
    // committed value of every row even after snapping, so the slider has to move in each of them.
    ctrl.SetUpdateFlage(true);
    ctrl.SetValue(float(max) / 2 + 1);
    ctrl.SetUpdateFlage(false);
    QSignalSpy spy(&ctrl, &QSliderSpinCtrl::SigChanged);
    ctrl.LineEdit()->setText(typed);
    ctrl.OnEditValueChanged();
    QCOMPARE(ctrl.Slider()->value(), committed);
    QCOMPARE(ctrl.LineEdit()->text(), QString::number(committed));
    // Committing typed text sends one signal, unlike SetValue(), which sends two. A second one
    // would mean a second write to the camera.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), float(committed));
}

void TestFeatureSettings::sliderSpinSetValue()
{
    QSliderSpinCtrl ctrl(nullptr, 0);
    ctrl.SetRange(0, 100);
    ctrl.SetInc(4);
    QSignalSpy spy(&ctrl, &QSliderSpinCtrl::SigChanged);
    // 17.9 is cut to 17 and snapped to 16 for the display. The second signal still carries 17.9 as
    // it was passed, so a listener gets both the snapped and the raw value.
    ctrl.SetValue(17.9f);
    QCOMPARE(ctrl.LineEdit()->text(), QStringLiteral("16"));
    QCOMPARE(spy.count(), 2); // the slider's move, then the value as passed
    QCOMPARE(spy.at(0).at(0).toFloat(), 16.0f);
    QCOMPARE(spy.at(1).at(0).toFloat(), 17.9f);

    // Here snapping comes before clamping, the reverse of typing: 50 snaps to 48 and is then
    // clamped to 10. In the typing order the result would have been 8.
    ctrl.SetRange(0, 10);
    ctrl.SetValue(50);
    QCOMPARE(ctrl.LineEdit()->text(), QStringLiteral("10")); // 48 clamped, off the grid
}

void TestFeatureSettings::sliderSpinFloatAndMute()
{
    // The second argument 1 makes a control with two decimals, where 0 makes one for whole
    // numbers. The slider works in integers, so it counts hundredths: 1.5 is slider position 150,
    // and 60 shows as 0.60.
    QSliderSpinCtrl ctrl(nullptr, 1);
    // 0.53 in single precision is 52.99999 hundredths: rounded, not cut.
    ctrl.SetRange(0.53f, 2.0f);
    QCOMPARE(ctrl.minValue(), 53);
    ctrl.SetValue(0.53f);
    QCOMPARE(ctrl.LineEdit()->text(), QStringLiteral("0.53"));
    QCOMPARE(ctrl.Slider()->value(), 53);
    ctrl.SetValue(1.5f);
    ctrl.SetUpdateFlage(true);
    QSignalSpy spy(&ctrl, &QSliderSpinCtrl::SigChanged);
    // While muted, neither a call from the program nor a move of the slider is signalled, but the
    // text still follows the slider.
    ctrl.SetValue(5.0f);
    ctrl.Slider()->setValue(60);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(ctrl.LineEdit()->text(), QStringLiteral("0.60"));
    ctrl.SetUpdateFlage(false);
    // 1.006 is 100.6 hundredths.
    ctrl.LineEdit()->setText(QStringLiteral("1.006"));
    ctrl.OnEditValueChanged();
    QCOMPARE(ctrl.Slider()->value(), 101); // rounded; cutting would give 100
    QCOMPARE(spy.count(), 1);
}

void TestFeatureSettings::rectEditorCorrectsAndDraws()
{
    ZORCustomDrawRect editor(1000, 1000);
    QSignalSpy update(&editor, &ZORCustomDrawRect::SigUpdateParam);
    // 900 + 200 would end at 1100 on a sensor 1000 wide, so the rectangle moves left by 100 and
    // keeps its size. SigUpdateParam reports the corrected value 800, not the 900 that was passed.
    editor.setCurrentRect(900, 100, 200, 50);
    QCOMPARE(editor.getCurrentRect(), QRect(800, 100, 200, 50));
    QCOMPARE(update.last().at(0).toInt(), 800);
    // The same rule applied to a rectangle that cannot fit: the size is kept, and the left edge
    // becomes 1000 - 1200 = -200.
    editor.setCurrentRect(0, 0, 1200, 50); // larger than the sensor
    QCOMPARE(editor.getCurrentRect().left(), -200);

    ZORCustomDrawRect drawn(2448, 2048);
    drawn.resize(260, 200);
    QSignalSpy changed(&drawn, &ZORCustomDrawRect::SigCurrentRectChange);
    QTest::mousePress(&drawn, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    QTest::mouseMove(&drawn, QPoint(5, 5));
    QTest::mouseRelease(&drawn, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(changed.count(), 1);
    // The drag went up and to the left, so the corners are swapped, and both end pixels count.
    // Columns 5 to 10 are 6 pixels and rows 5 to 20 are 16. Scaled by 2448 / 260 and 2048 / 200,
    // this gives left 47, top 51, width 56 and height 164, each rounded by itself.
    QCOMPARE(drawn.getCurrentRect(), QRect(47, 51, 56, 164));
    // A drag that leaves the widget ends at its last column.
    QTest::mousePress(&drawn, Qt::LeftButton, Qt::NoModifier, QPoint(200, 0));
    QTest::mouseRelease(&drawn, Qt::LeftButton, Qt::NoModifier, QPoint(400, 10));
    // Columns 200 to 259 are 60 pixels. Offset and width are rounded separately, to 1883 and 565,
    // and their sum is exactly the sensor width of 2448, so the region does not reach past the
    // edge.
    QCOMPARE(drawn.getCurrentRect().left() + drawn.getCurrentRect().width(), qRound(2448.0 * 200 / 260) + qRound(2448.0 * 60 / 260));
}

// ---- LUT ----

void TestFeatureSettings::lutColumnEntries()
{
    // The plot has 320 columns and the table 1024 entries, 3.2 for each column. Rounding up gives
    // the entries to read: column 1 is 3.2, so entry 4, and column 2 is 6.4, so entry 7. Reading
    // 320 entries instead of 1024 keeps the number of camera reads down.
    const QVector<int> big = QLUTThread::ColumnEntries(1023);
    QCOMPARE(big.size(), 320);
    QCOMPARE(big.mid(0, 3), (QVector<int>{0, 4, 7}));
    QVERIFY(big.last() < 1023); // the entry at M itself is not read
    QCOMPARE(QLUTThread::ColumnEntries(4095).mid(0, 3), (QVector<int>{0, 13, 26}));
    const QVector<int> small = QLUTThread::ColumnEntries(255);
    QCOMPARE(small.size(), 320); // a short table still fills the plot
    QCOMPARE(small.first(), 0);
    QCOMPARE(small.last(), 255);
    // With fewer entries than columns the table is stretched, so that column 319 meets entry 255
    // and neighbouring columns share entries. Column 160 gives 127.9, hence entry 128.
    QCOMPARE(small[160], qRound(160.0 * 255 / 319));
    QVERIFY(QLUTThread::ColumnEntries(0).isEmpty());
    // Heights on the plot run from 0 to 320, which is 321 steps over 320 columns. A value maximum
    // of 0 gives height 0 instead of a division by zero.
    QCOMPARE(QLUTThread::ValueToPlot(4095, 4095), 320);
    QCOMPARE(QLUTThread::ValueToPlot(0, 4095), 0);
    QCOMPARE(QLUTThread::ValueToPlot(100, 0), 0);
}

void TestFeatureSettings::lutWriteList()
{
    // The diagonal ends at 319. Raising the last point to 320 lets the last table entry reach the
    // full value of 4095.
    QVector<QPoint> curve = Diagonal();
    curve[0].setY(0);
    curve[319].setY(320);
    const QVector<QPoint> list = QLUTThread::BuildWriteList(curve, 1023, 4095);
    // The write goes the other way from ColumnEntries(): each of the 1024 entries needs a value,
    // so several take theirs from one column. Entry 3 falls at 3 x 320 / 1024 = 0.94, column 0,
    // and entry 4 at 1.25, column 1.
    QCOMPARE(list.size(), 1024); // every entry 0..M
    for (int i = 0; i < list.size(); ++i)
        QCOMPARE(list[i].x(), i);
    QCOMPARE(list[0].y(), 0);
    QCOMPARE(list[3].y(), 0);          // entries 0..3 come from column 0
    QCOMPARE(list[4].y(), int(QLUTThread::PlotToValue(1, 4095)));
    QCOMPARE(list[1023].y(), 4095);    // full scale is V
    const QVector<QPoint> small = QLUTThread::BuildWriteList(Diagonal(), 255, 4095);
    QCOMPARE(small.size(), 256);
    QCOMPARE(small[255].y(), int(QLUTThread::PlotToValue(319, 4095)));
    // A curve without exactly 320 points, or a table whose highest index is 0, yields an empty
    // list, so there is nothing to send to the camera.
    QVERIFY(QLUTThread::BuildWriteList(curve.mid(0, 319), 1023, 4095).isEmpty());
    QVERIFY(QLUTThread::BuildWriteList(curve, 0, 4095).isEmpty());
    QCOMPARE(QLUTThread::PlotToValue(320, 0), 0LL); // no division by a zero maximum
    // Heights above the plot's 320 are held at the maximum, so no value beyond it can be written.
    QCOMPARE(QLUTThread::PlotToValue(400, 4095), 4095LL);
}

void TestFeatureSettings::lutPlotRefusesAndPicks()
{
    QLUTDrawWidget plot;
    // A curve with one point missing is refused as a whole: the plot stays empty instead of
    // keeping part of it.
    QVERIFY(!plot.SetLUTInfo(1023, 4095, Diagonal().mid(0, 319), 0));
    QVERIFY(plot.FoldPoints().isEmpty());
    QVERIFY(plot.SetLUTInfo(1023, 4095, Diagonal(), 0));
    // The five handles the user can drag are taken from columns 0, 79, 159, 239 and 319 of the
    // curve.
    QCOMPARE(plot.FoldPoints(), (QVector<QPoint>{{0, 0}, {79, 79}, {159, 159}, {239, 239}, {319, 319}}));
    QVector<QPoint> out{{-1, -1}};
    plot.GetSettinngPoints(out);
    QCOMPARE(out.size(), 321); // appended, not cleared
    QCOMPARE(out.mid(1), Diagonal());

    // Fold point (79, 79) sits at widget (119, 281). 9 px off takes it.
    const QPoint hold(119 + 9, 281 + 9);
    QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, hold);
    QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, QPoint(119 + 4, 281 - 50));
    QCOMPARE(plot.FoldPoints()[1], QPoint(79, 129));
    // 10 px off takes nothing.
    QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, QPoint(199 + 10, 201));
    QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, QPoint(199, 101));
    QCOMPARE(plot.FoldPoints()[2], QPoint(159, 159));

    // A zero value maximum keeps the curves and guards the scale.
    QVector<QPoint> flat(320, QPoint(0, 0));
    QVERIFY(plot.SetLUTInfo(1023, 0, flat, 0));
    QCOMPARE(plot.FoldPoints()[2], QPoint(159, 159));
    // A drag over the plot (it has no mouse tracking) shows the position;
    // the tooltip keeps the last valid scales instead of dividing by 0:
    // widget (100, 100) is plot (60, 260), index 60 * 1023 / 320, value
    // 260 * 4095 / 320.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), QPointF(plot.mapToGlobal(QPoint(100, 100))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the widget with the left button held, as a drag would deliver it. The two
    // results, 191.8 and 3327.2, are cut to whole numbers for the tooltip.
    QApplication::sendEvent(&plot, &move);
    QCOMPARE(QToolTip::text(), QStringLiteral("191,3327"));
    QToolTip::hideText();
}

void TestFeatureSettings::lutPlotLabelsApart_data()
{
    QTest::addColumn<int>("nIndexMax");
    QTest::addColumn<int>("nValueMax");
    QTest::addColumn<QString>("strInput");
    QTest::addColumn<QString>("strOutput");
    // The pairs vary the number of digits from two to five and include equal maxima, because wide
    // numbers and long titles are what makes labels collide. Each pair runs with English and with
    // Chinese titles, whose widths differ.
    const QList<QPair<int, int>> maxima = {{1023, 4095}, {1023, 4096}, {4095, 4095}, {255, 65535}, {20, 20}};
    for (const QPair<int, int>& m : maxima) {
        QTest::addRow("%d/%d English", m.first, m.second) << m.first << m.second << "Input" << "Output";
        QTest::addRow("%d/%d Chinese", m.first, m.second)
            << m.first << m.second << QString::fromUtf8("输入") << QString::fromUtf8("输出");
    }
}

// The numbers and titles beside the LUT plot, in the family the program
// draws them with: none covers another, none touches the plot's frame, all
// lie inside the widget.
void TestFeatureSettings::lutPlotLabelsApart()
{
    QFETCH(int, nIndexMax);
    QFETCH(int, nValueMax);
    QFETCH(QString, strInput);
    QFETCH(QString, strOutput);
    // Must come before LabelFont() is asked for: the rectangles below are only worth checking if
    // they are measured in the font family the program draws with.
    QProgramFont::UseFallbackFamily();
    const QFontMetrics fm(QLUTDrawWidget::LabelFont());
    const QVector<QLUTDrawWidget::AxisLabel> labels =
        QLUTDrawWidget::AxisLabels(nIndexMax, nValueMax, strInput, strOutput, fm);
    QCOMPARE(labels.size(), 8);
    QStringList texts;
    for (const QLUTDrawWidget::AxisLabel& l : labels)
        texts << l.strText;
    // Seven texts are looked for among eight labels, since the 0 stands on both axes. The middle
    // marks are (1023 + 1) / 2 - 1 = 511 and (4095 + 1) / 2 - 1 = 2047 for the first row.
    for (const QString& strWanted : {QStringLiteral("0"), QString::number(nIndexMax), QString::number(nValueMax),
                                     QString::number((nIndexMax + 1) / 2 - 1),
                                     QString::number((nValueMax + 1) / 2 - 1), strInput, strOutput})
        QVERIFY2(texts.contains(strWanted), qPrintable(strWanted));
    QLUTDrawWidget plot;
    const QRect widget(QPoint(0, 0), plot.size());
    // Built from two corner points, both of which belong to it: columns and rows 40 to 359, the
    // 320 x 320 pixels of the plot.
    const QRect frame(QPoint(40, 40), QPoint(359, 359));
    QVector<QRect> rects;
    // boundingRect() is relative to the start of the text's baseline and reaches above it, so it
    // is shifted by the label's baseline point to get the place on the widget.
    for (const QLUTDrawWidget::AxisLabel& l : labels)
        rects << fm.boundingRect(l.strText).translated(l.baseline);
    for (int i = 0; i < rects.size(); ++i) {
        const QString strWhat = QStringLiteral("\"%1\" at %2,%3 %4x%5")
                                    .arg(texts[i]).arg(rects[i].x()).arg(rects[i].y())
                                    .arg(rects[i].width()).arg(rects[i].height());
        QVERIFY2(widget.contains(rects[i]), qPrintable(strWhat + " leaves the widget"));
        // The frame is widened by one pixel on each side, so a label directly against it fails as
        // well as one that overlaps it.
        QVERIFY2(!rects[i].intersects(frame.adjusted(-1, -1, 1, 1)), qPrintable(strWhat + " touches the frame"));
        for (int j = i + 1; j < rects.size(); ++j)
            QVERIFY2(!rects[i].intersects(rects[j]), qPrintable(strWhat + " covers \"" + texts[j] + "\""));
    }
}

void TestFeatureSettings::curveFile_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("accepted");
    // The format has two lines for each point, first the column and then the height, with no
    // header: 320 points make 640 lines.
    QByteArray good;
    for (int i = 0; i < 320; ++i)
        good += QByteArray::number(i) + "\r\n" + QByteArray::number(i) + "\r\n";
    QTest::newRow("320 pairs") << good << true;
    QTest::newRow("LF line ends") << QByteArray(good).replace("\r\n", "\n") << true;
    // Cuts the text where the last point begins, which leaves 319 complete points. The file is too
    // short but otherwise well formed.
    QTest::newRow("319 pairs") << good.left(good.lastIndexOf("319\r\n319\r\n")) << false;
    QTest::newRow("321 pairs") << good + "0\r\n0\r\n" << false;
    QTest::newRow("odd line count") << good + "5\r\n" << false;
    QTest::newRow("trailing blank line") << good + "\r\n" << false;
    // The pattern begins with a line end so that it hits the point (5, 5) alone and not the tail
    // of 15 or 25. Heights from 0 to 320 are allowed, so -1 and 321 lie just outside on either
    // side.
    QTest::newRow("value -1") << QByteArray(good).replace("\r\n5\r\n5\r\n", "\r\n5\r\n-1\r\n") << false;
    QTest::newRow("value 321") << QByteArray(good).replace("\r\n5\r\n5\r\n", "\r\n5\r\n321\r\n") << false;
    QTest::newRow("not a number") << QByteArray(good).replace("\r\n5\r\n5\r\n", "\r\n5\r\nfive\r\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestFeatureSettings::curveFile()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, accepted);
    // One point is put in beforehand. A refused file has to leave it there, and an accepted one
    // has to replace it, since Diagonal() does not contain the pair (7, 7) twice.
    QVector<QPoint> points{{7, 7}};
    QCOMPARE(QLUTWidget::ParseCurveFile(data, points), accepted);
    if (accepted) {
        QCOMPARE(points, Diagonal());
        // Export writes CRLF whatever the import had. Going through LF first keeps existing CRLF
        // ends from being doubled.
        QCOMPARE(QLUTWidget::FormatCurveFile(points), QByteArray(data).replace("\r\n", "\n").replace("\n", "\r\n"));
    } else {
        QCOMPARE(points, (QVector<QPoint>{{7, 7}}));
    }
}

// ---- pages ----

void TestFeatureSettings::openingPagesWritesNoValue_data()
{
    QTest::addColumn<QByteArray>("serial");
    QTest::newRow("mono") << QByteArray(kMono);
    QTest::newRow("colour") << QByteArray(kColor);
    QTest::newRow("line") << QByteArray(kLine);
    QTest::newRow("usb3") << QByteArray(kUsb3);
    QTest::newRow("minimal") << QByteArray(kMinimal);
    QTest::newRow("HDRShuter") << QByteArray(kHdrShuter);
}

void TestFeatureSettings::openingPagesWritesNoValue()
{
    QFETCH(QByteArray, serial);
    const long lId = Open(serial.constData());
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    // The selectors a page moves to read what they address.
    const std::map<std::string, bool> selectors = {
        {"BalanceRatioSelector", true}, {"HDRSelector", true}, {"FrameSpecInfoSelector", true}, {"LUTIndex", true}};
    // The selectors are noted before the dialog exists and compared after it is gone. On a camera
    // that lacks one of them, the same failed read comes back both times and the comparison still
    // holds.
    const int nWb = ReadEnum("BalanceRatioSelector");
    const long long nHdr = ReadInt("HDRSelector");
    const int nEmb = ReadEnum("FrameSpecInfoSelector");
    const long long nLut = ReadInt("LUTIndex");
    jasdk_test_clear_write_log(serial.constData());
    {
        // The block ends before the log is looked at, so writes made while the dialog is being
        // destroyed are checked too.
        QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
        QVERIFY(dlg.InitWidget());
        dlg.SetCurCamera(lId);
        for (int nRow = 0; nRow < QClassifiedFeaturesWidget::RowCount; ++nRow) {
            dlg.ListWidget()->setCurrentRow(nRow);
            Settle(dlg);
            if (nRow == 0) {
                for (int t = 0; t < dlg.ImageDisplayPage()->TabWidget()->count(); ++t) {
                    dlg.ImageDisplayPage()->TabWidget()->setCurrentIndex(t);
                    Settle(dlg);
                }
            }
        }
        // Refreshes the last page once more, since reading again may take another path than
        // showing a page for the first time.
        dlg.UpdateCurrentPage();
        Settle(dlg);
    }
    // Selector writes are allowed, because a page has to move them to read what lies behind them.
    // A value written here would mean that merely looking at a page changes the camera.
    for (const LoggedWrite& w : WriteLog(serial.constData()))
        QVERIFY2(selectors.count(w.node), ("a page wrote " + w.node + " = " + w.value).c_str());
    // Each selector is back where it was.
    QCOMPARE(ReadEnum("BalanceRatioSelector"), nWb);
    QCOMPARE(ReadInt("HDRSelector"), nHdr);
    QCOMPARE(ReadEnum("FrameSpecInfoSelector"), nEmb);
    QCOMPARE(ReadInt("LUTIndex"), nLut);
}

void TestFeatureSettings::basicEnableBoxesShareOneLook()
{
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    // Frame rate, sharpness, hue and saturation: the library's check box
    // (image indicator, its text colour and size) on every row.
    const QList<QCheckBoxEx*> boxes = dlg.ImageDisplayPage()->BasicPage()->findChildren<QCheckBoxEx*>();
    QCOMPARE(boxes.size(), 4);
    // A freshly built box gives the reference look, so the test follows the library's style when
    // that changes. No camera is needed for this.
    const QString strLook = QCheckBoxEx().styleSheet();
    QVERIFY(strLook.contains("#QCheckBoxEx::indicator"));
    for (QCheckBoxEx* pBox : boxes) {
        QCOMPARE(pBox->text(), QStringLiteral("Enable   "));
        QCOMPARE(pBox->styleSheet(), strLook);
    }
}

void TestFeatureSettings::basicTabShowsAndWrites()
{
    const long lId = Open(kColor);
    QVERIFY(lId > 0);
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    dlg.SetCurCamera(lId);
    // The two values are set on the camera before the page reads it. They serve as marks: the rows
    // are found below by the texts 6.50 and 40, which also proves that the page shows what the
    // camera holds.
    QVERIFY(Manager()->SetFloatNodePropertyValue("Gain", 6.5f));
    QVERIFY(Manager()->SetIntegerNodePropertyValue("Brightness", 40));
    jasdk_test_clear_write_log(kColor);
    QSignalSpy list(dlg.ImageDisplayPage(), &QImageDisplayWidget::SigEnableList);
    dlg.UpdateCurrentPage();
    Settle(dlg);
    // The list is disabled when the read begins and enabled again when its results have arrived,
    // so the user cannot leave the page in between.
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.first().at(0).toBool(), false);
    QCOMPARE(list.last().at(0).toBool(), true);
    QVERIFY(dlg.ListWidget()->isEnabled());
    const QList<QSliderSpinCtrl*> ctrls = dlg.ImageDisplayPage()->BasicPage()->findChildren<QSliderSpinCtrl*>();
    QSliderSpinCtrl* pGain = nullptr;
    QSliderSpinCtrl* pBrightness = nullptr;
    for (QSliderSpinCtrl* c : ctrls) {
        if (c->LineEdit()->text() == QStringLiteral("6.50"))
            pGain = c;
        if (c->LineEdit()->text() == QStringLiteral("40"))
            pBrightness = c;
    }
    QVERIFY2(pGain, "the gain row does not show the camera's gain");
    QVERIFY2(pBrightness, "the brightness row does not show the camera's brightness");
    QVERIFY(OnlySelectors(kColor));

    jasdk_test_clear_write_log(kColor);
    // The slider counts hundredths, so 1200 stands for 12.00.
    pGain->Slider()->setValue(1200); // the user drags to 12 dB
    float fGain = 0;
    QVERIFY(Manager()->GetFloatNodePropertyValue("Gain", &fGain));
    QCOMPARE(fGain, 12.0f);
    QVERIFY(dlg.ImageDisplayPage()->IsDirty());
    // Moving one control writes its own node once and nothing else, so the page does not write
    // back the rows it merely displays.
    QCOMPARE(WrittenNodes(kColor), QStringList{QStringLiteral("Gain")});
}

void TestFeatureSettings::whiteBalanceRefusedSelector()
{
    const long lId = Open(kColor);
    QVERIFY(lId > 0);
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    ShowCurrentPage(dlg, lId);
    // The selector is moved away from red (entry 0) after the page has been shown, and from then
    // on the camera refuses to move it. If the page ignored the refusal, the red ratio would land
    // on entry 1, so that entry's ratio is noted for comparison.
    QVERIFY(Manager()->SetEnumerationNodePropertyValue("BalanceRatioSelector", 1));
    const long long nGreen = ReadInt("BalanceRatio");
    QCOMPARE(jasdk_test_refuse_write(kColor, "BalanceRatioSelector", JA_E_ACCESS_DENIED), 0);
    jasdk_test_clear_write_log(kColor);
    g_messages.clear();
    // The slot is called by name through the meta-object. invokeMethod() returns false if no slot
    // with this name and argument type exists, so a renamed slot fails the test instead of being
    // skipped.
    QVERIFY(QMetaObject::invokeMethod(dlg.ImageDisplayPage(), "SetWbRed", Q_ARG(float, 2000.0f)));
    QTRY_COMPARE(int(g_messages.size()), 1);
    QVERIFY(g_messages[0].strText.contains(QStringLiteral("BalanceRatioSelector")));
    QVERIFY(g_messages[0].strText.contains(QStringLiteral("'0'")));
    // No ratio went to the channel that happened to be selected.
    QCOMPARE(ReadInt("BalanceRatio"), nGreen);
    QVERIFY(!WrittenNodes(kColor).contains(QStringLiteral("BalanceRatio")));
}

void TestFeatureSettings::aoiDrawWritesSnapped()
{
    const long lId = Open(kColor);
    QVERIFY(lId > 0);
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    ShowCurrentPage(dlg, lId);
    QImageDisplayWidget* pPage = dlg.ImageDisplayPage();
    pPage->TabWidget()->setCurrentWidget(pPage->AOIPage());
    Settle(dlg);
    jasdk_test_clear_write_log(kColor);
    ZORCustomDrawRect* pEditor = pPage->AOIEditor();
    // A width of 400 for 1920 sensor columns makes one editor pixel 4.8 columns, so drawn values
    // seldom lie on the camera's grid and snapping is really exercised.
    pEditor->resize(400, 280);
    // The colour sensor is 1920 x 1080; draw from (101, 53) to (301, 203).
    QTest::mousePress(pEditor, Qt::LeftButton, Qt::NoModifier, QPoint(101, 53));
    QTest::mouseRelease(pEditor, Qt::LeftButton, Qt::NoModifier, QPoint(301, 203));
    const QStringList nodes = WrittenNodes(kColor);
    // The whole region is written once, the offsets before the sizes.
    QCOMPARE(nodes, (QStringList{"AutoFunctionAOIOffsetX", "AutoFunctionAOIOffsetY", "AutoFunctionAOIWidth",
                                 "AutoFunctionAOIHeight"}));
    const long long x = ReadInt("AutoFunctionAOIOffsetX");
    const long long y = ReadInt("AutoFunctionAOIOffsetY");
    const long long w = ReadInt("AutoFunctionAOIWidth");
    const long long h = ReadInt("AutoFunctionAOIHeight");
    QCOMPARE(x % 2, 0LL);
    QCOMPARE(y % 4, 0LL);
    // The size grid starts at the minimum of 16 and not at 0, so the remainder is taken after
    // subtracting it. The drawn width of 201 pixels is 964.8 columns, rounded to 965, and the
    // nearest lower grid value is 16 + 237 x 4 = 964, inside the tolerance of one step.
    QCOMPARE((w - 16) % 4, 0LL);
    QCOMPARE((h - 16) % 4, 0LL);
    // Column 101 scales to 484.8, rounded to 485. The step for the offset is 2, so the written
    // value may differ from that by 1.
    QVERIFY(qAbs(x - qRound(1920.0 * 101 / 400)) < 2);
    QVERIFY(qAbs(w - qRound(1920.0 * 201 / 400)) < 4);
}

void TestFeatureSettings::aoiTabFollowsCamera()
{
    const long lMinimal = Open(kMinimal);
    const long lColor = Open(kColor);
    QVERIFY(lMinimal > 0 && lColor > 0);
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    QImageDisplayWidget* pPage = dlg.ImageDisplayPage();
    ShowCurrentPage(dlg, lMinimal);
    // A camera without the AOI nodes has the tab taken out altogether, not just disabled.
    QCOMPARE(pPage->TabWidget()->indexOf(pPage->AOIPage()), -1);
    QCOMPARE(pPage->TabWidget()->count(), 2);
    pPage->TabWidget()->setCurrentWidget(pPage->BayerPage());
    Settle(dlg);
    ShowCurrentPage(dlg, lColor);
    // The tab returns between the other two, which moves the Bayer page from index 1 to index 2.
    // The page the user was on has to stay current, so it must be followed by widget and not by
    // number.
    QCOMPARE(pPage->TabWidget()->indexOf(pPage->AOIPage()), 1);
    QCOMPARE(pPage->TabWidget()->currentWidget(), pPage->BayerPage());
}

void TestFeatureSettings::lineAndMonoDisableWhatTheyLack()
{
    const long lLine = Open(kLine);
    QVERIFY(lLine > 0);
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    QImageDisplayWidget* pPage = dlg.ImageDisplayPage();
    ShowCurrentPage(dlg, lLine);
    const QList<QSliderSpinCtrl*> aoi = pPage->AOIPage()->findChildren<QSliderSpinCtrl*>();
    int nDisabled = 0;
    // Counted over all the controls of the tab: exactly one may be off, so a camera without a Y
    // offset loses that row and keeps the others.
    for (QSliderSpinCtrl* c : aoi)
        nDisabled += c->isEnabled() ? 0 : 1;
    QCOMPARE(nDisabled, 1); // offset Y on a line camera
    pPage->TabWidget()->setCurrentWidget(pPage->BayerPage());
    Settle(dlg);
    QComboBoxEx* pInterpolation = pPage->BayerPage()->findChild<QComboBoxEx*>();
    QVERIFY(pInterpolation);
    QVERIFY(!pInterpolation->isEnabled()); // mono pixels: nothing to interpolate

    // The same dialog is bound to another camera, and the pointer to the combo box stays in use:
    // the pages are updated for the new camera, not built again.
    const long lColor = Open(kColor);
    ShowCurrentPage(dlg, lColor);
    QVERIFY(pInterpolation->isEnabled());
    pInterpolation->setCurrentIndex(2);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lColor));
    // Interpolation is done on the client side. The choice is kept in the QCamera object, and no
    // node for it appears in the camera's log.
    QCOMPARE(camera->GetBayerInterpolation(), 2);
    QVERIFY(OnlySelectors(kColor));
}

void TestFeatureSettings::hdrMisspeltShutter()
{
    const long lId = Open(kHdrShuter);
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    // Selector value 2 addresses the third HDR step, which is ShutterCtrl(2) on the page. The
    // value is stored under the odd spelling before the page exists, so the page can only show
    // 4321 if it finds the node by that name.
    QVERIFY(Manager()->SetIntegerNodePropertyValue("HDRSelector", 2));
    QVERIFY(Manager()->SetIntegerNodePropertyValue("HDRShuter", 4321));
    QVERIFY(Manager()->SetBooleanNodePropertyValue("HDREnable", 1));
    QHDRWidget page(nullptr);
    page.UpdateFeatures();
    QVERIFY(page.EnableGroup()->isChecked());
    QCOMPARE(page.ShutterCtrl(2)->LineEdit()->text(), QStringLiteral("4321"));
    QVERIFY(page.ShutterCtrl(2)->isEnabled());
    jasdk_test_clear_write_log(kHdrShuter);
    // The control hands over a float, while the node is an Integer: 1212.7 is cut to 1212. The
    // selector must be written first, or the value would go to whichever step was selected last.
    QVERIFY(QMetaObject::invokeMethod(&page, "SetHDR3Shuter", Q_ARG(float, 1212.7f)));
    QCOMPARE(WrittenNodes(kHdrShuter), (QStringList{"HDRSelector", "HDRShuter"}));
    QVERIFY(Manager()->SetIntegerNodePropertyValue("HDRSelector", 2));
    QCOMPARE(ReadInt("HDRShuter"), 1212LL);

    // Without any HDR node the whole page is off.
    const long lMinimal = Open(kMinimal);
    Manager()->OnSetCameraID(lMinimal);
    page.UpdateFeatures();
    QVERIFY(!page.EnableGroup()->isEnabled());
    // The text is back at zero, so gains read from the camera before do not stay visible for one
    // that has none.
    QCOMPARE(page.GainCtrl(0)->LineEdit()->text(), QStringLiteral("0.00"));
}

void TestFeatureSettings::embeddedProbeAndAll()
{
    const long lId = Open(kLine); // offers items 0, 1, 2, 5, 6 and 8
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    // Starts with the lowest bit set and one bit above the range of the items. The upper bit is
    // not the page's to change and must survive both clicks below.
    QVERIFY(Manager()->SetIntegerNodePropertyValue("FrameSpecInfo_Reg", 0x1000 | 0x001));
    QEmbeddedWidget page(nullptr);
    page.UpdateFeatures();
    const bool shown[9] = {true, true, true, false, false, true, true, false, true};
    for (int i = 0; i < 9; ++i)
        QCOMPARE(!page.Box(i)->isHidden(), shown[i]);
    QVERIFY(page.Box(0)->isChecked());
    QVERIFY(!page.Box(9)->isChecked());
    // A check box reacts to clicks on its indicator and text only, and the widget may be wider
    // than that, so the click goes 5 pixels from the left edge. Box 9 switches all items together.
    QTest::mouseClick(page.Box(9), Qt::LeftButton, Qt::NoModifier, QPoint(5, page.Box(9)->height() / 2));
    QVERIFY(page.Box(9)->isChecked());
    // Item 4 is not offered: its bit stays clear; the higher bits are kept.
    QCOMPARE(ReadInt("FrameSpecInfo_Reg"), 0x1000LL | 0x1EFLL);
    // Clearing removes the item bits and keeps 0x1000, so the page has to change the register
    // value it read instead of writing a new one.
    QTest::mouseClick(page.Box(9), Qt::LeftButton, Qt::NoModifier, QPoint(5, page.Box(9)->height() / 2));
    QCOMPARE(ReadInt("FrameSpecInfo_Reg"), 0x1000LL);
}

void TestFeatureSettings::cameraInformationAndCopy()
{
    QInfoShowWidget page(nullptr);
    Manager()->OnSetCameraID(-1);
    page.UpdateFeatures();
    QCOMPARE(page.ValueLabel(QInfoShowWidget::RowSerial)->text(), QStringLiteral("N/A"));
    // Copying works without a camera too: one line for each of the 14 rows, the title, two spaces
    // and the value, where N/A stands for what is not known.
    QTest::mouseClick(page.CopyButton(), Qt::LeftButton);
    QString strCopied = QGuiApplication::clipboard()->text();
    QCOMPARE(strCopied.count(QLatin1Char('\n')), 14);
    QVERIFY(strCopied.startsWith(QStringLiteral("Serial Number  N/A\n")));

    const long lId = Open(kMono);
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    page.UpdateFeatures();
    QCOMPARE(page.ValueLabel(QInfoShowWidget::RowSerial)->text(), QStringLiteral("SIM10000001"));
    QCOMPARE(page.ValueLabel(QInfoShowWidget::RowModel)->text(), QStringLiteral("JAS-M2050GE"));
    QCOMPARE(page.ValueLabel(QInfoShowWidget::RowMAC)->text(), QStringLiteral("00:1A:2B:10:00:01"));
    QCOMPARE(page.ValueLabel(QInfoShowWidget::RowIP)->text(), QStringLiteral("192.168.10.21"));
    QCOMPARE(page.ValueLabel(QInfoShowWidget::RowResolution)->text(), QStringLiteral("%1*%2").arg(ReadInt("WidthMax")).arg(ReadInt("HeightMax")));
    // Either text is accepted: the test asks that the DHCP state was read and worded, not which
    // state the simulation is in.
    QVERIFY(page.ValueLabel(QInfoShowWidget::RowDHCP)->text() == QStringLiteral("Enabled") ||
            page.ValueLabel(QInfoShowWidget::RowDHCP)->text() == QStringLiteral("Disabled"));
    QTest::mouseClick(page.CopyButton(), Qt::LeftButton);
    strCopied = QGuiApplication::clipboard()->text();
    QVERIFY(strCopied.startsWith(QStringLiteral("Serial Number  SIM10000001\n")));
    QVERIFY(strCopied.endsWith(QStringLiteral("\n")));
    QCOMPARE(WrittenNodes(kMono), QStringList());
}

void TestFeatureSettings::roiApplyOnGrabbingCamera()
{
    const long lId = Open(kMono);
    QVERIFY(lId > 0);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    dlg.SetCurCamera(lId);
    // Grabbing starts before the page is shown, so the page has to read its values from a
    // streaming camera without stopping it.
    QCOMPARE(camera->OnStartGettingFrame(true), 0);
    dlg.ListWidget()->setCurrentRow(1);
    Settle(dlg);
    QROISettingWidget* pPage = dlg.ROIPage();
    QCOMPARE(pPage->WidthBox()->value(), int(ReadInt("Width")));
    QCOMPARE(pPage->MaxSizeValue()->text(), QStringLiteral("%1*%2").arg(ReadInt("WidthMax")).arg(ReadInt("HeightMax")));
    jasdk_test_clear_write_log(kMono);
    // The user types 1003 and presses Enter; the width grid runs from 64 in
    // steps of 8: 1000. Enter presses no button of the dialog ("Center"
    // would move the region).
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    pPage->WidthBox()->setFocus();
    pPage->WidthBox()->selectAll();
    QTest::keyClicks(pPage->WidthBox(), QStringLiteral("1003"));
    QTest::keyClick(pPage->WidthBox(), Qt::Key_Return);
    // (1003 - 64) / 8 is 117.4, and 64 + 117 x 8 is 1000. The left edge is still 0, which shows
    // that Enter did not trigger the Center button.
    QCOMPARE(pPage->PendingRect().width(), 1000);
    QCOMPARE(pPage->PendingRect().left(), 0);
    QVERIFY(WrittenNodes(kMono).isEmpty()); // pending until Apply
    QVERIFY(camera->IsShotting());
    QTest::mouseClick(pPage->ApplyButton(), Qt::LeftButton);
    QVERIFY(!dlg.ListWidget()->isEnabled()); // the re-read runs
    Settle(dlg);
    QCOMPARE(ReadInt("Width"), 1000LL);
    QVERIFY(camera->IsShotting()); // resumed after the re-read
    QVERIFY(dlg.ListWidget()->isEnabled());
    QVERIFY(pPage->ApplyButton()->isEnabled());
    const QStringList nodes = WrittenNodes(kMono);
    // The offset has to be in the log ahead of the width, so the order of the writes counts and
    // not just the final values.
    QVERIFY(nodes.indexOf(QStringLiteral("Width")) > nodes.indexOf(QStringLiteral("OffsetX")));
}

void TestFeatureSettings::roiApplySkipsUnreadValues()
{
    const long lId = Open(kColor);
    QVERIFY(lId > 0);
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    ShowPage(dlg, lId, 1);
    QROISettingWidget* pPage = dlg.ROIPage();
    // The height read of the last pass failed: the page holds no value to
    // write, and must not write 0 in its place.
    QVERIFY(QMetaObject::invokeMethod(pPage, "UpdateROIHeight", Q_ARG(int, 0), Q_ARG(int, 0), Q_ARG(int, 0),
                                      Q_ARG(int, 1), Q_ARG(bool, false)));
    QVERIFY(QMetaObject::invokeMethod(pPage, "UpdateBinningSelector", Q_ARG(int, 0), Q_ARG(bool, false)));
    const long long nHeight = ReadInt("Height");
    jasdk_test_clear_write_log(kColor);
    QTest::mouseClick(pPage->ApplyButton(), Qt::LeftButton);
    Settle(dlg);
    const QStringList nodes = WrittenNodes(kColor);
    QVERIFY(!nodes.contains(QStringLiteral("Height")));
    QVERIFY(!nodes.contains(QStringLiteral("BinningSelector")));
    // Width and region selector were read properly and are still written: the skipping is decided
    // for each value, not for the whole Apply.
    QVERIFY(nodes.contains(QStringLiteral("Width")));
    QVERIFY(nodes.contains(QStringLiteral("RegionSelector")));
    QCOMPARE(ReadInt("Height"), nHeight);
    // The region values precede the region selector.
    QVERIFY(nodes.lastIndexOf(QStringLiteral("OffsetY")) < nodes.indexOf(QStringLiteral("RegionSelector")));
}

void TestFeatureSettings::roiApplyOnSilentCamera()
{
    // The camera stops answering for 3 s just as Apply is pressed on a
    // grabbing camera: the writes, the re-read and the restart of grabbing
    // wait on the page's worker, the window goes on handling events, and
    // the page shows it is busy until the re-read has ended. Then all is as
    // after any Apply.
    const long lId = Open(kMono);
    QVERIFY(lId > 0);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    dlg.SetCurCamera(lId);
    QCOMPARE(camera->OnStartGettingFrame(true), 0);
    dlg.ListWidget()->setCurrentRow(1);
    Settle(dlg);
    QROISettingWidget* pPage = dlg.ROIPage();
    pPage->WidthBox()->setValue(1000);
    // Width and top are both changed, so that the writes of the horizontal and of the vertical
    // values can be followed in the log and on the camera afterwards.
    pPage->TopBox()->setValue(pPage->TopBox()->value() + 2);
    const long long nTop = pPage->PendingRect().top();
    QCOMPARE(pPage->PendingRect().width(), 1000);
    jasdk_test_clear_write_log(kMono);

    StalledReads stall(kMono);
    // Created before the click, so that the time spent inside the button's handler is measured as
    // well. Any camera access on the GUI thread would have to sit out the stall, and the gap would
    // be close to 3000 ms instead of below 500.
    GuiGapProbe probe;
    stall.ReleaseAfter(3000);
    QTest::mouseClick(pPage->ApplyButton(), Qt::LeftButton);
    // Checked directly after the click, without handling events: the page must lock itself before
    // the worker is started, or a second Apply could slip in.
    QVERIFY(!pPage->ApplyButton()->isEnabled());
    QVERIFY(!dlg.ListWidget()->isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return pPage->ApplyButton()->isEnabled(); }, 15000));
    QVERIFY2(probe.Longest() < 500, qPrintable(QStringLiteral("the GUI thread stood still %1 ms").arg(probe.Longest())));
    // The stall must have ended by its own timer. Had the watchdog cut it short, the measurement
    // would prove nothing.
    QVERIFY(!stall.WatchdogFired());
    QVERIFY(dlg.ListWidget()->isEnabled());
    QVERIFY(camera->IsShotting()); // resumed after the re-read
    QCOMPARE(ReadInt("Width"), 1000LL);
    QCOMPARE(ReadInt("OffsetY"), nTop);
    QCOMPARE(pPage->WidthBox()->value(), 1000);
    QCOMPARE(pPage->PendingRect().top(), int(nTop));
    QVERIFY(pPage->RegionBox()->count() > 0);
    // The full order of one Apply: OffsetX, Width and OffsetY, then GevSCPD, RegionSelector and
    // PixelFormat. The check for an index of at least 0 is needed because a missing node gives -1,
    // which would pass as coming before anything.
    const QStringList nodes = WrittenNodes(kMono);
    QVERIFY(nodes.indexOf(QStringLiteral("OffsetX")) >= 0);
    QVERIFY(nodes.indexOf(QStringLiteral("Width")) > nodes.indexOf(QStringLiteral("OffsetX")));
    QVERIFY(nodes.lastIndexOf(QStringLiteral("OffsetY")) < nodes.indexOf(QStringLiteral("GevSCPD")));
    QVERIFY(nodes.indexOf(QStringLiteral("GevSCPD")) < nodes.indexOf(QStringLiteral("RegionSelector")));
    QVERIFY(nodes.indexOf(QStringLiteral("RegionSelector")) < nodes.indexOf(QStringLiteral("PixelFormat")));
}

void TestFeatureSettings::roiPacketSizeWarning_data()
{
    QTest::addColumn<int>("recommended");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("warned");
    // The three rows fit a band of 500 around the recommended size: 2000 is still inside, 2004 is
    // above 1500 + 500, and 996 is below 1500 - 500.
    QTest::newRow("inside the band") << 1500 << 2000 << false;
    QTest::newRow("above the band") << 1500 << 2004 << true;
    QTest::newRow("below the band") << 1500 << 996 << true;
}

void TestFeatureSettings::roiPacketSizeWarning()
{
    QFETCH(int, recommended);
    QFETCH(int, value);
    QFETCH(bool, warned);
    const long lId = Open(kMono);
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    QROISettingWidget page(nullptr);
    QCOMPARE(jasdk_test_script_result("JA_CC_GetOptimalPacketSize", recommended, 1), 0);
    // Starts at -1 so that the 0 for no warning is seen to be written. SetPacketSize() only hands
    // the recommended size back in this argument, and showing the message is left to its caller.
    int nAdvice = -1;
    QVERIFY(page.SetPacketSize(float(value), &nAdvice));
    QCOMPARE(ReadInt("DeviceStreamChannelPacketSize"), static_cast<long long>(value));
    QCOMPARE(nAdvice, warned ? recommended : 0);

    // A camera without a packet size (USB3): nothing written, no warning.
    const long lUsb = Open(kUsb3);
    Manager()->OnSetCameraID(lUsb);
    nAdvice = -1;
    QVERIFY(!page.SetPacketSize(float(value), &nAdvice));
    QCOMPARE(nAdvice, 0);
}

void TestFeatureSettings::roiApplyAsksWithoutLock()
{
    // The packet-size warning waits for the user: the camera's other
    // workers must not wait with it. Everything after the question is
    // still written, in the described order.
    const long lId = Open(kMono);
    QVERIFY(lId > 0);
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    ShowPage(dlg, lId, 1);
    QROISettingWidget* pPage = dlg.ROIPage();
    // 4000 is far above 1500 + 500, so Apply is sure to ask. The value is pending on the page
    // until then.
    QVERIFY(QMetaObject::invokeMethod(pPage, "PacketSizeChanged", Q_ARG(float, 4000.0f)));
    QCOMPARE(jasdk_test_script_result("JA_CC_GetOptimalPacketSize", 1500, 1), 0);
    jasdk_test_clear_write_log(kMono);
    g_messages.clear();
    g_lLockCamera = lId;
    g_bLockFreeAtBox = false;
    QFunction::SetMessageDialogHook(&RecordLockAtMessage);
    QTest::mouseClick(pPage->ApplyButton(), Qt::LeftButton);
    Settle(dlg); // the warning comes when the worker has written the packet size
    // Put back before the checks, because a failing check leaves the function at once and would
    // keep the special hook for the tests that follow.
    QFunction::SetMessageDialogHook(&RecordMessage);
    QCOMPARE(int(g_messages.size()), 1);
    QCOMPARE(g_messages[0].strText, QStringLiteral("Recommended PacketSize Value: 1500."));
    QVERIFY(g_bLockFreeAtBox);
    QCOMPARE(ReadInt("DeviceStreamChannelPacketSize"), 4000LL);
    const QStringList nodes = WrittenNodes(kMono);
    // Both names of the packet size share one register; the log names the
    // first feature that uses it.
    const int nPacket = nodes.indexOf(QStringLiteral("GevSCPSPacketSize"));
    QVERIFY(nPacket >= 0);
    // The packet size is written after the region and before everything else, and the question
    // comes right behind it. The remaining writes must follow although the lock was given up in
    // between.
    QVERIFY(nodes.lastIndexOf(QStringLiteral("OffsetY")) < nPacket);
    QVERIFY(nodes.indexOf(QStringLiteral("GevSCPD")) > nPacket);
    QVERIFY(nodes.indexOf(QStringLiteral("RegionSelector")) > nPacket);
    QVERIFY(nodes.indexOf(QStringLiteral("PixelFormat")) > nPacket);
    QVERIFY(pPage->ApplyButton()->isEnabled());
}

void TestFeatureSettings::roiPacketSizeOneNode()
{
    // A camera that names its packet size only by the standard name: the
    // page reads, shows and writes that node.
    QCOMPARE(jasdk_test_add_device("[SfncOnly]\nModel=mono\nTransport=USB3\nSerial=SIMS0000001\n"
                                   "Drop=GevSCPSPacketSize\n"),
             JA_OK);
    const long lId = Open("SIMS0000001");
    QVERIFY(lId > 0);
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    dlg.SetCurCamera(lId);
    // Set after SetCurCamera() has bound the manager and before the page is brought up, so the
    // 2000 on the slider can only come from the camera.
    QVERIFY(Manager()->SetIntegerNodePropertyValue("DeviceStreamChannelPacketSize", 2000));
    dlg.ListWidget()->setCurrentRow(1);
    Settle(dlg);
    QROISettingWidget* pPage = dlg.ROIPage();
    QVERIFY(pPage->PacketSizeCtrl()->isEnabled());
    QCOMPARE(pPage->PacketSizeCtrl()->Slider()->value(), 2000);
    QVERIFY(QMetaObject::invokeMethod(pPage, "PacketSizeChanged", Q_ARG(float, 3000.0f)));
    jasdk_test_clear_write_log("SIMS0000001");
    QTest::mouseClick(pPage->ApplyButton(), Qt::LeftButton);
    Settle(dlg);
    QCOMPARE(ReadInt("DeviceStreamChannelPacketSize"), 3000LL);
    // Apply reads the page again, so the slider now shows what the camera took over.
    QCOMPARE(pPage->PacketSizeCtrl()->Slider()->value(), 3000);
    QVERIFY(WrittenNodes("SIMS0000001").contains(QStringLiteral("DeviceStreamChannelPacketSize")));
}

// The action names what opens the modal window, and bStyled chooses between the plain box and the
// program's own dialog. The two are built and destroyed differently, so losing the parent is tried
// with both.
void TestFeatureSettings::cameraLostUnderBox_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("bStyled");
    QTest::newRow("LUT: import completed") << QStringLiteral("lut-import") << false;
    QTest::newRow("LUT: import completed, styled dialog") << QStringLiteral("lut-import") << true;
    QTest::newRow("LUT: load from camera") << QStringLiteral("lut-load") << false;
    QTest::newRow("LUT: apply") << QStringLiteral("lut-apply") << false;
    QTest::newRow("LUT: apply, styled dialog") << QStringLiteral("lut-apply") << true;
    QTest::newRow("LUT: file dialog") << QStringLiteral("lut-file") << false;
    QTest::newRow("ROI: packet-size warning") << QStringLiteral("roi-warning") << false;
    QTest::newRow("ROI: packet-size warning, styled dialog") << QStringLiteral("roi-warning") << true;
    QTest::newRow("image display: white balance refused") << QStringLiteral("wb-refused") << false;
}

void TestFeatureSettings::cameraLostUnderBox()
{
    // A box or dialog that a page opens, and its camera is lost while it is
    // open: the Features dialog, the page and the box's parent go inside
    // the box's own event loop. Nothing may be deleted twice or touched
    // after it went (AddressSanitizer reports either; the plain build
    // usually crashes).
    QFETCH(QString, action);
    QFETCH(bool, bStyled);
    // A device of its own per row: the lost one stays unplugged.
    static int s_nRow = 0;
    const QByteArray serial = "SIML" + QByteArray::number(1000000 + ++s_nRow);
    QCOMPARE(jasdk_test_add_device(("[LostUnderBox" + serial + "]\nModel=color\nTransport=USB3\nSerial=" + serial +
                                    "\n")
                                       .constData()),
             JA_OK);
    const long lId = Open(serial.constData());
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    // Switched on before the dialog is shown, so that the LUT page's operations are available to
    // the rows that need them.
    QVERIFY(Manager()->SetBooleanNodePropertyValue("LUTEnable", 1));
    const QString strCurve = m_dir.filePath(QStringLiteral("lost-curve.txt"));
    {
        // The block closes the file before a row imports it, otherwise part of the text could
        // still be in the write buffer.
        QFile file(strCurve);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QLUTWidget::FormatCurveFile(Diagonal()));
    }
    // On the heap, because LoseCameraUnderModal() deletes it. The QPointer turns null at that
    // moment, which is what the wait at the end looks for.
    QPointer<QClassifiedFeaturesWidget> dlg(new QClassifiedFeaturesWidget(nullptr, Qt::WindowFlags()));
    QVERIFY(dlg->InitWidget());
    dlg->SetCurCamera(lId);
    // Row 4 is the LUT page, row 1 the ROI page and row 0 the image display page.
    const int nRow = action.startsWith(QLatin1String("lut")) ? 4 : action.startsWith(QLatin1String("roi")) ? 1 : 0;
    dlg->ListWidget()->setCurrentRow(nRow);
    Settle(*dlg);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.data()));
    // Here the boxes must really open: the recording hook returns at once and would leave no event
    // loop in which the camera could be lost.
    QFunction::SetMessageDialogHook(bStyled ? &StyledMessage : &ShowPlainMessage);
    bool bSeen = false;
    // Armed before the action, since some actions do not return until their modal window has
    // closed again.
    LoseCameraUnderModal(dlg, serial, &bSeen);
    if (action == QLatin1String("lut-import")) {
        dlg->LUTPage()->ImportFromFile(strCurve);
    } else if (action == QLatin1String("lut-load")) {
        dlg->LUTPage()->LoadFromCamera();
    } else if (action == QLatin1String("lut-apply")) {
        dlg->LUTPage()->SetToCamera();
    } else if (action == QLatin1String("lut-file")) {
        dlg->LUTPage()->LoadFromFile();
    } else if (action == QLatin1String("roi-warning")) {
        QVERIFY(QMetaObject::invokeMethod(dlg->ROIPage(), "PacketSizeChanged", Q_ARG(float, 4000.0f)));
        QCOMPARE(jasdk_test_script_result("JA_CC_GetOptimalPacketSize", 1500, 1), 0);
        QTest::mouseClick(dlg->ROIPage()->ApplyButton(), Qt::LeftButton);
    } else if (action == QLatin1String("wb-refused")) {
        QCOMPARE(jasdk_test_refuse_write(serial.constData(), "BalanceRatioSelector", JA_E_ACCESS_DENIED), 0);
        // The user drags the red ratio's slider.
        QSliderSpinCtrl* pRed = dlg->ImageDisplayPage()->WbRatioCtrl(0);
        QVERIFY(pRed);
        // Moves to whichever end the slider is not at. Setting the value it already has would
        // signal nothing, and no write would be tried.
        pRed->Slider()->setValue(pRed->Slider()->value() == pRed->Slider()->minimum() ? pRed->Slider()->maximum()
                                                                                       : pRed->Slider()->minimum());
    }
    // Some rows get their box from a worker after the call has returned, so the end is awaited and
    // not just checked. Afterwards bSeen proves that a modal window really was open when the
    // dialog went.
    QTRY_VERIFY_WITH_TIMEOUT(dlg.isNull(), 20000);
    QFunction::SetMessageDialogHook(&RecordMessage);
    QVERIFY(bSeen);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestFeatureSettings::staleReaderResultsDropped()
{
    const long lId = Open(kColor);
    QVERIFY(lId > 0);
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    dlg.SetCurCamera(lId);
    QROISettingWidget* pPage = dlg.ROIPage();
    QSignalSpy list(pPage, &QROISettingWidget::SigEnableList);
    pPage->UpdateFeatures();
    // Waits for the thread without handling events, so the results of the first pass are still
    // queued when the second one starts. They are out of date by then, because the width changes
    // in between.
    pPage->Reader()->wait(); // the first pass has queued all it read
    QVERIFY(Manager()->SetIntegerNodePropertyValue("Width", 1024));
    pPage->UpdateFeatures();
    Settle(dlg);
    // One completion only, and it is the second pass's: the list was locked
    // twice and released once, after the newest values.
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.last().at(0).toBool(), true);
    QCOMPARE(pPage->WidthBox()->value(), 1024);
    QCOMPARE(pPage->PendingRect().width(), 1024);
}

void TestFeatureSettings::lutShortTableApplyAndFile()
{
    const long lId = Open(kUsb3); // LUTIndex 0..255
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    QVERIFY(Manager()->SetBooleanNodePropertyValue("LUTEnable", 1));
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    ShowPage(dlg, lId, 4);
    QLUTWidget* pPage = dlg.LUTPage();
    QCOMPARE(pPage->IndexMax(), 255);
    QVERIFY(pPage->ApplyButton()->isEnabled());
    // In the other line styles the curve is computed from the handles. The free line keeps the
    // points as they were read.
    pPage->LineStyleBox()->setCurrentIndex(2); // free line: the camera's curve as read
    QVector<QPoint> curve;
    pPage->Plot()->GetSettinngPoints(curve);
    QCOMPARE(curve.size(), 320);
    QCOMPARE(curve.last().y(), 320); // the identity table ends at full scale

    jasdk_test_clear_write_log(kUsb3);
    g_messages.clear();
    // Returns while the worker is still writing, which is why the list is locked on the next line
    // and the message is looked for after Settle().
    pPage->SetToCamera();
    QVERIFY(!dlg.ListWidget()->isEnabled());
    Settle(dlg);
    int nValues = 0;
    for (const LoggedWrite& w : WriteLog(kUsb3))
        nValues += w.node == "LUTValue" ? 1 : 0;
    // The plot has 320 points and the table 256 entries, so the count shows that the write goes by
    // entries and not by columns.
    QCOMPARE(nValues, 256); // every entry 0..255
    QVERIFY(!g_messages.empty());
    QCOMPARE(g_messages[0].strText, QStringLiteral("Applied to camera successfully."));
    // Read back directly from the camera: the last column stands at height 320, which has to come
    // out as the full value of 4095 and not slightly less.
    QVERIFY(Manager()->SetIntegerNodePropertyValue("LUTIndex", 255));
    QCOMPARE(ReadInt("LUTValue"), 4095LL);

    const QString strFile = m_dir.filePath(QStringLiteral("curve.txt"));
    QVector<QPoint> shown;
    pPage->Plot()->GetSettinngPoints(shown);
    QVERIFY(pPage->ExportToFile(strFile));
    QFile file(strFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray exported = file.readAll();
    file.close();
    // 320 points with two lines each.
    QCOMPARE(exported.count('\n'), 640);
    // Emptied first, so that a curve equal to the earlier one can only come from the file.
    pPage->Plot()->ClearDraw();
    QVERIFY(pPage->ImportFromFile(strFile));
    QVector<QPoint> back;
    pPage->Plot()->GetSettinngPoints(back);
    QCOMPARE(back, shown);
    QVERIFY(pPage->ExportToFile(strFile));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Exporting the imported curve gives the same bytes, so nothing is rounded or shifted on the
    // way through the file.
    QCOMPARE(file.readAll(), exported);
}

void TestFeatureSettings::lutFailuresAreReported()
{
    const long lId = Open(kMono);
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    QVERIFY(Manager()->SetBooleanNodePropertyValue("LUTEnable", 1));
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    ShowPage(dlg, lId, 4);
    QLUTWidget* pPage = dlg.LUTPage();
    // The camera accepts the index but refuses the value, so the failure arises in the middle of
    // the worker's job and has to find its way back to the page.
    QCOMPARE(jasdk_test_refuse_write(kMono, "LUTValue", JA_E_ACCESS_DENIED), 0);
    g_messages.clear();
    pPage->SetToCamera();
    Settle(dlg);
    QVERIFY(!g_messages.empty());
    QCOMPARE(g_messages[0].nType, 1);
    QVERIFY(g_messages[0].strText != QStringLiteral("Applied to camera successfully."));
    // The list has to be released after a failure too, or the user would be stuck on this page.
    QVERIFY(dlg.ListWidget()->isEnabled());

    // A refused import leaves the curve and says so.
    QVector<QPoint> before;
    pPage->Plot()->GetSettinngPoints(before);
    const QString strBad = m_dir.filePath(QStringLiteral("bad.txt"));
    QFile bad(strBad);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // Correct lines but a single point instead of 320.
    bad.write("0\r\n0\r\n");
    bad.close();
    g_messages.clear();
    QVERIFY(!pPage->ImportFromFile(strBad));
    QCOMPARE(g_messages.back().strText, QStringLiteral("Failed to import file. Incorrect file format."));
    QVector<QPoint> after;
    pPage->Plot()->GetSettinngPoints(after);
    QCOMPARE(after, before);
    // A FIFO is no curve file either, and must not hold the page in open():
    // a guard thread lets a blocked open go and the test fails.
    const QString strFifo = m_dir.filePath(QStringLiteral("curve.fifo"));
    QFile::remove(strFifo);
    QCOMPARE(mkfifo(QFile::encodeName(strFifo).constData(), 0600), 0);
    // Opening a FIFO for reading blocks until somebody opens it for writing. The watchdog does
    // that after a while, so a page that blocks fails the test instead of hanging the run. Stop()
    // tells whether it had to step in.
    FifoWatchdog watchdog(strFifo);
    g_messages.clear();
    const bool bImported = pPage->ImportFromFile(strFifo);
    const bool bReleased = !watchdog.Stop();
    QVERIFY2(!bReleased, "blocked opening the FIFO");
    QVERIFY(!bImported);
    QCOMPARE(g_messages.back().strText, QStringLiteral("Failed to import file. Incorrect file format."));
    QVector<QPoint> afterFifo;
    pPage->Plot()->GetSettinngPoints(afterFifo);
    QCOMPARE(afterFifo, before);
    // An export that cannot be written is reported, never "completed".
    g_messages.clear();
    QVERIFY(!pPage->ExportToFile(m_dir.filePath(QStringLiteral("no/such/dir/c.txt"))));
    QCOMPARE(g_messages.back().nType, 1);
}

void TestFeatureSettings::lutSelectorWritesEntryValue()
{
    const long lId = Open(kUsb3); // tables Luminance 0, Red 2, Blue 5
    QVERIFY(lId > 0);
    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    ShowPage(dlg, lId, 4);
    QPropertyComboBox* pBox = dlg.LUTPage()->SelectorBox();
    QCOMPARE(pBox->count(), 3);
    // Item 2 carries the value 5. The camera must receive the value and not the index, which is no
    // table of this camera's first entries either.
    pBox->setCurrentIndex(2);
    QCOMPARE(ReadEnum("LUTSelector"), 5);
    // Refreshing shows the camera's switch without writing it.
    jasdk_test_clear_write_log(kUsb3);
    dlg.LUTPage()->UpdateFeatures();
    Settle(dlg);
    QVERIFY(!WrittenNodes(kUsb3).contains(QStringLiteral("LUTEnable")));
}

void TestFeatureSettings::lockedSwitchShowsCameraValue_data()
{
    QTest::addColumn<bool>("bLut");
    QTest::addColumn<int>("nValue");
    QTest::newRow("LUT Enable on, acquiring") << true << 1;
    QTest::newRow("LUT Enable off, acquiring") << true << 0;
    QTest::newRow("AOI white-balance usage on, balance running") << false << 1;
    QTest::newRow("AOI white-balance usage off, balance running") << false << 0;
}

// A switch the camera has locked shows what the camera holds, greyed, and
// showing it writes nothing.
void TestFeatureSettings::lockedSwitchShowsCameraValue()
{
    QFETCH(bool, bLut);
    QFETCH(int, nValue);
    const long lId = Open(kColor);
    QVERIFY(lId > 0);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    Manager()->OnSetCameraID(lId);
    const char* pNode = bLut ? "LUTEnable" : "AutoFunctionAOIUsageWhiteBalance";
    // The automatic balance locks the AOI switch, so it is turned off before the switch gets its
    // value.
    QVERIFY(Manager()->SetEnumerationNodePropertyValue("BalanceWhiteAuto", 0));
    QVERIFY(Manager()->SetBooleanNodePropertyValue(pNode, nValue));
    // The lock is then brought about as in real use: by acquisition for the LUT switch, by the
    // running balance for the AOI switch. The check that follows makes sure it took effect, since
    // the rest would mean little without it.
    if (bLut)
        QCOMPARE(camera->OnStartGettingFrame(true), 0);
    else
        QVERIFY(Manager()->SetEnumerationNodePropertyValue("BalanceWhiteAuto", 2));
    QVERIFY(Manager()->IsFeatureLocked(QString::fromLatin1(pNode)));
    jasdk_test_clear_write_log(kColor);

    QClassifiedFeaturesWidget dlg(nullptr, Qt::WindowFlags());
    QVERIFY(dlg.InitWidget());
    ShowPage(dlg, lId, bLut ? 4 : 0);
    if (!bLut) {
        dlg.ImageDisplayPage()->TabWidget()->setCurrentWidget(dlg.ImageDisplayPage()->AOIPage());
        Settle(dlg);
    }
    // Both start at the opposite of what an unread state would suggest as success: bEnabled has to
    // turn false for the test to pass.
    bool bChecked = false;
    bool bEnabled = true;
    if (bLut) {
        bChecked = dlg.LUTPage()->EnableGroup()->isChecked();
        bEnabled = dlg.LUTPage()->EnableGroup()->isEnabled();
    } else {
        // The box has no accessor, so it is found by its text. The text goes through the page's
        // own translation context, so it matches in any language that is loaded.
        const QString strText = QCoreApplication::translate("QImageDisplayWidget", "AOI Usage White Balance");
        QCheckBoxEx* pBox = nullptr;
        for (QCheckBoxEx* p : dlg.findChildren<QCheckBoxEx*>())
            pBox = p->text() == strText ? p : pBox;
        QVERIFY(pBox);
        bChecked = pBox->isChecked();
        bEnabled = pBox->isEnabled();
    }
    QCOMPARE(bChecked, nValue != 0);
    QVERIFY(!bEnabled);
    QVERIFY(!WrittenNodes(kColor).contains(QString::fromLatin1(pNode)));
    int nNow = -1;
    // Read from the camera as well, to show that displaying the locked switch left its value
    // alone.
    QVERIFY(Manager()->GetBooleanNodePropertyValue(pNode, &nNow));
    QCOMPARE(nNow, nValue);
    // Takes the lock away again in the way it was brought about.
    if (bLut)
        camera->StopGettingFrame();
    else
        QVERIFY(Manager()->SetEnumerationNodePropertyValue("BalanceWhiteAuto", 0));
}

void TestFeatureSettings::lutExportAddsSuffix_data()
{
    QTest::addColumn<QString>("strAsked");
    QTest::addColumn<QString>("strWritten");
    QTest::newRow("no suffix") << "work-lut" << "work-lut.txt";
    QTest::newRow("txt") << "work-lut.txt" << "work-lut.txt";
    QTest::newRow("other suffix kept") << "work.lut" << "work.lut";
    // The suffix has to be looked for in the file name alone. A search over the whole path would
    // take the dot of the folder v1.2 for one and add nothing.
    QTest::newRow("dot in a folder name") << "v1.2/work-lut" << "v1.2/work-lut.txt";
}

// The file an export writes is one the import dialog lists.
void TestFeatureSettings::lutExportAddsSuffix()
{
    QFETCH(QString, strAsked);
    QFETCH(QString, strWritten);
    // A new folder for each row, because the files in it are counted.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("v1.2")));
    // The page works without a dialog or a camera here: export needs nothing but the curve in the
    // plot.
    QLUTWidget page(nullptr);
    QVERIFY(page.Plot()->SetLUTInfo(1023, 4095, Diagonal(), 0));
    g_messages.clear();
    QVERIFY(page.ExportToFile(dir.filePath(strAsked)));
    QVERIFY2(QFile::exists(dir.filePath(strWritten)), qPrintable(strWritten));
    // Neither listing looks into subfolders, so both folders are counted. Exactly one file may
    // exist: the name as asked for must not be left behind next to the one with the suffix.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size() + QDir(dir.filePath("v1.2")).entryList(QDir::Files).size(),
             1);
    QVERIFY(page.ImportFromFile(dir.filePath(strWritten)));
}

void TestFeatureSettings::triggerModeAndSoftwareTrigger()
{
    const long lId = Open(kColor);
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    QTriggerWidget page(nullptr);
    page.UpdateFeatures();
    QVERIFY(WrittenNodes(kColor).isEmpty());
    QVERIFY(!page.TriggerButton()->isEnabled()); // mode Off: the command is locked

    QElapsedTimer timer;
    timer.start();
    QVERIFY(page.SetModeChanged(QStringLiteral("TriggerMode"), 1, page.ModeBox()));
    // Changing the mode includes a pause of at least half a second before the call returns, and
    // this holds up the calling thread.
    QVERIFY(timer.elapsed() >= 500);
    QCOMPARE(camera->GetTriggerMode(), 1);
    // With source 7 the software command becomes available, so the button is enabled. Mode and
    // source both have to be right for that.
    QVERIFY(page.SetSourceChanged(QStringLiteral("TriggerSource"), 7, page.SourceBox()));
    QVERIFY(page.TriggerButton()->isEnabled());
    // A triggered stream: one frame per press.
    QCOMPARE(camera->OnStartGettingFrame(true), 0);
    // The frame counter is compared with this start value, because the stream may already have
    // counted frames.
    const unsigned long long nStart = camera->GetRecvFrameNum();
    jasdk_test_clear_write_log(kColor);
    QTest::mouseClick(page.TriggerButton(), Qt::LeftButton);
    QCOMPARE(WrittenNodes(kColor), QStringList{QStringLiteral("TriggerSoftware")});
    QTRY_COMPARE_WITH_TIMEOUT(camera->GetRecvFrameNum(), nStart + 1, 2000);
    // A second frame of the same press would come with the grab loop's next
    // request: once two more requests were made, one of them has returned.
    const unsigned nRequests = jasdk_test_call_count("JA_CC_GetOneFrameTimeout");
    QTRY_VERIFY_WITH_TIMEOUT(jasdk_test_call_count("JA_CC_GetOneFrameTimeout") >= nRequests + 2, 5000);
    QCOMPARE(camera->GetRecvFrameNum(), nStart + 1);

    // The automatic trigger: 200 ms gives about five frames a second, so
    // the fifth press comes no sooner than 5 x 200 ms (a coarse timer may
    // fire 5 % early) and well within five seconds.
    page.IntervalBox()->setValue(200);
    jasdk_test_clear_write_log(kColor);
    const unsigned long long nBefore = camera->GetRecvFrameNum();
    QElapsedTimer clock;
    clock.start();
    page.IntervalCheck()->setChecked(true);
    // While the automatic trigger runs, the manual button is off, so the presses in the log all
    // come from the timer.
    QVERIFY(!page.TriggerButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(WrittenNodes(kColor).count(QStringLiteral("TriggerSoftware")) >= 5, 5000);
    const qint64 nElapsed = clock.elapsed();
    page.IntervalCheck()->setChecked(false);
    QVERIFY2(nElapsed >= 950, qPrintable(QString::number(nElapsed)));
    // Counted after the timer was stopped, since another press may have been sent between the
    // fifth and the stop. Each of them has to bring one frame.
    const int nFired = WrittenNodes(kColor).count(QStringLiteral("TriggerSoftware"));
    QTRY_COMPARE_WITH_TIMEOUT(camera->GetRecvFrameNum(), nBefore + nFired, 2000);
    QCOMPARE(camera->StopGettingFrame(), 0);
    bool bOn = true;
    unsigned int nPeriod = 0;
    camera->GetAutoSoftwareTrig(bOn, nPeriod);
    QVERIFY(!bOn);
    // Switching off keeps the interval, so the user finds the same period when switching on again.
    QCOMPARE(nPeriod, 200u);

    QVERIFY(page.SetModeChanged(QStringLiteral("TriggerMode"), 0, page.ModeBox()));
    QCOMPARE(camera->GetTriggerMode(), 0);
    // A refused enumeration write keeps the user's choice: the page does not
    // read the camera's value back over it.
    QCOMPARE(jasdk_test_refuse_write(kColor, "TriggerActivation", JA_E_ACCESS_DENIED), 0);
    // The box for the activation has no accessor and is taken as the fourth property box of the
    // page. The test depends on that order.
    QPropertyComboBox* pAct = page.findChildren<QPropertyComboBox*>().at(3);
    const int nShown = pAct->currentIndex();
    // Item 2 must not be the one already shown, or selecting it below would change nothing and no
    // write would be refused.
    QVERIFY(nShown != 2);
    int nCamera = -1;
    QVERIFY(camera->GetEnumerationNodePropertyValue("TriggerActivation", &nCamera, nullptr, 0));
    pAct->setCurrentIndex(2);
    // Delivers events posted to the GUI thread, so that a read-back queued by the page would take
    // effect before the check.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(pAct->currentIndex(), 2);
    int nAfter = -1;
    QVERIFY(camera->GetEnumerationNodePropertyValue("TriggerActivation", &nAfter, nullptr, 0));
    QCOMPARE(nAfter, nCamera);
    // A refresh does show the camera's value again.
    page.UpdateFeatures();
    QCOMPARE(pAct->currentIndex(), nShown);
}

void TestFeatureSettings::triggerIntegerDelayAndInterval()
{
    QTriggerWidget page(nullptr);
    Manager()->OnSetCameraID(-1);
    page.EnableSoftWareBtn(true);
    QCOMPARE(page.IntervalBox()->value(), 1000);
    QCOMPARE(page.IntervalBox()->minimum(), 1);

    const long lId = Open(kLine); // TriggerDelay is an Integer node here
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    page.UpdateFeatures();
    // The limits of an Integer node are shown with the same six decimals as those of a Float node,
    // so the page has to read them through the right node type.
    QCOMPARE(page.MinDelayValue()->text(), QStringLiteral("0.000000"));
    QCOMPARE(page.MaxDelayValue()->text(), QStringLiteral("1000000.000000"));
    QVERIFY(WrittenNodes(kLine).isEmpty()); // loading the delay wrote nothing
    // Typed and committed as a user would. The value has to reach the camera through the integer
    // call, as the node takes no float.
    page.DelayCtrl()->LineEdit()->setText(QStringLiteral("250"));
    page.DelayCtrl()->OnEditValueChanged();
    QCOMPARE(ReadInt("TriggerDelay"), 250LL);
}

void TestFeatureSettings::fileAccessDialog()
{
    {
        QFileAccessDlg dlg(nullptr, 0);
        dlg.SetCurCameraID(-1);
        QCOMPARE(dlg.FileBox()->count(), 0);
        // -1 stands for no answer, which keeps it apart from an empty file of length 0.
        QCOMPARE(dlg.GetFileLength(), -1);
    }
    const long lId = Open(kColor);
    QVERIFY(lId > 0);
    QFileAccessDlg dlg(nullptr, 0);
    dlg.SetCurCameraID(lId);
    QCOMPARE(dlg.FileBox()->count(), 3);
    QVERIFY(WrittenNodes(kColor).isEmpty());
    // Choosing a file moves the camera's selector, and the length is then read for that file.
    // Asking for the length must not write the selector again, so the log holds one entry.
    dlg.FileBox()->setCurrentIndex(2);
    QCOMPARE(ReadEnum("FileSelector"), 2);
    QCOMPARE(dlg.GetFileLength(), 16384);
    QCOMPARE(dlg.FileBox()->currentIndex(), 2);
    QCOMPARE(WrittenNodes(kColor), QStringList{QStringLiteral("FileSelector")});
}

void TestFeatureSettings::softwareWhiteBalancePanel()
{
    const long lId = Open(kColor);
    QVERIFY(lId > 0);
    Manager()->OnSetCameraID(lId);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    _JA_WHITE_BALANCE_PARAM_ stored;
    // The gains are stored before the panel reads them. Three different values make it visible if
    // two channels are mixed up.
    memset(&stored, 0, sizeof(stored));
    stored.nRed = 100;
    stored.nGreen = 60;
    stored.nBlue = 31;
    camera->SetBayerWb(stored);
    QSoftWareWBWidget panel(nullptr);
    panel.ModeBox()->setCurrentIndex(0); // off: the gains can be moved
    panel.UpdateFeatures();
    QCOMPARE(panel.GainCtrl(0)->LineEdit()->text(), QStringLiteral("200")); // shown doubled
    // Half of 201 is 100.5 and is cut to 100. The panel sends all three gains with each change, so
    // the other two, shown as 120 and 62, have to be halved as well or they would double with
    // every move.
    panel.GainCtrl(0)->SetValue(201);
    _JA_WHITE_BALANCE_PARAM_ now;
    camera->GetBayerWb(now);
    QCOMPARE(int(now.nRed), 100);   // half of what is shown
    QCOMPARE(int(now.nGreen), 60);  // the others re-sent halved
    QCOMPARE(int(now.nBlue), 31);
    // "Once" balances for a second, then falls back to off.
    QElapsedTimer timer;
    timer.start();
    // Selecting the entry holds the calling thread for the second the balancing takes, so the box
    // is already back at off when the call returns.
    panel.ModeBox()->setCurrentIndex(1);
    QVERIFY(timer.elapsed() >= 1000);
    QCOMPARE(panel.ModeBox()->currentIndex(), 0);
    QCOMPARE(int(camera->GetBayerWbMode()), 0);
    QVERIFY(WrittenNodes(kColor).isEmpty()); // client-side only
}

// Supplies main() with the application object the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestFeatureSettings)
#include "tst_FeatureSettings.moc"
