// Tests of the IP configurator: address checks, device record, scan (merge,
// sort, remembered device), save worker against the simulated cameras, ping
// check, and with the widget library the modify dialog, the main window and
// the start-up.

#include "QAddressCheck.h"
#include "QDevice.h"
#include "QDeviceManager.h"
#include "QPingThread.h"
#include "QRefreshThread.h"
#include "QSaveThread.h"
#include "ZiDovuzoRidavazTest.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QElapsedTimer>
#include "tst_IPConfig.h"

#include <cstring>



namespace {

// The serial number is the key for the simulator's controls (write log, in-use flag), while the
// manager's list is searched by the MAC below. Both must name the same simulated camera, or a test
// would change one and check another.
constexpr const char* kCam1 = "SIM10000001";   // static IP 192.168.10.21, "Inspection-A"
constexpr const char* kCam1Mac = "00:1A:2B:10:00:01";

// Builds a GigE record by hand, with addresses in host order: 0xC0A80101 is 192.168.1.1. The MAC
// is split into a fixed high part 0x001A and the low 32 bits, so nMacLow 0x2B3C4D5E reads
// 00:1A:2B:3C:4D:5E. The camera's mask is always /24, which the reachability rows count on.
JA_CC_DEVICE_INFO MakeRecord(unsigned int nMacLow, unsigned int nIpCfg, unsigned int nIP,
                             unsigned int nHost)
{
    JA_CC_DEVICE_INFO info;
    // The text fields stay zeroed, so a caller can copy a name in without its NUL and still get a
    // terminated string, as recordTexts does.
    std::memset(&info, 0, sizeof(info));
    info.nTLayerType = JA_GIGE_DEVICE;
    info.nMacAddrHigh = 0x001A;
    info.nMacAddrLow = nMacLow;
    JA_GIGE_DEVICE_INFO& g = info.SpecialInfo.stGigEInfo;
    g.nIpCfgCurrent = nIpCfg;
    g.nCurrentIp = nIP;
    g.nCurrentSubNetMask = 0xFFFFFF00u;
    g.nDefultGateWay = 0xC0A80101u;
    g.nNetExport = nHost;
    return info;
}

// Makes a record from texts alone, without SDK data behind it, for the list functions that work on
// MAC and state. The model name carries a tag, so a test can tell which of two records with the
// same MAC survived.
QDevice DeviceWith(const QString& strMac, const QString& strState, const QString& strTag = QString())
{
    QDevice d;
    d.m_strMacAddr = strMac;
    d.m_strState = strState;
    d.m_strModelName = strTag;
    return d;
}

// Returns a copy of the first record with this MAC, compared as exact text. A camera that is not
// listed gives a default QDevice, so tests that must have a real record check GetDeviceInfo()
// before they go on.
QDevice FindListed(QDeviceManager& manager, const QString& strMac)
{
    QVector<QDevice> devices;
    manager.GetAllDevices(devices);
    for (const QDevice& d : devices) {
        if (d.m_strMacAddr == strMac)
            return d;
    }
    return QDevice();
}

// A whole scan on the calling thread. Enumerating only prepares a result; the list that
// GetAllDevices reads changes with ApplyScanResult, so leaving out the second call would show the
// old list.
void Scan(QDeviceManager& manager)
{
    manager.EnumGigEDevices();
    manager.ApplyScanResult();
}

} // namespace

// Qt Test runs this before the data functions, which is why their rows can already name the stub
// programs made here.
void TestIPConfig::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Stub ping programs: the tests never ping anything but loopback.
    m_strPingLog = m_dir.filePath(QStringLiteral("ping.log"));
    const auto writeStub = [&](const QString& strName, const QString& strBody) -> QString {
        const QString strPath = m_dir.filePath(strName);
        QFile f(strPath);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\n%2\n").arg(m_strPingLog, strBody).toUtf8());
        // Closing flushes the script and must come before it is run, since Linux refuses to
        // execute a file that is still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return strPath;
    };
    m_strPingSilent = writeStub(QStringLiteral("ping-silent"), QStringLiteral("exit 1"));
    m_strPingAnswers = writeStub(QStringLiteral("ping-answers"), QStringLiteral("echo '64 bytes: time=0.1 ms'; exit 0"));
    // The output looks like a reply with a time in ms, but the exit status is 1. It catches a
    // check that judges by the text instead of the status.
    m_strPingUnreachable = writeStub(QStringLiteral("ping-unreachable"),
                                     QStringLiteral("echo 'From 10.0.0.1 icmp_seq=1 Destination Host Unreachable time=1 ms'; exit 1"));
    // With exec the sleep takes over the shell's process, so ending the started process ends the
    // sleep too and leaves no child behind.
    m_strPingHangs = writeStub(QStringLiteral("ping-hangs"), QStringLiteral("exec sleep 30"));
    // What ping says and does when it may not open its socket.
    m_strPingNoSocket = writeStub(QStringLiteral("ping-no-socket"),
                                  QStringLiteral("echo 'ping: socket: Operation not permitted' >&2; exit 2"));
    QVERIFY(!m_strPingSilent.isEmpty() && !m_strPingHangs.isEmpty());
}

// Runs before each data row, not just once per test function. The exact counts depend on that:
// saveSequences expects one JA_GIGE_ForceIpEx call per row, and pingArguments expects a log with
// just its own line.
void TestIPConfig::init()
{
    jasdk_test_reset();
    jasdk_test_set_settings_file(nullptr);
    QFile::remove(m_strPingLog);
    // The silent stub is the default because its exit status 1 means that nobody holds the
    // address, which lets a save to a new address go ahead. Tests that need another answer set
    // their own program afterwards.
    QAddressCheck::SetPingProgram(m_strPingSilent);
}

// The ping program is set through a static function and so outlives any one test; it is put back
// along with the simulator.
void TestIPConfig::cleanupTestCase()
{
    QAddressCheck::SetPingProgram(QStringLiteral("ping"));
    jasdk_test_reset();
    jasdk_test_set_settings_file(nullptr);
}

// One entry per start of a stub, in order. A missing log gives an empty list, which means that no
// stub was started since init() removed the file.
QStringList TestIPConfig::PingLog() const
{
    QFile f(m_strPingLog);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// ---- address checks --------------------------------------------------------

void TestIPConfig::windowAddressChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ip");
    QTest::addColumn<bool>("gateway");
    QTest::newRow("plain") << "192.168.1.10" << true << true;
    // Leading zeros are allowed and do not make a part octal: the dialog rows further down show
    // 010 read as 10, not 8.
    QTest::newRow("leading zeros") << "192.168.001.010" << true << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("empty fourth part") << "192.168.1." << false << false;
    QTest::newRow("empty second part") << "10..1.5" << false << false;
    QTest::newRow("part above 255") << "192.168.1.256" << false << false;
    QTest::newRow("plus sign") << "192.168.1.+1" << false << false;
    QTest::newRow("minus sign") << "192.168.-1.1" << false << false;
    QTest::newRow("trailing blank") << "192.168.1.1 " << false << false;
    QTest::newRow("leading blank") << " 192.168.1.1" << false << false;
    QTest::newRow("blank inside") << "192.168. 1.1" << false << false;
    QTest::newRow("three parts") << "1.2.3" << false << false;
    QTest::newRow("five parts") << "1.2.3.4.5" << false << false;
    // These digits count as digits in Unicode, so a check built on a general digit test would
    // accept them. Only ASCII 0 to 9 may pass.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("١٩٢.168.1.1") << false << false;
    QTest::newRow("fullwidth digit") << QString::fromUtf8("192.168.1.１") << false << false;
    QTest::newRow("hex part") << "192.168.1.0x1" << false << false;
    // The value is 1 although the text has more digits than any integer type holds, so neither the
    // length of a part nor its digit count may decide.
    QTest::newRow("very long zero run") << "192.168.1.00000000000000000000001" << true << true;
    // The one row where the two checks differ: a first part of 0 is refused for a camera address
    // but accepted for a gateway.
    QTest::newRow("first part 0") << "0.1.2.3" << false << true;
    QTest::newRow("loopback") << "127.0.0.1" << false << false;
    QTest::newRow("multicast") << "224.0.0.1" << false << false;
    QTest::newRow("top of class C") << "223.255.255.255" << true << true;
}

// Both checks get the same text, so each row also fixes how the rule for an address and the rule
// for a gateway relate.
void TestIPConfig::windowAddressChecks()
{
    QFETCH(QString, text);
    QFETCH(bool, ip);
    QFETCH(bool, gateway);
    QCOMPARE(QAddressCheck::CheckIpAble(text), ip);
    QCOMPARE(QAddressCheck::CheckGatewayAble(text), gateway);
}

void TestIPConfig::windowMaskCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("/24") << "255.255.255.0" << true;
    QTest::newRow("/16") << "255.255.0.0" << true;
    QTest::newRow("/8") << "255.0.0.0" << true;
    QTest::newRow("/25") << "255.255.255.128" << true;
    QTest::newRow("/26") << "255.255.255.192" << true;
    QTest::newRow("/30") << "255.255.255.252" << true;
    QTest::newRow("/20") << "255.255.240.0" << true;
    QTest::newRow("/31 leaves no host") << "255.255.255.254" << false;
    QTest::newRow("/32") << "255.255.255.255" << false;
    QTest::newRow("/7") << "254.0.0.0" << false;
    QTest::newRow("zero") << "0.0.0.0" << false;
    // Each part is a possible mask byte by itself, so the parts must be judged together: the ones
    // stop after 16 bits and start again at bit 25.
    QTest::newRow("ones not contiguous") << "255.255.0.255" << false;
    QTest::newRow("any quad") << "1.2.3.4" << false;
    QTest::newRow("trailing blank") << "255.255.255.0 " << false;
    QTest::newRow("five parts") << "255.255.0.0.0" << false;
    QTest::newRow("empty part") << "255.255..0" << false;
    QTest::newRow("leading zero is the same mask") << "255.255.255.00" << true;
}

void TestIPConfig::windowMaskCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(QAddressCheck::CheckSubnetMask(text), valid);
}

// The dialog's checks are looser than the window's: an empty part among the first three reads as
// 0, while an empty fourth part is still refused. "10..1.5" is therefore valid here and invalid in
// windowAddressChecks_data. The canonical column is empty where the text cannot be read as four
// numbers at all.
void TestIPConfig::dialogAddressChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ip");
    QTest::addColumn<bool>("mask");
    QTest::addColumn<bool>("gateway");
    QTest::addColumn<QString>("canonical");
    QTest::newRow("plain") << "192.168.1.10" << true << false << true << "192.168.1.10";
    QTest::newRow("empty second part reads 0") << "10..1.5" << true << false << true << "10.0.1.5";
    QTest::newRow("mask with an empty part") << "255..255.0" << false << false << false << "255.0.255.0";
    QTest::newRow("mask /26") << "255.255.255.192" << false << true << false << "255.255.255.192";
    QTest::newRow("mask /8, empty parts read 0") << "255...0" << false << true << false << "255.0.0.0";
    // The empty first part becomes 0, and so the row ends like "first part 0": good for a gateway,
    // not for an address.
    QTest::newRow("empty first part") << ".1.2.3" << false << false << true << "0.1.2.3";
    QTest::newRow("empty fourth part") << "10.1.1." << false << false << false << "";
    QTest::newRow("leading zeros") << "192.168.001.010" << true << false << true << "192.168.1.10";
    // Canonical() does not look at ranges: it still returns text for loopback and multicast, which
    // all three checks refuse. A canonical form is thus no proof of a usable address.
    QTest::newRow("loopback") << "127.0.0.5" << false << false << false << "127.0.0.5";
    QTest::newRow("multicast") << "224.1.1.1" << false << false << false << "224.1.1.1";
    QTest::newRow("first part 0") << "0.1.2.3" << false << false << true << "0.1.2.3";
    QTest::newRow("a quad of no contiguous ones is no mask") << "1.2.3.4" << true << false << true << "1.2.3.4";
    QTest::newRow("gateway 0.0.0.0") << "0.0.0.0" << false << false << true << "0.0.0.0";
    QTest::newRow("part above 255") << "10.1.1.300" << false << false << false << "";
    QTest::newRow("letters are no number") << "10.x.1.5" << false << false << false << "";
    QTest::newRow("sign") << "10.+1.1.5" << false << false << false << "";
    QTest::newRow("blank") << "10.1.1.5 " << false << false << false << "";
    QTest::newRow("three parts") << "10.1.5" << false << false << false << "";
}

void TestIPConfig::dialogAddressChecks()
{
    QFETCH(QString, text);
    QFETCH(bool, ip);
    QFETCH(bool, mask);
    QFETCH(bool, gateway);
    QFETCH(QString, canonical);
    QCOMPARE(QAddressCheck::CheckDlgIpAble(text), ip);
    QCOMPARE(QAddressCheck::CheckDlgSubnetMask(text), mask);
    QCOMPARE(QAddressCheck::CheckDlgGateway(text), gateway);
    QCOMPARE(QAddressCheck::Canonical(text), canonical);
}

// ---- ping check ------------------------------------------------------------

void TestIPConfig::pingLoopbackAnswers()
{
    // The real ping program, on loopback only (the test runs in a private
    // network namespace).
    QAddressCheck::SetPingProgram(QStringLiteral("ping"));
    QCOMPARE(QAddressCheck::PingIPAddr(QStringLiteral("127.0.0.1")), QPingProbe::Answered);
    // The same address with padded parts must reach ping in a form it understands and get the same
    // answer.
    QCOMPARE(QAddressCheck::PingIPAddr(QStringLiteral("127.000.000.001")), QPingProbe::Answered);
}

// The verdict follows the exit status: 0 is an answer, 1 is none, and anything else, or a program
// that cannot be started, is a failure of the check itself. Keeping Failed apart from NoAnswer
// matters to the save worker, which must not take a broken ping for a free address.
void TestIPConfig::pingResult_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("status");
    QTest::newRow("silent") << m_strPingSilent << int(QPingProbe::NoAnswer);
    QTest::newRow("answers") << m_strPingAnswers << int(QPingProbe::Answered);
    QTest::newRow("fast unreachable reply mentioning ms") << m_strPingUnreachable << int(QPingProbe::NoAnswer);
    // The stub sleeps for 30 s, so NoAnswer can come in time only if the check gives up on the
    // process by itself.
    QTest::newRow("never ends") << m_strPingHangs << int(QPingProbe::NoAnswer);
    // Only 0 and 1 say anything about the address.
    QTest::newRow("cannot open its socket") << m_strPingNoSocket << int(QPingProbe::Failed);
    QTest::newRow("program missing") << m_dir.filePath(QStringLiteral("no-such-ping")) << int(QPingProbe::Failed);
}

void TestIPConfig::pingResult()
{
    QFETCH(QString, program);
    QFETCH(int, status);
    // Set after init(), which has just put the silent stub in place for this row.
    QAddressCheck::SetPingProgram(program);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(int(QAddressCheck::PingIPAddr(QStringLiteral("10.0.1.5"))), status);
    // The bound is what makes the "never ends" row meaningful: without it, a check that waited out
    // the 30 s sleep would pass as well.
    QVERIFY(timer.elapsed() < 5000);
}

void TestIPConfig::pingArguments_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("canonical form") << "10..1.005" << QStringList{"-n -c 1 -W 1 10.0.1.5"};
    // ping would take this text as an option. It has no canonical form, and the expected empty log
    // says that the program is not even started.
    QTest::newRow("option-like text is never passed") << "-f" << QStringList{};
    QTest::newRow("shell text is never passed") << "1.2.3.4;reboot" << QStringList{};
}

void TestIPConfig::pingArguments()
{
    QFETCH(QString, address);
    QFETCH(QStringList, log);
    QPingThread thread;
    QSignalSpy end(&thread, &QPingThread::SigEndThread);
    thread.SetIPAddress(address);
    thread.start();
    QVERIFY(end.wait(5000));
    // The thread has to be finished before its result is read and before the local object goes out
    // of scope, because destroying a running QThread is fatal.
    QVERIFY(thread.wait(5000));
    // False in every row, for different reasons: the silent stub answers 1 for the valid address,
    // and the other two texts are refused before any start. The log comparison tells these cases
    // apart.
    QCOMPARE(thread.GetPingResult(), false);
    QCOMPARE(PingLog(), log);
}

// ---- device record ---------------------------------------------------------

void TestIPConfig::recordTexts_data()
{
    // The value is a set of bits: 1 static, 2 DHCP, 4 LLA. Static is looked at first, then DHCP,
    // and LLA is what remains. So 5 (1 + 4) and 3 (1 + 2) are static, 6 (2 + 4) is DHCP, and 0
    // falls through to LLA.
    QTest::addColumn<uint>("ipcfg");
    QTest::addColumn<QString>("type");
    QTest::newRow("static and LLA bits") << 5u << "Static IP";
    QTest::newRow("DHCP and LLA bits") << 6u << "DHCP";
    QTest::newRow("LLA bit") << 4u << "LLA";
    QTest::newRow("no bit") << 0u << "LLA";
    QTest::newRow("static and DHCP bits") << 3u << "Static IP";
}

void TestIPConfig::recordTexts()
{
    QFETCH(uint, ipcfg);
    QFETCH(QString, type);
    // Found through 10.0.0.5 but at 192.168.1.100: unreachable, so no SDK
    // question decides the state.
    JA_CC_DEVICE_INFO info = MakeRecord(0x2B3C4D5Eu, ipcfg, 0xC0A80164u, 0x0A000005u);
    JA_GIGE_DEVICE_INFO& g = info.SpecialInfo.stGigEInfo;
    // Copies the 11 characters without their NUL; the end of the text comes from the zeroed
    // record.
    std::memcpy(g.chModelName, "JAS-M2050GE", 11);
    // A full field has no NUL: the text ends at the field's width.
    std::memset(g.chUserDefinedName, 'U', sizeof(g.chUserDefinedName));
    std::memcpy(g.chSerialNumber, "SER", 3);
    QDevice device;
    // Before a record is read in, -1 stands for no host adapter.
    QCOMPARE(device.GetNetExport(), -1);
    device.InitDeviceInfo(&info);
    QCOMPARE(device.m_strIPConfig, type);
    QCOMPARE(device.m_strMacAddr, QStringLiteral("00:1A:2B:3C:4D:5E"));
    QCOMPARE(device.m_strIPAddr, QStringLiteral("192.168.1.100"));
    QCOMPARE(device.m_strSubnetMask, QStringLiteral("255.255.255.0"));
    QCOMPARE(device.m_strGateway, QStringLiteral("192.168.1.1"));
    // Exactly 16 characters, the width of the field: fewer would mean a lost byte, more would mean
    // that reading went on into the memory behind it.
    QCOMPARE(device.m_strUserID, QString(16, QLatin1Char('U')));
    QCOMPARE(device.m_strModelName, QStringLiteral("JAS-M2050GE"));
    QCOMPARE(device.m_strState, QStringLiteral("Unreachable"));
    QCOMPARE(device.GetNetExport(), 0x0A000005);
    // The record is a copy: the SDK's memory can change under it.
    std::memset(&info, 0, sizeof(info));
    // Checked after the source was zeroed, so a QDevice that held only a pointer to the record
    // would return 0 here instead of 192.168.1.100.
    QCOMPARE(device.GetDeviceInfo()->SpecialInfo.stGigEInfo.nCurrentIp, 0xC0A80164u);
}

void TestIPConfig::recordReachability_data()
{
    QTest::addColumn<uint>("host");
    QTest::addColumn<uint>("ip");
    QTest::addColumn<uint>("adapterMask");
    QTest::addColumn<bool>("reachable");
    QTest::newRow("same /24, no adapter listed") << 0xC0A80A05u << 0xC0A80A15u << 0u << true;
    QTest::newRow("other /24, no adapter listed") << 0xC0A80A05u << 0xC0A80B15u << 0u << false;
    QTest::newRow("other /24 inside the adapter's /16") << 0xC0A80A05u << 0xC0A80B15u << 0xFFFF0000u << true;
}

void TestIPConfig::recordReachability()
{
    QFETCH(uint, host);
    QFETCH(uint, ip);
    QFETCH(uint, adapterMask);
    QFETCH(bool, reachable);
    QDevice device;
    QVector<_NETWORK_INFO> adapters;
    if (adapterMask) {
        _NETWORK_INFO net;
        // The adapter gets the same address as the record's nNetExport, which ties its mask to the
        // camera found through it.
        net.nIPAddr = host;
        net.nNetmask = adapterMask;
        adapters.append(net);
    }
    device.SetHostAdapterVector(adapters);
    const JA_CC_DEVICE_INFO info = MakeRecord(1, 5, ip, host);
    QCOMPARE(device.IsReachable(&info), reachable);
    QVERIFY(!device.IsReachable(nullptr));
}

void TestIPConfig::simulatedStates()
{
    // Set before the scan, because the state is a text stored in the record when it is read in; a
    // later change would show only after another scan.
    jasdk_test_set_in_use(kCam1, 1);
    QDeviceManager manager;
    Scan(manager);
    QCOMPARE(FindListed(manager, QString::fromLatin1(kCam1Mac)).m_strState, QStringLiteral("In Use"));
    QCOMPARE(FindListed(manager, QStringLiteral("00:1A:2B:10:00:02")).m_strState, QStringLiteral("Free"));
}

// ---- scan: merge, sort, remembered device ----------------------------------

void TestIPConfig::mergeByMac_data()
{
    // The rule behind the rows: records with one MAC collapse into the place of the first, and a
    // later one replaces it only while the kept record is Unreachable. A camera seen through two
    // adapters is thus listed once, with the usable path if there is one.
    QTest::addColumn<QStringList>("input");   // "MAC|state|tag"
    QTest::addColumn<QStringList>("result");  // tags in order
    QTest::newRow("unreachable then free: free takes its place")
        << QStringList{"A|Unreachable|first", "B|Free|other", "A|Free|second"}
        << QStringList{"second", "other"};
    QTest::newRow("free then unreachable: first stays")
        << QStringList{"A|Free|first", "A|Unreachable|second"} << QStringList{"first"};
    // Traced: 2 replaces 1 because 1 is Unreachable; 3 then meets a record that is In Use and is
    // dropped, although it is Free.
    QTest::newRow("unreachable, in use, free: in use replaces, free dropped")
        << QStringList{"A|Unreachable|1", "A|In Use|2", "A|Free|3"} << QStringList{"2"};
    QTest::newRow("record without state replaces unreachable")
        << QStringList{"A|Unreachable|1", "A||2"} << QStringList{"2"};
    QTest::newRow("distinct MACs keep enumeration order")
        << QStringList{"C|Free|c", "A|Free|a", "B|In Use|b"} << QStringList{"c", "a", "b"};
}

void TestIPConfig::mergeByMac()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, result);
    QVector<QDevice> devices;
    for (const QString& s : input) {
        // Empty parts are kept by split, so "A||2" still gives three fields, with an empty state
        // in the middle.
        const QStringList f = s.split(QLatin1Char('|'));
        devices.append(DeviceWith(f.at(0), f.at(1), f.at(2)));
    }
    // Works in place on the vector; the tags left in it show both which records survived and their
    // order.
    QDeviceManager::FilterDevice(devices);
    QStringList tags;
    for (const QDevice& d : devices)
        tags << d.m_strModelName;
    QCOMPARE(tags, result);
}

void TestIPConfig::sortByMac_data()
{
    QTest::addColumn<QStringList>("macs");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("last byte") << QStringList{"00:11:22:33:44:56", "00:11:22:33:44:55"}
                               << QStringList{"00:11:22:33:44:55", "00:11:22:33:44:56"};
    // Counted as hex, 0A is 10 and comes right after 09, and 10 is 16 and comes last.
    QTest::newRow("hex pairs count as hex")
        << QStringList{"00:1A:2B:10:00:0A", "00:1A:2B:10:00:01", "00:1A:2B:10:00:10", "00:1A:2B:10:00:09"}
        << QStringList{"00:1A:2B:10:00:01", "00:1A:2B:10:00:09", "00:1A:2B:10:00:0A", "00:1A:2B:10:00:10"};
    QTest::newRow("letters in the high pairs")
        << QStringList{"AB:CD:EF:00:00:09", "01:00:00:00:00:00", "0A:00:00:00:00:00"}
        << QStringList{"01:00:00:00:00:00", "0A:00:00:00:00:00", "AB:CD:EF:00:00:09"};
    // Compared as plain text, "0b" would land behind "0C", since lower case letters have higher
    // codes than upper case ones.
    QTest::newRow("lower case sorts with upper case")
        << QStringList{"00:00:00:00:00:0b", "00:00:00:00:00:0A", "00:00:00:00:00:0C"}
        << QStringList{"00:00:00:00:00:0A", "00:00:00:00:00:0b", "00:00:00:00:00:0C"};
    QTest::newRow("already sorted, five") << QStringList{"00:00:00:00:00:01", "00:00:00:00:00:02", "00:00:00:00:00:03", "00:00:00:00:00:04", "00:00:00:00:00:05"}
                                          << QStringList{"00:00:00:00:00:01", "00:00:00:00:00:02", "00:00:00:00:00:03", "00:00:00:00:00:04", "00:00:00:00:00:05"};
    // The third pair outweighs the last one, so the two addresses with 00 there come first,
    // whatever their last byte.
    QTest::newRow("reversed, four") << QStringList{"00:00:09:00:00:00", "00:00:08:00:00:00", "00:00:00:00:00:07", "00:00:00:00:00:06"}
                                    << QStringList{"00:00:00:00:00:06", "00:00:00:00:00:07", "00:00:08:00:00:00", "00:00:09:00:00:00"};
    QTest::newRow("one") << QStringList{"00:00:00:00:00:01"} << QStringList{"00:00:00:00:00:01"};
}

void TestIPConfig::sortByMac()
{
    QFETCH(QStringList, macs);
    QFETCH(QStringList, sorted);
    QVector<QDevice> devices;
    for (const QString& m : macs)
        devices.append(DeviceWith(m, QStringLiteral("Free")));
    // Both bounds are inclusive indexes, hence size() - 1 for the whole list.
    QDeviceManager::QuickSort(devices, 0, devices.size() - 1);
    QStringList result;
    for (const QDevice& d : devices)
        result << d.m_strMacAddr;
    QCOMPARE(result, sorted);
}

// CompareFunc answers whether a belongs after b. Equal keys give false, regardless of letter case,
// and so does a pair in which either text is not six pairs of hex digits. False therefore does not
// mean that a comes first.
void TestIPConfig::compareKeys_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("after");
    QTest::newRow("greater first key") << "00:00:02:00:00:00" << "00:00:01:99:99:99" << true;
    // The first differing pair decides: 01 against 00 wins even though all the lower pairs of b
    // are FF.
    QTest::newRow("high pair outweighs all below") << "01:00:00:00:00:00" << "00:FF:FF:FF:FF:FF" << true;
    QTest::newRow("0A after 09") << "00:00:00:00:00:0A" << "00:00:00:00:00:09" << true;
    QTest::newRow("equal answers false") << "00:1A:2B:10:00:0A" << "00:1a:2b:10:00:0a" << false;
    QTest::newRow("not hex") << "00:00:00:00:00:0G" << "00:00:00:00:00:01" << false;
    QTest::newRow("three digits") << "00:00:00:00:00:100" << "00:00:00:00:00:01" << false;
    QTest::newRow("not six parts") << "00:00:09:00:00" << "00:00:01:00:00:00" << false;
    QTest::newRow("other not six parts") << "00:00:09:00:00:00" << "00:00:01" << false;
}

void TestIPConfig::compareKeys()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, after);
    QCOMPARE(QDeviceManager::CompareFunc(DeviceWith(a, {}), DeviceWith(b, {})), after);
}

// The scan runs on its thread and leaves its result waiting in the manager; the list changes
// later, on the thread that calls ApplyScanResult. That keeps the rows a user is looking at stable
// while a scan is under way.
void TestIPConfig::scanListsGigEOnlySorted()
{
    QDeviceManager manager;
    QRefreshThread thread;
    thread.SetThreadInfo(&manager);
    QSignalSpy end(&thread, &QRefreshThread::SigEndThread);
    thread.start();
    QVERIFY(end.wait(10000));
    QVERIFY(thread.wait(5000));
    // Built apart: the list changes only when the window applies it.
    QVector<QDevice> devices;
    manager.GetAllDevices(devices);
    QVERIFY(devices.isEmpty());
    QVERIFY(manager.ApplyScanResult());
    // A result is handed over once. The second call finds nothing new and says so, which lets a
    // caller skip rebuilding its table.
    QVERIFY(!manager.ApplyScanResult());
    manager.GetAllDevices(devices);
    QVERIFY(devices.size() >= 4);
    // Sorted means here that no record belongs after its right-hand neighbour, asked with the same
    // comparison that the sort tests cover.
    for (int i = 0; i < devices.size(); ++i) {
        QVERIFY(devices.at(i).m_strMacAddr != QStringLiteral("00:00:00:00:00:00"));
        if (i > 0)
            QVERIFY(!QDeviceManager::CompareFunc(devices.at(i - 1), devices.at(i)));
    }
    const QDevice cam1 = FindListed(manager, QString::fromLatin1(kCam1Mac));
    QCOMPARE(cam1.m_strIPAddr, QStringLiteral("192.168.10.21"));
    QCOMPARE(cam1.m_strIPConfig, QStringLiteral("Static IP"));
    QCOMPARE(cam1.m_strUserID, QStringLiteral("Inspection-A"));
}

// Two ways for a scan to fail: the enumeration returns an error code, or the list of transports
// contains USB alone, without the GigE bit, so there is nothing to enumerate. In the second case
// the scripted number is a set of transports, not an error.
void TestIPConfig::scanFailureKeepsList_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("result");
    QTest::newRow("enumeration error") << "JA_CC_EnumDevices" << static_cast<int>(JA_E_RESOURCE);
    QTest::newRow("no GigE transport") << "JA_CC_EnumerateTls" << static_cast<int>(JA_USB_DEVICE);
}

void TestIPConfig::scanFailureKeepsList()
{
    QFETCH(QString, call);
    QFETCH(int, result);
    QDeviceManager manager;
    Scan(manager);
    QVector<QDevice> before;
    manager.GetAllDevices(before);
    QVERIFY(!before.isEmpty());
    // Scripted after the first scan, so that one fills the list and the failure hits the thread's
    // scan.
    jasdk_test_script_result(call.toLatin1().constData(), result, 1);
    QRefreshThread thread;
    thread.SetThreadInfo(&manager);
    QSignalSpy end(&thread, &QRefreshThread::SigEndThread);
    thread.start();
    // The end signal has to come after a failed scan as well; whoever waits for it would otherwise
    // wait for good.
    QVERIFY(end.wait(10000));
    QVERIFY(thread.wait(5000));
    // A failed scan leaves nothing to apply, so the old rows stay rather than giving way to an
    // empty list.
    QVERIFY(!manager.ApplyScanResult());
    QVector<QDevice> after;
    manager.GetAllDevices(after);
    QCOMPARE(after.size(), before.size());
}

// GetOneDevice does more than read a row: it also makes that device the remembered one.
// GetTheOperaDevice then finds its row again after a scan, following the device and not the row
// number, and gives 0 when there is none.
void TestIPConfig::rememberedDevice()
{
    QDeviceManager manager;
    QDevice out;
    QVERIFY(!manager.GetOneDevice(0, out));
    QCOMPARE(manager.GetTheOperaDevice(), 0);
    Scan(manager);
    QVector<QDevice> devices;
    manager.GetAllDevices(devices);
    const int nLast = devices.size() - 1;
    // Rows just outside the list, -1 and size(), are refused, as row 0 was while the list was
    // still empty.
    QVERIFY(!manager.GetOneDevice(-1, out));
    QVERIFY(!manager.GetOneDevice(devices.size(), out));
    QVERIFY(manager.GetOneDevice(nLast, out));
    const QString strMac = out.m_strMacAddr;
    // A new camera sorting first moves the remembered one down a row.
    QCOMPARE(jasdk_test_add_device("[CamZ]\nModel=mono\nTransport=GigE\nSerial=SIMZ\nMAC=00:00:00:00:00:01\n"
                                   "IP=192.168.10.99\nMask=255.255.255.0\nGateway=192.168.10.1\nIPConfig=5\n"
                                   "HostInterface=192.168.10.5\n"),
             0);
    Scan(manager);
    QCOMPARE(manager.GetTheOperaDevice(), nLast + 1);
    QVERIFY(manager.GetOneDevice(manager.GetTheOperaDevice(), out));
    QCOMPARE(out.m_strMacAddr, strMac);
    // Gone: row 0.
    QVERIFY(manager.GetOneDevice(0, out));
    QCOMPARE(jasdk_test_remove_device("SIMZ"), 0);
    Scan(manager);
    QCOMPARE(manager.GetTheOperaDevice(), 0);
}

// ---- save worker -----------------------------------------------------------

struct SaveRun {
    QStringList messages;   // "title|text"
    // Counted rather than flagged, so a signal sent twice fails a test just as a missing one does.
    int nRefresh = 0;
    int nEnd = 0;
};

// Runs one save to its end and returns what the worker reported. The lambdas write to `run` from
// the worker's thread without a lock; that works because this thread reads it only after wait()
// has returned.
SaveRun TestIPConfig::RunSave(QDeviceManager& manager, const QDevice& cur, const QDevice& modified)
{
    SaveRun run;
    QSaveThread worker;
    // Direct: the worker's thread records its messages without a window.
    connect(&worker, &QSaveThread::SigShowMsg, &worker,
            [&run](QString t, QString c) { run.messages << t + QLatin1Char('|') + c; },
            Qt::DirectConnection);
    // The worker object belongs to the calling thread, so an automatic connection would queue
    // these signals there. That thread is blocked in wait() and runs no event loop, and the counts
    // would stay 0.
    connect(&worker, &QSaveThread::SigRefresh, &worker, [&run]() { ++run.nRefresh; }, Qt::DirectConnection);
    connect(&worker, &QSaveThread::SigEndThread, &worker, [&run]() { ++run.nEnd; }, Qt::DirectConnection);
    worker.SetThreadInfo(&manager, cur, modified);
    worker.start();
    if (!worker.wait(20000))
        qWarning("save worker did not end");
    return run;
}

// The register writes of one camera as "node=value", in the order they were made, so a comparison
// checks the sequence as well as the values.
QStringList TestIPConfig::WriteLog(const char* pchSerial)
{
    JasdkTestWrite entries[64];
    const size_t n = jasdk_test_write_log(pchSerial, entries, 64);
    QStringList log;
    // The returned number may exceed the buffer, so no more than the 64 entries it holds are read.
    for (size_t i = 0; i < qMin<size_t>(n, 64); ++i)
        log << QString::fromLatin1(entries[i].node) + QLatin1Char('=') + QString::fromLatin1(entries[i].value);
    return log;
}

void TestIPConfig::saveSequences_data()
{
    // The first five columns are what the user enters for a camera at 192.168.10.21. Then follow
    // the writes, messages and pings the save must cause, and last what a new scan must list.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("pings");
    QTest::addColumn<QString>("listedIp");
    QTest::addColumn<QString>("listedType");
    QTest::addColumn<QString>("listedUser");

    // With the address unchanged there is no ping, and the start-up address registers are left
    // alone.
    QTest::newRow("only the user ID")
        << "Static IP" << "192.168.10.21" << "255.255.255.0" << "192.168.10.1" << "Line-7"
        << QStringList{"DeviceUserID=Line-7"} << QStringList{} << QStringList{}
        << "192.168.10.21" << "Static IP" << "Line-7";
    QTest::newRow("only the address, written with leading zeros")
        << "Static IP" << "192.168.010.040" << "255.255.255.0" << "192.168.10.1" << "Inspection-A"
        << QStringList{"GevPersistentIPAddress=3232238120", "GevPersistentSubnetMask=4294967040",
                       "GevPersistentDefaultGateway=3232238081"}
        << QStringList{} << QStringList{"-n -c 1 -W 1 192.168.10.40"}
        << "192.168.10.40" << "Static IP" << "Inspection-A";
    QTest::newRow("only the mask: the start-up values follow")
        << "Static IP" << "192.168.10.21" << "255.255.255.192" << "192.168.10.1" << "Inspection-A"
        << QStringList{"GevPersistentIPAddress=3232238101", "GevPersistentSubnetMask=4294967232",
                       "GevPersistentDefaultGateway=3232238081"}
        << QStringList{} << QStringList{}
        << "192.168.10.21" << "Static IP" << "Inspection-A";
    // Addresses are compared by value, not as text: 010.021 equals 10.21, so nothing is written.
    QTest::newRow("same address with leading zeros is no change")
        << "Static IP" << "192.168.010.021" << "255.255.255.0" << "192.168.10.1" << "Inspection-A"
        << QStringList{} << QStringList{} << QStringList{}
        << "192.168.10.21" << "Static IP" << "Inspection-A";
    // The three configuration flags share one register, which the log names
    // after its first feature: two flag writes (persistent IP cleared, DHCP
    // set), then the reset; the list then shows DHCP.
    QTest::newRow("static to DHCP")
        << "DHCP" << "192.168.10.21" << "255.255.255.0" << "192.168.10.1" << "Inspection-A"
        << QStringList{"GevCurrentIPConfigurationPersistentIP=false", "GevCurrentIPConfigurationPersistentIP=false", "DeviceReset=1"}
        << QStringList{"Information|Modified. The device will reboot automatically."} << QStringList{}
        << "192.168.10.21" << "DHCP" << "Inspection-A";
    // The conflict is found in the device list, before any ping. The user ID was changed too, yet
    // it is not written: a refused save is refused as a whole.
    QTest::newRow("address of a listed camera never reaches the camera")
        << "Static IP" << "192.168.10.22" << "255.255.255.0" << "192.168.10.1" << "Other"
        << QStringList{} << QStringList{"Information|The IP address has been used by other devices."} << QStringList{}
        << "192.168.10.21" << "Static IP" << "Inspection-A";
    // The comparison with the listed cameras is by value as well, so padding with zeros does not
    // get round it.
    QTest::newRow("listed address written with leading zeros")
        << "Static IP" << "192.168.10.022" << "255.255.255.0" << "192.168.10.1" << "Inspection-A"
        << QStringList{} << QStringList{"Information|The IP address has been used by other devices."} << QStringList{}
        << "192.168.10.21" << "Static IP" << "Inspection-A";
}

void TestIPConfig::saveSequences()
{
    QFETCH(QString, type);
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, userId);
    QFETCH(QStringList, writes);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, pings);
    QFETCH(QString, listedIp);
    QFETCH(QString, listedType);
    QFETCH(QString, listedUser);

    QDeviceManager manager;
    Scan(manager);
    const QDevice cur = FindListed(manager, QString::fromLatin1(kCam1Mac));
    QVERIFY(cur.GetDeviceInfo());
    // Starts as a full copy, SDK record included, so that just the fields set below differ from
    // the current device.
    QDevice modified = cur;
    modified.m_strIPConfig = type;
    modified.m_strIPAddr = ip;
    modified.m_strSubnetMask = mask;
    modified.m_strGateway = gateway;
    modified.m_strUserID = userId;
    // Cleared after the scan, right before the save, so the log compared later holds the writes of
    // this save alone.
    jasdk_test_clear_write_log(kCam1);

    const SaveRun run = RunSave(manager, cur, modified);
    QCOMPARE(run.nEnd, 1);
    QCOMPARE(run.messages, messages);
    QCOMPARE(PingLog(), pings);
    // Both refusal rows carry the text "has been used"; the reboot notice does not contain "used",
    // so the DHCP row counts as a save that went through.
    const bool bRefused = !messages.isEmpty() && messages.first().contains(QLatin1String("used"));
    // The address is forced once in every accepted save, even when nothing or just the user ID
    // changed. A refused save must not reach this call at all.
    QCOMPARE(jasdk_test_call_count("JA_GIGE_ForceIpEx"), bRefused ? 0u : 1u);
    QCOMPARE(run.nRefresh, bRefused ? 0 : 1);
    QCOMPARE(WriteLog(kCam1), writes);

    // What the list shows comes from the camera.
    Scan(manager);
    const QDevice after = FindListed(manager, QString::fromLatin1(kCam1Mac));
    QCOMPARE(after.m_strIPAddr, listedIp);
    QCOMPARE(after.m_strIPConfig, listedType);
    QCOMPARE(after.m_strUserID, listedUser);
}

// A check that fails blocks the save just as an answer does, with its own message. Going ahead
// would risk giving the camera an address that is already taken.
void TestIPConfig::saveRefusedByPing_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message");
    const QString strUnchecked = QStringLiteral("Error|The IP address could not be checked: the ping program failed.");
    QTest::newRow("something answers") << m_strPingAnswers
                                       << "Information|The IP address has been used by other devices.";
    // Only ping's 0 and 1 say anything about the address.
    QTest::newRow("ping cannot open its socket") << m_strPingNoSocket << strUnchecked;
    QTest::newRow("no ping program") << m_dir.filePath(QStringLiteral("no-such-ping")) << strUnchecked;
}

void TestIPConfig::saveRefusedByPing()
{
    QFETCH(QString, program);
    QFETCH(QString, message);
    QAddressCheck::SetPingProgram(program);
    QDeviceManager manager;
    Scan(manager);
    const QDevice cur = FindListed(manager, QString::fromLatin1(kCam1Mac));
    QDevice modified = cur;
    // An address that no simulated camera holds. A listed one would be refused before the ping,
    // and the program under test would not be started.
    modified.m_strIPAddr = QStringLiteral("192.168.10.77");
    const SaveRun run = RunSave(manager, cur, modified);
    QCOMPARE(run.messages, QStringList{message});
    // The ping comes before the first call that changes the camera, so a refusal leaves it as it
    // was.
    QCOMPARE(jasdk_test_call_count("JA_GIGE_ForceIpEx"), 0u);
    QCOMPARE(run.nRefresh, 0);
    QCOMPARE(run.nEnd, 1);
}

void TestIPConfig::saveStaticKeepsAddressAfterReset()
{
    // A DHCP camera set to a static address comes back at that address
    // after the reset that applies the type.
    constexpr const char* kCam2 = "SIM10000002";
    const QString strMac = QStringLiteral("00:1A:2B:10:00:02");
    QDeviceManager manager;
    Scan(manager);
    const QDevice cur = FindListed(manager, strMac);
    QVERIFY(cur.GetDeviceInfo());
    // The starting point matters: if the camera were static already, the save would need no change
    // of type and no reset.
    QCOMPARE(cur.m_strIPConfig, QStringLiteral("DHCP"));
    QDevice modified = cur;
    modified.m_strIPConfig = QStringLiteral("Static IP");
    // Address, mask and gateway all differ from the old ones, so a value the camera failed to keep
    // over the reset shows up in the list below.
    modified.m_strIPAddr = QStringLiteral("192.168.10.52");
    modified.m_strSubnetMask = QStringLiteral("255.255.255.128");
    modified.m_strGateway = QStringLiteral("192.168.10.2");
    jasdk_test_clear_write_log(kCam2);

    const SaveRun run = RunSave(manager, cur, modified);
    QCOMPARE(run.messages, QStringList{"Information|Modified. The device will reboot automatically."});
    // The start-up values, each checked, before the flag and the reset.
    QCOMPARE(WriteLog(kCam2), (QStringList{"GevPersistentIPAddress=3232238132", "GevPersistentSubnetMask=4294967168",
                                           "GevPersistentDefaultGateway=3232238082",
                                           "GevCurrentIPConfigurationPersistentIP=true", "DeviceReset=1"}));
    // The values compared from here on are read from the camera after its reset, not taken from
    // what was entered.
    Scan(manager);
    const QDevice after = FindListed(manager, strMac);
    QCOMPARE(after.m_strIPAddr, QStringLiteral("192.168.10.52"));
    QCOMPARE(after.m_strSubnetMask, QStringLiteral("255.255.255.128"));
    QCOMPARE(after.m_strGateway, QStringLiteral("192.168.10.2"));
    QCOMPARE(after.m_strIPConfig, QStringLiteral("Static IP"));
}

// The message depends on whether the address was to change: just then does it speak of the address
// and of a camera that may be in use.
void TestIPConfig::saveFailedForce_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("message");
    QTest::newRow("address changed") << "192.168.10.41"
                                     << "Error|Failed to modify the IP address.The camera may be in use at present.";
    QTest::newRow("address unchanged") << "192.168.10.21" << "Error|Failed to modify.";
}

void TestIPConfig::saveFailedForce()
{
    QFETCH(QString, ip);
    QFETCH(QString, message);
    QDeviceManager manager;
    Scan(manager);
    const QDevice cur = FindListed(manager, QString::fromLatin1(kCam1Mac));
    QDevice modified = cur;
    modified.m_strIPAddr = ip;
    // A new user ID gives the worker something to write after the forced address, so the empty
    // write log shows that it really stopped.
    modified.m_strUserID = QStringLiteral("Never");
    jasdk_test_clear_write_log(kCam1);
    jasdk_test_script_result("JA_GIGE_ForceIpEx", JA_E_ACCESS_DENIED, 1);
    const SaveRun run = RunSave(manager, cur, modified);
    QCOMPARE(run.messages, QStringList{message});
    QCOMPARE(run.nRefresh, 0);
    QCOMPARE(run.nEnd, 1);
    QVERIFY(WriteLog(kCam1).isEmpty());
    // After the failure the worker does not even open the camera, so nothing is half applied.
    QCOMPARE(jasdk_test_call_count("JA_CC_OpenDevice"), 0u);
}

void TestIPConfig::saveUserIdPaddedAndCut_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("listed");
    // The rest of the register must be cleared: writing two bytes over "Inspection-A" and no more
    // would leave "abspection-A".
    QTest::newRow("short") << "ab" << "ab";
    QTest::newRow("sixteen bytes fill the register") << "0123456789abcdef" << "0123456789abcdef";
    QTest::newRow("longer: cut to the register") << "0123456789abcdefXYZ" << "0123456789abcdef";
    // The last character takes two bytes in UTF-8, which makes 15 + 2 = 17 for a register of 16. A
    // cut at byte 16 would keep half of it, so the whole character goes and 15 remain.
    QTest::newRow("cut never splits a character") << QString::fromUtf8("0123456789abcde\xC3\xA9") << "0123456789abcde";
}

void TestIPConfig::saveUserIdPaddedAndCut()
{
    QFETCH(QString, userId);
    QFETCH(QString, listed);
    QDeviceManager manager;
    Scan(manager);
    const QDevice cur = FindListed(manager, QString::fromLatin1(kCam1Mac));
    QDevice modified = cur;
    modified.m_strUserID = userId;
    const SaveRun run = RunSave(manager, cur, modified);
    // Shortening is silent: the save succeeds and the user is told nothing.
    QCOMPARE(run.messages, QStringList{});
    Scan(manager);
    QCOMPARE(FindListed(manager, QString::fromLatin1(kCam1Mac)).m_strUserID, listed);
}

// Default devices carry no SDK record, so there is no camera to address. The worker makes no
// change and shows no message, but still sends its end signal, which a waiting window needs in
// order to continue.
void TestIPConfig::saveWithoutRecordEndsQuietly()
{
    QDeviceManager manager;
    const SaveRun run = RunSave(manager, QDevice(), QDevice());
    QCOMPARE(run.nEnd, 1);
    QCOMPARE(run.nRefresh, 0);
    QVERIFY(run.messages.isEmpty());
    QCOMPARE(jasdk_test_call_count("JA_GIGE_ForceIpEx"), 0u);
}

// Supplies main() with the application object whose event loop QSignalSpy::wait() needs. The test
// class is declared in tst_IPConfig.h, so its moc code does not have to be included here.
QTEST_MAIN(TestIPConfig)

