/*
 * Turns one SDK device record into the texts the table shows and finds out whether the camera can
 * be opened. InitDeviceInfo copies the record and branches by transport; the branch reads its own
 * part of the record and asks GetDeviceState for the status. That query calls the SDK, and for a
 * USB camera it opens the device, so filling a record is more than a plain read. Network cameras
 * are first checked against the host-interface list, so a replacement list must be set before
 * InitDeviceInfo to affect the status text.
 */
#include "QDevice.h"
#include "QCameraSdkHandle.h"
#include "SideToolHostInterfaces.h"

#include <QObject>

#include <cstring>

namespace {

// A text field of an SDK record: UTF-8 up to the first NUL, never past the
// field's width (a full field has no NUL).
QString FieldText(const unsigned char* pField, size_t nWidth)
{
    const char* p = reinterpret_cast<const char*>(pField);
    return QString::fromUtf8(p, static_cast<int>(strnlen(p, nWidth)));
}

QString StateText(int nState)
{
    // Codes other than these three, such as -1, give an empty text, which the window does not take
    // for free.
    switch (nState) {
    case 0: return QObject::tr("Free");
    case 1: return QObject::tr("In Use");
    case 2: return QObject::tr("Unreachable");
    default: return QString();
    }
}

} // namespace

QDevice::QDevice()
{
    std::memset(&m_stDevInfo, 0, sizeof(m_stDevInfo));
    // Stays in place until a network or USB record supplies a version.
    m_strFirmwareVersion = QObject::tr("Getting failed!");
    // Each default-constructed object asks the system for the host's interfaces, a cost to
    // remember when creating many; copies take the list over from their source.
    InitHostVector();
}

void QDevice::InitDeviceInfo(const JA_CC_DEVICE_INFO* pDevInfo)
{
    if (!pDevInfo)
        return;
    // Copy first: pDevInfo may point into the SDK's list, which the next
    // enumeration replaces.
    std::memcpy(&m_stDevInfo, pDevInfo, sizeof(m_stDevInfo));
    m_bHasDevInfo = true;
    // Both branches work on the member copy, not on the caller's record. Another transport is
    // stored too, but fills no texts.
    if (m_stDevInfo.nTLayerType == JA_GIGE_DEVICE)
        InitGigeDeviceInfo(&m_stDevInfo);
    else if (m_stDevInfo.nTLayerType == JA_USB_DEVICE)
        InitUSBDeviceInfo(&m_stDevInfo);
}

void QDevice::InitGigeDeviceInfo(const JA_CC_DEVICE_INFO* pDevInfo)
{
    if (!pDevInfo)
        return;
    const JA_GIGE_DEVICE_INFO& gige = pDevInfo->SpecialInfo.stGigEInfo;
    m_strModelName = FieldText(gige.chModelName, sizeof(gige.chModelName));
    m_strUserID = FieldText(gige.chUserDefinedName, sizeof(gige.chUserDefinedName));
    m_strSerialNumber = FieldText(gige.chSerialNumber, sizeof(gige.chSerialNumber));

    // The high word holds the first two bytes of the address and the low word the other four:
    // 0x0011 and 0x22AABBCC give 00:11:22:AA:BB:CC.
    const unsigned int nHigh = pDevInfo->nMacAddrHigh;
    const unsigned int nLow = pDevInfo->nMacAddrLow;
    m_strMacAddr = QString::asprintf("%02x:%02x:%02x:%02x:%02x:%02x",
                                     (nHigh >> 8) & 0xFF, nHigh & 0xFF, (nLow >> 24) & 0xFF,
                                     (nLow >> 16) & 0xFF, (nLow >> 8) & 0xFF, nLow & 0xFF)
                       .toUpper();

    // The status is a snapshot taken now; it does not follow the camera until the record is filled
    // again.
    m_strState = StateText(GetDeviceState(pDevInfo));

    // The highest byte comes first: 0x01020304 is shown as 1.2.3.4.
    const unsigned int nIP = gige.nCurrentIp;
    m_strIPAddr = QString::asprintf("%d.%d.%d.%d", (nIP >> 24) & 0xFF, (nIP >> 16) & 0xFF,
                                    (nIP >> 8) & 0xFF, nIP & 0xFF);
    m_strFirmwareVersion = FieldText(gige.chDeviceVersion, sizeof(gige.chDeviceVersion));
}

void QDevice::InitUSBDeviceInfo(const JA_CC_DEVICE_INFO* pDevInfo)
{
    if (!pDevInfo)
        return;
    const JA_USB3_DEVICE_INFO& usb = pDevInfo->SpecialInfo.stUsb3VInfo;
    m_strModelName = FieldText(usb.chModelName, sizeof(usb.chModelName));
    m_strUserID = FieldText(usb.chUserDefinedName, sizeof(usb.chUserDefinedName));
    m_strSerialNumber = FieldText(usb.chSerialNumber, sizeof(usb.chSerialNumber));
    m_strMacAddr = QStringLiteral("--");
    const int nState = GetDeviceState(pDevInfo);
    // With any other code the status text keeps its previous value.
    if (nState == 0 || nState == 1)
        m_strState = StateText(nState);
    m_strIPAddr = QStringLiteral("--");
    m_strFirmwareVersion = FieldText(usb.chDeviceVersion, sizeof(usb.chDeviceVersion));
}

const JA_CC_DEVICE_INFO* QDevice::GetDeviceInfo() const
{
    // The pointer leads into this object: it ends with the object, and the next InitDeviceInfo
    // changes what it shows.
    return m_bHasDevInfo ? &m_stDevInfo : nullptr;
}

unsigned int QDevice::GetDeviceType() const
{
    return m_stDevInfo.nTLayerType;
}

int QDevice::GetDeviceState(const JA_CC_DEVICE_INFO* pDevInfo) const
{
    if (!pDevInfo)
        return -1;
    if (pDevInfo->nTLayerType == JA_GIGE_DEVICE)
        return GetGigeDeviceState(pDevInfo);
    if (pDevInfo->nTLayerType == JA_USB_DEVICE)
        return GetUSBDeviceState(pDevInfo);
    return -1;
}

int QDevice::GetGigeDeviceState(const JA_CC_DEVICE_INFO* pDevInfo) const
{
    if (!pDevInfo)
        return 1;
    // Reachability comes first, so a camera outside the interface's subnet is reported as 2
    // without an access query to the SDK.
    if (!IsReachable(pDevInfo))
        return 2;
    // The SDK takes a non-const record; hand it a copy of ours.
    JA_CC_DEVICE_INFO stInfo;
    std::memcpy(&stInfo, pDevInfo, sizeof(stInfo));
    return JA_CC_IsDeviceAccessible(&stInfo, JA_ACCESS_Exclusive) ? 0 : 1;
}

int QDevice::GetUSBDeviceState(const JA_CC_DEVICE_INFO* pDevInfo) const
{
    if (!pDevInfo)
        return 1;
    // USB3 has no accessibility query: try an exclusive open. A camera in
    // its boot loader refuses the ordinary open, so it is probed the way the
    // upgrade will open it.
    QCameraSdkHandle handle;
    // Without a handle the camera cannot be probed and counts as in use, so no upgrade is offered
    // for it.
    if (!handle.Create(*pDevInfo))
        return 1;
    // The open asks for exclusive access, so a camera held by another program fails here. Any
    // result other than JA_OK becomes 1, whatever the cause.
    const int nRet = IsU3VUboot(pDevInfo) ? JA_CC_OpenDeviceForUpgrade(handle.Get(), JA_ACCESS_Exclusive, 0)
                                          : JA_CC_OpenDevice(handle.Get(), JA_ACCESS_Exclusive, 0);
    // The handle goes here, and with it the device still open on it.
    return nRet == JA_OK ? 0 : 1;
}

bool QDevice::IsReachable(const JA_CC_DEVICE_INFO* pDevInfo) const
{
    return pDevInfo && IsInHostSubnet(m_vecHost, pDevInfo->SpecialInfo.stGigEInfo.nNetExport,
                                      pDevInfo->SpecialInfo.stGigEInfo.nCurrentIp);
}

void QDevice::InitHostVector()
{
    m_vecHost = HostInterfaceAddresses();
}

void QDevice::SetHostVector(const QVector<_HOST_IP_INFO>& vecHost)
{
    // Only later state queries use the new list; a status text already set is not worked out
    // again.
    m_vecHost = vecHost;
}

bool QDevice::IsU3VUboot(const JA_CC_DEVICE_INFO* pDevInfo)
{
    // The transport is tested before the endpoint, because the USB part of the record has meaning
    // only for a USB device.
    return pDevInfo && pDevInfo->nTLayerType == JA_USB_DEVICE &&
           pDevInfo->SpecialInfo.stUsb3VInfo.CrtlInEndPoint == 0;
}
