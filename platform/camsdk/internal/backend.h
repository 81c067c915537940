/* The operations every device backend provides.
 *
 * Backends are tried in order when a handle is made; the first that claims
 * the record serves the handle for its life. Unless noted otherwise the
 * handle's device mutex (h->dev_lock) is held by the caller (device.c)
 * around each operation, so a backend never locks it itself there.
 *
 * Adding a transport: a backend_gige.c / backend_usb3.c defines its table
 * (extern below) and device.c lists it after the virtual one, so that
 * simulated devices keep their records. GigE discovery must use only the
 * interfaces of jas_settings_get()->gige_interfaces (NULL: every IPv4
 * interface) and never Aravis's own enumeration. */
#ifndef JAS_BACKEND_H
#define JAS_BACKEND_H

#include "ZiDovuzoRidavaz.h"
#include "internal/frame_queue.h"
#include "internal/handle.h"

#include <arv.h>
#include <stddef.h>

/* Result of bind when the record is not this backend's device. */
#define JAS_NOT_MINE 1

typedef struct JasBackend {
    const char *name;
    unsigned transports;          /* JA_GIGE_DEVICE | JA_USB_DEVICE it serves */

    /* No lock held. Appends up to max - *count records; *count goes on
     * counting the devices found past max, which get no record. */
    int (*enumerate)(unsigned tl_mask, JA_CC_DEVICE_INFO *out, unsigned max, unsigned *count);
    /* No lock held. *mine is set when the record is this backend's device. */
    gboolean (*is_accessible)(const JA_CC_DEVICE_INFO *record, unsigned mode, gboolean *mine);
    /* No lock held. JA_OK (and h->bdata, h->dev_lock set), JAS_NOT_MINE or
     * a JA_E_* code. */
    int (*bind)(JasHandle *h, const JA_CC_DEVICE_INFO *record);
    /* No lock held; the handle is closed. */
    void (*unbind)(JasHandle *h);

    int (*get_device_info)(JasHandle *h, JA_CC_DEVICE_INFO *out);
    int (*open)(JasHandle *h, unsigned access_mode, gboolean for_upgrade);
    void (*close)(JasHandle *h);
    /* The XML lives as long as the handle. */
    int (*get_xml)(JasHandle *h, const char **xml, size_t *length);
    ArvDevice *(*tl_proxy)(JasHandle *h);

    size_t (*payload_size)(JasHandle *h);
    /* Starts the device and a producer pushing into q (the backend takes a
     * reference). */
    int (*start)(JasHandle *h, JasFrameQueue *q);
    /* Stops the device; returns a token for stop_wait, which the caller
     * runs WITHOUT the device mutex (it joins the producer). */
    void *(*stop)(JasHandle *h);
    void (*stop_wait)(void *token);

    /* Optional from here: a backend leaves a slot NULL for an operation
     * its transport does not offer, and device.c answers JA_E_SUPPORT. */
    int (*optimal_packet_size)(JasHandle *h);
    int (*force_ip)(JasHandle *h, guint32 ip, guint32 mask, guint32 gateway);
    int (*board_type)(JasHandle *h, guint32 *type);
    int (*debug_info)(JasHandle *h, unsigned type, JA_DEBUG_INFO *out);
    int (*upgrade_start)(JasHandle *h, const guint8 *data, size_t length);
    int (*upgrade_progress)(JasHandle *h, unsigned *percent);
    /* Adds the transport's counters (lost packets, resends, frames lost
     * on the wire) to the statistics of the frame queue. */
    void (*net_stats)(JasHandle *h, JA_MATCH_INFO_NET_DETECT *stats);
} JasBackend;

extern const JasBackend jas_backend_virtual;
extern const JasBackend jas_backend_gige;
extern const JasBackend jas_backend_usb3;

#endif
