/* What the real transports (GigE Vision, USB3 Vision) share: an Aravis
 * device opened for one handle, its GenICam XML, and a grab that lends
 * Aravis stream buffers to the layer's frame queue.
 *
 * Threads: the device mutex of the handle is `lock` (one Aravis device
 * per handle). The grab's frame handler runs on the stream's thread and
 * touches only the stream, the frame queue and the atomic counters, under
 * the grab's own lock, which the stop takes to end it. The control-lost handler runs on Aravis's
 * heartbeat thread and only sets `dead` and raises the exception. */
#ifndef JAS_ARV_HANDLE_H
#define JAS_ARV_HANDLE_H

#include "internal/arv_port.h"
#include "internal/backend.h"

#include <arv.h>

typedef struct JasArvCounters {
    gint64 received_bytes;        /* bytes of every frame received, complete or not */
    gint64 lost_packets;
    gint64 refused_packets;       /* stream packets the guard kept from Aravis */
    gint64 resend_requests;
    gint64 resent_packets;
    gint lost_frames;             /* incomplete frames, dropped or delivered */
} JasArvCounters;

typedef struct JasArvGrab JasArvGrab;

typedef struct JasArvHandle {
    GRecMutex lock;
    JasHandle *h;                 /* the handle this state belongs to */
    ArvDevice *device;            /* while open */
    JasArvPort *port;             /* the callers' port to it, of the last open */
    gulong lost_handler;
    gint dead;                    /* control lost: no more transactions */
    char *xml;
    size_t xml_length;
    JasArvGrab *grab;             /* while grabbing */
    JasArvCounters counters;      /* of the current or last grab (atomics) */
} JasArvHandle;

void jas_arv_handle_init(JasArvHandle *a, JasHandle *h);
void jas_arv_handle_clear(JasArvHandle *a);

/* Takes over a freshly opened device: reads its XML, watches control-lost. */
int jas_arv_handle_attach(JasArvHandle *a, ArvDevice *device);
/* Drops the device; a dead one is released on a layer thread so that its
 * last (failing) transactions never block the caller. */
void jas_arv_handle_detach(JasArvHandle *a);

int jas_arv_get_xml(JasArvHandle *a, const char **xml, size_t *length);
/* The port of the open device (see arv_port.h), NULL when closed. */
ArvDevice *jas_arv_tl_proxy(JasArvHandle *a);
size_t jas_arv_payload_size(JasArvHandle *a);
int jas_arv_start(JasArvHandle *a, JasFrameQueue *q);
void *jas_arv_stop(JasArvHandle *a);
void jas_arv_stop_wait(void *token);
void jas_arv_net_stats(JasArvHandle *a, JA_MATCH_INFO_NET_DETECT *out);

#endif
