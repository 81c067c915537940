// Test helpers over the SDK layer's simulated cameras, on the shared
// camera fixture: opening and closing a simulated GigE camera by serial
// number through the camera registry, and the message boxes recorded
// instead of shown.
#ifndef SIMULATEDCAMERAS_H
#define SIMULATEDCAMERAS_H

#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "ZiDovuzoRidavazTest.h"
#include "../../CameraTestKit.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstring>

using CameraTestKit::FindDevice;
using CameraTestKit::g_messages;
using CameraTestKit::NullRender;
using CameraTestKit::RecordMessage;
using CameraTestKit::ShownMessage;

// Opens a simulated camera and registers it; the registry holds it.
inline long OpenCamera(const char* pSerial, const char* pName)
{
    JA_CC_DEVICE_INFO stInfo;
    if (!FindDevice(pSerial, stInfo))
        return -1;
    QCamera* pCamera = CameraTestKit::NewCamera(stInfo);
    if (pCamera) {
        QByteArray name(pName);
        pCamera->SetCameraName(name.data());
    }
    return CameraTestKit::RegisterAndOpen(pCamera);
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
