/*
 * Internals of the imaging layer shared by its source files.
 */
#ifndef FRAMEKIT_INTERNAL_H
#define FRAMEKIT_INTERNAL_H

#include "Framekit.h"

#include <stddef.h>
#include <stdint.h>

/* A growable heap block owned by a handle. */
typedef struct FkScratch {
    uint8_t *data;
    size_t capacity;
} FkScratch;

typedef struct FkHandle {
    FkScratch rows;      /* demosaic row rings */
    FkScratch image;     /* converted frame before encoding */
    void *tj_compress;   /* TurboJPEG instances, created on first use */
    void *tj_decompress;
    uint8_t *jpeg_out;   /* worst-case sized encoder output (tjAlloc) */
    unsigned long jpeg_out_size;
} FkHandle;

/* The handle behind `handle`, or NULL when it is not a live one. */
FkHandle *fk_handle_get(void *handle);

/* Makes `s` hold at least `size` bytes (contents not kept). 0 or
 * JA_MP_E_RESOURCE. */
int fk_scratch_reserve(FkScratch *s, size_t size);



/* ---- Format table (convert.c) ---- */

typedef enum FkFamily {
    FK_FAMILY_MONO,
    FK_FAMILY_BAYER,
    FK_FAMILY_YUV_UYVY,
    FK_FAMILY_YUV_YUYV,
    FK_FAMILY_RGB
} FkFamily;

/* How samples are stored. */
typedef enum FkPacking {
    FK_PACK_8,       /* one byte per sample (three for RGB) */
    FK_PACK_16,      /* two bytes little-endian, value in the low bits */
    FK_PACK_3IN2,    /* two pixels in three bytes (10p / 12p) */
    FK_PACK_YUV422   /* two pixels in four bytes */
} FkPacking;

typedef struct FkFormat {
    uint8_t family;   /* FkFamily */
    uint8_t packing;  /* FkPacking */
    uint8_t shift;    /* FK_PACK_16: right shift that leaves the top 8 bits */
    uint8_t phase;    /* Bayer: bit 0 = column of red, bit 1 = row of red */
} FkFormat;

/* The entry of a pixel code, or NULL for an unknown code. */
const FkFormat *fk_format(uint32_t code);

/* Bytes a frame of `pixels` pixels occupies in this format. */
uint64_t fk_frame_bytes(const FkFormat *f, uint64_t pixels);

/* Converts a frame to the display form of its family (Mono8 for mono,
 * RGB8 for the others) after the caller checked the sizes. `dst` holds
 * width x height x (1 or 3) bytes; `interpolation` is used for Bayer. */
int fk_convert_frame(FkHandle *h, const FkFormat *f, const uint8_t *src,
                     uint32_t width, uint32_t height, uint32_t interpolation,
                     uint8_t *dst);

/* Bytes per pixel of the display form of a family (1 or 3). */
static inline unsigned fk_display_bpp(const FkFormat *f)
{
    return f->family == FK_FAMILY_MONO ? 1u : 3u;
}

/* ---- Kernels (unpack.c, demosaic.c, yuv.c through dispatch.c) ---- */

/* Writes the top 8 bits of `count` pixels starting at pixel `first` of a
 * mono or Bayer frame in format `f`. The packing runs over the whole frame,
 * so `first` may be odd for the 3-in-2 forms. */
void fk_unpack8(const FkFormat *f, const uint8_t *src, uint64_t first,
                size_t count, uint8_t *out);

/* Bayer to RGB8 of a whole frame; large frames in row bands on the
 * conversion threads. */
int fk_demosaic(FkHandle *h, const FkFormat *f, const uint8_t *src,
                uint32_t width, uint32_t height, uint32_t interpolation,
                uint8_t *dst);

/* Rows y0 .. y1-1 of the RGB8 image of a Bayer frame into dst (the whole
 * image's buffer), with `rows` as scratch. The rows depend on the source
 * only, so bands give the same bytes as one pass. */
int fk_demosaic_rows(FkScratch *rows, const FkFormat *f, const uint8_t *src,
                     uint32_t width, uint32_t height, uint32_t interpolation,
                     uint32_t y0, uint32_t y1, uint8_t *dst);

/* YUV 4:2:2 to RGB8 of `pixels` pixels. */
void fk_yuv422_to_rgb8(const uint8_t *src, int yuyv, uint64_t pixels, uint8_t *dst);

/* Mono to Mono8 and YUV to RGB8 of a whole frame, in bands like
 * fk_demosaic. */
void fk_mono_frame(const FkFormat *f, const uint8_t *src, uint64_t pixels, uint8_t *dst);
void fk_yuv_frame(const uint8_t *src, int yuyv, uint64_t pixels, uint8_t *dst);

/* ---- Conversion threads (pool.c) ---- */

/* Runs fn(ctx, band, scratch) for band 0 .. bands-1, spread over the
 * conversion threads and the caller; returns when all have run. Each call
 * gets a scratch block that no other running band uses; `own` is the
 * caller's. The first error result (non-zero) is returned. */
typedef int (*FkBandFn)(void *ctx, unsigned band, FkScratch *scratch);
int fk_run_bands(FkBandFn fn, void *ctx, unsigned bands, FkScratch *own);

/* Bands a frame of this many pixels is cut into: 1 below 2 MP or with one
 * thread, else a few per thread. */
unsigned fk_band_count(uint64_t pixels);

/* ---- Encoders and decoder ---- */

/* Size of the BMP file of a width x height image with 1 or 3 bytes per
 * pixel. */
uint64_t fk_bmp_size(uint32_t width, uint32_t height, unsigned bpp);
/* Writes the BMP file into `out`, which holds fk_bmp_size bytes. `pixels`
 * is top-down, tightly packed, grey or R G B. */
void fk_bmp_write(const uint8_t *pixels, uint32_t width, uint32_t height,
                  unsigned bpp, uint8_t *out);

/* Encodes a tightly packed grey (bpp 1) or RGB (bpp 3) image and copies
 * the stream into `out` when it fits. */
int fk_jpeg_encode(FkHandle *h, const uint8_t *pixels, uint32_t width,
                   uint32_t height, unsigned bpp, int quality, uint8_t *out,
                   uint32_t capacity, uint32_t *length);
#endif
