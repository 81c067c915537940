/*
 * Bayer to RGB8: nearest neighbour, bilinear and Hamilton-Adams.
 *
 * Rows are unpacked to 8 bits into a small ring of padded rows (each raw
 * row once), the borders mirrored so that the kernels need no edge tests
 * and the Bayer phase is kept across the mirror. A row is interpolated into
 * three planes, which are then interleaved into the RGB8 output. Every loop
 * works on pairs of pixels (one green site, one red or blue site), which
 * keeps the kernels free of per-pixel branches so that the compiler can
 * vectorise them. Hamilton-Adams reads many neighbours per site, so its
 * rows are also kept split into even and odd columns: each neighbour is
 * then a unit-stride stream and the vectoriser needs no shuffles.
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

#define PAD_L 6                 /* mirrored columns left of a row */
#define PAD_R 16                /* and right of it */
#define HPAD (PAD_L / 2)        /* the same left padding in half rows */
#define RAW_SLOTS 8             /* Hamilton reads rows y-3 .. y+3 */
#define GREEN_SLOTS 4           /* and green rows y-1 .. y+1 */

typedef struct Ring {
    const FkFormat *f;
    const uint8_t *src;
    int64_t w, h;
    size_t stride;              /* full padded row */
    size_t hstride;             /* half row (even or odd columns) */
    int64_t halves;             /* half-row entries 0 .. halves-1 filled */
    size_t raw_slot;            /* full row + even half + odd half */
    uint8_t *raw;
    uint8_t *green;             /* even half + odd half per slot */
    uint8_t *plane_c, *plane_g, *plane_o;
    int64_t raw_tag[RAW_SLOTS];
    int raw_split[RAW_SLOTS];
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

/* A padded row and its two halves: e[k] is column 2k, o[k] column 2k+1. */
typedef struct RowRef {
    const uint8_t *full, *e, *o;
} RowRef;

/* The half-row stream whose entry k is the column 2k + c0 + d. */
static inline const uint8_t *col(RowRef row, int c0, int d)
{
    const int t = c0 + d;
    return (t & 1) ? row.o + ((t - 1) >> 1) : row.e + (t >> 1);
}

static RowRef raw_ref(Ring *r, int64_t y)
{
    y = mirror(y, r->h);
    const int slot = (int)(y % RAW_SLOTS);
    uint8_t *base = r->raw + (size_t)slot * r->raw_slot;
    uint8_t *row = base + PAD_L;
    uint8_t *e = base + r->stride + HPAD;
    uint8_t *o = e + r->hstride;
    if (r->raw_tag[slot] != y) {
        fk_unpack8(r->f, r->src, (uint64_t)y * (uint64_t)r->w, (size_t)r->w, row);
        for (int64_t k = 1; k <= PAD_L; k++)
            row[-k] = row[mirror(-k, r->w)];
        for (int64_t k = 0; k < PAD_R; k++)
            row[r->w + k] = row[mirror(r->w + k, r->w)];
        r->raw_tag[slot] = y;
        r->raw_split[slot] = 0;
    }
    RowRef ref = { row, e, o };
    return ref;
}

static const uint8_t *raw_row(Ring *r, int64_t y)
{
    return raw_ref(r, y).full;
}

/* The row with its halves filled (done once per row, on first need). */
static RowRef raw_split(Ring *r, int64_t y)
{
    RowRef ref = raw_ref(r, y);
    const int slot = (int)(mirror(y, r->h) % RAW_SLOTS);
    if (!r->raw_split[slot]) {
        uint8_t *e = (uint8_t *)ref.e, *o = (uint8_t *)ref.o;
        const uint8_t *row = ref.full - PAD_L;
        const size_t n = (size_t)(r->halves + HPAD);
        for (size_t k = 0; k < n; k++) {
            e[k - HPAD] = row[2 * k];
            o[k - HPAD] = row[2 * k + 1];
        }
        r->raw_split[slot] = 1;
    }
    return ref;
}

/* ---- Hamilton-Adams green ---- */

/* Green at the C sites of a row, one entry per pair: the direction with the
 * smaller gradient (first difference of green plus second difference of
 * the site's own colour), corrected by that second difference. Equal
 * gradients average both directions. Every intermediate fits in 16 bits,
 * which lets the vectoriser use eight or sixteen lanes. */
static void green_half_scalar(const uint8_t *restrict cm2, const uint8_t *restrict cm1,
                       const uint8_t *restrict c, const uint8_t *restrict cp1,
                       const uint8_t *restrict cp2, const uint8_t *restrict u1,
                       const uint8_t *restrict d1, const uint8_t *restrict u2,
                       const uint8_t *restrict d2, uint8_t *restrict g, size_t n)
{
    for (size_t k = 0; k < n; k++) {
        const int16_t cc = c[k], l = cm1[k], rr = cp1[k];
        const int16_t lh = (int16_t)(2 * cc - cm2[k] - cp2[k]);
        const int16_t lv = (int16_t)(2 * cc - u2[k] - d2[k]);
        const int16_t up = u1[k], dn = d1[k];
        const int16_t dh = (int16_t)(abs16(l - rr) + abs16(lh));
        const int16_t dv = (int16_t)(abs16(up - dn) + abs16(lv));
        const int16_t gh = (int16_t)(2 * (l + rr) + lh);
        const int16_t gv = (int16_t)(2 * (up + dn) + lv);
        const int16_t g8 = (int16_t)(dh < dv ? 2 * gh : dv < dh ? 2 * gv : gh + gv);
        g[k] = clamp16((int16_t)((g8 + 4) >> 3));
    }
}

static void green_half(const uint8_t *restrict cm2, const uint8_t *restrict cm1,
                       const uint8_t *restrict c, const uint8_t *restrict cp1,
                       const uint8_t *restrict cp2, const uint8_t *restrict u1,
                       const uint8_t *restrict d1, const uint8_t *restrict u2,
                       const uint8_t *restrict d2, uint8_t *restrict g, size_t n);

/* The full green row, split like the raw rows: computed at the C sites,
 * the samples themselves at the green sites. */
static RowRef green_row(Ring *r, int64_t y)
{
    y = mirror(y, r->h);
    const int slot = (int)(y % GREEN_SLOTS);
    uint8_t *e = r->green + (size_t)slot * 2 * r->hstride + HPAD;
    uint8_t *o = e + r->hstride;
    RowRef ref = { NULL, e, o };
    if (r->green_tag[slot] != y) {
        const int c0 = row_c0(r, y);
        const RowRef u2 = raw_split(r, y - 2), u1 = raw_split(r, y - 1);
        const RowRef c = raw_split(r, y);
        const RowRef d1 = raw_split(r, y + 1), d2 = raw_split(r, y + 2);
        /* Pairs -2 .. halves-4: the chroma step reads up to two pairs
         * beyond the row's ends, and each pair reads two halves further. */
        const int64_t k0 = -2;
        const size_t n = (size_t)(r->halves - 3 - k0);
        uint8_t *gc = c0 ? o : e;
        const uint8_t *graw = c0 ? c.e : c.o;
        memcpy((c0 ? e : o) - HPAD, graw - HPAD, (size_t)(r->halves + HPAD));
        green_half(col(c, c0, -2) + k0, col(c, c0, -1) + k0, col(c, c0, 0) + k0,
                   col(c, c0, 1) + k0, col(c, c0, 2) + k0, col(u1, c0, 0) + k0,
                   col(d1, c0, 0) + k0, col(u2, c0, 0) + k0, col(d2, c0, 0) + k0,
                   gc + k0, n);
        r->green_tag[slot] = y;
    }
    return ref;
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

/* Red and blue from colour differences against the full green rows, into
 * planes C, G and O from the pair's C site on: at the C site O comes from the diagonal with the smaller
 * gradient; at the green site C from the left and right, O from above and
 * below. The streams are named by their column offset from the C site. */
static void hamilton_half_scalar(const uint8_t *restrict c0, const uint8_t *restrict c1,
                          const uint8_t *restrict c2, const uint8_t *restrict um1,
                          const uint8_t *restrict up1, const uint8_t *restrict dm1,
                          const uint8_t *restrict dp1, const uint8_t *restrict g0,
                          const uint8_t *restrict g2, const uint8_t *restrict gum1,
                          const uint8_t *restrict gup1, const uint8_t *restrict gdm1,
                          const uint8_t *restrict gdp1, uint8_t *restrict pc,
                          uint8_t *restrict pg, uint8_t *restrict po, size_t n)
{
    for (size_t k = 0; k < n; k++) {
        /* C site */
        const int16_t gc = g0[k];
        const int16_t ul = um1[k], ur = up1[k], dl = dm1[k], dr = dp1[k];
        const int16_t ln = (int16_t)(2 * gc - gum1[k] - gdp1[k]);
        const int16_t lp = (int16_t)(2 * gc - gup1[k] - gdm1[k]);
        const int16_t dn = (int16_t)(abs16(ul - dr) + abs16(ln));
        const int16_t dp = (int16_t)(abs16(ur - dl) + abs16(lp));
        const int16_t on = (int16_t)(ul + dr + ln), op = (int16_t)(ur + dl + lp);
        const int16_t o4 = (int16_t)(dn < dp ? 2 * on : dp < dn ? 2 * op : on + op);
        pc[2 * k] = c0[k];
        pg[2 * k] = (uint8_t)gc;
        po[2 * k] = clamp16((int16_t)((o4 + 2) >> 2));
        /* green site: its up and down neighbours are the C site's
         * up-right and down-right ones */
        const int16_t g1 = c1[k];
        pc[2 * k + 1] = clamp16((int16_t)((c0[k] + c2[k] + 2 * g1 - gc - g2[k] + 1) >> 1));
        pg[2 * k + 1] = (uint8_t)g1;
        po[2 * k + 1] = clamp16((int16_t)((ur + dr + 2 * g1 - gup1[k] - gdp1[k] + 1) >> 1));
    }
}

/* Three-way choice of the edge-directed steps: the first estimate when its
 * gradient is smaller, the second when that one is, else their mean. The
 * result is twice the estimates' scale, so the mean needs no halving. */
static inline v8s vchoose(v8s da, v8s db, v8s a, v8s b)
{
    return vsel(da < db, a + a, vsel(db < da, b + b, a + b));
}

static void green_half(const uint8_t *restrict cm2, const uint8_t *restrict cm1,
                       const uint8_t *restrict c, const uint8_t *restrict cp1,
                       const uint8_t *restrict cp2, const uint8_t *restrict u1,
                       const uint8_t *restrict d1, const uint8_t *restrict u2,
                       const uint8_t *restrict d2, uint8_t *restrict g, size_t n)
{
    size_t k = 0;
    for (; k + FK_LANES <= n; k += FK_LANES) {
        const v8s cc = ld8(c + k), l = ld8(cm1 + k), rr = ld8(cp1 + k);
        const v8s lh = cc + cc - ld8(cm2 + k) - ld8(cp2 + k);
        const v8s lv = cc + cc - ld8(u2 + k) - ld8(d2 + k);
        const v8s up = ld8(u1 + k), dn = ld8(d1 + k);
        const v8s dh = vabs(l - rr) + vabs(lh);
        const v8s dv = vabs(up - dn) + vabs(lv);
        const v8s gh = ((l + rr) << 1) + lh;
        const v8s gv = ((up + dn) << 1) + lv;
        const v8s g8 = vchoose(dh, dv, gh, gv);
        const v8b out = __builtin_convertvector(vclamp((g8 + 4) >> 3), v8b);
        memcpy(g + k, &out, sizeof(out));
    }
    green_half_scalar(cm2 + k, cm1 + k, c + k, cp1 + k, cp2 + k, u1 + k, d1 + k, u2 + k,
                      d2 + k, g + k, n - k);
}

static void hamilton_half(const uint8_t *restrict c0, const uint8_t *restrict c1,
                          const uint8_t *restrict c2, const uint8_t *restrict um1,
                          const uint8_t *restrict up1, const uint8_t *restrict dm1,
                          const uint8_t *restrict dp1, const uint8_t *restrict g0,
                          const uint8_t *restrict g2, const uint8_t *restrict gum1,
                          const uint8_t *restrict gup1, const uint8_t *restrict gdm1,
                          const uint8_t *restrict gdp1, uint8_t *restrict pc,
                          uint8_t *restrict pg, uint8_t *restrict po, size_t n)
{
    size_t k = 0;
    for (; k + FK_LANES <= n; k += FK_LANES) {
        const v8s gc = ld8(g0 + k), g1 = ld8(c1 + k), cc = ld8(c0 + k);
        const v8s ul = ld8(um1 + k), ur = ld8(up1 + k), dl = ld8(dm1 + k), dr = ld8(dp1 + k);
        const v8s gur = ld8(gup1 + k), gdr = ld8(gdp1 + k);
        const v8s ln = gc + gc - ld8(gum1 + k) - gdr;
        const v8s lp = gc + gc - gur - ld8(gdm1 + k);
        const v8s dn = vabs(ul - dr) + vabs(ln);
        const v8s dp = vabs(ur - dl) + vabs(lp);
        const v8s o4 = vchoose(dn, dp, ul + dr + ln, ur + dl + lp);
        const v8s od = vclamp((o4 + 2) >> 2);
        const v8s ch = vclamp((cc + ld8(c2 + k) + g1 + g1 - gc - ld8(g2 + k) + 1) >> 1);
        const v8s ov = vclamp((ur + dr + g1 + g1 - gur - gdr + 1) >> 1);
        st_pairs(pc + 2 * k, cc, ch);
        st_pairs(pg + 2 * k, gc, g1);
        st_pairs(po + 2 * k, od, ov);
    }
    hamilton_half_scalar(c0 + k, c1 + k, c2 + k, um1 + k, up1 + k, dm1 + k, dp1 + k, g0 + k,
                         g2 + k, gum1 + k, gup1 + k, gdm1 + k, gdp1 + k, pc + 2 * k,
                         pg + 2 * k, po + 2 * k, n - k);
}

static void hamilton_row(Ring *r, int64_t y)
{
    const int c0 = row_c0(r, y);
    const RowRef gu = green_row(r, y - 1), g = green_row(r, y), gd = green_row(r, y + 1);
    const RowRef u = raw_split(r, y - 1), c = raw_split(r, y), d = raw_split(r, y + 1);
    /* Pair k has its C site at column 2k + c0: pairs start at column -1
     * or 0 and may end one column past the row, both in the padding. */
    const int64_t k0 = -c0;
    const int64_t x0 = 2 * k0 + c0;
    const size_t n = (size_t)((r->w - c0 + 1) / 2 - k0);
    hamilton_half(col(c, c0, 0) + k0, col(c, c0, 1) + k0, col(c, c0, 2) + k0,
                  col(u, c0, -1) + k0, col(u, c0, 1) + k0, col(d, c0, -1) + k0,
                  col(d, c0, 1) + k0, col(g, c0, 0) + k0, col(g, c0, 2) + k0,
                  col(gu, c0, -1) + k0, col(gu, c0, 1) + k0, col(gd, c0, -1) + k0,
                  col(gd, c0, 1) + k0, r->plane_c + x0, r->plane_g + x0, r->plane_o + x0, n);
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
    r.stride = ((size_t)width + PAD_L + PAD_R + 15) & ~(size_t)15;
    r.halves = ((int64_t)width + PAD_R - 1) / 2;
    r.hstride = ((size_t)(HPAD + r.halves) + 16) & ~(size_t)15;
    r.raw_slot = r.stride + 2 * r.hstride;

    const size_t bytes = RAW_SLOTS * r.raw_slot + GREEN_SLOTS * 2 * r.hstride
                         + 3 * r.stride;
    if (fk_scratch_reserve(rows, bytes) != JA_MP_OK)
        return JA_MP_E_RESOURCE;
    r.raw = rows->data;
    r.green = r.raw + RAW_SLOTS * r.raw_slot;
    r.plane_c = r.green + GREEN_SLOTS * 2 * r.hstride + PAD_L;
    r.plane_g = r.plane_c + r.stride;
    r.plane_o = r.plane_g + r.stride;
    for (int i = 0; i < RAW_SLOTS; i++)
        r.raw_tag[i] = -1;
    for (int i = 0; i < GREEN_SLOTS; i++)
        r.green_tag[i] = -1;

    for (int64_t y = y0; y < (int64_t)y1; y++) {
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
                hamilton_row(&r, y);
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
