// The roads of the one camera the GUI has open, as the central window's
// dispatcher drives them: connect and disconnect, a camera that goes
// offline, live view, recording, capture and saving a frame or the camera's
// GenICam file. Each road looks the camera up again after every dialog,
// since a nested event loop may have closed or removed it. The panels it
// updates are the central window's.
#ifndef QJASCAMERAROADS_H
#define QJASCAMERAROADS_H

#include "QCameraRef.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QDevListWidget;
class QEmbededdedImgInfoWidget;
class QFeaturesWidget;
class QJasCentralWindow;
class QJasToolBar;
class QRenderWidget;
class QWidget;

class QJasCameraRoads : public QObject
{
    Q_OBJECT
public:
    // The save-file dialog of the roads: (parent, caption, proposed path,
    // filter) -> chosen path, empty for cancel.
    typedef std::function<QString(QWidget*, const QString&, const QString&, const QString&)> SaveFileNameFn;
    // Runs on the GUI thread right before the capture-stop road switches
    // saving off (tests let the save thread end the capture there).
    typedef std::function<void()> CaptureStopFn;

    explicit QJasCameraRoads(QJasCentralWindow& window);

    long CurrentCameraID() const { return m_lCurCameraID; }
    // A reference on the open camera, empty when none is open.
    QCameraRef CurrentCamera() const;
    // A road is running, possibly inside a nested event loop.
    bool IsBusy() const { return m_bRoadBusy; }

    // Connection road. Open tells whether the camera is now open.
    bool Open(long lCamID);
    void Close(long lCamID);
    void Connect();
    void Disconnect(long lCameraID);
    void CheckGigESpeed();

    // Live view.
    void ToggleLiveView();
    void StartLiveView();
    void StopLiveView(bool bClosing);

    // Recording, capture and saving.
    void Record(bool bUser);
    void ShowCaptureState(bool bCapturing);
    void SaveImage();
    void SaveGenIcamXml();

    static void SetSaveFileNameHook(SaveFileNameFn fnHook);
    static void SetCaptureStopHook(CaptureStopFn fnHook);

signals:
    // What the record button and action show changed.
    void SigRecordLooks(bool bOn);

private:
    class Guard;

    // The central window's panels; each may be gone while the window
    // closes.
    QDevListWidget* DevList() const;
    QFeaturesWidget* Features() const;
    QEmbededdedImgInfoWidget* EmbeddedInfo() const;
    QRenderWidget* Render() const;
    QJasToolBar* Tools() const;

    void RunPendingDisconnects();
    bool DoOpen(long lCamID);
    void DoClose(long lCamID);
    void DoDisconnect(long lCameraID);
    void StopRecording(bool bUser, const QString& strFolder);
    void StartRecording(const QString& strFolder);
    void StartCapture();
    void StopCapture(bool bUser, const QString& strFolder);
    void SetRecordLooks(bool bOn, bool bRawRecording);
    QString GetSaveFileName(const QString& strCaption, const QString& strPath, const QString& strFilter);

    QJasCentralWindow& m_window;
    long m_lCurCameraID = -1;
    QString m_strImageFolder;
    QString m_strRecordFolder;
    QString m_strRecordFile;
    // What the record button shows: a raw recording or a capture runs.
    bool m_bRecordLook = false;
    bool m_bRoadBusy = false;
    QList<long> m_pendingDisconnects;

    static SaveFileNameFn ms_fnSaveFileName;
    static CaptureStopFn ms_fnCaptureStop;
};

#endif
