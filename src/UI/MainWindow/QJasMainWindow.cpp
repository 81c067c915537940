#include "QJasMainWindow.h"

#include "JasDefine.h"
#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QImageButton.h"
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
const int kManagedIds[] = {0, 2, 3, 4, 5, 21, 22, 23, 24, 25, 27, 28};

} // namespace

QJasMainWindow::QJasMainWindow(QWidget* parent)
    : QMainWindowEx(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

QJasMainWindow::~QJasMainWindow()
{
    Release();
}

QRect QJasMainWindow::InitialGeometry(const QSize& desktop)
{
    const int nW = desktop.width();
    const int nH = desktop.height();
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
    if (!InitCtrl() || !InitMenu() || !InitLayout() || !InitSignals()) {
        if (m_strInitError.isEmpty())
            m_strInitError = QStringLiteral("the main window could not be built");
        Release();
        return false;
    }
    SetMenuBarActionEnable(false);
    if (QAction* pFeature = GetAction(29))
        pFeature->setEnabled(false);
    setGeometry(InitialGeometry(QApplication::desktop()->geometry().size()));
    return true;
}

bool QJasMainWindow::InitCtrl()
{
    m_pActionGroup = new (std::nothrow) QActionGroup(this);
    if (!m_pActionGroup)
        return false;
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
    m_menuFont = font();
    m_menuFont.setPixelSize(14);
    m_menuFont.setFamily(QStringLiteral("FZShuSong-Z01S"));
    setFont(m_menuFont);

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

    bool bOk = AddAction(m_pFileMenu, tr("Capture and Save"), 0) && AddAction(m_pFileMenu, tr("Exit"), 1) &&
               AddAction(m_pViewMenu, tr("Zoom in"), 2) && AddAction(m_pViewMenu, tr("Zoom out"), 3) &&
               AddAction(m_pViewMenu, tr("Fit to Window"), 4) && AddAction(m_pViewMenu, tr("Actual Size"), 5);
    if (!bOk)
        return false;
    m_pViewMenu->addSeparator();
    m_pDisplayModeMenu = new (std::nothrow) QMenuEx(nullptr);
    if (!m_pDisplayModeMenu)
        return false;
    m_pDisplayModeMenu->setFont(m_menuFont);
    m_pDisplayModeMenu->setTitle(tr("Display Mode"));
    m_pViewMenu->addMenu(m_pDisplayModeMenu);
    bOk = AddAction(m_pDisplayModeMenu, tr("30 fps"), 8, true) && AddAction(m_pDisplayModeMenu, tr("60 fps"), 9, true) &&
          AddAction(m_pDisplayModeMenu, tr("Disable Display"), 10, true);
    if (!bOk || !QLocalCfg::Instance())
        return false;
    m_pViewMenu->addSeparator();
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
        pPopup->deleteLater();
    }

    bOk = AddAction(m_pCameraMenu, tr("Connect Camera"), 21) && AddAction(m_pCameraMenu, tr("Start Acquisition"), 22) &&
          AddAction(m_pCameraMenu, tr("Start Recording"), 23) && AddAction(m_pCameraMenu, tr("Add Remote Camera"), 27);
    if (!bOk)
        return false;
    m_pCameraMenu->addSeparator();
    bOk = AddAction(m_pCameraMenu, tr("Import Features"), 24) && AddAction(m_pCameraMenu, tr("Export Features"), 25);
    if (!bOk)
        return false;
    m_pCameraMenu->addSeparator();
    bOk = AddAction(m_pCameraMenu, tr("Save GenIcam XML"), 28) && AddAction(m_pSettingMenu, tr("Feature"), 29) &&
          AddAction(m_pSettingMenu, tr("Option"), 30) && AddAction(m_pToolMenu, tr("IP Configurator"), 31) &&
          AddAction(m_pToolMenu, tr("Firmware Updater"), 32) && AddAction(m_pLangMenu, tr("English"), 33) &&
          AddAction(m_pLangMenu, tr("Chinese"), 34) && AddAction(m_pHelpMenu, tr("User Manual"), 35) &&
          AddAction(m_pHelpMenu, tr("About"), 36);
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

bool QJasMainWindow::InitSignals()
{
    using C = QJasCentralWindow;
    using M = QJasMainWindow;
    return connect(m_pActionGroup, &QActionGroup::triggered, m_pCentralWnd, &C::OnMenuActionTriggered) &&
           connect(m_pActionGroup, &QActionGroup::triggered, this, &M::OnMenuActionTriggered) &&
           connect(m_pCentralWnd, &C::SigUpdateMenuBarActions, this, &M::UpdateMenuBarActions) &&
           connect(m_pCentralWnd, &C::SigUpdateRecAction, this, &M::OnSigUpdateRecAction) &&
           connect(m_pCentralWnd, &C::SigUpdateMenuActions, this, &M::OnSigUpdateMenuActions) &&
           connect(m_pCentralWnd, &C::SigEnabledZoom, this, &M::OnSigEnabledZoom) &&
           connect(m_pCentralWnd, &C::SigSREngineChanged, this, &M::OnSigSREngineChanged);
}

void QJasMainWindow::Release()
{
    delete m_pActionGroup;
    m_pActionGroup = nullptr;
    QMenuEx** menus[] = {&m_pFileMenu,    &m_pViewMenu, &m_pDisplayModeMenu, &m_pCameraMenu,
                         &m_pSettingMenu, &m_pToolMenu, &m_pLangMenu,        &m_pHelpMenu};
    for (QMenuEx** ppMenu : menus) {
        delete *ppMenu;
        *ppMenu = nullptr;
    }
    delete m_pCentralWnd;
    m_pCentralWnd = nullptr;
    delete m_pLayout;
    m_pLayout = nullptr;
}

QList<QImageButton*> QJasMainWindow::TitleMenuButtons() const
{
    return {m_pFileBtn, m_pViewBtn, m_pCameraBtn, m_pSettingBtn, m_pToolBtn, m_pLangBtn, m_pHelpBtn};
}

QAction* QJasMainWindow::GetAction(long lActionID)
{
    if (!m_pActionGroup)
        return nullptr;
    for (QAction* pAction : m_pActionGroup->actions()) {
        bool bOk = false;
        if (pAction->data().toInt(&bOk) == lActionID && bOk)
            return pAction;
    }
    return nullptr;
}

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

void QJasMainWindow::UpdateMenuBarActions(int nType, int nCameraID)
{
    for (int nId : kManagedIds) {
        if (!GetAction(nId))
            return;
    }
    QAction* pFeature = GetAction(29);
    if (!pFeature || !m_pDisplayModeMenu)
        return;
    if (nType == 3) {
        SetMenuBarActionEnable(false);
        GetAction(27)->setEnabled(true);
        return;
    }
    if (nType != 5 && nType != 6) {
        SetMenuBarActionEnable(false);
        return;
    }
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    QCameraRef camera(pRegistry ? pRegistry->GetCamera(nCameraID) : nullptr);
    if (!camera)
        return;
    const int nState = camera->GetCameraState();
    const bool bFrame = camera->IsHaveFrameData();
    camera.Reset();
    switch (nState) {
    case CAMERA_STATE_CLOSED:
        SetMenuBarActionEnable(false);
        GetAction(21)->setEnabled(true);
        pFeature->setEnabled(false);
        UpdateConnectBtn(false);
        UpdateContinousBtn(false);
        break;
    case CAMERA_STATE_OPENED:
        SetMenuBarActionEnable(false);
        for (int nId : {21, 22, 24, 25, 28})
            GetAction(nId)->setEnabled(true);
        if (bFrame) {
            for (int nId : {0, 2, 3, 4, 5})
                GetAction(nId)->setEnabled(true);
        }
        pFeature->setEnabled(true);
        UpdateConnectBtn(true);
        UpdateContinousBtn(false);
        break;
    case CAMERA_STATE_GRABBING:
        SetMenuBarActionEnable(true);
        for (int nId : {24, 25, 27})
            GetAction(nId)->setEnabled(false);
        pFeature->setEnabled(true);
        UpdateConnectBtn(true);
        UpdateContinousBtn(true);
        break;
    default:
        break;
    }
}

void QJasMainWindow::UpdateConnectBtn(bool bConnected)
{
    m_bConnected = bConnected;
    if (QAction* pAction = GetAction(21))
        pAction->setText(bConnected ? tr("Disconnect Camera") : tr("Connect Camera"));
}

void QJasMainWindow::UpdateContinousBtn(bool bAcquiring)
{
    m_bAcquiring = bAcquiring;
    if (QAction* pAction = GetAction(22))
        pAction->setText(bAcquiring ? tr("Stop Acquisition") : tr("Start Acquisition"));
}

void QJasMainWindow::OnSigUpdateRecAction(bool bRecording)
{
    m_bRecording = bRecording;
    if (QAction* pAction = GetAction(23))
        pAction->setText(bRecording ? tr("Stop Recording") : tr("Start Recording"));
}

void QJasMainWindow::OnSigUpdateMenuActions(int nActionID)
{
    if (nActionID < 8 || nActionID > 10)
        return;
    for (int nId = 8; nId <= 10; ++nId) {
        if (QAction* pAction = GetAction(nId))
            pAction->setChecked(nId == nActionID);
    }
}

void QJasMainWindow::OnSigEnabledZoom(bool bInabled, bool bOutabled)
{
    QAction* pIn = GetAction(2);
    QAction* pOut = GetAction(3);
    if (!pIn || !pOut)
        return;
    pIn->setEnabled(bInabled);
    pOut->setEnabled(bOutabled);
}

void QJasMainWindow::OnSigSREngineChanged(uint, long lCameraID)
{
    UpdateMenuBarActions(5, int(lCameraID));
}

void QJasMainWindow::OnMenuActionTriggered(QAction* pAction)
{
    if (pAction && pAction->data().toInt() == 1)
        close();
}

void QJasMainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_pCentralWnd) {
        QMainWindowEx::closeEvent(event);
        return;
    }
    QMessageBoxDlg box(this);
    box.SetMsgText(tr("Hint"), tr("Exit the client?"), true, 0);
    const QRect desktop = QApplication::desktop()->geometry();
    box.move((desktop.width() - box.width()) / 2, (desktop.height() - box.height()) / 2);
    if (box.exec(false) == 1) {
        m_pCentralWnd->close();
        event->accept();
    } else {
        event->ignore();
    }
}

void QJasMainWindow::changeEvent(QEvent* event)
{
    QMainWindowEx::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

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
    } texts[] = {{0, tr("Capture and Save")}, {1, tr("Exit")},           {2, tr("Zoom in")},
                 {3, tr("Zoom out")},         {4, tr("Fit to Window")},  {5, tr("Actual Size")},
                 {8, tr("30 fps")},           {9, tr("60 fps")},         {10, tr("Disable Display")},
                 {27, tr("Add Remote Camera")}, {24, tr("Import Features")}, {25, tr("Export Features")},
                 {28, tr("Save GenIcam XML")}, {29, tr("Feature")},       {30, tr("Option")},
                 {31, tr("IP Configurator")}, {32, tr("Firmware Updater")}, {33, tr("English")},
                 {34, tr("Chinese")},         {35, tr("User Manual")},   {36, tr("About")}};
    for (const auto& text : texts) {
        if (QAction* pAction = GetAction(text.nId))
            pAction->setText(text.strText);
    }
    UpdateConnectBtn(m_bConnected);
    UpdateContinousBtn(m_bAcquiring);
    OnSigUpdateRecAction(m_bRecording);
}
