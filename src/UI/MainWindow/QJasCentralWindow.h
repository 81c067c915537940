// The controller of the main program: it holds the toolbar, the four docks
// and the live view, keeps the one camera the GUI has open, receives every
// user action through one dispatcher and runs the camera roads. Camera
// worker threads reach it only through the QCameraHost entries.
#ifndef QJASCENTRALWINDOW_H
#define QJASCENTRALWINDOW_H

#include "QCameraHost.h"
#include "QJasActionId.h"
#include "QJasLayoutStore.h"
#include "QRemoteCameraRegistrar.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QTranslator>

#include <atomic>
#include <functional>

class QAction;
class QClassifiedFeaturesWidget;
class QDevListWidget;
class QDockTitleBar;
class QDockWidgetEx;
class QEmbededdedImgInfoWidget;
class QFeaturesWidget;
class QHintAdjustDlg;
class QJasToolBar;
class QMenu;
class QMessageBoxDlg;
class QMessageLogMngWidget;
class QRenderWidget;
class QSaveDoneHintDlg;

// Disconnect callback registered with every camera the GUI opens; pUser is
// the central window.
void JASCamDisconnectCallBack(void* pUser, long lCameraID);

class QJasCentralWindow : public QMainWindow, public QCameraHost, public QRemoteCameraRegistrar
{
    Q_OBJECT
public:
    // The save-file dialog of the roads: (parent, caption, proposed path,
    // filter) -> chosen path, empty for cancel.
    typedef std::function<QString(QWidget*, const QString&, const QString&, const QString&)> SaveFileNameFn;
    // Runs on the GUI thread right before the capture-stop road switches
    // saving off (tests let the save thread end the capture there).
    typedef std::function<void()> CaptureStopFn;

    explicit QJasCentralWindow(QWidget* parent);
    ~QJasCentralWindow() override;

    bool InitWidget();
    void Release();
    // Why InitWidget failed (for the start-up's error line).
    QString InitError() const { return m_strInitError; }
    QMenu* CreatePopupMenuEx();

    void UpdateToolBarBtn(int nType, int nCameraID);
    void UpdateMenuBarActions(int nType, int nCameraID);

    // Connection road.
    void OnCloseCamera(long lCamID);
    void OnActionConnect();
    void OnCameraDisconnectCallBack(long lCameraID);
    // For the "Add Remote Camera" dialog.
    long AddCamera(QString strIP) override;
    long GetCurCameraID() const { return m_lCurCameraID; }

    // Live view, recording, capture and saving.
    void OnActionContinousShot();
    void OnContinousShot();
    void OnStopContinousShot(bool bClosing);
    void OnActionRecord(bool bUser);
    void OnActionSaveImg();
    void OnActionSaveGenIcamFile();

    // Dialogs.
    void OnCameraFeaturesSetting();
    void ChangeFeatureSettingWidget(long lCamID);
    void OnActionOptions(bool bNetworkPage);
    void OnActionFileAccess();
    void OnActionAboutJAS();
    QClassifiedFeaturesWidget* FeatureSettingDlg() const { return m_pFeatureSettingDlg; }

    // Dispatcher handlers.
    void OnActionDisplayMode(int nMode);
    void OnActionSRMode(int nMode);
    void OnActionSREngineMode(int nActionID);
    void OnActionLoadFeatures();
    void OnActionSaveFeatures();
    void OnActionZoomIn();
    void OnActionZoomOut();
    void OnActionZoomToFit();
    void OnActionZoomResume();
    void OnActionRotateLeft();
    void OnActionRotateRight();

    // Language, layout, view flags and render engine.
    bool InitLanguageVersion();
    void SaveLanguageVersion();
    void OnActionLangEng();
    void OnActionLangCh();
    int GetLanguage() const { return m_nLanguage; }
    void InitClientSize();
    void ReadSettings();
    void WriteSettings();
    void LoadViewFlage();
    void SaveViewFlageToFile();
    int GetViewFlage() const { return m_layout.ViewFlags(); }
    void LoadRenderEngine();
    // Logs once which settings files this run cannot save.
    void ReportUnsavableFiles();
    void SaveRenderEngineToFile();
    int GetDisplayMode() const { return m_nDisplayMode; }
    int GetSREngineMode() const { return m_nSREngineMode; }

    // Side programs and manuals.
    void OnActionIPConfigurator();
    void OnActionFirmWareUpdator();
    void OnActionOperator();

    // QCameraHost: called by camera worker threads.
    void OnShowMsg(QString strTitle, QString strDetail, int nIconType) override;
    void OnShowSaveMsg(QString strMsg, QString strSavePath) override;
    void UpdateCaptureBtnAndAction(bool bCapturing) override;
    void OnStopRecording() override;
    bool IsEmbedWidgetVisible() override;
    void OnShowAdjustMsg(QString strTitle, QString strDetail);
    void CheckGigESpeed();

    QJasToolBar* ToolBar() const { return m_pToolBar; }
    QDevListWidget* DevListWidget() const { return m_pDevListWidget; }
    QRenderWidget* RenderWidget() const { return m_pRenderWidget; }
    QDockWidgetEx* DeviceDock() const { return m_pDeviceDock; }
    QDockWidgetEx* FeatureDock() const { return m_pFeatureDock; }
    QDockWidgetEx* LogDock() const { return m_pLogDock; }
    QDockWidgetEx* EmbeddedDock() const { return m_pEmbeddedDock; }
    QMessageBoxDlg* MsgBoxDlg() const { return m_pMsgBoxDlg; }
    QHintAdjustDlg* HintAdjustDlg() const { return m_pHintAdjustDlg; }
    QSaveDoneHintDlg* SaveDoneHintDlg() const { return m_pSaveDoneHintDlg; }
    bool IsMsgBoxShowing() const { return m_bMsgBoxShowing.load(); }
    bool IsAdjustHintShowing() const { return m_bAdjustHintShowing.load(); }
    bool IsSaveHintShowing() const { return m_bSaveHintShowing.load(); }

    // The directory of translations, side programs and manuals; the
    // application's directory unless set (tests).
    static void SetProgramDir(const QString& strDir);
    static QString ProgramDir();
    // Replaces the save-file dialog (tests); an empty function restores it.
    static void SetSaveFileNameHook(SaveFileNameFn fnHook);
    // Installs the capture-stop hook (tests); an empty function removes it.
    static void SetCaptureStopHook(CaptureStopFn fnHook);

public slots:
    void OnToolBarBtnClicked(int nIndex);
    void OnMenuActionTriggered(QAction* pAction);
    void OnOpenCamera(long lCamID);
    void OnCameraDisconnect(long lCameraID);
    void OnActionAddRemoteCamera();
    void OnClickedDeviceTreeItem(int nType, int nCameraID);
    void OnZoomStateChanged(bool bZoomIn, bool bZoomOut);
    void OnEmbeddWigtChanged(bool bVisible);
    void OnMsgLogWigtChanged(bool bVisible);
    void OnSigShowMsg(QString strTitle, QString strDetail, int nIconType);
    void OnSigShowAdjustMsg(QString strTitle, QString strDetail);
    void OnSigAdjustMsgBtn(bool bAdjust);
    void OnSigShowSaveMsg(QString strMsg, QString strSavePath);
    void OnLossPacketSerious();
    void OnUpdateCaptureBtnAndAction(bool bCapturing);
    void OnSigStopRecording();
    void OnClassifedFeatuerClosed();

signals:
    void SigUpdateMenuBarActions(int nType, int nCameraID);
    void SigCameraDisconnect(long lCameraID);
    void SigUpdateCaptureBtnAndAction(bool bCapturing);
    void SigUpdateRecAction(bool bRecording);
    void SigShowMsg(QString strTitle, QString strDetail, int nIconType);
    void SigAdjustShowMsg(QString strTitle, QString strDetail);
    void SigShowSaveMsg(QString strMsg, QString strSavePath);
    void SigUpdateMenuActions(int nActionID);
    void SigEnabledZoom(bool bInEnabled, bool bOutEnabled);
    void SigDisplayModeChanged(int nMode);
    void SigSREngineChanged(uint nMode, long lCameraID);
    void SigStopRecording();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class RoadGuard;

    bool InitCtrl();
    bool InitSignals();
    bool SetUpDock(QDockWidgetEx* pDock, QDockTitleBar*& pTitleBar, const QString& strTitle,
                   const QString& strObjectName, QWidget* pContent, Qt::DockWidgetAreas areas, Qt::DockWidgetArea area,
                   int nMinWidth);
    void RefreshWidgetInfo();
    void UpdateEmbedVisibleFlag();
    void RunPendingDisconnects();
    void DoOpenCamera(long lCamID);
    void DoCloseCamera(long lCamID);
    void DoCameraDisconnect(long lCameraID);
    void StopRecording(bool bUser, const QString& strFolder);
    void StartRecording(const QString& strFolder);
    void StartCapture();
    void StopCapture(bool bUser, const QString& strFolder);
    void SetRecordLooks(bool bOn, bool bRawRecording);
    void DeleteFeatureSettingDlg();
    void StartSideTool(const QString& strName);
    QString GetSaveFileName(const QString& strCaption, const QString& strPath, const QString& strFilter);
    QWidget* MainWindow();

    long m_lCurCameraID = -1;
    QJasToolBar* m_pToolBar = nullptr;
    QDevListWidget* m_pDevListWidget = nullptr;
    QFeaturesWidget* m_pFeaturesWidget = nullptr;
    QMessageLogMngWidget* m_pMsgLogWidget = nullptr;
    QRenderWidget* m_pRenderWidget = nullptr;
    QEmbededdedImgInfoWidget* m_pEmbeddedInfoWidget = nullptr;
    QDockWidgetEx* m_pDeviceDock = nullptr;
    QDockTitleBar* m_pDeviceTitleBar = nullptr;
    QDockWidgetEx* m_pFeatureDock = nullptr;
    QDockTitleBar* m_pFeatureTitleBar = nullptr;
    QDockWidgetEx* m_pLogDock = nullptr;
    QDockTitleBar* m_pLogTitleBar = nullptr;
    QDockWidgetEx* m_pEmbeddedDock = nullptr;
    QDockTitleBar* m_pEmbeddedTitleBar = nullptr;
    QClassifiedFeaturesWidget* m_pFeatureSettingDlg = nullptr;
    QString m_strImageFolder;
    QString m_strRecordFolder;
    int m_nDisplayMode = JasAction::Display30Fps;
    int m_nSRMode = JasAction::SRMode1;
    int m_nSREngineMode = 0;
    int m_nSRModeEx = JasAction::SRModeEx2;
    QTranslator m_appTranslator;
    QTranslator m_qtTranslator;
    int m_nLanguage = 0;
    QMessageBoxDlg* m_pMsgBoxDlg = nullptr;
    std::atomic<bool> m_bMsgBoxShowing{false};
    QHintAdjustDlg* m_pHintAdjustDlg = nullptr;
    std::atomic<bool> m_bAdjustHintShowing{false};
    QSaveDoneHintDlg* m_pSaveDoneHintDlg = nullptr;
    std::atomic<bool> m_bSaveHintShowing{false};
    QString m_strRecordFile;

    // Read by the grab thread once per frame.
    std::atomic<bool> m_bEmbedVisible{false};
    // What the record button shows: a raw recording or a capture runs.
    bool m_bRecordLook = false;
    // A camera road is running (possibly inside a nested event loop).
    bool m_bRoadBusy = false;
    QList<long> m_pendingDisconnects;
    bool m_bReleased = false;
    QString m_strInitError;
    QJasLayoutStore m_layout{*this};

    static QString ms_strProgramDir;
    static SaveFileNameFn ms_fnSaveFileName;
    static CaptureStopFn ms_fnCaptureStop;
};

#endif
