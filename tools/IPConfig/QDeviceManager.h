#pragma once

#include "QDevice.h"

#include <QMutex>
#include <QVector>

// The GigE cameras of the last scan, one per MAC address, sorted by MAC
// address, and the camera the user last worked with.
//
// Threads: EnumGigEDevices runs on the scan worker and builds its result
// apart; the result replaces the shown list only when the window calls
// ApplyScanResult on its own thread, so a table row always names the camera
// that the table shows in that row. GetAllDevices may be called from any
// thread. Every access to the lists holds the manager's lock.
class QDeviceManager
{
public:
    QDeviceManager();
    ~QDeviceManager();

    // One scan; the result waits for ApplyScanResult. An early stop (no GigE
    // transport, enumeration error) leaves no result: the list stays.
    void EnumGigEDevices();
    // Makes the waiting scan result the list; false when there was none.
    bool ApplyScanResult();

    // Rebuilds vecOut from the SDK list, one copy of the scratch record per
    // entry; nothing for null.
    void InitMyDeviceList(const JA_CC_DEVICE_INFO_LIST* pList, QVector<QDevice>& vecOut);
    // Keeps the first record of every MAC address, replacing an
    // "Unreachable" one by a later record that is not.
    static void FilterDevice(QVector<QDevice>& vecDevices);
    static void QuickSort(QVector<QDevice>& vecDevices, int nLow, int nHigh);
    // True when a sorts after b: the MAC addresses compared by value; a text
    // that is not six hexadecimal pairs sorts after nothing.
    static bool CompareFunc(const QDevice& a, const QDevice& b);

    bool GetOneDevice(int nRow, QDevice& out);
    int GetTheOperaDevice();
    void GetAllDevices(QVector<QDevice>& vecOut);
    static bool IsOurDevice(const QDevice* pDevice);

    // Replaces the scratch record's host adapters (for a chosen host
    // configuration); records of later scans carry them.
    void SetHostAdapterVector(const QVector<_NETWORK_INFO>& vecNetwork);

private:
    QMutex m_mutex;
    QVector<QDevice> m_vecDevices;
    QVector<QDevice> m_vecScanResult;
    bool m_bHasScanResult = false;
    QDevice m_rememberedDevice;
    QDevice m_scratchDevice;
    JA_CC_DEVICE_INFO_LIST m_stDevList;
};
