/*
 * Per-frame information stamped over the first bytes of a frame.
 *
 * Items in mask-bit order 0..8, each present only when its bit is set, all
 * little-endian: timestamp (4: seconds[31:27], cycle count[26:14], cycle
 * offset[13:0]), gain (4: int32 dB x 1000), exposure (4: int32 us),
 * brightness (4), white balance (8: u16 red, u16 green, u32 blue), frame
 * number (4), trigger count (4), line states (4: input byte, output byte,
 * two zero bytes), region (8: the 16-bit form, b0 bit 0 set, or the 12-bit
 * packed form).
 *
 * Threads: no state; callable from any thread.
 */
#ifndef SIM_EMBEDDED_H
#define SIM_EMBEDDED_H

#include <cstddef>
#include <cstdint>

struct SimEmbeddedValues {
    uint64_t timestamp_ns = 0;
    double gain_db = 0;
    double exposure_us = 0;
    uint32_t brightness = 0;
    uint16_t wb_red = 0, wb_green = 0;
    uint32_t wb_blue = 0;
    uint32_t frame_number = 0;
    uint32_t trigger_count = 0;
    uint8_t line_input = 0, line_output = 0;
    uint32_t x = 0, y = 0, width = 0, height = 0;
    bool roi_packed_form = false;
};

/* Bytes the items of `mask` take. */
size_t sim_embedded_size(uint32_t mask);

/* Writes the items of `mask` (bits 0..8) at the start of `frame`, cut at
 * `length`. Returns the bytes written. */
size_t sim_embedded_stamp(uint32_t mask, const SimEmbeddedValues &v, uint8_t *frame, size_t length);

#endif
