// Pattern generation speed against a plain copy of the same bytes: the
// generator feeds the virtual cameras and the loopback camera, so filling a
// frame must cost about as much as moving it.
#include "simcam.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

template <typename F>
double median_ms(F &&f)
{
    f(); // warm up
    std::vector<double> t;
    for (int i = 0; i < 9; i++) {
        auto a = std::chrono::steady_clock::now();
        f();
        auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

} // namespace

int main()
{
    const uint32_t w = 1920, h = 1080;
    struct {
        const char *name;
        uint32_t format;
    } cases[] = {{"Mono8", 0x01080001},       {"Mono12", 0x01100005},     {"Mono12Packed", 0x010C0006},
                 {"BayerRG8", 0x01080009},    {"BayerRG12", 0x01100011},  {"BayerRG12Packed", 0x010C002B},
                 {"RGB8Packed", 0x02180014},  {"YUV422Packed", 0x0210001F}};
    std::printf("%-28s %10s %10s %8s\n", "case (1920x1080)", "ours ms", "memcpy ms", "ratio");
    for (const auto &c : cases) {
        const size_t n = size_t(simcam_frame_bytes(c.format, w, h));
        std::vector<uint8_t> src(n, 1), dst(n);
        uint32_t frame = 0;
        double ours = median_ms([&] { simcam_fill_pattern(c.format, w, h, frame++, dst.data(), dst.size()); });
        double copy = median_ms([&] { std::memcpy(dst.data(), src.data(), n); });
        std::printf("%-28s %10.3f %10.3f %8.2f\n", c.name, ours, copy, ours / copy);
    }

    // A whole frame from a streaming camera (registers, pattern, bookkeeping).
    SimCamera *cam = simcam_new("color", nullptr);
    simcam_start(cam);
    std::vector<uint8_t> buf(simcam_payload_size(cam));
    std::vector<uint8_t> src(buf.size(), 1);
    SimFrameInfo info;
    double ours = median_ms([&] { simcam_generate_frame(cam, buf.data(), buf.size(), &info); });
    double copy = median_ms([&] { std::memcpy(buf.data(), src.data(), buf.size()); });
    std::printf("%-28s %10.3f %10.3f %8.2f\n", "color camera frame", ours, copy, ours / copy);
    simcam_free(cam);
    return 0;
}
