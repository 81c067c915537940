// A camera item's texts from a device record alone: the name with and
// without a user-defined one, both tooltip layouts and the stored name cut
// to whole characters.
#include "QCameraItemText.h"

#include <QtTest>

#include <cstring>

namespace {

// Fills a fixed-size record field, with N deduced from the array. The rest is zeroed, but text of
// N bytes or more fills the field and leaves no terminating NUL.
template <size_t N>
void Put(unsigned char (&field)[N], const char* pText)
{
    memset(field, 0, N);
    memcpy(field, pText, qMin(N, strlen(pText)));
}

// A record of the transport layer's type; both kinds share the name fields.
JA_CC_DEVICE_INFO Record(unsigned int nType, const char* pModel, const char* pSerial, const char* pUserName,
                         const char* pVersion)
{
    JA_CC_DEVICE_INFO stInfo;
    // Fields that a test does not set stay zero and read as empty strings, not as stack leftovers.
    memset(&stInfo, 0, sizeof(stInfo));
    stInfo.nTLayerType = nType;
    // A generic lambda, because the two record structs are unrelated types that merely have these
    // member names in common.
    auto fill = [&](auto& d) {
        Put(d.chManufacturerName, "Maker");
        Put(d.chModelName, pModel);
        Put(d.chSerialNumber, pSerial);
        Put(d.chUserDefinedName, pUserName);
        Put(d.chDeviceVersion, pVersion);
    };
    // Any type other than JA_USB_DEVICE is filled as a GigE record.
    if (nType == JA_USB_DEVICE)
        fill(stInfo.SpecialInfo.stUsb3VInfo);
    else
        fill(stInfo.SpecialInfo.stGigEInfo);
    return stInfo;
}

JA_CC_DEVICE_INFO GigE(const char* pUserName)
{
    JA_CC_DEVICE_INFO stInfo = Record(JA_GIGE_DEVICE, "GX-1", "S123", pUserName, "1.0");
    // The MAC address is split over two numbers: 0x0002 gives the bytes 00:02 and 0x0A0B0C0D the
    // other four, shown as 00:02:0A:0B:0C:0D.
    stInfo.nMacAddrHigh = 0x0002;
    stInfo.nMacAddrLow = 0x0A0B0C0D;
    // Addresses are numbers with the first octet in the top byte: C0.A8.0A.15 reads as
    // 192.168.10.21.
    stInfo.SpecialInfo.stGigEInfo.nCurrentIp = 0xC0A80A15;
    stInfo.SpecialInfo.stGigEInfo.nCurrentSubNetMask = 0xFFFFFF00;
    stInfo.SpecialInfo.stGigEInfo.nDefultGateWay = 0xC0A80A01;
    return stInfo;
}

JA_CC_DEVICE_INFO USB(const char* pUserName)
{
    JA_CC_DEVICE_INFO stInfo = Record(JA_USB_DEVICE, "UX-2", "U9", pUserName, "2.1");
    Put(stInfo.SpecialInfo.stUsb3VInfo.chVendorName, "Vendor");
    Put(stInfo.SpecialInfo.stUsb3VInfo.chDeviceGUID, "GUID-1");
    return stInfo;
}

} // namespace

// Builds device records by hand and compares the strings that QCameraItemText makes of them, so
// neither a device list nor a camera is needed. The name and storedName slots run once per data
// row, while toolTip compares the layouts for a new and a refreshed item directly.
class tst_CameraItemText : public QObject
{
    Q_OBJECT
private slots:
    void name_data();
    void name();
    void toolTip();
    void storedName_data();
    void storedName();
};

void tst_CameraItemText::name_data()
{
    QTest::addColumn<bool>("usb");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("text");
    QTest::newRow("GigE, named") << false << "Line 3" << "Line 3(S123)";
    // Without a user name, manufacturer and model are joined with no separator: "Maker" and "GX-1"
    // give "MakerGX-1", then the serial number in parentheses.
    QTest::newRow("GigE, no name") << false << "" << "MakerGX-1(S123)";
    QTest::newRow("USB, named") << true << "Top" << "Top(U9)";
    QTest::newRow("USB, no name") << true << "" << "MakerUX-2(U9)";
}

void tst_CameraItemText::name()
{
    QFETCH(bool, usb);
    QFETCH(QString, userName);
    QFETCH(QString, text);
    // Kept in a named variable so that the pointer from constData() stays valid while the record
    // is built.
    const QByteArray name = userName.toUtf8();
    QCOMPARE(QCameraItemText::Name(usb ? USB(name.constData()) : GigE(name.constData())), text);
}

void tst_CameraItemText::toolTip()
{
    const QString strMade = QCameraItemText::ToolTip(GigE(""), false);
    const QStringList made = strMade.split(QStringLiteral("\r\n"));
    // Nine lines: name, blank line, model, serial number, version, IP address, subnet mask,
    // gateway and MAC.
    QCOMPARE(made.size(), 9);
    QCOMPARE(made[0], QStringLiteral("MakerGX-1(S123)"));
    QCOMPARE(made[1], QString());
    QCOMPARE(made[2], QStringLiteral("Model:            GX-1"));
    QCOMPARE(made[5], QStringLiteral("IP Address:         192.168.10.21"));
    QCOMPARE(made[7], QStringLiteral("GateWay:           192.168.10.1"));
    QCOMPARE(made[8], QStringLiteral("MAC:                  00:02:0A:0B:0C:0D"));
    // A refreshed item's labels are one space narrower or wider.
    const QStringList updated = QCameraItemText::ToolTip(GigE(""), true).split(QStringLiteral("\r\n"));
    QCOMPARE(updated[2], QStringLiteral("Model:           GX-1"));
    QCOMPARE(updated[7], QStringLiteral("GateWay:            192.168.10.1"));

    const QString strUSB = QCameraItemText::ToolTip(USB("Top"), false);
    QCOMPARE(strUSB, QStringLiteral("Top(U9)\r\n\r\nModel:           UX-2\r\nSerial Number:    U9\r\n"
                                    "Version:               2.1\r\nVendor:    Vendor\r\nDevice GUID:     GUID-1"));
    // For USB the refreshed text differs from the first one just by a closing line break.
    QCOMPARE(QCameraItemText::ToolTip(USB("Top"), true), strUSB + QStringLiteral("\r\n"));
}

void tst_CameraItemText::storedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bytes");
    QTest::newRow("short") << "Line 3(S123)" << 12;
    // The limit is inclusive: 127 bytes are kept whole.
    QTest::newRow("exactly 127 bytes") << QString(127, QLatin1Char('a')) << 127;
    QTest::newRow("long ASCII") << QString(200, QLatin1Char('a')) << 127;
    // 126 bytes, then a two-byte character that would end at byte 128.
    QTest::newRow("cut inside a character") << QString(126, QLatin1Char('a')) + QChar(0x00E9) << 126;
    // 50 characters of three bytes make 150 bytes. 42 of them fit into 127 bytes, which gives 126.
    QTest::newRow("three-byte characters") << QString(50, QChar(0x4E2D)) << 126;
}

void tst_CameraItemText::storedName()
{
    QFETCH(QString, name);
    QFETCH(int, bytes);
    const QByteArray stored = QCameraItemText::StoredName(name);
    QCOMPARE(stored.size(), bytes);
    QVERIFY(name.toUtf8().startsWith(stored));
    // A character cut in half would decode to the replacement character and encode back to other
    // bytes, so an unchanged round trip proves a cut between characters.
    QCOMPARE(QString::fromUtf8(stored).toUtf8(), stored);
}

QTEST_GUILESS_MAIN(tst_CameraItemText)
#include "tst_CameraItemText.moc"
