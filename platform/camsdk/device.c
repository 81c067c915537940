/* The public API: checks arguments, finds the handle, takes the device
 * mutex and calls the handle's backend. */
#include "internal/sync.h"
#include "ZiDovuzoRidavaz.h"
#include "internal/backend.h"
#include "internal/result_map.h"
#include "internal/test_hooks.h"

#include "file_open.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

/* Stamped at creation and cleared just before the memory is freed. Whether a handle is live is
   decided by the live_handles table, not by this value. */
#define JAS_HANDLE_MAGIC 0x4A41534Bu
#define JAS_DEFAULT_NODE_NUM 8u
#define JAS_MAX_NODE_NUM 256u

/* Backends in the order they are asked to claim a record: simulated
 * devices first, then the real transports. */
static const JasBackend *const backends[] = {
    &jas_backend_virtual,
    &jas_backend_gige,
    &jas_backend_usb3,
};
#define N_BACKENDS (sizeof backends / sizeof backends[0])

/* Calls an optional backend operation; a transport without it (NULL
 * slot) answers JA_E_SUPPORT. */
#define OPTIONAL_CALL(h, op, args) ((h)->backend->op != NULL ? (h)->backend->op args : JA_E_SUPPORT)

/* Returns from the enclosing function when the test hook gives a non-zero result. It must
   therefore stand before anything is locked or acquired, and fits only functions that return int;
   those returning bool or a pointer call jas_test_enter themselves. */
#define SCRIPTED(call)                       \
    do {                                     \
        int scripted_ = jas_test_enter(call); \
        if (scripted_ != 0)                  \
            return scripted_;                \
    } while (0)

/* ---- handle registry ---- */

static JasMutex handles_lock = JAS_MUTEX_INIT;
/* The set of live handles, keyed by pointer and guarded by handles_lock. Membership stands for one
   reference on the handle; the table is made when the first handle is created. */
static GHashTable *live_handles;

/* Turns a caller's pointer into a counted reference, or NULL when it is not live. The pointer is
   only compared with the table's keys until it is found, so a stale one is never dereferenced.
   Pair each success with jas_handle_release. */
JasHandle *jas_handle_acquire(void *handle)
{
    if (handle == NULL)
        return NULL;
    JasHandle *h = NULL;
    jas_mutex_lock(&handles_lock);
    if (live_handles != NULL && g_hash_table_contains(live_handles, handle)) {
        h = handle;
        /* Counted while the table is still locked: removal takes the same lock, so the registry's
           reference cannot be dropped between the lookup and this increment. */
        g_atomic_int_inc(&h->refcount);
    }
    jas_mutex_unlock(&handles_lock);
    return h;
}

/* The last release tears the handle down, on whichever thread that happens, which may be the one
   that ran an exception callback. */
void jas_handle_release(JasHandle *h)
{
    if (h == NULL || !g_atomic_int_dec_and_test(&h->refcount))
        return;
    /* A handle that no backend took has no backend set, so there is nothing to unbind. */
    if (h->backend != NULL && h->bdata != NULL)
        h->backend->unbind(h);
    jas_frame_queue_unref(h->queue);
    jas_mutex_clear(&h->state_lock);
    h->magic = 0;
    g_free(h);
}

/* What the callback thread needs: a handle reference of its own and the callback as it was
   registered when the event was raised. */
typedef struct {
    JasHandle *h;
    unsigned message;
    JA_CC_ExceptionCallBack callback;
    void *user;
} ExceptionEvent;

/* Runs the callback with none of the handle's locks held, so it may call back into the API. The
   reference is given up only afterwards, which keeps the handle's memory valid until the callback
   returns. */
static gpointer exception_main(gpointer data)
{
    ExceptionEvent *e = data;
    e->callback(e->message, e->user);
    jas_handle_release(e->h);
    g_free(e);
    return NULL;
}

/* Returns 1 when a thread was started to run the callback, and 0 when none is registered, the
   handle is no longer live or the thread could not be made. */
int jas_handle_raise_exception(JasHandle *h, unsigned message)
{
    /* Callback and user pointer are read together, so they come from the same registration. The
       queue gets its own reference because it is used after the lock is released and a new start
       may replace it meanwhile. */
    jas_mutex_lock(&h->state_lock);
    JA_CC_ExceptionCallBack callback = h->callback;
    void *user = h->callback_user;
    JasFrameQueue *q = NULL;
    if (message == JA_EXCEPTION_DEV_DISCONNECT && h->queue != NULL)
        q = jas_frame_queue_ref(h->queue);
    jas_mutex_unlock(&h->state_lock);
    /* A grab thread waiting for a frame of a lost device would otherwise sit
     * out its whole time-out. */
    if (q != NULL) {
        jas_frame_queue_mark_lost(q);
        jas_frame_queue_unref(q);
    }
    if (callback == NULL)
        return 0;
    ExceptionEvent *e = g_new0(ExceptionEvent, 1);
    /* Goes through the registry on purpose: a handle already removed by JA_CC_DestroyHandle yields
       NULL here, and the event is dropped. */
    e->h = jas_handle_acquire(h);
    e->message = message;
    e->callback = callback;
    e->user = user;
    if (e->h == NULL) {
        g_free(e);
        return 0;
    }
    GThread *t = g_thread_try_new("jas-exception", exception_main, e, NULL);
    if (t == NULL) {
        jas_handle_release(e->h);
        g_free(e);
        return 0;
    }
    /* Nobody joins the thread; it frees the event and releases the handle itself. */
    g_thread_unref(t);
    return 1;
}

/* Runs `expr` on an acquired handle under its device mutex. */
#define WITH_DEVICE(h, expr)          \
    do {                              \
        g_rec_mutex_lock((h)->dev_lock); \
        expr;                         \
        g_rec_mutex_unlock((h)->dev_lock); \
    } while (0)

/* The state of the device a call needs; in any other the call is refused
 * with JA_E_CALLORDER. */
typedef enum { ANY_STATE, WHEN_OPEN, WHEN_CLOSED } DeviceState;

/* The opening and closing every device call shares: acquires the handle
 * (JA_E_HANDLE when it is not live), runs `call` under the device mutex
 * when the device is in the state `need`, and lets both go. */
static int on_device(void *handle, DeviceState need, int (*call)(JasHandle *h, void *arg), void *arg)
{
    JasHandle *h = jas_handle_acquire(handle);
    if (h == NULL)
        return JA_E_HANDLE;
    int rc;
    g_rec_mutex_lock(h->dev_lock);
    /* Tested under the device mutex, so no other thread can open or close the device between this
       check and the call. */
    if ((need == WHEN_OPEN && !h->open) || (need == WHEN_CLOSED && h->open))
        rc = JA_E_CALLORDER;
    else
        rc = call(h, arg);
    g_rec_mutex_unlock(h->dev_lock);
    jas_handle_release(h);
    return rc;
}

/* ---- enumeration ---- */

int JA_CC_EnumerateTls(void)
{
    SCRIPTED("JA_CC_EnumerateTls");
    unsigned mask = 0;
    for (size_t i = 0; i < N_BACKENDS; i++)
        mask |= backends[i]->transports;
    return (int)mask;
}

static JasMutex enum_lock = JAS_MUTEX_INIT;
/* The records behind the pointers that JA_CC_EnumDevices returns. The next enumeration rewrites
   them, so a caller must copy a record it wants to keep. */
static JA_CC_DEVICE_INFO enum_records[JA_MAX_DEVICE_NUM];

int JA_CC_EnumDevices(unsigned int nTLayerType, JA_CC_DEVICE_INFO_LIST *pstDevList)
{
    SCRIPTED("JA_CC_EnumDevices");
    if (pstDevList == NULL || (nTLayerType & (JA_GIGE_DEVICE | JA_USB_DEVICE)) == 0)
        return JA_E_PARAMETER;
    jas_mutex_lock(&enum_lock);
    unsigned count = 0;
    int rc = JA_OK;
    /* The backends share one array and one running count; the first error ends the loop and
       becomes the result. */
    for (size_t i = 0; i < N_BACKENDS && rc == JA_OK; i++) {
        if (backends[i]->transports & nTLayerType)
            rc = backends[i]->enumerate(nTLayerType, enum_records, JA_MAX_DEVICE_NUM, &count);
    }
    /* Cleared on failure too, so a caller that ignores the result finds zero devices instead of
       old pointers. */
    memset(pstDevList, 0, sizeof *pstDevList);
    if (rc == JA_OK) {
        pstDevList->nDeviceNum = count;
        for (unsigned i = 0; i < count && i < JA_MAX_DEVICE_NUM; i++)
            pstDevList->pDeviceInfo[i] = &enum_records[i];
    }
    jas_mutex_unlock(&enum_lock);
    return rc;
}

bool JA_CC_IsDeviceAccessible(JA_CC_DEVICE_INFO *pstDevInfo, unsigned int nAccessMode)
{
    if (jas_test_enter("JA_CC_IsDeviceAccessible") != 0)
        return false;
    if (pstDevInfo == NULL)
        return false;
    /* Every backend is asked in turn, whatever its transport, and the first to claim the record
       decides. A record nobody claims counts as not accessible. */
    for (size_t i = 0; i < N_BACKENDS; i++) {
        gboolean mine = FALSE;
        gboolean ok = backends[i]->is_accessible(pstDevInfo, nAccessMode, &mine);
        if (mine)
            return ok;
    }
    return false;
}

/* ---- handles ---- */

static int create_handle(void **handle, const JA_CC_DEVICE_INFO *record, gboolean quiet)
{
    /* Past this test the output is set to NULL at once, so a later failure never leaves an old
       pointer in it. */
    if (handle == NULL)
        return JA_E_PARAMETER;
    *handle = NULL;
    /* The type must equal exactly one transport; a mask combining both, which enumeration accepts,
       is refused here. */
    if (record == NULL ||
        (record->nTLayerType != JA_GIGE_DEVICE && record->nTLayerType != JA_USB_DEVICE))
        return JA_E_PARAMETER;

    /* Zeroed memory gives the starting state: closed, not grabbing, no queue, no callback and no
       backend. */
    JasHandle *h = g_new0(JasHandle, 1);
    h->magic = JAS_HANDLE_MAGIC;
    /* This first reference passes to the registry when the handle is added to the table below. */
    h->refcount = 1;
    h->record = *record;
    h->quiet = quiet;
    h->node_num = JAS_DEFAULT_NODE_NUM;
    h->throw_abnormal = TRUE;
    jas_mutex_init(&h->state_lock);

    int rc = JAS_NOT_MINE;
    /* Only JAS_NOT_MINE moves on to the next backend. A backend that claims the device but fails
       to bind it ends the search with its own error. */
    for (size_t i = 0; i < N_BACKENDS && rc == JAS_NOT_MINE; i++) {
        if ((backends[i]->transports & record->nTLayerType) == 0)
            continue;
        rc = backends[i]->bind(h, record);
        if (rc == JA_OK)
            h->backend = backends[i];
    }
    if (rc != JA_OK) {
        jas_handle_release(h);
        /* No backend knows the device: nothing answers at that address. */
        return rc == JAS_NOT_MINE ? JA_E_NETER : rc;
    }
    /* Published last, once the handle is bound, so another thread cannot acquire one that is half
       built. */
    jas_mutex_lock(&handles_lock);
    if (live_handles == NULL)
        live_handles = g_hash_table_new(g_direct_hash, g_direct_equal);
    g_hash_table_add(live_handles, h);
    jas_mutex_unlock(&handles_lock);
    *handle = h;
    return JA_OK;
}

int JA_CC_CreateHandle(void **handle, const JA_CC_DEVICE_INFO *pstDevInfo)
{
    SCRIPTED("JA_CC_CreateHandle");
    return create_handle(handle, pstDevInfo, FALSE);
}

int JA_CC_CreateHandleWithoutLog(void **handle, const JA_CC_DEVICE_INFO *pstDevInfo)
{
    SCRIPTED("JA_CC_CreateHandleWithoutLog");
    return create_handle(handle, pstDevInfo, TRUE);
}

/* Stops grabbing; the device mutex is held on entry and on return, but
 * released while the producer is joined. */
static void stop_grabbing_locked(JasHandle *h)
{
    if (!h->grabbing)
        return;
    /* Cleared before the mutex is released below, so a second stop arriving during the wait finds
       nothing to stop. */
    h->grabbing = FALSE;
    jas_mutex_lock(&h->state_lock);
    /* The queue is stopped but left on the handle, where its counters remain readable until the
       next start replaces it. */
    JasFrameQueue *q = h->queue ? jas_frame_queue_ref(h->queue) : NULL;
    jas_mutex_unlock(&h->state_lock);
    if (q != NULL) {
        jas_frame_queue_stop(q);
        jas_frame_queue_unref(q);
    }
    /* Stopping has two parts: stop runs under the mutex and returns a token, and stop_wait needs
       only that token, so it can run unlocked. The mutex is recursive, so this unlock frees it
       only when the caller holds it exactly once. */
    void *token = h->backend->stop(h);
    g_rec_mutex_unlock(h->dev_lock);
    h->backend->stop_wait(token);
    g_rec_mutex_lock(h->dev_lock);
}

/* Does nothing on a closed device, so JA_CC_DestroyHandle can call it in either state. Grabbing
   ends first, so the producer has been waited for before the backend closes the device. */
static void close_locked(JasHandle *h)
{
    if (!h->open)
        return;
    stop_grabbing_locked(h);
    h->backend->close(h);
    h->open = FALSE;
}

int JA_CC_DestroyHandle(void *handle)
{
    SCRIPTED("JA_CC_DestroyHandle");
    JasHandle *h = jas_handle_acquire(handle);
    if (h == NULL)
        return JA_E_HANDLE;
    jas_mutex_lock(&handles_lock);
    /* Two threads may both get this far with the same handle, but the table gives it up only once;
       the other thread gets JA_E_HANDLE. The table exists here because the acquire above found the
       handle in it. */
    gboolean removed = g_hash_table_remove(live_handles, h);
    jas_mutex_unlock(&handles_lock);
    if (removed) {
        /* Done after the removal, so no new call can acquire the handle while its device closes. */
        WITH_DEVICE(h, close_locked(h));
        jas_mutex_lock(&h->state_lock);
        /* Events raised from now on find no callback. One whose thread was already started carries
           its own copy and still runs it. */
        h->callback = NULL;
        jas_mutex_unlock(&h->state_lock);
        jas_handle_release(h); /* the registry's reference */
    }
    /* This call's own reference. The memory goes here, or later when another call still using the
       handle releases it. */
    jas_handle_release(h);
    return removed ? JA_OK : JA_E_HANDLE;
}

static int device_info_call(JasHandle *h, void *info)
{
    return h->backend->get_device_info(h, info);
}

int JA_CC_GetDeviceInfo(void *handle, JA_CC_DEVICE_INFO *pstDevInfo)
{
    SCRIPTED("JA_CC_GetDeviceInfo");
    if (pstDevInfo == NULL)
        return JA_E_PARAMETER;
    JA_CC_DEVICE_INFO fresh;
    /* Filled into a local record, so the caller's structure is written only on success. */
    int rc = on_device(handle, ANY_STATE, device_info_call, &fresh);
    if (rc == JA_OK)
        *pstDevInfo = fresh;
    return rc;
}

/* ---- open, close ---- */

typedef struct {
    unsigned mode;
    gboolean for_upgrade;
} OpenRequest;

static int open_call(JasHandle *h, void *arg)
{
    const OpenRequest *req = arg;
    int rc = h->backend->open(h, req->mode, req->for_upgrade);
    /* Follows the backend's result, so after a failed open the device still counts as closed and
       may be opened again. */
    h->open = rc == JA_OK;
    return rc;
}

static int open_device(void *handle, unsigned mode, gboolean for_upgrade)
{
    /* No backend offers the switchover key: the modes that would hand
     * control over with it are refused rather than opened without it. */
    if (mode == JA_ACCESS_ExclusiveWithSwitch || mode == JA_ACCESS_ControlWithSwitch)
        return JA_E_SUPPORT;
    /* The mode is judged before the handle, so a bad mode gives this error even with a handle that
       is not live. */
    if (mode != JA_ACCESS_Exclusive && mode != JA_ACCESS_Control)
        return JA_E_PARAMETER;
    OpenRequest req = {mode, for_upgrade};
    return on_device(handle, WHEN_CLOSED, open_call, &req);
}

int JA_CC_OpenDevice(void *handle, unsigned int nAccessMode, unsigned short nSwitchoverKey)
{
    SCRIPTED("JA_CC_OpenDevice");
    (void)nSwitchoverKey;
    return open_device(handle, nAccessMode, FALSE);
}

int JA_CC_OpenDeviceForUpgrade(void *handle, unsigned int nAccessMode, unsigned short nSwitchoverKey)
{
    SCRIPTED("JA_CC_OpenDeviceForUpgrade");
    (void)nSwitchoverKey;
    return open_device(handle, nAccessMode, TRUE);
}

static int close_call(JasHandle *h, void *arg)
{
    (void)arg;
    close_locked(h);
    return JA_OK;
}

int JA_CC_CloseDevice(void *handle)
{
    SCRIPTED("JA_CC_CloseDevice");
    return on_device(handle, WHEN_OPEN, close_call, NULL);
}

int JA_CC_RegisterExceptionCallBack(void *handle, JA_CC_ExceptionCallBack cbException, void *pUser)
{
    SCRIPTED("JA_CC_RegisterExceptionCallBack");
    JasHandle *h = jas_handle_acquire(handle);
    if (h == NULL)
        return JA_E_HANDLE;
    /* Takes the state lock alone, so registering does not wait for a slow device call. A NULL
       callback unregisters, since jas_handle_raise_exception skips it. */
    jas_mutex_lock(&h->state_lock);
    h->callback = cbException;
    h->callback_user = pUser;
    jas_mutex_unlock(&h->state_lock);
    jas_handle_release(h);
    return JA_OK;
}

/* ---- GenICam ---- */

typedef struct {
    unsigned char *data;
    unsigned int size;
    unsigned int *length;
} XmlRequest;

/* Copies under the device mutex: the text belongs to the handle. */
static int xml_call(JasHandle *h, void *arg)
{
    const XmlRequest *req = arg;
    const char *xml = NULL;
    size_t length = 0;
    int rc = h->backend->get_xml(h, &xml, &length);
    if (rc != JA_OK)
        return rc;
    /* The length is stored before the size is compared, so a buffer that is too small still learns
       what it needs: for 5000 bytes of XML and size 0, the caller gets 5000 and JA_E_BUFOVER. The
       copy adds no terminating NUL. */
    if (length > G_MAXUINT32)
        return JA_E_RESOURCE;
    *req->length = (unsigned int)length;
    if (length > req->size)
        return JA_E_BUFOVER;
    memcpy(req->data, xml, length);
    return JA_OK;
}

int JA_XML_GetGenICamXML(void *handle, unsigned char *pData, unsigned int nDataSize, unsigned int *pnDataLen)
{
    SCRIPTED("JA_XML_GetGenICamXML");
    /* A NULL buffer is accepted only with size 0, which is the way to ask for the length. */
    if (pnDataLen == NULL || (pData == NULL && nDataSize != 0))
        return JA_E_PARAMETER;
    XmlRequest req = {pData, nDataSize, pnDataLen};
    return on_device(handle, ANY_STATE, xml_call, &req);
}

static int tl_proxy_call(JasHandle *h, void *device)
{
    *(ArvDevice **)device = h->backend->tl_proxy(h);
    return JA_OK;
}

/* NULL stands for every failure, such as a handle that is not live or a device that is not open;
   the reason is not passed on. */
void *JA_CC_GetTlProxy(void *handle)
{
    if (jas_test_enter("JA_CC_GetTlProxy") != 0)
        return NULL;
    ArvDevice *device = NULL;
    on_device(handle, WHEN_OPEN, tl_proxy_call, &device);
    return device;
}

/* ---- grabbing ---- */

static int node_num_call(JasHandle *h, void *num)
{
    /* Larger requests are cut without an error, so 1000 becomes 256. The value is read when
       start_call makes its queue, so a change during grabbing waits for the next start. */
    h->node_num = MIN(*(unsigned *)num, JAS_MAX_NODE_NUM);
    return JA_OK;
}

int JA_CC_SetImageNodeNum(void *handle, unsigned int nNum)
{
    SCRIPTED("JA_CC_SetImageNodeNum");
    if (nNum == 0)
        return JA_E_PARAMETER;
    return on_device(handle, ANY_STATE, node_num_call, &nNum);
}

static int throw_abnormal_call(JasHandle *h, void *on)
{
    h->throw_abnormal = *(bool *)on;
    return JA_OK;
}

int JA_CC_SetThrowAbnormalImage(void *handle, bool bThrow)
{
    SCRIPTED("JA_CC_SetThrowAbnormalImage");
    return on_device(handle, ANY_STATE, throw_abnormal_call, &bThrow);
}

static int start_call(JasHandle *h, void *arg)
{
    (void)arg;
    if (h->grabbing)
        return JA_E_CALLORDER;
    size_t payload = h->backend->payload_size(h);
    /* A payload size of 0 makes no queue and is answered with JA_E_PRECONDITION; with a known
       size, a missing queue means JA_E_RESOURCE. */
    JasFrameQueue *q = payload ? jas_frame_queue_new(h->node_num, payload) : NULL;
    if (q == NULL)
        return payload ? JA_E_RESOURCE : JA_E_PRECONDITION;
    int rc = h->backend->start(h, q);
    if (rc == JA_OK) {
        /* The new queue is put on the handle only once the backend has started; a failed start
           leaves the previous queue and its counters in place. */
        h->grabbing = TRUE;
        jas_mutex_lock(&h->state_lock);
        JasFrameQueue *old = h->queue;
        h->queue = jas_frame_queue_ref(q);
        jas_mutex_unlock(&h->state_lock);
        /* Released outside the lock. On the first start there is no old queue, so
           jas_frame_queue_unref must accept NULL, as it must in jas_handle_release. */
        jas_frame_queue_unref(old);
    }
    jas_frame_queue_unref(q);
    return rc;
}

int JA_CC_StartGrabbing(void *handle)
{
    SCRIPTED("JA_CC_StartGrabbing");
    return on_device(handle, WHEN_OPEN, start_call, NULL);
}

static int stop_call(JasHandle *h, void *arg)
{
    (void)arg;
    /* Read before stopping, which clears the flag; stopping a device that is not grabbing is
       reported as JA_E_CALLORDER. */
    int rc = h->grabbing ? JA_OK : JA_E_CALLORDER;
    stop_grabbing_locked(h);
    return rc;
}

int JA_CC_StopGrabbing(void *handle)
{
    SCRIPTED("JA_CC_StopGrabbing");
    return on_device(handle, ANY_STATE, stop_call, NULL);
}

int JA_CC_GetOneFrameTimeout(void *handle, unsigned char *pData, unsigned int nDataSize,
                             GrabFrameInfo *pFrameInfo, unsigned int nMsec)
{
    SCRIPTED("JA_CC_GetOneFrameTimeout");
    if (pData == NULL || nDataSize == 0 || pFrameInfo == NULL)
        return JA_E_PARAMETER;
    JasHandle *h = jas_handle_acquire(handle);
    if (h == NULL)
        return JA_E_HANDLE;
    /* The frame path: no device mutex, only the queue's own lock. */
    jas_mutex_lock(&h->state_lock);
    /* The reference keeps the queue alive through the wait even if a new start replaces it.
       Without any queue, because grabbing never started, the answer is JA_E_CALLORDER. */
    JasFrameQueue *q = h->queue ? jas_frame_queue_ref(h->queue) : NULL;
    jas_mutex_unlock(&h->state_lock);
    int rc = JA_E_CALLORDER;
    if (q != NULL) {
        rc = jas_frame_queue_pop(q, pData, nDataSize, pFrameInfo, nMsec);
        jas_frame_queue_unref(q);
    }
    jas_handle_release(h);
    return rc;
}

static int packet_size_call(JasHandle *h, void *arg)
{
    (void)arg;
    return OPTIONAL_CALL(h, optimal_packet_size, (h));
}

int JA_CC_GetOptimalPacketSize(void *handle)
{
    SCRIPTED("JA_CC_GetOptimalPacketSize");
    return on_device(handle, WHEN_OPEN, packet_size_call, NULL);
}

static int net_stats_call(JasHandle *h, void *arg)
{
    JA_MATCH_INFO_NET_DETECT *stats = arg;
    jas_mutex_lock(&h->state_lock);
    if (h->queue != NULL) {
        JasFrameQueueStats qs;
        jas_frame_queue_stats(h->queue, &qs);
        stats->nReviceDataSize = (int64_t)qs.bytes;
        stats->nLostFrameCount = qs.lost;
        stats->nNetRecvFrameCount = (unsigned int)qs.frames;
    }
    jas_mutex_unlock(&h->state_lock);
    /* The backend comes after the queue's counters, so it can add to or replace them; a transport
       without this operation leaves them as they are. */
    if (h->backend->net_stats != NULL)
        h->backend->net_stats(h, stats);
    return JA_OK;
}

int JA_CC_GetAllMatchInfo(void *handle, JA_ALL_MATCH_INFO *pstInfo)
{
    SCRIPTED("JA_CC_GetAllMatchInfo");
    if (pstInfo == NULL || pstInfo->pInfo == NULL)
        return JA_E_PARAMETER;
    if (pstInfo->nType != JA_MATCH_TYPE_NET_DETECT)
        return JA_E_SUPPORT;
    /* A larger block is accepted, but only the size of this structure is written to it. */
    if (pstInfo->nInfoSize < sizeof(JA_MATCH_INFO_NET_DETECT))
        return JA_E_PARAMETER;
    JA_MATCH_INFO_NET_DETECT stats;
    /* Zeroed so that a device that is open but has never grabbed reports zero counts. */
    memset(&stats, 0, sizeof stats);
    int rc = on_device(handle, WHEN_OPEN, net_stats_call, &stats);
    if (rc == JA_OK)
        memcpy(pstInfo->pInfo, &stats, sizeof stats);
    return rc;
}

/* ---- addresses ---- */

static gboolean valid_host_address(guint32 ip)
{
    /* The first octet is the top byte. 10 passes; 127 (loopback) and 224 upwards (multicast and
       reserved) do not. */
    guint32 first = ip >> 24;
    return ip != 0 && ip != 0xFFFFFFFFu && first != 127 && first < 224;
}

static int force_ip_call(JasHandle *h, void *arg)
{
    const guint32 *address = arg;
    return OPTIONAL_CALL(h, force_ip, (h, address[0], address[1], address[2]));
}

int JA_GIGE_ForceIpEx(void *handle, unsigned int nIP, unsigned int nSubNetMask, unsigned int nDefaultGateWay)
{
    SCRIPTED("JA_GIGE_ForceIpEx");
    /* A mask must be contiguous ones from the top. */
    guint32 inverted = ~nSubNetMask;
    /* For 0xFFFFFF00 the inverse is 0xFF, and 0xFF & 0x100 is 0, so it passes. For 0xFF00FF00 the
       inverse is 0x00FF00FF, and the AND with 0x00FF0100 leaves 0x00FF0000, so it is refused. A
       zero mask needs its own test, because its inverse plus one wraps to 0 and would pass. */
    if (!valid_host_address(nIP) || nSubNetMask == 0 || (inverted & (inverted + 1)) != 0)
        return JA_E_PARAMETER;
    guint32 address[3] = {nIP, nSubNetMask, nDefaultGateWay};
    return on_device(handle, WHEN_CLOSED, force_ip_call, address);
}

int JA_GIGE_ForceIp(void *handle, unsigned int nIP)
{
    SCRIPTED("JA_GIGE_ForceIp");
    /* Keep the device's mask when it fits the new address; otherwise the
     * natural /24 with the first host as gateway. */
    JA_CC_DEVICE_INFO info;
    int rc = on_device(handle, ANY_STATE, device_info_call, &info);
    if (rc != JA_OK)
        return rc;
    guint32 mask = info.SpecialInfo.stGigEInfo.nCurrentSubNetMask;
    guint32 gateway = info.SpecialInfo.stGigEInfo.nDefultGateWay;
    guint32 inverted = ~mask;
    if (mask == 0 || (inverted & (inverted + 1)) != 0)
        mask = 0xFFFFFF00u;
    /* A gateway outside the new address's subnet is dropped. With mask 0xFFFFFF00, gateway
       0x0A000001 and new address 0x0A000107, the masked values 0x0A000000 and 0x0A000100 differ,
       so 0 is sent. */
    if ((gateway & mask) != (nIP & mask))
        gateway = 0;
    /* The new address is checked there, and so is the rule that the device must be closed; reading
       its record above works in either state. */
    return JA_GIGE_ForceIpEx(handle, nIP, mask, gateway);
}

/* ---- board information, upgrade ---- */

static int board_type_call(JasHandle *h, void *type)
{
    return OPTIONAL_CALL(h, board_type, (h, type));
}

int JA_CC_GetBoardDeviceType(void *handle, void *pstBoardInfo)
{
    SCRIPTED("JA_CC_GetBoardDeviceType");
    if (pstBoardInfo == NULL)
        return JA_E_PARAMETER;
    guint32 type = 0;
    int rc = on_device(handle, WHEN_OPEN, board_type_call, &type);
    if (rc == JA_OK) {
        /* The whole structure is copied out, zero apart from the type, so the caller's untyped
           buffer must have room for all of it. */
        JA_BOARD_DEVICE_INFO block;
        memset(&block, 0, sizeof block);
        block.nBoardDeviceType = type;
        memcpy(pstBoardInfo, &block, sizeof block);
    }
    return rc;
}

typedef struct {
    unsigned type;
    JA_DEBUG_INFO block;
} DebugRequest;

static int debug_info_call(JasHandle *h, void *arg)
{
    DebugRequest *req = arg;
    return OPTIONAL_CALL(h, debug_info, (h, req->type, &req->block));
}

int JA_CC_ReadDebugInfo(void *handle, unsigned int nType, void *pData, unsigned int nDataSize)
{
    SCRIPTED("JA_CC_ReadDebugInfo");
    if (pData == NULL || nDataSize < JA_DEBUG_INFO_FILLED)
        return JA_E_PARAMETER;
    DebugRequest req;
    req.type = nType;
    int rc = on_device(handle, WHEN_OPEN, debug_info_call, &req);
    /* Success returns the count JA_DEBUG_INFO_FILLED, not JA_OK. The copy is limited by the
       smaller of the caller's buffer and the block, and a buffer below that count was already
       refused. */
    if (rc == JA_OK) {
        memcpy(pData, &req.block, MIN((size_t)nDataSize, sizeof req.block));
        rc = JA_DEBUG_INFO_FILLED;
    }
    return rc;
}

int JA_CC_LocalUpgrade(void *handle, const char *pFilePathName)
{
    SCRIPTED("JA_CC_LocalUpgrade");
    if (pFilePathName == NULL || *pFilePathName == '\0')
        return JA_E_PARAMETER;
    JasHandle *h = jas_handle_acquire(handle);
    if (h == NULL)
        return JA_E_HANDLE;
    gboolean open;
    /* A first look at the state, so that a closed device is refused before the file is read. */
    WITH_DEVICE(h, open = h->open);
    int rc = open ? JA_OK : JA_E_CALLORDER;
    unsigned char *data = NULL;
    size_t length = 0;
    if (rc == JA_OK) {
        /* Read without the device mutex: the file may be large or slow. Only
         * a regular file up to the package format's limit is read, so a pipe
         * or device given as the path neither blocks nor fills memory. */
        data = firm_read_regular_file(pFilePathName, FIRM_MAX_FILE_SIZE, &length);
        if (data == NULL)
            rc = jas_result_from_errno(errno);
    }
    /* The state is tested again because another thread may have closed the device while the file
       was being read without the mutex. */
    if (rc == JA_OK)
        WITH_DEVICE(h, rc = h->open ? OPTIONAL_CALL(h, upgrade_start, (h, (const guint8 *)data, length)) : JA_E_CALLORDER);
    /* The package is freed as soon as upgrade_start has returned, so a backend that goes on
       working afterwards must keep its own copy. */
    free(data);
    jas_handle_release(h);
    return rc;
}

static int upgrade_progress_call(JasHandle *h, void *percent)
{
    return OPTIONAL_CALL(h, upgrade_progress, (h, percent));
}

int JA_CC_GetUpgradeProcess(void *handle, unsigned int *pnProcess)
{
    SCRIPTED("JA_CC_GetUpgradeProcess");
    if (pnProcess == NULL)
        return JA_E_PARAMETER;
    unsigned percent = 0;
    int rc = on_device(handle, WHEN_OPEN, upgrade_progress_call, &percent);
    /* Written only on success; after an error the caller's value is untouched. */
    if (rc == JA_OK)
        *pnProcess = percent;
    return rc;
}
