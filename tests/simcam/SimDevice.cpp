/*
 * Presents a simulated camera as an Aravis device, so that a node map built from the camera's own
 * description reads and writes the simulated registers. sim_device_new() creates the camera first,
 * then the GObject, then the node map, which is handed the device as the one to work on. Memory
 * calls go straight to the camera, and register calls go through the memory calls with a
 * byte-order conversion. The device owns both the camera and the node map, and sim_device_gc() and
 * sim_device_camera() lend them without adding a reference.
 */
#include "SimDevice.h"

struct SimDevice {
    ArvDevice parent;
    SimCamera *cam;
    ArvGc *gc;
};

struct SimDeviceClass {
    ArvDeviceClass parent_class;
};

G_DEFINE_TYPE(SimDevice, sim_device, ARV_TYPE_DEVICE)

static gboolean sim_device_read_memory(ArvDevice *device, guint64 address, guint32 size, void *buffer,
                                       GError **error)
{
    SimDevice *self = reinterpret_cast<SimDevice *>(device);
    // The camera takes the buffer before the size, the reverse of the Aravis signature. Any
    // nonzero result becomes one protocol error, whatever the camera's reason was.
    if (simcam_read(self->cam, address, buffer, size) != 0) {
        g_set_error(error, ARV_DEVICE_ERROR, ARV_DEVICE_ERROR_PROTOCOL_ERROR, "read of 0x%llx refused",
                    (unsigned long long) address);
        return FALSE;
    }
    return TRUE;
}

static gboolean sim_device_write_memory(ArvDevice *device, guint64 address, guint32 size, void *buffer,
                                        GError **error)
{
    SimDevice *self = reinterpret_cast<SimDevice *>(device);
    if (simcam_write(self->cam, address, buffer, size) != 0) {
        g_set_error(error, ARV_DEVICE_ERROR, ARV_DEVICE_ERROR_PROTOCOL_ERROR, "write of 0x%llx refused",
                    (unsigned long long) address);
        return FALSE;
    }
    return TRUE;
}

static gboolean sim_device_read_register(ArvDevice *device, guint64 address, guint32 *value, GError **error)
{
    // Registers are big-endian in camera memory: the bytes 00 00 03 E8 give 0x000003E8, or 1000.
    // On a refused read, *value stays untouched.
    guint8 b[4];
    if (!sim_device_read_memory(device, address, 4, b, error))
        return FALSE;
    *value = (guint32(b[0]) << 24) | (guint32(b[1]) << 16) | (guint32(b[2]) << 8) | b[3];
    return TRUE;
}

static gboolean sim_device_write_register(ArvDevice *device, guint64 address, guint32 value, GError **error)
{
    guint8 b[4] = {guint8(value >> 24), guint8(value >> 16), guint8(value >> 8), guint8(value)};
    return sim_device_write_memory(device, address, 4, b, error);
}

static const char *sim_device_get_genicam_xml(ArvDevice *device, size_t *size)
{
    return simcam_xml(reinterpret_cast<SimDevice *>(device)->cam, size);
}

static ArvGc *sim_device_get_genicam(ArvDevice *device)
{
    return reinterpret_cast<SimDevice *>(device)->gc;
}

static void sim_device_finalize(GObject *object)
{
    SimDevice *self = reinterpret_cast<SimDevice *>(object);
    // The node map goes before the camera, since it was built over this device, and the parent's
    // finalize comes last because it ends the object itself.
    g_clear_object(&self->gc);
    simcam_free(self->cam);
    self->cam = nullptr;
    G_OBJECT_CLASS(sim_device_parent_class)->finalize(object);
}

static void sim_device_init(SimDevice *self)
{
    self->cam = nullptr;
    self->gc = nullptr;
}

static void sim_device_class_init(SimDeviceClass *klass)
{
    GObjectClass *object_class = G_OBJECT_CLASS(klass);
    ArvDeviceClass *device_class = ARV_DEVICE_CLASS(klass);
    object_class->finalize = sim_device_finalize;
    device_class->read_memory = sim_device_read_memory;
    device_class->write_memory = sim_device_write_memory;
    device_class->read_register = sim_device_read_register;
    device_class->write_register = sim_device_write_register;
    device_class->get_genicam_xml = sim_device_get_genicam_xml;
    device_class->get_genicam = sim_device_get_genicam;
}

SimDevice *sim_device_new(const char *model)
{
    SimCamera *cam = simcam_new(model, nullptr);
    // The model is checked before any GObject exists, so an unknown one leaves nothing to release.
    if (!cam)
        return nullptr;
    SimDevice *dev = static_cast<SimDevice *>(g_object_new(sim_device_get_type(), nullptr));
    dev->cam = cam;
    size_t n = 0;
    const char *xml = simcam_xml(cam, &n);
    dev->gc = arv_gc_new(ARV_DEVICE(dev), xml, n);
    arv_gc_set_range_check_policy(dev->gc, ARV_RANGE_CHECK_POLICY_ENABLE);
    arv_gc_set_access_check_policy(dev->gc, ARV_ACCESS_CHECK_POLICY_ENABLE);
    arv_gc_set_register_cache_policy(dev->gc, ARV_REGISTER_CACHE_POLICY_DISABLE);
    return dev;
}

void sim_device_free(SimDevice *dev)
{
    if (dev)
        g_object_unref(dev);
}

ArvGc *sim_device_gc(SimDevice *dev)
{
    return dev->gc;
}

SimCamera *sim_device_camera(SimDevice *dev)
{
    return dev->cam;
}
