/*
 * Makes a simulated camera usable as an ArvDevice: memory accesses go straight to simcam, register
 * accesses are converted and routed through the class's memory accessors, and simcam results leave
 * as GErrors. A node map and a feature table are built from the camera's XML on first need,
 * without a lock. They answer the reverse questions, which registers a feature uses and which
 * feature an address belongs to. The camera has to be set before anything else is called, because
 * the accessors use it unchecked.
 */
#include "sim_port.h"

#include "ZiDovuzoRidavaz.h"
#include "internal/port_class.h"
#include "internal/result_map.h"

/* One row of the address lookup. The name is an owned copy; `reg` is borrowed from the port's node
   map and is valid only as long as that map. */
typedef struct {
    char *name;
    ArvGcNode *reg;               /* the register node the feature ends on */
    gboolean is_register;         /* the feature is that register itself */
} JasFeatureRegister;

/* GObject zero-fills this, and NULL in `gc` or `features` means not built yet. The camera is
   borrowed, the other two are owned. */
typedef struct {
    SimCamera *cam;
    ArvGc *gc;                    /* our own node map, for names and ranges */
    GArray *features;             /* JasFeatureRegister, built on first use */
} JasSimPortPrivate;

G_DEFINE_TYPE_WITH_PRIVATE(JasSimPort, jas_sim_port, ARV_TYPE_DEVICE)

static JasSimPortPrivate *priv_of(JasSimPort *self)
{
    return jas_sim_port_get_instance_private(self);
}

/* The returned map belongs to the port; callers that keep it longer take their own reference. */
ArvGc *jas_sim_port_gc(JasSimPort *self)
{
    JasSimPortPrivate *p = priv_of(self);
    if (p->gc == NULL) {
        size_t len = 0;
        const char *xml = simcam_xml(p->cam, &len);
        p->gc = arv_gc_new(ARV_DEVICE(self), xml, len);
        /* Writes through the memory accessors bypass the node map, so cached selector values could
           go stale and give the range of a previous selection. */
        arv_gc_set_register_cache_policy(p->gc, ARV_REGISTER_CACHE_POLICY_DISABLE);
    }
    return p->gc;
}

/* Follows pValue links down to the register a feature reads and writes. */
static ArvGcNode *register_of(ArvGcNode *node, int depth)
{
    /* The depth limit ends a pValue chain that loops back on itself. The start node has depth 0,
       so at most six links are followed. */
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
            /* A link that leads to no register does not end the search; the next pValue child is
               tried. */
            if (reg != NULL)
                return reg;
        }
    }
    return NULL;
}

/* Appends in document order, which later decides between features that share a register. Features
   that end on no register, such as commands or categories without one, get no row. */
static void collect_features(GArray *features, ArvDomNode *parent)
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
                g_array_append_val(features, f);
            }
        } else if (ARV_IS_DOM_ELEMENT(child)) {
            /* Elements that are not features themselves, such as groups, may contain some, so they
               are searched too. */
            collect_features(features, child);
        }
    }
}

static GArray *port_features(JasSimPort *self)
{
    JasSimPortPrivate *p = priv_of(self);
    /* Only the link from feature to register is stored. Addresses are left out because they can
       move with the selectors. */
    if (p->features == NULL) {
        p->features = g_array_new(FALSE, FALSE, sizeof(JasFeatureRegister));
        ArvGc *gc = jas_sim_port_gc(self);
        ArvDomElement *root = arv_dom_document_get_document_element(ARV_DOM_DOCUMENT(gc));
        if (root != NULL)
            collect_features(p->features, ARV_DOM_NODE(root));
    }
    return p->features;
}

/* Evaluates the address and length anew on each call. On FALSE the outputs may be unset or half
   set and must not be used. */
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

gboolean jas_sim_port_node_range(JasSimPort *self, const char *node, guint64 *address, guint64 *length)
{
    ArvGcNode *n = arv_gc_get_node(jas_sim_port_gc(self), node);
    ArvGcNode *reg = register_of(n, 0);
    return reg != NULL && register_range(reg, address, length);
}

static gboolean overlaps(guint64 a, guint64 alen, guint64 b, guint64 blen)
{
    /* Both ranges are half-open, so neighbours do not overlap: for 4 bytes at 0x100 and 4 at 0x104
       the second test, 0x104 < 0x104, fails. With the second range at 0x102 both tests hold. */
    return a < b + blen && b < a + alen;
}

/* A partial overlap is enough for a match. The returned name belongs to the port and must not be
   freed. Evaluating the ranges can read selector registers through this port's own accessors, so a
   lock that those accessors also take must be recursive if it is held around this call. */
const char *jas_sim_port_feature_at(JasSimPort *self, guint64 address, guint32 size)
{
    GArray *features = port_features(self);
    const JasFeatureRegister *bare = NULL;
    for (guint i = 0; i < features->len; i++) {
        const JasFeatureRegister *f = &g_array_index(features, JasFeatureRegister, i);
        guint64 a, len;
        /* A register whose range cannot be evaluated at present is passed over and does not fail
           the lookup. */
        if (!register_range(f->reg, &a, &len) || !overlaps(address, size, a, len))
            continue;
        if (!f->is_register)
            return f->name;
        /* A bare register is only remembered, since a feature pointing to it may come later in the
           table; the first one found is the fallback. */
        if (bare == NULL)
            bare = f;
    }
    return bare != NULL ? bare->name : NULL;
}

/* A simcam result as the port's answer. */
static gboolean port_result(int simcam_rc, const char *what, GError **error)
{
    /* Example: -1 becomes JA_E_INVALID_ADDRESS and leaves as Aravis's invalid-address error, with
       `what` as the label in its message. */
    int rc = jas_result_from_simcam(simcam_rc);
    if (rc != JA_OK) {
        jas_set_gerror_from_result(error, rc, what);
        return FALSE;
    }
    return TRUE;
}

static gboolean port_read_memory(ArvDevice *device, guint64 address, guint32 size, void *buffer,
                                 GError **error)
{
    return port_result(simcam_read(priv_of(JAS_SIM_PORT(device))->cam, address, buffer, size), "read", error);
}

static gboolean port_write_memory(ArvDevice *device, guint64 address, guint32 size, void *buffer,
                                  GError **error)
{
    return port_result(simcam_write(priv_of(JAS_SIM_PORT(device))->cam, address, buffer, size), "write", error);
}

/* Single registers are big-endian on the device, as on GigE Vision. The
 * memory access goes through the class, so a subclass's lock and checks
 * apply to it too. */
static gboolean port_read_register(ArvDevice *device, guint64 address, guint32 *value, GError **error)
{
    guint32 be = 0;
    /* On failure *value is left untouched and the error set by read_memory is passed on. On
       success the bytes 00 00 01 00 give 256 on any host. */
    if (!ARV_DEVICE_GET_CLASS(device)->read_memory(device, address, 4, &be, error))
        return FALSE;
    *value = GUINT32_FROM_BE(be);
    return TRUE;
}

static gboolean port_write_register(ArvDevice *device, guint64 address, guint32 value, GError **error)
{
    guint32 be = GUINT32_TO_BE(value);
    return ARV_DEVICE_GET_CLASS(device)->write_memory(device, address, 4, &be, error);
}

static const char *port_get_genicam_xml(ArvDevice *device, size_t *size)
{
    return simcam_xml(priv_of(JAS_SIM_PORT(device))->cam, size); /* lives as long as the camera */
}

/* Gives out the same map that the name and range lookups use, so its nodes and theirs are the same
   objects. */
static ArvGc *port_get_genicam(ArvDevice *device)
{
    return jas_sim_port_gc(JAS_SIM_PORT(device));
}

/* Frames of simulated cameras come from the camera's generator (in the
 * layer: through its frame queue). */
static ArvStream *port_create_stream(G_GNUC_UNUSED ArvDevice *device, G_GNUC_UNUSED ArvStreamCallback callback,
                                     G_GNUC_UNUSED void *user_data, G_GNUC_UNUSED GDestroyNotify destroy,
                                     GError **error)
{
    return jas_port_refuse_stream("virtual", error);
}

static void jas_sim_port_finalize(GObject *object)
{
    JasSimPortPrivate *p = priv_of(JAS_SIM_PORT(object));
    if (p->features != NULL) {
        /* The array knows nothing of the strings inside its rows, so they are freed one by one
           before it goes. The camera is not touched. */
        for (guint i = 0; i < p->features->len; i++)
            g_free(g_array_index(p->features, JasFeatureRegister, i).name);
        g_array_free(p->features, TRUE);
    }
    g_clear_object(&p->gc);
    G_OBJECT_CLASS(jas_sim_port_parent_class)->finalize(object);
}

static void jas_sim_port_init(JasSimPort *self)
{
    (void)self;
}

static void jas_sim_port_class_init(JasSimPortClass *klass)
{
    /* The entries are positional and must follow the order of JasPortAccess. The read and write
       memory functions have the same type, so swapping them would compile without complaint. */
    static const JasPortAccess access = {port_read_memory,    port_write_memory,    port_read_register,
                                         port_write_register, port_get_genicam_xml, port_get_genicam,
                                         port_create_stream};
    jas_port_class_init(klass, jas_sim_port_finalize, &access);
}

void jas_sim_port_set_camera(JasSimPort *self, SimCamera *cam)
{
    JasSimPortPrivate *p = priv_of(self);
    /* A second call logs a critical message and keeps the first camera, because the node map and
       feature table may already be built from its description. */
    g_return_if_fail(p->cam == NULL);
    p->cam = cam;
}

SimCamera *jas_sim_port_camera(JasSimPort *self)
{
    return priv_of(self)->cam;
}

/* The caller owns the one reference returned. A NULL camera logs a critical message and gives
   NULL. */
JasSimPort *jas_sim_port_new(SimCamera *cam)
{
    g_return_val_if_fail(cam != NULL, NULL);
    JasSimPort *self = g_object_new(JAS_TYPE_SIM_PORT, NULL);
    jas_sim_port_set_camera(self, cam);
    return self;
}
