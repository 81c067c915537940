// The main window's dialogs as a user reaches them, for the tests that walk
// them: the styled message dialog as the program installs it, a simulated
// camera opened from the device tree, and the dialog an action opens,
// caught, handed to a check and closed.
#ifndef MAINWINDOWDIALOGS_H
#define MAINWINDOWDIALOGS_H

#include "MainWindowTestKit.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QDevListWidget.h"
#include "QFeaturesWidget.h"
#include "QJasCentralWindow.h"
#include "QJasMainWindow.h"
#include "QJasStartup.h"
#include "QShowMessageDlg.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace MainWindowDialogs {

// The styled message dialog, as the program installs it.
inline bool ShowStyledMessage(QWidget* pParent, const QString& strText, const QString& strDetails,
                              const QString& strTitle, int nType)
{
    QShowMessageDlg dialog(pParent, 0);
    dialog.SetInfo(strText, strDetails, strTitle, nType);
    dialog.exec(false);
    return true;
}

// The main window released as the program ends, and the start-up undone.
inline void ReleaseMainWindow(std::unique_ptr<QJasMainWindow>& window)
{
    if (window)
        window->Release();
    window.reset();
    ClearJAS();
}

// Opens the build tree's first mono camera (free and reachable) from the
// device tree, unless a camera is open already.
inline bool OpenSimulatedCamera(QJasMainWindow* pWindow)
{
    QJasCentralWindow* pCentral = pWindow->CentralWindow();
    if (!pCentral)
        return false;
    if (pCentral->GetCurCameraID() > 0 && QCameraRef(QCameraContainer::Instance()->GetCamera(pCentral->GetCurCameraID())))
        return true;
    long lId = -1;
    if (!QTest::qWaitFor([&] {
            lId = CameraIdBySerial(QStringLiteral("SIM10000001"));
            return lId > 0 && pCentral->DevListWidget()->OnCheckCameraReachable(lId);
        }, 15000))
        return false;
    pCentral->OnClickedDeviceTreeItem(5, int(lId));
    pCentral->OnOpenCamera(lId);
    const bool bOpen = QTest::qWaitFor([&] {
        QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
        return camera && camera->IsConnect() && pCentral->GetCurCameraID() == lId;
    }, 15000);
    if (!bOpen) {
        QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
        qWarning("camera %ld: connected %d, current %ld, modal %s", lId, camera ? int(camera->IsConnect()) : -1,
                 pCentral->GetCurCameraID(),
                 QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "-");
        return false;
    }
    // As a user meets it: the feature tree's first read, with its loading
    // dialog, ends before the next menu is used.
    QFeaturesWidget* pFeatures = pCentral->FeaturesWidget();
    return !pFeatures || QTest::qWaitFor([&] { return !pFeatures->IsReaderBusy(); }, 15000);
}

// Triggers the action from its menu entry (an id without one goes to the
// dispatcher as the toolbar sends it), hands the first dialog that shows
// to fnSeen and closes it. Whether one showed within 10 s.
inline bool CatchDialogOf(QJasMainWindow* pWindow, int action, const std::function<void(QWidget*)>& fnSeen)
{
    // A feature read under way (after opening, or after live view changed
    // what is locked) holds the user's input behind its loading dialog:
    // the user's next click comes after it.
    QJasCentralWindow* pCentral = pWindow->CentralWindow();
    QFeaturesWidget* pFeatures = pCentral ? pCentral->FeaturesWidget() : nullptr;
    if (pFeatures && !QTest::qWaitFor([&] { return !pFeatures->IsReaderBusy(); }, 15000))
        return false;
    QAction local;
    local.setData(action);
    QAction* pAction = pWindow->GetAction(action);
    if (pAction)
        pAction->setEnabled(true);
    bool seen = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<QDialog*>(top) && top->isVisible())
                    w = top;
        if (!w || seen)
            return;
        seen = true;
        fnSeen(w);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    });
    poll.start();
    // A dialog the poll does not take for one must not hold the test.
    QTimer::singleShot(10000, pWindow, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    if (pAction)
        pAction->trigger();
    else
        pWindow->CentralWindow()->OnMenuActionTriggered(&local);
    const bool bShown = QTest::qWaitFor([&] { return seen; }, 10000);
    poll.stop();
    return bShown;
}

} // namespace MainWindowDialogs

#endif
