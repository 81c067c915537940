/*
 * YUV 4:2:2 to RGB8, BT.601 with full-range Y (as JFIF), in 16.16 fixed
 * point. The two pixels of a pair share the chroma terms.
 */
#include "internal/framekit_internal.h"

static inline uint8_t clamp8(int v)
{
    return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
}

enum {
    K_RV = 91881,   /* 1.402    * 65536 */
    K_GU = 22554,   /* 0.344136 * 65536 */
    K_GV = 46802,   /* 0.714136 * 65536 */
    K_BU = 116130   /* 1.772    * 65536 */
};

void fk_yuv422_to_rgb8(const uint8_t *src, int yuyv, uint64_t pixels, uint8_t *dst)
{
    /* Byte positions inside a four-byte pair. */
    const int iy0 = yuyv ? 0 : 1, iu = yuyv ? 1 : 0, iy1 = yuyv ? 2 : 3, iv = yuyv ? 3 : 2;
    const uint64_t pairs = pixels / 2;
    for (uint64_t k = 0; k < pairs; k++) {
        const uint8_t *s = src + 4 * k;
        const int u = s[iu] - 128, v = s[iv] - 128;
        const int dr = (K_RV * v + 32768) >> 16;
        const int dg = (-K_GU * u - K_GV * v + 32768) >> 16;
        const int db = (K_BU * u + 32768) >> 16;
        const int y0 = s[iy0], y1 = s[iy1];
        uint8_t *d = dst + 6 * k;
        d[0] = clamp8(y0 + dr);
        d[1] = clamp8(y0 + dg);
        d[2] = clamp8(y0 + db);
        d[3] = clamp8(y1 + dr);
        d[4] = clamp8(y1 + dg);
        d[5] = clamp8(y1 + db);
    }
    if (pixels & 1) {
        const uint8_t *s = src + 4 * pairs;
        const int u = s[iu] - 128, v = s[iv] - 128, y0 = s[iy0];
        uint8_t *d = dst + 6 * pairs;
        d[0] = clamp8(y0 + ((K_RV * v + 32768) >> 16));
        d[1] = clamp8(y0 + ((-K_GU * u - K_GV * v + 32768) >> 16));
        d[2] = clamp8(y0 + ((K_BU * u + 32768) >> 16));
    }
}
