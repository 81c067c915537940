// Node access over the GenICam interpreter, exercised on a test device
// whose registers the tests read and write directly, and on the simulated
// cameras through the transport-layer port the SDK layer hands out.

#include <GenApi/GenApi.h>

#include "SimulatedCamera.h"
#include "TestDevice.h"

#include <QFile>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <limits>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

using namespace GenApi;

namespace {

// Drives GenICam nodes through reads, writes, commands and failures, and checks the outcome
// against the raw bytes of the device's memory. Before a test function or data row runs, init()
// builds a fresh device and a node map over the XML that initTestCase() loaded once. The register
// tests then prepare state with setReg(), act through typed pointers obtained from node(), and
// look at the result with reg(), which bypasses the node map. Some tests build a map of their own,
// and the simulated-camera tests go through SimulatedCamera instead. The values below are byte
// offsets into the device's memory and have to agree with the addresses in the XML.
enum : quint32 {
    kTLParamsLocked = 0x100,
    kWidth = 0x104,
    kWidthMax = 0x108,
    kOffsetX = 0x10c,
    kOffsetXInc = 0x110,
    kGain = 0x114,
    kGainAuto = 0x118,
    kOnceAvailable = 0x11c,
    kExposureAvailable = 0x120,
    kTriggerSoftware = 0x124,
    kTriggerModeOn = 0x128,
    kDeviceReset = 0x12c,
    kFrameSpecInfo = 0x130,
    kBalanceRatioSelector = 0x134,
    kBalanceRatio = 0x140,
    kLUTEnable = 0x150,
    kExposureTime = 0x160,
    kDeviceUserID = 0x200,
    kDeviceModelName = 0x220,
    kIPAddress = 0x158,
    kIPConfiguration = 0x170,
};

// A register the fixture sets before a test row runs.
struct Preset {
    // A byte offset into the device's memory; setReg() writes four bytes there, so a preset covers
    // one 32-bit register.
    quint32 address;
    quint32 value;
};

} // namespace

// Needed so that a QVector<Preset> can travel through a QVariant as a test data column. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QVector<Preset>)

class TestGenApi : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: initTestCase() runs once, while init() and cleanup() run
    // around each test function and, for data-driven ones, around each row. No register state
    // therefore carries over from one row to the next.
    void initTestCase();
    void init();
    void cleanup();

    void typedReads();
    // A slot ending in _data fills the table for the slot of the same name without the suffix, so
    // the two have to be renamed together.
    void verifiedWrites_data();
    void verifiedWrites();
    void accessModes_data();
    void accessModes();
    void selectorIndexedValues();
    void enumerationEntries();
    void commandIsDone();
    void stringRegAsRegister();
    void exceptionsCarryTextAndSourceFile();
    void structEntries();
    void referenceCycles_data();
    void referenceCycles();
    void longReferenceChains_data();
    void longReferenceChains();
    void absurdBoundsKeepTheValue();
    void zippedDescription();
    void malformedDescription_data();
    void malformedDescription();
    void unconnectedAndReleasedDevice();
    void concurrentAccessIsSerialised();
    void simulatedCameraDescription_data();
    void simulatedCameraDescription();
    void simulatedCameraBehaviour();

private:
    // Reads the device's memory directly, so a test sees what really arrived there and not what
    // the node map believes. The four bytes are copied in host byte order, and memcpy avoids
    // alignment and aliasing trouble. The address is not range-checked.
    quint32 reg(quint32 address) const
    {
        quint32 value;
        std::memcpy(&value, test_device_memory(m_device) + address, 4);
        return value;
    }
    void setReg(quint32 address, quint32 value) { std::memcpy(test_device_memory(m_device) + address, &value, 4); }
    // The device is a GObject, not a C++ object with a virtual table, so this pointer serves
    // merely as a handle to pass to _Connect(). Calling an IPort method through it would be
    // undefined behaviour.
    IPort *port() const { return reinterpret_cast<IPort *>(m_device); }
    // Gives null for an unknown name. The result belongs to the node map, so it must not be used
    // after m_ref is reset.
    INode *node(const char *name) const { return m_ref->_GetNode(name); }

    QByteArray m_xml;
    // Holds the reference from test_device_new(), which cleanup() gives back.
    TestDevice *m_device = nullptr;
    // Connected to m_device without owning it, so it is reset before the device is released.
    std::unique_ptr<CNodeMapRef> m_ref;
};

// The description is read from disk once and kept, since init() needs it again for each test and
// row.
void TestGenApi::initTestCase()
{
    QFile file(QStringLiteral(GENAPI_TEST_XML));
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_xml = file.readAll();
}

// Puts the device into a state where the features under test are available and unlocked. A data
// row then changes just the one register its case is about.
void TestGenApi::init()
{
    m_device = test_device_new(m_xml.constData(), size_t(m_xml.size()));
    // Width becomes 640, which lies on its grid: 640 = 16 + 78 * 8, with a minimum of 16 and an
    // increment of 8. The next two registers supply Width's maximum and OffsetX's increment.
    setReg(kWidth, 640);
    setReg(kWidthMax, 1024);
    setReg(kOffsetXInc, 4);
    // Gain is a four-byte float register while the exposure time below is an eight-byte double.
    // The local variable's type decides how many bytes have to be copied, so setReg() would not do
    // for either.
    const float gain = 6.0f;
    std::memcpy(test_device_memory(m_device) + kGain, &gain, 4);
    const double exposure = 5000.0;
    std::memcpy(test_device_memory(m_device) + kExposureTime, &exposure, 8);
    // These three registers are availability conditions. Left at zero they would make the Once
    // entry, ExposureTime and TriggerSoftware unavailable, which is what individual rows do on
    // purpose.
    setReg(kOnceAvailable, 1);
    setReg(kExposureAvailable, 1);
    setReg(kTriggerModeOn, 1);
    // The bytes C0 A8 01 0A are 192, 168, 1 and 10, the address typedReads() expects in dotted
    // form.
    setReg(kIPAddress, 0xC0A8010A);
    std::strcpy(reinterpret_cast<char *>(test_device_memory(m_device) + kDeviceModelName), "TestCamera");

    // Built as the camera object builds it: factory over the XML text in a
    // larger zeroed buffer, taken over by the reference, connected to the
    // port under "Device".
    QByteArray buffer = m_xml;
    // The 64 extra zero bytes count towards the size passed to the factory, so the parser has to
    // accept padding after the closing root tag.
    buffer.append(QByteArray(64, '\0'));
    m_ref.reset(new CNodeMapRef("Device"));
    CNodeMapFactory factory(ContentType_Auto, buffer.constData(), size_t(buffer.size()), CacheUsage_Automatic, false);
    m_ref->_Attach(factory.CreateNodeMap("Device"));
    QVERIFY(m_ref->_Connect(port(), "Device"));
}

// The node map goes first because it is connected to the device. The null check covers a run in
// which no device was created, and clearing the pointer keeps a stale one from being released
// twice.
void TestGenApi::cleanup()
{
    m_ref.reset();
    if (m_device)
        g_object_unref(m_device);
    m_device = nullptr;
}

void TestGenApi::typedReads()
{
    CIntegerPtr width = node("Width");
    QVERIFY(width.IsValid());
    // The four numbers come from different places: the value and the maximum are registers set in
    // init(), while the minimum and the increment are not preset by the fixture.
    QCOMPARE(width->GetValue(), int64_t(640));
    QCOMPARE(width->GetMin(), int64_t(16));
    QCOMPARE(width->GetMax(), int64_t(1024));
    QCOMPARE(width->GetInc(), int64_t(8));
    QCOMPARE(QString(width->GetDisplayName()), QString("Image Width"));

    // No register cache: a value changed on the device is seen at once.
    setReg(kWidth, 800);
    QCOMPARE(width->GetValue(), int64_t(800));
    // This increment is read through OffsetXInc, which init() set to 4.
    QCOMPARE(CIntegerPtr(node("OffsetX"))->GetInc(), int64_t(4));

    CFloatPtr gain = node("Gain");
    QVERIFY(gain.IsValid());
    QCOMPARE(gain->GetValue(), 6.0);
    QCOMPARE(gain->GetMax(), 24.0);
    QCOMPARE(QString(gain->GetUnit()), QString("dB"));

    CEnumerationPtr gainAuto = node("GainAuto");
    setReg(kGainAuto, 2);
    // One register content seen three ways: as the number 2, as the entry's name, and as the entry
    // object itself.
    QCOMPARE(gainAuto->GetIntValue(), int64_t(2));
    QCOMPARE(QString(gainAuto->ToString()), QString("Continuous"));
    QCOMPARE(QString(gainAuto->GetCurrentEntry()->GetSymbolic()), QString("Continuous"));

    setReg(kFrameSpecInfo, 1);
    QCOMPARE(CBooleanPtr(node("FrameSpecInfo"))->GetValue(), true);

    CStringPtr model = node("DeviceModelName");
    QCOMPARE(QString(model->GetValue()), QString("TestCamera"));
    // The limit is the length of the register, 32 bytes, not that of the ten-character text it
    // holds now.
    QCOMPARE(model->GetMaxLength(), int64_t(32));

    QCOMPARE(QString(CIntegerPtr(node("GevCurrentIPAddress"))->ToString()), QString("192.168.1.10"));

    // Casting to the wrong interface gives an invalid pointer, not a crash.
    QVERIFY(!CFloatPtr(node("Width")).IsValid());
    QVERIFY(!CIntegerPtr(node("GainAuto")).IsValid());
    QVERIFY(!CIntegerPtr(nullptr).IsValid());
    // An invalid pointer may be created and tested freely, but using it throws. Gain is a float,
    // so the cast to an integer interface yields nothing to call.
    QVERIFY_EXCEPTION_THROWN(CIntegerPtr(node("Gain"))->GetValue(), GenICam::LogicalErrorException);
}

// One row per rule that a verified write has to pass. Refused rows give 0 as the expected content,
// which verifiedWrites() ignores in that case because it compares with a snapshot.
void TestGenApi::verifiedWrites_data()
{
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QVector<Preset>>("presets");
    QTest::addColumn<QString>("refusal"); // exception type, empty when accepted
    QTest::addColumn<QString>("reason");  // part of what() when refused
    QTest::addColumn<quint32>("address"); // register the write lands in
    QTest::addColumn<quint32>("expected"); // its content afterwards, when accepted

    QTest::newRow("integer in range") << "Width" << "int" << 320.0 << QVector<Preset>() << "" << "" << quint32(kWidth) << 320u;
    // The bound itself is allowed, and 1024 = 16 + 126 * 8 is also on the increment.
    QTest::newRow("integer at the pMax bound") << "Width" << "int" << 1024.0 << QVector<Preset>() << "" << "" << quint32(kWidth) << 1024u;
    // 1032 = 16 + 127 * 8 fits the increment, so the maximum of 1024 is the one rule that can
    // refuse it.
    QTest::newRow("integer above pMax") << "Width" << "int" << 1032.0 << QVector<Preset>() << "OutOfRangeException" << "maximum" << quint32(kWidth) << 0u;
    QTest::newRow("integer below minimum") << "Width" << "int" << 8.0 << QVector<Preset>() << "OutOfRangeException" << "minimum" << quint32(kWidth) << 0u;
    // 644 - 16 = 628, and 628 / 8 = 78.5, so the value is in range but half a step off.
    QTest::newRow("integer off the increment") << "Width" << "int" << 644.0 << QVector<Preset>() << "OutOfRangeException" << "increment" << quint32(kWidth) << 0u;
    QTest::newRow("integer on the pInc") << "OffsetX" << "int" << 8.0 << QVector<Preset>() << "" << "" << quint32(kOffsetX) << 8u;
    // With a step of 4, the value 8 of the row above is accepted, so 6 falls between two steps.
    QTest::newRow("integer off the pInc") << "OffsetX" << "int" << 6.0 << QVector<Preset>() << "OutOfRangeException" << "increment" << quint32(kOffsetX) << 0u;
    QTest::newRow("integer locked by TLParamsLocked") << "Width" << "int" << 320.0 << QVector<Preset>{{kTLParamsLocked, 1}}
                                                      << "AccessException" << "locked" << quint32(kWidth) << 0u;
    QTest::newRow("integer unlocked again") << "Width" << "int" << 320.0 << QVector<Preset>{{kTLParamsLocked, 0}}
                                            << "" << "" << quint32(kWidth) << 320u;
    // 2048 is not judged by range here: the access mode is what refuses it, and the reason text
    // has to say so.
    QTest::newRow("read-only integer") << "WidthMax" << "int" << 2048.0 << QVector<Preset>() << "AccessException" << "read only" << quint32(kWidthMax) << 0u;
    QTest::newRow("float above maximum") << "Gain" << "float" << 30.0 << QVector<Preset>() << "OutOfRangeException" << "maximum" << quint32(kGain) << 0u;
    QTest::newRow("float unavailable") << "ExposureTime" << "float" << 100.0 << QVector<Preset>{{kExposureAvailable, 0}}
                                       << "AccessException" << "not available" << quint32(kExposureTime) << 0u;
    QTest::newRow("enumeration entry") << "GainAuto" << "enum" << 2.0 << QVector<Preset>() << "" << "" << quint32(kGainAuto) << 2u;
    QTest::newRow("enumeration value without entry") << "GainAuto" << "enum" << 7.0 << QVector<Preset>() << "InvalidArgumentException" << "no entry" << quint32(kGainAuto) << 0u;
    // The write is refused because of the entry and not the feature: GainAuto itself stays
    // writable, but value 1 belongs to Once, whose availability register is cleared. The message
    // has to name that entry.
    QTest::newRow("enumeration entry unavailable") << "GainAuto" << "enum" << 1.0 << QVector<Preset>{{kOnceAvailable, 0}}
                                                   << "AccessException" << "Once" << quint32(kGainAuto) << 0u;
    QTest::newRow("boolean on") << "FrameSpecInfo" << "bool" << 1.0 << QVector<Preset>() << "" << "" << quint32(kFrameSpecInfo) << 1u;
    // No preset is needed, because the register at 0x154 that implements LUTEnable is not set by
    // init(). The accessModes() row that sets it to 1 gets RW instead.
    QTest::newRow("boolean not implemented") << "LUTEnable" << "bool" << 1.0 << QVector<Preset>() << "AccessException" << "not implemented" << quint32(kLUTEnable) << 0u;
}

// Runs one row: applies the presets, attempts the write with verification on, then compares the
// exception and the device's memory with the row.
void TestGenApi::verifiedWrites()
{
    QFETCH(QString, feature);
    QFETCH(QString, kind);
    QFETCH(double, value);
    QFETCH(QVector<Preset>, presets);
    QFETCH(QString, refusal);
    QFETCH(QString, reason);
    QFETCH(quint32, address);
    QFETCH(quint32, expected);

    for (const Preset &preset : presets)
        setReg(preset.address, preset.value);
    // Taken after the presets, so a later difference can only stem from the write. Eight bytes
    // cover the widest register in the table, the double behind ExposureTime.
    const QByteArray before(reinterpret_cast<const char *>(test_device_memory(m_device)) + address, 8);

    INode *target = node(feature.toLatin1().constData());
    QVERIFY(target);
    // Stays empty when nothing is thrown, and so does the refusal column of an accepted row. The
    // single comparison below therefore catches a missing exception, an unexpected one and one of
    // the wrong type.
    QString thrown;
    QString text;
    try {
        // The table carries the value as a double for all kinds. Its integers are small enough to
        // be exact in a double, so the casts lose nothing. The last branch takes whatever is not
        // named before it, which in this table is bool.
        if (kind == "int")
            CIntegerPtr(target)->SetValue(int64_t(value), true);
        else if (kind == "float")
            CFloatPtr(target)->SetValue(value, true);
        else if (kind == "enum")
            CEnumerationPtr(target)->SetIntValue(int64_t(value), true);
        else
            CBooleanPtr(target)->SetValue(value != 0, true);
    } catch (const GenICam::GenericException &e) {
        thrown = e.GetExceptionType();
        text = e.what();
    }
    QCOMPARE(thrown, refusal);
    if (refusal.isEmpty()) {
        QCOMPARE(reg(address), expected);
    } else {
        // The text must give the rule that was broken as well as the feature, since a user sees no
        // more than this message.
        QVERIFY2(text.contains(reason) && text.contains(feature), qPrintable(text));
        // A refused write never reaches the device.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(test_device_memory(m_device)) + address, 8), before);
    }
}

void TestGenApi::accessModes_data()
{
    // The mode is stored as an int, which Qt Test can keep in a column and print without the
    // enumeration being registered as a metatype.
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QVector<Preset>>("presets");
    QTest::addColumn<int>("mode");

    QTest::newRow("plain integer") << "Width" << QVector<Preset>() << int(RW);
    // The lock removes write access alone, so RW becomes RO and the value stays readable.
    QTest::newRow("locked integer") << "Width" << QVector<Preset>{{kTLParamsLocked, 1}} << int(RO);
    QTest::newRow("read-only register") << "WidthMax" << QVector<Preset>() << int(RO);
    QTest::newRow("pIsImplemented false") << "LUTEnable" << QVector<Preset>() << int(NI);
    // 0x154 is the register that decides whether LUTEnable is implemented, four bytes after
    // LUTEnable's own register.
    QTest::newRow("pIsImplemented true") << "LUTEnable" << QVector<Preset>{{0x154, 1}} << int(RW);
    QTest::newRow("pIsAvailable false") << "ExposureTime" << QVector<Preset>{{kExposureAvailable, 0}} << int(NA);
    QTest::newRow("pIsAvailable true") << "ExposureTime" << QVector<Preset>() << int(RW);
    QTest::newRow("command unavailable") << "TriggerSoftware" << QVector<Preset>{{kTriggerModeOn, 0}} << int(NA);
    // Here the register's own access gives the mode, without any preset: such a command can be
    // executed but not read back.
    QTest::newRow("command on a write-only register") << "DeviceReset" << QVector<Preset>() << int(WO);
    QTest::newRow("read-only string") << "DeviceModelName" << QVector<Preset>() << int(RO);
    QTest::newRow("string register") << "DeviceUserID" << QVector<Preset>() << int(RW);
}

void TestGenApi::accessModes()
{
    QFETCH(QString, feature);
    QFETCH(QVector<Preset>, presets);
    QFETCH(int, mode);
    for (const Preset &preset : presets)
        setReg(preset.address, preset.value);
    INode *target = node(feature.toLatin1().constData());
    QVERIFY(target);
    QCOMPARE(int(target->GetAccessMode()), mode);
}

// Writes through the selector in ascending order, checks the raw registers, then reads back in
// descending order through names instead of numbers.
void TestGenApi::selectorIndexedValues()
{
    CEnumerationPtr selector = node("BalanceRatioSelector");
    CIntegerPtr ratio = node("BalanceRatio");
    QVERIFY(selector.IsValid() && ratio.IsValid());
    const int64_t values[] = {100, 200, 300};
    for (int64_t i = 0; i < 3; ++i) {
        // The selector has to be set first, because the address BalanceRatio uses is worked out
        // from its current value.
        selector->SetIntValue(i);
        ratio->SetValue(values[i]);
    }
    // Each selector value addresses its own register.
    QCOMPARE(reg(kBalanceRatio + 0), 100u);
    QCOMPARE(reg(kBalanceRatio + 4), 200u);
    QCOMPARE(reg(kBalanceRatio + 8), 300u);
    for (int64_t i = 2; i >= 0; --i) {
        // Maps the number to its entry's name and lets FromString() map it back. After the change,
        // ratio has to follow the new selector value and not repeat the previous reading.
        selector->FromString(selector->GetEntry(i)->GetSymbolic());
        QCOMPARE(ratio->GetValue(), values[i]);
    }
}

void TestGenApi::enumerationEntries()
{
    CEnumerationPtr gainAuto = node("GainAuto");
    StringList_t symbolics;
    gainAuto->GetSymbolics(symbolics);
    QCOMPARE(int(symbolics.size()), 3);

    setReg(kOnceAvailable, 0);
    // The list still holds the three names from the first call. A count of 2 shows that the call
    // replaces the content instead of appending to it.
    gainAuto->GetSymbolics(symbolics);
    QCOMPARE(int(symbolics.size()), 2);
    QCOMPARE(QString(symbolics[0]), QString("Off"));
    QCOMPARE(QString(symbolics[1]), QString("Continuous"));
    NodeList_t entries;
    // Unlike the symbolics, the entry nodes include unavailable ones, so the count stays at 3.
    gainAuto->GetEntries(entries);
    QCOMPARE(int(entries.size()), 3);

    QVERIFY(gainAuto->GetEntryByName("Continuous"));
    QCOMPARE(gainAuto->GetEntryByName("Continuous")->GetValue(), int64_t(2));
    // Entries are looked up by value, and Once is found although its availability register is
    // still 0. An unknown name or value gives null and no exception.
    QCOMPARE(QString(gainAuto->GetEntry(1)->GetSymbolic()), QString("Once"));
    QVERIFY(!gainAuto->GetEntryByName("Nope"));
    QVERIFY(!gainAuto->GetEntry(42));

    // An entry named like a feature does not hide the feature.
    QVERIFY(CFloatPtr(node("Gain")).IsValid());
    QVERIFY(CEnumerationPtr(node("FrameSpecInfoSelector"))->GetEntryByName("Gain"));
    QVERIFY(!node("NoSuchFeature"));
    QVERIFY(!node(""));
}

void TestGenApi::commandIsDone()
{
    CCommandPtr trigger = node("TriggerSoftware");
    QVERIFY(trigger.IsValid());
    // Executing writes 1 to the command register. IsDone() reads that register back, so the
    // command counts as pending until the device clears it.
    trigger->Execute();
    QCOMPARE(reg(kTriggerSoftware), 1u);
    QVERIFY(!trigger->IsDone());
    setReg(kTriggerSoftware, 0); // the device finishes
    QVERIFY(trigger->IsDone());

    // Makes the command unavailable. The register was cleared above, so finding 0 after the
    // refused call shows that nothing was written.
    setReg(kTriggerModeOn, 0);
    QVERIFY_EXCEPTION_THROWN(trigger->Execute(), GenICam::AccessException);
    QCOMPARE(reg(kTriggerSoftware), 0u);

    // A command on a write-only register gives no completion sign: done.
    CCommandPtr reset = node("DeviceReset");
    reset->Execute();
    QCOMPARE(reg(kDeviceReset), 1u);
    QVERIFY(reset->IsDone());
}

void TestGenApi::stringRegAsRegister()
{
    INode *userId = node("DeviceUserID");
    // One node offers both interfaces: raw bytes through the register and text through the string.
    // They share the same storage, so a write by one shows up in the other.
    CRegisterPtr reg16 = userId;
    CStringPtr text = userId;
    QVERIFY(reg16.IsValid() && text.IsValid());
    QCOMPARE(int(userId->GetPrincipalInterfaceType()), int(intfIString));
    QCOMPARE(reg16->GetLength(), int64_t(16));
    QCOMPARE(reg16->GetAddress(), int64_t(kDeviceUserID));

    // The user ID is written as a block of exactly the register's length,
    // padded with zeros.
    std::memset(test_device_memory(m_device) + kDeviceUserID, 'x', 16);
    uint8_t block[16] = {};
    std::memcpy(block, "cam-01", 6);
    reg16->Set(block, 16);
    // The lengths are given explicitly because the contents include zero bytes: 6 characters and
    // 10 zeros make 16.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(test_device_memory(m_device)) + kDeviceUserID, 16),
             QByteArray("cam-01\0\0\0\0\0\0\0\0\0\0", 16));
    QCOMPARE(QString(text->GetValue()), QString("cam-01"));

    uint8_t back[16];
    reg16->Get(back, 16);
    QCOMPARE(std::memcmp(back, block, 16), 0);

    // A shorter block is written padded with zeros: nothing of the old
    // content is left behind.
    reg16->Set(reinterpret_cast<const uint8_t *>("CAM"), 3);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(test_device_memory(m_device)) + kDeviceUserID, 16),
             QByteArray("CAM\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    uint8_t head[2];
    // A read may ask for less than the register's length and then gets the leading bytes.
    reg16->Get(head, 2);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(head), 2), QByteArray("CA"));

    // A full 16-character name has no terminator in the register.
    text->SetValue("0123456789abcdef");
    QCOMPARE(QString(text->GetValue()), QString("0123456789abcdef"));
    QVERIFY_EXCEPTION_THROWN(text->SetValue("0123456789abcdefg"), GenICam::OutOfRangeException);

    uint8_t tooLong[17] = {};
    QVERIFY_EXCEPTION_THROWN(reg16->Set(tooLong, 17), GenICam::InvalidArgumentException);
    QVERIFY_EXCEPTION_THROWN(reg16->Set(nullptr, 16), GenICam::InvalidArgumentException);
    // The block is shorter than this 32-byte register, so its length is no obstacle; the register
    // being read only is.
    QVERIFY_EXCEPTION_THROWN(CRegisterPtr(node("DeviceModelName"))->Set(block, 16), GenICam::AccessException);

    // A register length no camera has is refused, not allocated.
    CRegisterPtr huge = node("HugeBlock");
    QVERIFY(huge.IsValid());
    // The buffer has just 16 bytes, so the call must throw before it copies or allocates by the
    // register's declared length.
    QVERIFY_EXCEPTION_THROWN(huge->Get(back, 16), GenICam::InvalidArgumentException);
}

void TestGenApi::exceptionsCarryTextAndSourceFile()
{
    // The camera object stores "what:%s SourceFileName:%s" from these.
    try {
        // 2048 = 16 + 254 * 8 is on the increment, so the maximum of 1024 is what gets reported.
        CIntegerPtr(node("Width"))->SetValue(2048);
        QFAIL("no exception");
    } catch (const GenICam::GenericException &e) {
        QVERIFY(QString(e.what()).contains("'Width'"));
        QVERIFY(QString(e.what()).contains("OutOfRangeException"));
        const QString file = e.GetSourceFileName();
        QVERIFY(!file.isEmpty());
        // The source file has to be a bare name without directories.
        QVERIFY(!file.contains('/'));
    }

    // A transfer failure of the device names the feature.
    test_device_set_failing(m_device, TRUE);
    try {
        CFloatPtr(node("Gain"))->GetValue();
        QFAIL("no exception");
    } catch (const GenICam::GenericException &e) {
        QVERIFY2(QString(e.what()).contains("Gain"), e.what());
    }
    test_device_set_failing(m_device, FALSE);
    // Reading 6 again shows that a failed transfer leaves no lasting error in the node or the map.
    QCOMPARE(CFloatPtr(node("Gain"))->GetValue(), 6.0);
}

void TestGenApi::structEntries()
{
    // Bits of one register, each a feature of its own.
    CIntegerPtr dhcp = node("GevCurrentIPConfigurationDHCP");
    CIntegerPtr persistent = node("GevCurrentIPConfigurationPersistentIP");
    QVERIFY(dhcp.IsValid() && persistent.IsValid());
    // 0x6 is binary 110. Bit 0 is clear, so PersistentIP reads 0, while DHCP reads one of the set
    // bits.
    setReg(kIPConfiguration, 0x6);
    QCOMPARE(dhcp->GetValue(), int64_t(1));
    QCOMPARE(persistent->GetValue(), int64_t(0));
    // Setting one bit has to read the register, change that bit and write the whole back: 110
    // becomes 111. Writing the field alone would wipe its neighbours.
    persistent->SetValue(1);
    QCOMPARE(reg(kIPConfiguration), 0x7u);
    // The field is one bit wide, so 1 is its largest value.
    QVERIFY_EXCEPTION_THROWN(dhcp->SetValue(2), GenICam::OutOfRangeException);
}

void TestGenApi::referenceCycles_data()
{
    QTest::addColumn<QString>("feature");
    QTest::newRow("two values reading each other") << "LoopB";
    QTest::newRow("availability read from the value itself") << "SelfAvailable";
    QTest::newRow("maximum read from a cycle") << "ReadsLoop";
}

void TestGenApi::referenceCycles()
{
    // The interpreter would recurse until the stack overflows; such nodes
    // report the cycle instead and every use of them throws.
    QFETCH(QString, feature);
    CIntegerPtr target = node(feature.toLatin1().constData());
    // The node exists and casts normally. The cycle shows up in its access mode and when it is
    // used, not when it is looked up.
    QVERIFY(target.IsValid());
    QCOMPARE(int(target->GetAccessMode()), int(_CycleDetectAccesMode));
    QVERIFY_EXCEPTION_THROWN(target->GetValue(), GenICam::GenericException);
    QVERIFY_EXCEPTION_THROWN(target->SetValue(1), GenICam::GenericException);
    QVERIFY_EXCEPTION_THROWN(target->GetMax(), GenICam::GenericException);
    QVERIFY_EXCEPTION_THROWN(target->ToString(), GenICam::GenericException);
    // The rest of the description stays usable.
    QCOMPARE(CIntegerPtr(node("Width"))->GetValue(), int64_t(640));
}

void TestGenApi::longReferenceChains_data()
{
    QTest::addColumn<int>("links");
    QTest::newRow("1024 links") << 1024;
    QTest::newRow("1025 links") << 1025;
    QTest::newRow("100000 links") << 100000;
}

// Builds a chain of the given length and checks both sides of the limit: the head, which may be
// too far from the value, and the node exactly 1024 links away from it.
void TestGenApi::longReferenceChains()
{
    // N0 -> N1 -> ... -> Nn by pValue, Nn holding the value. The
    // interpreter recurses once per link: past 1024 links a node is refused
    // like a cycle, and finding that out must not recurse either.
    QFETCH(int, links);
    QByteArray xml("<?xml version=\"1.0\"?><RegisterDescription>");
    for (int i = 0; i < links; ++i)
        xml += QStringLiteral("<Integer Name=\"N%1\"><pValue>N%2</pValue></Integer>").arg(i).arg(i + 1).toLatin1();
    // The last node ends the chain with a constant, so no register is involved and the expected
    // result is 7 from wherever reading starts.
    xml += QStringLiteral("<Integer Name=\"N%1\"><Value>7</Value></Integer></RegisterDescription>").arg(links).toLatin1();
    CNodeMapFactory factory(ContentType_Auto, xml.constData(), size_t(xml.size()));
    CNodeMapRef ref(factory.CreateNodeMap());
    QVERIFY(ref._Connect(port()));
    const bool withinBound = links <= 1024;
    CIntegerPtr head(ref._GetNode("N0"));
    QVERIFY(head.IsValid());
    if (withinBound) {
        QCOMPARE(head->GetValue(), int64_t(7));
    } else {
        QCOMPARE(int(head->GetAccessMode()), int(_CycleDetectAccesMode));
        QVERIFY_EXCEPTION_THROWN(head->GetValue(), GenICam::GenericException);
    }
    // The last 1024 links stay readable.
    const QByteArray within = QStringLiteral("N%1").arg(links - 1024).toLatin1();
    QCOMPARE(CIntegerPtr(ref._GetNode(within.constData()))->GetValue(), int64_t(7));
}

void TestGenApi::absurdBoundsKeepTheValue()
{
    // Bounds that do not order, or are no numbers, still read as they are,
    // and so does the value between them.
    const QByteArray xml("<?xml version=\"1.0\"?><RegisterDescription>"
                         "<Integer Name=\"Backwards\"><Value>50</Value><Min>100</Min><Max>10</Max></Integer>"
                         "<Float Name=\"NaNBounds\"><Value>1.0</Value><Min>NaN</Min><Max>NaN</Max></Float>"
                         "<Integer Name=\"Wide\"><Value>7</Value><Min>-9223372036854775808</Min>"
                         "<Max>9223372036854775807</Max></Integer></RegisterDescription>");
    CNodeMapFactory factory(ContentType_Auto, xml.constData(), size_t(xml.size()));
    CNodeMapRef ref(factory.CreateNodeMap());
    QVERIFY(ref._Connect(port()));
    CIntegerPtr backwards(ref._GetNode("Backwards"));
    // 50 is below the minimum of 100 and above the maximum of 10, yet reading does not check the
    // value against either.
    QCOMPARE(backwards->GetValue(), int64_t(50));
    QCOMPARE(backwards->GetMin(), int64_t(100));
    QCOMPARE(backwards->GetMax(), int64_t(10));
    CFloatPtr nanBounds(ref._GetNode("NaNBounds"));
    QCOMPARE(nanBounds->GetValue(), 1.0);
    // NaN is unequal to itself, so comparing with an expected value could not succeed.
    QVERIFY(std::isnan(nanBounds->GetMin()));
    CIntegerPtr wide(ref._GetNode("Wide"));
    QCOMPARE(wide->GetValue(), int64_t(7));
    // The span between these limits is 2^64 - 1, which does not fit int64_t, so arithmetic on
    // maximum minus minimum would overflow.
    QCOMPARE(wide->GetMin(), std::numeric_limits<int64_t>::min());
    QCOMPARE(wide->GetMax(), std::numeric_limits<int64_t>::max());
}

void TestGenApi::zippedDescription()
{
    // Cameras may hand out their description zipped; the first .xml file
    // of the archive is the description.
    QFile file(QStringLiteral(GENAPI_TEST_ZIP));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray zip = file.readAll();
    // The constructor is called as for plain text: ContentType_Auto has to recognise the archive
    // from its bytes.
    CNodeMapFactory factory(ContentType_Auto, zip.constData(), size_t(zip.size()));
    CNodeMapRef ref(factory.CreateNodeMap());
    QVERIFY(ref._Connect(port()));
    // 640 comes from the fixture's device, to which this second map is connected as well.
    QCOMPARE(CIntegerPtr(ref._GetNode("Width"))->GetValue(), int64_t(640));
}

void TestGenApi::malformedDescription_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only NULs") << QByteArray(32, '\0');
    QTest::newRow("not XML") << QByteArray("this is no camera description");
    QTest::newRow("another root element") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>");
    // The length is explicit: 4 signature bytes and 7 letters make 11. The data starts like an
    // archive, so it is taken for one and then fails to unpack.
    QTest::newRow("broken zip") << QByteArray("PK\x03\x04garbage", 11);
    QTest::newRow("cut short") << QByteArray("<?xml version=\"1.0\"?><RegisterDescription><Integer Name=\"A\"><Value>3</Value></Integer>");
    QTest::newRow("tag left open") << QByteArray("<RegisterDescription><Integer Name=\"A\"><Value>3</Integer></RegisterDescription>");
    // Deeper than any parser here walks: refused, never a stack overflow.
    QByteArray deep("<RegisterDescription>");
    // Opening and closing tags balance, so the nesting depth is what has to be refused and not a
    // syntax error.
    for (int i = 0; i < 200000; ++i)
        deep += "<Category>";
    for (int i = 0; i < 200000; ++i)
        deep += "</Category>";
    QTest::newRow("nested 200000 deep") << deep + "</RegisterDescription>";
}

void TestGenApi::malformedDescription()
{
    QFETCH(QByteArray, xml);
    // The constructor itself has to throw, before CreateNodeMap() could be asked for a map.
    QVERIFY_EXCEPTION_THROWN(CNodeMapFactory(ContentType_Auto, xml.constData(), size_t(xml.size())),
                             GenICam::InvalidArgumentException);
}

void TestGenApi::unconnectedAndReleasedDevice()
{
    CNodeMapRef ref("Device");
    QVERIFY(!ref._GetNode("Width"));
    // Connecting before a description is loaded is a usage error and throws, whereas a null port
    // with a description loaded merely returns false.
    QVERIFY_EXCEPTION_THROWN(ref._Connect(port()), GenICam::LogicalErrorException);
    ref._LoadXMLFromString(GenICam::gcstring(m_xml.constData(), size_t(m_xml.size())));
    QVERIFY(!ref._Connect(nullptr));

    // Before the connection the nodes exist but cannot be read.
    CIntegerPtr width = ref._GetNode("Width");
    QVERIFY(width.IsValid());
    QVERIFY_EXCEPTION_THROWN(width->GetValue(), GenICam::LogicalErrorException);

    // After the device is gone reads fail instead of reaching freed memory.
    TestDevice *device = test_device_new(m_xml.constData(), size_t(m_xml.size()));
    QVERIFY(ref._Connect(reinterpret_cast<IPort *>(device)));
    width = ref._GetNode("Width");
    QCOMPARE(width->GetMin(), int64_t(16));
    // Drops the reference obtained above. The map is expected not to keep the device alive, and to
    // notice that it is gone.
    g_object_unref(device);
    QVERIFY_EXCEPTION_THROWN(width->GetValue(), GenICam::LogicalErrorException);
    QVERIFY_EXCEPTION_THROWN(width->GetAccessMode(), GenICam::LogicalErrorException);
}

void TestGenApi::concurrentAccessIsSerialised()
{
    CEnumerationPtr selector = node("BalanceRatioSelector");
    CIntegerPtr ratio = node("BalanceRatio");
    CIntegerPtr width = node("Width");
    CFloatPtr gain = node("Gain");
    // The threads count problems instead of using the test macros, which would merely return from
    // the lambda. Exceptions are caught inside each loop because one leaving a thread function
    // ends the process.
    std::atomic<int> mismatches{0};
    std::atomic<int> failures{0};

    // One thread runs selector sequences under the node map's lock, the
    // other reads and writes other features meanwhile.
    std::thread sequences([&] {
        for (int i = 0; i < 600; ++i) {
            try {
                // Held for the whole block, so that select, write and read back form one step. The
                // node calls inside must work while their own thread already holds the lock.
                AutoLock lock(m_ref->_GetNodeMap()->GetLock());
                selector->SetIntValue(i % 3);
                // Runs up to 599, well within the maximum of 4095 that the other thread checks.
                ratio->SetValue(i);
                if (ratio->GetValue() != i || selector->GetIntValue() != i % 3)
                    ++mismatches;
            } catch (const GenICam::GenericException &) {
                ++failures;
            }
        }
    });
    std::thread singles([&] {
        for (int i = 0; i < 600; ++i) {
            try {
                // Stays valid for each i: the largest value is 16 + 8 * 99 = 808, on the increment
                // and below 1024.
                width->SetValue(16 + 8 * (i % 100));
                if (gain->GetValue() != 6.0 || ratio->GetMax() != 4095)
                    ++mismatches;
                (void)width->GetAccessMode();
            } catch (const GenICam::GenericException &) {
                ++failures;
            }
        }
    });
    // Both threads have to be finished before the counters and the device are examined.
    sequences.join();
    singles.join();
    QCOMPARE(failures.load(), 0);
    QCOMPARE(mismatches.load(), 0);
    // Exactly 1 says two things: transfers did take place, and no two of them were under way
    // together.
    QCOMPARE(test_device_max_overlap(m_device), 1);
}

void TestGenApi::simulatedCameraDescription_data()
{
    QTest::addColumn<QString>("model");
    for (const char *model : {"mono", "color", "line", "usb3", "minimal", "hdrshuter"})
        QTest::newRow(model) << model;
}

void TestGenApi::simulatedCameraDescription()
{
    // Every node of every model has a defined access mode, every readable
    // value reads (what the feature tree's reader does on a full pass), and
    // every read-write value can be written back unchanged.
    QFETCH(QString, model);
    SimulatedCamera cam(model.toLatin1().constData());
    NodeList_t nodes;
    cam.nodes()._GetNodes(nodes);
    // Guards against an empty or truncated node list, with which the loop below would pass without
    // checking much.
    QVERIFY(nodes.size() > 50);
    // Faults are collected instead of ending the test, so one run reports every failing node of
    // the model.
    QStringList faults;
    for (INode *n : nodes) {
        const QString name = QString(n->GetName());
        try {
            const EAccessMode mode = n->GetAccessMode();
            if (mode == _CycleDetectAccesMode || mode == _UndefinedAccesMode) {
                faults << name + ": access mode " + QString::number(mode);
                continue;
            }
            // Skips nodes that are write-only, unavailable or not implemented, since they have no
            // value to read at present.
            if (!IsReadable(mode))
                continue;
            // Writing back what was read must pass the range, increment
            // and entry checks: the device's own values are valid ones.
            const bool writable = IsWritable(mode);
            // A cast to an interface the node lacks gives an invalid pointer, which counts as
            // false, so the first matching branch handles the node. Nodes matching none of the
            // five, such as commands, have just their access mode checked.
            if (CIntegerPtr i = n) {
                const int64_t value = i->GetValue();
                if (i->GetMin() > i->GetMax())
                    faults << name + ": minimum above maximum";
                if (writable)
                    i->SetValue(value);
            } else if (CFloatPtr f = n) {
                const double value = f->GetValue();
                // The result is dropped: the point is that reading the maximum does not throw.
                f->GetMax();
                if (writable)
                    f->SetValue(value);
            } else if (CEnumerationPtr e = n) {
                // A register can hold a number that no entry covers. That is recorded as a fault,
                // and the write is skipped because it would be refused.
                if (!e->GetCurrentEntry())
                    faults << name + ": value has no entry";
                else if (writable)
                    e->SetIntValue(e->GetIntValue());
            } else if (CBooleanPtr b = n) {
                const bool value = b->GetValue();
                if (writable)
                    b->SetValue(value);
            } else if (CStringPtr s = n) {
                const GenICam::gcstring value = s->GetValue();
                if (writable)
                    s->SetValue(value);
            }
        } catch (const GenICam::GenericException &e) {
            // Caught per node, so the pass goes on with the next one.
            faults << name + ": " + e.what();
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

void TestGenApi::simulatedCameraBehaviour()
{
    SimulatedCamera cam("color");

    // The user ID is written as a register of its own length and becomes
    // the device's user-defined name.
    CRegisterPtr userId = cam.nodes()._GetNode("DeviceUserID");
    QVERIFY(userId.IsValid());
    QCOMPARE(userId->GetLength(), int64_t(16));
    uint8_t block[16] = {};
    std::memcpy(block, "line-3", 6);
    // Written through the node map but checked through simcam_get_identity(), which shows that the
    // block reached the camera itself.
    userId->Set(block, 16);
    SimIdentity identity;
    simcam_get_identity(cam.camera(), &identity);
    QCOMPARE(QByteArray(identity.user_name, 6), QByteArray("line-3"));
    QCOMPARE(QString(CStringPtr(cam.nodes()._GetNode("DeviceUserID"))->GetValue()), QString("line-3"));

    // Streaming locks the transport-layer parameters.
    CIntegerPtr width = cam.nodes()._GetNode("Width");
    CIntegerPtr packet = cam.nodes()._GetNode("GevSCPSPacketSize");
    QVERIFY(width.IsValid() && packet.IsValid());
    QCOMPARE(int(width->GetAccessMode()), int(RW));
    // The lock is not set by the test: starting the camera has to cause it, and stopping has to
    // lift it again.
    QCOMPARE(simcam_start(cam.camera()), 0);
    QCOMPARE(int(width->GetAccessMode()), int(RO));
    QCOMPARE(int(packet->GetAccessMode()), int(RO));
    // Reading still works under the lock, and the value is the current one, so it is the access
    // mode that refuses the write.
    QVERIFY_EXCEPTION_THROWN(width->SetValue(width->GetValue()), GenICam::AccessException);
    simcam_stop(cam.camera());
    QCOMPARE(int(width->GetAccessMode()), int(RW));

    // Packet sizes off the increment are refused before they reach the
    // device.
    const int64_t inc = packet->GetInc();
    // With an increment of 1, the minimum plus 1 would be a valid size, so there is nothing to
    // refuse. With 4, for example, it is a quarter of a step off.
    if (inc > 1) {
        const int64_t before = packet->GetValue();
        QVERIFY_EXCEPTION_THROWN(packet->SetValue(packet->GetMin() + 1), GenICam::OutOfRangeException);
        QCOMPARE(packet->GetValue(), before);
    }

    // The software trigger is available only with the Software source.
    CEnumerationPtr source = cam.nodes()._GetNode("TriggerSource");
    CEnumerationPtr mode = cam.nodes()._GetNode("TriggerMode");
    CCommandPtr trigger = cam.nodes()._GetNode("TriggerSoftware");
    QVERIFY(source.IsValid() && mode.IsValid() && trigger.IsValid());
    QVERIFY(source->GetEntryByName("Software"));
    // Both features have to be set before the command becomes available, as the check after them
    // expects.
    mode->FromString("On");
    source->FromString("Software");
    QVERIFY(IsWritable(trigger));
    trigger->Execute();
    (void)trigger->IsDone();
    // Picks a value that differs from Software's: 1 if Software is 0, otherwise 0. This takes the
    // software trigger away while TriggerMode stays On.
    source->SetIntValue(source->GetEntryByName("Software")->GetValue() == 0 ? 1 : 0);
    QVERIFY(!IsWritable(trigger));
    QVERIFY_EXCEPTION_THROWN(trigger->Execute(), GenICam::AccessException);
}

// Supplies main() with a QCoreApplication, so the tests run without a display. The moc include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestGenApi)
#include "tst_genapi.moc"
