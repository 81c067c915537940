/*
 * Bayer to RGB8: nearest neighbour, bilinear and Hamilton-Adams.
 *
 * Rows are unpacked to 8 bits into a small ring of padded rows (each raw
 * row once), the borders mirrored so that the kernels need no edge tests
 * and the Bayer phase is kept across the mirror. Every loop works on pairs
 * of pixels (one green site, one red or blue site), which keeps the kernels
 * free of per-pixel branches. Bilinear works a vector of pixels in bytes;
 * the Hamilton-Adams kernels read a row as 16-bit lanes, one per pair: the
 * low byte is the pair's first column, the high byte its second, so a
 * neighbour two columns away is a load two bytes further and either half
 * is one mask (of a load one byte further for the second), with no byte
 * shuffles at all. Their green pass keeps per row, for each red or blue
 * site, the green there and the difference sample - green, which is all
 * the red and blue step reads of green. Where a vector of pixels lies
 * inside the row it goes straight to the RGB8 output; the rest of a row
 * (its ends, which reach into the padding, and nearest neighbour) goes
 * through three planes that are then interleaved.
 *
 * Names: on a row, C is the colour of its non-green sites (red on a red
 * row, blue on a blue row) and O the other one, found on the rows above
 * and below.
 */
#define FK_KERNEL_SOURCE
#include "internal/fk_kernels.h"
#include "internal/fk_vec.h"

#include <stdlib.h>
#include <string.h>
#if defined(__SSSE3__)
#include <immintrin.h>
#endif

#define PAD_L 6                 /* mirrored columns left of a row */
#define PAD_R 16                /* and right of it */
#define RAW_SLOTS 8             /* Hamilton reads rows y-3 .. y+3 */
#define GREEN_SLOTS 4           /* and site rows y-1 .. y+1 */
#define SITE_ORIGIN 8           /* site row entries left of column 0 */
/* Differences sample - green are stored plus 0x8000, as unsigned: then the
 * unsigned rounding average of two is that of the differences, plus the
 * bias, and in a sum of two the biases cancel (modulo 2^16). */
#define DIFF_BIAS 0x8000

/* n site-row entries of difference zero. */
static void zero_diffs(uint16_t *d, size_t n)
{
    for (size_t k = 0; k < n; k++)
        d[k] = DIFF_BIAS;
}

typedef struct Ring {
    const FkFormat *f;
    const uint8_t *src;
    int64_t w, h;
    size_t stride;              /* padded row */
    uint8_t *raw;
    /* Per row, one entry per C site (site x at index floor(x / 2)): the
     * sample with the computed green above it, and their difference
     * (biased, see DIFF_BIAS). */
    uint16_t *site_g;
    uint16_t *site_d;
    size_t site_stride;         /* entries per site row */
    uint16_t *zero_d;           /* a row of zero differences */
    uint8_t *plane_c, *plane_g, *plane_o;
    int64_t raw_tag[RAW_SLOTS];
    int64_t green_tag[GREEN_SLOTS];
    int rx, ry;                 /* column and row of the red site */
} Ring;

/* Mirror index i into 0..n-1 without repeating the edge sample; the period
 * is even, so the parity (and with it the Bayer colour) is kept. */
static inline int64_t mirror(int64_t i, int64_t n)
{
    /* Most rows ask for themselves: spare them the division. */
    if (i >= 0 && i < n)
        return i;
    if (n == 1)
        return 0;
    const int64_t period = 2 * (n - 1);
    if (i < 0)
        i = -i;
    i %= period;
    return i < n ? i : period - i;
}

static inline int16_t abs16(int16_t v)
{
    return (int16_t)(v < 0 ? -v : v);
}

static inline uint8_t clamp16(int16_t v)
{
    return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
}

/* Parity of the columns that hold the C colour on row y. */
static inline int row_c0(const Ring *r, int64_t y)
{
    const int red_row = (int)(y & 1) == r->ry;
    return red_row ? r->rx : r->rx ^ 1;
}

/* Byte offset of pixel i in the source. */
static inline uint64_t row_offset(const FkFormat *f, uint64_t i)
{
    switch (f->packing) {
    case FK_PACK_16:
        return 2 * i;
    case FK_PACK_3IN2:
        return 3 * (i / 2);
    default:
        return i;
    }
}

static const uint8_t *raw_row(Ring *r, int64_t y)
{
    y = mirror(y, r->h);
    const int slot = (int)(y % RAW_SLOTS);
    uint8_t *row = r->raw + (size_t)slot * r->stride + PAD_L;
    if (r->raw_tag[slot] != y) {
        /* Rows are taken in order: ask for the next one while this one is
         * unpacked, which spares the kernels a wait on memory. */
        if (y + 1 < r->h) {
            const uint8_t *next = r->src + row_offset(r->f, (uint64_t)(y + 1) * (uint64_t)r->w);
            const uint8_t *end = r->src + row_offset(r->f, (uint64_t)(y + 2) * (uint64_t)r->w);
            for (; next < end; next += 64)
                __builtin_prefetch(next);
        }
        fk_unpack8(r->f, r->src, (uint64_t)y * (uint64_t)r->w, (size_t)r->w, row);
        const int64_t w = r->w;
        if (w > PAD_R) {
            /* One reflection reaches every padding column. */
            for (int64_t k = 1; k <= PAD_L; k++)
                row[-k] = row[k];
            for (int64_t k = 0; k < PAD_R; k++)
                row[w + k] = row[w - 2 - k];
        } else {
            for (int64_t k = 1; k <= PAD_L; k++)
                row[-k] = row[mirror(-k, w)];
            for (int64_t k = 0; k < PAD_R; k++)
                row[w + k] = row[mirror(w + k, w)];
        }
        r->raw_tag[slot] = y;
    }
    return row;
}

/* 2 x FK_LANES bytes as 16-bit lanes, and the low or high byte of each. */
static inline v8u ldw(const uint8_t *p)
{
    v8u w;
    memcpy(&w, p, sizeof(w));
    return w;
}

static inline v8s lo8(v8u w)
{
    return (v8s)(w & 0xff);
}

static inline v8s hi8(v8u w)
{
    return (v8s)(w >> 8);
}

/* Three-way choice of the edge-directed steps: the first estimate when its
 * gradient is smaller, the second when that one is, else their mean. The
 * result is twice the estimates' scale, so the mean needs no halving. */
static inline v8s vchoose(v8s da, v8s db, v8s a, v8s b)
{
    /* a + b, plus a - b where da < db, minus it where db < da: one
     * sign instruction where the build has it. */
#if defined(__AVX2__)
    return a + b + (v8s)_mm256_sign_epi16((__m256i)(a - b), (__m256i)(db - da));
#elif defined(__SSSE3__)
    return a + b + (v8s)_mm_sign_epi16((__m128i)(a - b), (__m128i)(db - da));
#elif defined(__SSE2__)
    /* The sign as -1, 0 or 1 by the 16-bit minimum and maximum, then one
     * multiplication. */
    const __m128i sign = _mm_max_epi16(_mm_min_epi16((__m128i)(db - da), _mm_set1_epi16(1)),
                                       _mm_set1_epi16(-1));
    return a + b + (v8s)_mm_mullo_epi16((__m128i)(a - b), sign);
#else
    const v8s t = a - b, d = db - da, zero = { 0 };
    return a + b + (t & (d > zero)) - (t & (d < zero));
#endif
}

/* ---- Hamilton-Adams green ---- */

/* Green at the C sites of a row: the direction with the smaller gradient
 * (first difference of green plus second difference of the site's own
 * colour), corrected by that second difference. Equal gradients average
 * both directions. Every intermediate fits in 16 bits. Pair k has its C
 * site at column 2k of c (and of the rows above and below, u and d, one
 * and two rows away). */
static inline uint8_t green_at(const uint8_t *c, const uint8_t *u1, const uint8_t *d1,
                               const uint8_t *u2, const uint8_t *d2)
{
    const int16_t cc = c[0], l = c[-1], rr = c[1];
    const int16_t lh = (int16_t)(2 * cc - c[-2] - c[2]);
    const int16_t lv = (int16_t)(2 * cc - u2[0] - d2[0]);
    const int16_t up = u1[0], dn = d1[0];
    const int16_t dh = (int16_t)(abs16(l - rr) + abs16(lh));
    const int16_t dv = (int16_t)(abs16(up - dn) + abs16(lv));
    const int16_t gh = (int16_t)(2 * (l + rr) + lh);
    const int16_t gv = (int16_t)(2 * (up + dn) + lv);
    const int16_t g8 = (int16_t)(dh < dv ? 2 * gh : dv < dh ? 2 * gv : gh + gv);
    return clamp16((int16_t)((g8 + 4) >> 3));
}

/* The red and blue step needs, per C site, only the green there and the
 * colour difference sample - green (at its diagonal neighbours, the up and
 * down neighbours of the green sites and the left and right ones): so the
 * pass keeps those, one entry per site, and never a full green row. sg
 * receives the sample in the low byte and the green in the high one (the
 * first two bytes of an RGB pixel on a red row), sd the difference
 * (biased). */
static void green_pairs(const uint8_t *restrict c, const uint8_t *restrict u1,
                        const uint8_t *restrict d1, const uint8_t *restrict u2,
                        const uint8_t *restrict d2, uint16_t *restrict sg,
                        uint16_t *restrict sd, size_t n)
{
    size_t k = 0;
    #pragma GCC unroll 2
    for (; k + FK_LANES <= n; k += FK_LANES) {
        const size_t x = 2 * k;
        const v8u w0 = ldw(c + x), wl = ldw(c + x - 2);
        const v8s cc = lo8(w0), rr = lo8(ldw(c + x + 1)), l = lo8(ldw(c + x - 1));
        const v8s lh = cc + cc - lo8(wl) - lo8(ldw(c + x + 2));
        const v8s lv = cc + cc - lo8(ldw(u2 + x)) - lo8(ldw(d2 + x));
        const v8s up = lo8(ldw(u1 + x)), dn = lo8(ldw(d1 + x));
        const v8s dh = vabs(l - rr) + vabs(lh);
        const v8s dv = vabs(up - dn) + vabs(lv);
        const v8s gh = ((l + rr) << 1) + lh;
        const v8s gv = ((up + dn) << 1) + lv;
        const v8s g = vclamp((vchoose(dh, dv, gh, gv) + 4) >> 3);
        const v8s both = cc | (g << 8), diff = (cc - g) ^ (int16_t)DIFF_BIAS;
        memcpy(sg + k, &both, sizeof(both));
        memcpy(sd + k, &diff, sizeof(diff));
    }
    for (; k < n; k++) {
        const size_t x = 2 * k;
        const uint8_t g = green_at(c + x, u1 + x, d1 + x, u2 + x, d2 + x);
        sg[k] = (uint16_t)(c[x] | g << 8);
        sd[k] = (uint16_t)((c[x] - g) ^ DIFF_BIAS);
    }
}

/* The site row of row y, from index -1 (column c0 - 2) to past the row's
 * end: the red and blue step reads one site beyond the pairs it
 * interpolates, on its own row and on the rows above and below. */
static size_t green_row(Ring *r, int64_t y)
{
    y = mirror(y, r->h);
    const size_t slot = (size_t)(y % GREEN_SLOTS);
    if (r->green_tag[slot] != y) {
        const int c0 = row_c0(r, y);
        const int64_t x0 = c0 - 2;
        const size_t n = (size_t)(r->w / 2 + 3);
        uint16_t *sg = r->site_g + slot * r->site_stride + SITE_ORIGIN - 1;
        uint16_t *sd = r->site_d + slot * r->site_stride + SITE_ORIGIN - 1;
        green_pairs(raw_row(r, y) + x0, raw_row(r, y - 1) + x0, raw_row(r, y + 1) + x0,
                    raw_row(r, y - 2) + x0, raw_row(r, y + 2) + x0, sg, sd, n);
        /* A row one pixel wide mirrors every column onto column 0: where
         * that is a green site, the padding's C sites are that green
         * sample, whose difference is zero. */
        if (r->w == 1 && c0)
            zero_diffs(sd, n);
        r->green_tag[slot] = y;
    }
    return slot;
}

/* ---- Per-row kernels; each writes planes C, G, O at columns x0 .. ---- */

static void nearest_pairs(const uint8_t *restrict c, const uint8_t *restrict p,
                          int c0, uint8_t *restrict pc, uint8_t *restrict pg,
                          uint8_t *restrict po, size_t pairs)
{
    /* One colour per 2 x 2 cell, green taken from the pixel's own row. */
    const int ic = c0, ig = c0 ^ 1;
    for (size_t k = 0; k < pairs; k++) {
        const size_t x = 2 * k;
        const uint8_t vc = c[x + ic], vg = c[x + ig], vo = p[x + ig];
        pc[x] = vc;
        pc[x + 1] = vc;
        pg[x] = vg;
        pg[x + 1] = vg;
        po[x] = vo;
        po[x + 1] = vo;
    }
}

static void bilinear_pairs(const uint8_t *restrict c, const uint8_t *restrict u,
                           const uint8_t *restrict d, uint8_t *restrict pc,
                           uint8_t *restrict pg, uint8_t *restrict po, size_t pairs)
{
    for (size_t k = 0; k < pairs; k++) {
        const size_t x = 2 * k;
        /* C site at x */
        pc[x] = c[x];
        pg[x] = (uint8_t)((c[x - 1] + c[x + 1] + u[x] + d[x] + 2) >> 2);
        po[x] = (uint8_t)((u[x - 1] + u[x + 1] + d[x - 1] + d[x + 1] + 2) >> 2);
        /* green site at x + 1 */
        pc[x + 1] = (uint8_t)((c[x] + c[x + 2] + 1) >> 1);
        pg[x + 1] = c[x + 1];
        po[x + 1] = (uint8_t)((u[x + 1] + d[x + 1] + 1) >> 1);
    }
}

/* Where a row kernel may write RGB8 itself: the output row, the column of
 * its first pair, the row's width and whether C is red. */
typedef struct FkRgbOut {
    uint8_t *out;
    int64_t x0, w;
    int red_row;
} FkRgbOut;

/* ---- RGB8 output ---- */

/* Byte shuffles that spread 16 pixels of one plane over the three 16-byte
 * blocks of their RGB output; -1 leaves a byte zero for the other planes.
 * R(i), G(i) and B(i) give the byte of pixel i in each plane's register:
 * pixel order (FK_PIX), or pair order (FK_PAIR: the first pixels of eight
 * pairs, then their second pixels), which is how a saturating pack of two
 * 16-bit registers leaves them. */
#if defined(__SSSE3__)
#define FK_PIX(i) (i)
#define FK_PAIR(i) (((i) & 1) ? 8 + (i) / 2 : (i) / 2)
#define FK_RGB_MASKS(M, R, G, B)                                                          \
    const M r0 = FK_SET(R(0), -1, -1, R(1), -1, -1, R(2), -1, -1, R(3), -1, -1, R(4),     \
                        -1, -1, R(5));                                                    \
    const M g0 = FK_SET(-1, G(0), -1, -1, G(1), -1, -1, G(2), -1, -1, G(3), -1, -1, G(4), \
                        -1, -1);                                                          \
    const M b0 = FK_SET(-1, -1, B(0), -1, -1, B(1), -1, -1, B(2), -1, -1, B(3), -1, -1,   \
                        B(4), -1);                                                        \
    const M r1 = FK_SET(-1, -1, R(6), -1, -1, R(7), -1, -1, R(8), -1, -1, R(9), -1, -1,   \
                        R(10), -1);                                                       \
    const M g1 = FK_SET(G(5), -1, -1, G(6), -1, -1, G(7), -1, -1, G(8), -1, -1, G(9), -1, \
                        -1, G(10));                                                       \
    const M b1 = FK_SET(-1, B(5), -1, -1, B(6), -1, -1, B(7), -1, -1, B(8), -1, -1, B(9), \
                        -1, -1);                                                          \
    const M r2 = FK_SET(-1, R(11), -1, -1, R(12), -1, -1, R(13), -1, -1, R(14), -1, -1,   \
                        R(15), -1, -1);                                                   \
    const M g2 = FK_SET(-1, -1, G(11), -1, -1, G(12), -1, -1, G(13), -1, -1, G(14), -1,   \
                        -1, G(15), -1);                                                   \
    const M b2 = FK_SET(B(10), -1, -1, B(11), -1, -1, B(12), -1, -1, B(13), -1, -1,       \
                        B(14), -1, -1, B(15))

/* 16 pixels from three registers of plane bytes. */
#define FK_RGB_STORE16(name, R, G, B)                                                     \
    static inline void name(uint8_t *p, __m128i vr, __m128i vg, __m128i vb)               \
    {                                                                                     \
        FK_RGB_MASKS(__m128i, R, G, B);                                                   \
        _mm_storeu_si128((__m128i *)p,                                                    \
                         _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(vr, r0),              \
                                                   _mm_shuffle_epi8(vg, g0)),             \
                                      _mm_shuffle_epi8(vb, b0)));                         \
        _mm_storeu_si128((__m128i *)(p + 16),                                             \
                         _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(vr, r1),              \
                                                   _mm_shuffle_epi8(vg, g1)),             \
                                      _mm_shuffle_epi8(vb, b1)));                         \
        _mm_storeu_si128((__m128i *)(p + 32),                                             \
                         _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(vr, r2),              \
                                                   _mm_shuffle_epi8(vg, g2)),             \
                                      _mm_shuffle_epi8(vb, b2)));                         \
    }
#define FK_SET(...) _mm_setr_epi8(__VA_ARGS__)
FK_RGB_STORE16(rgb_store16, FK_PIX, FK_PIX, FK_PIX)
FK_RGB_STORE16(rgb_store16_pairs, FK_PAIR, FK_PAIR, FK_PAIR)
#undef FK_SET
#endif

#if defined(__AVX2__)
/* 32 pixels. The in-lane shuffles give the blocks of pixels 0..15 in the
 * low halves and of 16..31 in the high ones; the lane swaps put the six
 * halves in order. */
#define FK_RGB_STORE32(name, R, G, B)                                                     \
    static inline void name(uint8_t *p, __m256i vr, __m256i vg, __m256i vb)               \
    {                                                                                     \
        FK_RGB_MASKS(__m256i, R, G, B);                                                   \
        const __m256i o0 = _mm256_or_si256(                                               \
            _mm256_or_si256(_mm256_shuffle_epi8(vr, r0), _mm256_shuffle_epi8(vg, g0)),    \
            _mm256_shuffle_epi8(vb, b0));                                                 \
        const __m256i o1 = _mm256_or_si256(                                               \
            _mm256_or_si256(_mm256_shuffle_epi8(vr, r1), _mm256_shuffle_epi8(vg, g1)),    \
            _mm256_shuffle_epi8(vb, b1));                                                 \
        const __m256i o2 = _mm256_or_si256(                                               \
            _mm256_or_si256(_mm256_shuffle_epi8(vr, r2), _mm256_shuffle_epi8(vg, g2)),    \
            _mm256_shuffle_epi8(vb, b2));                                                 \
        _mm256_storeu_si256((__m256i *)p, _mm256_permute2x128_si256(o0, o1, 0x20));       \
        _mm256_storeu_si256((__m256i *)(p + 32), _mm256_permute2x128_si256(o2, o0, 0x30)); \
        _mm256_storeu_si256((__m256i *)(p + 64), _mm256_permute2x128_si256(o1, o2, 0x31)); \
    }
#define FK_SET(...) _mm256_setr_epi8(__VA_ARGS__, __VA_ARGS__)
FK_RGB_STORE32(rgb_store32, FK_PIX, FK_PIX, FK_PIX)
FK_RGB_STORE32(rgb_store32_pairs, FK_PAIR, FK_PAIR, FK_PAIR)
#undef FK_SET
#endif

/* One register of plane bytes per chunk of 2 x FK_LANES pixels (the pairs
 * of one step of the 16-bit kernels), where the build has byte shuffles. */
#if defined(__AVX2__)
#define FK_FUSED 1
typedef __m256i vplane;
#define rgb_store_chunk rgb_store32
#define rgb_store_chunk_pairs rgb_store32_pairs
#elif defined(__SSSE3__)
#define FK_FUSED 1
typedef __m128i vplane;
#define rgb_store_chunk rgb_store16
#define rgb_store_chunk_pairs rgb_store16_pairs
#elif defined(__SSE2__)
#define FK_FUSED 1
typedef __m128i vplane;
#define rgb_store_chunk rgb_store16_sse2
#define FK_STORE_SLACK 1
#else
#define FK_FUSED 0
#endif
/* Pixels after a chunk that its stores may overwrite (with bytes that a
 * later store of the same row replaces). */
#if !defined(FK_STORE_SLACK)
#define FK_STORE_SLACK 0
#endif

#if FK_FUSED
/* Two registers of 16-bit lanes, clamped to 0..255 and packed: the bytes
 * of a and b per 16-byte half (pair order, when a holds the first pixels
 * of pairs and b their second ones). */
static inline vplane vpack(v8s a, v8s b)
{
#if defined(__AVX2__)
    return _mm256_packus_epi16((__m256i)a, (__m256i)b);
#else
    return _mm_packus_epi16((__m128i)a, (__m128i)b);
#endif
}

/* Pair order back to pixel order. */
static inline vplane pair_pixels(vplane v)
{
#if defined(__AVX2__)
    return _mm256_unpacklo_epi8(v, _mm256_srli_si256(v, 8));
#else
    return _mm_unpacklo_epi8(v, _mm_srli_si128(v, 8));
#endif
}
#endif

#if FK_FUSED && !defined(__SSSE3__)
/* 16 pixels without byte shuffles, from three registers of 16-bit words
 * per pair of pixels: x holds R G of the first pixel, y its B and the
 * second's R, z the second's G B. Unpacking gives each pair's six bytes
 * and two zeros in a 64-bit lane; the lanes go out in 8-byte stores that
 * overlap: each store's last two bytes are replaced by the next one, the
 * chunk's last two by the pixel after it (hence the slack of one pixel). */
static inline void rgb_store_words_sse2(uint8_t *p, __m128i x, __m128i y, __m128i z)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i xy0 = _mm_unpacklo_epi16(x, y), xy1 = _mm_unpackhi_epi16(x, y);
    const __m128i z0 = _mm_unpacklo_epi16(z, zero), z1 = _mm_unpackhi_epi16(z, zero);
    const __m128i q[4] = { _mm_unpacklo_epi32(xy0, z0), _mm_unpackhi_epi32(xy0, z0),
                           _mm_unpacklo_epi32(xy1, z1), _mm_unpackhi_epi32(xy1, z1) };
    for (int i = 0; i < 4; i++) {
        _mm_storel_epi64((__m128i *)(p + 12 * i), q[i]);
        _mm_storeh_pi((__m64 *)(p + 12 * i + 6), _mm_castsi128_ps(q[i]));
    }
}

/* The same from planes in pixel order. */
static inline void rgb_store16_sse2(uint8_t *p, __m128i vr, __m128i vg, __m128i vb)
{
    const __m128i lo = _mm_set1_epi16(0xff), hi = _mm_set1_epi16((short)0xff00);
    rgb_store_words_sse2(p, _mm_or_si128(_mm_and_si128(vr, lo), _mm_slli_epi16(vg, 8)),
                         _mm_or_si128(_mm_and_si128(vb, lo), _mm_and_si128(vr, hi)),
                         _mm_or_si128(_mm_srli_epi16(vg, 8), _mm_and_si128(vb, hi)));
}
#endif

/* Planes to RGB8. Left to itself the vectoriser builds the stride-3 stores
 * from many more shuffles; this loop was a quarter of a bilinear frame. */
static void interleave(const uint8_t *restrict r, const uint8_t *restrict g,
                       const uint8_t *restrict b, size_t w, uint8_t *restrict out)
{
    size_t i = 0;
#if defined(__AVX2__)
    for (; i + 32 <= w; i += 32)
        rgb_store32(out + 3 * i, _mm256_loadu_si256((const __m256i *)(r + i)),
                    _mm256_loadu_si256((const __m256i *)(g + i)),
                    _mm256_loadu_si256((const __m256i *)(b + i)));
#endif
#if defined(__SSSE3__)
    for (; i + 16 <= w; i += 16)
        rgb_store16(out + 3 * i, _mm_loadu_si128((const __m128i *)(r + i)),
                    _mm_loadu_si128((const __m128i *)(g + i)),
                    _mm_loadu_si128((const __m128i *)(b + i)));
#elif FK_FUSED
    for (; i + 16 + FK_STORE_SLACK <= w; i += 16)
        rgb_store16_sse2(out + 3 * i, _mm_loadu_si128((const __m128i *)(r + i)),
                         _mm_loadu_si128((const __m128i *)(g + i)),
                         _mm_loadu_si128((const __m128i *)(b + i)));
#endif
    for (; i < w; i++) {
        out[3 * i] = r[i];
        out[3 * i + 1] = g[i];
        out[3 * i + 2] = b[i];
    }
}

/* The site rows of a Hamilton row: its own and those of the rows above and
 * below, each indexed by pair (entry k of sd holds the site of pair k, of
 * su and sdn the sites at the pair's second column, so entry k - 1 those
 * left of its first). */
typedef struct SiteRows {
    const uint16_t *sg;
    const uint16_t *sd, *su, *sdn;
} SiteRows;

static inline int16_t unbias(uint16_t d)
{
    return (int16_t)(d ^ DIFF_BIAS);
}

/* Red and blue from colour differences against green, into planes C, G, O
 * from the pair's C site on: at the C site O comes from the diagonal with
 * the smaller gradient; at the green site C from the left and right, O
 * from above and below. Pair k has its C site at column 2k of the raw
 * rows c, u and d. The gradient of a diagonal, |ul - dr| plus the second
 * difference of green along it, is written as the larger of the two
 * distances between the sum `on` and twice each end; they are the same
 * number. */
static inline void hamilton_at(const uint8_t *c, const uint8_t *u, const uint8_t *d,
                               const SiteRows *s, size_t k, uint8_t *pc, uint8_t *pg,
                               uint8_t *po)
{
    const size_t x = 2 * k;
    /* C site */
    const int16_t gc = (int16_t)(s->sg[k] >> 8);
    const int16_t ul = u[x - 1], ur = u[x + 1], dl = d[x - 1], dr = d[x + 1];
    const int16_t on = (int16_t)(2 * gc + unbias(s->su[k - 1]) + unbias(s->sdn[k]));
    const int16_t op = (int16_t)(2 * gc + unbias(s->su[k]) + unbias(s->sdn[k - 1]));
    const int16_t dn = (int16_t)(abs16(ul - dr) + abs16(on - ul - dr));
    const int16_t dp = (int16_t)(abs16(ur - dl) + abs16(op - ur - dl));
    const int16_t o4 = (int16_t)(dn < dp ? 2 * on : dp < dn ? 2 * op : on + op);
    pc[x] = c[x];
    pg[x] = (uint8_t)gc;
    po[x] = clamp16((int16_t)((o4 + 2) >> 2));
    /* green site: its up and down neighbours are the C site's up-right and
     * down-right ones */
    const int16_t g1 = c[x + 1];
    pc[x + 1] = clamp16((int16_t)(g1 + ((unbias(s->sd[k]) + unbias(s->sd[k + 1]) + 1) >> 1)));
    pg[x + 1] = (uint8_t)g1;
    po[x + 1] = clamp16((int16_t)(g1 + ((unbias(s->su[k]) + unbias(s->sdn[k]) + 1) >> 1)));
}

/* The chunks of a row's pairs that lie inside the row, [*k0, *k1) in
 * pairs (multiples of FK_LANES), and the pixels they cover: those go
 * straight to the output, the rest to the planes. Pairs start at column
 * x0, 0 or -1. */
static inline void fused_chunks(const FkRgbOut *rgb, size_t n, size_t *k0, size_t *k1,
                                int64_t *done0, int64_t *done1)
{
    *k0 = *k1 = 0;
    *done0 = *done1 = 0;
#if FK_FUSED
    const size_t first = rgb->x0 < 0 ? FK_LANES : 0;
    const int64_t room = rgb->w - FK_STORE_SLACK - (rgb->x0 + 2 * (int64_t)first);
    if (room < 2 * FK_LANES)
        return;
    size_t count = (size_t)(room / (2 * FK_LANES));
    if (first + count * FK_LANES > n)
        count = (n - first) / FK_LANES;
    if (count == 0)
        return;
    *k0 = first;
    *k1 = first + count * FK_LANES;
    *done0 = rgb->x0 + 2 * (int64_t)*k0;
    *done1 = rgb->x0 + 2 * (int64_t)*k1;
#else
    (void)rgb;
    (void)n;
#endif
}

/* FK_LANES entries of a site row. */
static inline v8u lds(const uint16_t *p)
{
    return ldw((const uint8_t *)p);
}

/* (a + b + 1) >> 1 on unsigned 16-bit lanes, without overflow. */
static inline v8u vavgw(v8u a, v8u b)
{
#if defined(__AVX2__)
    return (v8u)_mm256_avg_epu16((__m256i)a, (__m256i)b);
#elif defined(__SSE2__)
    return (v8u)_mm_avg_epu16((__m128i)a, (__m128i)b);
#else
    return (a | b) - ((a ^ b) >> 1);
#endif
}

/* The diagonal gradient of hamilton_at: without a one-instruction
 * absolute value the form with the minimum and maximum is shorter. */
static inline v8s diag_gradient(v8s a, v8s b, v8s sum)
{
#if defined(__SSSE3__) || !defined(__SSE2__)
    return vabs(a - b) + vabs(sum - a - b);
#else
    const __m128i lo = _mm_min_epi16((__m128i)a, (__m128i)b);
    const __m128i hi = _mm_max_epi16((__m128i)a, (__m128i)b);
    return (v8s)_mm_max_epi16((__m128i)(sum - (v8s)_mm_add_epi16(lo, lo)),
                              (__m128i)((v8s)_mm_add_epi16(hi, hi) - sum));
#endif
}

/* FK_LANES pairs from pair k on: to the output at `out` (pixel x0 + 2k of
 * the row) when to_out (a constant wherever this is inlined), else to the
 * planes. */
static inline __attribute__((always_inline)) void
hamilton_chunk(const uint8_t *restrict c, const uint8_t *restrict u, const uint8_t *restrict d,
               const SiteRows *restrict s, size_t k, int to_out, uint8_t *restrict out,
               int red_row, uint8_t *restrict pc, uint8_t *restrict pg, uint8_t *restrict po)
{
    const size_t x = 2 * k;
    const v8u w0 = ldw(c + x);
    v8u sg;
    memcpy(&sg, s->sg + k, sizeof(sg));
    const v8s g1 = lo8(ldw(c + x + 1)), gc = lo8(ldw((const uint8_t *)(s->sg + k) + 1));
    const v8s gc2 = gc + gc;
    const v8s ul = lo8(ldw(u + x - 1)), ur = lo8(ldw(u + x + 1));
    const v8s dl = lo8(ldw(d + x - 1)), dr = lo8(ldw(d + x + 1));
    const v8u eur = lds(s->su + k), edr = lds(s->sdn + k);
    const v8s on = gc2 + (v8s)(lds(s->su + k - 1) + edr);
    const v8s op = gc2 + (v8s)(eur + lds(s->sdn + k - 1));
    const v8s dn = diag_gradient(ul, dr, on), dp = diag_gradient(ur, dl, op);
    const v8s od = (vchoose(dn, dp, on, op) + 2) >> 2;
    /* The averages carry the bias; so does g1 once flipped. The sums
     * wrap, in unsigned lanes, to the unbiased values. */
    const v8u gb = (v8u)g1 ^ DIFF_BIAS;
    const v8s ch = (v8s)(gb + vavgw(lds(s->sd + k), lds(s->sd + k + 1)));
    const v8s ov = (v8s)(gb + vavgw(eur, edr));
#if FK_FUSED
    /* Packing clamps. */
    if (to_out) {
#if defined(__SSSE3__)
        const vplane bc = vpack(lo8(w0), ch), bg = vpack(gc, g1), bo = vpack(od, ov);
        if (red_row)
            rgb_store_chunk_pairs(out, bc, bg, bo);
        else
            rgb_store_chunk_pairs(out, bo, bg, bc);
#else
        /* The words of the SSE2 store: per pair R G, B R, G B. A site
         * entry is the first of them on a red row; the others are
         * two packs interleaved. */
        if (red_row) {
            const __m128i p = vpack(od, g1), q = vpack(ch, ov);
            rgb_store_words_sse2(out, (__m128i)sg, _mm_unpacklo_epi8(p, q),
                                 _mm_unpackhi_epi8(p, q));
        } else {
            const __m128i p = vpack(od, g1), q = vpack(gc, ch);
            rgb_store_words_sse2(out, _mm_unpacklo_epi8(p, q),
                                 pair_pixels(vpack(lo8(w0), ov)), _mm_unpackhi_epi8(p, q));
        }
#endif
        return;
    }
    const vplane vc = pair_pixels(vpack(lo8(w0), ch)), vg = pair_pixels(vpack(gc, g1));
    const vplane vo = pair_pixels(vpack(od, ov));
#else
    (void)to_out;
    (void)out;
    (void)red_row;
    const v8s vc = lo8(w0) | (vclamp(ch) << 8), vg = gc | (g1 << 8);
    const v8s vo = vclamp(od) | (vclamp(ov) << 8);
#endif
    memcpy(pc + x, &vc, sizeof(vc));
    memcpy(pg + x, &vg, sizeof(vg));
    memcpy(po + x, &vo, sizeof(vo));
}

static void hamilton_pairs(const uint8_t *restrict c, const uint8_t *restrict u,
                           const uint8_t *restrict d, const SiteRows *restrict s,
                           uint8_t *restrict pc, uint8_t *restrict pg, uint8_t *restrict po,
                           size_t n, const FkRgbOut *restrict rgb, int64_t *restrict done0,
                           int64_t *restrict done1)
{
    size_t k0, k1, k = 0;
    fused_chunks(rgb, n, &k0, &k1, done0, done1);
    for (; k < k0 && k + FK_LANES <= n; k += FK_LANES)
        hamilton_chunk(c, u, d, s, k, 0, NULL, 0, pc, pg, po);
    uint8_t *out = rgb->out + 3 * *done0;
    if (rgb->red_row) {
        #pragma GCC unroll 2
        for (; k < k1; k += FK_LANES, out += 6 * FK_LANES)
            hamilton_chunk(c, u, d, s, k, 1, out, 1, pc, pg, po);
    } else {
        #pragma GCC unroll 2
        for (; k < k1; k += FK_LANES, out += 6 * FK_LANES)
            hamilton_chunk(c, u, d, s, k, 1, out, 0, pc, pg, po);
    }
    for (; k + FK_LANES <= n; k += FK_LANES)
        hamilton_chunk(c, u, d, s, k, 0, NULL, 0, pc, pg, po);
    for (; k < n; k++)
        hamilton_at(c, u, d, s, k, pc, pg, po);
}

/* ---- Bilinear on bytes ---- */

/* Bilinear needs only means of two and of four samples, which the byte
 * averages give exactly: pavgb is (a + b + 1) >> 1, and the mean of two
 * such averages rounds up once too often exactly when one of the pairs
 * had an odd sum and the two averages differ in parity. So a whole
 * vector of pixels, C and green sites alike, is worked in bytes, and
 * each output plane picks its even (C site) or odd (green site) lanes. */
typedef uint8_t vbytes __attribute__((vector_size(2 * FK_LANES)));

static inline vbytes ldb(const uint8_t *p)
{
    vbytes v;
    memcpy(&v, p, sizeof(v));
    return v;
}

static inline vbytes vavg(vbytes a, vbytes b)
{
#if defined(__AVX2__)
    return (vbytes)_mm256_avg_epu8((__m256i)a, (__m256i)b);
#elif defined(__SSE2__)
    return (vbytes)_mm_avg_epu8((__m128i)a, (__m128i)b);
#else
    return (a | b) - ((a ^ b) >> 1);
#endif
}

/* (a + b + c + d + 2) >> 2 */
static inline vbytes vavg4(vbytes a, vbytes b, vbytes c, vbytes d)
{
    const vbytes ab = vavg(a, b), cd = vavg(c, d);
    return vavg(ab, cd) - (((a ^ b) | (c ^ d)) & (ab ^ cd) & 1);
}

/* 2 x FK_LANES pixels from column x on (a C site) of rows c, u and d:
 * the samples, the horizontal and vertical means, the mean of those four
 * and that of the diagonals. Each plane takes one of them at its even
 * lanes (the C sites) and another at its odd ones (the green sites). */
typedef struct BilinearChunk {
    vbytes c0, h, v, g4, o4;
} BilinearChunk;

static inline BilinearChunk bilinear_chunk(const uint8_t *c, const uint8_t *u, const uint8_t *d)
{
    BilinearChunk b;
    const vbytes cl = ldb(c - 1), cr = ldb(c + 1);
    const vbytes u0 = ldb(u), d0 = ldb(d);
    b.c0 = ldb(c);
    b.h = vavg(cl, cr);
    b.v = vavg(u0, d0);
    b.g4 = vavg(b.h, b.v) - (((cl ^ cr) | (u0 ^ d0)) & (b.h ^ b.v) & 1);
    b.o4 = vavg4(ldb(u - 1), ldb(d - 1), ldb(u + 1), ldb(d + 1));
    return b;
}

static inline void bilinear_planes(const BilinearChunk *b, vbytes *pc, vbytes *pg, vbytes *po)
{
#if FK_LANES == 16
    const vbytes even = { 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0,
                          255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0 };
#else
    const vbytes even = { 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0 };
#endif
    *pc = (b->c0 & even) | (b->h & ~even);
    *pg = (b->g4 & even) | (b->c0 & ~even);
    *po = (b->o4 & even) | (b->v & ~even);
}

/* FK_LANES pairs of a bilinear row from column x on: to the output at
 * `out` when to_out, else to the planes. */
static inline __attribute__((always_inline)) void
bilinear_out(const uint8_t *restrict c, const uint8_t *restrict u, const uint8_t *restrict d,
             size_t x, int to_out, uint8_t *restrict out, int red_row, uint8_t *restrict pc,
             uint8_t *restrict pg, uint8_t *restrict po)
{
    const BilinearChunk b = bilinear_chunk(c + x, u + x, d + x);
    vbytes vc, vg, vo;
#if FK_FUSED
    if (to_out) {
#if defined(__SSSE3__)
        bilinear_planes(&b, &vc, &vg, &vo);
        if (red_row)
            rgb_store_chunk(out, (vplane)vc, (vplane)vg, (vplane)vo);
        else
            rgb_store_chunk(out, (vplane)vo, (vplane)vg, (vplane)vc);
#else
        /* The store's words straight from the means: the red plane's two
         * pixels and the blue one's are those of C and O, or of O and C. */
        const __m128i lo = _mm_set1_epi16(0xff), hi = _mm_set1_epi16((short)0xff00);
        const __m128i c0 = (__m128i)b.c0, h = (__m128i)b.h, v = (__m128i)b.v;
        const __m128i g = _mm_slli_epi16((__m128i)b.g4, 8), o4 = (__m128i)b.o4;
        const __m128i z = _mm_srli_epi16(c0, 8);
        if (red_row)
            rgb_store_words_sse2(out, _mm_or_si128(_mm_and_si128(c0, lo), g),
                                 _mm_or_si128(_mm_and_si128(o4, lo), _mm_and_si128(h, hi)),
                                 _mm_or_si128(z, _mm_and_si128(v, hi)));
        else
            rgb_store_words_sse2(out, _mm_or_si128(_mm_and_si128(o4, lo), g),
                                 _mm_or_si128(_mm_and_si128(c0, lo), _mm_and_si128(v, hi)),
                                 _mm_or_si128(z, _mm_and_si128(h, hi)));
#endif
        return;
    }
#else
    (void)to_out;
    (void)out;
    (void)red_row;
#endif
    bilinear_planes(&b, &vc, &vg, &vo);
    memcpy(pc + x, &vc, sizeof(vc));
    memcpy(pg + x, &vg, sizeof(vg));
    memcpy(po + x, &vo, sizeof(vo));
}

/* A bilinear row from column x0 (a C site, 0 or -1) on; pixels [done0,
 * done1) go to the output, the rest to the planes. */
static void bilinear_row(const uint8_t *restrict c, const uint8_t *restrict u,
                         const uint8_t *restrict d, uint8_t *restrict pc, uint8_t *restrict pg,
                         uint8_t *restrict po, size_t pairs, const FkRgbOut *restrict rgb,
                         int64_t *restrict done0, int64_t *restrict done1)
{
    size_t k0, k1, k = 0;
    fused_chunks(rgb, pairs, &k0, &k1, done0, done1);
    for (; k < k0 && k + FK_LANES <= pairs; k += FK_LANES)
        bilinear_out(c, u, d, 2 * k, 0, NULL, 0, pc, pg, po);
    uint8_t *out = rgb->out + 3 * *done0;
    if (rgb->red_row) {
        #pragma GCC unroll 2
        for (; k < k1; k += FK_LANES, out += 6 * FK_LANES)
            bilinear_out(c, u, d, 2 * k, 1, out, 1, pc, pg, po);
    } else {
        #pragma GCC unroll 2
        for (; k < k1; k += FK_LANES, out += 6 * FK_LANES)
            bilinear_out(c, u, d, 2 * k, 1, out, 0, pc, pg, po);
    }
    for (; k + FK_LANES <= pairs; k += FK_LANES)
        bilinear_out(c, u, d, 2 * k, 0, NULL, 0, pc, pg, po);
    bilinear_pairs(c + 2 * k, u + 2 * k, d + 2 * k, pc + 2 * k, pg + 2 * k, po + 2 * k,
                   pairs - k);
}

/* Hamilton rows write the output row themselves, except for pixels
 * [0, done0) and [done1, w), left in the planes. */
static void hamilton_row(Ring *r, int64_t y, uint8_t *out, int64_t *done0, int64_t *done1)
{
    /* Pairs start on the C column at or just left of column 0 and may end
     * one column past the row; both are padding. */
    const int64_t x0 = row_c0(r, y) ? -1 : 0;
    const size_t n = (size_t)((r->w - x0 + 1) / 2);
    const FkRgbOut rgb = { out, x0, r->w, (int)(y & 1) == r->ry };
    const size_t su = green_row(r, y - 1), sc = green_row(r, y), sdn = green_row(r, y + 1);
    /* Site x of a row is entry floor(x / 2): the pair at column x0 + 2k
     * has its own site at k + x0 / 2 and those of the rows above and
     * below right of it at k. */
    const size_t at = SITE_ORIGIN - (x0 < 0);
    SiteRows s = { r->site_g + sc * r->site_stride + at, r->site_d + sc * r->site_stride + at,
                   r->site_d + su * r->site_stride + SITE_ORIGIN,
                   r->site_d + sdn * r->site_stride + SITE_ORIGIN };
    /* A single row is its own neighbour above and below, where the C
     * sites' neighbours are green samples: differences of zero. */
    if (r->h == 1)
        s.su = s.sdn = r->zero_d + SITE_ORIGIN;
    hamilton_pairs(raw_row(r, y) + x0, raw_row(r, y - 1) + x0, raw_row(r, y + 1) + x0, &s,
                   r->plane_c + x0, r->plane_g + x0, r->plane_o + x0, n, &rgb, done0, done1);
}

int fk_demosaic_rows(FkScratch *rows, const FkFormat *f, const uint8_t *src,
                     uint32_t width, uint32_t height, uint32_t interpolation,
                     uint32_t y0, uint32_t y1, uint8_t *dst)
{
    Ring r;
    memset(&r, 0, sizeof(r));
    r.f = f;
    r.src = src;
    r.w = width;
    r.h = height;
    r.rx = f->phase & 1;
    r.ry = (f->phase >> 1) & 1;
    r.stride = ((size_t)width + PAD_L + PAD_R + 31) & ~(size_t)31;

    /* Site rows: a multiple of 16 entries keeps the rows 32-byte apart. */
    r.site_stride = r.stride / 2 + 2 * SITE_ORIGIN;
    const size_t site_bytes = r.site_stride * sizeof(uint16_t);
    const size_t bytes = (RAW_SLOTS + 3) * r.stride + (2 * GREEN_SLOTS + 1) * site_bytes;
    if (fk_scratch_reserve(rows, bytes) != JA_MP_OK)
        return JA_MP_E_RESOURCE;
    r.raw = rows->data;
    r.plane_c = r.raw + RAW_SLOTS * r.stride + PAD_L;
    r.plane_g = r.plane_c + r.stride;
    r.plane_o = r.plane_g + r.stride;
    uint8_t *sites = r.raw + (RAW_SLOTS + 3) * r.stride;
    r.site_g = (uint16_t *)(void *)sites;
    r.site_d = (uint16_t *)(void *)(sites + GREEN_SLOTS * site_bytes);
    r.zero_d = (uint16_t *)(void *)(sites + 2 * GREEN_SLOTS * site_bytes);
    if (interpolation == JA_BAYER_HAMILTON && height == 1)
        zero_diffs(r.zero_d, r.site_stride);
    for (int i = 0; i < RAW_SLOTS; i++)
        r.raw_tag[i] = -1;
    for (int i = 0; i < GREEN_SLOTS; i++)
        r.green_tag[i] = -1;

    for (int64_t y = y0; y < (int64_t)y1; y++) {
        const int c0 = row_c0(&r, y);
        uint8_t *out = dst + (size_t)y * (size_t)r.w * 3;
        int64_t done0 = 0, done1 = 0;   /* pixels a kernel wrote to out */
        if (interpolation == JA_BAYER_NEAREST) {
            const uint8_t *c = raw_row(&r, y), *p = raw_row(&r, y ^ 1);
            nearest_pairs(c, p, c0, r.plane_c, r.plane_g, r.plane_o,
                          (size_t)(r.w + 1) / 2);
        } else {
            /* Pairs start on the C column at or just left of column 0
             * and may end one column past the row; both are padding. */
            const int64_t x0 = c0 ? -1 : 0;
            const size_t pairs = (size_t)((r.w - x0 + 1) / 2);
            if (interpolation == JA_BAYER_BILINEAR) {
                const uint8_t *u = raw_row(&r, y - 1), *c = raw_row(&r, y);
                const uint8_t *d = raw_row(&r, y + 1);
                const FkRgbOut rgb = { out, x0, r.w, (int)(y & 1) == r.ry };
                bilinear_row(c + x0, u + x0, d + x0, r.plane_c + x0, r.plane_g + x0,
                             r.plane_o + x0, pairs, &rgb, &done0, &done1);
            } else {
                hamilton_row(&r, y, out, &done0, &done1);
            }
        }
        const int red_row = (int)(y & 1) == r.ry;
        const uint8_t *pr = red_row ? r.plane_c : r.plane_o;
        const uint8_t *pb = red_row ? r.plane_o : r.plane_c;
        interleave(pr, r.plane_g, pb, (size_t)done0, out);
        interleave(pr + done1, r.plane_g + done1, pb + done1, (size_t)(r.w - done1),
                   out + 3 * done1);
    }
    return JA_MP_OK;
}
