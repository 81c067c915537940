// Imaging benchmark: one core, 2448 x 2048 frames. Each case prints our
// time, megapixels per second and the ratio to memcpy of the output bytes
// measured in the same run on the same input. The per-pixel test oracle is
// no peer for speed, so no ratio against it is printed. Inputs are the
// simulated cameras' test pattern.

#include "Framekit.h"
#include "simcam.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kWidth = 2448;
constexpr int kHeight = 2048;
constexpr uint64_t kPixels = uint64_t(kWidth) * kHeight;

// Median wall time in milliseconds of `runs` runs after one warm-up run.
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

// GVSP pixel format of each benchmarked imaging code.
uint32_t gvspOf(uint32_t code)
{
    switch (code) {
    case JA_PIXEL_BAYRG8: return 0x01080009;
    case JA_PIXEL_BAYRG12_PACKED: return 0x010C002B;
    case JA_PIXEL_MONO12_PACKED: return 0x010C0006;
    case JA_PIXEL_YUV422_UYVY: return 0x0210001F;
    case JA_PIXEL_RGB8: return 0x02180014;
    }
    return 0;
}

// A frame of the simulated cameras' test pattern in the given format.
std::vector<uint8_t> frameOf(uint32_t code)
{
    const uint32_t gvsp = gvspOf(code);
    std::vector<uint8_t> f(simcam_frame_bytes(gvsp, kWidth, kHeight) + 8, 0);
    if (simcam_fill_pattern(gvsp, kWidth, kHeight, 7, f.data(), f.size()) != 0)
        std::printf("no simcam pattern for code %u\n", code);
    return f;
}

double mpps(double ms)
{
    return kPixels / 1e6 / (ms / 1e3);
}

void report(const char *name, double ms, double memcpyMs)
{
    std::printf("%-34s %8.2f ms %8.1f MP/s   x%5.2f of memcpy\n", name, ms, mpps(ms), ms / memcpyMs);
}

} // namespace

int main()
{
    void *h = JA_MP_CreateHandle();
    std::vector<uint8_t> out(kPixels * 3), sink(kPixels * 3);
    std::vector<uint8_t> outCopy(kPixels * 3);
    const int runs = 9;

    const double memcpyRgb = medianMs(runs, [&] { memcpy(sink.data(), outCopy.data(), kPixels * 3); });
    const double memcpyMono = medianMs(runs, [&] { memcpy(sink.data(), outCopy.data(), kPixels); });
    std::printf("frame %dx%d, one core, median of %d runs\n", kWidth, kHeight, runs);
    std::printf("%-34s %8.2f ms (%.1f GB/s)\n", "memcpy RGB8 output bytes", memcpyRgb,
                kPixels * 3 / 1e9 / (memcpyRgb / 1e3));
    std::printf("%-34s %8.2f ms\n", "memcpy Mono8 output bytes", memcpyMono);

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
    const double bil = medianMs(runs, [&] { convert(JA_PIXEL_BAYRG8, rg8, JA_PIXEL_RGB8, JA_BAYER_BILINEAR); });
    report("BayerRG8 -> RGB8 bilinear", bil, memcpyRgb);

    const double ham = medianMs(runs, [&] { convert(JA_PIXEL_BAYRG8, rg8, JA_PIXEL_RGB8, JA_BAYER_HAMILTON); });
    report("BayerRG8 -> RGB8 Hamilton", ham, memcpyRgb);
    std::printf("%-34s x%5.2f of bilinear\n", "  Hamilton / bilinear", ham / bil);

    const double nn = medianMs(runs, [&] { convert(JA_PIXEL_BAYRG8, rg8, JA_PIXEL_RGB8, JA_BAYER_NEAREST); });
    report("BayerRG8 -> RGB8 nearest", nn, memcpyRgb);

    const auto rg12p = frameOf(JA_PIXEL_BAYRG12_PACKED);
    const double p12 = medianMs(runs, [&] {
        convert(JA_PIXEL_BAYRG12_PACKED, rg12p, JA_PIXEL_RGB8, JA_BAYER_BILINEAR);
    });
    report("BayerRG12Packed -> RGB8 bilinear", p12, memcpyRgb);

    const auto m12p = frameOf(JA_PIXEL_MONO12_PACKED);
    const double mono = medianMs(runs, [&] { convert(JA_PIXEL_MONO12_PACKED, m12p, JA_PIXEL_MONO8, 0); });
    report("Mono12Packed -> Mono8", mono, memcpyMono);

    const auto yuv = frameOf(JA_PIXEL_YUV422_UYVY);
    const double yv = medianMs(runs, [&] { convert(JA_PIXEL_YUV422_UYVY, yuv, JA_PIXEL_RGB8, 0); });
    report("YUV422Packed -> RGB8", yv, memcpyRgb);

    const auto rgbFrame = frameOf(JA_PIXEL_RGB8);
    std::vector<uint8_t> jpg(kPixels * 3 + 1024);
    uint32_t jpgLen = 0;
    const double enc = medianMs(5, [&] {
        JA_MP_SAVE_IMAGE_PARAM p;
        memset(&p, 0, sizeof(p));
        p.enSrcPixelType = JA_PIXEL_RGB8;
        p.pSrcData = rgbFrame.data();
        p.nSrcDataLen = uint32_t(rgbFrame.size());
        p.nWidth = kWidth;
        p.nHeight = kHeight;
        p.enImageType = JA_MP_IMAGE_JPEG;
        p.pImageBuffer = jpg.data();
        p.nBufferSize = uint32_t(jpg.size());
        p.nJpgQuality = 90;
        if (JA_MP_SaveImage(h, &p) != JA_MP_OK)
            std::printf("JPEG encode failed\n");
        jpgLen = p.nImageLen;
    });
    report("JPEG encode RGB8, quality 90", enc, memcpyRgb);
    std::printf("%-34s %u bytes\n", "  JPEG size", jpgLen);

    JA_MP_DestroyHandle(h);
    return 0;
}
