// Shared fixture of the tests that drive simulated cameras through the
// camera back end: device records found by serial number, camera objects
// made from them and opened in the registry, a render library that draws
// nothing, and the message dialog recorded instead of shown.
#ifndef CAMERATESTKIT_H
#define CAMERATESTKIT_H

#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QFunction.h"
#include "QRenderInterface.h"
#include "ZiDovuzoRidavaz.h"

#include <QList>
#include <QString>

#include <cstring>
#include <vector>

class QWidget;

namespace CameraTestKit {

inline bool HasSerial(const JA_CC_DEVICE_INFO& s, const char* pSerial)
{
    const char* p = s.nTLayerType == JA_GIGE_DEVICE
                        ? reinterpret_cast<const char*>(s.SpecialInfo.stGigEInfo.chSerialNumber)
                        : reinterpret_cast<const char*>(s.SpecialInfo.stUsb3VInfo.chSerialNumber);
    return strncmp(p, pSerial, 16) == 0;
}

// The record of the device as the device list has it now (for tests that
// plug and unplug simulated devices as they go).
inline bool FindDevice(const char* pSerial, JA_CC_DEVICE_INFO& stInfo)
{
    JA_CC_DEVICE_INFO_LIST stList;
    memset(&stList, 0, sizeof(stList));
    if (JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &stList) != JA_OK)
        return false;
    for (unsigned int i = 0; i < stList.nDeviceNum && i < JA_MAX_DEVICE_NUM; ++i) {
        const JA_CC_DEVICE_INFO* p = stList.pDeviceInfo[i];
        if (p && HasSerial(*p, pSerial)) {
            stInfo = *p;
            return true;
        }
    }
    return false;
}

// The record of the USB3 device as the device list has it now: no GigE
// discovery is sent for it.
inline bool FindUsbDevice(const char* pSerial, JA_CC_DEVICE_INFO& stInfo)
{
    JA_CC_DEVICE_INFO_LIST stList;
    memset(&stList, 0, sizeof(stList));
    if (JA_CC_EnumDevices(JA_USB_DEVICE, &stList) != JA_OK)
        return false;
    for (unsigned int i = 0; i < stList.nDeviceNum && i < JA_MAX_DEVICE_NUM; ++i) {
        const JA_CC_DEVICE_INFO* p = stList.pDeviceInfo[i];
        if (p && strncmp(reinterpret_cast<const char*>(p->SpecialInfo.stUsb3VInfo.chSerialNumber), pSerial, 64) == 0) {
            stInfo = *p;
            return true;
        }
    }
    return false;
}

// The record of the device as first enumerated: an enumeration costs a
// GigE discovery round on loopback, so it is made once per process.
inline bool FindFirstListedDevice(const char* pSerial, JA_CC_DEVICE_INFO& stInfo)
{
    static std::vector<JA_CC_DEVICE_INFO> records;
    if (records.empty()) {
        JA_CC_DEVICE_INFO_LIST stList;
        memset(&stList, 0, sizeof(stList));
        if (JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &stList) != JA_OK)
            return false;
        for (unsigned int i = 0; i < stList.nDeviceNum && i < JA_MAX_DEVICE_NUM; ++i)
            if (stList.pDeviceInfo[i])
                records.push_back(*stList.pDeviceInfo[i]);
    }
    for (const JA_CC_DEVICE_INFO& s : records) {
        if (HasSerial(s, pSerial)) {
            stInfo = s;
            return true;
        }
    }
    return false;
}

// A camera object for the record with a fresh id, not registered; null
// when none can be made.
inline QCamera* NewCamera(const JA_CC_DEVICE_INFO& stInfo)
{
    QCamera* pCamera = QCamera::NewInstance();
    if (!pCamera)
        return nullptr;
    pCamera->SetCameraID(QFunction::GetCameraIDIndex());
    pCamera->SetJACCDevInfo(stInfo);
    return pCamera;
}

// Hands a new camera to the registry (a new camera carries no reference:
// the registry's is the only one) and opens it: its id, or -1.
inline long RegisterAndOpen(QCamera* pCamera)
{
    if (!pCamera)
        return -1;
    const long lId = pCamera->GetCameraID();
    QCameraContainer::Instance()->AddCamera(pCamera);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    return camera && camera->OpenCamera() == 0 ? lId : -1;
}

// A render library that draws nothing. With nCallBackResult 0 the feed
// never gets ready to draw, so grabbing runs without a display at all.
class NullRender : public QRenderInterface
{
public:
    explicit NullRender(void* pHandle = reinterpret_cast<void*>(0x1), unsigned int nCallBackResult = 1)
        : m_pHandle(pHandle), m_nCallBackResult(nCallBackResult)
    {
    }
    void* CreateHandle() override { return m_pHandle; }
    unsigned int Init(void*, tagSRPixelFormat, tagSRRenderEngine, unsigned int) override { return 1; }
    unsigned int AddSubPort(void*, void* hWnd, unsigned int, tagSRDisplayEffect) override { return hWnd ? 1 : 0; }
    unsigned int DelSubPort(void*, unsigned int) override { return 1; }
    unsigned int SetVerticalSyncPeriod(void*, unsigned int, unsigned int) override { return 1; }
    unsigned int SetCallBack(void*, unsigned int, unsigned int, SRDrawCallBack, void*) override
    {
        return m_nCallBackResult;
    }
    unsigned int SetDisplayRect(void*, unsigned int, tagSRRectF*, tagSRRectF*) override { return 1; }
    unsigned int UpdateFrameData(void*, unsigned char*, int, int) override { return 1; }
    unsigned int Display(void*, unsigned int, void*) override { return 1; }
    unsigned int WndResolutionChange(void*, unsigned int) override { return 1; }
    unsigned int DestroyHandle(void*) override { return 1; }

private:
    void* m_pHandle;
    unsigned int m_nCallBackResult;
};

// The message dialog as the tests install it: each message is recorded in
// g_messages instead of shown.
struct ShownMessage
{
    QString strText;
    QString strDetails;
    int nType;
};
inline QList<ShownMessage> g_messages;

inline bool RecordMessage(QWidget*, const QString& strText, const QString& strDetails, const QString&, int nType)
{
    g_messages.append({strText, strDetails, nType});
    return true;
}

} // namespace CameraTestKit

#endif
