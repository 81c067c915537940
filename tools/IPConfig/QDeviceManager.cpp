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
    QuickSort(vecDevices, 0, vecDevices.size() - 1);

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
    const unsigned int nCount = qMin<unsigned int>(pList->nDeviceNum, JA_MAX_DEVICE_NUM);
    for (unsigned int i = 0; i < nCount; ++i) {
        if (!pList->pDeviceInfo[i])
            continue;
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
            if (d.m_strState != strUnreachable && r.m_strState == strUnreachable)
                r = d;
        }
        if (!bDuplicate)
            vecResult.append(d);
    }
    vecDevices = vecResult;
}

namespace {

// Two keys of a MAC text: p0*100 + p1*10 + p2 and p3*100 + p4*10 + p5, each
// pair read as decimal (a pair with a hex letter reads as 0).
bool MacKeys(const QString& strMac, int& nKey1, int& nKey2)
{
    const QStringList parts = strMac.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() != 6)
        return false;
    int p[6];
    for (int i = 0; i < 6; ++i) {
        bool bOk = false;
        p[i] = parts.at(i).toInt(&bOk, 10);
        if (!bOk)
            p[i] = 0;
    }
    nKey1 = p[0] * 100 + p[1] * 10 + p[2];
    nKey2 = p[3] * 100 + p[4] * 10 + p[5];
    return true;
}

} // namespace

bool QDeviceManager::CompareFunc(const QDevice& a, const QDevice& b)
{
    int a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    if (!MacKeys(a.m_strMacAddr, a1, a2) || !MacKeys(b.m_strMacAddr, b1, b2))
        return false;
    return a1 > b1 || (a1 == b1 && a2 > b2);
}

void QDeviceManager::QuickSort(QVector<QDevice>& v, int nLow, int nHigh)
{
    if (nLow >= nHigh)
        return;
    const QDevice pivot = v[nLow];
    int i = nLow;
    int j = nHigh;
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
