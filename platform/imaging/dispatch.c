/*
 * Run-time choice of the conversion kernels, and the cutting of large
 * frames into row bands for the conversion threads.
 *
 * The kernels exist for the x86-64 baseline and, on x86-64, for x86-64-v2
 * ("sse4") and AVX2; the set is chosen once, on first use, from the
 * processor. FRAMEKIT_KERNELS=baseline (or sse4) in the environment keeps
 * that set on a processor that offers more (for comparisons, and to test
 * every path on one machine).
 */
#include "internal/fk_kernels.h"

#include <pthread.h>
#include <stdlib.h>
#include <string.h>

/* One build's set of entry points. The tables below fill it by position, so the field order must
   match their initialisers. */
typedef struct FkKernels {
    const char *name;
    void (*unpack8)(const FkFormat *, const uint8_t *, uint64_t, size_t, uint8_t *);
    int (*demosaic_rows)(FkScratch *, const FkFormat *, const uint8_t *, uint32_t, uint32_t,
                         uint32_t, uint32_t, uint32_t, uint8_t *);
    void (*yuv422)(const uint8_t *, int, uint64_t, uint8_t *);
} FkKernels;

static const FkKernels k_base = { "baseline", fk_unpack8_base, fk_demosaic_rows_base,
                                  fk_yuv422_to_rgb8_base };
#if defined(FK_HAVE_ISA_KERNELS)
static const FkKernels k_sse4 = { "sse4", fk_unpack8_sse4, fk_demosaic_rows_sse4,
                                  fk_yuv422_to_rgb8_sse4 };
static const FkKernels k_avx2 = { "avx2", fk_unpack8_avx2, fk_demosaic_rows_avx2,
                                  fk_yuv422_to_rgb8_avx2 };
#endif

/* Starts at the baseline set, so choose() can return early and still leave a usable table. */
static const FkKernels *g_kernels = &k_base;
static pthread_once_t g_once = PTHREAD_ONCE_INIT;

/* Runs once, under pthread_once. A FRAMEKIT_KERNELS value other than the two exact names is
   ignored, and the processor alone decides. */
static void choose(void)
{
    const char *want = getenv("FRAMEKIT_KERNELS");
    if (want && strcmp(want, "baseline") == 0)
        return;
#if defined(FK_HAVE_ISA_KERNELS)
    __builtin_cpu_init();
    /* All four features are required together, because the sse4 build may use instructions from
       each of them. */
    const int sse4 = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1") &&
                     __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("popcnt");
    /* The request is a cap and cannot force the set: without these features the baseline stays
       selected. */
    if (want && strcmp(want, "sse4") == 0) {
        if (sse4)
            g_kernels = &k_sse4;
        return;
    }
    if (sse4 && __builtin_cpu_supports("avx2"))
        g_kernels = &k_avx2;
    else if (sse4)
        g_kernels = &k_sse4;
#endif
}

static const FkKernels *kernels(void)
{
    /* pthread_once returns only after choose() has finished, in whichever thread ran it, so the
       plain read of g_kernels below needs no lock. */
    pthread_once(&g_once, choose);
    return g_kernels;
}

FRAMEKIT_API const char *JA_MP_GetKernelSet(void)
{
    return kernels()->name;
}

void fk_unpack8(const FkFormat *f, const uint8_t *src, uint64_t first, size_t count, uint8_t *out)
{
    kernels()->unpack8(f, src, first, count, out);
}

int fk_demosaic_rows(FkScratch *rows, const FkFormat *f, const uint8_t *src, uint32_t width,
                     uint32_t height, uint32_t interpolation, uint32_t y0, uint32_t y1,
                     uint8_t *dst)
{
    return kernels()->demosaic_rows(rows, f, src, width, height, interpolation, y0, y1, dst);
}

void fk_yuv422_to_rgb8(const uint8_t *src, int yuyv, uint64_t pixels, uint8_t *dst)
{
    kernels()->yuv422(src, yuyv, pixels, dst);
}

/* ---- bands ---- */

/* Band b of n over 0 .. total-1, its start a multiple of `align`. */
static uint64_t band_start(uint64_t total, unsigned b, unsigned n, uint64_t align)
{
    /* The end of band b is computed as the start of band b + 1, so the last band ends exactly at
       total, even when that is not a multiple of align. */
    if (b >= n)
        return total;
    /* Multiplying before dividing spreads the remainder over the bands. With total 1003, n 4 and
       align 2, the starts are 0, 250, 500 (501 rounded down) and 752, and the last band ends at
       1003. */
    const uint64_t s = total * b / n;
    return s - s % align;
}

typedef struct DemosaicJob {
    const FkKernels *k;
    const FkFormat *f;
    const uint8_t *src;
    uint32_t width, height, interpolation;
    unsigned bands;
    uint8_t *dst;
} DemosaicJob;

/* Rows need no alignment, hence align 1. The kernel takes absolute row numbers, so src and dst
   stay at the start of the frame. */
static int demosaic_band(void *ctx, unsigned band, FkScratch *scratch)
{
    const DemosaicJob *j = ctx;
    const uint32_t y0 = (uint32_t)band_start(j->height, band, j->bands, 1);
    const uint32_t y1 = (uint32_t)band_start(j->height, band + 1, j->bands, 1);
    /* With more bands than rows some are empty: 3 rows in 4 bands give band 0 the range 0 to 0. */
    if (y0 >= y1)
        return JA_MP_OK;
    return j->k->demosaic_rows(scratch, j->f, j->src, j->width, j->height, j->interpolation,
                               y0, y1, j->dst);
}

int fk_demosaic(FkHandle *h, const FkFormat *f, const uint8_t *src, uint32_t width,
                uint32_t height, uint32_t interpolation, uint8_t *dst)
{
    const FkKernels *k = kernels();
    const unsigned bands = fk_band_count((uint64_t)width * height);
    if (bands <= 1)
        return k->demosaic_rows(&h->rows, f, src, width, height, interpolation, 0, height, dst);
    /* The job can live on the stack because fk_run_bands returns only when all bands have run. */
    DemosaicJob j = { k, f, src, width, height, interpolation, bands, dst };
    return fk_run_bands(demosaic_band, &j, bands, &h->rows);
}

/* Shared by both pixel-wise conversions: mono_band does not read yuyv, and yuv_band does not read
   f. */
typedef struct PixelJob {
    const FkKernels *k;
    const FkFormat *f;
    const uint8_t *src;
    int yuyv;
    uint64_t pixels;
    unsigned bands;
    uint8_t *dst;
} PixelJob;

/* The source pointer is not advanced, since unpack8 finds pixel a itself from the packing; the
   output is one byte per pixel, hence dst + a. */
static int mono_band(void *ctx, unsigned band, FkScratch *scratch)
{
    (void)scratch;
    const PixelJob *j = ctx;
    /* Even starts keep the 3-in-2 pairs whole. */
    const uint64_t a = band_start(j->pixels, band, j->bands, 2);
    const uint64_t b = band_start(j->pixels, band + 1, j->bands, 2);
    if (a < b)
        j->k->unpack8(j->f, j->src, a, (size_t)(b - a), j->dst + a);
    return JA_MP_OK;
}

static int yuv_band(void *ctx, unsigned band, FkScratch *scratch)
{
    (void)scratch;
    const PixelJob *j = ctx;
    /* Even starts: a band never splits the two pixels of a 4-byte group. */
    const uint64_t a = band_start(j->pixels, band, j->bands, 2);
    /* Neighbouring bands compute their common boundary with the same arguments, so they neither
       overlap nor leave a gap. */
    const uint64_t b = band_start(j->pixels, band + 1, j->bands, 2);
    /* Two source bytes and three output bytes per pixel: a band starting at pixel 500 reads from
       byte 1000 and writes from byte 1500. */
    if (a < b)
        j->k->yuv422(j->src + 2 * a, j->yuyv, b - a, j->dst + 3 * a);
    return JA_MP_OK;
}

void fk_mono_frame(const FkFormat *f, const uint8_t *src, uint64_t pixels, uint8_t *dst)
{
    const FkKernels *k = kernels();
    const unsigned bands = fk_band_count(pixels);
    if (bands <= 1) {
        k->unpack8(f, src, 0, (size_t)pixels, dst);
        return;
    }
    PixelJob j = { k, f, src, 0, pixels, bands, dst };
    /* An empty block is enough for the caller's scratch, as mono_band never touches it. */
    FkScratch none = { NULL, 0 };
    fk_run_bands(mono_band, &j, bands, &none);
}

void fk_yuv_frame(const uint8_t *src, int yuyv, uint64_t pixels, uint8_t *dst)
{
    const FkKernels *k = kernels();
    const unsigned bands = fk_band_count(pixels);
    if (bands <= 1) {
        k->yuv422(src, yuyv, pixels, dst);
        return;
    }
    /* The job carries the table fetched above, so every band of the frame runs the same kernel
       set. */
    PixelJob j = { k, NULL, src, yuyv, pixels, bands, dst };
    FkScratch none = { NULL, 0 };
    fk_run_bands(yuv_band, &j, bands, &none);
}
