/*
 * Lanes of 16 bits (eight, or sixteen in the AVX2 build), in the
 * compiler's generic vector types; the names keep the eight-lane spelling.
 *
 * Left to itself the loop vectoriser widens comparisons, absolute values
 * and products of byte data to 32 bits and loses half its throughput. The
 * kernels that need more than additions use these instead; they lower to
 * SSE2 on x86-64 and to NEON elsewhere. Each such kernel keeps a scalar
 * loop with the same arithmetic for the rest of a row.
 */
#ifndef FK_VEC_H
#define FK_VEC_H

#include <stdint.h>
#include <string.h>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

/* Sixteen lanes where the build has 256-bit registers, else eight. */
#if defined(__AVX2__)
#define FK_LANES 16
#else
#define FK_LANES 8
#endif
typedef int16_t v8s __attribute__((vector_size(2 * FK_LANES)));
typedef uint16_t v8u __attribute__((vector_size(2 * FK_LANES)));
typedef uint32_t v4u __attribute__((vector_size(2 * FK_LANES)));
typedef uint8_t v8b __attribute__((vector_size(FK_LANES)));
_Static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
               "the lane layouts below assume little-endian order");

/* Eight lanes already within 0..255, narrowed and stored. */
static inline void st8(uint8_t *p, v8s v)
{
    const v8b b = __builtin_convertvector(v, v8b);
    memcpy(p, &b, sizeof(b));
}

static inline v8s vsel(v8s mask, v8s a, v8s b)
{
    return (mask & a) | (~mask & b);
}

/* The compiler does not see these two as the single instructions they are
 * (absolute value needs SSSE3, SSE2 has the 16-bit min and max), so the
 * x86 builds name them. */
static inline v8s vabs(v8s a)
{
#if defined(__AVX2__)
    __m256i x;
    memcpy(&x, &a, sizeof(x));
    x = _mm256_abs_epi16(x);
    memcpy(&a, &x, sizeof(a));
    return a;
#elif defined(__SSSE3__)
    __m128i x;
    memcpy(&x, &a, sizeof(x));
    x = _mm_abs_epi16(x);
    memcpy(&a, &x, sizeof(a));
    return a;
#elif defined(__SSE2__)
    /* The 16-bit maximum of a and -a (our values never reach -32768). */
    __m128i x;
    memcpy(&x, &a, sizeof(x));
    x = _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x));
    memcpy(&a, &x, sizeof(a));
    return a;
#else
    const v8s zero = { 0 };
    return vsel(a < zero, -a, a);
#endif
}

static inline v8s vclamp(v8s a)
{
#if defined(__AVX2__)
    __m256i x;
    memcpy(&x, &a, sizeof(x));
    x = _mm256_min_epi16(_mm256_max_epi16(x, _mm256_setzero_si256()), _mm256_set1_epi16(255));
    memcpy(&a, &x, sizeof(a));
    return a;
#elif defined(__SSE2__)
    __m128i x;
    memcpy(&x, &a, sizeof(x));
    x = _mm_min_epi16(_mm_max_epi16(x, _mm_setzero_si128()), _mm_set1_epi16(255));
    memcpy(&a, &x, sizeof(a));
    return a;
#else
    const v8s zero = { 0 };
    const v8s top = zero + 255;
    a = vsel(a < zero, zero, a);
    return vsel(a > top, top, a);
#endif
}

#endif
