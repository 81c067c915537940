/*
 * The conversion kernels are built several times from the same sources:
 * for the x86-64 baseline (SSE2) and, on x86-64, for x86-64-v2 (SSSE3 to
 * SSE4.2) and for AVX2. Each build
 * gives its entry points its own suffix; dispatch.c picks one set once,
 * from the processor the library runs on.
 */
#ifndef FK_KERNELS_H
#define FK_KERNELS_H

#include "framekit_internal.h"

#if defined(FK_KERNEL_AVX2)
#define FK_K(name) name##_avx2
#elif defined(FK_KERNEL_SSE4)
#define FK_K(name) name##_sse4
#else
#define FK_K(name) name##_base
#endif

#define FK_KERNEL_DECLS(sfx)                                                              \
    void fk_unpack8_##sfx(const FkFormat *f, const uint8_t *src, uint64_t first,          \
                          size_t count, uint8_t *out);                                     \
    int fk_demosaic_rows_##sfx(FkScratch *rows, const FkFormat *f, const uint8_t *src,     \
                               uint32_t width, uint32_t height, uint32_t interpolation,    \
                               uint32_t y0, uint32_t y1, uint8_t *dst);                    \
    void fk_yuv422_to_rgb8_##sfx(const uint8_t *src, int yuyv, uint64_t pixels, uint8_t *dst);

FK_KERNEL_DECLS(base)
FK_KERNEL_DECLS(sse4)
FK_KERNEL_DECLS(avx2)

/* Inside a kernel source the plain names are that build's own. */
#if defined(FK_KERNEL_SOURCE)
#define fk_unpack8 FK_K(fk_unpack8)
#define fk_demosaic_rows FK_K(fk_demosaic_rows)
#define fk_yuv422_to_rgb8 FK_K(fk_yuv422_to_rgb8)
#endif

#endif
