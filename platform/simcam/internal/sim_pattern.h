/*
 * Test-pattern generation in every pixel format the cameras offer.
 *
 * The pattern, in sensor coordinates (sx, sy) = (x + offset_x, y + offset_y)
 * and frame number f:
 *   mono        m8 = (sx + sy + 2f) & 0xFF
 *   red         r8 = (sx + 2f) & 0xFF
 *   green       g8 = (sy + f) & 0xFF
 *   blue        b8 = (255 - sx - sy + 3f) & 0xFF
 * An N-bit sample is (v8 << (N - 8)) | (sx & ((1 << (N - 8)) - 1)), so the
 * low bits change from pixel to pixel too. Bayer mosaics take the channel
 * of the colour filter at the pixel's image position (x, y); YUV 4:2:2 forms
 * take U and V from the first pixel of each pair (BT.601, studio range).
 * Multi-byte samples are little-endian; packed formats follow the GigE
 * Vision layouts and run on over row ends.
 *
 * A tone table (256 entries, or NULL for none) maps every 8-bit value before
 * it is widened: the camera's gain, exposure, brightness and LUT.
 *
 * Threads: no state; callable from any thread.
 */
#ifndef SIM_PATTERN_H
#define SIM_PATTERN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Fills a frame of the pattern; 0 on success, -1 for an unknown format or a
 * buffer smaller than the frame. */
int sim_pattern_fill(uint32_t pixel_format, uint32_t width, uint32_t height, uint32_t offset_x,
                     uint32_t offset_y, uint32_t frame_no, const uint8_t *tone, void *buffer, size_t capacity);

/* One row of the colour pattern as RGB8 (3 * width bytes). */
void sim_pattern_rgb_row(uint32_t width, uint32_t offset_x, uint32_t sensor_y, uint32_t frame_no,
                         const uint8_t *tone, uint8_t *out);

#ifdef __cplusplus
}
#endif

#endif
