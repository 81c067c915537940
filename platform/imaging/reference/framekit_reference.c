/*
 * Per-pixel reference conversions (see framekit_reference.h).
 */
#include "framekit_reference.h"

#include <math.h>
#include <stdlib.h>

/* Reads single mono or Bayer samples, writes them back, and turns whole Bayer frames or single YUV
   triples into RGB. Each frame operation first has ref_format turn the pixel code into a storage
   layout, a bit depth and the red site. sample decodes from that description, and S adds edge
   mirroring and the cut to eight bits. fkref_bayer_to_rgb8 holds the frame in an Img and runs one
   of three interpolators per pixel; the Hamilton one also needs a finished green plane, so that is
   filled in a pass of its own beforehand. */
enum { UNPACKED8, UNPACKED16, PACKED10, PACKED12, NOT_MONO_OR_BAYER };

typedef struct RefFormat {
    int storage;
    unsigned bits;
    /* When this is 0 the red position below has no meaning. */
    int bayer;        /* 1 when Bayer */
    int red_x, red_y;
} RefFormat;

static RefFormat ref_format(uint32_t code)
{
    /* Codes matched by neither the switch nor the ranges below keep this state: zero bits, not
       Bayer. */
    RefFormat f = { NOT_MONO_OR_BAYER, 0, 0, 0, 0 };
    switch (code) {
    case 0: f.storage = UNPACKED8; f.bits = 8; break;
    case 1: f.storage = UNPACKED16; f.bits = 10; break;
    case 2: f.storage = UNPACKED16; f.bits = 12; break;
    case 3: f.storage = PACKED10; f.bits = 10; break;
    case 4: f.storage = PACKED12; f.bits = 12; break;
    default: break;
    }
    /* Codes 5..8 are the 8-bit phases GR, RG, GB, BG; 9..24 go through
     * GB, BG, RG, GR with an unpacked and a packed code each, first 10-bit
     * then 12-bit; 28..31 are the 16-bit GR, RG, GB, BG. */
    static const char *const phase8[4] = { "GR", "RG", "GB", "BG" };
    static const char *const phase1x[4] = { "GB", "BG", "RG", "GR" };
    const char *ph = NULL;
    if (code >= 5 && code <= 8) {
        ph = phase8[code - 5];
        f.storage = UNPACKED8;
        f.bits = 8;
    } else if (code >= 9 && code <= 24) {
        const unsigned k = code - 9;
        /* Code 14 gives k = 5: phase index 2 is RG, k below 8 means 10 bits, and odd k selects the
           packed form. */
        ph = phase1x[(k / 2) % 4];
        f.bits = k < 8 ? 10 : 12;
        f.storage = (k % 2) ? (f.bits == 10 ? PACKED10 : PACKED12) : UNPACKED16;
    } else if (code >= 28 && code <= 31) {
        ph = phase8[code - 28];
        f.storage = UNPACKED16;
        f.bits = 16;
    }
    if (ph) {
        /* The name spells the first row; the second row is the other pair,
         * with red under the first row's green when red is not on row 0. */
        f.bayer = 1;
        if (ph[0] == 'R' || ph[1] == 'R') {
            f.red_y = 0;
            f.red_x = ph[0] == 'R' ? 0 : 1;
        } else {
            /* The first row holds green and blue here, so red sits under the green: column 0 for
               GB, column 1 for BG. */
            f.red_y = 1;
            f.red_x = ph[0] == 'G' ? 0 : 1;
        }
    }
    return f;
}

unsigned fkref_bits(uint32_t code)
{
    return ref_format(code).bits;
}

/* On -1 the two outputs are left untouched. */
int fkref_bayer_phase(uint32_t code, int *red_x, int *red_y)
{
    const RefFormat f = ref_format(code);
    if (!f.bayer)
        return -1;
    *red_x = f.red_x;
    *red_y = f.red_y;
    return 0;
}

static unsigned sample(const RefFormat *f, const uint8_t *src, uint64_t i)
{
    /* Packed pixels 2k and 2k + 1 share three bytes: the outer two hold their top eight bits, the
       middle one the low bits of both. */
    const uint8_t *pair = src + 3 * (i / 2);
    switch (f->storage) {
    case UNPACKED8:
        return src[i];
    case UNPACKED16:
        return (unsigned)src[2 * i] | (unsigned)src[2 * i + 1] << 8;
    case PACKED10:
        if (i % 2 == 0)
            return (unsigned)pair[0] << 2 | (pair[1] & 0x3);
        /* Bytes 0x80, 0x21, 0x40 decode to 513 for the even pixel (512 + 1) and 258 for the odd
           one (256 + 2). */
        return (unsigned)pair[2] << 2 | ((pair[1] >> 4) & 0x3);
    case PACKED12:
        if (i % 2 == 0)
            return (unsigned)pair[0] << 4 | (pair[1] & 0xf);
        return (unsigned)pair[2] << 4 | (pair[1] >> 4);
    }
    return 0;
}

unsigned fkref_sample(uint32_t code, const uint8_t *src, uint64_t index)
{
    const RefFormat f = ref_format(code);
    return sample(&f, src, index);
}

void fkref_put_sample(uint32_t code, uint8_t *dst, uint64_t i, unsigned v)
{
    const RefFormat f = ref_format(code);
    uint8_t *pair = dst + 3 * (i / 2);
    switch (f.storage) {
    case UNPACKED8:
        dst[i] = (uint8_t)v;
        break;
    case UNPACKED16:
        dst[2 * i] = (uint8_t)v;
        dst[2 * i + 1] = (uint8_t)(v >> 8);
        break;
    case PACKED10:
        if (i % 2 == 0) {
            pair[0] = (uint8_t)(v >> 2);
            /* Only this pixel's low bits in the shared byte are replaced, so the two pixels of a
               pair can be stored in either order. */
            pair[1] = (uint8_t)((pair[1] & ~0x03) | (v & 0x3));
        } else {
            pair[2] = (uint8_t)(v >> 2);
            pair[1] = (uint8_t)((pair[1] & ~0x30) | (v & 0x3) << 4);
        }
        break;
    case PACKED12:
        if (i % 2 == 0) {
            pair[0] = (uint8_t)(v >> 4);
            pair[1] = (uint8_t)((pair[1] & 0xf0) | (v & 0xf));
        } else {
            pair[2] = (uint8_t)(v >> 4);
            pair[1] = (uint8_t)((pair[1] & 0x0f) | (v & 0xf) << 4);
        }
        break;
    }
}

/* Needs a depth of at least 8. The clamp matters when a 16-bit word has bits set above its depth:
   4096 under a 10-bit code shifts to 1024 and becomes 255. */
static uint8_t to8(const RefFormat *f, unsigned v)
{
    v >>= f->bits - 8;
    return (uint8_t)(v > 255 ? 255 : v);
}

uint8_t fkref_sample8(uint32_t code, const uint8_t *src, uint64_t index)
{
    const RefFormat f = ref_format(code);
    /* The odd last pixel of a packed frame has no low bits in the frame;
     * only its top eight bits are defined. */
    if ((f.storage == PACKED10 || f.storage == PACKED12) && index % 2 == 0)
        return src[3 * (index / 2)];
    return to8(&f, sample(&f, src, index));
}

/* ---- Bayer ---- */

typedef struct Img {
    RefFormat f;
    const uint8_t *src;
    long w, h;
    /* One byte per pixel, allocated and freed by fkref_bayer_to_rgb8; NULL unless the
       interpolation is 2. */
    uint8_t *green;
} Img;

/* Reflects about the edge pixel without repeating it: -1 becomes 1 and n becomes n - 2. This keeps
   the parity of the coordinate, so a mirrored neighbour has the colour the caller expects. */
static long mirror(long i, long n)
{
    /* With one row or column the reflection below would swing between 1 and -1 forever. */
    if (n == 1)
        return 0;
    /* Short sides can need a second reflection: for n = 2, i = 3 goes to -1 and then to 1. */
    while (i < 0 || i >= n) {
        if (i < 0)
            i = -i;
        if (i >= n)
            i = 2 * (n - 1) - i;
    }
    return i;
}

static int S(const Img *m, long x, long y)
{
    x = mirror(x, m->w);
    y = mirror(y, m->h);
    /* The index runs over the whole frame, so with an odd width a packed pair can span two rows:
       at width 3, pixel (0, 1) is the second of pair 1. */
    const uint64_t i = (uint64_t)y * m->w + x;
    /* Top eight bits; the odd last pixel of a packed frame has only those
     * in the frame, so its low bits are not read. */
    if ((m->f.storage == PACKED10 || m->f.storage == PACKED12) && i % 2 == 0)
        return m->src[3 * (i / 2)];
    return to8(&m->f, sample(&m->f, m->src, i));
}

static int Gp(const Img *m, long x, long y)
{
    return m->green[mirror(y, m->h) * m->w + mirror(x, m->w)];
}

enum { RED, GREEN, BLUE };

static int colour_at(const Img *m, long x, long y)
{
    const int cx = (int)(x & 1), cy = (int)(y & 1);
    if (cx == m->f.red_x && cy == m->f.red_y)
        return RED;
    /* Blue is diagonal to red in the 2 x 2 cell; sites sharing just a row or a column with red are
       green. */
    if (cx != m->f.red_x && cy != m->f.red_y)
        return BLUE;
    return GREEN;
}

static int row_has_red(const Img *m, long y)
{
    return (int)(y & 1) == m->f.red_y;
}

static uint8_t clamp(int v)
{
    return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
}

static void nearest(const Img *m, long x, long y, int rgb[3])
{
    /* The 2 x 2 cell of the pixel and its partners x^1 and y^1. */
    const long xs[2] = { x, x ^ 1 }, ys[2] = { y, y ^ 1 };
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++) {
            const int c = colour_at(m, xs[i], ys[j]);
            /* The cell has two greens; without this skip the one from the other row would
               overwrite the first. Red and blue occur once each. */
            if (c == GREEN && j != 0)
                continue;   /* green from the pixel's own row */
            rgb[c] = S(m, xs[i], ys[j]);
        }
}

static void bilinear(const Img *m, long x, long y, int rgb[3])
{
    const int c = colour_at(m, x, y);
    const int s = S(m, x, y);
    if (c == GREEN) {
        /* A green site has red on one axis and blue on the other; row_has_red tells which. */
        const int hor = (S(m, x - 1, y) + S(m, x + 1, y) + 1) >> 1;
        const int ver = (S(m, x, y - 1) + S(m, x, y + 1) + 1) >> 1;
        rgb[GREEN] = s;
        rgb[RED] = row_has_red(m, y) ? hor : ver;
        rgb[BLUE] = row_has_red(m, y) ? ver : hor;
    } else {
        /* Around a red or blue site the four edge neighbours are green and the four diagonal ones
           are the opposite colour. */
        const int cross = (S(m, x - 1, y) + S(m, x + 1, y) + S(m, x, y - 1) + S(m, x, y + 1) + 2) >> 2;
        const int diag = (S(m, x - 1, y - 1) + S(m, x + 1, y - 1) + S(m, x - 1, y + 1)
                          + S(m, x + 1, y + 1) + 2) >> 2;
        rgb[c] = s;
        rgb[GREEN] = cross;
        rgb[c == RED ? BLUE : RED] = diag;
    }
}

static int hamilton_green(const Img *m, long x, long y)
{
    if (colour_at(m, x, y) == GREEN)
        return S(m, x, y);
    const int c = S(m, x, y);
    const int l = S(m, x - 1, y), r = S(m, x + 1, y);
    const int u = S(m, x, y - 1), d = S(m, x, y + 1);
    /* Second difference of the site's own colour, used to correct the green average. With c = 100,
       both greens 80 and both outer samples 90, lh is 20 and the horizontal estimate is 80 + 5 =
       85. */
    const int lh = 2 * c - S(m, x - 2, y) - S(m, x + 2, y);
    const int lv = 2 * c - S(m, x, y - 2) - S(m, x, y + 2);
    /* The axis with the smaller change is taken, so that averaging runs along an edge, not across
       it; a tie blends both. */
    const int dh = abs(l - r) + abs(lh);
    const int dv = abs(u - d) + abs(lv);
    double g;
    if (dh < dv)
        g = (l + r) / 2.0 + lh / 4.0;
    else if (dv < dh)
        g = (u + d) / 2.0 + lv / 4.0;
    else
        g = (l + r + u + d) / 4.0 + (lh + lv) / 8.0;
    /* The correction can push the estimate outside 0..255. */
    return clamp((int)floor(g + 0.5));
}

static void hamilton(const Img *m, long x, long y, int rgb[3])
{
    const int c = colour_at(m, x, y);
    const int s = S(m, x, y);
    if (c == GREEN) {
        /* Averages the neighbours, then adds how far this green lies above the green at those
           sites. Neighbours 60 and 70, s = 100 and greens 90 and 94 give 65 + 8 = 73. */
        const double hor = (S(m, x - 1, y) + S(m, x + 1, y)) / 2.0
                           + (2 * s - Gp(m, x - 1, y) - Gp(m, x + 1, y)) / 2.0;
        const double ver = (S(m, x, y - 1) + S(m, x, y + 1)) / 2.0
                           + (2 * s - Gp(m, x, y - 1) - Gp(m, x, y + 1)) / 2.0;
        rgb[GREEN] = s;
        rgb[RED] = clamp((int)floor((row_has_red(m, y) ? hor : ver) + 0.5));
        rgb[BLUE] = clamp((int)floor((row_has_red(m, y) ? ver : hor) + 0.5));
        return;
    }
    const int g = Gp(m, x, y);
    /* The other colour sits on the diagonals: ul-dr ("n") and ur-dl ("p"). */
    const int ul = S(m, x - 1, y - 1), dr = S(m, x + 1, y + 1);
    const int ur = S(m, x + 1, y - 1), dl = S(m, x - 1, y + 1);
    /* Same correction along each diagonal, with the interpolated green standing in at this site
       and at the corners. */
    const int ln = 2 * g - Gp(m, x - 1, y - 1) - Gp(m, x + 1, y + 1);
    const int lp = 2 * g - Gp(m, x + 1, y - 1) - Gp(m, x - 1, y + 1);
    const int dn = abs(ul - dr) + abs(ln), dp = abs(ur - dl) + abs(lp);
    double o;
    if (dn < dp)
        o = (ul + dr) / 2.0 + ln / 2.0;
    else if (dp < dn)
        o = (ur + dl) / 2.0 + lp / 2.0;
    else
        o = (ul + dr + ur + dl) / 4.0 + (ln + lp) / 4.0;
    rgb[c] = s;
    rgb[GREEN] = g;
    rgb[c == RED ? BLUE : RED] = clamp((int)floor(o + 0.5));
}

int fkref_bayer_to_rgb8(uint32_t code, const uint8_t *src, uint32_t width,
                        uint32_t height, int interpolation, uint8_t *dst)
{
    Img m = { ref_format(code), src, (long)width, (long)height, NULL };
    if (!m.f.bayer)
        return -1;
    if (interpolation == 2) {
        m.green = malloc((size_t)width * height);
        if (!m.green)
            return -1;
        /* The plane must be complete before the main loop, since hamilton reads green to the right
           of and below the current pixel. */
        for (long y = 0; y < m.h; y++)
            for (long x = 0; x < m.w; x++)
                m.green[y * m.w + x] = (uint8_t)hamilton_green(&m, x, y);
    }
    for (long y = 0; y < m.h; y++)
        for (long x = 0; x < m.w; x++) {
            int rgb[3] = { 0, 0, 0 };
            if (interpolation == 0)
                nearest(&m, x, y, rgb);
            else if (interpolation == 1)
                bilinear(&m, x, y, rgb);
            else
                hamilton(&m, x, y, rgb);
            uint8_t *d = dst + 3 * ((size_t)y * width + x);
            d[0] = (uint8_t)rgb[RED];
            d[1] = (uint8_t)rgb[GREEN];
            d[2] = (uint8_t)rgb[BLUE];
        }
    free(m.green);
    return 0;
}

/* For y = 100, u = 128, v = 228 the sums are 240.2, 28.59 and 100, giving 240, 29 and 100. */
void fkref_yuv_to_rgb(int y, int u, int v, uint8_t rgb[3])
{
    const double cb = u - 128.0, cr = v - 128.0;
    const double r = y + 1.402 * cr;
    const double g = y - 0.344136 * cb - 0.714136 * cr;
    const double b = y + 1.772 * cb;
    rgb[0] = clamp((int)floor(r + 0.5));
    rgb[1] = clamp((int)floor(g + 0.5));
    rgb[2] = clamp((int)floor(b + 0.5));
}
