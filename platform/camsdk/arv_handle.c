/* The part of the real transports that goes through an Aravis device:
 * XML, payload size, acquisition and the stream pump into the frame
 * queue, control-lost. */
#include "internal/arv_handle.h"
#include "internal/gvcp.h"
#include "internal/result_map.h"

#include <string.h>

/* Aravis buffers waiting for packets, at least this many whatever the
 * caller's queue size: a frame being reassembled needs one of its own. */
#define JAS_ARV_MIN_BUFFERS 4u
#define JAS_ARV_POP_TIMEOUT_US 100000

struct JasArvGrab {
    GThread *thread;
    ArvStream *stream;
    JasFrameQueue *queue;
    JasArvCounters *counters;     /* the handle's, which outlives the grab */
    gboolean throw_abnormal;
    gboolean device_dead;         /* at stop */
    gint stop;
    size_t payload;               /* bytes of each buffer: PayloadSize at start */
    GrabFrameInfo settings;       /* size and format at start, for incomplete frames */
    /* GigE only: the data bytes a stream packet carries, and what a buffer
     * holds before the stream writes into it (see mark_buffer). */
    size_t block;
    guint8 *unfilled;
};

/* Aravis tells of an incomplete frame neither which packets nor how many
 * were lost (its own counter counts every packet after the first gap), nor
 * how many bytes arrived. So each buffer is filled with a pseudo-random
 * pattern before it goes to the stream: a packet-sized block that still
 * holds the pattern when the frame comes back never arrived. No image
 * carries that pattern by chance. */
static guint8 *unfilled_pattern(size_t size)
{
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

static guint8 *buffer_bytes(ArvBuffer *buffer)
{
    /* The layer allocates every buffer's memory (arv_buffer_new_full) and
     * keeps its address as the user data. */
    return (guint8 *)arv_buffer_get_user_data(buffer);
}

static void mark_buffer(JasArvGrab *g, ArvBuffer *buffer)
{
    if (g->unfilled != NULL)
        memcpy(buffer_bytes(buffer), g->unfilled, g->payload);
}

static size_t block_length(const JasArvGrab *g, size_t offset)
{
    return MIN(g->block, g->payload - offset);
}

static gboolean block_missing(const JasArvGrab *g, const guint8 *bytes, size_t offset)
{
    return memcmp(bytes + offset, g->unfilled + offset, block_length(g, offset)) == 0;
}

/* Packets missing from an incomplete frame, and the bytes they would have
 * carried. */
static unsigned count_missing(const JasArvGrab *g, const guint8 *bytes, size_t *missing_bytes)
{
    unsigned n = 0;
    *missing_bytes = 0;
    if (g->unfilled == NULL)
        return 0;
    for (size_t off = 0; off < g->payload; off += g->block) {
        if (block_missing(g, bytes, off)) {
            n++;
            *missing_bytes += block_length(g, off);
        }
    }
    return n;
}

/* Copies an incomplete frame; what never arrived reads as zeros. */
static void copy_incomplete(const JasArvGrab *g, guint8 *to, const guint8 *bytes)
{
    if (g->unfilled == NULL) {
        memcpy(to, bytes, g->payload);
        return;
    }
    for (size_t off = 0; off < g->payload; off += g->block) {
        size_t len = block_length(g, off);
        if (block_missing(g, bytes, off))
            memset(to + off, 0, len);
        else
            memcpy(to + off, bytes + off, len);
    }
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

static guint64 stream_info(ArvStream *stream, const char *name)
{
    for (guint i = 0; i < arv_stream_get_n_infos(stream); i++)
        if (g_strcmp0(arv_stream_get_info_name(stream, i), name) == 0)
            return arv_stream_get_info_uint64(stream, i);
    return 0;
}

static void update_counters(JasArvGrab *g)
{
    if (!ARV_IS_GV_STREAM(g->stream))
        return;
    guint64 resent = 0;
    arv_gv_stream_get_statistics(ARV_GV_STREAM(g->stream), &resent, NULL);
    __atomic_store_n(&g->counters->resent_packets, (gint64)resent, __ATOMIC_RELAXED);
    __atomic_store_n(&g->counters->resend_requests, (gint64)stream_info(g->stream, "n_resend_requests"),
                     __ATOMIC_RELAXED);
}

/* Pops finished Aravis buffers, copies each into a queue slot and gives
 * the buffer back to the stream. Runs without the device mutex. */
static gpointer pump_main(gpointer data)
{
    JasArvGrab *g = data;
    while (!g_atomic_int_get(&g->stop)) {
        ArvBuffer *buffer = arv_stream_timeout_pop_buffer(g->stream, JAS_ARV_POP_TIMEOUT_US);
        if (buffer == NULL)
            continue;
        const guint8 *bytes = buffer_bytes(buffer);
        size_t size = 0;
        arv_buffer_get_data(buffer, &size);
        ArvBufferStatus status = arv_buffer_get_status(buffer);
        gboolean complete = status == ARV_BUFFER_STATUS_SUCCESS;
        /* Closed with packets missing: at the next frame (no resend), or
         * when the resends did not come in time. */
        gboolean incomplete = status == ARV_BUFFER_STATUS_MISSING_PACKETS || status == ARV_BUFFER_STATUS_TIMEOUT;
        gboolean image = arv_buffer_get_payload_type(buffer) == ARV_BUFFER_PAYLOAD_TYPE_IMAGE;
        unsigned lost_now = 0;
        if (incomplete) {
            size_t missing_bytes = 0;
            lost_now = count_missing(g, bytes, &missing_bytes);
            size = g->payload;
            __atomic_add_fetch(&g->counters->lost_packets, (gint64)lost_now, __ATOMIC_RELAXED);
            __atomic_add_fetch(&g->counters->received_bytes, (gint64)(g->payload - missing_bytes), __ATOMIC_RELAXED);
        } else if (complete) {
            __atomic_add_fetch(&g->counters->received_bytes, (gint64)size, __ATOMIC_RELAXED);
        }
        update_counters(g);
        if (!complete)
            g_atomic_int_inc(&g->counters->lost_frames);
        /* An incomplete frame is delivered when asked, from the first one
         * on, with the size and format of the grab's settings. */
        gboolean deliver = size > 0 && (complete ? image : incomplete && !g->throw_abnormal);
        if (deliver) {
            JasFrameSlot *slot = jas_frame_queue_acquire(g->queue);
            if (slot != NULL) {
                if (size <= slot->capacity) {
                    if (complete)
                        memcpy(slot->data, bytes, size);
                    else
                        copy_incomplete(g, slot->data, bytes);
                    slot->length = (uint32_t)size;
                    fill_info(&slot->info, buffer, size, lost_now, complete, &g->settings);
                    jas_frame_queue_push(g->queue, slot);
                } else {
                    jas_frame_queue_discard(g->queue, slot);
                }
            }
        }
        mark_buffer(g, buffer);
        arv_stream_push_buffer(g->stream, buffer);
    }
    update_counters(g);
    return NULL;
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

static void free_grab(JasArvGrab *g)
{
    jas_frame_queue_unref(g->queue);
    g_free(g->unfilled);
    g_free(g);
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

    GError *error = NULL;
    ArvStream *stream = arv_device_create_stream(a->device, NULL, NULL, &error);
    if (stream == NULL) {
        int rc = jas_result_from_gerror(error);
        g_clear_error(&error);
        return rc;
    }
    /* A receive buffer that holds a whole frame rides out a busy host
     * (the kernel caps it at its own maximum). */
    if (ARV_IS_GV_STREAM(stream))
        g_object_set(stream, "socket-buffer", ARV_GV_STREAM_SOCKET_BUFFER_AUTO, NULL);

    memset(&a->counters, 0, sizeof a->counters);
    JasArvGrab *g = g_new0(JasArvGrab, 1);
    g->stream = stream;
    g->queue = jas_frame_queue_ref(q);
    g->counters = &a->counters;
    g->throw_abnormal = a->h->throw_abnormal;
    g->payload = payload;
    read_settings(a->device, payload, &g->settings);
    /* The packet size is final once the stream exists (Aravis may have
     * adjusted it). IPv4, UDP and GVSP headers take 36 bytes of each. */
    if (ARV_IS_GV_STREAM(stream) && ARV_IS_GV_DEVICE(a->device)) {
        guint packet_size = arv_gv_device_get_packet_size(ARV_GV_DEVICE(a->device), NULL);
        if (packet_size > JAS_GVSP_OVERHEAD) {
            g->block = packet_size - JAS_GVSP_OVERHEAD;
            g->unfilled = unfilled_pattern(payload);
        }
    }
    unsigned n = MAX(a->h->node_num, JAS_ARV_MIN_BUFFERS);
    for (unsigned i = 0; i < n; i++) {
        guint8 *memory = g_malloc(payload);
        ArvBuffer *buffer = arv_buffer_new_full(payload, memory, memory, g_free);
        mark_buffer(g, buffer);
        arv_stream_push_buffer(stream, buffer);
    }

    /* Lock the transport-layer parameters, then start: a camera without
     * TLParamsLocked simply has nothing to lock. */
    arv_device_set_integer_feature_value(a->device, "TLParamsLocked", 1, NULL);
    arv_device_execute_command(a->device, "AcquisitionStart", &error);
    if (error != NULL) {
        int rc = jas_result_from_gerror(error);
        g_clear_error(&error);
        arv_device_set_integer_feature_value(a->device, "TLParamsLocked", 0, NULL);
        g_object_unref(stream);
        free_grab(g);
        return rc;
    }
    g->thread = g_thread_try_new("jas-arv-frames", pump_main, g, NULL);
    if (g->thread == NULL) {
        arv_device_execute_command(a->device, "AcquisitionStop", NULL);
        arv_device_set_integer_feature_value(a->device, "TLParamsLocked", 0, NULL);
        g_object_unref(stream);
        free_grab(g);
        return JA_E_RESOURCE;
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
    g_atomic_int_set(&g->stop, 1);
    return g;
}

void jas_arv_stop_wait(void *token)
{
    JasArvGrab *g = token;
    if (g == NULL)
        return;
    g_thread_join(g->thread);
    GThread *t = NULL;
    if (g->device_dead) /* its release talks to the vanished camera */
        t = g_thread_try_new("jas-release", release_main, g->stream, NULL);
    if (t != NULL)
        g_thread_unref(t);
    else
        g_object_unref(g->stream);
    free_grab(g);
}

void jas_arv_net_stats(JasArvHandle *a, JA_MATCH_INFO_NET_DETECT *out)
{
    out->nReviceDataSize = MAX(out->nReviceDataSize, __atomic_load_n(&a->counters.received_bytes, __ATOMIC_RELAXED));
    out->nLostPacketCount = __atomic_load_n(&a->counters.lost_packets, __ATOMIC_RELAXED);
    out->nRequestResendPacketCount = __atomic_load_n(&a->counters.resend_requests, __ATOMIC_RELAXED);
    out->nResendPacketCount = __atomic_load_n(&a->counters.resent_packets, __ATOMIC_RELAXED);
    /* Frames lost on the wire, beside those the queue dropped. */
    out->nLostFrameCount += (unsigned int)g_atomic_int_get(&a->counters.lost_frames);
}
