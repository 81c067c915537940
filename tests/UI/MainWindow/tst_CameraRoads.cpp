// The central window's camera roads against simulated cameras: connect and
// disconnect, vanishing cameras, live view, raw recording, image capture,
// saving the frame on screen, worker messages and hints, and the dialogs.
#include "MainWindowTestKit.h"

#include "QAddCameraWidget.h"
#include "QCameraContainer.h"
#include "QClassifiedFeaturesWidget.h"
#include "QDevListWidget.h"
#include "QFeaturesWidget.h"
#include "QHintAdjustDlg.h"
#include "QImageButton.h"
#include "QJasCentralWindow.h"
#include "QJasMainWindow.h"
#include "QJasStartup.h"
#include "QJasToolBar.h"
#include "QMessageBoxDlg.h"
#include "QNetworkCfg.h"
#include "QOptionsWidget.h"
#include "QPushButtonExColor.h"
#include "QSaveDoneHintDlg.h"
#include "QTreeWidgetEx.h"
#include "ZiDovuzoRidavazTest.h"
#include "../StalledReads.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// Tests keep the serial rather than the camera id, and look the id up when they need it: a camera
// that is reported disconnected leaves the container, and it has to be found again by a later
// scan.
const char* const kUsbA = "SIM20000001";
const char* const kUsbB = "SIM20000002";

// One report caught from QFunction::SigShowMessage. The tests expect level 0 for notices such as
// "connected" and "disconnected", and level 1 for failures and for "is offline".
struct LogLine {
    int nLevel;
    QString strText;
};

} // namespace

// One main window and one set of simulated cameras serve the whole run, so state carries over
// between tests unless it is undone. init() empties the records and the output folder, and
// cleanup() closes the open camera. A test drives the window through its slots, then compares
// three things: the camera's state (0 closed, 1 open, 2 in live view), the recorded message boxes
// and logs, and the look of the tool bar and actions. A test that loses a camera or changes a
// setting in it has to restore it, since later tests use the same cameras.
class TestCameraRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void openAndCloseRoad();
    void openFailureOfCameraInUse();
    void openOfSilentCameraKeepsWindowAnswering();
    void closeDuringStalledReadKeepsWindowAnswering();
    void cameraBeingOpenedIsCurrentForScans();
    void openingBWhileARecordsEndsA();
    void disconnectOfOpenCamera();
    void staleDisconnectSparesOpenCameraAndDialog();
    void compressedCameraRefusesLiveView();
    void rawRecordingWritesWholeFrames();
    void emptyRecordingSaysNoData();
    void cancelledRecordingChangesNothing();
    void captureByCountWritesImages();
    void stopRequestsEndCaptureOnce();
    void stopAfterCaptureEndedOnlyResetsLooks();
    void captureEndingByCountDuringStopStaysOff();
    void saveImageByName_data();
    void saveImageByName();
    void saveImageFailures();
    void saveGenIcamXml();
    void workerMessagesShowOneBox();
    void newToastReplacesTheOneOnScreen();
    void packetLossHint();
    void linkSpeedHint();
    void disconnectDuringRoadRunsAfterIt();
    void featuresDialogRefusedWhileRecording();
    void closingFeaturesDialogReReadsTree();
    void liveViewThatFailsToStart();
    void recordingThatFailsToStart();
    void captureWithoutPictureSaysSo();
    void startStopAndRecordManyTimes();
    void addRemoteCameraAsksTheCentralWindow();

private:
    // A result above 0 is a camera the container knows; the callers take anything else as "not
    // found yet".
    long Id(const char* pSerial);
    // pSerial has to be the serial written inside pGroup, because it is what the wait for the new
    // camera looks for.
    bool AddUsbDevice(const char* pGroup, const char* pSerial);
    bool Open(const char* pSerial);
    QString Name(long lId);
    QStringList Logs(int nLevel) const;
    void SetSaveMode(int nMode);

    // Declared before m_pWindow, so it is destroyed after it and the folder outlasts the window
    // that writes there.
    QTemporaryDir m_dir;
    QString m_strCfgDir;
    QString m_strOut;
    std::unique_ptr<QJasMainWindow> m_pWindow;
    // Taken from m_pWindow once InitWidget() has succeeded. It is not to be used after m_pWindow
    // is reset in cleanupTestCase().
    QJasCentralWindow* m_pCentral = nullptr;
    QList<LogLine> m_logs;
    // What the save-file hook answers in place of a dialog. An empty string stands for a dialog
    // that the user cancelled.
    QString m_strNextSavePath;
    // Captions of the save dialogs asked for since init(). They show which dialog was requested,
    // and an empty list shows that none was.
    QStringList m_captions;
};

// The order matters: the settings folder and the message hook are in place before InitJAS() and
// the window, so that start-up already works with the test's folder and reports to the recorder.
// The test functions are not run if a check in here fails.
void TestCameraRoads::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_strCfgDir = m_dir.path() + QStringLiteral("/cfg");
    m_strOut = m_dir.path() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(m_strCfgDir) && QDir().mkpath(m_strOut));
    UseSettingsFolder(m_strCfgDir);
    QFunction::SetMessageDialogHook(&RecordMessage);
    QVERIFY(InitJAS());
    // A direct connection runs the lambda inside the emit, so a test can read Logs() right after
    // the call that reported, without running the event loop first.
    connect(QFunction::Instance(), &QFunction::SigShowMessage, this,
            [this](int nLevel, QString, QString strMsg) { m_logs.append({nLevel, strMsg}); }, Qt::DirectConnection);
    // The hook replaces the blocking file dialog: it notes the caption and returns the path the
    // test prepared. It captures this object, so cleanupTestCase() has to take it out again.
    QJasCentralWindow::SetSaveFileNameHook(
        [this](QWidget*, const QString& strCaption, const QString&, const QString&) {
            m_captions << strCaption;
            return m_strNextSavePath;
        });
    m_pWindow.reset(new QJasMainWindow(nullptr));
    QVERIFY(m_pWindow->InitWidget());
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow.get()));
    m_pCentral = m_pWindow->CentralWindow();
    // The scan finds the cameras while the event loop runs, so both steps are polled: first the
    // ids must exist, then each camera must be reachable. Id() is evaluated anew on each try, so
    // an id that appears late is picked up.
    QTRY_VERIFY_WITH_TIMEOUT(Id(kUsbA) > 0 && Id(kUsbB) > 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_pCentral->DevListWidget()->OnCheckCameraReachable(Id(kUsbA)), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_pCentral->DevListWidget()->OnCheckCameraReachable(Id(kUsbB)), 20000);
}

// Runs before each test function and before each row of saveImageByName(), so a row starts with an
// empty folder and empty records too.
void TestCameraRoads::init()
{
    RecordedMessages().clear();
    m_logs.clear();
    m_captions.clear();
    m_strNextSavePath.clear();
    // Files of the test before would upset the checks that count files or expect an empty folder.
    QDir(m_strOut).removeRecursively();
    QDir().mkpath(m_strOut);
    QLocalCfg* pCfg = QLocalCfg::Instance();
    pCfg->SetDataOutputFolder(m_strOut);
    // Mode 0 makes the Record button write a raw file under a chosen name; mode 1 makes it capture
    // images without asking. Tests that choose mode 1 set it back at their end, but a failed check
    // returns before that line, so the reset here is what protects the next test.
    pCfg->SetSaveMode(0);
}

// Runs after a failed test as well, so it can't assume that the test closed its camera or stopped
// its recording.
void TestCameraRoads::cleanup()
{
    if (m_pCentral->GetCurCameraID() != -1)
        m_pCentral->OnCloseCamera(m_pCentral->GetCurCameraID());
    // The literal is a long because QCOMPARE wants both sides to have the same type.
    QCOMPARE(m_pCentral->GetCurCameraID(), -1L);
    // Toasts are not modal; let the one on screen go.
    if (m_pCentral->SaveDoneHintDlg() && m_pCentral->SaveDoneHintDlg()->isVisible())
        m_pCentral->SaveDoneHintDlg()->accept();
    QVERIFY(!m_pCentral->IsSaveHintShowing());
}

// The window goes first, while the camera layer it works with is still up; ClearJAS() comes last.
// The save-file hook is replaced by an empty function in between, because it points into this
// object.
void TestCameraRoads::cleanupTestCase()
{
    m_pCentral->close();
    m_pWindow.reset();
    QJasCentralWindow::SetSaveFileNameHook(QJasCentralWindow::SaveFileNameFn());
    ClearJAS();
}

void TestCameraRoads::addRemoteCameraAsksTheCentralWindow()
{
    // The "Add Remote Camera" action: the dialog has the central window
    // register the camera. Nothing answers at this address, so the central
    // window's answer (-1) is refused with the dialog's message and nothing
    // is registered.
    const int nCameras = QCameraContainer::Instance()->GetTotalCameraNum();
    bool bAsked = false;
    // OnActionAddRemoteCamera() does not return until its dialog is closed, so the dialog has to
    // be answered from a timer that fires in the dialog's own event loop.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* pDialog = qobject_cast<QAddCameraWidget*>(QApplication::activeModalWidget());
        if (!pDialog || bAsked)
            return;
        // Set before the click: if handling the click runs a nested event loop, a further tick
        // finds the flag set and leaves the dialog alone.
        bAsked = true;
        pDialog->AddressEdit()->setText(QStringLiteral("192.168.77.77"));
        pDialog->GetOKBtn()->click();
        // The refused address leaves the dialog open for another try, so it is closed here;
        // otherwise the call that opened it would not come back.
        pDialog->reject();
    });
    poll.start(20);
    m_pCentral->OnActionAddRemoteCamera();
    poll.stop();
    QVERIFY(bAsked);
    QCOMPARE(CountMessages(QStringLiteral(
                 "Failed to add the camera. Please make sure the\ncamera has been connected to the network.")),
             1);
    QCOMPARE(QCameraContainer::Instance()->GetTotalCameraNum(), nCameras);
}

long TestCameraRoads::Id(const char* pSerial)
{
    return CameraIdBySerial(QString::fromLatin1(pSerial));
}

// Adds a simulated device to the running SDK, asks the device list for a refresh and waits up to
// 20 s until the camera is both known and reachable. The result is false if the SDK refuses the
// device or the time runs out.
bool TestCameraRoads::AddUsbDevice(const char* pGroup, const char* pSerial)
{
    if (jasdk_test_add_device(pGroup) != JA_OK)
        return false;
    // Called by name through the meta-object, which reaches the slot whatever its access level.
    // The list lives in this thread, so the call is made at once rather than queued.
    QMetaObject::invokeMethod(m_pCentral->DevListWidget(), "OnBtnRefresh");
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        const long lId = Id(pSerial);
        // The id is checked first, so reachability is not asked for a camera that has not been
        // found.
        if (lId > 0 && m_pCentral->DevListWidget()->OnCheckCameraReachable(lId))
            return true;
        // Waits by running the event loop, since the results of the scan could not reach the list
        // if this thread merely slept.
        QTest::qWait(50);
    }
    return false;
}

// Opens a camera and tells whether it is really the one open now: it must be known, be the
// window's current camera, and be in state 1, which is open without live view. OnOpenCamera() has
// finished its road when it returns, so no waiting is needed.
bool TestCameraRoads::Open(const char* pSerial)
{
    const long lId = Id(pSerial);
    m_pCentral->OnOpenCamera(lId);
    return lId > 0 && m_pCentral->GetCurCameraID() == lId && CameraState(lId) == 1;
}

// Gives an empty string once the camera has left the container, so a test that loses a camera has
// to fetch the name beforehand.
QString TestCameraRoads::Name(long lId)
{
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    // The buffer starts as zeros, so if GetCameraName() writes nothing the result is an empty
    // string and not stray memory.
    char szName[129] = {0};
    if (camera)
        camera->GetCameraName(szName, sizeof(szName));
    return QString::fromUtf8(szName);
}

// Keeps the order in which the reports came; openingBWhileARecordsEndsA() relies on it to compare
// the steps of a road.
QStringList TestCameraRoads::Logs(int nLevel) const
{
    QStringList list;
    for (const LogLine& line : m_logs) {
        if (line.nLevel == nLevel)
            list << line.strText;
    }
    return list;
}

void TestCameraRoads::SetSaveMode(int nMode)
{
    QLocalCfg::Instance()->SetSaveMode(nMode);
}

void TestCameraRoads::openAndCloseRoad()
{
    const long lA = Id(kUsbA);
    QVERIFY(Open(kUsbA));
    QCOMPARE(QCameraContainer::Instance()->GetCurrentCameraID(), lA);
    // Compares the whole list, so one open must give exactly one notice.
    QCOMPARE(Logs(0), QStringList{QStringLiteral("%1 connected.").arg(Name(lA))});
    QVERIFY(m_pWindow->GetAction(JasAction::FeatureSettings)->isEnabled());

    // Opening the open camera again does nothing.
    m_logs.clear();
    m_pCentral->OnOpenCamera(lA);
    QCOMPARE(Logs(0), QStringList());
    QCOMPARE(CameraState(lA), 1);

    // Action 21 on a non-camera item does nothing either.
    m_pCentral->OnClickedDeviceTreeItem(4, 0);
    m_pCentral->OnToolBarBtnClicked(JasAction::Connect);
    QCOMPARE(CameraState(lA), 1);
    m_pCentral->OnCloseCamera(lA);
    QCOMPARE(CameraState(lA), 0);
    QCOMPARE(m_pCentral->GetCurCameraID(), -1L);
    QCOMPARE(QCameraContainer::Instance()->GetCurrentCameraID(), -1L);
    QCOMPARE(Logs(0).last(), QStringLiteral("%1 disconnected.").arg(Name(lA)));
    QVERIFY(RecordedMessages().isEmpty());
}

void TestCameraRoads::openFailureOfCameraInUse()
{
    const long lA = Id(kUsbA);
    QVERIFY(Open(kUsbB));
    // The flag makes the SDK treat camera A as held by someone else for the one open that follows.
    // It is lifted before the results are compared, because a failed comparison returns at once
    // and would leave A blocked for the tests after this one.
    QCOMPARE(jasdk_test_set_in_use(kUsbA, 1), JA_OK);
    m_pCentral->OnOpenCamera(lA);
    QCOMPARE(jasdk_test_set_in_use(kUsbA, 0), JA_OK);
    // The camera that was open is closed all the same; none is open now.
    QCOMPARE(CameraState(Id(kUsbB)), 0);
    QCOMPARE(CameraState(lA), 0);
    QCOMPARE(m_pCentral->GetCurCameraID(), -1L);
    QCOMPARE(QCameraContainer::Instance()->GetCurrentCameraID(), -1L);
    QCOMPARE(RecordedMessages().size(), 1);
    const RecordedMessage message = RecordedMessages().first();
    QCOMPARE(message.strText, QStringLiteral("Connecting camera failed."));
    QCOMPARE(message.nType, 1);
    QVERIFY(!message.strDetails.isEmpty());
    // The log has to carry the same detail text as the message box, so the expected line is built
    // from the box's own details.
    QCOMPARE(Logs(1), QStringList{QStringLiteral("Connecting %1 failed.(%2)").arg(Name(lA), message.strDetails)});
    QCOMPARE(m_pWindow->GetAction(JasAction::Connect)->text(), QStringLiteral("Connect Camera"));
    QVERIFY(!m_pCentral->ToolBar()->button(JasAction::LiveView)->isEnabled());
}

void TestCameraRoads::openOfSilentCameraKeepsWindowAnswering()
{
    // The camera layer's open waits 3 s, as it waits out its retries on a
    // camera that answers discovery but not memory reads: the window goes
    // on handling events meanwhile, and a second open asked then is
    // refused, as any request that comes into a running road. Then the
    // road ends as usual.
    const long lA = Id(kUsbA);
    const long lB = Id(kUsbB);
    // From here the SDK's open call stops inside the library until jasdk_test_release_call() lets
    // it go.
    QCOMPARE(jasdk_test_hold_call("JA_CC_OpenDevice"), JA_OK);
    // The release has to come from another thread, because OnOpenCamera() below does not return
    // before the open has ended. If no call is held within 10 s the thread skips the sleep but
    // still releases, so the test cannot hang on it.
    std::thread answer([]() {
        if (jasdk_test_wait_call_held("JA_CC_OpenDevice", 10000))
            std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        jasdk_test_release_call("JA_CC_OpenDevice");
    });
    GuiGapProbe probe;
    bool bAskedDuringOpen = false;
    // Fires 1 s into the 3 s hold, while A is still being opened. It can do so only if events are
    // handled during the open, so bAskedDuringOpen is itself evidence that the window was
    // answering.
    QTimer::singleShot(1000, m_pCentral, [&] {
        bAskedDuringOpen = true;
        m_pCentral->OnOpenCamera(lB);
    });
    m_pCentral->OnOpenCamera(lA);
    const qint64 nGap = probe.Longest();
    // Joined before the first check: a failed QVERIFY returns from the function, and destroying a
    // std::thread that is still joinable ends the program.
    answer.join();
    // A GUI thread that waited out the open itself would show a gap of about 3000 ms, far above
    // the limit of 500 ms, which leaves room for ordinary delays on a slow machine.
    QVERIFY2(nGap < 500, qPrintable(QStringLiteral("the GUI thread stood still %1 ms").arg(nGap)));
    QVERIFY(bAskedDuringOpen);
    QCOMPARE(m_pCentral->GetCurCameraID(), lA);
    QCOMPARE(CameraState(lA), 1);
    QCOMPARE(CameraState(lB), 0);
    QCOMPARE(QCameraContainer::Instance()->GetCurrentCameraID(), lA);
    QVERIFY(Logs(0).contains(QStringLiteral("%1 connected.").arg(Name(lA))));
    QVERIFY(RecordedMessages().isEmpty());
}

void TestCameraRoads::closeDuringStalledReadKeepsWindowAnswering()
{
    // The camera stops answering for 3 s while the feature tree's reader
    // has a read in flight, and the user disconnects: closing waits for
    // that read off the GUI thread, the window goes on handling events,
    // and the road ends as usual.
    const long lA = Id(kUsbA);
    QVERIFY(Open(kUsbA));
    QFeaturesWidget* pTree = m_pCentral->FeaturesWidget();
    QVERIFY(pTree);
    // The first pass over the tree has to be over, so that the read which stalls below belongs to
    // the update this test asks for.
    QTRY_VERIFY_WITH_TIMEOUT(!pTree->IsReaderBusy(), 20000);
    StalledReads stall(kUsbA);
    pTree->UpdateFeatures(FEATURES_UPDATE_ALL, QString());
    // Without this wait the close could run before the reader has sent its read, and nothing would
    // be in flight for it to wait on.
    QVERIFY(jasdk_test_wait_read_stalled(kUsbA, 5000));
    GuiGapProbe probe;
    // Arranged before the close, because OnCloseCamera() returns only when the stalled read has
    // ended.
    stall.ReleaseAfter(3000);
    m_pCentral->OnCloseCamera(lA);
    const qint64 nGap = probe.Longest();
    QVERIFY2(nGap < 500, qPrintable(QStringLiteral("the GUI thread stood still %1 ms").arg(nGap)));
    QVERIFY(!stall.WatchdogFired());
    QCOMPARE(CameraState(lA), 0);
    QCOMPARE(m_pCentral->GetCurCameraID(), -1L);
    QCOMPARE(Logs(0).last(), QStringLiteral("%1 disconnected.").arg(Name(lA)));
    QTRY_VERIFY_WITH_TIMEOUT(!pTree->IsReaderBusy(), 20000);
    // The tree must end up empty: a reader that finishes late must not fill in features of a
    // camera that is closed.
    QCOMPARE(pTree->GetTree()->topLevelItemCount(), 0);
}

// A scan that runs while the SDK opens the camera must see it as the
// current camera (and so spare it).
void TestCameraRoads::cameraBeingOpenedIsCurrentForScans()
{
    const long lA = Id(kUsbA);
    QCOMPARE(jasdk_test_hold_call("JA_CC_OpenDevice"), JA_OK);
    // -2 is neither a camera id nor the -1 that stands for "none", so a scan thread that never saw
    // the held call can't be mistaken for one that read a value.
    long lSeen = -2;
    std::thread scan([&lSeen]() {
        if (jasdk_test_wait_call_held("JA_CC_OpenDevice", 10000))
            lSeen = QCameraContainer::Instance()->GetCurrentCameraID();
        jasdk_test_release_call("JA_CC_OpenDevice");
    });
    m_pCentral->OnOpenCamera(lA);
    // The join also makes the thread's write to lSeen visible here, so the plain variable needs no
    // lock.
    scan.join();
    QCOMPARE(lSeen, lA);
    QCOMPARE(CameraState(lA), 1);

    // A failed open gives the id back.
    m_pCentral->OnCloseCamera(lA);
    // Scripts one single failure: the next open is denied and later ones work as before, so
    // nothing has to be undone for the following tests.
    QCOMPARE(jasdk_test_script_result("JA_CC_OpenDevice", JA_E_ACCESS_DENIED, 1), JA_OK);
    m_pCentral->OnOpenCamera(lA);
    QCOMPARE(CameraState(lA), 0);
    QCOMPARE(QCameraContainer::Instance()->GetCurrentCameraID(), -1L);
    QCOMPARE(RecordedMessages().size(), 1);
}

void TestCameraRoads::openingBWhileARecordsEndsA()
{
    const long lA = Id(kUsbA);
    const long lB = Id(kUsbB);
    QVERIFY(Open(kUsbA));
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QCOMPARE(CameraState(lA), 2);
    m_strNextSavePath = m_strOut + QStringLiteral("/a.raw");
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    // Waits for data in the file, so that opening B ends a recording that has something to keep.
    // With an empty file the road would report "No data" and not the finished save checked below.
    QTRY_VERIFY(QFileInfo(m_strNextSavePath).size() > 0);
    m_pCentral->OnOpenCamera(lB);
    QCOMPARE(CameraState(lA), 0);
    QCOMPARE(m_pCentral->GetCurCameraID(), lB);
    QCOMPARE(CameraState(lB), 1);
    QVERIFY(m_pCentral->SaveDoneHintDlg() && m_pCentral->SaveDoneHintDlg()->isVisible());
    QVERIFY(m_pCentral->SaveDoneHintDlg()->findChild<QLabel*>() != nullptr);
    const QStringList logs = Logs(0);
    const int nStopped = logs.indexOf(QStringLiteral("%1 stopped the live view.").arg(Name(lA)));
    const int nClosed = logs.indexOf(QStringLiteral("%1 disconnected.").arg(Name(lA)));
    const int nOpened = logs.indexOf(QStringLiteral("%1 connected.").arg(Name(lB)));
    // indexOf() gives -1 for a missing line, and the chain catches that as well: positions 2, 3
    // and 4 pass, while a missing close gives 2 < -1 and fails.
    QVERIFY(nStopped >= 0 && nStopped < nClosed && nClosed < nOpened);
    QVERIFY(!m_pCentral->ToolBar()->IsRecordingLook());
    QCOMPARE(m_pWindow->GetAction(JasAction::Record)->text(), QStringLiteral("Start Recording"));
    QCOMPARE(m_pWindow->GetAction(JasAction::Connect)->text(), QStringLiteral("Disconnect Camera"));
    QVERIFY(m_pCentral->ToolBar()->button(JasAction::LiveView)->isEnabled());
    // B is open but not in live view, so there is nothing to record yet and the Record button must
    // be off, although it was in use for A a moment ago.
    QVERIFY(!m_pCentral->ToolBar()->button(JasAction::Record)->isEnabled());
}

void TestCameraRoads::disconnectOfOpenCamera()
{
    const long lA = Id(kUsbA);
    // Fetched now, because Name() can't find the camera once the disconnect has removed it.
    const QString strName = Name(lA);
    QVERIFY(Open(kUsbA));
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QCOMPARE(CameraState(lA), 2);
    QCOMPARE(jasdk_test_fire_disconnect(kUsbA), JA_OK);
    // The report is handled through the event loop, so the results are polled instead of being
    // compared right after the call.
    QTRY_COMPARE(m_pCentral->GetCurCameraID(), -1L);
    QTRY_VERIFY(!QCameraRef(QCameraContainer::Instance()->GetCamera(lA)));
    QVERIFY(!m_pCentral->DevListWidget()->OnCheckCameraReachable(lA));
    QCOMPARE(Logs(1), QStringList{QStringLiteral("\"%1\" is offline.").arg(strName)});

    // The program goes on: another camera opens, and the lost one comes
    // back with the next scan.
    QVERIFY(Open(kUsbB));
    m_pCentral->OnCloseCamera(Id(kUsbB));
    // Brings A back for the tests that follow; they take it for granted that both cameras are
    // there.
    QMetaObject::invokeMethod(m_pCentral->DevListWidget(), "OnBtnRefresh");
    QTRY_VERIFY_WITH_TIMEOUT(Id(kUsbA) > 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_pCentral->DevListWidget()->OnCheckCameraReachable(Id(kUsbA)), 20000);
}

void TestCameraRoads::staleDisconnectSparesOpenCameraAndDialog()
{
    const long lA = Id(kUsbA);
    const long lB = Id(kUsbB);
    QVERIFY(Open(kUsbA));
    // Set up before the dialog is opened, because the press on the button does not return while
    // the dialog is on screen.
    AnswerNextDialog<QClassifiedFeaturesWidget>([](QClassifiedFeaturesWidget* pDialog) { pDialog->close(); });
    m_pCentral->OnToolBarBtnClicked(JasAction::FeatureSettings);
    // A QPointer turns null when its object is destroyed, so the checks below can tell a dialog
    // that is hidden from one that has been deleted.
    QPointer<QClassifiedFeaturesWidget> pDialog = m_pCentral->FeatureSettingDlg();
    QVERIFY(pDialog);
    QVERIFY(!pDialog->isVisible());

    // A disconnect report for a camera that is not open.
    m_pCentral->OnCameraDisconnectCallBack(lB);
    QTRY_VERIFY(!QCameraRef(QCameraContainer::Instance()->GetCamera(lB)));
    QCOMPARE(m_pCentral->GetCurCameraID(), lA);
    QCOMPARE(CameraState(lA), 1);
    QVERIFY(Logs(1).isEmpty());
    // If the stale report had asked for the dialog's deletion with deleteLater(), it would still
    // exist at this point. Delivering the pending deletions now makes the next check mean
    // something.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(pDialog);
    QCOMPARE(m_pCentral->FeatureSettingDlg(), pDialog.data());

    // Closing the camera deletes the dialog; the next use builds a new one.
    m_pCentral->OnCloseCamera(lA);
    QVERIFY(!m_pCentral->FeatureSettingDlg());
    // The window drops its pointer at once, as the line above checks, while the object itself may
    // go later, from the event loop. Hence the polling here.
    QTRY_VERIFY(!pDialog);
    QMetaObject::invokeMethod(m_pCentral->DevListWidget(), "OnBtnRefresh");
    QTRY_VERIFY_WITH_TIMEOUT(Id(kUsbB) > 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_pCentral->DevListWidget()->OnCheckCameraReachable(Id(kUsbB)), 20000);
}

void TestCameraRoads::compressedCameraRefusesLiveView()
{
    // A colour model on the USB road: it can send JPEG frames.
    QVERIFY(AddUsbDevice("[Jpeg]\nModel=color\nTransport=USB3\nModelName=JAS-C2050U3\nSerial=SIMJPEG01\n"
                         "UserName=Jpeg-Cam\nBcdUSB=0x300\n",
                         "SIMJPEG01"));
    const long lId = Id("SIMJPEG01");
    QVERIFY(Open("SIMJPEG01"));
    {
        QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
        QCOMPARE(camera->SetEnumerationNodePropertyValue("ImageCompressionMode", 1), 1);
    }
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QCOMPARE(CameraState(lId), 1);
    QCOMPARE(RecordedMessages().size(), 1);
    QCOMPARE(RecordedMessages().first().strText, QStringLiteral("Failed to start live view."));
    // The details must be the text for code -28, so this exact refusal is checked and not merely
    // some failure. The log line below has to carry the same text.
    QCOMPARE(RecordedMessages().first().strDetails, QFunction::GenerateCameraOperateError(-28));
    QCOMPARE(Logs(1), QStringList{QStringLiteral("%1 failed to start live view. (%2)")
                                      .arg(Name(lId), QFunction::GenerateCameraOperateError(-28))});
    {
        QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
        // Turning the mode off on the same open camera shows that the refusal came from this
        // setting, and that the failed start left nothing behind that blocks the next one.
        QCOMPARE(camera->SetEnumerationNodePropertyValue("ImageCompressionMode", 0), 1);
    }
    RecordedMessages().clear();
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QCOMPARE(CameraState(lId), 2);
    QVERIFY(RecordedMessages().isEmpty());
}

void TestCameraRoads::rawRecordingWritesWholeFrames()
{
    const long lA = Id(kUsbA);
    QVERIFY(Open(kUsbA));
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    // A typed name without the suffix records into name.raw.
    m_strNextSavePath = m_strOut + QStringLiteral("/take");
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    QCOMPARE(m_captions, QStringList{QStringLiteral("Save Record")});
    const QString strFile = m_strOut + QStringLiteral("/take.raw");
    QVERIFY(m_pCentral->ToolBar()->IsRecordingLook());
    QCOMPARE(m_pWindow->GetAction(JasAction::Record)->text(), QStringLiteral("Stop Recording"));
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lA));
    // The size in bytes of one frame as it is written to a raw file. It must not be 0, because it
    // is the divisor in the check at the end.
    const qint64 nPayload = camera->GetPayloadSize();
    QVERIFY(nPayload > 0);
    // A few frames, then the stop (which may land in the middle of one).
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(strFile).size() >= 3 * nPayload, 10000);
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    QCOMPARE(CameraState(lA), 2);
    QVERIFY(!m_pCentral->ToolBar()->IsRecordingLook());
    QCOMPARE(m_pWindow->GetAction(JasAction::Record)->text(), QStringLiteral("Start Recording"));
    QVERIFY(m_pCentral->SaveDoneHintDlg()->isVisible());
    QVERIFY(RecordedMessages().isEmpty());
    // The file must hold whole frames. With a payload of 1000 bytes, 3000 leaves remainder 0 and
    // passes, while a stop in mid-frame that left 3500 would give 500 and fail.
    QCOMPARE(QFileInfo(strFile).size() % nPayload, 0);
    QVERIFY(!QFile::exists(m_strOut + QStringLiteral("/take")));
}

void TestCameraRoads::emptyRecordingSaysNoData()
{
    const long lA = Id(kUsbA);
    QVERIFY(Open(kUsbA));
    {
        // Triggered and never triggered: no frame reaches the recording.
        QCameraRef camera(QCameraContainer::Instance()->GetCamera(lA));
        QCOMPARE(camera->SetEnumerationNodePropertyValue("TriggerMode", 1), 1);
    }
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    m_strNextSavePath = m_strOut + QStringLiteral("/empty.RAW");
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    QVERIFY(m_pCentral->ToolBar()->IsRecordingLook());
    // A frame would reach the recording with one of the grab loop's
    // requests: two more made, one of them has returned.
    const unsigned nRequests = jasdk_test_call_count("JA_CC_GetOneFrameTimeout");
    QTRY_VERIFY_WITH_TIMEOUT(jasdk_test_call_count("JA_CC_GetOneFrameTimeout") >= nRequests + 2, 5000);
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    QCOMPARE(RecordedMessages().size(), 1);
    QCOMPARE(RecordedMessages().first().strText, QStringLiteral("Recording failed.No data."));
    QVERIFY(!QFile::exists(m_strOut + QStringLiteral("/empty.RAW")));
    QVERIFY(!m_pCentral->ToolBar()->IsRecordingLook());
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lA));
    // Set back because the camera is shared: later tests wait for frames that a camera still
    // waiting for its trigger would not send.
    QCOMPARE(camera->SetEnumerationNodePropertyValue("TriggerMode", 0), 1);
}

void TestCameraRoads::cancelledRecordingChangesNothing()
{
    const long lA = Id(kUsbA);
    QVERIFY(Open(kUsbA));
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    // Stated here although init() has cleared it, since the empty path is what makes this a
    // cancelled dialog.
    m_strNextSavePath.clear();
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    // Shows that the dialog was really asked for, so the unchanged state below is due to the
    // cancelling and not to a press that was ignored.
    QCOMPARE(m_captions.size(), 1);
    QVERIFY(!m_pCentral->ToolBar()->IsRecordingLook());
    QCOMPARE(m_pWindow->GetAction(JasAction::Record)->text(), QStringLiteral("Start Recording"));
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lA));
    QVERIFY(!camera->IsRecord());
    QVERIFY(RecordedMessages().isEmpty());
}

// Captures images until a fixed number is reached. With a span of 1 frame and a fixed number of 4,
// exactly four bitmaps are expected in a folder named after the camera, and the window has to
// notice by itself that the capture is over.
void TestCameraRoads::captureByCountWritesImages()
{
    const long lA = Id(kUsbA);
    QLocalCfg* pCfg = QLocalCfg::Instance();
    SetSaveMode(1);
    pCfg->SetImgSaveMode(0);
    pCfg->SetImgSaveSpanFrames(1);
    pCfg->SetCheckImgSaveFixedFrames(true);
    pCfg->SetImgSaveFixedFramesNum(4);
    pCfg->SetImgSaveFormat(0);
    pCfg->SetImgSaveFileNameIndexType(1);
    pCfg->SetImgSavePreFileName(QStringLiteral("img"));
    QVERIFY(Open(kUsbA));
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    // A capture takes its folder and names from the settings, so no file dialog may appear.
    QVERIFY(m_captions.isEmpty());
    QVERIFY(m_pCentral->ToolBar()->IsRecordingLook());
    QCOMPARE(m_pWindow->GetAction(JasAction::Record)->text(), QStringLiteral("Stop Recording"));
    // The save thread ends the capture by count and the looks follow.
    QTRY_VERIFY_WITH_TIMEOUT(!m_pCentral->ToolBar()->IsRecordingLook(), 10000);
    QCOMPARE(m_pWindow->GetAction(JasAction::Record)->text(), QStringLiteral("Start Recording"));
    QVERIFY(m_pCentral->SaveDoneHintDlg()->isVisible());
    // The camera's name passes through SafePathComponent() first, because a name may hold
    // characters that can't stand in a folder name. The test has to build the path by the same
    // rule to find the files.
    const QDir folder(m_strOut + QLatin1Char('/') + QCamera::SafePathComponent(Name(lA)));
    const QStringList files = folder.entryList({QStringLiteral("*.bmp")}, QDir::Files);
    QCOMPARE(files.size(), 4);
    for (const QString& strFile : files) {
        // Loads each image, since the right number of files would also be reached by files that
        // are broken or cut short.
        QImage image(folder.filePath(strFile));
        QVERIFY2(!image.isNull(), qPrintable(strFile));
    }
    QVERIFY(RecordedMessages().isEmpty());
    QCOMPARE(CameraState(lA), 2);
    SetSaveMode(0);
}

void TestCameraRoads::stopRequestsEndCaptureOnce()
{
    const long lA = Id(kUsbA);
    QLocalCfg* pCfg = QLocalCfg::Instance();
    SetSaveMode(1);
    pCfg->SetCheckImgSaveFixedFrames(false);
    // With no fixed number the capture runs until it is told to stop, and the huge span keeps the
    // save thread from writing picture after picture meanwhile.
    pCfg->SetImgSaveSpanFrames(1000000);
    QVERIFY(Open(kUsbA));
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lA));
    QVERIFY(camera->IsCapturing());
    // Two queued stop requests from the save thread: the second must not
    // start the capture again.
    m_pCentral->OnStopRecording();
    m_pCentral->OnStopRecording();
    // The requests are worked off by the event loop, so the look changes some time after the two
    // calls.
    QTRY_VERIFY(!m_pCentral->ToolBar()->IsRecordingLook());
    QCoreApplication::sendPostedEvents(); // whatever the second request posted
    QVERIFY(!camera->IsCapturing());
    QVERIFY(!m_pCentral->ToolBar()->IsRecordingLook());
    QVERIFY(RecordedMessages().isEmpty());
    SetSaveMode(0);
}

void TestCameraRoads::stopAfterCaptureEndedOnlyResetsLooks()
{
    const long lA = Id(kUsbA);
    QLocalCfg* pCfg = QLocalCfg::Instance();
    SetSaveMode(1);
    pCfg->SetCheckImgSaveFixedFrames(false);
    pCfg->SetImgSaveSpanFrames(1000000);
    QVERIFY(Open(kUsbA));
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lA));
    QVERIFY(camera->IsCapturing());
    // The capture ends before its report reaches the window.
    camera->SetImgSave(false);
    QVERIFY(!camera->IsCapturing());
    QVERIFY(m_pCentral->ToolBar()->IsRecordingLook());
    // The same button starts and stops. Going by the camera's state alone, this press would start
    // a new capture; it has to be taken for the stop that the button's look offered.
    m_pCentral->OnToolBarBtnClicked(JasAction::Record); // the user asks for "off"
    QVERIFY(!camera->IsCapturing());
    QVERIFY(!m_pCentral->ToolBar()->IsRecordingLook());
    QCOMPARE(m_pWindow->GetAction(JasAction::Record)->text(), QStringLiteral("Start Recording"));
    QVERIFY(RecordedMessages().isEmpty());
    SetSaveMode(0);
}

void TestCameraRoads::captureEndingByCountDuringStopStaysOff()
{
    const long lA = Id(kUsbA);
    QLocalCfg* pCfg = QLocalCfg::Instance();
    SetSaveMode(1);
    pCfg->SetImgSaveMode(0);
    pCfg->SetImgSaveFormat(0);
    pCfg->SetCheckImgSaveFixedFrames(true);
    // Span and number are both set far out of reach, so that the capture can't end before the hook
    // lowers them.
    pCfg->SetImgSaveSpanFrames(1000000);
    pCfg->SetImgSaveFixedFramesNum(1000000);
    QVERIFY(Open(kUsbA));
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lA));
    QVERIFY(camera->IsCapturing());
    // The user's stop has seen a running capture; right before it switches
    // saving off, the save thread ends the capture by count.
    bool bHookRan = false;
    // Called by the window inside its stop, between seeing the capture run and switching saving
    // off, which makes a rare race happen on each run. The lambda refers to locals of this test,
    // so it is taken out again right after the press.
    QJasCentralWindow::SetCaptureStopHook([&] {
        bHookRan = true;
        pCfg->SetImgSaveSpanFrames(1);
        pCfg->SetImgSaveFixedFramesNum(1);
        // A failure here only leaves the lambda and marks the test as failed; the lines after the
        // press still run, so the hook is removed in that case too.
        QTRY_VERIFY_WITH_TIMEOUT(!camera->IsCapturing(), 10000);
    });
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    QJasCentralWindow::SetCaptureStopHook(QJasCentralWindow::CaptureStopFn());
    QVERIFY(bHookRan);
    QVERIFY(!camera->IsCapturing());
    QVERIFY(!m_pCentral->ToolBar()->IsRecordingLook());
    QCOMPARE(m_pWindow->GetAction(JasAction::Record)->text(), QStringLiteral("Start Recording"));
    // The end by count reported itself; the late stop adds no "No picture
    // saved." and no second capture runs.
    QVERIFY(RecordedMessages().isEmpty());
    // Polled, because the save thread's notice about the finished capture reaches the window
    // through the event loop.
    QTRY_VERIFY(m_pCentral->SaveDoneHintDlg() && m_pCentral->SaveDoneHintDlg()->isVisible());
    QVERIFY(!camera->IsCapturing());
    SetSaveMode(0);
}

void TestCameraRoads::saveImageByName_data()
{
    QTest::addColumn<QString>("strChosen");
    QTest::addColumn<QString>("strWritten");
    // The format QImageReader should find in the written file. An empty value marks a raw frame,
    // which has no image header and is checked by its size instead.
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("shot becomes shot.bmp") << "shot" << "shot.bmp" << QByteArray("bmp");
    QTest::newRow("upper-case JPG") << "a.JPG" << "a.JPG" << QByteArray("jpeg");
    // The suffix has to be taken from the file name alone: a search through the whole path would
    // meet the folder's ".raw" and write a raw frame.
    QTest::newRow("jpg inside a folder named .raw") << "dir.raw/b.jpg" << "dir.raw/b.jpg" << QByteArray("jpeg");
    QTest::newRow("raw frame") << "c.raw" << "c.raw" << QByteArray();
    // A suffix the program doesn't write is kept as part of the name and ".bmp" is added, so d.png
    // becomes d.png.bmp and not a bitmap posing as a PNG.
    QTest::newRow("unknown suffix") << "d.png" << "d.png.bmp" << QByteArray("bmp");
}

void TestCameraRoads::saveImageByName()
{
    QFETCH(QString, strChosen);
    QFETCH(QString, strWritten);
    QFETCH(QByteArray, format);
    const long lA = Id(kUsbA);
    QVERIFY(Open(kUsbA));
    // Made beforehand, because saving does not create a missing folder; saveImageFailures() relies
    // on that.
    QDir().mkpath(m_strOut + QStringLiteral("/dir.raw"));
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    // Saving takes the frame on screen, so one has to arrive first; without it the save would
    // fail.
    QTRY_VERIFY(QCameraRef(QCameraContainer::Instance()->GetCamera(lA))->IsHaveFrameData());
    m_strNextSavePath = m_strOut + QLatin1Char('/') + strChosen;
    m_pCentral->OnToolBarBtnClicked(JasAction::SaveImage);
    QCOMPARE(m_captions, QStringList{QStringLiteral("Save Image")});
    // The list is tested again inside the message, because first() must not be called on an empty
    // list.
    QVERIFY2(RecordedMessages().isEmpty(), RecordedMessages().isEmpty() ? "" : qPrintable(RecordedMessages().first().strDetails));
    const QString strPath = m_strOut + QLatin1Char('/') + strWritten;
    QVERIFY2(QFile::exists(strPath), qPrintable(strPath));
    if (format.isEmpty()) {
        QCameraRef camera(QCameraContainer::Instance()->GetCamera(lA));
        QCOMPARE(QFileInfo(strPath).size(), qint64(camera->GetPayloadSize()));
    } else {
        QImageReader reader(strPath);
        // Judges the file by its content and ignores the suffix, so a bitmap written under the
        // name a.JPG would be found out.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), format);
        QVERIFY(!reader.read().isNull());
    }
    QVERIFY(m_pCentral->SaveDoneHintDlg()->isVisible());
}

void TestCameraRoads::saveImageFailures()
{
    const long lA = Id(kUsbA);
    QVERIFY(Open(kUsbA));
    // Nothing on screen yet: no file, and the reason is said.
    m_strNextSavePath = m_strOut + QStringLiteral("/early.bmp");
    // The camera is open but live view has not been started, so there is no frame to save.
    m_pCentral->OnToolBarBtnClicked(JasAction::SaveImage);
    QVERIFY(!QFile::exists(m_strNextSavePath));
    QCOMPARE(RecordedMessages().size(), 1);
    QCOMPARE(RecordedMessages().first().strText, QStringLiteral("Failed to save the captured image."));
    QVERIFY(!RecordedMessages().first().strDetails.isEmpty());
    QCOMPARE(Logs(1).size(), 1);

    // A folder that does not exist.
    RecordedMessages().clear();
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QTRY_VERIFY(QCameraRef(QCameraContainer::Instance()->GetCamera(lA))->IsHaveFrameData());
    m_strNextSavePath = m_strOut + QStringLiteral("/missing/x.bmp");
    m_pCentral->OnToolBarBtnClicked(JasAction::SaveImage);
    QVERIFY(!QFile::exists(m_strNextSavePath));
    QCOMPARE(RecordedMessages().size(), 1);
    QCOMPARE(RecordedMessages().first().strText, QStringLiteral("Failed to save the captured image."));

    // A hidden name is warned about, then saved.
    RecordedMessages().clear();
    m_strNextSavePath = m_strOut + QStringLiteral("/.hidden.bmp");
    m_pCentral->OnToolBarBtnClicked(JasAction::SaveImage);
    QCOMPARE(RecordedMessages().size(), 1);
    QCOMPARE(RecordedMessages().first().strText, QStringLiteral("This file is hidden files."));
    // Type 2 marks a hint, while the failures in these tests have type 1. The save goes on after
    // it, as the check for the file shows.
    QCOMPARE(RecordedMessages().first().nType, 2);
    QVERIFY(QFile::exists(m_strNextSavePath));
}

void TestCameraRoads::saveGenIcamXml()
{
    QVERIFY(Open(kUsbA));
    // The first request is cancelled and must leave no file and no message; the second, with a
    // path, must write the description.
    m_strNextSavePath.clear();
    m_pCentral->OnToolBarBtnClicked(JasAction::SaveGenIcamXml);
    QCOMPARE(m_captions, QStringList{QStringLiteral("Save GenIcam File")});
    QVERIFY(QDir(m_strOut).entryList(QDir::Files).isEmpty());
    QVERIFY(RecordedMessages().isEmpty());
    m_strNextSavePath = m_strOut + QStringLiteral("/model.xml");
    m_pCentral->OnToolBarBtnClicked(JasAction::SaveGenIcamXml);
    QFile file(m_strNextSavePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // RegisterDescription is the root element of a GenICam camera description, so finding it shows
    // that the real document was written.
    QVERIFY(file.readAll().contains("RegisterDescription"));
}

void TestCameraRoads::workerMessagesShowOneBox()
{
    QMessageBoxDlg* pBox = m_pCentral->MsgBoxDlg();
    QVERIFY(pBox);
    // The box runs its own event loop: a watcher answers every box that
    // opens, noting what was on screen.
    int nOpened = 0;
    int nMostVisible = 0;
    QStringList texts;
    bool bCloseByTitle = false;
    QTimer watcher;
    // The lambda refers to the locals above. The timer is declared after them and so is destroyed
    // first, which means no tick can touch a variable that is gone.
    connect(&watcher, &QTimer::timeout, [&]() {
        if (!pBox->isVisible())
            return;
        ++nOpened;
        // What is still posted (the rest of a burst: its worker was
        // joined) arrives while this box is open.
        QCoreApplication::sendPostedEvents();
        // Counted after the posted messages were delivered, so a second box opened by one of them
        // would be on screen now and raise the number to 2.
        nMostVisible = qMax(nMostVisible, CountVisible<QMessageBoxDlg>());
        for (QLabel* pLabel : pBox->findChildren<QLabel*>()) {
            if (pLabel->text().startsWith(QStringLiteral("error")) || pLabel->text() == QStringLiteral("again"))
                texts << pLabel->text();
        }
        // The box can be left in two ways, and both must let the next message through; the test
        // uses the title bar once and the OK button otherwise.
        if (bCloseByTitle)
            pBox->OnClickedClose();
        else
            pBox->OnOkBtnClicked();
    });
    watcher.start(20);

    // Ten save errors from a worker while the first box is open.
    std::thread worker([this]() {
        // OnShowMsg() must not wait for the GUI thread, which sits in the join below; a blocking
        // call would leave both waiting for ever. Of the ten messages, "error 0" to "error 9", one
        // is shown and the rest are dropped.
        for (int i = 0; i < 10; ++i)
            m_pCentral->OnShowMsg(QStringLiteral("Hint"), QStringLiteral("error %1").arg(i), 1);
    });
    worker.join();
    QTRY_COMPARE(nOpened, 1);
    QTRY_VERIFY(!m_pCentral->IsMsgBoxShowing());
    QCoreApplication::sendPostedEvents(); // a message left over would open a box now
    QCOMPARE(nOpened, 1);
    QCOMPARE(nMostVisible, 1);
    QCOMPARE(texts.size(), 1);

    // The gate is open again: the next one shows; closing it by its title
    // bar opens the gate as well.
    bCloseByTitle = true;
    m_pCentral->OnShowMsg(QStringLiteral("Hint"), QStringLiteral("again"), 1);
    // The counter goes on from the first part: box 2 is closed by its title bar, and box 3 below
    // can open only if that closing has reset the gate.
    QTRY_COMPARE(nOpened, 2);
    QTRY_VERIFY(!m_pCentral->IsMsgBoxShowing());
    QCOMPARE(texts.last(), QStringLiteral("again"));
    bCloseByTitle = false;
    m_pCentral->OnShowMsg(QStringLiteral("Hint"), QStringLiteral("again"), 1);
    QTRY_COMPARE(nOpened, 3);
    watcher.stop();
}

void TestCameraRoads::newToastReplacesTheOneOnScreen()
{
    // Called from the GUI thread, so the toast is on screen when the call returns, as the next
    // checks expect. The worker's call below has to travel through the event loop first.
    m_pCentral->OnShowSaveMsg(QStringLiteral("Images captured."), m_strOut);
    QSaveDoneHintDlg* pToast = m_pCentral->SaveDoneHintDlg();
    QVERIFY(pToast && pToast->isVisible());
    QVERIFY(m_pCentral->IsSaveHintShowing());
    // The save thread's notice at the end of a capture, while it is shown.
    std::thread worker([this]() { m_pCentral->OnShowSaveMsg(QStringLiteral("Video files saved."), m_strOut); });
    worker.join();
    bool bReplaced = false;
    // Asks for the toast anew on each try, so it doesn't matter whether the window changes the
    // text of the old one or builds another. The new text has to appear within 1.5 s, without
    // waiting for the first toast to run out.
    QTRY_VERIFY_WITH_TIMEOUT((bReplaced = [&]() {
        for (QLabel* pLabel : m_pCentral->SaveDoneHintDlg()->findChildren<QLabel*>()) {
            if (pLabel->text().contains(QStringLiteral("Video files saved.")))
                return true;
        }
        return false;
    }()), 1500);
    QCOMPARE(CountVisible<QSaveDoneHintDlg>(), 1);
    // No one closes the toast here: it must go by itself and clear the flag, which cleanup()
    // checks as well.
    QTRY_VERIFY_WITH_TIMEOUT(!m_pCentral->IsSaveHintShowing(), 5000);
}

void TestCameraRoads::packetLossHint()
{
    const long lA = Id(kUsbA);
    QVERIFY(Open(kUsbA));
    QHintAdjustDlg* pHint = m_pCentral->HintAdjustDlg();
    QMetaObject::invokeMethod(m_pCentral, "OnLossPacketSerious");
    QTRY_VERIFY(pHint->isVisible());
    QVERIFY(m_pCentral->IsAdjustHintShowing());
    // Bottom right of the central window.
    const QPoint corner = m_pCentral->mapToGlobal(QPoint(m_pCentral->width(), m_pCentral->height()));
    // The right edges line up and a gap of 20 pixels stays below. With the window's corner at
    // (1000, 700), a hint of 300 by 100 has to stand at (700, 580), since 580 + 100 + 20 = 700.
    QCOMPARE(pHint->x() + pHint->width(), corner.x());
    QCOMPARE(pHint->y() + pHint->height() + 20, corner.y());

    // "Ignore" keeps it silent until the next connection.
    pHint->OnCancelBtnClicked();
    QVERIFY(!pHint->isVisible());
    QMetaObject::invokeMethod(m_pCentral, "OnLossPacketSerious");
    QCoreApplication::sendPostedEvents(); // the hint travels as a queued signal
    QVERIFY(!pHint->isVisible());
    // Closing and opening again makes a new connection, which has to lift the silence that
    // "Ignore" set for the last one.
    m_pCentral->OnCloseCamera(lA);
    QVERIFY(Open(kUsbA));
    QMetaObject::invokeMethod(m_pCentral, "OnLossPacketSerious");
    QTRY_VERIFY(pHint->isVisible());

    // "To Adjust" stops live view and opens the options.
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QCOMPARE(CameraState(lA), 2);
    bool bOptions = false;
    bool bNetworkPage = false;
    // Prepared first, because OnAdjustBtnClicked() stays in the options dialog until this callback
    // rejects it. The page is read while the dialog is still open.
    AnswerNextDialog<QOptionsWidget>([&](QOptionsWidget* pOptions) {
        bOptions = true;
        bNetworkPage = pOptions->PageStack()->currentWidget() == pOptions->NetworkPage() &&
                       pOptions->PageList()->currentRow() == QOptionsWidget::PageNetwork;
        pOptions->reject();
    });
    pHint->OnAdjustBtnClicked();
    QVERIFY(bOptions);
    QVERIFY(bNetworkPage); // the page the hint is about, not the first one
    // Live view stays off after the dialog is closed; the camera is left open in state 1.
    QCOMPARE(CameraState(lA), 1);
    QVERIFY(!m_pCentral->IsAdjustHintShowing());
}

void TestCameraRoads::linkSpeedHint()
{
    // The counter-check: a camera on a fast enough link opens without the message, so the hint
    // below is due to the added device.
    QVERIFY(Open(kUsbA));
    QVERIFY(RecordedMessages().isEmpty());
    m_pCentral->OnCloseCamera(Id(kUsbA));
    QVERIFY(AddUsbDevice("[Slow]\nModel=minimal\nTransport=USB3\nModelName=JAS-M0640U3\n"
                         "Serial=SIMSLOW01\nUserName=Slow-Link\nBcdUSB=0x300\n",
                         "SIMSLOW01"));
    QVERIFY(Open("SIMSLOW01"));
    // The slow link gives one hint and does not stop the camera from opening, as Open() has just
    // shown.
    QCOMPARE(RecordedMessages().size(), 1);
    QCOMPARE(RecordedMessages().first().strText,
             QStringLiteral("The network speed is less than 1.0 Gbps.\nPlease check the network connection."));
    QCOMPARE(RecordedMessages().first().strTitle, QStringLiteral("Hint"));
    QCOMPARE(RecordedMessages().first().nType, 2);
}

// The open road shows the link-speed box at its end; a disconnect report
// that arrives meanwhile waits until the road is done, then closes the
// camera.
void TestCameraRoads::disconnectDuringRoadRunsAfterIt()
{
    QVERIFY(AddUsbDevice("[Slow2]\nModel=minimal\nTransport=USB3\nModelName=JAS-M0640U3\n"
                         "Serial=SIMSLOW02\nUserName=Slow-Two\nBcdUSB=0x300\n",
                         "SIMSLOW02"));
    const long lId = Id("SIMSLOW02");
    // Start values that no correct run can leave behind, so the comparisons fail if the message
    // hook is not called at all.
    int nStateInside = -1;
    long lCurrentInside = -2;
    // Runs while the message is shown, with the OnOpenCamera() call below still unfinished, just
    // as events reach the window through the loop of a real message box.
    WhileMessageShown() = [&](const RecordedMessage&) {
        // The window lives in this thread, so the slot runs at once and the report truly arrives
        // in the middle of the road.
        QMetaObject::invokeMethod(m_pCentral, "OnCameraDisconnect", Q_ARG(long, lId));
        // Another open request through the nested loop is refused too.
        m_pCentral->OnOpenCamera(Id(kUsbA));
        // Gives a close that was merely queued the chance to run. That the camera is still open
        // afterwards shows that the report waits for the end of the road, and not just for the
        // next event.
        QCoreApplication::processEvents();
        nStateInside = CameraState(lId);
        lCurrentInside = m_pCentral->GetCurCameraID();
    };
    m_pCentral->OnOpenCamera(lId);
    // The hook refers to locals of this test, so it must be gone before they are.
    WhileMessageShown() = nullptr;
    QCOMPARE(nStateInside, 1);
    QCOMPARE(lCurrentInside, lId);
    QCOMPARE(CameraState(Id(kUsbA)), 0);
    QTRY_COMPARE(m_pCentral->GetCurCameraID(), -1L);
    QTRY_VERIFY(!QCameraRef(QCameraContainer::Instance()->GetCamera(lId)));
    QCOMPARE(Logs(1).size(), 1);
}

void TestCameraRoads::featuresDialogRefusedWhileRecording()
{
    // No camera: nothing.
    m_pCentral->OnToolBarBtnClicked(JasAction::FeatureSettings);
    // A null pointer is expected, and not just a hidden dialog: the one from an earlier test was
    // deleted when its camera was closed.
    QVERIFY(!m_pCentral->FeatureSettingDlg());
    QVERIFY(RecordedMessages().isEmpty());

    QVERIFY(Open(kUsbA));
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    m_strNextSavePath = m_strOut + QStringLiteral("/r.raw");
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    m_pCentral->OnToolBarBtnClicked(JasAction::FeatureSettings);
    QVERIFY(!m_pCentral->FeatureSettingDlg());
    QCOMPARE(RecordedMessages().size(), 1);
    QCOMPARE(RecordedMessages().first().strText,
             QStringLiteral("Failed to open the attribute settings. \nPlease stop recording first."));
    // The raw recording is stopped before the save mode changes, because the mode decides what a
    // press on Record means. The second half then repeats the refusal for an image capture, which
    // has its own text.
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);

    RecordedMessages().clear();
    SetSaveMode(1);
    QLocalCfg::Instance()->SetCheckImgSaveFixedFrames(false);
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    m_pCentral->OnToolBarBtnClicked(JasAction::FeatureSettings);
    QVERIFY(!m_pCentral->FeatureSettingDlg());
    QCOMPARE(RecordedMessages().size(), 1);
    QCOMPARE(RecordedMessages().first().strText,
             QStringLiteral("Failed to open the attribute settings. Please stop capturing first."));
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    SetSaveMode(0);
}

void TestCameraRoads::startStopAndRecordManyTimes()
{
    const long lA = Id(kUsbA);
    QVERIFY(Open(kUsbA));
    for (int i = 0; i < 50; ++i) {
        // A name of its own for each run, so that no file is written over and the files can be
        // counted at the end.
        m_strNextSavePath = m_strOut + QStringLiteral("/run%1.raw").arg(i);
        m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
        m_pCentral->OnToolBarBtnClicked(JasAction::Record);
        // Events are handled just once between start and stop, so a stop may come before the first
        // frame. Both outcomes, a file or "No data", are therefore allowed.
        QCoreApplication::processEvents();
        m_pCentral->OnToolBarBtnClicked(JasAction::Record);
        m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
        QCoreApplication::processEvents();
    }
    QCOMPARE(CameraState(lA), 1);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lA));
    QVERIFY(!camera->IsRecord());
    QVERIFY(!m_pCentral->ToolBar()->IsRecordingLook());
    // Every run either wrote whole frames or left no file and said so.
    const qint64 nPayload = camera->GetPayloadSize();
    int nFiles = 0;
    for (const QFileInfo& info : QDir(m_strOut).entryInfoList({QStringLiteral("run*.raw")}, QDir::Files)) {
        QCOMPARE(info.size() % nPayload, 0);
        // Needed beside the remainder check, because an empty file also gives 0 % nPayload == 0
        // and would pass for whole frames.
        QVERIFY(info.size() > 0);
        ++nFiles;
    }
    // Each of the 50 runs must be accounted for once: 38 files would need 12 "No data" messages. A
    // run that lost its file without a word would make the sum too small.
    QCOMPARE(nFiles + CountMessages(QStringLiteral("Recording failed.No data.")), 50);
}

void TestCameraRoads::closingFeaturesDialogReReadsTree()
{
    QVERIFY(Open(kUsbA));
    auto* pTree = m_pCentral->findChild<QFeaturesWidget*>();
    QVERIFY(pTree);
    // The pass started by opening the camera has to end first, or it could still be running when
    // the spies are set up.
    QTRY_VERIFY_WITH_TIMEOUT(!pTree->IsReaderBusy(), 20000);
    // Spies made as the dialog closes: a pass after that is the close's.
    std::unique_ptr<QSignalSpy> pStarts, pValues;
    AnswerNextDialog<QClassifiedFeaturesWidget>([&](QClassifiedFeaturesWidget* pDialog) {
        // Made just before close(), so a pass that began while the dialog was opening or on screen
        // is not counted.
        pStarts.reset(new QSignalSpy(pTree->GetReader(), &QGetFeaturesThread::SigThreadStart));
        pValues.reset(new QSignalSpy(pTree->GetReader(), &QGetFeaturesThread::SigUpdataFeature));
        pDialog->close();
    });
    m_pCentral->OnToolBarBtnClicked(JasAction::FeatureSettings);
    QVERIFY(pStarts);
    // Exactly one pass must have started and finished. A second start would take the count past 1,
    // and the wait would then run out.
    QTRY_VERIFY_WITH_TIMEOUT(pStarts->count() == 1 && !pTree->IsReaderBusy(), 20000);
    // The whole tree, not what one write invalidated.
    QStringList read;
    // The first argument of the signal is the name of the feature that was read.
    for (const QList<QVariant>& args : *pValues)
        read << args.at(0).toString();
    QVERIFY(read.contains(QStringLiteral("Width")));
    QVERIFY(read.contains(QStringLiteral("PixelFormat")));
    QVERIFY(read.contains(QStringLiteral("ExposureTime")));
}

void TestCameraRoads::liveViewThatFailsToStart()
{
    const long lA = Id(kUsbA);
    QVERIFY(Open(kUsbA));
    // Only the next start of the grabbing fails; the press further down meets the normal call
    // again.
    QCOMPARE(jasdk_test_script_result("JA_CC_StartGrabbing", JA_E_RESOURCE, 1), 0);
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QCOMPARE(RecordedMessages().size(), 1);
    QCOMPARE(RecordedMessages().first().strText, QStringLiteral("Failed to start live view."));
    QVERIFY(!RecordedMessages().first().strDetails.isEmpty());
    QCOMPARE(CameraState(lA), 1); // open, not grabbing
    // The next press starts it.
    RecordedMessages().clear();
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QVERIFY(RecordedMessages().isEmpty());
    QCOMPARE(CameraState(lA), 2);
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
}

void TestCameraRoads::recordingThatFailsToStart()
{
    const long lA = Id(kUsbA);
    QVERIFY(Open(kUsbA));
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    // A file that cannot be made: its folder does not exist.
    m_strNextSavePath = m_strOut + QStringLiteral("/no/such/folder/r.raw");
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    QCOMPARE(RecordedMessages().size(), 1);
    QCOMPARE(RecordedMessages().first().strText, QStringLiteral("Recording failed."));
    // Compared with the text for code -25, so a failure for some other reason does not pass.
    QCOMPARE(RecordedMessages().first().strDetails, QFunction::GenerateCameraOperateError(-25));
    QVERIFY(!m_pCentral->ToolBar()->IsRecordingLook());
    QCOMPARE(m_pWindow->GetAction(JasAction::Record)->text(), QStringLiteral("Start Recording"));
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lA));
    QVERIFY(!camera->IsRecord());
    // The recording failed on its own: the stream it was to be fed from must be left running.
    QCOMPARE(CameraState(lA), 2); // live view goes on
    camera.Reset();
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
}

void TestCameraRoads::captureWithoutPictureSaysSo()
{
    const long lA = Id(kUsbA);
    SetSaveMode(1);
    QLocalCfg::Instance()->SetCheckImgSaveFixedFrames(false);
    QVERIFY(Open(kUsbA));
    {
        // Triggered and never triggered: no frame, so no picture.
        QCameraRef camera(QCameraContainer::Instance()->GetCamera(lA));
        QCOMPARE(camera->SetEnumerationNodePropertyValue("TriggerMode", 1), 1);
    }
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    QVERIFY(m_pCentral->ToolBar()->IsRecordingLook());
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    QCOMPARE(RecordedMessages().size(), 1);
    QCOMPARE(RecordedMessages().first().strText, QStringLiteral("No picture saved."));
    // A toast would tell the user that something was saved, so the message must come in its place
    // and not beside it.
    QVERIFY(!m_pCentral->SaveDoneHintDlg()->isVisible());
    QVERIFY(!m_pCentral->ToolBar()->IsRecordingLook());
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lA));
    QCOMPARE(camera->SetEnumerationNodePropertyValue("TriggerMode", 0), 1);
    SetSaveMode(0);
}

// Supplies main() with a QApplication and runs the private slots in the order they are declared.
// The class is defined in a .cpp file, so the moc code has to be included below for its slots to
// be found.
QTEST_MAIN(TestCameraRoads)
#include "tst_CameraRoads.moc"
