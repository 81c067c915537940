// Firmware updater: error texts, device records, scan, upgrade worker,
// windows and start-up, against the SDK's simulated cameras and its test
// hooks.

#include "QDevice.h"
#include "QDeviceManager.h"
#include "QFunction.h"
#include "QRefreshThread.h"
#include "QUpgradeThread.h"
#include "SecondInstance.h"
#include "SideToolStartup.h"
#include "ZiDovuzoRidavazTest.h"
#include "fwpackage_fixture.h"
#include "package_check.h"
#include "repack.h"

#ifdef FWTOOL_HAVE_GUI
#include "MainWidget.h"
#include "QMessageBoxDlg.h"
#include "QSplitPacketDialog.h"
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QHash>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>

namespace {

// Every signal of a worker, in the order the worker emitted them.
class SignalLog
{
public:
    // The lambdas in Record call this on the worker's thread, so the lock keeps an entry whole
    // should the test thread read the list at the same moment.
    void Add(const QString& str)
    {
        QMutexLocker locker(&m_mutex);
        m_lst << str;
    }
    // Despite its name this returns a copy and leaves the log as it is. A test can therefore call
    // it twice and get the same entries, once for the check and once more for the failure message.
    QStringList Take()
    {
        QMutexLocker locker(&m_mutex);
        return m_lst;
    }

private:
    QMutex m_mutex;
    QStringList m_lst;
};

// Turns the worker's four signals into one list of strings, so that a test can compare their order
// across signals. The connections are direct: the worker object belongs to the test's thread, and
// an automatic connection would queue the calls until that thread ran an event loop, which it does
// not do inside wait(). The log is captured by reference and has to stay alive for as long as the
// worker emits.
void Record(QUpgradeThread& worker, SignalLog& log)
{
    QObject::connect(&worker, &QUpgradeThread::SigUpdateProgress, &worker,
                     [&log](int n) { log.Add(QStringLiteral("progress %1").arg(n)); }, Qt::DirectConnection);
    QObject::connect(&worker, &QUpgradeThread::SigEndUpgrade, &worker,
                     [&log]() { log.Add(QStringLiteral("end")); }, Qt::DirectConnection);
    QObject::connect(&worker, &QUpgradeThread::SigRefresh, &worker,
                     [&log]() { log.Add(QStringLiteral("refresh")); }, Qt::DirectConnection);
    // The three texts are put in by one arg() call, so a percent sign inside a text is not taken
    // for a place marker. An empty detail leaves a bar at the end, as in "msg Error|Please select
    // the upgrade file.|".
    QObject::connect(&worker, &QUpgradeThread::SigShowMsg, &worker,
                     [&log](QString t, QString c, QString d) { log.Add(QStringLiteral("msg %1|%2|%3").arg(t, c, d)); },
                     Qt::DirectConnection);
}

// The progress readings dropped: what remains is the order of the other
// signals around them.
QStringList WithoutRisingProgress(const QStringList& lst)
{
    // For example "0, 0, 5, 60, 100, end, 0" becomes "0, 100, end, 0". The second 0 repeats the
    // last entry kept, 5 and 60 are dropped, and the closing 0 stays because "end" stands before
    // it.
    QStringList out;
    for (const QString& s : lst) {
        // The readings between 0 and 100 depend on when the worker happens to poll, so their
        // number differs from run to run and cannot be compared.
        if (s.startsWith(QLatin1String("progress ")) && s != QLatin1String("progress 0") &&
            s != QLatin1String("progress 100"))
            continue;
        // The comparison is with the last entry kept, not with the last one read: "0, 5, 0" also
        // shrinks to a single 0, because the 5 is already gone.
        if (s == QLatin1String("progress 0") && !out.isEmpty() && out.last() == QLatin1String("progress 0"))
            continue;
        out << s;
    }
    return out;
}

// Builds the smallest GigE record a test needs. The whole struct is zeroed first, so each text
// field not filled in later reads as an empty string and the MAC address as zeros.
JA_CC_DEVICE_INFO GigeRecord(uint32_t nIP, uint32_t nHost)
{
    JA_CC_DEVICE_INFO info;
    std::memset(&info, 0, sizeof(info));
    info.nTLayerType = JA_GIGE_DEVICE;
    info.SpecialInfo.stGigEInfo.nCurrentIp = nIP;
    info.SpecialInfo.stGigEInfo.nNetExport = nHost;
    return info;
}

// Packs four numbers with the first in the highest byte, the order the device records use: Ip(192,
// 168, 1, 20) is 0xC0A80114. The casts come before the shifts because 192 shifted by 24 does not
// fit a signed int.
uint32_t Ip(int a, int b, int c, int d)
{
    return (uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | uint32_t(d);
}

// The records of the simulated cameras, by serial number.
QMap<QString, QDevice> ScanBySerial()
{
    // Runs a real scan to its end and reads the result from the manager, not from the scan's
    // signals, so no event loop is needed. The manager is declared before the scan and so outlives
    // it. The scan makes SDK calls of its own, which is why the tests that count calls or script
    // failures reset the SDK after using this.
    QDeviceManager manager;
    QRefreshThread scan;
    scan.SetThreadInfo(&manager);
    scan.start();
    scan.wait();
    QVector<QDevice> all;
    manager.GetAllDevices(all);
    // Keyed by serial number because the tests name cameras that way. Should two records share a
    // serial number, the later one replaces the earlier.
    QMap<QString, QDevice> map;
    for (const QDevice& d : all)
        map.insert(d.m_strSerialNumber, d);
    return map;
}

// One model with a boot loader and a kernel package. The payload sizes differ, and the type goes
// into Payload as its second argument, so the groups for 0x1101 and 0x2101 are not built from the
// same values.
fwfixture::Group GroupOf(uint32_t nType, const std::string& strModel)
{
    fwfixture::Group g;
    g.models = {{nType, strModel}};
    g.packages = {{"uboot", "uboot_" + strModel, fwfixture::Payload(2000, nType)},
                  {"kernel", "kernel_" + strModel, fwfixture::Payload(500, nType + 1)}};
    return g;
}

// A combined package for the simulated GigE mono camera (0x1101), the USB3
// cameras (0x2101) and the three-model example.
QString WriteCombined(const QString& strDir)
{
    // The groups for the simulated cameras come after those of the example, so a cut for 0x1101 or
    // 0x2101 has to pick its group from among several. The file name matters too: upgrade tests
    // compare the folder's listing with "combined.dav".
    std::vector<fwfixture::Group> groups = fwfixture::ThreeModelExample();
    groups.push_back(GroupOf(0x1101, "JAS-M2050GE"));
    groups.push_back(GroupOf(0x2101, "JAS-M1300U3"));
    const QString strPath = strDir + QStringLiteral("/combined.dav");
    fwfixture::WriteFile(strPath.toStdString(), fwfixture::BuildCombined(groups));
    return strPath;
}


#ifdef FWTOOL_HAVE_GUI
// Answers the message boxes that the windows run modally: notes what each
// showed and closes it.
class BoxCatcher : public QObject
{
public:
    // A copy of what a box showed, taken just before it is closed, so that a test can check it
    // after the dialog has gone.
    struct Box {
        QString strTitle;
        QString strText;
        QString strDetail;
        bool bDetailsButton = false;
    };

    // hold: how long a box stays open before it is answered.
    explicit BoxCatcher(int nHoldMsec = 0)
        : m_nHoldMsec(nHoldMsec)
    {
        // The timer also fires in the nested event loop that a modal box runs. That is how a box
        // gets answered while the call that opened it is still waiting, so a catcher has to exist
        // before the click or call that may open a box.
        m_clock.start();
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this]() { Poll(); });
        m_timer.start();
    }
    // Filled in the order the boxes are answered. It holds a box once that box is being closed,
    // not from the moment it appears.
    QList<Box> m_boxes;
    // The most boxes seen open at one time.
    int m_nMostOpen = 0;

private:
    // Goes over the windows twice. The first pass counts the open boxes before the second closes
    // any, so that two boxes open together are counted as two.
    void Poll()
    {
        int nOpen = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QMessageBoxDlg* pBox = qobject_cast<QMessageBoxDlg*>(w);
            if (pBox && pBox->isVisible())
                ++nOpen;
        }
        m_nMostOpen = qMax(m_nMostOpen, nOpen);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QMessageBoxDlg* pBox = qobject_cast<QMessageBoxDlg*>(w);
            if (!pBox || !pBox->isVisible())
                continue;
            // With a hold time a box is noted at its first sighting and left alone until the time
            // is up. With 1500, a box first seen at 400 ms is answered by the first poll at or
            // after 1900 ms. Without a hold time it is answered as soon as it is seen.
            if (m_nHoldMsec > 0) {
                const qint64 nSeen = m_opened.value(pBox, -1);
                if (nSeen < 0) {
                    m_opened.insert(pBox, m_clock.elapsed());
                    continue;
                }
                if (m_clock.elapsed() - nSeen < m_nHoldMsec)
                    continue;
                // Forgotten before closing, because a later box may be created at the same address
                // and would otherwise inherit the old time and be closed at once.
                m_opened.remove(pBox);
            }
            Box box;
            box.strTitle = pBox->windowTitle();
            // The last visible label with a text other than "DRUX" gives the message, so empty
            // labels and the one with the program's name do not count.
            for (QLabel* pLabel : pBox->findChildren<QLabel*>()) {
                if (pLabel->isVisible() && !pLabel->text().trimmed().isEmpty() &&
                    pLabel->text().trimmed() != QLatin1String("DRUX"))
                    box.strText = pLabel->text();
            }
            // The text is read whether or not the details are unfolded. A box without a text field
            // leaves strDetail empty.
            if (QTextEdit* pDetail = pBox->findChild<QTextEdit*>())
                box.strDetail = pDetail->toPlainText();
            // The button is recognised by its English text, so the catcher relies on no
            // translation being installed. Its visibility tells whether the box offers details at
            // all.
            for (QPushButton* pBtn : pBox->findChildren<QPushButton*>()) {
                if (pBtn->text() == QLatin1String("Show Details"))
                    box.bDetailsButton = pBtn->isVisible();
            }
            m_boxes << box;
            // Closing ends the wait of whoever opened the box. It comes last because the dialog's
            // widgets need not exist any longer once that caller goes on.
            pBox->close();
        }
    }
    int m_nHoldMsec = 0;
    QElapsedTimer m_clock;
    // When each open box was first seen, in milliseconds of m_clock. It stays empty when there is
    // no hold time.
    QHash<QMessageBoxDlg*, qint64> m_opened;
    QTimer m_timer;
};

// The main window's parts, found by their texts.
struct WindowParts {
    // Buttons are told apart by their English texts, so a changed caption or an installed
    // translation leaves a pointer null. The pointers belong to the window and are valid no longer
    // than it is.
    explicit WindowParts(MainWidget& w)
    {
        pTable = w.findChild<QTableWidget*>();
        pPath = w.findChild<QLineEdit*>();
        pProgress = w.findChild<QProgressBar*>();
        for (QPushButton* pBtn : w.findChildren<QPushButton*>()) {
            if (pBtn->text() == QLatin1String("Refresh"))
                pRefresh = pBtn;
            else if (pBtn->text() == QLatin1String("Open"))
                pOpen = pBtn;
            else if (pBtn->text() == QLatin1String("Upgrade"))
                pUpgrade = pBtn;
            else if (pBtn->text() == QLatin1String("Split Packet"))
                pSplit = pBtn;
        }
    }
    // A test that checks this first fails with a plain message instead of crashing later on a null
    // pointer.
    bool Complete() const { return pTable && pPath && pProgress && pRefresh && pOpen && pUpgrade && pSplit; }
    // Looks the serial number up in column 2, since the order of the rows depends on the scan.
    // Returns -1 when no row has it; a cell without an item is passed over.
    int RowOf(const QString& strSerial) const
    {
        for (int r = 0; r < pTable->rowCount(); ++r) {
            if (pTable->item(r, 2) && pTable->item(r, 2)->text() == strSerial)
                return r;
        }
        return -1;
    }
    // This and NoUpgradeCtrls are not opposites: when some of the four controls are enabled and
    // others not, both are false. That is how a test notices a half-switched row of controls.
    bool UpgradeCtrls() const
    {
        return pPath->isEnabled() && pOpen->isEnabled() && pUpgrade->isEnabled() && pSplit->isEnabled();
    }
    bool NoUpgradeCtrls() const
    {
        return !pPath->isEnabled() && !pOpen->isEnabled() && !pUpgrade->isEnabled() && !pSplit->isEnabled();
    }

    QTableWidget* pTable = nullptr;
    QLineEdit* pPath = nullptr;
    QProgressBar* pProgress = nullptr;
    QPushButton* pRefresh = nullptr;
    QPushButton* pOpen = nullptr;
    QPushButton* pUpgrade = nullptr;
    QPushButton* pSplit = nullptr;
};
#endif

} // namespace

// Qt Test runs the private slots in the order they are declared here, which is what puts the
// terminate test at the end. The tests drive the updater's classes against one simulated SDK whose
// scripts, held calls and call counts are shared by the whole process, so init() puts the SDK back
// before each test function and each data row. Worker tests mostly scan for a device, reset the
// SDK, run a worker to its end and then compare its signals and SDK calls; window tests wait for
// the window's own scan first.
class TestFirmwareUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void errorCode_data();
    void errorCode();
    void errorTextFallback_data();
    void errorTextFallback();

    void recordTexts_data();
    void recordTexts();
    void reachability_data();
    void reachability();
    void simulatedStates_data();
    void simulatedStates();
    void unreachableMakesNoAccessQuery();

    void scanListsEveryCamera();
    void scanWithoutCamera();
    void scanEnumerationErrorKeepsList();
    void scanSecondStartEmitsNothing();
    void managerRowBounds();

    void temporaryPackagePath_data();
    void temporaryPackagePath();
    void upgradeWithoutFile();
    void upgradeCombinedPackage_data();
    void upgradeCombinedPackage();
    void upgradeStepErrors_data();
    void upgradeStepErrors();
    void upgradeUnknownTypeSendsFileAsGiven();
    void upgradeStallTimesOut();
    void upgradeCutNotWritable();
    void upgradeLeavesProgramFolderAlone();
    void bootLoaderType_data();
    void bootLoaderType();

#ifdef FWTOOL_HAVE_GUI
    void windowRowStates_data();
    void windowRowStates();
    void windowScanDisablesUpgrade();
    void windowInvalidPath_data();
    void windowInvalidPath();
    void windowUpgradeAndClose();
    void splitListsAndWrites();
    void splitRefusals();
    void splitSelectionReadable();
    void windowSplitButton();
    void windowNoSelectionNoUpgrade();
    void windowMessagesOneAtATime();
    void boxesStayWithTheirWindow_data();
    void boxesStayWithTheirWindow();
#endif

    void lockSecondInstance();
    void languageSwitch();
    void languageArgument_data();
    void languageArgument();

#ifdef FWTOOL_HAVE_GUI
    // Last: the program's exit request it checks ends every later event
    // loop of this process at once.
    void windowTerminateFinishesUpgrade();
#endif

private:
    // Shared by the tests that need a folder but do not check its contents. Tests that compare a
    // folder's listing make their own.
    QTemporaryDir m_dir;
};

void TestFirmwareUpdate::initTestCase()
{
    // A failure here ends the whole run, so no later test works with a folder that could not be
    // made.
    QVERIFY(m_dir.isValid());
}

void TestFirmwareUpdate::init()
{
    // Clears what the test before may have left in the SDK, which would otherwise change results
    // or counts here. The settings file is put back as well, because scanWithoutCamera sets one of
    // its own.
    jasdk_test_reset();
    jasdk_test_set_settings_file(nullptr);
    // A short upgrade keeps the run fast.
    jasdk_test_script_upgrade(JASDK_TEST_UPGRADE_NORMAL, 0, 0, 300);
}

// ---- error texts -----------------------------------------------------------

void TestFirmwareUpdate::errorCode_data()
{
    // The SDK codes are unsigned here because they have the top bit set and would not fit a signed
    // int as written. The test casts them to the int that the function takes.
    QTest::addColumn<uint>("sdk");
    QTest::addColumn<int>("internal");
    QTest::addColumn<QString>("text");
    QTest::newRow("calling order") << 0x80000003u << -53 << "Calling function error.";
    QTest::newRow("upgrade conflict") << 0x80000402u << -132 << "Conflicted. The device is in upgrading.";
    QTest::newRow("upgrade unknown") << 0x800004FFu << -134 << "Unknown error during upgrading.";
    QTest::newRow("packet is -59") << 0x80000205u << -59 << "Packet error.";
    QTest::newRow("unreachable is -56") << 0x80000206u
                                        << -56
                                        << "Network error. Please modify the camera IP address with IP configurator to ensure the camera is reachable.";
    QTest::newRow("unlisted 0x80000005") << 0x80000005u << -105 << "Failed to connect the camera.Unknown error.";
    QTest::newRow("unlisted 0x80000300") << 0x80000300u << -105 << "Failed to connect the camera.Unknown error.";
    // A 0 is translated like an unlisted code, to a connection failure, so callers have to test
    // for success before they ask for a translation.
    QTest::newRow("success code") << 0u << -105 << "Failed to connect the camera.Unknown error.";
}

void TestFirmwareUpdate::errorCode()
{
    QFETCH(uint, sdk);
    QFETCH(int, internal);
    QFETCH(QString, text);
    // The two steps are checked apart: SDK code to the program's own number, then that number to
    // the text. A wrong text thus shows which of the two tables is at fault.
    QCOMPARE(QFunction::GenerateJASErrCode(static_cast<int>(sdk)), internal);
    QCOMPARE(QFunction::GenerateCameraOperateError(internal), text);
}

void TestFirmwareUpdate::errorTextFallback_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // A gap inside the table, a number below it and a positive number all lead to the same general
    // text.
    QTest::newRow("-26 unlisted") << -26 << "Operation failed.";
    QTest::newRow("-135 below the table") << -135 << "Operation failed.";
    QTest::newRow("positive") << 5 << "Operation failed.";
    // The expected text comes from the function itself, so the row says that two codes share one
    // text and stays true when the wording changes.
    QTest::newRow("-18 like -20") << -18 << QFunction::GenerateCameraOperateError(-20);
    QTest::newRow("-51 like -100") << -51 << QFunction::GenerateCameraOperateError(-100);
}

void TestFirmwareUpdate::errorTextFallback()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(QFunction::GenerateCameraOperateError(code), text);
}

// ---- device records --------------------------------------------------------

void TestFirmwareUpdate::recordTexts_data()
{
    // The struct travels through the data table as raw bytes, because a column needs a type known
    // to Qt's meta-type system and a byte array is one.
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("texts"); // model, user, serial, MAC, IP, version

    JA_CC_DEVICE_INFO gige = GigeRecord(Ip(10, 0, 0, 7), Ip(10, 0, 0, 1));
    // The high word carries the first two bytes of the address and the low word the other four:
    // 0x001A and 0x0B3C4D5E give 00:1A:0B:3C:4D:5E. The leading zeros of 00 and 0B are lost if a
    // byte is printed without padding.
    gige.nMacAddrHigh = 0x0000001A;
    gige.nMacAddrLow = 0x0B3C4D5E;
    // Five bytes without a NUL; the zeroed record behind them ends the string.
    std::memcpy(gige.SpecialInfo.stGigEInfo.chModelName, "JA-X1", 5);
    std::memcpy(gige.SpecialInfo.stGigEInfo.chDeviceVersion, "V1.2.3 build 7", 14);
    // Full fields carry no NUL: the text stops at the field's end.
    std::memset(gige.SpecialInfo.stGigEInfo.chSerialNumber, 'S', 16);
    std::memset(gige.SpecialInfo.stGigEInfo.chUserDefinedName, 'U', 16);
    QTest::newRow("GigE, full fields, MAC with leading zeros")
        << QByteArray(reinterpret_cast<const char*>(&gige), sizeof(gige))
        << QStringList{"JA-X1", QString(16, 'U'), QString(16, 'S'), "00:1A:0B:3C:4D:5E", "10.0.0.7",
                       "V1.2.3 build 7"};

    JA_CC_DEVICE_INFO utf8 = GigeRecord(Ip(192, 168, 1, 200), Ip(192, 168, 1, 1));
    const char name[] = "Zelle-\xc3\xa4\xc3\xb6"; // UTF-8
    // Copies the 10 bytes of the name without its NUL. Read as UTF-8 they are 8 characters; read
    // byte by byte they would be 10.
    std::memcpy(utf8.SpecialInfo.stGigEInfo.chUserDefinedName, name, sizeof(name) - 1);
    QTest::newRow("GigE, UTF-8 user name")
        << QByteArray(reinterpret_cast<const char*>(&utf8), sizeof(utf8))
        << QStringList{"", QString::fromUtf8(name), "", "00:00:00:00:00:00", "192.168.1.200", ""};

    JA_CC_DEVICE_INFO other;
    std::memset(&other, 0, sizeof(other));
    // A transport other than GigE for which the record yields no texts at all, apart from the
    // version, which then holds an error text instead of staying empty.
    other.nTLayerType = 2;
    QTest::newRow("other transport")
        << QByteArray(reinterpret_cast<const char*>(&other), sizeof(other))
        << QStringList{"", "", "", "", "", "Getting failed!"};
}

void TestFirmwareUpdate::recordTexts()
{
    QFETCH(QByteArray, record);
    QFETCH(QStringList, texts);
    JA_CC_DEVICE_INFO info;
    // Copied into a real struct, since the byte array's data need not be aligned for one.
    std::memcpy(&info, record.constData(), sizeof(info));
    QDevice device;
    device.InitDeviceInfo(&info);
    // The record keeps its own copy.
    std::memset(&info, 0xEE, sizeof(info));
    QCOMPARE(device.m_strModelName, texts[0]);
    QCOMPARE(device.m_strUserID, texts[1]);
    QCOMPARE(device.m_strSerialNumber, texts[2]);
    QCOMPARE(device.m_strMacAddr, texts[3]);
    QCOMPARE(device.m_strIPAddr, texts[4]);
    QCOMPARE(device.m_strFirmwareVersion, texts[5]);
    // The pointer has to be there after InitDeviceInfo, because the upgrade worker's static
    // functions take the record from it.
    QVERIFY(device.GetDeviceInfo());
}

void TestFirmwareUpdate::reachability_data()
{
    QTest::addColumn<uint>("device");
    QTest::addColumn<uint>("host");
    // A flat list in which each address is followed by its mask; the test takes it apart again in
    // steps of two.
    QTest::addColumn<QVector<uint>>("hosts"); // address, mask pairs
    QTest::addColumn<bool>("reachable");
    QTest::newRow("wide host mask") << Ip(192, 168, 1, 20) << Ip(192, 168, 1, 5)
                                    << QVector<uint>{Ip(192, 168, 1, 5), Ip(255, 255, 0, 0)} << true;
    QTest::newRow("other subnet") << Ip(192, 168, 1, 20) << Ip(192, 168, 2, 5)
                                  << QVector<uint>{Ip(192, 168, 2, 5), Ip(255, 255, 255, 0)} << false;
    QTest::newRow("unknown host interface uses /24")
        << Ip(192, 168, 1, 20) << Ip(192, 168, 2, 5) << QVector<uint>{Ip(10, 0, 0, 1), Ip(255, 0, 0, 0)} << false;
    QTest::newRow("no host interfaces, same /24") << Ip(192, 168, 10, 21) << Ip(192, 168, 10, 5)
                                                  << QVector<uint>{} << true;
    QTest::newRow("later entry of the same address wins")
        << Ip(192, 168, 1, 20) << Ip(192, 168, 2, 5)
        << QVector<uint>{Ip(192, 168, 2, 5), Ip(255, 255, 255, 0), Ip(192, 168, 2, 5), Ip(255, 255, 0, 0)} << true;
}

void TestFirmwareUpdate::reachability()
{
    QFETCH(uint, device);
    QFETCH(uint, host);
    QFETCH(QVector<uint>, hosts);
    QFETCH(bool, reachable);
    QVector<_HOST_IP_INFO> vec;
    // The condition looks at i + 1, so an address without a mask at the end of the list is left
    // out, not read past the end.
    for (int i = 0; i + 1 < hosts.size(); i += 2) {
        _HOST_IP_INFO h;
        h.nIPAddr = hosts[i];
        h.nNetmask = hosts[i + 1];
        vec << h;
    }
    QDevice record;
    record.SetHostVector(vec);
    const JA_CC_DEVICE_INFO info = GigeRecord(device, host);
    QCOMPARE(record.IsReachable(&info), reachable);
    // A null record counts as not reachable, whatever the host list says.
    QVERIFY(!record.IsReachable(nullptr));
}

void TestFirmwareUpdate::simulatedStates_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("ip");
    QTest::newRow("GigE free") << "SIM10000001" << "Free" << "00:1A:2B:10:00:01" << "192.168.10.21";
    QTest::newRow("GigE other subnet") << "SIM10000009" << "Unreachable" << "00:1A:2B:10:00:09" << "172.16.3.40";
    QTest::newRow("GigE held elsewhere") << "SIM10000010" << "In Use" << "00:1A:2B:10:00:0A" << "192.168.10.30";
    QTest::newRow("USB3 free") << "SIM20000001" << "Free" << "--" << "--";
    QTest::newRow("USB3 boot loader free") << "SIM20000003" << "Free" << "--" << "--";
}

void TestFirmwareUpdate::simulatedStates()
{
    QFETCH(QString, serial);
    QFETCH(QString, state);
    QFETCH(QString, mac);
    QFETCH(QString, ip);
    const QMap<QString, QDevice> devices = ScanBySerial();
    // Checked first, because value() hands back an empty record for a missing key, and the
    // comparisons below would then report wrong texts instead of a missing camera.
    QVERIFY2(devices.contains(serial), qPrintable(serial));
    const QDevice d = devices.value(serial);
    QCOMPARE(d.m_strState, state);
    QCOMPARE(d.m_strMacAddr, mac);
    QCOMPARE(d.m_strIPAddr, ip);
}

void TestFirmwareUpdate::unreachableMakesNoAccessQuery()
{
    JA_CC_DEVICE_INFO info = GigeRecord(Ip(172, 16, 3, 40), Ip(192, 168, 10, 5));
    QDevice device;
    device.SetHostVector({});
    QCOMPARE(device.GetGigeDeviceState(&info), 2);
    // The subnet check has to come before the SDK is asked for access: for a camera outside the
    // subnet the answer is already known, and the count shows that the question was not put.
    QCOMPARE(jasdk_test_call_count("JA_CC_IsDeviceAccessible"), 0u);
}

// ---- scan --------------------------------------------------------------------

void TestFirmwareUpdate::scanListsEveryCamera()
{
    QDeviceManager manager;
    QRefreshThread scan;
    QSignalSpy rows(&scan, &QRefreshThread::SigAddOneRow);
    QSignalSpy clear(&scan, &QRefreshThread::SigClearList);
    QSignalSpy end(&scan, &QRefreshThread::SigEndThread);
    scan.SetThreadInfo(&manager);
    // The same thread object is used twice, as the window's refresh does. The wait in between is
    // needed because start() on a running thread does nothing.
    for (int pass = 0; pass < 2; ++pass) {
        scan.start();
        QVERIFY(scan.wait(20000));
    }
    QTRY_COMPARE(end.count(), 2);
    // The clear signal belongs to a scan that found no camera. When cameras were found, the rows
    // alone are announced.
    QCOMPARE(clear.count(), 0);
    QVector<QDevice> all;
    manager.GetAllDevices(all);
    QVERIFY(all.size() >= 10);
    QCOMPARE(rows.count(), 2 * all.size());
    // Row k of the second scan is element k of the manager; every announced
    // record, the first scan's included, is still readable.
    for (int k = 0; k < all.size(); ++k) {
        // The signals carry pointers, not copies. With 12 cameras, row 3 of the second scan is
        // signal 15 and row 3 of the first is signal 3, and both have to point to live records. If
        // a rescan freed the old ones, a receiver still holding a pointer from the scan before
        // would read freed memory.
        QDevice* p = rows.at(all.size() + k).at(0).value<QDevice*>();
        QCOMPARE(p->m_strSerialNumber, all[k].m_strSerialNumber);
        QCOMPARE(rows.at(k).at(0).value<QDevice*>()->m_strSerialNumber, all[k].m_strSerialNumber);
    }
}

void TestFirmwareUpdate::scanWithoutCamera()
{
    // With this settings file the simulator offers no camera, so the enumeration succeeds with an
    // empty result.
    const QString strIni = m_dir.filePath(QStringLiteral("none.ini"));
    QFile f(strIni);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[General]\nSimulatedCameras=true\nGigEInterfaces=lo\n");
    // Closed before the SDK is pointed at the file, so that the buffered text is on disk when it
    // is read.
    f.close();
    QCOMPARE(jasdk_test_set_settings_file(QFile::encodeName(strIni).constData()), 0);

    QDeviceManager manager;
    QDevice stale;
    // One old record is put in first; otherwise an empty list at the end would prove nothing.
    manager.InitMyDeviceListEx(&stale);
    QRefreshThread scan;
    QSignalSpy rows(&scan, &QRefreshThread::SigAddOneRow);
    QSignalSpy clear(&scan, &QRefreshThread::SigClearList);
    QSignalSpy end(&scan, &QRefreshThread::SigEndThread);
    scan.SetThreadInfo(&manager);
    scan.start();
    QVERIFY(scan.wait(20000));
    QTRY_COMPARE(end.count(), 1);
    // One clear signal and no row: this is how the window learns that it has to empty its table,
    // since without a camera no row signal arrives.
    QCOMPARE(clear.count(), 1);
    QCOMPARE(rows.count(), 0);
    QDevice out;
    QVERIFY(!manager.GetOneDevice(0, out));
}

// The counterpart of scanWithoutCamera: a failed enumeration says nothing about which cameras are
// there, so the old list stays and no clear signal is sent. The end signal still has to come,
// because the window waits for it to leave its scanning state.
void TestFirmwareUpdate::scanEnumerationErrorKeepsList()
{
    QDeviceManager manager;
    QDevice kept;
    kept.m_strSerialNumber = QStringLiteral("KEPT");
    manager.InitMyDeviceListEx(&kept);
    // The last argument limits the scripted failure to one call.
    jasdk_test_script_result("JA_CC_EnumDevices", JA_E_RESOURCE, 1);
    QRefreshThread scan;
    QSignalSpy rows(&scan, &QRefreshThread::SigAddOneRow);
    QSignalSpy clear(&scan, &QRefreshThread::SigClearList);
    QSignalSpy end(&scan, &QRefreshThread::SigEndThread);
    scan.SetThreadInfo(&manager);
    scan.start();
    QVERIFY(scan.wait(20000));
    QTRY_COMPARE(end.count(), 1);
    QCOMPARE(rows.count(), 0);
    QCOMPARE(clear.count(), 0);
    QDevice out;
    QVERIFY(manager.GetOneDevice(0, out));
    QCOMPARE(out.m_strSerialNumber, QStringLiteral("KEPT"));
}

// Pressing refresh during a scan must not lead to a second one. Holding the enumeration call
// inside the SDK makes the overlap certain instead of a matter of timing: hold, start, wait until
// the thread has arrived there, start again, release.
void TestFirmwareUpdate::scanSecondStartEmitsNothing()
{
    QDeviceManager manager;
    QRefreshThread scan;
    QSignalSpy end(&scan, &QRefreshThread::SigEndThread);
    scan.SetThreadInfo(&manager);
    QCOMPARE(jasdk_test_hold_call("JA_CC_EnumDevices"), 0);
    scan.start();
    // Without this wait the second start() could come before the thread has reached the SDK, and
    // the test would no longer show a start in the middle of a scan.
    QCOMPARE(jasdk_test_wait_call_held("JA_CC_EnumDevices", 5000), 1);
    scan.start();
    jasdk_test_release_call("JA_CC_EnumDevices");
    QVERIFY(scan.wait(20000));
    // Gives an unwanted second end signal time to show up before the count is taken.
    QTest::qWait(50);
    QCOMPARE(end.count(), 1);
    QCOMPARE(jasdk_test_call_count("JA_CC_EnumDevices"), 1u);
}

// Covers the manager's row lookup and its side effect: a successful GetOneDevice also remembers
// its row as the one to upgrade.
void TestFirmwareUpdate::managerRowBounds()
{
    QDeviceManager manager;
    QDevice a;
    a.m_strMacAddr = QStringLiteral("A");
    QDevice b;
    b.m_strMacAddr = QStringLiteral("B");
    manager.InitMyDeviceListEx(&a);
    manager.InitMyDeviceListEx(&b);
    // A null record adds nothing. The list therefore has two entries after three calls, and row 2
    // is already out of range.
    manager.InitMyDeviceListEx(nullptr);
    QDevice out;
    out.m_strMacAddr = QStringLiteral("untouched");
    QVERIFY(!manager.GetOneDevice(-1, out));
    QVERIFY(!manager.GetOneDevice(2, out));
    // A refused row leaves the caller's record as it was and does not move the upgrade row either,
    // which still reads 0 below.
    QCOMPARE(out.m_strMacAddr, QStringLiteral("untouched"));
    QCOMPARE(manager.GetTheUpgradeDeviceNum(), 0);
    QVERIFY(manager.GetOneDevice(1, out));
    QCOMPARE(out.m_strMacAddr, QStringLiteral("B"));
    QCOMPARE(manager.GetTheUpgradeDeviceNum(), 1);
}

// ---- upgrade worker ------------------------------------------------------------

void TestFirmwareUpdate::temporaryPackagePath_data()
{
    // The name is made from model and version, which come from the camera and may hold any
    // characters. Spaces go, slashes, backslashes and control characters become underscores, and a
    // name that would be empty, "." or ".." gives no path.
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("name"); // empty: no cut package
    QTest::newRow("model and version") << "JA-X1" << "V1.2.3 build 7" << "JA-X1V1.2.3build7.dav";
    // The version reads V1, backslash, 2, line feed, 3 and turns into V1_2_3. The two dots in
    // front may stay, because without a slash they are just part of a file name.
    QTest::newRow("slashes and controls") << "../JA/X1" << "V1\\2\n3" << ".._JA_X1V1_2_3.dav";
    QTest::newRow("dot dot") << "." << "." << "";
    QTest::newRow("dot") << "." << " " << "";
    QTest::newRow("empty") << "" << "" << "";
}

void TestFirmwareUpdate::temporaryPackagePath()
{
    QFETCH(QString, model);
    QFETCH(QString, version);
    QFETCH(QString, name);
    const QString strPath = QUpgradeThread::TemporaryPackagePath(m_dir.path(), model, version);
    if (name.isEmpty()) {
        QVERIFY(strPath.isEmpty());
    } else {
        QCOMPARE(strPath, QDir(m_dir.path()).absolutePath() + QLatin1Char('/') + name);
        // Checks that the file lies directly in the given folder, so nothing in the model or
        // version text can lead out of it.
        QCOMPARE(QFileInfo(strPath).absolutePath(), QDir(m_dir.path()).absolutePath());
    }
}

// SetThreadInfo is left out on purpose, so the worker starts with no file. It has to report this
// and stop before it touches the SDK.
void TestFirmwareUpdate::upgradeWithoutFile()
{
    QUpgradeThread worker;
    SignalLog log;
    Record(worker, log);
    worker.start();
    QVERIFY(worker.wait(5000));
    // After an error the message comes first, then the end signal, then the bar's return to 0. The
    // other failure tests expect the same order.
    QCOMPARE(log.Take(), (QStringList{"msg Error|Please select the upgrade file.|", "end", "progress 0"}));
    QCOMPARE(jasdk_test_call_count("JA_CC_CreateHandle"), 0u);
    // An early return has to clear the running flag too, or the worker would look busy for good.
    QVERIFY(!worker.IsRunning());
}

void TestFirmwareUpdate::upgradeCombinedPackage_data()
{
    // The boot loader goes through a different open call and a different way to learn its type, so
    // the calls to be counted are part of the data.
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("openCall");
    QTest::addColumn<QString>("typeCall");
    QTest::newRow("GigE camera") << "SIM10000001" << "JA_CC_OpenDevice" << "JA_CC_GetBoardDeviceType";
    QTest::newRow("USB3 camera") << "SIM20000001" << "JA_CC_OpenDevice" << "JA_CC_GetBoardDeviceType";
    QTest::newRow("USB3 boot loader") << "SIM20000003" << "JA_CC_OpenDeviceForUpgrade" << "JA_CC_ReadDebugInfo";
}

void TestFirmwareUpdate::upgradeCombinedPackage()
{
    QFETCH(QString, serial);
    QFETCH(QString, openCall);
    QFETCH(QString, typeCall);
    const QMap<QString, QDevice> devices = ScanBySerial();
    QVERIFY(devices.contains(serial));
    QTemporaryDir tmp;
    const QString strCombined = WriteCombined(tmp.path());
    // Resets after the scan, so that the counts below belong to the upgrade alone. The short
    // upgrade is scripted again because init() set it up before this reset.
    jasdk_test_reset();
    jasdk_test_script_upgrade(JASDK_TEST_UPGRADE_NORMAL, 0, 0, 300);

    QUpgradeThread worker;
    // A folder of the test's own, so that the cut package can be found while the upgrade runs and
    // missed afterwards.
    worker.SetTemporaryDir(tmp.path());
    worker.SetPollInterval(20);
    SignalLog log;
    Record(worker, log);
    // While the camera is written, the cut package lies in a folder of its
    // own inside the given one.
    const int nType = serial.startsWith(QLatin1String("SIM1")) ? 0x1101 : 0x2101;
    QStringList cuts;
    int nCutOk = -1;
    // A direct connection runs this on the worker's thread, and the worker cannot go on to delete
    // its package until the lambda returns. Readings that come before the package exists find no
    // folder and leave the list empty, so a later reading looks again. The test reads both
    // variables after wait(), so they need no lock.
    QObject::connect(&worker, &QUpgradeThread::SigUpdateProgress, &worker, [&](int) {
        if (!cuts.isEmpty())
            return;
        for (const QFileInfo& sub : QDir(tmp.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QFileInfo& f : QDir(sub.filePath()).entryInfoList(QDir::Files)) {
                cuts << f.fileName();
                nCutOk = firm_check_package(QFile::encodeName(f.filePath()).constData(), nType);
            }
        }
    }, Qt::DirectConnection);
    const QDevice device = devices.value(serial);
    // The worker is given the record's address. The record stays in scope until the run is over.
    worker.SetThreadInfo(&device, strCombined);
    worker.start();
    QVERIFY(worker.wait(20000));

    const QStringList lst = log.Take();
    // On success the end signal and the reset of the bar come before the message, unlike after an
    // error. The refresh request comes last.
    QCOMPARE(WithoutRisingProgress(lst),
             (QStringList{"progress 0", "progress 100", "end", "progress 0",
                          "msg Upgrade Information|Upgrading completed.|", "refresh"}));
    // Only changes are reported.
    for (int i = 1; i < lst.size(); ++i)
        QVERIFY2(lst[i] != lst[i - 1], qPrintable(lst.join(", ")));
    QCOMPARE(jasdk_test_call_count(openCall.toLatin1().constData()), 1u);
    QCOMPARE(jasdk_test_call_count(typeCall.toLatin1().constData()), 1u);
    // One create call, one destroy call: the handle is given back exactly once.
    QCOMPARE(jasdk_test_call_count("JA_CC_DestroyHandle"), 1u);

    // The cut package was the device's own and passed the package checks;
    // after the run neither it nor its folder is left.
    const QDevice d = devices.value(serial);
    // Computes the expected name with the worker's own function but keeps just the file part,
    // because the package lies one folder deeper than the path given here.
    const QString strName = QFileInfo(QUpgradeThread::TemporaryPackagePath(
                                          tmp.path(), d.m_strModelName, d.m_strFirmwareVersion)).fileName();
    QCOMPARE(cuts, QStringList{strName});
    QCOMPARE(nCutOk, 1);
    // The user's own file is still there and nothing else is, neither the package nor the folder
    // made for it.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"combined.dav"});
}

void TestFirmwareUpdate::upgradeStepErrors_data()
{
    // One row for each SDK call on the way, in the order the worker makes them, and one for a code
    // that is not in the table. The message shows the SDK's code in lower-case hexadecimal and the
    // detail its translated text.
    QTest::addColumn<QString>("call");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("released");
    // The one row in which nothing is released, since no handle came into being. From the open
    // call onwards each failure has to destroy it.
    QTest::newRow("create handle") << "JA_CC_CreateHandle" << 0x80000004u << "Creating handle error: 0x80000004"
                                   << "Incorrect parameters." << false;
    QTest::newRow("open") << "JA_CC_OpenDevice" << 0x80000003u << "Opening handle error: 0x80000003"
                          << "Calling function error." << true;
    QTest::newRow("device type") << "JA_CC_GetBoardDeviceType" << 0x80000001u
                                 << "Getting device type error: 0x80000001" << "Not supported." << true;
    QTest::newRow("start upgrade") << "JA_CC_LocalUpgrade" << 0x80000400u
                                   << "Loading upgrade file error: 0x80000400"
                                   << "Firmware version mismatches during upgrading." << true;
    QTest::newRow("progress query") << "JA_CC_GetUpgradeProcess" << 0x800004FFu
                                    << "Getting upgrade progress failed: 0x800004ff"
                                    << "Unknown error during upgrading." << true;
    QTest::newRow("unlisted code") << "JA_CC_OpenDevice" << 0x80000300u << "Opening handle error: 0x80000300"
                                   << "Failed to connect the camera.Unknown error." << true;
}

void TestFirmwareUpdate::upgradeStepErrors()
{
    QFETCH(QString, call);
    QFETCH(uint, code);
    QFETCH(QString, content);
    QFETCH(QString, detail);
    QFETCH(bool, released);
    const QMap<QString, QDevice> devices = ScanBySerial();
    QTemporaryDir tmp;
    const QString strCombined = WriteCombined(tmp.path());
    jasdk_test_reset();
    // The failure is set after the scan and the reset, because the scan could otherwise use it up.
    // It applies to the first call, so each row ends there.
    jasdk_test_script_result(call.toLatin1().constData(), static_cast<int>(code), 1);

    QUpgradeThread worker;
    worker.SetTemporaryDir(tmp.path());
    worker.SetPollInterval(20);
    SignalLog log;
    Record(worker, log);
    const QDevice device = devices.value(QStringLiteral("SIM10000001"));
    worker.SetThreadInfo(&device, strCombined);
    worker.start();
    QVERIFY(worker.wait(20000));

    // A failed progress query may come after a first reading, so leading readings are dropped.
    // What follows is the same for each row.
    QStringList lst = log.Take();
    // Progress readings before a failed query are not part of the rule.
    while (!lst.isEmpty() && lst.first().startsWith(QLatin1String("progress")))
        lst.removeFirst();
    QCOMPARE(lst, (QStringList{QStringLiteral("msg Error|%1|%2").arg(content, detail), "end", "progress 0"}));
    // A count of 1 also excludes a second destroy on the error path.
    QCOMPARE(jasdk_test_call_count("JA_CC_DestroyHandle"), released ? 1u : 0u);
    QVERIFY(!worker.IsRunning());
}

void TestFirmwareUpdate::upgradeUnknownTypeSendsFileAsGiven()
{
    // A camera whose board type reads 0.
    QCOMPARE(jasdk_test_add_device("[SimTypeZero]\nModel=mono\nTransport=GigE\nMAC=00:1A:2B:10:00:F0\n"
                                   "IP=192.168.10.40\nMask=255.255.255.0\nHostInterface=192.168.10.5\n"
                                   "ModelName=JAS-M2050GE\nVersion=V0.1\nSerial=SIMTYPE0\nBoardType=0\n"),
             0);
    // The scan has to come after the camera was added, as its record is taken from the list the
    // scan made.
    const QMap<QString, QDevice> devices = ScanBySerial();
    QVERIFY(devices.contains(QStringLiteral("SIMTYPE0")));
    QTemporaryDir tmp;
    const QString strCombined = WriteCombined(tmp.path());
    jasdk_test_reset();

    QUpgradeThread worker;
    worker.SetTemporaryDir(tmp.path());
    worker.SetPollInterval(20);
    SignalLog log;
    Record(worker, log);
    const QDevice device = devices.value(QStringLiteral("SIMTYPE0"));
    worker.SetThreadInfo(&device, strCombined);
    worker.start();
    QVERIFY(worker.wait(20000));
    // No package was cut: the folder holds the user's file alone, and that
    // file went to the camera (which refuses a package without its type).
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{"combined.dav"});
    // The upgrade call is made once even though the type is unknown: the decision is left to the
    // camera, whose refusal comes back as an ordinary error.
    QCOMPARE(jasdk_test_call_count("JA_CC_LocalUpgrade"), 1u);
    QVERIFY2(log.Take().first().startsWith(QLatin1String("msg Error|Loading upgrade file error: 0x")),
             qPrintable(log.Take().join(", ")));
}

void TestFirmwareUpdate::upgradeStallTimesOut()
{
    const QMap<QString, QDevice> devices = ScanBySerial();
    QTemporaryDir tmp;
    const QString strCombined = WriteCombined(tmp.path());
    jasdk_test_reset();
    // The device reports 10 % and then stays there without an error, so the worker's own time
    // limit is what has to end the run.
    jasdk_test_script_upgrade(JASDK_TEST_UPGRADE_STALL, 10, 0, 100);

    QUpgradeThread worker;
    worker.SetTemporaryDir(tmp.path());
    worker.SetPollInterval(1);
    // One second per clock reading, and the device stuck at 10 %.
    std::atomic<qint64> nNow{0};
    // Replaces the worker's clock before the thread starts. Each reading is one second later than
    // the last, so the stall limit is used up after about that many polls and the test does not
    // have to wait for it. The counter is atomic because the worker's thread advances it while the
    // test's thread owns it.
    worker.SetClock([&nNow]() { return nNow++; });
    SignalLog log;
    Record(worker, log);
    const QDevice device = devices.value(QStringLiteral("SIM10000001"));
    worker.SetThreadInfo(&device, strCombined);
    worker.start();
    QVERIFY(worker.wait(30000));
    const QStringList lst = log.Take();
    QVERIFY(lst.contains("progress 10"));
    // The last three entries are enough here; how many readings come before them is not part of
    // the rule.
    QCOMPARE(lst.mid(lst.size() - 3), (QStringList{"msg Error|Getting progress timeout.|", "end", "progress 0"}));
    // The counter equals the number of clock readings, so this shows that the worker did not give
    // up before the limit.
    QVERIFY(nNow.load() > QUpgradeThread::kStallLimitSeconds);
    QCOMPARE(jasdk_test_call_count("JA_CC_DestroyHandle"), 1u);
}

void TestFirmwareUpdate::upgradeCutNotWritable()
{
    // A temporary folder that cannot be made: its parent is a file.
    const QMap<QString, QDevice> devices = ScanBySerial();
    QTemporaryDir tmp;
    const QString strCombined = WriteCombined(tmp.path());
    jasdk_test_reset();

    QUpgradeThread worker;
    // The path of the combined file is used as the folder. No folder can be made beneath a file,
    // whoever runs the test, which removing permissions would not ensure for an administrator.
    worker.SetTemporaryDir(strCombined);
    worker.SetPollInterval(20);
    SignalLog log;
    Record(worker, log);
    const QDevice device = devices.value(QStringLiteral("SIM10000001"));
    worker.SetThreadInfo(&device, strCombined);
    worker.start();
    QVERIFY(worker.wait(20000));
    // A clear error, and the combined file never goes to the camera.
    QCOMPARE(log.Take(),
             (QStringList{QStringLiteral("msg Error|The camera's package cannot be written to a temporary file.|"
                                         "Folder: %1").arg(QDir::toNativeSeparators(strCombined)),
                          "end", "progress 0"}));
    QCOMPARE(jasdk_test_call_count("JA_CC_LocalUpgrade"), 0u);
    // The package is cut after the device was opened, since the board type is needed for it. This
    // error therefore has to release the handle as well.
    QCOMPARE(jasdk_test_call_count("JA_CC_DestroyHandle"), 1u);
    QVERIFY(!worker.IsRunning());
}

void TestFirmwareUpdate::upgradeLeavesProgramFolderAlone()
{
    // No folder given: the system's temporary folder, never the program's,
    // which an installed copy cannot write.
    const QMap<QString, QDevice> devices = ScanBySerial();
    QTemporaryDir tmp;
    const QString strCombined = WriteCombined(tmp.path());
    const QDir appDir(QCoreApplication::applicationDirPath());
    // The listing is taken before the run and compared after it, so a package or folder left
    // behind would show as an extra name.
    const QStringList before = appDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    jasdk_test_reset();
    jasdk_test_script_upgrade(JASDK_TEST_UPGRADE_NORMAL, 0, 0, 200);

    QUpgradeThread worker;
    // SetTemporaryDir is left out here, which is the case under test; the other settings are those
    // of the tests above.
    worker.SetPollInterval(20);
    SignalLog log;
    Record(worker, log);
    const QDevice device = devices.value(QStringLiteral("SIM10000001"));
    worker.SetThreadInfo(&device, strCombined);
    worker.start();
    QVERIFY(worker.wait(20000));
    QVERIFY2(log.Take().contains(QStringLiteral("msg Upgrade Information|Upgrading completed.|")),
             qPrintable(log.Take().join(", ")));
    QCOMPARE(appDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // The folder of the user's file is not used as a substitute for the temporary folder either.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"combined.dav"});
}

void TestFirmwareUpdate::bootLoaderType_data()
{
    QTest::addColumn<int>("scripted"); // 0: the simulated boot loader answers
    QTest::addColumn<int>("ret");
    QTest::addColumn<int>("type");
    // A scripted value of 0 means that no failure is set and the simulator's own reply is used.
    QTest::newRow("PLKW block") << 0 << 0 << 0x2101;
    // A failed read hands the SDK's code through unchanged and leaves the type at 0.
    QTest::newRow("read fails") << int(0x80000003u) << int(0x80000003u) << 0;
}

void TestFirmwareUpdate::bootLoaderType()
{
    QFETCH(int, scripted);
    QFETCH(int, ret);
    QFETCH(int, type);
    const QMap<QString, QDevice> devices = ScanBySerial();
    const QDevice boot = devices.value(QStringLiteral("SIM20000003"));
    const QDevice usb = devices.value(QStringLiteral("SIM20000001"));
    // Both devices are USB3, so this shows that the boot loader is told apart by its record and
    // not by its transport.
    QVERIFY(QUpgradeThread::IsU3VUboot(boot.GetDeviceInfo()));
    QVERIFY(!QUpgradeThread::IsU3VUboot(usb.GetDeviceInfo()));
    jasdk_test_reset();

    // The static functions work on a handle the caller has made, so the test makes and destroys it
    // as the worker would.
    void* h = nullptr;
    QCOMPARE(JA_CC_CreateHandle(&h, boot.GetDeviceInfo()), 0);
    // The boot loader refuses the ordinary open; the upgrade open serves.
    QCOMPARE(QUpgradeThread::OpenDevice(boot.GetDeviceInfo(), h), 0);
    QCOMPARE(jasdk_test_call_count("JA_CC_OpenDeviceForUpgrade"), 1u);
    if (scripted)
        jasdk_test_script_result("JA_CC_ReadDebugInfo", scripted, 1);
    int nType = 0;
    QCOMPARE(QUpgradeThread::GetModelType(boot.GetDeviceInfo(), h, nType), ret);
    QCOMPARE(nType, type);
    // The type of a boot loader must not be asked for with the ordinary call; it is read through
    // the debug information instead.
    QCOMPARE(jasdk_test_call_count("JA_CC_GetBoardDeviceType"), 0u);
    JA_CC_DestroyHandle(h);
    QCOMPARE(QUpgradeThread::OpenDevice(nullptr, h), -1);
    // A missing record or a missing handle is answered with -1, which the SDK's codes cannot be
    // mistaken for.
    QCOMPARE(QUpgradeThread::GetModelType(boot.GetDeviceInfo(), nullptr, nType), -1);
}

// ---- windows ---------------------------------------------------------------------

#ifdef FWTOOL_HAVE_GUI
void TestFirmwareUpdate::windowRowStates_data()
{
    // The two disabled rows have different reasons, one outside the subnet and one held elsewhere.
    // A boot loader counts as ready for an upgrade.
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("free GigE") << "SIM10000001" << true;
    QTest::newRow("unreachable") << "SIM10000009" << false;
    QTest::newRow("in use") << "SIM10000010" << false;
    QTest::newRow("boot loader") << "SIM20000003" << true;
}

void TestFirmwareUpdate::windowRowStates()
{
    QFETCH(QString, serial);
    QFETCH(bool, enabled);
    MainWidget w(nullptr);
    WindowParts parts(w);
    QVERIFY(parts.Complete());
    // The window starts its first scan by itself. Refresh is disabled while a scan runs, so an
    // enabled button together with rows means that the scan is over; rows alone could already be
    // there in the middle of it.
    QTRY_VERIFY_WITH_TIMEOUT(parts.pRefresh->isEnabled() && parts.pTable->rowCount() > 0, 20000);
    // Row 0 is selected at the end of the scan.
    QCOMPARE(parts.pTable->currentRow(), 0);
    const int nRow = parts.RowOf(serial);
    QVERIFY(nRow >= 0);
    parts.pTable->selectRow(nRow);
    // Both questions are asked because a mixture of enabled and disabled controls would make both
    // answers false.
    QCOMPARE(parts.UpgradeCtrls(), enabled);
    QCOMPARE(parts.NoUpgradeCtrls(), !enabled);
}

void TestFirmwareUpdate::windowScanDisablesUpgrade()
{
    MainWidget w(nullptr);
    WindowParts parts(w);
    QTRY_VERIFY_WITH_TIMEOUT(parts.pRefresh->isEnabled() && parts.pTable->rowCount() > 0, 20000);
    const int nFree = parts.RowOf(QStringLiteral("SIM10000001"));
    parts.pTable->selectRow(nFree);
    QVERIFY(parts.UpgradeCtrls());

    // Held before the key press, so that the scan cannot finish before the checks that need it
    // running.
    QCOMPARE(jasdk_test_hold_call("JA_CC_EnumDevices"), 0);
    // F5 presses the Refresh button (the click follows a short animation).
    w.show();
    // A shortcut works in the active window, so being shown is not enough.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F5);
    QTRY_VERIFY(!parts.pRefresh->isEnabled());
    QCOMPARE(jasdk_test_wait_call_held("JA_CC_EnumDevices", 5000), 1);
    // While the scan runs no row leads to an upgrade.
    QVERIFY(parts.NoUpgradeCtrls());
    // Leaves the row and comes back, so that the selection really changes. If the free camera is
    // in row 0 the detour goes to row 1, otherwise to row 0. The handler for the selection must
    // not enable the controls during a scan.
    parts.pTable->selectRow(nFree == 0 ? 1 : 0);
    parts.pTable->selectRow(nFree);
    QVERIFY(parts.NoUpgradeCtrls());
    jasdk_test_release_call("JA_CC_EnumDevices");
    QTRY_VERIFY_WITH_TIMEOUT(parts.pRefresh->isEnabled(), 20000);
    QCOMPARE(parts.pTable->currentRow(), 0);
    // The row is looked up again because the scan has rebuilt the table.
    parts.pTable->selectRow(parts.RowOf(QStringLiteral("SIM10000001")));
    QVERIFY(parts.UpgradeCtrls());
}

void TestFirmwareUpdate::windowInvalidPath_data()
{
    QTest::addColumn<QString>("path");
    // An empty path, a path to nothing and a path that exists but is a folder are all refused in
    // the same way, before a worker is started.
    QTest::newRow("empty") << QString();
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/firmware.dav");
    QTest::newRow("a folder") << QDir::tempPath();
}

void TestFirmwareUpdate::windowInvalidPath()
{
    QFETCH(QString, path);
    MainWidget w(nullptr);
    WindowParts parts(w);
    QTRY_VERIFY_WITH_TIMEOUT(parts.pRefresh->isEnabled() && parts.pTable->rowCount() > 0, 20000);
    parts.pTable->selectRow(parts.RowOf(QStringLiteral("SIM10000001")));
    parts.pPath->setText(path);
    BoxCatcher catcher;
    // The click returns after the box has been closed, since the box is modal and the catcher
    // answers it from within. That is why the number of boxes can be checked at once, without
    // waiting.
    QTest::mouseClick(parts.pUpgrade, Qt::LeftButton);
    QCOMPARE(catcher.m_boxes.size(), 1);
    QCOMPARE(catcher.m_boxes[0].strTitle, QStringLiteral("Warning"));
    QCOMPARE(catcher.m_boxes[0].strText, QStringLiteral("Invalid Path."));
    QVERIFY(!catcher.m_boxes[0].bDetailsButton);
    QCOMPARE(jasdk_test_call_count("JA_CC_LocalUpgrade"), 0u);
    // The refusal leaves the window ready for another try.
    QVERIFY(parts.UpgradeCtrls());
}

// Follows one failing upgrade through the window: controls off during the run, closing refused,
// then the error shown and the controls back. The upgrade lasts 1500 ms so that the checks in the
// middle find it still running.
void TestFirmwareUpdate::windowUpgradeAndClose()
{
    QTemporaryDir tmp;
    const QString strCombined = WriteCombined(tmp.path());
    MainWidget w(nullptr);
    WindowParts parts(w);
    QTRY_VERIFY_WITH_TIMEOUT(parts.pRefresh->isEnabled() && parts.pTable->rowCount() > 0, 20000);
    parts.pTable->selectRow(parts.RowOf(QStringLiteral("SIM10000001")));
    parts.pPath->setText(strCombined);

    // The upgrade fails at 40 % after a while.
    jasdk_test_script_upgrade(JASDK_TEST_UPGRADE_FAIL, 40, JA_E_UPG_INNER_ERR, 1500);
    BoxCatcher catcher;
    QTest::mouseClick(parts.pUpgrade, Qt::LeftButton);
    // Checked straight after the click. The window has to lock its controls before the click
    // handler returns, not at the worker's first signal.
    QVERIFY(!parts.pTable->isEnabled());
    QVERIFY(!parts.pRefresh->isEnabled());
    QVERIFY(parts.NoUpgradeCtrls());
    QVERIFY(parts.pProgress->isTextVisible());

    // Closing is refused while the camera is written.
    w.close();
    QCOMPARE(catcher.m_boxes.size(), 1);
    QCOMPARE(catcher.m_boxes[0].strTitle, QStringLiteral("Warning"));
    QCOMPARE(catcher.m_boxes[0].strText, QStringLiteral("Failed to close the window."));
    QCOMPARE(catcher.m_boxes[0].strDetail, QStringLiteral("The camera is upgrading."));
    QTRY_VERIFY_WITH_TIMEOUT(parts.pProgress->value() > 0, 10000);

    // Out-of-range readings leave the bar alone.
    const int nValue = parts.pProgress->value();
    // The slot is called by name, so it has to stay a slot or be otherwise invokable. 101 and -1
    // are the first values beyond each end of the range 0 to 100.
    QMetaObject::invokeMethod(&w, "OnUpdateProgress", Q_ARG(int, 101));
    QMetaObject::invokeMethod(&w, "OnUpdateProgress", Q_ARG(int, -1));
    QVERIFY(parts.pProgress->value() == nValue || parts.pProgress->value() == 40);

    // The table comes back at the end of the run, while the box may follow a little later, so the
    // two are waited for one after the other.
    QTRY_VERIFY_WITH_TIMEOUT(parts.pTable->isEnabled(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(catcher.m_boxes.size(), 2, 5000);
    QCOMPARE(catcher.m_boxes[1].strTitle, QStringLiteral("Error"));
    QCOMPARE(catcher.m_boxes[1].strText, QStringLiteral("Getting upgrade progress failed: 0x80000403"));
    QCOMPARE(catcher.m_boxes[1].strDetail, QStringLiteral("Camera internal error during upgrading."));
    QVERIFY(catcher.m_boxes[1].bDetailsButton);
    QVERIFY(parts.UpgradeCtrls());
    QVERIFY(parts.pRefresh->isEnabled());
    // The bar must not stay at the 40 % where the upgrade failed.
    QCOMPARE(parts.pProgress->value(), 0);
}

void TestFirmwareUpdate::windowTerminateFinishesUpgrade()
{
    QTemporaryDir tmp;
    const QString strCombined = WriteCombined(tmp.path());
    MainWidget w(nullptr);
    WindowParts parts(w);
    QTRY_VERIFY_WITH_TIMEOUT(parts.pRefresh->isEnabled() && parts.pTable->rowCount() > 0, 20000);
    parts.pTable->selectRow(parts.RowOf(QStringLiteral("SIM10000001")));
    parts.pPath->setText(strCombined);
    // Drops the counts of the window's scan, so that the one destroy call expected below is the
    // upgrade's.
    jasdk_test_reset();
    jasdk_test_script_upgrade(JASDK_TEST_UPGRADE_NORMAL, 0, 0, 1000);
    BoxCatcher catcher;
    QTest::mouseClick(parts.pUpgrade, Qt::LeftButton);

    // A termination request during the upgrade waits for its end; then the
    // program's event loop ends with 0 and no box waits for a user.
    w.OnTerminateRequest();
    QEventLoop loop;
    // A way out if the request is not carried out: after 20 seconds the loop ends with 1, which
    // cannot be confused with the 0 of the program's own exit.
    QTimer::singleShot(20000, &loop, [&loop]() { loop.exit(1); });
    QCOMPARE(loop.exec(), 0);
    // The handle was released, so the upgrade ran through its ending and was not cut off by the
    // exit.
    QCOMPARE(jasdk_test_call_count("JA_CC_DestroyHandle"), 1u);
    // The worker's last reading can reach the window after the loop ended.
    QTRY_COMPARE(parts.pProgress->value(), 0);
    // Leaves time for a late message box, since a box that nobody answers would keep the program
    // from ending.
    QTest::qWait(100);
    QCOMPARE(catcher.m_boxes.size(), 0);
}

void TestFirmwareUpdate::splitListsAndWrites()
{
    QTemporaryDir tmp;
    const QString strBig = tmp.filePath(QStringLiteral("three.dav"));
    QVERIFY(fwfixture::WriteFile(strBig.toStdString(), fwfixture::BuildCombined(fwfixture::ThreeModelExample())));
    QSplitPacketDialog dlg(nullptr);
    BoxCatcher catcher;
    // Called directly with a path, which avoids the file chooser that a user would go through.
    dlg.ListModels(strBig);
    QCOMPARE(catcher.m_boxes.size(), 0);
    QTableWidget* pTable = dlg.findChild<QTableWidget*>();
    QVERIFY(pTable);
    QCOMPARE(pTable->rowCount(), 3);
    QCOMPARE(pTable->item(0, 0)->text(), QStringLiteral("JA-A"));
    QCOMPARE(pTable->item(1, 0)->text(), QStringLiteral("JA-B"));
    QCOMPARE(pTable->item(2, 0)->text(), QStringLiteral("JA-C"));
    QCOMPARE(pTable->currentRow(), 0);

    const QList<QLineEdit*> edits = dlg.findChildren<QLineEdit*>();
    // The dialog has two path fields, first the combined package and then the output. The
    // comparison below confirms that order.
    QCOMPARE(edits.size(), 2);
    QCOMPARE(edits[0]->text(), strBig);
    const QString strSmall = tmp.filePath(QStringLiteral("JA-B small.dav"));
    edits[1]->setText(strSmall);
    pTable->selectRow(1);
    // Called by name as the button would call it; a false result means that no such slot was
    // found.
    QVERIFY(QMetaObject::invokeMethod(&dlg, "OnGenerateBtn"));
    QCOMPARE(catcher.m_boxes.size(), 1);
    QCOMPARE(catcher.m_boxes[0].strText, QStringLiteral("Splitting packet completed."));
    QCOMPARE(catcher.m_boxes[0].strTitle, QStringLiteral("DRUX"));
    // The package of the group of 0x10 and 0x11, as a camera checks it.
    QCOMPARE(firm_check_package(QFile::encodeName(strSmall).constData(), 0x11), 1);
    // 0x10 and 0x11 belong to one group, so the file made from row 1 serves both. 0x20 belongs to
    // another group and has to be refused, which shows that the file is not just a copy of the
    // combined one.
    QCOMPARE(firm_check_package(QFile::encodeName(strSmall).constData(), 0x10), 1);
    QCOMPARE(firm_check_package(QFile::encodeName(strSmall).constData(), 0x20), 0);
}

void TestFirmwareUpdate::splitRefusals()
{
    QTemporaryDir tmp;
    const QString strBig = tmp.filePath(QStringLiteral("three.dav"));
    QVERIFY(fwfixture::WriteFile(strBig.toStdString(), fwfixture::BuildCombined(fwfixture::ThreeModelExample())));
    const QString strSingle = tmp.filePath(QStringLiteral("single.dav"));
    // Makes a package for one device out of the combined one, which is the input the dialog has to
    // refuse below.
    QCOMPARE(repack(QFile::encodeName(strBig).constData(), 0x20, QFile::encodeName(strSingle).constData()), 1);

    QSplitPacketDialog dlg(nullptr);
    BoxCatcher catcher;
    QTableWidget* pTable = dlg.findChild<QTableWidget*>();
    // An empty output path.
    dlg.ListModels(strBig);
    QVERIFY(QMetaObject::invokeMethod(&dlg, "OnGenerateBtn"));
    QCOMPARE(catcher.m_boxes.size(), 1);
    QCOMPARE(catcher.m_boxes[0].strText, QStringLiteral("Splitting packet failed."));
    // A single-device package lists nothing.
    dlg.ListModels(strSingle);
    QCOMPARE(catcher.m_boxes.size(), 2);
    QCOMPARE(catcher.m_boxes[1].strText, QStringLiteral("Failed to split the packet."));
    QCOMPARE(catcher.m_boxes[1].strDetail, QStringLiteral("Information"));
    // The three models of the package listed before have to go as well, or Split would still offer
    // them for a file that was refused.
    QCOMPARE(pTable->rowCount(), 0);
    // Without a listed model Split does nothing.
    QVERIFY(QMetaObject::invokeMethod(&dlg, "OnGenerateBtn"));
    // Waits briefly, so that a box opened late would be counted.
    QTest::qWait(50);
    QCOMPARE(catcher.m_boxes.size(), 2);
}

void TestFirmwareUpdate::splitSelectionReadable()
{
    // The selected model reads in the selection's text colour, not white
    // on light blue.
    QSplitPacketDialog dlg(nullptr);
    QTableWidget* pTable = dlg.findChild<QTableWidget*>();
    QVERIFY(pTable);
    // Shown before the palette is read, because Qt finishes styling a widget by the time it is
    // first shown.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QPalette pal = pTable->palette();
    QCOMPARE(pal.color(QPalette::Active, QPalette::Highlight), QColor(0xd0, 0xe0, 0xf9));
    QCOMPARE(pal.color(QPalette::Active, QPalette::HighlightedText), QColor(0x2C, 0x88, 0xE5));
}

void TestFirmwareUpdate::windowSplitButton()
{
    MainWidget w(nullptr);
    WindowParts parts(w);
    QVERIFY(parts.Complete());
    // Visibility and positions are meaningful once the window is shown and laid out.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(parts.pRefresh->isEnabled() && parts.pTable->rowCount() > 0, 20000);
    // Shown in the upgrade row, right of Upgrade.
    QVERIFY(parts.pSplit->isVisible());
    // The same parent means that the positions compared below are in the same coordinates.
    QCOMPARE(parts.pSplit->parentWidget(), parts.pUpgrade->parentWidget());
    QVERIFY(parts.pSplit->geometry().left() >= parts.pUpgrade->geometry().right());
    QCOMPARE(parts.pSplit->geometry().center().y(), parts.pUpgrade->geometry().center().y());
    // Enabled as the upgrade controls are.
    parts.pTable->selectRow(parts.RowOf(QStringLiteral("SIM10000010")));
    QVERIFY(!parts.pSplit->isEnabled());
    parts.pTable->selectRow(parts.RowOf(QStringLiteral("SIM10000001")));
    QVERIFY(parts.pSplit->isEnabled());
    // It opens the split dialog.
    bool bOpened = false;
    // Set before the click, because a modal dialog would keep the click from returning until
    // something closes it. The lambda runs inside the dialog's event loop and does that.
    QTimer::singleShot(200, &w, [&bOpened]() {
        for (QWidget* pTop : QApplication::topLevelWidgets()) {
            if (qobject_cast<QSplitPacketDialog*>(pTop) && pTop->isVisible()) {
                bOpened = true;
                pTop->close();
            }
        }
    });
    QTest::mouseClick(parts.pSplit, Qt::LeftButton);
    QTRY_VERIFY(bOpened);
}

void TestFirmwareUpdate::windowNoSelectionNoUpgrade()
{
    QTemporaryDir tmp;
    const QString strCombined = WriteCombined(tmp.path());
    MainWidget w(nullptr);
    WindowParts parts(w);
    QTRY_VERIFY_WITH_TIMEOUT(parts.pRefresh->isEnabled() && parts.pTable->rowCount() > 0, 20000);
    const int nFree = parts.RowOf(QStringLiteral("SIM10000001"));
    parts.pTable->selectRow(nFree);
    parts.pPath->setText(strCombined);
    QVERIFY(parts.UpgradeCtrls());
    // Ctrl+click on the selected row clears the selection; the current row
    // stays.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The rectangle is in the coordinates of the table's viewport, so the click below goes to the
    // viewport and not to the table itself.
    const QRect cell = parts.pTable->visualItemRect(parts.pTable->item(nFree, 0));
    QTest::mouseClick(parts.pTable->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    // Nothing is selected, yet the table still has a current row. The window has to go by the
    // selection; going by the current row would upgrade a camera the user no longer sees marked.
    QVERIFY(parts.pTable->selectedRanges().isEmpty());
    QCOMPARE(parts.pTable->currentRow(), nFree);
    QVERIFY(!parts.pUpgrade->isEnabled());
    // A request that reaches the window anyway shows no bare "0%".
    BoxCatcher catcher;
    jasdk_test_reset();
    // Calls the slot past the disabled button. The window has to check the selection again by
    // itself, and end without an SDK handle, a box or a text on the bar.
    QVERIFY(QMetaObject::invokeMethod(&w, "OnBtnUpgrade"));
    QTest::qWait(100);
    QVERIFY(!parts.pProgress->isTextVisible());
    QCOMPARE(jasdk_test_call_count("JA_CC_CreateHandle"), 0u);
    QCOMPARE(catcher.m_boxes.size(), 0);
}

void TestFirmwareUpdate::windowMessagesOneAtATime()
{
    QTemporaryDir tmp;
    const QString strCombined = WriteCombined(tmp.path());
    MainWidget w(nullptr);
    WindowParts parts(w);
    QTRY_VERIFY_WITH_TIMEOUT(parts.pRefresh->isEnabled() && parts.pTable->rowCount() > 0, 20000);
    parts.pTable->selectRow(parts.RowOf(QStringLiteral("SIM10000001")));
    parts.pPath->setText(strCombined);
    jasdk_test_reset();
    jasdk_test_script_upgrade(JASDK_TEST_UPGRADE_NORMAL, 0, 0, 300);
    // Each box stays open long enough for the upgrade to end under the
    // refused close's box.
    BoxCatcher catcher(1500);
    // The upgrade takes about 300 ms and the box of the refused close stays for 1500 ms, so the
    // message of completion falls due while that box is open and has to wait its turn.
    QTest::mouseClick(parts.pUpgrade, Qt::LeftButton);
    w.close();
    QTRY_COMPARE_WITH_TIMEOUT(catcher.m_boxes.size(), 2, 15000);
    QCOMPARE(catcher.m_boxes[0].strText, QStringLiteral("Failed to close the window."));
    QCOMPARE(catcher.m_boxes[1].strTitle, QStringLiteral("Upgrade Information"));
    QCOMPARE(catcher.m_boxes[1].strText, QStringLiteral("Upgrading completed."));
    // Shows that the second message waited; two boxes in the right order could still have been
    // open together.
    QCOMPARE(catcher.m_nMostOpen, 1);
    // A completed upgrade asks for a new scan, so the window is kept until that one is over as
    // well.
    QTRY_VERIFY_WITH_TIMEOUT(parts.pRefresh->isEnabled(), 20000);
}

void TestFirmwareUpdate::boxesStayWithTheirWindow_data()
{
    QTest::addColumn<QString>("owner");
    QTest::newRow("main window: invalid path") << "main";
    QTest::newRow("split dialog: no combined package") << "split";
}

// A box belongs to the window it speaks for: it is that window's transient
// and modal to it, so the window cannot come in front of the box nor take
// a click (Open, Select) while the box waits for its answer.
void TestFirmwareUpdate::boxesStayWithTheirWindow()
{
    QFETCH(QString, owner);
    QTemporaryDir tmp;
    MainWidget w(nullptr);
    WindowParts parts(w);
    QSplitPacketDialog dlg(nullptr);
    QWidget* pOwner = &w;
    // The button that must not react: Open in the main window, the first Select in the split
    // dialog.
    QPushButton* pOwnersButton = parts.pOpen;
    if (owner == "split") {
        pOwner = &dlg;
        pOwnersButton = nullptr;
        for (QPushButton* pBtn : dlg.findChildren<QPushButton*>())
            if (pBtn->text() == QLatin1String("Select") && !pOwnersButton)
                pOwnersButton = pBtn;
    }
    QVERIFY(pOwnersButton);
    pOwner->show();
    QVERIFY(QTest::qWaitForWindowExposed(pOwner));
    QTRY_VERIFY_WITH_TIMEOUT(parts.pRefresh->isEnabled() && parts.pTable->rowCount() > 0, 20000);
    parts.pTable->selectRow(parts.RowOf(QStringLiteral("SIM10000001")));
    // A disabled button would not react in any case, and the check on presses would then prove
    // nothing.
    QVERIFY(pOwnersButton->isEnabled());

    // Counts presses and not clicks, because the mouse is released beside the button and no click
    // would follow even if the press got through.
    QSignalSpy presses(pOwnersButton, &QPushButton::pressed);
    bool bSeen = false;
    QWidget* pParent = nullptr;
    QWindow* pTransient = nullptr;
    bool bModal = false;
    QTimer poll;
    poll.setInterval(20);
    // Runs in the event loop of the waiting box and looks at it while it is open; these properties
    // cannot be read any more once it is closed. The flag limits this to the first box.
    connect(&poll, &QTimer::timeout, this, [&]() {
        for (QWidget* pTop : QApplication::topLevelWidgets()) {
            QMessageBoxDlg* pBox = qobject_cast<QMessageBoxDlg*>(pTop);
            if (!pBox || !pBox->isVisible() || bSeen)
                continue;
            bSeen = true;
            pParent = pBox->parentWidget();
            pTransient = pBox->windowHandle() ? pBox->windowHandle()->transientParent() : nullptr;
            bModal = QGuiApplication::modalWindow() == pBox->windowHandle();
            // The user presses the owner's button and lets go beside it
            // (no click, so no file chooser would open).
            const QPoint at = pOwnersButton->mapTo(pOwner, pOwnersButton->rect().center());
            // Sent to the native window, not to the button, so the event passes through Qt's check
            // for modal windows. An event sent straight to the widget would get round that check.
            QTest::mousePress(pOwner->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(pOwner->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(2, pOwner->height() - 2));
            pBox->close();
        }
    });
    poll.start();
    if (owner == "main") {
        parts.pPath->setText(QString());
        QTest::mouseClick(parts.pUpgrade, Qt::LeftButton);
    } else {
        // A file of 1024 equal bytes is no combined package, so listing it opens the dialog's
        // error box.
        const QString strNotCombined = tmp.filePath(QStringLiteral("plain.dav"));
        QFile file(strNotCombined);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1024, 'x'));
        file.close();
        dlg.ListModels(strNotCombined);
    }
    QTRY_VERIFY(bSeen);
    poll.stop();
    QCOMPARE(pParent, pOwner);
    QCOMPARE(pTransient, pOwner->windowHandle());
    QVERIFY(bModal);
    // The press inside the poll reached the window but not its button, so the box blocked its
    // owner.
    QCOMPARE(presses.count(), 0);
}
#endif

// ---- start-up ------------------------------------------------------------------

void TestFirmwareUpdate::lockSecondInstance()
{
    SecondInstance run;
    run.Start("tst_sidetool_helper");
    // A failed check inside Start() returns from Start() alone, so the test has to ask whether it
    // should go on.
    if (QTest::currentTestFailed())
        return;
    const QString strHelper = QCoreApplication::applicationDirPath() + QStringLiteral("/tst_sidetool_helper");
    // References into run, so they are valid as long as it is. Its first process still holds the
    // lock at this point.
    const QTemporaryDir& lockDir = run.lockDir;
    QProcess& first = run.first;
    const QString strPid = run.PidFile("tst_sidetool_helper");
    const QByteArray& out = run.out;
    QVERIFY2(out.contains("already locked"), out.constData());
    QVERIFY2(out.endsWith("Process is already running\n"), out.constData());

    QFile pid(strPid);
    QVERIFY(pid.open(QIODevice::ReadOnly));
    // The file holds the process number and nothing else, not even a line end. It has to be the
    // first copy's number: the refused second copy must not have overwritten it.
    QCOMPARE(pid.readAll(), QByteArray::number(first.processId()));
    // Masks out the write permissions of the group and of others and expects none of them.
    QCOMPARE(QFileInfo(strPid).permissions() & (QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());

    first.terminate();
    QVERIFY(first.waitForFinished(10000));
    // After the first copy ended the lock is free again.
    QProcess third;
    // Uses the same folder as the first copy, whose file may still be lying there. What counts is
    // the lock and not the file's existence.
    third.start(strHelper, {lockDir.path(), QStringLiteral("report")});
    QVERIFY(third.waitForFinished(10000));
    QCOMPARE(third.exitCode(), 0);

    // A link planted in place of the lock file is not followed.
    QTemporaryDir linkDir;
    // The target does not exist. Opening the lock file through the link with leave to create would
    // make it, so its absence at the end shows that the link was not followed.
    const QString strTarget = linkDir.filePath(QStringLiteral("target"));
    QVERIFY(QFile::link(strTarget, linkDir.filePath(QStringLiteral("tst_sidetool_helper.pid"))));
    QProcess fourth;
    fourth.start(strHelper, {linkDir.path(), QStringLiteral("report")});
    QVERIFY(fourth.waitForFinished(10000));
    QCOMPARE(fourth.exitCode(), 1);
    QVERIFY(!QFile::exists(strTarget));
}

void TestFirmwareUpdate::languageSwitch()
{
    SideToolConfig config;
    config.strQmFile = QStringLiteral("DRUX_firmware_updater_en.qm");
    const QString strSource = QStringLiteral("Upgrading completed.");
    // Qt's own catalogue may fail to load; the updater's texts are
    // installed first whatever becomes of it.
    SetLanguageVersion(1, config);
    // Compared with the source text for being different, so the test does not depend on how the
    // translation is worded.
    QVERIFY(QCoreApplication::translate("QUpgradeThread", "Upgrading completed.") != strSource);
    QVERIFY(QFunction::GenerateCameraOperateError(-53) != QStringLiteral("Calling function error."));
    // Language 0 takes the translation out again and the source texts return. It loads nothing, so
    // it cannot fail on a missing file.
    QVERIFY(SetLanguageVersion(0, config));
    QCOMPARE(QCoreApplication::translate("QUpgradeThread", "Upgrading completed."), strSource);
    QVERIFY(SetLanguageVersion(7, config));

    // A missing file leaves the source texts.
    SideToolConfig missing = config;
    missing.strQmFile = QStringLiteral("no_such_file.qm");
    QVERIFY(!SetLanguageVersion(1, missing));
    QCOMPARE(QCoreApplication::translate("QUpgradeThread", "Upgrading completed."), strSource);
    // With this setting the files are loaded for language 0 too, so the missing one now makes that
    // call fail as well.
    missing.bLoadBothAlways = true;
    QVERIFY(!SetLanguageVersion(0, missing));
    // Translators belong to the whole application and init() does not remove them. The tests that
    // follow compare English texts, so the source language is put back here.
    SetLanguageVersion(0, config);
}

void TestFirmwareUpdate::languageArgument_data()
{
    // The argument has to be exactly "CH" to select Chinese; other spellings and no argument at
    // all leave the source texts.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("CH") << QStringList{"CH"} << true;
    QTest::newRow("ENG") << QStringList{"ENG"} << false;
    QTest::newRow("lower-case ch is ignored") << QStringList{"ch"} << false;
    QTest::newRow("EN is ignored") << QStringList{"EN"} << false;
    QTest::newRow("no argument") << QStringList{} << false;
}

void TestFirmwareUpdate::languageArgument()
{
    QFETCH(QStringList, args);
    QFETCH(bool, chinese);
    if (QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/LangConfig.ini")))
        QSKIP("the program directory holds a LangConfig.ini");
    // A lock folder of its own, so that no other running copy of the helper can turn this one
    // away.
    QTemporaryDir lockDir;
    QProcess helper;
    helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tst_sidetool_helper"),
                 QStringList{lockDir.path(), QStringLiteral("report")} + args);
    QVERIFY(helper.waitForFinished(10000));
    QCOMPARE(helper.exitCode(), 0);
    const QString out = QString::fromUtf8(helper.readAllStandardOutput()).trimmed();
    // The helper prints one translated text. If it differs from the source text the translation
    // was loaded, whatever it says.
    QCOMPARE(out != QStringLiteral("Upgrading completed."), chinese);
}

// With the widgets module linked this creates a QApplication, which the window tests need. The
// generated code is included after it because a class with Q_OBJECT in a source file has its
// meta-object compiled into that same file.
QTEST_MAIN(TestFirmwareUpdate)
#include "tst_FirmwareUpdate.moc"
