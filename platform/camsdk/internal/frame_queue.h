/* The layer's frame queue of one grabbing handle.
 *
 * A fixed set of slots, each with a buffer of the capacity given at
 * creation. The producer (a backend thread) takes a free slot, fills it
 * without any lock held, and pushes it; when no slot is free the oldest
 * ready frame is recycled (counted as lost). Consumers pop with a time-out
 * and copy out of the slot without the queue lock; a consumer already
 * waiting when a frame is pushed gets it copied into its buffer by the
 * pushing thread instead, which keeps the copy on the core that has just
 * received the frame. Either way the frame is copied once. All calls are
 * thread-safe; the queue is reference-counted so that a consumer blocked
 * in a pop keeps it alive across a stop.
 *
 * A producer that receives frames into buffers of its own can lend them
 * instead (jas_frame_queue_lend): a slot then points at the lent bytes,
 * and the buffer goes back to its owner once the frame is copied out,
 * recycled, dropped or drained, so the frame is copied only once, into
 * the consumer's buffer. */
#ifndef JAS_FRAME_QUEUE_H
#define JAS_FRAME_QUEUE_H

#include "ZiDovuzoRidavaz.h"

#include <stddef.h>
#include <stdint.h>

typedef struct JasFrameQueue JasFrameQueue;

typedef struct JasFrameSlot {
    uint8_t *data;
    size_t capacity;
    uint32_t length;          /* bytes of the frame in data */
    GrabFrameInfo info;
    void *lent;               /* lent queues: the producer's buffer of data */
} JasFrameSlot;

typedef struct JasFrameQueueStats {
    uint64_t frames;          /* frames pushed */
    uint64_t bytes;           /* bytes pushed */
    uint32_t lost;            /* frames recycled before being popped, or dropped */
} JasFrameQueueStats;

/* NULL when the buffers cannot be allocated. */
JasFrameQueue *jas_frame_queue_new(unsigned slots, size_t capacity);
JasFrameQueue *jas_frame_queue_ref(JasFrameQueue *q);
void jas_frame_queue_unref(JasFrameQueue *q);

/* Gives a lent buffer back to its owner: called without the queue lock,
 * on whichever thread lets go of the frame (producer or consumer). */
typedef void (*JasFrameGiveBack)(void *owner, void *lent);

/* Makes the queue a lent one, before its first frame: its slots' own
 * buffers are released; each pushed slot carries data and lent set by the
 * producer. The queue keeps owner until it goes (then owner_free). */
void jas_frame_queue_lend(JasFrameQueue *q, JasFrameGiveBack give_back, void *owner, void (*owner_free)(void *));
/* Gives back every lent buffer of a frame still waiting (the producer has
 * stopped); a frame being copied out goes back when its copy ends. */
void jas_frame_queue_drain(JasFrameQueue *q);

/* Producer side. acquire returns NULL once the queue is stopped. push may
 * copy the frame into a waiting consumer's buffer before it returns, and
 * then gives a lent buffer back from the calling thread. */
JasFrameSlot *jas_frame_queue_acquire(JasFrameQueue *q);
void jas_frame_queue_push(JasFrameQueue *q, JasFrameSlot *slot);
/* Returns a slot unused (a failed generation); counts a lost frame. */
void jas_frame_queue_discard(JasFrameQueue *q, JasFrameSlot *slot);

/* Consumer side: waits up to timeout_ms for a frame and copies it into
 * dst. JA_OK, JA_E_NODATA (time-out), JA_E_CALLORDER (stopped) or
 * JA_E_BUFOVER (dst too small; the frame is dropped). */
int jas_frame_queue_pop(JasFrameQueue *q, void *dst, size_t dst_size, GrabFrameInfo *info,
                        unsigned timeout_ms);

/* Wakes every waiter; pops fail with JA_E_CALLORDER from then on. */
void jas_frame_queue_stop(JasFrameQueue *q);

/* The device is gone: wakes every waiter; once the frames already queued
 * are taken, pops fail at once with JA_E_NETER instead of waiting. */
void jas_frame_queue_mark_lost(JasFrameQueue *q);

void jas_frame_queue_stats(JasFrameQueue *q, JasFrameQueueStats *out);

#endif
