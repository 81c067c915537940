/*
 * Pixel-format conversion: the format table, the request checks and the
 * dispatch to the unpacking, demosaic and YUV kernels.
 */
#include "internal/framekit_internal.h"

#include <stddef.h>
#include <string.h>

/* The request records are shared with callers built separately: their
 * layout is part of the interface. */
_Static_assert(sizeof(void *) == 8, "the request records assume 64-bit pointers");

/* Adding, resizing or moving a field stops the build here instead of shifting what separately
   built callers pass. The total size is pinned too, since the offsets alone would miss a change
   behind the last field listed. */
_Static_assert(sizeof(JA_MP_CONVERT_PARAM) == 80, "conversion request size");
_Static_assert(offsetof(JA_MP_CONVERT_PARAM, nHeight) == 2, "nHeight offset");
_Static_assert(offsetof(JA_MP_CONVERT_PARAM, enSrcPixelType) == 4, "enSrcPixelType offset");
_Static_assert(offsetof(JA_MP_CONVERT_PARAM, pSrcData) == 8, "pSrcData offset");
_Static_assert(offsetof(JA_MP_CONVERT_PARAM, nSrcDataLen) == 16, "nSrcDataLen offset");
_Static_assert(offsetof(JA_MP_CONVERT_PARAM, enDstPixelType) == 20, "enDstPixelType offset");
_Static_assert(offsetof(JA_MP_CONVERT_PARAM, pDstBuffer) == 24, "pDstBuffer offset");
_Static_assert(offsetof(JA_MP_CONVERT_PARAM, nDstLen) == 32, "nDstLen offset");
_Static_assert(offsetof(JA_MP_CONVERT_PARAM, nDstBufferSize) == 36, "nDstBufferSize offset");
_Static_assert(offsetof(JA_MP_CONVERT_PARAM, nBayerInterpolation) == 40, "nBayerInterpolation offset");

_Static_assert(sizeof(JA_MP_DECODE_PARAM) == 80, "decode request size");
_Static_assert(offsetof(JA_MP_DECODE_PARAM, nSrcDataLen) == 8, "nSrcDataLen offset");
_Static_assert(offsetof(JA_MP_DECODE_PARAM, nDstFormat) == 12, "nDstFormat offset");
_Static_assert(offsetof(JA_MP_DECODE_PARAM, pDstBuffer) == 24, "pDstBuffer offset");
_Static_assert(offsetof(JA_MP_DECODE_PARAM, nDstBufferSize) == 32, "nDstBufferSize offset");

_Static_assert(sizeof(JA_MP_SAVE_IMAGE_PARAM) == 88, "encoding request size");
_Static_assert(offsetof(JA_MP_SAVE_IMAGE_PARAM, pSrcData) == 8, "pSrcData offset");
_Static_assert(offsetof(JA_MP_SAVE_IMAGE_PARAM, nSrcDataLen) == 16, "nSrcDataLen offset");
_Static_assert(offsetof(JA_MP_SAVE_IMAGE_PARAM, nWidth) == 20, "nWidth offset");
_Static_assert(offsetof(JA_MP_SAVE_IMAGE_PARAM, nHeight) == 22, "nHeight offset");
_Static_assert(offsetof(JA_MP_SAVE_IMAGE_PARAM, enImageType) == 24, "enImageType offset");
_Static_assert(offsetof(JA_MP_SAVE_IMAGE_PARAM, pImageBuffer) == 32, "pImageBuffer offset");
_Static_assert(offsetof(JA_MP_SAVE_IMAGE_PARAM, nImageLen) == 40, "nImageLen offset");
_Static_assert(offsetof(JA_MP_SAVE_IMAGE_PARAM, nBufferSize) == 44, "nBufferSize offset");
_Static_assert(offsetof(JA_MP_SAVE_IMAGE_PARAM, nJpgQuality) == 48, "nJpgQuality offset");

/* Bayer phase: bit 0 is the column of the red site, bit 1 its row. */
enum { PH_RG = 0, PH_GR = 1, PH_GB = 2, PH_BG = 3 };

/* sh is the number of bits a 16-bit sample has beyond eight: 2 for 10-bit, 4 for 12-bit and 8 for
   16-bit formats. Packed and 8-bit formats use 0. */
#define MONO(pack, sh) { FK_FAMILY_MONO, pack, sh, 0 }
#define BAYER(pack, sh, ph) { FK_FAMILY_BAYER, pack, sh, ph }

/* Indexed directly by pixel type code, so the order of the entries does not matter. For the
   phases, GB has green and blue on row 0 and red at column 0 of row 1, which gives 0 + 2 = 2. */
static const FkFormat k_formats[] = {
    [JA_PIXEL_MONO8] = MONO(FK_PACK_8, 0),
    [JA_PIXEL_MONO10] = MONO(FK_PACK_16, 2),
    [JA_PIXEL_MONO12] = MONO(FK_PACK_16, 4),
    [JA_PIXEL_MONO10_PACKED] = MONO(FK_PACK_3IN2, 0),
    [JA_PIXEL_MONO12_PACKED] = MONO(FK_PACK_3IN2, 0),
    [JA_PIXEL_BAYGR8] = BAYER(FK_PACK_8, 0, PH_GR),
    [JA_PIXEL_BAYRG8] = BAYER(FK_PACK_8, 0, PH_RG),
    [JA_PIXEL_BAYGB8] = BAYER(FK_PACK_8, 0, PH_GB),
    [JA_PIXEL_BAYBG8] = BAYER(FK_PACK_8, 0, PH_BG),
    [JA_PIXEL_BAYGB10] = BAYER(FK_PACK_16, 2, PH_GB),
    [JA_PIXEL_BAYGB10_PACKED] = BAYER(FK_PACK_3IN2, 0, PH_GB),
    [JA_PIXEL_BAYBG10] = BAYER(FK_PACK_16, 2, PH_BG),
    [JA_PIXEL_BAYBG10_PACKED] = BAYER(FK_PACK_3IN2, 0, PH_BG),
    [JA_PIXEL_BAYRG10] = BAYER(FK_PACK_16, 2, PH_RG),
    [JA_PIXEL_BAYRG10_PACKED] = BAYER(FK_PACK_3IN2, 0, PH_RG),
    [JA_PIXEL_BAYGR10] = BAYER(FK_PACK_16, 2, PH_GR),
    [JA_PIXEL_BAYGR10_PACKED] = BAYER(FK_PACK_3IN2, 0, PH_GR),
    [JA_PIXEL_BAYGB12] = BAYER(FK_PACK_16, 4, PH_GB),
    [JA_PIXEL_BAYGB12_PACKED] = BAYER(FK_PACK_3IN2, 0, PH_GB),
    [JA_PIXEL_BAYBG12] = BAYER(FK_PACK_16, 4, PH_BG),
    [JA_PIXEL_BAYBG12_PACKED] = BAYER(FK_PACK_3IN2, 0, PH_BG),
    [JA_PIXEL_BAYRG12] = BAYER(FK_PACK_16, 4, PH_RG),
    [JA_PIXEL_BAYRG12_PACKED] = BAYER(FK_PACK_3IN2, 0, PH_RG),
    [JA_PIXEL_BAYGR12] = BAYER(FK_PACK_16, 4, PH_GR),
    [JA_PIXEL_BAYGR12_PACKED] = BAYER(FK_PACK_3IN2, 0, PH_GR),
    [JA_PIXEL_YUV422_UYVY] = { FK_FAMILY_YUV_UYVY, FK_PACK_YUV422, 0, 0 },
    [JA_PIXEL_YUV422_YUYV] = { FK_FAMILY_YUV_YUYV, FK_PACK_YUV422, 0, 0 },
    [JA_PIXEL_RGB8] = { FK_FAMILY_RGB, FK_PACK_8, 0, 0 },
    [JA_PIXEL_BAYGR16] = BAYER(FK_PACK_16, 8, PH_GR),
    [JA_PIXEL_BAYRG16] = BAYER(FK_PACK_16, 8, PH_RG),
    [JA_PIXEL_BAYGB16] = BAYER(FK_PACK_16, 8, PH_GB),
    [JA_PIXEL_BAYBG16] = BAYER(FK_PACK_16, 8, PH_BG),
};

/* The bound comes from the highest code in the table, so a new format needs only its entry. The
   result points into static storage and is not to be freed. */
const FkFormat *fk_format(uint32_t code)
{
    if (code >= sizeof(k_formats) / sizeof(k_formats[0]))
        return NULL;
    return &k_formats[code];
}

/* Counts the pixels of the whole frame, not of a row, because rows follow one another without
   padding. A 5 x 3 frame in 3IN2 packing has 15 pixels and takes 45 / 2 = 22 bytes. */
uint64_t fk_frame_bytes(const FkFormat *f, uint64_t pixels)
{
    switch (f->packing) {
    case FK_PACK_8:
        return f->family == FK_FAMILY_RGB ? 3 * pixels : pixels;
    case FK_PACK_16:
        return 2 * pixels;
    case FK_PACK_3IN2:
        /* An odd last pixel needs only the byte holding its top bits. */
        return 3 * pixels / 2;
    case FK_PACK_YUV422:
        /* Two pixels share four bytes, and a lone last pixel still takes a full group: 5 pixels
           need 4 * 3 = 12 bytes. */
        return 4 * ((pixels + 1) / 2);
    }
    /* A packing not handled above asks for more than a source length can offer, so the length
       check in JA_MP_ConvertPixelType turns it down. */
    return UINT64_MAX;
}

/* Does no checks of its own: the caller has to make sure that src holds fk_frame_bytes, that dst
   has room for the result and that the two do not overlap. The handle and the interpolation matter
   to the Bayer branch only, which is also the one that can fail after it has started. */
int fk_convert_frame(FkHandle *h, const FkFormat *f, const uint8_t *src,
                     uint32_t width, uint32_t height, uint32_t interpolation,
                     uint8_t *dst)
{
    const uint64_t pixels = (uint64_t)width * height;
    switch (f->family) {
    case FK_FAMILY_MONO:
        fk_mono_frame(f, src, pixels, dst);
        return JA_MP_OK;
    case FK_FAMILY_BAYER:
        return fk_demosaic(h, f, src, width, height, interpolation, dst);
    case FK_FAMILY_YUV_UYVY:
    case FK_FAMILY_YUV_YUYV:
        fk_yuv_frame(src, f->family == FK_FAMILY_YUV_YUYV, pixels, dst);
        return JA_MP_OK;
    case FK_FAMILY_RGB:
        /* The source is already in the output layout; memcpy relies on the buffers being apart. */
        memcpy(dst, src, pixels * 3);
        return JA_MP_OK;
    }
    return JA_MP_E_SUPPORT;
}

/* Treats both ranges as half-open, so buffers that merely touch are accepted: 10 bytes at 100 and
   a range starting at 110 do not overlap, as 110 < 110 is false. The addresses are compared as
   integers because ordering pointers into unrelated objects is undefined in C. */
static int ranges_overlap(const uint8_t *a, uint64_t alen, const uint8_t *b, uint64_t blen)
{
    const uintptr_t pa = (uintptr_t)a, pb = (uintptr_t)b;
    return pa < pb + blen && pb < pa + alen;
}

/* Checks the whole request before a byte is written, and the order decides which code the caller
   sees: handle, missing fields, formats, source length, room, overlap. nDstLen changes only on
   success, so after an error it still holds what the caller put there. */
FRAMEKIT_API int JA_MP_ConvertPixelType(void *handle, JA_MP_CONVERT_PARAM *p)
{
    FkHandle *h = fk_handle_get(handle);
    if (!h)
        return JA_MP_E_HANDLE;
    if (!p || !p->pSrcData || !p->pDstBuffer || p->nWidth == 0 || p->nHeight == 0)
        return JA_MP_E_PARAMETER;

    const FkFormat *f = fk_format(p->enSrcPixelType);
    if (!f)
        return JA_MP_E_SUPPORT;
    /* Each family has a single target: mono becomes MONO8, and Bayer, YUV and RGB become RGB8.
       Mono to RGB8 is therefore refused. */
    const uint32_t want = f->family == FK_FAMILY_MONO ? JA_PIXEL_MONO8 : JA_PIXEL_RGB8;
    if (p->enDstPixelType != want)
        return JA_MP_E_SUPPORT;
    /* Other families ignore the interpolation, so a stray value there does no harm. */
    if (f->family == FK_FAMILY_BAYER && p->nBayerInterpolation > JA_BAYER_HAMILTON)
        return JA_MP_E_PARAMETER;

    /* The cast widens before the multiplication; the product of two 16-bit sizes could otherwise
       overflow int. */
    const uint64_t pixels = (uint64_t)p->nWidth * p->nHeight;
    const uint64_t in_bytes = fk_frame_bytes(f, pixels);
    const uint64_t out_bytes = pixels * fk_display_bpp(f);
    /* A longer source is accepted and its tail ignored. */
    if (p->nSrcDataLen < in_bytes)
        return JA_MP_E_PARAMETER;
    /* Has its own code, so a caller can tell a buffer that is too small from a bad request. */
    if (p->nDstBufferSize < out_bytes)
        return JA_MP_E_BUFOVER;
    /* Converting in place is refused, as the kernels would overwrite source pixels they still have
       to read. Only the bytes really used count, not the full buffer lengths. */
    if (ranges_overlap(p->pSrcData, in_bytes, p->pDstBuffer, out_bytes))
        return JA_MP_E_PARAMETER;

    const int rc = fk_convert_frame(h, f, p->pSrcData, p->nWidth, p->nHeight,
                                    p->nBayerInterpolation, p->pDstBuffer);
    /* The cast loses nothing: out_bytes is no larger than nDstBufferSize, which the offsets above
       limit to four bytes. */
    if (rc == JA_MP_OK)
        p->nDstLen = (uint32_t)out_bytes;
    return rc;
}
