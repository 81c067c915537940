// How long the main window stands still when its camera is lost. The real
// main window of jas (as the soak builds it) opens a loopback GigE camera
// on the test network by a double-click in the device tree; then, for each
// scene, the camera is killed and a 10 ms timer on the GUI thread records
// the longest gap between two of its ticks until the window has reported
// the camera offline and 2 s more have passed:
//   live      Start pressed, live view running for 3 s, then the kill;
//   tree      the kill right after the double-click, while the feature tree
//             reads the camera's values for the first time;
//   idle      the camera open, nothing reading it (for comparison).
// Prints per scene the longest gap and the time from the kill to the
// window's offline report (the current camera id back at -1). --scene live,
// tree or idle runs one of them.
// Run through scripts/loss-gap only: discovery sends GigE broadcasts.
#include "LoopbackJas.h"
#include "MainWindowTestKit.h"
#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QDevListWidget.h"
#include "QFeaturesWidget.h"
#include "QFunction.h"
#include "QImageButton.h"
#include "QJasCentralWindow.h"
#include "QJasMainWindow.h"
#include "QJasStartup.h"
#include "QJasToolBar.h"
#include "QLocalCfg.h"
#include "QSRRenderLibrary.h"
#include "QTreeWidgetEx.h"
#include "ZiDovuzoRidavazTest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

bool IgnoreMessage(QWidget*, const QString& strText, const QString&, const QString&, int)
{
    printf("  message: %s\n", qPrintable(strText));
    return true;
}

// The longest stretch without a tick of a 10 ms timer on the GUI thread.
class GapMeter : public QObject
{
public:
    void Start()
    {
        m_clock.start();
        m_nLast = 0;
        m_nLongest = 0;
        m_timer.setInterval(10);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.elapsed();
            m_nLongest = qMax(m_nLongest, now - m_nLast);
            m_nLast = now;
        });
        m_timer.start();
    }
    qint64 Stop()
    {
        m_timer.stop();
        return qMax(m_nLongest, m_clock.elapsed() - m_nLast);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_nLast = 0;
    qint64 m_nLongest = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString out;
    QString only;
    int rounds = 3;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--out")
            out = args[i + 1];
        else if (args[i] == "--rounds")
            rounds = qMax(1, args[i + 1].toInt());
        else if (args[i] == "--scene")
            only = args[i + 1];
    }
    if (out.isEmpty() || !QDir().mkpath(out + "/cfg")) {
        fprintf(stderr, "usage: jas_loss_gap --out DIR [--rounds N]\n");
        return 4;
    }
    LoopbackJas jas;
    QString error = jas.Prepare(out + "/cfg", &IgnoreMessage);
    if (error.isEmpty())
        error = jas.OpenWindow();
    if (!error.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 4;
    }
    QJasCentralWindow* pCentral = jas.pCentral;
    QDevListWidget* pList = jas.pList;
    QFeaturesWidget* pTree = jas.pTree;
    QTest::qWait(500);

    int status = 0;
    const char* const scenes[] = {"live", "tree", "idle"};
    for (int round = 0; round < rounds; ++round) {
        for (const char* scene : scenes) {
            if (!only.isEmpty() && only != QLatin1String(scene))
                continue;
            const QString serial =
                QStringLiteral("GAP%1").arg(round * 3 + (scene[0] == 't' ? 1 : scene[0] == 'i' ? 2 : 0), 5, 10,
                                            QChar('0'));
            LoopbackCamera camera(serial, QStringLiteral("192.168.10.73"));
            if (!camera.Start(600)) {
                fprintf(stderr, "the loopback camera did not start (run through scripts/loss-gap)\n");
                return 4;
            }
            long lId = -1;
            auto listed = [&] {
                lId = CameraIdBySerial(serial);
                return lId > 0 && pList->OnCheckCameraReachable(lId) && DeviceTreeItem(pList, lId);
            };
            if (!SpinUntil(listed, 3000) && pList->RefreshButton())
                QTest::mouseClick(pList->RefreshButton(), Qt::LeftButton, Qt::NoModifier,
                                  pList->RefreshButton()->rect().center());
            if (!SpinUntil(listed, 20000)) {
                printf("%s round %d: the camera was not listed\n", scene, round);
                status = 1;
                continue;
            }
            QTreeWidgetItem* pItem = DeviceTreeItem(pList, lId);
            QTreeWidgetEx* pDevTree = pList->Tree();
            pDevTree->scrollToItem(pItem);
            const QPoint at = pDevTree->visualItemRect(pItem).center();
            QTest::mouseClick(pDevTree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(pDevTree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            if (!SpinUntil([&] { return pCentral->GetCurCameraID() == lId; }, 15000)) {
                printf("%s round %d: the camera did not open\n", scene, round);
                status = 1;
                continue;
            }
            if (scene[0] == 'i')
                SpinUntil([&] { return !pTree->IsReaderBusy(); }, 20000);
            if (scene[0] == 'l') {
                SpinUntil([&] { return !pTree->IsReaderBusy(); }, 20000);
                QImageButton* pStart = pCentral->ToolBar()->button(22);
                QTest::mouseClick(pStart, Qt::LeftButton, Qt::NoModifier, pStart->rect().center());
                if (!SpinUntil([&] { return CameraState(lId) == 2; }, 5000)) {
                    printf("%s round %d: live view did not start\n", scene, round);
                    status = 1;
                    continue;
                }
                QTest::qWait(3000);
            }
            GapMeter meter;
            meter.Start();
            QElapsedTimer sinceKill;
            sinceKill.start();
            printf("%s round %d: killing the camera\n", scene, round);
            fflush(stdout);
            camera.Kill();
            const bool offline = SpinUntil([&] { return pCentral->GetCurCameraID() == -1; }, 30000);
            const qint64 offlineMs = sinceKill.elapsed();
            QTest::qWait(2000);
            const qint64 gap = meter.Stop();
            printf("%s round %d: longest event-loop gap %lld ms; offline %s after %lld ms\n", scene, round,
                   static_cast<long long>(gap), offline ? "shown" : "NOT shown", static_cast<long long>(offlineMs));
            fflush(stdout);
            SpinUntil([&] { return !pTree->IsReaderBusy(); }, 20000);
        }
    }
    jas.window->Release();
    jas.window.reset();
    ClearJAS();
    return status;
}
