/*
 * Renders a moving gradient for a simulated sensor into a caller's buffer, in the pixel formats of
 * a fixed table. sim_pattern_fill looks up the format, checks the buffer against
 * simcam_frame_bytes and then branches on the layout. Mono 8-bit, RGB and YUV have their own
 * loops; the other formats go row by row through row_samples, then tone_row, then a storing step.
 * Nothing is kept between calls, so the same arguments give the same bytes.
 */
#include "internal/sim_pattern.h"
#include "simcam.h"

#include <cstring>
#include <vector>

namespace {

enum Kind { KIND_MONO, KIND_BAYER, KIND_RGB, KIND_UYVY, KIND_YUYV };
enum Layout { LAYOUT_8, LAYOUT_16, LAYOUT_PACKED10, LAYOUT_PACKED12, LAYOUT_RGB8, LAYOUT_YUV };
enum Cfa { CFA_GR, CFA_RG, CFA_GB, CFA_BG, CFA_NONE };

// bits counts the significant bits of a sample, while layout says how samples are stored, so 10
// and 12 bits occur both in two-byte and in packed form. row_samples subtracts 8 from bits to get
// a shift, so an entry needs at least 8.
struct FormatInfo {
    uint32_t code;
    Kind kind;
    int bits;
    Layout layout;
    Cfa cfa;
};

const FormatInfo kFormats[] = {
    {0x01080001, KIND_MONO, 8, LAYOUT_8, CFA_NONE},
    {0x01100003, KIND_MONO, 10, LAYOUT_16, CFA_NONE},
    {0x010C0004, KIND_MONO, 10, LAYOUT_PACKED10, CFA_NONE},
    {0x01100005, KIND_MONO, 12, LAYOUT_16, CFA_NONE},
    {0x010C0006, KIND_MONO, 12, LAYOUT_PACKED12, CFA_NONE},
    {0x01080008, KIND_BAYER, 8, LAYOUT_8, CFA_GR},
    {0x01080009, KIND_BAYER, 8, LAYOUT_8, CFA_RG},
    {0x0108000A, KIND_BAYER, 8, LAYOUT_8, CFA_GB},
    {0x0108000B, KIND_BAYER, 8, LAYOUT_8, CFA_BG},
    {0x0110000C, KIND_BAYER, 10, LAYOUT_16, CFA_GR},
    {0x0110000D, KIND_BAYER, 10, LAYOUT_16, CFA_RG},
    {0x0110000E, KIND_BAYER, 10, LAYOUT_16, CFA_GB},
    {0x0110000F, KIND_BAYER, 10, LAYOUT_16, CFA_BG},
    {0x01100010, KIND_BAYER, 12, LAYOUT_16, CFA_GR},
    {0x01100011, KIND_BAYER, 12, LAYOUT_16, CFA_RG},
    {0x01100012, KIND_BAYER, 12, LAYOUT_16, CFA_GB},
    {0x01100013, KIND_BAYER, 12, LAYOUT_16, CFA_BG},
    {0x02180014, KIND_RGB, 8, LAYOUT_RGB8, CFA_NONE},
    {0x0210001F, KIND_UYVY, 8, LAYOUT_YUV, CFA_NONE},
    {0x010C0026, KIND_BAYER, 10, LAYOUT_PACKED10, CFA_GR},
    {0x010C0027, KIND_BAYER, 10, LAYOUT_PACKED10, CFA_RG},
    {0x010C0028, KIND_BAYER, 10, LAYOUT_PACKED10, CFA_GB},
    {0x010C0029, KIND_BAYER, 10, LAYOUT_PACKED10, CFA_BG},
    {0x010C002A, KIND_BAYER, 12, LAYOUT_PACKED12, CFA_GR},
    {0x010C002B, KIND_BAYER, 12, LAYOUT_PACKED12, CFA_RG},
    {0x010C002C, KIND_BAYER, 12, LAYOUT_PACKED12, CFA_GB},
    {0x010C002D, KIND_BAYER, 12, LAYOUT_PACKED12, CFA_BG},
    {0x0110002E, KIND_BAYER, 16, LAYOUT_16, CFA_GR},
    {0x0110002F, KIND_BAYER, 16, LAYOUT_16, CFA_RG},
    {0x01100030, KIND_BAYER, 16, LAYOUT_16, CFA_GB},
    {0x01100031, KIND_BAYER, 16, LAYOUT_16, CFA_BG},
    {0x02100032, KIND_YUYV, 8, LAYOUT_YUV, CFA_NONE},
};

// Returns null for an unknown code, which callers turn into a size of 0 or a result of -1.
const FormatInfo *find_format(uint32_t code)
{
    for (const auto &f : kFormats)
        if (f.code == code)
            return &f;
    return nullptr;
}

// The casts wrap these ramps modulo 256: red8 with sx = 250 and f = 5 gives 260, stored as 4.
// blue8 may pass below zero in unsigned arithmetic, which is harmless because 2^32 is a multiple
// of 256: sx = 200, sy = 100, f = 0 gives -45, stored as 211.
inline uint8_t red8(uint32_t sx, uint32_t f) { return uint8_t(sx + 2 * f); }
inline uint8_t green8(uint32_t sy, uint32_t f) { return uint8_t(sy + f); }
inline uint8_t blue8(uint32_t sx, uint32_t sy, uint32_t f) { return uint8_t(255 - sx - sy + 3 * f); }

/* Channel of the colour filter at image position (x, y): 0 red, 1 green, 2 blue. */
inline int cfa_channel(Cfa cfa, uint32_t x, uint32_t y)
{
    // The first index follows the order of Cfa, so the two must change together; CFA_NONE has no
    // entry. For CFA_RG, x = 1 and y = 1 read table[1][1][1] = 2, blue.
    static const int table[4][2][2] = {
        {{1, 0}, {2, 1}}, /* GR / BG */
        {{0, 1}, {1, 2}}, /* RG / GB */
        {{1, 2}, {0, 1}}, /* GB / RG */
        {{2, 1}, {1, 0}}, /* BG / GR */
    };
    return table[cfa][y & 1][x & 1];
}

/* Samples of one row, N bits each. */
void row_samples(const FormatInfo &fi, uint32_t width, uint32_t y, uint32_t ox, uint32_t oy, uint32_t f,
                 uint16_t *out);

// Maps the top 8 bits of each sample through the 256-entry table and keeps the lower bits. With
// shift 2 and tone[128] = 200, sample 513 splits into 128 and 1 and becomes 200 * 4 + 1 = 801. A
// null table leaves the row alone.
void tone_row(const uint8_t *tone, int shift, uint32_t width, uint16_t *row)
{
    if (!tone)
        return;
    const uint16_t low = uint16_t((1u << shift) - 1);
    for (uint32_t x = 0; x < width; x++)
        row[x] = uint16_t((uint32_t(tone[row[x] >> shift]) << shift) | (row[x] & low));
}

// The top 8 bits carry the gradient and the extra low bits count up with the sensor column. For
// 8-bit formats shift and low are both 0, so just the gradient remains.
void row_samples(const FormatInfo &fi, uint32_t width, uint32_t y, uint32_t ox, uint32_t oy, uint32_t f,
                 uint16_t *out)
{
    const uint32_t sy = y + oy;
    const int shift = fi.bits - 8;
    const uint32_t low = (1u << shift) - 1;
    if (fi.kind == KIND_MONO) {
        // With 12 bits, x = 3, y = 2, f = 1 and no offsets, c is 4, the gradient is 7 and the
        // sample is 7 * 16 + 3 = 115.
        const uint32_t c = sy + 2 * f + ox;
        for (uint32_t x = 0; x < width; x++)
            out[x] = uint16_t((uint32_t(uint8_t(x + c)) << shift) | ((x + ox) & low));
        return;
    }
    /* Every channel is linear in x (mod 256): v8 = a * x + b with a in
     * {1, 0, -1}, so a row is two interleaved ramps without a branch. */
    struct Ramp {
        uint32_t a, b;
    };
    // Indexed by the result of cfa_channel; the formulas match red8, green8 and blue8 with the
    // offsets folded into b. ~0u acts as -1 modulo 2^32.
    const Ramp ramps[3] = {{1u, ox + 2 * f}, {0u, sy + f}, {~0u, 255u - ox - sy + 3 * f}};
    // The filter uses the buffer position y, not sy, so its phase stays fixed to the top left of
    // the image whatever the offsets are.
    const Ramp even = ramps[cfa_channel(fi.cfa, 0, y)], odd = ramps[cfa_channel(fi.cfa, 1, y)];
    uint32_t x = 0;
    for (; x + 1 < width; x += 2) {
        out[x] = uint16_t((uint32_t(uint8_t(even.a * x + even.b)) << shift) | ((x + ox) & low));
        out[x + 1] = uint16_t((uint32_t(uint8_t(odd.a * (x + 1) + odd.b)) << shift) | ((x + 1 + ox) & low));
    }
    // An odd width leaves one last pixel, whose x is even.
    if (x < width)
        out[x] = uint16_t((uint32_t(uint8_t(even.a * x + even.b)) << shift) | ((x + ox) & low));
}

// Integer conversion to limited-range YUV. White gives (220 * 255 + 128) >> 8 = 219, plus 16 =
// 235. The u and v weights each sum to 0, so greys land on 128.
inline void yuv_of(uint8_t r, uint8_t g, uint8_t b, uint8_t &y, uint8_t &u, uint8_t &v)
{
    y = uint8_t(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
    u = uint8_t(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
    v = uint8_t(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
}

} // namespace

// offset_x is added here, but sensor_y must already include the vertical offset. out needs 3 *
// width bytes.
extern "C" void sim_pattern_rgb_row(uint32_t width, uint32_t offset_x, uint32_t sensor_y, uint32_t frame_no,
                                    const uint8_t *tone, uint8_t *out)
{
    const uint8_t g = green8(sensor_y, frame_no);
    if (tone) {
        // Green does not depend on x, so one lookup serves the whole row.
        const uint8_t tg = tone[g];
        for (uint32_t x = 0; x < width; x++) {
            const uint32_t sx = x + offset_x;
            out[3 * x] = tone[red8(sx, frame_no)];
            out[3 * x + 1] = tg;
            out[3 * x + 2] = tone[blue8(sx, sensor_y, frame_no)];
        }
        return;
    }
    for (uint32_t x = 0; x < width; x++) {
        const uint32_t sx = x + offset_x;
        out[3 * x] = red8(sx, frame_no);
        out[3 * x + 1] = g;
        out[3 * x + 2] = blue8(sx, sensor_y, frame_no);
    }
}

extern "C" uint64_t simcam_frame_bytes(uint32_t pixel_format, uint32_t width, uint32_t height)
{
    const FormatInfo *fi = find_format(pixel_format);
    if (!fi)
        return 0;
    const uint64_t p = uint64_t(width) * height;
    switch (fi->layout) {
    case LAYOUT_8: return p;
    case LAYOUT_16: return 2 * p;
    case LAYOUT_PACKED10:
    // Two samples take three bytes and a single leftover takes two: 4 pixels need 6 bytes, 3
    // pixels need 5.
    case LAYOUT_PACKED12: return (3 * p + 1) / 2;
    case LAYOUT_RGB8: return 3 * p;
    case LAYOUT_YUV: return 2 * p;
    }
    return 0;
}

extern "C" int sim_pattern_fill(uint32_t pixel_format, uint32_t width, uint32_t height, uint32_t ox,
                                uint32_t oy, uint32_t f, const uint8_t *tone, void *buffer, size_t capacity)
{
    const FormatInfo *fi = find_format(pixel_format);
    if (!fi || !buffer)
        return -1;
    // The loops below write without bounds checks, so this size must agree with what each layout
    // branch stores.
    const uint64_t need = simcam_frame_bytes(pixel_format, width, height);
    if (need > capacity)
        return -1;
    uint8_t *out = static_cast<uint8_t *>(buffer);

    // Yields the same values as row_samples with a shift of 0, but without the intermediate 16-bit
    // row.
    if (fi->layout == LAYOUT_8 && fi->kind == KIND_MONO) {
        for (uint32_t y = 0; y < height; y++) {
            uint8_t *row = out + uint64_t(y) * width;
            const uint32_t c = y + oy + 2 * f + ox;
            if (tone) {
                for (uint32_t x = 0; x < width; x++)
                    row[x] = tone[uint8_t(x + c)];
            } else {
                for (uint32_t x = 0; x < width; x++)
                    row[x] = uint8_t(x + c);
            }
        }
        return 0;
    }
    if (fi->layout == LAYOUT_RGB8) {
        for (uint32_t y = 0; y < height; y++)
            sim_pattern_rgb_row(width, ox, y + oy, f, tone, out + uint64_t(y) * width * 3);
        return 0;
    }
    if (fi->layout == LAYOUT_YUV) {
        /* Pixel pairs run on over row ends when the width is odd. */
        std::vector<uint8_t> rgb(size_t(width) * 3);
        // The half-built pair lives outside the row loop so that it survives the step to the next
        // row.
        bool have_first = false;
        uint8_t y0 = 0, u = 0, v = 0;
        for (uint32_t y = 0; y < height; y++) {
            sim_pattern_rgb_row(width, ox, y + oy, f, tone, rgb.data());
            for (uint32_t x = 0; x < width; x++) {
                uint8_t yy, uu, vv;
                yuv_of(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2], yy, uu, vv);
                // Chroma comes from the first pixel of a pair; the second adds just its luma.
                if (!have_first) {
                    y0 = yy;
                    u = uu;
                    v = vv;
                    have_first = true;
                    continue;
                }
                if (fi->kind == KIND_UYVY) {
                    out[0] = u; out[1] = y0; out[2] = v; out[3] = yy;
                } else {
                    out[0] = y0; out[1] = u; out[2] = yy; out[3] = v;
                }
                out += 4;
                have_first = false;
            }
        }
        // An odd pixel total ends in half a group of two bytes, which keeps the output at 2 bytes
        // per pixel.
        if (have_first) {
            if (fi->kind == KIND_UYVY) {
                out[0] = u; out[1] = y0;
            } else {
                out[0] = y0; out[1] = u;
            }
        }
        return 0;
    }

    std::vector<uint16_t> row(width ? width : 1);
    if (fi->layout == LAYOUT_8) {
        for (uint32_t y = 0; y < height; y++) {
            row_samples(*fi, width, y, ox, oy, f, row.data());
            tone_row(tone, fi->bits - 8, width, row.data());
            uint8_t *o = out + uint64_t(y) * width;
            for (uint32_t x = 0; x < width; x++)
                o[x] = uint8_t(row[x]);
        }
        return 0;
    }
    if (fi->layout == LAYOUT_16) {
        for (uint32_t y = 0; y < height; y++) {
            row_samples(*fi, width, y, ox, oy, f, row.data());
            tone_row(tone, fi->bits - 8, width, row.data());
            uint8_t *o = out + uint64_t(y) * width * 2;
            for (uint32_t x = 0; x < width; x++) {
                // Low byte first on any host: 0x3A5 is stored as A5 03.
                o[2 * x] = uint8_t(row[x]);
                o[2 * x + 1] = uint8_t(row[x] >> 8);
            }
        }
        return 0;
    }

    /* GigE Vision packed: two samples in three bytes.
     *   12-bit: b0 = p0[11:4], b1 = p0[3:0] | p1[3:0] << 4, b2 = p1[11:4]
     *   10-bit: b0 = p0[9:2],  b1 = p0[1:0] | p1[1:0] << 4, b2 = p1[9:2] */
    const bool ten = fi->layout == LAYOUT_PACKED10;
    const int hs = ten ? 2 : 4;
    const uint16_t lm = ten ? 0x3 : 0xF;
    bool pending = false;
    uint16_t p0 = 0;
    for (uint32_t y = 0; y < height; y++) {
        row_samples(*fi, width, y, ox, oy, f, row.data());
        tone_row(tone, fi->bits - 8, width, row.data());
        uint32_t x = 0;
        // Completes the pair left open by the previous row, so the main loop then starts at x = 1.
        if (pending && width > 0) {
            const uint16_t p1 = row[0];
            out[0] = uint8_t(p0 >> hs);
            out[1] = uint8_t((p0 & lm) | ((p1 & lm) << 4));
            out[2] = uint8_t(p1 >> hs);
            out += 3;
            pending = false;
            x = 1;
        }
        for (; x + 1 < width; x += 2) {
            const uint16_t a = row[x], b = row[x + 1];
            out[0] = uint8_t(a >> hs);
            out[1] = uint8_t((a & lm) | ((b & lm) << 4));
            out[2] = uint8_t(b >> hs);
            out += 3;
        }
        if (x < width) {
            p0 = row[x];
            pending = true;
        }
    }
    // The final unpaired sample writes two bytes, matching the rounding up in simcam_frame_bytes.
    if (pending) {
        out[0] = uint8_t(p0 >> hs);
        out[1] = uint8_t(p0 & lm);
    }
    return 0;
}

extern "C" int simcam_fill_pattern(uint32_t pixel_format, uint32_t width, uint32_t height, uint32_t frame_no,
                                   void *buffer, size_t capacity)
{
    return sim_pattern_fill(pixel_format, width, height, 0, 0, frame_no, nullptr, buffer, capacity);
}
