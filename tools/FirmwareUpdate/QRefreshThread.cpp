#include "QRefreshThread.h"

#include "QDevice.h"
#include "QDeviceManager.h"

#include <cstring>

QRefreshThread::QRefreshThread(QObject* parent)
    : QThread(parent)
{
    std::memset(&m_stDevList, 0, sizeof(m_stDevList));
    // Rows are announced across threads.
    qRegisterMetaType<QDevice*>("QDevice*");
}

QRefreshThread::~QRefreshThread()
{
    wait();
    qDeleteAll(m_vecRecords);
    m_vecRecords.clear();
}

void QRefreshThread::SetThreadInfo(QDeviceManager* pManager)
{
    m_pManager = pManager;
}

void QRefreshThread::ExitThread()
{
    m_bBusy = false;
}

void QRefreshThread::run()
{
    if (!m_pManager || m_bBusy)
        return;
    m_bBusy = true;

    if (JA_CC_EnumerateTls() & static_cast<int>(JA_GIGE_DEVICE)) {
        std::memset(&m_stDevList, 0, sizeof(m_stDevList));
        if (JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &m_stDevList) != JA_OK) {
            // Keep the previous rows: they stay usable.
            ExitThread();
            emit SigEndThread();
            return;
        }
    }

    unsigned int nCount = m_stDevList.nDeviceNum;
    if (nCount > JA_MAX_DEVICE_NUM)
        nCount = JA_MAX_DEVICE_NUM;
    m_pManager->ClearDeviceList();
    if (nCount == 0)
        emit SigClearList();

    for (unsigned int i = 0; i < nCount; ++i) {
        const JA_CC_DEVICE_INFO* pInfo = m_stDevList.pDeviceInfo[i];
        if (!pInfo)
            continue;
        QDevice* pDevice = new QDevice;
        m_vecRecords.append(pDevice);
        pDevice->InitDeviceInfo(pInfo);
        // The manager's copy comes first: when the window adds row i,
        // element i of the manager is the same device.
        m_pManager->InitMyDeviceListEx(pDevice);
        emit SigAddOneRow(pDevice);
    }

    ExitThread();
    emit SigEndThread();
}
