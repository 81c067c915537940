/*
 * Packs per-frame values into bytes and writes them over the start of a frame, one item for each
 * set bit of a nine-bit mask, in bit order and without gaps. The size function adds up the same
 * items without writing, so a caller can learn the full length, while the stamp function cuts the
 * items off where the frame ends.
 */
#include "internal/sim_embedded.h"

#include <cmath>
#include <cstring>

namespace {

// Bytes per item, indexed by mask bit; the switch in sim_embedded_stamp has to fill the items in
// this same order.
const size_t kItemSize[9] = {4, 4, 4, 4, 8, 4, 4, 4, 8};

void le32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

/* IEEE 1394 style cycle time: 8000 cycles per second, 3072 ticks per cycle. */
uint32_t cycle_time(uint64_t ns)
{
    // Seconds wrap at 32: a time of 33.00025 s gives seconds 1, cycle 2 and offset 0, so (1 << 27)
    // | (2 << 14).
    const uint32_t seconds = uint32_t(ns / 1000000000u) & 0x1F;
    const uint64_t in_second = ns % 1000000000u;
    const uint32_t cycle = uint32_t(in_second / 125000u) & 0x1FFF;
    const uint32_t offset = uint32_t((in_second % 125000u) * 3072u / 125000u) & 0x3FFF;
    return (seconds << 27) | (cycle << 14) | offset;
}

void roi_bytes(const SimEmbeddedValues &v, uint8_t b[8])
{
    if (!v.roi_packed_form) {
        /* 16-bit form: bit 0 of b0 flags it, so X and width lose their bit 0
         * (the sizes and offsets step by 8 anyway). */
        b[0] = uint8_t((v.x & 0xFE) | 1);
        b[1] = uint8_t(v.x >> 8);
        b[2] = uint8_t(v.y);
        b[3] = uint8_t(v.y >> 8);
        b[4] = uint8_t(v.width & 0xFE);
        b[5] = uint8_t(v.width >> 8);
        b[6] = uint8_t(v.height);
        b[7] = uint8_t(v.height >> 8);
        return;
    }
    /* 12-bit packed form: X and width 12 bits, Y 12 bits, height 16 bits. */
    const uint32_t x = v.x & 0xFFE, y = v.y & 0xFFF, w = v.width & 0xFFF, h = v.height & 0xFFFF;
    // Masking X with 0xFFE keeps bit 0 of b[0] clear, which tells this form from the 16-bit one.
    b[0] = uint8_t(x);
    b[1] = uint8_t(((x >> 8) & 0x0F) | ((y & 0x0F) << 4));
    b[2] = uint8_t(y >> 4);
    b[3] = 0;
    b[4] = uint8_t(w);
    b[5] = uint8_t(((w >> 8) & 0x0F) | ((h & 0x0F) << 4));
    b[6] = uint8_t(h >> 4);
    b[7] = uint8_t((h >> 12) & 0x0F);
}

} // namespace

size_t sim_embedded_size(uint32_t mask)
{
    size_t n = 0;
    for (int bit = 0; bit < 9; bit++)
        if (mask & (1u << bit))
            n += kItemSize[bit];
    return n;
}

size_t sim_embedded_stamp(uint32_t mask, const SimEmbeddedValues &v, uint8_t *frame, size_t length)
{
    size_t o = 0;
    for (int bit = 0; bit < 9; bit++) {
        if (!(mask & (1u << bit)))
            continue;
        uint8_t item[8] = {0};
        switch (bit) {
        case 0: le32(item, cycle_time(v.timestamp_ns)); break;
        case 1: le32(item, uint32_t(int32_t(std::lround(v.gain_db * 1000.0)))); break;
        case 2: le32(item, uint32_t(int32_t(std::lround(v.exposure_us)))); break;
        case 3: le32(item, v.brightness); break;
        case 4:
            item[0] = uint8_t(v.wb_red);
            item[1] = uint8_t(v.wb_red >> 8);
            item[2] = uint8_t(v.wb_green);
            item[3] = uint8_t(v.wb_green >> 8);
            le32(item + 4, v.wb_blue);
            break;
        case 5: le32(item, v.frame_number); break;
        case 6: le32(item, v.trigger_count); break;
        case 7:
            item[0] = v.line_input;
            item[1] = v.line_output;
            break;
        case 8: roi_bytes(v, item); break;
        }
        const size_t n = kItemSize[bit];
        if (o >= length)
            break;
        // The last item may be cut: with 6 bytes left, an 8-byte item writes 6, o then passes
        // length, and the returned count is clamped to length.
        std::memcpy(frame + o, item, n <= length - o ? n : length - o);
        o += n;
    }
    return o < length ? o : length;
}
