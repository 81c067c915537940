/*
 * Handles: creation, destruction and the scratch memory they own.
 *
 * A handle given to callers is a token, not the address of its block: a
 * slot number and the slot's generation. Destroying a handle bumps the
 * generation, so a stale token is refused without touching freed memory,
 * and a block reused for a new handle is never reached through an old one.
 */
#include "internal/framekit_internal.h"

#include <pthread.h>
#include <stdlib.h>

#include <turbojpeg.h>

typedef struct FkSlot {
    FkHandle *handle;     /* NULL while the slot is free */
    uint32_t generation;  /* bumped whenever the slot is freed */
} FkSlot;

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static FkSlot *g_slots;
static uint32_t g_count;

/* Token layout: generation in the top 32 bits, slot + 1 in the low 32 bits,
 * so no token is NULL. */
static void *make_token(uint32_t slot, uint32_t generation)
{
    return (void *)(((uintptr_t)generation << 32) | ((uintptr_t)slot + 1u));
}

static int token_slot(void *token, uint32_t *slot, uint32_t *generation)
{
    const uintptr_t v = (uintptr_t)token;
    const uint32_t low = (uint32_t)(v & 0xffffffffu);
    if (low == 0)
        return 0;
    *slot = low - 1u;
    *generation = (uint32_t)(v >> 32);
    return 1;
}

FRAMEKIT_API void *JA_MP_CreateHandle(void)
{
    FkHandle *h = calloc(1, sizeof(*h));
    if (!h)
        return NULL;

    void *token = NULL;
    pthread_mutex_lock(&g_lock);
    uint32_t i = 0;
    while (i < g_count && g_slots[i].handle)
        ++i;
    if (i == g_count && g_count < UINT32_MAX / 2) {
        const uint32_t grown = g_count ? g_count * 2 : 16;
        FkSlot *slots = realloc(g_slots, (size_t)grown * sizeof(*slots));
        if (slots) {
            for (uint32_t k = g_count; k < grown; ++k) {
                slots[k].handle = NULL;
                slots[k].generation = 0;
            }
            g_slots = slots;
            g_count = grown;
        }
    }
    if (i < g_count) {
        g_slots[i].handle = h;
        token = make_token(i, g_slots[i].generation);
    }
    pthread_mutex_unlock(&g_lock);
    if (!token)
        free(h);
    return token;
}

/* Takes the handle out of the registry; NULL when the token is not live. */
static FkHandle *take(void *token)
{
    uint32_t slot, generation;
    FkHandle *h = NULL;
    if (!token_slot(token, &slot, &generation))
        return NULL;
    pthread_mutex_lock(&g_lock);
    if (slot < g_count && g_slots[slot].handle && g_slots[slot].generation == generation) {
        h = g_slots[slot].handle;
        g_slots[slot].handle = NULL;
        g_slots[slot].generation++;
    }
    pthread_mutex_unlock(&g_lock);
    return h;
}

FRAMEKIT_API int JA_MP_DestroyHandle(void *handle)
{
    if (!handle)
        return JA_MP_OK;
    FkHandle *h = take(handle);
    if (!h)
        return JA_MP_E_HANDLE;
    if (h->tj_compress)
        tjDestroy(h->tj_compress);
    if (h->tj_decompress)
        tjDestroy(h->tj_decompress);
    tjFree(h->jpeg_out);
    free(h->rows.data);
    free(h->image.data);
    free(h);
    return JA_MP_OK;
}

FkHandle *fk_handle_get(void *handle)
{
    uint32_t slot, generation;
    FkHandle *h = NULL;
    if (!token_slot(handle, &slot, &generation))
        return NULL;
    pthread_mutex_lock(&g_lock);
    if (slot < g_count && g_slots[slot].generation == generation)
        h = g_slots[slot].handle;
    pthread_mutex_unlock(&g_lock);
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
