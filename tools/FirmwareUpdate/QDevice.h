#pragma once

#include "SideToolHostInterfaces.h"
#include "ZiDovuzoRidavaz.h"

#include <QMetaType>
#include <QString>
#include <QVector>

// Display record of one camera found by a scan: the table's texts and the
// device's state. A value type: it keeps its own copy of the SDK record, so
// no record refers into the SDK's enumeration memory once the next
// enumeration has replaced it.
class QDevice
{
public:
    QDevice();

    // Copies the SDK record and fills the texts; nothing for null.
    void InitDeviceInfo(const JA_CC_DEVICE_INFO* pDevInfo);
    void InitGigeDeviceInfo(const JA_CC_DEVICE_INFO* pDevInfo);
    void InitUSBDeviceInfo(const JA_CC_DEVICE_INFO* pDevInfo);

    // The stored copy of the SDK record; null until a record was stored.
    const JA_CC_DEVICE_INFO* GetDeviceInfo() const;
    // Transport type of the stored record (0 when none was stored).
    unsigned int GetDeviceType() const;

    // State codes: 0 free, 1 in use, 2 unreachable, -1 other transport.
    int GetDeviceState(const JA_CC_DEVICE_INFO* pDevInfo) const;
    int GetGigeDeviceState(const JA_CC_DEVICE_INFO* pDevInfo) const;
    int GetUSBDeviceState(const JA_CC_DEVICE_INFO* pDevInfo) const;
    // True when the device's address lies in the subnet of the host
    // interface it was found through.
    bool IsReachable(const JA_CC_DEVICE_INFO* pDevInfo) const;

    // Rebuilds the host-interface list from the operating system.
    void InitHostVector();
    // Replaces the host-interface list (for a chosen host configuration).
    void SetHostVector(const QVector<_HOST_IP_INFO>& vecHost);

    // True for a USB3 record whose control-in endpoint is 0: a camera in its
    // boot loader, which only the upgrade open accepts.
    static bool IsU3VUboot(const JA_CC_DEVICE_INFO* pDevInfo);

    QString m_strModelName;
    QString m_strUserID;
    QString m_strSerialNumber;
    QString m_strMacAddr;
    QString m_strState;
    QString m_strIPAddr;
    QString m_strFirmwareVersion;

private:
    JA_CC_DEVICE_INFO m_stDevInfo;
    bool m_bHasDevInfo = false;
    QVector<_HOST_IP_INFO> m_vecHost;
};

Q_DECLARE_METATYPE(QDevice*)
