/*
 * JPEG through TurboJPEG: decoding of compressed frames and encoding of
 * saved images.
 */
#include "internal/framekit_internal.h"

#include <string.h>

#include <turbojpeg.h>

/* After a failed call a TurboJPEG instance can fail the next, valid stream
 * (seen with a truncated stream followed by a complete one), so a failure
 * drops the instance and the next call starts with a fresh one. */
static void drop_instance(void **instance)
{
    tjDestroy(*instance);
    *instance = NULL;
}

FRAMEKIT_API int JA_MP_Decode(void *handle, JA_MP_DECODE_PARAM *p)
{
    FkHandle *h = fk_handle_get(handle);
    if (!h)
        return JA_MP_E_HANDLE;
    if (!p || !p->pSrcData || p->nSrcDataLen == 0 || !p->pDstBuffer)
        return JA_MP_E_PARAMETER;
    if (p->nDstFormat != JA_MP_DECODE_RGB8)
        return JA_MP_E_SUPPORT;
    if (!h->tj_decompress && !(h->tj_decompress = tjInitDecompress()))
        return JA_MP_E_RESOURCE;

    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(h->tj_decompress, p->pSrcData, p->nSrcDataLen,
                            &width, &height, &subsamp, &colorspace) != 0
        || width <= 0 || height <= 0) {
        drop_instance(&h->tj_decompress);
        return JA_MP_E_DATA;
    }

    /* The size comes from the stream: check it before decoding a byte. */
    const uint64_t bytes = (uint64_t)width * (uint64_t)height * 3;
    if (bytes > p->nDstBufferSize)
        return JA_MP_E_BUFOVER;

    if (tjDecompress2(h->tj_decompress, p->pSrcData, p->nSrcDataLen, p->pDstBuffer,
                      width, 0, height, TJPF_RGB, 0) != 0) {
        drop_instance(&h->tj_decompress);
        return JA_MP_E_DATA;   /* includes a truncated stream */
    }

    p->nWidth = (uint32_t)width;
    p->nHeight = (uint32_t)height;
    p->nDstLen = (uint32_t)bytes;
    return JA_MP_OK;
}

int fk_jpeg_encode(FkHandle *h, const uint8_t *pixels, uint32_t width,
                   uint32_t height, unsigned bpp, int quality, uint8_t *out,
                   uint32_t capacity, uint32_t *length)
{
    if (!h->tj_compress && !(h->tj_compress = tjInitCompress()))
        return JA_MP_E_RESOURCE;

    /* TurboJPEG writes into a buffer of its own, grown as needed and kept
     * by the handle: its no-reallocation mode assumes a worst-case sized
     * buffer, which the caller's is not. The stream is copied out when it
     * fits. */
    unsigned long size = h->jpeg_out_size;
    const int pf = bpp == 1 ? TJPF_GRAY : TJPF_RGB;
    const int samp = bpp == 1 ? TJSAMP_GRAY : TJSAMP_420;
    const int rc = tjCompress2(h->tj_compress, pixels, (int)width, 0, (int)height, pf,
                               &h->jpeg_out, &size, samp, quality, 0);
    if (h->jpeg_out)
        h->jpeg_out_size = size > h->jpeg_out_size ? size : h->jpeg_out_size;
    if (rc != 0) {
        drop_instance(&h->tj_compress);
        return JA_MP_E_RESOURCE;
    }
    if (size > capacity)
        return JA_MP_E_BUFOVER;
    memcpy(out, h->jpeg_out, size);
    *length = (uint32_t)size;
    return JA_MP_OK;
}
