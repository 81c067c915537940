// One device scan per start: enumerates GigE and USB3 devices, reconciles
// them with the camera registry and reports what changed by signals.
//
// Threads: run() is the scan thread. Every signal is emitted from it and
// carries values only (ids, flags, texts); receivers connect with the
// automatic type and get them queued on their own thread. The scan never
// opens a device: only cameras added by address cost a handle and one
// device query each. Destroying the object waits for a running scan.
#ifndef QDEVICEDETECTTHREAD_H
#define QDEVICEDETECTTHREAD_H

#include "ZiDovuzoRidavaz.h"

#include <QString>
#include <QThread>
#include <QVector>

class QCamera;

class QDeviceDetectThread : public QThread
{
    Q_OBJECT

public:
    QDeviceDetectThread();
    ~QDeviceDetectThread() override;

    void FliterDevices(JA_CC_DEVICE_INFO_LIST& stList);
    static bool IsUbootDevice(const JA_CC_DEVICE_INFO& stInfo);
    // Whether two records describe the same device. A GigE camera found
    // through another host interface counts as another device.
    static bool IsDeviceExited(const JA_CC_DEVICE_INFO& stStored, const JA_CC_DEVICE_INFO& stDevice);
    // Creates and registers a camera for the record: its id, or 0 when the
    // utility singleton, the registry or a camera object is missing. A
    // remote camera (one added by address) is read from the device first:
    // -1, and nothing registered, when that fails.
    static long AddCamera(const JA_CC_DEVICE_INFO& stInfo, bool bRemote = false);
    // The name a remote camera is shown with, from its GigE record.
    static QString RemoteCameraName(const JA_CC_DEVICE_INFO& stInfo);
    // Reads a remote camera's record from the device afresh (a quiet
    // handle, no log) and gives the name it is shown with; false when the
    // device does not answer.
    static bool ReadRemoteCameraName(const JA_CC_DEVICE_INFO& stStored, QString& strName);

signals:
    void SigErrorMsg(int nError);
    void SigDeleteCamera(long lCameraID);
    void SigNewCamera(long lCameraID, bool bCanOpen);
    void SigUpdateCameraInfo(long lCameraID, bool bReachable);
    void SigDetectDevFinished();
    void SigUpdateCamName(QString strName, long lCamId);

protected:
    void run() override;

private:
    void RefreshRemoteName(QCamera* pCamera, const JA_CC_DEVICE_INFO& stStored);

    QVector<JA_CC_DEVICE_INFO> m_devices;
    JA_CC_DEVICE_INFO_LIST m_stDevList;
    bool m_bListCut = false; // the last scan found more cameras than listed
};

#endif
