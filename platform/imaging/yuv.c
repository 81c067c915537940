/*
 * YUV 4:2:2 to RGB8, BT.601 with full-range Y (as JFIF). The chroma
 * coefficients are in 1/128 steps so that every product fits 16 bits:
 * 1.402 -> 179, 0.344 -> 44, 0.714 -> 91, 1.772 -> 227 (within one level
 * of the exact transform). Blocks of a few hundred pixels are converted
 * into planes and then interleaved.
 */
#define FK_KERNEL_SOURCE
#include "internal/fk_kernels.h"
#include "internal/fk_vec.h"

enum { K_RV = 179, K_GU = 44, K_GV = 91, K_BU = 227 };
enum { BLOCK = 512 };   /* pixels per block, even */

static inline uint8_t clamp8(int v)
{
    return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
}

static void pixel(int y, int u, int v, uint8_t *r, uint8_t *g, uint8_t *b)
{
    u -= 128;
    v -= 128;
    *r = clamp8(y + ((K_RV * v + 64) >> 7));
    *g = clamp8(y + ((-K_GU * u - K_GV * v + 64) >> 7));
    *b = clamp8(y + ((K_BU * u + 64) >> 7));
}

/* `n` pixels (even) of one block into planes r, g, b. */
static void block_planes(const uint8_t *restrict src, int yuyv, size_t n,
                         uint8_t *restrict r, uint8_t *restrict g, uint8_t *restrict b)
{
    /* Read as 16-bit lanes, one per pixel: the luma is the high byte
     * (UYVY) or the low byte (YUYV), and the other byte is U on the first
     * pixel of a pair and V on the second. */
#if FK_LANES == 16
    const v8s even = { -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0 };
#else
    const v8s even = { -1, 0, -1, 0, -1, 0, -1, 0 };
#endif
    const v8s bias = even * 0 + 128, round = even * 0 + 64;
    size_t i = 0;
    for (; i + FK_LANES <= n; i += FK_LANES) {
        v8u w;
        memcpy(&w, src + 2 * i, sizeof(w));
        const v8u lo = w & 0xff, hi = w >> 8;
        const v8s y = (v8s)(yuyv ? lo : hi);
        const v8u c = yuyv ? hi : lo;
        const v4u cw = (v4u)c;
        const v8s swapped = (v8s)((cw >> 16) | (cw << 16));
        const v8s u = vsel(even, (v8s)c, swapped) - bias;
        const v8s v = vsel(even, swapped, (v8s)c) - bias;
        st8(r + i, vclamp(y + ((v * K_RV + round) >> 7)));
        st8(g + i, vclamp(y + ((round - u * K_GU - v * K_GV) >> 7)));
        st8(b + i, vclamp(y + ((u * K_BU + round) >> 7)));
    }
    const int iy0 = yuyv ? 0 : 1, iu = yuyv ? 1 : 0, iy1 = yuyv ? 2 : 3, iv = yuyv ? 3 : 2;
    for (; i < n; i += 2) {
        const uint8_t *s = src + 2 * i;
        pixel(s[iy0], s[iu], s[iv], r + i, g + i, b + i);
        pixel(s[iy1], s[iu], s[iv], r + i + 1, g + i + 1, b + i + 1);
    }
}

static void interleave(const uint8_t *restrict r, const uint8_t *restrict g,
                       const uint8_t *restrict b, size_t n, uint8_t *restrict out)
{
    for (size_t i = 0; i < n; i++) {
        out[3 * i] = r[i];
        out[3 * i + 1] = g[i];
        out[3 * i + 2] = b[i];
    }
}

void fk_yuv422_to_rgb8(const uint8_t *src, int yuyv, uint64_t pixels, uint8_t *dst)
{
    uint8_t r[BLOCK], g[BLOCK], b[BLOCK];
    const uint64_t even = pixels & ~(uint64_t)1;
    for (uint64_t done = 0; done < even; done += BLOCK) {
        const size_t n = (size_t)(even - done < BLOCK ? even - done : BLOCK);
        block_planes(src + 2 * done, yuyv, n, r, g, b);
        interleave(r, g, b, n, dst + 3 * done);
    }
    if (pixels & 1) {
        /* A last pixel without its pair still has its U and V. */
        const uint8_t *s = src + 2 * even;
        const int iy0 = yuyv ? 0 : 1, iu = yuyv ? 1 : 0, iv = yuyv ? 3 : 2;
        uint8_t *d = dst + 3 * even;
        pixel(s[iy0], s[iu], s[iv], d, d + 1, d + 2);
    }
}
