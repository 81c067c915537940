/* A simulated camera: register memory with the device's behaviour, its
 * identity and its frame generator. */
#include "simcam.h"

#include "internal/sim_embedded.h"
#include "internal/sim_model.h"
#include "internal/sim_pattern.h"

#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Quality on TurboJPEG's scale of 1 to 100. The output buffers are sized with tjBufSize, a bound
// that does not depend on the quality, so a change here needs no change there.
const int kJpegQuality = 90;

// Shifts the bytes in from the most significant end, so the result does not depend on the host's
// byte order: 00 00 07 80 reads as 1920. The value is zero-extended, and with more than 8 bytes
// only the last 8 remain.
uint64_t get_be(const uint8_t *p, uint32_t len)
{
    uint64_t v = 0;
    for (uint32_t i = 0; i < len; i++)
        v = (v << 8) | p[i];
    return v;
}

// Counterpart of get_be. Value bits above len bytes are dropped: 0x12345 stored in 2 bytes becomes
// 23 45.
void put_be(uint8_t *p, uint64_t v, uint32_t len)
{
    for (uint32_t i = 0; i < len; i++)
        p[i] = uint8_t(v >> (8 * (len - 1 - i)));
}

// The register and the public identity use separate constants for the same three choices, so the
// bits are translated one by one. Other bits in the register are dropped.
uint32_t reg_bits_to_identity(uint32_t reg)
{
    uint32_t id = 0;
    if (reg & SIM_REG_IPCFG_PERSISTENT)
        id |= SIMCAM_IPCFG_PERSISTENT;
    if (reg & SIM_REG_IPCFG_DHCP)
        id |= SIMCAM_IPCFG_DHCP;
    if (reg & SIM_REG_IPCFG_LLA)
        id |= SIMCAM_IPCFG_LLA;
    return id;
}

uint32_t identity_bits_to_reg(uint32_t id)
{
    uint32_t reg = 0;
    if (id & SIMCAM_IPCFG_PERSISTENT)
        reg |= SIM_REG_IPCFG_PERSISTENT;
    if (id & SIMCAM_IPCFG_DHCP)
        reg |= SIM_REG_IPCFG_DHCP;
    if (id & SIMCAM_IPCFG_LLA)
        reg |= SIM_REG_IPCFG_LLA;
    return reg;
}

} // namespace

// The state behind each simcam_* call. Settings live in mem as big-endian registers found by name
// through model.regs; the other fields hold what is not kept in a register. The accessors tolerate
// registers a model lacks: reads give the fallback and writes do nothing. After a change to size,
// format or timing, update_derived has to run so that the registers computed from them agree
// again.
struct SimCamera {
    SimModel model;
    // The whole register space, with the XML description appended at its end. Register addresses
    // are used directly as indexes into it.
    std::vector<uint8_t> mem;
    // Kept apart from the configuration register because a write to that register takes effect
    // only at the next device_reset.
    uint32_t active_ip_config = 0;     /* SIMCAM_IPCFG_* in use since the last reset */
    bool acquiring = false;
    // Frames delivered since acquisition started; the first frame carries the number 1.
    uint64_t frame_id = 0;
    // Software triggers accepted but not yet turned into a frame. Starting, stopping and resetting
    // clear it, while trigger_count keeps running.
    uint32_t pending_triggers = 0;
    uint32_t trigger_count = 0;
    double fixed_rate = 0;             /* frames per second; 0: the model's timing */
    std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    std::vector<std::vector<uint8_t>> user_sets; /* memory images; index = UserSetSelector */
    // Created when the first compressed frame is generated and kept for later ones; simcam_free
    // destroys it.
    tjhandle jpeg = nullptr;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> jpeg_out;

    const SimRegInfo *reg(const char *name) const
    {
        auto it = model.regs.find(name);
        return it == model.regs.end() ? nullptr : &it->second;
    }
    bool has(const char *name) const { return reg(name) != nullptr; }

    /* Address of a register element at the selectors' current values, or at
     * the given indexes. */
    uint64_t address(const SimRegInfo &r, const std::vector<uint32_t> *index = nullptr) const
    {
        // Starts at the block's base and adds index times stride for each selector. With stride 4,
        // length 4 and span 12, index 2 gives offset 8, while index 3 would end at 16 and falls
        // back to offset 0.
        uint64_t a = r.address;
        for (size_t i = 0; i < r.selectors.size(); i++) {
            uint64_t v;
            // Given indexes take the place of the selector registers in order. A shorter list
            // leaves the remaining selectors at their current register values.
            if (index && i < index->size()) {
                v = (*index)[i];
            } else {
                // Selector names are stored without the "Reg" suffix that the register map uses. A
                // selector without a register counts as 0.
                const SimRegInfo *s = reg((r.selectors[i] + "Reg").c_str());
                v = s ? get_be(&mem[s->address], s->length) : 0;
            }
            uint64_t off = v * r.strides[i];
            if (off + r.length > r.span) /* a selector out of its range stays on the block */
                off = 0;
            a += off;
        }
        return a;
    }

    // Registers shorter than 8 bytes come back zero-extended, so a 4-byte FF FF FF FF reads as
    // 4294967295 and not as -1. Callers that need a range clamp the result.
    int64_t get_int(const char *name, int64_t fallback = 0, const std::vector<uint32_t> *index = nullptr) const
    {
        const SimRegInfo *r = reg(name);
        if (!r)
            return fallback;
        return int64_t(get_be(&mem[address(*r, index)], r->length));
    }
    void set_int(const char *name, int64_t v, const std::vector<uint32_t> *index = nullptr)
    {
        const SimRegInfo *r = reg(name);
        if (r)
            put_be(&mem[address(*r, index)], uint64_t(v), r->length);
    }
    // Float registers are handled as 8-byte doubles whatever length the register declares. The bit
    // pattern goes through memcpy because the bytes in memory are big-endian and reading them
    // through a double pointer would break aliasing rules.
    double get_float(const char *name, double fallback = 0.0, const std::vector<uint32_t> *index = nullptr) const
    {
        const SimRegInfo *r = reg(name);
        if (!r)
            return fallback;
        uint64_t bits = get_be(&mem[address(*r, index)], 8);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    void set_float(const char *name, double d, const std::vector<uint32_t> *index = nullptr)
    {
        const SimRegInfo *r = reg(name);
        if (!r)
            return;
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        put_be(&mem[address(*r, index)], bits, 8);
    }
    // Compares half-open ranges over the full span, so a hit on any element of a selected block
    // counts. A register at 100 with span 4 does not overlap an access starting at 104. An absent
    // register overlaps nothing.
    bool overlaps(const char *name, uint64_t a, uint32_t size) const
    {
        const SimRegInfo *r = reg(name);
        return r && a < r->address + r->span && r->address < a + size;
    }

    uint32_t u32_at(uint64_t a) const { return uint32_t(get_be(&mem[a], 4)); }
    void set_u32_at(uint64_t a, uint32_t v) { put_be(&mem[a], v, 4); }

    struct Geometry {
        uint32_t width, height, offset_x, offset_y, format;
        bool compressed;
    };

    // Gives the region frames are really made with. Size is limited first, then the offset to the
    // space left: with a maximum width of 1920 and a width of 1000, the offset ends at 920 or
    // below. The registers themselves keep the values that were written.
    Geometry geometry() const
    {
        Geometry g;
        const uint32_t wmax = model.width_max, hmax = model.height_max;
        g.width = uint32_t(std::clamp<int64_t>(get_int("Width_Reg"), 0, wmax));
        g.height = uint32_t(std::clamp<int64_t>(get_int("Height_Reg"), 0, hmax));
        g.offset_x = uint32_t(std::clamp<int64_t>(get_int("OffsetXReg"), 0, wmax - g.width));
        g.offset_y = uint32_t(std::clamp<int64_t>(get_int("OffsetYReg"), 0, hmax - g.height));
        g.format = uint32_t(get_int("PixelFormatReg"));
        g.compressed = model.has_compression && get_int("ImageCompressionModeReg") == 1;
        return g;
    }

    // Size a receiver must provide for one frame. For JPEG it is an upper bound, since the real
    // length is known only after compression; otherwise it is the exact size simcam_generate_frame
    // produces.
    uint64_t payload_size() const
    {
        if (model.bootloader)
            return 0;
        Geometry g = geometry();
        if (g.compressed) {
            uint64_t p3 = 3ull * g.width * g.height;
            // TurboJPEG reports an error for a zero dimension, and as an unsigned value that error
            // would become an enormous size, so at least 1 is passed.
            uint64_t worst = tjBufSize(int(std::max(g.width, 1u)), int(std::max(g.height, 1u)), TJSAMP_420);
            return std::max(p3, worst);
        }
        return simcam_frame_bytes(g.format, g.width, g.height);
    }

    // The slowest limit wins: the model's maximum, the enabled rate setting, and the exposure, as
    // a 20000 us exposure allows at most 50 frames per second. A rate fixed by
    // simcam_set_frame_rate bypasses all of them.
    double resulting_frame_rate() const
    {
        if (fixed_rate > 0)
            return fixed_rate;
        double rate = model.max_frame_rate;
        if (get_int("AcquisitionFrameRateEnableReg"))
            rate = std::min(rate, get_float("AcquisitionFrameRateReg", rate));
        double exposure = get_float("ExposureTimeReg", 0.0);
        if (exposure > 0)
            rate = std::min(rate, 1e6 / exposure);
        // The floor keeps the rate positive, because callers divide by it to get the frame period.
        return std::max(rate, 0.01);
    }

    // Index 0 addresses the frame-start trigger explicitly. Without it the answer would change
    // with whichever trigger the client last selected.
    bool triggered() const
    {
        std::vector<uint32_t> frame_start = {0};
        return has("TriggerModeReg") && get_int("TriggerModeReg", 0, &frame_start) == 1;
    }
    bool software_triggered() const
    {
        std::vector<uint32_t> frame_start = {0};
        return triggered() && get_int("TriggerSourceReg", 0, &frame_start) == 7;
    }

    // Recomputes the registers that follow from others. At 50 frames per second and a height of
    // 1000, the line rate becomes 50000. It goes through set_int and set_float directly, so the
    // read-only check in simcam_write does not apply to it.
    void update_derived()
    {
        if (model.bootloader)
            return;
        Geometry g = geometry();
        set_int("PayloadSizeReg", int64_t(payload_size()));
        set_int("PixelSizeReg", sim_model_pixel_bits(g.format));
        double rate = resulting_frame_rate();
        set_float("ResultingFrameRateReg", rate);
        if (has("ResultingLineRateReg"))
            set_int("ResultingLineRateReg", int64_t(std::llround(rate * g.height)));
    }

    // Computes the temperature from elapsed time when it is needed, so no background task is
    // required. It starts at 38 degrees and approaches 44 while acquiring or 41 while idle, with a
    // time constant of 120 seconds and a ripple of 0.25. After 120 seconds of acquisition it is
    // near 41.8.
    void refresh_temperature()
    {
        double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        double warm = acquiring ? 6.0 : 3.0;
        set_float("DeviceTemperatureReg", 38.0 + warm * (1.0 - std::exp(-t / 120.0)) + 0.25 * std::sin(t / 7.0));
    }

    /* The items of the mask follow the per-item switches and back. */
    void sync_embedded_from_items()
    {
        // Only the low nine bits mirror the switches, so the higher bits are carried over.
        // Switches 0 and 3 set alone give 0x009 in those nine bits.
        uint32_t mask = uint32_t(get_int("FrameSpecInfoMaskReg")) & ~0x1FFu;
        for (uint32_t i = 0; i < 9; i++) {
            std::vector<uint32_t> idx = {i};
            if (get_int("FrameSpecInfoReg", 0, &idx))
                mask |= 1u << i;
        }
        set_int("FrameSpecInfoMaskReg", mask);
    }
    void sync_embedded_from_mask()
    {
        uint32_t mask = uint32_t(get_int("FrameSpecInfoMaskReg"));
        for (uint32_t i = 0; i < 9; i++) {
            std::vector<uint32_t> idx = {i};
            set_int("FrameSpecInfoReg", (mask >> i) & 1, &idx);
        }
    }

    // Stores all of the memory rather than only the saved registers; load_user_set does the
    // selection. An index past the last set is ignored.
    void save_user_set(uint32_t set)
    {
        if (set >= user_sets.size())
            return;
        user_sets[set] = mem;
    }
    // Copies back only registers marked as saved, so the identity, address and command areas are
    // not rolled back unless the model marks them so. The image has the same size as mem, which
    // makes the same addresses valid in both.
    void load_user_set(uint32_t set)
    {
        if (set >= user_sets.size() || user_sets[set].empty())
            return;
        for (const auto &kv : model.regs) {
            const SimRegInfo &r = kv.second;
            if (!r.saved)
                continue;
            // The full span is copied, so each element of a selected block is restored, not just
            // the one currently selected.
            std::memcpy(&mem[r.address], &user_sets[set][r.address], r.span);
        }
        // The per-item switches are rebuilt from the restored mask so the two views agree.
        if (has("FrameSpecInfoMaskReg"))
            sync_embedded_from_mask();
    }

    // Stops acquisition, chooses the IP address again and loads the default user set. The caller
    // must run update_derived afterwards, since the loaded set can change size and timing.
    void device_reset()
    {
        acquiring = false;
        pending_triggers = 0;
        set_int("TLParamsLockedReg", 0);
        if (model.gev) {
            uint32_t cfg = u32_at(SIM_ADDR_IP_CONFIG);
            // Link-local is always on as the last resort; the tests below give a persistent
            // address priority over DHCP, and DHCP priority over link-local.
            active_ip_config = SIMCAM_IPCFG_LLA | reg_bits_to_identity(cfg & (SIM_REG_IPCFG_PERSISTENT | SIM_REG_IPCFG_DHCP));
            if (active_ip_config & SIMCAM_IPCFG_PERSISTENT) {
                set_u32_at(SIM_ADDR_CURRENT_IP, u32_at(SIM_ADDR_PERSISTENT_IP));
                set_u32_at(SIM_ADDR_CURRENT_MASK, u32_at(SIM_ADDR_PERSISTENT_MASK));
                set_u32_at(SIM_ADDR_CURRENT_GATEWAY, u32_at(SIM_ADDR_PERSISTENT_GATEWAY));
            } else if (active_ip_config & SIMCAM_IPCFG_DHCP) {
                /* The simulated DHCP server hands out the same lease again. */
            } else {
                // Builds a 169.254.x.y address from the last two MAC bytes, so it is the same
                // after every reset: a MAC ending in 12:34 gives 169.254.18.52.
                set_u32_at(SIM_ADDR_CURRENT_IP, 0xA9FE0000u | (uint32_t(mem[SIM_ADDR_MAC_LOW + 2]) << 8) |
                                                    mem[SIM_ADDR_MAC_LOW + 3]);
                set_u32_at(SIM_ADDR_CURRENT_MASK, 0xFFFF0000u);
                set_u32_at(SIM_ADDR_CURRENT_GATEWAY, 0);
            }
        }
        if (!model.bootloader)
            load_user_set(uint32_t(get_int("UserSetDefaultReg")));
    }

    /* How the settings shape the picture: gain and exposure scale it,
     * brightness offsets it, then gamma and the luminance LUT map it.
     * False when the picture is the plain pattern. */
    bool tone_table(uint8_t table[256]) const
    {
        const double gain_db = get_float("GainReg", 0.0);
        const double exposure = get_float("ExposureTimeReg", 10000.0);
        // An exposure of 10000 us and a gain of 0 dB are neutral, and 20 dB is a factor of 10. The
        // fallbacks here and below are neutral as well, so a model without these registers yields
        // the plain pattern.
        const double factor = std::pow(10.0, gain_db / 20.0) * std::clamp(exposure / 10000.0, 0.01, 16.0);
        const double offset = double(get_int("BrightnessReg", 32)) - 32.0;
        const bool gamma_on = get_int("GammaEnableReg", 0) != 0;
        const double gamma = std::clamp(get_float("GammaReg", 1.0), 0.1, 10.0);
        const bool lut = get_int("LUTEnableReg", 0) != 0 && model.lut_index_max > 0;
        // The factor comes from floating-point arithmetic, so it is compared with a tolerance.
        // When false is returned the table has not been written and must not be used.
        if (std::fabs(factor - 1.0) < 1e-9 && offset == 0.0 && (!gamma_on || gamma == 1.0) && !lut)
            return false;
        for (int v = 0; v < 256; v++) {
            // Clamping before gamma keeps the base of the power between 0 and 1. For v = 100 at 6
            // dB and neutral exposure the result is about 199.5, stored as 200 if nothing else is
            // enabled.
            double o = std::clamp(v * factor + offset, 0.0, 255.0);
            if (gamma_on)
                o = 255.0 * std::pow(o / 255.0, 1.0 / gamma);
            if (lut) {
                // The level is scaled to the LUT's index range and the 12-bit entry back to 8
                // bits. With a top index of 4095, level 128 reads entry 2056, and an entry of 4095
                // gives 255. The leading 0 fixes the first selector, so the client's current
                // selection has no influence.
                std::vector<uint32_t> idx = {0, uint32_t(std::lround(o * model.lut_index_max / 255.0))};
                o = std::clamp(double(get_int("LUTValueReg", 0, &idx)) * 255.0 / 4095.0, 0.0, 255.0);
            }
            table[v] = uint8_t(std::lround(o));
        }
        return true;
    }

    // Runs once after each generated frame, so its results first show in the next one. Mode 1
    // jumps to the target and switches itself off; mode 2 closes a quarter of the remaining
    // distance per frame and stays on.
    void apply_auto_functions()
    {
        const double period_s = 1.0 / resulting_frame_rate();
        // Aims for half the frame period, within 100 to 50000 us. At 50 frames per second the
        // target is 10000 us, and mode 2 moves an exposure of 2000 us to 4000 us in the first
        // step.
        const double target_exposure = std::clamp(period_s * 1e6 * 0.5, 100.0, 50000.0);
        int64_t ea = get_int("ExposureAutoReg");
        if (ea == 1 || ea == 2) {
            double e = get_float("ExposureTimeReg");
            e = ea == 1 ? target_exposure : e + (target_exposure - e) * 0.25;
            set_float("ExposureTimeReg", e);
            if (ea == 1)
                set_int("ExposureAutoReg", 0);
        }
        int64_t ga = get_int("GainAutoReg");
        if (ga == 1 || ga == 2) {
            double gv = get_float("GainReg");
            gv = ga == 1 ? 6.0 : gv + (6.0 - gv) * 0.25;
            set_float("GainReg", gv);
            if (ga == 1)
                set_int("GainAutoReg", 0);
        }
        int64_t wa = get_int("BalanceWhiteAutoReg");
        if (wa == 1 || wa == 2) {
            static const int64_t target[3] = {1180, 1024, 1320};
            for (uint32_t c = 0; c < 3; c++) {
                std::vector<uint32_t> idx = {c};
                set_int("BalanceRatioReg", target[c], &idx);
            }
            if (wa == 1)
                set_int("BalanceWhiteAutoReg", 0);
        }
    }
};

extern "C" {

SimCamera *simcam_new(const char *model, const SimIdentity *identity)
{
    return simcam_new_without(model, identity, nullptr);
}

// Returns null for a null model name or one that sim_model_build rejects. The caller owns the
// result and releases it with simcam_free. Registers can be dropped by name before the camera is
// set up, which gives a device lacking them.
SimCamera *simcam_new_without(const char *model, const SimIdentity *identity, const char *drop)
{
    if (!model)
        return nullptr;
    SimCamera *cam = new SimCamera;
    if (!sim_model_build(model, cam->model)) {
        delete cam;
        return nullptr;
    }
    if (drop && *drop)
        sim_model_drop(cam->model, drop);
    cam->mem = cam->model.memory;
    SimIdentity id = cam->model.identity;
    if (identity) {
        const SimIdentity &g = *identity;
        static const uint8_t zero_mac[6] = {0};
        // An all-zero MAC means "not given" and keeps the model's own. The IP fields below have no
        // such marker and are taken over even when they are zero.
        if (std::memcmp(g.mac, zero_mac, 6) != 0)
            std::memcpy(id.mac, g.mac, 6);
        id.ip = g.ip;
        id.mask = g.mask;
        id.gateway = g.gateway;
        id.ip_config = g.ip_config;
        id.persistent_ip = g.persistent_ip;
        id.persistent_mask = g.persistent_mask;
        id.persistent_gateway = g.persistent_gateway;
        // An empty text keeps the model's default. Otherwise the field is cleared first, so no
        // tail of a longer default stays behind a shorter text.
        auto text = [](char *dst, size_t n, const char *src, size_t sn) {
            if (strnlen(src, sn) > 0) {
                std::memset(dst, 0, n);
                std::memcpy(dst, src, std::min(n, sn));
            }
        };
        text(id.vendor, sizeof id.vendor, g.vendor, sizeof g.vendor);
        text(id.model, sizeof id.model, g.model, sizeof g.model);
        text(id.version, sizeof id.version, g.version, sizeof g.version);
        text(id.firmware_version, sizeof id.firmware_version, g.firmware_version, sizeof g.firmware_version);
        text(id.serial, sizeof id.serial, g.serial, sizeof g.serial);
        text(id.user_name, sizeof id.user_name, g.user_name, sizeof g.user_name);
    }
    uint8_t *m = cam->mem.data();
    // The MAC is split over two 32-bit registers: 00:11:22:33:44:55 is stored as 0x00000011 and
    // 0x22334455.
    put_be(m + SIM_ADDR_MAC_HIGH, (uint32_t(id.mac[0]) << 8) | id.mac[1], 4);
    put_be(m + SIM_ADDR_MAC_LOW,
           (uint32_t(id.mac[2]) << 24) | (uint32_t(id.mac[3]) << 16) | (uint32_t(id.mac[4]) << 8) | id.mac[5], 4);
    put_be(m + SIM_ADDR_IP_CONFIG, identity_bits_to_reg(id.ip_config), 4);
    put_be(m + SIM_ADDR_CURRENT_IP, id.ip, 4);
    put_be(m + SIM_ADDR_CURRENT_MASK, id.mask, 4);
    put_be(m + SIM_ADDR_CURRENT_GATEWAY, id.gateway, 4);
    put_be(m + SIM_ADDR_PERSISTENT_IP, id.persistent_ip, 4);
    put_be(m + SIM_ADDR_PERSISTENT_MASK, id.persistent_mask, 4);
    put_be(m + SIM_ADDR_PERSISTENT_GATEWAY, id.persistent_gateway, 4);
    std::memcpy(m + SIM_ADDR_VENDOR, id.vendor, 32);
    std::memcpy(m + SIM_ADDR_MODEL, id.model, 32);
    std::memcpy(m + SIM_ADDR_VERSION, id.version, 32);
    std::memcpy(m + SIM_ADDR_FIRMWARE, id.firmware_version, 32);
    std::memcpy(m + SIM_ADDR_SERIAL, id.serial, 16);
    std::memcpy(m + SIM_ADDR_USER_ID, id.user_name, 16);
    cam->active_ip_config = id.ip_config;
    if (cam->model.gev) {
        put_be(m + SIM_ADDR_GVCP_VERSION, 0x00020000u, 4);
        put_be(m + SIM_ADDR_DEVICE_MODE, 0x80000000u, 4); /* big-endian registers, transmitter */
        put_be(m + SIM_ADDR_NIC_CAPABILITY, SIM_REG_IPCFG_LLA | SIM_REG_IPCFG_DHCP | SIM_REG_IPCFG_PERSISTENT, 4);
        put_be(m + SIM_ADDR_NIC_COUNT, 1, 4);
        put_be(m + SIM_ADDR_STREAM_CHANNEL_COUNT, 1, 4);
        put_be(m + SIM_ADDR_HEARTBEAT_TIMEOUT, 3000, 4);
    }
    /* The description is also readable from the device's memory, where the
     * first URL register points, as on a GigE Vision device. */
    const std::string &xml = cam->model.xml;
    // Rounds up to the next 4 KiB boundary, for example 0x12345 to 0x13000, so the description
    // starts behind the registers and overlaps none of them.
    const uint64_t xml_address = (cam->mem.size() + 0xFFF) & ~uint64_t(0xFFF);
    cam->mem.resize(xml_address + xml.size(), 0);
    // The resize may have moved the storage, so the earlier pointer must not be used any more.
    m = cam->mem.data();
    std::memcpy(m + xml_address, xml.data(), xml.size());
    char url[512];
    // The address and length in the URL are hexadecimal without a 0x prefix, as GigE Vision local
    // URLs require.
    std::snprintf(url, sizeof url, "Local:simcam_%s.xml;%llx;%llx", cam->model.name.c_str(),
                  (unsigned long long) xml_address, (unsigned long long) xml.size());
    std::memcpy(m + SIM_ADDR_FIRST_URL, url, std::strlen(url));
    SimRegInfo xml_area;
    xml_area.address = xml_address;
    xml_area.length = xml_area.span = uint32_t(xml.size());
    xml_area.writable = false;
    // Entering the description and the URL as read-only registers makes simcam_write refuse writes
    // to them.
    cam->model.regs["GenICamDescription"] = xml_area;
    SimRegInfo url_area;
    url_area.address = SIM_ADDR_FIRST_URL;
    url_area.length = url_area.span = 512;
    url_area.writable = false;
    cam->model.regs["FirstURL"] = url_area;
    // Has to come before the user sets are filled, so that their images hold consistent derived
    // values and have the final memory size.
    cam->update_derived();
    cam->refresh_temperature();
    /* Every user set starts as the factory settings. */
    cam->user_sets.assign(3, cam->mem);
    return cam;
}

void simcam_free(SimCamera *cam)
{
    if (!cam)
        return;
    // The TurboJPEG handle is a raw resource that the destructor of SimCamera does not release.
    if (cam->jpeg)
        tjDestroy(cam->jpeg);
    delete cam;
}

// The returned text belongs to the camera and must not be used after simcam_free; the same holds
// for simcam_xml.
const char *simcam_model(const SimCamera *cam)
{
    return cam ? cam->model.name.c_str() : nullptr;
}

const char *simcam_xml(const SimCamera *cam, size_t *length)
{
    if (!cam) {
        if (length)
            *length = 0;
        return nullptr;
    }
    if (length)
        *length = cam->model.xml.size();
    return cam->model.xml.c_str();
}

// Tries both suffixes the register names use: "Gain" finds GainReg and "Width" finds Width_Reg.
// The address is for the selectors' current values, so it must be asked for again after a selector
// changes.
int simcam_register(const SimCamera *cam, const char *feature, uint64_t *address, uint32_t *length)
{
    if (!cam || !feature)
        return -1;
    const std::string name(feature);
    const SimRegInfo *r = cam->reg((name + "Reg").c_str());
    if (!r)
        r = cam->reg((name + "_Reg").c_str());
    if (!r)
        return -1;
    if (address)
        *address = cam->address(*r);
    if (length)
        *length = r->length;
    return 0;
}

int simcam_read(SimCamera *cam, uint64_t address, void *buffer, uint32_t size)
{
    if (!cam || (!buffer && size))
        return -1;
    // Written as a subtraction so that a huge address cannot wrap around in address + size and
    // pass the check.
    if (address > cam->mem.size() || size > cam->mem.size() - address)
        return -1;
    // The temperature is brought up to date only when a read touches it; other reads return memory
    // as it stands.
    if (cam->overlaps("DeviceTemperatureReg", address, size))
        cam->refresh_temperature();
    std::memcpy(buffer, &cam->mem[address], size);
    return 0;
}

// Stores the bytes, then acts on the registers they touched. Returns -1 for bad arguments or range
// and -2 for a refused write, which leaves memory unchanged. Commands run only after all refusals
// have been ruled out, so a refused write has no side effects.
int simcam_write(SimCamera *cam, uint64_t address, const void *buffer, uint32_t size)
{
    if (!cam || (!buffer && size))
        return -1;
    if (address > cam->mem.size() || size > cam->mem.size() - address)
        return -1;
    if (size == 0)
        return 0;
    // Touching a single read-only byte refuses the whole write, even if the rest of the range is
    // writable.
    for (const auto &kv : cam->model.regs) {
        const SimRegInfo &r = kv.second;
        if (!r.writable && address < r.address + r.span && r.address < address + size)
            return -2;
    }
    // The new bytes are stored before they are checked so that get_int sees complete values even
    // when a write covers only part of a register. This copy allows the store to be undone.
    std::vector<uint8_t> before(cam->mem.begin() + long(address), cam->mem.begin() + long(address + size));
    std::memcpy(&cam->mem[address], buffer, size);

    /* Values the device cannot take are refused and leave the register as it was. */
    if (cam->overlaps("PixelFormatReg", address, size)) {
        uint32_t f = uint32_t(cam->get_int("PixelFormatReg"));
        const auto &fs = cam->model.pixel_formats;
        if (std::find(fs.begin(), fs.end(), f) == fs.end()) {
            std::memcpy(&cam->mem[address], before.data(), size);
            return -2;
        }
    }
    if (cam->overlaps("UserSetSaveReg", address, size) && cam->get_int("UserSetSaveReg") &&
        cam->get_int("UserSetSelectorReg") == 0) {
        /* The factory set is read-only. */
        std::memcpy(&cam->mem[address], before.data(), size);
        return -2;
    }

    if (cam->overlaps("AcquisitionStartReg", address, size) && cam->get_int("AcquisitionStartReg")) {
        // A start while already acquiring leaves the frame counter and waiting triggers alone,
        // unlike simcam_start, which resets them each time.
        if (!cam->acquiring && !cam->model.bootloader) {
            cam->acquiring = true;
            cam->frame_id = 0;
            cam->pending_triggers = 0;
        }
        // Command registers return to 0 once handled, so a client polling one sees it as done and
        // a later write nearby does not run it again.
        cam->set_int("AcquisitionStartReg", 0);
    }
    if (cam->overlaps("AcquisitionStopReg", address, size) && cam->get_int("AcquisitionStopReg")) {
        cam->acquiring = false;
        cam->pending_triggers = 0;
        cam->set_int("AcquisitionStopReg", 0);
    }
    if (cam->overlaps("TriggerSoftwareReg", address, size)) {
        const SimRegInfo *r = cam->reg("TriggerSoftwareReg");
        /* Only the frame-start trigger makes frames. */
        if (cam->u32_at(r->address) != 0 && cam->acquiring && cam->software_triggered()) {
            cam->pending_triggers++;
            cam->trigger_count++;
        }
        // Clears the command of every trigger, including those that produce no frame.
        std::memset(&cam->mem[r->address], 0, r->span);
    }
    if (cam->overlaps("UserSetSaveReg", address, size) && cam->get_int("UserSetSaveReg")) {
        cam->save_user_set(uint32_t(cam->get_int("UserSetSelectorReg")));
        cam->set_int("UserSetSaveReg", 0);
    }
    if (cam->overlaps("UserSetLoadReg", address, size) && cam->get_int("UserSetLoadReg")) {
        cam->load_user_set(uint32_t(cam->get_int("UserSetSelectorReg")));
        cam->set_int("UserSetLoadReg", 0);
    }
    if (cam->overlaps("DeviceResetReg", address, size) && cam->get_int("DeviceResetReg")) {
        // Cleared before the reset runs, so the command is no longer pending when the default user
        // set is loaded.
        cam->set_int("DeviceResetReg", 0);
        cam->device_reset();
    }
    // The order matters when one write covers both forms: the mask is rebuilt from the items
    // first, so the items decide.
    if (cam->overlaps("FrameSpecInfoReg", address, size))
        cam->sync_embedded_from_items();
    if (cam->overlaps("FrameSpecInfoMaskReg", address, size))
        cam->sync_embedded_from_mask();
    cam->update_derived();
    return 0;
}

// Reads the identity back from the registers, so changes made through simcam_write or
// simcam_force_ip are included.
void simcam_get_identity(const SimCamera *cam, SimIdentity *out)
{
    if (!cam || !out)
        return;
    std::memset(out, 0, sizeof *out);
    const uint8_t *m = cam->mem.data();
    uint32_t hi = cam->u32_at(SIM_ADDR_MAC_HIGH), lo = cam->u32_at(SIM_ADDR_MAC_LOW);
    out->mac[0] = uint8_t(hi >> 8);
    out->mac[1] = uint8_t(hi);
    out->mac[2] = uint8_t(lo >> 24);
    out->mac[3] = uint8_t(lo >> 16);
    out->mac[4] = uint8_t(lo >> 8);
    out->mac[5] = uint8_t(lo);
    // For other models the address fields stay zero from the memset. The configuration reported is
    // the one in use, not one written but still waiting for a reset.
    if (cam->model.gev) {
        out->ip = cam->u32_at(SIM_ADDR_CURRENT_IP);
        out->mask = cam->u32_at(SIM_ADDR_CURRENT_MASK);
        out->gateway = cam->u32_at(SIM_ADDR_CURRENT_GATEWAY);
        out->ip_config = cam->active_ip_config;
        out->persistent_ip = cam->u32_at(SIM_ADDR_PERSISTENT_IP);
        out->persistent_mask = cam->u32_at(SIM_ADDR_PERSISTENT_MASK);
        out->persistent_gateway = cam->u32_at(SIM_ADDR_PERSISTENT_GATEWAY);
    }
    std::memcpy(out->vendor, m + SIM_ADDR_VENDOR, sizeof out->vendor);
    std::memcpy(out->model, m + SIM_ADDR_MODEL, sizeof out->model);
    std::memcpy(out->version, m + SIM_ADDR_VERSION, sizeof out->version);
    std::memcpy(out->firmware_version, m + SIM_ADDR_FIRMWARE, sizeof out->firmware_version);
    std::memcpy(out->serial, m + SIM_ADDR_SERIAL, sizeof out->serial);
    std::memcpy(out->user_name, m + SIM_ADDR_USER_ID, sizeof out->user_name);
}

// Changes only the current address. The persistent registers and the active configuration stay,
// and a later reset to a persistent or link-local address overwrites these values.
void simcam_force_ip(SimCamera *cam, uint32_t ip, uint32_t mask, uint32_t gateway)
{
    if (!cam || !cam->model.gev)
        return;
    cam->set_u32_at(SIM_ADDR_CURRENT_IP, ip);
    cam->set_u32_at(SIM_ADDR_CURRENT_MASK, mask);
    cam->set_u32_at(SIM_ADDR_CURRENT_GATEWAY, gateway);
}

// Restarts frame numbering and discards waiting triggers even if the camera is already running. A
// bootloader model cannot stream and gets -1.
int simcam_start(SimCamera *cam)
{
    if (!cam || cam->model.bootloader)
        return -1;
    cam->set_int("TLParamsLockedReg", 1);
    cam->acquiring = true;
    cam->frame_id = 0;
    cam->pending_triggers = 0;
    cam->update_derived();
    return 0;
}

void simcam_stop(SimCamera *cam)
{
    if (!cam)
        return;
    cam->acquiring = false;
    cam->pending_triggers = 0;
    cam->set_int("TLParamsLockedReg", 0);
}

int simcam_is_streaming(const SimCamera *cam)
{
    return cam && cam->acquiring ? 1 : 0;
}

// A positive rate overrides the exposure and model limits; zero or less returns to the camera's
// own timing. The rate register keeps its last value in that case.
void simcam_set_frame_rate(SimCamera *cam, double fps)
{
    if (!cam || cam->model.bootloader)
        return;
    cam->fixed_rate = fps > 0 ? fps : 0;
    if (fps > 0 && cam->has("AcquisitionFrameRateReg"))
        cam->set_float("AcquisitionFrameRateReg", fps);
    cam->update_derived();
}

// Returns 0 when no timer should drive the frames, because triggers do or the model has none. 50
// frames per second give 20000000 ns.
uint64_t simcam_frame_period_ns(const SimCamera *cam)
{
    if (!cam || cam->model.bootloader || cam->triggered())
        return 0;
    return uint64_t(std::llround(1e9 / cam->resulting_frame_rate()));
}

uint32_t simcam_pending_triggers(const SimCamera *cam)
{
    return cam ? cam->pending_triggers : 0;
}

size_t simcam_payload_size(const SimCamera *cam)
{
    return cam ? size_t(cam->payload_size()) : 0;
}

// Fills the buffer with the next frame and advances the camera's state. Returns -1 for bad
// arguments, too small a buffer or a failed encoding, -2 when not acquiring, and -3 when waiting
// for a trigger. Failures return before the trigger is consumed or the frame counted, so the
// caller can try again.
int simcam_generate_frame(SimCamera *cam, void *buffer, size_t capacity, SimFrameInfo *info)
{
    if (!cam || !buffer)
        return -1;
    if (!cam->acquiring)
        return -2;
    if (cam->triggered() && cam->pending_triggers == 0)
        return -3;
    const SimCamera::Geometry g = cam->geometry();
    uint8_t *out = static_cast<uint8_t *>(buffer);
    // The number this frame will have once frame_id is incremented below, so the pattern and the
    // reported number agree.
    const uint32_t frame_no = uint32_t(cam->frame_id + 1);
    uint8_t tone_storage[256];
    const uint8_t *tone = cam->tone_table(tone_storage) ? tone_storage : nullptr;
    size_t length = 0;

    if (g.compressed) {
        if (!cam->jpeg)
            cam->jpeg = tjInitCompress();
        if (!cam->jpeg || g.width == 0 || g.height == 0)
            return -1;
        cam->rgb.resize(size_t(g.width) * g.height * 3);
        // Rows are requested at sensor coordinates, so moving the region shows another part of the
        // pattern instead of shifting the picture along.
        for (uint32_t y = 0; y < g.height; y++)
            sim_pattern_rgb_row(g.width, g.offset_x, y + g.offset_y, frame_no, tone,
                                cam->rgb.data() + size_t(y) * g.width * 3);
        // jsize goes in as the buffer's size and comes back as the length used. TJFLAG_NOREALLOC
        // stops TurboJPEG from replacing memory owned by the vector, which requires a buffer of at
        // least tjBufSize bytes.
        unsigned long jsize = tjBufSize(int(g.width), int(g.height), TJSAMP_420);
        cam->jpeg_out.resize(jsize);
        unsigned char *jbuf = cam->jpeg_out.data();
        if (tjCompress2(cam->jpeg, cam->rgb.data(), int(g.width), 0, int(g.height), TJPF_RGB, &jbuf, &jsize,
                        TJSAMP_420, kJpegQuality, TJFLAG_NOREALLOC) != 0)
            return -1;
        // Checked against the real length, so a buffer below the worst-case payload size still
        // works when the picture compresses well.
        if (jsize > capacity)
            return -1;
        std::memcpy(out, jbuf, jsize);
        length = jsize;
    } else {
        uint64_t need = simcam_frame_bytes(g.format, g.width, g.height);
        if (need > capacity)
            return -1;
        if (sim_pattern_fill(g.format, g.width, g.height, g.offset_x, g.offset_y, frame_no, tone, out, capacity) != 0)
            return -1;
        length = size_t(need);
    }

    if (cam->triggered())
        cam->pending_triggers--;
    cam->frame_id++;
    const uint64_t ts = uint64_t(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - cam->t0).count());

    /* The stamp carries the settings the frame was taken with. */
    uint32_t mask = uint32_t(cam->get_int("FrameSpecInfoMaskReg")) & 0x1FF;
    if (mask && !g.compressed && cam->model.has_embedded) {
        SimEmbeddedValues v;
        v.timestamp_ns = ts;
        v.gain_db = cam->get_float("GainReg");
        v.exposure_us = cam->get_float("ExposureTimeReg");
        v.brightness = uint32_t(cam->get_int("BrightnessReg"));
        if (cam->has("BalanceRatioReg")) {
            std::vector<uint32_t> r = {0}, gr = {1}, b = {2};
            v.wb_red = uint16_t(cam->get_int("BalanceRatioReg", 0, &r));
            v.wb_green = uint16_t(cam->get_int("BalanceRatioReg", 0, &gr));
            v.wb_blue = uint32_t(cam->get_int("BalanceRatioReg", 0, &b));
        }
        v.frame_number = uint32_t(cam->frame_id);
        v.trigger_count = cam->trigger_count;
        uint8_t outputs = 0;
        for (uint32_t l = 0; l < 3; l++) {
            std::vector<uint32_t> idx = {l};
            if (cam->get_int("LineModeReg", 0, &idx) == 1)
                outputs |= uint8_t(1u << l);
        }
        v.line_input = uint8_t(cam->frame_id & 1); /* Line0 toggles from frame to frame */
        v.line_output = outputs;
        v.x = g.offset_x;
        v.y = g.offset_y;
        v.width = g.width;
        v.height = g.height;
        v.roi_packed_form = cam->model.roi_12bit_form;
        sim_embedded_stamp(mask, v, out, length);
    }

    // Must follow the stamp, which would otherwise report settings the frame was not taken with.
    cam->apply_auto_functions();
    if (cam->get_int("AcquisitionModeReg") == 1)
        cam->acquiring = false; /* SingleFrame */
    // The automatic functions may have changed the exposure and with it the resulting rate.
    cam->update_derived();

    if (info) {
        info->width = g.width;
        info->height = g.height;
        info->offset_x = g.offset_x;
        info->offset_y = g.offset_y;
        // The format register's value is reported for JPEG frames too, so a receiver has to look
        // at compressed to tell how to read the data.
        info->pixel_format = g.format;
        info->length = uint32_t(length);
        info->compressed = g.compressed ? 1 : 0;
        info->frame_id = cam->frame_id;
        info->timestamp_ns = ts;
    }
    return 0;
}

} // extern "C"
