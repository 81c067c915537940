// Test helpers over the SDK layer's simulated cameras: a render interface
// that draws nothing, opening and closing a simulated GigE camera by serial
// number through the camera registry, and the message boxes recorded
// instead of shown.
#ifndef SIMULATEDCAMERAS_H
#define SIMULATEDCAMERAS_H

#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QRenderInterface.h"
#include "ZiDovuzoRidavazTest.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstring>

// The render library is not needed to read and write features.
class NullRender : public QRenderInterface
{
public:
    void* CreateHandle() override { return reinterpret_cast<void*>(0x1); }
    unsigned int Init(void*, tagSRPixelFormat, tagSRRenderEngine, unsigned int) override { return 1; }
    unsigned int AddSubPort(void*, void* hWnd, unsigned int, tagSRDisplayEffect) override { return hWnd ? 1 : 0; }
    unsigned int DelSubPort(void*, unsigned int) override { return 1; }
    unsigned int SetVerticalSyncPeriod(void*, unsigned int, unsigned int) override { return 1; }
    unsigned int SetCallBack(void*, unsigned int, unsigned int, SRDrawCallBack, void*) override { return 1; }
    unsigned int SetDisplayRect(void*, unsigned int, tagSRRectF*, tagSRRectF*) override { return 1; }
    unsigned int UpdateFrameData(void*, unsigned char*, int, int) override { return 1; }
    unsigned int Display(void*, unsigned int, void*) override { return 1; }
    unsigned int WndResolutionChange(void*, unsigned int) override { return 1; }
    unsigned int DestroyHandle(void*) override { return 1; }
};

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

inline bool FindDevice(const char* pSerial, JA_CC_DEVICE_INFO& stInfo)
{
    JA_CC_DEVICE_INFO_LIST stList;
    memset(&stList, 0, sizeof(stList));
    if (JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &stList) != JA_OK)
        return false;
    for (unsigned int i = 0; i < stList.nDeviceNum && i < JA_MAX_DEVICE_NUM; ++i) {
        const JA_CC_DEVICE_INFO* p = stList.pDeviceInfo[i];
        if (p && p->nTLayerType == JA_GIGE_DEVICE &&
            strncmp(reinterpret_cast<const char*>(p->SpecialInfo.stGigEInfo.chSerialNumber), pSerial, 16) == 0) {
            stInfo = *p;
            return true;
        }
    }
    return false;
}

// Opens a simulated camera and registers it; the registry holds it.
inline long OpenCamera(const char* pSerial, const char* pName)
{
    JA_CC_DEVICE_INFO stInfo;
    if (!FindDevice(pSerial, stInfo))
        return -1;
    QCamera* pCamera = QCamera::NewInstance();
    if (!pCamera)
        return -1;
    const long lId = QFunction::GetCameraIDIndex();
    pCamera->SetCameraID(lId);
    pCamera->SetJACCDevInfo(stInfo);
    QByteArray name(pName);
    pCamera->SetCameraName(name.data());
    // A new camera carries no reference; the registry's is the only one.
    QCameraContainer::Instance()->AddCamera(pCamera);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    return camera && camera->OpenCamera() == 0 ? lId : -1;
}

inline void CloseCamera(long lId)
{
    {
        QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
        if (camera)
            camera->CloseCamera();
    }
    QCameraContainer::Instance()->DelCameraByID(lId);
}

// The nodes written through the transport layer since the log was cleared,
// in order.
inline QStringList WrittenNodes(const char* pSerial)
{
    JasdkTestWrite entries[64];
    const size_t n = jasdk_test_write_log(pSerial, entries, 64);
    QStringList list;
    for (size_t i = 0; i < n && i < 64; ++i)
        list << entries[i].node;
    return list;
}

// What a test case sets up once: the settings in its program folder, the
// message log with the boxes recorded, the render stub, one open camera.
class SimulatedCameraSession
{
public:
    // The camera's id, or -1 when a step failed.
    long Start(const QString& strProgramDir, const char* pSerial, const char* pName)
    {
        QLocalCfg::SetProgramDir(strProgramDir);
        if (!QLocalCfg::Instance() || !QFunction::Instance())
            return -1;
        QFunction::SetMessageDialogHook(&RecordMessage);
        QCamera::SetRenderInterface(&m_render);
        m_lCamera = OpenCamera(pSerial, pName);
        return m_lCamera;
    }
    void Stop()
    {
        CloseCamera(m_lCamera);
        QCameraContainer::ReleaseInstance();
        QCamera::SetRenderInterface(nullptr);
        QFunction::SetMessageDialogHook(nullptr);
        QLocalCfg::ReleaseInstance();
        QFunction::Release();
    }

private:
    NullRender m_render;
    long m_lCamera = -1;
};

#endif
