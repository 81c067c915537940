/* What the transport-layer ports share (the real device's, the simulated
 * camera's and the virtual device's): how a port class installs its
 * accessors, and the refusal of a stream of their own. */
#ifndef JAS_PORT_CLASS_H
#define JAS_PORT_CLASS_H

#include <arv.h>

/* The register and memory access of a port class and its answer to a
 * stream request; a NULL entry keeps what the parent class has. */
typedef struct {
    gboolean (*read_memory)(ArvDevice *device, guint64 address, guint32 size, void *buffer, GError **error);
    gboolean (*write_memory)(ArvDevice *device, guint64 address, guint32 size, void *buffer, GError **error);
    gboolean (*read_register)(ArvDevice *device, guint64 address, guint32 *value, GError **error);
    gboolean (*write_register)(ArvDevice *device, guint64 address, guint32 value, GError **error);
    const char *(*get_genicam_xml)(ArvDevice *device, size_t *size);
    ArvGc *(*get_genicam)(ArvDevice *device);
    ArvStream *(*create_stream)(ArvDevice *device, ArvStreamCallback callback, void *user_data,
                                GDestroyNotify destroy, GError **error);
} JasPortAccess;

/* A port class's setup: its finalizer and its accessors. */
static inline void jas_port_class_init(gpointer klass, void (*finalize)(GObject *object),
                                       const JasPortAccess *access)
{
    ArvDeviceClass *device_class = ARV_DEVICE_CLASS(klass);
    G_OBJECT_CLASS(klass)->finalize = finalize;
#define JAS_PORT_SET(entry)               \
    if (access->entry != NULL)            \
        device_class->entry = access->entry
    JAS_PORT_SET(read_memory);
    JAS_PORT_SET(write_memory);
    JAS_PORT_SET(read_register);
    JAS_PORT_SET(write_register);
    JAS_PORT_SET(get_genicam_xml);
    JAS_PORT_SET(get_genicam);
    JAS_PORT_SET(create_stream);
#undef JAS_PORT_SET
}

/* Frames reach callers through the layer's frame queue (or, for a bare
 * simulated port, the camera's generator), never a stream of the port;
 * `name` names the device in the error. */
static inline ArvStream *jas_port_refuse_stream(const char *name, GError **error)
{
    g_set_error(error, ARV_DEVICE_ERROR, ARV_DEVICE_ERROR_NO_STREAM_CHANNEL,
                "[%s] frames come through JA_CC_GetOneFrameTimeout", name);
    return NULL;
}

#endif
