/*
 * Encoding of one frame as a BMP or JPEG file in the caller's buffer.
 */
#include "internal/framekit_internal.h"

#include <string.h>

/* Saved Bayer frames are interpolated bilinearly: the request carries no
 * interpolation, and bilinear is the usual choice for stored images. */
#define FK_SAVE_INTERPOLATION JA_BAYER_BILINEAR

FRAMEKIT_API int JA_MP_SaveImage(void *handle, JA_MP_SAVE_IMAGE_PARAM *p)
{
    FkHandle *h = fk_handle_get(handle);
    if (!h)
        return JA_MP_E_HANDLE;
    if (!p || !p->pSrcData || !p->pImageBuffer || p->nWidth == 0 || p->nHeight == 0)
        return JA_MP_E_PARAMETER;
    const FkFormat *f = fk_format(p->enSrcPixelType);
    if (!f)
        return JA_MP_E_SUPPORT;
    if (p->enImageType != JA_MP_IMAGE_BMP && p->enImageType != JA_MP_IMAGE_JPEG)
        return JA_MP_E_SUPPORT;
    if (p->enImageType == JA_MP_IMAGE_JPEG && (p->nJpgQuality < 1 || p->nJpgQuality > 100))
        return JA_MP_E_PARAMETER;

    const uint32_t w = p->nWidth, ht = p->nHeight;
    const uint64_t pixels = (uint64_t)w * ht;
    const uint64_t in_bytes = fk_frame_bytes(f, pixels);
    if (p->nSrcDataLen < in_bytes)
        return JA_MP_E_PARAMETER;
    const unsigned bpp = fk_display_bpp(f);

    const uint64_t bmp_bytes = fk_bmp_size(w, ht, bpp);
    if (p->enImageType == JA_MP_IMAGE_BMP && bmp_bytes > p->nBufferSize)
        return JA_MP_E_BUFOVER;

    /* Mono8 and RGB8 frames are encoded as they stand; the others are
     * converted into the handle's image buffer first. */
    const uint8_t *pixels_8 = p->pSrcData;
    const int direct = f->packing == FK_PACK_8
                       && (f->family == FK_FAMILY_MONO || f->family == FK_FAMILY_RGB);
    if (!direct) {
        const uint64_t bytes = pixels * bpp;
        if (bytes > SIZE_MAX || fk_scratch_reserve(&h->image, (size_t)bytes) != JA_MP_OK)
            return JA_MP_E_RESOURCE;
        const int rc = fk_convert_frame(h, f, p->pSrcData, w, ht, FK_SAVE_INTERPOLATION,
                                        h->image.data);
        if (rc != JA_MP_OK)
            return rc;
        pixels_8 = h->image.data;
    }

    if (p->enImageType == JA_MP_IMAGE_BMP) {
        fk_bmp_write(pixels_8, w, ht, bpp, p->pImageBuffer);
        p->nImageLen = (uint32_t)bmp_bytes;
        return JA_MP_OK;
    }
    uint32_t length = 0;
    const int rc = fk_jpeg_encode(h, pixels_8, w, ht, bpp, (int)p->nJpgQuality,
                                  p->pImageBuffer, p->nBufferSize, &length);
    if (rc == JA_MP_OK)
        p->nImageLen = length;
    return rc;
}
