// The panels that talk to a camera, against the simulated cameras: the
// embedded-information panel's row probe and refresh, and the Network page's
// bandwidth control.
#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraHost.h"
#include "QCameraRef.h"
#include "QEmbededdedImgInfoWidget.h"
#include "QFunction.h"
#include "QIntegerParamSetCtrl.h"
#include "QLocalCfg.h"
#include "QNetworkCfg.h"
#include "QOptionsWidget.h"
#include "ZiDovuzoRidavazTest.h"
#include "../../CameraTestKit.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <QtTest>

#include <cstring>
#include <vector>

using namespace CameraTestKit;

namespace {

// The item numbers are the panel's row numbers and also the positions in the "shown" strings of
// embeddedRowsPerModel_data: item 4, absent here, is the 0 in 111101111.
const char* const kMono = "SIM10000001";   // items 0-3, 5-8
const char* const kColor = "SIM10000002";  // all nine items
const char* const kLine = "SIM10000003";   // items 0, 1, 2, 5, 6, 8
const char* const kUsb = "SIM20000001";    // all nine items, no GigE stream channel
const char* const kMinimal = "SIM10000007"; // no embedded information
const char* const kHdr = "SIM10000008";    // items 0, 1, 8

// The central window as the grab thread sees it: the embedded panel shown.
class ShownPanelHost : public QCameraHost
{
public:
    // The notifications are swallowed, so a stream can run with this host without a main window
    // behind it. IsEmbedWidgetVisible is the only override that answers anything.
    void OnShowMsg(QString, QString, int) override {}
    void OnShowSaveMsg(QString, QString) override {}
    void UpdateCaptureBtnAndAction(bool) override {}
    void OnStopRecording() override {}
    bool IsEmbedWidgetVisible() override { return true; }
};

// Returns the values written to the selector node in the order the log holds them, skipping writes
// to other nodes. The caller clears the log first if its own setup writes must not count.
QStringList SelectorWrites(const char* pSerial)
{
    JasdkTestWrite entries[64];
    const size_t n = jasdk_test_write_log(pSerial, entries, 64);
    QStringList values;
    // The returned count is checked against the array size as well, so a count above 64 cannot
    // send the loop past the end of entries.
    for (size_t i = 0; i < n && i < 64; ++i)
        if (strcmp(entries[i].node, "FrameSpecInfoSelector") == 0)
            values << QString::fromUtf8(entries[i].value);
    return values;
}

// Works as SelectorWrites does, for the packet delay node. An empty list means that no delay write
// was logged, which the row for bandwidth 0 expects.
QStringList DelayWrites(const char* pSerial)
{
    JasdkTestWrite entries[64];
    const size_t n = jasdk_test_write_log(pSerial, entries, 64);
    QStringList values;
    for (size_t i = 0; i < n && i < 64; ++i)
        if (strcmp(entries[i].node, "GevSCPD") == 0)
            values << QString::fromUtf8(entries[i].value);
    return values;
}

} // namespace

// Qt Test runs initTestCase once, then init, one data row and cleanup in turn, and cleanupTestCase
// last. A test gets its camera through OpenCamera, which registers it in the container singleton.
// It then drives a panel or page by calling its slots, and compares the widgets with what the
// camera holds. The container is shared by all tests, so cleanup has to empty it after each row.
class TestPanelsCamera : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void embeddedRowsPerModel_data();
    void embeddedRowsPerModel();
    void embeddedRefreshWhileStreaming();
    void embeddedProbeOfClosedCamera();

    void bandwidthShownAndComputed();
    void bandwidthCommits_data();
    void bandwidthCommits();
    void bandwidthRefusedDelayLeavesCamera();
    void bandwidthDisabledWhileGrabbing();
    void bandwidthHiddenForUsb3();
    void optionsCancelKeepsWrittenDelay();

private:
    // Registers and opens a simulated camera; its id, or -1.
    long OpenCamera(const char* pSerial);

    // Holds LocalConfig.ini for this run, so the tests leave the real program directory alone.
    // QTemporaryDir deletes the directory when the test object goes.
    QTemporaryDir m_dir;
    // Cameras are given its bare address. It lives as long as the test object, and cleanup takes
    // it away from each camera before unregistering it.
    ShownPanelHost m_host;
};

void TestPanelsCamera::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The directory is set before the first call of Instance, so the settings object is not
    // created while another directory is still in force.
    QLocalCfg::SetProgramDir(m_dir.path());
    QVERIFY(QLocalCfg::Instance());
    QVERIFY(QFunction::Instance());
    QVERIFY(QCameraContainer::Instance());
}

void TestPanelsCamera::init()
{
    // Runs before every data row, because tests script refusals and compare the write log. Neither
    // may carry over from the row before.
    jasdk_test_reset();
}

// Qt Test calls this after a failed row too, so a test may leave by a failed check without closing
// its camera.
void TestPanelsCamera::cleanup()
{
    QCameraContainer* pContainer = QCameraContainer::Instance();
    // Index 0 is taken on each pass, since every deletion shortens the container. Counting an
    // index upwards would skip cameras.
    while (pContainer->GetTotalCameraNum() > 0) {
        QCameraRef camera(pContainer->GetCameraByIndex(0));
        // Without this exit a null camera would leave the total unchanged, and the loop would
        // never end.
        if (!camera)
            break;
        // The camera is closed first, so that its stream has ended before the host is taken away
        // and the camera is unregistered.
        camera->CloseCamera();
        camera->SetCentralWindow(nullptr);
        pContainer->DelCameraByID(camera->GetCameraID());
    }
}

void TestPanelsCamera::cleanupTestCase()
{
    // The container goes before the settings, the reverse of the order in which initTestCase asked
    // for them.
    QCameraContainer::ReleaseInstance();
    QLocalCfg::ReleaseInstance();
}

// An unlisted serial gives -1 without any camera being created. Callers therefore check for an id
// above 0 before they use the container.
long TestPanelsCamera::OpenCamera(const char* pSerial)
{
    JA_CC_DEVICE_INFO stInfo;
    return FindFirstListedDevice(pSerial, stInfo) ? RegisterAndOpen(NewCamera(stInfo)) : -1;
}

// ---- embedded information -----------------------------------------------------------------------

void TestPanelsCamera::embeddedRowsPerModel_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("shown"); // one digit per row: 1 shown
    QTest::newRow("mono: no white balance") << kMono << "111101111";
    QTest::newRow("colour: every row") << kColor << "111111111";
    QTest::newRow("line") << kLine << "111001101";
    QTest::newRow("usb3") << kUsb << "111111111";
    QTest::newRow("hdr") << kHdr << "110000001";
    // The all-zero string also tells the test to skip the selector checks, because this model has
    // no selector to preset or to read back.
    QTest::newRow("minimal: no selector at all") << kMinimal << "000000000";
}

// Presets the selector, lets the panel probe the camera, and then compares three things: the
// visible rows, the logged writes and the selector's final value. The preset is what shows that
// the probe puts the old value back.
void TestPanelsCamera::embeddedRowsPerModel()
{
    QFETCH(QString, serial);
    QFETCH(QString, shown);
    // The byte array is a named variable because the char pointers taken from it are used until
    // the end of the test.
    const QByteArray sn = serial.toLatin1();
    const long lId = OpenCamera(sn.constData());
    QVERIFY(lId > 0);
    const bool bHasSelector = shown != "000000000";
    {
        QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
        char szError[512] = {0};
        if (bHasSelector)
            QVERIFY2(camera->SetEnumerationNodePropertyValue("FrameSpecInfoSelector", 1) == 1,
                     camera->GetLastErrorRemark(szError, sizeof(szError)));
    }
    // Cleared after the preset, so the log checked below holds the panel's writes alone.
    jasdk_test_clear_write_log(sn.constData());

    QEmbededdedImgInfoWidget panel(nullptr);
    panel.OnCameraOpen(lId);
    QString actual;
    for (int i = 0; i < 9; ++i) {
        // A caption and its value have to be hidden together. isHidden is asked because the panel
        // itself is never shown, and isVisible would be false for every row.
        QCOMPARE(panel.CaptionItem(i)->isHidden(), panel.ValueItem(i)->isHidden());
        actual += panel.CaptionItem(i)->isHidden() ? '0' : '1';
    }
    QCOMPARE(actual, shown);
    // Refreshing starts even on the model without any row to show.
    QVERIFY(panel.IsRefreshing());

    if (bHasSelector) {
        // Nine trials in row order (the log keeps the writes the camera
        // took: one per shown row), then the value read before them, Gain,
        // written back.
        const QStringList entries{"Timestamp",   "Gain",      "Exposure",         "Brightness",       "WhiteBalance",
                                  "FrameNumber", "TriggeringNumber", "AlarmInputOutput", "ROI"};
        // For the line model, 111001101, this gives Timestamp, Gain, Exposure, FrameNumber,
        // TriggeringNumber and ROI, then Gain once more: seven writes.
        QStringList expected;
        for (int i = 0; i < 9; ++i)
            if (shown.at(i) == '1')
                expected << entries.at(i);
        expected << QStringLiteral("Gain");
        QCOMPARE(SelectorWrites(sn.constData()), expected);
        int nSelector = -1;
        QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
        QCOMPARE(camera->GetEnumerationNodePropertyValue("FrameSpecInfoSelector", &nSelector, nullptr, 0), 1);
        // 1 is the preset and also the position of Gain in entries, so the name logged last and
        // the number read back agree.
        QCOMPARE(nSelector, 1);
    }
    // Opened, no frame yet: every tick puts the empty-state texts back.
    panel.ValueItem(0)->setText(0, QStringLiteral("stale"));
    QTRY_COMPARE_WITH_TIMEOUT(panel.ValueItem(0)->text(0),
                              QString("Second_count: --  Cycle_count: --  Cycle_offset: --"), 10000);
    panel.OnCameraClose(lId);
    QVERIFY(!panel.IsRefreshing());
    // Rows stay as probed until the next probe.
    for (int i = 0; i < 9; ++i)
        QCOMPARE(panel.CaptionItem(i)->isHidden(), shown.at(i) == '0');
}

// Follows the values from a running stream into the panel, and then shows that closing the panel's
// camera stops the updates although the stream goes on.
void TestPanelsCamera::embeddedRefreshWhileStreaming()
{
    const long lId = OpenCamera(kMono);
    QVERIFY(lId > 0);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    QCOMPARE(camera->SetIntegerNodePropertyValue("Width", 320), 1);
    QCOMPARE(camera->SetIntegerNodePropertyValue("Height", 240), 1);
    QCOMPARE(camera->SetBooleanNodePropertyValue("FrameSpecInfo", 1), 1);
    // 0x21 is 32 + 1, that is bits 5 and 0, and those are the rows 5 and 0 that are expected to
    // fill below.
    QCOMPARE(camera->SetIntegerNodePropertyValue("FrameSpecInfo_Reg", 0x21), 1); // timestamp, frame number
    camera->SetCentralWindow(&m_host);

    QEmbededdedImgInfoWidget panel(nullptr);
    panel.OnCameraOpen(lId);
    QCOMPARE(camera->OnStartGettingFrame(true), 0);
    // The placeholder "--" does not parse as a number and becomes -1, so both waits below go on
    // until a real frame number is shown.
    auto frameNumber = [&] {
        bool bOk = false;
        const qulonglong n = panel.ValueItem(5)->text(0).toULongLong(&bOk);
        return bOk ? qlonglong(n) : -1LL;
    };
    QTRY_VERIFY_WITH_TIMEOUT(frameNumber() >= 2, 5000);
    // A second wait for a larger number shows that the row keeps being refreshed, not just filled
    // once.
    const qlonglong nFirst = frameNumber();
    QTRY_VERIFY_WITH_TIMEOUT(frameNumber() > nFirst, 5000);
    QVERIFY(panel.ValueItem(0)->text(0).startsWith("Second_count: "));
    QVERIFY(!panel.ValueItem(0)->text(0).contains("--"));
    // Items the camera is not set to embed keep their empty-state texts.
    QCOMPARE(panel.ValueItem(1)->text(0), QString("--"));
    QCOMPARE(panel.ValueItem(8)->text(0), QString("OffsetX: -- OffsetY: --  Width: -- Height: --"));

    panel.OnCameraClose(lId);
    QVERIFY(!panel.IsRefreshing());
    QCOMPARE(panel.ValueItem(5)->text(0), QString("--"));
    // The stream still runs: only the stopped timer keeps values away.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!panel.IsRefreshing());
    QCOMPARE(panel.ValueItem(5)->text(0), QString("--"));
    QCOMPARE(camera->CloseCamera(), 0);
}

void TestPanelsCamera::embeddedProbeOfClosedCamera()
{
    // Registered but closed: nothing can be read or written, every row is
    // hidden and no value is written back as a guess.
    const long lId = OpenCamera(kColor);
    QVERIFY(lId > 0);
    {
        QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
        QCOMPARE(camera->CloseCamera(), 0);
    }
    QEmbededdedImgInfoWidget panel(nullptr);
    panel.OnCameraOpen(lId);
    for (int i = 0; i < 9; ++i)
        QVERIFY(panel.CaptionItem(i)->isHidden());
    // With a camera that cannot be read, the getter answers 0 and the setter reports false.
    QCOMPARE(panel.GetEmbeddedSlector(), 0);
    QVERIFY(!panel.SetEmbeddedSlector(1));
    // Ticks of a closed camera change nothing.
    panel.OnEmbeddedTimer();
    QCOMPARE(panel.ValueItem(5)->text(0), QString("--"));
}

// ---- network page -------------------------------------------------------------------------------

void TestPanelsCamera::bandwidthShownAndComputed()
{
    const long lId = OpenCamera(kMono);
    QVERIFY(lId > 0);
    {
        QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
        QCOMPARE(camera->SetIntegerNodePropertyValue("GevSCPSPacketSize", 1500), 1);
        QCOMPARE(camera->SetIntegerNodePropertyValue("GevSCPD", 0), 1);
    }
    QNetworkCfg page(nullptr);
    page.SetCurCameraID(lId);
    QVERIFY(!page.findChild<QGroupBox*>()->isHidden());
    QStringList labels;
    for (QLabel* p : page.findChild<QGroupBox*>()->findChildren<QLabel*>())
        labels << p->text();
    QVERIFY2(labels.contains("Packet Size: 1500 B"), qPrintable(labels.join('|')));
    QVERIFY(labels.contains("Packet Delay: 0 ms"));
    // 964 is the bandwidth for a packet size of 1500 and a delay of 0. The row for 1000 in
    // bandwidthCommits_data ends at the same pair.
    QCOMPARE(page.findChild<QIntegerParamSetCtrl*>()->GetValue(), 964);
    QVERIFY(page.findChild<QIntegerParamSetCtrl*>()->isEnabled());
}

void TestPanelsCamera::bandwidthCommits_data()
{
    QTest::addColumn<int>("bandwidth");
    QTest::addColumn<QString>("written"); // "" when nothing is written
    QTest::addColumn<long long>("delay");
    QTest::addColumn<int>("shown");
    // The simulated camera's delay runs from 0 to 100000 in steps of 10.
    QTest::newRow("500: on the grid") << 500 << "1410" << 1410LL << 500;
    // 3360 is a multiple of the step 10, and reading it back still gives 300, so the snapping is
    // not visible in the control.
    QTest::newRow("300: snapped down onto the grid") << 300 << "3360" << 3360LL << 300;
    QTest::newRow("200") << 200 << "5800" << 5800LL << 200;
    // The control does not keep the typed 1000. The camera ends at delay 0, and the control shows
    // the bandwidth of that delay, 964.
    QTest::newRow("1000: negative delay clamped to 0") << 1000 << "0" << 0LL << 964;
    QTest::newRow("1: beyond the maximum") << 1 << "100000" << 100000LL << 14;
    // The delay of 2000 set by the test stays, and 416 is the bandwidth that belongs to it.
    QTest::newRow("0: no finite delay, nothing written") << 0 << "" << 2000LL << 416;
}

// Commits one bandwidth and checks the result in four places: the write log, the camera node, the
// control and the delay label.
void TestPanelsCamera::bandwidthCommits()
{
    QFETCH(int, bandwidth);
    QFETCH(QString, written);
    QFETCH(long long, delay);
    QFETCH(int, shown);
    const long lId = OpenCamera(kMono);
    QVERIFY(lId > 0);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    QCOMPARE(camera->SetIntegerNodePropertyValue("GevSCPSPacketSize", 1500), 1);
    // No row writes 2000, so a delay that was left alone cannot be mistaken for one that was
    // written.
    QCOMPARE(camera->SetIntegerNodePropertyValue("GevSCPD", 2000), 1);
    QNetworkCfg page(nullptr);
    page.SetCurCameraID(lId);
    jasdk_test_clear_write_log(kMono);

    // Typed into the control's box: the control commits the value.
    page.findChild<QIntegerParamSetCtrl*>()->OnIntegerPropertyChanged("BandWidth", bandwidth);
    // Compares the whole list, so a second write for the same commit would fail as well.
    QCOMPARE(DelayWrites(kMono), written.isEmpty() ? QStringList() : QStringList{written});
    long long nDelay = -1;
    QCOMPARE(camera->GetIntegerNodePropertyValue("GevSCPD", &nDelay), 1);
    QCOMPARE(nDelay, delay);
    // The control and the labels show what the camera holds.
    QCOMPARE(page.findChild<QIntegerParamSetCtrl*>()->GetValue(), shown);
    // The static conversion has to agree with the control: BandwidthOf(1500, 1410) is 500.
    QCOMPARE(QNetworkCfg::BandwidthOf(1500, delay), shown);
    bool bLabel = false;
    for (QLabel* p : page.findChildren<QLabel*>())
        bLabel |= p->text() == QString("Packet Delay: %1 ms").arg(delay);
    QVERIFY(bLabel);
}

void TestPanelsCamera::bandwidthRefusedDelayLeavesCamera()
{
    const long lId = OpenCamera(kMono);
    QVERIFY(lId > 0);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    QCOMPARE(camera->SetIntegerNodePropertyValue("GevSCPSPacketSize", 1500), 1);
    QCOMPARE(camera->SetIntegerNodePropertyValue("GevSCPD", 0), 1);
    QNetworkCfg page(nullptr);
    page.SetCurCameraID(lId);
    // The refusal is set up last, after the test's own delay write, which would otherwise be
    // refused too.
    QCOMPARE(jasdk_test_refuse_write(kMono, "GevSCPD", JA_E_WRITE_PROTECT), JA_OK);
    page.OnSetBandWidth("BandWidth", 500);
    long long nDelay = -1;
    QCOMPARE(camera->GetIntegerNodePropertyValue("GevSCPD", &nDelay), 1);
    QCOMPARE(nDelay, 0LL);
    // After the refused write the control shows 964, the bandwidth of the unchanged delay, and not
    // the requested 500.
    QCOMPARE(page.findChild<QIntegerParamSetCtrl*>()->GetValue(), 964);
}

void TestPanelsCamera::bandwidthDisabledWhileGrabbing()
{
    const long lId = OpenCamera(kMono);
    QVERIFY(lId > 0);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    QCOMPARE(camera->SetIntegerNodePropertyValue("Width", 320), 1);
    QCOMPARE(camera->SetIntegerNodePropertyValue("Height", 240), 1);
    QCOMPARE(camera->OnStartGettingFrame(true), 0);
    QVERIFY(camera->IsShotting());
    // The page is created while the stream runs, so it has to find the grabbing state by itself
    // and disable the control.
    QNetworkCfg page(nullptr);
    page.SetCurCameraID(lId);
    QVERIFY(!page.findChild<QGroupBox*>()->isHidden());
    QVERIFY(!page.findChild<QIntegerParamSetCtrl*>()->isEnabled());
    QCOMPARE(camera->StopGettingFrame(), 0);
    // The page is asked explicitly to look at the camera again after the stop, and only then is
    // the control expected to be enabled.
    page.UpdateBandwidthCtrls();
    QVERIFY(page.findChild<QIntegerParamSetCtrl*>()->isEnabled());
}

void TestPanelsCamera::bandwidthHiddenForUsb3()
{
    const long lId = OpenCamera(kUsb);
    QVERIFY(lId > 0);
    QNetworkCfg page(nullptr);
    page.SetCurCameraID(lId);
    QVERIFY(page.findChild<QGroupBox*>()->isHidden());
    QVERIFY(page.findChild<QIntegerParamSetCtrl*>()->isHidden());
}

// The bandwidth control writes to the camera at once, so Cancel does not take the delay back. What
// Cancel must prevent is the saving of the settings file.
void TestPanelsCamera::optionsCancelKeepsWrittenDelay()
{
    const long lId = OpenCamera(kMono);
    QVERIFY(lId > 0);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    QCOMPARE(camera->SetIntegerNodePropertyValue("GevSCPSPacketSize", 1500), 1);
    QCOMPARE(camera->SetIntegerNodePropertyValue("GevSCPD", 0), 1);
    // Removed beforehand, since a file left by something earlier would make the last check fail
    // without Cancel having saved anything.
    QFile::remove(m_dir.path() + "/LocalConfig.ini");
    QOptionsWidget dlg(nullptr, 0);
    QVERIFY(dlg.InitWidget(false, lId, true, 0));
    QCOMPARE(dlg.PageList()->currentRow(), 2);
    dlg.NetworkPage()->findChild<QIntegerParamSetCtrl*>()->OnIntegerPropertyChanged("BandWidth", 500);
    dlg.OnBtnCancel();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    long long nDelay = -1;
    QCOMPARE(camera->GetIntegerNodePropertyValue("GevSCPD", &nDelay), 1);
    // 1410 is the delay for bandwidth 500 at packet size 1500, as in bandwidthCommits_data.
    QCOMPARE(nDelay, 1410LL);
    QVERIFY(!QFileInfo::exists(m_dir.path() + "/LocalConfig.ini"));
}

// The test class is defined in this source file, so the code that moc generates for its Q_OBJECT
// has to be included after it.
QTEST_MAIN(TestPanelsCamera)
#include "tst_PanelsCamera.moc"
