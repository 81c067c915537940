/*
 * Handles: creation, destruction and the scratch memory they own.
 */
#include "internal/framekit_internal.h"

#include <stdlib.h>

#include <turbojpeg.h>

FRAMEKIT_API void *JA_MP_CreateHandle(void)
{
    FkHandle *h = calloc(1, sizeof(*h));
    if (!h)
        return NULL;
    h->magic = FK_HANDLE_MAGIC;
    return h;
}

FRAMEKIT_API int JA_MP_DestroyHandle(void *handle)
{
    if (!handle)
        return JA_MP_OK;
    FkHandle *h = fk_handle_get(handle);
    if (!h)
        return JA_MP_E_HANDLE;
    if (h->tj_compress)
        tjDestroy(h->tj_compress);
    if (h->tj_decompress)
        tjDestroy(h->tj_decompress);
    tjFree(h->jpeg_out);
    free(h->rows.data);
    free(h->image.data);
    /* Clearing the magic turns a later use of the stale pointer into
     * JA_MP_E_HANDLE as long as the memory was not reused. */
    h->magic = 0;
    free(h);
    return JA_MP_OK;
}

FkHandle *fk_handle_get(void *handle)
{
    FkHandle *h = handle;
    if (!h || h->magic != FK_HANDLE_MAGIC)
        return NULL;
    return h;
}

int fk_scratch_reserve(FkScratch *s, size_t size)
{
    if (s->capacity >= size)
        return JA_MP_OK;
    uint8_t *p = malloc(size);
    if (!p)
        return JA_MP_E_RESOURCE;
    free(s->data);
    s->data = p;
    s->capacity = size;
    return JA_MP_OK;
}
