// The soak's driver: the real main window of jas (QJasMainWindow with its
// central window, device tree, feature tree, toolbar and live view drawn
// by the render library into an X window), driven only as a user drives it,
// against a loopback GigE camera it starts on the test network. In a loop
// until the time is up:
//   double-click the camera in the device tree (open), set PixelFormat in
//   the feature tree, press Start, write ExposureTime in the feature tree
//   every second, press Record and Record again (a raw recording, checked
//   for whole frames), press Stop; then either press the toolbar's
//   Connect button (close), or kill the loopback camera and start it again
//   (the window must report it offline and find it again).
// After each cycle it prints one line of figures; at the end a verdict.
// Exit status: 0 sound, 1 errors, 2 memory that keeps growing, 3 a hang
// (the watchdog ends the process), 4 bad arguments or no camera to start.
//
// Run through scripts/soak only: discovery sends GigE broadcasts, and the
// camera goes into the test network's camera namespace.
#include "LoopbackJas.h"
#include "MainWindowTestKit.h"
#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QDevListWidget.h"
#include "QDeviceText.h"
#include "QFeaturesWidget.h"
#include "QFunction.h"
#include "QImageButton.h"
#include "QJasCentralWindow.h"
#include "QJasMainWindow.h"
#include "QJasStartup.h"
#include "QJasToolBar.h"
#include "QLocalCfg.h"
#include "QSRRenderLibrary.h"
#include "QSaveDoneHintDlg.h"
#include "QTreeWidgetEx.h"
#include "ZiDovuzoRidavazTest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

std::atomic<int64_t> g_lastProgressMs{0};
std::atomic<bool> g_done{false};
QElapsedTimer g_clock;

void Progress() { g_lastProgressMs = g_clock.elapsed(); }

struct ProcStatus {
    long rssKb = 0;
    long heapKb = 0; // malloc's bytes in use: a leak, where RSS alone may be fragmentation
    int threads = 0;
};

ProcStatus ReadStatus()
{
    ProcStatus s;
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return s;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            s.rssKb = line.mid(6).trimmed().split(' ').value(0).toLong();
        else if (line.startsWith("Threads:"))
            s.threads = line.mid(8).trimmed().toInt();
    }
    const struct mallinfo2 m = mallinfo2();
    s.heapKb = long((m.uordblks + m.hblkhd) / 1024);
    return s;
}

QStringList g_messages;

bool RecordError(QWidget*, const QString& strText, const QString& strDetails, const QString& strTitle, int)
{
    g_messages << strTitle + QStringLiteral(": ") + strText + QStringLiteral(" ") + strDetails;
    return true;
}

// Spins the event loop until fn holds or the time is up.
bool WaitFor(const std::function<bool()>& fn, int timeoutMs)
{
    return SpinUntil(fn, timeoutMs, 50, &Progress);
}

void Spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QTest::qWait(qMin<qint64>(100, ms - t.elapsed()));
        Progress();
    }
}

// A user's double-click on the camera's row of the device tree.
bool DoubleClickCamera(QDevListWidget* pList, long lId)
{
    QTreeWidgetItem* pItem = DeviceTreeItem(pList, lId);
    if (!pItem)
        return false;
    QTreeWidgetEx* pTree = pList->Tree();
    pTree->scrollToItem(pItem);
    const QPoint at = pTree->visualItemRect(pItem).center();
    QTest::mouseClick(pTree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(pTree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// A user's click on a toolbar button.
bool ClickToolBar(QJasCentralWindow* pCentral, int nId)
{
    QImageButton* pButton = pCentral->ToolBar() ? pCentral->ToolBar()->button(nId) : nullptr;
    if (!pButton || !pButton->isVisible() || !pButton->isEnabled())
        return false;
    QTest::mouseClick(pButton, Qt::LeftButton, Qt::NoModifier, pButton->rect().center());
    return true;
}

const int kMono8 = 0x01080001;
const int kBayerRG8 = 0x01080009;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString serial = QStringLiteral("SOAK0001");
    int seconds = 600;
    int cycleSeconds = 20;
    QString out;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--serial")
            serial = args[i + 1];
        else if (args[i] == "--seconds")
            seconds = args[i + 1].toInt();
        else if (args[i] == "--cycle")
            cycleSeconds = qMax(12, args[i + 1].toInt());
        else if (args[i] == "--out")
            out = args[i + 1];
    }
    if (out.isEmpty() || seconds <= 0 || !QDir().mkpath(out + "/cfg") || !QDir().mkpath(out + "/data")) {
        fprintf(stderr, "usage: jas_soak_driver --out DIR [--seconds N] [--cycle N] [--serial S]\n");
        return 4;
    }
    g_clock.start();
    Progress();

    // A step that makes no progress for 30 s is a hang.
    std::thread watchdog([] {
        while (!g_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (!g_done && g_clock.elapsed() - g_lastProgressMs > 30000) {
                fprintf(stdout, "HANG: no progress for 30 s\n");
                fflush(stdout);
                _exit(3);
            }
        }
    });
    auto finish = [&](int status) {
        g_done = true;
        watchdog.join();
        return status;
    };

    LoopbackCamera camera(serial, QStringLiteral("192.168.10.72"));
    if (!camera.Start(seconds + 120)) {
        fprintf(stderr, "the loopback camera did not start (run through scripts/soak)\n");
        return finish(4);
    }

    // Real transports only: discovery on the test network. Settings and
    // the window-layout store in the soak's own folder.
    LoopbackJas jas;
    QString error = jas.Prepare(out + "/cfg", &RecordError);
    if (!error.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return finish(4);
    }
    QString nextSavePath;
    QJasCentralWindow::SetSaveFileNameHook(
        [&nextSavePath](QWidget*, const QString&, const QString&, const QString&) { return nextSavePath; });
    QLocalCfg::Instance()->SetDataOutputFolder(out + "/data");

    error = jas.OpenWindow();
    if (!error.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return finish(4);
    }
    QJasCentralWindow* pCentral = jas.pCentral;
    QDevListWidget* pList = jas.pList;
    QFeaturesWidget* pTree = jas.pTree;
    Spin(500);

    const ProcStatus start = ReadStatus();
    printf("start rss_kb=%ld heap_kb=%ld threads=%d\n", start.rssKb, start.heapKb, start.threads);
    printf("cycle t_s rss_kb heap_kb threads frames lost_frames lost_packets errors end\n");
    fflush(stdout);

    int errors = 0, restarts = 0;
    unsigned long long totalFrames = 0, totalLostFrames = 0;
    long long totalLostPackets = 0;
    std::vector<long> rss, heap;
    std::vector<int> threads;
    int maxThreads = start.threads;
    QStringList errorTexts;
    auto fail = [&](const QString& text) {
        ++errors;
        if (errorTexts.size() < 20)
            errorTexts << text;
    };
    auto treeIdle = [&] { return WaitFor([&] { return !pTree->IsReaderBusy(); }, 20000); };
    auto closeSaveHint = [&] {
        if (pCentral->SaveDoneHintDlg() && pCentral->SaveDoneHintDlg()->isVisible())
            pCentral->SaveDoneHintDlg()->accept();
    };

    for (int cycle = 0; g_clock.elapsed() < qint64(seconds) * 1000; ++cycle) {
        Progress();
        const int before = errors;
        g_messages.clear();
        long lId = -1;
        auto listed = [&] {
            lId = CameraIdBySerial(serial);
            return lId > 0 && pList->OnCheckCameraReachable(lId) && DeviceTreeItem(pList, lId);
        };
        // Auto-refresh is off, as it is by default: after a restart the
        // user presses the device tree's refresh button.
        if (!WaitFor(listed, 3000) && pList->RefreshButton())
            QTest::mouseClick(pList->RefreshButton(), Qt::LeftButton, Qt::NoModifier,
                              pList->RefreshButton()->rect().center());
        if (!WaitFor(listed, 20000)) {
            QStringList rows;
            for (QTreeWidgetItemIterator it(pList->Tree()); *it; ++it)
                rows << (*it)->text(0);
            fail(QStringLiteral("cycle %1: the device tree did not list the camera (%2 cameras known; rows: %3)")
                     .arg(cycle)
                     .arg(QCameraContainer::Instance()->GetTotalCameraNum())
                     .arg(rows.join(", ")));
            break;
        }
        DoubleClickCamera(pList, lId);
        if (!WaitFor([&] { return pCentral->GetCurCameraID() == lId; }, 15000)) {
            fail(QStringLiteral("cycle %1: the double-click did not open the camera").arg(cycle));
            continue;
        }
        QCameraRef cam = QCameraRef::LookUp(lId);
        if (!cam) {
            fail(QStringLiteral("cycle %1: the camera left the registry").arg(cycle));
            continue;
        }
        // The pixel format through the feature tree (locked while grabbing).
        const int format = (cycle % 2) ? kBayerRG8 : kMono8;
        if (!WaitFor([&] { return pTree->GetItemByName("PixelFormat", false) && !pTree->IsReaderBusy(); }, 20000))
            fail(QStringLiteral("cycle %1: the feature tree did not show PixelFormat").arg(cycle));
        pTree->OnEnumerationNodeValueChanged("PixelFormat", format, nullptr);
        treeIdle();
        int nFormat = 0;
        char szSymbol[64] = {0};
        if (!cam->GetEnumerationNodePropertyValue("PixelFormat", &nFormat, szSymbol, sizeof szSymbol) ||
            nFormat != format)
            fail(QStringLiteral("cycle %1: PixelFormat is %2, not %3").arg(cycle).arg(nFormat).arg(format));

        if (!ClickToolBar(pCentral, 22) || !WaitFor([&] { return int(cam->GetCameraState()) == 2; }, 5000)) {
            fail(QStringLiteral("cycle %1: Start did not start live view").arg(cycle));
            continue;
        }
        const QString file = QStringLiteral("%1/data/rec%2").arg(out).arg(cycle % 2);
        QFile::remove(file + ".raw");
        QElapsedTimer live;
        live.start();
        int step = 0;
        bool recording = false;
        while (live.elapsed() < qint64(cycleSeconds) * 1000) {
            Spin(250);
            const int second = int(live.elapsed() / 1000);
            if (second <= step)
                continue;
            step = second;
            const float exposure = (step % 2) ? 8000.0f : 12000.0f;
            pTree->OnFloatNodeValueChanged("ExposureTime", exposure);
            if (step == 2) {
                nextSavePath = file;
                if (!ClickToolBar(pCentral, 23) || !pCentral->ToolBar()->IsRecordingLook())
                    fail(QStringLiteral("cycle %1: Record did not start a recording").arg(cycle));
                else
                    recording = true;
            } else if (step == cycleSeconds / 2 && recording) {
                ClickToolBar(pCentral, 23);
                recording = false;
                if (pCentral->ToolBar()->IsRecordingLook())
                    fail(QStringLiteral("cycle %1: Record did not stop the recording").arg(cycle));
                const qint64 size = QFileInfo(file + ".raw").size();
                const qint64 frame = cam->GetPayloadSize();
                if (size <= 0 || frame <= 0 || size % frame != 0)
                    fail(QStringLiteral("cycle %1: recording of %2 bytes is not whole frames of %3")
                             .arg(cycle)
                             .arg(size)
                             .arg(frame));
                Spin(300);
                closeSaveHint();
            }
        }
        treeIdle();
        float fExposure = 0;
        if (!cam->GetFloatNodePropertyValue("ExposureTime", &fExposure) ||
            qRound(fExposure) != ((step % 2) ? 8000 : 12000))
            fail(QStringLiteral("cycle %1: ExposureTime is %2 after the tree's writes").arg(cycle).arg(fExposure));
        JA_MATCH_INFO_NET_DETECT net{};
        cam->GetMatchInfoNetDetect(net);
        const unsigned long long frames = cam->GetRecvFrameNum();
        if (frames < unsigned(cycleSeconds) * 10)
            fail(QStringLiteral("cycle %1: %2 frames in %3 s at 30 fps").arg(cycle).arg(frames).arg(cycleSeconds));
        totalFrames += frames;
        totalLostFrames += net.nLostFrameCount;
        totalLostPackets += net.nLostPacketCount;
        if (!g_messages.isEmpty())
            fail(QStringLiteral("cycle %1: message box: %2").arg(cycle).arg(g_messages.join(" | ")));
        g_messages.clear();

        // The end of the cycle: Stop, then close with the Connect button,
        // or (every third cycle) the camera dies and comes back.
        const bool restart = cycle % 3 == 2;
        QString end;
        if (!ClickToolBar(pCentral, 22) || !WaitFor([&] { return int(cam->GetCameraState()) != 2; }, 5000))
            fail(QStringLiteral("cycle %1: Stop did not stop live view").arg(cycle));
        if (restart) {
            cam.Reset();
            camera.Kill();
            if (!WaitFor([&] { return pCentral->GetCurCameraID() == -1; }, 10000))
                fail(QStringLiteral("cycle %1: the dead camera was not reported offline in 10 s").arg(cycle));
            Spin(300);
            g_messages.clear(); // what the window says about the camera it lost
            if (!camera.Start(seconds + 120)) {
                fail(QStringLiteral("cycle %1: the loopback camera did not start again").arg(cycle));
                break;
            }
            ++restarts;
            end = QStringLiteral("restart");
        } else {
            cam.Reset();
            if (!ClickToolBar(pCentral, 21) || !WaitFor([&] { return pCentral->GetCurCameraID() == -1; }, 10000))
                fail(QStringLiteral("cycle %1: the Connect button did not close the camera").arg(cycle));
            end = QStringLiteral("close");
        }
        if (!g_messages.isEmpty())
            fail(QStringLiteral("cycle %1: message box: %2").arg(cycle).arg(g_messages.join(" | ")));
        Spin(500);
        const ProcStatus s = ReadStatus();
        rss.push_back(s.rssKb);
        heap.push_back(s.heapKb);
        threads.push_back(s.threads);
        maxThreads = qMax(maxThreads, s.threads);
        printf("%d %.0f %ld %ld %d %llu %u %lld %d %s\n", cycle, g_clock.elapsed() / 1000.0, s.rssKb, s.heapKb,
               s.threads, frames,
               net.nLostFrameCount, static_cast<long long>(net.nLostPacketCount), errors - before, qPrintable(end));
        fflush(stdout);
    }

    if (pCentral->GetCurCameraID() > 0)
        pCentral->OnCloseCamera(pCentral->GetCurCameraID());
    camera.Kill();
    const ProcStatus end = ReadStatus();
    jas.window->Release();
    jas.window.reset();
    QJasCentralWindow::SetSaveFileNameHook(QJasCentralWindow::SaveFileNameFn());
    ClearJAS();

    printf("end rss_kb=%ld heap_kb=%ld threads=%d (max %d)\n", end.rssKb, end.heapKb, end.threads, maxThreads);
    printf("frames=%llu lost_frames=%llu lost_packets=%lld restarts=%d errors=%d\n", totalFrames, totalLostFrames,
           totalLostPackets, restarts, errors);
    for (const QString& e : errorTexts)
        printf("error: %s\n", qPrintable(e));

    // Memory keeps growing when, after the first two cycles (caches, pools
    // and the render library's first allocations), every later third of the
    // run sits higher than the one before and the last is well above the
    // first. Judged on malloc's bytes in use (a leak), and on resident
    // memory with a wider margin: resident memory also holds what malloc
    // keeps after frame buffers of changing sizes are freed, which rises
    // for a while without anything being lost, so only a rise beyond
    // 128 MB fails there (a leak outside malloc: the GL driver, mappings).
    int status = errors ? 1 : 0;
    auto thirds = [](const std::vector<long>& v, double out[3]) {
        const size_t warm = 2;
        const size_t n = v.size() - warm;
        auto avg = [&](size_t from, size_t to) {
            double sum = 0;
            for (size_t i = from; i < to; ++i)
                sum += v[i];
            return sum / double(to - from);
        };
        out[0] = avg(warm, warm + n / 3);
        out[1] = avg(warm + n / 3, warm + 2 * n / 3);
        out[2] = avg(warm + 2 * n / 3, v.size());
        return out[0] < out[1] && out[1] < out[2];
    };
    if (rss.size() >= 6) {
        double r[3], h[3];
        const bool rssRising = thirds(rss, r), heapRising = thirds(heap, h);
        const bool heapGrowing = heapRising && h[2] - h[0] > 16 * 1024;
        const bool rssGrowing = rssRising && r[2] - r[0] > 128 * 1024;
        printf("heap in use, thirds after warm-up: %.0f %.0f %.0f kB -> %s\n", h[0], h[1], h[2],
               heapGrowing ? "GROWING" : "steady");
        printf("resident, thirds after warm-up: %.0f %.0f %.0f kB -> %s\n", r[0], r[1], r[2],
               rssGrowing ? "GROWING" : rssRising ? "rising (within 128 MB)" : "steady");
        if ((heapGrowing || rssGrowing) && status == 0)
            status = 2;
    } else {
        printf("too few cycles to judge memory growth (%zu)\n", rss.size());
    }
    // The first cycle starts the device tree's, the camera's and the
    // render library's threads; later cycles must not add to them.
    if (!threads.empty() && end.threads > threads.front() + 2)
        printf("note: %d threads at the end, %d after the first cycle\n", end.threads, threads.front());
    printf("verdict: %s\n", status == 0 ? "PASS" : "FAIL");
    fflush(stdout);
    return finish(status);
}
