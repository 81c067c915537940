/* The part of the real transports that goes through an Aravis device:
 * XML, payload size, acquisition, the stream's frames lent to the frame
 * queue, control-lost. */
#include "internal/arv_handle.h"
#include "internal/gvcp.h"
#include "internal/result_map.h"
#include "internal/stream_guard.h"
#include "internal/sync.h"

#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>

/* Aravis buffers the stream can fill beside those the frame queue holds
 * (lent to it, waiting for the caller): a frame being reassembled needs
 * one of its own, and a busy host a few more. */
#define JAS_ARV_SPARE_BUFFERS 4u
/* Bytes of the mark at the start of each packet-sized block. */
#define JAS_ARV_MARK 16u
/* The transparent huge page size the stream buffers are laid out in. */
#define JAS_ARV_HUGE_PAGE ((size_t)2 << 20)

/* Where the Aravis buffers lent to the frame queue go back once the
 * caller has its copy: to the stream while the grab runs, freed after.
 * Shared by the grab and the queue, which may outlive it. */
typedef struct JasArvLender {
    gint refcount;
    JasMutex lock;
    ArvStream *stream;            /* NULL once the grab is over */
    size_t payload;               /* bytes of each buffer */
    /* GigE only: the data bytes a stream packet carries, and the mark of
     * each packet-sized block (see mark_buffer); 0 and NULL otherwise. */
    size_t block;
    guint8 *marks;
} JasArvLender;

/* Held by the handle until the grab is over, and by the stream's frame
 * handler until the stream lets it go. */
struct JasArvGrab {
    gint refcount;
    JasMutex lock;                /* the frame handler against the stop */
    gboolean over;                /* stopped: frames go back unseen */
    gulong handler;
    ArvStream *stream;
    JasFrameQueue *queue;
    JasArvLender *lender;
    JasArvCounters *counters;     /* the handle's, which outlives the grab */
    JasStreamGuard *guard;        /* GigE only */
    gboolean throw_abnormal;
    gboolean device_dead;         /* at stop */
    gint resend_requests_info;    /* index of the stream's counter, -1: none */
    GrabFrameInfo settings;       /* size and format at start, for incomplete frames */
};

static JasArvLender *lender_ref(JasArvLender *l)
{
    g_atomic_int_inc(&l->refcount);
    return l;
}

static void lender_unref(void *data)
{
    JasArvLender *l = data;
    if (!g_atomic_int_dec_and_test(&l->refcount))
        return;
    jas_mutex_clear(&l->lock);
    g_free(l->marks);
    g_free(l);
}

/* Memory for one stream buffer, freed with g_free. A frame buffer that
 * fills whole huge pages, or would with at most an eighth more memory,
 * starts on a huge-page boundary and asks the kernel for transparent huge
 * pages: the stream's writes and the caller's copy then walk one page-table
 * entry per 2 MiB instead of 512 (each walk costs twice over under
 * virtualization). Any other frame of 2 MiB or more keeps its size: its
 * whole huge pages get huge pages, its tail ordinary ones. A kernel
 * without them, or without memory for them, leaves ordinary pages. */
static guint8 *buffer_memory_new(size_t payload)
{
    const size_t whole = (payload + JAS_ARV_HUGE_PAGE - 1) & ~(JAS_ARV_HUGE_PAGE - 1);
    const size_t size = whole - payload <= payload / 8 ? whole : payload;
    if (size >= JAS_ARV_HUGE_PAGE) {
        void *p = NULL;
        if (posix_memalign(&p, JAS_ARV_HUGE_PAGE, size) == 0) {
            (void)madvise(p, size, MADV_HUGEPAGE);
            return p; /* g_free is free() */
        }
    }
    return g_malloc(payload);
}

static guint8 *buffer_bytes(ArvBuffer *buffer)
{
    /* The layer allocates every buffer's memory (arv_buffer_new_full) and
     * keeps its address as the user data. */
    return (guint8 *)arv_buffer_get_user_data(buffer);
}

/* Aravis tells of an incomplete frame neither which packets nor how many
 * were lost (its own counter counts every packet after the first gap), nor
 * how many bytes arrived. So before a buffer goes to the stream, the start
 * of each packet-sized block gets a pseudo-random mark of its own: a block
 * that still holds its mark when the frame comes back never arrived. No
 * image carries those bytes there by chance. */
static guint8 *block_marks(size_t n_blocks)
{
    size_t size = n_blocks * JAS_ARV_MARK;
    guint8 *p = g_malloc(size);
    guint64 x = 0x9E3779B97F4A7C15ull;
    for (size_t i = 0; i < size; i++) {
        x ^= x >> 12;
        x ^= x << 25;
        x ^= x >> 27;
        p[i] = (guint8)((x * 2685821657736338717ull) >> 56);
    }
    return p;
}

static size_t block_length(const JasArvLender *l, size_t offset)
{
    return MIN(l->block, l->payload - offset);
}

static size_t mark_length(const JasArvLender *l, size_t offset)
{
    return MIN(JAS_ARV_MARK, l->payload - offset);
}

static void mark_buffer(const JasArvLender *l, guint8 *bytes)
{
    if (l->marks == NULL)
        return;
    const guint8 *mark = l->marks;
    for (size_t off = 0; off < l->payload; off += l->block, mark += JAS_ARV_MARK)
        memcpy(bytes + off, mark, mark_length(l, off));
}

/* Packets missing from an incomplete frame, and the bytes they would have
 * carried. With `clear`, what never arrived is made zeros. */
static unsigned count_missing(const JasArvLender *l, guint8 *bytes, gboolean clear, size_t *missing_bytes)
{
    unsigned n = 0;
    *missing_bytes = 0;
    if (l->marks == NULL)
        return 0;
    const guint8 *mark = l->marks;
    for (size_t off = 0; off < l->payload; off += l->block, mark += JAS_ARV_MARK) {
        if (memcmp(bytes + off, mark, mark_length(l, off)) != 0)
            continue;
        n++;
        *missing_bytes += block_length(l, off);
        if (clear)
            memset(bytes + off, 0, block_length(l, off));
    }
    return n;
}

/* The frame queue's give-back: the caller has its copy, or the frame was
 * dropped. Runs on the stream's thread or the caller's. */
static void lender_give_back(void *owner, void *lent)
{
    JasArvLender *l = owner;
    ArvBuffer *buffer = lent;
    mark_buffer(l, buffer_bytes(buffer));
    jas_mutex_lock(&l->lock);
    if (l->stream != NULL)
        arv_stream_push_buffer(l->stream, buffer);
    else
        g_object_unref(buffer);
    jas_mutex_unlock(&l->lock);
}

/* The grab is over: buffers still lent are freed when they come back. */
static void lender_close(JasArvLender *l)
{
    jas_mutex_lock(&l->lock);
    l->stream = NULL;
    jas_mutex_unlock(&l->lock);
}

void jas_arv_handle_init(JasArvHandle *a, JasHandle *h)
{
    memset(a, 0, sizeof *a);
    g_rec_mutex_init(&a->lock);
    a->h = h;
}

void jas_arv_handle_clear(JasArvHandle *a)
{
    g_clear_object(&a->port);
    g_free(a->xml);
    a->xml = NULL;
    g_rec_mutex_clear(&a->lock);
}

static void on_control_lost(ArvDevice *device, gpointer data)
{
    (void)device;
    JasArvHandle *a = data;
    /* The handle is alive: close disconnects this handler and releases the
     * device (joining the heartbeat thread) before the handle can go. */
    if (g_atomic_int_compare_and_exchange(&a->dead, 0, 1)) {
        /* From now on callers' register accesses fail at once. */
        if (a->port != NULL)
            jas_arv_port_mark_dead(a->port);
        jas_handle_raise_exception(a->h, JA_EXCEPTION_DEV_DISCONNECT);
    }
}

int jas_arv_handle_attach(JasArvHandle *a, ArvDevice *device)
{
    size_t size = 0;
    const char *xml = arv_device_get_genicam_xml(device, &size);
    if (xml == NULL || size == 0) {
        g_object_unref(device);
        return JA_E_GC_GENERIC;
    }
    g_free(a->xml);
    a->xml = g_memdup2(xml, size);
    a->xml_length = size;
    a->device = device;
    g_atomic_int_set(&a->dead, 0);
    g_clear_object(&a->port);
    a->port = jas_arv_port_new(device, G_OBJECT_TYPE_NAME(device), a->xml, a->xml_length);
    a->lost_handler = g_signal_connect(device, "control-lost", G_CALLBACK(on_control_lost), a);
    return JA_OK;
}

static gpointer release_main(gpointer data)
{
    g_object_unref(data);
    return NULL;
}

void jas_arv_handle_detach(JasArvHandle *a)
{
    if (a->device == NULL)
        return;
    if (a->lost_handler != 0)
        g_signal_handler_disconnect(a->device, a->lost_handler);
    a->lost_handler = 0;
    ArvDevice *device = a->device;
    a->device = NULL;
    if (a->port != NULL)
        jas_arv_port_detach(a->port);
    if (g_atomic_int_get(&a->dead)) {
        /* Leaving control of a vanished camera waits for its time-outs:
         * let a layer thread do that. */
        GThread *t = g_thread_try_new("jas-release", release_main, device, NULL);
        if (t != NULL) {
            g_thread_unref(t);
            return;
        }
    }
    g_object_unref(device);
}

int jas_arv_get_xml(JasArvHandle *a, const char **xml, size_t *length)
{
    if (a->xml == NULL)
        return JA_E_CALLORDER;
    *xml = a->xml;
    *length = a->xml_length;
    return JA_OK;
}

ArvDevice *jas_arv_tl_proxy(JasArvHandle *a)
{
    return a->device != NULL && a->port != NULL ? ARV_DEVICE(a->port) : NULL;
}

size_t jas_arv_payload_size(JasArvHandle *a)
{
    if (a->device == NULL || g_atomic_int_get(&a->dead))
        return 0;
    GError *error = NULL;
    gint64 v = arv_device_get_integer_feature_value(a->device, "PayloadSize", &error);
    if (error != NULL) {
        g_clear_error(&error);
        return 0;
    }
    return v > 0 ? (size_t)v : 0;
}

/* Fills the frame record. Aravis gives the size and format of complete
 * frames only; an incomplete one carries those the camera was set to when
 * the grab started. */
static void fill_info(GrabFrameInfo *info, ArvBuffer *buffer, size_t length, unsigned lost_packets,
                      gboolean complete, const GrabFrameInfo *settings)
{
    if (complete) {
        memset(info, 0, sizeof *info);
        gint x = 0, y = 0, w = 0, hgt = 0;
        arv_buffer_get_image_region(buffer, &x, &y, &w, &hgt);
        info->nWidth = (unsigned short)CLAMP(w, 0, 0xFFFF);
        info->nHeight = (unsigned short)CLAMP(hgt, 0, 0xFFFF);
        info->enPixelType = arv_buffer_get_image_pixel_format(buffer);
        info->nOffsetX = (unsigned short)CLAMP(x, 0, 0xFFFF);
        info->nOffsetY = (unsigned short)CLAMP(y, 0, 0xFFFF);
    } else {
        *info = *settings;
    }
    info->nFrameNum = (unsigned int)arv_buffer_get_frame_id(buffer);
    guint64 ts = arv_buffer_get_timestamp(buffer);
    info->nDevTimeStampHigh = (unsigned int)(ts >> 32);
    info->nDevTimeStampLow = (unsigned int)ts;
    info->nHostTimeStamp = g_get_real_time() / 1000;
    info->nLostPacket = lost_packets;
    info->nFrameLen = (unsigned int)length;
}

static gint stream_info_index(ArvStream *stream, const char *name)
{
    for (guint i = 0; i < arv_stream_get_n_infos(stream); i++)
        if (g_strcmp0(arv_stream_get_info_name(stream, i), name) == 0)
            return (gint)i;
    return -1;
}

static void update_counters(JasArvGrab *g)
{
    if (!ARV_IS_GV_STREAM(g->stream))
        return;
    if (g->guard != NULL)
        __atomic_store_n(&g->counters->refused_packets, (gint64)jas_stream_guard_refused(g->guard),
                         __ATOMIC_RELAXED);
    guint64 resent = 0;
    arv_gv_stream_get_statistics(ARV_GV_STREAM(g->stream), &resent, NULL);
    __atomic_store_n(&g->counters->resent_packets, (gint64)resent, __ATOMIC_RELAXED);
    if (g->resend_requests_info >= 0)
        __atomic_store_n(&g->counters->resend_requests,
                         (gint64)arv_stream_get_info_uint64(g->stream, (guint)g->resend_requests_info),
                         __ATOMIC_RELAXED);
}

/* Lends a finished frame to the queue (TRUE), or leaves the buffer to
 * be given back (FALSE); counts what came. */
static gboolean take_frame(JasArvGrab *g, ArvBuffer *buffer)
{
    JasArvLender *l = g->lender;
    guint8 *bytes = buffer_bytes(buffer);
    size_t size = 0;
    arv_buffer_get_data(buffer, &size);
    ArvBufferStatus status = arv_buffer_get_status(buffer);
    gboolean complete = status == ARV_BUFFER_STATUS_SUCCESS;
    /* Closed with packets missing: at the next frame (no resend), or
     * when the resends did not come in time. */
    gboolean incomplete = status == ARV_BUFFER_STATUS_MISSING_PACKETS || status == ARV_BUFFER_STATUS_TIMEOUT;
    gboolean image = arv_buffer_get_payload_type(buffer) == ARV_BUFFER_PAYLOAD_TYPE_IMAGE;
    /* An incomplete frame is delivered when asked, from the first one
     * on, with the size and format of the grab's settings; what never
     * arrived reads as zeros. */
    gboolean deliver = complete ? image && size > 0 : incomplete && !g->throw_abnormal;
    unsigned lost_now = 0;
    if (incomplete) {
        size_t missing_bytes = 0;
        lost_now = count_missing(l, bytes, deliver, &missing_bytes);
        size = l->payload;
        __atomic_add_fetch(&g->counters->lost_packets, (gint64)lost_now, __ATOMIC_RELAXED);
        __atomic_add_fetch(&g->counters->received_bytes, (gint64)(l->payload - missing_bytes), __ATOMIC_RELAXED);
    } else if (complete) {
        __atomic_add_fetch(&g->counters->received_bytes, (gint64)size, __ATOMIC_RELAXED);
    }
    update_counters(g);
    if (!complete)
        g_atomic_int_inc(&g->counters->lost_frames);
    JasFrameSlot *slot = deliver ? jas_frame_queue_acquire(g->queue) : NULL;
    if (slot == NULL)
        return FALSE;
    if (size > l->payload) {
        jas_frame_queue_discard(g->queue, slot);
        return FALSE;
    }
    slot->data = bytes;
    slot->lent = buffer;
    slot->length = (uint32_t)size;
    fill_info(&slot->info, buffer, size, lost_now, complete, &g->settings);
    jas_frame_queue_push(g->queue, slot);
    return TRUE;
}

/* The stream's new-buffer signal, on its own thread: the finished frame
 * goes to the queue right there, with no thread of ours to wake, and the
 * caller's copy out of the queue is the only one. */
static void on_new_buffer(ArvStream *stream, gpointer data)
{
    JasArvGrab *g = data;
    ArvBuffer *buffer = arv_stream_try_pop_buffer(stream);
    if (buffer == NULL)
        return;
    jas_mutex_lock(&g->lock);
    gboolean taken = !g->over && take_frame(g, buffer);
    jas_mutex_unlock(&g->lock);
    if (!taken)
        lender_give_back(g->lender, buffer);
}

static gint64 feature_or_zero(ArvDevice *device, const char *name)
{
    GError *error = NULL;
    gint64 v = arv_device_get_integer_feature_value(device, name, &error);
    if (error != NULL) {
        g_clear_error(&error);
        return 0;
    }
    return v;
}

/* The size and format the camera is set to, for frames that arrive
 * without their own. */
static void read_settings(ArvDevice *device, size_t payload, GrabFrameInfo *out)
{
    memset(out, 0, sizeof *out);
    out->nWidth = (unsigned short)CLAMP(feature_or_zero(device, "Width"), 0, 0xFFFF);
    out->nHeight = (unsigned short)CLAMP(feature_or_zero(device, "Height"), 0, 0xFFFF);
    out->nOffsetX = (unsigned short)CLAMP(feature_or_zero(device, "OffsetX"), 0, 0xFFFF);
    out->nOffsetY = (unsigned short)CLAMP(feature_or_zero(device, "OffsetY"), 0, 0xFFFF);
    out->enPixelType = (JaGvspPixelType)feature_or_zero(device, "PixelFormat");
    out->nFrameLen = (unsigned int)payload;
}

/* The camera's address, packet size and id mode, for the stream's guard. */
static JasStreamGuard *guard_stream(ArvDevice *device, ArvStream *stream, size_t payload)
{
    if (!ARV_IS_GV_DEVICE(device))
        return NULL;
    ArvGvDevice *gv = ARV_GV_DEVICE(device);
    JasStreamRule rule = {0};
    GSocketAddress *address = arv_gv_device_get_device_address(gv);
    if (!G_IS_INET_SOCKET_ADDRESS(address))
        return NULL;
    GInetAddress *inet = g_inet_socket_address_get_address(G_INET_SOCKET_ADDRESS(address));
    if (g_inet_address_get_family(inet) != G_SOCKET_FAMILY_IPV4)
        return NULL;
    const guint8 *b = g_inet_address_to_bytes(inet);
    rule.camera = ((uint32_t)b[0] << 24) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 8) | b[3];
    rule.payload = payload;
    rule.packet_size = arv_gv_device_get_packet_size(gv, NULL);
    /* A camera without the feature knows only the standard ids. */
    GError *error = NULL;
    const char *mode = arv_device_get_string_feature_value(device, "GevGVSPExtendedIDMode", &error);
    rule.extended_ids = error == NULL && g_strcmp0(mode, "On") == 0;
    g_clear_error(&error);
    return jas_stream_guard_new(stream, &rule);
}

static void grab_unref(JasArvGrab *g)
{
    if (!g_atomic_int_dec_and_test(&g->refcount))
        return;
    lender_close(g->lender);
    jas_frame_queue_unref(g->queue);
    lender_unref(g->lender);
    jas_stream_guard_free(g->guard);
    jas_mutex_clear(&g->lock);
    g_free(g);
}

static void handler_gone(gpointer data, GClosure *closure)
{
    (void)closure;
    grab_unref(data);
}

int jas_arv_start(JasArvHandle *a, JasFrameQueue *q)
{
    if (a->device == NULL || g_atomic_int_get(&a->dead))
        return JA_E_NETER;
    if (a->grab != NULL)
        return JA_E_CALLORDER;
    size_t payload = jas_arv_payload_size(a);
    if (payload == 0)
        return JA_E_PRECONDITION;

    /* Aravis's packet socket would read the stream past the guard's
     * filter. */
    if (ARV_IS_GV_DEVICE(a->device)) {
        ArvGvDevice *gv = ARV_GV_DEVICE(a->device);
        arv_gv_device_set_stream_options(gv, arv_gv_device_get_stream_options(gv) |
                                                 ARV_GV_STREAM_OPTION_PACKET_SOCKET_DISABLED);
    }
    GError *error = NULL;
    ArvStream *stream = arv_device_create_stream(a->device, NULL, NULL, &error);
    if (stream == NULL) {
        int rc = jas_result_from_gerror(error);
        g_clear_error(&error);
        return rc;
    }
    JasStreamGuard *guard = NULL;
    if (ARV_IS_GV_STREAM(stream)) {
        /* A receive buffer that holds a whole frame rides out a busy host
         * (the kernel caps it at its own maximum). */
        g_object_set(stream, "socket-buffer", ARV_GV_STREAM_SOCKET_BUFFER_AUTO, NULL);
        guard = guard_stream(a->device, stream, payload);
        if (guard == NULL) {
            /* Unguarded, any packet could end the program: no stream. */
            g_object_unref(stream);
            return JA_E_RESOURCE;
        }
    }

    memset(&a->counters, 0, sizeof a->counters);
    JasArvLender *l = g_new0(JasArvLender, 1);
    l->refcount = 1;
    jas_mutex_init(&l->lock);
    l->stream = stream;
    l->payload = payload;
    /* The packet size is final once the stream exists (Aravis may have
     * adjusted it). IPv4, UDP and GVSP headers take 36 bytes of each. */
    if (ARV_IS_GV_STREAM(stream) && ARV_IS_GV_DEVICE(a->device)) {
        guint packet_size = arv_gv_device_get_packet_size(ARV_GV_DEVICE(a->device), NULL);
        if (packet_size > JAS_GVSP_OVERHEAD) {
            l->block = packet_size - JAS_GVSP_OVERHEAD;
            l->marks = block_marks((payload + l->block - 1) / l->block);
        }
    }
    JasArvGrab *g = g_new0(JasArvGrab, 1);
    g->refcount = 1;
    jas_mutex_init(&g->lock);
    g->stream = stream;
    g->queue = jas_frame_queue_ref(q);
    g->lender = l;
    g->counters = &a->counters;
    g->guard = guard;
    g->throw_abnormal = a->h->throw_abnormal;
    g->resend_requests_info = stream_info_index(stream, "n_resend_requests");
    read_settings(a->device, payload, &g->settings);
    jas_frame_queue_lend(q, lender_give_back, lender_ref(l), lender_unref);
    /* The queue may hold as many frames as it has slots, each in a buffer
     * of the stream's. */
    unsigned n = a->h->node_num + JAS_ARV_SPARE_BUFFERS;
    for (unsigned i = 0; i < n; i++) {
        guint8 *memory = buffer_memory_new(payload);
        ArvBuffer *buffer = arv_buffer_new_full(payload, memory, memory, g_free);
        mark_buffer(l, memory);
        arv_stream_push_buffer(stream, buffer);
    }

    g_atomic_int_inc(&g->refcount);
    g->handler = g_signal_connect_data(stream, "new-buffer", G_CALLBACK(on_new_buffer), g, handler_gone, 0);
    arv_stream_set_emit_signals(stream, TRUE);

    /* Lock the transport-layer parameters, then start: a camera without
     * TLParamsLocked simply has nothing to lock. */
    arv_device_set_integer_feature_value(a->device, "TLParamsLocked", 1, NULL);
    arv_device_execute_command(a->device, "AcquisitionStart", &error);
    if (error != NULL) {
        int rc = jas_result_from_gerror(error);
        g_clear_error(&error);
        arv_device_set_integer_feature_value(a->device, "TLParamsLocked", 0, NULL);
        lender_close(l);
        g_object_unref(stream);
        grab_unref(g);
        return rc;
    }
    a->grab = g;
    return JA_OK;
}

void *jas_arv_stop(JasArvHandle *a)
{
    JasArvGrab *g = a->grab;
    if (g == NULL)
        return NULL;
    a->grab = NULL;
    /* A vanished camera would make each of these wait for its time-outs. */
    if (a->device != NULL && !g_atomic_int_get(&a->dead)) {
        arv_device_execute_command(a->device, "AcquisitionStop", NULL);
        arv_device_set_integer_feature_value(a->device, "TLParamsLocked", 0, NULL);
    }
    g->device_dead = g_atomic_int_get(&a->dead);
    jas_mutex_lock(&g->lock);
    g->over = TRUE;
    jas_mutex_unlock(&g->lock);
    return g;
}

void jas_arv_stop_wait(void *token)
{
    JasArvGrab *g = token;
    if (g == NULL)
        return;
    /* The handler sees no more frames (it may still be giving one back). */
    update_counters(g);
    arv_stream_set_emit_signals(g->stream, FALSE);
    g_signal_handler_disconnect(g->stream, g->handler);
    /* Frames nobody took go back now; one being copied out, when its copy
     * is done. */
    lender_close(g->lender);
    jas_frame_queue_drain(g->queue);
    GThread *t = NULL;
    if (g->device_dead) /* its release talks to the vanished camera */
        t = g_thread_try_new("jas-release", release_main, g->stream, NULL);
    if (t != NULL)
        g_thread_unref(t);
    else
        g_object_unref(g->stream);
    grab_unref(g);
}

void jas_arv_net_stats(JasArvHandle *a, JA_MATCH_INFO_NET_DETECT *out)
{
    out->nReviceDataSize = MAX(out->nReviceDataSize, __atomic_load_n(&a->counters.received_bytes, __ATOMIC_RELAXED));
    /* Packets refused at the stream's socket count as lost. */
    out->nLostPacketCount = __atomic_load_n(&a->counters.lost_packets, __ATOMIC_RELAXED) +
                            __atomic_load_n(&a->counters.refused_packets, __ATOMIC_RELAXED);
    out->nRequestResendPacketCount = __atomic_load_n(&a->counters.resend_requests, __ATOMIC_RELAXED);
    out->nResendPacketCount = __atomic_load_n(&a->counters.resent_packets, __ATOMIC_RELAXED);
    /* Frames lost on the wire, beside those the queue dropped. */
    out->nLostFrameCount += (unsigned int)g_atomic_int_get(&a->counters.lost_frames);
}
