/*
 * Compares the devices that answer an enumeration with the registered cameras and brings the
 * registry into line. A scan first copies the usable records into m_devices, then refreshes the
 * cameras it finds again, removes those that are gone and at last registers the new ones. The
 * order matters, since removal relies on the list gathered in the first pass and the search for
 * new devices runs on the registry left by the removal. Cameras added by address are not removed
 * for being absent from the list; they are asked for their name instead. A scan that fails midway
 * ends with SigErrorMsg and sends no SigDetectDevFinished.
 */
#include "QDeviceDetectThread.h"

#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QCameraSdkHandle.h"
#include "QDeviceText.h"
#include "QFunction.h"

#include <cstring>

namespace {

// The registered camera at nIndex with its device record, or a null
// reference.
QCameraRef CameraAt(QCameraContainer* pContainer, int nIndex, JA_CC_DEVICE_INFO& stStored)
{
    QCameraRef camera(pContainer->GetCameraByIndex(nIndex));
    // stStored is filled only when the camera is still there, so test the returned holder before
    // reading it.
    if (camera)
        camera->GetJACCDevInfo(stStored);
    return camera;
}

} // namespace

QDeviceDetectThread::QDeviceDetectThread() : QThread(nullptr)
{
    memset(&m_stDevList, 0, sizeof(m_stDevList));
}

QDeviceDetectThread::~QDeviceDetectThread()
{
    // run() has no event loop for quit() to end; wait() is what keeps the members alive until the
    // scan is over.
    quit();
    wait();
}

bool QDeviceDetectThread::IsUbootDevice(const JA_CC_DEVICE_INFO& stInfo)
{
    return stInfo.nTLayerType == JA_USB_DEVICE && stInfo.SpecialInfo.stUsb3VInfo.CrtlInEndPoint == 0;
}

// True means the two records match, in spite of the name.
bool QDeviceDetectThread::IsDeviceExited(const JA_CC_DEVICE_INFO& stStored, const JA_CC_DEVICE_INFO& stDevice)
{
    if (stStored.nTLayerType != stDevice.nTLayerType)
        return false;
    // The MAC address is held in two parts, and both must agree.
    if (stStored.nTLayerType == JA_GIGE_DEVICE)
        return stStored.nMacAddrHigh == stDevice.nMacAddrHigh && stStored.nMacAddrLow == stDevice.nMacAddrLow &&
               stStored.SpecialInfo.stGigEInfo.nNetExport == stDevice.SpecialInfo.stGigEInfo.nNetExport;
    if (stStored.nTLayerType == JA_USB_DEVICE) {
        // The compare is bounded by the field, as a full serial number has no NUL.
        const size_t nWidth = sizeof(stStored.SpecialInfo.stUsb3VInfo.chSerialNumber);
        return strncmp(reinterpret_cast<const char*>(stStored.SpecialInfo.stUsb3VInfo.chSerialNumber),
                       reinterpret_cast<const char*>(stDevice.SpecialInfo.stUsb3VInfo.chSerialNumber), nWidth) == 0;
    }
    return false;
}

// Replaces m_devices with copies of the usable records; null entries are skipped.
void QDeviceDetectThread::FliterDevices(JA_CC_DEVICE_INFO_LIST& stList)
{
    m_devices.clear();
    // The count comes from the layer: never read past the pointer table.
    const unsigned int nCount = stList.nDeviceNum < JA_MAX_DEVICE_NUM ? stList.nDeviceNum : JA_MAX_DEVICE_NUM;
    for (unsigned int i = 0; i < nCount; ++i) {
        const JA_CC_DEVICE_INFO* pInfo = stList.pDeviceInfo[i];
        if (!pInfo || IsUbootDevice(*pInfo))
            continue;
        m_devices.append(*pInfo);
    }
}

long QDeviceDetectThread::AddCamera(const JA_CC_DEVICE_INFO& stInfo, bool bRemote)
{
    QCameraContainer* pContainer = QCameraContainer::Instance();
    if (!QFunction::Instance() || !pContainer)
        return 0;
    const long lId = QFunction::GetCameraIDIndex();
    // This scope holds its own reference, so an early return below lets the camera go without
    // further code.
    QCameraRef camera = QCameraRef::AddRefTo(QCamera::NewInstance());
    if (!camera)
        return 0;
    camera->SetCameraID(lId);
    camera->SetJACCDevInfo(stInfo);
    if (bRemote) {
        camera->SetRemoteCamera(true);
        // Nothing answering there: the camera goes with the holder's
        // reference.
        if (camera->GenerateJACDevInfoByConnectDev() != 0)
            return -1;
    }
    // Registered last: from here on other threads can look the camera up, so its id and record
    // must already be set.
    pContainer->AddCamera(camera.Get());
    return lId;
}

// Reads the GigE part without checking the type, so pass only a GigE record.
QString QDeviceDetectThread::RemoteCameraName(const JA_CC_DEVICE_INFO& stInfo)
{
    const JA_GIGE_DEVICE_INFO& g = stInfo.SpecialInfo.stGigEInfo;
    return QDeviceText::RemoteDisplayName(g.chUserDefinedName, sizeof(g.chUserDefinedName), g.chManufacturerName,
                                          sizeof(g.chManufacturerName), g.chModelName, sizeof(g.chModelName),
                                          g.chSerialNumber, sizeof(g.chSerialNumber));
}

bool QDeviceDetectThread::ReadRemoteCameraName(const JA_CC_DEVICE_INFO& stStored, QString& strName)
{
    // A working copy: the device's answer overwrites it, while the caller's record stays as it
    // was.
    JA_CC_DEVICE_INFO stInfo = stStored;
    QCameraSdkHandle handle;
    if (!handle.Create(stInfo, true))
        return false;
    const int nResult = JA_CC_GetDeviceInfo(handle.Get(), &stInfo);
    // Closed before the result is tested, so both outcomes give the handle back. strName is left
    // alone on failure.
    handle.Destroy();
    if (nResult != JA_OK)
        return false;
    strName = RemoteCameraName(stInfo);
    return true;
}

// When the device does not answer no signal goes out, and the name shown stays.
void QDeviceDetectThread::RefreshRemoteName(QCamera* pCamera, const JA_CC_DEVICE_INFO& stStored)
{
    QString strName;
    if (ReadRemoteCameraName(stStored, strName))
        emit SigUpdateCamName(strName, pCamera->GetCameraID());
}

void QDeviceDetectThread::run()
{
    memset(&m_stDevList, 0, sizeof(m_stDevList));
    if (JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &m_stDevList) != JA_OK) {
        emit SigErrorMsg(2);
        return;
    }
    // Records are copied at once: the layer reuses its memory at the next
    // enumeration, which another thread may start.
    FliterDevices(m_stDevList);
    // The layer counts every camera that answered but lists no more than
    // its table holds; the user hears of the cut once, not at every scan.
    const bool bListCut = m_stDevList.nDeviceNum > JA_MAX_DEVICE_NUM;
    if (bListCut && !m_bListCut) {
        QFunction::Log(MESSAGE_LOG_LEVEL_WARNING, tr("%1 cameras answered; only the first %2 are listed.")
                                                      .arg(m_stDevList.nDeviceNum)
                                                      .arg(JA_MAX_DEVICE_NUM));
    }
    m_bListCut = bListCut;

    QCameraContainer* pContainer = QCameraContainer::Instance();
    if (!pContainer) {
        emit SigErrorMsg(1);
        return;
    }

    // Only collected here and deleted after the loop: a deletion inside it would change the count
    // and positions being walked.
    QVector<long> vanished;
    for (int i = 0; i < pContainer->GetTotalCameraNum(); ++i) {
        JA_CC_DEVICE_INFO stStored;
        QCameraRef camera = CameraAt(pContainer, i, stStored);
        // The registry can shrink between the count and the lookup; the scan then gives up rather
        // than go on with a stale position.
        if (!camera) {
            emit SigErrorMsg(1);
            return;
        }
        bool bFound = false;
        for (const JA_CC_DEVICE_INFO& stDevice : m_devices) {
            if (IsDeviceExited(stStored, stDevice)) {
                // The match rests on the MAC address or serial number, so other fields may have
                // changed; the fresh record replaces the old one.
                camera->SetJACCDevInfo(stDevice);
                emit SigUpdateCameraInfo(camera->GetCameraID(), true);
                bFound = true;
                break;
            }
        }
        if (bFound)
            continue;
        if (camera->GetRemoteCamera())
            RefreshRemoteName(camera.Get(), stStored);
        else
            vanished.append(camera->GetCameraID());
    }

    for (long lId : vanished) {
        // The current camera stays registered even when it did not answer, and no signal is sent
        // for it.
        if (lId == pContainer->GetCurrentCameraID())
            continue;
        pContainer->DelCameraByID(lId);
        emit SigDeleteCamera(lId);
    }

    for (const JA_CC_DEVICE_INFO& stDevice : m_devices) {
        bool bKnown = false;
        // Counted anew for each device, so cameras added in earlier rounds are compared too: a
        // device listed twice is registered once.
        const int nCount = pContainer->GetTotalCameraNum();
        for (int i = 0; i < nCount && !bKnown; ++i) {
            JA_CC_DEVICE_INFO stStored;
            // The reference is dropped as soon as the test is done; only the copied record is
            // needed afterwards.
            if (!CameraAt(pContainer, i, stStored)) {
                emit SigErrorMsg(1);
                return;
            }
            bKnown = IsDeviceExited(stStored, stDevice);
        }
        if (bKnown)
            continue;
        const long lId = AddCamera(stDevice);
        // 0 means no camera was made. The -1 of a remote camera cannot occur here, since bRemote
        // is left false.
        if (lId != 0)
            emit SigNewCamera(lId, true);
    }

    emit SigDetectDevFinished();
}
