// The controller of the main program: it holds the toolbar, the four docks
// and the live view, receives every user action through one dispatcher and
// hands it on: the camera roads run in QJasCameraRoads, the layout is kept
// by QJasLayoutStore, the language by QJasLanguage, and the menus' dialogs
// open through QJasMenuDialogs.
// Camera worker threads reach it only through the QCameraHost entries.
#ifndef QJASCENTRALWINDOW_H
#define QJASCENTRALWINDOW_H

#include "QCameraHost.h"
#include "QJasActionId.h"
#include "QJasCameraRoads.h"
#include "QJasLanguage.h"
#include "QJasLayoutStore.h"
#include "QJasMenuDialogs.h"
#include "QRemoteCameraRegistrar.h"

#include <QMainWindow>
#include <QString>

#include <atomic>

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
    typedef QJasCameraRoads::SaveFileNameFn SaveFileNameFn;
    typedef QJasCameraRoads::CaptureStopFn CaptureStopFn;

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
    long GetCurCameraID() const { return m_roads.CurrentCameraID(); }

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
    void DeleteFeatureSettingDlg();
    void OnActionOptions(bool bNetworkPage);
    void OnActionFileAccess();
    void OnActionAboutJAS();
    QClassifiedFeaturesWidget* FeatureSettingDlg() const { return m_dialogs.FeatureSettings(); }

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
    // Hands the chosen display, render and engine modes to the camera (at
    // the start of live view).
    void ApplyViewModes();

    // Language, layout, view flags and render engine.
    bool InitLanguageVersion();
    void SaveLanguageVersion();
    void OnActionLangEng();
    void OnActionLangCh();
    int GetLanguage() const { return m_language.Index(); }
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
    QFeaturesWidget* FeaturesWidget() const { return m_pFeaturesWidget; }
    QEmbededdedImgInfoWidget* EmbeddedInfoWidget() const { return m_pEmbeddedInfoWidget; }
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
    // The top-level window the dialogs centre on: the main window, or this
    // window when it stands alone.
    QWidget* MainWindow();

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
    bool InitCtrl();
    bool InitSignals();
    bool SetUpDock(QDockWidgetEx* pDock, QDockTitleBar*& pTitleBar, const QString& strTitle,
                   const QString& strObjectName, QWidget* pContent, Qt::DockWidgetAreas areas, Qt::DockWidgetArea area,
                   int nMinWidth);
    void RefreshWidgetInfo();
    void UpdateEmbedVisibleFlag();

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
    int m_nDisplayMode = JasAction::Display30Fps;
    int m_nSRMode = JasAction::SRMode1;
    int m_nSREngineMode = 0;
    int m_nSRModeEx = JasAction::SRModeEx2;
    QJasLanguage m_language;
    QMessageBoxDlg* m_pMsgBoxDlg = nullptr;
    std::atomic<bool> m_bMsgBoxShowing{false};
    QHintAdjustDlg* m_pHintAdjustDlg = nullptr;
    std::atomic<bool> m_bAdjustHintShowing{false};
    QSaveDoneHintDlg* m_pSaveDoneHintDlg = nullptr;
    std::atomic<bool> m_bSaveHintShowing{false};

    // Read by the grab thread once per frame.
    std::atomic<bool> m_bEmbedVisible{false};
    bool m_bReleased = false;
    bool m_bShownOnce = false;
    QString m_strInitError;
    QJasCameraRoads m_roads{*this};
    QJasLayoutStore m_layout{*this};
    QJasMenuDialogs m_dialogs{*this, m_roads};

    static QString ms_strProgramDir;
};

#endif
