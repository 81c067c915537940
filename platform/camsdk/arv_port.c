/* Transport-layer port of a real device; see internal/arv_port.h. */
#include "internal/arv_port.h"
#include "internal/port_class.h"

#include <string.h>

/* Stands in for a real camera device: register and memory accesses go through one forwarding
   function to the inner device, while the XML and the node map are served from the port itself.
   The handle side creates the port around a device, marks it dead when control is lost and
   detaches it on close. Callers may keep the port after that: its XML and node map stay available,
   but accesses then fail as not connected. The mutex guards the inner pointer and the lazy node
   map; the dead flag is atomic and set without it. */
struct _JasArvPort {
    ArvDevice parent;
    GMutex lock;                  /* inner and gc */
    ArvDevice *inner;             /* NULL once detached: the handle owns the device */
    char *name;
    char *xml;
    size_t xml_length;
    gint dead;
    ArvGc *gc;                    /* node map over this port, built on first use */
};

G_DEFINE_TYPE(JasArvPort, jas_arv_port, ARV_TYPE_DEVICE)

/* The inner device with a reference for one access, or NULL (and the
 * error set) once the handle closed or the camera was lost. */
static ArvDevice *port_inner(JasArvPort *self, GError **error)
{
    /* The reference is taken under the lock, so a detach on another thread cannot free the device
       between the check and the access. The caller must unref the result. */
    ArvDevice *inner = NULL;
    g_mutex_lock(&self->lock);
    if (self->inner != NULL && !g_atomic_int_get(&self->dead))
        inner = g_object_ref(self->inner);
    g_mutex_unlock(&self->lock);
    if (inner == NULL)
        g_set_error(error, ARV_DEVICE_ERROR, ARV_DEVICE_ERROR_NOT_CONNECTED, "[%s] not connected", self->name);
    return inner;
}

/* Every register and memory access: forwarded to the inner device, with a
 * reference held for the length of the access. */
typedef enum { PORT_READ_MEMORY, PORT_WRITE_MEMORY, PORT_READ_REGISTER, PORT_WRITE_REGISTER } PortOp;

/* Blocking device traffic runs outside the port's lock. A detach or loss during it does not cancel
   it. The register operations ignore size and need a buffer that holds a guint32. */
static gboolean port_forward(ArvDevice *device, PortOp op, guint64 address, guint32 size, void *buffer,
                             GError **error)
{
    ArvDevice *inner = port_inner(JAS_ARV_PORT(device), error);
    if (inner == NULL)
        return FALSE;
    gboolean ok = FALSE;
    switch (op) {
    case PORT_READ_MEMORY:
        ok = arv_device_read_memory(inner, address, size, buffer, error);
        break;
    case PORT_WRITE_MEMORY:
        ok = arv_device_write_memory(inner, address, size, buffer, error);
        break;
    case PORT_READ_REGISTER:
        ok = arv_device_read_register(inner, address, buffer, error);
        break;
    case PORT_WRITE_REGISTER:
        ok = arv_device_write_register(inner, address, *(guint32 *)buffer, error);
        break;
    }
    /* After a concurrent detach this may be the last reference, and the device is then finalized
       on this thread. */
    g_object_unref(inner);
    return ok;
}

static gboolean port_read_memory(ArvDevice *device, guint64 address, guint32 size, void *buffer, GError **error)
{
    return port_forward(device, PORT_READ_MEMORY, address, size, buffer, error);
}

static gboolean port_write_memory(ArvDevice *device, guint64 address, guint32 size, void *buffer, GError **error)
{
    return port_forward(device, PORT_WRITE_MEMORY, address, size, buffer, error);
}

static gboolean port_read_register(ArvDevice *device, guint64 address, guint32 *value, GError **error)
{
    return port_forward(device, PORT_READ_REGISTER, address, 4, value, error);
}

static gboolean port_write_register(ArvDevice *device, guint64 address, guint32 value, GError **error)
{
    return port_forward(device, PORT_WRITE_REGISTER, address, 4, &value, error);
}

static const char *port_get_genicam_xml(ArvDevice *device, size_t *size)
{
    /* No lock is needed: the XML is set at construction and stays unchanged until finalize. The
       caller borrows the pointer. */
    JasArvPort *self = JAS_ARV_PORT(device);
    *size = self->xml_length;
    return self->xml;
}

static ArvGc *port_get_genicam(ArvDevice *device)
{
    JasArvPort *self = JAS_ARV_PORT(device);
    g_mutex_lock(&self->lock);
    /* The lock makes two first callers share one map. It is not recursive, so a register access
       through this port while the map is being built would deadlock. The returned map is borrowed
       from the port. */
    if (self->gc == NULL && self->xml != NULL)
        self->gc = arv_gc_new(device, self->xml, self->xml_length);
    ArvGc *gc = self->gc;
    g_mutex_unlock(&self->lock);
    return gc;
}

static ArvStream *port_create_stream(ArvDevice *device, G_GNUC_UNUSED ArvStreamCallback callback,
                                     G_GNUC_UNUSED void *user_data, G_GNUC_UNUSED GDestroyNotify destroy,
                                     GError **error)
{
    return jas_port_refuse_stream(JAS_ARV_PORT(device)->name, error);
}

static void jas_arv_port_finalize(GObject *object)
{
    JasArvPort *self = JAS_ARV_PORT(object);
    g_clear_object(&self->gc);
    g_clear_object(&self->inner);
    g_free(self->name);
    g_free(self->xml);
    g_mutex_clear(&self->lock);
    G_OBJECT_CLASS(jas_arv_port_parent_class)->finalize(object);
}

static void jas_arv_port_init(JasArvPort *self)
{
    g_mutex_init(&self->lock);
}

static void jas_arv_port_class_init(JasArvPortClass *klass)
{
    /* The entries are positional. Both memory functions have the same signature, so swapping them
       would still compile. */
    static const JasPortAccess access = {port_read_memory,    port_write_memory,    port_read_register,
                                         port_write_register, port_get_genicam_xml, port_get_genicam,
                                         port_create_stream};
    jas_port_class_init(klass, jas_arv_port_finalize, &access);
}

JasArvPort *jas_arv_port_new(ArvDevice *inner, const char *name, const char *xml, size_t xml_length)
{
    JasArvPort *self = g_object_new(JAS_TYPE_ARV_PORT, NULL);
    /* The port holds its own reference and its own copy of the XML, so neither depends on how long
       the caller keeps its own. */
    self->inner = g_object_ref(inner);
    self->name = g_strdup(name ? name : "device");
    self->xml = g_memdup2(xml, xml_length);
    self->xml_length = xml_length;
    return self;
}

void jas_arv_port_mark_dead(JasArvPort *port)
{
    /* Nothing resets the flag; attaching a device again creates a new port. The inner reference
       stays until detach. */
    g_atomic_int_set(&port->dead, 1);
}

void jas_arv_port_detach(JasArvPort *port)
{
    g_mutex_lock(&port->lock);
    /* The pointer is taken out under the lock but released after it, so a device finalizer never
       runs with the lock held. A second detach finds NULL and does nothing. */
    ArvDevice *inner = port->inner;
    port->inner = NULL;
    g_mutex_unlock(&port->lock);
    g_clear_object(&inner);
}
