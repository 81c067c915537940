/*
 * Builds the frameless main window with its title bar menus and keeps the menu entries in step
 * with the camera. InitWidget() runs the build steps in a fixed order, because the menus need the
 * action group and the central window made before them. A triggered entry leaves through the
 * shared action group to the central window's dispatcher; signals coming back change enabled
 * states, texts and check marks. Entries are found through GetAction() by the id in their data.
 * Connected, acquiring and recording flags are remembered so that texts can be rebuilt after a
 * language change.
 */
#include "QJasMainWindow.h"

#include "JasDefine.h"
#include "QCamera.h"
#include "QCameraRef.h"
#include "QImageButton.h"
#include "QJasActionId.h"
#include "QJasCentralWindow.h"
#include "QLocalCfg.h"
#include "QMenuEx.h"
#include "QMessageBoxDlg.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QVBoxLayout>

#include <new>

namespace {

// The entries whose enabled state follows the selection and the camera.
const int kManagedIds[] = {JasAction::SaveImage,      JasAction::ZoomIn,          JasAction::ZoomOut,
                           JasAction::ZoomToFit,      JasAction::ActualSize,      JasAction::Connect,
                           JasAction::LiveView,       JasAction::Record,          JasAction::ImportFeatures,
                           JasAction::ExportFeatures, JasAction::AddRemoteCamera, JasAction::SaveGenIcamXml};

} // namespace

QJasMainWindow::QJasMainWindow(QWidget* parent)
    : QMainWindowEx(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

// Releasing here deletes the menus, which have no parent, and takes the central window down while
// this class's members still exist, rather than leaving it to the base class's child cleanup.
QJasMainWindow::~QJasMainWindow()
{
    Release();
}

QRect QJasMainWindow::InitialGeometry(const QSize& desktop)
{
    const int nW = desktop.width();
    const int nH = desktop.height();
    // Both limits must be met; 1920 x 720 takes the proportional branch. On 1920 x 1080 the fixed
    // size starts at left 309, top 130.
    if (nW >= 1280 && nH >= 800)
        return QRect(int((nW - 1302) * 0.5), int((nH - 820) * 0.5), 1303, 821);
    // Both corners belong to the window.
    return QRect(QPoint(int(0.11 * nW), int(0.025 * nH)), QPoint(int(0.78 * nW), int(0.95 * nH)));
}

bool QJasMainWindow::InitWidget()
{
    QString strTitle = QStringLiteral("DRUX CAPTURE %1").arg(QString::fromLatin1(kJasVersion));
    SetTitleText(strTitle);
    setWindowIcon(QIcon(QStringLiteral(":/JAS/Resources/JAS.ico")));
    // The order matters and the chain stops at the first failure: InitMenu() needs what InitCtrl()
    // creates, and InitSignals() connects the same objects. Release() then clears whatever was
    // built so far.
    if (!InitCtrl() || !InitMenu() || !InitLayout() || !InitSignals()) {
        // InitCtrl() may already have left the central window's own reason, which must not be
        // overwritten by the general one.
        if (m_strInitError.isEmpty())
            m_strInitError = QStringLiteral("the main window could not be built");
        Release();
        return false;
    }
    // The window starts with the camera entries off; UpdateMenuBarActions() turns them on later.
    // Feature settings is not in kManagedIds, so it is switched off separately.
    SetMenuBarActionEnable(false);
    if (QAction* pFeature = GetAction(JasAction::FeatureSettings))
        pFeature->setEnabled(false);
    setGeometry(InitialGeometry(QApplication::desktop()->geometry().size()));
    return true;
}

bool QJasMainWindow::InitCtrl()
{
    m_pActionGroup = new (std::nothrow) QActionGroup(this);
    if (!m_pActionGroup)
        return false;
    // An action group is exclusive by default. This one only gathers the entries behind a single
    // triggered signal; the one check mark among the display modes is kept by
    // OnSigUpdateMenuActions().
    m_pActionGroup->setExclusive(false);
    m_pCentralWnd = new (std::nothrow) QJasCentralWindow(this);
    if (!m_pCentralWnd)
        return false;
    if (!m_pCentralWnd->InitWidget()) {
        m_strInitError = m_pCentralWnd->InitError();
        return false;
    }
    return true;
}

// Creates an entry owned by the window; neither the menu nor the group takes ownership. The id
// stored as data is the key GetAction() searches for, so it must be unique within the group. A
// null return lets InitMenu() chain the calls with && and stop at the first failure.
QAction* QJasMainWindow::AddAction(QMenuEx* pMenu, const QString& strText, int nId, bool bCheckable)
{
    auto* pAction = new (std::nothrow) QAction(strText, this);
    if (!pAction)
        return nullptr;
    pAction->setFont(m_menuFont);
    pAction->setData(nId);
    pAction->setCheckable(bCheckable);
    pMenu->addAction(pAction);
    m_pActionGroup->addAction(pAction);
    return pAction;
}

bool QJasMainWindow::InitMenu()
{
    if (!m_pActionGroup || !m_pCentralWnd)
        return false;
    // The font has to be ready before the first entry is made, because AddAction() copies it into
    // each one.
    m_menuFont = font();
    m_menuFont.setPixelSize(14);
    m_menuFont.setFamily(QStringLiteral("FZShuSong-Z01S"));
    setFont(m_menuFont);

    // The table holds the addresses of the members, so the loop fills the members themselves. If
    // it stops halfway, Release() still finds and deletes the menus already made.
    struct TopMenu {
        QMenuEx** ppMenu;
        QImageButton** ppButton;
        QString strTitle;
    } menus[] = {{&m_pFileMenu, &m_pFileBtn, tr("File")},          {&m_pViewMenu, &m_pViewBtn, tr("View")},
                 {&m_pCameraMenu, &m_pCameraBtn, tr("Camera")},    {&m_pSettingMenu, &m_pSettingBtn, tr("Setting")},
                 {&m_pToolMenu, &m_pToolBtn, tr("Tool")},          {&m_pLangMenu, &m_pLangBtn, tr("Lang")},
                 {&m_pHelpMenu, &m_pHelpBtn, tr("Help")}};
    for (TopMenu& menu : menus) {
        *menu.ppMenu = new (std::nothrow) QMenuEx(nullptr);
        if (!*menu.ppMenu)
            return false;
        (*menu.ppMenu)->setTitle(menu.strTitle);
        *menu.ppButton = AddTitleBarMenu(menu.strTitle, *menu.ppMenu);
        if (!*menu.ppButton)
            return false;
    }

    bool bOk = AddAction(m_pFileMenu, tr("Capture and Save"), JasAction::SaveImage) &&
               AddAction(m_pFileMenu, tr("Exit"), JasAction::Exit) &&
               AddAction(m_pViewMenu, tr("Zoom in"), JasAction::ZoomIn) &&
               AddAction(m_pViewMenu, tr("Zoom out"), JasAction::ZoomOut) &&
               AddAction(m_pViewMenu, tr("Fit to Window"), JasAction::ZoomToFit) &&
               AddAction(m_pViewMenu, tr("Actual Size"), JasAction::ActualSize);
    if (!bOk)
        return false;
    m_pViewMenu->addSeparator();
    m_pDisplayModeMenu = new (std::nothrow) QMenuEx(nullptr);
    if (!m_pDisplayModeMenu)
        return false;
    m_pDisplayModeMenu->setFont(m_menuFont);
    m_pDisplayModeMenu->setTitle(tr("Display Mode"));
    m_pViewMenu->addMenu(m_pDisplayModeMenu);
    bOk = AddAction(m_pDisplayModeMenu, tr("30 fps"), JasAction::Display30Fps, true) &&
          AddAction(m_pDisplayModeMenu, tr("60 fps"), JasAction::Display60Fps, true) &&
          AddAction(m_pDisplayModeMenu, tr("Disable Display"), JasAction::DisplayOff, true);
    // A settings store that cannot be obtained also counts as a failed build, although no setting
    // is read here.
    if (!bOk || !QLocalCfg::Instance())
        return false;
    m_pViewMenu->addSeparator();
    // Without a popup the View menu simply lacks the dock and toolbar toggles. The toggles do not
    // join the action group, so they never reach OnMenuActionTriggered() and GetAction() does not
    // find them.
    if (QMenu* pPopup = m_pCentralWnd->CreatePopupMenuEx()) {
        // The toggles stay owned by the docks and the toolbar; the popup's
        // separators belong to the popup and go with it, so the View menu
        // gets separators of its own in their places.
        for (QAction* pAction : pPopup->actions()) {
            if (pAction->isSeparator())
                m_pViewMenu->addSeparator();
            else
                m_pViewMenu->addAction(pAction);
        }
        // The popup is destroyed only when control is back in the event loop; its actions have
        // been handed on by then.
        pPopup->deleteLater();
    }

    bOk = AddAction(m_pCameraMenu, tr("Connect Camera"), JasAction::Connect) &&
          AddAction(m_pCameraMenu, tr("Start Acquisition"), JasAction::LiveView) &&
          AddAction(m_pCameraMenu, tr("Start Recording"), JasAction::Record) &&
          AddAction(m_pCameraMenu, tr("Add Remote Camera"), JasAction::AddRemoteCamera);
    if (!bOk)
        return false;
    m_pCameraMenu->addSeparator();
    bOk = AddAction(m_pCameraMenu, tr("Import Features"), JasAction::ImportFeatures) &&
          AddAction(m_pCameraMenu, tr("Export Features"), JasAction::ExportFeatures);
    if (!bOk)
        return false;
    m_pCameraMenu->addSeparator();
    bOk = AddAction(m_pCameraMenu, tr("Save GenIcam XML"), JasAction::SaveGenIcamXml) &&
          AddAction(m_pSettingMenu, tr("Feature"), JasAction::FeatureSettings) &&
          AddAction(m_pSettingMenu, tr("Option"), JasAction::Options) &&
          AddAction(m_pToolMenu, tr("IP Configurator"), JasAction::IPConfigurator) &&
          AddAction(m_pToolMenu, tr("Firmware Updater"), JasAction::FirmwareUpdater) &&
          AddAction(m_pLangMenu, tr("English"), JasAction::LangEnglish) &&
          AddAction(m_pLangMenu, tr("Chinese"), JasAction::LangChinese) &&
          AddAction(m_pHelpMenu, tr("User Manual"), JasAction::UserManual) &&
          AddAction(m_pHelpMenu, tr("About"), JasAction::About);
    return bOk;
}

bool QJasMainWindow::InitLayout()
{
    m_pLayout = new (std::nothrow) QVBoxLayout();
    if (!m_pLayout)
        return false;
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->addWidget(m_pCentralWnd);
    SetLayoutEx(m_pLayout);
    return true;
}

// Each connect() result converts to false when the connection fails, so one failed connection
// fails the whole start.
bool QJasMainWindow::InitSignals()
{
    using C = QJasCentralWindow;
    using M = QJasMainWindow;
    // Slots run in the order they were connected, so the central window handles an entry before
    // this window does. For Exit that means the dispatcher has seen it before close() is called.
    return connect(m_pActionGroup, &QActionGroup::triggered, m_pCentralWnd, &C::OnMenuActionTriggered) &&
           connect(m_pActionGroup, &QActionGroup::triggered, this, &M::OnMenuActionTriggered) &&
           connect(m_pCentralWnd, &C::SigUpdateMenuBarActions, this, &M::UpdateMenuBarActions) &&
           connect(m_pCentralWnd, &C::SigUpdateRecAction, this, &M::OnSigUpdateRecAction) &&
           connect(m_pCentralWnd, &C::SigUpdateMenuActions, this, &M::OnSigUpdateMenuActions) &&
           connect(m_pCentralWnd, &C::SigEnabledZoom, this, &M::OnSigEnabledZoom) &&
           connect(m_pCentralWnd, &C::SigSREngineChanged, this, &M::OnSigSREngineChanged);
}

// Undoes the build, complete or partial. Pointers are cleared after deletion, so a second call,
// such as the destructor's after a failed InitWidget(), does no harm.
void QJasMainWindow::Release()
{
    // The group goes first: from here on no entry can reach the central window's dispatcher, and
    // GetAction() returns null, which turns late state updates into no-ops. The entries themselves
    // stay alive as children of the window.
    delete m_pActionGroup;
    m_pActionGroup = nullptr;
    QMenuEx** menus[] = {&m_pFileMenu,    &m_pViewMenu, &m_pDisplayModeMenu, &m_pCameraMenu,
                         &m_pSettingMenu, &m_pToolMenu, &m_pLangMenu,        &m_pHelpMenu};
    // The Display Mode menu needs its own place in this list, because addMenu() does not make the
    // View menu its owner.
    for (QMenuEx** ppMenu : menus) {
        delete *ppMenu;
        *ppMenu = nullptr;
    }
    delete m_pCentralWnd;
    m_pCentralWnd = nullptr;
    delete m_pLayout;
    m_pLayout = nullptr;
}

// The order is that of the table in InitMenu(). The pointers are null until InitMenu() has made
// the buttons.
QList<QImageButton*> QJasMainWindow::TitleMenuButtons() const
{
    return {m_pFileBtn, m_pViewBtn, m_pCameraBtn, m_pSettingBtn, m_pToolBtn, m_pLangBtn, m_pHelpBtn};
}

// Searches the group for the entry whose data equals the id. Null when the id is unknown or the
// group does not exist, before InitCtrl() or after Release(), so callers test the result.
QAction* QJasMainWindow::GetAction(long lActionID)
{
    if (!m_pActionGroup)
        return nullptr;
    for (QAction* pAction : m_pActionGroup->actions()) {
        bool bOk = false;
        // toInt() returns 0 for data that is missing or not a number; bOk keeps such an action
        // from matching an id of 0.
        if (pAction->data().toInt(&bOk) == lActionID && bOk)
            return pAction;
    }
    return nullptr;
}

// Switches the managed entries and the Display Mode menu together. All entries are looked up
// before the first one is changed, so a missing entry leaves every state as it was.
void QJasMainWindow::SetMenuBarActionEnable(bool bEnable)
{
    QList<QAction*> actions;
    for (int nId : kManagedIds) {
        QAction* pAction = GetAction(nId);
        if (!pAction)
            return;
        actions.append(pAction);
    }
    if (!m_pDisplayModeMenu)
        return;
    for (QAction* pAction : actions)
        pAction->setEnabled(bEnable);
    m_pDisplayModeMenu->setEnabled(bEnable);
}

// Sets the enabled states for a selection type and, for types 5 and 6, for the state of the given
// camera. Each branch first puts all managed entries into one state and then corrects the
// exceptions, so nothing carries over from the previous selection.
void QJasMainWindow::UpdateMenuBarActions(int nType, int nCameraID)
{
    // Checked up front because the branches below dereference GetAction() without testing it.
    for (int nId : kManagedIds) {
        if (!GetAction(nId))
            return;
    }
    QAction* pFeature = GetAction(JasAction::FeatureSettings);
    if (!pFeature || !m_pDisplayModeMenu)
        return;
    // This type leaves a single managed entry usable, Add Remote Camera.
    if (nType == 3) {
        SetMenuBarActionEnable(false);
        GetAction(JasAction::AddRemoteCamera)->setEnabled(true);
        return;
    }
    if (nType != 5 && nType != 6) {
        SetMenuBarActionEnable(false);
        return;
    }
    // State and frame flag are copied and the camera reference is given up before the menu is
    // touched, so it is not held during the interface updates. An id without a camera changes
    // nothing.
    QCameraRef camera = QCameraRef::LookUp(nCameraID);
    if (!camera)
        return;
    const int nState = camera->GetCameraState();
    const bool bFrame = camera->IsHaveFrameData();
    camera.Reset();
    switch (nState) {
    case CAMERA_STATE_CLOSED:
        SetMenuBarActionEnable(false);
        GetAction(JasAction::Connect)->setEnabled(true);
        pFeature->setEnabled(false);
        UpdateConnectBtn(false);
        UpdateContinousBtn(false);
        break;
    case CAMERA_STATE_OPENED:
        // With a frame present, ten of the twelve managed entries end up enabled; without one,
        // five. Record and Add Remote Camera stay off in both cases, as does the Display Mode
        // menu.
        SetMenuBarActionEnable(false);
        for (int nId : {JasAction::Connect, JasAction::LiveView, JasAction::ImportFeatures, JasAction::ExportFeatures,
                        JasAction::SaveGenIcamXml})
            GetAction(nId)->setEnabled(true);
        if (bFrame) {
            for (int nId : {JasAction::SaveImage, JasAction::ZoomIn, JasAction::ZoomOut, JasAction::ZoomToFit,
                            JasAction::ActualSize})
                GetAction(nId)->setEnabled(true);
        }
        pFeature->setEnabled(true);
        UpdateConnectBtn(true);
        UpdateContinousBtn(false);
        break;
    case CAMERA_STATE_GRABBING:
        // Here it is shorter to enable everything and take three entries away. Record and the
        // Display Mode menu become usable in this state only.
        SetMenuBarActionEnable(true);
        for (int nId : {JasAction::ImportFeatures, JasAction::ExportFeatures, JasAction::AddRemoteCamera})
            GetAction(nId)->setEnabled(false);
        pFeature->setEnabled(true);
        UpdateConnectBtn(true);
        UpdateContinousBtn(true);
        break;
    // A state not listed above leaves entries and texts as they are.
    default:
        break;
    }
}

// The flag is stored even if the entry is missing, since RefreshWidgetInfo() passes it back in to
// rebuild the text in a new language. The next two methods work the same way.
void QJasMainWindow::UpdateConnectBtn(bool bConnected)
{
    m_bConnected = bConnected;
    if (QAction* pAction = GetAction(JasAction::Connect))
        pAction->setText(bConnected ? tr("Disconnect Camera") : tr("Connect Camera"));
}

void QJasMainWindow::UpdateContinousBtn(bool bAcquiring)
{
    m_bAcquiring = bAcquiring;
    if (QAction* pAction = GetAction(JasAction::LiveView))
        pAction->setText(bAcquiring ? tr("Stop Acquisition") : tr("Start Acquisition"));
}

void QJasMainWindow::OnSigUpdateRecAction(bool bRecording)
{
    m_bRecording = bRecording;
    if (QAction* pAction = GetAction(JasAction::Record))
        pAction->setText(bRecording ? tr("Stop Recording") : tr("Start Recording"));
}

// Moves the check mark to one display mode. The range test and the loop rely on the display ids
// being consecutive, from Display30Fps up to DisplayOff; an id placed between them would be
// treated as a display mode too.
void QJasMainWindow::OnSigUpdateMenuActions(int nActionID)
{
    if (nActionID < JasAction::Display30Fps || nActionID > JasAction::DisplayOff)
        return;
    for (int nId = JasAction::Display30Fps; nId <= JasAction::DisplayOff; ++nId) {
        // setChecked() does not emit triggered, so this update does not come back through the
        // action group as a user command.
        if (QAction* pAction = GetAction(nId))
            pAction->setChecked(nId == nActionID);
    }
}

// Sets the two zoom entries independently of each other, on top of what UpdateMenuBarActions()
// decided. The next call of that method sets them again from the camera state alone.
void QJasMainWindow::OnSigEnabledZoom(bool bInabled, bool bOutabled)
{
    QAction* pIn = GetAction(JasAction::ZoomIn);
    QAction* pOut = GetAction(JasAction::ZoomOut);
    if (!pIn || !pOut)
        return;
    pIn->setEnabled(bInabled);
    pOut->setEnabled(bOutabled);
}

// The mode is not used; type 5 selects the branch of UpdateMenuBarActions() that reads the
// camera's state afresh.
void QJasMainWindow::OnSigSREngineChanged(uint, long lCameraID)
{
    UpdateMenuBarActions(5, int(lCameraID));
}

// Only Exit is handled here; the other entries belong to the central window's dispatcher. close()
// leads to closeEvent(), so Exit asks the same question as closing the window.
void QJasMainWindow::OnMenuActionTriggered(QAction* pAction)
{
    if (pAction && pAction->data().toInt() == JasAction::Exit)
        close();
}

void QJasMainWindow::closeEvent(QCloseEvent* event)
{
    // After Release() or a failed start there is no central window to close and nothing to ask
    // about.
    if (!m_pCentralWnd) {
        QMainWindowEx::closeEvent(event);
        return;
    }
    QMessageBoxDlg box(this);
    box.SetMsgText(tr("Hint"), tr("Exit the client?"), true, 0);
    const QRect desktop = QApplication::desktop()->geometry();
    box.move((desktop.width() - box.width()) / 2, (desktop.height() - box.height()) / 2);
    // Only a result of 1 closes. The central window is closed before the event is accepted, while
    // the main window is still intact; any other result ignores the event and the program goes on.
    if (box.exec(false) == 1) {
        m_pCentralWnd->close();
        event->accept();
    } else {
        event->ignore();
    }
}

// Qt sends LanguageChange when a translator is installed or removed, which is how a language
// switch reaches the menus.
void QJasMainWindow::changeEvent(QEvent* event)
{
    QMainWindowEx::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

// Sets the menu texts again in the current language. The source strings must match those in
// InitMenu(), and an entry added there needs a row here, or it keeps its old language. Null tests
// cover a language change that arrives before the menus are built.
void QJasMainWindow::RefreshWidgetInfo()
{
    struct Group {
        QMenuEx* pMenu;
        QImageButton* pButton;
        QString strTitle;
    } groups[] = {{m_pFileMenu, m_pFileBtn, tr("File")},          {m_pViewMenu, m_pViewBtn, tr("View")},
                  {m_pCameraMenu, m_pCameraBtn, tr("Camera")},    {m_pSettingMenu, m_pSettingBtn, tr("Setting")},
                  {m_pToolMenu, m_pToolBtn, tr("Tool")},          {m_pLangMenu, m_pLangBtn, tr("Lang")},
                  {m_pHelpMenu, m_pHelpBtn, tr("Help")}};
    for (const Group& group : groups) {
        if (group.pMenu)
            group.pMenu->setTitle(group.strTitle);
        if (group.pButton)
            group.pButton->setText(group.strTitle);
    }
    if (m_pDisplayModeMenu)
        m_pDisplayModeMenu->setTitle(tr("Display Mode"));
    const struct {
        int nId;
        QString strText;
    } texts[] = {{JasAction::SaveImage, tr("Capture and Save")},
                 {JasAction::Exit, tr("Exit")},
                 {JasAction::ZoomIn, tr("Zoom in")},
                 {JasAction::ZoomOut, tr("Zoom out")},
                 {JasAction::ZoomToFit, tr("Fit to Window")},
                 {JasAction::ActualSize, tr("Actual Size")},
                 {JasAction::Display30Fps, tr("30 fps")},
                 {JasAction::Display60Fps, tr("60 fps")},
                 {JasAction::DisplayOff, tr("Disable Display")},
                 {JasAction::AddRemoteCamera, tr("Add Remote Camera")},
                 {JasAction::ImportFeatures, tr("Import Features")},
                 {JasAction::ExportFeatures, tr("Export Features")},
                 {JasAction::SaveGenIcamXml, tr("Save GenIcam XML")},
                 {JasAction::FeatureSettings, tr("Feature")},
                 {JasAction::Options, tr("Option")},
                 {JasAction::IPConfigurator, tr("IP Configurator")},
                 {JasAction::FirmwareUpdater, tr("Firmware Updater")},
                 {JasAction::LangEnglish, tr("English")},
                 {JasAction::LangChinese, tr("Chinese")},
                 {JasAction::UserManual, tr("User Manual")},
                 {JasAction::About, tr("About")}};
    for (const auto& text : texts) {
        if (QAction* pAction = GetAction(text.nId))
            pAction->setText(text.strText);
    }
    // Connect, Start Acquisition and Start Recording are absent from the table because their texts
    // depend on state; the remembered flags choose the right one, for example Stop Recording while
    // m_bRecording is true.
    UpdateConnectBtn(m_bConnected);
    UpdateContinousBtn(m_bAcquiring);
    OnSigUpdateRecAction(m_bRecording);
}
