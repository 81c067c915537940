// Receiving 1920x1080 Mono8 frames from a loopback GigE Vision camera:
// through the layer (JA_CC_GetOneFrameTimeout into a caller buffer) and
// through Aravis's own arv-camera-test-0.8, on the same camera model in the
// same run, with the same packet size, automatic socket buffer and the
// stream's default packet resend. Reports CPU time per frame and the
// highest loss-free frame rate of each, and their ratios. arv-camera-test
// copies no frame anywhere, while the layer's call copies each into the
// caller's buffer: a third column is the floor for that promise, Aravis's
// stream driven as arv-camera-test drives it plus one copy of each frame,
// into the same two caller buffers taken in turn as the layer's client.
// The layer's call blocks its caller until a frame is there, so each frame
// also wakes the caller's thread, which the copy in Aravis's own callback
// does not: a fourth column is Aravis used that way, a thread of the
// program blocked in arv_stream_timeout_pop_buffer that copies each frame
// it gets into the caller's buffers and gives the buffer back.
// The camera draws one frame and sends it over and over (--still-frame),
// so that near its top rate it spends its time sending, not drawing.
//
// Every side is measured alike: each prints one line a second with the
// frames (and errors) of that second; at each line this program reads the
// child's CPU time (every thread's run time, from /proc), so that start-up
// (opening the camera, first touch of the buffers) and the first second
// (warm-up) stay out of the figures. Each point is the median of several
// runs, the sides taking turns, each on the same cores.
//
// Runs only inside scripts/netns (a namespace with loopback only): it
// streams GigE Vision packets.
// Usage: scripts/netns build/bin/bench_camsdk [--runs N]
#include "ZiDovuzoRidavaz.h"

#include <arv.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const char *kCameraAddress = "127.0.0.2";
const unsigned kWidth = 1920, kHeight = 1080;
const int kSeconds = 5;     // a run
// Warm-up: the first second, and until this many frames have come, so
// that every stream buffer (arv-camera-test has 50) has been filled once.
const unsigned kWarmUpFrames = 64;
const int kPacketSize = 9000;
// Where each side copies its frames: as the program's grab thread does,
// two caller buffers taken in turn (it swaps the one just filled with the
// one it hands on).
const int kDestinations = 2;

bool onlyLoopback()
{
    // The interfaces of this process's network namespace.
    struct if_nameindex *all = if_nameindex();
    if (all == nullptr)
        return false;
    bool only = true;
    // scripts/netns adds its test network's jas0, whose peer lives in a
    // second private namespace: nothing reaches the machine's network there.
    for (struct if_nameindex *i = all; i->if_index != 0; i++)
        if (std::strcmp(i->if_name, "lo") != 0 && std::strcmp(i->if_name, "jas0") != 0)
            only = false;
    if_freenameindex(all);
    return only;
}

std::string programDir()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    buf[n] = '\0';
    std::string p(buf);
    return p.substr(0, p.rfind('/'));
}

struct Run {
    pid_t pid = -1;
    int out = -1;
};

// Where the programs run, on a machine of four cores or more: the camera
// on one core and each receiving side on two others, the same for every
// side. Left to the scheduler, where each run's threads land against the
// camera's moves the CPU per frame by a fifth from run to run at the low
// rates, more than the differences measured.
const int kCameraCore = 1, kClientCores[] = {2, 3};

bool pinning()
{
    static const bool four = sysconf(_SC_NPROCESSORS_ONLN) >= 4;
    return four;
}

enum class Cores { Any, Camera, Client };

Run spawn(const std::vector<std::string> &args, Cores cores = Cores::Any)
{
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        if (cores != Cores::Any && pinning()) {
            cpu_set_t set;
            CPU_ZERO(&set);
            if (cores == Cores::Camera)
                CPU_SET(kCameraCore, &set);
            else
                for (int c : kClientCores)
                    CPU_SET(c, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        dup2(pipefd[1], STDOUT_FILENO);
        dup2(pipefd[1], STDERR_FILENO);
        close(pipefd[0]);
        close(pipefd[1]);
        std::vector<char *> argv;
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipefd[1]);
    return {pid, pipefd[0]};
}

void reap(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
}

struct Camera {
    Run run;
    explicit Camera(int fps)
    {
        run = spawn({programDir() + "/jas_loopback_camera", "--address", kCameraAddress, "--frame-rate",
                     std::to_string(fps), "--bandwidth", "20000", "--still-frame", "on", "--time-limit",
                     std::to_string(kSeconds + 10)},
                    Cores::Camera);
        char c;
        std::string line;
        while (read(run.out, &c, 1) == 1 && c != '\n')
            line += c;
    }
    ~Camera()
    {
        if (run.pid > 0) {
            kill(run.pid, SIGTERM);
            reap(run.pid);
            close(run.out);
        }
    }
};

// CPU time of every live thread of a process, in nanoseconds.
long long processCpuNs(pid_t pid)
{
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = opendir(dir.c_str());
    if (d == nullptr)
        return -1;
    long long total = 0;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        FILE *f = std::fopen((dir + "/" + e->d_name + "/schedstat").c_str(), "r");
        if (f == nullptr)
            continue;
        long long ns = 0;
        if (std::fscanf(f, "%lld", &ns) == 1)
            total += ns;
        std::fclose(f);
    }
    closedir(d);
    return total;
}

struct Result {
    double cpuPerFrameMs = 0;
    unsigned frames = 0;      // after warm-up
    bool lossFree = false;
    double rate = 0;          // frames per second after warm-up
};

// Reads the child's lines "<n> frames/s - ...[ - <e> errors]", one a
// second, taking its CPU time at each; the first ones are warm-up.
Result measure(const std::vector<std::string> &args, int fps)
{
    Run run = spawn(args, Cores::Client);
    FILE *out = fdopen(run.out, "r");
    char line[512];
    unsigned seconds = 0, frames = 0, warmUpFrames = 0;
    bool warm = false, errors = false;
    long long cpuStart = -1, cpuEnd = -1;
    while (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) {
        if (std::strstr(line, " frame") == nullptr || std::strstr(line, "/s") == nullptr)
            continue;
        const long long cpu = processCpuNs(run.pid);
        if (!warm) {
            warmUpFrames += unsigned(std::atoi(line));
            warm = warmUpFrames >= kWarmUpFrames;
            cpuStart = cpu;
            continue;
        }
        seconds++;
        cpuEnd = cpu;
        frames += unsigned(std::atoi(line));
        if (std::strstr(line, "error") != nullptr)
            errors = true;
    }
    if (out != nullptr)
        std::fclose(out);
    reap(run.pid);
    Result r;
    if (seconds == 0 || cpuStart < 0 || cpuEnd < cpuStart || frames == 0)
        return r;
    r.frames = frames;
    r.cpuPerFrameMs = 1e-6 * double(cpuEnd - cpuStart) / frames;
    r.rate = frames / double(seconds);
    r.lossFree = !errors && r.rate >= 0.95 * fps;
    return r;
}

// ---- the layer, in a child process of this program ----

int clientMain()
{
    JA_CC_DEVICE_INFO r{};
    r.nTLayerType = JA_GIGE_DEVICE;
    in_addr a{};
    inet_pton(AF_INET, kCameraAddress, &a);
    r.SpecialInfo.stGigEInfo.nCurrentIp = ntohl(a.s_addr);
    inet_pton(AF_INET, "127.0.0.1", &a);
    r.SpecialInfo.stGigEInfo.nNetExport = ntohl(a.s_addr);
    void *h = nullptr;
    if (JA_CC_CreateHandle(&h, &r) != JA_OK || JA_CC_OpenDevice(h, JA_ACCESS_Exclusive, 0) != JA_OK) {
        std::printf("error open\n");
        return 1;
    }
    auto *dev = static_cast<ArvDevice *>(JA_CC_GetTlProxy(h));
    arv_device_set_string_feature_value(dev, "PixelFormat", "Mono8", nullptr);
    arv_device_set_integer_feature_value(dev, "Width", kWidth, nullptr);
    arv_device_set_integer_feature_value(dev, "Height", kHeight, nullptr);
    arv_device_set_integer_feature_value(dev, "GevSCPSPacketSize", kPacketSize, nullptr);
    JA_CC_SetImageNodeNum(h, 16);
    if (JA_CC_StartGrabbing(h) != JA_OK) {
        std::printf("error start\n");
        return 1;
    }
    std::vector<std::vector<unsigned char>> dst(kDestinations, std::vector<unsigned char>(size_t(kWidth) * kHeight));
    unsigned turn = 0;
    auto lostFrames = [&] {
        JA_MATCH_INFO_NET_DETECT s{};
        JA_ALL_MATCH_INFO req{JA_MATCH_TYPE_NET_DETECT, &s, sizeof s};
        JA_CC_GetAllMatchInfo(h, &req);
        return s.nLostFrameCount;
    };
    // As arv-camera-test does: a line a second with the frames of that
    // second and the frames lost in it (on the wire or in the queue).
    using clock = std::chrono::steady_clock;
    auto next = clock::now() + std::chrono::seconds(1);
    unsigned frames = 0, lostBefore = lostFrames();
    for (int second = 0; second < kSeconds;) {
        GrabFrameInfo info{};
        std::vector<unsigned char> &buf = dst[turn % kDestinations];
        if (JA_CC_GetOneFrameTimeout(h, buf.data(), unsigned(buf.size()), &info, 200) == JA_OK) {
            frames++;
            turn++;
        }
        if (clock::now() >= next) {
            const unsigned lost = lostFrames();
            std::printf("%3u frames/s", frames);
            if (lost != lostBefore)
                std::printf(" - %u errors", lost - lostBefore);
            std::printf("\n");
            std::fflush(stdout);
            frames = 0;
            lostBefore = lost;
            next += std::chrono::seconds(1);
            second++;
        }
    }
    JA_CC_StopGrabbing(h);
    JA_CC_DestroyHandle(h);
    return 0;
}

Result measureLayer(int fps)
{
    Camera cam(fps);
    return measure({programDir() + "/bench_camsdk", "--client"}, fps);
}

// ---- Aravis's own tool ----

Result measureAravis(int fps)
{
    Camera cam(fps);
    // Line-buffered, so that each second's line comes when it is printed.
    return measure({"stdbuf", "-oL", "arv-camera-test-0.8", "-n", kCameraAddress, "-w", std::to_string(kWidth),
                    "-h", std::to_string(kHeight), "-i", std::to_string(kPacketSize), "-a", "--features",
                    "PixelFormat=Mono8", "--duration", std::to_string(kSeconds)},
                   fps);
}

// ---- the floor: Aravis's stream driven as arv-camera-test drives it,
// plus the one copy of each frame into a caller's buffer that the layer's
// call promises; in a child process of this program ----

struct CopyClient {
    std::vector<std::vector<unsigned char>> dst;
    unsigned turn = 0;
    std::atomic<unsigned> frames{0}, errors{0};
};

// Copies a finished buffer's frame into the next caller buffer and gives
// the buffer back to the stream.
void copyAndReturn(CopyClient *c, ArvStream *stream, ArvBuffer *buffer)
{
    if (arv_buffer_get_status(buffer) == ARV_BUFFER_STATUS_SUCCESS) {
        size_t size = 0;
        const void *bytes = arv_buffer_get_data(buffer, &size);
        std::vector<unsigned char> &dst = c->dst[c->turn++ % kDestinations];
        std::memcpy(dst.data(), bytes, std::min(size, dst.size()));
        c->frames++;
    } else {
        c->errors++;
    }
    arv_stream_push_buffer(stream, buffer);
}

void onNewBuffer(ArvStream *stream, gpointer data)
{
    ArvBuffer *buffer = arv_stream_try_pop_buffer(stream);
    if (buffer != nullptr)
        copyAndReturn(static_cast<CopyClient *>(data), stream, buffer);
}

// pop: a thread of the program waits for each frame and copies it; else
// the copy is made in the stream's new-buffer callback.
int copyClientMain(bool pop)
{
    // By address: no enumeration.
    GInetAddress *host = g_inet_address_new_from_string("127.0.0.1");
    GInetAddress *camera = g_inet_address_new_from_string(kCameraAddress);
    GError *error = nullptr;
    ArvDevice *dev = arv_gv_device_new(host, camera, &error);
    g_object_unref(host);
    g_object_unref(camera);
    if (dev == nullptr) {
        std::printf("error open: %s\n", error != nullptr ? error->message : "");
        g_clear_error(&error);
        return 1;
    }
    arv_device_set_string_feature_value(dev, "PixelFormat", "Mono8", nullptr);
    arv_device_set_integer_feature_value(dev, "Width", kWidth, nullptr);
    arv_device_set_integer_feature_value(dev, "Height", kHeight, nullptr);
    arv_device_set_integer_feature_value(dev, "GevSCPSPacketSize", kPacketSize, nullptr);
    const gint64 payload = arv_device_get_integer_feature_value(dev, "PayloadSize", nullptr);
    ArvStream *stream = payload > 0 ? arv_device_create_stream(dev, nullptr, nullptr, &error) : nullptr;
    if (stream == nullptr) {
        std::printf("error stream\n");
        g_clear_error(&error);
        g_object_unref(dev);
        return 1;
    }
    g_object_set(stream, "socket-buffer", ARV_GV_STREAM_SOCKET_BUFFER_AUTO, "socket-buffer-size", 0, nullptr);
    for (int i = 0; i < 50; i++)
        arv_stream_push_buffer(stream, arv_buffer_new(size_t(payload), nullptr));
    CopyClient c;
    c.dst.assign(kDestinations, std::vector<unsigned char>(size_t(payload)));
    std::atomic<bool> done{false};
    std::thread reader;
    if (pop) {
        reader = std::thread([&] {
            while (!done) {
                ArvBuffer *buffer = arv_stream_timeout_pop_buffer(stream, 200000);
                if (buffer != nullptr)
                    copyAndReturn(&c, stream, buffer);
            }
        });
    } else {
        g_signal_connect(stream, "new-buffer", G_CALLBACK(onNewBuffer), &c);
        arv_stream_set_emit_signals(stream, TRUE);
    }
    arv_device_execute_command(dev, "AcquisitionStart", nullptr);
    auto next = std::chrono::steady_clock::now();
    for (int second = 0; second < kSeconds; second++) {
        next += std::chrono::seconds(1);
        std::this_thread::sleep_until(next);
        const unsigned errors = c.errors.exchange(0);
        std::printf("%3u frames/s", c.frames.exchange(0));
        if (errors != 0)
            std::printf(" - %u errors", errors);
        std::printf("\n");
        std::fflush(stdout);
    }
    arv_device_execute_command(dev, "AcquisitionStop", nullptr);
    done = true;
    if (reader.joinable())
        reader.join();
    arv_stream_set_emit_signals(stream, FALSE);
    g_object_unref(stream);
    g_object_unref(dev);
    return 0;
}

Result measureAravisCopy(int fps)
{
    Camera cam(fps);
    return measure({programDir() + "/bench_camsdk", "--aravis-copy"}, fps);
}

Result measureAravisPop(int fps)
{
    Camera cam(fps);
    return measure({programDir() + "/bench_camsdk", "--aravis-pop"}, fps);
}

// The median run by CPU per frame; loss-free when most runs were.
Result median(std::vector<Result> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const Result &a, const Result &b) { return a.cpuPerFrameMs < b.cpuPerFrameMs; });
    Result m = runs[runs.size() / 2];
    std::vector<double> rates;
    unsigned ok = 0;
    for (const Result &r : runs) {
        rates.push_back(r.rate);
        ok += r.lossFree ? 1 : 0;
    }
    std::sort(rates.begin(), rates.end());
    m.rate = rates[rates.size() / 2];
    m.lossFree = ok * 2 > runs.size();
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    if (!onlyLoopback()) {
        std::fprintf(stderr, "bench_camsdk streams GigE Vision packets: run it inside scripts/netns\n");
        return 2;
    }
    if (argc == 2 && std::strcmp(argv[1], "--client") == 0)
        return clientMain();
    if (argc == 2 && std::strcmp(argv[1], "--aravis-copy") == 0)
        return copyClientMain(false);
    if (argc == 2 && std::strcmp(argv[1], "--aravis-pop") == 0)
        return copyClientMain(true);
    int runs = 3;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0)
        runs = std::max(1, std::atoi(argv[2]));

    std::printf("1920x1080 Mono8 from a loopback GigE Vision camera, packets of %d bytes, %d s a run (the first "
                "second is warm-up), median of %d runs a point\n",
                kPacketSize, kSeconds, runs);
    if (pinning())
        std::printf("camera on core %d, each receiving side on cores %d and %d\n", kCameraCore, kClientCores[0],
                    kClientCores[1]);
    std::printf("%-6s %-26s %-26s %-7s %-26s %-7s %-26s %s\n", "fps", "layer: cpu ms/frame, ok",
                "arv-camera-test: cpu, ok", "ratio", "arv + one copy: cpu, ok", "ratio", "arv pop + copy: cpu, ok",
                "ratio");
    // One run of each, unmeasured: the first start of each program pays
    // for loading it.
    measureLayer(30);
    measureAravis(30);
    measureAravisCopy(30);
    measureAravisPop(30);
    const int rates[] = {30, 60, 120, 180, 240, 300, 400, 500};
    int bestLayer = 0, bestAravis = 0;
    bool layerDone = false, aravisDone = false;
    std::vector<double> ratios, floorRatios, popRatios;
    for (int fps : rates) {
        // Beyond the highest rate asked for, only while a side keeps up.
        if (fps > 400 && layerDone && aravisDone)
            break;
        std::vector<Result> oursRuns, theirsRuns, floorRuns, popRuns;
        for (int i = 0; i < runs; i++) {
            oursRuns.push_back(measureLayer(fps));
            theirsRuns.push_back(measureAravis(fps));
            floorRuns.push_back(measureAravisCopy(fps));
            popRuns.push_back(measureAravisPop(fps));
        }
        const Result ours = median(oursRuns), theirs = median(theirsRuns), floor = median(floorRuns),
                     popped = median(popRuns);
        if (!layerDone) {
            if (ours.lossFree)
                bestLayer = fps;
            else
                layerDone = true;
        }
        if (!aravisDone) {
            if (theirs.lossFree)
                bestAravis = fps;
            else
                aravisDone = true;
        }
        const double ratio = theirs.cpuPerFrameMs > 0 && ours.cpuPerFrameMs > 0
                                 ? ours.cpuPerFrameMs / theirs.cpuPerFrameMs
                                 : 0;
        const double floorRatio = floor.cpuPerFrameMs > 0 && ours.cpuPerFrameMs > 0
                                      ? ours.cpuPerFrameMs / floor.cpuPerFrameMs
                                      : 0;
        const double popRatio = popped.cpuPerFrameMs > 0 && ours.cpuPerFrameMs > 0
                                    ? ours.cpuPerFrameMs / popped.cpuPerFrameMs
                                    : 0;
        if (ratio > 0)
            ratios.push_back(ratio);
        if (popRatio > 0)
            popRatios.push_back(popRatio);
        if (floorRatio > 0)
            floorRatios.push_back(floorRatio);
        auto ok = [](const Result &r) { return r.frames ? (r.lossFree ? "ok" : "LOSS") : "-"; };
        std::printf("%-6d %6.3f ms %5.1f fps %-4s   %6.3f ms %5.1f fps %-4s   %5.2f   %6.3f ms %5.1f fps %-4s   %5.2f   "
                    "%6.3f ms %5.1f fps %-4s   %5.2f\n",
                    fps, ours.cpuPerFrameMs, ours.rate, ok(ours), theirs.cpuPerFrameMs, theirs.rate, ok(theirs), ratio,
                    floor.cpuPerFrameMs, floor.rate, ok(floor), floorRatio, popped.cpuPerFrameMs, popped.rate,
                    ok(popped), popRatio);
        std::fflush(stdout);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("highest loss-free rate: layer %d fps, arv-camera-test %d fps (ratio %.2f)\n", bestLayer, bestAravis,
                bestAravis ? double(bestLayer) / bestAravis : 0.0);
    std::sort(floorRatios.begin(), floorRatios.end());
    if (!ratios.empty())
        std::printf("cpu per frame, layer / arv-camera-test: median %.2f, highest %.2f\n", ratios[ratios.size() / 2],
                    ratios.back());
    if (!floorRatios.empty())
        std::printf("cpu per frame, layer / arv + one copy: median %.2f, highest %.2f\n",
                    floorRatios[floorRatios.size() / 2], floorRatios.back());
    std::sort(popRatios.begin(), popRatios.end());
    if (!popRatios.empty())
        std::printf("cpu per frame, layer / arv pop + copy: median %.2f, highest %.2f\n",
                    popRatios[popRatios.size() / 2], popRatios.back());
    return 0;
}
