/*
 * Unpacking of mono and Bayer samples to their top 8 bits.
 *
 * The loops are plain and branch-free so that the compiler vectorises
 * them; they run once per row (Bayer) or once over the frame (mono).
 */
#define FK_KERNEL_SOURCE
#include "internal/fk_kernels.h"

#include <string.h>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

static void unpack16(const uint8_t *src, size_t count, unsigned shift, uint8_t *out)
{
    size_t i = 0;
    /* Shifted by at least one bit, every sample is a positive 16-bit
     * value, so the signed saturating pack clamps as the loop below does;
     * the vectoriser, left to itself, clamps with compares. */
#if defined(__AVX2__)
    if (shift >= 1) {
        const __m128i n = _mm_cvtsi32_si128((int)shift);
        for (; i + 32 <= count; i += 32) {
            const __m256i a = _mm256_srl_epi16(_mm256_loadu_si256((const __m256i *)(src + 2 * i)), n);
            const __m256i b =
                _mm256_srl_epi16(_mm256_loadu_si256((const __m256i *)(src + 2 * i + 32)), n);
            /* The pack works per 128-bit half; the permute restores the order. */
            _mm256_storeu_si256((__m256i *)(out + i),
                                _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xd8));
        }
    }
#endif
#if defined(__SSE2__)
    if (shift >= 1) {
        const __m128i n = _mm_cvtsi32_si128((int)shift);
        for (; i + 16 <= count; i += 16) {
            const __m128i a = _mm_srl_epi16(_mm_loadu_si128((const __m128i *)(src + 2 * i)), n);
            const __m128i b = _mm_srl_epi16(_mm_loadu_si128((const __m128i *)(src + 2 * i + 16)), n);
            _mm_storeu_si128((__m128i *)(out + i), _mm_packus_epi16(a, b));
        }
    }
#endif
    /* Whole 16-bit loads (the layer is little-endian only). */
    for (; i < count; i++) {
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
    size_t k = 0;
#if defined(__SSE2__) && !defined(__SSSE3__)
    /* Without byte shuffles: two pairs (six bytes) in a 64-bit lane give
     * their four pixels as bytes 0, 2, 3 and 5, gathered by shifts and
     * masks into the lane's low 32 bits. Each step reads eight pairs and
     * two bytes beyond them. */
    const __m128i m0 = _mm_set1_epi64x(0xff), m1 = _mm_set1_epi64x(0xffff00);
    const __m128i m2 = _mm_set1_epi64x(0xff000000);
    for (; k + 9 <= pairs; k += 8) {
        const uint8_t *p = s + 3 * k;
        __m128i v[2];
        for (int j = 0; j < 2; j++) {
            const __m128i a = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i *)(p + 12 * j)),
                                                 _mm_loadl_epi64((const __m128i *)(p + 12 * j + 6)));
            const __m128i t = _mm_or_si128(_mm_and_si128(a, m0),
                                           _mm_and_si128(_mm_srli_epi64(a, 8), m1));
            v[j] = _mm_shuffle_epi32(_mm_or_si128(t, _mm_and_si128(_mm_srli_epi64(a, 16), m2)),
                                     0x08);
        }
        _mm_storeu_si128((__m128i *)(out + i + 2 * k), _mm_unpacklo_epi64(v[0], v[1]));
    }
#endif
    for (; k < pairs; k++) {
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
