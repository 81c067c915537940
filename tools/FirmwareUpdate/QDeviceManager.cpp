/*
 * Stores copies of scanned device records and remembers the record last fetched by row, so that
 * its row can be found again by MAC address after the list has been rebuilt.
 */
#include "QDeviceManager.h"

#include <QMutexLocker>

void QDeviceManager::ClearDeviceList()
{
    QMutexLocker locker(&m_mutex);
    m_vecDevices.clear();
}

void QDeviceManager::InitMyDeviceListEx(const QDevice* pDevice)
{
    if (!pDevice)
        return;
    QMutexLocker locker(&m_mutex);
    m_vecDevices.append(*pDevice);
}

bool QDeviceManager::GetOneDevice(int nRow, QDevice& device)
{
    QMutexLocker locker(&m_mutex);
    if (nRow < 0 || nRow >= m_vecDevices.size())
        return false;
    device = m_vecDevices.at(nRow);
    m_lastDevice = m_vecDevices.at(nRow);
    return true;
}

void QDeviceManager::GetAllDevices(QVector<QDevice>& vecDevices) const
{
    QMutexLocker locker(&m_mutex);
    vecDevices = m_vecDevices;
}

int QDeviceManager::GetTheUpgradeDeviceNum() const
{
    QMutexLocker locker(&m_mutex);
    int nIndex = 0;
    for (int i = 0; i < m_vecDevices.size(); ++i) {
        // The search runs on after a match, so with matches at rows 1 and 3 the result is 3.
        if (m_vecDevices.at(i).m_strMacAddr == m_lastDevice.m_strMacAddr)
            nIndex = i;
    }
    return nIndex;
}
