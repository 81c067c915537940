// Receiving 1920x1080 Mono8 frames from a loopback GigE Vision camera:
// through the layer (JA_CC_GetOneFrameTimeout into a caller buffer) and
// through Aravis's own arv-camera-test-0.8, on the same camera model in the
// same run. Reports CPU time per frame and the highest loss-free frame
// rate of each, and their ratios.
//
// Runs only inside scripts/netns (a namespace with loopback only): it
// streams GigE Vision packets. Usage: scripts/netns build/bin/bench_camsdk
#include "ZiDovuzoRidavaz.h"

#include <arv.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
const int kSeconds = 4;     // per measurement, the first one is warm-up
const int kPacketSize = 9000;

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

Run spawn(const std::vector<std::string> &args)
{
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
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

std::string readAll(int fd)
{
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        s.append(buf, size_t(n));
    close(fd);
    return s;
}

// Waits for the child; its CPU seconds (user + system).
double reap(pid_t pid)
{
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + 1e-6 * double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
}

struct Camera {
    Run run;
    explicit Camera(int fps)
    {
        run = spawn({programDir() + "/jas_loopback_camera", "--address", kCameraAddress, "--frame-rate",
                     std::to_string(fps), "--bandwidth", "20000", "--time-limit", std::to_string(kSeconds + 10)});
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

struct Result {
    double cpuPerFrameMs = 0;
    unsigned frames = 0;
    bool lossFree = false;
    double rate = 0;          // frames per second after warm-up
};

// ---- the layer, in a child process of this program ----

int clientMain(int fps)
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
    std::vector<unsigned char> buf(size_t(kWidth) * kHeight);
    auto stats = [&] {
        JA_MATCH_INFO_NET_DETECT s{};
        JA_ALL_MATCH_INFO req{JA_MATCH_TYPE_NET_DETECT, &s, sizeof s};
        JA_CC_GetAllMatchInfo(h, &req);
        return s;
    };
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    unsigned frames = 0, steadyFrames = 0;
    JA_MATCH_INFO_NET_DETECT warm{};
    bool warmed = false;
    while (clock::now() - start < std::chrono::seconds(kSeconds)) {
        if (!warmed && clock::now() - start >= std::chrono::seconds(1)) {
            warm = stats();
            warmed = true;
        }
        GrabFrameInfo info{};
        if (JA_CC_GetOneFrameTimeout(h, buf.data(), unsigned(buf.size()), &info, 200) == JA_OK) {
            frames++;
            if (warmed)
                steadyFrames++;
        }
    }
    const JA_MATCH_INFO_NET_DETECT end = stats();
    JA_CC_StopGrabbing(h);
    JA_CC_DestroyHandle(h);
    std::printf("frames=%u steady=%u lost_frames=%u lost_packets=%lld\n", frames, steadyFrames,
                end.nLostFrameCount - warm.nLostFrameCount,
                static_cast<long long>(end.nLostPacketCount - warm.nLostPacketCount));
    (void)fps;
    return 0;
}

Result measureLayer(int fps)
{
    Camera cam(fps);
    Run run = spawn({programDir() + "/bench_camsdk", "--client", std::to_string(fps)});
    const std::string out = readAll(run.out);
    Result r;
    const double cpu = reap(run.pid);
    unsigned frames = 0, steady = 0, lostFrames = 0;
    long long lostPackets = 0;
    if (std::sscanf(out.c_str(), "frames=%u steady=%u lost_frames=%u lost_packets=%lld", &frames, &steady,
                    &lostFrames, &lostPackets) == 4) {
        r.frames = frames;
        r.cpuPerFrameMs = frames ? 1000.0 * cpu / frames : 0;
        r.rate = steady / double(kSeconds - 1);
        r.lossFree = lostFrames == 0 && lostPackets == 0 && r.rate >= 0.95 * fps;
    }
    return r;
}

// ---- Aravis's own tool ----

Result measureAravis(int fps)
{
    Camera cam(fps);
    Run run = spawn({"arv-camera-test-0.8", "-n", kCameraAddress, "-w", std::to_string(kWidth), "-h",
                     std::to_string(kHeight), "-i", std::to_string(kPacketSize), "-a", "--features",
                     "PixelFormat=Mono8", "--duration", std::to_string(kSeconds)});
    const std::string out = readAll(run.out);
    Result r;
    const double cpu = reap(run.pid);
    // One line per second: "<n> frames/s - <x> MiB/s[ - <e> errors]"; the
    // first is warm-up.
    unsigned line = 0, steady = 0;
    bool errors = false;
    size_t pos = 0;
    while ((pos = out.find("frames/s", pos)) != std::string::npos) {
        size_t begin = out.rfind('\n', pos);
        begin = begin == std::string::npos ? 0 : begin + 1;
        const size_t end = out.find('\n', pos);
        const std::string text = out.substr(begin, end - begin);
        if (line++ > 0) {
            steady += unsigned(std::atoi(text.c_str()));
            if (text.find("error") != std::string::npos)
                errors = true;
        }
        pos = end == std::string::npos ? out.size() : end;
    }
    unsigned completed = 0;
    const size_t c = out.find("n_completed_buffers");
    if (c != std::string::npos)
        std::sscanf(out.c_str() + out.find('=', c) + 1, "%u", &completed);
    r.frames = completed;
    r.cpuPerFrameMs = completed ? 1000.0 * cpu / completed : 0;
    r.rate = line > 1 ? steady / double(line - 1) : 0;
    r.lossFree = !errors && line > 1 && r.rate >= 0.95 * fps;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (!onlyLoopback()) {
        std::fprintf(stderr, "bench_camsdk streams GigE Vision packets: run it inside scripts/netns\n");
        return 2;
    }
    if (argc == 3 && std::strcmp(argv[1], "--client") == 0)
        return clientMain(std::atoi(argv[2]));

    std::printf("1920x1080 Mono8 from a loopback GigE Vision camera, packets of %d bytes, %d s per point\n",
                kPacketSize, kSeconds);
    std::printf("%-8s %-28s %-28s %s\n", "fps", "layer: cpu ms/frame, ok", "arv-camera-test: cpu, ok",
                "cpu ratio");
    const int rates[] = {30, 60, 120, 180, 240, 300, 400, 500};
    int bestLayer = 0, bestAravis = 0;
    bool layerDone = false, aravisDone = false;
    std::vector<double> ratios;
    for (int fps : rates) {
        if (layerDone && aravisDone)
            break;
        Result ours = layerDone ? Result{} : measureLayer(fps);
        Result theirs = aravisDone ? Result{} : measureAravis(fps);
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
        if (ratio > 0)
            ratios.push_back(ratio);
        std::printf("%-8d %6.3f ms %5.1f fps %-4s     %6.3f ms %5.1f fps %-4s     %.2f\n", fps, ours.cpuPerFrameMs,
                    ours.rate, ours.frames ? (ours.lossFree ? "ok" : "LOSS") : "-", theirs.cpuPerFrameMs,
                    theirs.rate, theirs.frames ? (theirs.lossFree ? "ok" : "LOSS") : "-", ratio);
        std::fflush(stdout);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("highest loss-free rate: layer %d fps, arv-camera-test %d fps (ratio %.2f)\n", bestLayer, bestAravis,
                bestAravis ? double(bestLayer) / bestAravis : 0.0);
    if (!ratios.empty())
        std::printf("cpu per frame, layer / arv-camera-test: median %.2f\n", ratios[ratios.size() / 2]);
    return 0;
}
