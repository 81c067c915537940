/*
 * Scans for GigE cameras, reduces the records to one per MAC address, sorts them and keeps the
 * result aside until ApplyScanResult makes it the current list. The lock guards the current list,
 * the waiting result and the remembered camera; the slow SDK calls run outside it. GetOneDevice
 * remembers the camera it hands out, and GetTheOperaDevice finds that camera's row again after a
 * later scan has moved it.
 */
#include "QDeviceManager.h"

#include <QMutexLocker>
#include <QObject>
#include <QStringList>

#include <cstring>

QDeviceManager::QDeviceManager()
{
    std::memset(&m_stDevList, 0, sizeof(m_stDevList));
}

QDeviceManager::~QDeviceManager() = default;

void QDeviceManager::EnumGigEDevices()
{
    if ((JA_CC_EnumerateTls() & JA_GIGE_DEVICE) == 0)
        return;
    // Only the scan worker touches the SDK list and the scratch record.
    std::memset(&m_stDevList, 0, sizeof(m_stDevList));
    if (JA_CC_EnumDevices(JA_GIGE_DEVICE, &m_stDevList) != JA_OK)
        return;
    QVector<QDevice> vecDevices;
    InitMyDeviceList(&m_stDevList, vecDevices);
    FilterDevice(vecDevices);
    // For an empty list the upper bound is -1, and QuickSort returns at once.
    QuickSort(vecDevices, 0, vecDevices.size() - 1);

    // Taken just for the hand-over, so readers of the list do not wait for the enumeration. A
    // result that was not applied yet is overwritten by the newer one.
    QMutexLocker lock(&m_mutex);
    m_vecScanResult = vecDevices;
    m_bHasScanResult = true;
}

bool QDeviceManager::ApplyScanResult()
{
    QMutexLocker lock(&m_mutex);
    if (!m_bHasScanResult)
        return false;
    m_vecDevices.swap(m_vecScanResult);
    m_vecScanResult.clear();
    m_bHasScanResult = false;
    return true;
}

void QDeviceManager::InitMyDeviceList(const JA_CC_DEVICE_INFO_LIST* pList, QVector<QDevice>& vecOut)
{
    if (!pList)
        return;
    vecOut.clear();
    // Bounds the reported count by the size of the pointer array.
    const unsigned int nCount = qMin<unsigned int>(pList->nDeviceNum, JA_MAX_DEVICE_NUM);
    for (unsigned int i = 0; i < nCount; ++i) {
        if (!pList->pDeviceInfo[i])
            continue;
        // One record is reused so that its host-interface list goes into each copy and decides the
        // state.
        m_scratchDevice.InitDeviceInfo(pList->pDeviceInfo[i]);
        vecOut.append(m_scratchDevice);
    }
}

void QDeviceManager::FilterDevice(QVector<QDevice>& vecDevices)
{
    const QString strUnreachable = QObject::tr("Unreachable");
    QVector<QDevice> vecResult;
    for (const QDevice& d : vecDevices) {
        bool bDuplicate = false;
        for (QDevice& r : vecResult) {
            if (r.m_strMacAddr != d.m_strMacAddr)
                continue;
            bDuplicate = true;
            // A camera seen first as unreachable and later as free keeps its place in the list but
            // takes the later record, including the interface it was found through.
            if (d.m_strState != strUnreachable && r.m_strState == strUnreachable)
                r = d;
        }
        if (!bDuplicate)
            vecResult.append(d);
    }
    vecDevices = vecResult;
}

namespace {

// The value of a MAC text of six hexadecimal pairs ("00:1A:2B:10:00:0A"),
// so that the list sorts the way the addresses count.
bool MacValue(const QString& strMac, quint64& nValue)
{
    const QStringList parts = strMac.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() != 6)
        return false;
    quint64 n = 0;
    for (const QString& strPart : parts) {
        if (strPart.isEmpty() || strPart.size() > 2)
            return false;
        bool bOk = false;
        const uint nPart = strPart.toUInt(&bOk, 16);
        if (!bOk)
            return false;
        // Six pairs fill 48 bits, so they fit: "00:1A:2B:10:00:0A" becomes 0x001A2B10000A.
        n = (n << 8) | nPart;
    }
    nValue = n;
    return true;
}

} // namespace

bool QDeviceManager::CompareFunc(const QDevice& a, const QDevice& b)
{
    quint64 nA = 0, nB = 0;
    if (!MacValue(a.m_strMacAddr, nA) || !MacValue(b.m_strMacAddr, nB))
        return false;
    return nA > nB;
}

void QDeviceManager::QuickSort(QVector<QDevice>& v, int nLow, int nHigh)
{
    if (nLow >= nHigh)
        return;
    const QDevice pivot = v[nLow];
    int i = nLow;
    int j = nHigh;
    // Sorts upwards around the first element, whose slot is free to overwrite because pivot is a
    // copy. With the values 5, 9, 3 the 3 moves to the front, the 9 moves to the end, both indexes
    // meet in the middle and 5 goes there.
    do {
        while (CompareFunc(v[j], pivot) && j > i)
            --j;
        v[i] = v[j];
        if (i < j) {
            while (!CompareFunc(v[i], pivot) && i < j)
                ++i;
        }
        v[j] = v[i];
    } while (i < j);
    v[i] = pivot;
    QuickSort(v, nLow, i - 1);
    QuickSort(v, i + 1, nHigh);
}

bool QDeviceManager::GetOneDevice(int nRow, QDevice& out)
{
    QMutexLocker lock(&m_mutex);
    if (m_vecDevices.isEmpty() || nRow < 0 || nRow >= m_vecDevices.size())
        return false;
    out = m_vecDevices.at(nRow);
    m_rememberedDevice = out;
    return true;
}

int QDeviceManager::GetTheOperaDevice()
{
    QMutexLocker lock(&m_mutex);
    // Row 0 is also the answer when the remembered camera is not in the list or the list is empty.
    int nIndex = 0;
    for (int i = 0; i < m_vecDevices.size(); ++i) {
        if (m_vecDevices.at(i).m_strMacAddr == m_rememberedDevice.m_strMacAddr)
            nIndex = i;
    }
    return nIndex;
}

void QDeviceManager::GetAllDevices(QVector<QDevice>& vecOut)
{
    QMutexLocker lock(&m_mutex);
    vecOut = m_vecDevices;
}

bool QDeviceManager::IsOurDevice(const QDevice* pDevice)
{
    return pDevice && pDevice->m_strModelName.size() > 2 &&
           pDevice->m_strModelName.startsWith(QLatin1String("JA-"));
}

void QDeviceManager::SetHostAdapterVector(const QVector<_NETWORK_INFO>& vecNetwork)
{
    m_scratchDevice.SetHostAdapterVector(vecNetwork);
}
