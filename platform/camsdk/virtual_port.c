/* The transport-layer port of a virtual device: an ArvDevice whose
 * register accesses go to the simcam camera under the device mutex, with
 * the injected refusals and the write log of the test hooks applied. */
#include "internal/result_map.h"
#include "internal/virtual_device.h"

#include <string.h>

typedef struct {
    char *name;
    ArvGcNode *reg;               /* the register node the feature ends on */
    gboolean is_register;         /* the feature is that register itself */
} JasFeatureRegister;

struct _JasVirtualPort {
    ArvDevice parent;
    JasVirtualDevice *dev;
    gint detached;
    ArvGc *gc;                    /* our own node map, for names and ranges */
    GArray *features;             /* JasFeatureRegister, built on first use */
};

G_DEFINE_TYPE(JasVirtualPort, jas_virtual_port, ARV_TYPE_DEVICE)

static gboolean port_check(JasVirtualPort *self, GError **error)
{
    if (g_atomic_int_get(&self->detached) || self->dev->removed) {
        g_set_error(error, ARV_DEVICE_ERROR, ARV_DEVICE_ERROR_NOT_CONNECTED, "[%s] not connected",
                    self->dev->serial);
        return FALSE;
    }
    return TRUE;
}

static ArvGc *port_gc(JasVirtualPort *self)
{
    if (self->gc == NULL) {
        size_t len = 0;
        const char *xml = simcam_xml(self->dev->cam, &len);
        self->gc = arv_gc_new(ARV_DEVICE(self), xml, len);
        arv_gc_set_register_cache_policy(self->gc, ARV_REGISTER_CACHE_POLICY_DISABLE);
    }
    return self->gc;
}

/* Follows pValue links down to the register a feature reads and writes. */
static ArvGcNode *register_of(ArvGcNode *node, int depth)
{
    if (node == NULL || depth > 6)
        return NULL;
    if (ARV_IS_GC_REGISTER(node))
        return node;
    for (ArvDomNode *child = arv_dom_node_get_first_child(ARV_DOM_NODE(node)); child != NULL;
         child = arv_dom_node_get_next_sibling(child)) {
        if (ARV_IS_GC_PROPERTY_NODE(child) &&
            arv_gc_property_node_get_node_type(ARV_GC_PROPERTY_NODE(child)) ==
                ARV_GC_PROPERTY_NODE_TYPE_P_VALUE) {
            ArvGcNode *reg = register_of(arv_gc_property_node_get_linked_node(ARV_GC_PROPERTY_NODE(child)),
                                         depth + 1);
            if (reg != NULL)
                return reg;
        }
    }
    return NULL;
}

static void collect_features(JasVirtualPort *self, ArvDomNode *parent)
{
    for (ArvDomNode *child = arv_dom_node_get_first_child(parent); child != NULL;
         child = arv_dom_node_get_next_sibling(child)) {
        if (ARV_IS_GC_FEATURE_NODE(child)) {
            ArvGcNode *reg = register_of(ARV_GC_NODE(child), 0);
            if (reg != NULL) {
                JasFeatureRegister f;
                f.name = g_strdup(arv_gc_feature_node_get_name(ARV_GC_FEATURE_NODE(child)));
                f.reg = reg;
                f.is_register = (reg == ARV_GC_NODE(child));
                g_array_append_val(self->features, f);
            }
        } else if (ARV_IS_DOM_ELEMENT(child)) {
            collect_features(self, child);
        }
    }
}

static GArray *port_features(JasVirtualPort *self)
{
    if (self->features == NULL) {
        self->features = g_array_new(FALSE, FALSE, sizeof(JasFeatureRegister));
        ArvGc *gc = port_gc(self);
        ArvDomElement *root = arv_dom_document_get_document_element(ARV_DOM_DOCUMENT(gc));
        if (root != NULL)
            collect_features(self, ARV_DOM_NODE(root));
    }
    return self->features;
}

static gboolean register_range(ArvGcNode *reg, guint64 *address, guint64 *length)
{
    GError *error = NULL;
    *address = arv_gc_register_get_address(ARV_GC_REGISTER(reg), &error);
    if (error == NULL)
        *length = arv_gc_register_get_length(ARV_GC_REGISTER(reg), &error);
    if (error != NULL) {
        g_clear_error(&error);
        return FALSE;
    }
    return TRUE;
}

gboolean jas_virtual_port_node_range(JasVirtualPort *self, const char *node, guint64 *address,
                                     guint64 *length)
{
    ArvGcNode *n = arv_gc_get_node(port_gc(self), node);
    ArvGcNode *reg = register_of(n, 0);
    return reg != NULL && register_range(reg, address, length);
}

static gboolean overlaps(guint64 a, guint64 alen, guint64 b, guint64 blen)
{
    return a < b + blen && b < a + alen;
}

/* The feature that owns [address, address + size): features are preferred
 * over the bare registers they point to. */
static const JasFeatureRegister *feature_at(JasVirtualPort *self, guint64 address, guint32 size)
{
    GArray *features = port_features(self);
    const JasFeatureRegister *bare = NULL;
    for (guint i = 0; i < features->len; i++) {
        const JasFeatureRegister *f = &g_array_index(features, JasFeatureRegister, i);
        guint64 a, len;
        if (!register_range(f->reg, &a, &len) || !overlaps(address, size, a, len))
            continue;
        if (!f->is_register)
            return f;
        if (bare == NULL)
            bare = f;
    }
    return bare;
}

static void log_write(JasVirtualPort *self, guint64 address, guint32 size, const void *buffer)
{
    JasVirtualDevice *d = self->dev;
    if (d->write_log->len >= 65536)
        return;
    JasdkTestWrite w;
    memset(&w, 0, sizeof w);
    w.address = address;
    w.size = size;
    const JasFeatureRegister *f = feature_at(self, address, size);
    const char *text = NULL;
    if (f != NULL) {
        g_strlcpy(w.node, f->name, sizeof w.node);
        ArvGcNode *node = arv_gc_get_node(port_gc(self), f->name);
        GError *error = NULL;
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
        if (size == 4)
            v = GUINT32_FROM_BE((guint32)v);
        else if (size == 8)
            v = GUINT64_FROM_BE(v);
        g_snprintf(w.value, sizeof w.value, "%" G_GUINT64_FORMAT, v);
    }
    g_array_append_val(d->write_log, w);
}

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
        if (jas_virtual_port_node_range(self, r->node, &a, &len) && overlaps(address, size, a, len)) {
            *node = r->node;
            result = r->result;
        }
    }
    resolving = 0;
    return result;
}

static gboolean port_read_memory(ArvDevice *device, guint64 address, guint32 size, void *buffer,
                                 GError **error)
{
    JasVirtualPort *self = JAS_VIRTUAL_PORT(device);
    JasVirtualDevice *d = self->dev;
    g_rec_mutex_lock(&d->lock);
    gboolean ok = port_check(self, error);
    if (ok && d->refusals->len > 0) {
        const char *node = NULL;
        int rc = refused(self, address, size, 1, &node);
        if (rc != JA_OK) {
            jas_set_gerror_from_result(error, rc, node);
            ok = FALSE;
        }
    }
    if (ok) {
        int rc = jas_result_from_simcam(simcam_read(d->cam, address, buffer, size));
        if (rc != JA_OK) {
            jas_set_gerror_from_result(error, rc, "read");
            ok = FALSE;
        }
    }
    g_rec_mutex_unlock(&d->lock);
    return ok;
}

static gboolean port_write_memory(ArvDevice *device, guint64 address, guint32 size, void *buffer,
                                  GError **error)
{
    JasVirtualPort *self = JAS_VIRTUAL_PORT(device);
    JasVirtualDevice *d = self->dev;
    g_rec_mutex_lock(&d->lock);
    gboolean ok = port_check(self, error);
    if (ok && d->refusals->len > 0) {
        const char *node = NULL;
        int rc = refused(self, address, size, 0, &node);
        if (rc != JA_OK) {
            jas_set_gerror_from_result(error, rc, node);
            ok = FALSE;
        }
    }
    if (ok) {
        int rc = jas_result_from_simcam(simcam_write(d->cam, address, buffer, size));
        if (rc != JA_OK) {
            jas_set_gerror_from_result(error, rc, "write");
            ok = FALSE;
        } else if (jas_virtual_logging()) {
            log_write(self, address, size, buffer);
        }
    }
    g_rec_mutex_unlock(&d->lock);
    if (ok)
        jas_virtual_device_wake(d);
    return ok;
}

/* Single registers are big-endian on the device, as on GigE Vision. */
static gboolean port_read_register(ArvDevice *device, guint64 address, guint32 *value, GError **error)
{
    guint32 be = 0;
    if (!port_read_memory(device, address, 4, &be, error))
        return FALSE;
    *value = GUINT32_FROM_BE(be);
    return TRUE;
}

static gboolean port_write_register(ArvDevice *device, guint64 address, guint32 value, GError **error)
{
    guint32 be = GUINT32_TO_BE(value);
    return port_write_memory(device, address, 4, &be, error);
}

static const char *port_get_genicam_xml(ArvDevice *device, size_t *size)
{
    JasVirtualDevice *d = JAS_VIRTUAL_PORT(device)->dev;
    g_rec_mutex_lock(&d->lock);
    const char *xml = simcam_xml(d->cam, size); /* lives as long as the camera */
    g_rec_mutex_unlock(&d->lock);
    return xml;
}

static ArvGc *port_get_genicam(ArvDevice *device)
{
    JasVirtualPort *self = JAS_VIRTUAL_PORT(device);
    g_rec_mutex_lock(&self->dev->lock);
    ArvGc *gc = port_gc(self);
    g_rec_mutex_unlock(&self->dev->lock);
    return gc;
}

static ArvStream *port_create_stream(ArvDevice *device, ArvStreamCallback callback, void *user_data,
                                     GDestroyNotify destroy, GError **error)
{
    (void)device;
    (void)callback;
    (void)user_data;
    (void)destroy;
    /* Frames of virtual devices come through the layer's frame queue. */
    g_set_error(error, ARV_DEVICE_ERROR, ARV_DEVICE_ERROR_NO_STREAM_CHANNEL,
                "[virtual] frames come through JA_CC_GetOneFrameTimeout");
    return NULL;
}

static void jas_virtual_port_finalize(GObject *object)
{
    JasVirtualPort *self = JAS_VIRTUAL_PORT(object);
    if (self->features != NULL) {
        for (guint i = 0; i < self->features->len; i++)
            g_free(g_array_index(self->features, JasFeatureRegister, i).name);
        g_array_free(self->features, TRUE);
    }
    g_clear_object(&self->gc);
    jas_virtual_device_unref(self->dev);
    G_OBJECT_CLASS(jas_virtual_port_parent_class)->finalize(object);
}

static void jas_virtual_port_init(JasVirtualPort *self)
{
    (void)self;
}

static void jas_virtual_port_class_init(JasVirtualPortClass *klass)
{
    GObjectClass *object_class = G_OBJECT_CLASS(klass);
    ArvDeviceClass *device_class = ARV_DEVICE_CLASS(klass);
    object_class->finalize = jas_virtual_port_finalize;
    device_class->create_stream = port_create_stream;
    device_class->get_genicam_xml = port_get_genicam_xml;
    device_class->get_genicam = port_get_genicam;
    device_class->read_memory = port_read_memory;
    device_class->write_memory = port_write_memory;
    device_class->read_register = port_read_register;
    device_class->write_register = port_write_register;
}

JasVirtualPort *jas_virtual_port_new(JasVirtualDevice *d)
{
    JasVirtualPort *self = g_object_new(JAS_TYPE_VIRTUAL_PORT, NULL);
    self->dev = jas_virtual_device_ref(d);
    return self;
}

void jas_virtual_port_detach(JasVirtualPort *port)
{
    g_atomic_int_set(&port->detached, 1);
}
