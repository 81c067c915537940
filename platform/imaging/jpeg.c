/*
 * JPEG through TurboJPEG: decoding of compressed frames and encoding of
 * saved images.
 */
#include "internal/framekit_internal.h"

#include <limits.h>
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

    /* The stream is written into the handle's own buffer, sized for the
     * worst case of this frame so that TurboJPEG never reallocates it: a
     * buffer it grew belongs to the compressor instance that grew it, and
     * once a failure drops that instance the next one would leak it. The
     * stream is copied out when it fits the caller's buffer. */
    const int pf = bpp == 1 ? TJPF_GRAY : TJPF_RGB;
    const int samp = bpp == 1 ? TJSAMP_GRAY : TJSAMP_420;
    const unsigned long need = tjBufSize((int)width, (int)height, samp);
    if (need == (unsigned long)-1)
        return JA_MP_E_PARAMETER;
    if (need > (unsigned long)INT_MAX)
        return JA_MP_E_RESOURCE;
    if (need > h->jpeg_out_size) {
        unsigned char *grown = tjAlloc((int)need);
        if (!grown)
            return JA_MP_E_RESOURCE;
        tjFree(h->jpeg_out);
        h->jpeg_out = grown;
        h->jpeg_out_size = need;
    }
    unsigned long size = h->jpeg_out_size;
    const int rc = tjCompress2(h->tj_compress, pixels, (int)width, 0, (int)height, pf,
                               &h->jpeg_out, &size, samp, quality, TJFLAG_NOREALLOC);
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
