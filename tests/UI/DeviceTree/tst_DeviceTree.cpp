// The device list, its force-IP road and the add-remote-camera dialog
// against the simulated cameras. Host interfaces are described by the test
// (the namespace has only loopback), and the address probe runs a stub ping
// that answers for the addresses the test names and logs its arguments.
#include "QAddCameraWidget.h"
#include "QRemoteCameraRegistrar.h"
#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QCheckBoxEx.h"
#include "QDevListWidget.h"
#include "QDeviceDetectThread.h"
#include "QForceIPWidget.h"
#include "QFunction.h"
#include "QHostInterfaces.h"
#include "QImageButton.h"
#include "QLocalCfg.h"
#include "QPingThread.h"
#include "QPushButtonExColor.h"
#include "QTreeWidgetEx.h"
#include "ZiDovuzoRidavazTest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkInterface>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidgetItemIterator>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

// Lets QVariant hold the struct, which the QList column of networkItems_data and its QFETCH depend
// on. The macro specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(_Struct_Host_Interface)

namespace {

long CurrentThreadId()
{
    // The kernel's own thread number, since /proc/self/task lists threads by it. A std::thread::id
    // or pthread handle would not name an entry there.
    return static_cast<long>(syscall(SYS_gettid));
}

// Waits, from another thread, until thread nTid of this process sleeps in
// the kernel (a blocking wait), as its state in /proc shows.
bool WaitThreadAsleep(long nTid, int nTimeoutMs)
{
    const QString strPath = QStringLiteral("/proc/self/task/%1/stat").arg(nTid);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < nTimeoutMs) {
        QFile stat(strPath);
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            // The second field of the line is the thread's name in parentheses, and it may itself
            // contain spaces or a ')'. Searching for the last ')' skips it: in "12 (a) b) S 1" the
            // state letter stands two characters after that one.
            const int nEnd = line.lastIndexOf(')');
            if (nEnd > 0 && nEnd + 2 < line.size() && line.at(nEnd + 2) == 'S')
                return true;
        }
        // Yields and polls again. The file is opened anew in every round, as its content is a
        // snapshot from the time of reading.
        std::this_thread::yield();
    }
    return false;
}

const char* const kMonoSerial = "SIM10000001";     // Inspection-A, 192.168.10.21
const char* const kColorSerial = "SIM10000002";    // no user name
const char* const kWrongSerial = "SIM10000009";    // 172.16.3.40, found through 192.168.10.5
const char* const kUsb3Serial = "SIM20000001";     // USB 3.0 link
const char* const kUsb2Serial = "SIM20000002";     // USB 2 link
// Written with the first octet in the top byte, the form in which the records' nNetExport field is
// compared with it.
const unsigned int kHost = 0xC0A80A05;             // 192.168.10.5

// What is kept of one message dialog that was asked for: its text, its details and its type
// number.
struct Message {
    QString strText;
    QString strDetails;
    int nType;
};
// Filled by RecordMessage in call order and emptied by init(), so a test's first message is at
// index 0.
QVector<Message> g_messages;

// Stands in for the message dialog and returns true at once. A real modal box would hold up the
// test until somebody closed it.
bool RecordMessage(QWidget*, const QString& strText, const QString& strDetails, const QString&, int nType)
{
    g_messages.append({strText, strDetails, nType});
    return true;
}

// The installed source lambda reads this list at each call, so a test can change it halfway and
// the next refresh sees the new networks.
QList<_Struct_Host_Interface> g_interfaces;

QNetworkAddressEntry Entry(const char* pAddress, int nPrefix)
{
    QNetworkAddressEntry entry;
    entry.setIp(QHostAddress(QString::fromLatin1(pAddress)));
    // Follows setIp() because QNetworkAddressEntry needs the address's protocol to turn a prefix
    // length into a netmask.
    entry.setPrefixLength(nPrefix);
    if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 nMask = entry.netmask().toIPv4Address();
        entry.setBroadcast(QHostAddress((entry.ip().toIPv4Address() & nMask) | ~nMask));
    }
    return entry;
}

_Struct_Host_Interface Iface(const char* pName, const char* pMac, QList<QNetworkAddressEntry> entries)
{
    _Struct_Host_Interface iface;
    iface.strName = QString::fromLatin1(pName);
    iface.strMac = QString::fromLatin1(pMac);
    iface.entries = entries;
    // The same gateway for every described interface, whatever its addresses. The network tooltip
    // in createdAndUpdatedTooltips expects this value.
    iface.strGateway = QStringLiteral("192.168.10.1");
    return iface;
}

// The test network through which the simulated GigE cameras are found.
_Struct_Host_Interface TestNetwork()
{
    // The address equals kHost, which the handmade GigE records carry in nNetExport, so their
    // cameras land under this network's item.
    return Iface("sim0", "02:00:00:00:0A:05", {Entry("192.168.10.5", 24)});
}

int TypeOf(const QTreeWidgetItem* pItem)
{
    // An item's UserRole data is a QSize used as a pair, with the type as width: 2 is the GigE
    // root, 3 a host network, 4 the USB root, 5 a GigE camera and 6 a USB camera.
    return pItem->data(0, Qt::UserRole).toSize().width();
}

int IdOf(const QTreeWidgetItem* pItem)
{
    return pItem->data(0, Qt::UserRole).toSize().height();
}

QString SerialOf(const JA_CC_DEVICE_INFO& stInfo)
{
    if (stInfo.nTLayerType == JA_USB_DEVICE)
        return QString::fromLatin1(reinterpret_cast<const char*>(stInfo.SpecialInfo.stUsb3VInfo.chSerialNumber));
    // Reads 16 bytes at most, because a serial number that fills the field has no NUL behind it.
    // section() then cuts at the first NUL, if there is one.
    return QString::fromLatin1(reinterpret_cast<const char*>(stInfo.SpecialInfo.stGigEInfo.chSerialNumber), 16)
        .section(QChar(0), 0, 0);
}

// Registry id of the (first) camera with that serial number, or -1.
long CameraId(const char* pSerial)
{
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    for (int i = 0; i < pRegistry->GetTotalCameraNum(); ++i) {
        // The reference is tested before use, since an index may yield no camera. It is let go at
        // the end of each round.
        QCameraRef camera(pRegistry->GetCameraByIndex(i));
        if (!camera)
            continue;
        JA_CC_DEVICE_INFO stInfo;
        camera->GetJACCDevInfo(stInfo);
        if (SerialOf(stInfo) == QLatin1String(pSerial))
            return camera->GetCameraID();
    }
    return -1;
}

QStringList NetworkTexts(QDevListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.GigERoot()->childCount(); ++i) {
        // Cameras can sit right under the GigE root too, next to the networks, so children are
        // filtered by type.
        if (TypeOf(list.GigERoot()->child(i)) == 3)
            texts << list.GigERoot()->child(i)->text(0);
    }
    return texts;
}

QTreeWidgetItem* NetworkItem(QDevListWidget& list, int nIndex = 0)
{
    int n = 0;
    for (int i = 0; i < list.GigERoot()->childCount(); ++i) {
        // The counter moves for network items alone, because && skips n++ on other types. nIndex
        // thus counts networks, and an index past the last one gives nullptr.
        if (TypeOf(list.GigERoot()->child(i)) == 3 && n++ == nIndex)
            return list.GigERoot()->child(i);
    }
    return nullptr;
}

// Runs fn on the first visible top-level widget of type T that shows up
// within 10 s; the flag tells whether one did.
template <class T>
std::shared_ptr<bool> OnDialog(std::function<void(T*)> fn)
{
    // Shared between the timer's lambda and the caller. Call OnDialog before the step that opens
    // the dialog, as that step blocks, and test the flag after it returns.
    auto pSeen = std::make_shared<bool>(false);
    // On the heap because polling goes on after this function has returned. The lambda frees both
    // objects, on success as well as at the deadline.
    auto* pTimer = new QTimer();
    auto* pDeadline = new QElapsedTimer();
    pDeadline->start();
    QObject::connect(pTimer, &QTimer::timeout, [=]() {
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            T* pDialog = qobject_cast<T*>(pWidget);
            if (pDialog && pDialog->isVisible()) {
                *pSeen = true;
                // The timer is stopped before fn runs. fn may click buttons and let events run,
                // and another tick would then handle the dialog a second time. deleteLater() is
                // used because this code runs in the timer's own signal.
                pTimer->stop();
                pTimer->deleteLater();
                delete pDeadline;
                // Runs inside the dialog's own event loop, so closing the dialog here is what lets
                // the blocked test go on.
                fn(pDialog);
                return;
            }
        }
        // Gives up and cleans up after 10 s. The flag stays false, and the caller's check of it
        // fails.
        if (pDeadline->elapsed() > 10000) {
            pTimer->stop();
            pTimer->deleteLater();
            delete pDeadline;
        }
    });
    pTimer->start(10);
    return pSeen;
}

// A camera registered by hand, with a record the test writes.
long RegisterCamera(const JA_CC_DEVICE_INFO& stInfo, bool bRemote = false)
{
    // Id, record and remote flag are set before AddCamera, so nobody meets a registered camera
    // that lacks them. No tree item is made here: tests report the id through OnNewCamera for
    // that.
    QCamera* pCamera = QCamera::NewInstance();
    const long lId = QFunction::GetCameraIDIndex();
    pCamera->SetCameraID(lId);
    pCamera->SetJACCDevInfo(stInfo);
    pCamera->SetRemoteCamera(bRemote);
    QCameraContainer::Instance()->AddCamera(pCamera);
    return lId;
}

// A loopback GigE Vision camera on the camera side of the test network
// (scripts/netns); false when it did not start.
bool StartTestNetCamera(QProcess& camera, const QStringList& args)
{
    // The variable names the network namespace of the camera side. When it is unset there is no
    // such network, and the caller decides whether to fail.
    const QByteArray ns = qgetenv("JAS_TESTNET_CAMERA_NETNS");
    if (ns.isEmpty())
        return false;
    // nsenter starts the camera program inside that other namespace, so its traffic reaches the
    // test over the network between the two and not over this side's loopback.
    camera.setProgram(QStringLiteral("nsenter"));
    camera.setArguments(QStringList{"--net=" + QString::fromLocal8Bit(ns),
                                    QCoreApplication::applicationDirPath() + "/jas_loopback_camera", "--broadcast",
                                    "192.168.10.255", "--time-limit", "120"} +
                        args);
    // Errors go straight to the test's own error output, while standard output stays readable for
    // the "ready" line below.
    camera.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    camera.start();
    // Waits for the camera to print "ready", not just for the process to start, as a scan begun
    // too early could miss it. Each of the two waits may take up to 5 s.
    return camera.waitForStarted(5000) && camera.waitForReadyRead(5000) && camera.readLine().trimmed() == "ready";
}

template <size_t N>
void Put(unsigned char (&field)[N], const QByteArray& bytes)
{
    memset(field, 0, N);
    // Copies by byte count, so the text may fill the field to its last byte and leave no NUL.
    // cameraTexts uses this for a 16-byte user name.
    memcpy(field, bytes.constData(), qMin(static_cast<size_t>(bytes.size()), N));
}

JA_CC_DEVICE_INFO GigERecord(const QByteArray& user, const QByteArray& serial, unsigned int nIP = 0xC0A80A63)
{
    JA_CC_DEVICE_INFO stInfo;
    memset(&stInfo, 0, sizeof(stInfo));
    stInfo.nTLayerType = JA_GIGE_DEVICE;
    // Together with the low part this prints as A1:B2:C3:D4:E5:F6, the MAC that markupStaysText
    // looks for.
    stInfo.nMacAddrHigh = 0x0000A1B2;
    stInfo.nMacAddrLow = 0xC3D4E5F6;
    JA_GIGE_DEVICE_INFO& g = stInfo.SpecialInfo.stGigEInfo;
    g.nCurrentIp = nIP;
    g.nCurrentSubNetMask = 0xFFFFFF00;
    g.nDefultGateWay = 0xC0A80A01;
    // The address of the host interface through which the camera was found. It decides the network
    // item that becomes the camera's parent.
    g.nNetExport = kHost;
    Put(g.chManufacturerName, "Maker");
    Put(g.chModelName, "MX");
    Put(g.chDeviceVersion, "V9");
    Put(g.chSerialNumber, serial);
    Put(g.chUserDefinedName, user);
    return stInfo;
}

JA_CC_DEVICE_INFO UsbRecord(const QByteArray& user, const QByteArray& serial)
{
    JA_CC_DEVICE_INFO stInfo;
    memset(&stInfo, 0, sizeof(stInfo));
    stInfo.nTLayerType = JA_USB_DEVICE;
    JA_USB3_DEVICE_INFO& u = stInfo.SpecialInfo.stUsb3VInfo;
    u.CrtlInEndPoint = 0x81;
    Put(u.chManufacturerName, "Maker");
    Put(u.chVendorName, "Vend");
    Put(u.chModelName, "UX");
    Put(u.chDeviceVersion, "V2");
    Put(u.chDeviceGUID, "GUID-1");
    Put(u.chSerialNumber, serial);
    Put(u.chUserDefinedName, user);
    // A USB version in binary-coded decimal: 0x300 is USB 3.0.
    u.nbcdUSB = 0x300;
    return stInfo;
}

QByteArray StoredName(long lId)
{
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    char szName[129] = {};
    return camera && camera->GetCameraName(szName, sizeof(szName)) ? QByteArray(szName) : QByteArray("<none>");
}

} // namespace

// Drives the device list and its two address dialogs against simulated cameras. initTestCase puts
// in the hooks: recorded messages, described host interfaces and a stub ping steered by files in a
// temporary directory. Before each test init() restores the common starting point, and most tests
// then call MakeList, which waits for the list's first scan. They act on the list, rescan where
// needed, and read tree items, registry, SDK call counts and ping log. cleanup() removes the list
// before the camera registry.
class TestDeviceTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Host networks.
    void networkItems_data();
    void networkItems();
    void vanishedNetworks();
    void openMarkOnItemMadeAgain();
    void systemInterfacesInNamespace();

    // Camera items.
    void placementAndTexts();
    void createdAndUpdatedTooltips();
    void reachabilityFollowsTheSubnet();
    void usbColours();
    void cameraTexts_data();
    void cameraTexts();
    void markupStaysText();
    void remoteCameras();

    // Scans.
    void secondRefreshDuringScan();
    void autoRefresh();

    // User actions.
    void barButtonsAndClicks_data();
    void barButtonsAndClicks();
    void contextMenu();
    void deleteAndOpenMarks();
    void doubleClickAndReachability();
    void forceIPRoad();
    void forceIPFailure();
    void forceIPOnTestNetwork();

    // Force-IP dialog and probe.
    void forceDialogRefusesWithoutPing_data();
    void forceDialogRefusesWithoutPing();
    void forceDialogProbe_data();
    void forceDialogProbe();
    void forceDialogFreezesWhileProbing();
    void forceDialogPingStatus_data();
    void forceDialogPingStatus();
    void forceDialogCancelDuringProbe();
    void getEditIP_data();
    void getEditIP();
    void realPingInNamespace_data();
    void realPingInNamespace();

    // Add remote camera dialog.
    void addRemoteDialog();
    void addRemoteAsksTheCentralWindow();

    void languageChange();

private:
    QDevListWidget* MakeList();
    bool Rescan(QDevListWidget& list);
    QTreeWidgetItem* ItemOf(QDevListWidget& list, const char* pSerial);
    QStringList PingLog();
    void SetAnswering(const QStringList& addresses);

    // Holds the stub ping, the files that steer it, its log and the settings files. It is deleted
    // together with the test object.
    QTemporaryDir m_dir;
    // Path of the settings file that initTestCase writes: it switches the simulated cameras on and
    // names lo as GigE interface.
    QString m_strEmptyIni;
    // Owned by this object and deleted in cleanup(), so a check that fails and returns early does
    // not leave the list behind for the next test.
    QDevListWidget* m_pList = nullptr;
};

void TestDeviceTree::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before Instance() is first called here, so that the settings object works in the
    // temporary directory from its start.
    QLocalCfg::SetProgramDir(m_dir.path());
    QVERIFY(QLocalCfg::Instance());
    QVERIFY(QFunction::Instance());
    QFunction::SetMessageDialogHook(RecordMessage);
    QHostInterfaces::SetSource([] { return g_interfaces; });

    // The stub ping: logs its arguments, sleeps when asked, exits with the
    // status in "status" when there is one, and otherwise exits 0 only for
    // the addresses listed in "answering".
    const QString strStub = m_dir.filePath(QStringLiteral("ping-stub"));
    QFile stub(strStub);
    QVERIFY(stub.open(QIODevice::WriteOnly));
    stub.write(QStringLiteral("#!/bin/sh\n"
                              "echo \"$*\" >> '%1/ping.log'\n"
                              "for last; do :; done\n"
                              "[ -f '%1/delay' ] && sleep \"$(cat '%1/delay')\"\n"
                              "[ -f '%1/status' ] && exit \"$(cat '%1/status')\"\n"
                              "grep -qx \"$last\" '%1/answering' 2>/dev/null && exit 0\n"
                              "exit 1\n")
                   .arg(m_dir.path())
                   .toUtf8());
    // Closing writes out the buffered script. It also has to come before the first run, as Linux
    // refuses to execute a file that is still open for writing.
    stub.close();
    QVERIFY(stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QPingThread::SetPingProgram(strStub);

    m_strEmptyIni = m_dir.filePath(QStringLiteral("empty.ini"));
    QFile ini(m_strEmptyIni);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\nSimulatedCameras=true\nGigEInterfaces=lo\n");
}

void TestDeviceTree::init()
{
    // Run before each test, because tests move devices, script results and hold calls in the
    // simulated SDK, which stays loaded for the whole process.
    jasdk_test_reset();
    g_messages.clear();
    g_interfaces = {Iface("lo", "00:00:00:00:00:00", {Entry("127.0.0.1", 8)}), TestNetwork()};
    // The stub acts on the mere presence of these files. With all of them gone it logs, does not
    // sleep and exits 1, which means that no address answers.
    QFile::remove(m_dir.filePath(QStringLiteral("ping.log")));
    QFile::remove(m_dir.filePath(QStringLiteral("answering")));
    QFile::remove(m_dir.filePath(QStringLiteral("delay")));
    QFile::remove(m_dir.filePath(QStringLiteral("status")));
    // Keeps the refresh timer off, so that no scan of its own upsets the tests that count scans.
    QLocalCfg::Instance()->SetAutoScanNewDev(false);
}

void TestDeviceTree::cleanup()
{
    // The list goes first, while the registry that its items refer to by id still exists. Deleting
    // nullptr is fine for tests that made no list.
    delete m_pList;
    m_pList = nullptr;
    QCameraContainer::ReleaseInstance();
    jasdk_test_set_settings_file(nullptr);
    QApplication::clipboard()->clear();
}

void TestDeviceTree::cleanupTestCase()
{
    // Takes out the hooks in the end, as they lead to objects of this test program.
    QHostInterfaces::SetSource(nullptr);
    QFunction::SetMessageDialogHook(nullptr);
    QLocalCfg::ReleaseInstance();
    QFunction::Release();
}

QDevListWidget* TestDeviceTree::MakeList()
{
    m_pList = new QDevListWidget();
    // No refresh is called here: the new list starts its first scan itself. The spy is connected
    // before the event loop runs again, so a report delivered there is not missed. On a timeout
    // m_pList stays set and cleanup() still deletes it.
    QSignalSpy finished(m_pList, &QDevListWidget::SigUpdatePreTitle);
    if (!finished.wait(15000))
        return nullptr;
    return m_pList;
}

// The last scan's report may be handled before its thread has quite ended;
// a refresh then would be dropped as one during a scan.
static bool WaitScanThreadEnded(QDevListWidget& list)
{
    return QTest::qWaitFor([&] { return !list.DetectThread()->isRunning(); }, 15000);
}

bool TestDeviceTree::Rescan(QDevListWidget& list)
{
    // A refresh during a scan starts no second one, so the old thread must have ended or the wait
    // below would run out.
    WaitScanThreadEnded(list);
    // Made before the refresh and after the earlier scan's end, so that it counts this scan's
    // report.
    QSignalSpy finished(&list, &QDevListWidget::SigUpdatePreTitle);
    list.OnBtnRefresh();
    return finished.wait(15000);
}

QTreeWidgetItem* TestDeviceTree::ItemOf(QDevListWidget& list, const char* pSerial)
{
    const long lId = CameraId(pSerial);
    // CameraId gives -1 for an unknown serial number, which becomes nullptr here, the same as for
    // a camera without an item.
    return lId > 0 ? list.GetCameraItem(lId) : nullptr;
}

QStringList TestDeviceTree::PingLog()
{
    QFile log(m_dir.filePath(QStringLiteral("ping.log")));
    // No log file means that the stub was never run, so the result is an empty list and not an
    // error.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestDeviceTree::SetAnswering(const QStringList& addresses)
{
    QFile file(m_dir.filePath(QStringLiteral("answering")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One address per line, as the stub compares whole lines. An empty list writes a lone line
    // break, which matches no address.
    file.write((addresses.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// ---- host networks ------------------------------------------------------

void TestDeviceTree::networkItems_data()
{
    QTest::addColumn<QList<_Struct_Host_Interface>>("interfaces");
    QTest::addColumn<QStringList>("atStart");
    // Kept apart from atStart because the two ways of building items differ when one hardware
    // address has several IPv4 addresses: the first is shown at start, the last after a refresh.
    QTest::addColumn<QStringList>("afterRefresh");
    QTest::addColumn<QList<unsigned int>>("reachable");

    const _Struct_Host_Interface lo = Iface("lo", "00:00:00:00:00:00", {Entry("127.0.0.1", 8)});
    QTest::newRow("loopback only") << QList<_Struct_Host_Interface>{lo} << QStringList() << QStringList()
                                   << QList<unsigned int>();
    QTest::newRow("other loopback addresses count")
        << QList<_Struct_Host_Interface>{Iface("lo", "00:00:00:00:00:00", {Entry("127.0.0.1", 8), Entry("127.0.0.2", 8)})}
        << QStringList{"lo[127.0.0.2]"} << QStringList{"lo[127.0.0.2]"} << QList<unsigned int>{0x7F000009};
    QTest::newRow("IPv6 and IPv4 on one interface")
        << QList<_Struct_Host_Interface>{lo, Iface("eth0", "02:00:00:00:00:01",
                                                   {Entry("fe80::1", 64), Entry("192.168.10.5", 24)})}
        << QStringList{"eth0[192.168.10.5]"} << QStringList{"eth0[192.168.10.5]"}
        << QList<unsigned int>{0xC0A80A15};
    QTest::newRow("IPv6 only") << QList<_Struct_Host_Interface>{Iface("eth0", "02:00:00:00:00:01",
                                                                        {Entry("fe80::1", 64)})}
                               << QStringList() << QStringList() << QList<unsigned int>();
    QTest::newRow("two IPv4 addresses: first at start, last after refresh")
        << QList<_Struct_Host_Interface>{Iface("eth0", "02:00:00:00:00:01",
                                               {Entry("192.168.10.5", 24), Entry("10.1.0.1", 16)})}
        << QStringList{"eth0[192.168.10.5]"} << QStringList{"eth0[10.1.0.1]"}
        << QList<unsigned int>{0xC0A80A15, 0x0A01FFFE};
    QTest::newRow("one hardware address on two interfaces")
        << QList<_Struct_Host_Interface>{Iface("eth0", "02:00:00:00:00:01", {Entry("192.168.10.5", 24)}),
                                         Iface("eth0.5", "02:00:00:00:00:01", {Entry("10.5.0.1", 24)})}
        << QStringList{"eth0[192.168.10.5]"} << QStringList{"eth0.5[10.5.0.1]"}
        << QList<unsigned int>{0xC0A80A15, 0x0A050063};
    QTest::newRow("two networks")
        << QList<_Struct_Host_Interface>{Iface("eth0", "02:00:00:00:00:01", {Entry("192.168.10.5", 24)}),
                                         Iface("eth1", "02:00:00:00:00:02", {Entry("10.5.0.1", 24)})}
        << QStringList{"eth0[192.168.10.5]", "eth1[10.5.0.1]"} << QStringList{"eth0[192.168.10.5]", "eth1[10.5.0.1]"}
        << QList<unsigned int>{0xC0A80A15};
}

void TestDeviceTree::networkItems()
{
    QFETCH(QList<_Struct_Host_Interface>, interfaces);
    QFETCH(QStringList, atStart);
    QFETCH(QStringList, afterRefresh);
    QFETCH(QList<unsigned int>, reachable);
    // Has to be set before MakeList, because the list reads the interfaces when it is built.
    g_interfaces = interfaces;
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    QCOMPARE(pList->Tree()->topLevelItemCount(), 2);
    QCOMPARE(pList->GigERoot()->text(0), QStringLiteral("GigE"));
    QCOMPARE(pList->USBRoot()->text(0), QStringLiteral("USB"));
    QCOMPARE(NetworkTexts(*pList), atStart);
    // Every network item carries its shown address as id.
    for (int i = 0; i < atStart.size(); ++i) {
        const QString strAddress = atStart.at(i).section('[', 1).chopped(1);
        QCOMPARE(static_cast<unsigned int>(IdOf(NetworkItem(*pList, i))),
                 QHostAddress(strAddress).toIPv4Address());
    }
    // Reconciles the network items without scanning for cameras, which is why the texts can be
    // compared at once.
    pList->RefreshNetWorks();
    QCOMPARE(NetworkTexts(*pList), afterRefresh);

    // The first network's record holds every counted address of its
    // interfaces: a camera found through its first address is reachable in
    // any of their subnets, and not outside them.
    _Struct_Net_WORK empty;
    // A network record without addresses reaches nothing.
    QVERIFY(!pList->IsIPReachable(empty, 0xC0A80A15));
    if (atStart.isEmpty())
        return;
    // The address shown at start, even where the refresh has put another one into the text. A
    // camera found through it must still land under the first network.
    const unsigned int nHostIP = QHostAddress(atStart.first().section('[', 1).chopped(1)).toIPv4Address();
    // Registers a camera with the given address, reports it and returns its item. Every call makes
    // a new registry id, so the equal serial numbers do not get in each other's way.
    auto place = [&](unsigned int nIP) {
        JA_CC_DEVICE_INFO stInfo = GigERecord("Probe", "P1", nIP);
        stInfo.SpecialInfo.stGigEInfo.nNetExport = nHostIP;
        const long lId = RegisterCamera(stInfo);
        pList->OnNewCamera(lId, true);
        return pList->GetCameraItem(lId);
    };
    for (unsigned int nIP : reachable) {
        QTreeWidgetItem* pItem = place(nIP);
        QVERIFY(pItem);
        QCOMPARE(pItem->parent(), NetworkItem(*pList));
        QVERIFY2(!pItem->text(0).endsWith(QStringLiteral("(Unreachable)")), qPrintable(QHostAddress(nIP).toString()));
    }
    QTreeWidgetItem* pOutside = place(0xAC100328);
    QVERIFY(pOutside);
    QCOMPARE(pOutside->text(0), QStringLiteral("Probe(P1)(Unreachable)"));
}

void TestDeviceTree::vanishedNetworks()
{
    g_interfaces = {TestNetwork(), Iface("eth7", "02:00:00:00:00:07", {Entry("10.7.0.1", 16)}),
                    Iface("eth8", "02:00:00:00:00:08", {Entry("10.8.0.1", 16)})};
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    QCOMPARE(NetworkTexts(*pList).size(), 3);
    const long lOpen = CameraId(kMonoSerial);
    const long lOther = CameraId(kColorSerial);
    QVERIFY(lOpen > 0 && lOther > 0);
    QCOMPARE(ItemOf(*pList, kMonoSerial)->parent(), NetworkItem(*pList, 0));
    // Marks the camera as open in the list, which is what spares it when its network goes.
    pList->OnCameraOpen(lOpen);

    // Two networks go at once, the camera network among them: each one is
    // examined, and the cameras seen through it leave the registry except
    // the open one.
    g_interfaces = {Iface("eth8", "02:00:00:00:00:08", {Entry("10.8.0.1", 16)})};
    pList->RefreshNetWorks();
    QCOMPARE(NetworkTexts(*pList), QStringList{"eth8[10.8.0.1]"});
    QVERIFY(!pList->GetCameraItem(lOpen));
    QVERIFY(!pList->GetCameraItem(lOther));
    // The temporary reference ends with the statement, so the check itself does not keep the
    // camera alive.
    QVERIFY(QCameraRef(QCameraContainer::Instance()->GetCamera(lOpen)));
    QVERIFY(!QCameraRef(QCameraContainer::Instance()->GetCamera(lOther)));

    // The next scan gives the open camera an item again (its host network
    // is unknown now: straight under "GigE"), and finds the other anew.
    QVERIFY(Rescan(*pList));
    QTreeWidgetItem* pOpen = pList->GetCameraItem(lOpen);
    QVERIFY(pOpen);
    QCOMPARE(pOpen->parent(), pList->GigERoot());
    QVERIFY(ItemOf(*pList, kColorSerial));
    // A different id shows that the camera was registered anew and not kept somewhere.
    QVERIFY(CameraId(kColorSerial) != lOther);
}

void TestDeviceTree::openMarkOnItemMadeAgain()
{
    // The open camera's network vanishes and comes back: the camera's item
    // is made anew and still carries the open mark; the others do not.
    g_interfaces = {TestNetwork()};
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    const long lOpen = CameraId(kMonoSerial);
    QVERIFY(lOpen > 0);
    pList->OnCameraOpen(lOpen);
    // Bold type is the open mark.
    QVERIFY(pList->GetCameraItem(lOpen)->font(0).bold());

    // With no interface left, the refresh removes the network item and the camera items below it.
    g_interfaces = {};
    pList->RefreshNetWorks();
    QVERIFY(!pList->GetCameraItem(lOpen));
    g_interfaces = {TestNetwork()};
    pList->RefreshNetWorks();
    QVERIFY(Rescan(*pList));
    QTreeWidgetItem* pOpen = pList->GetCameraItem(lOpen);
    QVERIFY(pOpen);
    QVERIFY(pOpen->font(0).bold());
    QTreeWidgetItem* pOther = ItemOf(*pList, kColorSerial);
    QVERIFY(pOther);
    QVERIFY(!pOther->font(0).bold());

    // Closing takes the mark off the new item, so the list finds it by camera id and not through
    // the item it marked first.
    pList->OnCameraClose(lOpen);
    QVERIFY(!pOpen->font(0).bold());
}

void TestDeviceTree::systemInterfacesInNamespace()
{
    // The real interfaces of the private namespace: loopback, and the test
    // network 192.168.10.5/24 through which the simulated cameras report
    // being found, when the namespace has it.
    QString strTestNet;
    // Notes whether the machine has counted addresses besides the test network. In that case the
    // expectation of no network items further down would not hold.
    bool bOtherNetworks = false;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            if (entry.ip() == QHostAddress(QStringLiteral("192.168.10.5")))
                strTestNet = iface.humanReadableName();
            else if (QHostInterfaces::IsCountedEntry(entry))
                bOtherNetworks = true;
        }
    }
    QHostInterfaces::SetSource(nullptr);
    QDevListWidget* pList = MakeList();
    // Put back before the first check, because a failing QVERIFY returns at once and would leave
    // the system's interfaces in place for later tests.
    QHostInterfaces::SetSource([] { return g_interfaces; });
    QVERIFY(pList);
    QTreeWidgetItem* pWrong = ItemOf(*pList, kWrongSerial);
    QVERIFY(pWrong);
    if (strTestNet.isEmpty()) {
        if (bOtherNetworks)
            QSKIP("the namespace has networks of its own");
        QCOMPARE(NetworkTexts(*pList), QStringList());
        // Every GigE camera sits right under "GigE" and counts as reachable.
        QCOMPARE(pWrong->parent(), pList->GigERoot());
        // No network record, no subnet to compare with: the camera outside every subnet carries no
        // "(Unreachable)" here.
        QCOMPARE(pWrong->text(0), QStringLiteral("Wrong-Subnet(SIM10000009)"));
        return;
    }
    QVERIFY(NetworkTexts(*pList).contains(strTestNet + QStringLiteral("[192.168.10.5]")));
    QCOMPARE(pWrong->parent()->text(0), strTestNet + QStringLiteral("[192.168.10.5]"));
    QCOMPARE(pWrong->text(0), QStringLiteral("Wrong-Subnet(SIM10000009)(Unreachable)"));
    // Both cameras were found through the same host address and share a parent. Only the subnet of
    // their own address tells them apart.
    QCOMPARE(ItemOf(*pList, kMonoSerial)->parent(), pWrong->parent());
    QCOMPARE(ItemOf(*pList, kMonoSerial)->text(0), QStringLiteral("Inspection-A(SIM10000001)"));
}

// ---- camera items -------------------------------------------------------

void TestDeviceTree::placementAndTexts()
{
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    QTreeWidgetItem* pNet = NetworkItem(*pList);
    QVERIFY(pNet);
    QCOMPARE(pNet->text(0), QStringLiteral("sim0[192.168.10.5]"));

    QTreeWidgetItem* pMono = ItemOf(*pList, kMonoSerial);
    QVERIFY(pMono);
    QCOMPARE(pMono->parent(), pNet);
    QCOMPARE(TypeOf(pMono), 5);
    QCOMPARE(pMono->text(0), QStringLiteral("Inspection-A(SIM10000001)"));
    // The item's id leads to the registry entry, whose stored name must agree with the text shown.
    QCOMPARE(StoredName(IdOf(pMono)), QByteArray("Inspection-A(SIM10000001)"));

    // No user name: manufacturer and model run together.
    QTreeWidgetItem* pColor = ItemOf(*pList, kColorSerial);
    QVERIFY(pColor);
    // The manufacturer's name is not spelled out here. The ending, together with the check that
    // the text does not begin with the model, proves that something stands before it.
    QVERIFY2(pColor->text(0).endsWith(QStringLiteral("JAS-C2050GE(SIM10000002)")), qPrintable(pColor->text(0)));
    QVERIFY(!pColor->text(0).startsWith(QStringLiteral("JAS-C2050GE")));

    // Outside the subnet of the network it was found through.
    QTreeWidgetItem* pWrong = ItemOf(*pList, kWrongSerial);
    QVERIFY(pWrong);
    QCOMPARE(pWrong->parent(), pNet);
    QCOMPARE(pWrong->text(0), QStringLiteral("Wrong-Subnet(SIM10000009)(Unreachable)"));
    // The grey of an item that is unreachable when it is made. A rescan gives it a different grey,
    // see reachabilityFollowsTheSubnet.
    QCOMPARE(pWrong->foreground(0).color(), QColor(169, 169, 169));
    QCOMPARE(StoredName(IdOf(pWrong)), QByteArray("Wrong-Subnet(SIM10000009)"));
    {
        // Kept in a block of its own so that the reference is released before the test goes on.
        QCameraRef camera(QCameraContainer::Instance()->GetCamera(IdOf(pWrong)));
        QVERIFY(!camera->IsGigECameraReachable());
    }

    QTreeWidgetItem* pUsb = ItemOf(*pList, kUsb3Serial);
    QVERIFY(pUsb);
    QCOMPARE(pUsb->parent(), pList->USBRoot());
    QCOMPARE(TypeOf(pUsb), 6);
    QCOMPARE(pUsb->text(0), QStringLiteral("Bench-U3(SIM20000001)"));
    // The boot-loader device is no camera.
    QCOMPARE(CameraId("SIM20000003"), -1L);
}

void TestDeviceTree::createdAndUpdatedTooltips()
{
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    // Compared with the plain-text role, as the role that Qt displays holds an escaped form of the
    // same text.
    const QString strCreated = QStringLiteral(
        "Inspection-A(SIM10000001)\r\n\r\n"
        "Model:            JAS-M2050GE\r\n"
        "Serial Number:    SIM10000001\r\n"
        "Version:               V1.2.0 build 20260611\r\n"
        "IP Address:         192.168.10.21\r\n"
        "Subnet Mask:      255.255.255.0\r\n"
        "GateWay:           192.168.10.1\r\n"
        "MAC:                  00:1A:2B:10:00:01");
    QCOMPARE(ItemOf(*pList, kMonoSerial)->data(0, QDevListWidget::PlainToolTipRole).toString(), strCreated);

    QVERIFY(Rescan(*pList));
    QString strUpdated = strCreated;
    // After a scan the existing item gets the refreshed layout: one space less behind "Model:" and
    // one more behind "GateWay:". The other lines stay the same.
    strUpdated.replace(QStringLiteral("Model:            "), QStringLiteral("Model:           "));
    strUpdated.replace(QStringLiteral("GateWay:           "), QStringLiteral("GateWay:            "));
    QCOMPARE(ItemOf(*pList, kMonoSerial)->data(0, QDevListWidget::PlainToolTipRole).toString(), strUpdated);

    // USB: vendor and GUID, and one more line break once updated.
    const QString strUsb = ItemOf(*pList, kUsb3Serial)->data(0, QDevListWidget::PlainToolTipRole).toString();
    const QStringList lines = strUsb.split(QStringLiteral("\r\n"));
    // Seven lines of content and an empty eighth, which comes from the closing line break of the
    // refreshed USB text.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.at(0), QStringLiteral("Bench-U3(SIM20000001)"));
    QCOMPARE(lines.at(2), QStringLiteral("Model:           JAS-M1300U3"));
    QVERIFY(lines.at(5).startsWith(QStringLiteral("Vendor:    ")));
    QVERIFY(lines.at(6).startsWith(QStringLiteral("Device GUID:     ")));
    QCOMPARE(lines.at(7), QString());

    // The network's tooltip.
    QCOMPARE(NetworkItem(*pList)->data(0, QDevListWidget::PlainToolTipRole).toString(),
             QStringLiteral("sim0[192.168.10.5]\n\nMAC:                   02:00:00:00:0A:05\nIP Address:          "
                            "192.168.10.5\nSubnet Mask:       255.255.255.0\nDefault Gateway:  192.168.10.1"));
}

void TestDeviceTree::reachabilityFollowsTheSubnet()
{
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    // Into the subnet, and a reachable one out of it.
    QCOMPARE(jasdk_test_move_device(kWrongSerial, kHost, 0xC0A80A28), JA_OK);   // 192.168.10.40
    QCOMPARE(jasdk_test_move_device(kMonoSerial, kHost, 0xAC100005), JA_OK);    // 172.16.0.5
    QVERIFY(Rescan(*pList));

    // Dark blue and the lighter grey below are the colours of items refreshed by a scan. The
    // address alone changed, so both cameras swap their state while still found through the same
    // host.
    QTreeWidgetItem* pWrong = ItemOf(*pList, kWrongSerial);
    QCOMPARE(pWrong->text(0), QStringLiteral("Wrong-Subnet(SIM10000009)"));
    QCOMPARE(pWrong->foreground(0).color(), QColor(0, 0, 102));
    QTreeWidgetItem* pMono = ItemOf(*pList, kMonoSerial);
    QCOMPARE(pMono->text(0), QStringLiteral("Inspection-A(SIM10000001)(Unreachable)"));
    QCOMPARE(pMono->foreground(0).color(), QColor(196, 196, 196));
    // The flag in the registry has to follow the tree, since it is kept per camera and not per
    // item.
    QCameraRef wrong(QCameraContainer::Instance()->GetCamera(IdOf(pWrong)));
    QCameraRef mono(QCameraContainer::Instance()->GetCamera(IdOf(pMono)));
    QVERIFY(wrong->IsGigECameraReachable());
    QVERIFY(!mono->IsGigECameraReachable());
    // The stored name never carries the suffix.
    QCOMPARE(StoredName(IdOf(pMono)), QByteArray("Inspection-A(SIM10000001)"));
}

void TestDeviceTree::usbColours()
{
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    // An invalid variant means that no colour was set: a new USB item starts in the default one,
    // and the scan that updates it sets the grey.
    QCOMPARE(ItemOf(*pList, kUsb3Serial)->data(0, Qt::ForegroundRole), QVariant());
    QVERIFY(Rescan(*pList));
    QCOMPARE(ItemOf(*pList, kUsb3Serial)->foreground(0).color(), QColor(102, 102, 102));
    // A USB 2 link keeps the tree's default colour.
    QCOMPARE(ItemOf(*pList, kUsb2Serial)->data(0, Qt::ForegroundRole), QVariant());
}

void TestDeviceTree::cameraTexts_data()
{
    QTest::addColumn<bool>("bUsb");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("GigE, user name") << false << QByteArray("Line1") << QByteArray("S1") << QStringLiteral("Line1(S1)")
                                     << QByteArray("Line1(S1)");
    QTest::newRow("GigE, no user name") << false << QByteArray() << QByteArray("S1") << QStringLiteral("MakerMX(S1)")
                                        << QByteArray("MakerMX(S1)");
    // The name fills its field, so no NUL ends it and the reader must stop at the field's size.
    QTest::newRow("GigE, 16-byte user name without NUL")
        << false << QByteArray("ABCDEFGHIJKLMNOP") << QByteArray("S1") << QStringLiteral("ABCDEFGHIJKLMNOP(S1)")
        << QByteArray("ABCDEFGHIJKLMNOP(S1)");
    // Seventeen bytes of two-byte characters: the field keeps eight whole
    // characters.
    QTest::newRow("GigE, UTF-8 name cut by the field")
        << false << QByteArray("\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4")
        << QByteArray("S1") << QString::fromUtf8("\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4(S1)")
        << QByteArray("\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4(S1)");
    QTest::newRow("USB, user name") << true << QByteArray("Cell") << QByteArray("U1") << QStringLiteral("Cell(U1)")
                                    << QByteArray("Cell(U1)");
    QTest::newRow("USB, no user name") << true << QByteArray() << QByteArray("U1") << QStringLiteral("MakerUX(U1)")
                                       << QByteArray("MakerUX(U1)");
    // 63 + 1 + 64 + 1 bytes: the stored name stops at 127 bytes, before
    // the character that the limit would split.
    const QByteArray longUser = QByteArray("a") + QByteArray("\xc3\xa9").repeated(31);
    const QByteArray longSerial = QByteArray("\xc3\xa9").repeated(32);
    const QByteArray full = longUser + "(" + longSerial + ")";
    QTest::newRow("USB, stored name cut by whole characters")
        << true << longUser << longSerial << QString::fromUtf8(full) << full.left(126);
}

void TestDeviceTree::cameraTexts()
{
    QFETCH(bool, bUsb);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, serial);
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    // Comes before MakeList, because the list's first scan starts without a further call.
    QCOMPARE(jasdk_test_set_settings_file(qPrintable(m_strEmptyIni)), JA_OK);
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    const long lId = RegisterCamera(bUsb ? UsbRecord(user, serial) : GigERecord(user, serial));
    // Reports the handmade camera by hand, since a scan would not find a device that exists just
    // in the registry.
    pList->OnNewCamera(lId, true);
    QTreeWidgetItem* pItem = pList->GetCameraItem(lId);
    QVERIFY(pItem);
    QCOMPARE(pItem->parent(), bUsb ? pList->USBRoot() : NetworkItem(*pList));
    QCOMPARE(pItem->text(0), text);
    QCOMPARE(StoredName(lId), stored);
    // A second report of the same camera adds nothing.
    pList->OnNewCamera(lId, true);
    // Counts the items with this id over the whole tree. The type test leaves out networks, whose
    // id is an address, and the two roots.
    int nItems = 0;
    for (QTreeWidgetItemIterator it(pList->Tree()); *it; ++it)
        nItems += IdOf(*it) == lId && TypeOf(*it) >= 5;
    QCOMPARE(nItems, 1);
}

void TestDeviceTree::markupStaysText()
{
    QCOMPARE(jasdk_test_set_settings_file(qPrintable(m_strEmptyIni)), JA_OK);
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    const long lId = RegisterCamera(GigERecord("<b>x</b>&", "S1"));
    pList->OnNewCamera(lId, true);
    QTreeWidgetItem* pItem = pList->GetCameraItem(lId);
    QVERIFY(pItem);
    // The role that Qt displays as a tooltip. Qt would interpret tags in it, so the name has to
    // arrive there escaped.
    const QString strToolTip = pItem->data(0, Qt::ToolTipRole).toString();
    QVERIFY2(!strToolTip.contains(QStringLiteral("<b>x")), qPrintable(strToolTip));
    QVERIFY(strToolTip.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;&amp;(S1)")));

    // Copy Information puts the plain text on the clipboard, line breaks
    // included.
    pList->Tree()->setCurrentItem(pItem);
    // Works on the current item, which the line before sets. It takes the plain text, so the
    // copied name has its real angle brackets and not the escapes.
    pList->OnActionCopy();
    const QString strCopied = QApplication::clipboard()->text(QClipboard::Clipboard);
    QVERIFY(strCopied.startsWith(QStringLiteral("<b>x</b>&(S1)\r\n\r\nModel:            MX\r\n")));
    QVERIFY(strCopied.endsWith(QStringLiteral("MAC:                  A1:B2:C3:D4:E5:F6")));
}

void TestDeviceTree::remoteCameras()
{
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    const int nCameras = QCameraContainer::Instance()->GetTotalCameraNum();

    // Nothing answers there: no camera is left behind.
    QCOMPARE(pList->AddCamera(QStringLiteral("192.168.77.77")), -1L);
    QCOMPARE(QCameraContainer::Instance()->GetTotalCameraNum(), nCameras);

    // A remote camera added while the network is the current item is taken
    // as found through it; it is shown reachable although outside the
    // subnet, and the next update decides by the subnet alone.
    pList->Tree()->setCurrentItem(NetworkItem(*pList));
    const long lRemote = pList->AddCamera(QStringLiteral("172.16.3.40"));
    QVERIFY(lRemote > 0);
    {
        QCameraRef camera(QCameraContainer::Instance()->GetCamera(lRemote));
        QVERIFY(camera && camera->GetRemoteCamera());
        JA_CC_DEVICE_INFO stInfo;
        camera->GetJACCDevInfo(stInfo);
        QCOMPARE(stInfo.SpecialInfo.stGigEInfo.nNetExport, kHost);
    }
    // AddCamera only registers. This call makes the item and selects it.
    pList->OnAddRemoteCamera(lRemote);
    QTreeWidgetItem* pItem = pList->GetCameraItem(lRemote);
    QVERIFY(pItem);
    QCOMPARE(pList->Tree()->currentItem(), pItem);
    QCOMPARE(pItem->parent(), NetworkItem(*pList));
    QCOMPARE(pItem->text(0), QStringLiteral("Wrong-Subnet(SIM10000009)"));

    // After a scan a remote camera shows the space before the parenthesis,
    // and the subnet decides.
    QVERIFY(Rescan(*pList));
    // Fetched again after the scan instead of relying on the old pointer.
    pItem = pList->GetCameraItem(lRemote);
    QCOMPARE(pItem->text(0), QStringLiteral("Wrong-Subnet (SIM10000009)"));
    QCOMPARE(pItem->foreground(0).color(), QColor(196, 196, 196));
    // The space before the parenthesis belongs to the shown text alone and does not get into the
    // stored name.
    QCOMPARE(StoredName(lRemote), QByteArray("Wrong-Subnet(SIM10000009)"));
    QCOMPARE(ItemOf(*pList, kMonoSerial)->text(0), QStringLiteral("Inspection-A(SIM10000001)"));

    // A remote camera that the enumeration does not match is renamed from
    // the discovery thread's own device query.
    pList->OnUpdaterCameraName(QStringLiteral("Renamed (X)"), lRemote);
    QCOMPARE(pItem->text(0), QStringLiteral("Renamed (X)"));
}

// ---- scans --------------------------------------------------------------

void TestDeviceTree::secondRefreshDuringScan()
{
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    WaitScanThreadEnded(*pList);
    // The number of enumerations so far, the first scan included, to be compared with the number
    // at the end.
    const unsigned nBefore = jasdk_test_call_count("JA_CC_EnumDevices");
    // Makes the next enumeration stop inside the SDK, so that the scan is certainly still running
    // when the second press comes.
    QCOMPARE(jasdk_test_hold_call("JA_CC_EnumDevices"), JA_OK);
    QSignalSpy finished(pList, &QDevListWidget::SigUpdatePreTitle);
    QCOMPARE(pList->RefreshButton()->shortcut(), QKeySequence(Qt::Key_F5));
    pList->RefreshButton()->click();
    // Waits until the scan thread has really entered the held call. Without this the second press
    // could come before the scan is under way.
    QVERIFY(jasdk_test_wait_call_held("JA_CC_EnumDevices", 5000));
    // The second press still reconciles the networks.
    g_interfaces.append(Iface("eth9", "02:00:00:00:00:09", {Entry("10.9.0.1", 16)}));
    pList->OnBtnRefresh();
    QCOMPARE(NetworkTexts(*pList).size(), 2);
    jasdk_test_release_call("JA_CC_EnumDevices");
    QVERIFY(finished.wait(15000));
    // A remembered second press would start its scan when the first one's
    // thread ends: wait for that end and whatever it posted.
    QVERIFY(WaitScanThreadEnded(*pList));
    // Delivers what the ended thread left in the queue. A remembered refresh would start its scan
    // from there and show up in the checks below.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!pList->DetectThread()->isRunning());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(jasdk_test_call_count("JA_CC_EnumDevices"), nBefore + 1);
}

void TestDeviceTree::autoRefresh()
{
    // Set before the list is made, as its box and timer take their first state from this setting.
    QLocalCfg::Instance()->SetAutoScanNewDev(true);
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    QVERIFY(pList->AutoRefreshBox()->isChecked());
    QVERIFY(pList->AutoRefreshTimer()->isActive());
    QCOMPARE(pList->AutoRefreshTimer()->interval(), 30000);

    // Unticking has two effects: it stops the timer and writes the choice back to the settings.
    pList->AutoRefreshBox()->setChecked(false);
    QVERIFY(!pList->AutoRefreshTimer()->isActive());
    QVERIFY(!QLocalCfg::Instance()->GetAutoScanNewDev());

    QLocalCfg::Instance()->SetAutoScanNewDev(true);
    // The way back: the settings were changed elsewhere, and the list reads them again.
    pList->OnOptionsChanged();
    QVERIFY(pList->AutoRefreshBox()->isChecked());
    QVERIFY(pList->AutoRefreshTimer()->isActive());
    // More than 29 s left of 30 means that the timer was just started.
    QCOMPARE(pList->AutoRefreshTimer()->remainingTime() > 29000, true);

    // Shutdown: no timer, and a running scan has ended.
    WaitScanThreadEnded(*pList);
    QCOMPARE(jasdk_test_hold_call("JA_CC_EnumDevices"), JA_OK);
    pList->OnBtnRefresh();
    QVERIFY(jasdk_test_wait_call_held("JA_CC_EnumDevices", 5000));
    // The wait blocks this thread: the scan is let go from another one,
    // once this thread sleeps in that wait.
    std::atomic<bool> bStopping{false};
    // The capture is evaluated in this thread, so nGui is the id of the waiting thread and not of
    // the new one.
    std::thread releaser([&bStopping, nGui = CurrentThreadId()] {
        // Until the flag is set, a sleep of this thread has other reasons and must not release the
        // call.
        while (!bStopping.load())
            std::this_thread::yield();
        // Returns after 15 s at the latest, so the held call is released in any case and the test
        // cannot hang here.
        WaitThreadAsleep(nGui, 15000);
        jasdk_test_release_call("JA_CC_EnumDevices");
    });
    bStopping.store(true);
    pList->StopDevDetectThread();
    // Read before join(), which also puts this thread to sleep and thereby frees the held call.
    // Read later, the scan could have ended even if StopDevDetectThread had not waited for it.
    const bool bRunning = pList->DetectThread()->isRunning();
    releaser.join();
    QVERIFY(!bRunning);
    QVERIFY(!pList->AutoRefreshTimer()->isActive());
}

// ---- user actions -------------------------------------------------------

void TestDeviceTree::barButtonsAndClicks_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("nType");
    QTest::addColumn<bool>("bCamera");
    QTest::newRow("GigE root") << QStringLiteral("gige") << 2 << false;
    QTest::newRow("host network") << QStringLiteral("network") << 3 << false;
    QTest::newRow("USB root") << QStringLiteral("usb") << 4 << false;
    QTest::newRow("GigE camera") << QString(kMonoSerial) << 5 << true;
    QTest::newRow("USB camera") << QString(kUsb3Serial) << 6 << true;
}

void TestDeviceTree::barButtonsAndClicks()
{
    QFETCH(QString, which);
    QFETCH(int, nType);
    QFETCH(bool, bCamera);
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    // The two camera rows give the serial number itself, which the last branch looks up.
    QTreeWidgetItem* pItem = which == "gige"      ? pList->GigERoot()
                             : which == "network" ? NetworkItem(*pList)
                             : which == "usb"     ? pList->USBRoot()
                                                  : ItemOf(*pList, qPrintable(which));
    QVERIFY(pItem);
    // Clears the current item first, because Qt signals a change of the current item only when it
    // really changes.
    pList->Tree()->setCurrentItem(nullptr);
    QSignalSpy clicked(pList, &QDevListWidget::SigClickedTreeItem);
    pList->Tree()->setCurrentItem(pItem);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), nType);
    QCOMPARE(clicked.at(0).at(1).toInt(), IdOf(pItem));
    // Copy and Delete go with cameras, Add Remote with everything else, so the bar's buttons
    // switch over together.
    QCOMPARE(pList->CopyButton()->isEnabled(), bCamera);
    QCOMPARE(pList->DeleteButton()->isEnabled(), bCamera);
    QCOMPARE(pList->AddRemoteButton()->isEnabled(), !bCamera);
    QVariant data;
    QVERIFY(pList->GetCurrentItemData(data));
    // The item data travels as a QSize of type and id, the same pair that the signal carries as
    // two numbers.
    QCOMPARE(data.toSize(), QSize(nType, IdOf(pItem)));

    QSignalSpy addRemote(pList, &QDevListWidget::SigAddRemoteCamera);
    pList->AddRemoteAction()->trigger();
    QCOMPARE(addRemote.count(), 1);
}

void TestDeviceTree::contextMenu()
{
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    // The list must have a size and be shown, or its items have no place at which a menu could be
    // requested.
    pList->resize(300, 500);
    pList->show();
    QVERIFY(QTest::qWaitForWindowExposed(pList));

    auto menuFor = [&](QTreeWidgetItem* pItem) -> bool {
        // Runs inside the menu's own loop when there is a menu, else right
        // after the request.
        bool bShown = false;
        bool bLooked = false;
        // Queued before the request, because an open menu blocks in its own loop. The timer fires
        // in there, notes which popup is up and closes it, which lets the request return.
        QTimer::singleShot(0, [&] {
            if (QWidget* pPopup = QApplication::activePopupWidget()) {
                bShown = pPopup == pList->ContextMenu();
                pPopup->close();
            }
            bLooked = true;
        });
        // Brings the item into view so that its rectangle lies inside the visible part of the
        // tree.
        pList->Tree()->scrollToItem(pItem);
        pList->OnDevListCunstomContextMenuRequested(pList->Tree()->visualItemRect(pItem).center());
        // Where no menu opened, the timer has not fired yet. This wait lets it run, and bShown
        // stays false.
        return QTest::qWaitFor([&] { return bLooked; }, 5000) && bShown;
    };
    QVERIFY(!menuFor(pList->GigERoot()));
    QVERIFY(!menuFor(pList->USBRoot()));
    QVERIFY(menuFor(NetworkItem(*pList)));
    // A network can be copied but not deleted, and a remote camera can be added through it. For a
    // camera Delete and Add Remote change places.
    QVERIFY(pList->CopyAction()->isEnabled());
    QVERIFY(!pList->DeleteAction()->isEnabled());
    QVERIFY(pList->AddRemoteAction()->isEnabled());
    QVERIFY(menuFor(ItemOf(*pList, kMonoSerial)));
    QVERIFY(pList->CopyAction()->isEnabled());
    QVERIFY(pList->DeleteAction()->isEnabled());
    QVERIFY(!pList->AddRemoteAction()->isEnabled());
    const QList<QAction*> actions = pList->ContextMenu()->actions();
    // Separators are actions too, so the three commands and the line make four.
    QCOMPARE(actions.size(), 4);
    QCOMPARE(actions.at(0), pList->DeleteAction());
    QCOMPARE(actions.at(1), pList->AddRemoteAction());
    QVERIFY(actions.at(2)->isSeparator());
    QCOMPARE(actions.at(3), pList->CopyAction());
}

void TestDeviceTree::deleteAndOpenMarks()
{
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    const long lId = CameraId(kMonoSerial);
    QTreeWidgetItem* pItem = pList->GetCameraItem(lId);
    pList->OnCameraOpen(lId);
    QCOMPARE(pList->CurrentCameraID(), lId);
    QVERIFY(pItem->font(0).bold());

    // The open camera is refused.
    pList->Tree()->setCurrentItem(pItem);
    // Refused with a message, and the item stays. The message goes to g_messages through the hook,
    // so click() returns at once.
    pList->DeleteButton()->click();
    QCOMPARE(g_messages.size(), 1);
    QCOMPARE(g_messages.at(0).strText, QStringLiteral("Please disconnect the camera before deleting it."));
    QCOMPARE(g_messages.at(0).nType, 1);
    QVERIFY(pList->GetCameraItem(lId));

    pList->OnCameraClose(lId);
    QCOMPARE(pList->CurrentCameraID(), -1L);
    QVERIFY(!pItem->font(0).bold());
    // Selected again before the delete, which works on the current item.
    pList->Tree()->setCurrentItem(pItem);
    pList->DeleteAction()->trigger();
    QVERIFY(!pList->GetCameraItem(lId));
    QVERIFY(!QCameraRef(QCameraContainer::Instance()->GetCamera(lId)));

    // Delete on a network item deletes nothing.
    const int nCameras = QCameraContainer::Instance()->GetTotalCameraNum();
    pList->Tree()->setCurrentItem(NetworkItem(*pList));
    // The slot is called directly, as the button is disabled for a network. It has to check the
    // item's type for itself.
    pList->OnActionDeleteCam();
    QVERIFY(NetworkItem(*pList));
    QCOMPARE(QCameraContainer::Instance()->GetTotalCameraNum(), nCameras);

    // Closing a camera without an item still clears the open id; deleting
    // one changes nothing.
    pList->OnCameraOpen(lId);
    // The camera is gone already, so there is no item to unmark, but the remembered id must still
    // go back to -1.
    pList->OnCameraClose(lId);
    QCOMPARE(pList->CurrentCameraID(), -1L);
    pList->OnDeleteCamera(lId);
    QCOMPARE(QCameraContainer::Instance()->GetTotalCameraNum(), nCameras);

    // The device comes back with the next scan as a new camera.
    QVERIFY(Rescan(*pList));
    QVERIFY(ItemOf(*pList, kMonoSerial));
    // The id of a deleted camera is not given to the same device again.
    QVERIFY(CameraId(kMonoSerial) != lId);
}

void TestDeviceTree::doubleClickAndReachability()
{
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    QSignalSpy open(pList, &QDevListWidget::SigOnOpenCamera);
    pList->OnTreeItemDoubleClicked(pList->GigERoot(), 0);
    pList->OnTreeItemDoubleClicked(NetworkItem(*pList), 0);
    // A null item must be ignored just like a root or a network.
    pList->OnTreeItemDoubleClicked(nullptr, 0);
    QCOMPARE(open.count(), 0);

    const long lMono = CameraId(kMonoSerial);
    pList->OnTreeItemDoubleClicked(pList->GetCameraItem(lMono), 0);
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.at(0).at(0).value<long>(), lMono);
    QVERIFY(pList->OnCheckCameraReachable(lMono));
    // A USB camera has no subnet to be outside of, so it counts as reachable.
    QVERIFY(pList->OnCheckCameraReachable(CameraId(kUsb3Serial)));

    // Unreachable: the force-IP dialog instead, and Cancel changes nothing
    // and rescans nothing.
    const unsigned nScans = jasdk_test_call_count("JA_CC_EnumDevices");
    const long lWrong = CameraId(kWrongSerial);
    QString strShown;
    // Capturing by reference works here because the double click below returns only after the
    // dialog has closed, while the captured variables still exist.
    auto pSeen = OnDialog<QForceIPWidget>([&](QForceIPWidget* pDialog) {
        strShown = pDialog->AddressEdit()->text();
        pDialog->reject();
    });
    pList->OnTreeItemDoubleClicked(pList->GetCameraItem(lWrong), 0);
    QVERIFY(*pSeen);
    QCOMPARE(strShown, QStringLiteral("172.16.3.40"));
    QCOMPARE(open.count(), 1);
    // Cancel must not send an address to the camera.
    QCOMPARE(jasdk_test_call_count("JA_GIGE_ForceIp"), 0u);
    // A rescan would be a started scan thread or one posted to start.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!pList->DetectThread()->isRunning());
    QCOMPARE(jasdk_test_call_count("JA_CC_EnumDevices"), nScans);

    pSeen = OnDialog<QForceIPWidget>([&](QForceIPWidget* pDialog) { pDialog->reject(); });
    QVERIFY(!pList->OnCheckCameraReachable(lWrong));
    QVERIFY(*pSeen);

    // A camera without an item is refused without a dialog.
    const long lLoose = RegisterCamera(GigERecord("Loose", "L1"));
    // The camera is registered but was never reported to the list. The next line tries an id that
    // is not registered either.
    QVERIFY(!pList->OnCheckCameraReachable(lLoose));
    QVERIFY(!pList->OnCheckCameraReachable(123456));
}

void TestDeviceTree::forceIPRoad()
{
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    const long lWrong = CameraId(kWrongSerial);
    QSignalSpy finished(pList, &QDevListWidget::SigUpdatePreTitle);
    auto pSeen = OnDialog<QForceIPWidget>([&](QForceIPWidget* pDialog) {
        pDialog->AddressEdit()->setText(QStringLiteral("192.168.10.40"));
        pDialog->GetOKBtn()->click();
    });
    // False although the address was changed: the caller must not open the camera at once, as the
    // tree first has to find it at its new address.
    QVERIFY(!pList->OnCheckCameraReachable(lWrong));
    QVERIFY(*pSeen);
    // Exactly one probe: numeric output, one packet and one second to wait for the reply.
    QCOMPARE(PingLog(), QStringList{"-n -c 1 -W 1 192.168.10.40"});
    QCOMPARE(jasdk_test_call_count("JA_GIGE_ForceIp"), 1u);
    QVERIFY(g_messages.isEmpty());
    // The forced address shows after the rescan: reachable, connectable.
    QVERIFY(finished.count() > 0 || finished.wait(15000));
    QTreeWidgetItem* pItem = pList->GetCameraItem(lWrong);
    QVERIFY(pItem);
    QCOMPARE(pItem->text(0), QStringLiteral("Wrong-Subnet(SIM10000009)"));
    QCOMPARE(pItem->foreground(0).color(), QColor(0, 0, 102));
    QVERIFY(pList->OnCheckCameraReachable(lWrong));
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lWrong));
    QCOMPARE(camera->GetIP(), 0xC0A80A28u);
    QCOMPARE(camera->OpenCamera(), 0);
    QCOMPARE(camera->CloseCamera(), 0);
}

void TestDeviceTree::forceIPFailure()
{
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    // Makes the next forced address fail once. The probe before it still succeeds, so the failure
    // comes from the SDK call and not from the dialog.
    QCOMPARE(jasdk_test_script_result("JA_GIGE_ForceIp", JA_E_ACCESS_DENIED, 1), JA_OK);
    const unsigned nScans = jasdk_test_call_count("JA_CC_EnumDevices");
    QSignalSpy finished(pList, &QDevListWidget::SigUpdatePreTitle);
    auto pSeen = OnDialog<QForceIPWidget>([&](QForceIPWidget* pDialog) {
        pDialog->AddressEdit()->setText(QStringLiteral("192.168.10.41"));
        pDialog->GetOKBtn()->click();
    });
    pList->OnTreeItemDoubleClicked(ItemOf(*pList, kWrongSerial), 0);
    QVERIFY(*pSeen);
    QCOMPARE(g_messages.size(), 1);
    QCOMPARE(g_messages.at(0).strText,
             QStringLiteral("Editing IP address failed. The device may be\nin use by others."));
    // The details are the explanation of the SDK's error code, made with the same two calls that
    // the test uses here.
    QCOMPARE(g_messages.at(0).strDetails,
             QFunction::GenerateCameraOperateError(QFunction::GenerateJASErrCode(JA_E_ACCESS_DENIED)));
    QVERIFY(!g_messages.at(0).strDetails.isEmpty());
    // The tree is rescanned after a failure as well; the camera stays
    // unreachable.
    QVERIFY(finished.count() > 0 || finished.wait(15000));
    // One further scan and no more, although the address was not changed.
    QCOMPARE(jasdk_test_call_count("JA_CC_EnumDevices"), nScans + 1);
    QVERIFY(ItemOf(*pList, kWrongSerial)->text(0).endsWith(QStringLiteral("(Unreachable)")));
}

void TestDeviceTree::forceIPOnTestNetwork()
{
    // A real camera behind the test network, on another subnet than the
    // host: listed unreachable, the Edit IP Address road with the real ping
    // moves it to a free address of the host's subnet (the forced address
    // reaches it by broadcast), and the rescan finds it reachable there.
    QFile ini(m_dir.filePath(QStringLiteral("gige.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\nSimulatedCameras=false\nGigEInterfaces=lo,jas0\n");
    // Closed first so that the settings are on disk when the SDK is told to read them.
    ini.close();
    QCOMPARE(jasdk_test_set_settings_file(ini.fileName().toUtf8().constData()), 0);
    QHostInterfaces::SetSource(nullptr);
    QPingThread::SetPingProgram(QStringLiteral("ping"));
    // Puts the described interfaces and the stub ping back on every way out, including an early
    // return from a failed check.
    const auto restore = qScopeGuard([this] {
        QHostInterfaces::SetSource([] { return g_interfaces; });
        QPingThread::SetPingProgram(m_dir.filePath(QStringLiteral("ping-stub")));
    });
    QProcess camera;
    QVERIFY2(StartTestNetCamera(camera, {"--address", "10.77.0.9", "--mask", "255.255.255.0", "--serial", "TREE0001",
                                         "--mac", "00:1a:2b:dd:00:01"}),
             "the test network of scripts/netns is missing");

    QDevListWidget* pList = MakeList();
    // Made after the camera has said that it is ready, so that the list's first scan can find it.
    QVERIFY(pList);
    const long lId = CameraId("TREE0001");
    QVERIFY(lId > 0);
    QVERIFY(ItemOf(*pList, "TREE0001"));
    QVERIFY(ItemOf(*pList, "TREE0001")->text(0).endsWith(QStringLiteral("(Unreachable)")));

    QSignalSpy finished(pList, &QDevListWidget::SigUpdatePreTitle);
    auto pSeen = OnDialog<QForceIPWidget>([](QForceIPWidget* pDialog) {
        pDialog->AddressEdit()->setText(QStringLiteral("192.168.10.71"));
        pDialog->GetOKBtn()->click();
        // Refused: the dialog stays; close it as a user gives up.
        QPointer<QForceIPWidget> pOpen(pDialog);
        // An accepted dialog is gone long before these 8 s, and the guarded pointer is null by
        // then. A refused one would otherwise block the test for good.
        QTimer::singleShot(8000, [pOpen] {
            if (pOpen && pOpen->isVisible())
                pOpen->reject();
        });
    });
    QVERIFY(!pList->OnCheckCameraReachable(lId));
    QVERIFY(*pSeen);
    QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.isEmpty() ? QString() : g_messages.at(0).strText));
    QVERIFY(finished.count() > 0 || finished.wait(15000));
    // Retried, because on a real network the camera may take longer to answer at its new address
    // than the first report after the change.
    QTRY_VERIFY_WITH_TIMEOUT(ItemOf(*pList, "TREE0001") &&
                                 !ItemOf(*pList, "TREE0001")->text(0).endsWith(QStringLiteral("(Unreachable)")),
                             15000);
    // The id is looked up by serial number again instead of relying on the one from before the
    // rescan.
    QVERIFY(pList->OnCheckCameraReachable(CameraId("TREE0001")));
    QCameraRef found(QCameraContainer::Instance()->GetCamera(CameraId("TREE0001")));
    QVERIFY(found);
    QCOMPARE(found->GetIP(), 0xC0A80A47u); // 192.168.10.71
    QCOMPARE(found->OpenCamera(), 0);
    QCOMPARE(found->CloseCamera(), 0);
    camera.terminate();
    QVERIFY(camera.waitForFinished(5000));
}

// ---- force-IP dialog and probe -----------------------------------------

void TestDeviceTree::forceDialogRefusesWithoutPing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bMessage");
    QTest::newRow("octet out of range") << QStringLiteral("192.168.1.300") << true;
    QTest::newRow("loopback") << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("first octet 0") << QStringLiteral("0.1.2.3") << true;
    QTest::newRow("multicast") << QStringLiteral("224.0.0.1") << true;
    QTest::newRow("three octets") << QStringLiteral("10.1.1") << true;
    // Must be refused before it gets to ping, which would take the leading "-f" for an option.
    QTest::newRow("option-like text") << QStringLiteral("-f 10.1.1.1") << true;
    QTest::newRow("unchanged address") << QStringLiteral("172.16.3.40") << false;
    // Leading zeros do not make an octet octal: 016 is 16 here, so this is the camera's present
    // address and OK does nothing, without a message.
    QTest::newRow("unchanged, leading zeros") << QStringLiteral("172.016.003.040") << false;
}

void TestDeviceTree::forceDialogRefusesWithoutPing()
{
    QFETCH(QString, text);
    QFETCH(bool, bMessage);
    QForceIPWidget dialog(nullptr, 2);
    QVERIFY(dialog.InitWidget());
    dialog.SetCurDeviceIP(0xAC100328);
    QCOMPARE(dialog.AddressEdit()->text(), QStringLiteral("172.16.3.40"));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.AddressEdit()->setText(text);
    dialog.GetOKBtn()->click();
    // A probe would have started with the click; its end is delivered queued.
    const bool bProbing = dialog.PingThread()->isRunning();
    // Returns at once when no thread runs. If one did start, its end is awaited so that the checks
    // below see its effects.
    QVERIFY(dialog.PingThread()->wait(10000));
    QCoreApplication::sendPostedEvents();
    QVERIFY(!bProbing);
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(g_messages.size(), bMessage ? 1 : 0);
    if (bMessage)
        QCOMPARE(g_messages.at(0).strText, QStringLiteral("Please make sure the IP address is valid."));
    QVERIFY(!dialog.PingThread()->isRunning());
    QCOMPARE(PingLog(), QStringList());
    // OK has to stay usable, so that the user can correct the address.
    QVERIFY(dialog.GetOKBtn()->isEnabled());
}

void TestDeviceTree::forceDialogProbe_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("answering");
    QTest::addColumn<bool>("bRegistered");
    QTest::addColumn<bool>("bAccepted");
    QTest::addColumn<QString>("probed");
    QTest::newRow("free address") << QStringLiteral("192.168.10.40") << QStringList() << false << true << QStringLiteral("192.168.10.40");
    // The dialog accepts zeros in front but gives ping the plain form, as many programs read 010
    // as octal 8.
    QTest::newRow("leading zeros probe the plain quad")
        << QStringLiteral("192.168.010.040") << QStringList() << false << true << QStringLiteral("192.168.10.40");
    QTest::newRow("answers a ping") << QStringLiteral("192.168.10.40") << QStringList{"192.168.10.40"} << false << false
                                    << QStringLiteral("192.168.10.40");
    // Nothing answers the ping, yet the registry knows a camera with this address. The probe is
    // still run, as the log check shows.
    QTest::newRow("held by a registered camera") << QStringLiteral("192.168.10.99") << QStringList() << true << false
                                                 << QStringLiteral("192.168.10.99");
}

void TestDeviceTree::forceDialogProbe()
{
    QFETCH(QString, text);
    QFETCH(QStringList, answering);
    QFETCH(bool, bRegistered);
    QFETCH(bool, bAccepted);
    QFETCH(QString, probed);
    SetAnswering(answering);
    if (bRegistered)
        RegisterCamera(GigERecord("Other", "O1", 0xC0A80A63));
    QForceIPWidget dialog(nullptr, 2);
    QVERIFY(dialog.InitWidget());
    dialog.SetCurDeviceIP(0xAC100328);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.AddressEdit()->setText(text);
    dialog.GetOKBtn()->click();
    // The end of the probe gives OK back.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.GetOKBtn()->isEnabled(), 5000);
    QCOMPARE(PingLog(), QStringList{QStringLiteral("-n -c 1 -W 1 ") + probed});
    QCOMPARE(accepted.count(), bAccepted ? 1 : 0);
    QVERIFY(dialog.GetOKBtn()->isEnabled());
    if (bAccepted) {
        QVERIFY(g_messages.isEmpty());
        QCOMPARE(dialog.GetEditIP(), QHostAddress(probed).toIPv4Address());
    } else {
        QCOMPARE(g_messages.size(), 1);
        QCOMPARE(g_messages.at(0).strText, QStringLiteral("The IP address is used by other device."));
        QCOMPARE(g_messages.at(0).nType, 1);
        // After a refusal the address can be edited again, as it was read-only during the probe.
        QVERIFY(!dialog.AddressEdit()->isReadOnly());
    }
}

void TestDeviceTree::forceDialogFreezesWhileProbing()
{
    QFile delay(m_dir.filePath(QStringLiteral("delay")));
    QVERIFY(delay.open(QIODevice::WriteOnly));
    // The stub sleeps half a second, long enough to look at the dialog while the probe is under
    // way.
    delay.write("0.5\n");
    delay.close();
    QForceIPWidget dialog(nullptr, 2);
    QVERIFY(dialog.InitWidget());
    dialog.SetCurDeviceIP(0xAC100328);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.AddressEdit()->setText(QStringLiteral("192.168.10.40"));
    dialog.GetOKBtn()->click();
    QVERIFY(!dialog.GetOKBtn()->isEnabled());
    QVERIFY(dialog.AddressEdit()->isReadOnly());
    // A second OK cannot start a second probe.
    dialog.GetOKBtn()->click();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.GetOKBtn()->isEnabled(), 5000);
    QCOMPARE(PingLog().size(), 1);
    QCOMPARE(accepted.count(), 1);

    // A ping program that cannot run leaves the address unknown, not free.
    QPingThread::SetPingProgram(m_dir.filePath(QStringLiteral("no-such-ping")));
    QForceIPWidget second(nullptr, 2);
    QVERIFY(second.InitWidget());
    second.SetCurDeviceIP(0xAC100328);
    QSignalSpy secondAccepted(&second, &QDialog::accepted);
    second.AddressEdit()->setText(QStringLiteral("192.168.10.40"));
    second.GetOKBtn()->click();
    QTRY_VERIFY_WITH_TIMEOUT(second.GetOKBtn()->isEnabled(), 5000);
    // Put back before the checks below, so that a failure there does not leave the later tests
    // without a ping.
    QPingThread::SetPingProgram(m_dir.filePath(QStringLiteral("ping-stub")));
    QCOMPARE(secondAccepted.count(), 0);
    QCOMPARE(g_messages.size(), 1);
    QCOMPARE(g_messages.at(0).strText,
             QStringLiteral("The IP address could not be checked: the ping program failed."));
    QVERIFY(second.GetOKBtn()->isEnabled());
}

void TestDeviceTree::forceDialogPingStatus_data()
{
    QTest::addColumn<int>("nStatus");
    QTest::addColumn<bool>("bAccepted");
    QTest::addColumn<QString>("message");
    QTest::newRow("0: answered") << 0 << false << QStringLiteral("The IP address is used by other device.");
    // The only status that lets the address through: ping ran and got no reply.
    QTest::newRow("1: no answer") << 1 << true << QString();
    const QString strUnknown = QStringLiteral("The IP address could not be checked: the ping program failed.");
    QTest::newRow("2: no socket") << 2 << false << strUnknown;
    QTest::newRow("255: other failure") << 255 << false << strUnknown;
}

void TestDeviceTree::forceDialogPingStatus()
{
    // Only 0 and 1 say something about the address; ping's other statuses
    // (2 when it cannot open its socket) leave it unknown.
    QFETCH(int, nStatus);
    QFETCH(bool, bAccepted);
    QFETCH(QString, message);
    QFile status(m_dir.filePath(QStringLiteral("status")));
    QVERIFY(status.open(QIODevice::WriteOnly));
    // With this file present the stub skips the answering list and exits with the given number.
    status.write(QByteArray::number(nStatus) + '\n');
    status.close();
    QForceIPWidget dialog(nullptr, 2);
    QVERIFY(dialog.InitWidget());
    dialog.SetCurDeviceIP(0xAC100328);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.AddressEdit()->setText(QStringLiteral("192.168.10.40"));
    dialog.GetOKBtn()->click();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.GetOKBtn()->isEnabled(), 5000);
    QCOMPARE(PingLog().size(), 1);
    QCOMPARE(accepted.count(), bAccepted ? 1 : 0);
    if (message.isEmpty()) {
        QVERIFY(g_messages.isEmpty());
    } else {
        QCOMPARE(g_messages.size(), 1);
        QCOMPARE(g_messages.at(0).strText, message);
    }
}

void TestDeviceTree::forceDialogCancelDuringProbe()
{
    QFile delay(m_dir.filePath(QStringLiteral("delay")));
    QVERIFY(delay.open(QIODevice::WriteOnly));
    delay.write("0.5\n");
    delay.close();
    // On the heap because deleting the dialog while its thread may still be ending is a step of
    // this test.
    auto* pDialog = new QForceIPWidget(nullptr, 2);
    QVERIFY(pDialog->InitWidget());
    pDialog->SetCurDeviceIP(0xAC100328);
    QSignalSpy accepted(pDialog, &QDialog::accepted);
    QSignalSpy finished(pDialog, &QDialog::finished);
    QPingThread* pThread = pDialog->PingThread();
    // Watches the thread itself, since after Cancel the dialog gives no more sign of the probe.
    QSignalSpy probed(pThread, &QPingThread::SigEndThread);
    pDialog->AddressEdit()->setText(QStringLiteral("192.168.10.40"));
    pDialog->GetOKBtn()->click();
    QVERIFY(pThread->isRunning());
    pDialog->reject();
    // Cancel closes the dialog at once and does not wait for ping.
    QCOMPARE(finished.count(), 1);
    // The probe's end, arriving after Cancel, accepts nothing; destroying
    // the dialog waits for the probe.
    QVERIFY(probed.count() > 0 || probed.wait(10000));
    // Delivers the queued end of the probe to the closed dialog. Without this the checks below
    // could pass simply because it had not arrived yet.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(pDialog->result(), int(QDialog::Rejected));
    QVERIFY(g_messages.isEmpty());
    delete pDialog;
}

void TestDeviceTree::getEditIP_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<unsigned int>("nIP");
    QTest::newRow("four parts") << QStringLiteral("10.0.0.7") << 0x0A000007u;
    QTest::newRow("three parts") << QStringLiteral("10.0.0") << 0u;
    // Anything but four parts gives 0, which stands for no address.
    QTest::newRow("five parts") << QStringLiteral("10.0.0.7.1") << 0u;
    QTest::newRow("empty part kept") << QStringLiteral("10..0.7") << 0x0A000007u;
}

void TestDeviceTree::getEditIP()
{
    QFETCH(QString, text);
    QFETCH(unsigned int, nIP);
    QForceIPWidget dialog(nullptr, 2);
    QVERIFY(dialog.InitWidget());
    dialog.AddressEdit()->setText(text);
    QCOMPARE(dialog.GetEditIP(), nIP);
}

void TestDeviceTree::realPingInNamespace_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("eStatus");
    QTest::addColumn<bool>("bTestNetwork");
    QTest::newRow("loopback answers") << QStringLiteral("127.0.0.1") << int(QPingThread::PING_ANSWERED) << false;
    // ping ends with status 2 when it cannot send ("Network is
    // unreachable"): the address is unknown, not free.
    QTest::newRow("no route") << QStringLiteral("198.51.100.7") << int(QPingThread::PING_FAILED) << false;
    // Not an address, so it is refused before a process is started and cannot reach ping as an
    // option.
    QTest::newRow("no address: nothing run") << QStringLiteral("-f") << int(QPingThread::PING_FAILED) << false;
    QTest::newRow("two addresses: nothing run") << QStringLiteral("127.0.0.1 127.0.0.2")
                                                << int(QPingThread::PING_FAILED) << false;
    QTest::newRow("the host's own test address") << QStringLiteral("192.168.10.5")
                                                 << int(QPingThread::PING_ANSWERED) << true;
    QTest::newRow("the camera side answers") << QStringLiteral("192.168.10.70") << int(QPingThread::PING_ANSWERED)
                                             << true;
    // The reply has to be missing and not impossible: the address is on the local network, so ping
    // can send and exits with status 1.
    QTest::newRow("a free test address") << QStringLiteral("192.168.10.40") << int(QPingThread::PING_NO_ANSWER)
                                         << true;
}

void TestDeviceTree::realPingInNamespace()
{
    // Inside the private namespace nothing leaves the machine.
    QFETCH(QString, address);
    QFETCH(int, eStatus);
    QFETCH(bool, bTestNetwork);
    if (QStandardPaths::findExecutable(QStringLiteral("ping")).isEmpty())
        QSKIP("no ping program on this machine");
    bool bHasTestNet = false;
    for (const QHostAddress& local : QNetworkInterface::allAddresses())
        bHasTestNet = bHasTestNet || local == QHostAddress(QStringLiteral("192.168.10.5"));
    if (bTestNetwork && !bHasTestNet)
        QSKIP("the namespace has no test network");
    // On the test network only the addresses that cameras hold answer.
    QProcess camera;
    // Started before the ping program is switched, so that a failed start returns with the stub
    // still in place.
    if (bTestNetwork)
        QVERIFY(StartTestNetCamera(camera, {"--address", "192.168.10.70"}));
    QPingThread::SetPingProgram(QStringLiteral("ping"));
    const QPingThread::PingStatus eResult = QPingThread::PingIPAddr(address);
    // Restored before the result is compared, for the sake of the tests that follow.
    QPingThread::SetPingProgram(m_dir.filePath(QStringLiteral("ping-stub")));
    QCOMPARE(int(eResult), eStatus);
}

// ---- add remote camera --------------------------------------------------

namespace {

// A central window as the add-remote dialog meets it.
class FakeCentralWindow : public QWidget, public QRemoteCameraRegistrar
{
public:
    // Notes each address it is asked for and gives the prepared answer, so the dialog can be
    // tested without a camera or a list.
    long AddCamera(QString strIP) override
    {
        m_asked << strIP;
        return m_lAnswer;
    }
    QStringList m_asked;
    // Returned as the new camera's id. A test sets -1 to have the request refused.
    long m_lAnswer = 77;
};

// A central window that registers through its device list, as the real one.
class ListCentralWindow : public QWidget, public QRemoteCameraRegistrar
{
public:
    long AddCamera(QString strIP) override { return m_pList ? m_pList->AddCamera(strIP) : 0; }
    QDevListWidget* m_pList = nullptr;
};

} // namespace

void TestDeviceTree::addRemoteDialog()
{
    QLocalCfg::Instance()->SetRemoteCamIP(QStringLiteral("0.0.0.0"));
    ListCentralWindow central;
    // A child of the central window and deleted with it, so it is not kept in m_pList, where
    // cleanup() would delete it again.
    QDevListWidget* pList = new QDevListWidget(&central);
    central.m_pList = pList;
    {
        // The spy is made before events run, so the first scan's report cannot slip by. The block
        // ends it before the dialogs are used.
        QSignalSpy finished(pList, &QDevListWidget::SigUpdatePreTitle);
        QVERIFY(finished.wait(15000));
    }
    const int nCameras = QCameraContainer::Instance()->GetTotalCameraNum();
    {
        // The first time: "0.0.0.0"; Cancel still keeps what was typed.
        QAddCameraWidget dialog(&central, 2);
        // Fills the field from the saved address, which is why the setting has to be written
        // before.
        QVERIFY(dialog.InitWidget());
        QCOMPARE(dialog.AddressEdit()->text(), QStringLiteral("0.0.0.0"));
        QCOMPARE(dialog.windowTitle().trimmed(), QStringLiteral("Add Remote Camera"));
        dialog.AddressEdit()->setText(QStringLiteral("10.20.30.40"));
        dialog.reject();
    }
    // The address is saved on Cancel too, so the next dialog starts with it.
    QCOMPARE(QLocalCfg::Instance()->GetRemoteCamIP(), QStringLiteral("10.20.30.40"));

    QAddCameraWidget dialog(&central, 2);
    QVERIFY(dialog.InitWidget());
    QCOMPARE(dialog.AddressEdit()->text(), QStringLiteral("10.20.30.40"));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    // Loopback, multicast and an incomplete address. Each brings one message and leaves the dialog
    // open for the next try.
    for (const char* pBad : {"127.0.0.1", "224.0.0.1", "10.0.0"}) {
        g_messages.clear();
        dialog.AddressEdit()->setText(QString::fromLatin1(pBad));
        dialog.GetOKBtn()->click();
        QCOMPARE(g_messages.size(), 1);
        QCOMPARE(g_messages.at(0).strText, QStringLiteral("Please make sure the IP address is valid."));
    }
    // Nothing answers: a message, and no camera left behind.
    g_messages.clear();
    dialog.AddressEdit()->setText(QStringLiteral("192.168.77.77"));
    dialog.GetOKBtn()->click();
    QCOMPARE(g_messages.size(), 1);
    QCOMPARE(g_messages.at(0).strText,
             QStringLiteral("Failed to add the camera. Please make sure the\ncamera has been connected to the network."));
    // A camera that was tried and did not answer must be taken out of the registry again.
    QCOMPARE(QCameraContainer::Instance()->GetTotalCameraNum(), nCameras);
    QCOMPARE(accepted.count(), 0);

    // An address the enumeration already found: that camera, nothing new;
    // the list then selects its item.
    dialog.AddressEdit()->setText(QStringLiteral("192.168.10.21"));
    dialog.GetOKBtn()->click();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.GetCameraID(), static_cast<long long>(CameraId(kMonoSerial)));
    // The total is unchanged: the address of a known camera leads to that camera and registers no
    // second one.
    QCOMPARE(QCameraContainer::Instance()->GetTotalCameraNum(), nCameras);
    pList->OnAddRemoteCamera(static_cast<long>(dialog.GetCameraID()));
    QCOMPARE(pList->Tree()->currentItem(), ItemOf(*pList, kMonoSerial));
}

void TestDeviceTree::addRemoteAsksTheCentralWindow()
{
    QCOMPARE(jasdk_test_set_settings_file(qPrintable(m_strEmptyIni)), JA_OK);
    FakeCentralWindow central;
    QAddCameraWidget dialog(&central, 2);
    QVERIFY(dialog.InitWidget());
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.AddressEdit()->setText(QStringLiteral("10.1.2.3"));
    dialog.GetOKBtn()->click();
    // The dialog registers nothing itself. It finds the central window through its parent and
    // hands it the typed address.
    QCOMPARE(central.m_asked, QStringList{"10.1.2.3"});
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.GetCameraID(), 77LL);
    QCOMPARE(dialog.GetCameraIP(), QStringLiteral("10.1.2.3"));

    // A negative id is the refusal: the dialog shows one message and is not accepted.
    central.m_lAnswer = -1;
    QAddCameraWidget refused(&central, 2);
    QVERIFY(refused.InitWidget());
    QSignalSpy refusedAccepted(&refused, &QDialog::accepted);
    refused.AddressEdit()->setText(QStringLiteral("10.1.2.4"));
    refused.GetOKBtn()->click();
    QCOMPARE(refusedAccepted.count(), 0);
    QCOMPARE(g_messages.size(), 1);
}

void TestDeviceTree::languageChange()
{
    QDevListWidget* pList = MakeList();
    QVERIFY(pList);
    QTranslator translator;
    // The translation file has to lie next to the test program, or the test ends here.
    QVERIFY(translator.load(QStringLiteral("VOVI_zu.qm"), QCoreApplication::applicationDirPath()));
    const QString strAuto = translator.translate("QDevListWidget", "Auto-Refresh");
    const QString strRefresh = translator.translate("QDevListWidget", "Refresh");
    // translate() gives an empty string for an unknown text. Without this check a missing
    // translation could not be told from a list that ignores the language.
    QVERIFY(!strAuto.isEmpty() && strAuto != QStringLiteral("Auto-Refresh"));
    // The language change rescans, and a refresh during the first scan would be dropped, leaving
    // the wait below without a report.
    WaitScanThreadEnded(*pList);
    QSignalSpy finished(pList, &QDevListWidget::SigUpdatePreTitle);
    QCoreApplication::installTranslator(&translator);
    // Qt passes the change on through events, so the new text may appear a little later than the
    // call.
    QTRY_COMPARE(pList->AutoRefreshBox()->text(), strAuto);
    QCOMPARE(pList->RefreshButton()->toolTip(), strRefresh);
    // The switch rescans; the roots keep their names.
    QVERIFY(finished.count() > 0 || finished.wait(15000));
    QCOMPARE(pList->GigERoot()->text(0), QStringLiteral("GigE"));
    QCOMPARE(pList->USBRoot()->text(0), QStringLiteral("USB"));
    // Removed while the translator still exists, and the texts must then go back to the source
    // language.
    QCoreApplication::removeTranslator(&translator);
    QTRY_COMPARE(pList->AutoRefreshBox()->text(), QStringLiteral("Auto-Refresh"));
}

// The full QApplication is needed here, as the tests show widgets, open menus and use the
// clipboard.
QTEST_MAIN(TestDeviceTree)
#include "tst_DeviceTree.moc"
