// Imaging benchmark: our conversions against OpenCV's on the same 2448 x
// 2048 frames of the simulated cameras' test pattern, in the same run.
// Each row gives the median time of our conversion and of OpenCV's, with
// one thread and with all threads, the ratio ours / OpenCV (below 1: we
// are faster), and ours / memcpy of the output bytes. JPEG is compared with
// TurboJPEG called directly. The kernel set in use is printed first;
// FRAMEKIT_KERNELS=baseline or =sse4 caps ours. For the figures of a
// processor without AVX2, cap OpenCV too:
//   FRAMEKIT_KERNELS=sse4 OPENCV_CPU_DISABLE=AVX,AVX2,FMA3,FP16,AVX512_SKX bench_imaging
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
#include <opencv2/imgproc.hpp>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kWidth = 2448;
constexpr int kHeight = 2048;
constexpr uint64_t kPixels = uint64_t(kWidth) * kHeight;
constexpr int kRuns = 31;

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

} // namespace

int main()
{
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
    std::printf("frame %dx%d, median of %d runs; kernels: %s; OpenCV %s with AVX2 %s\n", kWidth, kHeight,
                kRuns, JA_MP_GetKernelSet(), CV_VERSION,
                cv::checkHardwareSupport(CV_CPU_AVX2) ? "on" : "off");
    std::printf("%-38s %8s %8s %7s | %8s %8s %7s | %7s\n", "conversion", "ours 1T", "cv 1T", "ratio",
                "ours nT", "cv nT", "ratio", "/memcpy");
    for (const Row &r : rows) {
        JA_MP_SetConversionThreads(1);
        cv::setNumThreads(1);
        const double o1 = medianMs(kRuns, r.ours);
        const double c1 = medianMs(kRuns, r.peer);
        JA_MP_SetConversionThreads(0);
        cv::setNumThreads(-1);
        const double on = medianMs(kRuns, r.ours);
        const double cn = medianMs(kRuns, r.peer);
        const double mc = r.outBytes > monoBytes ? memcpyRgb : memcpyMono;
        std::printf("%-38s %8.2f %8.2f %7.2f | %8.2f %8.2f %7.2f | %7.2f\n", r.name, o1, c1, o1 / c1, on, cn,
                    on / cn, o1 / mc);
    }
    std::printf("(times in ms; nT: all threads: ours up to %ld, OpenCV %d)\n", sysconf(_SC_NPROCESSORS_ONLN),
                cv::getNumThreads());
    tjDestroy(tj);
    JA_MP_DestroyHandle(h);
    return 0;
}
