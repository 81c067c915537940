// The soak's driver: the camera back end the main program uses (QCamera with
// the render library drawing into an X window), against one loopback GigE
// camera, in a loop until the time is up:
//   find the camera, open it, set size and pixel format, start live view,
//   write ExposureTime every second, record raw frames for a few seconds,
//   check the recording holds whole frames, stop, close.
// After each cycle it prints one line of figures; at the end a verdict.
// Exit status: 0 sound, 1 errors, 2 memory that keeps growing, 3 a hang
// (the watchdog ends the process), 4 bad arguments or no display.
//
// Run through scripts/soak only: discovery sends GigE broadcasts.
#include "QCamera.h"
#include "QCameraHost.h"
#include "QCameraRef.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QSRRenderLibrary.h"
#include "ZiDovuzoRidavazTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::atomic<int64_t> g_lastProgressMs{0};
std::atomic<bool> g_done{false};
QElapsedTimer g_clock;

void Progress() { g_lastProgressMs = g_clock.elapsed(); }

struct ProcStatus {
    long rssKb = 0;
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
    return s;
}

class SoakHost : public QCameraHost
{
public:
    void OnShowMsg(QString strTitle, QString strDetail, int) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_messages << strTitle + QStringLiteral(": ") + strDetail;
    }
    void OnShowSaveMsg(QString, QString) override {}
    void UpdateCaptureBtnAndAction(bool) override {}
    void OnStopRecording() override {}
    bool IsEmbedWidgetVisible() override { return false; }
    QStringList Take()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        QStringList out;
        out.swap(m_messages);
        return out;
    }

private:
    std::mutex m_lock;
    QStringList m_messages;
};

bool FindCamera(const QByteArray& serial, JA_CC_DEVICE_INFO& out, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        JA_CC_DEVICE_INFO_LIST list{};
        if (JA_CC_EnumDevices(JA_GIGE_DEVICE, &list) == JA_OK) {
            for (unsigned i = 0; i < list.nDeviceNum; ++i) {
                const unsigned char* p = list.pDeviceInfo[i]->SpecialInfo.stGigEInfo.chSerialNumber;
                if (QByteArray(reinterpret_cast<const char*>(p), int(strnlen(reinterpret_cast<const char*>(p), 16))) ==
                    serial) {
                    out = *list.pDeviceInfo[i];
                    return true;
                }
            }
        }
        QThread::msleep(200);
    }
    return false;
}

// The render library, counting the frames it was asked to show.
class CountingRender : public QRenderInterface
{
public:
    explicit CountingRender(QRenderInterface* pInner) : m_pInner(pInner) {}
    void* CreateHandle() override { return m_pInner->CreateHandle(); }
    unsigned int Init(void* h, tagSRPixelFormat f, tagSRRenderEngine e, unsigned int r) override
    {
        return m_pInner->Init(h, f, e, r);
    }
    unsigned int AddSubPort(void* h, void* w, unsigned int p, tagSRDisplayEffect e) override
    {
        return m_pInner->AddSubPort(h, w, p, e);
    }
    unsigned int DelSubPort(void* h, unsigned int p) override { return m_pInner->DelSubPort(h, p); }
    unsigned int SetVerticalSyncPeriod(void* h, unsigned int p, unsigned int n) override
    {
        return m_pInner->SetVerticalSyncPeriod(h, p, n);
    }
    unsigned int SetCallBack(void* h, unsigned int p, unsigned int r, SRDrawCallBack cb, void* u) override
    {
        return m_pInner->SetCallBack(h, p, r, cb, u);
    }
    unsigned int SetDisplayRect(void* h, unsigned int p, tagSRRectF* s, tagSRRectF* d) override
    {
        return m_pInner->SetDisplayRect(h, p, s, d);
    }
    unsigned int UpdateFrameData(void* h, unsigned char* d, int w, int ht) override
    {
        return m_pInner->UpdateFrameData(h, d, w, ht);
    }
    unsigned int Display(void* h, unsigned int p, void* w) override
    {
        const unsigned int r = m_pInner->Display(h, p, w);
        if (r != 0) // the library answers 1 when the frame was shown
            ++m_nShown;
        return r;
    }
    unsigned int WndResolutionChange(void* h, unsigned int p) override { return m_pInner->WndResolutionChange(h, p); }
    unsigned int DestroyHandle(void* h) override { return m_pInner->DestroyHandle(h); }
    unsigned int Rotate(void* h, unsigned int p, tagSRTransformParam* t) override { return m_pInner->Rotate(h, p, t); }
    std::atomic<unsigned long long> m_nShown{0};

private:
    QRenderInterface* m_pInner;
};

double CpuSeconds()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = f.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line (11 and 12 after the name).
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

const unsigned kMono8 = 0x01080001;
const unsigned kBayerRG8 = 0x01080009;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QByteArray serial = "SOAK0001";
    int seconds = 600;
    int cycleSeconds = 20;
    QString out;
    int viewSeconds = 0;
    unsigned viewFormat = 0x01080001;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--serial")
            serial = args[i + 1].toUtf8();
        else if (args[i] == "--seconds")
            seconds = args[i + 1].toInt();
        else if (args[i] == "--cycle")
            cycleSeconds = qMax(8, args[i + 1].toInt());
        else if (args[i] == "--out")
            out = args[i + 1];
        else if (args[i] == "--view")
            viewSeconds = args[i + 1].toInt();
        else if (args[i] == "--format")
            viewFormat = args[i + 1].toUInt(nullptr, 0);
    }
    if (out.isEmpty() || seconds <= 0 || !QDir().mkpath(out)) {
        fprintf(stderr, "usage: jas_soak_driver --out DIR [--seconds N] [--cycle N] [--serial S]\n");
        return 4;
    }
    g_clock.start();
    Progress();

    // Real transports only: discovery on loopback and the test network.
    const QString ini = out + "/ZiDovuzoRidavaz.ini";
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly))
        return 4;
    f.write("[General]\nSimulatedCameras=false\nGigEInterfaces=lo,jas0\n");
    f.close();
    jasdk_test_set_settings_file(ini.toUtf8().constData());
    QLocalCfg::SetProgramDir(out);
    QLocalCfg::Instance();
    QFunction::Instance();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "no X display (run under xvfb-run)\n");
        return 4;
    }
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1280, 1024, 0, 0, 0x808080);
    XMapWindow(display, window);
    XSync(display, False);
    CountingRender render(QSRRenderLibrary::Instance());
    QCamera::SetRenderInterface(&render);

    // --view N: the benchmark's run. Live view only, for 3 s of warm-up and
    // then N s measured: CPU time of the whole process and frames shown.
    if (viewSeconds > 0) {
        JA_CC_DEVICE_INFO info{};
        if (!FindCamera(serial, info, 10000)) {
            fprintf(stderr, "camera %s not found\n", serial.constData());
            return 1;
        }
        QCameraRef cam = QCameraRef::AddRefTo(QCamera::NewInstance());
        cam->SetCameraID(QFunction::GetCameraIDIndex());
        cam->SetJACCDevInfo(info);
        if (cam->OpenCamera() != 0 || cam->SetIntegerNodePropertyValue("Width", 1280) != 1 ||
            cam->SetIntegerNodePropertyValue("Height", 1024) != 1 ||
            cam->SetEnumerationNodePropertyValue("PixelFormat", int(viewFormat)) != 1) {
            fprintf(stderr, "camera could not be opened and set\n");
            return 1;
        }
        cam->SetPlayWnd(reinterpret_cast<void*>(uintptr_t(window)));
        if (cam->OnStartGettingFrame(true) != 0)
            return 1;
        QThread::sleep(3);
        const double cpu0 = CpuSeconds();
        const unsigned long long shown0 = render.m_nShown, recv0 = cam->GetRecvFrameNum();
        QThread::sleep(unsigned(viewSeconds));
        const double cpu1 = CpuSeconds();
        const unsigned long long shown1 = render.m_nShown, recv1 = cam->GetRecvFrameNum();
        printf("cpu_s=%.3f shown=%llu received=%llu seconds=%d\n", cpu1 - cpu0, shown1 - shown0, recv1 - recv0,
               viewSeconds);
        fflush(stdout);
        cam->StopGettingFrame();
        cam->CloseCamera();
        cam = QCameraRef();
        QCamera::SetRenderInterface(nullptr);
        return 0;
    }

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

    SoakHost host;
    const ProcStatus start = ReadStatus();
    printf("start rss_kb=%ld threads=%d\n", start.rssKb, start.threads);
    printf("cycle t_s rss_kb threads frames lost_frames lost_packets errors\n");
    fflush(stdout);

    int errors = 0;
    unsigned long long totalFrames = 0, totalLostFrames = 0;
    long long totalLostPackets = 0;
    std::vector<long> rss;
    int maxThreads = start.threads;
    QStringList errorTexts;
    auto fail = [&](const QString& text) {
        ++errors;
        if (errorTexts.size() < 20)
            errorTexts << text;
    };

    for (int cycle = 0; g_clock.elapsed() < qint64(seconds) * 1000; ++cycle) {
        Progress();
        int cycleErrors = 0;
        const int before = errors;
        JA_CC_DEVICE_INFO info{};
        if (!FindCamera(serial, info, 10000)) {
            fail(QStringLiteral("cycle %1: camera not found").arg(cycle));
            break;
        }
        Progress();
        QCameraRef cam = QCameraRef::AddRefTo(QCamera::NewInstance());
        cam->SetCameraID(QFunction::GetCameraIDIndex());
        cam->SetJACCDevInfo(info);
        cam->SetCentralWindow(&host);
        if (cam->OpenCamera() != 0) {
            fail(QStringLiteral("cycle %1: open failed").arg(cycle));
            continue;
        }
        Progress();
        const unsigned format = (cycle % 2) ? kBayerRG8 : kMono8;
        if (cam->SetIntegerNodePropertyValue("Width", 1280) != 1 || cam->SetIntegerNodePropertyValue("Height", 1024) != 1 ||
            cam->SetEnumerationNodePropertyValue("PixelFormat", int(format)) != 1)
            fail(QStringLiteral("cycle %1: size or pixel format refused").arg(cycle));
        cam->SetPlayWnd(reinterpret_cast<void*>(uintptr_t(window)));
        if (cam->OnStartGettingFrame(true) != 0) {
            fail(QStringLiteral("cycle %1: live view did not start").arg(cycle));
            cam->CloseCamera();
            continue;
        }
        Progress();
        const QByteArray file = QStringLiteral("%1/rec%2.raw").arg(out).arg(cycle % 2).toUtf8();
        QByteArray folder = out.toUtf8();
        QFile::remove(QString::fromUtf8(file));
        QElapsedTimer live;
        live.start();
        int step = 0;
        bool recording = false;
        while (live.elapsed() < qint64(cycleSeconds) * 1000 && g_clock.elapsed() < qint64(seconds) * 1000 + 5000) {
            QThread::msleep(250);
            Progress();
            const int second = int(live.elapsed() / 1000);
            if (second > step) {
                step = second;
                const float exposure = (step % 2) ? 8000.0f : 12000.0f;
                if (cam->SetFloatNodePropertyValue("ExposureTime", exposure) != 1)
                    fail(QStringLiteral("cycle %1: ExposureTime write refused").arg(cycle));
                if (step == 2 && !recording) {
                    QByteArray name = file;
                    if (cam->StartRecordRawData(name.data(), folder.data()) != 0)
                        fail(QStringLiteral("cycle %1: recording did not start").arg(cycle));
                    else
                        recording = true;
                }
                if (step == cycleSeconds / 2 && recording) {
                    if (cam->StopRecord() != 0)
                        fail(QStringLiteral("cycle %1: recording did not stop").arg(cycle));
                    recording = false;
                    const qint64 size = QFileInfo(QString::fromUtf8(file)).size();
                    const qint64 frame = cam->GetPayloadSize();
                    if (size <= 0 || frame <= 0 || size % frame != 0)
                        fail(QStringLiteral("cycle %1: recording of %2 bytes is not whole frames of %3")
                                 .arg(cycle)
                                 .arg(size)
                                 .arg(frame));
                }
            }
        }
        if (recording)
            cam->StopRecord();
        JA_MATCH_INFO_NET_DETECT net{};
        cam->GetMatchInfoNetDetect(net);
        const unsigned long long frames = cam->GetRecvFrameNum();
        if (frames == 0)
            fail(QStringLiteral("cycle %1: no frame received").arg(cycle));
        totalFrames += frames;
        totalLostFrames += net.nLostFrameCount;
        totalLostPackets += net.nLostPacketCount;
        Progress();
        if (cam->StopGettingFrame() != 0)
            fail(QStringLiteral("cycle %1: stop failed").arg(cycle));
        if (cam->CloseCamera() != 0)
            fail(QStringLiteral("cycle %1: close failed").arg(cycle));
        cam->SetCentralWindow(nullptr);
        cam = QCameraRef();
        for (const QString& m : host.Take())
            fail(QStringLiteral("cycle %1: message: %2").arg(cycle).arg(m));
        Progress();
        const ProcStatus s = ReadStatus();
        rss.push_back(s.rssKb);
        maxThreads = qMax(maxThreads, s.threads);
        cycleErrors = errors - before;
        printf("%d %.0f %ld %d %llu %u %lld %d\n", cycle, g_clock.elapsed() / 1000.0, s.rssKb, s.threads, frames,
               net.nLostFrameCount, static_cast<long long>(net.nLostPacketCount), cycleErrors);
        fflush(stdout);
    }

    g_done = true;
    watchdog.join();
    QCamera::SetRenderInterface(nullptr);
    XDestroyWindow(display, window);
    XCloseDisplay(display);

    const ProcStatus end = ReadStatus();
    printf("end rss_kb=%ld threads=%d (max %d)\n", end.rssKb, end.threads, maxThreads);
    printf("frames=%llu lost_frames=%llu lost_packets=%lld errors=%d\n", totalFrames, totalLostFrames,
           totalLostPackets, errors);
    for (const QString& e : errorTexts)
        printf("error: %s\n", qPrintable(e));

    // Memory keeps growing when, after the first two cycles (caches, pools
    // and the render library's first allocations), every later third of the
    // run sits higher than the one before and the end is well above the
    // warm figure.
    int status = errors ? 1 : 0;
    if (rss.size() >= 6) {
        const size_t warm = 2;
        const size_t n = rss.size() - warm;
        auto avg = [&](size_t from, size_t to) {
            double sum = 0;
            for (size_t i = from; i < to; ++i)
                sum += rss[i];
            return sum / double(to - from);
        };
        const double a = avg(warm, warm + n / 3), b = avg(warm + n / 3, warm + 2 * n / 3),
                     c = avg(warm + 2 * n / 3, rss.size());
        const bool growing = a < b && b < c && c - a > 16 * 1024;
        printf("rss thirds after warm-up: %.0f %.0f %.0f kB -> %s\n", a, b, c, growing ? "GROWING" : "steady");
        if (growing && status == 0)
            status = 2;
    } else {
        printf("too few cycles to judge memory growth (%zu)\n", rss.size());
    }
    if (end.threads > start.threads + 2)
        printf("note: %d threads at the end, %d at the start\n", end.threads, start.threads);
    printf("verdict: %s\n", status == 0 ? "PASS" : "FAIL");
    return status;
}
