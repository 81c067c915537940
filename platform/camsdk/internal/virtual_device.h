/* A virtual (simulated, in-process) device: a simcam camera plus what a
 * real device has beyond its registers (record fields, access state,
 * upgrade, board information), and the test hooks that act on it.
 *
 * Threads: every field below `lock` is guarded by it (the device mutex of
 * the layer). wake_* is a leaf lock used to wake the frame producer after
 * register writes; it is taken only after `lock` was released. */
#ifndef JAS_VIRTUAL_DEVICE_H
#define JAS_VIRTUAL_DEVICE_H

#include "internal/sync.h"
#include "ZiDovuzoRidavazTest.h"
#include "internal/handle.h"
#include "sim_port.h"
#include "simcam.h"

#include <arv.h>
#include <glib.h>

typedef struct JasRefusal {
    char node[64];
    int result;
    int on_read;                  /* 1: refuses reads, 0: refuses writes */
} JasRefusal;

typedef struct JasVirtualDevice {
    gint refcount;
    GRecMutex lock;

    SimCamera *cam;
    char serial[65];              /* the device's key for the test hooks */
    guint32 transport;            /* JA_GIGE_DEVICE or JA_USB_DEVICE */
    guint32 host_interface;       /* GigE: host address it is found through */
    guint32 host_mask;
    guint32 bcd_usb;
    guint8 ctrl_in_endpoint;      /* USB3: 0 in boot-loader mode */
    guint16 usb_vendor_id, usb_product_id;
    guint32 device_number;        /* USB3: stable for the device's life */
    guint32 board_type;
    gboolean in_use_elsewhere;    /* held by another client */
    gboolean removed;             /* unplugged */
    JasHandle *owner;             /* the handle holding it open, not a reference */

    /* upgrade */
    gboolean upgrading;
    gint64 upgrade_start_us;
    unsigned upgrade_duration_ms;
    int upgrade_behaviour;
    unsigned upgrade_at;
    int upgrade_result;

    /* test hooks */
    GArray *write_log;            /* JasdkTestWrite */
    GArray *refusals;             /* JasRefusal */
    gboolean net_stats_set;       /* report net_stats instead of the stream's own figures */
    JA_MATCH_INFO_NET_DETECT net_stats;

    gint stall_reads;             /* register reads wait at the port's gate (test hook) */
    JasMutex wake_lock;
    JasCond wake_cond;
    guint64 wake_gen;
} JasVirtualDevice;

JasVirtualDevice *jas_virtual_device_ref(JasVirtualDevice *d);
void jas_virtual_device_unref(JasVirtualDevice *d);
/* Wakes the frame producer to look at the device again. Call without
 * d->lock held. */
void jas_virtual_device_wake(JasVirtualDevice *d);
/* True when the host can reach the device (GigE: same subnet as the host
 * interface). Under d->lock. */
gboolean jas_virtual_device_reachable(JasVirtualDevice *d);

/* Registry (backend_virtual.c), used by the test hooks. The lookup returns
 * a new reference or NULL. */
JasVirtualDevice *jas_virtual_find(const char *serial);
int jas_virtual_add_from_text(const char *group_text);
int jas_virtual_remove(const char *serial);
/* Test hooks are on: keep write logs. */
void jas_virtual_set_logging(gboolean on);
gboolean jas_virtual_logging(void);
/* Clears write logs, refusals and set statistics of every device. */
void jas_virtual_reset_hooks(void);
void jas_virtual_script_upgrade(int behaviour, unsigned at_percent, int result, unsigned duration_ms);

/* The transport-layer port of an open virtual device (virtual_port.c): the
 * simulated camera's port under the device mutex. */
#define JAS_TYPE_VIRTUAL_PORT (jas_virtual_port_get_type())
G_DECLARE_FINAL_TYPE(JasVirtualPort, jas_virtual_port, JAS, VIRTUAL_PORT, JasSimPort)

JasVirtualPort *jas_virtual_port_new(JasVirtualDevice *d);
/* The stalled-read gate of the test hooks: while the device's stall_reads
 * is set, a register read waits here (without the device mutex, as a read
 * of a camera that stopped answering waits out its time-out). */
void jas_virtual_port_read_gate(JasVirtualDevice *d);
/* Waits up to timeout_ms until a read of d waits at the gate; TRUE if one does. */
gboolean jas_virtual_port_wait_stalled(JasVirtualDevice *d, unsigned timeout_ms);
/* Sets or clears stall_reads of d and wakes the reads waiting at the gate. */
void jas_virtual_port_set_stall(JasVirtualDevice *d, gboolean stall);
/* After close: every access fails as a lost connection. */
void jas_virtual_port_detach(JasVirtualPort *port);
/* Register range of feature `node` at the current selector values, under
 * d->lock. FALSE for an unknown node. */
gboolean jas_virtual_port_node_range(JasVirtualPort *port, const char *node, guint64 *address,
                                     guint64 *length);

#endif
