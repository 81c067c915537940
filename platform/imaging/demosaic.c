/*
 * Bayer to RGB8: nearest neighbour, bilinear and Hamilton-Adams.
 *
 * Rows are unpacked to 8 bits into a small ring of padded rows (each raw
 * row once), the borders mirrored so that the kernels need no edge tests
 * and the Bayer phase is kept across the mirror. A row is interpolated into
 * three planes, which are then interleaved into the RGB8 output. Every loop
 * works on pairs of pixels (one green site, one red or blue site), which
 * keeps the kernels free of per-pixel branches so that the compiler can
 * vectorise them.
 *
 * Names: on a row, C is the colour of its non-green sites (red on a red
 * row, blue on a blue row) and O the other one, found on the rows above
 * and below.
 */
#include "internal/framekit_internal.h"

#include <stdlib.h>
#include <string.h>

#define PAD_L 6                 /* mirrored columns left of a row */
#define PAD_R 6                 /* and right of it */
#define RAW_SLOTS 8             /* Hamilton reads rows y-3 .. y+3 */
#define GREEN_SLOTS 4           /* and green rows y-1 .. y+1 */

typedef struct Ring {
    const FkFormat *f;
    const uint8_t *src;
    int64_t w, h;
    size_t stride;
    uint8_t *raw;
    uint8_t *green;
    uint8_t *plane_c, *plane_g, *plane_o;
    int64_t raw_tag[RAW_SLOTS];
    int64_t green_tag[GREEN_SLOTS];
    int rx, ry;                 /* column and row of the red site */
} Ring;

/* Mirror index i into 0..n-1 without repeating the edge sample; the period
 * is even, so the parity (and with it the Bayer colour) is kept. */
static inline int64_t mirror(int64_t i, int64_t n)
{
    if (n == 1)
        return 0;
    const int64_t period = 2 * (n - 1);
    if (i < 0)
        i = -i;
    i %= period;
    return i < n ? i : period - i;
}

static inline uint8_t clamp8(int v)
{
    return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
}

static inline int iabs(int v)
{
    return v < 0 ? -v : v;
}

/* Parity of the columns that hold the C colour on row y. */
static inline int row_c0(const Ring *r, int64_t y)
{
    const int red_row = (int)(y & 1) == r->ry;
    return red_row ? r->rx : r->rx ^ 1;
}

static const uint8_t *raw_row(Ring *r, int64_t y)
{
    y = mirror(y, r->h);
    const int slot = (int)(y % RAW_SLOTS);
    uint8_t *row = r->raw + (size_t)slot * r->stride + PAD_L;
    if (r->raw_tag[slot] != y) {
        fk_unpack8(r->f, r->src, (uint64_t)y * (uint64_t)r->w, (size_t)r->w, row);
        for (int64_t k = 1; k <= PAD_L; k++)
            row[-k] = row[mirror(-k, r->w)];
        for (int64_t k = 0; k < PAD_R; k++)
            row[r->w + k] = row[mirror(r->w + k, r->w)];
        r->raw_tag[slot] = y;
    }
    return row;
}

/* ---- Hamilton-Adams green ---- */

/* Green of a whole padded row: the sample at green sites, and at the other
 * sites the direction with the smaller gradient (first difference of green
 * plus second difference of the site's own colour), corrected by that
 * second difference. Equal gradients average both directions. */
static void green_pairs(const uint8_t *restrict c, const uint8_t *restrict u1,
                        const uint8_t *restrict d1, const uint8_t *restrict u2,
                        const uint8_t *restrict d2, uint8_t *restrict g,
                        size_t pairs)
{
    for (size_t k = 0; k < pairs; k++) {
        const size_t x = 2 * k;
        const int cc = c[x], l = c[x - 1], rr = c[x + 1];
        const int lh = 2 * cc - c[x - 2] - c[x + 2];
        const int lv = 2 * cc - u2[x] - d2[x];
        const int up = u1[x], dn = d1[x];
        const int dh = iabs(l - rr) + iabs(lh);
        const int dv = iabs(up - dn) + iabs(lv);
        const int gh = 2 * (l + rr) + lh;
        const int gv = 2 * (up + dn) + lv;
        const int g8 = dh < dv ? 2 * gh : dv < dh ? 2 * gv : gh + gv;
        g[x] = clamp8((g8 + 4) >> 3);
        g[x + 1] = c[x + 1];
    }
}

static const uint8_t *green_row(Ring *r, int64_t y)
{
    y = mirror(y, r->h);
    const int slot = (int)(y % GREEN_SLOTS);
    uint8_t *row = r->green + (size_t)slot * r->stride + PAD_L;
    if (r->green_tag[slot] != y) {
        const uint8_t *u2 = raw_row(r, y - 2), *u1 = raw_row(r, y - 1);
        const uint8_t *c = raw_row(r, y);
        const uint8_t *d1 = raw_row(r, y + 1), *d2 = raw_row(r, y + 2);
        /* Columns -2 .. w+1 are filled: the chroma step reads one column
         * beyond each end of the row. Pairs start on a C column. */
        const int64_t x0 = row_c0(r, y) ? -3 : -2;
        const size_t pairs = (size_t)((r->w + 2 - x0 + 1) / 2);
        green_pairs(c + x0, u1 + x0, d1 + x0, u2 + x0, d2 + x0, row + x0, pairs);
        r->green_tag[slot] = y;
    }
    return row;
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

/* Red and blue from colour differences against the full green rows: at a
 * C site O comes from the diagonal with the smaller gradient, at a green
 * site C from the left and right and O from above and below. */
static void hamilton_pairs(const uint8_t *restrict c, const uint8_t *restrict u,
                           const uint8_t *restrict d, const uint8_t *restrict g,
                           const uint8_t *restrict gu, const uint8_t *restrict gd,
                           uint8_t *restrict pc, uint8_t *restrict pg,
                           uint8_t *restrict po, size_t pairs)
{
    for (size_t k = 0; k < pairs; k++) {
        const size_t x = 2 * k;
        /* C site at x */
        const int gc = g[x];
        const int ul = u[x - 1], ur = u[x + 1], dl = d[x - 1], dr = d[x + 1];
        const int ln = 2 * gc - gu[x - 1] - gd[x + 1];
        const int lp = 2 * gc - gu[x + 1] - gd[x - 1];
        const int dn = iabs(ul - dr) + iabs(ln);
        const int dp = iabs(ur - dl) + iabs(lp);
        const int on = ul + dr + ln, op = ur + dl + lp;
        const int o4 = dn < dp ? 2 * on : dp < dn ? 2 * op : on + op;
        pc[x] = c[x];
        pg[x] = (uint8_t)gc;
        po[x] = clamp8((o4 + 2) >> 2);
        /* green site at x + 1 */
        const int g1 = c[x + 1];
        pc[x + 1] = clamp8((c[x] + c[x + 2] + 2 * g1 - g[x] - g[x + 2] + 1) >> 1);
        pg[x + 1] = (uint8_t)g1;
        po[x + 1] = clamp8((u[x + 1] + d[x + 1] + 2 * g1 - gu[x + 1] - gd[x + 1] + 1) >> 1);
    }
}

static void interleave(const uint8_t *restrict r, const uint8_t *restrict g,
                       const uint8_t *restrict b, size_t w, uint8_t *restrict out)
{
    for (size_t i = 0; i < w; i++) {
        out[3 * i] = r[i];
        out[3 * i + 1] = g[i];
        out[3 * i + 2] = b[i];
    }
}

int fk_demosaic(FkHandle *h, const FkFormat *f, const uint8_t *src,
                uint32_t width, uint32_t height, uint32_t interpolation,
                uint8_t *dst)
{
    Ring r;
    memset(&r, 0, sizeof(r));
    r.f = f;
    r.src = src;
    r.w = width;
    r.h = height;
    r.rx = f->phase & 1;
    r.ry = (f->phase >> 1) & 1;
    r.stride = ((size_t)width + PAD_L + PAD_R + 15) & ~(size_t)15;

    const size_t rows = RAW_SLOTS + GREEN_SLOTS + 3;
    if (fk_scratch_reserve(&h->rows, rows * r.stride) != JA_MP_OK)
        return JA_MP_E_RESOURCE;
    r.raw = h->rows.data;
    r.green = r.raw + RAW_SLOTS * r.stride;
    r.plane_c = r.green + GREEN_SLOTS * r.stride + PAD_L;
    r.plane_g = r.plane_c + r.stride;
    r.plane_o = r.plane_g + r.stride;
    for (int i = 0; i < RAW_SLOTS; i++)
        r.raw_tag[i] = -1;
    for (int i = 0; i < GREEN_SLOTS; i++)
        r.green_tag[i] = -1;

    for (int64_t y = 0; y < r.h; y++) {
        const int c0 = row_c0(&r, y);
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
                bilinear_pairs(c + x0, u + x0, d + x0, r.plane_c + x0,
                               r.plane_g + x0, r.plane_o + x0, pairs);
            } else {
                const uint8_t *gu = green_row(&r, y - 1), *g = green_row(&r, y);
                const uint8_t *gd = green_row(&r, y + 1);
                const uint8_t *u = raw_row(&r, y - 1), *c = raw_row(&r, y);
                const uint8_t *d = raw_row(&r, y + 1);
                hamilton_pairs(c + x0, u + x0, d + x0, g + x0, gu + x0, gd + x0,
                               r.plane_c + x0, r.plane_g + x0, r.plane_o + x0, pairs);
            }
        }
        uint8_t *out = dst + (size_t)y * (size_t)r.w * 3;
        const int red_row = (int)(y & 1) == r.ry;
        if (red_row)
            interleave(r.plane_c, r.plane_g, r.plane_o, (size_t)r.w, out);
        else
            interleave(r.plane_o, r.plane_g, r.plane_c, (size_t)r.w, out);
    }
    return JA_MP_OK;
}
