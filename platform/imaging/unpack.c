/*
 * Unpacking of mono and Bayer samples to their top 8 bits.
 *
 * The loops are plain and branch-free so that the compiler vectorises
 * them; they run once per row (Bayer) or once over the frame (mono).
 */
#define FK_KERNEL_SOURCE
#include "internal/fk_kernels.h"

#include <string.h>

static void unpack16(const uint8_t *src, size_t count, unsigned shift, uint8_t *out)
{
    /* Whole 16-bit loads (the layer is little-endian only): the vectoriser
     * turns them into one shift and one saturating pack per vector, where
     * two byte loads per sample cost it a shuffle each. */
    for (size_t i = 0; i < count; i++) {
        uint16_t s;
        memcpy(&s, src + 2 * i, sizeof(s));
        const uint16_t v = (uint16_t)(s >> shift);
        /* Cameras leave the bits above the depth zero; clamp rather than
         * wrap when one does not. */
        out[i] = (uint8_t)(v > 255 ? 255 : v);
    }
}

/* In both 3-in-2 packings the first and third byte of a pair hold the top
 * eight bits of its two pixels, so the 8-bit view needs no bit shuffling. */
static void unpack_3in2(const uint8_t *src, uint64_t first, size_t count, uint8_t *out)
{
    const uint8_t *s = src + 3 * (first / 2);
    size_t i = 0;
    if (count > 0 && (first & 1)) {
        out[i++] = s[2];
        s += 3;
    }
    const size_t pairs = (count - i) / 2;
    for (size_t k = 0; k < pairs; k++) {
        out[i + 2 * k] = s[3 * k];
        out[i + 2 * k + 1] = s[3 * k + 2];
    }
    i += 2 * pairs;
    if (i < count)
        out[i] = s[3 * pairs];
}

void fk_unpack8(const FkFormat *f, const uint8_t *src, uint64_t first,
                size_t count, uint8_t *out)
{
    switch (f->packing) {
    case FK_PACK_8:
        memcpy(out, src + first, count);
        break;
    case FK_PACK_16:
        unpack16(src + 2 * first, count, f->shift, out);
        break;
    case FK_PACK_3IN2:
        unpack_3in2(src, first, count, out);
        break;
    default:
        break;
    }
}
