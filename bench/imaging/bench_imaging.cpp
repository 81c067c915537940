// Imaging benchmark: our conversions against OpenCV's on the same 2448 x
// 2048 frames of the simulated cameras' test pattern, in the same run.
// Each row gives the median time of our conversion and of OpenCV's, run in
// turns, with one thread and with all threads (back to back, and 10 ms
// apart as frames come), the ratio ours / OpenCV (below 1: we are faster)
// with the quartiles of the run-by-run ratio, and ours / memcpy of the
// output bytes. JPEG is compared with
// TurboJPEG called directly.
//
// Instruction sets: FRAMEKIT_KERNELS=baseline or =sse4 caps ours, and the
// benchmark caps OpenCV to the same instructions (OPENCV_CPU_DISABLE, which
// OpenCV reads once as it loads, so the program starts itself again with
// it), so that the figures are those of a processor without AVX2 (sse4) or
// of a bare x86-64 (baseline). Both sides' instruction sets are printed
// first. --kernels=baseline,sse4,avx2 (or =all) runs one table per set.
//
// Peers: our BayerRG is OpenCV's COLOR_BayerBG2RGB (OpenCV names a pattern
// by its second row); Hamilton-Adams is compared with OpenCV's edge-aware
// variant (_EA); nearest with OpenCV's bilinear (OpenCV has no cheaper
// one); Mono10/12 with convertTo to 8 bits; the packed formats, which
// OpenCV cannot read, with OpenCV's work on the same frame already
// unpacked to 16 bits (convertTo, and for Bayer convertTo then bilinear).

#include "Framekit.h"
#include "simcam.h"

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 2448;
constexpr int kHeight = 2048;
constexpr uint64_t kPixels = uint64_t(kWidth) * kHeight;
constexpr int kRuns = 31;

// Ours and the peer in turns, so that a change in the machine's load (it is
// shared with other builds) falls on both alike; the medians of each, and
// the quartiles of their ratio run by run as a spread.
struct Pair {
    double ours, peer, lo, hi;
};

// With a gap, each call starts after a pause as a camera's frames do: the
// worker threads of both sides have gone to sleep (back to back, a pool
// that spins between calls never has to wake).
Pair pairMs(int runs, const std::function<void()> &ours, const std::function<void()> &peer,
            std::chrono::milliseconds gap = std::chrono::milliseconds(0))
{
    ours();
    peer();
    std::vector<double> a, b, r;
    for (int i = 0; i < runs; i++) {
        std::this_thread::sleep_for(gap);
        const auto t0 = std::chrono::steady_clock::now();
        ours();
        const auto t1 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(gap);
        const auto t2 = std::chrono::steady_clock::now();
        peer();
        const auto t3 = std::chrono::steady_clock::now();
        a.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        b.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
        r.push_back(a.back() / b.back());
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::sort(r.begin(), r.end());
    return { a[a.size() / 2], b[b.size() / 2], r[r.size() / 4], r[r.size() * 3 / 4] };
}

double medianMs(int runs, const std::function<void()> &fn)
{
    fn();
    std::vector<double> t;
    for (int i = 0; i < runs; i++) {
        const auto a = std::chrono::steady_clock::now();
        fn();
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

uint32_t gvspOf(uint32_t code)
{
    switch (code) {
    case JA_PIXEL_BAYRG8: return 0x01080009;
    case JA_PIXEL_BAYRG12: return 0x01100011;
    case JA_PIXEL_BAYRG12_PACKED: return 0x010C002B;
    case JA_PIXEL_MONO10: return 0x01100003;
    case JA_PIXEL_MONO12: return 0x01100005;
    case JA_PIXEL_MONO12_PACKED: return 0x010C0006;
    case JA_PIXEL_YUV422_UYVY: return 0x0210001F;
    case JA_PIXEL_YUV422_YUYV: return 0x02100032;
    case JA_PIXEL_RGB8: return 0x02180014;
    }
    return 0;
}

std::vector<uint8_t> frameOf(uint32_t code)
{
    const uint32_t gvsp = gvspOf(code);
    std::vector<uint8_t> f(simcam_frame_bytes(gvsp, kWidth, kHeight) + 8, 0);
    if (simcam_fill_pattern(gvsp, kWidth, kHeight, 7, f.data(), f.size()) != 0)
        std::printf("no simcam pattern for code %u\n", code);
    return f;
}

struct Row {
    const char *name;
    std::function<void()> ours;
    std::function<void()> peer;
    double outBytes;
};

// OpenCV's names of everything above x86-64-v2 (AVX and its followers),
// and of everything above SSE2.
const char kAboveSse4[] = "FP16,AVX,AVX2,FMA3,AVX512F,AVX512BW,AVX512CD,AVX512DQ,AVX512IFMA,"
                          "AVX512VBMI,AVX512VL,AVX512VBMI2,AVX512VNNI,AVX512BITALG,"
                          "AVX512VPOPCNTDQ,AVX512-SKX,AVX512-COMMON,AVX512-CNL,AVX512-CLX,"
                          "AVX512-ICL";
const char kAboveSse2[] = "SSE3,SSSE3,SSE4.1,SSE4.2,POPCNT,";

// What OPENCV_CPU_DISABLE must say for OpenCV to use no more than our set.
std::string opencvCapFor(const std::string &set)
{
    if (set == "baseline")
        return std::string(kAboveSse2) + kAboveSse4;
    if (set == "sse4")
        return kAboveSse4;
    return {};
}

const char *oursIsa(const std::string &set)
{
    if (set == "baseline")
        return "SSE2";
    if (set == "sse4")
        return "SSSE3 SSE4.1 SSE4.2 POPCNT";
    if (set == "avx2")
        return "AVX2";
    return "?";
}

// The instruction sets OpenCV runs with: its build's baseline and those of
// its dispatched kernels that this processor (and OPENCV_CPU_DISABLE)
// allows; OpenCV marks the others with '?'.
std::string opencvIsa()
{
    std::istringstream in(cv::getCPUFeaturesLine());
    std::string word, used;
    while (in >> word) {
        if (word.back() == '?')
            continue;
        if (word.front() == '*')
            word.erase(0, 1);
        used += (used.empty() ? "" : " ") + word;
    }
    return used;
}

// Runs this program once per kernel set, each with its own environment.
int runEach(const char *self, const std::string &list)
{
    std::vector<std::string> sets;
    std::istringstream in(list == "all" ? std::string("baseline,sse4,avx2") : list);
    for (std::string set; std::getline(in, set, ',');)
        sets.push_back(set);
    int failed = 0;
    for (const std::string &set : sets) {
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("FRAMEKIT_KERNELS", set.c_str(), 1);
            execl("/proc/self/exe", self, static_cast<char *>(nullptr));
            std::perror("exec");
            _exit(127);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            failed = 1;
        std::printf("\n");
    }
    return failed;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg.rfind("--kernels=", 0) == 0)
            return runEach(argv[0], arg.substr(10));
        std::printf("usage: %s [--kernels=baseline,sse4,avx2|all]\n"
                    "Our conversions against OpenCV's, one table per kernel set; without\n"
                    "--kernels, the set of FRAMEKIT_KERNELS or the processor's best.\n"
                    "OpenCV is held to the same instruction sets as our kernels.\n",
                    argv[0]);
        return arg == "--help" ? 0 : 2;
    }
    // A set that the processor lacks falls back to a smaller one: cap
    // OpenCV by the set actually in use.
    const std::string set = JA_MP_GetKernelSet();
    const std::string cap = opencvCapFor(set);
    const char *had = std::getenv("OPENCV_CPU_DISABLE");
    if (cap != (had ? had : "")) {
        if (cap.empty())
            unsetenv("OPENCV_CPU_DISABLE");
        else
            setenv("OPENCV_CPU_DISABLE", cap.c_str(), 1);
        std::fflush(stdout);
        execv("/proc/self/exe", argv);
        std::perror("exec");
        return 1;
    }

    void *h = JA_MP_CreateHandle();
    std::vector<uint8_t> out(kPixels * 3), sink(kPixels * 3), copySrc(kPixels * 3, 1);

    auto convert = [&](uint32_t code, const std::vector<uint8_t> &src, uint32_t dstCode, uint32_t interp) {
        JA_MP_CONVERT_PARAM p;
        memset(&p, 0, sizeof(p));
        p.nWidth = kWidth;
        p.nHeight = kHeight;
        p.enSrcPixelType = code;
        p.pSrcData = src.data();
        p.nSrcDataLen = uint32_t(src.size());
        p.enDstPixelType = dstCode;
        p.pDstBuffer = out.data();
        p.nDstBufferSize = uint32_t(out.size());
        p.nBayerInterpolation = interp;
        if (JA_MP_ConvertPixelType(h, &p) != JA_MP_OK)
            std::printf("conversion of code %u failed\n", code);
    };

    const auto rg8 = frameOf(JA_PIXEL_BAYRG8);
    const auto rg12 = frameOf(JA_PIXEL_BAYRG12);
    const auto rg12p = frameOf(JA_PIXEL_BAYRG12_PACKED);
    const auto m10 = frameOf(JA_PIXEL_MONO10);
    const auto m12 = frameOf(JA_PIXEL_MONO12);
    const auto m12p = frameOf(JA_PIXEL_MONO12_PACKED);
    const auto uyvy = frameOf(JA_PIXEL_YUV422_UYVY);
    const auto yuyv = frameOf(JA_PIXEL_YUV422_YUYV);
    const auto rgb = frameOf(JA_PIXEL_RGB8);

    const cv::Mat cvRg8(kHeight, kWidth, CV_8UC1, const_cast<uint8_t *>(rg8.data()));
    const cv::Mat cvRg12(kHeight, kWidth, CV_16UC1, const_cast<uint8_t *>(rg12.data()));
    const cv::Mat cvM10(kHeight, kWidth, CV_16UC1, const_cast<uint8_t *>(m10.data()));
    const cv::Mat cvM12(kHeight, kWidth, CV_16UC1, const_cast<uint8_t *>(m12.data()));
    const cv::Mat cvUyvy(kHeight, kWidth, CV_8UC2, const_cast<uint8_t *>(uyvy.data()));
    const cv::Mat cvYuyv(kHeight, kWidth, CV_8UC2, const_cast<uint8_t *>(yuyv.data()));
    cv::Mat cvOut(kHeight, kWidth, CV_8UC3, out.data());
    cv::Mat cvMonoOut(kHeight, kWidth, CV_8UC1, out.data());
    cv::Mat cvTmp8(kHeight, kWidth, CV_8UC1);

    tjhandle tj = tjInitCompress();
    std::vector<uint8_t> jpg(kPixels * 3 + 4096);
    auto ourJpeg = [&] {
        JA_MP_SAVE_IMAGE_PARAM p;
        memset(&p, 0, sizeof(p));
        p.enSrcPixelType = JA_PIXEL_RGB8;
        p.pSrcData = rgb.data();
        p.nSrcDataLen = uint32_t(rgb.size());
        p.nWidth = kWidth;
        p.nHeight = kHeight;
        p.enImageType = JA_MP_IMAGE_JPEG;
        p.pImageBuffer = jpg.data();
        p.nBufferSize = uint32_t(jpg.size());
        p.nJpgQuality = 90;
        if (JA_MP_SaveImage(h, &p) != JA_MP_OK)
            std::printf("JPEG encode failed\n");
    };
    auto tjJpeg = [&] {
        unsigned char *buf = jpg.data();
        unsigned long size = jpg.size();
        if (tjCompress2(tj, rgb.data(), kWidth, 0, kHeight, TJPF_RGB, &buf, &size, TJSAMP_420, 90,
                        TJFLAG_NOREALLOC) != 0)
            std::printf("TurboJPEG failed\n");
    };

    const double rgbBytes = double(kPixels) * 3, monoBytes = double(kPixels);
    const std::vector<Row> rows = {
        { "BayerRG8 bilinear / cv bilinear",
          [&] { convert(JA_PIXEL_BAYRG8, rg8, JA_PIXEL_RGB8, JA_BAYER_BILINEAR); },
          [&] { cv::cvtColor(cvRg8, cvOut, cv::COLOR_BayerBG2RGB); }, rgbBytes },
        { "BayerRG8 Hamilton-Adams / cv EA",
          [&] { convert(JA_PIXEL_BAYRG8, rg8, JA_PIXEL_RGB8, JA_BAYER_HAMILTON); },
          [&] { cv::cvtColor(cvRg8, cvOut, cv::COLOR_BayerBG2RGB_EA); }, rgbBytes },
        { "BayerRG8 nearest / cv bilinear",
          [&] { convert(JA_PIXEL_BAYRG8, rg8, JA_PIXEL_RGB8, JA_BAYER_NEAREST); },
          [&] { cv::cvtColor(cvRg8, cvOut, cv::COLOR_BayerBG2RGB); }, rgbBytes },
        { "BayerRG12 bilinear / cv 16->8+bil",
          [&] { convert(JA_PIXEL_BAYRG12, rg12, JA_PIXEL_RGB8, JA_BAYER_BILINEAR); },
          [&] {
              cvRg12.convertTo(cvTmp8, CV_8U, 1.0 / 16);
              cv::cvtColor(cvTmp8, cvOut, cv::COLOR_BayerBG2RGB);
          }, rgbBytes },
        { "BayerRG12Packed bil / cv 16->8+bil",
          [&] { convert(JA_PIXEL_BAYRG12_PACKED, rg12p, JA_PIXEL_RGB8, JA_BAYER_BILINEAR); },
          [&] {
              cvRg12.convertTo(cvTmp8, CV_8U, 1.0 / 16);
              cv::cvtColor(cvTmp8, cvOut, cv::COLOR_BayerBG2RGB);
          }, rgbBytes },
        { "UYVY -> RGB8 / cv",
          [&] { convert(JA_PIXEL_YUV422_UYVY, uyvy, JA_PIXEL_RGB8, 0); },
          [&] { cv::cvtColor(cvUyvy, cvOut, cv::COLOR_YUV2RGB_UYVY); }, rgbBytes },
        { "YUYV -> RGB8 / cv",
          [&] { convert(JA_PIXEL_YUV422_YUYV, yuyv, JA_PIXEL_RGB8, 0); },
          [&] { cv::cvtColor(cvYuyv, cvOut, cv::COLOR_YUV2RGB_YUYV); }, rgbBytes },
        { "Mono10 -> Mono8 / cv convertTo",
          [&] { convert(JA_PIXEL_MONO10, m10, JA_PIXEL_MONO8, 0); },
          [&] { cvM10.convertTo(cvMonoOut, CV_8U, 1.0 / 4); }, monoBytes },
        { "Mono12 -> Mono8 / cv convertTo",
          [&] { convert(JA_PIXEL_MONO12, m12, JA_PIXEL_MONO8, 0); },
          [&] { cvM12.convertTo(cvMonoOut, CV_8U, 1.0 / 16); }, monoBytes },
        { "Mono12Packed -> Mono8 / cv convertTo",
          [&] { convert(JA_PIXEL_MONO12_PACKED, m12p, JA_PIXEL_MONO8, 0); },
          [&] { cvM12.convertTo(cvMonoOut, CV_8U, 1.0 / 16); }, monoBytes },
        { "JPEG q90 RGB8 / TurboJPEG", ourJpeg, tjJpeg, rgbBytes },
    };

    const double memcpyRgb = medianMs(kRuns, [&] { memcpy(sink.data(), copySrc.data(), kPixels * 3); });
    const double memcpyMono = medianMs(kRuns, [&] { memcpy(sink.data(), copySrc.data(), kPixels); });

    // Half a second of work first, so that the first row is not measured
    // while the processor's clock still ramps up.
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < until) {
            rows.front().ours();
            rows.front().peer();
        }
    }
    std::printf("frame %dx%d, median of %d runs\n", kWidth, kHeight, kRuns);
    std::printf("ours: kernel set %s (%s)\n", set.c_str(), oursIsa(set));
    std::printf("OpenCV %s: %s (AVX2 %s, AVX-512 %s)\n", CV_VERSION, opencvIsa().c_str(),
                cv::checkHardwareSupport(CV_CPU_AVX2) ? "on" : "off",
                cv::checkHardwareSupport(CV_CPU_AVX_512F) ? "on" : "off");
    std::printf("%-36s %6s %6s %5s %11s | %6s %6s %5s %11s | %6s %6s %5s %11s | %7s\n", "conversion",
                "ours", "cv", "1T", "(quartiles)", "ours", "cv", "nT", "(quartiles)", "ours", "cv",
                "nT gap", "(quartiles)", "/memcpy");
    auto print = [](const Pair &p) {
        std::printf(" %6.2f %6.2f %5.2f (%4.2f-%4.2f) |", p.ours, p.peer, p.ours / p.peer, p.lo, p.hi);
    };
    for (const Row &r : rows) {
        JA_MP_SetConversionThreads(1);
        cv::setNumThreads(1);
        const Pair one = pairMs(kRuns, r.ours, r.peer);
        JA_MP_SetConversionThreads(0);
        cv::setNumThreads(-1);
        const Pair all = pairMs(kRuns, r.ours, r.peer);
        const Pair paced = pairMs(kRuns, r.ours, r.peer, std::chrono::milliseconds(10));
        const double mc = r.outBytes > monoBytes ? memcpyRgb : memcpyMono;
        std::printf("%-36s", r.name);
        print(one);
        print(all);
        print(paced);
        std::printf(" %7.2f\n", one.ours / mc);
    }
    std::printf("(times in ms, ratios ours / OpenCV; 1T: one thread; nT: all threads, ours up to %ld,\n"
                "OpenCV %d, back to back; nT gap: the same, each call 10 ms after the last; /memcpy:\n"
                "ours 1T / memcpy of the output bytes)\n",
                sysconf(_SC_NPROCESSORS_ONLN), cv::getNumThreads());
    tjDestroy(tj);
    JA_MP_DestroyHandle(h);
    return 0;
}
