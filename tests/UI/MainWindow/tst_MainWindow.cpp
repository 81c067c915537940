// The main program's frame: geometry, toolbar, menus and their enable
// rules, the dispatcher, language, layout and view flags, side programs,
// exit, and the installed program directory's settings.
#include "MainWindowTestKit.h"

#include "QDevListWidget.h"
#include "QDockTitleBar.h"
#include "QDockWidgetEx.h"
#include "QFeaturesWidget.h"
#include "QImageButton.h"
#include "QJasCentralWindow.h"
#include "QJasMainWindow.h"
#include "QJasStartup.h"
#include "QJasToolBar.h"
#include "QMenuEx.h"
#include "QMessageBoxDlg.h"
#include "QSideToolProcess.h"
#include "QTitleBar.h"
#include "ZiDovuzoRidavazTest.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QWidgetAction>

#include <memory>

#include <signal.h>

namespace {

// Serial number by which the enable-rule and gallery tests find their USB camera once the scan has
// listed it.
const char* const kUsbSerial = "SIM20000001";

// Builds a window as the program does at start, but does not show it; tests that need it on screen
// call show() themselves. A failed start gives null and loses the error text, so tests that check
// InitError() construct the window directly.
std::unique_ptr<QJasMainWindow> NewMainWindow()
{
    std::unique_ptr<QJasMainWindow> pWindow(new QJasMainWindow(nullptr));
    if (!pWindow->InitWidget())
        return nullptr;
    return pWindow;
}

// Leaves the program by one of its roads, answering "Exit the client?"
// with OK: 0 the title bar's close button, 1 the window manager, 2 File >
// Exit. True once the window is down.
bool CloseByRoad(QJasMainWindow* pWindow, int nRoad)
{
    // Armed before the road is taken, because the question can come up inside the very call that
    // starts the closing; code placed after that call would be too late to answer it.
    AnswerNextDialog<QMessageBoxDlg>([](QMessageBoxDlg* pBox) { pBox->OnOkBtnClicked(); });
    if (nRoad == 0) {
        QTitleBar* pBar = pWindow->findChild<QTitleBar*>();
        QImageButton* pClose = nullptr;
        // The close button is recognised by the image in its style sheet. A missing title bar
        // gives an empty list, so pClose stays null and the function reports failure instead of
        // clicking at nothing.
        for (QImageButton* pBtn : pBar ? pBar->findChildren<QImageButton*>() : QList<QImageButton*>())
            if (pBtn->styleSheet().contains(QStringLiteral("dialog/title_close.png")))
                pClose = pBtn;
        if (!pClose)
            return false;
        // The click goes to the native window, not to the button, so its centre is mapped to
        // window coordinates and Qt itself has to find the widget under the pointer, as with a
        // real mouse.
        QTest::mouseClick(pWindow->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          pClose->mapTo(pWindow, pClose->rect().center()));
    } else if (nRoad == 1) {
        // What the platform delivers for the window manager's close
        // request: a close event to the native window, which is taken
        // down when the event is accepted.
        QCloseEvent event;
        QApplication::sendEvent(pWindow->windowHandle(), &event);
    } else {
        pWindow->GetAction(JasAction::Exit)->trigger();
    }
    // Waits up to ten seconds while events are processed; false means the window was still visible
    // at the end.
    return QTest::qWaitFor([pWindow] { return !pWindow->isVisible(); }, 10000);
}

// A tabbed dock is in front when its tab is the current one: the others
// are moved out of sight.
bool InFront(QWidget* pDock)
{
    // Both rectangles are in the parent's coordinates. isVisible() alone is not enough, since a
    // tabbed dock behind another can still count as visible: at x = -800 with a width of 300 it
    // ends left of 0 and does not meet the parent's rectangle.
    return pDock->isVisible() && pDock->parentWidget()->rect().intersects(pDock->geometry());
}

// A file that cannot be opened reads as an empty text, so a caller can poll a log that another
// process has not created yet.
QString ReadText(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// A process counts as alive as long as the path of its executable can be found from its id.
bool ProcessAlive(qint64 nPid)
{
    return !QSideToolProcess::ProcessExe(nPid).isEmpty();
}

} // namespace

// Tests of the whole window, run in the order the slots are declared. They share one process, with
// its message hook, program directory and installed translators, so a test that changes such state
// has to put it back. A restart of the program is played by destroying the window, releasing
// QLocalCfg and building a new window on the same folder.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void installedSettingsHaveNoSimulatedCameras();
    void initialGeometry_data();
    void initialGeometry();
    void toolbarOrderAndLooks();
    void connectClicksWithinGuardCountOnce();
    void menusAfterStartUp();
    void enableRulesForItemsAndStates();
    void dispatcherIgnoresOutOfRangeIds_data();
    void dispatcherIgnoresOutOfRangeIds();
    void displayModeMarksAreExclusive();
    void renderEngineIsStored();
    void languageIndexTwoStartsInEnglish();
    void unsavableFilesSaidOnceAtStart_data();
    void unsavableFilesSaidOnceAtStart();
    void languageSwitchRetitlesAndPersists();
    void missingTranslationFailsStartUp();
    void viewFlagsHideDocks_data();
    void viewFlagsHideDocks();
    void closingLogDockStoresFlags();
    void layoutIsRestoredFromSecondStart();
    void closingKeepsWhatWasShown_data();
    void closingKeepsWhatWasShown();
    void dockSizeAndTabComeBack_data();
    void dockSizeAndTabComeBack();
    void failedStartKeepsStoredLayout();
    void sideProgramsStartedAndEnded();
    void exitAsksAndClosesWithScanInFlight();
    void galleryScreenshots();

private:
    // Kept for the whole run. Besides the settings folder it holds the program directories "noqm",
    // "prog" and "other", which init() does not clear, so later tests find what earlier ones put
    // there.
    QTemporaryDir m_dir;
    QString m_strCfgDir;
};

void TestMainWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_strCfgDir = m_dir.path() + QStringLiteral("/cfg");
    QVERIFY(QDir().mkpath(m_strCfgDir));
    // Set before InitJAS(), so that messages go to RecordMessage from the first call on.
    QFunction::SetMessageDialogHook(&RecordMessage);
    QVERIFY(InitJAS());
}

void TestMainWindow::init()
{
    RecordedMessages().clear();
    // The settings folder starts empty for each test and data row; a test that needs stored values
    // writes them before it builds its window.
    QDir(m_strCfgDir).removeRecursively();
    QVERIFY(QDir().mkpath(m_strCfgDir));
    UseSettingsFolder(m_strCfgDir);
    // Some tests point the program directory at a folder of their own; the next window must not
    // look for its catalogues there.
    QJasCentralWindow::SetProgramDir(QString());
}

void TestMainWindow::cleanup()
{
    // Runs after a failed test as well, where a QVERIFY has left the function early and skipped
    // the test's own tidying.
    QLocalCfg::ReleaseInstance();
    QJasCentralWindow::SetProgramDir(QString());
}

void TestMainWindow::cleanupTestCase()
{
    ClearJAS();
}

// The file the install step puts beside an installed jas: every IPv4
// interface for GigE, no simulated cameras; the build tree's file is the
// opposite.
void TestMainWindow::installedSettingsHaveNoSimulatedCameras()
{
    const QString strInstalled = QStringLiteral(JAS_INSTALLED_INI);
    QVERIFY2(QFile::exists(strInstalled), qPrintable(strInstalled));
    // Read as the layer reads it (GKeyFile: '#' starts a comment).
    QMap<QString, QString> values;
    QString strGroup;
    for (QString strLine : ReadText(strInstalled).split(QLatin1Char('\n'))) {
        strLine = strLine.trimmed();
        if (strLine.isEmpty() || strLine.startsWith(QLatin1Char('#')))
            continue;
        if (strLine.startsWith(QLatin1Char('['))) {
            // For "[General]" the closing bracket is at index 8, so mid(1, 7) gives "General".
            strGroup = strLine.mid(1, strLine.indexOf(QLatin1Char(']')) - 1);
            continue;
        }
        const int nEq = strLine.indexOf(QLatin1Char('='));
        // Rejects a line without "=" (index -1) as well as one with an empty key (index 0).
        QVERIFY2(nEq > 0, qPrintable(strLine));
        // Splits at the first "=", so a value may contain more of them. Keys are stored with their
        // group, as in "General/SimulatedCameras".
        values.insert(strGroup + QLatin1Char('/') + strLine.left(nEq).trimmed(), strLine.mid(nEq + 1).trimmed());
    }
    QCOMPARE(values.value(QStringLiteral("General/SimulatedCameras")), QStringLiteral("false"));
    // Asked separately because value() gives an empty text for a missing key too: the entry has to
    // be present and empty.
    QVERIFY(values.contains(QStringLiteral("General/GigEInterfaces")));
    QCOMPARE(values.value(QStringLiteral("General/GigEInterfaces")), QString());
    // Another entry in the installed file fails here until this test is taught about it.
    QCOMPARE(values.size(), 2);

    // The layer reads it the same way: no USB camera at all (the USB road
    // sends nothing on a network).
    JA_CC_DEVICE_INFO_LIST stList;
    QCOMPARE(jasdk_test_set_settings_file(strInstalled.toUtf8().constData()), JA_OK);
    QCOMPARE(JA_CC_EnumDevices(JA_USB_DEVICE, &stList), JA_OK);
    // The count is put aside so that the usual settings can be restored before it is compared; a
    // failing comparison leaves the function at once and would keep the installed settings for the
    // tests that follow.
    const unsigned int nInstalled = stList.nDeviceNum;
    QCOMPARE(jasdk_test_set_settings_file(nullptr), JA_OK);
    QCOMPARE(JA_CC_EnumDevices(JA_USB_DEVICE, &stList), JA_OK);
    QCOMPARE(nInstalled, 0u);
    // The counter-check: with the usual settings the same call does find cameras, so the zero
    // above comes from the installed file and not from an enumeration that finds nothing anyway.
    QVERIFY(stList.nDeviceNum > 0);
}

void TestMainWindow::initialGeometry_data()
{
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QRect>("expected");
    // The corner is half the desktop minus half the window, each half rounded down: 1600/2 -
    // 1303/2 = 800 - 651 = 149 and 1000/2 - 821/2 = 500 - 410 = 90.
    QTest::newRow("1600x1000") << QSize(1600, 1000) << QRect(149, 90, 1303, 821);
    // The size is kept although it is larger than this desktop, so the centred corner turns
    // negative: 640 - 651 = -11 and 400 - 410 = -10.
    QTest::newRow("1280x800, exactly the limit") << QSize(1280, 800) << QRect(-11, -10, 1303, 821);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QRect(309, 130, 1303, 821);
    // QRect counts both corner points in, so this is 687 wide and 711 high. The corners fit 11%
    // and 78% of the width and 2.5% and 95% of the height, cut to whole pixels: 1024 gives 112 and
    // 798, 768 gives 19 and 729.
    QTest::newRow("1024x768, corners included") << QSize(1024, 768) << QRect(QPoint(112, 19), QPoint(798, 729));
    // One pixel below the width limit is enough to leave the centred rule, however high the
    // desktop is.
    QTest::newRow("1279x1000, too narrow") << QSize(1279, 1000) << QRect(QPoint(140, 25), QPoint(997, 950));
}

void TestMainWindow::initialGeometry()
{
    QFETCH(QSize, desktop);
    QFETCH(QRect, expected);
    // The rule is a static function of the desktop size, so no window is built and the real screen
    // plays no part.
    QCOMPARE(QJasMainWindow::InitialGeometry(desktop), expected);
}

void TestMainWindow::toolbarOrderAndLooks()
{
    auto pWindow = NewMainWindow();
    QVERIFY(pWindow);
    QJasToolBar* pToolBar = pWindow->CentralWindow()->ToolBar();
    QVERIFY(pToolBar);
    QList<int> ids;
    for (QAction* pAction : pToolBar->actions()) {
        // The buttons sit in the toolbar as widgets wrapped in actions; separators and other
        // widgets fail one of the two casts and are skipped.
        auto* pWidgetAction = qobject_cast<QWidgetAction*>(pAction);
        QWidget* pWidget = pWidgetAction ? pWidgetAction->defaultWidget() : nullptr;
        if (!qobject_cast<QImageButton*>(pWidget))
            continue;
        // Finds the id of the widget by asking the toolbar for the button of each id. The order of
        // the result therefore comes from the toolbar's actions, not from this list.
        for (int nId : {JasAction::SaveImage, JasAction::ZoomIn, JasAction::ZoomOut, JasAction::ZoomToFit,
                        JasAction::ActualSize, JasAction::Connect, JasAction::LiveView, JasAction::Record}) {
            if (pToolBar->button(nId) == pWidget)
                ids.append(nId);
        }
    }
    // Connect, LiveView, SaveImage and Record, then the four zoom buttons.
    QCOMPARE(ids, (QList<int>{21, 22, 0, 23, 2, 3, 4, 5}));
    for (int nId : ids)
        QVERIFY2(!pToolBar->button(nId)->isEnabled(), qPrintable(QString::number(nId)));
    QCOMPARE(pToolBar->windowTitle(), QStringLiteral("Control Toolbar"));
    QCOMPARE(pToolBar->button(JasAction::LiveView)->toolTip(), QStringLiteral("Start Acquisition"));

    // A click sends the button's id once; a disabled button sends nothing.
    QSignalSpy spy(pToolBar, &QJasToolBar::SigToolBarBtnClicked);
    // Without a camera the buttons are disabled, so one is enabled by hand. Record stays disabled,
    // and its click below must not raise the count.
    pToolBar->button(JasAction::SaveImage)->setEnabled(true);
    QTest::mouseClick(pToolBar->button(JasAction::SaveImage), Qt::LeftButton);
    QTest::mouseClick(pToolBar->button(JasAction::Record), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);

    // Looks after a language switch follow the stored state.
    pToolBar->UpdateRecordBtnImg(true);
    pToolBar->UpdateContinousShotBtn(true);
    pToolBar->RefreshWidgetInfo();
    QCOMPARE(pToolBar->button(JasAction::Record)->toolTip(), QStringLiteral("Stop Recording"));
    // The toolbar says "Stop Live View" where the menu entry of the same id says "Stop
    // Acquisition"; the two texts are set apart from each other.
    QCOMPARE(pToolBar->button(JasAction::LiveView)->toolTip(), QStringLiteral("Stop Live View"));
}

void TestMainWindow::connectClicksWithinGuardCountOnce()
{
    auto pWindow = NewMainWindow();
    QVERIFY(pWindow);
    QJasToolBar* pToolBar = pWindow->CentralWindow()->ToolBar();
    // Enables the Connect button without a camera being selected.
    pToolBar->SetToolbarBtnEnable(true);
    QSignalSpy spy(pToolBar, &QJasToolBar::SigToolBarBtnClicked);
    QTest::mouseClick(pToolBar->button(JasAction::Connect), Qt::LeftButton);
    QTest::mouseClick(pToolBar->button(JasAction::Connect), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // A little more than the guard time: the second click above must fall inside it, the next one
    // after it. A guard of 260 ms or longer would fail here.
    QTest::qWait(260);
    QTest::mouseClick(pToolBar->button(JasAction::Connect), Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
}

void TestMainWindow::menusAfterStartUp()
{
    auto pWindow = NewMainWindow();
    QVERIFY(pWindow);
    QCOMPARE(pWindow->windowTitle().trimmed(), QStringLiteral("DRUX CAPTURE 1.0.0"));
    QStringList titles;
    for (QImageButton* pButton : pWindow->TitleMenuButtons())
        titles << pButton->text();
    QCOMPARE(titles, (QStringList{"File", "View", "Camera", "Setting", "Tool", "Lang", "Help"}));
    // With no item of the device tree chosen, whatever acts on a camera is off. Add Remote Camera
    // is off too, as it needs a host network item.
    for (int nId :
         {JasAction::SaveImage, JasAction::ZoomIn, JasAction::ZoomOut, JasAction::ZoomToFit, JasAction::ActualSize,
          JasAction::Connect, JasAction::LiveView, JasAction::Record, JasAction::ImportFeatures,
          JasAction::ExportFeatures, JasAction::AddRemoteCamera, JasAction::SaveGenIcamXml, JasAction::FeatureSettings})
        QVERIFY2(!pWindow->GetAction(nId)->isEnabled(), qPrintable(QString::number(nId)));
    for (int nId : {JasAction::Exit, JasAction::Options, JasAction::IPConfigurator, JasAction::FirmwareUpdater,
                    JasAction::LangEnglish, JasAction::LangChinese, JasAction::UserManual, JasAction::About})
        QVERIFY2(pWindow->GetAction(nId)->isEnabled(), qPrintable(QString::number(nId)));
    QVERIFY(!pWindow->DisplayModeMenu()->isEnabled());
    // GetAction() gives null for an id that has no action here, so a caller has to check before
    // using the result.
    QVERIFY(!pWindow->GetAction(JasAction::RotateLeft) && !pWindow->GetAction(JasAction::FileAccess));
    // The View menu ends with the dock toggles and the toolbar's.
    QStringList toggles;
    for (QAction* pAction : pWindow->ViewMenu()->actions()) {
        // The toggles are known by what they lack: they are no separators, open no submenu and
        // carry no id in data(). A new View entry without an id would be counted as a toggle.
        if (!pAction->isSeparator() && !pAction->menu() && !pAction->data().isValid())
            toggles << pAction->text();
    }
    QCOMPARE(toggles.size(), 5);
    QCOMPARE(toggles.last(), QStringLiteral("Control Toolbar"));
    // The toolbar's toggle has been checked as the last one. The dock toggles are sorted because
    // their order among themselves is not part of the rule.
    toggles.removeLast();
    toggles.sort();
    QCOMPARE(toggles, (QStringList{"Device", "Embedded Information", "Feature", "Log"}));
    // A separator stands between the dock toggles and the toolbar's, also
    // once the popup menu they were copied from is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Read again after the deferred deletions have run: an action owned by the deleted popup would
    // have left the menu by now.
    const QList<QAction*> view = pWindow->ViewMenu()->actions();
    QVERIFY(view.size() >= 2);
    QCOMPARE(view.last()->text(), QStringLiteral("Control Toolbar"));
    QVERIFY(view.at(view.size() - 2)->isSeparator());
}

// Takes one camera from closed (0) to open (1), streaming (2), open again and closed, and compares
// the enabled buttons and menu entries at each stop. The order matters, because the set after the
// stream depends on frames having arrived during it.
void TestMainWindow::enableRulesForItemsAndStates()
{
    auto pWindow = NewMainWindow();
    QVERIFY(pWindow);
    QJasCentralWindow* pCentral = pWindow->CentralWindow();
    QJasToolBar* pToolBar = pCentral->ToolBar();
    // The result follows the order of this list, not that of the ids, which is why the expected
    // toolbar lists begin with 21, 22, 0, 23.
    auto toolbarEnabled = [&]() {
        QList<int> on;
        for (int nId : {JasAction::Connect, JasAction::LiveView, JasAction::SaveImage, JasAction::Record,
                        JasAction::ZoomIn, JasAction::ZoomOut, JasAction::ZoomToFit, JasAction::ActualSize}) {
            if (pToolBar->button(nId)->isEnabled())
                on << nId;
        }
        return on;
    };
    // Listed by rising id, so the expected menu lists are in number order.
    auto menuEnabled = [&]() {
        QList<int> on;
        for (int nId : {JasAction::SaveImage, JasAction::ZoomIn, JasAction::ZoomOut, JasAction::ZoomToFit,
                        JasAction::ActualSize, JasAction::Connect, JasAction::LiveView, JasAction::Record,
                        JasAction::ImportFeatures, JasAction::ExportFeatures, JasAction::AddRemoteCamera,
                        JasAction::SaveGenIcamXml, JasAction::FeatureSettings}) {
            if (pWindow->GetAction(nId)->isEnabled())
                on << nId;
        }
        return on;
    };

    // Host network item: only "Add Remote Camera"; roots: nothing.
    pCentral->OnClickedDeviceTreeItem(3, 0x7f000001);
    QCOMPARE(toolbarEnabled(), QList<int>());
    QCOMPARE(menuEnabled(), QList<int>{27});
    pCentral->OnClickedDeviceTreeItem(2, 0);
    QCOMPARE(menuEnabled(), QList<int>());

    // Cameras are listed by a scan that runs in the background, so the id is not there right after
    // the window is built.
    QTRY_VERIFY_WITH_TIMEOUT(CameraIdBySerial(kUsbSerial) > 0, 15000);
    const long lId = CameraIdBySerial(kUsbSerial);
    // For a camera item (type 6) the second argument is the camera's id.
    pCentral->OnClickedDeviceTreeItem(6, int(lId));
    QCOMPARE(toolbarEnabled(), QList<int>{21});
    QCOMPARE(menuEnabled(), QList<int>{21});
    QCOMPARE(pWindow->GetAction(JasAction::Connect)->text(), QStringLiteral("Connect Camera"));

    // A camera item whose camera is not registered changes nothing.
    pCentral->OnClickedDeviceTreeItem(6, 999999);
    QCOMPARE(menuEnabled(), QList<int>{21});

    // Being listed is not enough to open the camera; the device list must also have found it
    // reachable.
    QTRY_VERIFY_WITH_TIMEOUT(pCentral->DevListWidget()->OnCheckCameraReachable(lId), 15000);
    pCentral->OnOpenCamera(lId);
    QCOMPARE(CameraState(lId), 1);
    QCOMPARE(toolbarEnabled(), (QList<int>{21, 22}));
    // An open camera adds feature import and export (24, 25), the GenICam XML (28) and the feature
    // settings (29). These have no toolbar button, so the toolbar gains LiveView alone.
    QCOMPARE(menuEnabled(), (QList<int>{21, 22, 24, 25, 28, 29}));
    QCOMPARE(pWindow->GetAction(JasAction::Connect)->text(), QStringLiteral("Disconnect Camera"));
    QCOMPARE(pToolBar->button(JasAction::Connect)->toolTip(), QStringLiteral("Disconnect Camera"));

    pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QCOMPARE(CameraState(lId), 2);
    QCOMPARE(toolbarEnabled(), (QList<int>{21, 22, 0, 23, 2, 3, 4, 5}));
    // Streaming turns on capture, recording and zoom, and takes feature import and export (24, 25)
    // away until the stream stops.
    QCOMPARE(menuEnabled(), (QList<int>{0, 2, 3, 4, 5, 21, 22, 23, 28, 29}));
    QVERIFY(pWindow->DisplayModeMenu()->isEnabled());
    QCOMPARE(pWindow->GetAction(JasAction::LiveView)->text(), QStringLiteral("Stop Acquisition"));

    // Stopped after frames arrived: capture and zoom stay available.
    QTRY_VERIFY_WITH_TIMEOUT(QCameraRef(QCameraContainer::Instance()->GetCamera(lId))->IsHaveFrameData(), 5000);
    pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QCOMPARE(CameraState(lId), 1);
    // Compared with streaming only Record (23) is gone: capture and zoom can still work on the
    // last frame. The wait above makes sure that there is one.
    QCOMPARE(toolbarEnabled(), (QList<int>{21, 22, 0, 2, 3, 4, 5}));
    QCOMPARE(menuEnabled(), (QList<int>{0, 2, 3, 4, 5, 21, 22, 24, 25, 28, 29}));

    pCentral->OnCloseCamera(lId);
    QCOMPARE(CameraState(lId), 0);
    // Closing takes capture and zoom away again, although frames had been received.
    QCOMPARE(toolbarEnabled(), QList<int>{21});
    QCOMPARE(menuEnabled(), QList<int>{21});
    QCOMPARE(pWindow->GetAction(JasAction::Connect)->text(), QStringLiteral("Connect Camera"));
}

void TestMainWindow::dispatcherIgnoresOutOfRangeIds_data()
{
    QTest::addColumn<int>("nId");
    QTest::newRow("-1") << -1;
    // Just past About, whose id is 36.
    QTest::newRow("37") << 37;
    // A valid id, but the central window does not act on it; leaving the program goes through the
    // main window's Exit action.
    QTest::newRow("exit id 1") << 1;
}

void TestMainWindow::dispatcherIgnoresOutOfRangeIds()
{
    QFETCH(int, nId);
    auto pWindow = NewMainWindow();
    QVERIFY(pWindow);
    pWindow->show();
    QJasCentralWindow* pCentral = pWindow->CentralWindow();
    QList<QSignalSpy*> spies;
    const QMetaObject* pMeta = pCentral->metaObject();
    // Starts at methodOffset() to take the signals the class declares itself and leave out those
    // of its Qt base classes, which may fire for other reasons.
    for (int i = pMeta->methodOffset(); i < pMeta->methodCount(); ++i) {
        if (pMeta->method(i).methodType() == QMetaMethod::Signal)
            spies << new QSignalSpy(pCentral, QByteArray("2") + pMeta->method(i).methodSignature());
    }
    // Guards the loop below: with no spies it would pass without having watched anything.
    QVERIFY(spies.size() >= 12);
    pCentral->OnToolBarBtnClicked(nId);
    for (QSignalSpy* pSpy : spies) {
        QCOMPARE(pSpy->count(), 0);
        delete pSpy;
    }
    // Matters most for id 1, which must not close the window by this way.
    QVERIFY(pWindow->isVisible());
}

void TestMainWindow::displayModeMarksAreExclusive()
{
    auto pWindow = NewMainWindow();
    QVERIFY(pWindow);
    QJasCentralWindow* pCentral = pWindow->CentralWindow();
    auto marks = [&]() {
        return QList<bool>{pWindow->GetAction(JasAction::Display30Fps)->isChecked(),
                           pWindow->GetAction(JasAction::Display60Fps)->isChecked(),
                           pWindow->GetAction(JasAction::DisplayOff)->isChecked()};
    };
    // No mode is marked at start, so the first choice sets a mark without having to clear another.
    QCOMPARE(marks(), (QList<bool>{false, false, false}));
    QSignalSpy spy(pCentral, &QJasCentralWindow::SigDisplayModeChanged);
    pWindow->GetAction(JasAction::DisplayOff)->trigger();
    QCOMPARE(marks(), (QList<bool>{false, false, true}));
    QCOMPARE(pCentral->GetDisplayMode(), 10);
    // Counted before the render modes are sent, since those raise the same signal.
    QCOMPARE(spy.count(), 1);
    pWindow->GetAction(JasAction::Display60Fps)->trigger();
    QCOMPARE(marks(), (QList<bool>{false, true, false}));
    // Render-mode ids use the same signal and leave the marks alone.
    for (int nId = JasAction::SRMode1; nId <= JasAction::SRModeEx2; ++nId)
        pCentral->OnToolBarBtnClicked(nId);
    QCOMPARE(marks(), (QList<bool>{false, true, false}));
    // The render-mode ids must not overwrite the display mode either: 9 is still the value set by
    // the 60 fps entry.
    QCOMPARE(pCentral->GetDisplayMode(), 9);
}

void TestMainWindow::renderEngineIsStored()
{
    {
        auto pWindow = NewMainWindow();
        QVERIFY(pWindow);
        pWindow->CentralWindow()->OnToolBarBtnClicked(JasAction::SREngine2);
        QCOMPARE(pWindow->CentralWindow()->GetSREngineMode(), 2);
        QCOMPARE(QLocalCfg::Instance()->GetRenderEngine(), 2);
    }
    // With the window gone and the settings released, the next window has to read the engine from
    // the file, as a new run would, and not from memory.
    QLocalCfg::ReleaseInstance();
    QCOMPARE(ReadIni(m_strCfgDir + "/LocalConfig.ini", "Common/RenderEngine").toInt(), 2);
    auto pWindow = NewMainWindow();
    QVERIFY(pWindow);
    QCOMPARE(pWindow->CentralWindow()->GetSREngineMode(), 2);
}

void TestMainWindow::languageIndexTwoStartsInEnglish()
{
    WriteIni(m_strCfgDir + "/LangConfig.ini", "Common/Language", 2);
    {
        auto pWindow = NewMainWindow();
        QVERIFY(pWindow);
        QCOMPARE(pWindow->CentralWindow()->GetLanguage(), 0);
        QCOMPARE(pWindow->TitleMenuButtons().first()->text(), QStringLiteral("File"));
    }
    QLocalCfg::ReleaseInstance();
    // The fallback to English is not written back: the file keeps the index it was given.
    QCOMPARE(ReadIni(m_strCfgDir + "/LangConfig.ini", "Common/Language").toInt(), 2);
}

void TestMainWindow::unsavableFilesSaidOnceAtStart_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::newRow("everything writable") << QString();
    QTest::newRow("LocalConfig.ini a directory") << "LocalConfig.ini";
    QTest::newRow("LangConfig.ini a directory") << "LangConfig.ini";
    QTest::newRow("FavoriteFeatures.xml a directory") << "FavoriteFeatures.xml";
}

// Settings, language and favourites are saved into the program directory
// without a word; when one of them cannot be, the log says so once at start.
void TestMainWindow::unsavableFilesSaidOnceAtStart()
{
    QFETCH(QString, blocked);
    // A directory of the same name blocks the file whoever runs the test, while taken-away write
    // permission would not stop a privileged user.
    if (!blocked.isEmpty())
        QVERIFY(QDir().mkpath(m_strCfgDir + '/' + blocked));
    // The favourites have a folder setting of their own, apart from the settings folder, and it
    // has to be set before the window is built.
    QFeaturesWidget::SetFavoritesDir(m_strCfgDir);
    // Connected before the window exists, because the warning belongs to the start itself.
    QSignalSpy log(QFunction::Instance(), &QFunction::SigShowMessage);
    {
        auto pWindow = NewMainWindow();
        QVERIFY(pWindow);
        // Lets messages that were queued during the start arrive before the window is destroyed.
        QCoreApplication::processEvents();
    }
    QFeaturesWidget::SetFavoritesDir(QString());
    QStringList warnings;
    // Argument 0 of the signal is the level and argument 2 the text; other log lines of the start
    // are passed over.
    for (const QList<QVariant>& entry : log)
        if (entry.at(0).toInt() == MESSAGE_LOG_LEVEL_WARNING && entry.at(2).toString().contains("cannot be written"))
            warnings << entry.at(2).toString();
    if (blocked.isEmpty()) {
        QCOMPARE(warnings, QStringList());
        return;
    }
    // Comparing the whole list checks three things at once: the warning came, it came a single
    // time, and it names the blocked file and no other.
    QCOMPARE(warnings,
             QStringList{QStringLiteral("These files cannot be written; changes to settings, language and favourites "
                                        "will not be saved: %1")
                             .arg(QDir::toNativeSeparators(m_strCfgDir + '/' + blocked))});
}

void TestMainWindow::languageSwitchRetitlesAndPersists()
{
    auto pWindow = NewMainWindow();
    QVERIFY(pWindow);
    QJasCentralWindow* pCentral = pWindow->CentralWindow();
    pCentral->OnToolBarBtnClicked(JasAction::LangChinese);
    QCOMPARE(pCentral->GetLanguage(), 1);
    // Read while the window is still open and the settings are not released: the index is stored
    // at the switch, not at exit.
    QCOMPARE(ReadIni(m_strCfgDir + "/LangConfig.ini", "Common/Language").toInt(), 1);
    // The language change reaches the windows as a posted event.
    QTRY_COMPARE(pWindow->TitleMenuButtons().first()->text(), QString::fromUtf8("文件"));
    // Needs no wait of its own, as the title above shows that the main window has already handled
    // the change. The dock is another widget with its own event, so it is polled again.
    QCOMPARE(pWindow->GetAction(JasAction::Connect)->text(), QString::fromUtf8("连接相机"));
    QTRY_COMPARE(pCentral->DeviceDock()->windowTitle(), QString::fromUtf8("设备"));
    QCOMPARE(pCentral->ToolBar()->windowTitle(), QString::fromUtf8("控制工具栏"));
    QCOMPARE(pCentral->ToolBar()->button(JasAction::LiveView)->toolTip(), QString::fromUtf8("开始采集"));

    // A new window in this run starts in Chinese from the stored index.
    pWindow.reset();
    QLocalCfg::ReleaseInstance();
    {
        auto pSecond = NewMainWindow();
        QVERIFY(pSecond);
        QCOMPARE(pSecond->CentralWindow()->GetLanguage(), 1);
        QCOMPARE(pSecond->GetAction(JasAction::Exit)->text(), QString::fromUtf8("退出"));
        // Also puts the application back to English, since installed translators act on the whole
        // process and not on one window.
        pSecond->CentralWindow()->OnToolBarBtnClicked(JasAction::LangEnglish);
        QTRY_COMPARE(pSecond->GetAction(JasAction::Exit)->text(), QStringLiteral("Exit"));
        QTRY_COMPARE(pSecond->CentralWindow()->LogDock()->windowTitle(), QStringLiteral("Log"));
    }
    QCOMPARE(ReadIni(m_strCfgDir + "/LangConfig.ini", "Common/Language").toInt(), 0);
}

void TestMainWindow::missingTranslationFailsStartUp()
{
    WriteIni(m_strCfgDir + "/LangConfig.ini", "Common/Language", 1);
    const QString strEmpty = m_dir.path() + QStringLiteral("/noqm");
    QVERIFY(QDir().mkpath(strEmpty));
    QJasCentralWindow::SetProgramDir(strEmpty);
    // Built directly and not by NewMainWindow(), which would drop the window and its error text.
    QJasMainWindow window(nullptr);
    QVERIFY(!window.InitWidget());
    QVERIFY2(window.InitError().contains(QStringLiteral("VOVI_zu.qm")), qPrintable(window.InitError()));
    // After a failed start there is no central window, so it must not be used before InitWidget()
    // has succeeded.
    QVERIFY(!window.CentralWindow());

    // Qt's catalogue missing alone also fails, and installs neither.
    QFile::copy(QCoreApplication::applicationDirPath() + "/VOVI_zu.qm", strEmpty + "/VOVI_zu.qm");
    // The folder now has the program's catalogue, so the error must name the other file.
    QJasMainWindow second(nullptr);
    QVERIFY(!second.InitWidget());
    QVERIFY2(second.InitError().contains(QStringLiteral("qt_zh_CN.qm")), qPrintable(second.InitError()));
    // The program's catalogue could be loaded this time, but must not stay installed without its
    // partner.
    QCOMPARE(QCoreApplication::translate("QJasMainWindow", "File"), QStringLiteral("File"));
}

void TestMainWindow::viewFlagsHideDocks_data()
{
    QTest::addColumn<int>("nFlags");
    QTest::addColumn<bool>("bFeature");
    QTest::addColumn<bool>("bLog");
    QTest::addColumn<bool>("bEmbedded");
    QTest::newRow("7: embedded hidden") << 7 << true << true << false;
    // Bit 0 stands for the Feature dock, bits 1 and 2 together for the Log dock, bit 3 for the
    // embedded information. 3 is 0011: bit 1 is set, but without bit 2 the log is hidden.
    QTest::newRow("3: bit 2 clear hides the log") << 3 << true << false << false;
    QTest::newRow("0: all three hidden") << 0 << false << false << false;
    QTest::newRow("15: all shown") << 15 << true << true << true;
    QTest::newRow("14: feature hidden") << 14 << false << true << true;
}

void TestMainWindow::viewFlagsHideDocks()
{
    QFETCH(int, nFlags);
    QFETCH(bool, bFeature);
    QFETCH(bool, bLog);
    QFETCH(bool, bEmbedded);
    WriteIni(m_strCfgDir + "/LocalConfig.ini", "View/ViewShowFlage", nFlags);
    auto pWindow = NewMainWindow();
    QVERIFY(pWindow);
    QJasCentralWindow* pCentral = pWindow->CentralWindow();
    // isHidden() tells whether the dock itself was hidden. isVisible() would be false for all
    // docks here, as the window is not on screen.
    QCOMPARE(!pCentral->FeatureDock()->isHidden(), bFeature);
    QCOMPARE(!pCentral->LogDock()->isHidden(), bLog);
    QCOMPARE(!pCentral->EmbeddedDock()->isHidden(), bEmbedded);
    QVERIFY(!pCentral->DeviceDock()->isHidden());
    QCOMPARE(pCentral->IsEmbedWidgetVisible(), bEmbedded);
}

void TestMainWindow::closingLogDockStoresFlags()
{
    WriteIni(m_strCfgDir + "/LocalConfig.ini", "View/ViewShowFlage", 15);
    auto pWindow = NewMainWindow();
    QVERIFY(pWindow);
    pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(pWindow.get()));
    QJasCentralWindow* pCentral = pWindow->CentralWindow();
    // The Log dock shares a tab area with others, so it is brought to the front before it is
    // closed.
    pCentral->LogDock()->raise();
    QTRY_VERIFY(pCentral->LogDock()->isVisible());
    pCentral->LogDock()->close();
    // Closing the log clears both of its bits: 15 - 2 - 4 = 9.
    QTRY_COMPARE(QLocalCfg::Instance()->GetViewShowFlage(), 9);
    pCentral->EmbeddedDock()->close();
    // The embedded dock is bit 3: 9 - 8 = 1, which leaves the Feature dock's bit.
    QTRY_COMPARE(QLocalCfg::Instance()->GetViewShowFlage(), 1);
    QVERIFY(!pCentral->IsEmbedWidgetVisible());
    pCentral->EmbeddedDock()->show();
    QTRY_VERIFY(pCentral->IsEmbedWidgetVisible());
}

void TestMainWindow::layoutIsRestoredFromSecondStart()
{
    {
        auto pFirst = NewMainWindow();
        QVERIFY(pFirst);
        pFirst->show();
        QVERIFY(QTest::qWaitForWindowExposed(pFirst.get()));
        // Stored when the window is destroyed at the end of this block, which is possible because
        // it has been on screen.
        pFirst->CentralWindow()->ToolBar()->hide();
    }
    QLocalCfg::ReleaseInstance(); // writes FirstStartClient=false
    QCOMPARE(ReadIni(m_strCfgDir + "/LocalConfig.ini", "Common/FirstStartClient").toBool(), false);
    {
        auto pSecond = NewMainWindow();
        QVERIFY(pSecond);
        // Starts with the flag false in the file, so this time the stored layout is read.
        QVERIFY(pSecond->CentralWindow()->ToolBar()->isHidden());
    }
    QLocalCfg::ReleaseInstance();
    // A first start never reads the stored layout, which still hides the
    // toolbar.
    WriteIni(m_strCfgDir + "/LocalConfig.ini", "Common/FirstStartClient", true);
    auto pThird = NewMainWindow();
    QVERIFY(pThird);
    QVERIFY(!pThird->CentralWindow()->ToolBar()->isHidden());
}

void TestMainWindow::closingKeepsWhatWasShown_data()
{
    QTest::addColumn<int>("nRoad");
    // The numbers are the roads of CloseByRoad().
    QTest::newRow("title bar's close button") << 0;
    QTest::newRow("window manager") << 1;
    QTest::newRow("File > Exit") << 2;
}

// Every road out of the main window stores the docks and the toolbar as the
// user last saw them, and the next start shows them so.
void TestMainWindow::closingKeepsWhatWasShown()
{
    QFETCH(int, nRoad);
    WriteIni(m_strCfgDir + "/LocalConfig.ini", "View/ViewShowFlage", 15);
    WriteIni(m_strCfgDir + "/LocalConfig.ini", "Common/FirstStartClient", false);
    {
        auto pWindow = NewMainWindow();
        QVERIFY(pWindow);
        pWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(pWindow.get()));
        QJasCentralWindow* pCentral = pWindow->CentralWindow();
        // Only the Feature dock is closed: no other visibility change
        // records it before the window closes.
        pCentral->FeatureDock()->close();
        QVERIFY(pCentral->FeatureDock()->isHidden());
        // The block then destroys the window, so closing and destruction both have had their
        // chance to store before the file is read.
        QVERIFY(CloseByRoad(pWindow.get(), nRoad));
    }
    QLocalCfg::ReleaseInstance();
    // 15 without bit 0. The docks that disappear together with the closing window must not be
    // recorded, or the value would drop to 0.
    QCOMPARE(ReadIni(m_strCfgDir + "/LocalConfig.ini", "View/ViewShowFlage").toInt(), 14);

    auto pNext = NewMainWindow();
    QVERIFY(pNext);
    QJasCentralWindow* pCentral = pNext->CentralWindow();
    QVERIFY(pCentral->FeatureDock()->isHidden());
    QVERIFY(!pCentral->DeviceDock()->isHidden());
    QVERIFY(!pCentral->LogDock()->isHidden());
    QVERIFY(!pCentral->EmbeddedDock()->isHidden());
    QVERIFY(!pCentral->ToolBar()->isHidden());
    // The sides are checked as well, since a badly restored layout could show the right docks in
    // the wrong place.
    QCOMPARE(pCentral->dockWidgetArea(pCentral->EmbeddedDock()), Qt::RightDockWidgetArea);
    QCOMPARE(pCentral->dockWidgetArea(pCentral->LogDock()), Qt::LeftDockWidgetArea);
}

void TestMainWindow::dockSizeAndTabComeBack_data()
{
    // The same three roads serve as rows here.
    closingKeepsWhatWasShown_data();
}

// The left docks widened and the Feature tab chosen, then the program left
// by each road: the next start shows the docks as wide and the Feature tab
// in front, with the Log dock still hidden.
void TestMainWindow::dockSizeAndTabComeBack()
{
    QFETCH(int, nRoad);
    WriteIni(m_strCfgDir + "/LocalConfig.ini", "Common/FirstStartClient", false);
    int nWidth = 0;
    {
        auto pWindow = NewMainWindow();
        QVERIFY(pWindow);
        pWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(pWindow.get()));
        QJasCentralWindow* pCentral = pWindow->CentralWindow();
        pCentral->LogDock()->close();
        // Device and Feature are tabs of one area, so widening the Device dock widens the Feature
        // dock that is measured below.
        pCentral->resizeDocks({pCentral->DeviceDock()}, {600}, Qt::Horizontal);
        pCentral->FeatureDock()->raise();
        QTRY_VERIFY(InFront(pCentral->FeatureDock()) && !InFront(pCentral->DeviceDock()));
        QTRY_VERIFY(qAbs(pCentral->FeatureDock()->width() - 600) < 20);
        // Qt may not hit 600 exactly, so the width really reached is kept, and the next start has
        // to match it to the pixel.
        nWidth = pCentral->FeatureDock()->width();
        QVERIFY(CloseByRoad(pWindow.get(), nRoad));
    }
    QLocalCfg::ReleaseInstance();
    // A geometry stored on a larger screen.
    {
        QWidget large;
        // Three times the primary screen each way and partly off its top left corner, so a plain
        // restore could not fit the window on the screen.
        large.setGeometry(QRect(QPoint(-200, -100), QGuiApplication::primaryScreen()->size() * 3));
        // Organisation and application have to be those the window stores its layout under, or the
        // planted value would not be read. It replaces the geometry alone and reaches the file at
        // the latest when the object is destroyed at the end of the block.
        QSettings settings(QStringLiteral("Software Inc."), QStringLiteral("Icon Editor"));
        settings.setValue(QStringLiteral("mainWindow/geometry"), large.saveGeometry());
    }

    auto pNext = NewMainWindow();
    QVERIFY(pNext);
    pNext->show();
    QVERIFY(QTest::qWaitForWindowExposed(pNext.get()));
    QJasCentralWindow* pCentral = pNext->CentralWindow();
    // Whatever the start does after the window is up has run.
    QTest::qWait(200);
    QVERIFY(pCentral->LogDock()->isHidden());
    QVERIFY(InFront(pCentral->FeatureDock()));
    QVERIFY(!InFront(pCentral->DeviceDock()));
    // Bringing the window back to the screen must not squeeze the docks.
    QCOMPARE(pCentral->FeatureDock()->width(), nWidth);
    // The frame is included, so the title bar and the borders have to be on the screen too.
    QVERIFY2(pNext->screen()->availableGeometry().contains(pNext->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(pNext->x()).arg(pNext->y()).arg(pNext->width()).arg(pNext->height())));
}

// A start-up that fails never reaches the screen: the layout stored by the
// last good run stays as it was.
void TestMainWindow::failedStartKeepsStoredLayout()
{
    {
        auto pGood = NewMainWindow();
        QVERIFY(pGood);
        pGood->show();
        QVERIFY(QTest::qWaitForWindowExposed(pGood.get()));
    }
    QLocalCfg::ReleaseInstance();
    const QString strLayout = m_strCfgDir + QStringLiteral("/user/Software Inc./Icon Editor.conf");
    const QString strStored = ReadText(strLayout);
    // Without a stored state the last comparison could match two empty texts and prove nothing.
    QVERIFY(strStored.contains(QStringLiteral("state=")));

    WriteIni(m_strCfgDir + "/LangConfig.ini", "Common/Language", 1);
    // The folder may hold the program's catalogue from missingTranslationFailsStartUp(); the start
    // fails all the same, as Qt's is not there.
    const QString strEmpty = m_dir.path() + QStringLiteral("/noqm");
    QVERIFY(QDir().mkpath(strEmpty));
    QJasCentralWindow::SetProgramDir(strEmpty);
    {
        // In a block of its own, because the layout could still be overwritten when the window is
        // destroyed.
        QJasMainWindow failed(nullptr);
        QVERIFY(!failed.InitWidget());
    }
    QCOMPARE(ReadText(strLayout), strStored);
}

void TestMainWindow::sideProgramsStartedAndEnded()
{
    // A program directory whose side programs are the fake tool.
    const QString strProgDir = m_dir.path() + QStringLiteral("/prog");
    const QString strOtherDir = m_dir.path() + QStringLiteral("/other");
    QVERIFY(QDir().mkpath(strProgDir) && QDir().mkpath(strOtherDir));
    for (const char* pName : {"DRUX_IP_Config", "DRUX_Firmware_Update"}) {
        // QFile::copy refuses to overwrite, so a copy left behind would make it fail.
        QFile::remove(strProgDir + "/" + pName);
        QVERIFY(QFile::copy(QStringLiteral(JAS_FAKE_SIDETOOL), strProgDir + "/" + pName));
    }
    QFile::remove(strOtherDir + "/DRUX_IP_Config");
    QVERIFY(QFile::copy(QStringLiteral(JAS_FAKE_SIDETOOL), strOtherDir + "/DRUX_IP_Config"));
    const QStringList qmFiles = QDir(QCoreApplication::applicationDirPath()).entryList({"*.qm"});
    // The window looks for its catalogues in the program directory, and the switch to Chinese
    // below needs them there.
    for (const QString& strQm : qmFiles)
        QFile::copy(QCoreApplication::applicationDirPath() + "/" + strQm, strProgDir + "/" + strQm);
    QJasCentralWindow::SetProgramDir(strProgDir);
    // Has to be long enough for the fake updater to write its "finished" line, which the last log
    // check expects.
    QSideToolProcess::Instance()->SetGraceMs(5000);

    // A look-alike this process did not start.
    qint64 nOtherPid = 0;
    // The same file name in another folder: ending programs by name alone would take this one down
    // too.
    QVERIFY(QProcess::startDetached(strOtherDir + "/DRUX_IP_Config", {}, QString(), &nOtherPid));

    auto pWindow = NewMainWindow();
    QVERIFY(pWindow);
    QJasCentralWindow* pCentral = pWindow->CentralWindow();
    pWindow->GetAction(JasAction::LangChinese)->trigger(); // Chinese
    QCOMPARE(pCentral->GetLanguage(), 1);
    pWindow->GetAction(JasAction::IPConfigurator)->trigger();
    // Switched between the two starts, so that each log shows the language in force when its
    // program was started: CH for the first, ENG for the second.
    pCentral->OnToolBarBtnClicked(JasAction::LangEnglish); // English
    pWindow->GetAction(JasAction::FirmwareUpdater)->trigger();
    const QString strIpLog = strProgDir + "/DRUX_IP_Config.log";
    const QString strFwLog = strProgDir + "/DRUX_Firmware_Update.log";
    // Written by another process, so the log is polled until the line is there.
    QTRY_COMPARE(ReadText(strIpLog), QStringLiteral("args 1 CH\n"));
    QTRY_COMPARE(ReadText(strFwLog), QStringLiteral("args 1 ENG\n"));
    // Taken while the programs run, so that their end can be checked by id afterwards.
    const QList<qint64> ipIds = QSideToolProcess::Instance()->StartedIds("DRUX_IP_Config");
    const QList<qint64> fwIds = QSideToolProcess::Instance()->StartedIds("DRUX_Firmware_Update");
    QCOMPARE(ipIds.size(), 1);
    QCOMPARE(fwIds.size(), 1);

    // Shutdown ends what this process started; the updater's work is
    // finished before it exits; the look-alike survives.
    QVERIFY(EndToolProcess("DRUX_IP_Config"));
    QVERIFY(EndToolProcess("DRUX_Firmware_Update"));
    QVERIFY(!ProcessAlive(ipIds.first()));
    QVERIFY(!ProcessAlive(fwIds.first()));
    QCOMPARE(ReadText(strFwLog), QStringLiteral("args 1 ENG\nfinished\n"));
    QVERIFY(ProcessAlive(nOtherPid));
    // Nothing that this process started is left under the name, so the second call reports false,
    // and the look-alike is spared again.
    QVERIFY(!EndToolProcess("DRUX_IP_Config"));
    QVERIFY(ProcessAlive(nOtherPid));
    ::kill(pid_t(nOtherPid), SIGKILL);
    pCentral->OnToolBarBtnClicked(JasAction::LangEnglish);
}

void TestMainWindow::exitAsksAndClosesWithScanInFlight()
{
    auto pWindow = NewMainWindow();
    QVERIFY(pWindow);
    pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(pWindow.get()));
    // The first answer is Cancel: the window must stay up with its device list intact, ready to be
    // asked again.
    AnswerNextDialog<QMessageBoxDlg>([](QMessageBoxDlg* pBox) { pBox->OnCancelBtnClicked(); });
    pWindow->GetAction(JasAction::Exit)->trigger();
    QVERIFY(pWindow->isVisible());
    QVERIFY(pWindow->CentralWindow()->DevListWidget());

    // Right after start-up the first scan is still running.
    AnswerNextDialog<QMessageBoxDlg>([](QMessageBoxDlg* pBox) {
        // OK is pressed only if the box really asks this question; another message box would not
        // be accepted as the exit question.
        bool bAsked = false;
        for (QLabel* pLabel : pBox->findChildren<QLabel*>())
            bAsked = bAsked || pLabel->text() == QStringLiteral("Exit the client?");
        if (bAsked)
            pBox->OnOkBtnClicked();
    });
    pWindow->close();
    QVERIFY(!pWindow->isVisible());
    // Closing takes the device list down while the window object lives on, so code that runs after
    // the close has to expect null here.
    QVERIFY(!pWindow->CentralWindow()->DevListWidget());
    QLocalCfg::ReleaseInstance();
    // Both settings files exist after the release, although this test wrote neither of them
    // itself.
    QVERIFY(QFile::exists(m_strCfgDir + "/LocalConfig.ini"));
    QVERIFY(QFile::exists(m_strCfgDir + "/LangConfig.ini"));
}

// Writes the main window in both languages to the gallery (a tool step for
// looking at it); the checks are the titles it must show.
void TestMainWindow::galleryScreenshots()
{
    WriteIni(m_strCfgDir + "/LocalConfig.ini", "View/ViewShowFlage", 15);
    auto pWindow = NewMainWindow();
    QVERIFY(pWindow);
    // The size the program takes on a large enough desktop, so the pictures do not depend on the
    // screen of the test.
    pWindow->resize(1303, 821);
    pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(pWindow.get()));
    QJasCentralWindow* pCentral = pWindow->CentralWindow();
    QTRY_VERIFY_WITH_TIMEOUT(CameraIdBySerial(kUsbSerial) > 0, 15000);
    const long lId = CameraIdBySerial(kUsbSerial);
    QTRY_VERIFY_WITH_TIMEOUT(pCentral->DevListWidget()->OnCheckCameraReachable(lId), 15000);
    pCentral->OnOpenCamera(lId);
    // Selects the opened camera, so the menus show the texts for a connected one.
    pCentral->OnClickedDeviceTreeItem(6, int(lId));
    QDir().mkpath(QStringLiteral(JAS_GALLERY_DIR));
    // Gives pending events time to finish painting before the window is grabbed.
    QTest::qWait(200);
    QVERIFY(pWindow->grab().save(QStringLiteral(JAS_GALLERY_DIR "/main_window_en.png")));
    pCentral->OnToolBarBtnClicked(JasAction::LangChinese);
    // Title 2 is the Camera menu; polled because the new language arrives as an event.
    QTRY_COMPARE(pWindow->TitleMenuButtons().at(2)->text(), QString::fromUtf8("相机"));
    // The text for disconnecting: the switch has to translate the entry for its present state and
    // not reset it.
    QCOMPARE(pWindow->GetAction(JasAction::Connect)->text(), QString::fromUtf8("断开相机"));
    QTest::qWait(200);
    QVERIFY(pWindow->grab().save(QStringLiteral(JAS_GALLERY_DIR "/main_window_zh.png")));
    // Language and camera belong to the process rather than to this window, so both are put back
    // before the test ends.
    pCentral->OnToolBarBtnClicked(JasAction::LangEnglish);
    QTRY_COMPARE(pWindow->TitleMenuButtons().at(2)->text(), QStringLiteral("Camera"));
    pCentral->OnCloseCamera(lId);
}

// The windows need a QApplication, which this macro creates before it runs the slots.
QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
