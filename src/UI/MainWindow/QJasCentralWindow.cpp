/*
 * Builds the central window with its toolbar, docks and render view, and sends each user command
 * to the part that carries it out. Toolbar clicks and menu actions meet in OnToolBarBtnClicked;
 * camera work goes on to m_roads, dialogs to m_dialogs, dock layout to m_layout and language to
 * m_language. Calls that may come from camera threads only read atomic flags and emit signals,
 * whose slots then do the widget work on the GUI thread. InitWidget must succeed before the window
 * is used, and closeEvent takes the parts down in a fixed order.
 */
#include "QJasCentralWindow.h"

#include "JasDefine.h"
#include "QCamera.h"
#include "QClassifiedFeaturesWidget.h"
#include "QDevListWidget.h"
#include "QDockTitleBar.h"
#include "QDockWidgetEx.h"
#include "QEmbededdedImgInfoWidget.h"
#include "QFeaturesWidget.h"
#include "QFunction.h"
#include "QHintAdjustDlg.h"
#include "QImageButton.h"
#include "QJasToolBar.h"
#include "QLocalCfg.h"
#include "QMessageBoxDlg.h"
#include "QMessageLogMngWidget.h"
#include "QRenderWidget.h"
#include "QSaveDoneHintDlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QThread>
#include <QTimer>

#include <new>
#include <utility>

QString QJasCentralWindow::ms_strProgramDir;

namespace {

// Builds a widget whose constructor may throw; a throw yields null.
template <class T, class... Args>
T* NewWidget(Args&&... args)
{
    // Only std::bad_alloc becomes null; any other exception passes through to the caller.
    try {
        return new T(std::forward<Args>(args)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

// Plain function in the form the camera's callback needs. DoOpen registers it with the window as
// pUser, and it only leads to a signal, so it touches no widget on the calling thread.
void JASCamDisconnectCallBack(void* pUser, long lCameraID)
{
    if (!pUser)
        return;
    static_cast<QJasCentralWindow*>(pUser)->OnCameraDisconnectCallBack(lCameraID);
}

QJasCentralWindow::QJasCentralWindow(QWidget* parent)
    : QMainWindow(parent)
{
}

// The layout is stored while the docks still exist; the base class deletes the child widgets after
// this body. After a normal close the feature settings are already deleted, and this call covers a
// window destroyed without one.
QJasCentralWindow::~QJasCentralWindow()
{
    Release();
    m_dialogs.DeleteFeatureSettings();
}

void QJasCentralWindow::SetProgramDir(const QString& strDir)
{
    ms_strProgramDir = strDir;
}

QString QJasCentralWindow::ProgramDir()
{
    // A directory set through SetProgramDir wins; otherwise it is the folder of the executable.
    return ms_strProgramDir.isEmpty() ? QCoreApplication::applicationDirPath() : ms_strProgramDir;
}

void QJasCentralWindow::SetSaveFileNameHook(SaveFileNameFn fnHook)
{
    QJasCameraRoads::SetSaveFileNameHook(std::move(fnHook));
}

void QJasCentralWindow::SetCaptureStopHook(CaptureStopFn fnHook)
{
    QJasCameraRoads::SetCaptureStopHook(std::move(fnHook));
}

// Dialogs take the outer window as their parent if there is one, and this window if it stands
// alone.
QWidget* QJasCentralWindow::MainWindow()
{
    return parentWidget() ? parentWidget() : this;
}

// ---- construction --------------------------------------------------------------------------------

bool QJasCentralWindow::InitWidget()
{
    // The language comes first so that the texts InitCtrl passes through tr() are already in the
    // chosen one. On failure Init receives m_strInitError to fill in, and no widget has been built
    // yet.
    if (!InitLanguageVersion())
        return false;
    if (!InitCtrl() || !InitSignals()) {
        // Keeps a more exact reason if one was already noted, and otherwise makes sure the caller
        // has some text to show.
        if (m_strInitError.isEmpty())
            m_strInitError = QStringLiteral("the central window could not be built");
        Release();
        return false;
    }
    // The stored layout can only be read once the docks exist, and the engine is loaded into a
    // member that the menus and the camera are given later.
    InitClientSize();
    LoadRenderEngine();
    ReportUnsavableFiles();
    return true;
}

void QJasCentralWindow::ReportUnsavableFiles()
{
    // Settings, language and favourites are saved into the program
    // directory without a word when that works; when it cannot work, the
    // user hears it once, at start, rather than losing every change.
    QLocalCfg* pCfg = QLocalCfg::Instance();
    QStringList files = pCfg ? pCfg->UnwritableFiles() : QStringList();
    const QString strFavorites = QFeaturesWidget::FavoritesFilePath();
    if (!QLocalCfg::CanWriteFile(strFavorites))
        files << strFavorites;
    if (files.isEmpty())
        return;
    for (QString& strFile : files)
        strFile = QDir::toNativeSeparators(strFile);
    QFunction::Log(MESSAGE_LOG_LEVEL_WARNING,
        tr("These files cannot be written; changes to settings, language and favourites will not be saved: %1")
            .arg(files.join(QStringLiteral(", "))));
}

// Returns false only if the title bar could not be created. The title bar comes back through the
// reference so that RefreshWidgetInfo can change its text later. A minimum width of 0 leaves Qt's
// own.
bool QJasCentralWindow::SetUpDock(QDockWidgetEx* pDock, QDockTitleBar*& pTitleBar, const QString& strTitle,
                                  const QString& strObjectName, QWidget* pContent, Qt::DockWidgetAreas areas,
                                  Qt::DockWidgetArea area, int nMinWidth)
{
    pDock->setWindowTitle(strTitle);
    // QMainWindow's saved state finds docks by object name, so this name is fixed and never
    // translated, unlike the title above it. Changing it would make stored layouts lose the dock.
    pDock->setObjectName(strObjectName);
    pDock->setWidget(pContent);
    pDock->setAllowedAreas(areas);
    addDockWidget(area, pDock);
    pDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                       QDockWidget::DockWidgetFloatable);
    pTitleBar = NewWidget<QDockTitleBar>(nullptr);
    if (!pTitleBar)
        return false;
    pTitleBar->SetTitle(strTitle);
    pDock->setTitleBarWidget(pTitleBar);
    if (nMinWidth > 0)
        pDock->setMinimumWidth(nMinWidth);
    return true;
}

// Creates everything first and puts it together afterwards, so a failed allocation stops the work
// before any dock is in place. Panels made without a parent get one when they are put into their
// dock or layout. InitSignals relies on every pointer set here being non-null.
bool QJasCentralWindow::InitCtrl()
{
    m_pToolBar = NewWidget<QJasToolBar>(this);
    if (!m_pToolBar)
        return false;
    m_pDevListWidget = NewWidget<QDevListWidget>(nullptr);
    m_pFeaturesWidget = NewWidget<QFeaturesWidget>(nullptr);
    m_pMsgLogWidget = NewWidget<QMessageLogMngWidget>(nullptr);
    if (!m_pDevListWidget || !m_pFeaturesWidget || !m_pMsgLogWidget)
        return false;
    m_pRenderWidget = NewWidget<QRenderWidget>(this);
    if (!m_pRenderWidget)
        return false;
    m_pEmbeddedInfoWidget = NewWidget<QEmbededdedImgInfoWidget>(nullptr);
    if (!m_pEmbeddedInfoWidget)
        return false;
    m_pDeviceDock = NewWidget<QDockWidgetEx>(nullptr, Qt::WindowFlags());
    m_pFeatureDock = NewWidget<QDockWidgetEx>(nullptr, Qt::WindowFlags());
    m_pLogDock = NewWidget<QDockWidgetEx>(nullptr, Qt::WindowFlags());
    m_pEmbeddedDock = NewWidget<QDockWidgetEx>(nullptr, Qt::WindowFlags());
    if (!m_pDeviceDock || !m_pFeatureDock || !m_pLogDock || !m_pEmbeddedDock)
        return false;
    m_pMsgBoxDlg = NewWidget<QMessageBoxDlg>(parentWidget());
    if (!m_pMsgBoxDlg)
        return false;
    m_pHintAdjustDlg = NewWidget<QHintAdjustDlg>(this, QString::fromLatin1(kJasMessageSource), QString());
    if (!m_pHintAdjustDlg)
        return false;
    m_pSaveDoneHintDlg = NewWidget<QSaveDoneHintDlg>(this, QString(), QString());
    if (!m_pSaveDoneHintDlg)
        return false;

    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    m_pToolBar->setMovable(false);

    const Qt::DockWidgetAreas sides = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;
    if (!SetUpDock(m_pDeviceDock, m_pDeviceTitleBar, tr("Device"), QStringLiteral("Device"), m_pDevListWidget, sides,
                   Qt::LeftDockWidgetArea, 270) ||
        !SetUpDock(m_pFeatureDock, m_pFeatureTitleBar, tr("Feature"), QStringLiteral("Feature"), m_pFeaturesWidget,
                   sides, Qt::LeftDockWidgetArea, 270) ||
        !SetUpDock(m_pLogDock, m_pLogTitleBar, tr("Log"), QStringLiteral("Log"), m_pMsgLogWidget, sides,
                   Qt::LeftDockWidgetArea, 0) ||
        !SetUpDock(m_pEmbeddedDock, m_pEmbeddedTitleBar, tr("Embedded Information"),
                   QStringLiteral("Embedded Image Info"), m_pEmbeddedInfoWidget, Qt::RightDockWidgetArea,
                   Qt::RightDockWidgetArea, 0))
        return false;

    // m_layout needs the dock pointers before the view flags are loaded. The flags are applied
    // before InitSignals connects visibilityChanged, so setting them up here does not write them
    // straight back to the file.
    m_layout.SetDocks(m_pFeatureDock, m_pLogDock, m_pEmbeddedDock);
    LoadViewFlage();
    // Device, Feature and Log share one tab group on the left, in that order, with Device in
    // front. The embedded information dock stays apart, as it is allowed only on the right.
    tabifyDockWidget(m_pDeviceDock, m_pFeatureDock);
    tabifyDockWidget(m_pFeatureDock, m_pLogDock);
    m_pDeviceDock->raise();
    setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::North);

    QWidget* pCentral = NewWidget<QWidget>();
    if (!pCentral)
        return false;
    auto* pLayout = new (std::nothrow) QHBoxLayout(pCentral);
    if (!pLayout) {
        // Nothing owns pCentral until setCentralWidget below, so it has to be deleted by hand on
        // this path.
        delete pCentral;
        return false;
    }
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pRenderWidget);
    setCentralWidget(pCentral);

    // The selected tab stands out through its margins: 2px at the top against 8px for the others,
    // and 1px at the bottom against 7px.
    setStyleSheet(QStringLiteral(
        "QTabBar{font:14px \"Segoe UI\";margin:0px;border:none;background:#DFE0E2;height:30px;}"
        "QTabBar::tab{min-width:65px;min-height:16px;text-align:center;font:14px \"Segoe UI\";"
        "margin-left:3px;margin-right:3px;}"
        "QTabBar::tab:!selected{background:#DFE0E2;color:#666666;border-right:1px solid #b5b5b5;"
        "margin-bottom:7px;margin-top:8px;}"
        "QTabBar::tab:next-selected,QTabBar::tab:!selected:last{background:#DFE0E2;color:#666666;"
        "border-right:0px;margin-bottom:7px;margin-top:8px;}"
        "QTabBar::tab:selected{margin-top:2px;margin-bottom:1px;border-top-left-radius:3px;"
        "border-top-right-radius:3px;background:#F6F7FB;border:1px solid #b5b5b5;"
        "border-bottom:1px solid #ffffff;color:#666666;font-weight:bold;}"));
    return true;
}

bool QJasCentralWindow::InitSignals()
{
    using C = QJasCentralWindow;
    // The chain stops at the first connection that fails, and InitWidget then gives up. Several
    // signals go from this window to itself: emitted on a camera thread they are queued and their
    // slots run on the GUI thread, while from the GUI thread they run at once.
    const bool bOk =
        connect(m_pToolBar, &QJasToolBar::SigToolBarBtnClicked, this, &C::OnToolBarBtnClicked) &&
        connect(m_pDevListWidget, &QDevListWidget::SigOnOpenCamera, this, &C::OnOpenCamera) &&
        connect(m_pDevListWidget, &QDevListWidget::SigClickedTreeItem, this, &C::OnClickedDeviceTreeItem) &&
        connect(m_pDevListWidget, &QDevListWidget::SigAddRemoteCamera, this, &C::OnActionAddRemoteCamera) &&
        connect(this, &C::SigCameraDisconnect, this, &C::OnCameraDisconnect) &&
        connect(this, &C::SigShowMsg, this, &C::OnSigShowMsg) &&
        connect(this, &C::SigAdjustShowMsg, this, &C::OnSigShowAdjustMsg) &&
        connect(m_pHintAdjustDlg, &QHintAdjustDlg::SigBtnAccepted, this, &C::OnSigAdjustMsgBtn) &&
        connect(this, &C::SigShowSaveMsg, this, &C::OnSigShowSaveMsg) &&
        connect(m_pRenderWidget, &QRenderWidget::SigLostPacketSerious, this, &C::OnLossPacketSerious) &&
        connect(m_pEmbeddedDock, &QDockWidget::visibilityChanged, this, &C::OnEmbeddWigtChanged) &&
        connect(m_pLogDock, &QDockWidget::visibilityChanged, this, &C::OnMsgLogWigtChanged) &&
        connect(m_pRenderWidget, &QRenderWidget::SigZoomState, this, &C::OnZoomStateChanged) &&
        connect(m_pDevListWidget, &QDevListWidget::SigUpdatePreTitle, m_pRenderWidget,
                &QRenderWidget::OnUpdatePreTitle) &&
        connect(this, &C::SigDisplayModeChanged, m_pRenderWidget, &QRenderWidget::OnDispalyModeChanged) &&
        connect(m_pFeaturesWidget, &QFeaturesWidget::SigCompressionModeChanged, m_pEmbeddedInfoWidget,
                &QEmbededdedImgInfoWidget::OnUpdateAllItems) &&
        connect(this, &C::SigUpdateCaptureBtnAndAction, this, &C::OnUpdateCaptureBtnAndAction) &&
        connect(&m_roads, &QJasCameraRoads::SigRecordLooks, this, &C::SigUpdateRecAction) &&
        connect(this, &C::SigStopRecording, this, &C::OnSigStopRecording);
    return bOk;
}

void QJasCentralWindow::Release()
{
    // Reached from a failed InitWidget and again from the destructor; the flag lets only the first
    // call through.
    if (m_bReleased)
        return;
    m_bReleased = true;
    // A window that never reached the screen (a start-up that failed) has
    // no layout worth keeping: the stored one stays as it is. A window that
    // was closed has stored its layout already.
    m_layout.StoreAtRelease();
}

// Only the first show applies the stored layout. Later ones, such as after minimising, keep the
// docks as the user left them.
void QJasCentralWindow::showEvent(QShowEvent* event)
{
    const bool bFirst = !m_bShownOnce;
    m_bShownOnce = true;
    m_layout.OnShown();
    QMainWindow::showEvent(event);
    if (!bFirst)
        return;
    // The dock tab bars exist only once the window is laid out on screen:
    // then the stored layout decides the dock sizes and the tab in front,
    // and without one the Device tab is in front.
    QTimer::singleShot(0, this, [this] {
        if (!m_layout.ApplyShownLayout() && m_pDeviceDock)
            m_pDeviceDock->raise();
        UpdateEmbedVisibleFlag();
    });
}

QMenu* QJasCentralWindow::CreatePopupMenuEx()
{
    return createPopupMenu();
}

void QJasCentralWindow::closeEvent(QCloseEvent* event)
{
    // The user confirmed leaving: keep what is on screen now, before
    // anything is closed or deleted, and before the window is taken down.
    m_layout.StoreAtClose();
    // Comes before the two panels are deleted, because DoClose returns without closing the camera
    // when either of them is missing.
    if (GetCurCameraID() != -1)
        OnCloseCamera(GetCurCameraID());
    if (FeatureSettingDlg())
        FeatureSettingDlg()->close();
    // The discovery scan, the feature tree's readers and the settings pages'
    // workers use the registry and the singletons that shutdown releases
    // after the event loop: end them now, while everything they use exists.
    m_dialogs.DeleteFeatureSettings();
    // Deleted here and not left to the base class, then set to null because events and the
    // destructor still follow and the handlers test these pointers.
    delete m_pDevListWidget;
    m_pDevListWidget = nullptr;
    delete m_pFeaturesWidget;
    m_pFeaturesWidget = nullptr;
    event->accept();
}

// Qt sends LanguageChange when a translator is installed or removed. The docks follow from here,
// while the toolbar is refreshed by the language commands themselves.
void QJasCentralWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QJasCentralWindow::RefreshWidgetInfo()
{
    // The language is set up before the docks are built, so a language change can arrive while
    // these pointers are still null.
    if (!m_pDeviceDock || !m_pFeatureDock || !m_pLogDock || !m_pEmbeddedDock || !m_pDeviceTitleBar ||
        !m_pFeatureTitleBar || !m_pLogTitleBar || !m_pEmbeddedTitleBar)
        return;
    m_pDeviceDock->setWindowTitle(tr("Device"));
    m_pDeviceTitleBar->SetTitle(tr("Device"));
    m_pFeatureDock->setWindowTitle(tr("Feature"));
    m_pFeatureTitleBar->SetTitle(tr("Feature"));
    m_pLogDock->setWindowTitle(tr("Log"));
    m_pLogTitleBar->SetTitle(tr("Log"));
    m_pEmbeddedDock->setWindowTitle(tr("Embedded Information"));
    m_pEmbeddedTitleBar->SetTitle(tr("Embedded Information"));
}

// ---- selection, toolbar and menus ------------------------------------------------------------------

void QJasCentralWindow::UpdateToolBarBtn(int nType, int nCameraID)
{
    if (m_pToolBar)
        m_pToolBar->UpdateToolBarBtn(nType, nCameraID);
}

// Both signals go out together, so the menu's engine entry is brought up to date whenever the
// selected item or the camera's state changes.
void QJasCentralWindow::UpdateMenuBarActions(int nType, int nCameraID)
{
    emit SigUpdateMenuBarActions(nType, nCameraID);
    emit SigSREngineChanged(uint(m_nSREngineMode), nCameraID);
}

void QJasCentralWindow::OnClickedDeviceTreeItem(int nType, int nCameraID)
{
    UpdateToolBarBtn(nType, nCameraID);
    UpdateMenuBarActions(nType, nCameraID);
}

void QJasCentralWindow::OnZoomStateChanged(bool bZoomIn, bool bZoomOut)
{
    emit SigEnabledZoom(bZoomIn, bZoomOut);
    if (m_pToolBar)
        m_pToolBar->SetToolBarZoomInAndOut(bZoomIn, bZoomOut);
}

void QJasCentralWindow::OnEmbeddWigtChanged(bool)
{
    // The signal's argument is not used: visibilityChanged also fires when the dock merely goes
    // behind another tab or the window is hidden, so the dock is asked directly instead.
    SaveViewFlageToFile();
    UpdateEmbedVisibleFlag();
}

void QJasCentralWindow::OnMsgLogWigtChanged(bool)
{
    SaveViewFlageToFile();
}

void QJasCentralWindow::UpdateEmbedVisibleFlag()
{
    // isHidden is not the opposite of isVisible: a dock in a window that is not on screen yet is
    // not visible, but it is not hidden either and counts as shown here. The atomic copy lets
    // IsEmbedWidgetVisible answer without touching the widget.
    m_bEmbedVisible.store(m_pEmbeddedDock && !m_pEmbeddedDock->isHidden());
}

// ---- dispatcher ----------------------------------------------------------------------------------

void QJasCentralWindow::OnMenuActionTriggered(QAction* pAction)
{
    if (!pAction)
        return;
    bool bOk = false;
    // The check matters because an action without data converts to 0, which is the id of
    // SaveImage; without bOk such an action would open the save dialog.
    const int nId = pAction->data().toInt(&bOk);
    if (bOk)
        OnToolBarBtnClicked(nId);
}

// The single entry for all commands. The main window must handle Exit itself, and the chosen modes
// are kept in members even with no camera open, so that ApplyViewModes can send them when a live
// view starts.
void QJasCentralWindow::OnToolBarBtnClicked(int nIndex)
{
    using namespace JasAction;
    // The cast catches negative ids in the same test: -1 becomes the largest unsigned value and is
    // above Last, so only 0 to 36 pass.
    if (unsigned(nIndex) > unsigned(Last))
        return;
    // While a camera road waits in a dialog, a second camera command would
    // run inside it.
    if (m_roads.IsBusy()) {
        // Only commands that work on the camera are held back. Zoom, rotation, view modes,
        // language and the other dialogs still work while a road is running.
        switch (nIndex) {
        case SaveImage: case Connect: case LiveView: case Record: case ImportFeatures: case ExportFeatures:
        case FileAccess: case SaveGenIcamXml: case FeatureSettings:
            return;
        default:
            break;
        }
    }
    switch (nIndex) {
    case SaveImage: OnActionSaveImg(); break;
    case Exit: break; // the main window closes itself on this id
    case ZoomIn: OnActionZoomIn(); break;
    case ZoomOut: OnActionZoomOut(); break;
    case ZoomToFit: OnActionZoomToFit(); break;
    case ActualSize: OnActionZoomResume(); break;
    case RotateLeft: OnActionRotateLeft(); break;
    case RotateRight: OnActionRotateRight(); break;
    case Display30Fps: case Display60Fps: case DisplayOff:
        // The ids 8 to 10 are passed on unchanged as the mode, so renumbering the enum would
        // change what the camera receives.
        OnActionDisplayMode(nIndex);
        m_nDisplayMode = nIndex;
        break;
    case SRMode1: case SRMode2: case SRMode3: case SRMode4: case SRMode5: case SRMode6:
        OnActionSRMode(nIndex);
        m_nSRMode = nIndex;
        break;
    // A second, independent choice beside SRMode1 to SRMode6, kept in its own member. After
    // choosing SRMode3 and then SRModeEx1, 13 and 17 are both remembered.
    case SRModeEx1: case SRModeEx2:
        OnActionSRMode(nIndex);
        m_nSRModeEx = nIndex;
        break;
    case SREngine0: case SREngine2:
        // Here the member is set before the handler runs, because OnActionSREngineMode sends the
        // member and not the id: 19 becomes engine 0 and 20 becomes engine 2. Only then is the
        // choice written to the settings.
        m_nSREngineMode = nIndex == SREngine0 ? 0 : 2;
        OnActionSREngineMode(nIndex);
        SaveRenderEngineToFile();
        break;
    case Connect:
        OnActionConnect();
        if (m_pToolBar) {
            if (QImageButton* pButton = m_pToolBar->button(Connect))
                pButton->ControlClickEvent();
        }
        break;
    case LiveView: OnActionContinousShot(); break;
    case Record: OnActionRecord(true); break;
    case ImportFeatures: OnActionLoadFeatures(); break;
    case ExportFeatures: OnActionSaveFeatures(); break;
    case FileAccess: OnActionFileAccess(); break;
    case AddRemoteCamera: OnActionAddRemoteCamera(); break;
    case SaveGenIcamXml: OnActionSaveGenIcamFile(); break;
    case FeatureSettings: OnCameraFeaturesSetting(); break;
    case Options: OnActionOptions(false); break;
    case IPConfigurator: OnActionIPConfigurator(); break;
    case FirmwareUpdater: OnActionFirmWareUpdator(); break;
    case LangEnglish: OnActionLangEng(); break;
    case LangChinese: OnActionLangCh(); break;
    case UserManual: OnActionOperator(); break;
    case About: OnActionAboutJAS(); break;
    default: break;
    }
}

// The menus and the render widget are told even without a camera; the rest needs one. The pause
// blocks the GUI thread, so every start of a live view through ApplyViewModes takes at least these
// 200 ms.
void QJasCentralWindow::OnActionDisplayMode(int nMode)
{
    emit SigUpdateMenuActions(nMode);
    emit SigDisplayModeChanged(nMode);
    QCameraRef camera = m_roads.CurrentCamera();
    if (!camera)
        return;
    camera->SetDisplayMode(nMode);
    // The display thread takes the new pace on its next turn.
    QThread::msleep(200);
    // repaint draws at once, where update would only ask for it on a later turn of the event loop.
    if (m_pRenderWidget)
        m_pRenderWidget->repaint();
}

void QJasCentralWindow::OnActionSRMode(int nMode)
{
    emit SigUpdateMenuActions(nMode);
    QCameraRef camera = m_roads.CurrentCamera();
    if (camera)
        camera->SetSRMode(nMode);
}

// The action id is only for the menus; the camera and SigSREngineChanged get the engine number
// from m_nSREngineMode, which the caller must have set first.
void QJasCentralWindow::OnActionSREngineMode(int nActionID)
{
    emit SigUpdateMenuActions(nActionID);
    emit SigSREngineChanged(uint(m_nSREngineMode), GetCurCameraID());
    QCameraRef camera = m_roads.CurrentCamera();
    if (camera)
        camera->SetSREngineMode(m_nSREngineMode);
}

// StartLiveView calls this just before the camera starts, so choices made while no camera was open
// take effect then. The SR mode goes out first and the extra one after it, the same way as
// separate clicks would send them.
void QJasCentralWindow::ApplyViewModes()
{
    OnActionDisplayMode(m_nDisplayMode);
    OnActionSRMode(m_nSRMode);
    OnActionSRMode(m_nSRModeEx);
    OnActionSREngineMode(m_nSREngineMode);
}

void QJasCentralWindow::OnActionLoadFeatures()
{
    if (m_pFeaturesWidget)
        m_pFeaturesWidget->LoadCamFeatures();
}

void QJasCentralWindow::OnActionSaveFeatures()
{
    if (m_pFeaturesWidget)
        m_pFeaturesWidget->SaveCamFeatures();
}

void QJasCentralWindow::OnActionZoomIn()
{
    if (m_pRenderWidget)
        m_pRenderWidget->DisplayZoomIn();
}

void QJasCentralWindow::OnActionZoomOut()
{
    if (m_pRenderWidget)
        m_pRenderWidget->DisplayZoomOut();
}

void QJasCentralWindow::OnActionZoomToFit()
{
    if (m_pRenderWidget)
        m_pRenderWidget->DisplayZoomToFit();
}

void QJasCentralWindow::OnActionZoomResume()
{
    if (m_pRenderWidget)
        m_pRenderWidget->DisplayResume();
}

void QJasCentralWindow::OnActionRotateLeft()
{
    if (m_pRenderWidget)
        m_pRenderWidget->RotateLeft();
}

void QJasCentralWindow::OnActionRotateRight()
{
    if (m_pRenderWidget)
        m_pRenderWidget->RotateRight();
}

// ---- camera roads (run by QJasCameraRoads) -----------------------------------------------------------

void QJasCentralWindow::OnOpenCamera(long lCamID)
{
    // A new connection may show the packet-loss hint again.
    if (m_roads.Open(lCamID))
        m_bAdjustHintShowing.store(false);
}

void QJasCentralWindow::OnCloseCamera(long lCamID)
{
    m_roads.Close(lCamID);
}

void QJasCentralWindow::OnActionConnect()
{
    m_roads.Connect();
}

// Called through the camera's callback, so it must do no more than emit. The slot runs on the GUI
// thread, where m_roads queues the disconnect if another road is running.
void QJasCentralWindow::OnCameraDisconnectCallBack(long lCameraID)
{
    emit SigCameraDisconnect(lCameraID);
}

void QJasCentralWindow::OnCameraDisconnect(long lCameraID)
{
    m_roads.Disconnect(lCameraID);
}

long QJasCentralWindow::AddCamera(QString strIP)
{
    // The device list registers the remote camera under the network item
    // the user had chosen.
    return m_pDevListWidget ? m_pDevListWidget->AddCamera(strIP) : 0;
}

void QJasCentralWindow::CheckGigESpeed()
{
    m_roads.CheckGigESpeed();
}

void QJasCentralWindow::OnActionContinousShot()
{
    m_roads.ToggleLiveView();
}

void QJasCentralWindow::OnContinousShot()
{
    m_roads.StartLiveView();
}

void QJasCentralWindow::OnStopContinousShot(bool bClosing)
{
    m_roads.StopLiveView(bClosing);
}

void QJasCentralWindow::OnActionRecord(bool bUser)
{
    m_roads.Record(bUser);
}

void QJasCentralWindow::OnActionSaveImg()
{
    m_roads.SaveImage();
}

void QJasCentralWindow::OnActionSaveGenIcamFile()
{
    m_roads.SaveGenIcamXml();
}

void QJasCentralWindow::OnUpdateCaptureBtnAndAction(bool bCapturing)
{
    m_roads.ShowCaptureState(bCapturing);
}

// ---- messages from camera threads ---------------------------------------------------------------------

void QJasCentralWindow::OnShowMsg(QString strTitle, QString strDetail, int nIconType)
{
    if (m_bMsgBoxShowing.load())
        return;
    emit SigShowMsg(strTitle, strDetail, nIconType);
}

void QJasCentralWindow::OnShowSaveMsg(QString strMsg, QString strSavePath)
{
    // Never dropped: a new notice replaces the toast on screen, so the end
    // of a capture is told even right after another save.
    emit SigShowSaveMsg(strMsg, strSavePath);
}

void QJasCentralWindow::UpdateCaptureBtnAndAction(bool bCapturing)
{
    emit SigUpdateCaptureBtnAndAction(bCapturing);
}

void QJasCentralWindow::OnStopRecording()
{
    emit SigStopRecording();
}

bool QJasCentralWindow::IsEmbedWidgetVisible()
{
    return m_bEmbedVisible.load();
}

// Shows the hint once per connection: the flag is set when it appears and is cleared only by a new
// successful open or by the hint's accept button.
void QJasCentralWindow::OnShowAdjustMsg(QString strTitle, QString strDetail)
{
    if (m_bAdjustHintShowing.load())
        return;
    emit SigAdjustShowMsg(strTitle, strDetail);
}

void QJasCentralWindow::OnSigShowMsg(QString strTitle, QString strDetail, int nIconType)
{
    if (!m_pMsgBoxDlg)
        return;
    // Two threads can both pass the test in OnShowMsg before the flag is set. The second message
    // then arrives inside the first one's exec() and replaces the text in the open box, so no
    // second box is nested in it.
    if (m_bMsgBoxShowing.load() && m_pMsgBoxDlg->isVisible()) {
        m_pMsgBoxDlg->SetMsgText(strTitle, strDetail, false, nIconType);
        return;
    }
    m_bMsgBoxShowing.store(true);
    m_pMsgBoxDlg->SetMsgText(strTitle, strDetail, false, nIconType);
    m_pMsgBoxDlg->exec(false);
    // Cleared only after exec() returns, so messages are let through again once the user has
    // closed the box.
    m_bMsgBoxShowing.store(false);
}

void QJasCentralWindow::OnSigShowSaveMsg(QString strMsg, QString strSavePath)
{
    m_bSaveHintShowing.store(true);
    // InitCtrl gives the dialog this window as parent. If there is an outer window the first
    // notice replaces it with one that belongs there, and later notices reuse that one.
    if (!m_pSaveDoneHintDlg || m_pSaveDoneHintDlg->parentWidget() != MainWindow()) {
        delete m_pSaveDoneHintDlg;
        m_pSaveDoneHintDlg = NewWidget<QSaveDoneHintDlg>(MainWindow(), strMsg, strSavePath);
        if (!m_pSaveDoneHintDlg) {
            m_bSaveHintShowing.store(false);
            return;
        }
        connect(m_pSaveDoneHintDlg, &QDialog::finished, this, [this]() { m_bSaveHintShowing.store(false); });
    }
    // Non-blocking: a road that shows a toast goes on at once, and a new
    // toast reuses the one on screen.
    m_pSaveDoneHintDlg->SetMsgText(strMsg, strSavePath);
    m_pSaveDoneHintDlg->show();
    m_pSaveDoneHintDlg->raise();
}

// Shown without blocking, so the live view goes on behind it, and the flag is set before it
// appears.
void QJasCentralWindow::OnSigShowAdjustMsg(QString strTitle, QString strDetail)
{
    if (!m_pHintAdjustDlg)
        return;
    m_bAdjustHintShowing.store(true);
    m_pHintAdjustDlg->SetMsgText(strTitle, strDetail);
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    // Puts the hint in the lower right corner, 20 pixels above the bottom edge. For a window at
    // (100, 50) of 1200 x 800 and a hint of 300 x 120, x is 100 + 1200 - 300 = 1000 and y is 50 +
    // 800 - 120 - 20 = 710.
    m_pHintAdjustDlg->move(topLeft.x() + width() - m_pHintAdjustDlg->width(),
                           topLeft.y() + height() - m_pHintAdjustDlg->height() - 20);
    m_pHintAdjustDlg->show();
}

// Declining leaves m_bAdjustHintShowing set, so the hint stays away for the rest of this
// connection. Accepting clears it, stops the live view first and then opens the options on the
// network page.
void QJasCentralWindow::OnSigAdjustMsgBtn(bool bAdjust)
{
    if (!bAdjust)
        return;
    m_bAdjustHintShowing.store(false);
    OnStopContinousShot(false);
    OnActionOptions(true);
}

void QJasCentralWindow::OnLossPacketSerious()
{
    // Goes through OnShowAdjustMsg and not straight to the slot, so repeated loss reports from the
    // render widget meet the same once-only test.
    OnShowAdjustMsg(QObject::tr("Hint"), tr("The packet loss is too much.Please adjust the bandwidth."));
}

void QJasCentralWindow::OnSigStopRecording()
{
    // False means no user asked: a running recording or capture is stopped without the saved
    // message, and nothing is started if none is running.
    OnActionRecord(false);
}

// ---- dialogs (opened by QJasMenuDialogs) -------------------------------------------------------------

void QJasCentralWindow::DeleteFeatureSettingDlg()
{
    m_dialogs.DropFeatureSettings();
}

void QJasCentralWindow::OnCameraFeaturesSetting()
{
    m_dialogs.OpenFeatureSettings();
}

// The dialog is only hidden here; deleting it is left to m_dialogs. The feature tree is then
// refreshed.
void QJasCentralWindow::OnClassifedFeatuerClosed()
{
    if (QClassifiedFeaturesWidget* pDialog = FeatureSettingDlg())
        pDialog->hide();
    if (m_pFeaturesWidget)
        m_pFeaturesWidget->UpdateFeatures(static_cast<_FEATURES_UPDATE_TYPE_>(0), QString());
}

void QJasCentralWindow::ChangeFeatureSettingWidget(long lCamID)
{
    m_dialogs.ShowFeatureSettingsOf(lCamID);
}

// bNetworkPage is true when the packet-loss hint leads here and false for the Options command.
void QJasCentralWindow::OnActionOptions(bool bNetworkPage)
{
    m_dialogs.Options(bNetworkPage);
}

void QJasCentralWindow::OnActionFileAccess()
{
    m_dialogs.FileAccess();
}

void QJasCentralWindow::OnActionAboutJAS()
{
    m_dialogs.About();
}

void QJasCentralWindow::OnActionAddRemoteCamera()
{
    m_dialogs.AddRemoteCamera();
}

void QJasCentralWindow::OnActionIPConfigurator()
{
    m_dialogs.StartSideTool(QStringLiteral("DRUX_IP_Config"));
}

void QJasCentralWindow::OnActionFirmWareUpdator()
{
    m_dialogs.StartSideTool(QStringLiteral("DRUX_Firmware_Update"));
}

void QJasCentralWindow::OnActionOperator()
{
    m_dialogs.OpenUserManual();
}

// ---- language, layout, view flags, render engine --------------------------------------------------

bool QJasCentralWindow::InitLanguageVersion()
{
    return m_language.Init(ProgramDir(), m_strInitError);
}

void QJasCentralWindow::SaveLanguageVersion()
{
    m_language.Store();
}

void QJasCentralWindow::OnActionLangEng()
{
    // The toolbar is refreshed after the switch, so that it picks up its texts in the new
    // language. The docks are renamed through changeEvent.
    m_language.SwitchToEnglish();
    if (m_pToolBar)
        m_pToolBar->RefreshWidgetInfo();
}

void QJasCentralWindow::OnActionLangCh()
{
    // Unlike English this needs the program directory and can fail; the toolbar then keeps its
    // present texts.
    if (!m_language.SwitchToChinese(ProgramDir()))
        return;
    if (m_pToolBar)
        m_pToolBar->RefreshWidgetInfo();
}

void QJasCentralWindow::InitClientSize()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    // On the very first start there is no stored layout to read, and the arrangement made by
    // InitCtrl stands.
    if (!pCfg || !m_pRenderWidget || pCfg->IsFirstStartClient())
        return;
    ReadSettings();
}

void QJasCentralWindow::ReadSettings()
{
    m_layout.ReadLayout();
    // Reading the layout may show or hide the embedded information dock, so the copy for the
    // camera threads is taken again. LoadViewFlage does the same for the same reason.
    UpdateEmbedVisibleFlag();
}

void QJasCentralWindow::WriteSettings()
{
    m_layout.WriteLayout();
}

void QJasCentralWindow::LoadViewFlage()
{
    m_layout.LoadViewFlags();
    UpdateEmbedVisibleFlag();
}

void QJasCentralWindow::SaveViewFlageToFile()
{
    m_layout.SaveViewFlags();
}

void QJasCentralWindow::LoadRenderEngine()
{
    // Without a configuration object the member keeps the value it already has.
    if (QLocalCfg* pCfg = QLocalCfg::Instance())
        m_nSREngineMode = pCfg->GetRenderEngine();
}

void QJasCentralWindow::SaveRenderEngineToFile()
{
    if (QLocalCfg* pCfg = QLocalCfg::Instance())
        pCfg->SetRenderEngine(m_nSREngineMode);
}
