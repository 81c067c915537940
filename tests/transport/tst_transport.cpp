// The GigE Vision transport of the camera-control layer against loopback
// cameras (jas_loopback_camera on 127.0.0.x): discovery records, exclusive
// access, streaming, disconnect and packet loss; and on the test network of
// scripts/netns (host 192.168.10.5/24 on jas0, cameras in a namespace of
// their own): a forced address end to end, a camera on another subnet. And
// Aravis's own fake GigE Vision camera, which no one here wrote: what a
// camera that follows the standard answers, the layer must find.
#include "ZiDovuzoRidavazTest.h"
#include "simcam.h"

#include <arv.h>

#include "../ForgedStream.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

uint32_t ipv4(const char *text)
{
    in_addr a{};
    inet_pton(AF_INET, text, &a);
    return ntohl(a.s_addr);
}

QByteArray field(const unsigned char *p, int width)
{
    return QByteArray(reinterpret_cast<const char *>(p), int(strnlen(reinterpret_cast<const char *>(p), width)));
}

enum class Segment { Loopback, TestNetwork };

// One loopback camera process; killed at scope end (it also ends by itself).
// On the test network it runs in the camera-side namespace.
class LoopbackCamera
{
public:
    explicit LoopbackCamera(const QStringList &args, Segment segment = Segment::Loopback)
    {
        const QString camera = QCoreApplication::applicationDirPath() + "/jas_loopback_camera";
        const QStringList common = QStringList{"--time-limit", "90"} + args;
        if (segment == Segment::TestNetwork) {
            const QByteArray ns = qgetenv("JAS_TESTNET_CAMERA_NETNS");
            if (ns.isEmpty())
                return; // not under scripts/netns: never ready
            m_proc.setProgram("nsenter");
            m_proc.setArguments(QStringList{"--net=" + QString::fromLocal8Bit(ns), camera, "--broadcast",
                                            "192.168.10.255"} +
                                common);
        } else {
            m_proc.setProgram(camera);
            m_proc.setArguments(common);
        }
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start();
        m_ready = m_proc.waitForStarted(5000) && m_proc.waitForReadyRead(5000) &&
                  m_proc.readLine().trimmed() == "ready";
    }
    ~LoopbackCamera() { kill(); }
    bool ready() const { return m_ready; }

    // What the camera says it streamed, printed as it exits.
    struct Tally {
        bool valid = false;
        qint64 frames = 0, packets = 0, dropped = 0, resent = 0, requests = 0;
    };
    Tally stop()
    {
        Tally t;
        m_proc.terminate();
        if (!m_proc.waitForFinished(5000))
            return t;
        for (const QByteArray &line : m_proc.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> w = line.trimmed().split(' ');
            if (w.size() == 10 && w[0] == "frames" && w[2] == "packets" && w[4] == "dropped" && w[6] == "resent" &&
                w[8] == "requests") {
                t.frames = w[1].toLongLong();
                t.packets = w[3].toLongLong();
                t.dropped = w[5].toLongLong();
                t.resent = w[7].toLongLong();
                t.requests = w[9].toLongLong();
                t.valid = true;
            }
        }
        return t;
    }
    void kill()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished(5000);
        }
    }

private:
    QProcess m_proc;
    bool m_ready = false;
};

bool findRecord(const char *mac, JA_CC_DEVICE_INFO *out)
{
    unsigned m[6] = {};
    sscanf(mac, "%x:%x:%x:%x:%x:%x", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5]);
    const unsigned high = (m[0] << 8) | m[1];
    const unsigned low = (m[2] << 24) | (m[3] << 16) | (m[4] << 8) | m[5];
    JA_CC_DEVICE_INFO_LIST list{};
    if (JA_CC_EnumDevices(JA_GIGE_DEVICE, &list) != JA_OK)
        return false;
    for (unsigned i = 0; i < list.nDeviceNum; i++) {
        const JA_CC_DEVICE_INFO *d = list.pDeviceInfo[i];
        if ((d->nMacAddrHigh & 0xFFFF) == high && d->nMacAddrLow == low) {
            *out = *d;
            return true;
        }
    }
    return false;
}

struct Handle {
    void *h = nullptr;
    explicit Handle(const JA_CC_DEVICE_INFO &r) { JA_CC_CreateHandle(&h, &r); }
    ~Handle()
    {
        if (h)
            JA_CC_DestroyHandle(h);
    }
};

// Opens the camera and sets it to width x height Mono8.
bool openMono8(Handle &cam, unsigned mode = JA_ACCESS_Exclusive, int width = 1920, int height = 1080)
{
    if (cam.h == nullptr || JA_CC_OpenDevice(cam.h, mode, 0) != JA_OK)
        return false;
    auto *dev = static_cast<ArvDevice *>(JA_CC_GetTlProxy(cam.h));
    if (dev == nullptr)
        return false;
    GError *error = nullptr;
    arv_device_set_string_feature_value(dev, "PixelFormat", "Mono8", &error);
    if (error == nullptr)
        arv_device_set_integer_feature_value(dev, "Width", width, &error);
    if (error == nullptr)
        arv_device_set_integer_feature_value(dev, "Height", height, &error);
    if (error != nullptr) {
        qWarning("%s", error->message);
        g_clear_error(&error);
        return false;
    }
    return true;
}

JA_MATCH_INFO_NET_DETECT netStats(void *h)
{
    JA_MATCH_INFO_NET_DETECT stats{};
    JA_ALL_MATCH_INFO req{JA_MATCH_TYPE_NET_DETECT, &stats, sizeof stats};
    JA_CC_GetAllMatchInfo(h, &req);
    return stats;
}

std::atomic<unsigned> g_lastMessage{0};
std::atomic<int> g_messages{0};

void onException(unsigned int msg, void *)
{
    g_lastMessage = msg;
    g_messages++;
}

} // namespace

class TestTransport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void discoveryFillsRecord_data();
    void discoveryFillsRecord();
    void discoveryIgnoresMalformedAnswers();
    void secondClientRefused_data();
    void secondClientRefused();
    void streamsWithoutLoss();
    void killedCameraRaisesDisconnect();
    void packetLossShowsInCounters_data();
    void packetLossShowsInCounters();
    void lossyStreamDelivers_data();
    void lossyStreamDelivers();
    void waitingFramesKeepTheNewestIntact();
    void rateNodesFollowTheFramesSent_data();
    void rateNodesFollowTheFramesSent();
    void forcedAddressReachesOnlyItsCamera();
    void operationsTheTransportLacks_data();
    void operationsTheTransportLacks();
    void forcedAddressEndToEnd();
    void otherSubnetAnsweredByBroadcast();
    void foreignFakeCameraFoundOpenedAndStreams();
    void forgedStreamPacketRefused_data();
    void forgedStreamPacketRefused();
    void randomStreamFloodRefused();

private:
    QTemporaryDir m_dir;
};

void TestTransport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Real transports only, discovery on loopback.
    const QString path = m_dir.filePath("ZiDovuzoRidavaz.ini");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[General]\nSimulatedCameras=false\nGigEInterfaces=lo,jas0\n");
    f.close();
    QCOMPARE(jasdk_test_set_settings_file(path.toUtf8().constData()), 0);
}

void TestTransport::cleanupTestCase()
{
    jasdk_test_set_settings_file(nullptr);
}

void TestTransport::discoveryFillsRecord_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<unsigned>("ipConfig");
    QTest::addColumn<QByteArray>("userName");
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("serial");

    QTest::newRow("static, named") << "127.0.0.2" << "00:1a:2b:aa:00:02" << "255.0.0.0" << "127.0.0.1" << 5u
                                   << QByteArray("Line-3") << QByteArray("JAS-C2050GE") << QByteArray("LB0000002");
    QTest::newRow("DHCP, no user name") << "127.0.0.3" << "00:1a:2b:aa:00:03" << "255.255.0.0" << "127.0.0.254"
                                        << 6u << QByteArray() << QByteArray("JAS-M1280GE") << QByteArray("LB0000003");
    QTest::newRow("LLA, user name fills its field")
        << "127.0.0.4" << "00:1a:2b:aa:00:04" << "255.255.255.0" << "0.0.0.0" << 4u
        << QByteArray("ABCDEFGHIJKLMNOP") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345") << QByteArray("LB0000004");
}

void TestTransport::discoveryFillsRecord()
{
    QFETCH(QString, address);
    QFETCH(QString, mac);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(unsigned, ipConfig);
    QFETCH(QByteArray, userName);
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, serial);

    // A neighbour on the same segment must not disturb the record.
    LoopbackCamera other({"--address", "127.0.0.9", "--mac", "00:1a:2b:aa:00:09"});
    LoopbackCamera cam({"--address", address, "--mac", mac, "--mask", mask, "--gateway", gateway, "--ip-config",
                        QString::number(ipConfig), "--user-name", QString::fromUtf8(userName), "--model-name",
                        QString::fromUtf8(model), "--serial", QString::fromUtf8(serial), "--vendor", "JAS",
                        "--version", "V1.2.0 build 7"});
    QVERIFY(cam.ready() && other.ready());

    JA_CC_DEVICE_INFO r{};
    QVERIFY(findRecord(mac.toLatin1().constData(), &r));
    const JA_GIGE_DEVICE_INFO &g = r.SpecialInfo.stGigEInfo;
    QCOMPARE(r.nTLayerType, JA_GIGE_DEVICE);
    QCOMPARE(g.nCurrentIp, ipv4(address.toLatin1().constData()));
    QCOMPARE(g.nCurrentSubNetMask, ipv4(mask.toLatin1().constData()));
    QCOMPARE(g.nDefultGateWay, ipv4(gateway.toLatin1().constData()));
    QCOMPARE(g.nIpCfgCurrent, ipConfig);
    QCOMPARE(g.nIpCfgOption, JA_IP_CFG_STATIC | JA_IP_CFG_DHCP | JA_IP_CFG_LLA);
    QCOMPARE(field(g.chUserDefinedName, 16), userName);
    QCOMPARE(field(g.chModelName, 32), model);
    QCOMPARE(field(g.chSerialNumber, 16), serial);
    QCOMPARE(field(g.chManufacturerName, 32), QByteArray("JAS"));
    QCOMPARE(field(g.chDeviceVersion, 32), QByteArray("V1.2.0 build 7"));
    QCOMPARE(g.nNetExport, ipv4("127.0.0.1"));

    // A handle reads the same record back from the device.
    Handle h(r);
    QVERIFY(h.h != nullptr);
    JA_CC_DEVICE_INFO fresh{};
    QCOMPARE(JA_CC_GetDeviceInfo(h.h, &fresh), JA_OK);
    QCOMPARE(std::memcmp(&fresh, &r, sizeof r), 0);
    QVERIFY(JA_CC_IsDeviceAccessible(&r, JA_ACCESS_Exclusive));
}

void TestTransport::discoveryIgnoresMalformedAnswers()
{
    LoopbackCamera cam({"--address", "127.0.0.5", "--mac", "00:1a:2b:aa:00:05"});
    QVERIFY(cam.ready());
    // A rogue listener answers every discovery with cut and foreign packets.
    std::atomic<bool> stop{false};
    QThread *rogue = QThread::create([&stop] {
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(3956);
        sa.sin_addr.s_addr = htonl(0x7FFFFFFF);
        bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa);
        timeval tv{0, 100000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        while (!stop) {
            unsigned char buf[64];
            sockaddr_in from{};
            socklen_t fl = sizeof from;
            ssize_t n = recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &fl);
            if (n < 8)
                continue;
            // Right id, discovery acknowledge, but a length beyond the packet.
            unsigned char cut[12] = {0, 0, 0, 3, 0, 248, buf[6], buf[7], 1, 2, 3, 4};
            sendto(fd, cut, sizeof cut, 0, reinterpret_cast<sockaddr *>(&from), fl);
            // A complete header with a payload too short for a record.
            unsigned char shortAck[16] = {0, 0, 0, 3, 0, 8, buf[6], buf[7]};
            sendto(fd, shortAck, sizeof shortAck, 0, reinterpret_cast<sockaddr *>(&from), fl);
            unsigned char junk[3] = {0xff, 0xff, 0xff};
            sendto(fd, junk, sizeof junk, 0, reinterpret_cast<sockaddr *>(&from), fl);
        }
        close(fd);
    });
    rogue->start();
    JA_CC_DEVICE_INFO_LIST list{};
    QCOMPARE(JA_CC_EnumDevices(JA_GIGE_DEVICE, &list), JA_OK);
    stop = true;
    rogue->wait();
    delete rogue;
    QCOMPARE(list.nDeviceNum, 1u);
    QCOMPARE(list.pDeviceInfo[0]->SpecialInfo.stGigEInfo.nCurrentIp, ipv4("127.0.0.5"));
}

void TestTransport::secondClientRefused_data()
{
    QTest::addColumn<unsigned>("mode");
    QTest::newRow("exclusive") << JA_ACCESS_Exclusive;
    QTest::newRow("control") << JA_ACCESS_Control;
}

void TestTransport::secondClientRefused()
{
    QFETCH(unsigned, mode);
    LoopbackCamera cam({"--address", "127.0.0.6", "--mac", "00:1a:2b:aa:00:06"});
    QVERIFY(cam.ready());
    JA_CC_DEVICE_INFO r{};
    QVERIFY(findRecord("00:1a:2b:aa:00:06", &r));

    Handle first(r), second(r);
    QVERIFY(first.h && second.h);
    QCOMPARE(JA_CC_OpenDevice(first.h, mode, 0), JA_OK);
    QVERIFY(!JA_CC_IsDeviceAccessible(&r, JA_ACCESS_Exclusive));
    QCOMPARE(JA_CC_OpenDevice(second.h, JA_ACCESS_Exclusive, 0), JA_E_ACCESS_DENIED);
    QCOMPARE(JA_CC_OpenDevice(second.h, JA_ACCESS_Control, 0), JA_E_ACCESS_DENIED);
    QVERIFY(JA_CC_GetTlProxy(second.h) == nullptr);

    // Once the first client lets go, the device is free again, even while
    // a node map of the first still holds its port.
    auto *port = static_cast<ArvDevice *>(g_object_ref(JA_CC_GetTlProxy(first.h)));
    QCOMPARE(JA_CC_CloseDevice(first.h), JA_OK);
    QVERIFY(JA_CC_IsDeviceAccessible(&r, JA_ACCESS_Exclusive));
    QCOMPARE(JA_CC_OpenDevice(second.h, JA_ACCESS_Exclusive, 0), JA_OK);
    guint32 value = 0;
    QVERIFY(!arv_device_read_register(port, 0x0A00, &value, nullptr));
    g_object_unref(port);
}

void TestTransport::streamsWithoutLoss()
{
    LoopbackCamera cam({"--address", "127.0.0.7", "--mac", "00:1a:2b:aa:00:07", "--frame-rate", "25"});
    QVERIFY(cam.ready());
    JA_CC_DEVICE_INFO r{};
    QVERIFY(findRecord("00:1a:2b:aa:00:07", &r));
    Handle h(r);
    QVERIFY(openMono8(h));
    // As the programs do: the advised packet size before streaming.
    const int packetSize = JA_CC_GetOptimalPacketSize(h.h);
    QVERIFY2(packetSize >= 1500 && packetSize <= 9000, qPrintable(QString::number(packetSize)));
    auto *dev = static_cast<ArvDevice *>(JA_CC_GetTlProxy(h.h));
    GError *error = nullptr;
    arv_device_set_integer_feature_value(dev, "GevSCPSPacketSize", packetSize, &error);
    QVERIFY(error == nullptr);
    QCOMPARE(JA_CC_StartGrabbing(h.h), JA_OK);

    const unsigned frameBytes = 1920 * 1080;
    std::vector<unsigned char> buf(frameBytes);
    unsigned previous = 0;
    for (int i = 0; i < 200; i++) {
        GrabFrameInfo info{};
        QCOMPARE(JA_CC_GetOneFrameTimeout(h.h, buf.data(), frameBytes, &info, 2000), JA_OK);
        QCOMPARE(unsigned(info.nWidth), 1920u);
        QCOMPARE(unsigned(info.nHeight), 1080u);
        QCOMPARE(info.enPixelType, JaGvspPixelType(JA_PixelType_Gvsp_Mono8));
        QCOMPARE(info.nFrameLen, frameBytes);
        QCOMPARE(info.nLostPacket, 0u);
        if (i > 0 && info.nFrameNum != previous + 1) {
            const JA_MATCH_INFO_NET_DETECT s = netStats(h.h);
            QFAIL(qPrintable(QString("frame %1 after %2: lost packets %3, lost frames %4")
                                 .arg(info.nFrameNum).arg(previous).arg(s.nLostPacketCount).arg(s.nLostFrameCount)));
        }
        previous = info.nFrameNum;
    }
    const JA_MATCH_INFO_NET_DETECT stats = netStats(h.h);
    QCOMPARE(stats.nLostPacketCount, int64_t(0));
    QCOMPARE(stats.nLostFrameCount, 0u);
    QVERIFY(stats.nReviceDataSize >= int64_t(200) * frameBytes);
    QCOMPARE(JA_CC_StopGrabbing(h.h), JA_OK);
}

void TestTransport::killedCameraRaisesDisconnect()
{
    LoopbackCamera cam({"--address", "127.0.0.8", "--mac", "00:1a:2b:aa:00:08", "--frame-rate", "20"});
    QVERIFY(cam.ready());
    JA_CC_DEVICE_INFO r{};
    QVERIFY(findRecord("00:1a:2b:aa:00:08", &r));
    Handle h(r);
    QVERIFY(openMono8(h));
    g_messages = 0;
    g_lastMessage = 0;
    QCOMPARE(JA_CC_RegisterExceptionCallBack(h.h, onException, nullptr), JA_OK);
    QCOMPARE(JA_CC_StartGrabbing(h.h), JA_OK);
    std::vector<unsigned char> buf(1920 * 1080);
    GrabFrameInfo info{};
    QCOMPARE(JA_CC_GetOneFrameTimeout(h.h, buf.data(), unsigned(buf.size()), &info, 2000), JA_OK);

    // A node map kept by the caller holds the port past the close.
    auto *port = static_cast<ArvDevice *>(g_object_ref(JA_CC_GetTlProxy(h.h)));

    cam.kill();
    QElapsedTimer t;
    t.start();
    // The frame path keeps answering (time-outs) while the camera is gone.
    while (g_messages == 0 && t.elapsed() < 10000)
        JA_CC_GetOneFrameTimeout(h.h, buf.data(), unsigned(buf.size()), &info, 100);
    QCOMPARE(g_messages.load(), 1);
    QCOMPARE(g_lastMessage.load(), JA_EXCEPTION_DEV_DISCONNECT);

    // Register access to the lost camera fails at once, not after time-outs.
    guint32 value = 0;
    GError *error = nullptr;
    t.restart();
    QVERIFY(!arv_device_read_register(port, 0x0A00, &value, &error));
    QVERIFY(t.elapsed() < 200);
    QVERIFY(error != nullptr);
    g_clear_error(&error);

    // Tearing down a vanished camera does not wait for its time-outs.
    t.restart();
    JA_CC_StopGrabbing(h.h);
    JA_CC_CloseDevice(h.h);
    QCOMPARE(JA_CC_DestroyHandle(h.h), JA_OK);
    h.h = nullptr;
    QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(!arv_device_read_register(port, 0x0A00, &value, &error));
    g_clear_error(&error);
    g_object_unref(port);
}

namespace {

struct LossyGrab {
    unsigned delivered = 0, incomplete = 0, whole = 0;
    qint64 lostInFrames = 0;  // sum of the delivered frames' lost packets
    bool consecutive = true;  // frame numbers without a gap
    QString fault;            // the first frame that was not as set
    QString firstIncomplete;  // number and lost packets of the first incomplete frame
    QString damaged;          // the first frame whose bytes were not the camera's
};

// Data bytes of each stream packet at a packet size of 1500.
const unsigned kBlock1500 = 1500 - 36;

// Compares a Mono8 frame with the camera's pattern for its number: each
// packet-sized block holds the camera's bytes or, where the packet never
// came, zeros; as many zero blocks as the record says were lost. Empty when
// the frame is right.
QString frameDamage(const unsigned char *data, const GrabFrameInfo &info, unsigned block)
{
    const unsigned bytes = info.nFrameLen;
    std::vector<unsigned char> expected(bytes);
    if (simcam_fill_pattern(JA_PixelType_Gvsp_Mono8, info.nWidth, info.nHeight, info.nFrameNum, expected.data(),
                            expected.size()) != 0)
        return QString("frame %1: no pattern for %2x%3").arg(info.nFrameNum).arg(info.nWidth).arg(info.nHeight);
    unsigned zeroBlocks = 0;
    for (unsigned off = 0; off < bytes; off += block) {
        const unsigned len = std::min(block, bytes - off);
        if (std::memcmp(data + off, expected.data() + off, len) == 0)
            continue;
        if (std::all_of(data + off, data + off + len, [](unsigned char c) { return c == 0; })) {
            zeroBlocks++;
            continue;
        }
        return QString("frame %1: block at %2 is neither the camera's bytes nor zeros").arg(info.nFrameNum).arg(off);
    }
    if (zeroBlocks != info.nLostPacket)
        return QString("frame %1: %2 blocks of zeros, %3 packets lost").arg(info.nFrameNum).arg(zeroBlocks).arg(
            info.nLostPacket);
    return QString();
}

// Standard Ethernet frames: 1464 data bytes a packet, 1417 packets a
// 1920x1080 Mono8 frame.
bool setPacketSize1500(Handle &h)
{
    GError *error = nullptr;
    arv_device_set_integer_feature_value(static_cast<ArvDevice *>(JA_CC_GetTlProxy(h.h)), "GevSCPSPacketSize", 1500,
                                         &error);
    const bool ok = error == nullptr;
    g_clear_error(&error);
    return ok;
}

// Grabs for `ms` from an opened width x height Mono8 camera and checks
// each frame's record.
LossyGrab grabFor(Handle &h, int ms, unsigned width = 1920, unsigned height = 1080)
{
    LossyGrab g;
    std::vector<unsigned char> buf(width * height);
    QElapsedTimer t;
    t.start();
    unsigned previous = 0;
    while (t.elapsed() < ms) {
        GrabFrameInfo info{};
        if (JA_CC_GetOneFrameTimeout(h.h, buf.data(), unsigned(buf.size()), &info, 200) != JA_OK)
            continue;
        if (g.fault.isEmpty() && (info.nWidth != width || info.nHeight != height ||
                                  info.enPixelType != JA_PixelType_Gvsp_Mono8 || info.nFrameLen != width * height))
            g.fault = QString("frame %1: %2x%3 pixel type %4, %5 bytes")
                          .arg(info.nFrameNum)
                          .arg(info.nWidth)
                          .arg(info.nHeight)
                          .arg(qint64(info.enPixelType), 0, 16)
                          .arg(info.nFrameLen);
        if (g.damaged.isEmpty())
            g.damaged = frameDamage(buf.data(), info, kBlock1500);
        if (g.delivered > 0 && info.nFrameNum != previous + 1)
            g.consecutive = false;
        previous = info.nFrameNum;
        g.delivered++;
        if (info.nLostPacket > 0) {
            if (g.incomplete == 0)
                g.firstIncomplete = QString("frame %1 (%2th), %3 packets lost")
                                        .arg(info.nFrameNum)
                                        .arg(g.delivered)
                                        .arg(info.nLostPacket);
            g.incomplete++;
            g.lostInFrames += info.nLostPacket;
        } else {
            g.whole++;
        }
    }
    return g;
}

QString describe(const LossyGrab &g, const JA_MATCH_INFO_NET_DETECT &s, const LoopbackCamera::Tally &c)
{
    return QString("delivered %1 (%2 incomplete), lost packets %3 (in frames %4), lost frames %5, received %6 "
                   "bytes, resent %7; camera: %8 frames, %9 dropped, %10 resent, %11 requests")
        .arg(g.delivered)
        .arg(g.incomplete)
        .arg(s.nLostPacketCount)
        .arg(g.lostInFrames)
        .arg(s.nLostFrameCount)
        .arg(s.nReviceDataSize)
        .arg(s.nResendPacketCount)
        .arg(c.frames)
        .arg(c.dropped)
        .arg(c.resent)
        .arg(c.requests);
}

} // namespace

void TestTransport::packetLossShowsInCounters_data()
{
    QTest::addColumn<QString>("loss");
    QTest::addColumn<bool>("throwAbnormal");
    QTest::newRow("0.1%, incomplete frames dropped") << "0.001" << true;
    QTest::newRow("0.1%, incomplete frames delivered") << "0.001" << false;
    QTest::newRow("1%, incomplete frames delivered") << "0.01" << false;
}

void TestTransport::packetLossShowsInCounters()
{
    // A camera without packet resend: what it drops stays lost, and the
    // layer must count exactly those packets, not every packet after the
    // first gap of a frame.
    QFETCH(QString, loss);
    QFETCH(bool, throwAbnormal);
    LoopbackCamera cam({"--address", "127.0.0.10", "--mac", "00:1a:2b:aa:00:0a", "--frame-rate", "20",
                        "--packet-loss", loss, "--packet-resend", "off"});
    QVERIFY(cam.ready());
    JA_CC_DEVICE_INFO r{};
    QVERIFY(findRecord("00:1a:2b:aa:00:0a", &r));
    Handle h(r);
    QVERIFY(openMono8(h) && setPacketSize1500(h));
    QCOMPARE(JA_CC_SetThrowAbnormalImage(h.h, throwAbnormal), JA_OK);
    QCOMPARE(JA_CC_StartGrabbing(h.h), JA_OK);
    const LossyGrab g = grabFor(h, 3000);
    QCOMPARE(JA_CC_StopGrabbing(h.h), JA_OK);
    const JA_MATCH_INFO_NET_DETECT stats = netStats(h.h);
    const LoopbackCamera::Tally camera = cam.stop();
    QVERIFY(camera.valid);
    const QString seen = describe(g, stats, camera);
    qInfo("%s", qPrintable(seen));

    // Enough drops for the comparison to mean something (about 85 are
    // expected at 0.1%: 60 frames of 1417 packets).
    QVERIFY2(camera.dropped >= 25, qPrintable(seen));
    const double ratio = double(stats.nLostPacketCount) / double(camera.dropped);
    QVERIFY2(ratio >= 0.5 && ratio <= 2.0, qPrintable(seen));
    QVERIFY2(stats.nLostFrameCount > 0, qPrintable(seen));
    QCOMPARE(stats.nResendPacketCount, int64_t(0));
    QVERIFY2(g.fault.isEmpty(), qPrintable(g.fault));
    QVERIFY2(g.damaged.isEmpty(), qPrintable(g.damaged));
    // Frames come through (a busy host may lose a few whole ones).
    QVERIFY2(camera.frames >= 20, qPrintable(seen));
    QVERIFY2((g.delivered + stats.nLostFrameCount * unsigned(throwAbnormal)) * 4 >= camera.frames * 3,
             qPrintable(seen));
    if (throwAbnormal) {
        QCOMPARE(g.incomplete, 0u);
    } else {
        // Incomplete frames come from the first on, each with its own
        // count of lost packets; together they make the stream's count.
        QVERIFY2(g.incomplete > 0, qPrintable(seen));
        QVERIFY2(g.lostInFrames <= stats.nLostPacketCount && g.lostInFrames * 10 >= stats.nLostPacketCount * 9,
                 qPrintable(seen));
        QVERIFY2(stats.nReviceDataSize >= int64_t(g.delivered) * 1920 * 1080 * 9 / 10, qPrintable(seen));
    }
}

void TestTransport::lossyStreamDelivers_data()
{
    QTest::addColumn<QString>("loss");
    QTest::addColumn<QString>("resend");
    QTest::addColumn<unsigned>("width");
    QTest::addColumn<unsigned>("height");
    QTest::addColumn<bool>("whole");
    // Packet resend answered: every frame arrives whole. (Frames of 211
    // packets: a busy host that falls behind a 1417-packet frame loses
    // more than resend may ask for.)
    QTest::newRow("1%, resend answered") << "0.01" << "on" << 640u << 480u << true;
    QTest::newRow("5%, resend answered") << "0.05" << "on" << 640u << 480u << true;
    // Nothing comes back: incomplete frames (1417 packets: none arrives
    // whole), delivered from the first on.
    QTest::newRow("1%, no resend") << "0.01" << "off" << 1920u << 1080u << false;
    QTest::newRow("5%, no resend") << "0.05" << "off" << 1920u << 1080u << false;
    QTest::newRow("1%, resend offered, never answered") << "0.01" << "ignore" << 1920u << 1080u << false;
}

void TestTransport::lossyStreamDelivers()
{
    QFETCH(QString, loss);
    QFETCH(QString, resend);
    QFETCH(unsigned, width);
    QFETCH(unsigned, height);
    QFETCH(bool, whole);
    LoopbackCamera cam({"--address", "127.0.0.13", "--mac", "00:1a:2b:aa:00:0d", "--frame-rate", "10",
                        "--packet-loss", loss, "--packet-resend", resend});
    QVERIFY(cam.ready());
    JA_CC_DEVICE_INFO r{};
    QVERIFY(findRecord("00:1a:2b:aa:00:0d", &r));
    Handle h(r);
    QVERIFY(openMono8(h, JA_ACCESS_Exclusive, int(width), int(height)) && setPacketSize1500(h));
    QCOMPARE(JA_CC_SetThrowAbnormalImage(h.h, false), JA_OK);
    QCOMPARE(JA_CC_StartGrabbing(h.h), JA_OK);
    const LossyGrab g = grabFor(h, 4000, width, height);
    QCOMPARE(JA_CC_StopGrabbing(h.h), JA_OK);
    const JA_MATCH_INFO_NET_DETECT stats = netStats(h.h);
    const LoopbackCamera::Tally camera = cam.stop();
    QVERIFY(camera.valid);
    const QString seen = describe(g, stats, camera);
    qInfo("%s", qPrintable(seen));

    QVERIFY2(g.fault.isEmpty(), qPrintable(g.fault));
    QVERIFY2(g.damaged.isEmpty(), qPrintable(g.damaged));
    QVERIFY2(camera.dropped > 0, qPrintable(seen));
    // The camera sends about 40 frames; with resend every one of them
    // arrives (but those in flight at start and stop), without it most do
    // (a busy host may lose a few whole ones).
    QVERIFY2(camera.frames >= 20, qPrintable(seen));
    if (whole)
        QVERIFY2(g.delivered + 2 >= camera.frames, qPrintable(seen));
    else
        QVERIFY2(g.delivered * 4 >= camera.frames * 3, qPrintable(seen));
    QVERIFY2(stats.nReviceDataSize >= int64_t(g.delivered) * width * height * 9 / 10, qPrintable(seen));
    if (whole) {
        // The resend road ran, and no frame was lost or delivered cut.
        QVERIFY2(camera.resent > 0 && stats.nResendPacketCount > 0, qPrintable(seen));
        QVERIFY2(g.incomplete == 0, qPrintable(seen + " first incomplete: " + g.firstIncomplete));
        QVERIFY2(g.consecutive, qPrintable(seen));
        QCOMPARE(stats.nLostPacketCount, int64_t(0));
        QCOMPARE(stats.nLostFrameCount, 0u);
    } else {
        QCOMPARE(camera.resent, qint64(0));
        QCOMPARE(g.whole, 0u);
        QVERIFY2(stats.nLostPacketCount > 0, qPrintable(seen));
    }
}

void TestTransport::rateNodesFollowTheFramesSent_data()
{
    QTest::addColumn<QStringList>("rateArgs");
    QTest::addColumn<double>("expected");
    // The colour model runs at 15 fps of its own (AcquisitionFrameRate at
    // half its 30 fps maximum); --frame-rate sets what it sends.
    QTest::newRow("the model's timing") << QStringList() << 15.0;
    QTest::newRow("--frame-rate 30") << QStringList{"--frame-rate", "30"} << 30.0;
    QTest::newRow("--frame-rate 100") << QStringList{"--frame-rate", "100"} << 100.0;
}

void TestTransport::rateNodesFollowTheFramesSent()
{
    // What the camera says it sends (ResultingFrameRate, the rate the
    // status bar shows; AcquisitionFrameRate) is what arrives, measured on
    // the frames' own time stamps and numbers, so that a busy host does not
    // blur it.
    QFETCH(QStringList, rateArgs);
    QFETCH(double, expected);
    LoopbackCamera cam(QStringList{"--address", "127.0.0.15", "--mac", "00:1a:2b:aa:00:0f", "--width", "640",
                                   "--height", "480"} +
                       rateArgs);
    QVERIFY(cam.ready());
    JA_CC_DEVICE_INFO r{};
    QVERIFY(findRecord("00:1a:2b:aa:00:0f", &r));
    Handle h(r);
    QVERIFY(openMono8(h, JA_ACCESS_Exclusive, 640, 480));
    auto *dev = static_cast<ArvDevice *>(JA_CC_GetTlProxy(h.h));
    GError *error = nullptr;
    const double resulting = arv_device_get_float_feature_value(dev, "ResultingFrameRate", &error);
    QVERIFY(error == nullptr);
    const double acquisition = arv_device_get_float_feature_value(dev, "AcquisitionFrameRate", &error);
    QVERIFY(error == nullptr);
    QVERIFY2(qAbs(resulting - expected) < 0.01 * expected, qPrintable(QString::number(resulting)));
    QVERIFY2(qAbs(acquisition - expected) < 0.01 * expected, qPrintable(QString::number(acquisition)));

    QCOMPARE(JA_CC_StartGrabbing(h.h), JA_OK);
    std::vector<unsigned char> buf(640 * 480);
    GrabFrameInfo first{}, last{};
    QElapsedTimer clock;
    clock.start();
    // About 1.5 s of frames after the first one.
    while (clock.elapsed() < 5000) {
        GrabFrameInfo info{};
        if (JA_CC_GetOneFrameTimeout(h.h, buf.data(), unsigned(buf.size()), &info, 2000) != JA_OK)
            continue;
        if (first.nFrameNum == 0)
            first = info;
        last = info;
        if (last.nFrameNum - first.nFrameNum >= unsigned(expected * 1.5))
            break;
    }
    QCOMPARE(JA_CC_StopGrabbing(h.h), JA_OK);
    QVERIFY2(last.nFrameNum - first.nFrameNum >= unsigned(expected * 1.5), "too few frames arrived");
    const auto stamp = [](const GrabFrameInfo &i) {
        return (quint64(i.nDevTimeStampHigh) << 32) | i.nDevTimeStampLow;
    };
    QVERIFY(stamp(last) > stamp(first));
    const double received = (last.nFrameNum - first.nFrameNum) * 1e9 / double(stamp(last) - stamp(first));
    QVERIFY2(qAbs(received - resulting) < 0.05 * resulting,
             qPrintable(QString("ResultingFrameRate %1, frames arrive at %2 fps").arg(resulting).arg(received)));
}

void TestTransport::waitingFramesKeepTheNewestIntact()
{
    // Frames nobody asks for wait in the queue: the newest as many as it
    // has places, the older ones dropped and counted; each waiting frame
    // stays as the camera sent it until the caller has its copy.
    LoopbackCamera cam({"--address", "127.0.0.14", "--mac", "00:1a:2b:aa:00:0e", "--frame-rate", "50"});
    QVERIFY(cam.ready());
    JA_CC_DEVICE_INFO r{};
    QVERIFY(findRecord("00:1a:2b:aa:00:0e", &r));
    Handle h(r);
    QVERIFY(openMono8(h, JA_ACCESS_Exclusive, 640, 480) && setPacketSize1500(h));
    const unsigned places = 3;
    QCOMPARE(JA_CC_SetImageNodeNum(h.h, places), JA_OK);
    QCOMPARE(JA_CC_StartGrabbing(h.h), JA_OK);
    QThread::msleep(1000);

    std::vector<unsigned char> buf(640 * 480);
    std::vector<unsigned> numbers;
    for (unsigned i = 0; i < places + 20; i++) {
        GrabFrameInfo info{};
        QCOMPARE(JA_CC_GetOneFrameTimeout(h.h, buf.data(), unsigned(buf.size()), &info, 1000), JA_OK);
        const QString damage = frameDamage(buf.data(), info, kBlock1500);
        QVERIFY2(damage.isEmpty(), qPrintable(damage));
        QCOMPARE(info.nLostPacket, 0u);
        numbers.push_back(info.nFrameNum);
    }
    const JA_MATCH_INFO_NET_DETECT stats = netStats(h.h);
    QCOMPARE(JA_CC_StopGrabbing(h.h), JA_OK);
    QString seen;
    for (unsigned n : numbers)
        seen += QString::number(n) + ' ';
    seen += QString("; lost frames %1").arg(stats.nLostFrameCount);
    // About 50 frames came in the second nobody asked; the first taken is
    // among the last ones of it, and every earlier one counts as lost.
    QVERIFY2(numbers.front() >= 30, qPrintable(seen));
    QVERIFY2(stats.nLostFrameCount >= numbers.front() - 1, qPrintable(seen));
    for (size_t i = 1; i < numbers.size(); i++)
        QVERIFY2(numbers[i] == numbers[i - 1] + 1, qPrintable(seen));
}

void TestTransport::operationsTheTransportLacks_data()
{
    QTest::addColumn<int>("call");
    QTest::newRow("board type") << 0;
    QTest::newRow("debug block") << 1;
    QTest::newRow("upgrade") << 2;
    QTest::newRow("upgrade progress") << 3;
}

void TestTransport::operationsTheTransportLacks()
{
    // A GigE Vision camera has no board block and no firmware upgrade over
    // this transport: an open camera answers "not supported" and stays usable.
    QFETCH(int, call);
    LoopbackCamera cam({"--address", "127.0.0.20", "--mac", "00:1a:2b:aa:00:20"});
    QVERIFY(cam.ready());
    JA_CC_DEVICE_INFO r{};
    QVERIFY(findRecord("00:1a:2b:aa:00:20", &r));
    Handle h(r);
    QVERIFY(h.h);
    QCOMPARE(JA_CC_OpenDevice(h.h, JA_ACCESS_Exclusive, 0), JA_OK);

    int result = JA_OK;
    switch (call) {
    case 0: {
        JA_BOARD_DEVICE_INFO board{};
        result = JA_CC_GetBoardDeviceType(h.h, &board);
        break;
    }
    case 1: {
        unsigned char block[128] = {};
        result = JA_CC_ReadDebugInfo(h.h, JA_DEBUG_INFO_TYPE_BOARD, block, sizeof block);
        break;
    }
    case 2: {
        QFile package(m_dir.filePath("package.bin"));
        QVERIFY(package.open(QIODevice::WriteOnly));
        QCOMPARE(package.write(QByteArray(64, 'x')), qint64(64));
        package.close();
        result = JA_CC_LocalUpgrade(h.h, QFile::encodeName(package.fileName()).constData());
        break;
    }
    default: {
        unsigned percent = 7;
        result = JA_CC_GetUpgradeProcess(h.h, &percent);
        QCOMPARE(percent, 7u);
        break;
    }
    }
    QCOMPARE(result, JA_E_SUPPORT);
    QVERIFY(JA_CC_GetTlProxy(h.h) != nullptr);
    QCOMPARE(JA_CC_CloseDevice(h.h), JA_OK);
}

void TestTransport::forcedAddressReachesOnlyItsCamera()
{
    // FORCEIP goes by broadcast and names the camera by MAC: the target
    // answers (a loopback camera refuses addresses off loopback), its
    // neighbour keeps quiet and keeps its address.
    LoopbackCamera target({"--address", "127.0.0.11", "--mac", "00:1a:2b:aa:00:0b"});
    LoopbackCamera neighbour({"--address", "127.0.0.12", "--mac", "00:1a:2b:aa:00:0c"});
    QVERIFY(target.ready() && neighbour.ready());
    JA_CC_DEVICE_INFO r{};
    QVERIFY(findRecord("00:1a:2b:aa:00:0b", &r));
    Handle h(r);
    QVERIFY(h.h != nullptr);
    QCOMPARE(JA_GIGE_ForceIpEx(h.h, ipv4("192.168.77.5"), 0xFFFFFF00u, 0), JA_E_PARAMETER);
    QVERIFY(findRecord("00:1a:2b:aa:00:0c", &r));
    QCOMPARE(r.SpecialInfo.stGigEInfo.nCurrentIp, ipv4("127.0.0.12"));
    // An open device keeps its address.
    QCOMPARE(JA_CC_OpenDevice(h.h, JA_ACCESS_Control, 0), JA_OK);
    QCOMPARE(JA_GIGE_ForceIpEx(h.h, ipv4("192.168.77.5"), 0xFFFFFF00u, 0), JA_E_CALLORDER);
}

// Grabs `count` 640x480 Mono8 frames from an opened handle.
static bool grabFrames(Handle &h, int count)
{
    auto *dev = static_cast<ArvDevice *>(JA_CC_GetTlProxy(h.h));
    GError *error = nullptr;
    arv_device_set_string_feature_value(dev, "PixelFormat", "Mono8", &error);
    if (error == nullptr)
        arv_device_set_integer_feature_value(dev, "Width", 640, &error);
    if (error == nullptr)
        arv_device_set_integer_feature_value(dev, "Height", 480, &error);
    if (error != nullptr) {
        qWarning("%s", error->message);
        g_clear_error(&error);
        return false;
    }
    if (JA_CC_StartGrabbing(h.h) != JA_OK)
        return false;
    std::vector<unsigned char> buf(640 * 480);
    int got = 0;
    for (int i = 0; i < count * 3 && got < count; i++) {
        GrabFrameInfo info{};
        if (JA_CC_GetOneFrameTimeout(h.h, buf.data(), unsigned(buf.size()), &info, 2000) == JA_OK &&
            info.nWidth == 640 && info.nHeight == 480)
            got++;
    }
    return JA_CC_StopGrabbing(h.h) == JA_OK && got == count;
}

void TestTransport::forcedAddressEndToEnd()
{
    // The camera rebinds to the forced address and answers from there; the
    // next discovery shows it there, and it opens and streams.
    LoopbackCamera cam({"--address", "192.168.10.70", "--mask", "255.255.255.0", "--mac", "00:1a:2b:bb:00:01",
                        "--frame-rate", "20"},
                       Segment::TestNetwork);
    QVERIFY2(cam.ready(), "the test network of scripts/netns is missing");
    JA_CC_DEVICE_INFO r{};
    QVERIFY(findRecord("00:1a:2b:bb:00:01", &r));
    QCOMPARE(r.SpecialInfo.stGigEInfo.nCurrentIp, ipv4("192.168.10.70"));
    QCOMPARE(r.SpecialInfo.stGigEInfo.nNetExport, ipv4("192.168.10.5"));
    {
        Handle h(r);
        QVERIFY(h.h != nullptr);
        QCOMPARE(JA_GIGE_ForceIpEx(h.h, ipv4("192.168.10.71"), 0xFFFFFF00u, ipv4("192.168.10.1")), JA_OK);
    }
    QVERIFY(findRecord("00:1a:2b:bb:00:01", &r));
    const JA_GIGE_DEVICE_INFO &g = r.SpecialInfo.stGigEInfo;
    QCOMPARE(g.nCurrentIp, ipv4("192.168.10.71"));
    QCOMPARE(g.nCurrentSubNetMask, 0xFFFFFF00u);
    QCOMPARE(g.nDefultGateWay, ipv4("192.168.10.1"));
    QVERIFY(JA_CC_IsDeviceAccessible(&r, JA_ACCESS_Exclusive));

    Handle h(r);
    QVERIFY(h.h != nullptr);
    QCOMPARE(JA_CC_OpenDevice(h.h, JA_ACCESS_Exclusive, 0), JA_OK);
    QVERIFY(grabFrames(h, 10));
    // Nothing answers at the old address any more.
    JA_CC_DEVICE_INFO old = r;
    old.SpecialInfo.stGigEInfo.nCurrentIp = ipv4("192.168.10.70");
    QVERIFY(!JA_CC_IsDeviceAccessible(&old, JA_ACCESS_Monitor));
}

void TestTransport::otherSubnetAnsweredByBroadcast()
{
    // A camera configured for another subnet hears the host's discovery
    // broadcast and answers by broadcast; the host lists it under the
    // interface that heard it, marks it unreachable (no access check, no
    // open), and brings it into its subnet with a forced address.
    LoopbackCamera cam({"--address", "10.77.0.9", "--mask", "255.255.255.0", "--mac", "00:1a:2b:bb:00:02"},
                       Segment::TestNetwork);
    QVERIFY2(cam.ready(), "the test network of scripts/netns is missing");
    JA_CC_DEVICE_INFO r{};
    QVERIFY(findRecord("00:1a:2b:bb:00:02", &r));
    QCOMPARE(r.SpecialInfo.stGigEInfo.nCurrentIp, ipv4("10.77.0.9"));
    QCOMPARE(r.SpecialInfo.stGigEInfo.nNetExport, ipv4("192.168.10.5"));
    QVERIFY(!JA_CC_IsDeviceAccessible(&r, JA_ACCESS_Monitor));
    {
        Handle h(r);
        QVERIFY(h.h != nullptr);
        QCOMPARE(JA_CC_OpenDevice(h.h, JA_ACCESS_Exclusive, 0), JA_E_NETER);
        QCOMPARE(JA_GIGE_ForceIpEx(h.h, ipv4("192.168.10.72"), 0xFFFFFF00u, 0), JA_OK);
    }
    QVERIFY(findRecord("00:1a:2b:bb:00:02", &r));
    QCOMPARE(r.SpecialInfo.stGigEInfo.nCurrentIp, ipv4("192.168.10.72"));
    QVERIFY(JA_CC_IsDeviceAccessible(&r, JA_ACCESS_Exclusive));
    Handle h(r);
    QCOMPARE(JA_CC_OpenDevice(h.h, JA_ACCESS_Exclusive, 0), JA_OK);
}

void TestTransport::foreignFakeCameraFoundOpenedAndStreams()
{
    QProcess fake;
    fake.setProgram("arv-fake-gv-camera-0.8");
    fake.setArguments({"-i", "127.0.0.1", "-s", "FOREIGN1"});
    fake.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fake.start();
    QVERIFY2(fake.waitForStarted(5000), "arv-fake-gv-camera-0.8 (aravis-tools) did not start");
    const auto stop = qScopeGuard([&] {
        fake.kill();
        fake.waitForFinished(5000);
    });

    // It answers the limited broadcast only; give it time to bind.
    JA_CC_DEVICE_INFO record{};
    bool found = false;
    QElapsedTimer timer;
    timer.start();
    while (!found && timer.elapsed() < 10000) {
        JA_CC_DEVICE_INFO_LIST list{};
        QCOMPARE(JA_CC_EnumDevices(JA_GIGE_DEVICE, &list), JA_OK);
        for (unsigned i = 0; i < list.nDeviceNum && !found; i++) {
            if (field(list.pDeviceInfo[i]->SpecialInfo.stGigEInfo.chSerialNumber, 16) == "FOREIGN1") {
                record = *list.pDeviceInfo[i];
                found = true;
            }
        }
        if (!found)
            QThread::msleep(200);
    }
    QVERIFY2(found, "the layer's discovery did not find Aravis's fake camera");
    QCOMPARE(record.SpecialInfo.stGigEInfo.nCurrentIp, ipv4("127.0.0.1"));

    Handle cam(record);
    QVERIFY(cam.h != nullptr);
    QCOMPARE(JA_CC_OpenDevice(cam.h, JA_ACCESS_Exclusive, 0), JA_OK);
    unsigned xmlLength = 0;
    QCOMPARE(JA_XML_GetGenICamXML(cam.h, nullptr, 0, &xmlLength), JA_E_BUFOVER); // the length only
    QVERIFY(xmlLength > 1000);
    QByteArray xml(int(xmlLength), '\0');
    QCOMPARE(JA_XML_GetGenICamXML(cam.h, reinterpret_cast<unsigned char *>(xml.data()), xmlLength, &xmlLength),
             JA_OK);
    QVERIFY(xml.contains("RegisterDescription"));

    QCOMPARE(JA_CC_StartGrabbing(cam.h), JA_OK);
    std::vector<unsigned char> buf(16u << 20);
    int frames = 0;
    timer.restart();
    while (frames < 30 && timer.elapsed() < 20000) {
        GrabFrameInfo info{};
        if (JA_CC_GetOneFrameTimeout(cam.h, buf.data(), unsigned(buf.size()), &info, 1000) == JA_OK) {
            QVERIFY(info.nWidth > 0 && info.nHeight > 0);
            QCOMPARE(quint64(info.nFrameLen), quint64(info.nWidth) * info.nHeight);
            ++frames;
        }
    }
    QCOMPARE(frames, 30);
    QCOMPARE(JA_CC_StopGrabbing(cam.h), JA_OK);
    QCOMPARE(JA_CC_CloseDevice(cam.h), JA_OK);
}

namespace {

// Waits, grabbing, until the stream's lost packets reach `count`.
int64_t lostPacketsAfter(Handle &h, int64_t count)
{
    QElapsedTimer t;
    t.start();
    int64_t lost = netStats(h.h).nLostPacketCount;
    while (lost < count && t.elapsed() < 5000) {
        grabFor(h, 200, 640, 480);
        lost = netStats(h.h).nLostPacketCount;
    }
    return lost;
}

const char *const kForgeCamera = "192.168.10.80";

} // namespace

void TestTransport::forgedStreamPacketRefused_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QString>("source");
    // What a user's network may carry to the stream port: each must be
    // refused before the stream library sees it, and counted.
    QTest::newRow("extended-id trailer, packet id 0xFFFFFFF0, from the camera")
        << imageTrailer(0x1234, 0xFFFFFFF0u, true) << kForgeCamera;
    QTest::newRow("trailer beyond the frame's packets, from the camera")
        << imageTrailer(0x1234, 0xFFFFFF, false) << kForgeCamera;
    QTest::newRow("extended ids, camera not set to them") << imageTrailer(0x1234, 2, true) << kForgeCamera;
    QTest::newRow("shorter than a header, from the camera") << QByteArray::fromHex("00000000") << kForgeCamera;
    // A data packet that fits the frame in flight, from another address:
    // it would overwrite the camera's bytes.
    QTest::newRow("data packet from another address")
        << (gvspHeader(3, 0, 1, false) + QByteArray(1464, char(0xA5))) << "192.168.10.99";
}

void TestTransport::forgedStreamPacketRefused()
{
    QFETCH(QByteArray, packet);
    QFETCH(QString, source);
    LoopbackCamera cam({"--address", kForgeCamera, "--mask", "255.255.255.0", "--mac", "00:1a:2b:bb:00:08",
                        "--frame-rate", "20"},
                       Segment::TestNetwork);
    QVERIFY2(cam.ready(), "the test network of scripts/netns is missing");
    JA_CC_DEVICE_INFO r{};
    QVERIFY(findRecord("00:1a:2b:bb:00:08", &r));
    Handle h(r);
    QVERIFY(openMono8(h, JA_ACCESS_Exclusive, 640, 480) && setPacketSize1500(h));
    QCOMPARE(JA_CC_StartGrabbing(h.h), JA_OK);
    const LossyGrab before = grabFor(h, 500, 640, 480);
    QVERIFY2(before.delivered > 0 && before.damaged.isEmpty(), qPrintable(before.damaged));
    const int64_t lost = netStats(h.h).nLostPacketCount;

    const CameraSide side(ipv4(kForgeCamera));
    const uint16_t sourcePort = side.streamSourcePort();
    const uint16_t port = side.hostStreamPort(sourcePort);
    QVERIFY(sourcePort != 0 && port != 0);
    // A data packet goes to the next frame (its block id), a few times
    // over; a trailer once.
    const bool data = packet.size() > 100;
    const int copies = data ? 8 : 1;
    int sent = 0;
    std::vector<unsigned char> buf(640 * 480);
    for (int i = 0; i < copies; i++) {
        QByteArray p = packet;
        GrabFrameInfo info{};
        if (data && JA_CC_GetOneFrameTimeout(h.h, buf.data(), unsigned(buf.size()), &info, 500) == JA_OK) {
            p[2] = char(((info.nFrameNum + 1) >> 8) & 0xFF);
            p[3] = char((info.nFrameNum + 1) & 0xFF);
        }
        sent += side.send({p}, ipv4(source.toLatin1().constData()), sourcePort, port, 1000);
    }
    QCOMPARE(sent, copies);

    const int64_t now = lostPacketsAfter(h, lost + copies);
    const LossyGrab after = grabFor(h, 1000, 640, 480);
    QCOMPARE(JA_CC_StopGrabbing(h.h), JA_OK);
    // Counted once each; the stream goes on with the camera's own frames.
    QCOMPARE(now - lost, int64_t(copies));
    QVERIFY2(after.delivered >= 10, qPrintable(QString::number(after.delivered)));
    QVERIFY2(after.damaged.isEmpty(), qPrintable(after.damaged));
}

void TestTransport::randomStreamFloodRefused()
{
    // Random bytes from the camera's address and port, bounded in count
    // and time: the stream goes on, and what was refused is counted.
    LoopbackCamera cam({"--address", kForgeCamera, "--mask", "255.255.255.0", "--mac", "00:1a:2b:bb:00:09",
                        "--frame-rate", "20"},
                       Segment::TestNetwork);
    QVERIFY2(cam.ready(), "the test network of scripts/netns is missing");
    JA_CC_DEVICE_INFO r{};
    QVERIFY(findRecord("00:1a:2b:bb:00:09", &r));
    Handle h(r);
    QVERIFY(openMono8(h, JA_ACCESS_Exclusive, 640, 480) && setPacketSize1500(h));
    QCOMPARE(JA_CC_StartGrabbing(h.h), JA_OK);
    QVERIFY(grabFor(h, 300, 640, 480).delivered > 0);
    const int64_t lost = netStats(h.h).nLostPacketCount;

    std::mt19937 random(20261218);
    std::vector<QByteArray> packets(20000);
    for (QByteArray &p : packets) {
        p.resize(int(random() % 64));
        for (char &c : p)
            c = char(random());
    }
    const CameraSide side(ipv4(kForgeCamera));
    const uint16_t sourcePort = side.streamSourcePort();
    const uint16_t port = side.hostStreamPort(sourcePort);
    QVERIFY(sourcePort != 0 && port != 0);
    const int sent = side.send(packets, ipv4(kForgeCamera), sourcePort, port, 3000);
    QVERIFY2(sent > 1000, qPrintable(QString::number(sent)));

    const int64_t now = lostPacketsAfter(h, lost + sent * 99 / 100);
    const LossyGrab after = grabFor(h, 1000, 640, 480);
    QCOMPARE(JA_CC_StopGrabbing(h.h), JA_OK);
    QVERIFY2(now - lost >= sent * 99 / 100 && now - lost <= sent,
             qPrintable(QString("%1 of %2 refused").arg(now - lost).arg(sent)));
    QVERIFY2(after.delivered >= 10, qPrintable(QString::number(after.delivered)));
    QVERIFY2(after.damaged.isEmpty(), qPrintable(after.damaged));
}

QTEST_GUILESS_MAIN(TestTransport)
#include "tst_transport.moc"
