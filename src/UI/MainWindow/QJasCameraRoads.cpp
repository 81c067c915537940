/*
 * Drives one open camera at a time for the central window, with m_lCurCameraID as the shared state
 * that says which one, or -1 for none. Open, Close, Disconnect and the start of a recording or
 * capture hold a Guard, which refuses or queues what arrives through a nested event loop. Opening
 * first closes the previous camera, and closing first stops the live view, which in turn first
 * stops a recording or capture. Camera calls return an error number, 0 for success, that is turned
 * into a log line and often a message box. The panels are fetched from the window at each use and
 * can be null.
 */
#include "QJasCameraRoads.h"

#include "JasDefine.h"
#include "QCamera.h"
#include "QCameraContainer.h"
#include "QDevListWidget.h"
#include "QEmbededdedImgInfoWidget.h"
#include "QFeaturesWidget.h"
#include "QFunction.h"
#include "QJasCentralWindow.h"
#include "QJasToolBar.h"
#include "QLocalCfg.h"
#include "QPixelFormatTable.h"
#include "QRenderWidget.h"
#include "QSaveEnvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QSize>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

// Both hooks are static, so one setting serves every instance. Empty is the normal state: then the
// real file dialog is used and nothing runs before a capture stop.
QJasCameraRoads::SaveFileNameFn QJasCameraRoads::ms_fnSaveFileName;
QJasCameraRoads::CaptureStopFn QJasCameraRoads::ms_fnCaptureStop;

namespace {

QString CameraName(QCamera* pCamera)
{
    // Room for 128 bytes of name plus the terminator. The last byte is set again after the call,
    // so a name that fills the buffer still ends inside it.
    char szName[129] = {0};
    pCamera->GetCameraName(szName, sizeof(szName));
    szName[128] = '\0';
    return QString::fromUtf8(szName);
}

// Gives 17 digits, year down to milliseconds, so names built from it sort by time and two saves
// within the same second still differ.
QString Timestamp()
{
    return QSaveEnvironment::Current()->LocalTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}

// Takes the part before the last slash: "/data/run.raw" gives "/data", while "run.raw" and
// "/run.raw" both give an empty string. Only '/' counts, which is what Qt's file dialog returns on
// every platform.
QString FolderOf(const QString& strPath)
{
    const int nSlash = strPath.lastIndexOf(QLatin1Char('/'));
    return nSlash < 0 ? QString() : strPath.left(nSlash);
}

QString FileNameOf(const QString& strPath)
{
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole string is the
    // file name.
    return strPath.mid(strPath.lastIndexOf(QLatin1Char('/')) + 1);
}

// Runs a camera call that may wait on the network on a thread of its own:
// opening reads the camera's description, and a camera that does not answer
// keeps it waiting out the transport's retries; closing waits for a read
// that another thread has in flight. Meanwhile the window goes on painting
// and answering the window manager, with user input held off and a busy
// cursor; the roads that call it are guarded against re-entry, so what
// arrives meanwhile is refused or runs after them.
int RunOnWorker(const std::function<int()>& fnCall)
{
    // Stays -1 until the call has returned, so a result that was never stored would read as a
    // failure, not as 0. The worker uses this local and fnCall by reference, which holds only
    // because this function does not return before the thread has ended.
    std::atomic<int> nResult{-1};
    std::unique_ptr<QThread> pThread(QThread::create([&fnCall, &nResult]() { nResult.store(fnCall()); }));
    QEventLoop loop;
    // Queued, so a worker that finishes before exec() is entered is not missed: the quit waits in
    // the event queue until the loop runs and then ends it.
    QObject::connect(pThread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    pThread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The finished signal is emitted while the thread is still winding down, and destroying a
    // QThread that still runs aborts the program. The wait closes that gap before pThread goes out
    // of scope.
    pThread->wait();
    QApplication::restoreOverrideCursor();
    return nResult.load();
}

} // namespace

// Marks a camera road as running. Requests that arrive through a nested
// event loop meanwhile are refused, and disconnects wait until it ends.
class QJasCameraRoads::Guard
{
public:
    // Must be created only after m_bRoadBusy was tested, since it sets the flag without looking.
    // Guards do not nest: the inner one would clear the flag while the outer road still runs,
    // which is why the Do... methods take none themselves.
    explicit Guard(QJasCameraRoads* pRoads)
        : m_pRoads(pRoads)
    {
        m_pRoads->m_bRoadBusy = true;
    }
    ~Guard()
    {
        // The flag is cleared before the queue is emptied, and on every way out of the road, early
        // returns included.
        m_pRoads->m_bRoadBusy = false;
        m_pRoads->RunPendingDisconnects();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    QJasCameraRoads* m_pRoads;
};

// Only keeps the reference and asks nothing of the window, so it can be built while the window
// itself is still under construction. The window has to outlive this object.
QJasCameraRoads::QJasCameraRoads(QJasCentralWindow& window)
    : m_window(window)
{
}

void QJasCameraRoads::SetSaveFileNameHook(SaveFileNameFn fnHook)
{
    ms_fnSaveFileName = std::move(fnHook);
}

void QJasCameraRoads::SetCaptureStopHook(CaptureStopFn fnHook)
{
    ms_fnCaptureStop = std::move(fnHook);
}

// The one way to a save path for recording, images and the GenICam file. The real dialog runs a
// nested event loop, so callers must look the camera up again afterwards. An empty result means
// the user cancelled.
QString QJasCameraRoads::GetSaveFileName(const QString& strCaption, const QString& strPath, const QString& strFilter)
{
    if (ms_fnSaveFileName)
        return ms_fnSaveFileName(&m_window, strCaption, strPath, strFilter);
    return QFileDialog::getSaveFileName(&m_window, strCaption, strPath, strFilter);
}

QDevListWidget* QJasCameraRoads::DevList() const
{
    return m_window.DevListWidget();
}

QFeaturesWidget* QJasCameraRoads::Features() const
{
    return m_window.FeaturesWidget();
}

QEmbededdedImgInfoWidget* QJasCameraRoads::EmbeddedInfo() const
{
    return m_window.EmbeddedInfoWidget();
}

QRenderWidget* QJasCameraRoads::Render() const
{
    return m_window.RenderWidget();
}

QJasToolBar* QJasCameraRoads::Tools() const
{
    return m_window.ToolBar();
}

// With no camera open this looks up -1, and callers test the reference before using it.
QCameraRef QJasCameraRoads::CurrentCamera() const
{
    return QCameraRef::LookUp(m_lCurCameraID);
}

// ---- connection road -----------------------------------------------------------------------------

bool QJasCameraRoads::Open(long lCamID)
{
    // A refused request is dropped, not queued, and false is also what the caller gets when the
    // camera is already the open one.
    if (m_bRoadBusy)
        return false;
    Guard guard(this);
    return DoOpen(lCamID);
}

void QJasCameraRoads::Close(long lCamID)
{
    if (m_bRoadBusy)
        return;
    Guard guard(this);
    DoClose(lCamID);
}

// Runs under the caller's Guard. The order is: close the old camera, check that the new one can be
// reached, open it on a worker thread, then tell the panels. A negative id or the id already open
// is turned down before anything is closed, so asking twice for the same camera leaves it running.
bool QJasCameraRoads::DoOpen(long lCamID)
{
    if (!Features() || !DevList() || !EmbeddedInfo() || lCamID < 0 || lCamID == m_lCurCameraID)
        return false;
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    if (!pRegistry)
        return false;
    if (m_lCurCameraID != -1) {
        // If the registry no longer knows the current camera there is nothing left to close, and
        // only the stale id is reset. Otherwise DoClose takes references of its own, so this one
        // is given back first.
        QCameraRef current = QCameraRef::LookUp(m_lCurCameraID);
        if (current) {
            current.Reset();
            DoClose(m_lCurCameraID);
        } else {
            m_lCurCameraID = -1;
        }
    }
    {
        // A first check in its own scope, so that no reference is held while the reachability
        // check below may run a dialog.
        QCameraRef camera = QCameraRef::LookUp(lCamID);
        if (!camera)
            return false;
    }
    // May run the force-IP dialog: look the camera up again afterwards.
    if (!DevList() || !DevList()->OnCheckCameraReachable(lCamID))
        return false;
    QCameraRef camera = QCameraRef::LookUp(lCamID);
    if (!camera || !Features() || !DevList() || !EmbeddedInfo())
        return false;
    // Read before opening, so the failure messages can still name the camera after the reference
    // has been given back.
    const QString strName = CameraName(camera.Get());
    // A scan that runs while the camera opens must not drop it.
    const long lPrevCurrent = pRegistry->GetCurrentCameraID();
    pRegistry->SetCurrentCameraID(lCamID);
    // The worker gets a plain pointer, while the reference in this frame is held until the call
    // has ended.
    QCamera* pCamera = camera.Get();
    const int nResult = RunOnWorker([pCamera]() { return pCamera->OpenCamera(); });
    if (nResult != 0) {
        pRegistry->SetCurrentCameraID(lPrevCurrent);
        camera.Reset();
        const QString strError = QFunction::GenerateCameraOperateError(nResult);
        m_window.UpdateToolBarBtn(5, lCamID);
        m_window.UpdateMenuBarActions(5, lCamID);
        QFunction::Log(MESSAGE_LOG_LEVEL_CRITICAL,
                       QJasCentralWindow::tr("Connecting %1 failed.(%2)").arg(strName, strError));
        QFunction::ShowMessage(&m_window, QJasCentralWindow::tr("Connecting camera failed."), strError, QString(), 1);
        return false;
    }
    QFunction::Log(MESSAGE_LOG_LEVEL_MESSAGE, QJasCentralWindow::tr("%1 connected.").arg(strName));
    camera->SetCentralWindow(&m_window);
    // Set only after a successful open and before the panels are told, so what they ask through
    // CurrentCameraID() already names the new camera. CheckGigESpeed at the end depends on it too.
    m_lCurCameraID = lCamID;
    camera.Reset();
    Features()->OnCameraOpen(lCamID);
    m_window.ChangeFeatureSettingWidget(lCamID);
    if (EmbeddedInfo())
        EmbeddedInfo()->OnCameraOpen(lCamID);
    m_window.UpdateToolBarBtn(5, lCamID);
    m_window.UpdateMenuBarActions(5, lCamID);
    if (DevList())
        DevList()->OnCameraOpen(lCamID);
    if (Render())
        Render()->OnCameraOpen(lCamID);
    pRegistry->SetCurrentCameraID(lCamID);
    QCameraRef opened = QCameraRef::LookUp(lCamID);
    // The callback is registered after the panels have been updated. Its user pointer must be
    // exactly a QJasCentralWindow*, because JASCamDisconnectCallBack casts the void* straight back
    // to that type.
    if (opened)
        opened->SetCameraDisconnectCallBackInfo(JASCamDisconnectCallBack, &m_window);
    opened.Reset();
    // Comes last because it may show a message box; by then the camera and all panels are in their
    // open state.
    CheckGigESpeed();
    return true;
}

// Runs under the caller's Guard, both for a user's close and for a camera that went offline.
// Without the device list and the features panel it does nothing, so the window has to close the
// camera before it deletes them.
void QJasCameraRoads::DoClose(long lCamID)
{
    if (!Features() || !DevList())
        return;
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    if (!pRegistry)
        return;
    {
        QCameraRef camera = QCameraRef::LookUp(lCamID);
        if (!camera)
            return;
    }
    // Ends recording or capture (with their messages) and grabbing first.
    if (lCamID == m_lCurCameraID)
        StopLiveView(true);
    // Looked up again because stopping a recording may have shown messages, whose event loops can
    // let the camera go. If it is gone, only the close call is skipped and the panels are still
    // reset.
    QCameraRef camera = QCameraRef::LookUp(lCamID);
    if (camera) {
        const QString strName = CameraName(camera.Get());
        QCamera* pCamera = camera.Get();
        const int nResult = RunOnWorker([pCamera]() { return pCamera->CloseCamera(); });
        if (nResult != 0)
            QFunction::Log(MESSAGE_LOG_LEVEL_CRITICAL,
                           QJasCentralWindow::tr("Disconnecting %1 failed: %2")
                               .arg(strName, QFunction::GenerateCameraOperateError(nResult)));
        else
            QFunction::Log(MESSAGE_LOG_LEVEL_MESSAGE, QJasCentralWindow::tr("%1 disconnected.").arg(strName));
    }
    // From here on the steps are the same whether the close call worked or not: a failure is
    // logged, and the GUI still treats the camera as closed.
    camera.Reset();
    if (Render())
        Render()->OnStopRender();
    m_window.DeleteFeatureSettingDlg();
    m_window.UpdateToolBarBtn(5, lCamID);
    m_window.UpdateMenuBarActions(5, lCamID);
    if (DevList())
        DevList()->OnCameraClose(lCamID);
    if (Features())
        Features()->OnCameraClose(lCamID);
    m_window.ChangeFeatureSettingWidget(lCamID);
    if (EmbeddedInfo())
        EmbeddedInfo()->OnCameraClose(lCamID);
    // The id is cleared last, so while the panels are being updated CurrentCameraID() still names
    // the camera they are told about.
    if (lCamID == m_lCurCameraID) {
        m_lCurCameraID = -1;
        pRegistry->SetCurrentCameraID(-1);
    }
}

void QJasCameraRoads::Connect()
{
    if (!DevList())
        return;
    QVariant data;
    if (!DevList()->GetCurrentItemData(data))
        return;
    // The list packs two numbers into a QSize: the width is the item's type and the height the
    // camera id. An item of type 5 with height 3 means camera 3; types other than 5 and 6 are
    // ignored.
    const QSize item = data.toSize();
    if (item.width() != 5 && item.width() != 6)
        return;
    const long lId = item.height();
    QCameraRef camera = QCameraRef::LookUp(lId);
    if (!camera)
        return;
    const bool bConnected = camera->IsConnect();
    camera.Reset();
    // Goes through the window rather than calling Open directly, because the window also clears
    // its packet-loss hint flag when an open succeeds.
    if (bConnected)
        m_window.OnCloseCamera(lId);
    else
        m_window.OnOpenCamera(lId);
}

void QJasCameraRoads::Disconnect(long lCameraID)
{
    // Unlike Open and Close, a disconnect must not be lost: the camera has to leave the registry
    // and the list. It waits in m_pendingDisconnects until the running road's Guard ends.
    if (m_bRoadBusy) {
        m_pendingDisconnects.append(lCameraID);
        return;
    }
    Guard guard(this);
    DoDisconnect(lCameraID);
}

void QJasCameraRoads::RunPendingDisconnects()
{
    while (!m_pendingDisconnects.isEmpty()) {
        const long lId = m_pendingDisconnects.takeFirst();
        // Each one gets a turn of the event loop of its own, so it does not run inside the
        // destructor of the Guard that called this. If another road is running by then, Disconnect
        // simply queues it again. With this object as context, a timer left over after its
        // destruction does nothing.
        QTimer::singleShot(0, this, [this, lId]() { Disconnect(lId); });
    }
}

// The name is read first, while the camera can still be looked up. A second report for the same id
// finds no camera and ends there. For the open camera the full close runs before DelCameraByID,
// because DoClose needs the registry entry; any other camera is only taken out of the registry and
// the list.
void QJasCameraRoads::DoDisconnect(long lCameraID)
{
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    if (!pRegistry)
        return;
    QString strName;
    {
        QCameraRef camera = QCameraRef::LookUp(lCameraID);
        if (!camera)
            return;
        strName = CameraName(camera.Get());
    }
    const bool bOpen = lCameraID == m_lCurCameraID;
    if (bOpen) {
        DoClose(lCameraID);
        QFunction::Log(MESSAGE_LOG_LEVEL_CRITICAL, QStringLiteral("\"%1\" is offline.").arg(strName));
    }
    pRegistry->DelCameraByID(lCameraID);
    if (DevList())
        DevList()->OnDeleteCamera(lCameraID);
    // Another camera's Features dialog stays.
    if (bOpen)
        m_window.DeleteFeatureSettingDlg();
}

// ---- live view ------------------------------------------------------------------------------------

void QJasCameraRoads::ToggleLiveView()
{
    if (!Render())
        return;
    QCameraRef camera = QCameraRef::LookUp(m_lCurCameraID);
    if (!camera)
        return;
    // The camera itself is asked, not a flag kept here, so the toggle also fits after a start that
    // failed.
    const bool bShotting = camera->IsShotting();
    camera.Reset();
    if (bShotting)
        StopLiveView(false);
    else
        StartLiveView();
}

void QJasCameraRoads::StartLiveView()
{
    const long lId = m_lCurCameraID;
    QCameraRef camera = QCameraRef::LookUp(lId);
    if (!camera || !Render())
        return;
    const QString strName = CameraName(camera.Get());
    // The value is compared only if the camera could report its format; a failed query does not
    // block the live view. A format equal to kJpegMarker is refused here with error -28, before
    // the render widget is touched.
    JaGvspPixelType ePixelType = -1;
    if (camera->GetCurPixelFormat(ePixelType) && ePixelType == QPixelFormatTable::kJpegMarker) {
        camera.Reset();
        const QString strError = QFunction::GenerateCameraOperateError(-28);
        QFunction::Log(MESSAGE_LOG_LEVEL_CRITICAL,
            QJasCentralWindow::tr("%1 failed to start live view. (%2)").arg(strName, strError));
        QFunction::ShowMessage(&m_window, QJasCentralWindow::tr("Failed to start live view."), strError, QString(), 1);
        return;
    }
    camera.Reset();
    // Sends the chosen display, render and engine modes to the camera before its first frame. The
    // render widget is then called on both sides of the start, with true before it and false after
    // it, and a failed start is undone with OnStopRender.
    m_window.ApplyViewModes();
    Render()->OnStartRender(true, lId);
    camera = QCameraRef::LookUp(lId);
    if (!camera)
        return;
    const int nResult = camera->OnStartGettingFrame(true);
    camera.Reset();
    Render()->OnStartRender(false, lId);
    Render()->setFocus();
    if (nResult != 0) {
        const QString strError = QFunction::GenerateCameraOperateError(nResult);
        Render()->OnStopRender();
        QFunction::Log(MESSAGE_LOG_LEVEL_CRITICAL,
            QJasCentralWindow::tr("%1 failed to start live view. (%2)").arg(strName, strError));
        QFunction::ShowMessage(&m_window, QJasCentralWindow::tr("Failed to start live view."), strError, QString(), 1);
        return;
    }
    QFunction::Log(MESSAGE_LOG_LEVEL_MESSAGE, QJasCentralWindow::tr("%1 started live view.").arg(strName));
    if (Features())
        Features()->OnCameraStartShot();
    m_window.ChangeFeatureSettingWidget(lId);
    m_window.UpdateToolBarBtn(5, lId);
    m_window.UpdateMenuBarActions(5, lId);
    if (Tools())
        Tools()->SetRotateBtnEnable(true);
}

// bClosing is true when DoClose calls: the feature panels are then left alone here, because
// DoClose sends them OnCameraClose itself. Otherwise they are told that only the live view ended.
void QJasCameraRoads::StopLiveView(bool bClosing)
{
    const long lId = m_lCurCameraID;
    QCameraRef camera = QCameraRef::LookUp(lId);
    if (!camera)
        return;
    camera.Reset();
    // Recording and capture end first, with their messages.
    QLocalCfg* pCfg = QLocalCfg::Instance();
    QString strFolder = pCfg ? pCfg->GetDataOutputFolder() : QString();
    StopRecording(true, strFolder);
    // Ending the recording may have shown messages, so both the camera and its live view are
    // checked again. If the view has ended meanwhile there is nothing more to stop.
    camera = QCameraRef::LookUp(lId);
    if (!camera || !camera->IsShotting())
        return;
    const QString strName = CameraName(camera.Get());
    const int nResult = camera->StopGettingFrame();
    camera.Reset();
    if (nResult != 0)
        QFunction::Log(MESSAGE_LOG_LEVEL_CRITICAL,
                       QJasCentralWindow::tr("%1 failed to stop the live view. (%2)")
                           .arg(strName, QFunction::GenerateCameraOperateError(nResult)));
    else
        QFunction::Log(MESSAGE_LOG_LEVEL_MESSAGE, QJasCentralWindow::tr("%1 stopped the live view.").arg(strName));
    m_window.UpdateToolBarBtn(5, lId);
    m_window.UpdateMenuBarActions(5, lId);
    if (!bClosing) {
        if (Features())
            Features()->OnCameraStopShot();
        m_window.ChangeFeatureSettingWidget(lId);
    }
}

// ---- recording and capture ------------------------------------------------------------------------

void QJasCameraRoads::SetRecordLooks(bool bOn, bool bRawRecording)
{
    m_bRecordLook = bOn;
    if (Tools())
        Tools()->UpdateRecordBtnImg(bOn);
    emit SigRecordLooks(bOn);
    if (Render())
        Render()->OnSetRecord(bRawRecording, bOn);
}

// bUser is true for the button or menu and false for a stop requested through OnSigStopRecording,
// which can therefore never start anything. Save mode 0 records raw data and 1 captures images;
// other values do nothing.
void QJasCameraRoads::Record(bool bUser)
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg)
        return;
    QCameraRef camera = QCameraRef::LookUp(m_lCurCameraID);
    if (!camera)
        return;
    camera->SetCentralWindow(&m_window);
    const bool bRunning = camera->IsRecord() || camera->IsCapturing();
    camera.Reset();
    const int nSaveMode = pCfg->GetSaveMode();
    const QString strFolder = pCfg->GetDataOutputFolder();
    if (nSaveMode != 0 && nSaveMode != 1)
        return;
    // The button asks for on or off by what it shows; a stop after a run
    // that ended by itself only resets the looks.
    if (!bUser || m_bRecordLook || bRunning) {
        StopRecording(bUser, strFolder);
        return;
    }
    // Tested only here, after the stop branch: a stop goes through while another road is running,
    // a start does not.
    if (m_bRoadBusy)
        return;
    Guard guard(this);
    if (nSaveMode == 0)
        StartRecording(strFolder);
    else
        StartCapture();
}

// Handles both kinds of run, raw recording first and then capture. bUser decides whether a success
// message is shown; the message about a recording without data comes either way. StopLiveView also
// calls this directly, inside a Guard when the camera is being closed.
void QJasCameraRoads::StopRecording(bool bUser, const QString& strConfiguredFolder)
{
    QCameraRef camera = QCameraRef::LookUp(m_lCurCameraID);
    if (!camera)
        return;
    if (camera->IsRecord()) {
        if (Render())
            Render()->OnSetRecord(true, false);
        const int nResult = camera->StopRecord();
        camera.Reset();
        SetRecordLooks(false, true);
        // Judged after the stop: a frame may still be written between a
        // look at the flag and the stop, and the stop deletes a file that
        // got no frame.
        if (QFileInfo(m_strRecordFile).size() <= 0)
            QFunction::ShowMessage(&m_window, QJasCentralWindow::tr("Recording failed.No data."), QString(),
                                   QString(), 1);
        else if (nResult == 0 && bUser)
            m_window.OnShowSaveMsg(QJasCentralWindow::tr("Video files saved."), FolderOf(m_strRecordFile));
        camera = QCameraRef::LookUp(m_lCurCameraID);
    }
    if (camera && camera->IsCapturing()) {
        camera.Reset();
        StopCapture(bUser, strConfiguredFolder);
        return;
    }
    // Nothing was running but the button still shows a run, so only the looks are reset.
    if (bUser && m_bRecordLook)
        SetRecordLooks(false, false);
}

void QJasCameraRoads::StartRecording(const QString& strConfiguredFolder)
{
    const long lId = m_lCurCameraID;
    {
        QCameraRef camera = QCameraRef::LookUp(lId);
        if (!camera || !camera->IsShotting())
            return;
    }
    // The folder of the last chosen recording wins over the configured one. A separator is added
    // only if missing: "/data" and "/data/" both propose a file directly in "/data/", and an empty
    // folder proposes the bare name.
    const QString strFolder = m_strRecordFolder.isEmpty() ? strConfiguredFolder : m_strRecordFolder;
    const QString strName = QStringLiteral("%1.raw").arg(Timestamp());
    QString strProposed;
    if (strFolder.isEmpty())
        strProposed = strName;
    else if (strFolder.endsWith(QLatin1Char('/')) || strFolder.endsWith(QLatin1Char('\\')))
        strProposed = strFolder + strName;
    else
        strProposed = strFolder + QLatin1Char('/') + strName;
    m_strRecordFile =
        GetSaveFileName(QJasCentralWindow::tr("Save Record"), strProposed, QStringLiteral("RawData(*.raw)"));
    if (m_strRecordFile.isEmpty())
        return;
    m_strRecordFolder = FolderOf(m_strRecordFile);
    // A leading dot only brings a notice; the recording goes on under that name.
    if (FileNameOf(m_strRecordFile).startsWith(QLatin1Char('.')))
        QFunction::ShowMessage(&m_window, QJasCentralWindow::tr("This file is hidden files."), QString(), QString(), 2);
    // The dialogs ran event loops: the camera may have stopped or gone.
    QCameraRef camera = QCameraRef::LookUp(lId);
    if (!camera || lId != m_lCurCameraID || !camera->IsShotting() || camera->IsRecord())
        return;
    // "run.RAW" stays as it is, while "run.avi" becomes "run.avi.raw".
    if (QFileInfo(m_strRecordFile).suffix().compare(QLatin1String("raw"), Qt::CaseInsensitive) != 0)
        m_strRecordFile += QStringLiteral(".raw");
    // Builds the folder again without empty components and without the file name:
    // "/data//cam/run.raw" splits into "", "data", "", "cam", "run.raw" and gives "/data/cam".
    QStringList listParts;
    const QStringList listComponents = m_strRecordFile.split(QLatin1Char('/'));
    for (int i = 0; i + 1 < listComponents.size(); ++i) {
        if (!listComponents.at(i).isEmpty())
            listParts.append(QLatin1Char('/') + listComponents.at(i));
    }
    const QString strSpaceFolder = listParts.join(QString());
    // Named arrays, because the camera call takes writable char pointers that must stay valid
    // until it returns.
    QByteArray baPath = m_strRecordFile.toUtf8();
    QByteArray baFolder = strSpaceFolder.toUtf8();
    const int nResult = camera->StartRecordRawData(baPath.data(), baFolder.data());
    camera.Reset();
    if (nResult != 0) {
        const QString strError = QFunction::GenerateCameraOperateError(nResult);
        QFunction::Log(MESSAGE_LOG_LEVEL_CRITICAL, QJasCentralWindow::tr("Recording failed. (%1)").arg(strError));
        QFunction::ShowMessage(&m_window, QJasCentralWindow::tr("Recording failed."), strError, QString(), 1);
        return;
    }
    SetRecordLooks(true, true);
}

// The camera is asked afterwards whether it is really capturing, and only then does the button
// change.
void QJasCameraRoads::StartCapture()
{
    QCameraRef camera = QCameraRef::LookUp(m_lCurCameraID);
    if (!camera || !camera->IsShotting())
        return;
    camera->SetImgSave(true);
    const bool bCapturing = camera->IsCapturing();
    camera.Reset();
    if (bCapturing)
        SetRecordLooks(true, false);
}

// A message appears only if this call ended the capture and the user asked for it. The camera's
// name goes through SafePathComponent before it becomes the last part of the folder shown, for
// example "/data/<camera>"; with no configured folder the base is "Data" beside the program.
void QJasCameraRoads::StopCapture(bool bUser, const QString& strConfiguredFolder)
{
    QCameraRef camera = QCameraRef::LookUp(m_lCurCameraID);
    if (!camera)
        return;
    // Read before the switch, which forgets it.
    const bool bSavedImage = camera->GetIsSaveImaged();
    if (ms_fnCaptureStop)
        ms_fnCaptureStop();
    // The save thread may have ended the capture by count or time since it
    // was last looked at; then it has shown its own message and this stop
    // only resets the looks.
    const bool bStopped = camera->SetImgSave(false);
    const QString strCamera = QCamera::SafePathComponent(CameraName(camera.Get()));
    camera.Reset();
    SetRecordLooks(false, false);
    if (!bStopped || !bUser)
        return;
    const QString strFolder =
        strConfiguredFolder.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/Data")
                                      : strConfiguredFolder;
    if (bSavedImage)
        m_window.OnShowSaveMsg(QJasCentralWindow::tr("Images captured."),
                               QStringLiteral("%1/%2").arg(strFolder, strCamera));
    else
        QFunction::ShowMessage(&m_window, QJasCentralWindow::tr("No picture saved."), QString(), QString(), 1);
}

// ---- saving -----------------------------------------------------------------------------------------

void QJasCameraRoads::SaveImage()
{
    const long lId = m_lCurCameraID;
    QLocalCfg* pCfg = QLocalCfg::Instance();
    {
        QCameraRef camera = QCameraRef::LookUp(lId);
        if (!camera || !pCfg)
            return;
    }
    // Image folder and record folder are remembered separately, so saving a picture does not move
    // the next recording.
    const QString strFolder = m_strImageFolder.isEmpty() ? pCfg->GetDataOutputFolder() : m_strImageFolder;
    const QString strProposed = QStringLiteral("%1//%2").arg(strFolder, Timestamp()) + QStringLiteral(".bmp");
    QString strPath = GetSaveFileName(QJasCentralWindow::tr("Save Image"), strProposed,
                                      QStringLiteral("Images (*.bmp);;RawData (*.raw);;Images (*.jpg)"));
    if (strPath.isEmpty())
        return;
    m_strImageFolder = FolderOf(strPath);
    if (FileNameOf(strPath).startsWith(QLatin1Char('.')))
        QFunction::ShowMessage(&m_window, QJasCentralWindow::tr("This file is hidden files."), QString(), QString(), 2);
    // The format follows the file name's own suffix, whatever the folders
    // are called; an unknown one makes a BMP file.
    const QString strSuffix = QFileInfo(strPath).suffix().toLower();
    // Case does not matter: "a.JPG" is saved as a JPEG. "a.tiff" becomes "a.tiff.bmp", and the
    // suffix is then read again so that strType says "bmp".
    if (strSuffix != QLatin1String("bmp") && strSuffix != QLatin1String("raw") && strSuffix != QLatin1String("jpg"))
        strPath += QStringLiteral(".bmp");
    const QString strType = QFileInfo(strPath).suffix().toLower();

    QThread::msleep(500);
    QCameraRef camera = QCameraRef::LookUp(lId);
    // The same camera must still be the open one after the dialog and the pause; otherwise the
    // picture would come from another camera than the one the user saw.
    if (!camera || lId != m_lCurCameraID)
        return;
    // The frame is fixed first and the Snap call then writes it to the file. A failure in either
    // step ends in the same error message, and SnapPicture takes 1 for JPEG and 0 for BMP.
    int nResult = camera->SaveCurrentFrame();
    if (nResult == 0) {
        QByteArray baPath = strPath.toUtf8();
        if (strType == QLatin1String("raw"))
            nResult = camera->SnapRawData(baPath.data());
        else if (strType == QLatin1String("jpg"))
            nResult = camera->SnapPicture(baPath.data(), 1);
        else
            nResult = camera->SnapPicture(baPath.data(), 0);
    }
    camera.Reset();
    if (nResult != 0) {
        const QString strError = QFunction::GenerateCameraOperateError(nResult);
        QFunction::Log(MESSAGE_LOG_LEVEL_CRITICAL,
                       QJasCentralWindow::tr("Failed to save the captured image. (%1)").arg(strError));
        QFunction::ShowMessage(&m_window, QJasCentralWindow::tr("Failed to save the captured image."), strError,
                               QString(), 1);
        return;
    }
    m_window.OnShowSaveMsg(QJasCentralWindow::tr("Images captured."), m_strImageFolder);
}

void QJasCameraRoads::SaveGenIcamXml()
{
    const long lId = m_lCurCameraID;
    QLocalCfg* pCfg = QLocalCfg::Instance();
    QString strModel;
    {
        QCameraRef camera = QCameraRef::LookUp(lId);
        if (!camera || !pCfg)
            return;
        strModel = QCamera::SafePathComponent(camera->GetCameraModelName());
    }
    const QString strFolder = m_strImageFolder.isEmpty() ? pCfg->GetDataOutputFolder() : m_strImageFolder;
    const QString strPath = GetSaveFileName(QJasCentralWindow::tr("Save GenIcam File"),
                                            QStringLiteral("%1/%2.xml").arg(strFolder, strModel),
                                            QStringLiteral("File (*.xml)"));
    if (strPath.isEmpty())
        return;
    QCameraRef camera = QCameraRef::LookUp(lId);
    if (!camera)
        return;
    // Here 1 means success, unlike the calls that return 0. The folder, shared with SaveImage, is
    // remembered only then.
    if (camera->SaveGenIcamXml(strPath) == 1)
        m_strImageFolder = FolderOf(strPath);
}

void QJasCameraRoads::CheckGigESpeed()
{
    QCameraRef camera = QCameraRef::LookUp(m_lCurCameraID);
    if (!camera)
        return;
    const bool bFast = camera->IsSuperSpeed();
    camera.Reset();
    if (!bFast)
        QFunction::ShowMessage(
            &m_window,
            QJasCentralWindow::tr("The network speed is less than 1.0 Gbps.\nPlease check the network connection."),
            QString(), QJasCentralWindow::tr("Hint"), 2);
}

void QJasCameraRoads::ShowCaptureState(bool bCapturing)
{
    QCameraRef camera = QCameraRef::LookUp(m_lCurCameraID);
    // The camera's own state wins over the argument, because the signal may arrive after the state
    // has changed again. The argument counts only if no camera can be looked up.
    const bool bOn = camera ? camera->IsCapturing() : bCapturing;
    camera.Reset();
    SetRecordLooks(bOn, false);
}
