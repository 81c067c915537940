/* The transport-layer port of a virtual device: the simulated camera's
 * port (simport/sim_port.c) with the device mutex held around every
 * access, the lost connection of a closed or unplugged device, and the
 * injected refusals and the write log of the test hooks. */
#include "internal/port_class.h"
#include "internal/result_map.h"
#include "internal/virtual_device.h"

#include <pthread.h>

#include <string.h>

/* Turns register reads and writes of a virtual device into calls of the simulated port, with test
   hooks in between. Both directions go through port_access: a read may first wait at the stall
   gate, then the device lock is taken, the connection and the injected refusals are checked, and
   the parent class does the transfer. The gate has its own lock and condition, shared by all
   devices and separate from the device lock. A port holds a reference on its device from
   jas_virtual_port_new until finalize. */
struct _JasVirtualPort {
    JasSimPort parent;
    JasVirtualDevice *dev;
    /* Set once by jas_virtual_port_detach and never cleared. It is atomic because detaching does
       not take the device lock. */
    gint detached;
};

G_DEFINE_TYPE(JasVirtualPort, jas_virtual_port, JAS_TYPE_SIM_PORT)

static gboolean port_check(JasVirtualPort *self, GError **error)
{
    /* Call with the device lock held: removed is a plain field, unlike detached. On FALSE the
       error is already set. */
    if (g_atomic_int_get(&self->detached) || self->dev->removed) {
        g_set_error(error, ARV_DEVICE_ERROR, ARV_DEVICE_ERROR_NOT_CONNECTED, "[%s] not connected",
                    self->dev->serial);
        return FALSE;
    }
    return TRUE;
}

gboolean jas_virtual_port_node_range(JasVirtualPort *self, const char *node, guint64 *address,
                                     guint64 *length)
{
    return jas_sim_port_node_range(JAS_SIM_PORT(self), node, address, length);
}

/* Ranges exclude their end, so neighbours do not overlap: 4 bytes at 0x100 and 4 at 0x104 fail on
   0x104 < 0x104, while 8 bytes at 0x100 do reach 0x104. */
static gboolean overlaps(guint64 a, guint64 alen, guint64 b, guint64 blen)
{
    return a < b + blen && b < a + alen;
}

/* Runs after the write succeeded and under the same hold of the device lock, so no other thread's
   access can come between the write and the value read back for the log. */
static void log_write(JasVirtualPort *self, guint64 address, guint32 size, const void *buffer)
{
    JasVirtualDevice *d = self->dev;
    /* A full log keeps its oldest 65536 entries; later writes still take effect but leave no trace
       here. */
    if (d->write_log->len >= 65536)
        return;
    JasdkTestWrite w;
    memset(&w, 0, sizeof w);
    w.address = address;
    w.size = size;
    const char *feature = jas_sim_port_feature_at(JAS_SIM_PORT(self), address, size);
    const char *text = NULL;
    if (feature != NULL) {
        g_strlcpy(w.node, feature, sizeof w.node);
        ArvGcNode *node = arv_gc_get_node(jas_sim_port_gc(JAS_SIM_PORT(self)), feature);
        GError *error = NULL;
        /* A command is skipped so that text stays NULL and the written number is logged. A value
           that cannot be read ends up the same way, its error cleared. */
        if (!ARV_IS_GC_COMMAND(node))
            text = arv_gc_feature_node_get_value_as_string(ARV_GC_FEATURE_NODE(node), &error);
        g_clear_error(&error);
    }
    if (text != NULL) {
        g_strlcpy(w.value, text, sizeof w.value);
    } else {
        /* Commands and unknown registers: the written bytes as a number. */
        guint64 v = 0;
        memcpy(&v, buffer, MIN(size, sizeof v));
        /* Registers are big-endian: the bytes 00 00 00 05 load as 0x05000000 on a little-endian
           host and are logged as 5. Sizes other than 4 and 8 are not swapped, and beyond 8 bytes
           only the first 8 count. */
        if (size == 4)
            v = GUINT32_FROM_BE((guint32)v);
        else if (size == 8)
            v = GUINT64_FROM_BE(v);
        g_snprintf(w.value, sizeof w.value, "%" G_GUINT64_FORMAT, v);
    }
    g_array_append_val(d->write_log, w);
}

/* Call with the device lock held. *node points into the refusals array, so use it before letting
   go of the lock; it is set only when a refusal matched. */
static int refused(JasVirtualPort *self, guint64 address, guint32 size, int on_read, const char **node)
{
    /* Resolving a refused node's address may read its selectors through
     * this port again; those reads are never refused. */
    static __thread int resolving = 0;
    if (resolving)
        return JA_OK;
    JasVirtualDevice *d = self->dev;
    resolving = 1;
    int result = JA_OK;
    for (guint i = 0; i < d->refusals->len && result == JA_OK; i++) {
        const JasRefusal *r = &g_array_index(d->refusals, JasRefusal, i);
        guint64 a, len;
        if (r->on_read != on_read)
            continue;
        /* Sharing one byte is enough, so a block access that merely covers the node is refused
           too. A node whose range cannot be resolved at the moment refuses nothing. */
        if (jas_virtual_port_node_range(self, r->node, &a, &len) && overlaps(address, size, a, len)) {
            *node = r->node;
            result = r->result;
        }
    }
    resolving = 0;
    return result;
}

/* ---- stalled reads (test hook) ---- */

static JasMutex gate_lock = JAS_MUTEX_INIT;
static JasCond gate_cond;
static pthread_once_t gate_once = PTHREAD_ONCE_INIT;
/* An entry exists only while at least one read waits, so its presence alone tells
   jas_virtual_port_wait_stalled what it needs. The device pointer is just a key and holds no
   reference. */
static GHashTable *gate_waiting;  /* JasVirtualDevice* -> reads waiting at the gate */

/* Neither the condition nor the table is ready statically, so each function that uses them goes
   through gate_once first. */
static void gate_init(void)
{
    jas_cond_init(&gate_cond);
    gate_waiting = g_hash_table_new(g_direct_hash, g_direct_equal);
}

void jas_virtual_port_read_gate(JasVirtualDevice *d)
{
    /* Spares unstalled reads the shared lock. The flag is tested again under gate_lock, so if the
       stall ends in between, the read is counted in and straight out again. */
    if (!g_atomic_int_get(&d->stall_reads))
        return;
    pthread_once(&gate_once, gate_init);
    jas_mutex_lock(&gate_lock);
    guint n = GPOINTER_TO_UINT(g_hash_table_lookup(gate_waiting, d));
    g_hash_table_insert(gate_waiting, d, GUINT_TO_POINTER(n + 1));
    jas_cond_broadcast(&gate_cond);
    while (g_atomic_int_get(&d->stall_reads))
        jas_cond_wait(&gate_cond, &gate_lock);
    n = GPOINTER_TO_UINT(g_hash_table_lookup(gate_waiting, d));
    /* With two reads waiting, the first to leave stores 1 and the second removes the entry. */
    if (n <= 1)
        g_hash_table_remove(gate_waiting, d);
    else
        g_hash_table_insert(gate_waiting, d, GUINT_TO_POINTER(n - 1));
    jas_mutex_unlock(&gate_lock);
}

/* Returns TRUE as soon as one read waits, or at once if one already does; after the deadline it
   gives the state found then. */
gboolean jas_virtual_port_wait_stalled(JasVirtualDevice *d, unsigned timeout_ms)
{
    pthread_once(&gate_once, gate_init);
    gint64 deadline = g_get_monotonic_time() + (gint64)timeout_ms * G_TIME_SPAN_MILLISECOND;
    jas_mutex_lock(&gate_lock);
    while (!g_hash_table_contains(gate_waiting, d) && jas_cond_wait_until(&gate_cond, &gate_lock, deadline)) {
    }
    gboolean waiting = g_hash_table_contains(gate_waiting, d);
    jas_mutex_unlock(&gate_lock);
    return waiting;
}

void jas_virtual_port_set_stall(JasVirtualDevice *d, gboolean stall)
{
    pthread_once(&gate_once, gate_init);
    jas_mutex_lock(&gate_lock);
    /* Changed under gate_lock, so the change cannot fall between a read's test of the flag and its
       wait, which would lose the wakeup. */
    g_atomic_int_set(&d->stall_reads, stall ? 1 : 0);
    jas_cond_broadcast(&gate_cond);
    jas_mutex_unlock(&gate_lock);
}

/* Every memory access, under the device mutex: refused once the device is
 * detached or removed, or by an injected refusal of the test hooks; a
 * write that got through is logged and wakes the device. */
static gboolean port_access(ArvDevice *device, int on_read, guint64 address, guint32 size, void *buffer,
                            GError **error)
{
    JasVirtualPort *self = JAS_VIRTUAL_PORT(device);
    JasVirtualDevice *d = self->dev;
    ArvDeviceClass *parent = ARV_DEVICE_CLASS(jas_virtual_port_parent_class);
#ifdef JAS_TEST_HOOKS
    /* Comes before this call takes the device lock, so a read stalled here does not by itself keep
       writes or the test hooks from the device. */
    if (on_read)
        jas_virtual_port_read_gate(d);
#endif
    g_rec_mutex_lock(&d->lock);
    /* Checked after the gate and under the lock, so a device removed while the read was stalled
       fails as not connected. */
    gboolean ok = port_check(self, error);
    if (ok && d->refusals->len > 0) {
        const char *node = NULL;
        int rc = refused(self, address, size, on_read, &node);
        if (rc != JA_OK) {
            jas_set_gerror_from_result(error, rc, node);
            ok = FALSE;
        }
    }
    if (ok && on_read) {
        ok = parent->read_memory(device, address, size, buffer, error);
    } else if (ok) {
        ok = parent->write_memory(device, address, size, buffer, error);
        if (ok && jas_virtual_logging())
            log_write(self, address, size, buffer);
    }
    g_rec_mutex_unlock(&d->lock);
    /* Done after this call gives up the device lock; reads and failed writes do not wake the
       device. */
    if (ok && !on_read)
        jas_virtual_device_wake(d);
    return ok;
}

static gboolean port_read_memory(ArvDevice *device, guint64 address, guint32 size, void *buffer,
                                 GError **error)
{
    return port_access(device, 1, address, size, buffer, error);
}

static gboolean port_write_memory(ArvDevice *device, guint64 address, guint32 size, void *buffer,
                                  GError **error)
{
    return port_access(device, 0, address, size, buffer, error);
}

static const char *port_get_genicam_xml(ArvDevice *device, size_t *size)
{
    JasVirtualDevice *d = JAS_VIRTUAL_PORT(device)->dev;
    g_rec_mutex_lock(&d->lock);
    const char *xml = ARV_DEVICE_CLASS(jas_virtual_port_parent_class)->get_genicam_xml(device, size);
    g_rec_mutex_unlock(&d->lock);
    return xml;
}

static ArvGc *port_get_genicam(ArvDevice *device)
{
    JasVirtualDevice *d = JAS_VIRTUAL_PORT(device)->dev;
    g_rec_mutex_lock(&d->lock);
    ArvGc *gc = ARV_DEVICE_CLASS(jas_virtual_port_parent_class)->get_genicam(device);
    g_rec_mutex_unlock(&d->lock);
    return gc;
}

static void jas_virtual_port_finalize(GObject *object)
{
    JasVirtualDevice *d = JAS_VIRTUAL_PORT(object)->dev;
    G_OBJECT_CLASS(jas_virtual_port_parent_class)->finalize(object);
    /* Only after the simulated port let go of its node map: the device owns
     * the camera that map was built on. */
    jas_virtual_device_unref(d);
}

static void jas_virtual_port_init(JasVirtualPort *self)
{
    (void)self;
}

static void jas_virtual_port_class_init(JasVirtualPortClass *klass)
{
    /* Registers and stream requests are the simulated port's; its registers
     * read and write memory through this class. */
    static const JasPortAccess access = {port_read_memory, port_write_memory, NULL, NULL, port_get_genicam_xml,
                                         port_get_genicam, NULL};
    jas_port_class_init(klass, jas_virtual_port_finalize, &access);
}

/* Ports have to be made here: dev is set only after g_object_new returns, and port_access uses it
   without a check. The port takes its own reference, so the caller keeps the one it came with. */
JasVirtualPort *jas_virtual_port_new(JasVirtualDevice *d)
{
    JasVirtualPort *self = g_object_new(JAS_TYPE_VIRTUAL_PORT, NULL);
    self->dev = jas_virtual_device_ref(d);
    jas_sim_port_set_camera(JAS_SIM_PORT(self), d->cam);
    return self;
}

/* An access already past port_check still completes; those checked later fail as not connected.
   The port keeps its device reference, and detaching twice does no harm. */
void jas_virtual_port_detach(JasVirtualPort *port)
{
    g_atomic_int_set(&port->detached, 1);
}
