/*
 * Opens the dialogs, side tools and manual behind the menu entries on behalf of the central
 * window. The camera to work on comes from m_roads, and camera references are dropped before a
 * dialog runs. The feature settings dialog is created on first use and kept in
 * m_pFeatureSettingDlg until it is dropped or deleted; the other dialogs live on the stack for one
 * call. After a dialog returns, the window's widgets are fetched and tested again before use.
 */
#include "QJasMenuDialogs.h"

#include "JasDefine.h"
#include "QAboutDlg.h"
#include "QAddCameraWidget.h"
#include "QCamera.h"
#include "QCameraContainer.h"
#include "QClassifiedFeaturesWidget.h"
#include "QDevListWidget.h"
#include "QFeaturesWidget.h"
#include "QFileAccessDlg.h"
#include "QFunction.h"
#include "QJasCameraRoads.h"
#include "QJasCentralWindow.h"
#include "QLocalCfg.h"
#include "QOptionsWidget.h"
#include "QRenderWidget.h"
#include "QSideToolProcess.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDesktopWidget>
#include <QUrl>

#include <new>

QJasMenuDialogs::QJasMenuDialogs(QJasCentralWindow& window, const QJasCameraRoads& roads)
    : m_window(window)
    , m_roads(roads)
{
}

QJasMenuDialogs::~QJasMenuDialogs()
{
    DeleteFeatureSettings();
}

// Gives up the feature settings dialog while its own code may still be running, hence
// deleteLater() instead of delete.
void QJasMenuDialogs::DropFeatureSettings()
{
    if (!m_pFeatureSettingDlg)
        return;
    QClassifiedFeaturesWidget* pDialog = m_pFeatureSettingDlg;
    // Cleared before close(), so a call that comes back here during closing finds null and does
    // not release the dialog twice.
    m_pFeatureSettingDlg = nullptr;
    pDialog->close();
    pDialog->deleteLater();
}

// Deletes at once, without waiting for the event loop, as the destructor needs; a null pointer is
// fine.
void QJasMenuDialogs::DeleteFeatureSettings()
{
    delete m_pFeatureSettingDlg;
    m_pFeatureSettingDlg = nullptr;
}

// Opens the settings for the current camera, unless there is none or it is recording or capturing.
// Recording is tested first, so a camera doing both gets the message about recording.
void QJasMenuDialogs::OpenFeatureSettings()
{
    const long lId = m_roads.CurrentCameraID();
    {
        QCameraRef camera = m_roads.CurrentCamera();
        if (!camera)
            return;
        const bool bRecording = camera->IsRecord();
        const bool bCapturing = camera->IsCapturing();
        // The reference is no longer needed once both flags are copied, and is not held while a
        // message is shown.
        camera.Reset();
        if (bRecording) {
            QFunction::ShowMessage(
                &m_window,
                QJasCentralWindow::tr("Failed to open the attribute settings. \nPlease stop recording first."),
                QString(), QString(), 2);
            return;
        }
        if (bCapturing) {
            QFunction::ShowMessage(
                &m_window, QJasCentralWindow::tr("Failed to open the attribute settings. Please stop capturing first."),
                QString(), QString(), 2);
            return;
        }
    }
    if (m_window.RenderWidget())
        m_window.RenderWidget()->OnCloseSubView();
    if (!m_pFeatureSettingDlg) {
        QClassifiedFeaturesWidget* pDialog = nullptr;
        try {
            pDialog = new QClassifiedFeaturesWidget(nullptr, Qt::WindowFlags());
        } catch (const std::bad_alloc&) {
            return;
        }
        // The dialog becomes the member only after it is initialised and connected. A failure
        // leaves the member null, so the next attempt starts afresh.
        if (!pDialog->InitWidget() || !QObject::connect(pDialog, &QClassifiedFeaturesWidget::SigClosedWidget,
                                                        &m_window, &QJasCentralWindow::OnClassifedFeatuerClosed)) {
            delete pDialog;
            return;
        }
        m_pFeatureSettingDlg = pDialog;
    }
    // A reused dialog may still show another camera, so the camera is set and the page refreshed
    // each time before it opens.
    m_pFeatureSettingDlg->SetCurCamera(lId);
    m_pFeatureSettingDlg->UpdateCurrentPage();
    const QRect desktop = QApplication::desktop()->geometry();
    m_pFeatureSettingDlg->move((desktop.width() - m_pFeatureSettingDlg->width()) / 2,
                               (desktop.height() - m_pFeatureSettingDlg->height()) / 2);
    // setWindowFlags() hides a widget, so it has to come before exec().
    m_pFeatureSettingDlg->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Nothing may use the member after this without a test: DropFeatureSettings() can clear it
    // while the dialog runs.
    m_pFeatureSettingDlg->exec(false);
}

// Points a dialog that already exists at another camera; it never creates one.
void QJasMenuDialogs::ShowFeatureSettingsOf(long lCamID)
{
    if (!m_pFeatureSettingDlg)
        return;
    QCameraRef camera = m_roads.CurrentCamera();
    if (!camera || !camera->IsConnect())
        return;
    camera.Reset();
    m_pFeatureSettingDlg->SetCurCamera(lCamID);
    m_pFeatureSettingDlg->UpdateCurrentPage();
}

// Runs the options dialog and, if it is accepted, passes the new settings to the device list, the
// features view and the registered cameras. Without a current camera the dialog opens as not busy.
void QJasMenuDialogs::Options(bool bNetworkPage)
{
    if (!m_window.DevListWidget() || !m_window.FeaturesWidget())
        return;
    bool bBusy = false;
    {
        QCameraRef camera = m_roads.CurrentCamera();
        // Capturing counts too: the recording page must not change under it.
        if (camera)
            bBusy = camera->IsRecord() || camera->IsCapturing();
    }
    QOptionsWidget dialog(m_window.MainWindow(), 0);
    if (!dialog.InitWidget(bBusy, m_roads.CurrentCameraID(), bNetworkPage, m_window.GetLanguage())) {
        QFunction::ShowMessage(&m_window, QJasCentralWindow::tr("Failed to open the Option window."), QString(),
                               QString(), 1);
        return;
    }
    if (dialog.exec(false) != QDialog::Accepted)
        return;
    if (m_window.DevListWidget())
        m_window.DevListWidget()->OnOptionsChanged();
    if (m_window.FeaturesWidget())
        m_window.FeaturesWidget()->OnOptionsChanged();
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    if (!QLocalCfg::Instance() || !pRegistry)
        return;
    // Options apply to all registered cameras, not just the current one. The count is read again
    // on each pass, and the loop ends at the first index without a camera.
    for (int i = 0; i < pRegistry->GetTotalCameraNum(); ++i) {
        QCameraRef camera(pRegistry->GetCameraByIndex(i));
        if (!camera)
            break;
        camera->OnSetThrowAbnormalImage();
        camera->OnSetSDKBuffers();
    }
}

void QJasMenuDialogs::FileAccess()
{
    QFileAccessDlg dialog(&m_window, 0);
    dialog.SetCurCameraID(m_roads.CurrentCameraID());
    dialog.move((m_window.width() - dialog.width()) / 2, (m_window.height() - dialog.height()) / 2);
    dialog.exec(false);
}

void QJasMenuDialogs::About()
{
    QAboutDlg dialog(m_window.MainWindow(), 0);
    dialog.exec(false);
}

void QJasMenuDialogs::AddRemoteCamera()
{
    QAddCameraWidget dialog(&m_window, 2);
    if (!dialog.InitWidget()) {
        // A dialog that failed to initialise is released explicitly before it goes out of scope.
        dialog.Release();
        return;
    }
    // The tests run from left to right, so the address and the device list are looked at only
    // after the dialog was accepted. An accepted dialog with an empty address adds nothing.
    if (dialog.exec(false) == QDialog::Accepted && !dialog.GetCameraIP().isEmpty() && m_window.DevListWidget())
        m_window.DevListWidget()->OnAddRemoteCamera(dialog.GetCameraID());
}

// Starts a program from the program's own directory and tells it the language: index 1 passes CH,
// any other index ENG.
void QJasMenuDialogs::StartSideTool(const QString& strName)
{
    // Exactly one argument, whatever the language index holds.
    const QStringList listArgs(m_window.GetLanguage() == 1 ? QStringLiteral("CH") : QStringLiteral("ENG"));
    if (QSideToolProcess* pTools = QSideToolProcess::Instance())
        pTools->Start(QJasCentralWindow::ProgramDir() + QLatin1Char('/') + strName, listArgs);
}

void QJasMenuDialogs::OpenUserManual()
{
    const QString strFile = m_window.GetLanguage() == 1
                                ? QStringLiteral("User Manual of DRUX Client Software for LinuxV2_1_Ch.pdf")
                                : QStringLiteral("User Manual of DRUX Client Software for LinuxV2_1_En.pdf");
    // fromLocalFile() turns the path into a proper file URL, which matters because the manual's
    // name contains spaces.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QJasCentralWindow::ProgramDir() + QLatin1Char('/') + strFile));
}
