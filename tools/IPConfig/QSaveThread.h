#pragma once

#include "QCameraSdkHandle.h"
#include "QDevice.h"

#include <QThread>

#include <atomic>

class QDeviceManager;
namespace GenApi_3_0 {
class CNodeMapRef;
}

// Applies a camera's wanted network settings on its own thread: forces the
// address, mask and gateway, then writes the IP configuration type and the
// user ID through the camera's GenICam features and resets the camera when
// the type changed. Reports by signals; SigShowMsg is connected blocking, so
// the worker waits while its message box is open.
class QSaveThread : public QThread
{
    Q_OBJECT
public:
    QSaveThread();
    ~QSaveThread() override;

    // Copies the manager pointer and both records; nothing for a null
    // manager or while a run is in progress.
    void SetThreadInfo(QDeviceManager* pDeviceManager, const QDevice& curDevice,
                       const QDevice& modifiedDevice);

signals:
    void SigShowMsg(QString strTitle, QString strContent);
    void SigRefresh();
    void SigEndThread();

protected:
    void run() override;

private:
    bool CreateDevice();
    void ReleaseThread();
    void ExitThread();

    bool CheckIpChanged() const;
    bool CheckIPTypeChanged() const;
    bool CheckIpUsed();
    bool SetIPAddr();
    bool LoadXMLFile();

    bool SetBooleanNodePropertyValue(const char* pchNodeName, int nValue);
    bool SetStaticIPEnabled(bool bEnable);
    bool SetDHCPEnabled(bool bEnable);
    bool SetDeviceIPType();
    bool SetUserID();
    // The address, mask and gateway a static camera takes at its next start:
    // written when the type is or becomes "Static IP" and one of the three
    // changed. False, after a message, at the first write that fails.
    bool NeedsPersistentAddress() const;
    bool SetPersistentAddress();
    bool SetIntegerNodePropertyValue(const char* pchNodeName, int64_t nValue, const char* pchWhat);
    bool RestartDevice();
    void SetErrorInfo(const QString& strText);

    std::atomic<bool> m_bRunning{false};
    QDevice m_CurDevice;
    QDevice m_ModifiedDevice;
    QDeviceManager* m_pDeviceManager = nullptr;
    QCameraSdkHandle m_hDevHandle;
    GenApi_3_0::CNodeMapRef* m_pNodeMap = nullptr;
    char m_chErrorInfo[512];
    unsigned char* m_pchXMLBuf = nullptr;
};
