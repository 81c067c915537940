#pragma once

#include "SideToolHostInterfaces.h"
#include "ZiDovuzoRidavaz.h"

#include <QMetaType>
#include <QString>
#include <QVector>

// Display record of one GigE camera in the IP configurator: the texts of the
// device table and the edit panel, the host interface it was found through
// and the host's interfaces. A value type that keeps its own copy of the SDK
// record, so nothing refers into the SDK's enumeration memory once the next
// enumeration has replaced it.
class QDevice
{
public:
    QDevice();

    // Copies the SDK record and fills the texts from its GigE part; nothing
    // for null.
    void InitDeviceInfo(const JA_CC_DEVICE_INFO* pDevInfo);
    // The stored copy of the SDK record; null until a record was stored.
    const JA_CC_DEVICE_INFO* GetDeviceInfo() const;
    // Sets the current address of the stored copy (after a forced IP).
    void SetCurrentIp(unsigned int nIP);

    // 0 free, 1 in use, 2 unreachable, -1 for null.
    int GetDeviceState(const JA_CC_DEVICE_INFO* pDevInfo) const;
    // True when the device's address lies in the subnet of the host
    // interface it was found through.
    bool IsReachable(const JA_CC_DEVICE_INFO* pDevInfo) const;

    // Host interface the device was found through; -1 without a record.
    int GetNetExport() const;
    void GetNetWorkVector(QVector<_NETWORK_INFO>& vecNetwork) const;
    // Rebuilds the host-interface list from the operating system.
    void InitHostAdapterVector();
    // Replaces the host-interface list (for a chosen host configuration).
    void SetHostAdapterVector(const QVector<_NETWORK_INFO>& vecNetwork);

    // a<<24 | b<<16 | c<<8 | d of a dotted text; 0 for an empty text.
    static unsigned int GetIP(const QString& strIP);

    QString m_strModelName;
    QString m_strUserID;
    QString m_strSerialNumber;
    QString m_strMacAddr;
    QString m_strState;
    QString m_strIPConfig;
    QString m_strIPAddr;
    QString m_strSubnetMask;
    QString m_strGateway;
    unsigned int m_nNetExport = 0;

private:
    JA_CC_DEVICE_INFO m_stDevInfo;
    bool m_bHasDevInfo = false;
    QVector<_NETWORK_INFO> m_vecNetwork;
};

Q_DECLARE_METATYPE(QDevice)
