/*
 * Straightforward per-pixel conversions: the oracle of the imaging tests
 * and the baseline of the imaging benchmark. Written for obviousness, not
 * speed: every sample is fetched through its coordinates, every pixel
 * decides its colour. Not part of libFramekit.
 *
 * Threads: no state; any thread.
 */
#ifndef FRAMEKIT_REFERENCE_H
#define FRAMEKIT_REFERENCE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Full-precision value of pixel `index` of a mono or Bayer frame given by
 * its JA_PIXEL_TYPE code, and the bit depth of that code. Packed forms are
 * decoded bit by bit from the GigE Vision layout. */
unsigned fkref_sample(uint32_t code, const uint8_t *src, uint64_t index);
unsigned fkref_bits(uint32_t code);

/* Stores a full-precision value as pixel `index` (the inverse of
 * fkref_sample); packed forms keep the other pixel of the pair. */
void fkref_put_sample(uint32_t code, uint8_t *dst, uint64_t index, unsigned value);

/* The same value reduced to its top eight bits. */
uint8_t fkref_sample8(uint32_t code, const uint8_t *src, uint64_t index);

/* Bayer frame to RGB8 with interpolation 0 (nearest), 1 (bilinear) or
 * 2 (Hamilton-Adams). Returns 0, or -1 for a code that is not Bayer or an
 * allocation failure. */
int fkref_bayer_to_rgb8(uint32_t code, const uint8_t *src, uint32_t width,
                        uint32_t height, int interpolation, uint8_t *dst);

/* One YUV triple to RGB (BT.601, full range) in double precision, rounded
 * to nearest and clamped. */
void fkref_yuv_to_rgb(int y, int u, int v, uint8_t rgb[3]);

/* Colour phase of a Bayer code: column and row of the red site; -1 when
 * the code is not Bayer. */
int fkref_bayer_phase(uint32_t code, int *red_x, int *red_y);

#ifdef __cplusplus
}
#endif

#endif
