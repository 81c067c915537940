#include "internal/sync.h"
#include "internal/frame_queue.h"

#include <glib.h>
#include <linux/futex.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

/* A consumer blocked in a pop with the queue empty. The producer of the
 * next frame copies it straight into the consumer's buffer, on its own
 * thread, while the frame is still in that core's caches, and gives the
 * lent buffer back at once; the consumer only wakes to return.
 *
 * The consumer sleeps on its state word (a futex), not on a condition
 * variable: a condition variable must be signalled under the queue lock
 * (the waiter lives on the consumer's stack), and the consumer, woken on
 * the producer's core, would then block on that lock at once and cost a
 * second pair of switches per frame. DONE is the only state the consumer
 * returns on without the lock; the producer stores it last and wakes the
 * word afterwards, a wake that at worst reaches an address reused by then,
 * which futex waiters take as a spurious wake-up. */
enum {
    WAITER_WAITING,           /* in the queue's waiters */
    WAITER_FILLING,           /* a producer is copying into dst */
    WAITER_DONE,              /* rc and the copy are final */
    WAITER_WOKEN              /* taken off by a stop or a loss: look again */
};

typedef struct JasFrameWaiter {
    uint8_t *dst;
    size_t dst_size;
    GrabFrameInfo *info;
    int state;                /* WAITER_*: set under the queue lock, except DONE */
    int rc;                   /* at DONE */
} JasFrameWaiter;

/* Sleeps while *word holds expected, until woken or the deadline
 * (g_get_monotonic_time(); <0: none). */
static void word_wait(int *word, int expected, gint64 deadline_us)
{
    struct timespec ts, *timeout = NULL;
    if (deadline_us >= 0) {
        gint64 left = deadline_us - g_get_monotonic_time();
        if (left <= 0)
            return;
        ts.tv_sec = (time_t)(left / G_USEC_PER_SEC);
        ts.tv_nsec = (long)((left % G_USEC_PER_SEC) * 1000);
        timeout = &ts;
    }
    syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, expected, timeout, NULL, 0);
}

static void word_wake(int *word)
{
    syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, 1, NULL, NULL, 0);
}

static int waiter_state(JasFrameWaiter *w)
{
    return __atomic_load_n(&w->state, __ATOMIC_ACQUIRE);
}

static void set_waiter_state(JasFrameWaiter *w, int state)
{
    __atomic_store_n(&w->state, state, __ATOMIC_RELEASE);
}

struct JasFrameQueue {
    gint refcount;
    JasMutex lock;
    JasFrameSlot *slots;
    unsigned n_slots;
    GQueue free_slots;        /* JasFrameSlot*, owned by nobody */
    GQueue ready;             /* oldest first */
    GQueue waiters;           /* JasFrameWaiter* still WAITING, oldest first;
                               * while any, ready stays empty */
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
    g_queue_init(&q->free_slots);
    g_queue_init(&q->ready);
    g_queue_init(&q->waiters);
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
    g_queue_clear(&q->waiters);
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

/* Copies a ready slot's frame into a consumer's buffer, unlocked (the
 * slot is the caller's until it goes back to the free list), then frees
 * the slot and gives its lent buffer back. JA_OK, or JA_E_BUFOVER when
 * the frame does not fit (it is then dropped and counted lost). */
static int deliver(JasFrameQueue *q, JasFrameSlot *slot, uint8_t *dst, size_t dst_size, GrabFrameInfo *info)
{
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

void jas_frame_queue_push(JasFrameQueue *q, JasFrameSlot *slot)
{
    jas_mutex_lock(&q->lock);
    q->stats.frames++;
    q->stats.bytes += slot->length;
    JasFrameWaiter *w = q->stopped ? NULL : g_queue_pop_head(&q->waiters);
    if (w == NULL) {
        g_queue_push_tail(&q->ready, slot);
        jas_mutex_unlock(&q->lock);
        return;
    }
    /* Once FILLING, the consumer waits for the copy, whatever its time-out
     * or a stop says, so its buffer and record stay valid until DONE. */
    set_waiter_state(w, WAITER_FILLING);
    jas_mutex_unlock(&q->lock);

    w->rc = deliver(q, slot, w->dst, w->dst_size, w->info);
    set_waiter_state(w, WAITER_DONE);
    word_wake(&w->state); /* w may be gone already: see JasFrameWaiter */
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
    JasFrameWaiter w = {.dst = dst, .dst_size = dst_size, .info = info};

    jas_mutex_lock(&q->lock);
    for (;;) {
        if (q->stopped) {
            jas_mutex_unlock(&q->lock);
            return JA_E_CALLORDER;
        }
        JasFrameSlot *slot = g_queue_pop_head(&q->ready);
        if (slot != NULL) {
            jas_mutex_unlock(&q->lock);
            return deliver(q, slot, dst, dst_size, info);
        }
        if (q->lost) {
            jas_mutex_unlock(&q->lock);
            return JA_E_NETER;
        }
        if (g_get_monotonic_time() >= deadline) {
            jas_mutex_unlock(&q->lock);
            return JA_E_NODATA;
        }

        /* Nothing waiting: the next frame's producer fills dst. */
        set_waiter_state(&w, WAITER_WAITING);
        g_queue_push_tail(&q->waiters, &w);
        jas_mutex_unlock(&q->lock);
        int state;
        while ((state = waiter_state(&w)) == WAITER_WAITING && g_get_monotonic_time() < deadline)
            word_wait(&w.state, WAITER_WAITING, deadline);
        if (state == WAITER_WAITING || state == WAITER_WOKEN) {
            jas_mutex_lock(&q->lock);
            state = waiter_state(&w);
            if (state == WAITER_WAITING) {
                /* Timed out: look once more, then give up. */
                g_queue_remove(&q->waiters, &w);
                continue;
            }
            if (state == WAITER_WOKEN)
                continue;
            /* A producer took it just now. */
            jas_mutex_unlock(&q->lock);
        }
        /* A producer has it: FILLING, or already DONE. */
        while ((state = waiter_state(&w)) != WAITER_DONE)
            word_wait(&w.state, state, -1);
        return w.rc;
    }
}

/* Sends every consumer still waiting for a frame back to look again;
 * under the queue lock, which keeps each waiter alive until it is woken. */
static void wake_waiters(JasFrameQueue *q)
{
    JasFrameWaiter *w;
    while ((w = g_queue_pop_head(&q->waiters)) != NULL) {
        set_waiter_state(w, WAITER_WOKEN);
        word_wake(&w->state);
    }
}

void jas_frame_queue_stop(JasFrameQueue *q)
{
    jas_mutex_lock(&q->lock);
    q->stopped = TRUE;
    wake_waiters(q);
    jas_mutex_unlock(&q->lock);
}

void jas_frame_queue_mark_lost(JasFrameQueue *q)
{
    jas_mutex_lock(&q->lock);
    q->lost = TRUE;
    wake_waiters(q);
    jas_mutex_unlock(&q->lock);
}

void jas_frame_queue_stats(JasFrameQueue *q, JasFrameQueueStats *out)
{
    jas_mutex_lock(&q->lock);
    *out = q->stats;
    jas_mutex_unlock(&q->lock);
}
