// Screenshots of the main program's windows as a user sees them, for a
// reviewer to look at (a tool, not a test): the main window live with every
// status item, Options at its Recording page (with either choice), and
// Features at its Triggering page, in the language given ("en" or "zh"),
// at the font the program runs with. Written to JAS_GALLERY_DIR by
// scripts/gallery, inside scripts/netns (the simulated cameras are found by
// discovery on lo).
#include "MainWindowTestKit.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QCheckBoxEx.h"
#include "QClassifiedFeaturesWidget.h"
#include "QDevListWidget.h"
#include "QJasCentralWindow.h"
#include "QJasMainWindow.h"
#include "QJasStartup.h"
#include "QLocalCfg.h"
#include "QOptionsWidget.h"
#include "QPrevStatusBar.h"
#include "QRenderWidget.h"
#include "QStatusItemSelectWidget.h"
#include "QStatusLabel.h"
#include "QTriggerWidget.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

QString g_strLang;

bool Save(QWidget* w, const QString& strName)
{
    const QString strPath = QStringLiteral(JAS_GALLERY_DIR "/%1_%2.png").arg(strName, g_strLang);
    const bool bSaved = w->grab().save(strPath);
    std::printf("%s %s\n", bSaved ? "wrote" : "could not write", qPrintable(strPath));
    return bSaved;
}

// Opens the dialog of a menu action and hands it to fnShoot while it is
// on screen; the dialog is closed afterwards.
template <class T>
bool ShootDialog(QJasMainWindow* pWindow, int nAction, const std::function<void(T*)>& fnShoot)
{
    bool bSeen = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            T* pDialog = qobject_cast<T*>(top);
            if (!bSeen && pDialog && pDialog->isVisible()) {
                bSeen = true;
                (void)QTest::qWaitForWindowExposed(pDialog);
                fnShoot(pDialog);
                pDialog->reject();
            }
        }
    });
    poll.start();
    QAction* pAction = pWindow->GetAction(nAction);
    if (!pAction)
        return false;
    pAction->setEnabled(true);
    pAction->trigger();
    return QTest::qWaitFor([&] { return bSeen; }, 10000);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_strLang = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("en");
    QDir().mkpath(QStringLiteral(JAS_GALLERY_DIR));
    QTemporaryDir dir;
    QLocalCfg::SetProgramDir(dir.path());
    const QString strProgramDir = QCoreApplication::applicationDirPath();
    QJasCentralWindow::SetProgramDir(strProgramDir);
    LoadApplicationFont(strProgramDir);
    if (!InitJAS())
        return 1;
    QLocalCfg::Instance()->SetLanguageVersion(g_strLang == QLatin1String("zh") ? 1 : 0);
    std::unique_ptr<QJasMainWindow> pWindow(new QJasMainWindow(nullptr));
    if (!pWindow->InitWidget()) {
        std::fprintf(stderr, "main window: %s\n", qPrintable(pWindow->InitError()));
        return 1;
    }
    pWindow->show();
    (void)QTest::qWaitForWindowExposed(pWindow.get());
    QJasCentralWindow* pCentral = pWindow->CentralWindow();

    // The build tree's first mono camera, opened and streaming.
    long lId = -1;
    const bool bFound = QTest::qWaitFor([&] {
        lId = CameraIdBySerial(QStringLiteral("SIM10000001"));
        return lId > 0 && pCentral->DevListWidget()->OnCheckCameraReachable(lId);
    }, 15000);
    if (!bFound)
        return 1;
    pCentral->OnClickedDeviceTreeItem(5, int(lId));
    pCentral->OnOpenCamera(lId);
    (void)QTest::qWaitFor([&] { return pCentral->GetCurCameraID() == lId; }, 15000);
    pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QRenderWidget* pRender = pCentral->RenderWidget();
    QCheckBoxEx* pAll = pRender->ItemPopup()->Box(QStatusItemSelectWidget::ItemAll);
    if (!pAll->isChecked())
        pAll->click();
    QPrevStatusBar* pBar = pRender->findChild<QPrevStatusBar*>();
    (void)QTest::qWaitFor([&] { return pBar->ItemLabel(QPrevStatusBar::ItemImageNumber)->isVisible(); }, 10000);
    // A few status refreshes, so that every item shows a live value.
    QTest::qWait(2500);
    int nFailed = Save(pWindow.get(), QStringLiteral("main_window_live")) ? 0 : 1;

    nFailed += ShootDialog<QOptionsWidget>(pWindow.get(), 30, [&](QOptionsWidget* pOptions) {
        pOptions->PageList()->setCurrentRow(QOptionsWidget::PageRecording);
        QApplication::processEvents();
        nFailed += Save(pOptions, QStringLiteral("options_recording")) ? 0 : 1;
        // The capture settings show under "Continuous Capturing" (the
        // dialog is cancelled afterwards: nothing is kept).
        if (auto* pCapturing = pOptions->findChild<QRadioButton*>(QStringLiteral("CapturingRadio"))) {
            pCapturing->click();
            QApplication::processEvents();
            nFailed += Save(pOptions, QStringLiteral("options_recording_capturing")) ? 0 : 1;
        }
    }) ? 0 : 1;

    nFailed += ShootDialog<QClassifiedFeaturesWidget>(pWindow.get(), 29, [&](QClassifiedFeaturesWidget* pFeatures) {
        const int nRow = pFeatures->Stack()->indexOf(pFeatures->TriggerPage());
        pFeatures->ListWidget()->setCurrentRow(nRow);
        QApplication::processEvents();
        nFailed += Save(pFeatures, QStringLiteral("features_triggering")) ? 0 : 1;
    }) ? 0 : 1;

    pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    pWindow->Release();
    pWindow.reset();
    ClearJAS();
    return nFailed == 0 ? 0 : 1;
}
