#include "internal/sync.h"
#include "internal/frame_queue.h"

#include <glib.h>
#include <string.h>

struct JasFrameQueue {
    gint refcount;
    JasMutex lock;
    JasCond ready_cond;
    JasFrameSlot *slots;
    unsigned n_slots;
    GQueue free_slots;        /* JasFrameSlot*, owned by nobody */
    GQueue ready;             /* oldest first */
    gboolean stopped;
    gboolean lost;            /* the device is gone: no frame will come */
    JasFrameQueueStats stats;
    /* Lent queues: where the producer's buffers go back. */
    JasFrameGiveBack give_back;
    void *owner;
    void (*owner_free)(void *);
};

/* Takes the lent buffer off a slot that leaves a frame behind; the caller
 * gives it back once the queue lock is released. */
static void *take_lent(JasFrameSlot *slot)
{
    void *lent = slot->lent;
    slot->lent = NULL;
    return lent;
}

static void give_back(JasFrameQueue *q, void *lent)
{
    if (lent != NULL)
        q->give_back(q->owner, lent);
}

JasFrameQueue *jas_frame_queue_new(unsigned slots, size_t capacity)
{
    if (slots == 0 || capacity == 0)
        return NULL;
    JasFrameQueue *q = g_try_new0(JasFrameQueue, 1);
    if (q == NULL)
        return NULL;
    q->refcount = 1;
    jas_mutex_init(&q->lock);
    jas_cond_init(&q->ready_cond);
    g_queue_init(&q->free_slots);
    g_queue_init(&q->ready);
    q->slots = g_try_new0(JasFrameSlot, slots);
    q->n_slots = slots;
    if (q->slots == NULL) {
        jas_frame_queue_unref(q);
        return NULL;
    }
    for (unsigned i = 0; i < slots; i++) {
        q->slots[i].data = g_try_malloc(capacity);
        if (q->slots[i].data == NULL) {
            jas_frame_queue_unref(q);
            return NULL;
        }
        q->slots[i].capacity = capacity;
        g_queue_push_tail(&q->free_slots, &q->slots[i]);
    }
    return q;
}

JasFrameQueue *jas_frame_queue_ref(JasFrameQueue *q)
{
    g_atomic_int_inc(&q->refcount);
    return q;
}

void jas_frame_queue_unref(JasFrameQueue *q)
{
    if (q == NULL || !g_atomic_int_dec_and_test(&q->refcount))
        return;
    if (q->slots != NULL) {
        for (unsigned i = 0; i < q->n_slots; i++) {
            if (q->give_back != NULL)
                give_back(q, take_lent(&q->slots[i]));
            else
                g_free(q->slots[i].data);
        }
        g_free(q->slots);
    }
    if (q->owner_free != NULL)
        q->owner_free(q->owner);
    g_queue_clear(&q->free_slots);
    g_queue_clear(&q->ready);
    jas_cond_clear(&q->ready_cond);
    jas_mutex_clear(&q->lock);
    g_free(q);
}

void jas_frame_queue_lend(JasFrameQueue *q, JasFrameGiveBack give_back_fn, void *owner, void (*owner_free)(void *))
{
    jas_mutex_lock(&q->lock);
    for (unsigned i = 0; i < q->n_slots; i++) {
        g_free(q->slots[i].data);
        q->slots[i].data = NULL;
        q->slots[i].capacity = 0;
    }
    q->give_back = give_back_fn;
    q->owner = owner;
    q->owner_free = owner_free;
    jas_mutex_unlock(&q->lock);
}

void jas_frame_queue_drain(JasFrameQueue *q)
{
    GSList *lent = NULL;
    jas_mutex_lock(&q->lock);
    JasFrameSlot *slot;
    while ((slot = g_queue_pop_head(&q->ready)) != NULL) {
        if (slot->lent != NULL)
            lent = g_slist_prepend(lent, take_lent(slot));
        g_queue_push_tail(&q->free_slots, slot);
    }
    jas_mutex_unlock(&q->lock);
    for (GSList *l = lent; l != NULL; l = l->next)
        give_back(q, l->data);
    g_slist_free(lent);
}

JasFrameSlot *jas_frame_queue_acquire(JasFrameQueue *q)
{
    JasFrameSlot *slot = NULL;
    void *lent = NULL;
    jas_mutex_lock(&q->lock);
    if (!q->stopped) {
        slot = g_queue_pop_head(&q->free_slots);
        if (slot == NULL) {
            /* Every slot is waiting for the consumer or being copied out:
             * the oldest waiting frame makes room for the new one. */
            slot = g_queue_pop_head(&q->ready);
            if (slot != NULL) {
                q->stats.lost++;
                lent = take_lent(slot);
            }
        }
    }
    jas_mutex_unlock(&q->lock);
    give_back(q, lent);
    return slot;
}

void jas_frame_queue_push(JasFrameQueue *q, JasFrameSlot *slot)
{
    jas_mutex_lock(&q->lock);
    q->stats.frames++;
    q->stats.bytes += slot->length;
    g_queue_push_tail(&q->ready, slot);
    jas_cond_signal(&q->ready_cond);
    jas_mutex_unlock(&q->lock);
}

void jas_frame_queue_discard(JasFrameQueue *q, JasFrameSlot *slot)
{
    jas_mutex_lock(&q->lock);
    q->stats.lost++;
    void *lent = take_lent(slot);
    g_queue_push_tail(&q->free_slots, slot);
    jas_mutex_unlock(&q->lock);
    give_back(q, lent);
}

int jas_frame_queue_pop(JasFrameQueue *q, void *dst, size_t dst_size, GrabFrameInfo *info,
                        unsigned timeout_ms)
{
    gint64 deadline = g_get_monotonic_time() + (gint64)timeout_ms * G_TIME_SPAN_MILLISECOND;
    JasFrameSlot *slot = NULL;

    jas_mutex_lock(&q->lock);
    for (;;) {
        if (q->stopped) {
            jas_mutex_unlock(&q->lock);
            return JA_E_CALLORDER;
        }
        slot = g_queue_pop_head(&q->ready);
        if (slot != NULL)
            break;
        if (q->lost) {
            jas_mutex_unlock(&q->lock);
            return JA_E_NETER;
        }
        if (!jas_cond_wait_until(&q->ready_cond, &q->lock, deadline)) {
            slot = g_queue_pop_head(&q->ready);
            if (slot != NULL && !q->stopped)
                break;
            if (slot != NULL)
                g_queue_push_head(&q->ready, slot);
            jas_mutex_unlock(&q->lock);
            return q->stopped ? JA_E_CALLORDER : JA_E_NODATA;
        }
    }
    jas_mutex_unlock(&q->lock);

    /* The slot is ours until it goes back to the free list: copy unlocked. */
    int rc = JA_OK;
    if (slot->length > dst_size) {
        rc = JA_E_BUFOVER;
    } else {
        memcpy(dst, slot->data, slot->length);
        *info = slot->info;
    }

    jas_mutex_lock(&q->lock);
    if (rc != JA_OK)
        q->stats.lost++;
    void *lent = take_lent(slot);
    g_queue_push_tail(&q->free_slots, slot);
    jas_mutex_unlock(&q->lock);
    give_back(q, lent);
    return rc;
}

void jas_frame_queue_stop(JasFrameQueue *q)
{
    jas_mutex_lock(&q->lock);
    q->stopped = TRUE;
    jas_cond_broadcast(&q->ready_cond);
    jas_mutex_unlock(&q->lock);
}

void jas_frame_queue_mark_lost(JasFrameQueue *q)
{
    jas_mutex_lock(&q->lock);
    q->lost = TRUE;
    jas_cond_broadcast(&q->ready_cond);
    jas_mutex_unlock(&q->lock);
}

void jas_frame_queue_stats(JasFrameQueue *q, JasFrameQueueStats *out)
{
    jas_mutex_lock(&q->lock);
    *out = q->stats;
    jas_mutex_unlock(&q->lock);
}
