// GVCP and GVSP packets built and parsed without sockets.
#include "internal/gvcp.h"

#include <QtTest>

#include <cstring>

namespace {

// The length goes in explicitly because packets contain zero bytes. The result is a copy, so a row
// keeps its packet after the caller encodes the next one into the same buffer.
QByteArray bytes(const uint8_t *p, size_t n)
{
    return QByteArray(reinterpret_cast<const char *>(p), int(n));
}

// Members not set here stay zero, so a text shorter than its field is followed by zeros and the
// byte comparison in discoveryDataRoundTrip has a defined value for each member.
JA_CC_DEVICE_INFO sampleRecord()
{
    JA_CC_DEVICE_INFO r{};
    r.nMajorVer = 2;
    r.nMinorVer = 1;
    // The MAC is split into its upper 16 and lower 32 bits: 0x001A and 0x2B3C4D5E must leave as 00
    // 1a 2b 3c 4d 5e.
    r.nMacAddrHigh = 0x001A;
    r.nMacAddrLow = 0x2B3C4D5E;
    r.nTLayerType = JA_GIGE_DEVICE;
    JA_GIGE_DEVICE_INFO &g = r.SpecialInfo.stGigEInfo;
    // Two different values, 7 and 5, so that exchanging the two words shows in
    // discoveryDataLayout.
    g.nIpCfgOption = 7;
    g.nIpCfgCurrent = 5;
    g.nCurrentIp = 0xC0A80A15;
    g.nCurrentSubNetMask = 0xFFFFFF00;
    g.nDefultGateWay = 0xC0A80A01;
    std::memcpy(g.chManufacturerName, "JAS", 3);
    std::memcpy(g.chModelName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32); // full: no NUL
    std::memcpy(g.chDeviceVersion, "V1.2.0 build 20260611", 21);
    std::memcpy(g.chManufacturerSpecificInfo, "V1.2.0", 6);
    std::memcpy(g.chSerialNumber, "SIM10000001", 11);
    std::memcpy(g.chUserDefinedName, "Inspection-A-16c", 16); // full: no NUL
    return r;
}

} // namespace

// Encoders return the packet length, or 0 when they refuse; decoders return JA_OK or JA_E_PACKET.
// Qt Test runs each slot ending in _data before its namesake and then calls the test once per row.
// Fixed hex strings pin the byte layout, while the round trips check that encoder and decoder
// agree.
class TestGvcp : public QObject
{
    Q_OBJECT

private slots:
    void encodesCommands_data();
    void encodesCommands();
    void refusesWhatCannotBeSent_data();
    void refusesWhatCannotBeSent();
    void decodesAcknowledges_data();
    void decodesAcknowledges();
    void discoveryDataRoundTrip();
    void discoveryDataLayout();
    void refusesShortDiscoveryData();
    void forceIpRoundTrip();
    void readRegisterAcknowledge_data();
    void readRegisterAcknowledge();
    void decodesCommands_data();
    void decodesCommands();
    void streamHeaders();
};

// The packets are built while the rows are made; the test itself only compares.
void TestGvcp::encodesCommands_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QByteArray>("expected");
    uint8_t buf[600];
    size_t n;

    // The header is 42 (key), 01 (acknowledge wanted), then three big-endian 16-bit words: command
    // 0002, payload length 0000 and id 1234.
    n = jas_gvcp_encode_discovery(buf, sizeof buf, 0x1234, 0);
    QTest::newRow("discovery") << bytes(buf, n) << QByteArray::fromHex("4201000200001234");
    // The last argument adds flag 0x10, which turns the flags byte from 01 into 11.
    n = jas_gvcp_encode_discovery(buf, sizeof buf, 0x0001, 1);
    QTest::newRow("discovery, broadcast acknowledge") << bytes(buf, n) << QByteArray::fromHex("4211000200000001");
    const uint32_t one[] = {0x0A00};
    n = jas_gvcp_encode_readreg(buf, sizeof buf, 7, one, 1);
    QTest::newRow("READREG of the privilege register")
        << bytes(buf, n) << QByteArray::fromHex("42010080000400070000" "0a00");
    const uint32_t two[] = {0x0938, 0x0D04};
    // Two addresses make 8 payload bytes, hence length 0008. The id 0xFFFF is the largest the
    // 16-bit field can carry.
    n = jas_gvcp_encode_readreg(buf, sizeof buf, 0xFFFF, two, 2);
    QTest::newRow("READREG of two registers")
        << bytes(buf, n) << QByteArray::fromHex("420100800008ffff" "00000938" "00000d04");
    const uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    n = jas_gvcp_encode_forceip(buf, sizeof buf, 9, mac, 0xC0A80A15, 0xFFFFFF00, 0xC0A80A01);
    QByteArray force = QByteArray::fromHex("4201000400380009");
    // Starting from zeros makes the comparison cover the gaps too: payload bytes 0-1, 8-19, 24-35
    // and 40-51 must be sent as zero. The length word 0038 is these 56 bytes.
    QByteArray payload(56, '\0');
    payload.replace(2, 6, QByteArray::fromHex("001a2b3c4d5e"));
    payload.replace(20, 4, QByteArray::fromHex("c0a80a15"));
    payload.replace(36, 4, QByteArray::fromHex("ffffff00"));
    payload.replace(52, 4, QByteArray::fromHex("c0a80a01"));
    QTest::newRow("FORCEIP") << bytes(buf, n) << force + payload;
    // An acknowledge has no key or flags; its first word is the status, here 8006. A null payload
    // is accepted with length 0.
    n = jas_gvcp_encode_ack(buf, sizeof buf, JAS_GVCP_STATUS_ACCESS_DENIED, JAS_GVCP_READREG_ACK, 3, nullptr, 0);
    QTest::newRow("refusal acknowledge") << bytes(buf, n) << QByteArray::fromHex("8006008100000003");
}

void TestGvcp::encodesCommands()
{
    QFETCH(QByteArray, packet);
    QFETCH(QByteArray, expected);
    QCOMPARE(packet.toHex(), expected.toHex());
}

void TestGvcp::refusesWhatCannotBeSent_data()
{
    QTest::addColumn<size_t>("length");
    uint8_t buf[600];
    // 0x0A02 leaves 2 when divided by 4, and a register address must be a multiple of four.
    const uint32_t unaligned[] = {0x0A02};
    QTest::newRow("READREG, unaligned address") << jas_gvcp_encode_readreg(buf, sizeof buf, 1, unaligned, 1);
    const uint32_t any[1] = {0};
    QTest::newRow("READREG, no register") << jas_gvcp_encode_readreg(buf, sizeof buf, 1, any, 0);
    // The static array is zeroed, and address 0 is aligned, so alignment cannot be the cause of
    // the refusal.
    static uint32_t many[JAS_GVCP_MAX_READREG + 1];
    QTest::newRow("READREG, more registers than one packet holds")
        << jas_gvcp_encode_readreg(buf, sizeof buf, 1, many, JAS_GVCP_MAX_READREG + 1);
    // The header alone takes 8 bytes, so 7 is the largest size that must fail.
    QTest::newRow("discovery, buffer too small") << jas_gvcp_encode_discovery(buf, 7, 1, 0);
    const uint8_t mac[6] = {};
    // The packet is 8 + 56 = 64 bytes, one more than offered.
    QTest::newRow("FORCEIP, buffer too small") << jas_gvcp_encode_forceip(buf, 63, 1, mac, 1, 2, 3);
    QTest::newRow("FORCEIP, no MAC") << jas_gvcp_encode_forceip(buf, sizeof buf, 1, nullptr, 1, 2, 3);
}

void TestGvcp::refusesWhatCannotBeSent()
{
    QFETCH(size_t, length);
    QCOMPARE(length, size_t(0));
}

// Status, code and length count only in rows that expect JA_OK, because the test returns before
// reading them otherwise.
void TestGvcp::decodesAcknowledges_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("length");

    QTest::newRow("READREG answer") << QByteArray::fromHex("0000008100040007000000ff") << JA_OK << 0 << 0x81 << 4;
    // A refusal by the device is still a well-formed packet: decoding succeeds and the caller has
    // to look at the status.
    QTest::newRow("access denied") << QByteArray::fromHex("8006008100000007") << JA_OK << 0x8006 << 0x81 << 0;
    QTest::newRow("trailing bytes beyond the length")
        << QByteArray::fromHex("0000008300000007deadbeef") << JA_OK << 0 << 0x83 << 0;
    QTest::newRow("cut header") << QByteArray::fromHex("00000081000400") << JA_E_PACKET << 0 << 0 << 0;
    // The length word 00f8 promises 248 bytes but only four follow.
    QTest::newRow("length beyond the packet")
        << QByteArray::fromHex("00000003" "00f8" "0001" "01020304") << JA_E_PACKET << 0 << 0 << 0;
    // The first word 4201 is a command's key and flags and must not be taken for a status.
    QTest::newRow("a command, not an answer") << QByteArray::fromHex("4201000200000001") << JA_E_PACKET << 0 << 0 << 0;
    QTest::newRow("empty") << QByteArray() << JA_E_PACKET << 0 << 0 << 0;
}

void TestGvcp::decodesAcknowledges()
{
    QFETCH(QByteArray, packet);
    QFETCH(int, result);
    QFETCH(int, status);
    QFETCH(int, code);
    QFETCH(int, length);
    JasGvcpHeader h{};
    const uint8_t *payload = nullptr;
    const int rc = jas_gvcp_decode_ack(reinterpret_cast<const uint8_t *>(packet.constData()), size_t(packet.size()),
                                       &h, &payload);
    QCOMPARE(rc, result);
    if (rc != JA_OK)
        return;
    QCOMPARE(int(h.status), status);
    QCOMPARE(int(h.code), code);
    QCOMPARE(int(h.length), length);
    // Each row that decodes carries id 7, so the id needs no column.
    QCOMPARE(int(h.id), 7);
    // The payload pointer refers into the packet itself, even when the length is 0, so it is valid
    // only as long as the packet is.
    QCOMPARE(payload, reinterpret_cast<const uint8_t *>(packet.constData()) + JAS_GVCP_HEADER_SIZE);
}

void TestGvcp::discoveryDataRoundTrip()
{
    const JA_CC_DEVICE_INFO r = sampleRecord();
    uint8_t data[JAS_GVCP_DISCOVERY_DATA_SIZE];
    jas_gvcp_encode_discovery_data(&r, data);
    JA_CC_DEVICE_INFO back;
    // The fill makes any byte the decoder leaves unwritten differ from the zeros of the sample
    // record.
    std::memset(&back, 0xAA, sizeof back);
    QCOMPARE(jas_gvcp_decode_discovery_data(data, sizeof data, &back), JA_OK);
    // Everything comes back, and nothing else of the record is left behind.
    QCOMPARE(bytes(reinterpret_cast<const uint8_t *>(&back), sizeof back).toHex(),
             bytes(reinterpret_cast<const uint8_t *>(&r), sizeof r).toHex());
}

// Fixed offsets catch what the round trip cannot: an encoder and a decoder that share the same
// wrong position.
void TestGvcp::discoveryDataLayout()
{
    const JA_CC_DEVICE_INFO r = sampleRecord();
    uint8_t data[JAS_GVCP_DISCOVERY_DATA_SIZE];
    jas_gvcp_encode_discovery_data(&r, data);
    const QByteArray d = bytes(data, sizeof data);
    QCOMPARE(d.mid(0, 4).toHex(), QByteArray("00020001"));
    QCOMPARE(d.mid(10, 6).toHex(), QByteArray("001a2b3c4d5e"));
    QCOMPARE(d.mid(16, 8).toHex(), QByteArray("0000000700000005"));
    // The three addresses lie 16 bytes apart, at 36, 52 and 68.
    QCOMPARE(d.mid(36, 4).toHex(), QByteArray("c0a80a15"));
    QCOMPARE(d.mid(52, 4).toHex(), QByteArray("ffffff00"));
    QCOMPARE(d.mid(68, 4).toHex(), QByteArray("c0a80a01"));
    // The explicit length 4 keeps the terminating zero in the expected value.
    QCOMPARE(d.mid(72, 4), QByteArray("JAS\0", 4));
    QCOMPARE(d.mid(104, 32), QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));
    QCOMPARE(d.mid(216, 12), QByteArray("SIM10000001\0", 12));
    QCOMPARE(d.mid(232, 16), QByteArray("Inspection-A-16c"));
}

void TestGvcp::refusesShortDiscoveryData()
{
    uint8_t data[JAS_GVCP_DISCOVERY_DATA_SIZE] = {};
    JA_CC_DEVICE_INFO r{};
    QCOMPARE(jas_gvcp_decode_discovery_data(data, sizeof data - 1, &r), JA_E_PACKET);
    QCOMPARE(jas_gvcp_decode_discovery_data(nullptr, sizeof data, &r), JA_E_PACKET);
}

// Passes a command through header and payload decoding in the order a receiver needs: the header
// yields the payload pointer and length for the second step.
void TestGvcp::forceIpRoundTrip()
{
    const uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    uint8_t buf[128];
    const size_t n = jas_gvcp_encode_forceip(buf, sizeof buf, 5, mac, 0x7F000005, 0xFF000000, 0x7F000001);
    JasGvcpHeader h{};
    const uint8_t *payload = nullptr;
    QCOMPARE(jas_gvcp_decode_cmd(buf, n, &h, &payload), JA_OK);
    QCOMPARE(int(h.code), JAS_GVCP_FORCEIP_CMD);
    QVERIFY(h.flags & JAS_GVCP_FLAG_ACK_REQUIRED);
    uint8_t back[6] = {};
    uint32_t ip = 0, mask = 0, gateway = 0;
    QCOMPARE(jas_gvcp_decode_forceip(payload, h.length, back, &ip, &mask, &gateway), JA_OK);
    QCOMPARE(bytes(back, 6), bytes(mac, 6));
    QCOMPARE(ip, 0x7F000005u);
    QCOMPARE(mask, 0xFF000000u);
    QCOMPARE(gateway, 0x7F000001u);
    // 55 bytes instead of 56 would cut the last byte of the gateway.
    QCOMPARE(jas_gvcp_decode_forceip(payload, h.length - 1, back, &ip, &mask, &gateway), JA_E_PACKET);
}

void TestGvcp::readRegisterAcknowledge_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<unsigned>("count");
    QTest::addColumn<int>("result");
    QTest::newRow("one register") << QByteArray::fromHex("00000003") << 1u << JA_OK;
    QTest::newRow("two registers") << QByteArray::fromHex("0000000300000bb8") << 2u << JA_OK;
    QTest::newRow("fewer values than asked") << QByteArray::fromHex("00000003") << 2u << JA_E_PACKET;
    // Surplus values are refused like missing ones: the payload must be exactly four bytes per
    // register asked for.
    QTest::newRow("more values than asked") << QByteArray::fromHex("0000000300000bb8") << 1u << JA_E_PACKET;
    QTest::newRow("a cut value") << QByteArray::fromHex("000000") << 1u << JA_E_PACKET;
}

void TestGvcp::readRegisterAcknowledge()
{
    QFETCH(QByteArray, payload);
    QFETCH(unsigned, count);
    QFETCH(int, result);
    // Two slots match the largest count in the rows. 0x0bb8 in the second is 3000.
    uint32_t values[2] = {};
    QCOMPARE(jas_gvcp_decode_readreg_ack(reinterpret_cast<const uint8_t *>(payload.constData()),
                                         size_t(payload.size()), values, count),
             result);
    if (result == JA_OK) {
        QCOMPARE(values[0], 3u);
        if (count == 2)
            QCOMPARE(values[1], 3000u);
    }
}

void TestGvcp::decodesCommands_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<int>("result");
    QTest::newRow("READREG") << QByteArray::fromHex("42010080000400070000" "0a00") << JA_OK;
    QTest::newRow("wrong key") << QByteArray::fromHex("43010080000400070000" "0a00") << JA_E_PACKET;
    // The length word says 8 while 4 bytes follow.
    QTest::newRow("payload cut") << QByteArray::fromHex("42010080000800070000" "0a00") << JA_E_PACKET;
    QTest::newRow("header cut") << QByteArray::fromHex("42010080") << JA_E_PACKET;
}

// The null last argument shows that a caller may leave out the payload pointer.
void TestGvcp::decodesCommands()
{
    QFETCH(QByteArray, packet);
    QFETCH(int, result);
    JasGvcpHeader h{};
    QCOMPARE(jas_gvcp_decode_cmd(reinterpret_cast<const uint8_t *>(packet.constData()), size_t(packet.size()), &h,
                                 nullptr),
             result);
}

void TestGvcp::streamHeaders()
{
    uint8_t buf[64];
    // The header is status 0000, block id 0102, format byte 01 and packet id 000000. The leader
    // follows with the timestamp as two 32-bit halves, upper half first, then 0x780 = 1920 and
    // 0x438 = 1080. That is 8 + 36 = 44 bytes, so the 43-byte buffer in the last check is one
    // short.
    size_t n = jas_gvsp_encode_image_leader(buf, sizeof buf, 0x0102, 0x1122334455667788ull, 0x01080001, 1920, 1080,
                                            8, 4);
    QCOMPARE(n, size_t(JAS_GVSP_HEADER_SIZE + JAS_GVSP_LEADER_IMAGE_SIZE));
    QCOMPARE(bytes(buf, n).toHex(), QByteArray("0000010201000000"
                                               "00000001" "11223344" "55667788" "01080001"
                                               "00000780" "00000438" "00000008" "00000004" "00000000"));
    // The trailer has format byte 02 and puts its packet id 0x123 into the lower 24 bits of the
    // same word.
    n = jas_gvsp_encode_image_trailer(buf, sizeof buf, 0x0102, 0x000123, 1080);
    QCOMPARE(bytes(buf, n).toHex(), QByteArray("0000010202000123" "00000001" "00000438"));
    n = jas_gvsp_encode_header(buf, sizeof buf, 0, 1, JAS_GVSP_FORMAT_PAYLOAD, 0x1000000);
    QCOMPARE(n, size_t(0)); // packet ids have 24 bits
    QCOMPARE(jas_gvsp_encode_image_leader(buf, 43, 1, 0, 0, 0, 0, 0, 0), size_t(0));
}

// The guiless main creates no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestGvcp)
#include "tst_gvcp.moc"
