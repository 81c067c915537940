// Tests of the camera-control layer over its virtual backend.
#include "ZiDovuzoRidavazTest.h"
#include "fwpackage_fixture.h"

#include <arv.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <chrono>
#include <future>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The fixture most tests lean on, so a change here moves expected counts. It declares six devices:
// A to D speak GigE, E and F USB3, which gives the 6 of a full enumeration and the 4 of a
// GigE-only one. B's user name is exactly 16 characters long, C's address lies outside its host
// interface's subnet, D is marked in use, and F is a boot loader. Tests find devices by serial, so
// serials must stay distinct.
const char kSettings[] =
    "[General]\n"
    "SimulatedCameras=true\n"
    "GigEInterfaces=lo\n"
    "[SimCameraA]\n"
    "Model=mono\nTransport=GigE\nMAC=00:1A:2B:3C:4D:5E\nIP=192.168.1.20\nMask=255.255.255.0\n"
    "Gateway=192.168.1.1\nIPConfig=5\nModelName=TST-MONO\nVersion=V1.0 build 1\n"
    "Serial=TSTMONO1\nUserName=Left\nHostInterface=192.168.1.5\nBoardType=0x1101\n"
    "[SimCameraB]\n"
    "Model=color\nTransport=GigE\nMAC=00:1A:2B:3C:4D:5F\nIP=192.168.1.21\nMask=255.255.255.0\n"
    "Gateway=192.168.1.1\nIPConfig=6\nModelName=TST-COLOR\nSerial=TSTCOL1\n"
    "UserName=ABCDEFGHIJKLMNOP\nHostInterface=192.168.1.5\n"
    "[SimCameraC]\n"
    "Model=mono\nTransport=GigE\nMAC=00:1A:2B:3C:4D:60\nIP=10.0.0.40\nMask=255.0.0.0\n"
    "Gateway=10.0.0.1\nIPConfig=5\nSerial=TSTFAR1\nUserName=\nHostInterface=192.168.1.5\n"
    "[SimCameraD]\n"
    "Model=mono\nTransport=GigE\nMAC=00:1A:2B:3C:4D:61\nIP=192.168.1.23\nMask=255.255.255.0\n"
    "Gateway=192.168.1.1\nSerial=TSTBUSY1\nHostInterface=192.168.1.5\nInUse=true\n"
    "[SimCameraE]\n"
    "Model=usb3\nTransport=USB3\nModelName=TST-U3\nVersion=V2.0\nSerial=TSTUSB1\nUserName=Bench\nBcdUSB=0x300\n"
    "[SimCameraF]\n"
    "Model=bootloader\nTransport=USB3\nSerial=TSTBOOT1\nControlInEndpoint=0\nBoardType=0x2101\n";

// Reads a record field by byte offset, so the tests pin the record's binary layout and not just
// its member names. The offset plus 4 must stay inside the record.
uint32_t u32At(const JA_CC_DEVICE_INFO *r, size_t offset)
{
    // Copying the bytes avoids an unaligned or wrongly typed read; the value comes out in the
    // machine's own byte order.
    uint32_t v;
    std::memcpy(&v, reinterpret_cast<const char *>(r) + offset, 4);
    return v;
}

// Reads a fixed-width text field by byte offset. The result is a copy, so it may outlive the
// record.
QByteArray textAt(const JA_CC_DEVICE_INFO *r, size_t offset, size_t width)
{
    const char *p = reinterpret_cast<const char *>(r) + offset;
    // A field may be full and carry no NUL, so the search for the end is bounded by the width:
    // "ABCDEFGHIJKLMNOP" in a 16-byte field yields all 16 characters, and a field starting with
    // NUL yields an empty array.
    return QByteArray(p, int(strnlen(p, width)));
}

// A handle made from a fresh enumeration, destroyed at scope end.
struct Handle {
    // Stays null when the enumeration fails or no device has the serial, which is why tests check
    // it before relying on the handle.
    void *h = nullptr;
    // A copy of the enumerated entry as it was at construction. It doesn't follow later changes,
    // so a test that wants to see a new address makes a second Handle.
    JA_CC_DEVICE_INFO record{};
    explicit Handle(const char *serial)
    {
        JA_CC_DEVICE_INFO_LIST list{};
        if (JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &list) != JA_OK)
            return;
        for (unsigned i = 0; i < list.nDeviceNum; i++) {
            const JA_CC_DEVICE_INFO *d = list.pDeviceInfo[i];
            // The serial lies at a different place per transport: 16 bytes at offset 196 for GigE,
            // 64 bytes at offset 428 otherwise. TSTMONO1 is thus looked up at 196 and TSTUSB1 at
            // 428.
            size_t off = d->nTLayerType == JA_GIGE_DEVICE ? 196 : 428;
            size_t width = d->nTLayerType == JA_GIGE_DEVICE ? 16 : 64;
            if (textAt(d, off, width) == serial) {
                record = *d;
                JA_CC_CreateHandle(&h, &record);
                return;
            }
        }
    }
    // Destroying also releases a device that is still open, so tests need no close of their own. A
    // test that destroys h itself must set it to null, or the same handle would be destroyed
    // twice.
    ~Handle() { JA_CC_DestroyHandle(h); }
    // Opens exclusively with a switchover key of 0. The result code is handed back unchecked
    // because several tests expect a refusal.
    int open() { return JA_CC_OpenDevice(h, JA_ACCESS_Exclusive, 0); }
};

// A plain Aravis node map over the handle's transport-layer port.
struct NodeMap {
    // Null when the XML can't be fetched or the handle isn't open. The methods below need it set,
    // so tests check it or build the map right after a successful open.
    ArvGc *gc = nullptr;
    explicit NodeMap(void *handle)
    {
        unsigned len = 0;
        // The first call offers no buffer and only learns the length; the second fetches the text
        // into an array of that size. This rests on the layer reporting the needed length even
        // when it refuses the buffer, which xmlLengthReportedWhenBufferShort checks.
        JA_XML_GetGenICamXML(handle, nullptr, 0, &len);
        QByteArray xml(int(len), '\0');
        if (JA_XML_GetGenICamXML(handle, reinterpret_cast<unsigned char *>(xml.data()), len, &len) != JA_OK)
            return;
        // The pointer is borrowed: no reference is taken or dropped here. It is null until the
        // device is open, and then gc stays null too.
        auto *device = static_cast<ArvDevice *>(JA_CC_GetTlProxy(handle));
        if (device != nullptr)
            gc = arv_gc_new(device, xml.constData(), size_t(len));
    }
    ~NodeMap()
    {
        // A null pointer isn't a valid object for g_object_unref, so a map that was never built is
        // skipped.
        if (gc != nullptr)
            g_object_unref(gc);
    }
    bool has(const char *name) const { return arv_gc_get_node(gc, name) != nullptr; }
    // Writes any kind of feature from text. False means either that the node doesn't exist or that
    // the write failed; code is stored only once the node is found, so it keeps its old value for
    // an unknown name.
    bool set(const char *name, const char *value, int *code = nullptr)
    {
        GError *error = nullptr;
        ArvGcNode *node = arv_gc_get_node(gc, name);
        if (node == nullptr)
            return false;
        arv_gc_feature_node_set_value_from_string(ARV_GC_FEATURE_NODE(node), value, &error);
        // The code has to be read before g_clear_error frees the error. A successful write stores
        // 0.
        if (code != nullptr)
            *code = error ? error->code : 0;
        bool ok = error == nullptr;
        g_clear_error(&error);
        return ok;
    }
    // Frames only on TriggerSoftware (the source, where the camera has one).
    bool softwareTriggered()
    {
        // A failed TriggerMode write ends the chain at once. A camera without TriggerSource passes
        // on TriggerMode alone.
        return set("TriggerMode", "On") && (!has("TriggerSource") || set("TriggerSource", "Software"));
    }
    bool execute(const char *name)
    {
        GError *error = nullptr;
        ArvGcNode *node = arv_gc_get_node(gc, name);
        // The type is checked before the cast below, so naming a feature that isn't a command
        // returns false.
        if (node == nullptr || !ARV_IS_GC_COMMAND(node))
            return false;
        arv_gc_command_execute(ARV_GC_COMMAND(node), &error);
        bool ok = error == nullptr;
        g_clear_error(&error);
        return ok;
    }
    // An unknown node and a failed read both give an empty array, so callers can't tell them
    // apart; tests compare with an expected value or ask for a non-empty one.
    QByteArray get(const char *name)
    {
        GError *error = nullptr;
        ArvGcNode *node = arv_gc_get_node(gc, name);
        if (node == nullptr)
            return QByteArray();
        const char *v = arv_gc_feature_node_get_value_as_string(ARV_GC_FEATURE_NODE(node), &error);
        // The text belongs to the node, so it is copied before returning; after an error it isn't
        // used at all.
        QByteArray out = error ? QByteArray() : QByteArray(v);
        g_clear_error(&error);
        return out;
    }
};

// A single-device firmware package for the given board types.
bool writePackage(const QString &path, std::vector<uint32_t> types)
{
    // The board types in the header decide whether a camera takes the package. TSTMONO1 declares
    // board 0x1101, so a package listing 0x1101 is accepted and one listing only 0x2222 is refused
    // as a mismatch.
    fwfixture::Header header;
    header.devTypes = std::move(types);
    const auto bytes = fwfixture::BuildContainer({{"app.bin", fwfixture::Payload(3000, 7)}}, header);
    return fwfixture::WriteFile(path.toStdString(), bytes);
}

// Written by the callback and read by the test, possibly on different threads, hence atomic. The
// test presets it to true, so reading false proves that the callback ran and ran elsewhere.
std::atomic<bool> g_callbackOnCallerThread{false};
std::thread::id g_testThread;

// The user pointer must be a std::atomic<int> that stays alive for as long as the callback may
// run; the tests use a local one declared after the handle.
void onException(unsigned int message, void *user)
{
    // The thread flag is stored before the message. A test that has seen the message can therefore
    // rely on the flag being up to date.
    g_callbackOnCallerThread = std::this_thread::get_id() == g_testThread;
    static_cast<std::atomic<int> *>(user)->store(int(message));
}

} // namespace

// Each test function runs between a fresh init and the next one, so it may remove, re-address or
// reconfigure cameras without harm to those after it. QtTest calls the _data function of the same
// name first and then runs the test once per row. The tests drive the public JA_ calls and use the
// jasdk_test_ hooks to stage failures, while Handle and NodeMap clean up even when a failed check
// returns early.
class TestCamsdk : public QObject {
    Q_OBJECT

private:
    // Shared by all tests and removed at the end of the run. Files stay between tests and rows, so
    // a test rewrites what it needs and removes an old FIFO before making a new one.
    QTemporaryDir m_dir;
    QString m_settings;
    // One frame buffer, allocated and touched once: large enough for any
    // simulated camera's frame.
    std::vector<unsigned char> buf = std::vector<unsigned char>(48u << 20);

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void settingsFile_data();
    void settingsFile();
    void settingsFileThatIsAFifo();
    void recordFields_data();
    void recordFields();
    void fullTextFieldKeepsNeighbours();
    void accessModes_data();
    void accessModes();
    void openRules_data();
    void openRules();
    void secondExclusiveOpenRefused();
    void xmlLengthReportedWhenBufferShort();
    void framesArriveAtSetRate();
    void tooSmallBufferIsRefused();
    void triggeredModeWaitsForSoftwareTrigger();
    void stopWakesBlockedFrameWait();
    void waitingReadersGetOneFrameEach();
    void tlProxyGoesThroughLayer();
    void tlProxyFailsAfterClose();
    void forcedIpShowsAtNextEnumeration();
    void forceIpArguments_data();
    void forceIpArguments();
    void upgradeProgressReachesHundred();
    void upgradeScripted_data();
    void upgradeScripted();
    void bootLoaderDebugBlock();
    void disconnectCallbackFromLayerThread();
    void lossWakesBlockedFrameWait_data();
    void lossWakesBlockedFrameWait();
    void removedDeviceFailsAndLeavesList();
    void scriptedResultAppliesOnce();
    void latchHoldsCall();
    void badArguments();
    void networkStatisticsCountFrames();
    void concurrentUseOfOneDevice();
};

void TestCamsdk::initTestCase()
{
    // QtTest calls the test functions on this same thread, which lets onException tell whether it
    // was called from the test or from another thread.
    g_testThread = std::this_thread::get_id();
    QVERIFY(m_dir.isValid());
    m_settings = m_dir.filePath("ZiDovuzoRidavaz.ini");
    QFile f(m_settings);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kSettings);
    // Closing flushes the text to disk; init hands the layer only the path, so the contents must
    // be complete by then.
    f.close();
}

void TestCamsdk::init()
{
    // Every test starts from the file's devices in their initial state.
    jasdk_test_reset();
    // Loading after the reset gives every test the six devices of kSettings, which the expected
    // counts of 6, 5 and 4 build on.
    QCOMPARE(jasdk_test_set_settings_file(m_settings.toUtf8().constData()), JA_OK);
}

void TestCamsdk::cleanupTestCase()
{
    jasdk_test_reset();
}

void TestCamsdk::settingsFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("result");
    QTest::addColumn<uint>("devices");
    QTest::newRow("simulation off") << QByteArray("[General]\nSimulatedCameras=false\n"
                                                  "[SimCameraA]\nModel=mono\nSerial=X1\n")
                                    << JA_OK << 0u;
    // Without a General group simulation counts as off: the file is accepted, yet its camera
    // doesn't appear.
    QTest::newRow("no General group") << QByteArray("[SimCameraA]\nModel=mono\nSerial=X1\n") << JA_OK << 0u;
    // Three groups give one device: SimCameraA counts, SimCameraB has an unknown model, and the
    // group named Other isn't taken as a camera although its model is a known one.
    QTest::newRow("unknown model skipped")
        << QByteArray("[General]\nSimulatedCameras=true\n[SimCameraA]\nModel=mono\nSerial=X1\n"
                      "[SimCameraB]\nModel=teapot\nSerial=X2\n[Other]\nModel=mono\nSerial=X3\n")
        << JA_OK << 1u;
    // A file that is not an INI file is refused; the previous devices stay.
    QTest::newRow("not an INI file") << QByteArray("\x01\x02 garbage [[[\n=") << JA_E_PARAMETER << 6u;
}

void TestCamsdk::settingsFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    QFETCH(uint, devices);
    const QString path = m_dir.filePath("other.ini");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    QCOMPARE(jasdk_test_set_settings_file(path.toUtf8().constData()), result);
    JA_CC_DEVICE_INFO_LIST list{};
    QCOMPARE(JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &list), JA_OK);
    QCOMPARE(list.nDeviceNum, devices);
    // A path with no file is refused in every row. The check comes last so that it can't influence
    // the device count compared above.
    QCOMPARE(jasdk_test_set_settings_file(m_dir.filePath("missing.ini").toUtf8().constData()), JA_E_PARAMETER);
}

void TestCamsdk::settingsFileThatIsAFifo()
{
    // A FIFO in the settings file's place is refused at once; reading it
    // would wait for a writer for ever (and keep the program from ending).
    const QString path = m_dir.filePath("fifo.ini");
    // mkfifo fails when the name is already taken, so a leftover is removed first.
    QFile::remove(path);
    QCOMPARE(mkfifo(path.toUtf8().constData(), 0600), 0);
    // The call runs on a thread of its own, so a blocked read turns into a failed check after 10 s
    // instead of hanging the whole test program.
    std::packaged_task<int()> task([&]() { return jasdk_test_set_settings_file(path.toUtf8().constData()); });
    // The future must be taken before the task is moved into the thread.
    std::future<int> result = task.get_future();
    std::thread thread(std::move(task));
    const bool bReturned = result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!bReturned) {
        // Blocked: opening and closing the other end lets it go.
        const int fd = open(path.toUtf8().constData(), O_RDWR | O_NONBLOCK);
        // On Linux a FIFO opened for both reading and writing doesn't wait for a peer. The open
        // releases a reader stuck in its own open, and the close then gives that reader an end of
        // file.
        if (fd >= 0)
            close(fd);
    }
    // The join comes before the checks: a failing QVERIFY2 returns from the function, and
    // destroying a thread that is still joinable would end the program.
    thread.join();
    QVERIFY2(bReturned, "blocked on the FIFO");
    QCOMPARE(result.get(), int(JA_E_PARAMETER));
    JA_CC_DEVICE_INFO_LIST list{};
    QCOMPARE(JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &list), JA_OK);
    QCOMPARE(list.nDeviceNum, 6u); // the previous file's devices stay
}

void TestCamsdk::recordFields_data()
{
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<uint>("transport");
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<uint>("ip");
    QTest::addColumn<uint>("ipConfig");
    QTest::addColumn<uint>("extra"); // GigE: host interface; USB3: bcdUSB

    // Addresses are one byte per dotted number with the first number highest, so 0xC0A80114 ends
    // in 0x14, the 20 of the declared camera address, and 0xC0A80105 ends in the 5 of its host
    // interface.
    QTest::newRow("GigE mono") << QByteArray("TSTMONO1") << uint(JA_GIGE_DEVICE) << QByteArray("TST-MONO")
                               << QByteArray("Left") << 0xC0A80114u << 5u << 0xC0A80105u;
    // This camera declares no ModelName, and the empty model here makes the test skip that
    // comparison. Its empty UserName is declared, and that one is compared.
    QTest::newRow("GigE on another subnet") << QByteArray("TSTFAR1") << uint(JA_GIGE_DEVICE) << QByteArray()
                                            << QByteArray() << 0x0A000028u << 5u << 0xC0A80105u;
    QTest::newRow("USB3") << QByteArray("TSTUSB1") << uint(JA_USB_DEVICE) << QByteArray("TST-U3")
                          << QByteArray("Bench") << 0u << 0u << 0x300u;
}

void TestCamsdk::recordFields()
{
    QFETCH(QByteArray, serial);
    QFETCH(uint, transport);
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, user);
    QFETCH(uint, ip);
    QFETCH(uint, ipConfig);
    QFETCH(uint, extra);

    JA_CC_DEVICE_INFO_LIST list{};
    QCOMPARE(JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &list), JA_OK);
    QCOMPARE(list.nDeviceNum, 6u);
    const JA_CC_DEVICE_INFO *r = nullptr;
    for (unsigned i = 0; i < list.nDeviceNum; i++) {
        const JA_CC_DEVICE_INFO *d = list.pDeviceInfo[i];
        // Both serial positions are tried without asking for the transport. The transport check
        // after the loop then catches a record whose serial was found under the wrong layout.
        if (textAt(d, 196, 16) == serial || textAt(d, 428, 64) == serial)
            r = d;
    }
    QVERIFY(r != nullptr);
    QCOMPARE(u32At(r, 12), transport);
    // A handle's fresh record is the enumerated one.
    {
        void *h = nullptr;
        QCOMPARE(JA_CC_CreateHandleWithoutLog(&h, r), JA_OK);
        JA_CC_DEVICE_INFO fresh{};
        QCOMPARE(JA_CC_GetDeviceInfo(h, &fresh), JA_OK);
        // The whole record is compared byte by byte, so unused bytes have to match as well. The
        // handle was never opened: reading the record needs only a handle.
        QCOMPARE(std::memcmp(&fresh, r, sizeof fresh), 0);
        QCOMPARE(JA_CC_DestroyHandle(h), JA_OK);
    }
    if (transport == JA_GIGE_DEVICE) {
        QCOMPARE(textAt(r, 196, 16), serial);
        QCOMPARE(u32At(r, 40), ip);
        QCOMPARE(u32At(r, 36), ipConfig);
        QCOMPARE(u32At(r, 228), extra);
        QVERIFY(u32At(r, 44) != 0);  // mask
        QVERIFY(u32At(r, 48) != 0);  // gateway
        QVERIFY(!textAt(r, 52, 32).isEmpty()); // manufacturer
        if (!model.isEmpty())
            QCOMPARE(textAt(r, 84, 32), model);
        QCOMPARE(textAt(r, 212, 16), user); // empty when declared empty
        QVERIFY(u32At(r, 4) <= 0xFFFF);
        QVERIFY(u32At(r, 4) != 0 || u32At(r, 8) != 0);
    } else {
        QCOMPARE(textAt(r, 428, 64), serial);
        QCOMPARE(textAt(r, 172, 64), model);
        QCOMPARE(textAt(r, 492, 64), user);
        QCOMPARE(u32At(r, 556), extra);
        QVERIFY(*(reinterpret_cast<const unsigned char *>(r) + 32) != 0); // control-in endpoint
    }
}

void TestCamsdk::fullTextFieldKeepsNeighbours()
{
    // A 16-character user name fills its field without a NUL; the host
    // interface right behind it must stay intact.
    Handle cam("TSTCOL1");
    QVERIFY(cam.h);
    // All 16 bytes are compared, so a name cut to 15 characters to make room for a NUL would fail.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&cam.record) + 212, 16), QByteArray("ABCDEFGHIJKLMNOP"));
    // The name starts at 212 and is 16 bytes wide, so this field begins at 228 with no gap. A
    // stray NUL after the name would, on a little-endian machine, turn 0xC0A80105 into 0xC0A80100.
    QCOMPARE(u32At(&cam.record, 228), 0xC0A80105u);
    JA_CC_DEVICE_INFO fresh{};
    QCOMPARE(JA_CC_GetDeviceInfo(cam.h, &fresh), JA_OK);
    QCOMPARE(std::memcmp(&fresh, &cam.record, sizeof fresh), 0);
}

void TestCamsdk::openRules_data()
{
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<bool>("accessible");
    QTest::addColumn<int>("openResult");
    QTest::newRow("free") << QByteArray("TSTMONO1") << true << JA_OK;
    // Follows from InUse=true in the settings; the next row follows from an address that the
    // camera's host interface can't reach.
    QTest::newRow("held by another client") << QByteArray("TSTBUSY1") << false << JA_E_ACCESS_DENIED;
    QTest::newRow("other subnet") << QByteArray("TSTFAR1") << false << JA_E_NETER;
    QTest::newRow("USB3") << QByteArray("TSTUSB1") << true << JA_OK;
    QTest::newRow("USB3 boot loader") << QByteArray("TSTBOOT1") << true << JA_OK;
}

void TestCamsdk::openRules()
{
    QFETCH(QByteArray, serial);
    QFETCH(bool, accessible);
    QFETCH(int, openResult);
    Handle cam(serial.constData());
    QVERIFY(cam.h);
    // Accessibility is asked before the open, because a device held by the test's own handle would
    // count as inaccessible too.
    QCOMPARE(JA_CC_IsDeviceAccessible(&cam.record, JA_ACCESS_Exclusive), accessible);
    QCOMPARE(cam.open(), openResult);
}

void TestCamsdk::accessModes_data()
{
    QTest::addColumn<unsigned>("mode");
    QTest::addColumn<int>("openResult");
    QTest::newRow("exclusive") << JA_ACCESS_Exclusive << JA_OK;
    QTest::newRow("control") << JA_ACCESS_Control << JA_OK;
    QTest::newRow("exclusive with switchover") << JA_ACCESS_ExclusiveWithSwitch << JA_E_SUPPORT;
    QTest::newRow("control with switchover") << JA_ACCESS_ControlWithSwitch << JA_E_SUPPORT;
    QTest::newRow("monitor") << JA_ACCESS_Monitor << JA_E_PARAMETER;
    QTest::newRow("unknown") << 0u << JA_E_PARAMETER;
}

void TestCamsdk::accessModes()
{
    // The switchover key is not offered: a mode that would take it is
    // refused as unsupported, never opened as if it were another mode.
    QFETCH(unsigned, mode);
    QFETCH(int, openResult);
    Handle cam("TSTMONO1");
    QVERIFY(cam.h);
    // The key is passed in every mode. The exclusive and control modes open in spite of it, so
    // only the mode decides the outcome.
    QCOMPARE(JA_CC_OpenDevice(cam.h, mode, 0x1234), openResult);
    // The expected code depends on the call before. After a successful open the handle is already
    // in use, so the answer is JA_E_CALLORDER; after a refusal the upgrade open must refuse for
    // the same reason, for example JA_E_SUPPORT both times.
    QCOMPARE(JA_CC_OpenDeviceForUpgrade(cam.h, mode, 0x1234), openResult == JA_OK ? JA_E_CALLORDER : openResult);
    // A refused open must leave nothing behind: the device is still free, and the same handle can
    // then open it in exclusive mode.
    if (openResult != JA_OK) {
        QVERIFY(JA_CC_IsDeviceAccessible(&cam.record, JA_ACCESS_Exclusive));
        QCOMPARE(cam.open(), JA_OK);
    }
}

void TestCamsdk::secondExclusiveOpenRefused()
{
    Handle first("TSTMONO1");
    Handle second("TSTMONO1");
    QVERIFY(first.h && second.h);
    QCOMPARE(first.open(), JA_OK);
    // The two refusals differ: opening the same handle again is a wrong order of calls, while
    // opening through another handle is denied access.
    QCOMPARE(first.open(), JA_E_CALLORDER);
    QCOMPARE(second.open(), JA_E_ACCESS_DENIED);
    QVERIFY(!JA_CC_IsDeviceAccessible(&second.record, JA_ACCESS_Exclusive));
    // Destroying an open handle releases the device.
    QCOMPARE(JA_CC_DestroyHandle(first.h), JA_OK);
    // Keeps the destructor of first from destroying the handle a second time.
    first.h = nullptr;
    QVERIFY(JA_CC_IsDeviceAccessible(&second.record, JA_ACCESS_Exclusive));
    QCOMPARE(second.open(), JA_OK);
}

void TestCamsdk::xmlLengthReportedWhenBufferShort()
{
    Handle cam("TSTMONO1");
    QVERIFY(cam.h);
    unsigned char small[16];
    // A known pattern makes stray writes visible: the refused call must leave all 16 bytes at 0xAB
    // and still report the length it needs.
    std::memset(small, 0xAB, sizeof small);
    unsigned len = 0;
    QCOMPARE(JA_XML_GetGenICamXML(cam.h, small, sizeof small, &len), JA_E_BUFOVER);
    QVERIFY(len > sizeof small);
    for (unsigned char c : small)
        QCOMPARE(c, static_cast<unsigned char>(0xAB)); // nothing half-copied

    QByteArray xml(int(len), '\0');
    unsigned len2 = 0;
    QCOMPARE(JA_XML_GetGenICamXML(cam.h, reinterpret_cast<unsigned char *>(xml.data()), len, &len2), JA_OK);
    QCOMPARE(len2, len);
    QVERIFY(xml.contains("RegisterDescription"));
}

void TestCamsdk::framesArriveAtSetRate()
{
    Handle cam("TSTMONO1");
    QCOMPARE(cam.open(), JA_OK);
    {
        NodeMap map(cam.h);
        QVERIFY(map.gc);
        // Not every camera model has this switch, so it is set only where it exists.
        if (map.has("AcquisitionFrameRateEnable"))
            QVERIFY(map.set("AcquisitionFrameRateEnable", "true"));
        QVERIFY(map.set("AcquisitionFrameRate", "50"));
        // Small frames: the rate is the schedule's, not how fast a loaded
        // machine draws large test patterns.
        QVERIFY(map.set("Width", "320"));
        QVERIFY(map.set("Height", "240"));
        // A short exposure, so that the set rate is what limits the camera.
        QVERIFY(map.set("ExposureTime", "1000"));
    }
    // Enough buffers that a slow consumer loses nothing here.
    QCOMPARE(JA_CC_SetImageNodeNum(cam.h, 64), JA_OK);
    QCOMPARE(JA_CC_StartGrabbing(cam.h), JA_OK);
    GrabFrameInfo info{};
    QCOMPARE(JA_CC_GetOneFrameTimeout(cam.h, buf.data(), unsigned(buf.size()), &info, 2000), JA_OK);
    // Numbering starts at 1 with each grab's first frame, and the loops below expect every number
    // in turn, so one dropped frame fails the test.
    QCOMPARE(info.nFrameNum, 1u);
    QVERIFY(info.nWidth > 0 && info.nHeight > 0);
    QCOMPARE(info.enPixelType, JaGvspPixelType(JA_PixelType_Gvsp_Mono8));
    QVERIFY(info.nFrameLen > 0);
    // Frames are stamped when made. The producer keeps to its schedule, so
    // a late start on a loaded machine is followed by a short catch-up: the
    // rate is measured after it, over 50 periods of 20 ms (frames 11 to 61),
    // where the lateness of one end frame weighs little. The band excludes a
    // camera at half or twice the rate (2000 ms or 500 ms).
    for (unsigned i = 2; i <= 11; i++) {
        QCOMPARE(JA_CC_GetOneFrameTimeout(cam.h, buf.data(), unsigned(buf.size()), &info, 2000), JA_OK);
        QCOMPARE(info.nFrameNum, i);
    }
    // The stamp of frame 11, the last one read in the loop above.
    const int64_t first = info.nHostTimeStamp;
    for (unsigned i = 12; i <= 61; i++) {
        QCOMPARE(JA_CC_GetOneFrameTimeout(cam.h, buf.data(), unsigned(buf.size()), &info, 2000), JA_OK);
        QCOMPARE(info.nFrameNum, i);
    }
    const int64_t span = info.nHostTimeStamp - first;
    // Fifty periods of 20 ms make 1000 ms. The band of 800 to 1250 ms allows an average period of
    // 16 to 25 ms, that is 62.5 down to 40 frames per second.
    QVERIFY2(span >= 800 && span <= 1250, qPrintable(QString::number(span)));
    QCOMPARE(JA_CC_StopGrabbing(cam.h), JA_OK);
    QCOMPARE(JA_CC_StopGrabbing(cam.h), JA_E_CALLORDER);
    // After a stop a read reports JA_E_CALLORDER and not JA_E_NODATA. Grab threads can use that
    // difference to end their loop, as the reader in concurrentUseOfOneDevice does.
    QCOMPARE(JA_CC_GetOneFrameTimeout(cam.h, buf.data(), unsigned(buf.size()), &info, 10), JA_E_CALLORDER);
}

void TestCamsdk::tooSmallBufferIsRefused()
{
    Handle cam("TSTMONO1");
    QCOMPARE(cam.open(), JA_OK);
    QCOMPARE(JA_CC_StartGrabbing(cam.h), JA_OK);
    std::vector<unsigned char> buf(64);
    // The buffer has 64 bytes but the call is told 63, so this last byte acts as a guard that must
    // keep its value. This local buffer hides the large member of the same name.
    buf.back() = 0x5A;
    GrabFrameInfo info{};
    QCOMPARE(JA_CC_GetOneFrameTimeout(cam.h, buf.data(), unsigned(buf.size()) - 1, &info, 2000), JA_E_BUFOVER);
    QCOMPARE(buf.back(), static_cast<unsigned char>(0x5A));
    // A refused frame reports no length, so a caller can't take it for a partial one.
    QCOMPARE(info.nFrameLen, 0u);
}

void TestCamsdk::triggeredModeWaitsForSoftwareTrigger()
{
    Handle cam("TSTMONO1");
    QCOMPARE(cam.open(), JA_OK);
    NodeMap map(cam.h);
    QVERIFY(map.gc);
    // The trigger mode is set before the grab starts; otherwise free-running frames could already
    // be waiting and the first read would not run into its time-out.
    QVERIFY(map.softwareTriggered());
    QCOMPARE(JA_CC_StartGrabbing(cam.h), JA_OK);
    GrabFrameInfo info{};
    QCOMPARE(JA_CC_GetOneFrameTimeout(cam.h, buf.data(), unsigned(buf.size()), &info, 300), JA_E_NODATA);
    QVERIFY(map.execute("TriggerSoftware"));
    QCOMPARE(JA_CC_GetOneFrameTimeout(cam.h, buf.data(), unsigned(buf.size()), &info, 2000), JA_OK);
    QCOMPARE(info.nFrameNum, 1u);
    // One trigger gives exactly one frame, so a further read finds nothing.
    QCOMPARE(JA_CC_GetOneFrameTimeout(cam.h, buf.data(), unsigned(buf.size()), &info, 200), JA_E_NODATA);
}

void TestCamsdk::stopWakesBlockedFrameWait()
{
    Handle cam("TSTMONO1");
    QCOMPARE(cam.open(), JA_OK);
    // The map is a temporary and is gone after this statement. The trigger settings stay because
    // they were written to the camera.
    QVERIFY(NodeMap(cam.h).softwareTriggered());
    QCOMPARE(JA_CC_StartGrabbing(cam.h), JA_OK);
    std::atomic<int> result{1};
    std::thread waiter([&] {
        GrabFrameInfo info{};
        result = JA_CC_GetOneFrameTimeout(cam.h, buf.data(), unsigned(buf.size()), &info, 10000);
    });
    // Gives the other thread time to enter its frame wait, so that the close really has a blocked
    // reader to wake.
    QThread::msleep(100);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(JA_CC_CloseDevice(cam.h), JA_OK); // closing stops the grab
    waiter.join();
    // The reader would wait 10 s on its own, so ending within 5 s shows that the close woke it.
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(result.load(), JA_E_CALLORDER);
}

// Readers already blocked when frames come each get a frame of their own,
// whole, in their own buffer; a reader that gave up before a frame came
// gets nothing written into its buffer later.
void TestCamsdk::waitingReadersGetOneFrameEach()
{
    Handle cam("TSTMONO1");
    QCOMPARE(cam.open(), JA_OK);
    NodeMap map(cam.h);
    QVERIFY(map.softwareTriggered());
    QCOMPARE(JA_CC_StartGrabbing(cam.h), JA_OK);

    const size_t size = 16u << 20;
    // This buffer belongs to a read that times out before any trigger. It is checked again at the
    // very end, after two frames were delivered, to catch a late write into memory its reader no
    // longer offers.
    std::vector<unsigned char> gaveUp(size, 0xA5);
    GrabFrameInfo info{};
    QCOMPARE(JA_CC_GetOneFrameTimeout(cam.h, gaveUp.data(), unsigned(size), &info, 50), JA_E_NODATA);

    struct Reader {
        // Each reader fills its buffer with 0xA5 first, which later shows how far the frame was
        // written.
        std::vector<unsigned char> buf = std::vector<unsigned char>(16u << 20, 0xA5);
        GrabFrameInfo info{};
        std::atomic<int> rc{1};
        std::thread t;
    } readers[2];
    for (Reader &r : readers)
        r.t = std::thread([&cam, &r] {
            r.rc = JA_CC_GetOneFrameTimeout(cam.h, r.buf.data(), unsigned(r.buf.size()), &r.info, 5000);
        });
    QThread::msleep(100); // both are waiting
    QVERIFY(map.execute("TriggerSoftware"));
    QThread::msleep(100);
    QVERIFY(map.execute("TriggerSoftware"));
    for (Reader &r : readers)
        r.t.join();

    std::vector<unsigned> numbers;
    for (const Reader &r : readers) {
        QCOMPARE(r.rc.load(), JA_OK);
        // The length must be below 16 MiB so that there is a tail left to examine. The pixel
        // format is Mono8, one byte per pixel, hence length equals width times height.
        QVERIFY(r.info.nFrameLen > 0 && r.info.nFrameLen < size);
        QCOMPARE(r.info.nFrameLen, unsigned(r.info.nWidth) * r.info.nHeight);
        // The frame fills its length and nothing beyond it.
        QVERIFY(std::any_of(r.buf.begin(), r.buf.begin() + r.info.nFrameLen, [](unsigned char b) { return b != 0xA5; }));
        QVERIFY(std::all_of(r.buf.begin() + r.info.nFrameLen, r.buf.end(), [](unsigned char b) { return b == 0xA5; }));
        numbers.push_back(r.info.nFrameNum);
    }
    // Either reader may get the first frame, so the numbers are sorted before comparing. Both
    // readers getting the same frame would show as 1, 1 or 2, 2.
    std::sort(numbers.begin(), numbers.end());
    QCOMPARE(numbers, (std::vector<unsigned>{1, 2}));
    QVERIFY(std::all_of(gaveUp.begin(), gaveUp.end(), [](unsigned char b) { return b == 0xA5; }));
    // Two triggers made two frames and both are taken, so this read must run out.
    QCOMPARE(JA_CC_GetOneFrameTimeout(cam.h, buf.data(), unsigned(buf.size()), &info, 100), JA_E_NODATA);
}

void TestCamsdk::lossWakesBlockedFrameWait_data()
{
    QTest::addColumn<bool>("removed");
    QTest::newRow("camera unplugged") << true;
    QTest::newRow("loss reported by the transport") << false;
}

// A grab thread waiting for a frame learns of a lost camera at once, not
// when its time-out runs out.
void TestCamsdk::lossWakesBlockedFrameWait()
{
    QFETCH(bool, removed);
    Handle cam("TSTMONO1");
    QCOMPARE(cam.open(), JA_OK);
    QVERIFY(NodeMap(cam.h).softwareTriggered());
    std::atomic<int> message{0};
    QCOMPARE(JA_CC_RegisterExceptionCallBack(cam.h, onException, &message), JA_OK);
    QCOMPARE(JA_CC_StartGrabbing(cam.h), JA_OK);
    std::vector<unsigned char> buf(8u << 20);
    // A future from std::async waits for its thread when destroyed. Being declared after buf and
    // cam, it goes first, so the buffer and handle outlive the read even if a check below returns
    // early.
    auto waiter = std::async(std::launch::async, [&] {
        GrabFrameInfo info{};
        return JA_CC_GetOneFrameTimeout(cam.h, buf.data(), unsigned(buf.size()), &info, 20000);
    });
    QThread::msleep(100);
    QCOMPARE(removed ? jasdk_test_remove_device("TSTMONO1") : jasdk_test_fire_disconnect("TSTMONO1"), JA_OK);
    // Two seconds against a read time-out of twenty: only a wake-up caused by the loss can be this
    // quick.
    QVERIFY2(waiter.wait_for(std::chrono::seconds(2)) == std::future_status::ready,
             "the frame wait sat out its time-out after the loss");
    QCOMPARE(waiter.get(), JA_E_NETER);
    GrabFrameInfo info{};
    // The loss sticks to the handle: a later read reports it as well, not an ordinary time-out.
    QCOMPARE(JA_CC_GetOneFrameTimeout(cam.h, buf.data(), unsigned(buf.size()), &info, 20000), JA_E_NETER);
}

void TestCamsdk::tlProxyGoesThroughLayer()
{
    Handle cam("TSTMONO1");
    QVERIFY(JA_CC_GetTlProxy(cam.h) == nullptr); // not open yet
    QCOMPARE(cam.open(), JA_OK);
    NodeMap map(cam.h);
    QVERIFY(map.gc);
    // The log is cleared after the open and the building of the map, so the count of 1 below
    // covers the Width write alone.
    jasdk_test_clear_write_log("TSTMONO1");

    QVERIFY(map.set("Width", "32"));
    QCOMPARE(map.get("Width"), QByteArray("32"));
    JasdkTestWrite log[8];
    size_t n = jasdk_test_write_log("TSTMONO1", log, 8);
    QCOMPARE(n, size_t(1));
    QCOMPARE(QByteArray(log[0].node), QByteArray("Width"));
    QCOMPARE(QByteArray(log[0].value), QByteArray("32"));

    // From here on the camera refuses writes to Width. Naming a node the camera doesn't have is
    // itself refused.
    QCOMPARE(jasdk_test_refuse_write("TSTMONO1", "Width", JA_E_WRITE_PROTECT), JA_OK);
    QCOMPARE(jasdk_test_refuse_write("TSTMONO1", "NoSuchNode", JA_E_WRITE_PROTECT), JA_E_PARAMETER);
    int code = 0;
    QVERIFY(!map.set("Width", "48", &code));
    // The layer's refusal reaches the node map as Aravis's own write-protect error, so code built
    // on Aravis can tell it from a lost connection.
    QCOMPARE(code, int(ARV_DEVICE_ERROR_PROTOCOL_ERROR_WRITE_PROTECT));
    QCOMPARE(map.get("Width"), QByteArray("32"));
    // With no array and a size of 0 the call only counts, and the count is unchanged from the one
    // accepted write.
    QCOMPARE(jasdk_test_write_log("TSTMONO1", nullptr, 0), size_t(1)); // refused writes are not logged
    QVERIFY(map.set("Height", "40")); // other registers stay writable
}

void TestCamsdk::tlProxyFailsAfterClose()
{
    Handle cam("TSTMONO1");
    QCOMPARE(cam.open(), JA_OK);
    auto *device = static_cast<ArvDevice *>(JA_CC_GetTlProxy(cam.h));
    QVERIFY(device != nullptr);
    // The extra reference keeps the object in memory past the close. The read below must then fail
    // with an orderly error, as it would for a node map still in use.
    g_object_ref(device); // a node map that outlives the open
    guint32 value = 0;
    GError *error = nullptr;
    QCOMPARE(JA_CC_CloseDevice(cam.h), JA_OK);
    QVERIFY(!arv_device_read_register(device, 0, &value, &error));
    QVERIFY(error != nullptr);
    QCOMPARE(error->code, int(ARV_DEVICE_ERROR_NOT_CONNECTED));
    g_clear_error(&error);
    g_object_unref(device);
}

void TestCamsdk::forcedIpShowsAtNextEnumeration()
{
    {
        Handle far("TSTFAR1");
        QVERIFY(far.h);
        // The failed open leaves the handle unopened, which is the state that forcing an address
        // requires.
        QCOMPARE(far.open(), JA_E_NETER);
        QCOMPARE(JA_GIGE_ForceIpEx(far.h, 0xC0A80164u, 0xFFFFFF00u, 0xC0A80101u), JA_OK);
    }
    // A second Handle enumerates again and so picks up the forced values. The new address shares
    // its first three bytes with the host interface, so with the 0xFFFFFF00 mask the camera is on
    // the same subnet and opens.
    Handle moved("TSTFAR1");
    QVERIFY(moved.h);
    QCOMPARE(u32At(&moved.record, 40), 0xC0A80164u);
    QCOMPARE(u32At(&moved.record, 44), 0xFFFFFF00u);
    QCOMPARE(u32At(&moved.record, 48), 0xC0A80101u);
    QVERIFY(JA_CC_IsDeviceAccessible(&moved.record, JA_ACCESS_Exclusive));
    QCOMPARE(moved.open(), JA_OK);
    // Forcing needs an unopened handle.
    QCOMPARE(JA_GIGE_ForceIpEx(moved.h, 0xC0A80165u, 0xFFFFFF00u, 0), JA_E_CALLORDER);

    // The short form keeps the mask of the device.
    Handle usb("TSTUSB1");
    QCOMPARE(JA_GIGE_ForceIp(usb.h, 0xC0A80166u), JA_E_SUPPORT);
    Handle mono("TSTMONO1");
    QCOMPARE(JA_GIGE_ForceIp(mono.h, 0xC0A80167u), JA_OK);
    Handle again("TSTMONO1");
    QCOMPARE(u32At(&again.record, 40), 0xC0A80167u);
    // Only an address was given, so the mask must still be the one declared in the settings.
    QCOMPARE(u32At(&again.record, 44), 0xFFFFFF00u);
}

void TestCamsdk::forceIpArguments_data()
{
    QTest::addColumn<uint>("ip");
    QTest::addColumn<uint>("mask");
    QTest::newRow("zero address") << 0u << 0xFFFFFF00u;
    QTest::newRow("loopback") << 0x7F000001u << 0xFF000000u;
    QTest::newRow("multicast") << 0xE0000001u << 0xFFFFFF00u;
    QTest::newRow("broadcast") << 0xFFFFFFFFu << 0xFFFFFF00u;
    // A mask must be a run of ones followed by zeros; 0xFF00FF00 has zeros between its ones.
    QTest::newRow("holes in mask") << 0xC0A80164u << 0xFF00FF00u;
    QTest::newRow("empty mask") << 0xC0A80164u << 0u;
}

void TestCamsdk::forceIpArguments()
{
    QFETCH(uint, ip);
    QFETCH(uint, mask);
    Handle cam("TSTMONO1");
    QCOMPARE(JA_GIGE_ForceIpEx(cam.h, ip, mask, 0), JA_E_PARAMETER);
    Handle again("TSTMONO1");
    // A refused request changes nothing: a fresh enumeration still shows the declared address,
    // whose last byte 0x14 is 20.
    QCOMPARE(u32At(&again.record, 40), 0xC0A80114u);
}

void TestCamsdk::upgradeProgressReachesHundred()
{
    const QString package = m_dir.filePath("fw.dav");
    // The camera's board 0x1101 is the second of two listed types, so the match has to look beyond
    // the first entry.
    QVERIFY(writePackage(package, {0x1100, 0x1101}));
    jasdk_test_script_upgrade(JASDK_TEST_UPGRADE_NORMAL, 100, 0, 300);

    Handle cam("TSTMONO1");
    QCOMPARE(cam.open(), JA_OK);
    unsigned percent = 7;
    // Asking for progress before any upgrade was started is a wrong order of calls, not a progress
    // of 0.
    QCOMPARE(JA_CC_GetUpgradeProcess(cam.h, &percent), JA_E_CALLORDER); // nothing started
    QCOMPARE(JA_CC_LocalUpgrade(cam.h, package.toUtf8().constData()), JA_OK);
    QCOMPARE(JA_CC_LocalUpgrade(cam.h, package.toUtf8().constData()), JA_E_UPG_CONFLICT);
    unsigned last = 0;
    QElapsedTimer timer;
    timer.start();
    bool sawBetween = false;
    // Polls every 10 ms. The value may stand still but never fall, and the 5 s limit makes a
    // stalled upgrade fail the check below instead of looping for ever.
    do {
        QCOMPARE(JA_CC_GetUpgradeProcess(cam.h, &percent), JA_OK);
        QVERIFY(percent >= last && percent <= 100);
        sawBetween = sawBetween || (percent > 0 && percent < 100);
        last = percent;
        QThread::msleep(10);
    } while (percent < 100 && timer.elapsed() < 5000);
    QCOMPARE(percent, 100u);
    // Proves that progress passes through values between 0 and 100, as a progress bar needs, and
    // doesn't jump straight to the end.
    QVERIFY(sawBetween);
}

void TestCamsdk::upgradeScripted_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<int>("startResult");
    QTest::addColumn<int>("progressResult");
    QTest::addColumn<uint>("finalPercent");
    // In this row and the next the upgrade starts and the outcome shows only in the progress call.
    // The remaining rows are refused at the start, so progress answers JA_E_CALLORDER and their
    // final percentage is not compared.
    QTest::newRow("failure at 40") << "fw.dav" << int(JASDK_TEST_UPGRADE_FAIL) << JA_OK
                                   << JA_E_UPG_INNER_ERR << 40u;
    QTest::newRow("stall at 60") << "fw.dav" << int(JASDK_TEST_UPGRADE_STALL) << JA_OK << JA_OK << 60u;
    QTest::newRow("package for another board") << "other.dav" << int(JASDK_TEST_UPGRADE_NORMAL)
                                               << JA_E_UPG_FILE_MISMATCH << JA_E_CALLORDER << 0u;
    QTest::newRow("not a package") << "junk.dav" << int(JASDK_TEST_UPGRADE_NORMAL)
                                   << JA_E_PACKET << JA_E_CALLORDER << 0u;
    QTest::newRow("cut short") << "short.dav" << int(JASDK_TEST_UPGRADE_NORMAL)
                               << JA_E_PACKET << JA_E_CALLORDER << 0u;
    QTest::newRow("one byte changed") << "flipped.dav" << int(JASDK_TEST_UPGRADE_NORMAL)
                                      << JA_E_PACKET << JA_E_CALLORDER << 0u;
    QTest::newRow("missing file") << "none.dav" << int(JASDK_TEST_UPGRADE_NORMAL) << JA_E_PARAMETER
                                  << JA_E_CALLORDER << 0u;
    QTest::newRow("empty file") << "empty.dav" << int(JASDK_TEST_UPGRADE_NORMAL) << JA_E_PARAMETER
                                << JA_E_CALLORDER << 0u;
    // Neither may block nor read without bound.
    QTest::newRow("named pipe") << "fw.fifo" << int(JASDK_TEST_UPGRADE_NORMAL) << JA_E_PARAMETER
                                << JA_E_CALLORDER << 0u;
    QTest::newRow("endless device") << "/dev/zero" << int(JASDK_TEST_UPGRADE_NORMAL) << JA_E_PARAMETER
                                    << JA_E_CALLORDER << 0u;
}

void TestCamsdk::upgradeScripted()
{
    QFETCH(QString, file);
    QFETCH(int, behaviour);
    QFETCH(int, startResult);
    QFETCH(int, progressResult);
    QFETCH(uint, finalPercent);
    // Every row writes the whole set of files and then uses one of them, so rows don't depend on
    // each other's order.
    QVERIFY(writePackage(m_dir.filePath("fw.dav"), {0x1101}));
    QVERIFY(writePackage(m_dir.filePath("other.dav"), {0x2222}));
    QFile whole(m_dir.filePath("fw.dav"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    QFile cut(m_dir.filePath("short.dav"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() - 7));
    cut.close();
    QByteArray changed = bytes;
    // Flips the lowest bit of the last byte and keeps the length, so a size check can't notice it;
    // only a check of the contents can.
    changed[changed.size() - 1] = static_cast<char>(changed.at(changed.size() - 1) ^ 0x01);
    QFile flipped(m_dir.filePath("flipped.dav"));
    QVERIFY(flipped.open(QIODevice::WriteOnly));
    flipped.write(changed);
    flipped.close();
    QFile junk(m_dir.filePath("junk.dav"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    QFile empty(m_dir.filePath("empty.dav"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // The rows before this one left a FIFO here, and mkfifo refuses an existing name.
    QFile::remove(m_dir.filePath("fw.fifo"));
    QCOMPARE(mkfifo(m_dir.filePath("fw.fifo").toUtf8().constData(), 0600), 0);

    jasdk_test_script_upgrade(behaviour, finalPercent, JA_E_UPG_INNER_ERR, 100);
    Handle cam("TSTMONO1");
    QCOMPARE(cam.open(), JA_OK);
    // A path that is already absolute comes back unchanged, so "/dev/zero" stays itself while
    // "fw.dav" lands in the temporary directory.
    const QByteArray path = QDir(m_dir.path()).absoluteFilePath(file).toUtf8();
    auto started = std::async(std::launch::async, [&] { return JA_CC_LocalUpgrade(cam.h, path.constData()); });
    // An ordinary failed check would return and then wait in the future's destructor for the stuck
    // call, so the program is aborted instead.
    if (started.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        qFatal("JA_CC_LocalUpgrade did not return for %s", path.constData()); // a hang never ends
    QCOMPARE(started.get(), startResult);
    QThread::msleep(250); // well past the scripted duration
    unsigned percent = 0;
    QCOMPARE(JA_CC_GetUpgradeProcess(cam.h, &percent), progressResult);
    if (progressResult == JA_OK)
        QCOMPARE(percent, finalPercent);
}

void TestCamsdk::bootLoaderDebugBlock()
{
    Handle boot("TSTBOOT1");
    QVERIFY(boot.h);
    QCOMPARE(boot.record.SpecialInfo.stUsb3VInfo.CrtlInEndPoint, static_cast<unsigned char>(0));
    unsigned char block[128];
    // The block can be read only after the upgrade open below; a mere handle isn't enough.
    QCOMPARE(JA_CC_ReadDebugInfo(boot.h, JA_DEBUG_INFO_TYPE_BOARD, block, sizeof block), JA_E_CALLORDER);
    QCOMPARE(JA_CC_OpenDeviceForUpgrade(boot.h, JA_ACCESS_Exclusive, 0), JA_OK);
    std::memset(block, 0, sizeof block);
    // On success this call returns a byte count, not JA_OK. The 36 bytes end with the word at
    // offset 32, which holds the board type declared for this device.
    QCOMPARE(JA_CC_ReadDebugInfo(boot.h, JA_DEBUG_INFO_TYPE_BOARD, block, sizeof block), 36);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(block), 4), QByteArray("PLKW"));
    uint32_t word;
    std::memcpy(&word, block + 4, 4);
    QCOMPARE(word, 0u);
    std::memcpy(&word, block + 32, 4);
    QCOMPARE(word, 0x2101u);
    // Eight bytes can't hold the 36-byte block, so the call is refused, not cut short.
    QCOMPARE(JA_CC_ReadDebugInfo(boot.h, JA_DEBUG_INFO_TYPE_BOARD, block, 8), JA_E_PARAMETER);

    Handle mono("TSTMONO1");
    QCOMPARE(mono.open(), JA_OK);
    unsigned char board[32];
    // Filling with 0xFF first means that the zero expected in the last word, at offset 28, must
    // have been written by the call.
    std::memset(board, 0xFF, sizeof board);
    QCOMPARE(JA_CC_GetBoardDeviceType(mono.h, board), JA_OK);
    std::memcpy(&word, board, 4);
    QCOMPARE(word, 0x1101u);
    std::memcpy(&word, board + 28, 4);
    QCOMPARE(word, 0u);
}

void TestCamsdk::disconnectCallbackFromLayerThread()
{
    Handle cam("TSTMONO1");
    QCOMPARE(jasdk_test_fire_disconnect("TSTMONO1"), JA_E_PRECONDITION); // not open, no callback
    QCOMPARE(cam.open(), JA_OK);
    std::atomic<int> message{0};
    QCOMPARE(JA_CC_RegisterExceptionCallBack(cam.h, onException, &message), JA_OK);
    // Preset to the failing value; only a callback on another thread turns it to false.
    g_callbackOnCallerThread = true;
    QCOMPARE(jasdk_test_fire_disconnect("TSTMONO1"), JA_OK);
    // The callback comes from another thread at its own time, so the test polls for up to 3 s.
    // Once the message is seen, the thread flag is already written.
    QTRY_COMPARE_WITH_TIMEOUT(message.load(), int(JA_EXCEPTION_DEV_DISCONNECT), 3000);
    QVERIFY(!g_callbackOnCallerThread);
}

void TestCamsdk::removedDeviceFailsAndLeavesList()
{
    Handle cam("TSTMONO1");
    QCOMPARE(cam.open(), JA_OK);
    std::atomic<int> message{0};
    QCOMPARE(JA_CC_RegisterExceptionCallBack(cam.h, onException, &message), JA_OK);
    QCOMPARE(JA_CC_StartGrabbing(cam.h), JA_OK);
    QCOMPARE(jasdk_test_remove_device("TSTMONO1"), JA_OK);
    QTRY_COMPARE_WITH_TIMEOUT(message.load(), int(JA_EXCEPTION_DEV_DISCONNECT), 3000);
    JA_CC_DEVICE_INFO info{};
    QCOMPARE(JA_CC_GetDeviceInfo(cam.h, &info), JA_E_NETER);
    // The proxy is still handed out after the loss, so a caller holding an open handle doesn't
    // meet a sudden null; the register read through it fails instead.
    QVERIFY(JA_CC_GetTlProxy(cam.h) != nullptr);
    guint32 value;
    QVERIFY(!arv_device_read_register(static_cast<ArvDevice *>(JA_CC_GetTlProxy(cam.h)), 0, &value, nullptr));

    JA_CC_DEVICE_INFO_LIST list{};
    QCOMPARE(JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &list), JA_OK);
    QCOMPARE(list.nDeviceNum, 5u);
    // The device has already left the list, so a second removal finds nothing to remove.
    QCOMPARE(jasdk_test_remove_device("TSTMONO1"), JA_E_PARAMETER);

    // Plugged in again (as a new device): listed, and the old handle still fails.
    QCOMPARE(jasdk_test_add_device("[SimCameraA]\nModel=mono\nMAC=00:1A:2B:3C:4D:5E\n"
                                   "IP=192.168.1.20\nSerial=TSTMONO1\n"), JA_OK);
    // The serial is taken again by now, so a second device with it is refused. An unknown model is
    // refused here too, whereas a settings file merely skips it.
    QCOMPARE(jasdk_test_add_device("[SimCameraA]\nModel=mono\nSerial=TSTMONO1\n"), JA_E_PARAMETER);
    QCOMPARE(jasdk_test_add_device("[X]\nModel=nosuchmodel\nSerial=Z\n"), JA_E_PARAMETER);
    QCOMPARE(JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &list), JA_OK);
    QCOMPARE(list.nDeviceNum, 6u);
    // The old handle belongs to the removed device, not to its serial, so the new camera doesn't
    // revive it. A fresh handle is needed.
    QCOMPARE(JA_CC_GetDeviceInfo(cam.h, &info), JA_E_NETER);
    Handle fresh("TSTMONO1");
    QCOMPARE(fresh.open(), JA_OK);
}

void TestCamsdk::scriptedResultAppliesOnce()
{
    Handle cam("TSTMONO1");
    // Counts are compared with this starting value, so calls made earlier don't matter.
    const unsigned before = jasdk_test_call_count("JA_CC_OpenDevice");
    QCOMPARE(jasdk_test_script_result("JA_CC_OpenDevice", JA_E_ACCESS_DENIED, 1), JA_OK);
    QCOMPARE(cam.open(), JA_E_ACCESS_DENIED);
    QCOMPARE(cam.open(), JA_OK);
    // Two opens were made and both count, including the one answered by the script.
    QCOMPARE(jasdk_test_call_count("JA_CC_OpenDevice"), before + 2);

    QCOMPARE(jasdk_test_script_result("JA_CC_EnumDevices", JA_E_RESOURCE, 2), JA_OK);
    JA_CC_DEVICE_INFO_LIST list{};
    QCOMPARE(JA_CC_EnumDevices(JA_GIGE_DEVICE, &list), JA_E_RESOURCE);
    QCOMPARE(JA_CC_EnumDevices(JA_GIGE_DEVICE, &list), JA_E_RESOURCE);
    QCOMPARE(JA_CC_EnumDevices(JA_GIGE_DEVICE, &list), JA_OK);
    // The four GigE cameras of the settings; the two USB3 devices are left out by the transport
    // mask.
    QCOMPARE(list.nDeviceNum, 4u);

    QCOMPARE(jasdk_test_script_result("JA_CC_GetTlProxy", JA_E_NOT_IMPLEMENTED, 1), JA_OK);
    QVERIFY(JA_CC_GetTlProxy(cam.h) == nullptr);
    QVERIFY(JA_CC_GetTlProxy(cam.h) != nullptr);
}

void TestCamsdk::latchHoldsCall()
{
    Handle cam("TSTMONO1");
    // The hold is set before the thread starts, so its call can't slip through.
    QCOMPARE(jasdk_test_hold_call("JA_CC_GetDeviceInfo"), JA_OK);
    std::atomic<bool> done{false};
    std::thread caller([&] {
        JA_CC_DEVICE_INFO info{};
        JA_CC_GetDeviceInfo(cam.h, &info);
        done = true;
    });
    // Returns 1 once the call has arrived at the latch. Without this wait, done could be false
    // merely because the thread had not started yet.
    QCOMPARE(jasdk_test_wait_call_held("JA_CC_GetDeviceInfo", 3000), 1);
    QThread::msleep(50);
    QVERIFY(!done);
    // Other calls on the same device are not blocked by the held one.
    QCOMPARE(cam.open(), JA_OK);
    // The release must precede the join, or the join would wait for a call that is still held.
    jasdk_test_release_call("JA_CC_GetDeviceInfo");
    caller.join();
    QVERIFY(done);
    QCOMPARE(jasdk_test_wait_call_held("JA_CC_GetDeviceInfo", 10), 0);
}

void TestCamsdk::badArguments()
{
    int dummy = 0;
    void *notAHandle = &dummy;
    GrabFrameInfo info{};
    unsigned char buf[16];
    unsigned len = 0;
    QCOMPARE(JA_CC_OpenDevice(notAHandle, JA_ACCESS_Exclusive, 0), JA_E_HANDLE);
    QCOMPARE(JA_CC_OpenDevice(nullptr, JA_ACCESS_Exclusive, 0), JA_E_HANDLE);
    QCOMPARE(JA_CC_DestroyHandle(notAHandle), JA_E_HANDLE);
    QCOMPARE(JA_CC_GetOneFrameTimeout(notAHandle, buf, sizeof buf, &info, 0), JA_E_HANDLE);
    // Both the handle and the buffer are wrong here, and the answer shows that arguments are
    // checked before the handle. The XML call with a null length behaves the same way.
    QCOMPARE(JA_CC_GetOneFrameTimeout(notAHandle, nullptr, sizeof buf, &info, 0), JA_E_PARAMETER);
    QCOMPARE(JA_XML_GetGenICamXML(notAHandle, buf, sizeof buf, nullptr), JA_E_PARAMETER);
    QCOMPARE(JA_XML_GetGenICamXML(notAHandle, buf, sizeof buf, &len), JA_E_HANDLE);
    QCOMPARE(JA_CC_EnumDevices(JA_GIGE_DEVICE, nullptr), JA_E_PARAMETER);
    QCOMPARE(JA_CC_CreateHandle(nullptr, nullptr), JA_E_PARAMETER);
    QVERIFY(!JA_CC_IsDeviceAccessible(nullptr, JA_ACCESS_Exclusive));

    // Starts out non-null so that the checks below prove a failed creation clears the output
    // handle.
    void *h = notAHandle;
    JA_CC_DEVICE_INFO record{};
    record.nTLayerType = 2;
    QCOMPARE(JA_CC_CreateHandle(&h, &record), JA_E_PARAMETER);
    QVERIFY(h == nullptr);
    // A GigE record for an address where nothing answers.
    record.nTLayerType = JA_GIGE_DEVICE;
    // The last byte 0xFE is 254, an address that none of the declared cameras has.
    record.SpecialInfo.stGigEInfo.nCurrentIp = 0xC0A801FEu;
    QCOMPARE(JA_CC_CreateHandle(&h, &record), JA_E_NETER);
    QVERIFY(h == nullptr);
    // The same record by address alone finds a listed camera.
    record.SpecialInfo.stGigEInfo.nCurrentIp = 0xC0A80114u;
    // The record holds nothing but the transport and the address, so these two are enough to find
    // the camera.
    QCOMPARE(JA_CC_CreateHandle(&h, &record), JA_OK);
    QCOMPARE(JA_CC_OpenDevice(h, 0, 0), JA_E_PARAMETER);
    QCOMPARE(JA_CC_SetImageNodeNum(h, 0), JA_E_PARAMETER);
    JA_ALL_MATCH_INFO request{JA_MATCH_TYPE_NET_DETECT, nullptr, 40};
    QCOMPARE(JA_CC_GetAllMatchInfo(h, &request), JA_E_PARAMETER);
    QCOMPARE(JA_CC_DestroyHandle(h), JA_OK);
    QCOMPARE(JA_CC_DestroyHandle(h), JA_E_HANDLE);
}

void TestCamsdk::networkStatisticsCountFrames()
{
    Handle cam("TSTMONO1");
    QCOMPARE(cam.open(), JA_OK);
    QCOMPARE(JA_CC_SetImageNodeNum(cam.h, 2), JA_OK);
    QCOMPARE(JA_CC_StartGrabbing(cam.h), JA_OK);
        GrabFrameInfo info{};
    uint64_t bytes = 0;
    for (int i = 0; i < 3; i++) {
        QCOMPARE(JA_CC_GetOneFrameTimeout(cam.h, buf.data(), unsigned(buf.size()), &info, 2000), JA_OK);
        bytes += info.nFrameLen;
    }
    QCOMPARE(JA_CC_StopGrabbing(cam.h), JA_OK);
    JA_MATCH_INFO_NET_DETECT net;
    // Filled with ones so that the lost packet count of 0 must come from the layer and not from an
    // untouched structure.
    std::memset(&net, 0xFF, sizeof net);
    JA_ALL_MATCH_INFO request{JA_MATCH_TYPE_NET_DETECT, &net, sizeof net};
    QCOMPARE(JA_CC_GetAllMatchInfo(cam.h, &request), JA_OK);
    // The camera keeps producing while the test reads, so it may have received more than the three
    // frames taken. The totals are therefore lower bounds, not exact values.
    QVERIFY(uint64_t(net.nReviceDataSize) >= bytes);
    QVERIFY(net.nNetRecvFrameCount >= 3u);
    QCOMPARE(net.nLostPacketCount, int64_t(0));
    QVERIFY(JA_CC_GetOptimalPacketSize(cam.h) > 0);
    Handle usb("TSTUSB1");
    QCOMPARE(usb.open(), JA_OK);
    // A packet size has meaning only on GigE; for USB3 the negative result is an error code.
    QVERIFY(JA_CC_GetOptimalPacketSize(usb.h) < 0);
}

void TestCamsdk::concurrentUseOfOneDevice()
{
    // Frames, register traffic, enumeration and statistics at once on one
    // device, then a stop while a reader waits (run under ThreadSanitizer).
    Handle cam("TSTMONO1");
    QCOMPARE(cam.open(), JA_OK);
    NodeMap map(cam.h);
    QVERIFY(map.gc);
    if (map.has("AcquisitionFrameRateEnable"))
        QVERIFY(map.set("AcquisitionFrameRateEnable", "true"));
    QVERIFY(map.set("AcquisitionFrameRate", "200"));
    // Small frames, so that even an instrumented build makes many.
    QVERIFY(map.set("Width", "256"));
    QVERIFY(map.set("Height", "128"));
    QCOMPARE(JA_CC_SetImageNodeNum(cam.h, 3), JA_OK);
    QCOMPARE(JA_CC_StartGrabbing(cam.h), JA_OK);

    std::atomic<bool> stop{false};
    std::atomic<int> frames{0}, badFrames{0}, badCalls{0};
    std::thread reader([&] {
        // The reader has its own buffer, so the only data the threads share are the camera and the
        // atomics.
        std::vector<unsigned char> local(8u << 20);
        unsigned last = 0;
        for (;;) {
            GrabFrameInfo info{};
            int rc = JA_CC_GetOneFrameTimeout(cam.h, local.data(), unsigned(local.size()), &info, 1000);
            // The only way out of the loop is the stop at the end of the test; a time-out counts
            // as a bad frame and the loop goes on.
            if (rc == JA_E_CALLORDER)
                break;
            // Numbers may skip, since three buffers can overflow under load, but they must rise: 5
            // then 8 is fine, 5 then 5 is not.
            if (rc != JA_OK || info.nFrameNum <= last)
                badFrames++;
            last = info.nFrameNum;
            frames++;
        }
    });
    std::thread observer([&] {
        while (!stop) {
            JA_CC_DEVICE_INFO_LIST list{};
            JA_CC_DEVICE_INFO info{};
            JA_MATCH_INFO_NET_DETECT net{};
            JA_ALL_MATCH_INFO request{JA_MATCH_TYPE_NET_DETECT, &net, sizeof net};
            // All four calls must keep answering correctly during the grab. The last one must say
            // no, because the test itself holds the camera exclusively.
            if (JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &list) != JA_OK ||
                JA_CC_GetDeviceInfo(cam.h, &info) != JA_OK || JA_CC_GetAllMatchInfo(cam.h, &request) != JA_OK ||
                JA_CC_IsDeviceAccessible(&cam.record, JA_ACCESS_Exclusive))
                badCalls++;
            QThread::usleep(500);
        }
    });
    // Feature writes and reads go on until frames flowed alongside them for
    // a while, however slow the machine is (the cap only ends a stall).
    QElapsedTimer timer;
    timer.start();
    int writes = 0;
    while ((frames.load() < 20 || writes < 100) && timer.elapsed() < 60000) {
        // Alternates between two values so that each write is a change. A camera without Gain
        // passes, as set returns false for an unknown node.
        QVERIFY(map.set("Gain", writes % 2 ? "1" : "2") || !map.has("Gain"));
        QVERIFY(!map.get("Width").isEmpty());
        writes++;
        QThread::usleep(200);
    }
    stop = true;
    observer.join();
    // The reader ends only when the grab stops, so this has to come before its join. The observer
    // was joined earlier because it expects an undisturbed device.
    QCOMPARE(JA_CC_StopGrabbing(cam.h), JA_OK);
    reader.join();
    QCOMPARE(badCalls.load(), 0);
    QCOMPARE(badFrames.load(), 0);
    // Shows that the load really ran: if the 60 s cap ended the loop, too few frames or writes
    // fail here and the message gives both numbers.
    QVERIFY2(frames >= 20 && writes >= 100,
             qPrintable(QStringLiteral("%1 frames, %2 writes").arg(frames.load()).arg(writes)));
}

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestCamsdk)
#include "tst_camsdk.moc"
