/*
 * BMP writer: BITMAPFILEHEADER + BITMAPINFOHEADER, 24-bit BGR or 8-bit
 * with a grey palette, rows bottom-up and padded to four bytes.
 */
#include "internal/framekit_internal.h"

#include <string.h>

#define BMP_FILE_HEADER 14
#define BMP_INFO_HEADER 40
#define BMP_PALETTE (256 * 4)

/* Here bpp counts bytes, not bits. Width 5 at bpp 3 gives (15 + 3) & ~3 = 16. */
static uint64_t row_bytes(uint32_t width, unsigned bpp)
{
    return ((uint64_t)width * bpp + 3) & ~(uint64_t)3;
}

/* 54 bytes at bpp 3, and 14 + 40 + 1024 = 1078 at bpp 1. The same sum is the offset of the pixels. */
static uint64_t header_bytes(unsigned bpp)
{
    return BMP_FILE_HEADER + BMP_INFO_HEADER + (bpp == 1 ? BMP_PALETTE : 0);
}

/* The room fk_bmp_write needs in out: 5 x 2 pixels at bpp 3 take 54 + 16 * 2 = 86 bytes. */
uint64_t fk_bmp_size(uint32_t width, uint32_t height, unsigned bpp)
{
    return header_bytes(bpp) + row_bytes(width, bpp) * height;
}

static void put16(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

/* Writes the low byte first on any host and needs no alignment, which matters as the header fields
   start at odd multiples of two. */
static void put32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

/* Expects source rows without padding, RGB at bpp 3 or grey at bpp 1. Nothing is checked here: the
   caller provides the room, and the total must fit the header's 32-bit size fields. */
void fk_bmp_write(const uint8_t *pixels, uint32_t width, uint32_t height,
                  unsigned bpp, uint8_t *out)
{
    const uint64_t stride = row_bytes(width, bpp);
    const uint32_t offset = (uint32_t)header_bytes(bpp);
    const uint32_t image = (uint32_t)(stride * height);

    uint8_t *fh = out;
    fh[0] = 'B';
    fh[1] = 'M';
    put32(fh + 2, offset + image);
    put32(fh + 6, 0);
    put32(fh + 10, offset);

    uint8_t *ih = out + BMP_FILE_HEADER;
    put32(ih + 0, BMP_INFO_HEADER);
    put32(ih + 4, width);
    put32(ih + 8, height);          /* positive: bottom-up */
    put16(ih + 12, 1);              /* planes */
    put16(ih + 14, bpp * 8);
    put32(ih + 16, 0);              /* BI_RGB */
    put32(ih + 20, image);
    /* The unit is pixels per metre: 2835 * 0.0254 is about 72 per inch. */
    put32(ih + 24, 2835);           /* 72 dpi */
    put32(ih + 28, 2835);
    put32(ih + 32, bpp == 1 ? 256 : 0);
    put32(ih + 36, 0);

    if (bpp == 1) {
        uint8_t *pal = ih + BMP_INFO_HEADER;
        for (unsigned i = 0; i < 256; i++) {
            pal[4 * i] = pal[4 * i + 1] = pal[4 * i + 2] = (uint8_t)i;
            pal[4 * i + 3] = 0;
        }
    }

    const size_t line = (size_t)width * bpp;
    const size_t pad = (size_t)(stride - line);
    for (uint32_t y = 0; y < height; y++) {
        /* Output row 0 takes the last source row; with height 2, y = 0 reads row 1. */
        const uint8_t *s = pixels + (size_t)(height - 1 - y) * line;
        uint8_t *d = out + offset + (size_t)y * stride;
        if (bpp == 1) {
            memcpy(d, s, line);
        } else {
            for (size_t x = 0; x < width; x++) {
                d[3 * x] = s[3 * x + 2];
                d[3 * x + 1] = s[3 * x + 1];
                d[3 * x + 2] = s[3 * x];
            }
        }
        /* Clears the padding so that stale buffer content does not end up in the file. */
        memset(d + line, 0, pad);
    }
}
