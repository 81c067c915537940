#pragma once

#include "QDevice.h"

#include <QMutex>
#include <QVector>

// The records of the latest scan in table order: row k of the device table
// is element k. The scan worker rebuilds the list while the window copies
// rows out of it, so every access holds the manager's lock.
class QDeviceManager
{
public:
    QDeviceManager() = default;
    ~QDeviceManager() = default;

    void ClearDeviceList();
    // Appends a copy of the record; nothing for null.
    void InitMyDeviceListEx(const QDevice* pDevice);
    // Copies row nRow into device; false for a row outside the list.
    bool GetOneDevice(int nRow, QDevice& device);
    void GetAllDevices(QVector<QDevice>& vecDevices) const;
    // Index of the last record whose MAC is the last fetched one's; 0 when
    // none matches.
    int GetTheUpgradeDeviceNum() const;

private:
    mutable QMutex m_mutex;
    QVector<QDevice> m_vecDevices;
    QDevice m_lastDevice;
};
