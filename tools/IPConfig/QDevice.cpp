/*
 * Turns an SDK camera record into display texts and decides whether the host can reach and open
 * the camera. The constructor reads the host interfaces; InitDeviceInfo then copies the record,
 * fills the texts and asks GetDeviceState for the state, which depends on that interface list. A
 * different list therefore has to be set before InitDeviceInfo: setting it later leaves m_strState
 * as it was.
 */
#include "QDevice.h"
#include "SideToolHostInterfaces.h"

#include <QObject>
#include <QStringList>

#include <cstring>

namespace {

// A text field of an SDK record: UTF-8 up to the first NUL, never past the
// field's width (a full field has no NUL).
QString FieldText(const unsigned char* pField, size_t nWidth)
{
    const char* p = reinterpret_cast<const char*>(pField);
    return QString::fromUtf8(p, static_cast<int>(strnlen(p, nWidth)));
}

QString DottedQuad(unsigned int n)
{
    return QString::asprintf("%d.%d.%d.%d", (n >> 24) & 0xFF, (n >> 16) & 0xFF, (n >> 8) & 0xFF,
                             n & 0xFF);
}

} // namespace

QDevice::QDevice()
{
    std::memset(&m_stDevInfo, 0, sizeof(m_stDevInfo));
    InitHostAdapterVector();
}

void QDevice::InitDeviceInfo(const JA_CC_DEVICE_INFO* pDevInfo)
{
    if (!pDevInfo)
        return;
    // Copy first: pDevInfo may point into the SDK's list, which the next
    // enumeration replaces. Every record is read as GigE: the scan lists
    // GigE devices only.
    std::memcpy(&m_stDevInfo, pDevInfo, sizeof(m_stDevInfo));
    m_bHasDevInfo = true;

    const JA_GIGE_DEVICE_INFO& gige = m_stDevInfo.SpecialInfo.stGigEInfo;
    m_strModelName = FieldText(gige.chModelName, sizeof(gige.chModelName));
    m_strUserID = FieldText(gige.chUserDefinedName, sizeof(gige.chUserDefinedName));
    m_strSerialNumber = FieldText(gige.chSerialNumber, sizeof(gige.chSerialNumber));

    const unsigned int nHigh = m_stDevInfo.nMacAddrHigh;
    const unsigned int nLow = m_stDevInfo.nMacAddrLow;
    // The first two bytes sit in the low half of nHigh: 0x001A with nLow 0x2B10000A gives
    // "00:1A:2B:10:00:0A". QDeviceManager filters and sorts by this text.
    m_strMacAddr = QString::asprintf("%02x:%02x:%02x:%02x:%02x:%02x", (nHigh >> 8) & 0xFF,
                                     nHigh & 0xFF, (nLow >> 24) & 0xFF, (nLow >> 16) & 0xFF,
                                     (nLow >> 8) & 0xFF, nLow & 0xFF)
                       .toUpper();

    // The argument is the stored copy and so not null, which means -1 cannot come back here.
    switch (GetDeviceState(&m_stDevInfo)) {
    case 0: m_strState = QObject::tr("Free"); break;
    case 1: m_strState = QObject::tr("In Use"); break;
    case 2: m_strState = QObject::tr("Unreachable"); break;
    default: break;
    }

    // These are bit tests, so with both bits set static wins, and with neither set the camera
    // counts as LLA.
    if (gige.nIpCfgCurrent & JA_IP_CFG_STATIC)
        m_strIPConfig = QObject::tr("Static IP");
    else if (gige.nIpCfgCurrent & JA_IP_CFG_DHCP)
        m_strIPConfig = QObject::tr("DHCP");
    else
        m_strIPConfig = QObject::tr("LLA");

    m_strIPAddr = DottedQuad(gige.nCurrentIp);
    m_strSubnetMask = DottedQuad(gige.nCurrentSubNetMask);
    m_strGateway = DottedQuad(gige.nDefultGateWay);
    m_nNetExport = gige.nNetExport;
}

const JA_CC_DEVICE_INFO* QDevice::GetDeviceInfo() const
{
    return m_bHasDevInfo ? &m_stDevInfo : nullptr;
}

void QDevice::SetCurrentIp(unsigned int nIP)
{
    // Changes the number in the record but not m_strIPAddr. QSaveThread relies on this: it still
    // compares the old text with the new one after the address was forced.
    m_stDevInfo.SpecialInfo.stGigEInfo.nCurrentIp = nIP;
}

int QDevice::GetDeviceState(const JA_CC_DEVICE_INFO* pDevInfo) const
{
    if (!pDevInfo)
        return -1;
    // The subnet test comes first, so a camera outside it is reported as 2 without asking the SDK
    // for access.
    if (!IsReachable(pDevInfo))
        return 2;
    // The SDK takes a non-const record; hand it a copy.
    JA_CC_DEVICE_INFO stInfo;
    std::memcpy(&stInfo, pDevInfo, sizeof(stInfo));
    return JA_CC_IsDeviceAccessible(&stInfo, JA_ACCESS_Exclusive) ? 0 : 1;
}

bool QDevice::IsReachable(const JA_CC_DEVICE_INFO* pDevInfo) const
{
    return pDevInfo && IsInHostSubnet(m_vecNetwork, pDevInfo->SpecialInfo.stGigEInfo.nNetExport,
                                      pDevInfo->SpecialInfo.stGigEInfo.nCurrentIp);
}

int QDevice::GetNetExport() const
{
    return m_bHasDevInfo ? static_cast<int>(m_nNetExport) : -1;
}

void QDevice::GetNetWorkVector(QVector<_NETWORK_INFO>& vecNetwork) const
{
    vecNetwork = m_vecNetwork;
}

void QDevice::InitHostAdapterVector()
{
    m_vecNetwork = HostInterfaceAddresses();
}

void QDevice::SetHostAdapterVector(const QVector<_NETWORK_INFO>& vecNetwork)
{
    m_vecNetwork = vecNetwork;
}

unsigned int QDevice::GetIP(const QString& strIP)
{
    if (strIP.isEmpty())
        return 0;
    const QStringList parts = strIP.split(QLatin1Char('.'));
    unsigned int nIP = 0;
    for (int i = 0; i < 4; ++i) {
        const unsigned int nPart = i < parts.size() ? parts.at(i).toUInt() : 0;
        nIP = (nIP << 8) | (nPart & 0xFF);
    }
    return nIP;
}
