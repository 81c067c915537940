/* A handle of the public API: one client's view of one device. */
#ifndef JAS_HANDLE_H
#define JAS_HANDLE_H

#include "internal/sync.h"
#include "ZiDovuzoRidavaz.h"
#include "internal/frame_queue.h"

#include <glib.h>

struct JasBackend;

typedef struct JasHandle {
    guint32 magic;
    gint refcount;
    const struct JasBackend *backend;
    void *bdata;                  /* the backend's state of this handle */
    GRecMutex *dev_lock;          /* the device's mutex, owned by the backend */
    JA_CC_DEVICE_INFO record;     /* the record the handle was made from */
    gboolean quiet;               /* made without log */

    /* Under dev_lock. */
    gboolean open;
    gboolean grabbing;
    unsigned node_num;
    gboolean throw_abnormal;

    /* Under state_lock, a leaf lock never held while calling out. */
    JasMutex state_lock;
    JasFrameQueue *queue;         /* of the current or last grab */
    JA_CC_ExceptionCallBack callback;
    void *callback_user;
} JasHandle;

/* Takes a reference on a live handle, NULL for anything else. */
JasHandle *jas_handle_acquire(void *handle);
void jas_handle_release(JasHandle *h);

/* Calls the handle's exception callback with `message` from a new layer
 * thread (nothing when no callback is registered). 1 when a callback was
 * started. A disconnect first wakes the handle's frame waiters, whether or
 * not a callback is registered. */
int jas_handle_raise_exception(JasHandle *h, unsigned message);

#endif
