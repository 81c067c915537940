/*
 * Builds the texts for a camera item from its device record. Name and ToolTip pick the USB or the
 * GigE part of the record by its transport layer type, treating whatever is not USB as GigE, and
 * turn the byte fields into strings through Field. The tooltip starts with the same text that Name
 * gives, so item and tooltip agree. StoredName works on a finished name and fits it to the camera
 * object's byte limit.
 */
#include "QCameraItemText.h"

#include "QDeviceText.h"
#include "QFunction.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Taking the array by reference lets the compiler supply N, so the length passed on matches the
// field; a plain pointer would not compile here.
template <size_t N>
QString Field(const unsigned char (&field)[N])
{
    return QDeviceText::FromField(field, N);
}

QString MacText(const JA_CC_DEVICE_INFO& stInfo)
{
    // The high word holds the first two bytes in its lower 16 bits, the low word the other four.
    // With high 0x001A and low 0x2B3C4D5E the text is 00:1A:2B:3C:4D:5E.
    const unsigned int h = stInfo.nMacAddrHigh;
    const unsigned int l = stInfo.nMacAddrLow;
    return QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", (h >> 8) & 0xFF, h & 0xFF, (l >> 24) & 0xFF,
                             (l >> 16) & 0xFF, (l >> 8) & 0xFF, l & 0xFF);
}

// The labels are the device list's own texts, translated in its context.
QString GigEToolTip(const JA_CC_DEVICE_INFO& stInfo, bool bCreated)
{
    const JA_GIGE_DEVICE_INFO& g = stInfo.SpecialInfo.stGigEInfo;
    // The label is also the translation key, so its run of spaces counts: a changed space finds no
    // translation any more. The two layouts differ in just this padding.
    const QString strModelLabel = bCreated ? QCoreApplication::translate("QDevListWidget", "Model:            ")
                                           : QCoreApplication::translate("QDevListWidget", "Model:           ");
    const QString strGatewayLabel = bCreated ? QCoreApplication::translate("QDevListWidget", "GateWay:           ")
                                             : QCoreApplication::translate("QDevListWidget", "GateWay:            ");
    const QStringList lines = {
        QCameraItemText::Name(stInfo),
        QString(),
        strModelLabel + Field(g.chModelName),
        QCoreApplication::translate("QDevListWidget", "Serial Number:    ") + Field(g.chSerialNumber),
        QCoreApplication::translate("QDevListWidget", "Version:               ") + Field(g.chDeviceVersion),
        QCoreApplication::translate("QDevListWidget", "IP Address:         ") + QFunction::GetIP(g.nCurrentIp),
        QCoreApplication::translate("QDevListWidget", "Subnet Mask:      ") +
            QFunction::GetIP(g.nCurrentSubNetMask),
        strGatewayLabel + QFunction::GetIP(g.nDefultGateWay),
        QCoreApplication::translate("QDevListWidget", "MAC:                  ") + MacText(stInfo),
    };
    return lines.join(QStringLiteral("\r\n"));
}

QString USBToolTip(const JA_CC_DEVICE_INFO& stInfo, bool bUpdated)
{
    const JA_USB3_DEVICE_INFO& u = stInfo.SpecialInfo.stUsb3VInfo;
    const QStringList lines = {
        QCameraItemText::Name(stInfo),
        QString(),
        QCoreApplication::translate("QDevListWidget", "Model:           ") + Field(u.chModelName),
        QCoreApplication::translate("QDevListWidget", "Serial Number:    ") + Field(u.chSerialNumber),
        QCoreApplication::translate("QDevListWidget", "Version:               ") + Field(u.chDeviceVersion),
        QCoreApplication::translate("QDevListWidget", "Vendor:    ") + Field(u.chVendorName),
        QCoreApplication::translate("QDevListWidget", "Device GUID:     ") + Field(u.chDeviceGUID),
    };
    QString strText = lines.join(QStringLiteral("\r\n"));
    // The refreshed layout ends with one more line break; the GigE tooltip has none in either
    // layout.
    if (bUpdated)
        strText += QStringLiteral("\r\n");
    return strText;
}

} // namespace

QString QCameraItemText::Name(const JA_CC_DEVICE_INFO& stInfo)
{
    QString strName, strManufacturer, strModel, strSerial;
    if (stInfo.nTLayerType == JA_USB_DEVICE) {
        const JA_USB3_DEVICE_INFO& u = stInfo.SpecialInfo.stUsb3VInfo;
        strName = Field(u.chUserDefinedName);
        strManufacturer = Field(u.chManufacturerName);
        strModel = Field(u.chModelName);
        strSerial = Field(u.chSerialNumber);
    } else {
        const JA_GIGE_DEVICE_INFO& g = stInfo.SpecialInfo.stGigEInfo;
        strName = Field(g.chUserDefinedName);
        strManufacturer = Field(g.chManufacturerName);
        strModel = Field(g.chModelName);
        strSerial = Field(g.chSerialNumber);
    }
    // The arg() calls with several strings replace all markers in one pass, so a "%1" inside a
    // device's own text is not filled in again. Without a user name, maker "Ab", model "M1" and
    // serial "S7" give "AbM1(S7)"; with the name "Left" the result is "Left(S7)".
    if (strName.isEmpty())
        return QStringLiteral("%1%2(%3)").arg(strManufacturer, strModel, strSerial);
    return QStringLiteral("%1(%2)").arg(strName, strSerial);
}

QString QCameraItemText::ToolTip(const JA_CC_DEVICE_INFO& stInfo, bool bUpdated)
{
    // The flag is inverted for GigE because GigEToolTip asks whether the item is new, USBToolTip
    // whether it was refreshed.
    return stInfo.nTLayerType == JA_USB_DEVICE ? USBToolTip(stInfo, bUpdated) : GigEToolTip(stInfo, !bUpdated);
}

QByteArray QCameraItemText::StoredName(const QString& strName)
{
    QByteArray bytes = strName.toUtf8();
    // The limit counts bytes, not characters. 126 ASCII letters and one two-byte letter make 128
    // bytes, so the cut at 127 splits the last letter; the pass through FromField and back to
    // UTF-8 deals with that tail. A name of exactly 127 bytes is left as it is.
    if (bytes.size() > StoredNameBytes) {
        bytes.truncate(StoredNameBytes);
        bytes = QDeviceText::FromField(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                       static_cast<size_t>(bytes.size()))
                    .toUtf8();
    }
    return bytes;
}
