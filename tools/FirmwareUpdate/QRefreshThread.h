#pragma once

#include "ZiDovuzoRidavaz.h"

#include <QThread>
#include <QVector>

class QDevice;
class QDeviceManager;

// One device scan on its own thread: enumerates GigE and USB3 cameras,
// hands a record of each to the device manager and announces it. The
// announced records belong to the worker and live as long as it does.
class QRefreshThread : public QThread
{
    Q_OBJECT
public:
    explicit QRefreshThread(QObject* parent = nullptr);
    ~QRefreshThread() override;

    void SetThreadInfo(QDeviceManager* pManager);
    void ExitThread();

signals:
    void SigAddOneRow(QDevice* pDevice);
    void SigClearList();
    void SigEndThread();

protected:
    void run() override;

private:
    QDeviceManager* m_pManager = nullptr;
    bool m_bBusy = false;
    JA_CC_DEVICE_INFO_LIST m_stDevList;
    QVector<QDevice*> m_vecRecords;
};
